#include "modelsvc/demo/ToneCard.h"

#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/demo/Theme.h"

namespace ui
{
ToneCard::ToneCard (t3k::Tone t, bool isInteractive)
    : tone (std::move (t)), interactive (isInteractive)
{
    image.setUrl (tone.images.isEmpty() ? juce::String() : tone.images[0]);
    image.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (image);

    creator.setUser (tone.user, false);
    creator.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (creator);

    setMouseCursor (interactive ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

ToneCard::~ToneCard() = default;

int ToneCard::imageSide (int cardWidth) const noexcept
{
    const int a = juce::jmax (cardWidth - 2 * padding, 0);
    const int s = a / 2;
    return interactive ? s : juce::jmin (s, maxStaticImage);
}

int ToneCard::interactiveHeight (int cardWidth) noexcept
{
    return juce::jmax (cardWidth - 2 * padding, 0) / 2 + rowsHeight;
}

int ToneCard::preferredHeight (int cardWidth) const
{
    int h = imageSide (cardWidth) + rowsHeight;
    if (! interactive && tone.description.isNotEmpty())
    {
        const int a = juce::jmax (cardWidth - 2 * padding, 0);
        h += juce::jmin (theme::textHeight (tone.description, theme::font (13.0f), a), maxDescriptionHeight) + 8;
    }
    return h;
}

juce::String ToneCard::metaText (const t3k::Tone& t)
{
    return theme::glyphDownload + juce::String (t.downloads_count) + theme::separator + theme::glyphStar
           + juce::String (t.favorites_count) + theme::separator + t3k::Tone::countText (t);
}

void ToneCard::resized()
{
    const int a = juce::jmax (getWidth() - 2 * padding, 0);
    const int s = imageSide (getWidth());
    const int b = juce::jmax (getHeight() - 2 * padding, 0);
    const int shown = juce::jmin (b, s);
    image.setBounds (padding + (a - s) / 2, padding + (shown - s) / 2, s, s);

    const int gap = juce::jmin (b - shown, 38);
    const int remaining = b - shown - gap;
    creator.setBounds (padding, padding + shown + gap, a, juce::jmin (remaining, 20));
}

void ToneCard::paint (juce::Graphics& g)
{
    const int cw = getWidth(), ch = getHeight();
    const int a = juce::jmax (cw - 2 * padding, 0);
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (cw - 1, 0), (float) juce::jmax (ch - 1, 0));
    int e = juce::jmax (ch - 2 * padding, 0);

    g.setColour (theme::surface);
    g.fillRoundedRectangle (r, 12.0f);
    g.setColour (interactive && hovered ? theme::accent.withAlpha ((juce::uint8) 0x99) : theme::border);
    g.drawRoundedRectangle (r, 12.0f, 1.0f);

    // Takes up to the height off what is still free and returns what it took.
    const auto take = [&e] (int height) {
        const int t = juce::jmin (e, height);
        e -= t;
        return t;
    };

    int y = padding + take (image.getHeight() + 12);

    const int titleHeight = take (22);
    g.setColour (theme::textPrimary);
    g.setFont (theme::font (16.0f, true));
    g.drawText (tone.title, padding, y, a, titleHeight, juce::Justification::centredLeft, true);
    y += titleHeight;

    y += take (32);
    const int chipsHeight = take (20);
    if (chipsHeight > 0)
    {
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (padding, y, a, chipsHeight);
        int x = padding;
        x += theme::drawChip (g, x, y, t3k::gearLabel (tone.gear), theme::chipViolet) + 6;
        x += theme::drawChip (g, x, y, t3k::architectureLabel (tone.format), theme::chipBlue) + 6;
        if (tone.is_favorite)
            theme::drawChip (g, x, y, "Favorited", theme::chipNeutral);
    }
    y += chipsHeight;
    y += take (8);

    const int metaHeight = take (18);
    g.setColour (theme::textMuted);
    g.setFont (theme::font (12.0f));
    if (metaHeight > 0)
        theme::drawText (g, metaText (tone), { padding, y, a, metaHeight }, juce::Justification::centredLeft);
    y += metaHeight;

    if (! interactive && tone.description.isNotEmpty())
    {
        y += take (8);
        const int h = take (maxDescriptionHeight);
        g.setColour (theme::textSecondary);
        g.setFont (theme::font (13.0f));
        g.drawFittedText (tone.description, padding, y, a, h, juce::Justification::topLeft, 6, 1.0f);
    }
}

void ToneCard::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void ToneCard::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void ToneCard::mouseUp (const juce::MouseEvent& e)
{
    const auto p = e.getEventRelativeTo (this).getPosition();
    if (interactive && onClick && p.x >= 0 && p.y >= 0 && p.x < getWidth() && p.y < getHeight())
        onClick (tone);
}
}
