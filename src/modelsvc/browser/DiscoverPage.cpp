#include "modelsvc/browser/DiscoverPage.h"

#include "modelsvc/browser/BrowserTheme.h"

namespace t3b
{
DiscoverPage::DiscoverPage()
{
    addAndMakeVisible (trendingList);
    addAndMakeVisible (latestList);
    connect (trendingList, TRENDING);
    connect (latestList, LATEST);
    relayout();
}

void DiscoverPage::connect (ResultsPage& list, FEED feed)
{
    list.onToneClicked = [this] (const t3k::Tone& tone) {
        if (onToneClicked)
            onToneClicked (tone);
    };
    list.onArtHover = [this] (ResultRow* row, bool inside) {
        if (onArtHover)
            onArtHover (row, inside);
    };
    list.onRetry = [this, feed] {
        if (onRetry)
            onRetry (feed);
    };
}

void DiscoverPage::clearLists()
{
    {
        const juce::ScopedValueSetter<bool> guard (layingOut, true);
        trendingList.clear();
        latestList.clear();
    }
    relayout();
}

void DiscoverPage::setGearText (const juce::String& text)
{
    gearText = text;
    repaint();
}

int DiscoverPage::relayout()
{
    const juce::ScopedValueSetter<bool> guard (layingOut, true);
    const int width = getWidth() > 0 ? getWidth() : lists::defaultPageWidth;
    int y = 0;
    for (auto* list : { &trendingList, &latestList })
    {
        list->setBounds (0, y + titleBand, width, juce::jmax (1, list->getHeight()));
        y += list->relayout() + titleBand;
    }
    setBounds (getX(), getY(), width, y);
    setScrollTop (visibleTop);
    repaint();
    return y;
}

void DiscoverPage::setScrollTop (int top)
{
    visibleTop = top;
    trendingList.setScrollTop (top - trendingList.getY());
    latestList.setScrollTop (top - latestList.getY());
}

void DiscoverPage::childBoundsChanged (juce::Component*)
{
    if (! layingOut)
        relayout();
}

void DiscoverPage::paint (juce::Graphics& g)
{
    const auto titleFont = theme::font (22.0f, true);
    const juce::Colour titleColour (theme::textPrimary);
    drawText (g, "Trending", titleFont, titleColour, { 21, trendingList.getY() - 28, 1238, 28 }, juce::Justification::centredLeft);
    drawText (g, "Latest", titleFont, titleColour, { 21, latestList.getY() - 28, 1238, 28 }, juce::Justification::centredLeft);

    if (gearText.isNotEmpty())
    {
        const int x = textWidth (titleFont, "Trending") + 31;
        drawText (g, "in " + gearText, theme::font (16.0f), juce::Colour (theme::textSecondary),
                  { x, trendingList.getY() - 28, juce::jmax (0, 1259 - x), 28 }, juce::Justification::centredLeft);
    }
}
}
