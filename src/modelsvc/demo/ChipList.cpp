#include "modelsvc/demo/ChipList.h"

#include "modelsvc/demo/DeferredDelete.h"
#include "modelsvc/demo/Theme.h"

namespace ui
{
ChipList::ChipList()
{
    viewport.setScrollBarsShown (true, false);
    viewport.setViewedComponent (&content, false);
    addAndMakeVisible (viewport);
}

ChipList::~ChipList()
{
    chips.clear();
}

void ChipList::setLoading()
{
    loading = true;
    deleteLater (chips);
    content.removeAllChildren();
    repaint();
}

void ChipList::setItems (const juce::StringArray& names, const juce::StringArray& details)
{
    // A chip's click may refill the list: the old chips go through the queue.
    deleteLater (chips);
    for (int i = 0; i < names.size(); ++i)
    {
        auto chip = std::make_unique<juce::TextButton> (names[i] + "  " + details[i]);
        theme::setStyle (*chip, 1);
        chip->setTooltip ("Search tones with this");
        chip->onClick = [this, i] {
            if (onChipClicked)
                onChipClicked (i);
        };
        content.addAndMakeVisible (*chip);
        chips.push_back (std::move (chip));
    }
    loading = false;
    resized();
    repaint();
}

void ChipList::paint (juce::Graphics& g)
{
    if (! chips.empty())
        return;
    g.setColour (theme::textMuted);
    g.setFont (theme::font (13.0f));
    g.drawText (emptyText(), juce::Rectangle<int> (0, 0, getWidth(), 40), juce::Justification::centredLeft, true);
}

void ChipList::resized()
{
    viewport.setBounds (getLocalBounds());
    // The list sets no scroll-bar thickness of its own, so the chips leave
    // only the 4 px margin free.
    const int usable = juce::jmax (0, viewport.getWidth() - 4);
    const auto font = theme::font (13.0f);
    int x = 0, y = 0;
    for (auto& chip : chips)
    {
        const int width = juce::jmin (theme::textWidth (font, chip->getButtonText()) + 24, usable);
        if (x > 0 && x + width > usable)
        {
            x = 0;
            y += rowPitch;
        }
        chip->setBounds (x, y, width, chipHeight);
        x += width + chipGap;
    }
    content.setSize (usable, chips.empty() ? 0 : y + chipHeight);
}
}
