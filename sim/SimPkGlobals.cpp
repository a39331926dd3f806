#include "sim/SimPkGlobals.h"

#include "sim/SimEnvelopeWrap.h"
#include "sim/SimHandlers.h"

#include <cmath>
#include <map>

namespace
{
struct Range
{
    int minimum, maximum, initial;
};

// The parameters with their ranges and the values a new unit has.
bool rangeOf (int paramId, Range& range) noexcept
{
    if (paramId == 67)
        range = { 0, 1023, 511 };
    else if (paramId >= 6105 && paramId <= 6111)
        range = { 1, 11, paramId - 6104 };
    else if (paramId == 7502)
        range = { 1, 11, 8 };
    else if (paramId >= 14645 && paramId <= 14647)
        range = { 1, 11, paramId - 14636 };
    else if (paramId == 7499)
        range = { 0, 1, 0 };
    else
        return false;
    return true;
}

struct PkGlobalValues
{
    std::map<int, int> values;
};

int& valueOf (SimUnitState& state, int paramId)
{
    auto& values = state.extension<PkGlobalValues>().values;
    auto found = values.find (paramId);
    if (found == values.end())
    {
        Range range {};
        rangeOf (paramId, range);
        found = values.emplace (paramId, range.initial).first;
    }
    return found->second;
}

void wrapCommand (SimHandlerTable& table, uint32_t command, SimEnvelopeHandler own)
{
    SimEnvelopeHandler previous;
    if (const auto* existing = table.findEnvelope (command))
        previous = *existing;
    table.setEnvelopeHandler (command, [previous, own] (SimContext& ctx, const SimFrame& frame, const SimEnvelope& r) {
        if (SimPkGlobals::handles (SimEnvelopeWrap::asInt (r.firstArg), SimEnvelopeWrap::asInt (r.secondArg), ctx.state))
            own (ctx, frame, r);
        else if (previous)
            previous (ctx, frame, r);
        else
            ctx.replyEnvelopeStatus (r, SimStatus::badRequest);
    });
}

void replyValue (SimContext& ctx, const SimEnvelope& r, uint8_t status, uint16_t word)
{
    if (status != SimStatus::ok)
    {
        ctx.replyEnvelopeStatus (r, status);
        return;
    }
    ctx.replyEnvelope (r, r.firstArg, r.secondArg, simFloatBits (static_cast<float> (word)), 0,
                       SimEnvelopeWrap::textPayload (juce::String (word)));
}
} // namespace

bool SimPkGlobals::handles (int effectId, int paramId, const SimUnitState& state) noexcept
{
    Range range {};
    if (effectId != 1 || ! rangeOf (paramId, range))
        return false;
    // The PK-6 order came with firmware 6.05.
    if (paramId == 7499)
        return state.identity.firmwareMajor > 6 || (state.identity.firmwareMajor == 6 && state.identity.firmwareMinor >= 5);
    return true;
}

uint8_t SimPkGlobals::read (SimUnitState& state, int paramId, uint16_t& word)
{
    word = static_cast<uint16_t> (valueOf (state, paramId));
    return SimStatus::ok;
}

uint8_t SimPkGlobals::set (SimUnitState& state, int paramId, int command, float value, uint16_t& word)
{
    Range range {};
    if (! rangeOf (paramId, range))
        return SimStatus::notAvailable;
    auto& stored = valueOf (state, paramId);
    int next = stored;
    switch (command)
    {
        case 9: next = std::isfinite (value) ? (int) std::lround (juce::jlimit (-1.0e6f, 1.0e6f, value)) : 0; break;
        case 10: next = stored + 1; break;
        case 11: next = stored - 1; break;
        case 12: next = stored + 10; break;
        case 13: next = stored - 10; break;
        case 15: next = range.initial; break;
        case 14: case 16: break;
        default: return SimStatus::badRequest;
    }
    next = juce::jlimit (range.minimum, range.maximum, next);
    if (next != stored)
    {
        stored = next;
        state.bumpChangeCount (1);
    }
    word = static_cast<uint16_t> (stored);
    return SimStatus::ok;
}

void SimPkGlobals::put (SimUnitState& state, int paramId, int value)
{
    uint16_t word = 0;
    set (state, paramId, 9, (float) value, word);
}

void registerPkGlobalHandlers (SimHandlerTable& table)
{
    for (uint32_t command : { 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u })
        wrapCommand (table, command, [command] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            uint16_t word = 0;
            const auto status = SimPkGlobals::set (ctx.state, SimEnvelopeWrap::asInt (r.secondArg),
                                                   static_cast<int> (command), r.valueAsFloat(), word);
            replyValue (ctx, r, status, word);
        });
    wrapCommand (table, 26, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        uint16_t word = 0;
        const auto status = SimPkGlobals::read (ctx.state, SimEnvelopeWrap::asInt (r.secondArg), word);
        replyValue (ctx, r, status, word);
    });
    wrapCommand (table, 27, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        uint16_t word = 0;
        const auto status = SimPkGlobals::read (ctx.state, SimEnvelopeWrap::asInt (r.secondArg), word);
        ctx.replyEnvelope (r, r.firstArg, r.secondArg, status == SimStatus::ok ? word : 0u, status);
    });
}
