#include "controls/GlobalBlockCtrl.h"
#include "controls/UnitPlace.h"

#include "platform/UserPrompts.h"
#include "widgets/SkinAttributeReaders.h"

GlobalBlockCtrlProperties::GlobalBlockCtrlProperties() = default;

void readGlobalBlockCtrlProperties (const SkinManager* skin, const juce::XmlElement* element,
                                    GlobalBlockCtrlProperties& record)
{
    if (skin == nullptr || element == nullptr)
        return;

    if (readSkinRectangleIfSet (*element, "bounds", record.bounds))
        record.hasBounds = true;

    for (auto* child : element->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = child->getStringAttribute ("name");
        if (name == "field")
            readBoxProperties (child, record.field);
        else if (name == "label")
            readLabelProperties (skin, child, record.nameLabel);
        else if (name == "labelValue")
            readLabelProperties (skin, child, record.valueLabel);
    }
}

//==============================================================================
GlobalBlockCtrl::GlobalBlockCtrl()
{
    slotAvailable.fill (true);
    setWantsKeyboardFocus (true);
}

GlobalBlockCtrl::~GlobalBlockCtrl()
{
    if (nameLabel != nullptr)
        nameLabel->removeMouseListener (this);
    if (valueLabel != nullptr)
        valueLabel->removeMouseListener (this);
}

std::unique_ptr<QVLLabelComponent> GlobalBlockCtrl::makeLabel (const LabelProperties& record)
{
    auto label = createQVLLabel (record);
    label->addMouseListener (this, true);
    label->setVisible (true);
    addAndMakeVisible (*label);
    return label;
}

void GlobalBlockCtrl::setNameLabel (const LabelProperties& record)
{
    if (nameLabel != nullptr)
    {
        nameLabel->removeMouseListener (this);
        removeChildComponent (nameLabel.get());
    }
    nameLabel = makeLabel (record);
}

void GlobalBlockCtrl::setValueLabel (const LabelProperties& record)
{
    if (valueLabel != nullptr)
    {
        valueLabel->removeMouseListener (this);
        removeChildComponent (valueLabel.get());
    }
    valueLabel = makeLabel (record);
}

void GlobalBlockCtrl::setFieldStyle (const BoxProperties& box)
{
    fieldBox = box;
    repaint();
}

void GlobalBlockCtrl::setBlockId (uint16_t id)
{
    blockId = id;
    if (id == 0 && valueLabel != nullptr)
        valueLabel->setText ({}, juce::dontSendNotification);
}

void GlobalBlockCtrl::setLinkedGlobal (uint16_t number)
{
    linkedGlobal = number;
    if (valueLabel == nullptr)
        return;

    valueLabel->setText (number != 0 ? juce::String::formatted ("Linked to: G%d", (int) number) : juce::String ("(Unlinked)"),
                         juce::dontSendNotification);
    valueLabel->setSelected (number != 0);
    valueLabel->updateStateColours();
}

void GlobalBlockCtrl::setSlotAvailable (int slotIndex, bool available)
{
    if (slotIndex >= 0 && slotIndex < numGlobalSlots)
        slotAvailable[(size_t) slotIndex] = available;
}

bool GlobalBlockCtrl::isSlotAvailable (int slotIndex) const noexcept
{
    return slotIndex >= 0 && slotIndex < numGlobalSlots && slotAvailable[(size_t) slotIndex];
}

//==============================================================================
juce::PopupMenu GlobalBlockCtrl::buildLinkMenu() const
{
    auto slotMenu = [this] (int code, bool byAvailability)
    {
        juce::PopupMenu menu;
        for (int index = 0; index < numGlobalSlots; ++index)
            menu.addItem ((index << 16) + code, juce::String (index + 1),
                          ! byAvailability || slotAvailable[(size_t) index]);
        return menu;
    };

    juce::PopupMenu menu;
    menu.addSubMenu ("Link", slotMenu (commandLink, false));
    menu.addSeparator();
    menu.addSubMenu ("Link-to and Load-from", slotMenu (commandLinkAndLoad, true));
    menu.addSeparator();
    menu.addSubMenu ("Load", slotMenu (commandLoad, true));
    menu.addSeparator();
    menu.addItem (((int) linkedGlobal << 16) + commandUnlink, "Unlink", linkedGlobal != 0);
    return menu;
}

void GlobalBlockCtrl::showLinkMenu()
{
    const auto menu = buildLinkMenu();
    const auto placeAtOpen = shownPlace;
    // The page's place does not change when the unit goes away: whether it
    // is still there is asked of the device manager.
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace unitAtOpenBound (applicationDeviceManager(), BoundPrompt::globalLinkMenu, PlaceWidth::connection);
    const auto& unitAtOpen = unitAtOpenBound.getPlace();
    juce::Component::SafePointer<GlobalBlockCtrl> safeThis (this);
    const int result = UserPrompts::get().showMenu (menu, juce::PopupMenu::Options().withTargetComponent (this));
    // A choice for a place the page no longer shows is dropped, and told.
    if (safeThis == nullptr)
    {
        if (result != 0)
            tellPlaceMoved (BoundPrompt::globalLinkMenu);
        return;
    }
    if (result != 0 && shownPlace == placeAtOpen && unitAtOpen.stillConnected (applicationDeviceManager()))
    {
        postCommand (result & 0xFFFF, result >> 16);
        return;
    }
    if (result != 0)
        tellPlaceMoved (BoundPrompt::globalLinkMenu);
    repaint();
}

void GlobalBlockCtrl::postCommand (int code, int argument)
{
    {
        const juce::ScopedLock sl (commandLock);
        lastCommand = code;
        lastArgument = (uint8_t) (argument & 0xFF);
    }
    if (code != commandNone)
        sendChangeMessage();
}

void GlobalBlockCtrl::getCommand (int& code, int& argument) const
{
    const juce::ScopedLock sl (commandLock);
    code = lastCommand;
    argument = lastArgument;
}

//==============================================================================
bool GlobalBlockCtrl::isInputEnabled() const
{
    return isEnabled() && (getParentComponent() == nullptr || getParentComponent()->isEnabled());
}

void GlobalBlockCtrl::mouseDown (const juce::MouseEvent& e)
{
    if (! isInputEnabled())
        return;

    if (valueLabel != nullptr && e.eventComponent == valueLabel.get())
        showLinkMenu();
    else if (nameLabel != nullptr && e.eventComponent == nameLabel.get())
        postCommand (commandSelected, 0);
}

bool GlobalBlockCtrl::keyPressed (const juce::KeyPress& key)
{
    if (isEnabled() && key.getKeyCode() == juce::KeyPress::returnKey)
    {
        showLinkMenu();
        return true;
    }
    return false;
}

void GlobalBlockCtrl::focusGained (FocusChangeType cause)
{
    if (cause == focusChangedByMouseClick || cause == focusChangedByTabKey)
        postCommand (commandSelected, 0);
}

void GlobalBlockCtrl::paint (juce::Graphics& g)
{
    paintBox (g, fieldBox);
}

void GlobalBlockCtrl::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
    for (auto* label : { nameLabel.get(), valueLabel.get() })
        if (label != nullptr)
            label->setScaleFactor (scaleFactor, applyTransform);
}

//==============================================================================
std::unique_ptr<GlobalBlockCtrl> createGlobalBlockCtrl (const GlobalBlockCtrlProperties& record)
{
    auto control = std::make_unique<GlobalBlockCtrl>();
    if (record.hasBounds)
        control->setBounds (record.bounds);
    control->setFieldStyle (record.field);
    control->setNameLabel (record.nameLabel);
    control->setValueLabel (record.valueLabel);
    return control;
}
