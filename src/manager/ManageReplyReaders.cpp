#include "manager/ManageReplyReaders.h"
#include "base/SharedUtilities.h"

#include "device/link/DeviceMessageCodec.h"
#include "device/link/EnvelopeCommandTable.h"

#include <cstring>

namespace ManageReplies
{
bool readPresetState (const juce::MidiMessage& reply, uint8_t model, PresetState& state)
{
    state.bytes.fill (0);

    uint32_t command = 0;
    if (! readCommandNumber (reply, command)
        || command != getEnvelopeCommandNumber (EnvelopeCommand::command46, model))
        return false;

    DeviceMessageCodec codec;
    codec.setModel (model);
    juce::MemoryBlock payload;
    if (codec.readCommand46Reply (reply, payload) != 0)
        return false;

    if (const auto size = juce::jmin (payload.getSize(), state.bytes.size()); size > 0)
        std::memcpy (state.bytes.data(), payload.getData(), size);
    return true;
}

std::vector<uint16_t> collectGridBlockIds (const PresetState& state)
{
    std::vector<uint16_t> ids;
    for (int cell = 0; cell < Grid::numCells; ++cell)
        if (const auto id = state.getCell (cell).blockId; id != 0)
            ids.push_back (id);
    return ids;
}

juce::String readPresetName (const PresetState& state)
{
    return state.getPresetName().toText().trim();
}

juce::String makePresetLabel (int32_t displayNumber, const juce::String& presetName)
{
    const auto label = juce::String::formatted ("%0.4d_", (int) displayNumber) + presetName.trim();
    const auto legal = makeLegalFileName (label).trim();
    if (legal.isEmpty() || legal == "." || legal == "..")
        return {};
    return legal;
}

bool readNamModelInfo (const juce::MidiMessage& reply, NamModelInfo& info)
{
    DeviceMessageCodec codec;
    juce::MemoryBlock payload;
    if (codec.readCommand136Reply (reply, payload) != 0)
        return false;

    info = makeEmptyNamModelInfo();
    if (payload.getSize() == sizeof (NamModelInfo))
        std::memcpy (&info, payload.getData(), sizeof (NamModelInfo));
    return true;
}
}
