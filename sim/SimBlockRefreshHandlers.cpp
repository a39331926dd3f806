#include "sim/SimHandlers.h"

#include "model/EffectIdentifiers.h"
#include "sim/SimBlockCatalogue.h"
#include "sim/SimFootController.h"

// Two envelope commands about one block of the edit buffer:
//
// Command 86 (firstArg = effect id, secondArg = 10001 or 16301) is what the
// editor sends for the blocks whose pages it shows; the unit acknowledges it
// with status 0 for a block it holds (the Global block and the two
// foot-controller blocks, 199 and 200, included) and answers 2 for any
// other id.
//
// Command 135 (firstArg = effect id of an Amp block, secondArg = 16301) soft
// resets the amp's current channel: every parameter of the channel the
// current scene uses goes back to its default, as the set-to-default
// command does one parameter at a time (the scene's bypass state stays).
// Status 2 for an id that is not an Amp block of the edit buffer.
namespace
{
constexpr uint32_t command86 = 86;
constexpr uint32_t softResetCommand = 135;
constexpr int setDefaultCommand = 15;

int effectIdOf (const SimEnvelope& request) noexcept
{
    return request.firstArg <= 0xFFFF ? static_cast<int> (request.firstArg) : -1;
}
}

void registerBlockRefreshHandlers (SimHandlerTable& table)
{
    table.setEnvelopeHandler (command86, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int effectId = effectIdOf (r);
        const bool held = effectId >= 0
                          && (ctx.state.findBlock (effectId) != nullptr || SimFootController::handles (effectId));
        ctx.replyEnvelopeStatus (r, held ? SimStatus::ok : SimStatus::notAvailable);
    });

    table.setEnvelopeHandler (softResetCommand, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int effectId = effectIdOf (r);
        const auto* block = effectId >= 0 ? ctx.state.findBlock (effectId) : nullptr;
        if (block == nullptr || block->type == nullptr || block->type->type != BlockType::amp)
        {
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
            return;
        }

        const int bypassParam = block->type->bypassParam;
        const int paramCount = block->paramCount();
        for (int paramId = 0; paramId < paramCount; ++paramId)
        {
            if (paramId == bypassParam)
                continue;
            SimParamReading reading;
            ctx.state.setParameter (effectId, paramId, setDefaultCommand, 0, reading);
        }
        ctx.replyEnvelopeStatus (r, SimStatus::ok);
    });
}
