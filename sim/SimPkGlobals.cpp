#include "sim/SimPkGlobals.h"

#include "sim/SimBlockCatalogue.h"
#include "sim/SimEnvelopeWrap.h"
#include "sim/SimHandlers.h"

#include <algorithm>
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
    // The external MIDI commands of the control switches CS1 to CS6: enable
    // (off, on), the switch the unit's own screen edits, and for each switch
    // four commands of type, channel, number, on value and off value.
    else if (paramId >= 6979 && paramId <= 6984)
        range = { 0, 1, 0 };
    else if (paramId == 6985)
        range = { 0, 5, 0 };
    else if (paramId >= 6986 && paramId <= 7009)
        range = { 0, 3, 0 };
    else if (paramId >= 7010 && paramId <= 7033)
        range = { 1, 16, 1 };
    else if (paramId >= 7034 && paramId <= 7057)
        range = { 0, 127, 0 };
    else if (paramId >= 7058 && paramId <= 7081)
        range = { 0, SimPkGlobals::valueOff, 127 };
    else if (paramId >= 7082 && paramId <= 7105)
        range = { 0, SimPkGlobals::valueOff, 0 };
    else
        return false;
    return true;
}

bool isOnOffValue (int paramId) noexcept
{
    return paramId >= 7058 && paramId <= 7105;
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

// The reply of a set or of command 26, as the unit's other Global values
// answer: the normalised position and the text of the parameter's
// definition.
void replyValue (SimContext& ctx, const SimEnvelope& r, uint8_t status, uint16_t word)
{
    if (status != SimStatus::ok)
    {
        ctx.replyEnvelopeStatus (r, status);
        return;
    }
    float normalised = static_cast<float> (word);
    juce::String text (word);
    if (const auto* def = SimBlockCatalogue::get().findParam (1, SimEnvelopeWrap::asInt (r.secondArg)))
    {
        normalised = def->normalisedFromPlain (static_cast<float> (word));
        text = def->displayText (def->wordFromPlain (static_cast<float> (word)));
    }
    ctx.replyEnvelope (r, r.firstArg, r.secondArg, simFloatBits (normalised), 0, SimEnvelopeWrap::textPayload (text));
}

// The Global foot-controller settings of the configuration and connected
// controllers dialogs.
bool isControllerSetting (int paramId) noexcept
{
    static const int ids[] = { 66, 67, 108, 109, 110, 111, 5995, 6113, 7107, 7108, 7109, 7110, 7111, 7112,
                               7115, 7498, 7499, 8460, 8462, 8465, 8466, 8467, 8468 };
    if (paramId >= 3598 && paramId <= 3609)
        return true;
    return std::find (std::begin (ids), std::end (ids), paramId) != std::end (ids);
}

// Commands 57 (which modifier drives the parameter) and 58 (attach one):
// the foot-controller blocks and the controllers' Global settings take no
// modifier, so both answer "none" (0) and attach nothing.
void wrapNoModifier (SimHandlerTable& table, uint32_t command)
{
    SimEnvelopeHandler previous;
    if (const auto* existing = table.findEnvelope (command))
        previous = *existing;
    table.setEnvelopeHandler (command, [previous] (SimContext& ctx, const SimFrame& frame, const SimEnvelope& r) {
        const int effectId = SimEnvelopeWrap::asInt (r.firstArg);
        const int paramId = SimEnvelopeWrap::asInt (r.secondArg);
        if (effectId == 199 || effectId == 200 || (effectId == 1 && isControllerSetting (paramId)))
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, 0, SimStatus::ok);
        else if (previous)
            previous (ctx, frame, r);
        else
            ctx.replyEnvelopeStatus (r, SimStatus::badRequest);
    });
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
        case 9:
            next = std::isfinite (value) ? (int) std::lround (juce::jlimit (-1.0e6f, 1.0e6f, value)) : 0;
            // An on or off value of -1 (or anything above 127) switches it
            // off: it reads back as 128.
            if (isOnOffValue (paramId) && next < 0)
                next = SimPkGlobals::valueOff;
            break;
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
    // A normalised position (82) of the parameter's definition: its plain
    // value is set.
    wrapCommand (table, 82, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int paramId = SimEnvelopeWrap::asInt (r.secondArg);
        const auto* def = SimBlockCatalogue::get().findParam (1, paramId);
        const float position = r.valueAsFloat();
        uint16_t word = 0;
        const auto status = def != nullptr && std::isfinite (position)
                                ? SimPkGlobals::set (ctx.state, paramId, 9,
                                                     def->plainFromNormalised (juce::jlimit (0.0f, 1.0f, position)), word)
                                : SimStatus::outOfRange;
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
    wrapNoModifier (table, 57);
    wrapNoModifier (table, 58);
}
