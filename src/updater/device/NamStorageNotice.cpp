#include "updater/device/NamStorageNotice.h"

#include "updater/panels/UpdaterMessages.h"

#include <cstdint>

namespace namstoragenotice
{
namespace
{
constexpr uint8_t firmwareHeader = 0x7D;
constexpr size_t wordCountSeptets = 5;
constexpr size_t majorAt = 6 + wordCountSeptets;
constexpr uint32_t markIIPresetCount = 1024;
constexpr uint32_t lastMajorWithBank2 = 32;
constexpr uint8_t tarqonIIIModel = 16;
}

std::optional<int> firmwareImageTargetMajor (const juce::MemoryBlock& data)
{
    const auto* d = static_cast<const uint8_t*> (data.getData());
    const auto size = data.getSize();
    for (size_t at = 0; at + 6 <= size; ++at)
    {
        if (d[at] != 0xF0 || d[at + 1] != 0x00 || d[at + 2] != 0x7E || d[at + 3] != 0x21 || d[at + 5] != firmwareHeader)
            continue;
        // The major must lie inside this header message, before its end.
        for (size_t i = at + 6; i < size && i <= at + majorAt; ++i)
            if (d[i] > 0x7F)
                return std::nullopt;
        if (at + majorAt >= size)
            return std::nullopt;
        return static_cast<int> (d[at + majorAt]);
    }
    return std::nullopt;
}

bool erasesUserCabBank2 (const FirmwareVersion& unit, const DeviceInfo& info, std::optional<int> targetMajor) noexcept
{
    // Only a unit that has told its version can be known to run firmware
    // with the bank; before its version reply the record is empty.
    if (unit.model != tarqonIIIModel)
        return false;
    const bool markII = info.presetCount == markIIPresetCount;
    if (markII || (unit.major & ~IdentificationMessage::betaBit) > lastMajorWithBank2)
        return false;
    return ! targetMajor.has_value() || *targetMajor > static_cast<int> (lastMajorWithBank2);
}

bool confirmSend (juce::Component* associatedComponent)
{
    return askUpdaterOkCancel (
        UserMessages::Icon::warning, "Tarqon III Original/Mark I Detected",
        "IMPORTANT: On the Tarqon III Original/Mark I, firmware 33 replaces 'User Cab Bank 2' with storage for NAM "
        "models. Any IRs in User Cab Bank 2 will be permanently erased.\n\nIf you want to back up User Cab Bank 2 "
        "first, click Cancel to return to Quorvel-Bot, create your backup, then run the update again.",
        "Send", "Cancel", associatedComponent);
}
}
