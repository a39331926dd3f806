#include <benchmark/benchmark.h>

#include <vector>

#include "device/link/DeviceMessageCodec.h"
#include "device/link/ReplyMatching.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"

namespace
{
CommandDescriptor descriptorWithPayload (int length)
{
    CommandDescriptor d;
    d.command = 72;
    d.payloadLength = length;
    for (int i = 0; i < length; ++i)
        d.payload[i] = static_cast<uint8_t> (i * 13);
    return d;
}

void BM_EncodeEnvelope (benchmark::State& state)
{
    DeviceMessageCodec codec;
    const auto d = descriptorWithPayload (static_cast<int> (state.range (0)));
    juce::MidiMessage out;
    for (auto _ : state)
    {
        codec.encodeParamRequest (&out, &d);
        benchmark::DoNotOptimize (out.getRawData());
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * state.range (0));
}
BENCHMARK (BM_EncodeEnvelope)->Arg (0)->Arg (32)->Arg (1024);

void BM_DecodeEnvelope (benchmark::State& state)
{
    DeviceMessageCodec codec;
    const auto d = descriptorWithPayload (static_cast<int> (state.range (0)));
    juce::MidiMessage message;
    codec.encodeParamRequest (&message, &d);
    CommandDescriptor reply;
    for (auto _ : state)
    {
        decodeParamReply (&message, &reply);
        benchmark::DoNotOptimize (reply.payload[0]);
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * state.range (0));
}
BENCHMARK (BM_DecodeEnvelope)->Arg (0)->Arg (32)->Arg (1024);

// Matching one 3082-byte preset data frame against a preset request.
void BM_MatchPresetData (benchmark::State& state)
{
    std::vector<uint8_t> payload (3074, 0x11);
    juce::MidiMessage request, frame;
    const uint8_t location[] = { 0, 0, 0 };
    buildSysExMessage (request, 0x03, location, 3, 16);
    buildSysExMessage (frame, 0x78, payload.data(), static_cast<uint32_t> (payload.size()), 16);
    SysExRequest r (request);
    for (auto _ : state)
        benchmark::DoNotOptimize (matchReply (&r, frame));
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * frame.getRawDataSize());
}
BENCHMARK (BM_MatchPresetData);
}
