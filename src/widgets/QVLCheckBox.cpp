#include "widgets/QVLCheckBox.h"

#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/SkinAttributeReaders.h"

#include <cmath>

namespace
{
// The identifier under which the focus frame's colour is kept.
constexpr int focusFrameColourId = juce::TextEditor::focusedOutlineColourId;

// The largest font height JUCE draws.
constexpr float maximumFontSize = 10000.0f;
}

QVLCheckBox::QVLCheckBox (const juce::String& text, const CheckBoxProperties& record)
    : juce::ToggleButton (text),
      properties (record)
{
    setBounds (record.bounds);
    if (getWidth() == 0)
        fitToText();

    setColour (juce::ToggleButton::textColourId, record.textColor);
    setColour (juce::ToggleButton::tickColourId, record.tickColor);
    setColour (juce::ToggleButton::tickDisabledColourId, record.tickDisabledColor);
    setColour (juce::TextButton::buttonColourId, record.buttonColor);
    setColour (focusFrameColourId, record.focusedOutlineColor);

    setTooltip (record.toolTip);
}

QVLCheckBox::QVLCheckBox (const juce::String& text, const juce::Font& font, int fontSize)
    : juce::ToggleButton (text)
{
    properties.font = font;
    properties.fontSize = fontSize;
}

juce::Font QVLCheckBox::layoutFont() const
{
    return properties.font.withHeight (juce::jlimit (0.1f, maximumFontSize, static_cast<float> (properties.fontSize)));
}

void QVLCheckBox::getTickAndTextAreas (juce::Rectangle<float>& tickArea, juce::Rectangle<float>& textArea) const
{
    const auto h = static_cast<float> (getHeight());
    const auto w = static_cast<float> (getWidth());
    const auto textWidth = std::ceil (layoutFont().getStringWidthFloat (getButtonText() + "   "));

    // A font size beyond what a font can have would give a box too large to
    // draw: the size is kept within the font's own limit.
    const auto fontSize = juce::jlimit (0.0f, maximumFontSize, static_cast<float> (properties.fontSize));
    const auto size = properties.squareTickBox ? fontSize : fontSize * 1.1f;
    const auto gap = properties.squareTickBox ? 8.0f : 5.0f;
    const auto margin = properties.squareTickBox ? 2.0f : 4.0f;

    if (properties.leftTickBox)
    {
        tickArea = { margin, (h - size) * 0.5f, size, size };
        textArea = { std::trunc (size + gap), 0.0f, textWidth, h };
    }
    else
    {
        textArea = { 0.0f, 0.0f, textWidth, h };
        const auto x = properties.tickFollowsText ? textWidth + size + gap : w - size - 2.0f;
        tickArea = { x, (h - size) * 0.5f, size, size };
    }
}

void QVLCheckBox::fitToText()
{
    juce::Rectangle<float> tick, text;
    getTickAndTextAreas (tick, text);
    setSize (juce::roundToInt (tick.getWidth()) + static_cast<int> (text.getWidth()), getHeight());
}

void QVLCheckBox::setDisabledOpacity (float opacity)
{
    if (opacity == properties.disabledOpacity)
        return;
    properties.disabledOpacity = opacity;
    repaint();
}

void QVLCheckBox::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

void QVLCheckBox::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool enabled = isEnabled();

    // 1. Focus frame.
    if (hasKeyboardFocus (true))
    {
        g.setColour (findColour (focusFrameColourId));
        g.drawRect (getLocalBounds(), 1);
    }

    // 2. Layout.
    juce::Rectangle<float> tickArea, textArea;
    getTickAndTextAreas (tickArea, textArea);
    const auto textColour = findColour (juce::ToggleButton::textColourId);

    if (properties.squareTickBox)
    {
        // 3. Fill, outline and tick of the square box.
        const auto tickColour = findColour (enabled ? juce::ToggleButton::tickColourId
                                                    : juce::ToggleButton::tickDisabledColourId);
        const auto buttonColour = findColour (juce::TextButton::buttonColourId);
        if (buttonColour.getARGB() != 0)
        {
            g.setColour (enabled ? buttonColour : buttonColour.withAlpha (static_cast<juce::uint8> (0x99)));
            g.fillRoundedRectangle (tickArea, 2.0f);
        }

        if (textColour.getARGB() != 0)
        {
            const auto thickness = ! enabled ? 0.3f : ((highlighted || down) ? 1.1f : 0.5f);
            g.setColour (textColour);
            g.drawRoundedRectangle (tickArea, 2.0f, thickness);
        }

        if (getToggleState())
        {
            juce::Path tick;
            tick.startNewSubPath (1.5f, 3.0f);
            tick.lineTo (3.0f, 7.0f);
            tick.lineTo (7.0f, 1.0f);
            tick.applyTransform (juce::AffineTransform::scale (tickArea.getWidth() / 9.0f, tickArea.getHeight() / 9.0f)
                                     .translated (tickArea.getX(), tickArea.getY()));
            g.setColour (tickColour);
            g.strokePath (tick, juce::PathStrokeType (2.5f));
        }
    }
    else
    {
        // 4. The look-and-feel's round box.
        getLookAndFeel().drawTickBox (g, *this, tickArea.getX(), tickArea.getY(), tickArea.getWidth(),
                                      tickArea.getHeight(), getToggleState(), enabled, highlighted, down);
    }

    // 5. Text.
    g.setColour (textColour);
    if (! enabled)
        g.setOpacity (properties.disabledOpacity);
    g.setFont (layoutFont());
    g.drawFittedText (getButtonText(), textArea.toNearestInt(), juce::Justification (properties.textJustify),
                      properties.maxLines, 1.0f);
}

//==============================================================================
void readCheckBoxProperties (const SkinManager* skin, const juce::XmlElement* element, CheckBoxProperties& record)
{
    record = CheckBoxProperties();
    if (element == nullptr)
        return;

    const auto& e = *element;
    readSkinRectangleIfSet (e, "bounds", record.bounds);
    record.text = e.getStringAttribute ("text");
    record.toolTip = e.getStringAttribute ("toolTip");
    record.maxLines = getSkinInt (e, "maxLines", 1);

    const auto fontName = e.getStringAttribute ("font");
    if (skin != nullptr && fontName.isNotEmpty())
        if (auto typeface = skin->getTypeface (fontName))
            record.font = juce::Font (typeface);
    record.fontSize = getSkinInt (e, "fontSize", 0);

    readSkinColourIfSet (e, "focusedOutlineColor", record.focusedOutlineColor);
    readSkinColourIfSet (e, "textColor", record.textColor);
    readSkinColourIfSet (e, "buttonColor", record.buttonColor);
    if (! readSkinColourIfSet (e, "tickColor", record.tickColor))
        record.tickColor = record.textColor;
    if (e.hasAttribute ("tickDisabledColor"))
        record.tickDisabledColor = getSkinColour (e, "tickDisabledColor");

    record.squareTickBox = e.getBoolAttribute ("squareTickBox", false);
    record.leftTickBox = e.getBoolAttribute ("leftTickBox", true);
    record.textJustify = parseSkinJustification (e.getStringAttribute ("textJustify"));
}

std::unique_ptr<QVLCheckBox> createQVLCheckBox (const CheckBoxProperties& record)
{
    auto checkBox = std::make_unique<QVLCheckBox> (record.text, record);
    checkBox->setWantsKeyboardFocus (true);
    return checkBox;
}
