#include "widgets/QVLToggleButton.h"

#include "widgets/WidgetInput.h"

QVLToggleButton::QVLToggleButton (juce::Rectangle<int> bounds, int pictureX, int pictureY,
                                  const juce::Image& offPicture, const juce::Image& onPicture)
    : juce::Component ("QVLToggleButton"),
      offImage (offPicture),
      onImage (onPicture)
{
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        bounds = offImage.isValid() ? offImage.getBounds() : juce::Rectangle<int>();
    setBounds (bounds);

    const auto pictureSize = offImage.isValid() ? offImage.getBounds()
                           : onImage.isValid()  ? onImage.getBounds()
                                                : bounds.withZeroOrigin();
    pictureRect = { pictureX, pictureY, pictureSize.getWidth(), pictureSize.getHeight() };
}

QVLToggleButton::~QVLToggleButton() = default;

//==============================================================================
void QVLToggleButton::setLabel (juce::Rectangle<int> rectangle, int justification, const juce::Font* font,
                                juce::Colour colour, float fontHeight, const juce::String& text)
{
    if (rectangle.getWidth() == 0)
        rectangle.setWidth (getWidth());
    if (rectangle.getHeight() == 0)
        rectangle.setHeight (getHeight());

    auto& record = texts[0];
    record.rectangle = rectangle;
    record.text = text;
    if (font != nullptr)
        record.font = *font;
    record.justification = justification;
    record.colour = colour;
    record.fontHeight = fontHeight;
}

void QVLToggleButton::setColours (juce::Colour normal, juce::Colour over, juce::Colour pressed, juce::Colour on)
{
    for (size_t i = 0; i < 2; ++i)
    {
        auto& record = texts[i];
        record.normalColour = normal;
        record.overColour = over;
        record.pressedColour = pressed;
        record.onColour = on;
        record.stateColoursOn = true;
    }
    repaint();
}

void QVLToggleButton::setTextColour (juce::Colour colour)
{
    texts[0].colour = texts[1].colour = colour;
    repaint();
}

juce::Colour QVLToggleButton::currentColour (const ToggleTextRecord& record, bool pressed, bool over, bool on)
{
    if (! record.stateColoursOn)
        return record.colour;
    return pressed ? record.pressedColour : over ? record.overColour : on ? record.onColour : record.normalColour;
}

juce::Colour QVLToggleButton::getTextColour() const
{
    return currentColour (texts[0], pressedFlag, mouseOverFlag, onState);
}

void QVLToggleButton::setToggleState (bool on)
{
    if (onState == on)
        return;
    onState = on;
    repaint();
}

void QVLToggleButton::useArrowAndReturnKeys() noexcept
{
    arrowKeysToggle = true;
    returnToggles = true;
    spaceToggles = false;
}

//==============================================================================
void QVLToggleButton::showDeviceValue (uint16_t value, uint16_t, const juce::String&)
{
    // A click not yet read by the page keeps its state: the page sends it.
    if (! isChangePending())
        setToggleState (value != 0);
}

bool QVLToggleButton::isMouseEventFromThis (const juce::MouseEvent& event) const
{
    const auto position = event.getEventRelativeTo (const_cast<QVLToggleButton*> (this)).getPosition();
    return texts[0].rectangle.contains (position) || texts[1].rectangle.contains (position);
}

void QVLToggleButton::paramNameChanged()
{
    texts[0].text = getParamName();
    repaint();
}

void QVLToggleButton::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

//==============================================================================
void QVLToggleButton::paint (juce::Graphics& g)
{
    const auto& picture = onState ? onImage : offImage;
    if (picture.isValid())
        g.drawImage (picture, pictureRect.toFloat());

    for (const auto& record : texts)
    {
        if (record.text.isEmpty())
            continue;
        g.setFont (record.font.withHeight (juce::jlimit (0.1f, 10000.0f, record.fontHeight)));
        g.setColour (currentColour (record, pressedFlag, mouseOverFlag, onState));
        g.drawFittedText (record.text, record.rectangle, juce::Justification (record.justification), 2, 1.0f);
    }
}

bool QVLToggleButton::hasStateColours() const noexcept
{
    for (const auto& record : texts)
        if (record.stateColoursOn)
            return true;
    return false;
}

void QVLToggleButton::setStateFlag (bool& flag, bool value)
{
    flag = value;
    if (hasStateColours())
        repaint();
}

void QVLToggleButton::switchByUser (bool on)
{
    onState = on;
    repaint();
    notifyChange (2, false, 0);
}

void QVLToggleButton::mouseEnter (const juce::MouseEvent&)
{
    setStateFlag (mouseOverFlag, true);
}

void QVLToggleButton::mouseExit (const juce::MouseEvent&)
{
    setStateFlag (mouseOverFlag, false);
}

void QVLToggleButton::mouseDown (const juce::MouseEvent& e)
{
    if (! isEditAllowed())
        return;

    setStateFlag (pressedFlag, true);
    if (! isEnabled())
        return;

    const bool inside = pictureRect.contains (e.getPosition());
    if (e.getNumberOfClicks() > 1 && isPlainKeysHeld())
        notifyChange (9, false, 0);
    else if (e.mods.isRightButtonDown())
    {
        if (isModifiable())
            notifyChange (3, false, 0);
    }
    else if (e.mods.isLeftButtonDown() && inside)
        switchByUser (! onState);
}

void QVLToggleButton::mouseUp (const juce::MouseEvent&)
{
    if (isEditAllowed())
        setStateFlag (pressedFlag, false);
}

bool QVLToggleButton::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    if (key.isKeyCode (juce::KeyPress::upKey) && arrowKeysToggle && ! onState)
        switchByUser (true);
    else if (key.isKeyCode (juce::KeyPress::downKey) && arrowKeysToggle && onState)
        switchByUser (false);
    else if ((key.isKeyCode (juce::KeyPress::returnKey) && returnToggles)
             || (key.isKeyCode (juce::KeyPress::spaceKey) && spaceToggles))
        switchByUser (! onState);
    else if (isModifierCommandKey (key) && isModifiable())
        notifyChange (3, false, 0);
    else
        return false;
    return true;
}

void QVLToggleButton::focusGained (FocusChangeType cause)
{
    if (isFocusFromUser (cause))
        notifyChange (1, false, 0);
}

void QVLToggleButton::enablementChanged()
{
    setAlpha (isEnabled() ? getEnabledAlpha() : getDisabledAlpha());
}
