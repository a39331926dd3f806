#include "sim/SimTuner.h"

#include "sim/SimFrame.h"
#include "sim/SimHandlers.h"

// The unit's tuner mode and readings. Raw function 0x12 with 30 turns the
// tuner on, with 8 off (other bytes go to the handler registered before).
// While the tuner is on, command 25 answers the Tuner block's readings and
// the Global block's use-offsets switch and display mode with the values a
// test set, as floats, whatever the preset holds; the display mode exists
// from firmware 10.00 on. Every other request goes the earlier handlers' way.
namespace simtuner
{
constexpr uint8_t modeSelect = 0x12;

bool readingOf (SimUnitState& state, uint32_t effectId, uint32_t paramId, float& out)
{
    const auto& tuner = state.extension<SimTuner>();
    if (effectId == 35 && paramId >= 1 && paramId <= 4)
    {
        const float values[] = { tuner.note, tuner.frequency, tuner.cents, tuner.string };
        out = values[paramId - 1];
        return true;
    }
    if (effectId == 1 && paramId == 8)
    {
        out = tuner.useOffsets;
        return true;
    }
    if (effectId == 1 && paramId == 7500 && state.identity.firmwareMajor >= 10)
    {
        out = tuner.displayMode;
        return true;
    }
    return false;
}
} // namespace simtuner

void registerTunerHandlers (SimHandlerTable& table)
{
    SimRawHandler previousMode;
    if (const auto* existing = table.findRaw (simtuner::modeSelect))
        previousMode = *existing;
    table.setRawHandler (simtuner::modeSelect, [previousMode] (SimContext& ctx, const SimFrame& frame) {
        const auto byte = frame.getPayloadSize() == 1 ? frame.field (0, 1) : 0u;
        if (byte == SimTuner::modeOn || byte == SimTuner::modeOff)
        {
            auto& tuner = ctx.state.extension<SimTuner>();
            tuner.mode = static_cast<uint8_t> (byte);
            ctx.replyStatus (simtuner::modeSelect, SimStatus::ok);
        }
        else if (previousMode)
            previousMode (ctx, frame);
        else
            ctx.replyStatus (simtuner::modeSelect, SimStatus::badRequest);
    });

    SimEnvelopeHandler previousReading;
    if (const auto* existing = table.findEnvelope (25))
        previousReading = *existing;
    table.setEnvelopeHandler (25, [previousReading] (SimContext& ctx, const SimFrame& frame, const SimEnvelope& r) {
        float reading = 0.0f;
        if (ctx.state.extension<SimTuner>().isOn() && simtuner::readingOf (ctx.state, r.firstArg, r.secondArg, reading))
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, simFloatBits (reading), 0);
        else if (previousReading)
            previousReading (ctx, frame, r);
        else
            ctx.replyEnvelopeStatus (r, SimStatus::badRequest);
    });
}
