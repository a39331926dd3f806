#include "sim/SimEnvelopeWrap.h"
#include "sim/SimHandlers.h"

#include "model/EffectIdentifiers.h"
#include "sim/SimGlobalLinks.h"

#include <map>

// Envelope commands of the edit buffer's scenes, cables and global-block
// links: scene copy (79) and swap (131 on model 16), a block's bypass and
// channel in any scene (89 and 87 set, 90 and 88 read), cable connections
// (53), and the link of a block to a global block (115 reads it, 114 sets
// it).
namespace
{
using SimEnvelopeWrap::asInt;

bool isScene (int scene) noexcept
{
    return juce::isPositiveAndBelow (scene, SimGrid::scenes);
}

// Scene `to` takes every block's bypass state and channel of scene `from`.
void copySceneState (SimPreset& preset, int from, int to)
{
    for (auto& [id, block] : preset.blocks)
    {
        juce::ignoreUnused (id);
        const bool bypassed = (block.bypassMask & (1u << from)) != 0;
        block.bypassMask = static_cast<uint8_t> (bypassed ? (block.bypassMask | (1u << to)) : (block.bypassMask & ~(1u << to)));
        block.channelOfScene[static_cast<size_t> (to)] = block.channelOfScene[static_cast<size_t> (from)];
    }
}

void changed (SimContext& ctx)
{
    ctx.state.getEditBuffer().touch();
    ctx.state.markEdited();
    ctx.state.bumpAllChangeCounts();
}
}

void registerSceneHandlers (SimHandlerTable& table)
{
    // Copy: payload {destination, source}.
    table.setEnvelopeHandler (79, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int to = r.payload.size() > 0 ? r.payload[0] : -1;
        const int from = r.payload.size() > 1 ? r.payload[1] : -1;
        if (! isScene (to) || ! isScene (from))
        {
            ctx.replyEnvelopeStatus (r, SimStatus::outOfRange);
            return;
        }
        copySceneState (ctx.state.getEditBuffer(), from, to);
        changed (ctx);
        ctx.replyEnvelopeStatus (r, SimStatus::ok);
    });

    // Swap: payload {scene B, scene A}; the scene names go with their scenes.
    table.setEnvelopeHandler (131, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int b = r.payload.size() > 0 ? r.payload[0] : -1;
        const int a = r.payload.size() > 1 ? r.payload[1] : -1;
        if (! isScene (a) || ! isScene (b))
        {
            ctx.replyEnvelopeStatus (r, SimStatus::outOfRange);
            return;
        }
        auto& preset = ctx.state.getEditBuffer();
        for (auto& [id, block] : preset.blocks)
        {
            juce::ignoreUnused (id);
            const bool bypassA = (block.bypassMask & (1u << a)) != 0;
            const bool bypassB = (block.bypassMask & (1u << b)) != 0;
            block.bypassMask = static_cast<uint8_t> (block.bypassMask & ~((1u << a) | (1u << b)));
            block.bypassMask = static_cast<uint8_t> (block.bypassMask | (bypassA ? (1u << b) : 0u) | (bypassB ? (1u << a) : 0u));
            std::swap (block.channelOfScene[static_cast<size_t> (a)], block.channelOfScene[static_cast<size_t> (b)]);
        }
        std::swap (preset.sceneNames[static_cast<size_t> (a)], preset.sceneNames[static_cast<size_t> (b)]);
        changed (ctx);
        ctx.replyEnvelopeStatus (r, SimStatus::ok);
    });

    // A cable: value 1 connects, 2 disconnects; payload {source cell,
    // destination cell}, the destination in the next column.
    table.setEnvelopeHandler (53, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int source = r.payload.size() > 0 ? r.payload[0] : -1;
        const int destination = r.payload.size() > 1 ? r.payload[1] : -1;
        const bool valid = juce::isPositiveAndBelow (source, SimGrid::cells) && juce::isPositiveAndBelow (destination, SimGrid::cells)
                           && destination / SimGrid::rows == source / SimGrid::rows + 1 && (r.value == 1 || r.value == 2);
        if (! valid)
        {
            ctx.replyEnvelopeStatus (r, SimStatus::outOfRange);
            return;
        }
        auto& cell = ctx.state.getEditBuffer().grid[static_cast<size_t> (destination)];
        const auto bit = static_cast<uint16_t> (1u << (source % SimGrid::rows));
        cell.inputMask = static_cast<uint16_t> (r.value == 1 ? (cell.inputMask | bit) : (cell.inputMask & ~bit));
        changed (ctx);
        ctx.replyEnvelopeStatus (r, SimStatus::ok);
    });

    // A block's bypass (89) or channel (87) in the scene of the one-byte
    // payload; 90 and 88 read them. A missing payload reads as no scene.
    const auto sceneOf = [] (const SimEnvelope& r) { return r.payload.empty() ? -1 : static_cast<int> (r.payload[0]); };
    table.setEnvelopeHandler (89, [sceneOf] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelopeStatus (r, ctx.state.setBypassInScene (asInt (r.firstArg), sceneOf (r), asInt (r.value)));
    });
    table.setEnvelopeHandler (87, [sceneOf] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        ctx.replyEnvelopeStatus (r, ctx.state.setChannelInScene (asInt (r.firstArg), sceneOf (r), asInt (r.value)));
    });
    table.setEnvelopeHandler (90, [sceneOf] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        int state = 0;
        const auto status = ctx.state.getBypassInScene (asInt (r.firstArg), sceneOf (r), state);
        ctx.replyEnvelope (r, r.firstArg, 0, static_cast<uint32_t> (state), status);
    });
    table.setEnvelopeHandler (88, [sceneOf] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        int channel = 0;
        const auto status = ctx.state.getChannelInScene (asInt (r.firstArg), sceneOf (r), channel);
        ctx.replyEnvelope (r, r.firstArg, 0, static_cast<uint32_t> (channel), status);
    });

    // The global block a block is linked to (value), or 0xFFFFFFFF when none.
    table.setEnvelopeHandler (115, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int id = asInt (r.firstArg);
        if (ctx.state.findBlock (id) == nullptr || id == EffectId::global)
        {
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
            return;
        }
        const int link = ctx.state.extension<SimGlobalLinks>().get (id);
        ctx.replyEnvelope (r, r.firstArg, 0, static_cast<uint32_t> (link), 0);
    });

    // Links a block (value n > 0: global block n - 1) or unlinks it (0).
    table.setEnvelopeHandler (114, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int id = asInt (r.firstArg);
        if (ctx.state.findBlock (id) == nullptr || id == EffectId::global)
        {
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
            return;
        }
        ctx.state.extension<SimGlobalLinks>().set (id, r.value == 0 ? -1 : asInt (r.value) - 1);
        ctx.state.bumpChangeCount (id);
        ctx.replyEnvelopeStatus (r, SimStatus::ok);
    });
}
