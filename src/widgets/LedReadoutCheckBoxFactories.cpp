#include "widgets/LedReadoutCheckBoxFactories.h"

#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/QVLCheckBox.h"
#include "widgets/QVLLedComponent.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/TarqonReadout.h"

namespace
{
juce::Rectangle<int> readBounds (const juce::XmlElement& e)
{
    juce::Rectangle<int> bounds;
    if (! readSkinRectangleIfSet (e, "bounds", bounds))
        bounds = { getSkinInt (e, "positionX"), getSkinInt (e, "positionY"), getSkinInt (e, "width"),
                   getSkinInt (e, "height") };
    return bounds;
}

// The skin image the attribute names; a null image for an empty attribute.
juce::Image readImage (const SkinManager& skin, const juce::XmlElement& e, juce::StringRef attribute)
{
    const auto name = e.getStringAttribute (attribute);
    return name.isNotEmpty() ? skin.getImage (SkinManager::hashName (name)) : juce::Image();
}

// The skin typeface the attribute names at the default height; the default
// font for an empty name or when the skin has no typeface at all.
juce::Font readFont (const SkinManager& skin, const juce::XmlElement& e)
{
    const auto name = e.getStringAttribute ("font");
    if (name.isNotEmpty())
        if (auto typeface = skin.getTypeface (name))
            return juce::Font (typeface);
    return {};
}
}

std::unique_ptr<QVLLedComponent> createLedFromSkin (const SkinManager* skin, const juce::XmlElement* element,
                                                    const juce::String& name)
{
    if (skin == nullptr || element == nullptr)
        return nullptr;

    const auto& e = *element;
    const auto bounds = readBounds (e);
    const auto toolTip = e.getStringAttribute ("toolTip");
    const auto imageOn = readImage (*skin, e, "imageOn");
    const auto imageOff = readImage (*skin, e, "imageOff");

    std::unique_ptr<QVLLedComponent> led;
    if (imageOn.isValid())
        led = std::make_unique<QVLLedComponent> (bounds.getX(), bounds.getY(), name, imageOn, imageOff);
    else
        led = std::make_unique<QVLLedComponent> (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                                 getSkinFloat (e, "strokeWidth", 0.0f), getSkinColour (e, "strokeColor"),
                                                 getSkinColour (e, "fillColorOn"), getSkinColour (e, "fillColorOff"));

    if (toolTip.isNotEmpty())
        led->setTooltip (toolTip);
    return led;
}

std::unique_ptr<TarqonReadout> createReadoutFromSkin (const SkinManager* skin, const juce::XmlElement* element,
                                                      const juce::String& name, juce::ChangeListener* listener)
{
    if (skin == nullptr || element == nullptr)
        return nullptr;

    const auto& e = *element;
    const auto background = readImage (*skin, e, "background");
    const auto overlay = readImage (*skin, e, "overlay");
    const auto overlayBounds = parseSkinRectangleInt (e.getStringAttribute ("overlayBounds"));
    const auto font = readFont (*skin, e);
    const auto fontColour = getSkinColour (e, "fontColor");
    const auto textRect = parseSkinRectangleInt (e.getStringAttribute ("textRect"));
    const auto fontSize = getSkinFloat (e, "fontSize", 0.0f);
    const auto bounds = readBounds (e);
    const auto justifyText = e.getStringAttribute ("textJustify");
    const auto justification = justifyText.isNotEmpty() ? parseSkinJustification (justifyText) : 0;
    const auto minHorzScaling = getSkinFloat (e, "minHorzScaling", 1.0f);
    const auto toolTip = e.getStringAttribute ("toolTip");

    auto readout = std::make_unique<TarqonReadout> (bounds.getX(), bounds.getY(), bounds.getWidth(),
                                                    bounds.getHeight(), name, background, &font, fontSize,
                                                    fontColour, juce::Justification (justification), textRect);
    if (listener != nullptr)
        readout->addChangeListener (listener);
    if (toolTip.isNotEmpty())
        readout->setTooltip (toolTip);
    if (overlay.isValid())
        readout->setOverlayImage (overlay, overlayBounds);
    readout->setMinimumHorizontalScale (minHorzScaling);
    return readout;
}

std::unique_ptr<QVLCheckBox> createCheckBoxFromSkin (const SkinManager* skin, const juce::XmlElement* element)
{
    if (skin == nullptr || element == nullptr)
        return nullptr;

    const auto& e = *element;
    const auto bounds = readBounds (e);
    auto checkBox = std::make_unique<QVLCheckBox> (e.getStringAttribute ("text"), readFont (*skin, e),
                                                   getSkinInt (e, "fontSize", 0));
    checkBox->setBounds (bounds);
    // A check box sizes itself to its text when the skin gives no width.
    if (bounds.getWidth() == 0)
        checkBox->fitToText();
    checkBox->setDisabledOpacity (getSkinFloat (e, "disabledOpacity", 0.5f));

    setSkinColoursIfSet (*checkBox, e,
                         { { "fontColor", juce::ToggleButton::textColourId },
                           { "focusedOutlineColor", juce::TextEditor::focusedOutlineColourId },
                           { "buttonColor", juce::TextButton::buttonColourId },
                           { "tickColor", juce::ToggleButton::tickColourId } });
    return checkBox;
}
