#include "updater/device/SendSheets.h"

#include "device/link/IdentificationMessages.h"
#include "updater/device/SyxFileType.h"
#include "updater/panels/UpdaterHost.h"
#include "updater/panels/UpdaterMessages.h"
#include "updater/panels/UpdaterTexts.h"
#include "updater/panels/qbSheet.h"

#include <memory>

namespace sendsheets
{
int typedSlotNumber (const juce::String& text)
{
    int value = -1;
    int digits = 0;
    for (auto c : text)
    {
        if (c < '0' || c > '9')
            continue;
        if (++digits > 4)
            break;
        value = (value < 0 ? 0 : value * 10) + static_cast<int> (c - '0');
    }
    return value;
}

namespace
{
constexpr int toggleWidth = 120;
constexpr int toggleHeight = 22;
constexpr int comboWidth = 100;
constexpr int comboHeight = 26;
constexpr int sendToWidth = 236;
constexpr int userRadioGroup = 4711;

juce::String familyOf (uint8_t modelByte)
{
    const auto* name = findDeviceModelName (modelByte);
    return updaterFamilyName (modelByte, name != nullptr ? juce::String (name) : juce::String());
}

void styleToggle (juce::ToggleButton& toggle, const juce::String& text, const char* id)
{
    toggle.setButtonText (text);
    toggle.setComponentID (id);
    toggle.setColour (juce::ToggleButton::textColourId, juce::Colour (toggleTextColour));
    toggle.setRadioGroupId (userRadioGroup);
    toggle.setClickingTogglesState (true);
    toggle.setSize (toggleWidth, toggleHeight);
}

void styleCombo (juce::ComboBox& combo, int width, const char* id)
{
    combo.setComponentID (id);
    combo.setColour (juce::ComboBox::textColourId, juce::Colour (comboTextColour));
    combo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (comboBackgroundColour));
    combo.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    combo.setColour (juce::ComboBox::focusedOutlineColourId, juce::Colours::transparentBlack);
    combo.setSize (width, comboHeight);
}

// The slot drop-down: its text can be typed. The editor starts empty each
// time it opens and takes at most four digits, white on the drop-down's
// dark field.
class SlotComboBox final : public juce::ComboBox,
                           private juce::Label::Listener
{
public:
    SlotComboBox()
    {
        setEditableText (true);
        hookLabel();
    }

    ~SlotComboBox() override
    {
        if (hooked != nullptr)
            hooked->removeListener (this);
    }

    void lookAndFeelChanged() override
    {
        juce::ComboBox::lookAndFeelChanged();
        hookLabel();
    }

    // The drop-down's text label; its editor is the field the user types in.
    juce::Label* getTextLabel() const
    {
        for (auto* child : getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }

private:
    void hookLabel()
    {
        auto* label = getTextLabel();
        if (label == hooked.getComponent())
            return;
        if (hooked != nullptr)
            hooked->removeListener (this);
        hooked = label;
        if (hooked != nullptr)
            hooked->addListener (this);
    }

    void labelTextChanged (juce::Label*) override {}

    void editorShown (juce::Label*, juce::TextEditor& editor) override
    {
        editor.setInputRestrictions (4, "0123456789");
        editor.setText ({}, false);
        editor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
        editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (comboBackgroundColour));
        editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
        editor.applyColourToAllText (juce::Colours::white, true);
    }

    // The drop-down replaces its label when its look changes and deletes the
    // old one: the pointer clears itself then, so that nothing is asked of a
    // deleted label.
    juce::Component::SafePointer<juce::Label> hooked;
};

juce::String defaultKindText (int type)
{
    switch (type)
    {
        case syxPresetBank: return "Bank file";
        case syxAllPresetBanks: return "'All Preset Banks' file";
        case syxCabBank: return "Cab Bank file";
        case syxNamBank: return "NAM Bank file";
        case syxSingleNamModel: return "NAM file";
        default: return "Cab file";
    }
}

juce::String nounOf (int type)
{
    switch (type)
    {
        case syxCabBank: return "cabs";
        case syxNamBank: return "NAM models";
        default: return "presets";
    }
}

// The integer that follows the first "overwrite " of the text; 0 without one.
int overwriteCount (const juce::String& text)
{
    const auto at = text.indexOf ("overwrite ");
    if (at < 0)
        return 0;
    const auto rest = text.substring (at + 10);
    int value = 0;
    int i = 0;
    const bool negative = rest[0] == '-';
    if (negative)
        ++i;
    for (; i < rest.length() && rest[i] >= '0' && rest[i] <= '9'; ++i)
    {
        value = value * 10 + static_cast<int> (rest[i] - '0');
        if (value > 100000000)
            break;
    }
    return negative ? -value : value;
}
}
}

int showSlotSheet (qbDevice& device, uint8_t modelByte, int type, const juce::String& fileName, int scratchpadCount,
                   const juce::StringArray& bankNames, int highestSlot, TarqonIIIDevice::SlotChoice& choice,
                   const juce::String* kindText)
{
    using namespace sendsheets;
    juce::ignoreUnused (device);
    if (! isUpdaterHostActive())
        return 0;

    const bool nam = type == syxSingleNamModel;
    const auto kind = kindText != nullptr ? *kindText : defaultKindText (type);

    juce::ToggleButton userToggle;
    styleToggle (userToggle, nam ? "NAM Model" : "User Cab", userToggleId);
    juce::ComboBox bankCombo;
    styleCombo (bankCombo, comboWidth, bankComboId);
    for (int i = 0; i < bankNames.size(); ++i)
        bankCombo.addItem (bankNames[i], i + 1);
    SlotComboBox slotCombo;
    styleCombo (slotCombo, comboWidth, slotComboId);
    const int digits = juce::String (highestSlot).length();
    for (int s = 1; s <= highestSlot; ++s)
        slotCombo.addItem ("Slot " + juce::String (s).paddedLeft ('0', digits), s);

    juce::ToggleButton scratchToggle;
    styleToggle (scratchToggle, "Scratchpad", scratchpadToggleId);
    juce::ComboBox scratchCombo;
    styleCombo (scratchCombo, comboWidth, scratchpadComboId);
    for (int i = 1; i <= scratchpadCount; ++i)
        scratchCombo.addItem (juce::String (i), i);

    // The start from the previous answer.
    const bool previousUser = choice.userLocation;
    bankCombo.setSelectedId (previousUser && choice.bankIndex >= 0 && choice.bankIndex < bankNames.size()
                                 ? choice.bankIndex + 1
                                 : 1,
                             juce::dontSendNotification);
    slotCombo.setSelectedId (previousUser && choice.slot >= 1 && choice.slot <= highestSlot ? choice.slot : 1,
                             juce::dontSendNotification);
    scratchCombo.setSelectedId (! previousUser && choice.slot >= 0 && choice.slot < scratchpadCount ? choice.slot + 1 : 1,
                                juce::dontSendNotification);
    const bool scratchOn = highestSlot == 0 || (! previousUser && scratchpadCount > 0);

    const auto applyEnablement = [&] {
        const bool user = userToggle.getToggleState();
        bankCombo.setEnabled (user);
        slotCombo.setEnabled (user);
        scratchCombo.setEnabled (! user);
    };
    userToggle.setEnabled (highestSlot > 0);
    if (scratchOn)
        scratchToggle.setToggleState (true, juce::dontSendNotification);
    else
        userToggle.setToggleState (true, juce::dontSendNotification);
    applyEnablement();
    userToggle.onStateChange = applyEnablement;
    scratchToggle.onStateChange = applyEnablement;

    for (;;)
    {
        qbSheet sheet;
        sheet.addHeading (nam ? "SEND NAM MODEL FILE" : "SEND CAB FILE");
        sheet.addSubjectLine (fileName);
        sheet.addDetailLine (familyOf (modelByte) + " " + kind);
        sheet.addControlRow ({}, { &userToggle, &bankCombo, &slotCombo });
        if (scratchpadCount > 0)
            sheet.addControlRow ({}, { &scratchToggle, &scratchCombo });
        sheet.addParagraph ("**Warning:** this overwrites the selected location.");
        sheet.setButtons ("Send", "Cancel");

        const int result = sheet.runModal();
        for (auto* c : std::initializer_list<juce::Component*> { &userToggle, &bankCombo, &slotCombo, &scratchToggle, &scratchCombo })
            if (auto* parent = c->getParentComponent())
                parent->removeChildComponent (c);
        if (result != 1)
            return 0;

        if (userToggle.getToggleState())
        {
            int slot = slotCombo.getSelectedId();
            if (slot == 0)
                slot = typedSlotNumber (slotCombo.getText());
            if (slot < 1 || slot > highestSlot)
            {
                showUpdaterMessage (UserMessages::Icon::warning, "Tarqon-Edit III",
                                    juce::String::formatted ("Please enter a slot between 1 and %d.", highestSlot), {},
                                    nullptr);
                continue;
            }
            choice = { juce::jmax (0, bankCombo.getSelectedId() - 1), slot, true };
        }
        else
        {
            choice = { 0, juce::jmax (0, scratchCombo.getSelectedId() - 1), false };
        }
        return 1;
    }
}

int showBankSheet (qbDevice& device, uint8_t modelByte, int type, const juce::String& fileName,
                   const juce::String& warningText, const juce::StringArray& bankNames, int& chosenBank,
                   const juce::String* kindText)
{
    using namespace sendsheets;
    device.setLastBankNames (bankNames);
    device.setLastBank (-1);
    if (! isUpdaterHostActive())
        return 0;

    const auto kind = kindText != nullptr ? *kindText : defaultKindText (type);

    qbSheet sheet;
    sheet.addHeading ("SEND BANK FILE");
    sheet.addSubjectLine (fileName);
    sheet.addDetailLine (familyOf (modelByte) + " " + kind);

    juce::ComboBox sendTo;
    const bool withChoice = type != syxAllPresetBanks && bankNames.size() >= 2;
    if (withChoice)
    {
        styleCombo (sendTo, sendToWidth, sendToComboId);
        for (int i = 0; i < bankNames.size(); ++i)
            sendTo.addItem (bankNames[i], i + 1);
        sendTo.setTextWhenNothingSelected ("Select a bank");
        sheet.addControlRow ("Send to", { &sendTo });
    }

    const int count = overwriteCount (warningText);
    if (count >= 1)
        sheet.addParagraph ("**Warning:** This will permanently overwrite " + juce::String (count) + " " + nounOf (type)
                            + "!");
    else
        sheet.setMessage ({}, warningText);

    sheet.setButtons ("Send", "Cancel");
    if (withChoice)
    {
        sheet.setPrimaryEnabled (false);
        sendTo.onChange = [&] { sheet.setPrimaryEnabled (sendTo.getSelectedId() > 0); };
    }

    const int result = sheet.runModal();
    if (auto* parent = sendTo.getParentComponent())
        parent->removeChildComponent (&sendTo);
    if (result != 1)
        return 0;
    // Return on a sheet whose Send is still disabled ends nothing, so a
    // choice is there whenever the drop-down is.
    chosenBank = withChoice ? juce::jmax (0, sendTo.getSelectedId() - 1) : 0;
    device.setLastBank (chosenBank);
    return 1;
}

int showSystemSheet (uint8_t modelByte, const juce::String& fileName)
{
    if (! isUpdaterHostActive())
        return 0;
    const auto family = sendsheets::familyOf (modelByte);
    qbSheet sheet;
    sheet.addHeading ("SEND SYSTEM FILE");
    sheet.addSubjectLine (fileName);
    sheet.addBullet ("Restoring a System backup replaces all global and system settings on your " + family + ".");
    sheet.addBullet ("A system file does not modify any presets, cabs, or the firmware version.");
    sheet.addBullet ("System backups from earlier versions are generally compatible with newer firmware, but some "
                     "settings may need to be reviewed or adjusted.");
    sheet.setButtons ("Send", "Cancel");
    return sheet.runModal() == 1 ? 1 : 0;
}
