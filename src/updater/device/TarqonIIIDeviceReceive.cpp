#include "updater/device/TarqonIIIDevice.h"

#include "device/link/CabDumpMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExRequest.h"
#include "platform/ProgramClock.h"
#include "updater/device/TarqonIIIBackupDialog.h"

#include <memory>

// A backup: the queue of receive items built from the backup selection, and
// the requests that read them one by one.

juce::String makeBackupBaseName()
{
    const juce::Time now (ProgramClock::wallClockReading());
    return now.formatted ("%y%m%d") + "-" + now.formatted ("%H%M%S");
}

juce::String TarqonIIIDevice::backupFilePrefix() const
{
    return deviceInfo.presetCount == 1024 ? "IIIMk2-" : "III-";
}

namespace tarqoniiireceive
{
constexpr int32_t pnLocationFirst = 6144; // "USER 3 (PN)": item id 6 x 1024
constexpr int32_t pnLocationLast = 7167;
// The one user bank of a unit with a single user cab bank: drop-down item 2.
constexpr int32_t singleBankLocationFirst = 2049;
constexpr int32_t singleBankLocationLast = 3072;
constexpr uint32_t pnCabBank = 6;

juce::String letterOf (int bank)
{
    return juce::String::charToString (static_cast<juce::juce_wchar> ('A' + bank));
}
}

bool TarqonIIIDevice::admitsSingleCabLocation (int32_t location) const noexcept
{
    using namespace tarqoniiireceive;
    if (caps.twoUserBanks)
        return true;
    // A unit with one user cab bank: its PN slots, the old numbering up to
    // 1024, and the slots of its only user bank as the backup panel codes
    // them (read with getCab location - 1, as on two-bank units).
    return (location >= pnLocationFirst && location <= pnLocationLast) || location <= 1024
           || (location >= singleBankLocationFirst && location <= singleBankLocationLast);
}

void TarqonIIIDevice::buildReceiveList()
{
    auto& job = backupJob;
    // The panel's choice, when the device object has its panel.
    if (backupPanel != nullptr)
        job.selection = backupPanel->collectSelection();
    const auto& s = job.selection;
    job.baseName = makeBackupBaseName();
    job.items.clear();
    job.counter = 0;

    if (s.system)
        job.items.push_back (receiveSystem);
    if (s.editBuffer)
        job.items.push_back (receiveEditBuffer);
    for (int k = 0; k < 8; ++k)
        if (s.banks[k])
            job.items.push_back (static_cast<ReceiveItemKind> (receivePresetBankA + k));
    if (s.cabBank1)
        job.items.push_back (receiveUserCabBank1);
    if (s.cabBank2 && caps.twoUserBanks)
        job.items.push_back (receiveUserCabBank2);
    if (s.cabBankPN)
        job.items.push_back (receiveUserCabBankPN);
    if (s.singlePreset)
        job.items.push_back (receiveSinglePreset);
    if (s.singleCab && admitsSingleCabLocation (s.cabLocation))
        job.items.push_back (receiveSingleUserCab);
    if (s.singleNam)
        job.items.push_back (receiveSingleNamModel);
    if (s.namBank)
        job.items.push_back (receiveNamBank);
}

SysExRequest* TarqonIIIDevice::buildReceiveRequests (juce::String& prefix, juce::String& fileName,
                                                     juce::String& description, double& progress, bool& itemDone)
{
    using namespace tarqoniiireceive;
    prefix.clear();
    fileName.clear();
    description.clear();
    progress = -1.0;
    itemDone = false;

    auto& job = backupJob;
    if (job.items.empty())
        return nullptr;

    // Every frame is built for the model the updater talks to, read once here
    // on the message thread.
    const uint8_t modelByte = getCurrentModelByte();
    const auto kind = job.items.front();
    const int i = job.counter;
    const int64_t offset = numberingOffset;
    const auto filePrefix = backupFilePrefix();
    const auto& s = job.selection;

    auto request = std::make_unique<SysExRequest> (receiveTimeoutMs);
    int itemRequests = 1; // requests of the item; the item is done when i + 1 reaches it

    if (kind >= receivePresetBankA && kind <= receivePresetBankH)
    {
        const int k = kind - receivePresetBankA;
        buildGetPresetDump (*request, { static_cast<uint32_t> (k), i, 0 }, modelByte);
        fileName = filePrefix + job.baseName + "-bank-" + letterOf (k) + ".syx";
        description = "Bank " + letterOf (k) + ", patch " + juce::String (k * presetsPerBank + offset + i) + " ("
                      + juce::String (i + 1) + " of " + juce::String (presetsPerBank) + ")";
        itemRequests = presetsPerBank;
    }
    else if (kind == receiveSinglePreset)
    {
        const int64_t n = s.presetNumber - offset;
        buildGetPresetDump (*request, { static_cast<uint32_t> (n / presetsPerBank), static_cast<int32_t> (n % presetsPerBank), 1 },
                            modelByte);
        description = "Preset";
    }
    else if (kind == receiveEditBuffer)
    {
        buildGetPresetDump (*request, { static_cast<uint32_t> (PresetDump::editBufferBank), 0, 0 }, modelByte);
        description = "Preset";
    }
    else if (kind == receiveSystem)
    {
        buildGetSystemDump (request->message, modelByte);
        fileName = filePrefix + job.baseName + "-system+gb+pk" + ".syx";
        description = "System + Global Blocks + PK";
    }
    else if (kind == receiveUserCabBank1 || kind == receiveUserCabBank2)
    {
        const int b = kind - 11;
        buildGetCab (*request, static_cast<uint32_t> ((b + 1) * cabSlotsPerBank + i), modelByte);
        fileName = filePrefix + job.baseName + "-user-cab-bank-" + juce::String (b) + ".syx";
        description = "User Cab Bank " + juce::String (b) + ": slot " + juce::String (i + 1) + " of "
                      + juce::String (cabSlotsPerBank);
        itemRequests = cabSlotsPerBank;
    }
    else if (kind == receiveUserCabBankPN)
    {
        buildGetPlenaraCab (*request, pnCabBank, static_cast<uint32_t> (i), modelByte);
        fileName = filePrefix + job.baseName + "-user-cab-bank-pn" + ".syx";
        description = "User Cab Bank PN: slot " + juce::String (i + 1) + " of " + juce::String (pnCabSlots);
        itemRequests = pnCabSlots;
    }
    else if (kind == receiveSingleUserCab)
    {
        const int64_t c = s.cabLocation;
        if (c - pnLocationFirst >= 0 && c - pnLocationFirst < cabSlotsPerBank)
        {
            buildGetPlenaraCab (*request, pnCabBank, static_cast<uint32_t> ((c % cabSlotsPerBank) - 1), modelByte);
            description = "Plenara(tm) User Cab";
        }
        else
        {
            buildGetCab (*request, static_cast<uint32_t> (c - 1), modelByte);
            description = "User Cab";
        }
    }
    else if (kind == receiveNamBank)
    {
        buildGetNamModel (*request, 0, i, modelByte);
        fileName = filePrefix + job.baseName + "-nam-bank" + ".syx";
        description = "NAM Bank: slot " + juce::String (i + 1) + " of " + juce::String (caps.namCapacity);
        itemRequests = caps.namCapacity;
    }
    else // receiveSingleNamModel
    {
        buildGetNamModel (*request, 0, s.namSlot - 1, modelByte);
        description = "NAM Model";
    }

    if (itemRequests > 1)
        progress = static_cast<double> (i + 1) / itemRequests;

    // The files of single items are named by the dialog from the prefix.
    if (fileName.isEmpty())
        prefix = kind == receiveSingleNamModel ? filePrefix + "nam-" : filePrefix;

    if (i + 1 >= itemRequests)
    {
        job.items.pop_front();
        job.counter = 0;
        itemDone = true;
    }
    else
    {
        ++job.counter;
    }
    return request.release();
}
