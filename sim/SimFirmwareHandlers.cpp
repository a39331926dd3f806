#include "sim/SimFirmwareImage.h"
#include "sim/SimHandlers.h"

// Whole-unit transfers of the firmware updater: firmware-like images
// (SimFirmwareImage.h), the foot-controller update's lead message 0x04, and
// the system image read with 0x43 and written back with 0x51 to 0x53.
namespace simfirmwarehandlers
{
constexpr uint8_t footControllerFunction = 0x04;

std::vector<uint8_t> defaultSystemImage()
{
    // 2.5 messages' worth, so that a read is a header, three data messages
    // and a footer.
    std::vector<uint8_t> bytes (2560);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t> ((i * 37 + 11) & 0x7F);
    return bytes;
}

SimSystemImage::State& systemState (SimContext& ctx)
{
    auto& s = ctx.state.extension<SimSystemImage::State>();
    if (s.bytes.empty())
        s.bytes = defaultSystemImage();
    return s;
}

uint8_t xorOf (const std::vector<uint8_t>& bytes)
{
    uint8_t x = 0;
    for (auto b : bytes)
        x ^= b;
    return static_cast<uint8_t> (x & 0x7F);
}

void registerFamily (SimHandlerTable& table, uint8_t family)
{
    table.setRawHandler (family, [family] (SimContext& ctx, const SimFrame& frame) {
        auto& fw = ctx.state.extension<SimFirmware::State>();
        fw.active = true;
        fw.family = family;
        fw.expectedWords = frame.field (0, 5);
        fw.receivedWords = 0;
        fw.checksum = 0;
        fw.targetMajor = static_cast<int> (frame.field (5, 1));
        fw.targetMinor = static_cast<int> (frame.field (6, 1));
        fw.targetModel = static_cast<int> (frame.field (7, 1));
        ctx.replyStatus (family, SimStatus::ok);
    });

    table.setRawHandler (static_cast<uint8_t> (family + 1), [family] (SimContext& ctx, const SimFrame& frame) {
        auto& fw = ctx.state.extension<SimFirmware::State>();
        const auto function = static_cast<uint8_t> (family + 1);
        const auto count = frame.field (0, 2);
        if (! fw.active || fw.family != family || frame.getPayloadSize() < 2 + static_cast<int> (count) * 5)
        {
            fw.active = false;
            ctx.replyStatus (function, SimStatus::badRequest);
            return;
        }
        for (uint32_t i = 0; i < count; ++i)
            fw.checksum ^= frame.field (2 + static_cast<int> (i) * 5, 5);
        fw.receivedWords += count;
        ctx.replyStatus (function, SimStatus::ok);
    });

    table.setRawHandler (static_cast<uint8_t> (family + 2), [family] (SimContext& ctx, const SimFrame& frame) {
        auto& fw = ctx.state.extension<SimFirmware::State>();
        const auto function = static_cast<uint8_t> (family + 2);
        ctx.delayMs = fw.programmingDelayMs;
        uint8_t status = SimStatus::ok;
        auto& id = ctx.state.identity;
        if (! fw.active || fw.family != family)
            status = SimStatus::badRequest;
        else if (fw.receivedWords != fw.expectedWords)
            status = SimFirmware::sizeIncorrect;
        else if (fw.checksum != frame.field (0, 5))
            status = SimFirmware::badImageChecksum;
        else if (fw.targetModel != id.model)
            status = SimFirmware::notCompatible;
        else if (family == SimFirmware::firmwareHeader && fw.targetMajor == id.firmwareMajor
                 && fw.targetMinor == id.firmwareMinor)
            status = SimFirmware::alreadyCurrent;
        fw.active = false;
        if (status == SimStatus::ok)
        {
            ++fw.imagesTaken;
            fw.lastFamily = family;
            if (family == SimFirmware::firmwareHeader)
            {
                if (fw.appliesOnReplug)
                {
                    fw.pendingMajor = fw.targetMajor;
                    fw.pendingMinor = fw.targetMinor;
                }
                else
                {
                    id.firmwareMajor = fw.targetMajor;
                    id.firmwareMinor = fw.targetMinor;
                }
            }
        }
        ctx.replyStatus (function, status);
    });
}
}

void registerFirmwareHandlers (SimHandlerTable& table)
{
    using namespace simfirmwarehandlers;
    for (auto family : { SimFirmware::firmwareHeader, SimFirmware::rebootHeader, SimFirmware::cabPackHeader })
        registerFamily (table, family);

    table.setRawHandler (footControllerFunction, [] (SimContext& ctx, const SimFrame&) {
        ctx.replyStatus (footControllerFunction, SimStatus::ok);
    });

    table.setRawHandler (SimSystemImage::request, [] (SimContext& ctx, const SimFrame&) {
        const auto& bytes = systemState (ctx).bytes;
        ctx.reply (SimFrameWriter (ctx.model(), SimSystemImage::header)
                       .septets (static_cast<uint32_t> (bytes.size()), 3)
                       .finish());
        for (size_t start = 0; start < bytes.size(); start += SimSystemImage::bytesPerMessage)
        {
            const auto count = std::min (bytes.size() - start, SimSystemImage::bytesPerMessage);
            ctx.reply (SimFrameWriter (ctx.model(), SimSystemImage::data).bytes (bytes.data() + start, count).finish());
        }
        ctx.reply (SimFrameWriter (ctx.model(), SimSystemImage::footer).septets (xorOf (bytes), 1).finish());
    });

    table.setRawHandler (SimSystemImage::header, [] (SimContext& ctx, const SimFrame& frame) {
        auto& s = systemState (ctx);
        s.writing = true;
        s.expected = frame.field (0, 3);
        s.incoming.clear();
        ctx.replyStatus (SimSystemImage::header, SimStatus::ok);
    });

    table.setRawHandler (SimSystemImage::data, [] (SimContext& ctx, const SimFrame& frame) {
        auto& s = systemState (ctx);
        const auto& payload = frame.getPayload();
        if (! s.writing || s.incoming.size() + payload.size() > s.expected)
        {
            s.writing = false;
            ctx.replyStatus (SimSystemImage::data, SimStatus::badRequest);
            return;
        }
        s.incoming.insert (s.incoming.end(), payload.begin(), payload.end());
        ctx.replyStatus (SimSystemImage::data, SimStatus::ok);
    });

    table.setRawHandler (SimSystemImage::footer, [] (SimContext& ctx, const SimFrame& frame) {
        auto& s = systemState (ctx);
        const bool ok = s.writing && s.incoming.size() == s.expected && frame.field (0, 1) == xorOf (s.incoming);
        s.writing = false;
        if (ok)
        {
            s.bytes = s.incoming;
            ++s.imagesWritten;
        }
        s.incoming.clear();
        ctx.replyStatus (SimSystemImage::footer, ok ? SimStatus::ok : SimStatus::badChecksum);
    });
}
