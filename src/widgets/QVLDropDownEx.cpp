#include "widgets/QVLDropDownEx.h"

#include "platform/UserPrompts.h"
#include "widgets/WidgetInput.h"

QVLDropDownEx::QVLDropDownEx()
{
    setWantsKeyboardFocus (true);
}

QVLDropDownEx::~QVLDropDownEx()
{
    for (auto& button : buttons)
        if (button != nullptr)
            button->removeListener (this);
}

void QVLDropDownEx::notify (int code)
{
    notifyChange (code, false, 0);
}

//==============================================================================
void QVLDropDownEx::setStateImage (int index, const juce::Image& image)
{
    if (juce::isPositiveAndBelow (index, (int) stateImages.size()))
    {
        stateImages[(size_t) index] = image;
        repaint();
    }
}

void QVLDropDownEx::setState (int newState)
{
    if (juce::isPositiveAndBelow (newState, (int) stateImages.size()) && newState != state)
    {
        state = newState;
        repaint();
    }
}

void QVLDropDownEx::setDisplayArea (juce::Rectangle<int> area)
{
    displayArea = area;
    repaint();
}

void QVLDropDownEx::setCaption (const juce::String& text, juce::Rectangle<int> area, const juce::Font& font,
                                float fontHeight, juce::Colour colour, int justification, int maximumLines)
{
    captionText = text;
    captionArea = area;
    captionFont = font.withHeight (fontHeight);
    captionColour = colour;
    captionJustification = justification;
    captionMaximumLines = maximumLines;
    repaint();
}

void QVLDropDownEx::setCaptionOffset (bool offset)
{
    captionOffset = offset;
    repaint();
}

void QVLDropDownEx::setItemLook (const juce::Font& normal, const juce::Font& alternate, float fontHeight,
                                 juce::Colour colour, int justification)
{
    list.setLook (normal, alternate, fontHeight, colour, justification);
    repaint();
}

void QVLDropDownEx::setShowGroupName (bool show)
{
    list.showGroupName = show;
    repaint();
}

void QVLDropDownEx::setButton (ButtonRole role, std::unique_ptr<juce::Button> button, juce::Rectangle<int> area)
{
    if (! juce::isPositiveAndBelow ((int) role, (int) numButtonRoles))
        return;

    auto& slot = buttons[(size_t) role];
    if (slot != nullptr)
    {
        slot->removeListener (this);
        removeChildComponent (slot.get());
    }

    slot = std::move (button);
    buttonAreas[(size_t) role] = area;
    if (slot != nullptr)
    {
        slot->setBounds (area);
        slot->addListener (this);
        addAndMakeVisible (*slot);
        if (role == modifierButton)
            slot->setToggleState (isModifierEnabled(), juce::dontSendNotification);
    }
}

juce::Button* QVLDropDownEx::getButton (ButtonRole role) const noexcept
{
    return juce::isPositiveAndBelow ((int) role, (int) numButtonRoles) ? buttons[(size_t) role].get() : nullptr;
}

//==============================================================================
void QVLDropDownEx::setItems (const juce::Array<DropDownVariantItem>& items, int currentIndex)
{
    list.items = items;
    list.currentIndex = currentIndex;
    repaint();
}

void QVLDropDownEx::setSecondList (const juce::StringArray& texts, const juce::Array<int16_t>& values, int index)
{
    secondTexts = texts;
    secondValues = values;
    secondIndex = index;
}

void QVLDropDownEx::setMenuTable (const MenuRecord* table, juce::ApplicationCommandManager* commands)
{
    menuTable = table;
    commandManager = commands;
}

//==============================================================================
bool QVLDropDownEx::actionAllowed (ButtonRole role) const
{
    auto* button = getButton (role);
    return button == nullptr || button->isEnabled();
}

void QVLDropDownEx::previousItem()
{
    if (! actionAllowed (previousButton) || list.items.isEmpty())
        return;
    list.currentIndex = list.currentIndex > 0 ? list.currentIndex - 1 : list.items.size() - 1;
    notify (4);
    repaint();
}

void QVLDropDownEx::nextItem()
{
    if (! actionAllowed (nextButton) || list.items.isEmpty())
        return;
    const auto next = list.currentIndex + 1;
    list.currentIndex = next >= list.items.size() || next < 0 ? 0 : next;
    notify (4);
    repaint();
}

void QVLDropDownEx::modifierCommand()
{
    if (actionAllowed (modifierButton))
        notify (3);
}

void QVLDropDownEx::showItemPopup()
{
    juce::Component::SafePointer<QVLDropDownEx> safeThis (this);
    const auto chosen = list.showItemMenu (*this, displayArea);
    if (safeThis == nullptr || chosen < 0 || chosen == list.currentIndex)
        return;

    list.currentIndex = chosen;
    notify (4);
    repaint();
}

void QVLDropDownEx::showTablePopup()
{
    if (menuTable == nullptr || ! actionAllowed (menuButton))
        return;

    juce::PopupMenu menu;
    buildMenuFromTable (&menu, menuTable, commandManager, {});
    juce::Component* target = getButton (menuButton);

    juce::Component::SafePointer<QVLDropDownEx> safeThis (this);
    const auto result = UserPrompts::get().showMenu (
        menu, juce::PopupMenu::Options().withTargetComponent (target != nullptr ? target : this));
    if (safeThis == nullptr || result == 0)
        return;

    secondIndex = result;
    notify (11);
}

void QVLDropDownEx::showSecondListPopup()
{
    if (secondTexts.size() != secondValues.size())
        return;

    juce::PopupMenu menu;
    for (int i = 0; i < secondTexts.size(); ++i)
        menu.addItem (i + 1, secondTexts[i], true, i == secondIndex);
    juce::Component* target = getButton (menuButton);

    juce::Component::SafePointer<QVLDropDownEx> safeThis (this);
    const auto result = UserPrompts::get().showMenu (
        menu, juce::PopupMenu::Options().withTargetComponent (target != nullptr ? target : this));
    if (safeThis == nullptr)
        return;

    if (result > 0)
    {
        secondIndex = result - 1;
        notify (11);
    }
    else
    {
        notify (1);
    }
}

void QVLDropDownEx::runAction (ButtonRole role)
{
    switch (role)
    {
        case previousButton: previousItem(); break;
        case nextButton: nextItem(); break;
        case modifierButton: modifierCommand(); break;
        case menuButton:
            if (menuTable != nullptr)
                showTablePopup();
            else
                showSecondListPopup();
            break;
        case numButtonRoles: break;
    }
}

void QVLDropDownEx::clickOrRun (ButtonRole role)
{
    if (auto* button = getButton (role))
        button->triggerClick();
    else
        runAction (role);
}

//==============================================================================
void QVLDropDownEx::getChoiceText (juce::String& out) const
{
    out = list.currentText();
}

void QVLDropDownEx::setControlValue (int16_t value)
{
    list.selectId (value);
    repaint();
}

void QVLDropDownEx::showDeviceValue (uint16_t value, uint16_t, const juce::String&)
{
    // A choice not yet read by the page stays: the page sends it.
    if (! isChangePending())
        setControlValue (static_cast<int16_t> (value));
}

int16_t QVLDropDownEx::getSecondControlValue() const
{
    return juce::isPositiveAndBelow (secondIndex, secondValues.size()) ? secondValues[secondIndex] : int16_t (0);
}

void QVLDropDownEx::modifierEnabledChanged()
{
    if (auto* button = getButton (modifierButton))
        button->setToggleState (isModifierEnabled(), juce::dontSendNotification);
}

//==============================================================================
void QVLDropDownEx::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);

    // The transform scales the buttons with the drop-down: they keep their
    // design areas, which scaling them as well would draw at the square of
    // the factor.
    if (applyTransform)
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i] != nullptr)
                buttons[i]->setBounds (buttonAreas[i]);
}

void QVLDropDownEx::buttonClicked (juce::Button* button)
{
    if (button == nullptr || ! isEnabled())
        return;

    for (int role = 0; role < numButtonRoles; ++role)
        if (button == buttons[(size_t) role].get())
            runAction (static_cast<ButtonRole> (role));
}

bool QVLDropDownEx::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    if (key.isKeyCode (juce::KeyPress::upKey))
        clickOrRun (previousButton);
    else if (key.isKeyCode (juce::KeyPress::downKey))
        clickOrRun (nextButton);
    else if (isModifierCommandKey (key))
        clickOrRun (modifierButton);
    else if (key.getTextCharacter() == '+')
        clickOrRun (menuButton);
    else if (key.isKeyCode (juce::KeyPress::returnKey))
        showItemPopup();
    else
        return false;
    return true;
}

void QVLDropDownEx::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled() || e.eventComponent != this)
        return;

    if (displayArea.contains (e.getPosition()))
        showItemPopup();
    else if (e.getNumberOfClicks() > 1)
        notify (9);
}

void QVLDropDownEx::focusGained (FocusChangeType cause)
{
    if (isFocusFromUser (cause))
        notify (1);
}

void QVLDropDownEx::enablementChanged()
{
    setAlpha (isEnabled() ? getEnabledAlpha() : getDisabledAlpha());
}

void QVLDropDownEx::paint (juce::Graphics& g)
{
    const auto& image = stateImages[(size_t) state];
    if (image.isValid())
        g.drawImage (image, displayArea.toFloat(), juce::RectanglePlacement::stretchToFit);

    if (captionText.isNotEmpty())
    {
        g.setFont (captionFont);
        g.setColour (captionColour);
        g.drawFittedText (captionText, captionArea.translated (captionOffset ? 2 : 0, 0),
                          juce::Justification (captionJustification), captionMaximumLines);
    }

    list.drawCurrent (g, displayArea);
}
