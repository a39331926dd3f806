#include <benchmark/benchmark.h>

#include "device/link/IrCaptureMessages.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"

#include <memory>

// Reading a capture reply whose frames all declare the largest word count
// and carry none, after as many header frames: the time should grow with the
// number of frames, not with their square or the words they claim.
namespace
{
juce::MidiMessage frameOf (uint8_t function, std::initializer_list<uint8_t> payload)
{
    const std::vector<uint8_t> bytes (payload);
    juce::MidiMessage m;
    buildSysExMessage (m, function, bytes.data(), static_cast<uint32_t> (bytes.size()), 16);
    return m;
}

std::unique_ptr<SysExRequest> makeReply (int pairs)
{
    juce::MidiMessage request;
    const uint8_t payload[] = { 5, 0 };
    buildSysExMessage (request, 0x40, payload, sizeof (payload), 16);
    auto r = std::make_unique<SysExRequest> (request);
    r->setExpectedReplyCount (-1); // takes every reply while it is filled
    const auto header = frameOf (0x67, { 0x00, 0x04, 0x00 });
    const auto data = frameOf (0x68, { 0x7F, 0x7F });
    for (int i = 0; i < pairs; ++i)
    {
        r->addReply (header);
        r->addReply (data);
    }
    r->addReply (frameOf (0x69, { 0, 0, 0, 0, 0 }));
    r->setExpectedReplyCount (static_cast<int32_t> (r->getNumReplies()));
    return r;
}

void BM_ParseCaptureReplyOfEmptyFrames (benchmark::State& state)
{
    const auto request = makeReply (static_cast<int> (state.range (0)));
    IrCaptureReply check;
    if (! parseIrCaptureReply (*request, check))
    {
        state.SkipWithError ("the reply did not read");
        return;
    }
    for (auto _ : state)
    {
        IrCaptureReply reply;
        benchmark::DoNotOptimize (parseIrCaptureReply (*request, reply));
    }
    state.SetItemsProcessed (state.iterations() * state.range (0) * 2);
}
BENCHMARK (BM_ParseCaptureReplyOfEmptyFrames)->Arg (16)->Arg (256)->Arg (4096)->Unit (benchmark::kMicrosecond);
}
