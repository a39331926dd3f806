#include "sim/SimHandlers.h"

#include "sim/SimBlockCatalogue.h"

// Command 78 copies one channel of a block of the edit buffer onto another:
// firstArg = effect id, secondArg 0, a payload of two bytes: the destination
// channel, then the source channel. Every parameter word of the source
// channel replaces the destination's. Status 2 for a block the edit buffer
// does not hold, 4 for a channel the block does not have or a short payload.
namespace
{
constexpr uint32_t copyChannelCommand = 78;
}

void registerChannelCopyHandlers (SimHandlerTable& table)
{
    table.setEnvelopeHandler (copyChannelCommand, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int effectId = r.firstArg <= 0xFFFF ? static_cast<int> (r.firstArg) : -1;
        auto* block = effectId >= 0 ? ctx.state.findBlock (effectId) : nullptr;
        if (block == nullptr || ! block->isValid())
        {
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
            return;
        }

        const int destination = r.payload.size() >= 2 ? r.payload[0] : -1;
        const int source = r.payload.size() >= 2 ? r.payload[1] : -1;
        if (! juce::isPositiveAndBelow (source, block->channelCount())
            || ! juce::isPositiveAndBelow (destination, block->channelCount()))
        {
            ctx.replyEnvelopeStatus (r, SimStatus::outOfRange);
            return;
        }

        for (int paramId = 0; paramId < block->paramCount(); ++paramId)
            block->setWord (destination, paramId, block->getWord (source, paramId));
        ctx.state.bumpChangeCount (effectId);
        ctx.state.markEdited();
        ctx.replyEnvelopeStatus (r, SimStatus::ok);
    });
}
