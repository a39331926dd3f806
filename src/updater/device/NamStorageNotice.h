#pragma once

#include "device/link/IdentificationMessages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Firmware 33 turns the second user cab bank of a Tarqon III Mark I into
// storage for NAM models, erasing the IRs in it. Before such a firmware goes
// to the unit, from the multi-file firmware panel or as a single file, the
// updater asks first.
namespace namstoragenotice
{
// The firmware major a firmware image installs, read from its first
// firmware header (F0 00 7E 21, model, 0x7D, the word count in five
// septets, then the target major in one septet). Empty when the data holds
// no firmware header or the header is too short to carry the major.
std::optional<int> firmwareImageTargetMajor (const juce::MemoryBlock& data);

// Whether installing firmware of that major on the unit erases its second
// user cab bank: a Tarqon III (the version record's model 16, so a unit
// that has answered the version query) that is not a Mark II (memory size
// word 1024), running firmware 32 or older (beta bit cleared), given
// firmware 33 or newer. A target whose major is not known counts as one
// that may erase the bank: a needless question costs a click, a missing one
// the user's IRs.
bool erasesUserCabBank2 (const FirmwareVersion& unit, const DeviceInfo& info, std::optional<int> targetMajor) noexcept;

// The warning box ("Send" and "Cancel", Cancel the default); true for Send.
bool confirmSend (juce::Component* associatedComponent);
}
