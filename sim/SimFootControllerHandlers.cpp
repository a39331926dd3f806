#include "sim/SimFootController.h"
#include "sim/SimHandlers.h"

// Parameter commands on the two foot-controller blocks (effects 199 and
// 200). They are ordinary envelope parameter commands; this group answers
// those that name one of the two blocks and hands every other request to
// the handler registered before it, so it is registered after the
// parameter commands of SimEnvelopeHandlers.cpp.
namespace
{
int asInt (uint32_t value) noexcept
{
    return static_cast<int> (std::min<uint32_t> (value, 0x7FFFFFFF));
}

// A display text as a reply payload: 7-bit characters, at most 32 bytes,
// ended by a zero byte when there is room.
std::vector<uint8_t> textPayload (const juce::String& text)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < std::min (text.length(), 32); ++i)
        out.push_back (static_cast<uint8_t> (text[i] & 0x7F));
    if (out.size() < 32)
        out.push_back (0);
    return out;
}

// Replaces the handler of the command with one that answers for the
// foot-controller blocks and passes the rest on.
void wrap (SimHandlerTable& table, uint32_t command, SimEnvelopeHandler own)
{
    SimEnvelopeHandler previous;
    if (const auto* existing = table.findEnvelope (command))
        previous = *existing;

    table.setEnvelopeHandler (command, [previous, own] (SimContext& ctx, const SimFrame& frame, const SimEnvelope& r) {
        if (SimFootController::handles (asInt (r.firstArg)))
            own (ctx, frame, r);
        else if (previous)
            previous (ctx, frame, r);
        else
            ctx.replyEnvelopeStatus (r, SimStatus::badRequest);
    });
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
        wrap (table, command, [command] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            uint16_t word = 0;
            const auto status = SimFootController::set (ctx.state, asInt (r.firstArg), asInt (r.secondArg),
                                                        static_cast<int> (command), r.valueAsFloat(), word);
            replyValue (ctx, r, status, word);
        });
    }

    // Value and display text.
    wrap (table, 26, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        uint16_t word = 0;
        replyValue (ctx, r, SimFootController::read (ctx.state, asInt (r.firstArg), asInt (r.secondArg), word), word);
    });

    // The single value: the parameter's 16-bit word.
    wrap (table, 27, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        uint16_t word = 0;
        const auto status = SimFootController::read (ctx.state, asInt (r.firstArg), asInt (r.secondArg), word);
        ctx.replyEnvelope (r, r.firstArg, r.secondArg, status == SimStatus::ok ? word : 0u, status);
    });

    // The block's change count.
    wrap (table, 132, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelope (r, r.firstArg, 0, ctx.state.getChangeCount (asInt (r.firstArg)), 0);
    });
}
