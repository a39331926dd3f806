#include "widgets/QVLRotaryKnob.h"

#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/TarqonReadout.h"
#include "widgets/WidgetInput.h"
#include "widgets/QVLEffectParam_Impl.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// The readout accepts numbers only, however long the unit's texts get.
constexpr int readoutMaximumLength = 100;
const char* const readoutCharacters = "0123456789.-";

// Drag sensitivity in radians per pixel, times 180: normal and with the step
// keys held.
constexpr float coarseDragStep = 1.5f;
constexpr float fineDragStep = 0.1f;

// A circular drag this close to the centre (squared pixels) points the knob
// straight up.
constexpr int centreDeadZone = 25;

// An opacity as the component stores it: rounded to a byte, clamped to 0 .. 255.
float alphaAsByte (float alpha) noexcept
{
    return static_cast<float> (juce::jlimit (0, 255, juce::roundToInt (alpha * 255.0f))) / 255.0f;
}
}

QVLRotaryKnob::QVLRotaryKnob()
{
    readoutAlpha = getEnabledAlpha();
    setBounds (0, 0, 0, 0);
    setWantsKeyboardFocus (true);
}

QVLRotaryKnob::~QVLRotaryKnob()
{
    if (readout != nullptr)
    {
        readout->removeChangeListener (this);
        readout->hideEditor();
    }
    if (label != nullptr)
        label->removeMouseListener (this);
    if (globalMixButton != nullptr)
        globalMixButton->removeListener (this);
}

void QVLRotaryKnob::notify (int code)
{
    notifyChange (code, false, 0);
}

//==============================================================================
void QVLRotaryKnob::setValueProportion (float proportion)
{
    const auto newAngle = startAngle + (endAngle - startAngle) * juce::jlimit (0.0f, 1.0f, proportion);
    if (newAngle == angle)
        return;
    setPointerAngle (newAngle);
    repaint();
}

float QVLRotaryKnob::getValueProportion() const noexcept
{
    if (startAngle == endAngle)
        return 0.0f;
    return (angle - startAngle) / (endAngle - startAngle);
}

void QVLRotaryKnob::setPointerAngle (float radians)
{
    angle = radians;
}

void QVLRotaryKnob::setAngleRange (float degrees)
{
    const auto sweep = juce::jlimit (0.0f, 360.0f, degrees);
    endAngle = sweep * 0.5f * pi / 180.0f;
    startAngle = -endAngle;
}

void QVLRotaryKnob::setValueAndText (float proportion, const juce::String& text)
{
    // A value the unit confirms while the user still drags, or before the
    // page has read the user's last turn, would pull the knob back; a
    // modifier moves it in any case.
    if (isModifierEnabled() || (! dragging && ! isChangePending()))
        setValueProportion (proportion);
    setValueText (text);
    updateAccessibilityTitle();
}

void QVLRotaryKnob::setValueText (const juce::String& text)
{
    if (specialTextMode)
    {
        const bool enable = text.isEmpty() || text[0] != markerCharacter;
        const bool wasEnabled = isEnabled();
        setEnabled (enable);

        if (isEnabled() != wasEnabled)
        {
            if (wasEnabled)
            {
                savedTooltip = getTooltip();
                setTooltip (disabledTooltip);
            }
            else
            {
                setTooltip (savedTooltip);
            }
        }
    }

    // The binding's value text feeds the title, which shows it in the readout.
    QVLEffectParam::setValueText (text);
    if (readout != nullptr)
        readout->setDisplayText (text);
}

//==============================================================================
void QVLRotaryKnob::setValueField (const KnobImageProperties& record)
{
    removeValueField();

    const auto& r = record.fieldRect;
    readout = std::make_unique<TarqonReadout> (r.getX(), r.getY(), r.getWidth(), r.getHeight(), juce::String(),
                                               record.image, &record.fieldFont, record.fieldFontSize,
                                               record.fieldFontColor, juce::Justification (record.fieldTextJustify),
                                               record.fieldTextRect);
    readout->addChangeListener (this);
    readout->setMinimumHorizontalScale (record.fieldMinHorzScaling);
    readout->setHideOnEditorClose (record.fieldHide);
    readout->setBackgroundColour (record.fieldColor);
    readout->setInputRestrictions (readoutMaximumLength, readoutCharacters);

    if (record.fieldHide)
        addChildComponent (*readout);
    else
        addAndMakeVisible (*readout);
}

void QVLRotaryKnob::setValueFieldFromParts (juce::Rectangle<int> fieldRect, const juce::Image& image,
                                            const juce::Font& font, float fontSize, juce::Colour fontColour,
                                            int justification, juce::Rectangle<int> textRect,
                                            float minimumHorizontalScale)
{
    KnobImageProperties record;
    record.fieldRect = fieldRect;
    record.image = image;
    record.fieldColor = juce::Colours::transparentBlack;
    record.fieldFont = font;
    record.fieldFontSize = fontSize;
    record.fieldFontColor = fontColour;
    record.fieldTextJustify = justification;
    record.fieldTextRect = textRect;
    record.fieldMinHorzScaling = minimumHorizontalScale;
    record.fieldHide = false;
    setValueField (record);
}

void QVLRotaryKnob::removeValueField()
{
    if (readout == nullptr)
        return;

    closeValueEditor();
    readout->removeChangeListener (this);
    removeChildComponent (readout.get());
    readout.reset();
}

void QVLRotaryKnob::setLabel (juce::Rectangle<int> rectangle, int justification, const juce::Font& font,
                              juce::Colour colour, float fontSize)
{
    if (label != nullptr)
    {
        label->removeMouseListener (this);
        removeChildComponent (label.get());
        label.reset();
    }

    if (rectangle.getWidth() == 0)
        rectangle.setWidth (getWidth());
    if (rectangle.getHeight() == 0)
        rectangle.setHeight (getHeight());

    label = std::make_unique<QVLLabelComponent> (rectangle.getX(), rectangle.getY(), rectangle.getWidth(),
                                                 rectangle.getHeight(), "Label", juce::String(), font, fontSize,
                                                 colour, juce::Justification (justification));
    label->addMouseListener (this, true);
    label->setMinimumHorizontalScale (0.8f);
    label->setBorderSize (juce::BorderSize<int> (0));
    label->setMaxLineCount (2);
    addAndMakeVisible (*label);
}

void QVLRotaryKnob::setLabelTextColour (juce::Colour colour)
{
    if (label != nullptr)
        label->setColour (juce::Label::textColourId, colour);
}

void QVLRotaryKnob::setKnobDrawables (const juce::Drawable* base, juce::Rectangle<float> baseRect,
                                      const juce::Drawable* top, juce::Rectangle<float> topRect)
{
    knobBase.reset();
    knobTop.reset();

    if (base != nullptr)
    {
        knobBase = base->createCopy();
        knobBaseRect = baseRect;
    }
    if (top != nullptr)
    {
        knobTop = top->createCopy();
        knobTopRect = topRect;
    }
    repaint();
}

void QVLRotaryKnob::setBackgroundImage (const juce::Image& image, juce::Rectangle<float> rectangle)
{
    backgroundImage = image;
    backgroundRect = rectangle;
    repaint();
}

void QVLRotaryKnob::setReadoutTooltip (const juce::String& text)
{
    if (readout != nullptr)
        readout->setTooltip (text);
}

void QVLRotaryKnob::setReadoutAlpha (float alpha)
{
    readoutAlphaOverride = true;
    readoutAlpha = alpha;
    applyEnablementLook();
}

void QVLRotaryKnob::disableValueEditing()
{
    valueEditingAllowed = false;
    if (readout != nullptr)
        readout->setEditable (false);
}

void QVLRotaryKnob::setSpecialTextMode (bool on, juce::juce_wchar marker)
{
    specialTextMode = on;
    markerCharacter = marker;
}

bool QVLRotaryKnob::openValueEditor()
{
    if (readout == nullptr || ! valueEditingAllowed)
        return false;

    if (readout->getHideOnEditorClose())
        readout->setVisible (true);
    readout->showEditor();
    return true;
}

juce::AffineTransform QVLRotaryKnob::getTopTransform (juce::Rectangle<float> source,
                                                      juce::Rectangle<float> target) const
{
    auto transform = juce::AffineTransform::rotation (angle, source.getWidth() / 2.0f, source.getHeight() / 2.0f);
    if (source.getWidth() > 0.0f && source.getHeight() > 0.0f)
        transform = transform.scaled (target.getWidth() / source.getWidth(), target.getHeight() / source.getHeight());
    return transform.translated (target.getX(), target.getY());
}

//==============================================================================
void QVLRotaryKnob::setGlobalMixButton (const juce::Drawable* up, const juce::Drawable* over,
                                        const juce::Drawable* down, juce::Rectangle<int> rectangle)
{
    if (globalMixButton != nullptr)
    {
        globalMixButton->removeListener (this);
        removeChildComponent (globalMixButton.get());
        globalMixButton.reset();
    }

    globalMixButton = std::make_unique<QVLDrawableButton> ("Global Mix", juce::DrawableButton::ImageStretched);
    globalMixButton->setImages (up, over, down, up, down, down, down, down);
    globalMixButton->setBounds (rectangle);
    globalMixButton->setClickingTogglesState (true);
    globalMixButton->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    globalMixButton->addListener (this);
    addAndMakeVisible (*globalMixButton);
}

bool QVLRotaryKnob::showGlobalMixButton()
{
    if (globalMixButton == nullptr)
        return false;
    globalMixButton->setVisible (true);
    return true;
}

//==============================================================================
void QVLRotaryKnob::closeValueEditor()
{
    // The readout hides itself when it hides on editor close.
    if (readout != nullptr)
        readout->hideEditor();
}

bool QVLRotaryKnob::isValueEditorOpen() const
{
    return readout != nullptr && readout->isEditorOpen();
}

void QVLRotaryKnob::updateAccessibilityTitle()
{
    if (readout != nullptr)
        readout->setDisplayText (getValueText());
    QVLEffectParam_Impl::updateAccessibilityTitle();
}

void QVLRotaryKnob::setControlValue (int16_t value)
{
    const int position = (value < 0 || value > 127) ? 127 : value;
    setValueProportion (static_cast<float> (position) / 127.0f);
}

int16_t QVLRotaryKnob::getControlValue() const
{
    const auto p = getValueProportion();
    const auto low = getAuxLow();
    const auto high = getAuxHigh();

    if (getDisplayKind() == 1 && ! (low == 0.0f && high == 0.0f))
    {
        const auto v = (high - low + 1.0f) * p;
        return static_cast<int16_t> (low < 0.0f ? static_cast<int> (v + 0.5f) : static_cast<int> (low + v + 0.5f));
    }
    // The unit's 16-bit scale: the bits of 0 .. 65534.
    return static_cast<int16_t> (static_cast<uint16_t> (static_cast<int> (p * 65534.0f)));
}

void QVLRotaryKnob::setSecondControlValue (int16_t value)
{
    if (globalMixButton != nullptr)
        globalMixButton->setToggleState (value != 0, juce::dontSendNotification);
    else
        QVLEffectParam_Impl::setSecondControlValue (value);
}

int16_t QVLRotaryKnob::getSecondControlValue() const
{
    if (globalMixButton != nullptr)
        return globalMixButton->getToggleState() ? 1 : 0;
    return QVLEffectParam_Impl::getSecondControlValue();
}

float QVLRotaryKnob::getNumericValue() const
{
    return readout != nullptr ? readout->getEnteredValue() : 0.0f;
}

void QVLRotaryKnob::showDeviceValue (uint16_t, uint16_t position, const juce::String& text)
{
    setValueAndText (static_cast<float> (juce::jmin<uint16_t> (position, 127)) / 127.0f, text);
}

QVLEffectParam* QVLRotaryKnob::getCompanionBinding()
{
    return globalMixButton.get();
}

juce::Component* QVLRotaryKnob::getMouseSourceComponent() const
{
    return label.get();
}

void QVLRotaryKnob::unitTextChanged()
{
    if (readout != nullptr)
    {
        readout->setUnitText (getUnitText());
        if (getUnitText().isNotEmpty())
            readout->setStripToNumberOnEdit (true);
    }
    repaint();
}

void QVLRotaryKnob::auxValuesChanged (float low, float high)
{
    if (readout != nullptr)
        readout->setNumericInput (true, true, false, low, high);
}

void QVLRotaryKnob::editAllowedChanged()
{
    if (readout != nullptr)
        readout->setEditAllowed (isEditAllowed());
}

void QVLRotaryKnob::paramNameChanged()
{
    if (label != nullptr)
        label->setText (getParamName(), juce::dontSendNotification);
}

//==============================================================================
void QVLRotaryKnob::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);

    const std::initializer_list<QVLResizableComponent*> parts { label.get(), readout.get(), globalMixButton.get() };
    for (auto* part : parts)
    {
        if (part != nullptr)
        {
            part->scaleFactor = scaleFactor;
            part->applyScale (applyTransform);
        }
    }
}

void QVLRotaryKnob::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    if (e.mods.isRightButtonDown())
    {
        notify (hasRightClickModifier() && isModifiable() ? 3 : 13);
        return;
    }

    if (label != nullptr && (e.eventComponent == label.get() || label->isParentOf (e.eventComponent)))
    {
        notify (e.getNumberOfClicks() > 1 ? 9 : 1);
        return;
    }

    if (e.getNumberOfClicks() == 1)
    {
        const auto position = e.getEventRelativeTo (this).getPosition();
        if (knobTopRect.contains (position.toFloat()))
        {
            dragging = true;
            lastDragX = position.x;
            lastDragY = position.y;
            referenceAngle = angle;
        }
        return;
    }

    if (isPlainKeysHeld())
        notify (9);
    else
        openValueEditor();
}

void QVLRotaryKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled() || ! isEditAllowed() || ! dragging)
        return;

    auto mode = dragMode;
    if (isAltKeysHeld())
        mode = mode == 0 ? 1 : 0;

    const auto position = e.getEventRelativeTo (this).getPosition();
    const auto x = position.x;
    const auto y = position.y;
    float candidate = 0.0f;

    if (mode == 0)
    {
        const auto step = isStepKeysHeld() ? fineDragStep : coarseDragStep;
        candidate = referenceAngle - static_cast<float> ((lastDragX - x) + (y - lastDragY)) * step / 180.0f;
    }
    else
    {
        const auto dx = x - getWidth() / 2;
        const auto dy = y - getHeight() / 2;
        if (dx * dx + dy * dy > centreDeadZone)
            candidate = circularDragAngle (static_cast<float> (dx), static_cast<float> (dy), referenceAngle);
    }

    candidate = juce::jlimit (startAngle, endAngle, candidate);
    if (candidate == angle)
        return;

    setPointerAngle (candidate);
    lastDragX = x;
    lastDragY = y;
    referenceAngle = candidate;
    notify (4);
    repaint();
}

void QVLRotaryKnob::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

void QVLRotaryKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // One wheel event can reach the knob twice (through a child); it counts once.
    const auto time = e.eventTime.toMilliseconds();
    if (time == getLastWheelTime())
        return;
    setLastWheelTime (time);

    // A purely sideways scroll is no step in either direction.
    if (isEnabled() && isWheelEnabled() && wheel.deltaY != 0.0f)
    {
        auto up = wheel.deltaY > 0.0f;
        if (isWheelInverted())
            up = ! up;
        notify (getKnobDragStyle (up));
    }

    juce::Component::mouseWheelMove (e, wheel);
}

bool QVLRotaryKnob::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    if (const auto event = knobKeyEvent (*this, key))
    {
        notify (event);
        return true;
    }

    const auto code = key.getKeyCode();
    if ((code == 'G' || code == 'g') && globalMixButton != nullptr)
    {
        globalMixButton->triggerClick();
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::returnKey))
        return openValueEditor();
    return false;
}

void QVLRotaryKnob::focusGained (FocusChangeType cause)
{
    if (isFocusFromUser (cause))
        notify (1);
}

void QVLRotaryKnob::enablementChanged()
{
    applyEnablementLook();
}

void QVLRotaryKnob::applyEnablementLook()
{
    const bool enabled = isEnabled();
    if (readout != nullptr && valueEditingAllowed)
        readout->setEditable (enabled);

    if (enabled)
    {
        setAlpha (alphaAsByte (getEnabledAlpha()));
        if (readoutAlphaOverride && readout != nullptr)
            readout->setAlpha (alphaAsByte (readoutAlpha));
    }
    else
    {
        if (readoutAlphaOverride && readout != nullptr)
            readout->setAlpha (alphaAsByte (getEnabledAlpha()));
        setAlpha (alphaAsByte (getDisabledAlpha()));
    }
}

std::unique_ptr<juce::AccessibilityHandler> QVLRotaryKnob::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::slider);
}

void QVLRotaryKnob::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (readout == nullptr || source != static_cast<juce::ChangeBroadcaster*> (readout.get()))
        return;

    const auto code = readout->getValue();
    if (code == 1 || code == 10)
        notify (code);
}

void QVLRotaryKnob::buttonClicked (juce::Button* button)
{
    if (button != nullptr && button == globalMixButton.get())
        notify (11);
}

//==============================================================================
void QVLRotaryKnob::paint (juce::Graphics& g)
{
    g.fillAll (fillColour);

    if (backgroundImage.isValid() && g.clipRegionIntersects (backgroundRect.getSmallestIntegerContainer()))
        g.drawImage (backgroundImage, backgroundRect, juce::RectanglePlacement::stretchToFit);

    const bool hideTop = hideTopWhenDisabled && ! isEnabled();

    if (isModifiable())
    {
        const auto& ring = isModifierEnabled() ? modifierRingEnabled : modifierRingDisabled;
        if (ring.isValid())
            g.drawImage (ring, modifierRingRect.toFloat(), juce::RectanglePlacement::stretchToFit);
        if (! hideTop && modifierPointer.isValid())
            g.drawImageTransformed (modifierPointer,
                                    getTopTransform (modifierPointer.getBounds().toFloat(), knobTopRect));
    }
    else
    {
        const auto opacity = getAlpha();
        if (knobBase != nullptr)
            knobBase->drawWithin (g, knobBaseRect, juce::RectanglePlacement::stretchToFit, opacity);
        if (knobTop != nullptr && ! hideTop)
            knobTop->draw (g, opacity, getTopTransform (knobTop->getDrawableBounds(), knobTopRect));
    }

    if (overlayImage.isValid())
        g.drawImage (overlayImage, overlayRect, juce::RectanglePlacement::stretchToFit);
}
