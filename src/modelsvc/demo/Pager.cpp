#include "modelsvc/demo/Pager.h"

#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/demo/Theme.h"

namespace ui
{
Pager::Pager()
{
    theme::styleLabel (label, 13.0f, theme::textSecondary, false, juce::Justification::centred);
    previousButton.onClick = [this] {
        if (onPageChange && page > 1)
            onPageChange (page - 1);
    };
    nextButton.onClick = [this] {
        if (onPageChange && page < totalPages)
            onPageChange (page + 1);
    };
    addAndMakeVisible (previousButton);
    addAndMakeVisible (label);
    addAndMakeVisible (nextButton);
    setPage (1, 1, 0);
}

Pager::~Pager() = default;

void Pager::setPage (int newPage, int newTotalPages, int totalCount)
{
    page = newPage < 2 ? 1 : newPage;
    totalPages = newTotalPages < 2 ? 1 : newTotalPages;
    previousButton.setEnabled (newPage > 1);
    nextButton.setEnabled (page < totalPages);
    label.setText ("Page " + juce::String (page) + " of " + juce::String (totalPages) + theme::separator
                       + t3k::formatCount (totalCount, "tone"),
                   juce::dontSendNotification);
}

void Pager::resized()
{
    const int w = getWidth(), h = getHeight();
    const int v = juce::jmin (w, 440);
    const int x0 = (w - v) / 2;
    const int y = (h - 30) / 2;
    const int p = juce::jmin (v, 90);
    const int q = juce::jmin (v - p, 90);
    previousButton.setBounds (x0, y, p, 30);
    nextButton.setBounds (x0 + v - q, y, q, 30);
    label.setBounds (x0 + p, y, v - p - q, 30);
}
}
