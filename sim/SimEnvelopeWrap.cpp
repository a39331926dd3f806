#include "sim/SimEnvelopeWrap.h"

namespace SimEnvelopeWrap
{
std::vector<uint8_t> textPayload (const juce::String& text)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < std::min (text.length(), 32); ++i)
        out.push_back (static_cast<uint8_t> (text[i] & 0x7F));
    if (out.size() < 32)
        out.push_back (0);
    return out;
}

void wrap (SimHandlerTable& table, uint32_t command, std::function<bool (int)> handles, SimEnvelopeHandler own)
{
    SimEnvelopeHandler previous;
    if (const auto* existing = table.findEnvelope (command))
        previous = *existing;

    table.setEnvelopeHandler (command, [previous, handles, own] (SimContext& ctx, const SimFrame& frame,
                                                                 const SimEnvelope& r) {
        if (handles (asInt (r.firstArg)))
            own (ctx, frame, r);
        else if (previous)
            previous (ctx, frame, r);
        else
            ctx.replyEnvelopeStatus (r, SimStatus::badRequest);
    });
}
}
