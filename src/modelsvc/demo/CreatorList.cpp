#include "modelsvc/demo/CreatorList.h"

#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/demo/DeferredDelete.h"
#include "modelsvc/demo/Theme.h"

namespace ui
{
CreatorList::Row::Row (const t3k::PublicUser& c) : creator (c)
{
    badge.setUser (creator, true);
    badge.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (badge);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void CreatorList::Row::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void CreatorList::Row::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void CreatorList::Row::mouseUp (const juce::MouseEvent& e)
{
    if (getLocalBounds().contains (e.getPosition()) && onClick)
        onClick (creator);
}

juce::String CreatorList::Row::statisticsLine() const
{
    return t3k::formatCount (creator.tones_count, "tone") + theme::separator
           + t3k::formatCount (creator.models_count, "model") + theme::separator
           + t3k::formatCount (creator.downloads_count, "download");
}

void CreatorList::Row::paint (juce::Graphics& g)
{
    const float w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));
    g.setColour (theme::surface);
    g.fillRoundedRectangle (r, 8.0f);
    g.setColour (hovered ? theme::accent.withAlpha (static_cast<juce::uint8> (0x99)) : theme::border);
    g.drawRoundedRectangle (r, 8.0f, 1.0f);

    g.setColour (theme::textMuted);
    g.setFont (theme::font (12.0f));
    g.drawText (statisticsLine(), juce::Rectangle<int> (14, 36, juce::jmax (getWidth() - 28, 0), 16),
                juce::Justification::centredLeft, true);
}

void CreatorList::Row::resized()
{
    badge.setBounds (14, 8, juce::jmax (getWidth() - 28, 0), juce::jmin (juce::jmax (getHeight(), 0), 34));
}

//==============================================================================
CreatorList::CreatorList()
{
    viewport.setScrollBarsShown (true, false);
    viewport.setViewedComponent (&content, false);
    addAndMakeVisible (viewport);
}

CreatorList::~CreatorList()
{
    rows.clear();
}

void CreatorList::setLoading()
{
    loading = true;
    deleteLater (rows);
    content.removeAllChildren();
    repaint();
}

void CreatorList::setCreators (const std::vector<t3k::PublicUser>& creators)
{
    // A row's click may refill the list: the old rows go through the queue.
    deleteLater (rows);
    for (const auto& creator : creators)
    {
        auto row = std::make_unique<Row> (creator);
        row->onClick = [this] (const t3k::PublicUser& clicked) {
            if (onCreatorClicked)
                onCreatorClicked (clicked);
        };
        content.addAndMakeVisible (*row);
        rows.push_back (std::move (row));
    }
    loading = false;
    resized();
    repaint();
}

void CreatorList::paint (juce::Graphics& g)
{
    if (! rows.empty())
        return;
    g.setColour (theme::textMuted);
    g.setFont (theme::font (13.0f));
    g.drawText (emptyText(), juce::Rectangle<int> (0, 0, getWidth(), 40), juce::Justification::centredLeft, true);
}

void CreatorList::resized()
{
    viewport.setBounds (getLocalBounds());
    // The list sets no scroll-bar thickness of its own, so the rows leave
    // only the 4 px margin free.
    const int rowWidth = juce::jmax (0, viewport.getWidth() - 4);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (0, rowPitch * static_cast<int> (i), rowWidth, rowHeight);
    content.setSize (rowWidth, juce::jmax (rowPitch * static_cast<int> (rows.size()) - 8, 0));
}
}
