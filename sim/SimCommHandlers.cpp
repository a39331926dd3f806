#include "sim/SimHandlers.h"

// What the unit answers to the page-level commands it carries out without
// changing its state: the status query (81), the text of command 80 (taken
// and acknowledged) and the mode select of the tuner (raw function 0x12).
void registerCommHandlers (SimHandlerTable& table)
{
    table.setEnvelopeHandler (80, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelopeStatus (r, r.payload.size() == 32 ? SimStatus::ok : SimStatus::badRequest);
    });

    table.setEnvelopeHandler (81, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelopeStatus (r, SimStatus::ok);
    });

    table.setRawHandler (0x12, [] (SimContext& ctx, const SimFrame& frame) {
        ctx.replyStatus (0x12, frame.getPayloadSize() == 1 ? SimStatus::ok : SimStatus::badRequest);
    });
}
