#include "sim/SimEnvelopeWrap.h"
#include "sim/SimHandlers.h"
#include "sim/SimSongParameters.h"

#include "model/EffectIdentifiers.h"

#include <cmath>

// Envelope commands (function 0x01) about parameters, presets, scenes, the
// grid and blocks. Every request is answered with its own command number and
// the reply shape its reader expects; a request the unit cannot carry out is
// answered with a non-zero status.
namespace
{
constexpr int textBytes = 32;

// A text as a reply payload: 7-bit characters, at most 32 bytes, ended by
// a zero byte when there is room.
std::vector<uint8_t> textPayload (const juce::String& text, bool terminate)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < std::min (text.length(), textBytes); ++i)
        out.push_back (static_cast<uint8_t> (text[i] & 0x7F));
    if (terminate && out.size() < static_cast<size_t> (textBytes))
        out.push_back (0);
    return out;
}
}

// A name field sent to the unit: 32 blank-padded 7-bit characters.
juce::String simNameFromPayload (const std::vector<uint8_t>& payload)
{
    juce::String name;
    for (size_t i = 0; i < std::min (payload.size(), static_cast<size_t> (textBytes)); ++i)
    {
        const auto b = payload[i];
        if (b == 0)
            break;
        name += juce::String::charToString (static_cast<juce::juce_wchar> (b >= 0x20 && b < 0x7F ? b : ' '));
    }
    return name.trimEnd();
}

namespace
{
using SimEnvelopeWrap::asInt;

void replyParameter (SimContext& ctx, const SimEnvelope& request, uint8_t status, const SimParamReading& reading)
{
    if (status != SimStatus::ok)
        ctx.replyEnvelopeStatus (request, status);
    else
        ctx.replyEnvelope (request, request.firstArg, request.secondArg, simFloatBits (reading.normalised), 0,
                           textPayload (reading.text, true));
}

void registerParameterCommands (SimHandlerTable& table)
{
    // Sets: 9 plain value, 10-13 steps, 15 default, 82 normalised position;
    // the reply carries the new value and its text, as command 26 does.
    for (uint32_t command : { 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 82u })
    {
        table.setEnvelopeHandler (command, [command] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            SimParamReading reading;
            const auto status = ctx.state.setParameter (asInt (r.firstArg), asInt (r.secondArg), static_cast<int> (command),
                                                        r.value, reading);
            replyParameter (ctx, r, status, reading);
        });
    }

    table.setEnvelopeHandler (26, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        SimParamReading reading;
        const int effect = asInt (r.firstArg), paramId = asInt (r.secondArg);
        const auto status = ctx.state.readParameter (effect, paramId, reading);
        // The first character parameter of a text kept one character per
        // parameter answers the whole text, up to its first 0.
        int textIndex = 0, part = 0;
        const auto* run = findSimTextRun (effect, paramId, textIndex, part);
        if (status == SimStatus::ok && run != nullptr && part == 0 && run->charactersPerParameter == 1)
        {
            juce::String text;
            for (int k = 0; k < run->parametersPerText; ++k)
            {
                SimParamReading character;
                if (ctx.state.readParameter (effect, paramId + k, character) != SimStatus::ok)
                    break;
                const auto code = static_cast<int> (std::lround (character.plain));
                if (code <= 0 || code > 0x7f)
                    break;
                text += juce::String::charToString (static_cast<juce::juce_wchar> (code));
            }
            reading.text = text;
        }
        replyParameter (ctx, r, status, reading);
    });

    // Kind 0: the parameter message an editor sends after it built a control
    // for the parameter. Acknowledged with the value as it is.
    table.setEnvelopeHandler (0, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        SimParamReading reading;
        replyParameter (ctx, r, ctx.state.readParameter (asInt (r.firstArg), asInt (r.secondArg), reading), reading);
    });

    table.setEnvelopeHandler (27, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        uint32_t index = 0;
        const auto status = ctx.state.readParameterIndex (asInt (r.firstArg), asInt (r.secondArg), index);
        ctx.replyEnvelope (r, r.firstArg, r.secondArg, status == SimStatus::ok ? index : 0, status);
    });

    // The parameter's definition (the 36-byte record).
    table.setEnvelopeHandler (28, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const auto* def = SimBlockCatalogue::get().findParam (asInt (r.firstArg), asInt (r.secondArg),
                                                              ctx.state.identity.firmwareMajor,
                                                              ctx.state.identity.firmwareMinor);
        if (def == nullptr)
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
        else
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, 0, 0, def->definitionRecord());
    });

    // Value string k of a parameter.
    table.setEnvelopeHandler (31, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const auto* def = SimBlockCatalogue::get().findParam (asInt (r.firstArg), asInt (r.secondArg),
                                                              ctx.state.identity.firmwareMajor,
                                                              ctx.state.identity.firmwareMinor);
        const int index = asInt (r.value);
        if (def == nullptr || ! juce::isPositiveAndBelow (index, def->valueStrings().size()))
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
        else
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, r.value, 0, textPayload (def->valueStrings()[index], false));
    });

    // The modifier attached to a parameter: none on this unit.
    table.setEnvelopeHandler (57, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        SimParamReading reading;
        const auto status = ctx.state.readParameter (asInt (r.firstArg), asInt (r.secondArg), reading);
        ctx.replyEnvelope (r, r.firstArg, r.secondArg, 0, status);
    });
}

void registerBlockCommands (SimHandlerTable& table)
{
    // The block's 80-byte record.
    table.setEnvelopeHandler (1, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        std::vector<uint8_t> record;
        const auto status = ctx.state.getBlockRecord (asInt (r.firstArg), record);
        if (status != SimStatus::ok)
            ctx.replyEnvelopeStatus (r, status);
        else
            ctx.replyEnvelope (r, r.firstArg, 0, 0, 0, record);
    });

    // Bypass 0 or 1 in the current scene.
    table.setEnvelopeHandler (18, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        if (r.value > 1)
            ctx.replyEnvelopeStatus (r, SimStatus::outOfRange);
        else
            ctx.replyEnvelopeStatus (r, ctx.state.setBypass (asInt (r.firstArg), static_cast<int> (r.value)));
    });
    // Toggles the bypass.
    table.setEnvelopeHandler (20, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelopeStatus (r, ctx.state.setBypass (asInt (r.firstArg), -1));
    });

    table.setEnvelopeHandler (22, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelopeStatus (r, ctx.state.setChannel (asInt (r.firstArg), asInt (r.value)));
    });
    table.setEnvelopeHandler (23, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        int channel = 0;
        const auto status = ctx.state.getChannel (asInt (r.firstArg), channel);
        ctx.replyEnvelope (r, r.firstArg, 0, static_cast<uint32_t> (channel), status);
    });

    table.setEnvelopeHandler (52, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelopeStatus (r, ctx.state.resetBlock (asInt (r.firstArg)));
    });

    // The block's change count.
    table.setEnvelopeHandler (132, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int id = asInt (r.firstArg);
        if (ctx.state.findBlock (id) == nullptr)
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
        else
            ctx.replyEnvelope (r, r.firstArg, 0, ctx.state.getChangeCount (id), 0);
    });
}

void registerPresetCommands (SimHandlerTable& table)
{
    table.setEnvelopeHandler (36, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelopeStatus (r, ctx.state.changeScene (asInt (r.value)));
    });
    table.setEnvelopeHandler (37, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelope (r, 0, 0, static_cast<uint32_t> (ctx.state.getCurrentScene()), 0);
    });

    table.setEnvelopeHandler (38, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelopeStatus (r, ctx.state.storePreset (asInt (r.value)));
    });
    table.setEnvelopeHandler (39, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelopeStatus (r, ctx.state.changePreset (asInt (r.value)));
    });

    table.setEnvelopeHandler (40, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.state.setPresetName (simNameFromPayload (r.payload));
        ctx.replyEnvelopeStatus (r, SimStatus::ok);
    });
    table.setEnvelopeHandler (43, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelopeStatus (r, ctx.state.setSceneName (asInt (r.secondArg), simNameFromPayload (r.payload)));
    });

    // The name of stored preset n, in a 32-byte field.
    table.setEnvelopeHandler (42, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int n = asInt (r.value);
        if (! ctx.state.isPresetNumber (n))
        {
            ctx.replyEnvelope (r, 0, 0, r.value, SimStatus::outOfRange);
            return;
        }
        auto payload = textPayload (ctx.state.getStoredPresetName (n), false);
        payload.resize (textBytes, 0);
        ctx.replyEnvelope (r, 0, 0, r.value, 0, payload);
    });

    // The 640-byte current-preset record.
    table.setEnvelopeHandler (46, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelope (r, 0, 0, 0, 0, ctx.state.getPresetStateRecord());
    });
}

void registerGridCommands (SimHandlerTable& table)
{
    table.setEnvelopeHandler (48, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelopeStatus (r, ctx.state.selectCell (asInt (r.value)));
    });
    table.setEnvelopeHandler (50, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelopeStatus (r, ctx.state.insertBlock (asInt (r.firstArg)));
    });
    table.setEnvelopeHandler (51, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelopeStatus (r, ctx.state.deleteSelectedBlock());
    });
    table.setEnvelopeHandler (54, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelopeStatus (r, ctx.state.moveSelected (asInt (r.value)));
    });

    // Swap Blocks: the block, then the payload's two cells and move flag.
    table.setEnvelopeHandler (122, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        if (r.payload.size() < 3)
        {
            ctx.replyEnvelopeStatus (r, SimStatus::badRequest);
            return;
        }
        ctx.replyEnvelopeStatus (r, ctx.state.swapBlocks (asInt (r.firstArg), r.payload[0], r.payload[1], r.payload[2]));
    });

    // Insert check: the free instance of the block type, status 2 when none.
    table.setEnvelopeHandler (56, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int id = ctx.state.findFreeInstance (asInt (r.value));
        if (id < 0)
            ctx.replyEnvelope (r, 0, 0, 0, SimStatus::notAvailable);
        else
            ctx.replyEnvelope (r, 0, 0, static_cast<uint32_t> (id), 0);
    });
}
}

void registerEnvelopeHandlers (SimHandlerTable& table)
{
    registerParameterCommands (table);
    registerBlockCommands (table);
    registerPresetCommands (table);
    registerGridCommands (table);
}
