#include "sim/SimHandlers.h"

// Command 1 for an instance the unit offers but the current preset does not
// hold: the unit still describes the block (type, channel and parameter
// counts) as a fresh instance would be, which is how the editor learns the
// parameter count of every block type. Blocks of the preset keep the answer
// of the envelope handlers.
namespace
{
int asInt (uint32_t value) noexcept
{
    return static_cast<int> (std::min<uint32_t> (value, 0x7FFFFFFF));
}
}

void registerBlockInfoHandlers (SimHandlerTable& table)
{
    SimEnvelopeHandler previous;
    if (const auto* existing = table.findEnvelope (1))
        previous = *existing;

    table.setEnvelopeHandler (1, [previous] (SimContext& ctx, const SimFrame& frame, const SimEnvelope& r) {
        const int id = asInt (r.firstArg);
        if (ctx.state.findBlock (id) != nullptr || ! SimBlockCatalogue::get().offersEffect (id))
        {
            if (previous)
                previous (ctx, frame, r);
            else
                ctx.replyEnvelopeStatus (r, SimStatus::badRequest);
            return;
        }

        // A fresh instance, measured by the state's own record writer.
        SimUnitState scratch;
        scratch.identity = ctx.state.identity;
        scratch.getEditBuffer().blocks.emplace (static_cast<uint16_t> (id), SimBlock::make (static_cast<uint16_t> (id)));
        std::vector<uint8_t> record;
        const auto status = scratch.getBlockRecord (id, record);
        if (status != SimStatus::ok)
            ctx.replyEnvelopeStatus (r, status);
        else
            ctx.replyEnvelope (r, r.firstArg, 0, 0, 0, record);
    });
}
