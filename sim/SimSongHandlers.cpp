#include "sim/SimEnvelopeWrap.h"
#include "sim/SimHandlers.h"
#include "sim/SimSongParameters.h"

// Parameter commands on the songs and set lists of the Global block (effect
// 1, ids 8470 to 14637, SimSongParameters). They are ordinary envelope
// parameter commands: this group answers those that name one of the map's
// parameters and hands every other request to the handler registered before
// it, so it is registered after the groups it wraps.
namespace
{
using SimEnvelopeWrap::asInt;

void wrapSongCommand (SimHandlerTable& table, uint32_t command, SimEnvelopeHandler own)
{
    SimEnvelopeHandler previous;
    if (const auto* existing = table.findEnvelope (command))
        previous = *existing;

    table.setEnvelopeHandler (command, [previous, own] (SimContext& ctx, const SimFrame& frame, const SimEnvelope& r) {
        if (SimSongParameters::handles (asInt (r.firstArg), asInt (r.secondArg)))
            own (ctx, frame, r);
        else if (previous)
            previous (ctx, frame, r);
        else
            ctx.replyEnvelopeStatus (r, SimStatus::badRequest);
    });
}

// The reply of a set or of command 26: the value as a float and the text.
void replySongValue (SimContext& ctx, const SimEnvelope& r, uint8_t status, uint16_t word)
{
    if (status != SimStatus::ok)
    {
        ctx.replyEnvelopeStatus (r, status);
        return;
    }
    ctx.replyEnvelope (r, r.firstArg, r.secondArg, simFloatBits (static_cast<float> (word)), 0,
                       SimSongParameters::displayBytes (ctx.state, asInt (r.firstArg), asInt (r.secondArg)));
}
}

void registerSongHandlers (SimHandlerTable& table)
{
    for (uint32_t command : { 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 82u })
    {
        wrapSongCommand (table, command, [command] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            uint16_t word = 0;
            const auto status = SimSongParameters::set (ctx.state, asInt (r.secondArg), static_cast<int> (command),
                                                        r.valueAsFloat(), word);
            replySongValue (ctx, r, status, word);
        });
    }

    // Value and display text.
    wrapSongCommand (table, 26, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        uint16_t word = 0;
        // Read first: the order in which arguments are evaluated is not fixed.
        const auto status = SimSongParameters::read (ctx.state, asInt (r.secondArg), word);
        replySongValue (ctx, r, status, word);
    });

    // The whole value.
    wrapSongCommand (table, 27, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        uint16_t word = 0;
        const auto status = SimSongParameters::read (ctx.state, asInt (r.secondArg), word);
        ctx.replyEnvelope (r, r.firstArg, r.secondArg, status == SimStatus::ok ? word : 0u, status);
    });
}
