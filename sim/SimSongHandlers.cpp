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

std::vector<uint8_t> SimSongParameters::presetInformation (SimUnitState& state, int preset)
{
    std::vector<uint8_t> out (static_cast<size_t> (presetInformationBytes), 0);
    const auto putLe32 = [&out] (size_t offset, uint32_t v) {
        for (size_t i = 0; i < 4; ++i)
            out[offset + i] = static_cast<uint8_t> (v >> (8 * i));
    };
    putLe32 (0, static_cast<uint32_t> (preset));
    const auto& defaults = state.extension<SimPresetDefaultScenes>().scenes;
    const auto found = defaults.find (preset);
    putLe32 (8, static_cast<uint32_t> (found != defaults.end() ? found->second : 0));
    const auto& stored = state.getStoredPreset (preset);
    for (size_t s = 0; s < stored.sceneNames.size(); ++s)
    {
        const auto& name = stored.sceneNames[s];
        for (int i = 0; i < juce::jmin (32, name.length()); ++i)
            out[48 + 32 * s + static_cast<size_t> (i)] = static_cast<uint8_t> (name[i] & 0xFF);
    }
    return out;
}

void registerSongHandlers (SimHandlerTable& table)
{
    // A stored preset's information; a number outside the unit's presets
    // is refused.
    table.setEnvelopeHandler (104, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int preset = asInt (r.value);
        if (! ctx.state.isPresetNumber (preset))
        {
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, r.value, SimStatus::outOfRange);
            return;
        }
        ctx.replyEnvelope (r, r.firstArg, r.secondArg, r.value, 0, SimSongParameters::presetInformation (ctx.state, preset));
    });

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
