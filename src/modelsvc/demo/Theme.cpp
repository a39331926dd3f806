#include "modelsvc/demo/Theme.h"

#include "platform/Launcher.h"

#include <cmath>

namespace ui
{
namespace theme
{
const juce::Colour background { 0xFFF4F5F7 };
const juce::Colour surface { 0xFFFFFFFF };
const juce::Colour surfaceMuted { 0xFFEEF0F3 };
const juce::Colour border { 0xFFDDE1E7 };
const juce::Colour borderStrong { 0xFFB0B8C4 };
const juce::Colour textPrimary { 0xFF0D0F12 };
const juce::Colour textSecondary { 0xFF4A5360 };
const juce::Colour textMuted { 0xFF8F9BAA };
const juce::Colour accent { 0xFF2563EB };
const juce::Colour accentHover { 0xFF1D4ED8 };
const juce::Colour danger { 0xFFDC2626 };
const juce::Colour success { 0xFF16A34A };
const juce::Colour transparent { 0x00000000 };

const juce::String glyphBack = juce::String::charToString (0xE000) + " ";
const juce::String glyphDownload = juce::String::charToString (0xE001) + " ";
const juce::String glyphStar = juce::String::charToString (0xE002) + " ";
const juce::String glyphStarOutline = juce::String::charToString (0xE003) + " ";

const juce::String separator = juce::String ("  ") + juce::String::charToString (0x00B7) + "  ";

const juce::StringArray gearTypes { "amp", "amp-cab", "pedal", "outboard", "cab", "space", "experimental" };

juce::Font font (float size, bool bold)
{
    return juce::Font (size, bold ? juce::Font::bold : juce::Font::plain);
}

const juce::Font& chipFont()
{
    static const juce::Font f = font (11.0f, true).withExtraKerningFactor (0.04f);
    return f;
}

void styleLabel (juce::Label& label, float size, juce::Colour colour, bool bold, juce::Justification justification)
{
    label.setFont (font (size, bold));
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
    label.setMinimumHorizontalScale (1.0f);
    label.setBorderSize ({});
}

void setStyle (juce::Component& component, int style)
{
    component.getProperties().set ("style", style);
    component.repaint();
}

int getStyle (const juce::Component& button)
{
    const auto* value = button.getProperties().getVarPointer ("style");
    return value != nullptr ? static_cast<int> (*value) : 1;
}

float glyphSize (const juce::Font& f)
{
    return f.getHeight() * 0.68f;
}

float glyphAdvance (const juce::Font& f)
{
    return f.getHeight() * 0.68f * 1.1f;
}

int textWidth (const juce::Font& f, const juce::String& text)
{
    float width = 0.0f;
    auto runStart = text.getCharPointer();
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto here = p;
        if (isGlyph (p.getAndAdvance()))
        {
            if (here != runStart)
                width += f.getStringWidthFloat (juce::String (runStart, here));
            width += glyphAdvance (f);
            runStart = p;
        }
    }
    if (! runStart.isEmpty())
        width += f.getStringWidthFloat (juce::String (runStart));
    return static_cast<int> (std::ceil (width));
}

int textHeight (const juce::String& text, const juce::Font& f, int width)
{
    if (text.isEmpty() || width <= 0)
        return 0;
    juce::AttributedString attributed;
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.append (text, f);
    juce::TextLayout layout;
    layout.createLayout (attributed, static_cast<float> (width), 10000000.0f);
    return static_cast<int> (std::ceil (layout.getHeight())) + 2;
}

void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification justification)
{
    const auto f = g.getCurrentFont();
    const int total = textWidth (f, text);
    float x = static_cast<float> (area.getX());
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        x += (area.getWidth() - total) / 2.0f;
    else if (justification.testFlags (juce::Justification::right))
        x += static_cast<float> (area.getWidth() - total);
    x = juce::jmax (x, static_cast<float> (area.getX()));

    const float baseline = area.getY() + area.getHeight() / 2.0f - f.getHeight() / 2.0f + f.getAscent();
    const float side = glyphSize (f);
    const float advance = glyphAdvance (f);
    const float glyphTop = baseline - 0.36f * f.getAscent() - side / 2.0f;

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area);

    const auto drawRun = [&] (const juce::String& run) {
        const float runWidth = f.getStringWidthFloat (run);
        g.drawText (run, juce::Rectangle<float> (x, static_cast<float> (area.getY()), runWidth + 1.0f,
                                                 static_cast<float> (area.getHeight())),
                    juce::Justification::centredLeft, false);
        x += runWidth;
    };

    auto runStart = text.getCharPointer();
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto here = p;
        const auto c = p.getAndAdvance();
        if (! isGlyph (c))
            continue;
        if (here != runStart)
            drawRun (juce::String (runStart, here));
        drawGlyph (g, c, { x + (advance - side) / 2.0f, glyphTop, side, side });
        x += advance;
        runStart = p;
    }
    if (! runStart.isEmpty())
        drawRun (juce::String (runStart));
}

static juce::Path starPath (float x, float y, float s)
{
    juce::Path star;
    star.addStar ({ x + s / 2.0f, y + s / 2.0f + 0.04f * s }, 5, 0.25f * s, 0.58f * s, 0.0f);
    return star;
}

void drawGlyph (juce::Graphics& g, juce::juce_wchar character, juce::Rectangle<float> square)
{
    if (! isGlyph (character))
        return;
    const float x = square.getX(), y = square.getY(), s = square.getWidth();
    const float t = juce::jmax (0.13f * s, 1.2f);
    const float cy = y + s / 2.0f;
    const juce::PathStrokeType stroke (t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    switch (character)
    {
        case 0xE000:
        {
            juce::Path p;
            p.startNewSubPath (x + s - t / 2.0f, cy);
            p.lineTo (x + t / 2.0f, cy);
            p.startNewSubPath (x + 0.42f * s, y + 0.18f * s);
            p.lineTo (x + t / 2.0f, cy);
            p.lineTo (x + 0.42f * s, y + s - 0.18f * s);
            g.strokePath (p, stroke);
            break;
        }
        case 0xE001:
        {
            juce::Path p;
            p.startNewSubPath (x + s / 2.0f, y + t / 2.0f);
            p.lineTo (x + s / 2.0f, y + s - t / 2.0f);
            p.startNewSubPath (x + 0.18f * s, y + s - 0.42f * s);
            p.lineTo (x + s / 2.0f, y + s - t / 2.0f);
            p.lineTo (x + s - 0.18f * s, y + s - 0.42f * s);
            g.strokePath (p, stroke);
            break;
        }
        case 0xE002:
            g.fillPath (starPath (x, y, s));
            break;
        case 0xE003:
            g.strokePath (starPath (x, y, s),
                          juce::PathStrokeType (juce::jmax (0.09f * s, 1.0f), juce::PathStrokeType::curved,
                                                juce::PathStrokeType::rounded));
            break;
        case 0xE004:
        {
            juce::Path p;
            p.addTriangle (x + 0.12f * s, y, x + 0.12f * s, y + s, x + s, cy);
            g.fillPath (p);
            break;
        }
        case 0xE005:
            g.fillRect (juce::Rectangle<float> (x + 0.1f * s, y, 0.28f * s, s));
            g.fillRect (juce::Rectangle<float> (x + 0.62f * s, y, 0.28f * s, s));
            break;
        default:
            break;
    }
}

int chipWidth (const juce::String& text)
{
    return textWidth (chipFont(), text.toUpperCase()) + 16;
}

int drawChip (juce::Graphics& g, int x, int y, const juce::String& text, int kind)
{
    juce::Colour fill = surfaceMuted, outline = border, ink = textSecondary;
    if (kind == chipViolet)
    {
        fill = juce::Colour (0x126D28D9);
        outline = juce::Colour (0xFFC4B5FD);
        ink = juce::Colour (0xFF6D28D9);
    }
    else if (kind == chipBlue)
    {
        fill = accent.withAlpha (static_cast<juce::uint8> (0x12));
        outline = juce::Colour (0xFF93C5FD);
        ink = juce::Colour (0xFF1D4ED8);
    }

    const auto upper = text.toUpperCase();
    const int w = textWidth (chipFont(), upper) + 16;
    g.setColour (fill);
    g.fillRoundedRectangle (juce::Rectangle<int> (x, y, w, 20).toFloat(), 4.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (x + 0.5f, y + 0.5f, static_cast<float> (juce::jmax (w - 1, 0)), 19.0f, 4.0f, 1.0f);
    g.setColour (ink);
    g.setFont (chipFont());
    g.drawText (upper, juce::Rectangle<int> (x, y, w, 20), juce::Justification::centred, false);
    return w;
}

void drawCard (juce::Graphics& g, juce::Rectangle<int> area, float cornerRadius)
{
    const auto r = area.toFloat().reduced (0.5f);
    g.setColour (surface);
    g.fillRoundedRectangle (r, cornerRadius);
    g.setColour (border);
    g.drawRoundedRectangle (r, cornerRadius, 1.0f);
}
}

void fillComboBox (juce::ComboBox& box, const ComboChoices& choices)
{
    box.clear (juce::dontSendNotification);
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].first.isNotEmpty())
            box.addItem (choices[i].first, static_cast<int> (i) + 1);
    box.setSelectedId (1, juce::dontSendNotification);
}

bool openInBrowser (const juce::String& address)
{
    return Launcher::get().openUrl (address);
}

juce::String linkRefusedText (const juce::String& address)
{
    return "The link could not be opened: " + address;
}
}
