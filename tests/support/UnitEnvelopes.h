#pragma once

// The envelope requests a simulated unit received, in order, read from its
// log with the unit's own frame reader.

#include "sim/SimFrame.h"
#include "sim/SimulatedUnit.h"

#include <functional>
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
}
