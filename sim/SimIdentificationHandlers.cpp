#include "sim/SimHandlers.h"

// Identification: which unit is on the port and what it runs.
//
// 0x00 (model byte 0x7F or the unit's own): a 0x64 status reply for function
// 0x00 with status 0; its model byte tells the unit's model.
// 0x08: major (bit 0x40 marks a beta), minor, five further version bytes and
// a 32-byte text.
// 0x47: five 14-bit fields; the fifth is the preset count (1024 on a Mark II),
// left out when the identity says the unit does not report it.
void registerIdentificationHandlers (SimHandlerTable& table)
{
    table.setRawHandler (0x00, [] (SimContext& ctx, const SimFrame&) { ctx.replyStatus (0x00, SimStatus::ok); });

    table.setRawHandler (0x08, [] (SimContext& ctx, const SimFrame&) {
        const auto& id = ctx.state.identity;
        SimFrameWriter w (ctx.model(), 0x08);
        w.byte (id.majorByte()).byte (static_cast<uint8_t> (id.firmwareMinor & 0x7F));
        w.byte (1).byte (0).byte (0).byte (0).byte (0); // further version bytes
        uint8_t text[32] = {};
        for (int i = 0; i < std::min (id.firmwareText.length(), 31); ++i)
            text[i] = static_cast<uint8_t> (id.firmwareText[i] & 0x7F);
        w.bytes (text, sizeof text);
        ctx.reply (w.finish());
    });

    table.setRawHandler (0x47, [] (SimContext& ctx, const SimFrame&) {
        const auto& id = ctx.state.identity;
        SimFrameWriter w (ctx.model(), 0x47);
        w.septets (1, 2);                                          // hardware revision
        w.septets (SimCabinetStore::deviceInfoCabFirst, 2);        // cab slots before the user banks
        w.septets (SimCabinetStore::deviceInfoCabSecond, 2);       // user cab slots
        w.septets (0, 2);
        if (id.reportsPresetCount)
            w.septets (static_cast<uint32_t> (id.presetCount()), 2);
        ctx.reply (w.finish());
    });
}
