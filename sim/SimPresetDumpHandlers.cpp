#include "sim/SimDumpAssembly.h"
#include "sim/SimHandlers.h"

// Preset dumps. Request 0x03 (bank, slot, flag) is answered with a header
// 0x77 (bank, slot, word count in three septets), data messages 0x78 of 1024
// word places each (count, then three septets per word, unused places zero)
// and a footer 0x79 (XOR of all words). Bank 127 is the edit buffer.
//
// A dump written to the unit is acknowledged message by message with a 0x64
// status reply; the footer's status tells whether the dump was taken: 0, or
// 3 when the words or their XOR do not match the header and footer.
namespace
{
constexpr uint8_t requestFunction = 0x03;
constexpr uint8_t headerFunction = 0x77;
constexpr uint8_t dataFunction = 0x78;
constexpr uint8_t footerFunction = 0x79;
constexpr uint32_t editBufferBank = 127;
constexpr int presetWordsPerMessage = 1024;

struct PresetUpload : SimDumpAssembly {};

void sendDump (SimContext& ctx, uint32_t bank, uint32_t slot, const std::vector<uint16_t>& words)
{
    ctx.reply (SimFrameWriter (ctx.model(), headerFunction)
                   .septets (bank, 1).septets (slot, 1).septets (static_cast<uint32_t> (words.size()), 3).finish());

    uint32_t checksum = 0;
    for (size_t start = 0; start < words.size(); start += presetWordsPerMessage)
    {
        const size_t count = std::min (words.size() - start, static_cast<size_t> (presetWordsPerMessage));
        SimFrameWriter w (ctx.model(), dataFunction);
        w.septets (static_cast<uint32_t> (count), 2);
        for (size_t i = 0; i < count; ++i)
        {
            w.word16 (words[start + i]);
            checksum ^= words[start + i];
        }
        w.zeros (3 * (presetWordsPerMessage - count));
        ctx.reply (w.finish());
    }
    ctx.reply (SimFrameWriter (ctx.model(), footerFunction).septets (checksum, 3).finish());
}
}

void registerPresetDumpHandlers (SimHandlerTable& table)
{
    table.setRawHandler (requestFunction, [] (SimContext& ctx, const SimFrame& frame) {
        const uint32_t bank = frame.field (0, 1), slot = frame.field (1, 1);
        if (bank == editBufferBank)
        {
            sendDump (ctx, bank, slot, ctx.state.getEditBuffer().getImage());
            return;
        }
        const int n = static_cast<int> (bank * 128 + slot);
        if (! ctx.state.isPresetNumber (n))
            ctx.replyStatus (requestFunction, SimStatus::outOfRange);
        else
            sendDump (ctx, bank, slot, ctx.state.getStoredPreset (n).getImage());
    });

    table.setRawHandler (headerFunction, [] (SimContext& ctx, const SimFrame& frame) {
        const uint32_t count = frame.field (2, 3);
        if (count == 0 || count > SimDumpAssembly::maxWords)
        {
            ctx.state.extension<PresetUpload>().abandon();
            ctx.replyStatus (headerFunction, SimStatus::badRequest);
            return;
        }
        ctx.state.extension<PresetUpload>().start (frame.field (0, 1), frame.field (1, 1), count);
        ctx.replyStatus (headerFunction, SimStatus::ok);
    });

    table.setRawHandler (dataFunction, [] (SimContext& ctx, const SimFrame& frame) {
        const bool ok = ctx.state.extension<PresetUpload>().appendData (frame, 3);
        ctx.replyStatus (dataFunction, ok ? SimStatus::ok : SimStatus::badRequest);
    });

    table.setRawHandler (footerFunction, [] (SimContext& ctx, const SimFrame& frame) {
        auto& upload = ctx.state.extension<PresetUpload>();
        if (! upload.matches (frame.field (0, 3)))
        {
            upload.abandon();
            ctx.replyStatus (footerFunction, SimStatus::badChecksum);
            return;
        }
        const std::vector<uint16_t> words (upload.words.begin(), upload.words.end());
        uint8_t status = SimStatus::ok;
        if (upload.first == editBufferBank)
            ctx.state.loadEditBufferImage (words);
        else
            status = ctx.state.storePresetImage (static_cast<int> (upload.first * 128 + upload.second), words);
        upload.abandon();
        ctx.replyStatus (footerFunction, status);
    });
}
