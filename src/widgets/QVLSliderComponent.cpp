#include "widgets/QVLSliderComponent.h"

#include "base/SkinValueParsers.h"
#include "widgets/WidgetInput.h"

namespace
{
// What the text box's editor accepts.
const char* const sliderReadoutCharacters = "0123456789.-";
constexpr int sliderReadoutMaximumLength = 100;

// Device values without a range run from 0 to this.
constexpr float sliderDeviceValueTop = 65534.0f;

std::unique_ptr<juce::Drawable> copyOf (const juce::Drawable* drawable)
{
    return drawable != nullptr ? drawable->createCopy() : nullptr;
}

// A 7-bit position as a proportion: values above 127 count as 127.
float proportionOf7Bit (int value)
{
    return (float) juce::jmin (value, 127) / 127.0f;
}
}

//==============================================================================
QVLSliderButton::QVLSliderButton (int x, int y, const juce::Drawable* normal, const juce::Drawable* pressed,
                                  bool isVertical, QVLSliderComponent* ownerComponent)
    : juce::DrawableButton ("GridSlider", juce::DrawableButton::ImageStretched),
      owner (ownerComponent),
      vertical (isVertical)
{
    setImages (normal, nullptr, pressed, normal);

    // The owner takes the keyboard: a click on the head focuses the slider.
    setWantsKeyboardFocus (false);

    const auto width = normal != nullptr ? juce::roundToInt (normal->getDrawableBounds().getWidth()) : 0;
    const auto height = normal != nullptr ? juce::roundToInt (normal->getDrawableBounds().getHeight()) : 0;
    setBounds (x, y, width, height);
}

QVLSliderButton::~QVLSliderButton() = default;

int QVLSliderButton::getGrabOffset() const noexcept
{
    if (vertical)
        return grabOffsetY == -1 ? getHeight() / 2 : grabOffsetY;
    return grabOffsetX == -1 ? getWidth() / 2 : grabOffsetX;
}

void QVLSliderButton::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

void QVLSliderButton::mouseDown (const juce::MouseEvent& e)
{
    juce::DrawableButton::mouseDown (e);
    followsPointer = ! e.mods.isRightButtonDown();
    if (owner != nullptr)
        owner->mouseDown (e.getEventRelativeTo (owner));
}

void QVLSliderButton::mouseDrag (const juce::MouseEvent& e)
{
    juce::DrawableButton::mouseDrag (e);
    followPointer (e);
}

void QVLSliderButton::mouseUp (const juce::MouseEvent& e)
{
    followPointer (e);
    dragging = false;
    followsPointer = false;
    juce::DrawableButton::mouseUp (e);
}

void QVLSliderButton::followPointer (const juce::MouseEvent& e)
{
    // A right-button press opens the modifier or the context menu: the head
    // stays where it is.
    if (owner == nullptr || ! followsPointer)
        return;

    dragging = true;
    if (owner->isEnabled() && owner->isEditAllowed())
        owner->dragThumbTo (e.getEventRelativeTo (owner).getPosition());
}

//==============================================================================
QVLSliderComponent::QVLSliderComponent()
    : juce::Component ("Slider")
{
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
}

QVLSliderComponent::~QVLSliderComponent()
{
    if (textBox != nullptr)
        textBox->removeChangeListener (this);
}

//==============================================================================
void QVLSliderComponent::setBackground (const juce::Image& picture, juce::Rectangle<int> area)
{
    backgroundPicture = picture.createCopy();
    backgroundArea = area;
    repaint();
}

void QVLSliderComponent::setImages (const juce::Drawable* slot, juce::Rectangle<int> slotRectangle,
                                    const juce::Drawable* head, juce::Rectangle<int> headRectangle, bool isVertical)
{
    if (slot != nullptr)
    {
        slotPicture = copyOf (slot);
        slotArea = slotRectangle;
    }

    if (head != nullptr)
    {
        thumbPicture = copyOf (head);
        thumbPressedPicture = copyOf (head);
        thumbArea = thumbPressedArea = headRectangle;
        vertical = isVertical;
        rebuildThumb();
    }

    repaint();
}

void QVLSliderComponent::rebuildThumb()
{
    if (thumb != nullptr)
    {
        removeChildComponent (thumb.get());
        thumb.reset();
    }

    if (thumbPicture == nullptr)
        return;

    thumb = std::make_unique<QVLSliderButton> (thumbArea.getX(), thumbArea.getY(), thumbPicture.get(),
                                               thumbPressedPicture.get(), vertical, this);
    thumb->setBounds (thumbArea);
    thumb->setTooltip (tooltip);
    addAndMakeVisible (*thumb);
}

void QVLSliderComponent::setTravel (int minimum, int maximum)
{
    travelMinimum = minimum;
    travelMaximum = maximum;
}

void QVLSliderComponent::setSizes (juce::Rectangle<int> withUnit, juce::Rectangle<int> withoutUnit)
{
    sizeWithUnit = withUnit;
    sizeWithoutUnit = withoutUnit;
}

void QVLSliderComponent::createReadout (juce::Rectangle<int> area, const juce::Font* font, float fontHeight,
                                        juce::Colour textColour, juce::Colour backgroundColour,
                                        juce::Justification justification, juce::Rectangle<int> textArea,
                                        float minimumHorizontalScale)
{
    if (textBox != nullptr)
    {
        textBox->removeChangeListener (this);
        removeChildComponent (textBox.get());
    }

    textBox = std::make_unique<TarqonReadout> (area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                               juce::String(), juce::Image(), font, fontHeight, textColour,
                                               justification, textArea);
    textBox->setBackgroundColour (backgroundColour);
    textBox->addChangeListener (this);
    textBox->setMinimumHorizontalScale (minimumHorizontalScale);
    textBox->setInputRestrictions (sliderReadoutMaximumLength, sliderReadoutCharacters);
    addAndMakeVisible (*textBox);
}

void QVLSliderComponent::setLabel (juce::Rectangle<int> area, juce::Justification justification,
                                   const juce::Font& font, juce::Colour textColour, float fontHeight)
{
    if (area.getWidth() == 0)
        area.setWidth (getWidth());
    if (area.getHeight() == 0)
        area.setHeight (getHeight());

    labelArea = area;
    labelJustification = justification;
    labelFont = font;
    labelTextColour = textColour;
    labelFontHeight = fontHeight;
    labelBackgroundColour = juce::Colours::transparentBlack;
    repaint();
}

void QVLSliderComponent::setLabelTextColour (juce::Colour colour)
{
    if (labelTextColour == colour)
        return;
    labelTextColour = colour;
    repaint();
}

void QVLSliderComponent::setLabelBackgroundColour (juce::Colour colour)
{
    if (labelBackgroundColour == colour)
        return;
    labelBackgroundColour = colour;
    repaint();
}

void QVLSliderComponent::setIndicator (int mode, juce::Rectangle<float> area, float cornerSize, juce::Colour colour,
                                       float disabledAlpha, float centre)
{
    indicatorMode = mode;
    indicatorArea = area;
    indicatorCornerSize = cornerSize;
    indicatorColour = colour;
    indicatorDisabledAlpha = disabledAlpha;
    indicatorCentre = centre;
    repaint();
}

bool QVLSliderComponent::setIndicatorColour (juce::Colour colour)
{
    if (indicatorColour == colour)
        return false;
    indicatorColour = colour;
    repaint();
    return true;
}

void QVLSliderComponent::setThumbTooltip (const juce::String& text)
{
    tooltip = text;
    if (thumb != nullptr)
        thumb->setTooltip (text);
}

//==============================================================================
void QVLSliderComponent::setValueAndText (float proportion, const juce::String& text)
{
    // The head stays while the user holds it and until the page has read
    // where the user left it.
    const bool dragging = thumb != nullptr && thumb->isDragging();
    if (! dragging && ! isValueEditorOpen() && ! isChangePending())
        setThumbPosition (proportion);

    if (textBox != nullptr)
    {
        textValue = parseSkinFloat (text);
        textBox->setDisplayText (text);
    }

    updateAccessibilityTitle();
}

float QVLSliderComponent::getValueProportion() const
{
    if (thumb == nullptr || travelMaximum <= travelMinimum)
        return 0.0f;

    const auto travel = (float) (travelMaximum - travelMinimum);
    return vertical ? (float) (travelMaximum - thumb->getY()) / travel
                    : (float) (thumb->getX() - travelMinimum) / travel;
}

void QVLSliderComponent::setThumbPosition (float proportion)
{
    position = juce::jlimit (0.0f, 1.0f, proportion);

    if (thumb != nullptr)
    {
        const auto travel = (float) (travelMaximum - travelMinimum);
        if (vertical)
            thumb->setTopLeftPosition (thumb->getX(), juce::roundToInt ((float) travelMaximum - travel * position));
        else
            thumb->setTopLeftPosition (juce::roundToInt ((float) travelMinimum + travel * position), thumb->getY());
    }

    repaint();
}

bool QVLSliderComponent::moveThumbTo (int coordinate)
{
    if (! isEditAllowed())
        return false;

    const auto grab = thumb != nullptr ? thumb->getGrabOffset() : 0;
    const auto low = grab + travelMinimum;
    const auto high = grab + travelMaximum;

    float proportion = 0.0f;
    if (high - low > 0)
    {
        const auto c = juce::jlimit (low, high, coordinate);
        proportion = vertical ? (float) (high - c) / (float) (high - low) : (float) (c - low) / (float) (high - low);
    }

    const auto before = thumb != nullptr ? thumb->getPosition() : juce::Point<int>();
    setThumbPosition (proportion);
    return thumb != nullptr && thumb->getPosition() != before;
}

void QVLSliderComponent::dragThumbTo (juce::Point<int> pointer)
{
    if (moveThumbTo (vertical ? pointer.y : pointer.x))
        notifyChange (4, false, 0);
}

juce::Rectangle<float> QVLSliderComponent::getIndicatorArea (float v) const
{
    const auto x = indicatorArea.getX();
    const auto y = indicatorArea.getY();
    const auto w = indicatorArea.getWidth();
    const auto h = indicatorArea.getHeight();
    const auto c = indicatorCentre;

    switch (indicatorMode)
    {
        case indicatorVertical:             return { x, y, w, v * h };
        case indicatorVerticalInverted:     return { x, y, w, (1.0f - v) * h };
        case indicatorHorizontal:           return { x, y, v * w, h };
        case indicatorHorizontalInverted:   return { x, y, (1.0f - v) * w, h };
        // Across the width as the vertical centre-out bar runs along the
        // height: from the smaller of value and centre, as wide as their gap.
        case indicatorHorizontalCentreOut:  return { x + juce::jmin (v, c) * w, y, std::abs (v - c) * w, h };
        case indicatorVerticalCentreOut:    return { x, y + (1.0f - juce::jmax (v, c)) * h, w, std::abs (v - c) * h };
        default:                            return {};
    }
}

//==============================================================================
void QVLSliderComponent::closeValueEditor()
{
    if (textBox != nullptr)
        textBox->hideEditor();
}

bool QVLSliderComponent::isValueEditorOpen() const
{
    return textBox != nullptr && textBox->isEditorOpen();
}

void QVLSliderComponent::updateAccessibilityTitle()
{
    // setValueText calls back here once with an equal text, which then
    // builds the title.
    if (textBox != nullptr && textBox->getDisplayText() != getValueText())
    {
        setValueText (textBox->getDisplayText());
        return;
    }
    QVLEffectParam_Impl::updateAccessibilityTitle();
}

void QVLSliderComponent::setControlValue (int16_t value)
{
    setThumbPosition (proportionOf7Bit (static_cast<uint16_t> (value)));
}

int QVLSliderComponent::getDeviceValue() const
{
    const auto q = juce::jlimit (0.0f, 1.0f, getValueProportion());
    const auto low = getAuxLow();
    const auto high = getAuxHigh();

    if (low == 0.0f && high == 0.0f)
        return (int) (q * sliderDeviceValueTop);

    // The top of the slider counts as the range's top, not one beyond it.
    const auto steps = high - low + 1.0f;
    if (low < 0.0f)
        return juce::jmin ((int) (steps * q + 0.5f), (int) (high - low));
    return juce::jmin ((int) (low + steps * q + 0.5f), (int) high);
}

int16_t QVLSliderComponent::getControlValue() const
{
    return static_cast<int16_t> (static_cast<uint16_t> (getDeviceValue()));
}

void QVLSliderComponent::showDeviceValue (uint16_t, uint16_t positionOnScale, const juce::String& text)
{
    setValueAndText (proportionOf7Bit (positionOnScale), text);
}

bool QVLSliderComponent::isMouseEventFromThis (const juce::MouseEvent& event) const
{
    return labelArea.contains (event.getEventRelativeTo (const_cast<QVLSliderComponent*> (this)).getPosition());
}

void QVLSliderComponent::unitTextChanged()
{
    const bool hasUnit = getUnitText().isNotEmpty();
    const auto& size = hasUnit ? sizeWithUnit : sizeWithoutUnit;
    if (! size.isEmpty())
        setSize (size.getWidth(), size.getHeight());

    if (textBox != nullptr)
    {
        setUnitByName (*textBox, getUnitText());
        textBox->setStripToNumberOnEdit (hasUnit);
    }
    repaint();
}

void QVLSliderComponent::auxValuesChanged (float low, float high)
{
    // The text box checks that a typed value is a number; it keeps the range
    // but does not clamp to it (the range may be the unit's raw one).
    if (textBox != nullptr)
        textBox->setNumericInput (true, true, false, low, high);
}

void QVLSliderComponent::editAllowedChanged()
{
    if (textBox != nullptr)
        textBox->setEditAllowed (isEditAllowed());
}

void QVLSliderComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (textBox == nullptr || source != textBox.get())
        return;

    const auto event = textBox->getValue();
    if (event == 1)
    {
        notifyChange (1, false, 0);
    }
    else if (event == 10)
    {
        textValue = textBox->getEnteredValue();
        notifyChange (10, false, 0);
    }
}

void QVLSliderComponent::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);

    if (textBox != nullptr)
    {
        textBox->scaleFactor = scaleFactor;
        textBox->applyScale (applyTransform);
    }
    if (thumb != nullptr)
    {
        thumb->scaleFactor = scaleFactor;
        thumb->applyScale (applyTransform);
    }
}

//==============================================================================
void QVLSliderComponent::paint (juce::Graphics& g)
{
    const auto alpha = getAlpha();

    if (backgroundPicture.isValid())
    {
        g.setOpacity (alpha);
        g.drawImage (backgroundPicture, backgroundArea.toFloat(), juce::RectanglePlacement::stretchToFit);
    }
    if (slotPicture != nullptr)
        slotPicture->drawWithin (g, slotArea.toFloat(), juce::RectanglePlacement::stretchToFit, alpha);

    const auto indicator = getIndicatorArea (juce::jlimit (0.0f, 1.0f, position));
    if (! indicator.isEmpty())
    {
        const auto a = isEnabled() ? 1.0f : juce::jlimit (0.0f, 1.0f, indicatorDisabledAlpha);
        g.setColour (indicatorColour.withAlpha (a));
        g.fillRoundedRectangle (indicator, indicatorCornerSize);
    }

    if (labelBackgroundColour.getAlpha() != 0)
    {
        const auto w = labelArea.getWidth() > 2 ? labelArea.getWidth() - 2 : 0;
        const auto h = labelArea.getHeight() > 2 ? labelArea.getHeight() - 2 : 0;
        g.setColour (labelBackgroundColour);
        g.fillRoundedRectangle (juce::Rectangle<int> (labelArea.getX() + 1, labelArea.getY() + 1, w, h).toFloat(),
                                4.0f);
    }

    const auto& name = getParamName();
    if (name.isNotEmpty())
    {
        g.setFont (labelFont.withHeight (labelFontHeight));
        g.setColour (labelTextColour);
        g.drawFittedText (name, labelArea, labelJustification, 2, 1.0f);
    }
}

void QVLSliderComponent::resized()
{
    if (sizeWithUnit.isEmpty())
        sizeWithUnit = getLocalBounds();
    if (sizeWithoutUnit.isEmpty())
        sizeWithoutUnit = getLocalBounds();
}

void QVLSliderComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    if (e.mods.isRightButtonDown())
    {
        notifyChange (hasRightClickModifier() && isModifiable() ? 3 : 13, false, 0);
        return;
    }

    if (e.getNumberOfClicks() >= 2)
    {
        notifyChange (9, false, 0);
        return;
    }

    const auto at = e.getPosition();
    const bool onThumb = thumb != nullptr && thumb->getBounds().contains (at);
    if (backgroundArea.contains (at) || onThumb)
        dragThumbTo (at);
}

void QVLSliderComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (isEnabled() && isWheelEnabled() && wheel.deltaY != 0.0f)
    {
        auto up = wheel.deltaY > 0.0f;
        if (isWheelInverted())
            up = ! up;
        notifyChange (getKnobDragStyle (up), false, 0);
    }

    // The framework's default passes the wheel on to the parent.
    juce::Component::mouseWheelMove (e, wheel);
}

bool QVLSliderComponent::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    if (key.isKeyCode (juce::KeyPress::upKey))
    {
        notifyChange (getKnobDragStyle (true), false, 0);
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::downKey))
    {
        notifyChange (getKnobDragStyle (false), false, 0);
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        if (textBox == nullptr)
            return false;
        textBox->showEditor();
        return true;
    }
    if (isModifierCommandKey (key) && isModifiable())
    {
        notifyChange (3, false, 0);
        return true;
    }
    return false;
}

void QVLSliderComponent::focusGained (FocusChangeType cause)
{
    if (isFocusFromUser (cause))
        notifyChange (1, false, 0);
}

void QVLSliderComponent::enablementChanged()
{
    if (textBox != nullptr)
        textBox->setEnabled (isEnabled());
    setAlpha (isEnabled() ? getEnabledAlpha() : getDisabledAlpha());
}

std::unique_ptr<juce::AccessibilityHandler> QVLSliderComponent::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::slider);
}
