#include <benchmark/benchmark.h>

#include "BenchApplication.h"

#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"
#include "irnam/capture/IrCaptureDialog.h"
#include "irnam/ir/IrDataCipher.h"

#include <cmath>
#include <cstring>
#include <memory>

// The IR capture dialog's handling of the full-resolution raw IR (sub-code
// 8): a reply of 65536 enciphered words (262144 bytes) in 258 frames, read,
// deciphered and widened into the dialog's 64-bit samples. It runs on the
// message thread within one tick, so it should stay well under 20 ms.
namespace ircapturereplybench
{
juce::MidiMessage captureFrame (uint8_t function, const std::vector<uint8_t>& payload)
{
    juce::MidiMessage m;
    buildSysExMessage (m, function, payload.data(), static_cast<uint32_t> (payload.size()), 16);
    return m;
}

void appendSeptets (std::vector<uint8_t>& out, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back (static_cast<uint8_t> ((value >> (7 * i)) & 0x7F));
}

std::unique_ptr<SysExRequest> makeRawIrReply()
{
    constexpr uint32_t count = 65536;
    std::vector<uint32_t> words (count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const float sample = static_cast<float> (std::exp (-static_cast<double> (i) / 4000.0) * std::sin (0.05 * i));
        std::memcpy (&words[i], &sample, sizeof (float));
    }
    encipherIrData (words.data(), static_cast<int> (count));

    juce::MidiMessage request;
    const uint8_t payload[] = { 8, 0 };
    buildSysExMessage (request, 0x40, payload, sizeof (payload), 16);
    auto r = std::make_unique<SysExRequest> (request);
    r->setExpectedReplyCount (-1);
    r->addReply (captureFrame (0x67, { static_cast<uint8_t> ((count >> 14) & 0x7F), static_cast<uint8_t> (count & 0x7F),
                                       static_cast<uint8_t> ((count >> 7) & 0x7F) }));
    uint32_t sum = 0;
    for (uint32_t start = 0; start < count; start += 256)
    {
        std::vector<uint8_t> data;
        appendSeptets (data, 256, 2);
        for (uint32_t i = start; i < start + 256; ++i)
        {
            appendSeptets (data, words[i], 5);
            sum ^= words[i];
        }
        r->addReply (captureFrame (0x68, data));
    }
    std::vector<uint8_t> footer;
    appendSeptets (footer, sum, 5);
    r->addReply (captureFrame (0x69, footer));
    r->setExpectedReplyCount (static_cast<int32_t> (r->getNumReplies()));
    return r;
}

void BM_IrCaptureHandleFullResolutionRawIr (benchmark::State& state)
{
    BenchApplication app (false);
    if (! app.loadResources (state))
        return;
    IrCaptureDialog dialog;
    const auto reply = makeRawIrReply();
    dialog.handleCaptureReply (*reply);
    if (dialog.getIrSamples().getSize() != 65536 * sizeof (double))
    {
        state.SkipWithError ("the reply did not read");
        return;
    }
    for (auto _ : state)
    {
        dialog.handleCaptureReply (*reply);
        benchmark::DoNotOptimize (dialog.getIrSamples().getData());
    }
    state.SetBytesProcessed (state.iterations() * 262144);
}
BENCHMARK (BM_IrCaptureHandleFullResolutionRawIr)->Unit (benchmark::kMillisecond);
}
