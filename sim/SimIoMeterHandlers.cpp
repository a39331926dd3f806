#include "sim/SimHandlers.h"
#include "sim/SimIoMeters.h"

// Envelope command 76: the level of one of the unit's 32 input and output
// meters (argument 2), as a float in the value field with status 0; any
// other meter id is answered with a non-zero status.
void registerIoMeterHandlers (SimHandlerTable& table)
{
    table.setEnvelopeHandler (76, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        if (r.secondArg >= (uint32_t) SimIoMeters::count)
        {
            ctx.replyEnvelopeStatus (r, SimStatus::badRequest);
            return;
        }
        const float level = ctx.state.extension<SimIoMeters>().read ((int) r.secondArg);
        ctx.replyEnvelope (r, r.firstArg, r.secondArg, simFloatBits (level), 0);
    });
}
