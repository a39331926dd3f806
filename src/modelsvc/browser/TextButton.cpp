#include "modelsvc/browser/TextButton.h"

#include "modelsvc/browser/BrowserTheme.h"

namespace t3b
{
TextButton::TextButton (const juce::String& text, float size, juce::uint32 restColour, juce::uint32 hotColour)
    : juce::Button (text), fontSize (size), colour (restColour), hoverColour (hotColour)
{
    setButtonText (text);
    setTitle (text);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

juce::Font TextButton::getFont() const
{
    return theme::font (fontSize, bold);
}

int TextButton::preferredWidth() const
{
    return textWidth (getFont(), getButtonText()) + (showArrow ? 20 : 2);
}

void TextButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const juce::Colour c (highlighted || down ? hoverColour : colour);
    const auto font = getFont();
    const int t = textWidth (font, getButtonText());
    drawText (g, getButtonText(), font, c, { 0, 0, t + 2, getHeight() }, juce::Justification::centredLeft);

    if (showArrow)
    {
        juce::Path arrow;
        arrow.addTriangle (-3.0f, -4.5f, -3.0f, 4.5f, 4.5f, 0.0f);
        auto transform = juce::AffineTransform();
        if (arrowDown)
            transform = transform.rotated (juce::MathConstants<float>::halfPi);
        transform = transform.translated ((float) t + 12.0f, (float) getHeight() / 2.0f);
        g.setColour (c);
        g.fillPath (arrow, transform);
    }

    if (hasKeyboardFocus (false))
    {
        g.setColour (juce::Colour (theme::focusRing));
        g.drawRect (getLocalBounds(), 1);
    }
}
}
