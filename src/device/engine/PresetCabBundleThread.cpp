#include "device/engine/PresetCabBundleThread.h"
#include "platform/WorkerStop.h"

#include "base/GlobalConfiguration.h"
#include "device/engine/Tier3DeviceManager.h"
#include "device/link/BlockDumpMessages.h"
#include "device/link/CabDumpMessages.h"
#include "device/link/MidiProcessing.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExRequest.h"
#include "irnam/ir/IrConverter.h"
#include "irnam/nam/NamSysExMessages.h"
#include "model/CabBankKind.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectManager.h"
#include "device/link/SmallReplies.h"

#include <cstring>

namespace cabbundlethread
{
constexpr int gridCells = 84;
constexpr int maxChannels = 4;
constexpr int irPlayerSlots = 2;
constexpr int setValueCommand = 9;
constexpr int namBank = 0;
constexpr int namRecordBytes = 272;
constexpr int cabBankKindPlenara = 6;
constexpr int unbankedNameParam = 85;   // Cab: parameter 85 + slot names an unbanked cabinet
constexpr int cabAddressingParam = 31;  // Cab: the channel's base parameter
constexpr int irPlayerBase = 11;        // IR Player: the channel's base parameter
constexpr int slotsPerBank = 1024;      // the name query numbers a slot bank x 1024 + slot
const char* const emptyName = "<EMPTY>";

// The slots of a bank that a location may name.
int bankSlots (int bank) noexcept
{
    switch (bank)
    {
        case cabBankLegacy:     return 199;
        case cabBankScratchpad: return 16;
        case cabBankUser3:      return 64;
        default:                return 1024;
    }
}

juce::String channelLetter (int channel)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + channel));
}

juce::String quoted (const juce::String& name)
{
    return "\"" + name + "\"";
}

bool isBlankName (const juce::String& name)
{
    const auto trimmed = name.trim();
    return trimmed.isEmpty() || trimmed == emptyName || trimmed == "EMPTY";
}
} // namespace cabbundlethread


//==============================================================================
PresetCabBundleThread::PresetCabBundleThread (const FirmwareVersion& unit, Tier3DeviceManager* owner)
    : PresetBundleThread (unit, "PresetCabBundleThread")
{
    // The cabinet names, NAM models and conversions are those of the
    // manager whose operation runs the thread.
    if (owner != nullptr)
        deviceManager = owner;

    // Taken here, on the message thread: the settings are not locked.
    if (settings != nullptr)
    {
        irProcessingMode = settings->irProcessingMode;
        irOutputFormat = settings->irOutputFormat;
    }
}

PresetCabBundleThread::~PresetCabBundleThread()
{
    workerstop::stop (*this, Tier3DeviceManager::bundleThreadStopWaitMs);
}

int PresetCabBundleThread::cabSlotsForModel (int model) noexcept
{
    switch (model)
    {
        case DeviceModel::tarqonIII: return 4;
        case 8:
        case DeviceModel::nelvar:
        case DeviceModel::nelmax:
        case DeviceModel::pavrix:    return 2;
        default:                     return 0;
    }
}

juce::StringArray PresetCabBundleThread::getStatusHistory() const
{
    const juce::ScopedLock sl (historyLock);
    return history;
}

void PresetCabBundleThread::publish (const juce::String& text)
{
    setStatusText (text);
    const juce::ScopedLock sl (historyLock);
    history.add (text);
}

void PresetCabBundleThread::fail (const juce::String& text)
{
    publish (text);
    const juce::String prefix ("Preset Bundle: ");
    noteFailure (text.startsWith (prefix) ? text.substring (prefix.length()) : text);
    markFailed();
}

int32_t PresetCabBundleThread::BlockValues::valueAt (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) words.size()) ? words[(size_t) index] : -1;
}

int PresetCabBundleThread::blockTypeOf (uint16_t effectId) const noexcept
{
    switch (device.model)
    {
        case DeviceModel::nelvar: return getBlockTypeOfEffectModel17 (effectId);
        case DeviceModel::nelmax: return getBlockTypeOfEffectModel18 (effectId);
        case DeviceModel::pavrix: return getBlockTypeOfEffectModel20 (effectId);
        case DeviceModel::brevan: return getBlockTypeOfEffectModel21 (effectId);
        default:                  return getBlockTypeOfEffect (effectId);
    }
}

void PresetCabBundleThread::run()
{
    {
        const juce::ScopedLock sl (historyLock);
        history.clear();
    }
    skipped.clear();
    leftOut.clear();
    clearOutcome();

    if (transport == nullptr || deviceManager == nullptr)
    {
        fail ("Preset Bundle: no unit to transfer with");
        return;
    }

    if (exportMode)
        runExport();
    else
        runImport();

    // What the job went without is told with its outcome, not only in a
    // status line that the next one replaces.
    for (const auto& item : exportMode ? leftOut : skipped)
        noteLeftOut (item);
}

//==============================================================================
// Export.

void PresetCabBundleThread::runExport()
{
    publish ("Preset Bundle: initializing");
    leftOut.clear();
    extendedAddressing = deviceManager->usesHighResCabTransfer();

    if (! readPresetState (true))
    {
        fail ("Preset Bundle: Unable to read the current preset");
        return;
    }

    publish ("Preset Bundle: Reading current preset data");
    if (! readPresetDump())
        return;

    for (int cell = 0; cell < cabbundlethread::gridCells; ++cell)
    {
        if (threadShouldExit())
        {
            fail ("Preset Bundle: stopped");
            return;
        }

        GridCell gridCell;
        {
            const juce::ScopedLock sl (stateLock);
            gridCell = presetState.getCell (cell);
        }
        const auto effectId = gridCell.blockId;
        if (effectId == 0)
            continue;

        const int type = blockTypeOf (effectId);
        if (type != BlockType::cab && type != BlockType::irPlayer && type != BlockType::namPlayer)
            continue;

        BlockValues block;
        if (! readBlock (effectId, type, block))
            return;

        const char* what = type == BlockType::cab ? "Cab" : type == BlockType::irPlayer ? "IR Player" : "NAM Player";
        for (int channel = 0; channel < juce::jmin (block.channelCount, cabbundlethread::maxChannels); ++channel)
        {
            publish (juce::String ("Preset Bundle: Read ") + what + " channel " + cabbundlethread::channelLetter (channel));

            if (type == BlockType::namPlayer)
            {
                if (! readNamSlot (block, channel))
                    return;
                continue;
            }

            const int slots = type == BlockType::cab ? cabSlotsForModel (device.model)
                                                     : juce::jmin (cabbundlethread::irPlayerSlots, cabSlotsForModel (device.model));
            for (int slot = 0; slot < slots; ++slot)
            {
                if (threadShouldExit())
                {
                    fail ("Preset Bundle: stopped");
                    return;
                }
                if (! readCabSlot (block, channel, slot, extendedAddressing))
                    return;
            }
        }
    }

    if (! leftOut.isEmpty())
        publish ("Preset Bundle: left out " + leftOut.joinIntoString (", "));
}

juce::String PresetCabBundleThread::cabSlotLabel (int bank, int number)
{
    juce::String bankName;
    if (! deviceManager->getCabBankName (bank, false, bankName))
        bankName = "bank " + juce::String (bank + 1);
    return bankName + " slot " + juce::String (number + 1);
}

bool PresetCabBundleThread::readDump (SysExRequest& request, juce::MemoryBlock& replies)
{
    // A refusal in place of the dump is no data to keep.
    const auto taken = [] (const SysExRequest& answered) {
        StatusReply refused;
        return answered.getNumReplies() > 0 && ! isRefusedRequest (answered, refused);
    };
    if (! roundTrips.readDump (request, taken))
        return false;
    replies.reset();
    request.appendReplyBytes (replies);
    return ! replies.isEmpty();
}

bool PresetCabBundleThread::readPresetDump()
{
    OwnedSysExRequest request (new SysExRequest (dumpTimeoutMs));
    PresetLocation current;
    current.bank = PresetDump::editBufferBank;
    if (! buildGetPresetDump (*request, current, device.model))
    {
        fail ("Preset Bundle: Unable to read the current preset data");
        return false;
    }

    juce::MemoryBlock replies;
    if (! readDump (*request, replies))
    {
        fail ("Preset Bundle: Unable to read the current preset data");
        return false;
    }

    // A dump that does not reassemble would make a bundle whose preset no
    // unit takes: the export ends as failed.
    PresetImage image;
    if (! parsePresetDump (*request, image))
    {
        fail ("Preset Bundle: The current preset data could not be reassembled");
        return false;
    }

    juce::String name;
    {
        const juce::ScopedLock sl (stateLock);
        bundle.preset.location = (uint32_t) juce::jmax (0, presetState.getPresetNumber());
        name = presetState.getPresetName().toText().trim();
    }
    bundle.preset.name = name;
    bundle.preset.file = PresetBundle::makeEntryName ({}, name, {});
    bundle.preset.data = replies;
    return true;
}

bool PresetCabBundleThread::readBlock (uint16_t effectId, int blockType, BlockValues& out)
{
    BlockStatus record;
    if (! readBlockRecord (effectId, record))
    {
        fail ("Preset Bundle: Unable to read block " + juce::String (effectId));
        return false;
    }

    BlockDump dump;
    if (! readBlockData (effectId, dump, nullptr))
    {
        fail ("Preset Bundle: Unable to read the parameters of block " + juce::String (effectId));
        return false;
    }

    out.effectId = effectId;
    out.blockType = blockType;
    out.channelCount = record.getChannelCount();
    out.stride = record.getParamCount();
    out.words = std::move (dump.words);
    return true;
}

juce::StringArray PresetCabBundleThread::takenFiles (bool cabinets) const
{
    juce::StringArray files;
    if (cabinets)
    {
        for (const auto* item : bundle.cabItems)
            if (item != nullptr && item->file.isNotEmpty())
                files.add (item->file);
    }
    else
    {
        for (const auto* item : bundle.namItems)
            if (item != nullptr && item->file.isNotEmpty())
                files.add (item->file);
    }
    return files;
}

bool PresetCabBundleThread::readCabSlot (const BlockValues& block, int channel, int slot, bool extended)
{
    bool banked = true;
    int bankParam = 0, numberParam = 0, valueParam = -1;

    if (block.blockType == BlockType::cab)
    {
        const int b = cabbundlethread::cabAddressingParam + channel * block.stride;
        banked = ! (extended && block.valueAt (b) != 0);
        bankParam = b - 31 + slot;
        numberParam = banked ? b - 27 + slot : b + 54 + slot;
        valueParam = b - 7 + slot;
    }
    else
    {
        const int u = cabbundlethread::irPlayerBase + channel * block.stride;
        bankParam = slot == 0 ? u - 11 : u;
        numberParam = slot == 0 ? u - 10 : u + 1;
    }

    const int bank = banked ? block.valueAt (bankParam) : -1;
    const int number = block.valueAt (numberParam);
    const auto slotValue = valueParam >= 0 ? (uint32_t) juce::jmax (0, block.valueAt (valueParam)) : 0u;
    if (number < 0 || (banked && bank < 0))
        return true;

    juce::String name;
    const bool userSlot = banked && isUserBank (bank);
    if (banked)
    {
        int32_t kind = 0;
        if (! deviceManager->getCabSlot (bank, number, name, kind))
            return true;

        // A user slot whose name the editor has not read is asked of the
        // unit: an IR the preset uses is never left out for want of a name.
        if (userSlot && cabbundlethread::isBlankName (name) && ! deviceManager->isCabSlotNameCached (bank, number))
        {
            juce::MidiMessage message, reply;
            juce::String unitName;
            uint32_t rawKind = 0;
            if (! codec.buildGetCabName (message, (uint32_t) (bank * cabbundlethread::slotsPerBank + number))
                || ! requestReply (message, reply) || codec.readNameReply (reply, unitName, rawKind) != 0)
            {
                fail ("Preset Bundle: Unable to read the name of the cabinet in " + cabSlotLabel (bank, number));
                return false;
            }
            name = unitName;
        }
    }
    else if (effectManager != nullptr)
    {
        if (auto list = effectManager->findParamDefinition (EffectId::firstCab, (uint16_t) (cabbundlethread::unbankedNameParam + slot)))
            list->getValueString (number, name);
    }
    // A slot the editor knows as empty holds nothing to carry; a user slot
    // the preset uses is named among the items left out.
    name = name.trim();
    if (cabbundlethread::isBlankName (name))
    {
        if (userSlot)
            leftOut.addIfNotAlreadyThere (cabSlotLabel (bank, number) + " (empty on the unit)");
        return true;
    }

    for (const auto* earlier : bundle.cabItems)
    {
        if (earlier != nullptr && earlier->bank == bank && earlier->number == number)
        {
            auto* copy = new BundleItem (*earlier);
            copy->cabId = block.effectId;
            copy->channel = channel;
            copy->slotIndex = slot;
            copy->slotValue = slotValue;
            copy->duplicate = 1;
            bundle.cabItems.add (copy);
            return true;
        }
    }

    auto item = std::make_unique<BundleItem>();
    item->cabId = block.effectId;
    item->channel = channel;
    item->slotIndex = slot;
    item->bank = bank;
    item->number = number;
    item->slotValue = slotValue;
    item->name = name;

    if (userSlot)
    {
        item->file = PresetBundle::makeEntryName ("cabs/", name, takenFiles (true));

        OwnedSysExRequest request (new SysExRequest (dumpTimeoutMs));
        const bool built = bank == cabbundlethread::cabBankKindPlenara
                               ? buildGetPlenaraCab (*request, (uint32_t) bank, (uint32_t) number, device.model)
                               : buildGetCab (*request, (uint32_t) getCabBankItemId (bank, number), device.model);
        if (! built || ! readDump (*request, item->data))
        {
            fail ("Preset Bundle: Unable to read the cabinet " + cabbundlethread::quoted (name));
            return false;
        }
        // A dump that arrived but does not parse, or whose checksum does
        // not hold, would make a bundle that no unit takes back.
        ConvertedIr ir;
        bool hyvona = false;
        if (! readCabIr (item->data, ir, hyvona))
        {
            fail ("Preset Bundle: The cabinet " + cabbundlethread::quoted (name)
                  + " read from the unit is damaged (its data does not check out)");
            return false;
        }
    }

    bundle.cabItems.add (item.release());
    return true;
}

bool PresetCabBundleThread::readNamSlot (const BlockValues& block, int channel)
{
    const int slot = block.valueAt (channel * block.stride);
    // A slot past the unit's capacity holds no stored model. While the
    // capacity is unknown (the unit did not give its device information),
    // the slot is read: a model the preset plays is carried, or named as
    // left out when it cannot be read.
    const bool capacityKnown = deviceManager->isFirmwareKnown() && deviceManager->isDeviceInfoKnown();
    if (slot < 0 || (capacityKnown && slot >= deviceManager->getNamModelSlotCount()))
        return true;

    for (const auto* earlier : bundle.namItems)
    {
        if (earlier != nullptr && earlier->slot == slot)
        {
            auto* copy = new BundleNamItem (*earlier);
            copy->namId = block.effectId;
            copy->channel = channel;
            copy->duplicate = 1;
            bundle.namItems.add (copy);
            return true;
        }
    }

    // The slot as the user knows it, for the slots the editor has no name of.
    const auto slotLabel = "NAM slot " + juce::String (slot + 1);

    // A slot the editor's list names as empty holds nothing to carry. One
    // the list does not hold (it was not read) is asked of the unit: a model
    // the preset plays is never left out for want of its name.
    NamModelInfo info;
    juce::String name;
    if (deviceManager->getNamModelInfo (slot, info))
    {
        name = getNamModelName (info).trim();
        if (cabbundlethread::isBlankName (name))
            return true;
    }

    const auto what = name.isNotEmpty() ? "the NAM model " + cabbundlethread::quoted (name) : "the NAM model in " + slotLabel;
    OwnedSysExRequest request (new SysExRequest (dumpTimeoutMs));
    juce::MemoryBlock replies;
    if (! buildGetNamModel (*request, cabbundlethread::namBank, slot, device.model) || ! readDump (*request, replies))
    {
        fail ("Preset Bundle: Unable to read " + what);
        return false;
    }

    // A dump that does not parse would make a bundle that no unit takes
    // back; one whose record is blank is a slot the unit holds nothing in.
    auto record = std::make_unique<NamModelRecord>();
    juce::String recordName;
    if (! readNamSysEx (replies, *record, nullptr, nullptr) || ! getNamSysExName (replies, recordName))
    {
        fail ("Preset Bundle: " + what.substring (0, 1).toUpperCase() + what.substring (1)
              + " read from the unit is damaged (its data does not check out)");
        return false;
    }
    // A blank record is a slot the unit holds nothing in: a model the list
    // named there is no longer on the unit, and is named as left out.
    if (cabbundlethread::isBlankName (recordName))
    {
        if (name.isNotEmpty())
            leftOut.addIfNotAlreadyThere (cabbundlethread::quoted (name) + " in " + slotLabel + " (empty on the unit)");
        return true;
    }
    if (name.isEmpty())
        name = recordName.trim();

    auto* item = new BundleNamItem();
    item->namId = block.effectId;
    item->channel = channel;
    item->slot = slot;
    item->name = name;
    item->data = replies;
    item->file = PresetBundle::makeEntryName ("nam/", name, takenFiles (false));
    bundle.namItems.add (item);
    return true;
}

//==============================================================================
// Import.

bool PresetCabBundleThread::isUserBank (int bank)
{
    juce::Array<int32_t> banks;
    deviceManager->listUserCabBanks (true, deviceManager->hasUser3CabBank(), false, banks);
    return banks.contains (bank);
}

int PresetCabBundleThread::cabBankSize (int bank)
{
    juce::String bankName;
    if (! deviceManager->getCabBankName (bank, false, bankName))
        return 0;
    return cabbundlethread::bankSlots (bank);
}

bool PresetCabBundleThread::isCabItemWritable (const BundleItem& item, juce::String& why)
{
    const auto id = item.cabId;
    const int type = id <= 0xFFFF ? blockTypeOf ((uint16_t) id) : 0;
    const int slots = type == BlockType::cab        ? cabSlotsForModel (device.model)
                      : type == BlockType::irPlayer ? juce::jmin (cabbundlethread::irPlayerSlots, cabSlotsForModel (device.model))
                                                    : 0;

    if ((type != BlockType::cab && type != BlockType::irPlayer))
        why = "block " + juce::String (id) + " is no Cab or IR Player block";
    else if (! juce::isPositiveAndBelow (item.channel, cabbundlethread::maxChannels))
        why = "channel " + juce::String (item.channel);
    else if (! juce::isPositiveAndBelow (item.slotIndex, slots))
        why = "slot " + juce::String (item.slotIndex);
    else if (cabBankSize (item.bank) <= 0)
        why = "bank " + juce::String (item.bank);
    else if (! juce::isPositiveAndBelow (item.number, cabBankSize (item.bank)))
        why = "number " + juce::String (item.number);
    else
        return true;
    return false;
}

bool PresetCabBundleThread::isNamItemWritable (const BundleNamItem& item, juce::String& why)
{
    const auto id = item.namId;
    const int type = id <= 0xFFFF ? blockTypeOf ((uint16_t) id) : 0;

    if (type != BlockType::namPlayer)
        why = "block " + juce::String (id) + " is no NAM Player block";
    else if (! juce::isPositiveAndBelow (item.channel, cabbundlethread::maxChannels))
        why = "channel " + juce::String (item.channel);
    else if (! juce::isPositiveAndBelow (item.slot, deviceManager->getNamModelSlotCount()))
        why = "NAM slot " + juce::String (item.slot);
    else
        return true;
    return false;
}

void PresetCabBundleThread::runImport()
{
    importNamModels();
    if (threadShouldExit())
    {
        fail ("Preset Bundle: stopped");
        return;
    }

    bool presetWritten = true;
    if (bundle.importPreset != 0)
    {
        presetWritten = importPreset() && updateCabinetLocations() && updateNamLocations();
        if (threadShouldExit())
        {
            fail ("Preset Bundle: stopped");
            return;
        }
        if (presetWritten && ! storePreset ((int32_t) bundle.preset.location))
        {
            fail ("Preset Bundle: Unable to store preset " + juce::String ((int) bundle.preset.location + presetNumberOffset));
            presetWritten = false;
        }
    }

    // The IRs go to the unit even when the preset could not be written: they
    // are the user's cabinets, whatever preset plays them.
    importIrs();

    if (! skipped.isEmpty())
        publish ("Preset Bundle: skipped " + skipped.joinIntoString (", "));
}

void PresetCabBundleThread::importNamModels()
{
    juce::Array<int> slotsDone;
    juce::StringArray filesDone;

    for (const auto* item : bundle.namItems)
    {
        if (threadShouldExit())
            return;
        if (item == nullptr || item->importItem == 0)
            continue;

        // The same model on the same slot goes once.
        const int index = slotsDone.indexOf (item->slot);
        if (index >= 0 && filesDone[index] == item->file)
            continue;

        juce::String why;
        if (! isNamItemWritable (*item, why))
        {
            skipped.add (cabbundlethread::quoted (item->name) + " (" + why + ")");
            continue;
        }
        slotsDone.add (item->slot);
        filesDone.add (item->file);

        publish ("Writing NAM model " + cabbundlethread::quoted (item->name));
        juce::MemoryBlock transfer;
        if (! retargetNamSysEx (item->data, cabbundlethread::namBank, item->slot, device.model, transfer) || ! waitForTransfer (transfer))
        {
            // A model that did not arrive leaves the rest to go on.
            fail ("Preset Bundle: Unable to write the NAM model " + cabbundlethread::quoted (item->name));
            continue;
        }

        // The unit's record of the slot replaces the editor's.
        juce::MidiMessage message, reply;
        juce::MemoryBlock payload;
        if (codec.buildGetNamModelInfo (message, (uint32_t) item->slot) && requestReply (message, reply)
            && codec.readPayload (reply, payload) == 0 && payload.getSize() == (size_t) cabbundlethread::namRecordBytes)
        {
            NamModelInfo info;
            std::memcpy (&info, payload.getData(), sizeof (info));
            deviceManager->setNamModelInfo (item->slot, info);
        }
    }
}

bool PresetCabBundleThread::importPreset()
{
    const auto location = bundle.preset.location;
    DeviceInfo info;
    const auto* knownInfo = deviceManager->getDeviceInfo (info) ? &info : nullptr;
    const auto presets = presetCountForModel (device, knownInfo);
    if (location >= presets)
    {
        fail ("Preset Bundle: preset location " + juce::String ((int64_t) location + presetNumberOffset)
              + " is not on this unit");
        return false;
    }

    publish ("Writing preset " + juce::String ((int) location + presetNumberOffset));

    juce::MemoryBlock dump (bundle.preset.data);
    if (! deviceManager->convertPresetForDevice (dump))
    {
        fail ("Preset Bundle: The preset cannot be converted for this unit");
        return false;
    }
    if (! deviceManager->rewritePresetDumpHeader (PresetDump::editBufferBank, PresetDump::editBufferBank, dump))
    {
        fail ("Preset Bundle: The preset data cannot be read");
        return false;
    }
    if (! changePreset ((int32_t) location))
    {
        fail ("Preset Bundle: Unable to select preset " + juce::String ((int) location + presetNumberOffset));
        return false;
    }
    if (! waitForTransfer (dump))
    {
        fail ("Preset Bundle: Unable to write preset " + juce::String ((int) location + presetNumberOffset));
        return false;
    }
    return true;
}

bool PresetCabBundleThread::updateCabinetLocations()
{
    publish ("Updating the preset's cabinet locations...");

    for (const auto* item : bundle.cabItems)
    {
        if (threadShouldExit())
            return false;
        if (item == nullptr || item->importItem == 0)
            continue;

        juce::String why;
        if (! isCabItemWritable (*item, why))
        {
            skipped.add (cabbundlethread::quoted (item->name) + " (" + why + ")");
            continue;
        }

        const auto id = (uint16_t) item->cabId;
        const bool cab = blockTypeOf (id) == BlockType::cab;
        int bankParam = item->slotIndex, numberParam = item->slotIndex + 4;
        if (! cab)
        {
            bankParam = item->slotIndex == 0 ? 0 : 11;
            numberParam = bankParam + 1;
        }

        int32_t previous = 0;
        const bool ok = getBlockChannel (id, previous) && setBlockChannel (id, item->channel)
                        && sendAndWait (id, (uint16_t) bankParam, cabbundlethread::setValueCommand, (float) item->bank)
                        && sendAndWait (id, (uint16_t) numberParam, cabbundlethread::setValueCommand, (float) item->number)
                        && setBlockChannel (id, previous);
        if (! ok)
        {
            fail ("Preset Bundle: Unable to set the cabinet of block " + juce::String (id));
            return false;
        }
    }
    return true;
}

bool PresetCabBundleThread::updateNamLocations()
{
    publish ("Updating the preset's NAM model locations...");

    for (const auto* item : bundle.namItems)
    {
        if (threadShouldExit())
            return false;
        if (item == nullptr || item->importItem == 0)
            continue;

        juce::String why;
        if (! isNamItemWritable (*item, why))
            continue;   // named once already by the model stage

        const auto id = (uint16_t) item->namId;
        int32_t previous = 0;
        const bool ok = getBlockChannel (id, previous) && setBlockChannel (id, item->channel)
                        && sendAndWait (id, 0, cabbundlethread::setValueCommand, (float) item->slot) && setBlockChannel (id, previous);
        if (! ok)
        {
            fail ("Preset Bundle: Unable to set the NAM model of block " + juce::String (id));
            return false;
        }
    }
    return true;
}

bool PresetCabBundleThread::readCabIr (const juce::MemoryBlock& dump, ConvertedIr& ir, bool& hyvona)
{
    if (irConverter == nullptr)
    {
        irConverter = std::make_unique<IrConverter>();
        irConverter->initTables();
    }
    ir = ConvertedIr();
    ir.sourceType = ConvertedIr::sysExSource;
    irConverter->readCabSysEx (dump, ir);
    hyvona = ! ir.ok && ir.errorCode == ConvertedIr::errorHyvonaDump;
    return ir.ok || hyvona;
}

void PresetCabBundleThread::importIrs()
{

    for (const auto* item : bundle.cabItems)
    {
        if (threadShouldExit())
            return;
        if (item == nullptr || item->importItem == 0 || item->data.isEmpty())
            continue;

        // Named once, whichever stages ran: the location stage names them
        // too when the preset is imported.
        juce::String why;
        if (! isCabItemWritable (*item, why))
        {
            skipped.addIfNotAlreadyThere (cabbundlethread::quoted (item->name) + " (" + why + ")");
            continue;
        }

        // An empty slot's item carries no IR to write.
        if (! isUserBank (item->bank) || cabbundlethread::isBlankName (item->name))
            continue;

        publish ("Writing IR " + cabbundlethread::quoted (item->name));

        // An enciphered Hyvona dump cannot be read, only passed on as it is:
        // a standard bank takes it, the Plenara bank's longer IRs do not.
        ConvertedIr ir;
        bool hyvona = false;
        if (! readCabIr (item->data, ir, hyvona))
        {
            fail ("Preset Bundle: The IR " + cabbundlethread::quoted (item->name) + " cannot be read");
            continue;
        }
        if (hyvona && item->bank == cabbundlethread::cabBankKindPlenara)
        {
            fail ("Preset Bundle: The IR " + cabbundlethread::quoted (item->name)
                  + " is a Hyvona IR, which the Plenara bank does not take");
            continue;
        }

        int mode = irProcessingMode, format = irOutputFormat;
        if (item->bank == cabbundlethread::cabBankKindPlenara)
        {
            format = IrConverter::formatPlenara;
            if (mode == IrConverter::modeMinimumPhase)
                mode = IrConverter::modeAutoTrim;
        }

        juce::MemoryBlock deviceIr, transfer;
        if (! irConverter->buildDeviceIr (ir, mode, format, deviceIr)
            || ! deviceManager->buildCabWrite (item->bank, item->number, deviceIr, true, transfer)
            || ! waitForTransfer (transfer))
        {
            fail ("Preset Bundle: Unable to write the IR " + cabbundlethread::quoted (item->name));
            continue;
        }
    }
}
