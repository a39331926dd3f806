#include "updater/device/TarqonIIIDevice.h"

#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExMessage.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/nam/NamSysExMessages.h"
#include "updater/device/NamStorageNotice.h"
#include "updater/device/SendPlan.h"
#include "updater/device/SendSheets.h"
#include "updater/panels/UpdaterMessages.h"

#include <cstring>
#include <utility>
#include <vector>

// The send preparation: the confirmation sheet of a file's type, the file
// rewritten for the place the user chose, and the plan that paces it.

namespace tarqoniiisend
{
constexpr uint8_t presetHeader = 0x77;
constexpr uint8_t standardIrHeader = 0x7A;
constexpr uint8_t plenaraIrHeader = 0x5A;
constexpr uint8_t namHeader = 0x54;
constexpr int scratchpadCount = 16;
constexpr int footerTimeoutMs = 60000;

bool startsMessageAt (const uint8_t* d, size_t size, size_t at, uint8_t model) noexcept
{
    return at + 5 <= size && d[at] == 0xF0 && d[at + 1] == 0x00 && d[at + 2] == 0x7E && d[at + 3] == 0x21
           && d[at + 4] == model;
}

// The messages of the data that start with F0 00 7E 21 and the model byte,
// each running to the next such start or the end of the data: offset and
// length.
std::vector<std::pair<size_t, size_t>> splitMessages (const juce::MemoryBlock& data, uint8_t model)
{
    std::vector<std::pair<size_t, size_t>> messages;
    const auto* d = static_cast<const uint8_t*> (data.getData());
    const auto size = data.getSize();
    size_t start = size;
    for (size_t i = 0; i < size; ++i)
    {
        if (! startsMessageAt (d, size, i, model))
            continue;
        if (start < size)
            messages.emplace_back (start, i - start);
        start = i;
    }
    if (start < size)
        messages.emplace_back (start, size - start);
    return messages;
}

uint8_t functionAt (const juce::MemoryBlock& data, size_t offset) noexcept
{
    return offset + 5 < data.getSize() ? static_cast<const uint8_t*> (data.getData())[offset + 5] : 0;
}

FirmwareVersion withoutBetaBit (FirmwareVersion version) noexcept
{
    version.major &= ~IdentificationMessage::betaBit;
    return version;
}

juce::String warningFor (int count, const juce::String& what, const juce::String& unitName)
{
    return "Warning!\n\nIf you continue, you will permanently overwrite " + juce::String (count) + " " + what
           + " in your " + unitName + ".";
}
}

bool TarqonIIIDevice::prepareSend (const juce::String& fileName, const juce::MemoryBlock& data, SendPlan& plan)
{
    using namespace tarqoniiisend;
    plan.reset();
    plan.leadWaitsReply = false;
    backupFirstRequested = false;

    const auto* bytes = static_cast<const uint8_t*> (data.getData());
    const auto size = data.getSize();
    const uint8_t modelByte = connectedModel;
    const auto* modelName = findDeviceModelName (modelByte);
    const juce::String unitName (modelName != nullptr ? modelName : "");
    countFunctions (data);

    switch (fileType)
    {
        case syxSinglePreset:
        {
            // The header (the first message) is sent to the edit buffer and
            // gets its checksum again.
            const bool newLayout = size > 4 && bytes[4] >= 16;
            const size_t checksumAt = newLayout ? 11 : 10;
            if (size < checksumAt + 2 || functionAt (data, 0) != presetHeader
                || ! startsMessageAt (bytes, size, 0, bytes[4]))
                return false;
            plan.data = data;
            auto* d = static_cast<uint8_t*> (plan.data.getData());
            d[6] = 0x7F;
            d[checksumAt] = sysexChecksum (d, checksumAt);
            d[checksumAt + 1] = 0xF7;
            return true;
        }

        case syxPresetBank:
        case syxAllPresetBanks:
        {
            const auto warning = warningFor (functionCount (presetHeader), "presets", unitName);
            int bank = 0;
            if (showBankSheet (*this, modelByte, fileType, fileName, warning,
                               caps.markII ? presetBankNamesMarkII : presetBankNamesMarkI, bank, nullptr)
                != 1)
                return false;
            return readdressPresets (data, fileType == syxPresetBank ? bank * presetsPerBank : 0, modelByte, plan);
        }

        case syxSingleCab:
        {
            const bool plenara = functionAt (data, 0) == plenaraIrHeader;
            juce::StringArray names;
            int highest = cabSlotsPerBank;
            juce::String kind;
            if (! plenara)
                names = cabBankShortNames;
            else if (caps.pnBank)
                names = pnBankShortNames, highest = pnCabSlots, kind = "Plenara(tm) Cab File";
            else if (caps.pnSingle)
                highest = 0, kind = "Plenara(tm) Cab File";
            else
                return false;

            if (showSlotSheet (*this, modelByte, fileType, fileName, scratchpadCount, names, highest, slotChoice,
                               plenara ? &kind : nullptr)
                != 1)
                return false;

            int kindOfBank = 3;
            int location = 0;
            if (! plenara)
            {
                if (slotChoice.userLocation)
                    location = (slotChoice.bankIndex + 2) * cabSlotsPerBank + slotChoice.slot - 1;
                else
                    kindOfBank = 1, location = slotChoice.slot;
            }
            else
            {
                location = slotChoice.userLocation ? 6 * cabSlotsPerBank + slotChoice.slot - 1
                                                   : 5 * cabSlotsPerBank + slotChoice.slot;
            }
            return retargetCabSysEx (data, kindOfBank, location, withoutBetaBit (versionInfo), &deviceInfo, plan.data);
        }

        case syxCabBank:
        {
            const auto standard = functionCount (standardIrHeader);
            const auto plenara = functionCount (plenaraIrHeader);
            if (standard >= 1 && plenara >= 1)
                return false;
            int bank = 0;
            if (standard >= 1)
            {
                const auto warning = warningFor (standard, "IRs", unitName);
                if (showBankSheet (*this, modelByte, fileType, fileName, warning, cabBankRangeNames, bank, nullptr) != 1)
                    return false;
                return convertCabBank (data, bank + 2, versionInfo, deviceInfo, plan);
            }
            const juce::String kind ("Plenara(tm) Cab Bank file");
            const auto warning = warningFor (plenara, "Plenara(tm) IRs", unitName);
            if (showBankSheet (*this, modelByte, fileType, fileName, warning, pnBankRangeNames, bank, &kind) != 1)
                return false;
            return convertCabBank (data, 6, versionInfo, deviceInfo, plan);
        }

        case syxSystemBackup:
            if (showSystemSheet (modelByte, fileName) != 1)
                return false;
            plan.data = data;
            return true;

        case syxFirmware:
        case syxAppliedAfterReboot:
        case syxCabPack:
        {
            // A firmware that would erase the second user cab bank of this
            // unit goes out only after the user has said so, asked here once
            // for a single file and for a file of a multi-file release alike;
            // Cancel sends nothing and leads to Receive, to back the bank up.
            if (fileType == syxFirmware
                && namstoragenotice::erasesUserCabBank2 (versionInfo, deviceInfo,
                                                         namstoragenotice::firmwareImageTargetMajor (data))
                && ! namstoragenotice::confirmSend (nullptr))
            {
                backupFirstRequested = true;
                return false;
            }
            plan.data = data;
            const uint8_t footer = fileType == syxFirmware ? 0x7F : (fileType == syxAppliedAfterReboot ? 0x6F : 0x5F);
            plan.replyTimeouts.push_back ({ footer, footerTimeoutMs });
            return true;
        }

        case syxFootControllerUpdate:
        {
            plan.data = data;
            const uint8_t payload[] = { 0x04, 0x04, 0x00, 0x00 };
            buildSysExMessage (plan.leadMessage, 0x04, payload, sizeof (payload), modelByte);
            plan.leadDelayMs = 3000;
            return true;
        }

        case syxSingleNamModel:
        {
            // A type set for an earlier unit: this one has no NAM slots.
            if (caps.namCapacity <= 0)
                return false;
            if (showSlotSheet (*this, modelByte, fileType, fileName, 0, namBankNames, caps.namCapacity, slotChoice,
                               nullptr)
                != 1)
                return false;
            if (! slotChoice.userLocation)
                return false;
            return retargetNamSysEx (data, slotChoice.bankIndex, slotChoice.slot - 1, versionInfo.model, plan.data);
        }

        case syxNamBank:
        {
            if (caps.namCapacity <= 0)
                return false;
            const auto warning = warningFor (functionCount (namHeader), "NAM models", unitName);
            int bank = 0;
            if (showBankSheet (*this, modelByte, fileType, fileName, warning, namBankNames, bank, nullptr) != 1)
                return false;
            if (! readdressNamBank (data, modelByte, caps.namCapacity, plan))
                return false;
            buildParam114Message (true, plan.preRequest);
            return true;
        }

        default:
            return false;
    }
}

bool TarqonIIIDevice::readdressPresets (const juce::MemoryBlock& file, int firstNumber, uint8_t modelByte, SendPlan& plan)
{
    using namespace tarqoniiisend;
    plan.data = file;
    auto* d = static_cast<uint8_t*> (plan.data.getData());
    const auto size = plan.data.getSize();
    int n = juce::jmax (0, firstNumber);

    for (size_t at = 0; at + 6 <= size;)
    {
        if (! startsMessageAt (d, size, at, modelByte) || d[at + 5] != presetHeader)
        {
            ++at;
            continue;
        }
        // The header keeps its word count; only its address changes.
        size_t end = at + 6;
        while (end < size && d[end] != 0xF7)
            ++end;
        PresetDumpHeader header;
        if (end < size)
            parsePresetDumpHeader (juce::MidiMessage (d + at, static_cast<int> (end + 1 - at)), header);
        header.bank = static_cast<uint16_t> (n / presetsPerBank);
        header.slot = static_cast<uint16_t> (n % presetsPerBank);

        juce::MidiMessage built;
        buildPresetDumpHeader (built, header, modelByte);
        const auto length = static_cast<size_t> (built.getRawDataSize());
        if (at + length <= size)
            std::memcpy (d + at, built.getRawData(), length);
        ++n;
        at += 6;
    }
    return true;
}

bool TarqonIIIDevice::readdressNamBank (const juce::MemoryBlock& file, uint8_t modelByte, int32_t namCapacity, SendPlan& plan)
{
    using namespace tarqoniiisend;
    // A unit without NAM slots has nowhere to put the models.
    if (namCapacity <= 0)
        return false;

    const auto* source = static_cast<const uint8_t*> (file.getData());
    const auto size = file.getSize();
    const uint8_t fileModel = size >= 5 && startsMessageAt (source, size, 0, source[4]) ? source[4] : 0;

    plan.data = file;
    auto* d = static_cast<uint8_t*> (plan.data.getData());
    int k = 0;
    for (size_t at = 0; at + 6 <= size;)
    {
        if (! startsMessageAt (d, size, at, fileModel) || d[at + 5] != namHeader)
        {
            ++at;
            continue;
        }
        const int slot = k % namCapacity;
        const uint8_t payload[] = { static_cast<uint8_t> ((k / namCapacity) & 0x7F), static_cast<uint8_t> (slot & 0x7F),
                                    static_cast<uint8_t> ((slot >> 7) & 0x7F), 0, 0, 1 };
        juce::MidiMessage built;
        buildSysExMessage (built, namHeader, payload, sizeof (payload), modelByte);
        const auto length = static_cast<size_t> (built.getRawDataSize());
        if (at + length <= size)
            std::memcpy (d + at, built.getRawData(), length);
        ++k;
        at += 6;
    }
    return true;
}

bool TarqonIIIDevice::convertCabBank (const juce::MemoryBlock& file, int bank, const FirmwareVersion& version,
                                      const DeviceInfo& info, SendPlan& plan)
{
    using namespace tarqoniiisend;
    if (file.getSize() < 6)
        return false;
    const auto* source = static_cast<const uint8_t*> (file.getData());
    const uint8_t fileModel = source[4];
    const uint8_t headerFunction = functionAt (file, 0) == plenaraIrHeader ? plenaraIrHeader : standardIrHeader;
    const auto cleared = withoutBetaBit (version);
    const bool highRes = cleared.model == model && cleared.major > 21;

    // The dumps: each header with the messages up to the next header.
    std::vector<std::pair<size_t, size_t>> dumps;
    for (const auto& [offset, length] : splitMessages (file, fileModel))
    {
        if (functionAt (file, offset) == headerFunction)
            dumps.emplace_back (offset, length);
        else if (! dumps.empty())
            dumps.back().second = offset + length - dumps.back().first;
    }

    plan.data.reset();
    int failed = 0;
    const int total = static_cast<int> (dumps.size());
    for (int j = 0; j < total; ++j)
    {
        const juce::MemoryBlock dump (source + dumps[(size_t) j].first, dumps[(size_t) j].second);
        juce::MemoryBlock block, built;
        const int location = bank * cabSlotsPerBank + j;
        bool ok = decodeSysExDump (dump, block);
        if (ok)
            ok = (highRes || headerFunction == plenaraIrHeader)
                     ? buildHighResCabSysEx (block, cleared.model, bank, j, built)
                     : buildUserCabSysEx (block, 3, location, cleared, &info, built);
        if (ok)
            plan.data.append (built.getData(), built.getSize());
        else
            ++failed;
    }

    if (failed > 0)
        showUpdaterMessage (UserMessages::Icon::warning, "Tarqon-Edit III",
                            "An error occurred while processing the cab bank.\n\n" + juce::String (failed) + " of "
                                + juce::String (total) + " IRs could not be converted.",
                            {}, nullptr);
    // A bank of which nothing could be converted has nothing to send.
    return failed < total;
}
