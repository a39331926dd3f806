#include "sim/SimHandlers.h"
#include "sim/SimIrData.h"

#include <cstring>

// The results of the unit's IR capture, read with 0x40 (sub-code, argument):
// - sub-code 5: the standard capture, the first 8192 samples;
// - sub-code 8: the full-resolution capture, all 65536 samples;
// each answered with a capture dump: header 0x67 (word count; from model 16
// in three septets holding bits 14-20, 0-6 and 7-13, below model 16 a slot
// byte and two septets), data messages 0x68 of 256 word places (32 below
// model 16; count, then five septets per word, unused places zero), footer
// 0x69 (XOR of the words as sent). The words are the samples as 32-bit
// floats, every one enciphered with the unit's IR data cipher.
// Other sub-codes belong to the capture's own conversation and are answered
// with a status of 1 until it is taught to the unit.
namespace
{
constexpr uint8_t captureRequest = 0x40;
constexpr uint8_t captureHeader = 0x67, captureData = 0x68, captureFooter = 0x69;

void replyCaptureDump (SimContext& ctx, size_t sampleCount)
{
    const auto& capture = ctx.state.extension<SimIrCapture>();
    const size_t n = std::min (sampleCount, capture.samples.size());
    std::vector<uint32_t> words (n);
    for (size_t i = 0; i < n; ++i)
        words[i] = simFloatBits (capture.samples[i]);
    simEncipherIrWords (words);

    const auto count = static_cast<uint32_t> (words.size());
    SimFrameWriter header (ctx.model(), captureHeader);
    if (ctx.model() >= 16)
        header.byte ((count >> 14) & 0x7F).byte (count & 0x7F).byte ((count >> 7) & 0x7F);
    else
        header.byte (0).septets (count, 2);
    ctx.reply (header.finish());

    const size_t places = ctx.model() >= 16 ? 256 : 32;
    uint32_t sum = 0;
    for (size_t start = 0; start < words.size(); start += places)
    {
        const size_t chunk = std::min (words.size() - start, places);
        SimFrameWriter data (ctx.model(), captureData);
        data.septets (static_cast<uint32_t> (chunk), 2);
        for (size_t i = 0; i < chunk; ++i)
        {
            data.word32 (words[start + i]);
            sum ^= words[start + i];
        }
        data.zeros (5 * (places - chunk));
        ctx.reply (data.finish());
    }
    ctx.reply (SimFrameWriter (ctx.model(), captureFooter).word32 (sum).finish());
}
}

void registerIrHandlers (SimHandlerTable& table)
{
    table.setRawHandler (captureRequest, [] (SimContext& ctx, const SimFrame& frame) {
        switch (frame.byteAt (0))
        {
            case 5: replyCaptureDump (ctx, SimIrCapture::standardSamples); break;
            case 8: replyCaptureDump (ctx, SimIrCapture::plenaraSamples); break;
            default: ctx.replyStatus (captureRequest, SimStatus::badRequest); break;
        }
    });
}
