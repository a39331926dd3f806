#include "sim/SimHandlers.h"

void registerAllSimHandlers (SimHandlerTable& table)
{
    registerIdentificationHandlers (table);
    registerEnvelopeHandlers (table);
    registerPresetDumpHandlers (table);
    registerBlockDumpHandlers (table);
    registerCabinetHandlers (table);
    registerNamHandlers (table);
    registerIrHandlers (table);
    registerBlockRefreshHandlers (table);
    registerSceneHandlers (table);
    // Wraps parameter commands registered above: keep it after them.
    registerFootControllerHandlers (table);
    // Wraps the block dump handlers registered above.
    registerModifierHandlers (table);
    registerCommHandlers (table);
    // Replace 80 and 81 and wrap 9, 0 and 0x12 registered above.
    registerSonalignHandlers (table);
    registerDeviceNameHandlers (table);
    registerChannelCopyHandlers (table);
    registerEditorGraphHandlers (table);
    // Wraps 34 and 35 registered just above.
    registerIrCaptureTraceHandlers (table);
    // Wraps the parameter, block refresh and modifier commands registered above.
    registerModifierParamHandlers (table);
    // Wraps the parameter commands registered above.
    registerSongHandlers (table);
    // Wraps 25 and 0x12 registered above.
    registerTunerHandlers (table);
    // Wraps the parameter commands registered above.
    registerPkGlobalHandlers (table);
    registerIoMeterHandlers (table);
    registerFirmwareHandlers (table);
}

uint32_t simModel16Command (uint32_t wireNumber, uint8_t model) noexcept
{
    if (model == 17)
    {
        switch (wireNumber)
        {
            case 159: return 104;
            case 156: return 131;
            case 131: return 132;
            default: return wireNumber;
        }
    }
    if (model == 18)
    {
        switch (wireNumber)
        {
            case 164: return 104;
            case 121: return 114;
            case 122: return 115;
            case 129: return 122;
            case 149: return 131;
            case 123: return 132;
            case 177: return 136;
            default: return wireNumber;
        }
    }
    return wireNumber;
}
