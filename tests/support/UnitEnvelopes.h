#pragma once

// The envelope requests a simulated unit received, in order, read from its
// log with the unit's own frame reader.

#include "sim/SimFrame.h"
#include "sim/SimulatedUnit.h"

#include <functional>
#include <memory>
#include <vector>

namespace testsupport
{
inline std::vector<SimEnvelope> envelopesReceived (const SimulatedUnit& unit,
                                                   const std::function<bool (const SimEnvelope&)>& wanted)
{
    std::vector<SimEnvelope> out;
    for (const auto& entry : unit.getLog())
    {
        const auto frame = SimFrame::read (entry.frame);
        SimEnvelope envelope;
        if (frame.getFunction() == SimWire::envelopeFunction && SimEnvelope::read (frame, envelope) && wanted (envelope))
            out.push_back (envelope);
    }
    return out;
}

// Parameter sets: envelope commands 9 to 16 and 82.
inline bool isParameterSet (const SimEnvelope& envelope)
{
    return (envelope.command >= 9 && envelope.command <= 16) || envelope.command == 82;
}

// From now on the unit answers the envelope command on one parameter of one
// effect with the status (a refusal), or not at all for a status of -1;
// every other request as before.
inline void failEnvelopeRequest (SimulatedUnit& unit, uint32_t command, uint32_t effectId, uint32_t paramId, int status)
{
    unit.addHandlers ([=] (SimHandlerTable& table) {
        auto previous = *table.findEnvelope (command);
        table.setEnvelopeHandler (command, [=] (SimContext& ctx, const SimFrame& f, const SimEnvelope& r) {
            if (r.firstArg != effectId || r.secondArg != paramId)
                previous (ctx, f, r);
            else if (status >= 0)
                ctx.replyEnvelopeStatus (r, (uint32_t) status);
        });
    });
}
}
