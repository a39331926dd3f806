#include "sim/SimDumpAssembly.h"
#include "sim/SimHandlers.h"

// NAM model slots (SimNamStore: bank 0 slots, and the scratch slot at bank
// 127, slot 0 that plays an auditioned model).
//
// 0x1C (bank, one septet; slot, 14 bits) is answered with the slot's model
// as a NAM dump: header 0x54 (bank, slot in two septets, then 16384 as three
// septets), 64 data messages 0x55 of 256 words (count in two septets, five
// septets per word), footer 0x56 (XOR of all words). A slot never written
// reads as zero words: the dump of an empty slot. A slot the unit does not
// have gets status 2.
//
// Dumps written to the unit are acknowledged message by message; the
// footer's status tells whether the slot took the model: 0, 2 for a slot the
// unit does not have, 3 when the words or their XOR do not match the header
// and footer, or the status a test set for refusing the slot
// (SimNamStore::setRefusal).
//
// Command 136 (value = slot) answers the slot's 272-byte information record;
// the value one past the last slot names the scratch slot. Anything else, and
// every slot on a unit without NAM slots, gets status 2.
namespace
{
constexpr uint8_t getNamModel = 0x1C;
constexpr uint8_t namHeader = 0x54, namData = 0x55, namFooter = 0x56;
constexpr size_t namWordsPerMessage = 256;

struct NamUpload : SimDumpAssembly {};

uint32_t xorOf (const std::vector<uint32_t>& words)
{
    uint32_t x = 0;
    for (auto w : words)
        x ^= w;
    return x;
}

void registerNamDumps (SimHandlerTable& table)
{
    table.setRawHandler (getNamModel, [] (SimContext& ctx, const SimFrame& frame) {
        const auto bank = frame.field (0, 1), slot = frame.field (1, 2);
        std::vector<uint32_t> words;
        if (! ctx.state.nam.read (static_cast<int> (bank), static_cast<int> (slot), ctx.state.identity, words))
        {
            ctx.replyStatus (getNamModel, SimStatus::notAvailable);
            return;
        }
        ctx.reply (SimFrameWriter (ctx.model(), namHeader)
                       .septets (bank, 1).septets (slot, 2).septets (static_cast<uint32_t> (words.size()), 3).finish());
        for (size_t start = 0; start < words.size(); start += namWordsPerMessage)
        {
            const size_t count = std::min (words.size() - start, namWordsPerMessage);
            SimFrameWriter w (ctx.model(), namData);
            w.septets (static_cast<uint32_t> (count), 2);
            for (size_t i = 0; i < count; ++i)
                w.word32 (words[start + i]);
            ctx.reply (w.finish());
        }
        ctx.reply (SimFrameWriter (ctx.model(), namFooter).word32 (xorOf (words)).finish());
    });

    table.setRawHandler (namHeader, [] (SimContext& ctx, const SimFrame& frame) {
        const auto count = frame.field (3, 3);
        if (frame.getPayloadSize() < 6 || count > SimDumpAssembly::maxWords)
        {
            ctx.state.extension<NamUpload>().abandon();
            ctx.replyStatus (namHeader, SimStatus::badRequest);
            return;
        }
        ctx.state.extension<NamUpload>().start (frame.field (0, 1), frame.field (1, 2), count);
        ctx.replyStatus (namHeader, SimStatus::ok);
    });
    table.setRawHandler (namData, [] (SimContext& ctx, const SimFrame& frame) {
        const bool ok = ctx.state.extension<NamUpload>().appendData (frame, 5);
        ctx.replyStatus (namData, ok ? SimStatus::ok : SimStatus::badRequest);
    });
    table.setRawHandler (namFooter, [] (SimContext& ctx, const SimFrame& frame) {
        auto& upload = ctx.state.extension<NamUpload>();
        uint8_t status = SimStatus::badChecksum;
        const auto refusal = ctx.state.nam.getRefusal (static_cast<int> (upload.first), static_cast<int> (upload.second));
        if (upload.matches (frame.field (0, 5)) && refusal != 0)
            status = refusal;
        else if (upload.matches (frame.field (0, 5)))
            status = ctx.state.nam.write (static_cast<int> (upload.first), static_cast<int> (upload.second),
                                          ctx.state.identity, upload.words)
                         ? SimStatus::ok
                         : SimStatus::notAvailable;
        upload.abandon();
        ctx.replyStatus (namFooter, status);
    });
}
}

void registerNamHandlers (SimHandlerTable& table)
{
    registerNamDumps (table);

    table.setEnvelopeHandler (136, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int count = ctx.state.identity.namSlotCount();
        const int slot = static_cast<int> (std::min<uint32_t> (r.value, 0x7FFFFFFF));
        std::vector<uint32_t> words;
        const bool found = slot == count ? ctx.state.nam.read (SimNamStore::scratchBank, 0, ctx.state.identity, words)
                                         : ctx.state.nam.read (0, slot, ctx.state.identity, words);
        if (! found)
            ctx.replyEnvelope (r, 0, 0, r.value, SimStatus::notAvailable);
        else
            ctx.replyEnvelope (r, 0, 0, r.value, 0, SimNamStore::infoOf (words));
    });
}
