// Feeds arbitrary replies to the communication mixin's envelope reply
// decoder. The first byte chooses the form: a well-formed envelope reply
// whose command, arguments, value, status and payload come from the input
// (command numbers taken from the ones the decoder knows), or the raw bytes
// framed as they are.
#include "device/link/DeviceMessageCodec.h"
#include "device/engine/K3ComponentComm.h"
#include "device/link/SysExRequest.h"
#include "model/K3EffectManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Effects of several block types (Global, Control, Amp, Cab ...), each with
// definitions of every display kind, so that replies reach value scaling.
const uint16_t knownEffects[] = { 1, 2, 37, 58, 62, 66, 70, 118 };
const uint16_t knownParams[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 128, 1318, 1333 };

void putWord (uint8_t* bytes, int at, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = static_cast<uint8_t> (v >> (8 * k));
}

void putFloat (uint8_t* bytes, int at, float f)
{
    uint32_t v = 0;
    std::memcpy (&v, &f, sizeof (v));
    putWord (bytes, at, v);
}

K3EffectManager& definitions()
{
    static K3EffectManager* manager = []
    {
        auto* m = new K3EffectManager();
        const float ranges[][2] = { { 0.0f, 10.0f }, { -100.0f, 100.0f }, { 0.0f, 3.0e38f }, { -2.0e9f, 2.0e9f } };
        int n = 0;
        for (auto effect : knownEffects)
            for (auto param : knownParams)
            {
                uint8_t payload[32] = {};
                putWord (payload, 4, static_cast<uint32_t> ((n % 16) << 4));
                putFloat (payload, 8, ranges[n % 4][0]);
                putFloat (payload, 12, ranges[n % 4][1]);
                putFloat (payload, 16, 1.0f);
                m->parseParamDefinitionReply (effect, param, payload, sizeof (payload));
                ++n;
            }
        return m;
    }();
    return *manager;
}

// Every callback does a little with what it is given, so that the values
// are read.
class Page : public K3ComponentComm
{
public:
    explicit Page (uint8_t model) : K3ComponentComm ("the fuzzed page")
    {
        effectManager = &definitions();
        codec.setModel (model);
    }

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
        if ((data[0] & 4) != 0)
        {
            // A parameter that has a definition.
            d.firstArg = knownEffects[d.firstArg % (sizeof (knownEffects) / sizeof (knownEffects[0]))];
            d.secondArg = knownParams[d.secondArg % (sizeof (knownParams) / sizeof (knownParams[0]))];
        }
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

    Page page ((data[0] & 8) != 0 ? 17 : 16);
    page.handleReply (&request);
    return page.sink == 0xFFFFFFFFu ? 1 : 0;
}
