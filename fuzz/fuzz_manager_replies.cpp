// The memory manager's own readers of what the unit and files give it: a
// current-preset state reply turned into a preset label and the grid's block
// ids, a NAM information reply, and the Hyvona test of a cab file's bytes.
// The input is used as a reply frame, as the state payload and as cab file
// bytes. Every label must be one legal path component.
#include "device/link/DeviceMessageCodec.h"
#include "manager/ManageReplyReaders.h"
#include "manager/ManagedItemList.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t model = data[0];

    // The input as one frame.
    const juce::MidiMessage frame (data, (int) size);
    PresetState state;
    ManageReplies::readPresetState (frame, model, state);
    NamModelInfo info;
    ManageReplies::readNamModelInfo (frame, info);

    // The input as the payload of a well-formed state reply.
    CommandDescriptor reply;
    reply.command = 46;
    reply.payloadLength = (int32_t) std::min<size_t> (size - 1, Envelope::maxPayload);
    std::memcpy (reply.payload, data + 1, (size_t) reply.payloadLength);
    DeviceMessageCodec codec;
    codec.setModel (16);
    juce::MidiMessage message;
    if (codec.encodeParamRequest (&message, &reply) && ManageReplies::readPresetState (message, 16, state))
    {
        const auto ids = ManageReplies::collectGridBlockIds (state);
        if (ids.size() > (size_t) Grid::numCells)
            std::abort();
        const auto label = ManageReplies::makePresetLabel ((int32_t) model - 64, ManageReplies::readPresetName (state));
        if (label == "." || label == ".." || label.containsAnyOf ("/\\"))
            std::abort();
    }

    ManagedItemList::isHyvonaCabData (juce::MemoryBlock (data, size));
    return 0;
}
