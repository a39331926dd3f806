#include "modelsvc/demo/ThemeLookAndFeel.h"

#include "modelsvc/demo/Theme.h"

namespace ui
{
namespace
{
// Half the alpha, rounded, for disabled controls.
juce::Colour halfAlpha (juce::Colour c)
{
    return c.withAlpha (static_cast<juce::uint8> (juce::jmin (255, juce::roundToInt (c.getAlpha() * 0.5f))));
}

bool drawnAsPrimary (const juce::Button& button)
{
    return theme::getStyle (button) == 0 || button.getToggleState();
}
}

ThemeLookAndFeel::ThemeLookAndFeel() : juce::LookAndFeel_V4 (juce::LookAndFeel_V4::getLightColourScheme())
{
    setColour (juce::TextEditor::textColourId, theme::textPrimary);
    setColour (juce::TextEditor::highlightColourId, theme::accent.withAlpha (static_cast<juce::uint8> (0x33)));
    setColour (juce::TextEditor::highlightedTextColourId, theme::textPrimary);
    setColour (juce::CaretComponent::caretColourId, theme::textPrimary);
    setColour (juce::ComboBox::textColourId, theme::textPrimary);
    setColour (juce::Label::textColourId, theme::textPrimary);
    setColour (juce::PopupMenu::textColourId, theme::textPrimary);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, theme::accent);
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
}

void ThemeLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool over, bool down)
{
    juce::Colour fill, outline;
    const int style = theme::getStyle (button);
    if (drawnAsPrimary (button))
    {
        fill = down ? theme::accentHover.darker (0.1f) : over ? theme::accentHover : theme::accent;
        outline = fill;
    }
    else if (style == 2)
    {
        fill = down ? theme::surfaceMuted
                    : over ? theme::surfaceMuted.withAlpha (static_cast<juce::uint8> (0xB2)) : theme::transparent;
        outline = theme::transparent;
    }
    else
    {
        fill = down ? theme::surfaceMuted.darker (0.05f) : over ? theme::surfaceMuted : theme::surface;
        outline = over ? theme::borderStrong : theme::border;
    }
    if (! button.isEnabled())
    {
        fill = halfAlpha (fill);
        outline = halfAlpha (outline);
    }

    const float w = static_cast<float> (button.getWidth()), h = static_cast<float> (button.getHeight());
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));
    g.setColour (fill);
    g.fillRoundedRectangle (r, 8.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (r, 8.0f, 1.0f);
}

juce::Font ThemeLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    return theme::font (buttonHeight >= 32 ? 14.0f : 13.0f, drawnAsPrimary (button));
}

void ThemeLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    auto colour = drawnAsPrimary (button) ? juce::Colours::white
                  : theme::getStyle (button) == 2 ? theme::textSecondary
                                                  : theme::textPrimary;
    if (! button.isEnabled())
        colour = halfAlpha (colour);
    g.setColour (colour);
    g.setFont (getTextButtonFont (button, button.getHeight()));
    theme::drawText (g, button.getButtonText(),
                     { 6, 0, juce::jmax (button.getWidth() - 12, 0), button.getHeight() },
                     juce::Justification::centred);
}

void ThemeLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool over, bool)
{
    const int h = button.getHeight();
    const float top = static_cast<float> ((h - 16) / 2);
    const juce::Rectangle<float> box (0.0f, top, 16.0f, 16.0f);
    const juce::Rectangle<float> outlineBox (0.5f, top + 0.5f, 15.0f, 15.0f);
    if (button.getToggleState())
    {
        g.setColour (theme::accent);
        g.fillRoundedRectangle (box, 4.0f);
        g.drawRoundedRectangle (outlineBox, 4.0f, 1.0f);
        juce::Path tick;
        tick.startNewSubPath (4.0f, top + 8.0f);
        tick.lineTo (7.0f, top + 11.5f);
        tick.lineTo (12.5f, top + 4.5f);
        g.setColour (juce::Colours::white);
        g.strokePath (tick, juce::PathStrokeType (2.0f));
    }
    else
    {
        g.setColour (theme::surface);
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (over ? theme::borderStrong : theme::border);
        g.drawRoundedRectangle (outlineBox, 4.0f, 1.0f);
    }

    g.setColour (button.isEnabled() ? theme::textPrimary : theme::textMuted);
    g.setFont (theme::font (13.0f));
    g.drawText (button.getButtonText(), juce::Rectangle<int> (24, 0, juce::jmax (button.getWidth() - 24, 0), h),
                juce::Justification::centredLeft, true);
}

void ThemeLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (theme::surface);
    g.fillRoundedRectangle (juce::Rectangle<int> (0, 0, width, height).toFloat(), 8.0f);
}

void ThemeLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.hasKeyboardFocus (true) ? theme::accent : theme::border);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (width - 1.0f, 0.0f), juce::jmax (height - 1.0f, 0.0f), 8.0f, 1.0f);
}

void ThemeLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                     juce::ComboBox& box)
{
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (width - 1.0f, 0.0f), juce::jmax (height - 1.0f, 0.0f));
    g.setColour (theme::surface);
    g.fillRoundedRectangle (r, 8.0f);
    g.setColour (box.hasKeyboardFocus (true) ? theme::accent : theme::border);
    g.drawRoundedRectangle (r, 8.0f, 1.0f);

    const float w = static_cast<float> (width), h = static_cast<float> (height);
    juce::Path arrow;
    arrow.addTriangle (w - 18.0f, h / 2.0f - 2.0f, w - 10.0f, h / 2.0f - 2.0f, w - 14.0f, h / 2.0f + 3.0f);
    g.setColour (theme::textSecondary);
    g.fillPath (arrow);
}

juce::Font ThemeLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return theme::font (14.0f);
}

void ThemeLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (10, 1, box.getWidth() - 34, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

void ThemeLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                      bool vertical, int thumbStart, int thumbSize, bool, bool)
{
    g.setColour (theme::borderStrong.withAlpha (static_cast<juce::uint8> (0x99)));
    const auto thumb = vertical ? juce::Rectangle<int> (x + 2, thumbStart, width - 4, thumbSize)
                                : juce::Rectangle<int> (thumbStart, y + 2, thumbSize, height - 4);
    g.fillRoundedRectangle (thumb.toFloat(), 4.0f);
}
}
