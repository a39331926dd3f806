#include "model/EffectIdentifiers.h"
#include "sim/SimBlockCatalogue.h"
#include "sim/SimBlockDumpFrames.h"
#include "sim/SimDumpAssembly.h"
#include "sim/SimEnvelopeWrap.h"
#include "sim/SimHandlers.h"
#include "sim/SimModifiers.h"

// Modifiers and the slot upload.
//
// Command 57 answers the modifier attached to a parameter (0: none), 58
// attaches one (the one already attached, or a free slot) and answers its
// id. A modifier's dump is read with 0x1F and written with 0x74-0x76 like a
// block's, under the modifier's id; the handlers of the block dumps keep the
// other ids.
//
// Commands 71 to 73 write a data image into a slot: 71 starts it, each 72
// carries 1024 bytes, 73 stores the 8192 bytes into the slot named by its
// value (below 6144).
int SimModifiers::findAttached (int effectId, int paramId) const noexcept
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].effectId == effectId && slots[i].paramId == paramId && effectId != 0)
            return firstId + static_cast<int> (i);
    return 0;
}

int SimModifiers::attach (int effectId, int paramId)
{
    if (const int id = findAttached (effectId, paramId); id != 0)
        return id;

    for (size_t i = 0; i < slots.size(); ++i)
    {
        auto& slot = slots[i];
        if (slot.effectId != 0)
            continue;
        slot.effectId = effectId;
        slot.paramId = paramId;
        slot.values.assign (valueCount, 0);
        // Every modifier parameter starts at its default.
        if (const auto* type = SimBlockCatalogue::get().findType (BlockType::modifier))
            for (size_t p = 0; p < slot.values.size() && p < type->params.size(); ++p)
                slot.values[p] = type->params[p].defaultWord();
        slot.values[targetPosition] = static_cast<uint16_t> (effectId);
        slot.values[paramPosition] = static_cast<uint16_t> (paramId);
        ++slot.changeCount;
        return firstId + static_cast<int> (i);
    }
    return 0;
}

bool SimModifiers::remove (int id)
{
    auto* slot = slotOf (id);
    if (slot == nullptr || slot->effectId == 0)
        return false;
    slot->effectId = 0;
    slot->paramId = 0;
    slot->values.clear();
    ++slot->changeCount;
    return true;
}

namespace
{
constexpr size_t uploadSize = 8192;
constexpr size_t uploadPiece = 1024;
constexpr int uploadSlots = 6144;

struct ModifierUpload : SimDumpAssembly {};

// The data image being written with commands 71 to 73, and the slots written.
struct SlotUpload
{
    bool started = false;
    std::vector<uint8_t> data;
    std::map<int, std::vector<uint8_t>> slots;
};

using SimEnvelopeWrap::asInt;

// Replaces the raw handler of the function with one that answers for the
// modifier ids and passes everything else on.
void wrapRaw (SimHandlerTable& table, uint8_t function, std::function<bool (SimContext&, const SimFrame&)> own)
{
    SimRawHandler previous;
    if (const auto* existing = table.findRaw (function))
        previous = *existing;

    table.setRawHandler (function, [previous, own, function] (SimContext& ctx, const SimFrame& frame) {
        if (own (ctx, frame))
            return;
        if (previous)
            previous (ctx, frame);
        else
            ctx.replyStatus (function, SimStatus::badRequest);
    });
}

void registerModifierDumps (SimHandlerTable& table)
{
    wrapRaw (table, SimBlockDump::requestFunction, [] (SimContext& ctx, const SimFrame& frame) {
        const int id = static_cast<int> (frame.field (0, 2));
        auto* slot = ctx.state.extension<SimModifiers>().slotOf (id);
        if (slot == nullptr)
            return false;
        if (slot->effectId == 0)
        {
            ctx.replyStatus (SimBlockDump::requestFunction, SimStatus::notAvailable);
            return true;
        }

        SimBlockDump::reply (ctx, static_cast<uint32_t> (id), slot->values);
        return true;
    });

    wrapRaw (table, SimBlockDump::headerFunction, [] (SimContext& ctx, const SimFrame& frame) {
        auto& upload = ctx.state.extension<ModifierUpload>();
        upload.abandon();
        const auto id = frame.field (0, 2);
        if (! SimModifiers::isModifierId (static_cast<int> (id)))
            return false;
        upload.start (id, 0, frame.field (2, 2));
        ctx.replyStatus (SimBlockDump::headerFunction, SimStatus::ok);
        return true;
    });

    wrapRaw (table, SimBlockDump::dataFunction, [] (SimContext& ctx, const SimFrame& frame) {
        auto& upload = ctx.state.extension<ModifierUpload>();
        if (! upload.active)
            return false;
        ctx.replyStatus (SimBlockDump::dataFunction, upload.appendData (frame, 3) ? SimStatus::ok : SimStatus::badRequest);
        return true;
    });

    wrapRaw (table, SimBlockDump::endFunction, [] (SimContext& ctx, const SimFrame&) {
        auto& upload = ctx.state.extension<ModifierUpload>();
        if (! upload.active)
            return false;

        auto* slot = ctx.state.extension<SimModifiers>().slotOf (static_cast<int> (upload.first));
        uint8_t status = SimStatus::ok;
        if (upload.words.size() != upload.expectedWords)
            status = SimStatus::badChecksum;
        else if (slot == nullptr || slot->effectId == 0)
            status = SimStatus::notAvailable;
        else
        {
            slot->values.clear();
            for (auto w : upload.words)
                slot->values.push_back (static_cast<uint16_t> (w));
            ctx.state.markEdited();
        }
        upload.abandon();
        ctx.replyStatus (SimBlockDump::endFunction, status);
        return true;
    });
}

void registerModifierCommands (SimHandlerTable& table)
{
    table.setEnvelopeHandler (57, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        SimParamReading reading;
        const auto status = ctx.state.readParameter (asInt (r.firstArg), asInt (r.secondArg), reading);
        const int id = status == SimStatus::ok
                           ? ctx.state.extension<SimModifiers>().findAttached (asInt (r.firstArg), asInt (r.secondArg))
                           : 0;
        ctx.replyEnvelope (r, r.firstArg, r.secondArg, static_cast<uint32_t> (id), status);
    });

    table.setEnvelopeHandler (58, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        SimParamReading reading;
        auto status = ctx.state.readParameter (asInt (r.firstArg), asInt (r.secondArg), reading);
        int id = 0;
        if (status == SimStatus::ok)
        {
            id = ctx.state.extension<SimModifiers>().attach (asInt (r.firstArg), asInt (r.secondArg));
            if (id == 0)
                status = SimStatus::notAvailable;
        }
        ctx.replyEnvelope (r, r.firstArg, r.secondArg, static_cast<uint32_t> (id), status);
    });
}

void registerSlotUpload (SimHandlerTable& table)
{
    table.setEnvelopeHandler (71, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        auto& upload = ctx.state.extension<SlotUpload>();
        upload.started = true;
        upload.data.clear();
        ctx.replyEnvelopeStatus (r, SimStatus::ok);
    });

    table.setEnvelopeHandler (72, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        auto& upload = ctx.state.extension<SlotUpload>();
        if (! upload.started || r.payload.size() != uploadPiece || upload.data.size() + uploadPiece > uploadSize)
        {
            ctx.replyEnvelopeStatus (r, SimStatus::badRequest);
            return;
        }
        upload.data.insert (upload.data.end(), r.payload.begin(), r.payload.end());
        ctx.replyEnvelopeStatus (r, SimStatus::ok);
    });

    table.setEnvelopeHandler (73, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        auto& upload = ctx.state.extension<SlotUpload>();
        const int slot = asInt (r.value);
        if (! upload.started || upload.data.size() != uploadSize || slot >= uploadSlots)
        {
            ctx.replyEnvelopeStatus (r, SimStatus::badRequest);
            return;
        }
        upload.slots[slot] = upload.data;
        upload.started = false;
        ctx.replyEnvelopeStatus (r, SimStatus::ok);
    });
}
}

std::vector<uint8_t> simUploadedSlot (SimUnitState& state, int slot)
{
    auto& slots = state.extension<SlotUpload>().slots;
    const auto found = slots.find (slot);
    return found != slots.end() ? found->second : std::vector<uint8_t>();
}

void registerModifierHandlers (SimHandlerTable& table)
{
    registerModifierDumps (table);
    registerModifierCommands (table);
    registerSlotUpload (table);
}
