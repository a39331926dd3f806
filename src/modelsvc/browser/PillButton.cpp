#include "modelsvc/browser/PillButton.h"

#include "modelsvc/browser/BrowserTheme.h"

#include <cmath>

namespace t3b
{
PillButton::PillButton (const juce::String& text, int initialStyle, Icon initialIcon) : juce::Button (text), icon (initialIcon)
{
    setTitle (text);
    setWantsKeyboardFocus (true);
    setStyle (initialStyle);
}

void PillButton::setStyle (int newStyle)
{
    style = newStyle;
    setEnabled (style != disabled);
    setMouseCursor (style == disabled ? juce::MouseCursor::NormalCursor : juce::MouseCursor::PointingHandCursor);
    repaint();
}

void PillButton::setMetrics (float newFontSize, bool newBold, int newSideMargin, float newCornerRadius, int newIconSize)
{
    fontSize = newFontSize;
    bold = newBold;
    sideMargin = newSideMargin;
    cornerRadius = newCornerRadius;
    iconSize = newIconSize;
    repaint();
}

int PillButton::getPreferredWidth() const
{
    const int tw = textWidth (theme::font (fontSize, bold), getButtonText());
    int width = 2 * sideMargin + tw;
    if (icon != Icon::none)
        width += iconSize + (tw > 0 ? 6 : 0);
    return width;
}

PillButton::Colours PillButton::coloursFor (bool hot) const
{
    Colours c;
    switch (style)
    {
        case primary:
            c.fill = juce::Colour (hot ? theme::accentFillHover : theme::accentFill);
            c.outline = juce::Colour (hot ? theme::accentOutlineHover : theme::accentOutline);
            c.text = juce::Colour (theme::accentText);
            break;
        case disabled:
            c.fill = juce::Colour (theme::controlFill);
            c.outline = juce::Colour (0xff333333);
            c.text = juce::Colour (0xff7a7a7a);
            c.icon = juce::Colour (0xff7a7a7a);
            break;
        case quiet:
            c.fill = juce::Colour (hot ? 0xff232323 : 0xff1a1a1a);
            c.outline = juce::Colour (hot ? 0xff5a5a5a : theme::controlOutline);
            c.text = juce::Colour (hot ? theme::white : theme::textPrimary);
            c.icon = juce::Colour (theme::accent);
            break;
        case normal:
        default:
            c.fill = juce::Colour (hot ? theme::controlFillHover : theme::controlFill);
            c.outline = juce::Colour (hot ? theme::controlOutlineHover : theme::controlOutline);
            c.text = juce::Colour (hot ? theme::white : theme::controlText);
            break;
    }

    if (hasCustomColours)
    {
        c.fill = juce::Colour (fillColour);
        c.outline = juce::Colour (outlineColour);
    }
    if (hasTextColour)
        c.text = juce::Colour (textColour);
    // The normal and primary styles draw the icon in the text's colour.
    if (style != disabled && style != quiet)
        c.icon = c.text;
    if (hasIconColour)
        c.icon = juce::Colour (iconColour);
    if (hasKeyboardFocus (false))
        c.outline = juce::Colour (theme::focusRing);
    return c;
}

void PillButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool hot = (highlighted || down) && isEnabled();
    const auto colours = coloursFor (hot);

    const auto width = getWidth(), height = getHeight();
    const juce::Rectangle<float> body (0.5f, 0.5f, juce::jmax (0.0f, (float) width - 1.0f),
                                       juce::jmax (0.0f, (float) height - 1.0f));
    g.setColour (colours.fill);
    g.fillRoundedRectangle (body, cornerRadius);
    g.setColour (colours.outline);
    g.drawRoundedRectangle (body, cornerRadius, 1.0f);

    const auto font = theme::font (fontSize, bold);
    const auto text = getButtonText();
    const int tw = textWidth (font, text);
    const bool hasIcon = icon != Icon::none;
    const int content = hasIcon ? iconSize + (tw > 0 ? 6 : 0) + tw : tw;
    int edge = (int) std::round (((double) (width - 1) - content) / 2.0 + 0.5);

    const auto iconArea = [&] (int x) {
        return juce::Rectangle<float> ((float) x, (float) height / 2.0f - (float) iconSize / 2.0f, (float) iconSize,
                                       (float) iconSize);
    };

    if (hasIcon && ! iconAfterText)
    {
        drawIcon (g, icon, colours.icon, iconArea (edge), iconFilled);
        edge += iconSize + 6;
    }
    if (tw > 0)
    {
        drawText (g, text, font, colours.text, { edge, 0, tw + 1, height }, juce::Justification::centredLeft);
        edge += tw + 6;
    }
    if (hasIcon && iconAfterText)
        drawIcon (g, icon, colours.icon, iconArea (edge), iconFilled);
}

bool PillButton::keyPressed (const juce::KeyPress& key)
{
    if (isEnabled() && key.getModifiers().withoutMouseButtons().isAnyModifierKeyDown() == false
        && (key.getKeyCode() == juce::KeyPress::returnKey || key.getKeyCode() == juce::KeyPress::spaceKey))
    {
        triggerClick();
        return true;
    }
    return false;
}
}
