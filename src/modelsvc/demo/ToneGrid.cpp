#include "modelsvc/demo/ToneGrid.h"

#include "modelsvc/demo/DeferredDelete.h"
#include "modelsvc/demo/Theme.h"

namespace ui
{
ToneGrid::ToneGrid()
{
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);
}

ToneGrid::~ToneGrid()
{
    viewport.setViewedComponent (nullptr, false);
}

void ToneGrid::removeCards()
{
    // A card may be replaced from inside its own click (an owner that
    // reloads the grid): the cards go through the message queue.
    deleteLater (cards);
    content.removeAllChildren();
}

void ToneGrid::setTones (const std::vector<t3k::Tone>& tones)
{
    removeCards();
    for (const auto& t : tones)
    {
        auto card = std::make_unique<ToneCard> (t, true);
        card->onClick = [this] (const t3k::Tone& clicked) {
            if (onToneClicked)
                onToneClicked (clicked);
        };
        content.addAndMakeVisible (*card);
        cards.push_back (std::move (card));
    }
    loading = false;
    viewport.setViewPosition (0, 0);
    resized();
    repaint();
}

void ToneGrid::showLoading()
{
    loading = true;
    removeCards();
    resized();
    repaint();
}

void ToneGrid::setEmptyText (const juce::String& text)
{
    emptyText = text;
    repaint();
}

int ToneGrid::layoutCards (int contentWidth, bool apply) const
{
    if (cards.empty())
        return 0;

    const int n = juce::jmax (1, (contentWidth + gap) / minColumnPitch);
    const int w = (contentWidth - gap * n + gap) / n;

    int x = 0, y = 0, r = 0, i = 0;
    for (const auto& card : cards)
    {
        const int h = card->preferredHeight (w);
        if (apply)
            card->setBounds (x, y, w, h);
        r = juce::jmax (r, h);
        if (i + 1 == n)
        {
            y += r + gap;
            r = 0;
            x = 0;
            i = 0;
        }
        else
        {
            x += w + gap;
            ++i;
        }
    }
    return i != 0 ? y + r : juce::jmax (y - gap, 0);
}

int ToneGrid::cardsWidth (int width) const
{
    return juce::jmax (0, width - viewport.getScrollBarThickness() - 4);
}

int ToneGrid::preferredHeight (int width) const
{
    // Measured at the width the cards are laid out at in a grid this wide.
    return cards.empty() ? emptyHeight : layoutCards (cardsWidth (width), false);
}

void ToneGrid::resized()
{
    viewport.setBounds (getLocalBounds());
    const int width = cardsWidth (viewport.getWidth());
    const int height = layoutCards (width, true);
    content.setBounds (content.getX(), content.getY(), width, height);
}

void ToneGrid::paint (juce::Graphics& g)
{
    if (! cards.empty())
        return;
    g.setColour (theme::textMuted);
    g.setFont (theme::font (14.0f));
    g.drawText (loading ? juce::String ("Loading...") : emptyText, 0, 0, getWidth(), juce::jmin (getHeight(), emptyHeight),
                juce::Justification::centred, true);
}
}
