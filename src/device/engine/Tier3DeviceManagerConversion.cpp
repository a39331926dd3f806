// Preparing a preset dump for the connected unit: converting a dump made for
// another model of the same family, and pointing its header at the location
// the preset is to go to. Paste Preset, the preset-bundle import and the unit
// memory manager call both, conversion first, from the message thread and
// from their worker threads; translatorLock lets one at a time use the
// translator.
#include "device/engine/Tier3DeviceManager.h"

#include "device/link/PresetDumpMessages.h"
#include "library/PresetConverter.h"
#include "platform/UserMessages.h"

#include <cstring>

namespace
{
constexpr uint8_t sysExStart = 0xF0;
constexpr uint8_t sysExEnd = 0xF7;
constexpr uint8_t makerId[] = { 0x00, 0x7E, 0x21 };
constexpr int modelByteIndex = 4;
constexpr int functionByteIndex = 5;
constexpr int headerBankIndex = 6;   // the header's two locations, one septet each
constexpr int headerSlotIndex = 7;
constexpr int maxLocation = 0x7F;
}

bool Tier3DeviceManager::acceptsDumpsOf (int connected, int model) noexcept
{
    switch (connected)
    {
        case 5:  return model == 10;
        case 6:  return model == 3 || model == 7;
        case 7:  return model == 3 || model == 6;
        case 10: return model == 5;
        case 16: return model == 17 || model == 18;
        case 17: return model == 16 || model == 18;
        case 18: return model == 16 || model == 17;
        default: return false;
    }
}

void Tier3DeviceManager::setPresetConverter (PresetConverter* converter)
{
    const juce::ScopedLock sl (translatorLock);
    presetConverter = converter;
}

bool Tier3DeviceManager::convertPresetForDevice (juce::MemoryBlock& dump)
{
    {
        const juce::ScopedLock sl (translatorLock);

        const auto* bytes = static_cast<const uint8_t*> (dump.getData());
        if (dump.getSize() < 6 || bytes[0] != sysExStart || std::memcmp (bytes + 1, makerId, sizeof (makerId)) != 0)
            return false;

        const uint8_t model = bytes[modelByteIndex];
        const uint8_t connected = firmwareVersion.model;
        if (model == connected)
            return true;
        if (! acceptsDumpsOf (connected, model))
            return false;

        if (presetConverter != nullptr)
        {
            if (! presetConverter->loadSysEx (dump, model) || ! presetConverter->convertTo (connected))
                return false;

            // The dump is replaced only by a whole rebuilt one: a build that
            // fails leaves the caller's preset as it was.
            juce::MemoryBlock rebuilt;
            if (! presetConverter->buildSysEx (rebuilt) || rebuilt.isEmpty())
                return false;
            dump.swapWith (rebuilt);
            return true;
        }
    }

    // Without a translator the dump cannot be made fit for the unit, and
    // sending it unconverted would give the unit a preset of another model:
    // refuse it. The caller tells the user, in the words of its own task.
    return false;
}

bool Tier3DeviceManager::rewritePresetDumpHeader (int bank, int index, juce::MemoryBlock& dump)
{
    const juce::ScopedLock sl (translatorLock);

    const auto size = dump.getSize();
    auto* bytes = static_cast<uint8_t*> (dump.getData());
    if (size <= (size_t) functionByteIndex || bytes[functionByteIndex] != PresetDump::headerFunction)
        return false;

    // A location the header cannot hold would name another preset.
    if (bank < 0 || bank > maxLocation || index < 0 || index > maxLocation)
        return false;

    // The header message runs up to and including the first F7.
    const auto* end = static_cast<const uint8_t*> (std::memchr (bytes, sysExEnd, size));
    if (end == nullptr)
        return false;
    const auto headerSize = (int) (end - bytes) + 1;

    const juce::MidiMessage header (bytes, headerSize);
    PresetDumpHeader fields;
    if (! parsePresetDumpHeader (header, fields))
        return false;
    fields.bank = (uint16_t) bank;
    fields.slot = (uint16_t) index;

    // Built in the dump's own layout. Only the two locations and the checksum
    // may change: a header of another length would be left half old, half
    // new, and one whose word count did not survive the rebuild would no
    // longer describe its data. Both are refused.
    juce::MidiMessage rebuilt;
    if (! buildPresetDumpHeader (rebuilt, fields, bytes[modelByteIndex]) || rebuilt.getRawDataSize() != headerSize)
        return false;
    const auto* fresh = rebuilt.getRawData();
    for (int i = 0; i < headerSize - 2; ++i)
        if (i != headerBankIndex && i != headerSlotIndex && fresh[i] != bytes[i])
            return false;

    std::memcpy (bytes, rebuilt.getRawData(), (size_t) headerSize);
    return true;
}
