#include "model/EffectIdentifiers.h"
#include "sim/SimBlockCatalogue.h"
#include "sim/SimEnvelopeWrap.h"
#include "sim/SimHandlers.h"
#include "sim/SimModifiers.h"

#include <cmath>
#include <cstring>

// The parameters of the 32 modifier blocks (effect ids 3 to 34) and their
// curve. A modifier block answers only while it is attached to a parameter
// (command 58); a free one answers status 2.
//
//   9-16, 82  sets of its MOD_* parameters, answered as any set: the new
//             value and its text;
//   26, 27    the value with its text, and the whole value;
//   86        acknowledged for an attached block;
//   132       the block's change count, moved by every change;
//   59        (block) frees the block: the parameter has no modifier any more;
//   34        (block, curve 0) a number that changes whenever the curve does;
//   35        (block, curve 0) the curve as 128 little-endian floats, the
//             output (0..1) at inputs 0 .. 1 in 127 steps, computed from
//             MOD_MIN, MOD_MAX, MOD_STARTPT, MOD_MIDPT, MOD_ENDPT and
//             MOD_SLOPE;
//   25        (block, MOD_XMARK) the marker's place on the curve, 0..1.
//
// The values of MOD_EFFECTID and MOD_PARAM are the target's ids as they
// stand; every other value is a parameter word as the catalogue defines it.
// The definitions themselves (28, 31) come from the catalogue as for every
// block type. Registered after the parameter, block refresh and modifier
// groups, whose handlers it passes every other request to.
namespace
{
constexpr int curvePoints = 128;
constexpr int xMarkParam = 18;

using SimEnvelopeWrap::asInt;
using SimEnvelopeWrap::textPayload;

const SimBlockType* modifierType()
{
    return SimBlockCatalogue::get().findType (BlockType::modifier);
}

// The attached slot the request names, or null.
SimModifiers::Slot* attachedSlot (SimContext& ctx, const SimEnvelope& r)
{
    auto* slot = ctx.state.extension<SimModifiers>().slotOf (asInt (r.firstArg));
    return slot != nullptr && slot->effectId != 0 ? slot : nullptr;
}

const SimParamDef* definitionOf (int paramId)
{
    const auto* type = modifierType();
    if (type == nullptr || ! juce::isPositiveAndBelow (paramId, static_cast<int> (type->params.size())))
        return nullptr;
    return &type->params[static_cast<size_t> (paramId)];
}

bool holdsIds (int paramId) noexcept
{
    return paramId == static_cast<int> (SimModifiers::targetPosition)
           || paramId == static_cast<int> (SimModifiers::paramPosition);
}

uint16_t wordOf (const SimModifiers::Slot& slot, const SimParamDef& def)
{
    if (def.id == SimModifiers::targetPosition)
        return static_cast<uint16_t> (slot.effectId);
    if (def.id == SimModifiers::paramPosition)
        return static_cast<uint16_t> (slot.paramId);
    return def.id < slot.values.size() ? slot.values[def.id] : def.defaultWord();
}

float plainOf (const SimModifiers::Slot& slot, int paramId)
{
    const auto* def = definitionOf (paramId);
    return def != nullptr ? def->plainFromWord (wordOf (slot, *def)) : 0.0f;
}

void replyValue (SimContext& ctx, const SimEnvelope& r, const SimModifiers::Slot& slot, const SimParamDef& def)
{
    const auto word = wordOf (slot, def);
    const float value = holdsIds (def.id) ? static_cast<float> (word) : def.normalisedFromWord (word);
    const auto text = holdsIds (def.id) ? juce::String (word) : def.displayText (word);
    ctx.replyEnvelope (r, r.firstArg, r.secondArg, simFloatBits (value), 0, textPayload (text));
}

// Applies one set command to the slot; false when nothing can be set.
bool applySet (SimModifiers::Slot& slot, const SimParamDef& def, int command, float value)
{
    if (holdsIds (def.id))
        return true; // the target's ids stay as the attachment made them

    const auto current = wordOf (slot, def);
    const float plain = def.plainFromWord (current);
    const float step = def.stepSize();
    uint16_t word = current;
    switch (command)
    {
        case 9: word = def.wordFromPlain (std::isfinite (value) ? value : def.minimum); break;
        case 10: word = def.wordFromPlain (plain + step); break;
        case 11: word = def.wordFromPlain (plain - step); break;
        case 12: word = def.wordFromPlain (plain + 10.0f * step); break;
        case 13: word = def.wordFromPlain (plain - 10.0f * step); break;
        case 15: word = def.defaultWord(); break;
        case 82: word = def.wordFromNormalised (std::isfinite (value) ? value : 0.0f); break;
        default: break;
    }
    if (word == current)
        return true;

    if (slot.values.size() < SimModifiers::valueCount)
    {
        const auto* type = modifierType();
        const auto old = slot.values.size();
        slot.values.resize (SimModifiers::valueCount, 0);
        for (size_t p = old; type != nullptr && p < slot.values.size() && p < type->params.size(); ++p)
            slot.values[p] = type->params[p].defaultWord();
    }
    slot.values[def.id] = word;
    ++slot.changeCount;
    return true;
}

// The curve's output at input x (both 0..1): below the start point the
// minimum, above the end point the maximum, between them two straight
// pieces through the mid point (at half way between start and end, at the
// mid point's height), bent by the slope (0 straight; positive bends up).
float curveAt (const SimModifiers::Slot& slot, float x)
{
    const float lo = plainOf (slot, 1) / 100.0f;
    const float hi = plainOf (slot, 2) / 100.0f;
    const float start = plainOf (slot, 3) / 100.0f;
    const float mid = plainOf (slot, 4) / 100.0f;
    const float end = juce::jmax (start, plainOf (slot, 5) / 100.0f);
    const float slope = plainOf (slot, 6);

    float t = 0.0f;
    if (x <= start)
        t = 0.0f;
    else if (x >= end || end <= start)
        t = 1.0f;
    else
    {
        const float u = (x - start) / (end - start);
        t = u < 0.5f ? mid * (u / 0.5f) : mid + (1.0f - mid) * ((u - 0.5f) / 0.5f);
    }
    if (slope != 0.0f)
        t = std::pow (juce::jlimit (0.0f, 1.0f, t), std::pow (2.0f, -slope / 5.0f));
    return juce::jlimit (0.0f, 1.0f, lo + (hi - lo) * t);
}

std::vector<uint8_t> curvePayload (const SimModifiers::Slot& slot)
{
    std::vector<uint8_t> payload;
    payload.reserve (curvePoints * 4);
    for (int i = 0; i < curvePoints; ++i)
    {
        const float y = curveAt (slot, static_cast<float> (i) / static_cast<float> (curvePoints - 1));
        uint32_t bits = 0;
        std::memcpy (&bits, &y, sizeof (bits));
        for (int b = 0; b < 4; ++b)
            payload.push_back (static_cast<uint8_t> ((bits >> (8 * b)) & 0xFF));
    }
    return payload;
}

// A number that changes with the curve: the bits of its points, folded.
uint32_t curveToken (const SimModifiers::Slot& slot)
{
    const auto payload = curvePayload (slot);
    uint32_t token = 2166136261u;
    for (auto b : payload)
        token = (token ^ b) * 16777619u;
    return token & 0x7FFFFFFFu;
}

void wrap (SimHandlerTable& table, uint32_t command, SimEnvelopeHandler own)
{
    SimEnvelopeWrap::wrap (table, command, [] (int effectId) { return SimModifiers::isModifierId (effectId); },
                           std::move (own));
}
}

void registerModifierParamHandlers (SimHandlerTable& table)
{
    for (uint32_t command : { 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 82u })
    {
        wrap (table, command, [command] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            auto* slot = attachedSlot (ctx, r);
            const auto* def = definitionOf (asInt (r.secondArg));
            if (slot == nullptr || def == nullptr)
            {
                ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
                return;
            }
            const auto before = slot->changeCount;
            applySet (*slot, *def, static_cast<int> (command), r.valueAsFloat());
            if (slot->changeCount != before)
                ctx.state.markEdited();
            replyValue (ctx, r, *slot, *def);
        });
    }

    wrap (table, 26, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        auto* slot = attachedSlot (ctx, r);
        const auto* def = definitionOf (asInt (r.secondArg));
        if (slot == nullptr || def == nullptr)
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
        else
            replyValue (ctx, r, *slot, *def);
    });

    // The whole value: a list's index, or the plain value rounded.
    wrap (table, 27, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        auto* slot = attachedSlot (ctx, r);
        const auto* def = definitionOf (asInt (r.secondArg));
        if (slot == nullptr || def == nullptr)
        {
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
            return;
        }
        const auto word = wordOf (*slot, *def);
        const float plain = holdsIds (def->id) ? static_cast<float> (word) : def->plainFromWord (word);
        ctx.replyEnvelope (r, r.firstArg, r.secondArg, static_cast<uint32_t> (juce::jmax (0, juce::roundToInt (plain))), 0);
    });

    wrap (table, 86, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelopeStatus (r, attachedSlot (ctx, r) != nullptr ? SimStatus::ok : SimStatus::notAvailable);
    });

    wrap (table, 132, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        auto* slot = ctx.state.extension<SimModifiers>().slotOf (asInt (r.firstArg));
        ctx.replyEnvelope (r, r.firstArg, 0, slot != nullptr ? slot->changeCount : 0u, 0);
    });

    table.setEnvelopeHandler (59, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        if (! ctx.state.extension<SimModifiers>().remove (asInt (r.firstArg)))
        {
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
            return;
        }
        ctx.state.markEdited();
        ctx.replyEnvelopeStatus (r, SimStatus::ok);
    });

    wrap (table, 34, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        auto* slot = attachedSlot (ctx, r);
        if (slot == nullptr || r.secondArg != 0)
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
        else
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, curveToken (*slot), 0);
    });

    wrap (table, 35, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        auto* slot = attachedSlot (ctx, r);
        if (slot == nullptr || r.secondArg != 0)
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
        else
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, 0, 0, curvePayload (*slot));
    });

    wrap (table, 25, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        auto* slot = attachedSlot (ctx, r);
        const auto* def = definitionOf (asInt (r.secondArg));
        if (slot == nullptr || def == nullptr || def->id != xMarkParam)
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
        else
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, simFloatBits (def->normalisedFromWord (wordOf (*slot, *def))), 0);
    });
}
