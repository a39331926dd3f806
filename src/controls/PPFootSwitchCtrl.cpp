#include "controls/PPFootSwitchCtrl.h"

#include "base/SkinValueParsers.h"
#include "controls/FootswitchCtrl.h"
#include "widgets/SkinAttributeReaders.h"

void readPPFootSwitchProperties (const SkinManager* skin, const juce::XmlElement* element,
                                 PPFootSwitchProperties& record)
{
    record = PPFootSwitchProperties();
    if (element == nullptr)
        return;

    const auto& e = *element;
    readFootswitchFrameProperties (e, record);
    record.boundsLedRing = parseSkinRectangleInt (e.getStringAttribute ("boundsLedRing"));

    for (auto* child : e.getChildWithTagNameIterator ("Widget"))
    {
        const auto name = child->getStringAttribute ("name");
        if (name == "label")
            readLabelProperties (skin, child, record.titleLabel);
        else if (name == "labelTap")
            readLabelProperties (skin, child, record.tapLabel);
        else if (name == "labelHold")
            readLabelProperties (skin, child, record.holdLabel);
    }
}

//==============================================================================
PPFootSwitchCtrl::PPFootSwitchCtrl (const juce::String& buttonName)
    : juce::Button (buttonName)
{
}

PPFootSwitchCtrl::~PPFootSwitchCtrl() = default;

void PPFootSwitchCtrl::replaceLabel (std::unique_ptr<QVLLabelComponent>& slot, const LabelProperties& record)
{
    if (slot != nullptr)
    {
        removeChildComponent (slot.get());
        slot.reset();
    }

    slot = createQVLLabel (record);
    slot->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*slot);
}

void PPFootSwitchCtrl::applyProperties (const PPFootSwitchProperties& record)
{
    properties = record;
    replaceLabel (titleLabel, properties.titleLabel);
    replaceLabel (tapLabel, properties.tapLabel);
    replaceLabel (holdLabel, properties.holdLabel);
    repaint();
}

void PPFootSwitchCtrl::setPresetSwitchIndex (int index)
{
    presetSwitchIndex = index;
    if (titleLabel != nullptr)
        titleLabel->setText (juce::String::formatted ("PP#%d", index + 1), juce::dontSendNotification);
}

void PPFootSwitchCtrl::setCategoryText (const juce::String& text, bool tap)
{
    (tap ? tapCategory : holdCategory) = text;
    buildFunctionText (tap ? tapLabel.get() : holdLabel.get(), tap);
}

void PPFootSwitchCtrl::setFunctionText (const juce::String& text, bool tap)
{
    (tap ? tapFunction : holdFunction) = text;
    buildFunctionText (tap ? tapLabel.get() : holdLabel.get(), tap);
}

void PPFootSwitchCtrl::buildFunctionText (QVLLabelComponent* label, bool tap)
{
    const auto text = tap ? "TAP: " + tapCategory + ", " + tapFunction
                          : "HOLD: " + holdCategory + ", " + holdFunction;
    if (label != nullptr)
        label->setText (text, juce::dontSendNotification);
}

void PPFootSwitchCtrl::setRingImage (const juce::String& name, const juce::Drawable* source)
{
    if (source != nullptr && name != ringImageName)
    {
        ringImage = source->createCopy();
        ringImageName = name;
    }
    repaint();
}

void PPFootSwitchCtrl::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto width = properties.borderWidth;
    auto colour = properties.borderColor;
    if (shouldDrawButtonAsDown || getToggleState())
    {
        width = properties.borderWidthDown;
        colour = properties.borderColorDown;
    }
    else if (shouldDrawButtonAsHighlighted)
    {
        width = properties.borderWidthOver;
        colour = properties.borderColorOver;
    }

    paintFootswitchFrame (g, getLocalBounds().toFloat(), properties.borderRadius, properties.fillColor, width, colour);

    // Drawn opaque: the component's own alpha already applies to everything
    // painted here.
    if (ringImage != nullptr)
        ringImage->drawWithin (g, properties.boundsLedRing.toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

void PPFootSwitchCtrl::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}
