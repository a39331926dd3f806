#include "widgets/QVLFlatKnob.h"

#include "base/SkinValueParsers.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/WidgetInput.h"

#include <cmath>

namespace
{
// The least arc shown, as a part of the span.
constexpr float minimumArc = 0.025f;

constexpr float flatCoarseDragStep = 1.5f;
constexpr float flatFineDragStep = 0.1f;

// A circular drag at least this far from the centre (squared pixels) points
// the knob at the mouse; closer, straight up.
constexpr float flatCentreDeadZone = 26.0f;
}

QVLFlatKnob::QVLFlatKnob()
{
    displayAngle = startAngle + (endAngle - startAngle) * minimumArc;
    setWantsKeyboardFocus (true);
    setSize (68, 84);
}

QVLFlatKnob::~QVLFlatKnob() = default;

void QVLFlatKnob::notify (int code)
{
    notifyChange (code, false, 0);
}

//==============================================================================
void QVLFlatKnob::setLook (const FlatKnobLook& newLook)
{
    look = newLook;
    repaint();
}

void QVLFlatKnob::setAngleRange (float startRadians, float endRadians)
{
    const auto fraction = getFraction();
    startAngle = startRadians;
    endAngle = endRadians;
    setFraction (fraction);
}

void QVLFlatKnob::setTextBox (juce::Rectangle<int> area, const juce::Font& font, float fontSize, juce::Colour normal,
                              juce::Colour highlight, int justification)
{
    hasTextBox = true;
    textBoxArea = area;
    textBoxFont = font;
    textBoxFontSize = fontSize;
    textBoxColour = normal;
    textBoxHighlight = highlight;
    textBoxJustification = justification;
    repaint();
}

void QVLFlatKnob::setValueLabel (juce::Rectangle<int> area, const juce::Font& font, float fontSize,
                                 juce::Colour colour, int justification, bool editable)
{
    if (valueLabel != nullptr)
        removeChildComponent (valueLabel.get());

    if (area.getWidth() == 0)
        area.setWidth (getWidth());
    if (area.getHeight() == 0)
        area.setHeight (getHeight());

    valueLabel = std::make_unique<QVLLabelComponent> (area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                                      "Value", getValueText(), font, fontSize, colour,
                                                      juce::Justification (justification));
    valueLabelEditable = editable;
    valueLabel->setChoicePlaceOwner (&valueLabelPlace);
    addAndMakeVisible (*valueLabel);
    updateLabelEditability();
}

void QVLFlatKnob::setEnableByText (bool on, const juce::String& text)
{
    enableByText = on;
    specialText = text;
}

//==============================================================================
void QVLFlatKnob::setAngleWithinSpan (float newAngle)
{
    const auto span = endAngle - startAngle;
    angle = juce::jlimit (juce::jmin (startAngle, endAngle), juce::jmax (startAngle, endAngle), newAngle);
    const auto least = startAngle + span * minimumArc;
    displayAngle = span >= 0.0f ? juce::jlimit (least, endAngle, angle) : juce::jlimit (endAngle, least, angle);
}

void QVLFlatKnob::setFromMidiValue (int value)
{
    const auto limited = juce::jlimit (0, 127, value);
    setAngleWithinSpan (startAngle + (endAngle - startAngle) * static_cast<float> (limited) / 127.0f);
    repaint();
    setValueText (getValueText());
}

int QVLFlatKnob::getNormalisedValue() const noexcept
{
    const auto span = endAngle - startAngle;
    if (span == 0.0f)
        return 0;
    return juce::roundToInt ((angle - startAngle) / span * 65534.0f);
}

float QVLFlatKnob::getFraction() const noexcept
{
    const auto span = endAngle - startAngle;
    return span == 0.0f ? 0.0f : (angle - startAngle) / span;
}

void QVLFlatKnob::setFraction (float fraction)
{
    setAngleWithinSpan (startAngle + (endAngle - startAngle) * juce::jlimit (0.0f, 1.0f, fraction));
    repaint();
}

void QVLFlatKnob::setValueText (const juce::String& text)
{
    QVLEffectParam::setValueText (text);
    if (enableByText)
        setEnabled (text != specialText);

    if (valueLabel != nullptr)
        valueLabel->setText (text, juce::dontSendNotification);
    updateLabelEditability();
}

void QVLFlatKnob::updateLabelEditability()
{
    if (valueLabel != nullptr)
        valueLabel->setEditable (isEnabled() && valueLabelEditable, false, false);
}

float QVLFlatKnob::getValueLabelNumber() const
{
    return valueLabel != nullptr ? parseSkinFloat (valueLabel->getText()) : 0.0f;
}

bool QVLFlatKnob::showValueEditor()
{
    if (valueLabel == nullptr || ! valueLabel->isEditable())
        return false;
    valueLabel->showEditor();
    return true;
}

//==============================================================================
int16_t QVLFlatKnob::getControlValue() const
{
    // The unit's 16-bit scale: the bits of 0 .. 65534.
    return static_cast<int16_t> (static_cast<uint16_t> (getNormalisedValue()));
}

void QVLFlatKnob::getEditorText (juce::String& out) const
{
    out = valueLabel != nullptr ? valueLabel->getText() : juce::String();
}

void QVLFlatKnob::showDeviceValue (uint16_t, uint16_t position, const juce::String& text)
{
    QVLEffectParam::setValueText (text);
    // A turn not yet read by the page stays: the page sends it.
    if (! isChangePending())
        setFromMidiValue (juce::jmin<int> (position, 127));
}

void QVLFlatKnob::modifierEnabledChanged()
{
    repaint();
}

void QVLFlatKnob::modifiableChanged()
{
    repaint();
}

//==============================================================================
void QVLFlatKnob::updateHover (const juce::MouseEvent& e)
{
    const bool over = hasTextBox && textBoxArea.contains (e.getEventRelativeTo (this).getPosition());
    if (over != textBoxHovered)
    {
        textBoxHovered = over;
        repaint();
    }
}

void QVLFlatKnob::mouseMove (const juce::MouseEvent& e)
{
    updateHover (e);
}

void QVLFlatKnob::mouseEnter (const juce::MouseEvent& e)
{
    updateHover (e);
}

void QVLFlatKnob::mouseExit (const juce::MouseEvent&)
{
    if (textBoxHovered)
    {
        textBoxHovered = false;
        repaint();
    }
}

void QVLFlatKnob::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
    {
        notify (1);
        return;
    }

    grabKeyboardFocus();
    const auto position = e.getEventRelativeTo (this).getPosition();
    const bool doubleClick = e.getNumberOfClicks() > 1;

    if (valueLabel != nullptr && valueLabel->getBounds().contains (position)
        && (doubleClick || valueLabel->isBeingEdited()))
        return;

    if (hasTextBox && textBoxArea.contains (position))
    {
        if (doubleClick)
        {
            if (! isModifierEnabled())
                notify (9);
        }
        else if (isModifiable())
        {
            notify (3);
        }
        return;
    }

    if (! look.knobBounds.contains (position))
    {
        notify (1);
        return;
    }

    if (doubleClick)
    {
        notify (9);
    }
    else if (e.mods.isRightButtonDown())
    {
        if (isModifiable())
            notify (3);
    }
    else
    {
        dragging = true;
        dragStarted = true;
        lastMouse = position.toFloat();
        lastAngle = angle;
    }
}

void QVLFlatKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || ! isEnabled() || isModifierEnabled())
        return;

    auto mode = dragMode;
    if (isAltKeysHeld())
        mode = mode == 0 ? 1 : 0;

    const auto position = e.getEventRelativeTo (this).position;
    float newAngle = 0.0f;

    if (mode == 0)
    {
        const auto step = isStepKeysHeld() ? flatFineDragStep : flatCoarseDragStep;
        newAngle = lastAngle - ((position.y - lastMouse.y) - (position.x - lastMouse.x)) * step / 180.0f;
    }
    else
    {
        const auto dx = position.x - static_cast<float> (getWidth()) * 0.5f;
        const auto dy = position.y - static_cast<float> (getHeight()) * 0.5f;
        if (dx * dx + dy * dy >= flatCentreDeadZone)
            newAngle = circularDragAngle (dx, dy, lastAngle);
    }

    setAngleWithinSpan (newAngle);
    lastMouse = position;
    lastAngle = angle;
    notify (4);
    repaint();
}

void QVLFlatKnob::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    dragStarted = false;
}

void QVLFlatKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A purely sideways scroll is no step in either direction.
    if (isEnabled() && ! isModifierEnabled() && wheel.deltaY != 0.0f)
        notify (getKnobDragStyle ((wheel.deltaY > 0.0f) != isWheelInverted()));

    juce::Component::mouseWheelMove (e, wheel);
}

bool QVLFlatKnob::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    if (const auto event = knobKeyEvent (*this, key))
    {
        notify (event);
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::returnKey))
        return showValueEditor();
    return false;
}

void QVLFlatKnob::focusGained (FocusChangeType)
{
    repaint();
}

void QVLFlatKnob::focusLost (FocusChangeType)
{
    repaint();
}

//==============================================================================
void QVLFlatKnob::paint (juce::Graphics& g)
{
    const bool focused = hasKeyboardFocus (true);
    const auto knob = look.knobBounds.toFloat();

    g.setColour (focused ? look.shadowFocused : look.shadowUnfocused);
    g.fillEllipse (knob.translated (look.shadowOffset.x, look.shadowOffset.y));
    g.setColour (focused ? look.outerBorderFocused : look.outerBorderUnfocused);
    g.fillEllipse (knob.expanded (look.outerBorderWidth));
    g.setColour (focused ? look.innerBorderFocused : look.innerBorderUnfocused);
    g.fillEllipse (knob.expanded (look.innerBorderWidth));

    // The ring runs along the middle of its thickness inside the square.
    const auto diameter = juce::jmin (knob.getWidth(), knob.getHeight());
    const auto radius = diameter * 0.5f - look.ringThickness * 0.5f;
    const auto centre = knob.getCentre();
    const auto arc = [&] (float from, float to) {
        juce::Path centreLine;
        centreLine.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
        juce::Path ring;
        juce::PathStrokeType (look.ringThickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt)
            .createStrokedPath (ring, centreLine);
        return ring;
    };

    g.setColour (look.trackColour);
    g.fillPath (arc (0.0f, juce::MathConstants<float>::twoPi));
    g.setColour (focused ? look.arcFocused : look.arcUnfocused);
    g.fillPath (arc (startAngle, displayAngle));

    if (hasTextBox)
    {
        auto font = textBoxFont.withHeight (textBoxFontSize);
        if (isModifiable())
            font = font.boldened();
        g.setFont (font);
        g.setColour (isModifiable() && (isModifierEnabled() || textBoxHovered) ? textBoxHighlight : textBoxColour);
        g.drawFittedText (getParamName(), textBoxArea, juce::Justification (textBoxJustification), 2, 1.0f);
    }
}
