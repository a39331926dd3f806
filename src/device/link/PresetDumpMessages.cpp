#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExLayout.h"
#include "device/link/SysExMessage.h"

bool parsePresetDumpHeader (const juce::MidiMessage& message, PresetDumpHeader& header)
{
    if (! isFrameWithFunction (message, PresetDump::headerFunction))
        return false;
    const auto* layout = getSysExLayout (PresetDump::headerFunction, message.getRawData()[4]);
    auto field = [&] (int id)
    { return decodeSeptets (&message, layoutFieldPosition (layout, id), layoutFieldWidth (layout, id)); };
    header.bank = static_cast<uint16_t> (field (0));
    header.slot = static_cast<uint16_t> (field (1));
    header.wordCount = static_cast<uint16_t> (field (2));
    return true;
}

int32_t presetDumpReplyCount (uint8_t model) noexcept
{
    switch (model)
    {
        case 3: case 5: case 10: return 34;
        case 6: case 7: case 8: return 66;
        case 16: return 18;
        case 17: case 18: return 10;
        case 20: case 21: return 6;
        default: return -1;
    }
}
