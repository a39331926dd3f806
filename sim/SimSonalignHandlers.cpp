#include "sim/SimHandlers.h"

#include "model/EffectIdentifiers.h"
#include "sim/SimBlockCatalogue.h"
#include "sim/SimEnvelopeWrap.h"

#include <cmath>
#include <cstring>

// The Sonalign block's result and the unit's own name.
//
// Sonalign: command 80 names the matched result (32 blank-padded bytes,
// anything else is refused); command 81 exports it into the user cabinet
// slot that the block's bank (18) and slot (19) parameters point at, with
// that name, and answers the export's status (2 when there is no Sonalign
// block in the preset or the slot cannot be written).
//
// The unit's name: the Global parameters 1334 to 1365 hold one character
// each (command 9, the character's code as the value; command 0 is taken and
// acknowledged); raw function 0x12 with the byte 0x1B makes the characters
// the unit's name, which the name query then reports.
namespace
{
constexpr uint32_t nameCommand = 80, exportCommand = 81;
constexpr uint16_t sonalignBankParam = 18, sonalignSlotParam = 19;
constexpr int resultNameBytes = 32;
constexpr int deviceNameFirst = 1334;
constexpr uint8_t modeSelect = 0x12, deviceNameRefresh = 0x1B;
constexpr uint8_t standardFormat = 0x80;

struct SonalignResult
{
    juce::String name;
    int exports = 0;
};

struct DeviceNameCharacters
{
    uint8_t codes[resultNameBytes] {};
};

using SimEnvelopeWrap::asInt;

bool isDeviceNameParam (int effectId, int paramId) noexcept
{
    return effectId == EffectId::global && paramId >= deviceNameFirst && paramId < deviceNameFirst + resultNameBytes;
}

// The first Sonalign instance of the edit buffer.
SimBlock* findSonalign (SimUnitState& state)
{
    const auto* type = SimBlockCatalogue::get().findType (BlockType::eqMatch);
    if (type == nullptr)
        return nullptr;
    for (auto id : type->effectIds)
        if (auto* block = state.findBlock (id))
            return block;
    return nullptr;
}

void wrapDeviceName (SimHandlerTable& table, uint32_t command)
{
    SimEnvelopeHandler previous;
    if (const auto* existing = table.findEnvelope (command))
        previous = *existing;

    table.setEnvelopeHandler (command, [previous, command] (SimContext& ctx, const SimFrame& frame, const SimEnvelope& r) {
        const int effectId = asInt (r.firstArg), paramId = asInt (r.secondArg);
        if (! isDeviceNameParam (effectId, paramId))
        {
            if (previous)
                previous (ctx, frame, r);
            else
                ctx.replyEnvelopeStatus (r, SimStatus::badRequest);
            return;
        }

        if (command == 9)
        {
            const float code = r.valueAsFloat();
            if (! std::isfinite (code) || code < 0.0f || code > 127.0f)
            {
                ctx.replyEnvelopeStatus (r, SimStatus::outOfRange);
                return;
            }
            ctx.state.extension<DeviceNameCharacters>().codes[paramId - deviceNameFirst] =
                static_cast<uint8_t> (std::lround (code));
        }
        ctx.replyEnvelope (r, r.firstArg, r.secondArg, r.value, SimStatus::ok);
    });
}
}

void registerSonalignHandlers (SimHandlerTable& table)
{
    table.setEnvelopeHandler (nameCommand, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        if (r.payload.size() != static_cast<size_t> (resultNameBytes))
        {
            ctx.replyEnvelopeStatus (r, SimStatus::badRequest);
            return;
        }
        ctx.state.extension<SonalignResult>().name = simNameFromPayload (r.payload);
        ctx.replyEnvelopeStatus (r, SimStatus::ok);
    });

    table.setEnvelopeHandler (exportCommand, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        auto* block = findSonalign (ctx.state);
        if (block == nullptr)
        {
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
            return;
        }
        uint32_t bank = 0, slot = 0;
        ctx.state.readParameterIndex (block->effectId, sonalignBankParam, bank);
        ctx.state.readParameterIndex (block->effectId, sonalignSlotParam, slot);

        auto& result = ctx.state.extension<SonalignResult>();
        const auto name = result.name.isNotEmpty() ? result.name : juce::String ("Sonalign");
        const auto ir = SimCabinetStore::makeIr (name, standardFormat, static_cast<uint32_t> (++result.exports));
        const bool written = ctx.state.cabinets.write (static_cast<int> (bank), static_cast<int> (slot),
                                                       ctx.state.identity, ir);
        ctx.replyEnvelopeStatus (r, written ? SimStatus::ok : SimStatus::notAvailable);
    });
}

void registerDeviceNameHandlers (SimHandlerTable& table)
{
    wrapDeviceName (table, 9);
    wrapDeviceName (table, 0);

    SimRawHandler previous;
    if (const auto* existing = table.findRaw (modeSelect))
        previous = *existing;

    table.setRawHandler (modeSelect, [previous] (SimContext& ctx, const SimFrame& frame) {
        if (frame.getPayloadSize() == 1 && frame.field (0, 1) == deviceNameRefresh)
        {
            const auto& codes = ctx.state.extension<DeviceNameCharacters>().codes;
            ctx.state.identity.deviceName = simNameFromPayload (std::vector<uint8_t> (codes, codes + resultNameBytes));
            ctx.replyStatus (modeSelect, SimStatus::ok);
        }
        else if (previous)
            previous (ctx, frame);
        else
            ctx.replyStatus (modeSelect, SimStatus::badRequest);
    });
}
