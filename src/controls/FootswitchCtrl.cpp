#include "controls/FootswitchCtrl.h"

#include "base/ServiceRegistry.h"
#include "base/SkinValueParsers.h"
#include "skin/ImageDepot.h"
#include "skin/K3ImageDepot.h"
#include "widgets/SkinAttributeReaders.h"

//==============================================================================
void readFootswitchFrameProperties (const juce::XmlElement& e, FootswitchFrameProperties& record)
{
    record.bounds = parseSkinRectangleInt (e.getStringAttribute ("bounds"));
    record.borderWidth = getSkinInt (e, "borderWidth");
    record.borderColor = getSkinColour (e, "borderColor");
    record.borderWidthOver = getSkinInt (e, "borderWidthOver");
    record.borderColorOver = getSkinColour (e, "borderColorOver");
    record.borderWidthDown = getSkinInt (e, "borderWidthDown");
    record.borderColorDown = getSkinColour (e, "borderColorDown");
    record.borderRadius = getSkinFloat (e, "borderRadius");
    readSkinColourIfSet (e, "fillColor", record.fillColor);
}

void readFootswitchProperties (const SkinManager* skin, const juce::XmlElement* element,
                               FootswitchProperties& record)
{
    record = FootswitchProperties();
    if (element == nullptr)
        return;

    const auto& e = *element;
    readFootswitchFrameProperties (e, record);
    record.boundsLedRingLcd = parseSkinRectangleInt (e.getStringAttribute ("boundsLedRingLcd"));
    record.boundsLedRingFunc = parseSkinRectangleInt (e.getStringAttribute ("boundsLedRingFunc"));

    for (auto* child : e.getChildIterator())
    {
        const auto tag = child->getTagName();
        const auto name = child->getStringAttribute ("name");

        if (tag == "Widget-LCD")
        {
            if (name == "fieldTap")
                readBoxProperties (child, record.tapBox);
            else if (name == "labelTap")
                readLabelProperties (skin, child, record.tapLabel);
            else if (name == "fieldHold")
                readBoxProperties (child, record.holdBox);
            else if (name == "labelHold")
                readLabelProperties (skin, child, record.holdLabel);
        }
        else if (tag == "Widget-Function")
        {
            if (name == "tagTap")
                readLabelProperties (skin, child, record.tapTag);
            else if (name == "tagHold")
                readLabelProperties (skin, child, record.holdTag);
            else if (name == "labelTapCategory")
                readLabelProperties (skin, child, record.tapCategory);
            else if (name == "labelTapFunction")
                readLabelProperties (skin, child, record.tapFunction);
            else if (name == "labelHoldCategory")
                readLabelProperties (skin, child, record.holdCategory);
            else if (name == "labelHoldFunction")
                readLabelProperties (skin, child, record.holdFunction);
        }
        else if (tag == "Widget")
        {
            if (name == "labelOverride")
                readLabelProperties (skin, child, record.overrideLabel);
            else if (name == "labelIndex")
                readLabelProperties (skin, child, record.indexLabel);
        }
    }
}

void paintFootswitchFrame (juce::Graphics& g, juce::Rectangle<float> bounds, float radius, juce::Colour fill,
                           int borderWidth, juce::Colour borderColour)
{
    g.setColour (fill);
    g.fillRoundedRectangle (bounds, radius);

    if (borderWidth > 0)
    {
        const auto width = static_cast<float> (borderWidth);
        g.setColour (borderColour);
        g.drawRoundedRectangle (bounds.reduced (width * 0.5f), radius, width);
    }
}

//==============================================================================
const char* const FootswitchCtrl::dragDescription = "DRAG_STR_PK_SWITCH";

namespace
{
ImageDepot* footswitchApplicationDepot()
{
    auto* registry = ServiceRegistry::getInstance();
    return registry != nullptr ? registry->getImageDepot() : nullptr;
}
}

FootswitchCtrl::FootswitchCtrl (const juce::String& buttonName)
    : FootswitchCtrl (buttonName, footswitchApplicationDepot())
{
}

FootswitchCtrl::FootswitchCtrl (const juce::String& buttonName, ImageDepot* depot)
    : juce::Button (buttonName), imageDepot (depot)
{
}

FootswitchCtrl::~FootswitchCtrl()
{
    stopTimer();
}

int FootswitchCtrl::dropModeFor (juce::ModifierKeys keys) noexcept
{
    const auto ctrl = keys.isCtrlDown();
    const auto shift = keys.isShiftDown();
    if (ctrl && ! shift)
        return dropMove;
    if (shift && ! ctrl)
        return dropCopy;
    return dropSwap;
}

//==============================================================================
void FootswitchCtrl::replaceLabel (std::unique_ptr<QVLLabelComponent>& slot, const LabelProperties& record,
                                   bool visible)
{
    if (slot != nullptr)
    {
        removeChildComponent (slot.get());
        slot.reset();
    }

    slot = createQVLLabel (record);
    slot->setInterceptsMouseClicks (false, false);
    addChildComponent (*slot);
    slot->setVisible (visible);
}

void FootswitchCtrl::applyProperties (const FootswitchProperties& record)
{
    properties = record;

    replaceLabel (tapTag, properties.tapTag, false);
    replaceLabel (holdTag, properties.holdTag, false);
    replaceLabel (tapCategory, properties.tapCategory, false);
    replaceLabel (tapFunction, properties.tapFunction, false);
    replaceLabel (holdCategory, properties.holdCategory, false);
    replaceLabel (holdFunction, properties.holdFunction, false);
    replaceLabel (overrideLabel, properties.overrideLabel, true);
    replaceLabel (tapLcd, properties.tapLabel, true);
    replaceLabel (holdLcd, properties.holdLabel, true);
    replaceLabel (indexLabel, properties.indexLabel, true);

    repaint();
}

QVLLabelComponent* FootswitchCtrl::getLabel (Label which) const noexcept
{
    switch (which)
    {
        case Label::tapTag:       return tapTag.get();
        case Label::holdTag:      return holdTag.get();
        case Label::tapCategory:  return tapCategory.get();
        case Label::tapFunction:  return tapFunction.get();
        case Label::holdCategory: return holdCategory.get();
        case Label::holdFunction: return holdFunction.get();
        case Label::overrideText: return overrideLabel.get();
        case Label::tapLcd:       return tapLcd.get();
        case Label::holdLcd:      return holdLcd.get();
        case Label::index:        return indexLabel.get();
    }
    return nullptr;
}

juce::Rectangle<int> FootswitchCtrl::getRingBounds() const noexcept
{
    return lcdLayout ? properties.boundsLedRingLcd : properties.boundsLedRingFunc;
}

void FootswitchCtrl::showLayoutLabels()
{
    const auto show = [] (const std::unique_ptr<QVLLabelComponent>& label, bool visible) {
        if (label != nullptr)
            label->setVisible (visible);
    };

    show (tapLcd, lcdLayout);
    show (holdLcd, lcdLayout);
    for (auto* label : { &tapTag, &holdTag, &tapCategory, &tapFunction, &holdCategory, &holdFunction })
        show (*label, ! lcdLayout);
}

void FootswitchCtrl::setLayoutMode (bool lcd)
{
    if (lcd == lcdLayout)
        return;

    lcdLayout = lcd;
    if (indexLabel != nullptr)
        indexLabel->setBounds (getRingBounds());
    showLayoutLabels();
    repaint();
}

void FootswitchCtrl::setSwitchIndex (int index)
{
    switchIndex = static_cast<int16_t> (index);
    if (indexLabel != nullptr)
        indexLabel->setText (juce::String (switchIndex + 1), juce::dontSendNotification);
}

namespace
{
void setFootswitchLabelText (QVLLabelComponent* label, const juce::String& text)
{
    if (label != nullptr)
        label->setText (text, juce::dontSendNotification);
}
}

void FootswitchCtrl::setLcdText (const juce::String& text, bool tap)
{
    setFootswitchLabelText (tap ? tapLcd.get() : holdLcd.get(), text);
}

void FootswitchCtrl::setCategoryText (const juce::String& text, bool tap)
{
    setFootswitchLabelText (tap ? tapCategory.get() : holdCategory.get(), text);
}

void FootswitchCtrl::setFunctionText (const juce::String& text, bool tap)
{
    setFootswitchLabelText (tap ? tapFunction.get() : holdFunction.get(), text);
}

void FootswitchCtrl::setOverrideText (const juce::String& text)
{
    setFootswitchLabelText (overrideLabel.get(), text);
}

void FootswitchCtrl::setRingImage (const juce::String& name, const juce::Drawable* source)
{
    if (source != nullptr && name != ringImageName)
    {
        ringImage = source->createCopy();
        ringImageName = name;
    }
    repaint();
}

void FootswitchCtrl::setBlinking (bool shouldBlink)
{
    if (shouldBlink == blinking)
        return;

    blinking = shouldBlink;
    if (blinking)
    {
        blinkCounter1 = 0;
        blinkCounter2 = 0;
        startTimer (100);
    }
    else
    {
        stopTimer();
    }
    repaint();
}

//==============================================================================
void FootswitchCtrl::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto width = properties.borderWidth;
    auto colour = properties.borderColor;

    const auto pressedStyle = [&] {
        width = properties.borderWidthDown;
        colour = properties.borderColorDown;
    };

    if (blinking && getToggleState())
    {
        if (blinkPhase)
            pressedStyle();
    }
    else if (shouldDrawButtonAsDown || getToggleState())
    {
        pressedStyle();
    }
    else if (shouldDrawButtonAsHighlighted)
    {
        width = properties.borderWidthOver;
        colour = properties.borderColorOver;
    }

    paintFootswitchFrame (g, getLocalBounds().toFloat(), properties.borderRadius, properties.fillColor, width, colour);

    if (lcdLayout)
    {
        paintBox (g, properties.tapBox);
        paintBox (g, properties.holdBox);
    }

    // Drawn opaque: the component's own alpha already applies to everything
    // painted here.
    if (ringImage != nullptr)
        ringImage->drawWithin (g, getRingBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

void FootswitchCtrl::timerCallback()
{
    if (++blinkCounter1 > 4)
    {
        ++blinkCounter2;
        blinkCounter1 = 0;
    }

    auto on = blinkCounter1 < 3;
    if (blinkCounter2 < 4)
        on = on || blinkCounter2 > 2;
    else
        blinkCounter2 = 0;

    if (on != blinkPhase)
    {
        blinkPhase = on;
        repaint();
    }
}

//==============================================================================
void FootswitchCtrl::mouseDrag (const juce::MouseEvent& e)
{
    // The button's own tracking first: a press dragged off the switch is no
    // longer a click when it is released elsewhere.
    juce::Button::mouseDrag (e);

    auto* parent = getParentComponent();
    if (! isEnabled() || parent == nullptr || ! parent->isEnabled() || ! e.mouseWasDraggedSinceMouseDown())
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr)
        return;

    container->startDragging (dragDescription, this, juce::ScaledImage(), false);

    const auto mode = dropModeFor (juce::ModifierKeys::currentModifiers);
    if (mode != shownDropMode)
    {
        static constexpr ImageDepot::Cursor cursors[] = { ImageDepot::Cursor::move, ImageDepot::Cursor::copy,
                                                          ImageDepot::Cursor::swap };
        if (imageDepot != nullptr)
            if (auto* cursor = imageDepot->getCursor (cursors[mode - 1]))
                setMouseCursor (*cursor);
        shownDropMode = static_cast<uint8_t> (mode);
    }
}

void FootswitchCtrl::mouseUp (const juce::MouseEvent& e)
{
    juce::Button::mouseUp (e);

    // The mode shown is forgotten with the cursor, so that the next drag
    // shows its cursor again even in the same mode.
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if ((container != nullptr && container->isDragAndDropActive()) || shownDropMode != dropNone)
    {
        setMouseCursor (juce::MouseCursor::NormalCursor);
        shownDropMode = dropNone;
    }
}

FootswitchCtrl* FootswitchCtrl::switchOf (const SourceDetails& details) noexcept
{
    return dynamic_cast<FootswitchCtrl*> (details.sourceComponent.get());
}

bool FootswitchCtrl::isInterestedInDragSource (const SourceDetails& details)
{
    auto* source = switchOf (details);
    return details.description.toString() == dragDescription && source != nullptr && source != this;
}

void FootswitchCtrl::itemDragEnter (const SourceDetails&)
{
    setState (buttonOver);
}

void FootswitchCtrl::itemDragMove (const SourceDetails&)
{
    setState (buttonOver);
}

void FootswitchCtrl::itemDragExit (const SourceDetails&)
{
    setState (buttonNormal);
}

void FootswitchCtrl::itemDropped (const SourceDetails& details)
{
    auto* source = switchOf (details);
    if (source != nullptr && source != this && dragListener != nullptr)
        dragListener->switchDropped (source, this, dropModeFor (juce::ModifierKeys::currentModifiers));
}

void FootswitchCtrl::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}
