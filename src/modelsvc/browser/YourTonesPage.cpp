#include "modelsvc/browser/YourTonesPage.h"

#include "modelsvc/browser/BrowserTheme.h"

namespace t3b
{
YourTonesPage::YourTonesPage()
{
    for (const auto* text : { "Favorites", "Created", "Downloaded" })
        kindChips.addChip (std::make_unique<Chip> (text, juce::String(), 0u, false, true));
    kindChips.onChange = [this] {
        if (onKindChanged)
            onKindChanged();
    };
    addAndMakeVisible (kindChips);
    addAndMakeVisible (list);
    relayout();
}

void YourTonesPage::setSummary (const juce::String& text)
{
    summary = text;
    repaint (0, lists::panelY, getWidth(), 40);
}

int YourTonesPage::relayout()
{
    const juce::ScopedValueSetter<bool> guard (layingOut, true);
    const int width = getWidth() > 0 ? getWidth() : lists::defaultPageWidth;

    kindChips.setSize (lists::panelWidth, 40);
    const int chipsWidth = kindChips.layoutChips (8);
    kindChips.setBounds (lists::panelX, lists::panelY, chipsWidth, 40);

    list.setBounds (0, listTop, width, juce::jmax (1, list.getHeight()));
    const int height = list.relayout() + listTop;
    setBounds (getX(), getY(), width, height);
    list.setScrollTop (visibleTop - list.getY());
    repaint();
    return height;
}

void YourTonesPage::setScrollTop (int top)
{
    visibleTop = top;
    list.setScrollTop (top - list.getY());
}

int YourTonesPage::rowsBottom() const noexcept
{
    return list.rowsBottom() + list.getY();
}

void YourTonesPage::childBoundsChanged (juce::Component*)
{
    if (! layingOut)
        relayout();
}

void YourTonesPage::paint (juce::Graphics& g)
{
    if (summary.isEmpty())
        return;
    const int x = kindChips.getRight() + 24;
    drawText (g, summary, theme::font (16.0f), juce::Colour (theme::textSecondary), { x, lists::panelY, 1259 - x, 40 },
              juce::Justification::centredRight);
}
}
