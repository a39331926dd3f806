#include "sim/SimDumpAssembly.h"
#include "sim/SimHandlers.h"
#include "sim/SimIrData.h"

// Cabinet IRs.
//
// 0x19 (slot, 14 bits; 0-1023 "User 1", 1024-2047 "User 2") is answered with
// a user cabinet dump: header 0x7A (slot, word count), data messages 0x7B of
// 256 word places (count, then five septets per word, unused places zero),
// footer 0x7C (XOR of all words).
// 0x1A (bank, index) is answered with a Plenara dump: header 0x5A (bank,
// index, word count in three septets), data 0x5B of up to 256 words without
// padding, footer 0x5C.
// Command 75 (value = bank x 1024 + slot) answers the slot's IR name and its
// kind.
// 0x1B (bank, one septet; slot, 14 bits) empties a slot: a 0x64 status 0
// for a slot of a writable bank (User 1, User 2, Scratchpad, User 3 (PN))
// that the unit has, 2 for any other.
//
// A user cabinet dump written to the unit goes to the slot of its header's
// cab number (simCabNumberSlot): the numbers of 0x19, User 1 and 2 also from
// 2048 and 3072 as bank x 1024 + index, and the scratchpads.
// Dumps written to the unit are acknowledged message by message; the
// footer's status tells whether the slot took the IR: 0, 2 for a slot that
// does not exist or cannot be written, 3 when the words or their XOR do not
// match the header and footer.
namespace
{
constexpr uint8_t getUserCab = 0x19;
constexpr uint8_t getPlenaraCab = 0x1A;
constexpr uint8_t clearCabSlot = 0x1B;
constexpr uint8_t userHeader = 0x7A, userData = 0x7B, userFooter = 0x7C;
constexpr uint8_t plenaraHeader = 0x5A, plenaraData = 0x5B, plenaraFooter = 0x5C;
constexpr size_t cabWordsPerMessage = 256;

struct UserCabUpload : SimDumpAssembly {};
struct PlenaraCabUpload : SimDumpAssembly {};

uint32_t xorOf (const std::vector<uint32_t>& words)
{
    uint32_t x = 0;
    for (auto w : words)
        x ^= w;
    return x;
}

void registerUserCabinet (SimHandlerTable& table)
{
    table.setRawHandler (getUserCab, [] (SimContext& ctx, const SimFrame& frame) {
        const auto slot = frame.field (0, 2);
        int bank = 0, index = 0;
        std::vector<uint32_t> words;
        // The cab numbers that the unit takes written dumps to (the editor's
        // export asks for them), and the 0x19 numbers below 2048.
        if (! simCabNumberSlot (slot, bank, index) || ! ctx.state.cabinets.read (bank, index, ctx.state.identity, words))
        {
            ctx.replyStatus (getUserCab, SimStatus::notAvailable);
            return;
        }
        ctx.reply (SimFrameWriter (ctx.model(), userHeader)
                       .septets (slot, 2).septets (static_cast<uint32_t> (words.size()), 2).finish());
        for (size_t start = 0; start < words.size(); start += cabWordsPerMessage)
        {
            const size_t count = std::min (words.size() - start, cabWordsPerMessage);
            SimFrameWriter w (ctx.model(), userData);
            w.septets (static_cast<uint32_t> (count), 2);
            for (size_t i = 0; i < count; ++i)
                w.word32 (words[start + i]);
            w.zeros (5 * (cabWordsPerMessage - count));
            ctx.reply (w.finish());
        }
        ctx.reply (SimFrameWriter (ctx.model(), userFooter).word32 (xorOf (words)).finish());
    });

    table.setRawHandler (userHeader, [] (SimContext& ctx, const SimFrame& frame) {
        ctx.state.extension<UserCabUpload>().start (frame.field (0, 2), 0, frame.field (2, 2));
        ctx.replyStatus (userHeader, SimStatus::ok);
    });
    table.setRawHandler (userData, [] (SimContext& ctx, const SimFrame& frame) {
        const bool ok = ctx.state.extension<UserCabUpload>().appendData (frame, 5);
        ctx.replyStatus (userData, ok ? SimStatus::ok : SimStatus::badRequest);
    });
    table.setRawHandler (userFooter, [] (SimContext& ctx, const SimFrame& frame) {
        auto& upload = ctx.state.extension<UserCabUpload>();
        uint8_t status = SimStatus::badChecksum;
        if (upload.matches (frame.field (0, 5)))
        {
            int bank = 0, index = 0;
            status = simCabNumberSlot (upload.first, bank, index)
                             && ctx.state.cabinets.write (bank, index, ctx.state.identity, upload.words)
                         ? SimStatus::ok
                         : SimStatus::notAvailable;
        }
        upload.abandon();
        ctx.replyStatus (userFooter, status);
    });
}

void registerPlenaraCabinet (SimHandlerTable& table)
{
    table.setRawHandler (getPlenaraCab, [] (SimContext& ctx, const SimFrame& frame) {
        const auto bank = frame.field (0, 1), index = frame.field (1, 2);
        std::vector<uint32_t> words;
        if (! ctx.state.cabinets.read (static_cast<int> (bank), static_cast<int> (index), ctx.state.identity, words))
        {
            ctx.replyStatus (getPlenaraCab, SimStatus::notAvailable);
            return;
        }
        ctx.reply (SimFrameWriter (ctx.model(), plenaraHeader)
                       .septets (bank, 1).septets (index, 2).septets (static_cast<uint32_t> (words.size()), 3).finish());
        for (size_t start = 0; start < words.size(); start += cabWordsPerMessage)
        {
            const size_t count = std::min (words.size() - start, cabWordsPerMessage);
            SimFrameWriter w (ctx.model(), plenaraData);
            w.septets (static_cast<uint32_t> (count), 2);
            for (size_t i = 0; i < count; ++i)
                w.word32 (words[start + i]);
            ctx.reply (w.finish());
        }
        ctx.reply (SimFrameWriter (ctx.model(), plenaraFooter).word32 (xorOf (words)).finish());
    });

    table.setRawHandler (plenaraHeader, [] (SimContext& ctx, const SimFrame& frame) {
        const auto count = frame.field (3, 3);
        if (count > SimDumpAssembly::maxWords)
        {
            ctx.state.extension<PlenaraCabUpload>().abandon();
            ctx.replyStatus (plenaraHeader, SimStatus::badRequest);
            return;
        }
        ctx.state.extension<PlenaraCabUpload>().start (frame.field (0, 1), frame.field (1, 2), count);
        ctx.replyStatus (plenaraHeader, SimStatus::ok);
    });
    table.setRawHandler (plenaraData, [] (SimContext& ctx, const SimFrame& frame) {
        const bool ok = ctx.state.extension<PlenaraCabUpload>().appendData (frame, 5);
        ctx.replyStatus (plenaraData, ok ? SimStatus::ok : SimStatus::badRequest);
    });
    table.setRawHandler (plenaraFooter, [] (SimContext& ctx, const SimFrame& frame) {
        auto& upload = ctx.state.extension<PlenaraCabUpload>();
        uint8_t status = SimStatus::badChecksum;
        if (upload.matches (frame.field (0, 5)))
            status = ctx.state.cabinets.write (static_cast<int> (upload.first), static_cast<int> (upload.second),
                                               ctx.state.identity, upload.words)
                         ? SimStatus::ok
                         : SimStatus::notAvailable;
        upload.abandon();
        ctx.replyStatus (plenaraFooter, status);
    });
}
}

void registerCabinetHandlers (SimHandlerTable& table)
{
    registerUserCabinet (table);
    registerPlenaraCabinet (table);

    table.setRawHandler (clearCabSlot, [] (SimContext& ctx, const SimFrame& frame) {
        const int bank = static_cast<int> (frame.field (0, 1));
        const int index = static_cast<int> (frame.field (1, 2));
        const bool clearable = (bank == SimCabinetStore::user1 || bank == SimCabinetStore::user2
                                || bank == SimCabinetStore::scratchpad || bank == SimCabinetStore::user3)
                            && SimCabinetStore::isWritable (bank, ctx.state.identity)
                            && ctx.state.cabinets.exists (bank, index, ctx.state.identity);
        if (clearable)
            ctx.state.cabinets.clear (bank, index);
        ctx.replyStatus (clearCabSlot, clearable ? SimStatus::ok : SimStatus::notAvailable);
    });

    // The name and kind of the IR in a slot.
    table.setEnvelopeHandler (75, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int bank = static_cast<int> (r.value / SimCabinetStore::slotsPerBank);
        const int index = static_cast<int> (r.value % SimCabinetStore::slotsPerBank);
        juce::String name;
        uint32_t kind = SimCabinetStore::kindUnknown;
        if (! ctx.state.cabinets.getName (bank, index, ctx.state.identity, name, kind))
        {
            ctx.replyEnvelope (r, 0, 0, r.value, SimStatus::notAvailable);
            return;
        }
        std::vector<uint8_t> payload (32, 0);
        for (int i = 0; i < std::min (name.length(), 31); ++i)
            payload[static_cast<size_t> (i)] = static_cast<uint8_t> (name[i] & 0x7F);
        ctx.replyEnvelope (r, 0, 0, kind, 0, payload);
    });
}
