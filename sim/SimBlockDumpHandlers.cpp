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
constexpr uint8_t requestFunction = 0x1F;
constexpr uint8_t headerFunction = 0x74;
constexpr uint8_t dataFunction = 0x75;
constexpr uint8_t endFunction = 0x76;
constexpr size_t wordsPerMessage = 256;

struct BlockUpload : SimDumpAssembly {};
}

void registerBlockDumpHandlers (SimHandlerTable& table)
{
    table.setRawHandler (requestFunction, [] (SimContext& ctx, const SimFrame& frame) {
        const auto id = frame.field (0, 2);
        std::vector<uint16_t> words;
        const auto status = ctx.state.getBlockWords (static_cast<int> (id), words);
        if (status != SimStatus::ok || words.size() > 0x3FFF)
        {
            ctx.replyStatus (requestFunction, status != SimStatus::ok ? status : SimStatus::badRequest);
            return;
        }

        ctx.reply (SimFrameWriter (ctx.model(), headerFunction)
                       .septets (id, 2).septets (static_cast<uint32_t> (words.size()), 2).finish());
        for (size_t start = 0; start < words.size(); start += wordsPerMessage)
        {
            const size_t count = std::min (words.size() - start, wordsPerMessage);
            SimFrameWriter w (ctx.model(), dataFunction);
            w.septets (static_cast<uint32_t> (count), 2);
            for (size_t i = 0; i < count; ++i)
                w.word16 (words[start + i]);
            ctx.reply (w.finish());
        }
        ctx.reply (SimFrameWriter (ctx.model(), endFunction).finish());
    });

    table.setRawHandler (headerFunction, [] (SimContext& ctx, const SimFrame& frame) {
        ctx.state.extension<BlockUpload>().start (frame.field (0, 2), 0, frame.field (2, 2));
        ctx.replyStatus (headerFunction, SimStatus::ok);
    });

    table.setRawHandler (dataFunction, [] (SimContext& ctx, const SimFrame& frame) {
        const bool ok = ctx.state.extension<BlockUpload>().appendData (frame, 3);
        ctx.replyStatus (dataFunction, ok ? SimStatus::ok : SimStatus::badRequest);
    });

    table.setRawHandler (endFunction, [] (SimContext& ctx, const SimFrame&) {
        auto& upload = ctx.state.extension<BlockUpload>();
        uint8_t status = SimStatus::badRequest;
        if (upload.active)
        {
            if (upload.words.size() != upload.expectedWords)
                status = SimStatus::badChecksum;
            else
                status = ctx.state.setBlockWords (static_cast<int> (upload.first),
                                                  std::vector<uint16_t> (upload.words.begin(), upload.words.end()));
        }
        upload.abandon();
        ctx.replyStatus (endFunction, status);
    });
}
