#include "sim/SimEnvelopeWrap.h"
#include "sim/SimFootController.h"
#include "sim/SimHandlers.h"

// Parameter commands on the two foot-controller blocks (effects 199 and
// 200). They are ordinary envelope parameter commands; this group answers
// those that name one of the two blocks and hands every other request to
// the handler registered before it, so it is registered after the
// parameter commands of SimEnvelopeHandlers.cpp.
namespace
{
using SimEnvelopeWrap::asInt;
using SimEnvelopeWrap::textPayload;

// Replaces the handler of the command with one that answers for the
// foot-controller blocks and passes the rest on.
void wrapFootControllerCommand (SimHandlerTable& table, uint32_t command, SimEnvelopeHandler own)
{
    SimEnvelopeWrap::wrap (table, command, [] (int effectId) { return SimFootController::handles (effectId); },
                           std::move (own));
}

// The reply of a set or of command 26: the value as a float and its text.
void replyValue (SimContext& ctx, const SimEnvelope& r, uint8_t status, uint16_t word)
{
    if (status != SimStatus::ok)
    {
        ctx.replyEnvelopeStatus (r, status);
        return;
    }
    const int effectId = asInt (r.firstArg), paramId = asInt (r.secondArg);
    ctx.replyEnvelope (r, r.firstArg, r.secondArg, simFloatBits (static_cast<float> (static_cast<int16_t> (word))), 0,
                       textPayload (SimFootController::displayText (ctx.state, effectId, paramId)));
}
}

void registerFootControllerHandlers (SimHandlerTable& table)
{
    for (uint32_t command : { 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u })
    {
        wrapFootControllerCommand (table, command, [command] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            uint16_t word = 0;
            const auto status = SimFootController::set (ctx.state, asInt (r.firstArg), asInt (r.secondArg),
                                                        static_cast<int> (command), r.valueAsFloat(), word);
            replyValue (ctx, r, status, word);
        });
    }

    // Value and display text.
    wrapFootControllerCommand (table, 26, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        // The word is read before it is passed on: as one call's arguments
        // their order of evaluation is not fixed.
        uint16_t word = 0;
        const auto status = SimFootController::read (ctx.state, asInt (r.firstArg), asInt (r.secondArg), word);
        replyValue (ctx, r, status, word);
    });

    // The single value: the parameter's 16-bit word.
    wrapFootControllerCommand (table, 27, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        uint16_t word = 0;
        const auto status = SimFootController::read (ctx.state, asInt (r.firstArg), asInt (r.secondArg), word);
        ctx.replyEnvelope (r, r.firstArg, r.secondArg, status == SimStatus::ok ? word : 0u, status);
    });

    // The block's change count.
    wrapFootControllerCommand (table, 132, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelope (r, r.firstArg, 0, ctx.state.getChangeCount (asInt (r.firstArg)), 0);
    });
}
