// Feeds arbitrary replies to the communication mixin's envelope reply
// decoder. The first byte chooses the form: a well-formed envelope reply
// whose command, arguments, value, status and payload come from the input
// (command numbers taken from the ones the decoder knows), or the raw bytes
// framed as they are.
#include "device/link/DeviceMessageCodec.h"
#include "device/link/K3ComponentComm.h"
#include "device/link/SysExRequest.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Every callback does a little with what it is given, so that the values
// are read.
class Page : public K3ComponentComm
{
public:
    size_t sink = 0;
    void parameterValueReceived (ParamValue& v) override { sink += (size_t) v.displayText.length() + (size_t) v.valueIndex; }
    void command25Received (ParamValue& v) override { sink += (size_t) v.valueIndex; }
    void parameterReceived (ParamValue& v) override { sink += (size_t) v.valueIndex; }
    void command35DataReceived (uint32_t, uint32_t, const uint8_t* data, int words) override
    {
        for (int i = 0; i < words * 4; ++i)
            sink += data[i];
    }
    void blockStringReceived (uint32_t, uint32_t, int, const juce::String& text) override { sink += (size_t) text.length(); }
    void cabNameReceived (const juce::String& name, uint32_t) override { sink += (size_t) name.length(); }
};

const uint32_t knownCommands[] = { 9, 10, 11, 12, 13, 14, 15, 16, 82, 25, 26, 27, 28, 31, 34, 35, 57, 58, 59,
                                   75, 81, 87, 88, 89, 90, 114, 115, 132, 0, 200 };

uint32_t readWord (const uint8_t* data, size_t size, size_t offset)
{
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k)
        v |= (offset + k < size ? static_cast<uint32_t> (data[offset + k]) : 0u) << (8 * k);
    return v;
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;

    DeviceMessageCodec codec;
    juce::MidiMessage reply;
    if ((data[0] & 1) == 0)
    {
        CommandDescriptor d;
        d.command = knownCommands[data[1] % (sizeof (knownCommands) / sizeof (knownCommands[0]))];
        d.firstArg = readWord (data, size, 2) & 0x3FFF;
        d.secondArg = readWord (data, size, 6) & 0x3FFF;
        d.value = readWord (data, size, 10);
        d.status = (data[0] & 2) != 0 ? readWord (data, size, 14) & 0x3FFF : 0u;
        const size_t payloadStart = 18;
        const size_t available = size > payloadStart ? size - payloadStart : 0;
        d.payloadLength = static_cast<int32_t> (std::min<size_t> (available, Envelope::maxPayload));
        if (d.payloadLength > 0)
            std::memcpy (d.payload, data + payloadStart, static_cast<size_t> (d.payloadLength));
        codec.encodeParamRequest (&reply, &d);
    }
    else
    {
        std::vector<uint8_t> bytes (data + 1, data + size);
        reply = juce::MidiMessage (bytes.data(), static_cast<int> (bytes.size()));
    }

    juce::MidiMessage requestMessage;
    codec.buildCommand81 (requestMessage);
    SysExRequest request (requestMessage);
    request.setExpectedReplyCount (-1);
    request.addReply (reply);

    Page page;
    page.handleReply (&request);
    return page.sink == 0xFFFFFFFFu ? 1 : 0;
}
