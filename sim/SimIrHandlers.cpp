#include "sim/SimCabinetStore.h"
#include "sim/SimEnvelopeWrap.h"
#include "sim/SimHandlers.h"
#include "sim/SimIrData.h"

#include <cmath>
#include <cstring>

// The unit's IR capture engine, driven with 0x40 (sub-code, argument):
// - 1 (test sweep) and 2 (capture) start a run and answer a 0x64 status for
//   0x40: 0, or 29 while a run is still going. A run keeps the engine busy
//   for a number of state readings (SimIrCapture), makes new samples and
//   raises the traces' version; a capture also writes its IR into the first
//   Scratchpad slot.
// - 6 answers the engine's state as the status byte of a 0x64 reply: the
//   busy state while a run goes, else 0.
// - 5: the standard capture, the first 8192 samples; 8: the full-resolution
//   capture, all 65536 samples; each answered with a capture dump: header
//   0x67 (word count; from model 16 in three septets holding bits 14-20, 0-6
//   and 7-13, below model 16 a slot byte and two septets), data messages 0x68
//   of 256 word places (32 below model 16; count, then five septets per word,
//   unused places zero), footer 0x69 (XOR of the words as sent). The words
//   are the samples as 32-bit floats, every one enciphered with the unit's
//   IR data cipher.
// - 4: the last result as a user cabinet dump (0x7A header, 0x7B data, 0x7C
//   footer) in the format the Global "IR Type" (parameter 37) chooses: index
//   0 standard (marker 0x80), index 1 Hyvona (marker 0xA0, samples
//   enciphered). 10: the last result as a Plenara dump (0x5A, 0x5B, 0x5C;
//   marker 0xB0).
// - 3 stores the last result in the slot last named with 0x3F, under the
//   name sent with it, and answers a status (0 when stored).
// 0x3F (location in two septets, 31 name bytes) sets that slot and name. The
// location is bank x 1024 + index; from firmware 17 the bank is a code: 0,
// 1 and 2 for the banks 2 (User 1), 3 (User 2) and 6 (User 3 (PN)).
// Envelope commands 34 and 35 on the Ircapture block (effect 36) read the
// version and the 128 points of trace 0 (the last result's frequency
// response, in dB / 30 from 20 Hz to 20 kHz) and trace 1 (its first 10.7 ms,
// or 107 ms for the Plenara type, scaled to its peak).
namespace
{
constexpr uint8_t captureRequest = 0x40;
constexpr uint8_t captureTarget = 0x3F;
constexpr uint8_t captureHeader = 0x67, captureData = 0x68, captureFooter = 0x69;
constexpr uint8_t userCabHeader = 0x7A, userCabData = 0x7B, userCabFooter = 0x7C;
constexpr uint8_t plenaraCabHeader = 0x5A, plenaraCabData = 0x5B, plenaraCabFooter = 0x5C;
constexpr size_t captureWordsPerMessage = 256;
constexpr uint8_t busyStatus = 29;
constexpr int captureEffectId = 36;
constexpr int irTypeParam = 37;
constexpr int tracePoints = 128;
constexpr size_t plenaraCabWords = 8 + 16384;

uint32_t captureWordsXor (const std::vector<uint32_t>& words)
{
    uint32_t x = 0;
    for (auto w : words)
        x ^= w;
    return x;
}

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

// The Global "IR Type": 0 standard, 1 Hyvona, 2 Plenara.
int captureIrType (SimUnitState& state)
{
    SimParamReading reading;
    if (state.readParameter (1, irTypeParam, reading) != SimStatus::ok)
        return 0;
    return juce::jlimit (0, 2, static_cast<int> (std::lround (reading.plain)));
}

// The last result as a device IR block of the format: the header with the
// name and marker, then the samples as 24-bit fixed point (enciphered for
// Hyvona and Plenara).
std::vector<uint32_t> captureIrWords (const SimIrCapture& capture, uint8_t formatCode, size_t wordCount)
{
    auto words = SimCabinetStore::makeIr (capture.targetName, formatCode, 0);
    words.resize (wordCount, 0);
    std::vector<uint32_t> body;
    for (size_t i = SimCabinetStore::headerWords; i < wordCount; ++i)
    {
        const size_t s = i - SimCabinetStore::headerWords;
        const float sample = s < capture.samples.size() ? capture.samples[s] : 0.0f;
        body.push_back (static_cast<uint32_t> (static_cast<int32_t> (juce::jlimit (-1.0f, 1.0f, sample) * 8388607.0f)));
    }
    if (formatCode != 0x80)
        simEncipherIrWords (body);
    std::copy (body.begin(), body.end(), words.begin() + SimCabinetStore::headerWords);
    return words;
}

std::vector<uint32_t> standardResultWords (SimUnitState& state)
{
    const auto& capture = state.extension<SimIrCapture>();
    return captureIrWords (capture, captureIrType (state) == 1 ? 0xA0 : 0x80, SimCabinetStore::irWords);
}

std::vector<uint32_t> plenaraResultWords (SimUnitState& state)
{
    return captureIrWords (state.extension<SimIrCapture>(), 0xB0, plenaraCabWords);
}

void replyUserCabDump (SimContext& ctx, const std::vector<uint32_t>& words)
{
    ctx.reply (SimFrameWriter (ctx.model(), userCabHeader)
                   .septets (0, 2).septets (static_cast<uint32_t> (words.size()), 2).finish());
    for (size_t start = 0; start < words.size(); start += captureWordsPerMessage)
    {
        const size_t count = std::min (words.size() - start, captureWordsPerMessage);
        SimFrameWriter w (ctx.model(), userCabData);
        w.septets (static_cast<uint32_t> (count), 2);
        for (size_t i = 0; i < count; ++i)
            w.word32 (words[start + i]);
        w.zeros (5 * (captureWordsPerMessage - count));
        ctx.reply (w.finish());
    }
    ctx.reply (SimFrameWriter (ctx.model(), userCabFooter).word32 (captureWordsXor (words)).finish());
}

void replyPlenaraCabDump (SimContext& ctx, const std::vector<uint32_t>& words)
{
    ctx.reply (SimFrameWriter (ctx.model(), plenaraCabHeader)
                   .septets (SimCabinetStore::user3, 1).septets (0, 2)
                   .septets (static_cast<uint32_t> (words.size()), 3).finish());
    for (size_t start = 0; start < words.size(); start += captureWordsPerMessage)
    {
        const size_t count = std::min (words.size() - start, captureWordsPerMessage);
        SimFrameWriter w (ctx.model(), plenaraCabData);
        w.septets (static_cast<uint32_t> (count), 2);
        for (size_t i = 0; i < count; ++i)
            w.word32 (words[start + i]);
        ctx.reply (w.finish());
    }
    ctx.reply (SimFrameWriter (ctx.model(), plenaraCabFooter).word32 (captureWordsXor (words)).finish());
}

void startCaptureRun (SimContext& ctx, bool capture)
{
    auto& engine = ctx.state.extension<SimIrCapture>();
    if (engine.remainingBusy > 0)
    {
        ctx.replyStatus (captureRequest, busyStatus);
        return;
    }
    engine.startRun();
    if (capture)
        ctx.state.cabinets.write (SimCabinetStore::scratchpad, 0, ctx.state.identity, standardResultWords (ctx.state));
    ctx.replyStatus (captureRequest, SimStatus::ok);
}

// Sub-code 3: the bank and index of the location last set with 0x3F.
bool captureStoreSlot (const SimUnitState& state, uint32_t location, int& bank, int& index)
{
    const auto code = static_cast<int> (location / SimCabinetStore::slotsPerBank);
    index = static_cast<int> (location % SimCabinetStore::slotsPerBank);
    if (state.identity.model == 16 && state.identity.firmwareMajor >= 17)
    {
        static const int banks[] = { SimCabinetStore::user1, SimCabinetStore::user2, SimCabinetStore::user3 };
        if (code < 0 || code > 2)
            return false;
        bank = banks[code];
        return true;
    }
    bank = code;
    return true;
}

void storeCaptureResult (SimContext& ctx)
{
    auto& engine = ctx.state.extension<SimIrCapture>();
    int bank = 0, index = 0;
    bool stored = false;
    if (captureStoreSlot (ctx.state, engine.targetLocation, bank, index))
        stored = ctx.state.cabinets.write (bank, index, ctx.state.identity,
                                           bank == SimCabinetStore::user3 ? plenaraResultWords (ctx.state)
                                                                         : standardResultWords (ctx.state));
    if (engine.forcedStoreStatus != 0)
        ctx.replyStatus (captureRequest, engine.forcedStoreStatus);
    else
        ctx.replyStatus (captureRequest, stored ? SimStatus::ok : SimStatus::notAvailable);
}

// The 128 points of a trace of the last result.
std::vector<float> captureTrace (SimUnitState& state, int trace)
{
    const auto& samples = state.extension<SimIrCapture>().samples;
    std::vector<float> points (static_cast<size_t> (tracePoints), 0.0f);
    if (trace == 0)
    {
        // The response at 128 frequencies spaced evenly on a logarithmic
        // axis, from the first 2048 samples.
        const size_t n = std::min<size_t> (2048, samples.size());
        for (int k = 0; k < tracePoints; ++k)
        {
            const double f = 20.0 * std::pow (1000.0, static_cast<double> (k) / (tracePoints - 1));
            const double w = 2.0 * 3.14159265358979 * f / 48000.0;
            double re = 0.0, im = 0.0;
            for (size_t i = 0; i < n; ++i)
            {
                re += samples[i] * std::cos (w * static_cast<double> (i));
                im -= samples[i] * std::sin (w * static_cast<double> (i));
            }
            const double db = 20.0 * std::log10 (std::max (1.0e-6, std::sqrt (re * re + im * im)) / 20.0);
            points[static_cast<size_t> (k)] = static_cast<float> (juce::jlimit (-1.0, 1.0, db / 30.0));
        }
        return points;
    }

    // The first 10.7 ms (512 samples), or 107 ms for the Plenara type.
    const size_t span = captureIrType (state) == 2 ? 5120 : 512;
    const size_t step = span / tracePoints;
    float peak = 1.0e-6f;
    for (size_t i = 0; i < span && i < samples.size(); ++i)
        peak = std::max (peak, std::abs (samples[i]));
    for (int k = 0; k < tracePoints; ++k)
    {
        const size_t i = static_cast<size_t> (k) * step;
        points[static_cast<size_t> (k)] = i < samples.size() ? samples[i] / peak : 0.0f;
    }
    return points;
}
} // namespace

void registerIrHandlers (SimHandlerTable& table)
{
    table.setRawHandler (captureRequest, [] (SimContext& ctx, const SimFrame& frame) {
        switch (frame.byteAt (0))
        {
            case 1: startCaptureRun (ctx, false); break;
            case 2: startCaptureRun (ctx, true); break;
            case 3: storeCaptureResult (ctx); break;
            case 4: replyUserCabDump (ctx, standardResultWords (ctx.state)); break;
            case 5: replyCaptureDump (ctx, SimIrCapture::standardSamples); break;
            case 6:
            {
                auto& engine = ctx.state.extension<SimIrCapture>();
                uint8_t state = 0;
                if (engine.remainingBusy > 0)
                {
                    state = engine.busyState;
                    --engine.remainingBusy;
                }
                ctx.replyStatus (captureRequest, state);
                break;
            }
            case 8: replyCaptureDump (ctx, SimIrCapture::plenaraSamples); break;
            case 10: replyPlenaraCabDump (ctx, plenaraResultWords (ctx.state)); break;
            default: ctx.replyStatus (captureRequest, SimStatus::badRequest); break;
        }
    });

    table.setRawHandler (captureTarget, [] (SimContext& ctx, const SimFrame& frame) {
        if (frame.getPayloadSize() < 2)
        {
            ctx.replyStatus (captureTarget, SimStatus::badRequest);
            return;
        }
        auto& engine = ctx.state.extension<SimIrCapture>();
        engine.targetLocation = frame.field (0, 2);
        juce::String name;
        for (int i = 2; i < std::min (frame.getPayloadSize(), 33); ++i)
        {
            const auto c = frame.byteAt (i);
            if (c == 0)
                break;
            name += juce::String::charToString (static_cast<juce::juce_wchar> (c));
        }
        engine.targetName = name;
        ctx.replyStatus (captureTarget, SimStatus::ok);
    });
}

void registerIrCaptureTraceHandlers (SimHandlerTable& table)
{
    const auto isCapture = [] (int effectId) { return effectId == captureEffectId; };

    SimEnvelopeWrap::wrap (table, 34, isCapture, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        if (r.secondArg > 1)
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
        else
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, ctx.state.extension<SimIrCapture>().traceVersion, 0);
    });

    SimEnvelopeWrap::wrap (table, 35, isCapture, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        if (r.secondArg > 1)
        {
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
            return;
        }
        std::vector<uint8_t> payload;
        for (auto point : captureTrace (ctx.state, static_cast<int> (r.secondArg)))
        {
            const auto bits = simFloatBits (point);
            for (int k = 0; k < 4; ++k)
                payload.push_back (static_cast<uint8_t> (bits >> (8 * k)));
        }
        ctx.replyEnvelope (r, r.firstArg, r.secondArg, 0, 0, payload);
    });
}
