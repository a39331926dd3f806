#pragma once

#include "updater/device/TarqonIIIDevice.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The confirmation sheets of a send: where a single cab or NAM model goes
// (slot sheet), which bank a bank file replaces (bank sheet), and the notes
// of a system restore (system sheet). Each runs modally over the updater
// window and gives 1 for Send, 0 for Cancel; without an updater window a
// sheet ends as Cancel at once.
//
// The controls carry component ids so that their owner (and tests) can find
// them on the running sheet.
namespace sendsheets
{
inline constexpr const char* userToggleId = "userToggle";
inline constexpr const char* bankComboId = "bankCombo";
inline constexpr const char* slotComboId = "slotCombo";
inline constexpr const char* scratchpadToggleId = "scratchpadToggle";
inline constexpr const char* scratchpadComboId = "scratchpadCombo";
inline constexpr const char* sendToComboId = "sendToCombo";

// The colours of the sheets' controls.
inline constexpr juce::uint32 toggleTextColour = 0xffd2d2d2;
inline constexpr juce::uint32 comboTextColour = 0xffffffff;
inline constexpr juce::uint32 comboBackgroundColour = 0xff0c0c0c;

// The number the slot sheet's typed text stands for: its digits, at most 4;
// -1 without a digit.
int typedSlotNumber (const juce::String& text);
}

// The slot sheet of a single cab or NAM model. The bank names become the
// bank drop-down's items; highestSlot 0 leaves only the scratchpads. The
// choice starts the sheet and receives its answer. kindText (may be null)
// replaces the default kind of file on the unit line.
int showSlotSheet (qbDevice& device, uint8_t modelByte, int type, const juce::String& fileName, int scratchpadCount,
                   const juce::StringArray& bankNames, int highestSlot, TarqonIIIDevice::SlotChoice& choice,
                   const juce::String* kindText);

// The bank sheet of a bank file. With at least two bank names (and not for
// an all-banks file) the user picks the bank, which goes to chosenBank (0
// without a choice) and to the device's last bank.
int showBankSheet (qbDevice& device, uint8_t modelByte, int type, const juce::String& fileName,
                   const juce::String& warningText, const juce::StringArray& bankNames, int& chosenBank,
                   const juce::String* kindText);

// The system sheet of a system backup file.
int showSystemSheet (uint8_t modelByte, const juce::String& fileName);
