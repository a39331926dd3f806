#include "sim/SimHandlers.h"

// NAM model slots. Command 136 (value = slot) answers the slot's 272-byte
// information record; a slot the unit does not have (no NAM support before
// firmware 33; 128 slots, 256 on a Mark II) gets status 2.
void registerNamHandlers (SimHandlerTable& table)
{
    table.setEnvelopeHandler (136, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int slot = static_cast<int> (std::min<uint32_t> (r.value, 0x7FFFFFFF));
        if (! juce::isPositiveAndBelow (slot, ctx.state.identity.namSlotCount()))
            ctx.replyEnvelope (r, 0, 0, r.value, SimStatus::notAvailable);
        else
            ctx.replyEnvelope (r, 0, 0, r.value, 0, ctx.state.getNamRecord (slot));
    });
}
