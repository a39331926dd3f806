// Arbitrary bytes through the updater's Tarqon III device object: the first
// bytes choose the unit's identity (firmware major, memory size word, the
// version record's model), the rest is classified as a ".syx" file and,
// wrapped as an envelope reply of command 27 or taken as it is, handed to
// replyReceived as the reply of a numbering-offset request. The backup
// requests are then built with whatever offset that left.
#include "device/link/SysExRequest.h"
#include "updater/device/TarqonIIIDevice.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 4 || size > (1u << 20))
        return 0;

    FirmwareVersion version;
    version.major = data[0];
    version.model = (data[2] & 1) != 0 ? 16 : data[2];
    DeviceInfo info;
    const uint16_t words[] = { 0, 512, 1024, static_cast<uint16_t> (data[1] << 3) };
    info.presetCount = words[data[1] & 3];
    const bool wrap = (data[3] & 1) != 0;
    data += 4;
    size -= 4;

    TarqonIIIDevice device;
    device.setDeviceInfo (16, version, info);

    juce::String message;
    device.classifyBytes (data, size, message);
    juce::String text;
    device.completionText (text);
    device.cancellationText (text);
    device.postTransferText (text);

    SysExRequest request (3000);
    device.buildNumberingOffsetRequest (request.message);
    juce::MemoryBlock reply;
    if (wrap)
    {
        const uint8_t head[] = { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x01, 27, 0 };
        reply.append (head, sizeof (head));
    }
    reply.append (data, size);
    if (reply.getSize() > 0)
    {
        request.addReply (juce::MidiMessage (reply.getData(), static_cast<int> (reply.getSize())));
        device.replyReceived (&request);
    }

    // Single items take the numbers as the panel would give them.
    BackupSelection selection;
    selection.singlePreset = true;
    selection.presetNumber = static_cast<int32_t> (std::min<int64_t> (int64_t (device.getNumberingOffset()) + 3, INT32_MAX));
    selection.banks[0] = true;
    device.setBackupSelection (selection);
    device.buildReceiveList();
    juce::String prefix, fileName, description;
    double progress = 0;
    bool done = false;
    for (int i = 0; i < 200; ++i)
    {
        std::unique_ptr<SysExRequest> next (device.buildReceiveRequests (prefix, fileName, description, progress, done));
        if (next == nullptr)
            break;
    }
    return 0;
}
