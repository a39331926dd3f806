#include "widgets/QVLPaintedDropDown.h"

#include "platform/UserPrompts.h"
#include "base/SharedUtilities.h"
#include "base/SkinValueParsers.h"
#include "widgets/ChoicePlaceOwner.h"
#include "widgets/WidgetInput.h"

namespace
{
bool hasArea (const BoxProperties& box)
{
    return box.bounds.getWidth() > 0.0f && box.bounds.getHeight() > 0.0f;
}
}

QVLPaintedDropDown::QVLPaintedDropDown()
{
    setWantsKeyboardFocus (true);
    // Recorded while it lives, for the check that finds drop-downs without
    // an owner.
    choiceplace::record (*this, "drop-down", [this] { return choiceplace::hasOwner (*this, placeOwner); });
}

QVLPaintedDropDown::~QVLPaintedDropDown()
{
    choiceplace::forget (*this);
    stopTimer();
}

//==============================================================================
void QVLPaintedDropDown::setValueLabel (const LabelProperties& record)
{
    if (valueLabel != nullptr)
    {
        valueLabel->removeMouseListener (this);
        valueLabel->removeListener (this);
        removeChildComponent (valueLabel.get());
        valueLabel.reset();
    }

    valueLabel = std::make_unique<QVLLabelComponent>();
    valueLabel->applyProperties (record);
    valueLabel->addMouseListener (this, true);
    valueLabel->addListener (this);
    valueLabel->setChoicePlaceOwner (&valueFieldPlace);

    auto& lookAndFeel = getLookAndFeel();
    valueLabel->setColour (juce::Label::backgroundWhenEditingColourId,
                           lookAndFeel.findColour (juce::TextEditor::backgroundColourId));
    valueLabel->setColour (juce::Label::textWhenEditingColourId,
                           lookAndFeel.findColour (juce::TextEditor::textColourId));
    valueLabel->setColour (juce::Label::outlineWhenEditingColourId,
                           lookAndFeel.findColour (juce::TextEditor::highlightColourId));
    addAndMakeVisible (*valueLabel);
}

void QVLPaintedDropDown::setCaptionLabel (const LabelProperties& record)
{
    if (captionLabel != nullptr)
    {
        captionLabel->removeMouseListener (this);
        removeChildComponent (captionLabel.get());
        captionLabel.reset();
    }

    captionLabel = std::make_unique<QVLLabelComponent>();
    captionLabel->applyProperties (record);
    captionLabel->addMouseListener (this, true);
    addAndMakeVisible (*captionLabel);
}

void QVLPaintedDropDown::setColours (const BoxProperties& box, bool normal)
{
    (normal ? normalBox : disabledBox) = box;
    repaint();
}

void QVLPaintedDropDown::setValueTextColour (juce::Colour colour)
{
    if (valueLabel == nullptr)
        return;

    juce::Colour normalText, normalBackground, selectedText, selectedBackground, overText, overBackground;
    if (valueLabel->getStateColours (normalText, normalBackground, selectedText, selectedBackground, overText,
                                     overBackground))
    {
        valueLabel->setNormalTextColour (colour);
        valueLabel->updateStateColours();
    }
    else
    {
        valueLabel->setColour (juce::Label::textColourId, colour);
    }
}

void QVLPaintedDropDown::setValueLabelText (const juce::String& text)
{
    if (valueLabel != nullptr)
        valueLabel->setText (text, juce::dontSendNotification);
}

void QVLPaintedDropDown::setInputRestrictions (int maximumLength, const juce::String& allowedCharacters)
{
    if (valueLabel != nullptr)
        valueLabel->setInputRestrictions (maximumLength, allowedCharacters);
}

void QVLPaintedDropDown::setTooltip (const juce::String& text)
{
    if (valueLabel != nullptr)
        valueLabel->setTooltip (text);
    juce::SettableTooltipClient::setTooltip (text);
}

//==============================================================================
bool QVLPaintedDropDown::setItems (const juce::StringArray& texts, const juce::StringArray& names,
                                   const juce::Array<int>& ids, const juce::Array<uint8_t>& flags, int index)
{
    items.clear();
    if (names.size() != ids.size())
        return false;

    for (int i = 0; i < names.size(); ++i)
    {
        auto* item = items.add (new DropDownItem());
        item->name = names[i];
        item->id = ids[i];
        if (i < texts.size())
            item->text = texts[i];
        if (i < flags.size())
            item->flag = flags[i];
    }

    if (index != -1 && ! juce::isPositiveAndBelow (index, items.size()))
        index = 0;
    setSelectedItemIndex (index, false);
    return true;
}

bool QVLPaintedDropDown::setNumberedItems (const juce::StringArray& names, int index)
{
    juce::StringArray texts;
    buildNumberedNameList (1, names.size(), {}, "  ", texts);

    juce::Array<int> ids;
    for (int i = 0; i < names.size(); ++i)
        ids.add (i);

    return setItems (texts, names, ids, {}, index);
}

void QVLPaintedDropDown::setItemList (const juce::Array<DropDownItem>& newItems, int index)
{
    items.clear();
    for (const auto& item : newItems)
        items.add (new DropDownItem (item));

    if (index != -1 && ! juce::isPositiveAndBelow (index, items.size()))
        index = 0;
    setSelectedItemIndex (index, false);
}

bool QVLPaintedDropDown::addItem (const juce::String& text, const juce::String& name, int id)
{
    for (auto* item : items)
        if (item->text == text || item->name == name || item->id == id)
            return false;

    auto* item = items.add (new DropDownItem());
    item->text = text;
    item->name = name;
    item->id = id;
    return true;
}

void QVLPaintedDropDown::clearItems()
{
    items.clear();
}

bool QVLPaintedDropDown::getItemIdAt (int index, int& id) const
{
    if (auto* item = items[index])
    {
        id = item->id;
        return true;
    }
    return false;
}

bool QVLPaintedDropDown::setSelectedItemIndex (int index, bool notify)
{
    const auto oldIndex = selectedIndex;
    juce::String shown;
    bool found = false;

    if (auto* item = items[index])
    {
        selectedIndex = index;
        found = true;

        if (nameAsTooltipMode)
        {
            setTooltip (item->name.trim());
            shown = item->text;
        }
        else if (numberAndNameMode)
        {
            shown = item->text.trim() + ": " + item->name;
        }
        else
        {
            shown = item->name;
        }
    }
    else
    {
        selectedIndex = -1;
    }

    if (notify)
    {
        pendingIndex = selectedIndex;
        notifyEvent (4);
    }

    if (selectedIndex != oldIndex)
        shownChoiceChanged();

    setText (shown);
    return found;
}

bool QVLPaintedDropDown::setSelectedId (int id, bool notify)
{
    if (numericMode)
    {
        const auto text = juce::String (id);
        setText (text);
        typedText = text;
        typedNumber = id;
        return true;
    }

    for (int i = 0; i < items.size(); ++i)
    {
        if (items.getUnchecked (i)->id == id)
        {
            setSelectedItemIndex (i, notify);
            return true;
        }
    }
    setSelectedItemIndex (-1, notify);
    return false;
}

void QVLPaintedDropDown::selectItemByText (const juce::String& text)
{
    if (numericMode)
    {
        setText (text);
        typedText = text;
        typedNumber = parseSkinInt (text);
        return;
    }

    for (int i = 0; i < items.size(); ++i)
    {
        if (items.getUnchecked (i)->name == text)
        {
            setSelectedItemIndex (i, false);
            return;
        }
    }
    setSelectedItemIndex (-1, false);
}

int QVLPaintedDropDown::getSelectedItemValue() const
{
    auto* item = items[selectedIndex];
    return item != nullptr ? item->id : 0;
}

int QVLPaintedDropDown::getSelectedId() const
{
    if (numericMode)
        return typedNumber;
    auto* item = items[pendingIndex];
    return item != nullptr ? item->id : 0;
}

void QVLPaintedDropDown::setPendingIndex (int index)
{
    pendingIndex = index;
    notifyEvent (4);
}

void QVLPaintedDropDown::setTypedText (const juce::String& text, bool notify)
{
    typedText = text;
    typedNumber = parseSkinInt (text);
    if (notify)
        notifyEvent (4);
}

void QVLPaintedDropDown::setNumericMode (bool numeric)
{
    if (numericMode == numeric)
        return;
    numericMode = numeric;
    if (valueLabel != nullptr && valueLabel->isBeingEdited())
        valueLabel->hideEditor (true);
}

void QVLPaintedDropDown::setText (const juce::String& text)
{
    if (! textUpdatesOn)
        return;

    auto shown = text;
    if (! isEnabled() && getSecondName().isNotEmpty())
        shown = getSecondName();

    if (valueLabel != nullptr && ! valueLabel->isBeingEdited())
        valueLabel->setText (shown, juce::dontSendNotification);

    if (shown != getValueText())
        setValueText (shown);
}

//==============================================================================
void QVLPaintedDropDown::stepUp()
{
    if (numericMode)
    {
        notifyEvent (getKnobDragStyle (true));
        return;
    }
    // A list without items (not read yet) has nothing to choose.
    if (items.isEmpty())
        return;
    const auto previous = selectedIndex - 1;
    setPendingIndex (previous < 0 ? items.size() - 1 : previous);
}

void QVLPaintedDropDown::stepDown()
{
    if (numericMode)
    {
        notifyEvent (getKnobDragStyle (false));
        return;
    }
    if (items.isEmpty())
        return;
    const auto next = selectedIndex + 1;
    setPendingIndex (next >= items.size() ? 0 : next);
}

void QVLPaintedDropDown::stepPrevious()
{
    stepUp();
}

void QVLPaintedDropDown::stepNext()
{
    stepDown();
}

void QVLPaintedDropDown::openEditorOrPopup()
{
    if (! isEnabled() || ! isEditAllowed())
        return;

    if (! numericMode)
        showPopup();
    else if (valueLabel != nullptr)
        valueLabel->showEditor();
}

void QVLPaintedDropDown::showPopup()
{
    juce::PopupMenu menu;
    for (int i = 0; i < items.size(); ++i)
    {
        const auto& source = *items.getUnchecked (i);
        juce::PopupMenu::Item item (source.name);
        item.itemID = i + 1;
        item.isEnabled = true;
        item.isTicked = i == selectedIndex;
        if (source.image != nullptr)
            item.image = source.image->createCopy();
        menu.addItem (std::move (item));
    }

    auto options = juce::PopupMenu::Options().withTargetComponent (
        valueLabel != nullptr ? static_cast<juce::Component*> (valueLabel.get()) : this);
    if (selectedIndex >= 0)
        options = options.withItemThatMustBeVisible (selectedIndex + 1);

    // The owner may delete the drop-down while the menu is open: the
    // handler for a choice that went nowhere is taken first.
    juce::Component::SafePointer<QVLPaintedDropDown> safeThis (this);
    const auto dropped = onChoiceDropped;
    // The menu is bound to the place its choice acts on: chosen once the
    // place no longer holds, it answers as dismissed (told once).
    openedPlace = choiceplace::takeFor (*this, placeOwner, "drop-down " + getName());
    choiceplace::checkTaken (openedPlace, "drop-down " + getName());
    menuOpen = true;
    const auto result = [&] {
        UserPrompts::PlaceScope scope (openedPlace);
        return UserPrompts::get().showMenu (menu, options);
    }();
    if (safeThis == nullptr)
    {
        if (result > 0 && dropped)
            dropped();
        return;
    }
    if (result > 0)
    {
        menuChoiceUntaken = true;
        setPendingIndex (result - 1);
    }
    if (safeThis != nullptr)
        menuOpen = false;
}

void QVLPaintedDropDown::timerCallback()
{
    stopTimer();
    openEditorOrPopup();
}

//==============================================================================
void QVLPaintedDropDown::notifyEvent (int code)
{
    notifyChange (code, eventTag != 0, 0);
}

void QVLPaintedDropDown::getChoiceText (juce::String& out) const
{
    if (auto* item = items[selectedIndex])
        out = item->name;
}

int16_t QVLPaintedDropDown::getControlValue() const
{
    return static_cast<int16_t> (getSelectedItemValue());
}

float QVLPaintedDropDown::getNumericValue() const
{
    if (numericMode)
        return static_cast<float> (typedNumber);
    auto* item = items[pendingIndex];
    return item != nullptr ? static_cast<float> (item->id) : 0.0f;
}

void QVLPaintedDropDown::setControlValue (int16_t value)
{
    // Ids are the unit's 16-bit values.
    setSelectedId (static_cast<uint16_t> (value), false);
}

void QVLPaintedDropDown::showDeviceValue (uint16_t value, uint16_t, const juce::String& text)
{
    if (numericMode)
        selectItemByText (text);
    else
        setControlValue (static_cast<int16_t> (value));
}

void QVLPaintedDropDown::paramNameChanged()
{
    if (captionLabel != nullptr)
        captionLabel->setText (getParamName(), juce::dontSendNotification);
}

//==============================================================================
void QVLPaintedDropDown::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);

    for (auto* label : { captionLabel.get(), valueLabel.get() })
    {
        if (label != nullptr)
        {
            label->scaleFactor = scaleFactor;
            label->applyScale (applyTransform);
        }
    }
}

void QVLPaintedDropDown::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    if (e.mods.isRightButtonDown())
    {
        notifyEvent (isModifiable() && hasRightClickModifier() ? 3 : 13);
        return;
    }

    if (valueLabel != nullptr && e.eventComponent == valueLabel.get())
        startTimer (1);
    else if (captionLabel != nullptr && e.eventComponent == captionLabel.get())
        notifyEvent (e.getNumberOfClicks() > 1 ? 9 : 1);
}

void QVLPaintedDropDown::enablementChanged()
{
    if (getSecondName().isNotEmpty() && ! numericMode)
    {
        // Switches the shown text between the item and the second name.
        if (auto* item = items[selectedIndex])
            setSelectedId (item->id, false);
        else
            setText ({});
    }

    if (hasArea (disabledBox))
        repaint();
}

const BoxProperties& QVLPaintedDropDown::getBoxToPaint() const
{
    return ! isEnabled() && hasArea (disabledBox) ? disabledBox : normalBox;
}

void QVLPaintedDropDown::paint (juce::Graphics& g)
{
    paintBox (g, getBoxToPaint());
}

bool QVLPaintedDropDown::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    if (key.isKeyCode (juce::KeyPress::upKey))
    {
        stepUp();
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::downKey))
    {
        stepDown();
        return true;
    }
    if (isModifierCommandKey (key))
    {
        if (! isModifiable())
            return false;
        notifyEvent (3);
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::returnKey))
        openEditorOrPopup();
    return false;
}

void QVLPaintedDropDown::focusGained (FocusChangeType cause)
{
    if (isFocusFromUser (cause))
        notifyEvent (1);
}

std::unique_ptr<juce::AccessibilityHandler> QVLPaintedDropDown::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::comboBox);
}

void QVLPaintedDropDown::labelTextChanged (juce::Label* label)
{
    if (label == nullptr || label != valueLabel.get())
        return;
    // The label hands on a text only while the place its editor opened for
    // holds (ValueFieldPlace).
    setTypedText (label->getText(), true);
}

ChoicePlace QVLPaintedDropDown::ValueFieldPlace::takeChoicePlace (const juce::Component&)
{
    // (The label reports a field opened without a place.)
    dropDown.openedPlace = choiceplace::takeFor (dropDown, dropDown.placeOwner, "value field of " + dropDown.getName());
    return dropDown.openedPlace;
}

void QVLPaintedDropDown::takeOpenedPlace (const juce::String& prompt)
{
    openedPlace = choiceplace::takeFor (*this, placeOwner, prompt);
    choiceplace::checkTaken (openedPlace, prompt);
}
