#pragma once

#include "device/engine/DeviceStateRecords.h"
#include "device/engine/NamDevice.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>
#include <vector>

// Readers of the unit's replies that the memory manager's worker thread
// takes apart itself. Every field of a reply is untrusted: a reader answers
// false, or an empty result, for anything it cannot use.
namespace ManageReplies
{
// The reply to the current-preset state request (envelope command 46 of
// the model): true only for a reply to that command with status 0; its
// payload (at most 640 bytes) then fills the zeroed state.
bool readPresetState (const juce::MidiMessage& reply, uint8_t model, PresetState& state);

// The effect ids of the grid's occupied cells, cell 0 to 83.
std::vector<uint16_t> collectGridBlockIds (const PresetState& state);

// The preset's name from the state, white space trimmed (8-bit characters).
juce::String readPresetName (const PresetState& state);

// The label of a preset in the block export: the number with four digits,
// "_" and the trimmed name ("0007_Clean Lead"), made one legal path
// component. Empty when no legal component can be made.
juce::String makePresetLabel (int32_t displayNumber, const juce::String& presetName);

// The information record of a NAM slot from the reply to the model's
// information request: the default record (zeros, then NaN numbers) unless
// the reply carries exactly 272 payload bytes. False when the reply is not
// a successful envelope reply.
bool readNamModelInfo (const juce::MidiMessage& reply, NamModelInfo& info);
}
