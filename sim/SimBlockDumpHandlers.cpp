#include "sim/SimBlockDumpFrames.h"
#include "sim/SimDumpAssembly.h"
#include "sim/SimHandlers.h"

// Block dumps. Request 0x1F (block id, 14 bits) is answered with a header
// 0x74 (id, word count), data messages 0x75 of up to 256 words (count, then
// three septets per word) and an end message 0x76. The words are the block's
// parameter values, one run of the parameter count per channel. A block the
// current preset does not hold is answered with a 0x64 status.
//
// A dump written to the unit is acknowledged message by message; the end
// message's status tells whether the block took it: 0, 2 when the preset
// does not hold the block, 3 when the words do not fit the block.
namespace
{
struct BlockUpload : SimDumpAssembly {};
}

void registerBlockDumpHandlers (SimHandlerTable& table)
{
    table.setRawHandler (SimBlockDump::requestFunction, [] (SimContext& ctx, const SimFrame& frame) {
        const auto id = frame.field (0, 2);
        std::vector<uint16_t> words;
        const auto status = ctx.state.getBlockWords (static_cast<int> (id), words);
        if (status != SimStatus::ok || words.size() > 0x3FFF)
        {
            ctx.replyStatus (SimBlockDump::requestFunction, status != SimStatus::ok ? status : SimStatus::badRequest);
            return;
        }

        if (const auto* type = SimBlockCatalogue::get().findTypeOfEffect (static_cast<int> (id)))
            simWordsToDump (*type, words);
        SimBlockDump::reply (ctx, id, words);
    });

    table.setRawHandler (SimBlockDump::headerFunction, [] (SimContext& ctx, const SimFrame& frame) {
        ctx.state.extension<BlockUpload>().start (frame.field (0, 2), 0, frame.field (2, 2));
        ctx.replyStatus (SimBlockDump::headerFunction, SimStatus::ok);
    });

    table.setRawHandler (SimBlockDump::dataFunction, [] (SimContext& ctx, const SimFrame& frame) {
        const bool ok = ctx.state.extension<BlockUpload>().appendData (frame, 3);
        ctx.replyStatus (SimBlockDump::dataFunction, ok ? SimStatus::ok : SimStatus::badRequest);
    });

    table.setRawHandler (SimBlockDump::endFunction, [] (SimContext& ctx, const SimFrame&) {
        auto& upload = ctx.state.extension<BlockUpload>();
        uint8_t status = SimStatus::badRequest;
        if (upload.active)
        {
            if (upload.words.size() != upload.expectedWords)
                status = SimStatus::badChecksum;
            else
            {
                std::vector<uint16_t> words (upload.words.begin(), upload.words.end());
                if (const auto* type = SimBlockCatalogue::get().findTypeOfEffect (static_cast<int> (upload.first)))
                    simWordsFromDump (*type, words);
                status = ctx.state.setBlockWords (static_cast<int> (upload.first), words);
            }
        }
        upload.abandon();
        ctx.replyStatus (SimBlockDump::endFunction, status);
    });
}
