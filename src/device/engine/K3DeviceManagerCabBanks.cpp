// The unit's cabinet IR banks as the editor knows them: names and sizes of
// the seven banks, the cached name lists (the Scratchpad's in the manager's
// cab name list, the others as Cab definitions of the effect manager), the
// SysEx that writes an IR into a slot, and the export of a user slot.
//
// The Scratchpad list is also written from worker threads (setCabSlot): every
// read or write of one of its entries holds scratchpadLock.
#include "device/engine/K3DeviceManager.h"

#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "model/CabBankKind.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectManager.h"

namespace
{
constexpr int itemIdsPerBank = 1024;
constexpr int32_t unknownKind = 255;
constexpr size_t minimumIrBytes = 2048;

// Item ids of the export job.
constexpr int exportUser1Base = 2048;
constexpr int exportUser2Base = 3072;
constexpr int exportScratchpadBase = 4096;

// Selectors of the user cabinet dump: the scratch pads and the user banks.
constexpr int scratchpadSelector = 1;
constexpr int userBankSelector = 2;

const juce::String emptyName ("<EMPTY>");

juce::String displayName (const juce::String& name)
{
    const auto trimmed = name.trim();
    return trimmed.isEmpty() ? emptyName : trimmed;
}

bool isEmptySlotName (const juce::String& name)
{
    const auto shown = displayName (name);
    return shown == "EMPTY" || shown == emptyName;
}

int32_t kindOfFormatByte (uint8_t formatByte) noexcept
{
    switch (formatByte)
    {
        case DeviceIrFormat::standard: return 0;
        case DeviceIrFormat::hyvona:   return 1;
        case DeviceIrFormat::plenara:  return 2;
        default:                       return unknownKind;
    }
}
}

//==============================================================================
bool K3DeviceManager::isKnownCabBank (int bank)
{
    if (! juce::isPositiveAndBelow (bank, numCabBanks))
        return false;
    return bank != cabBankUser2 || hasExtendedCabBank();
}

ParamDefinition::Ptr K3DeviceManager::findCabBankList (int bank) const
{
    if (effectManager == nullptr || ! juce::isPositiveAndBelow (bank, numCabBanks) || cabBankInfos[bank].listParam == 0)
        return nullptr;
    return effectManager->findParamDefinition (EffectId::firstCab, cabBankInfos[bank].listParam);
}

bool K3DeviceManager::isCabSlotNameCached (int bank, int index) const
{
    if (index < 0)
        return false;
    if (bank == cabBankScratchpad)
    {
        const juce::ScopedLock sl (scratchpadLock);
        return index < cabNames.size();
    }
    const auto list = findCabBankList (bank);
    return list != nullptr && index < list->getValueStringCount();
}

int K3DeviceManager::getWritableSlotCount (int bank) noexcept
{
    switch (bank)
    {
        case cabBankUser1:
        case cabBankUser2:      return 1024;
        case cabBankScratchpad: return 16;
        case cabBankUser3:      return 64;
        default:                return 0;
    }
}

//==============================================================================
bool K3DeviceManager::getCabBankName (int bank, bool shortName, juce::String& out)
{
    if (! isKnownCabBank (bank))
        return false;
    out = shortName ? cabBankInfos[bank].shortName : cabBankInfos[bank].longName;
    return true;
}

bool K3DeviceManager::isWritableCabBank (int bank)
{
    return bank == cabBankUser1 || bank == cabBankScratchpad || bank == cabBankUser3
           || (bank == cabBankUser2 && hasExtendedCabBank());
}

bool K3DeviceManager::isRegularUserCabBank (int bank)
{
    return bank == cabBankUser1 || (bank == cabBankUser2 && hasExtendedCabBank());
}

bool K3DeviceManager::isScratchpadCabBank (int bank)
{
    return bank == cabBankScratchpad;
}

bool K3DeviceManager::isPlenaraCabBank (int bank)
{
    return bank == cabBankUser3;
}

void K3DeviceManager::listUserCabBanks (bool userBanks, bool plenaraBank, bool scratchpad, juce::Array<int32_t>& banks)
{
    if (userBanks)
    {
        banks.add (cabBankUser1);
        if (hasExtendedCabBank())
            banks.add (cabBankUser2);
    }
    if (plenaraBank)
        banks.add (cabBankUser3);
    if (scratchpad)
        banks.add (cabBankScratchpad);
}

bool K3DeviceManager::hasUserCabNameLists()
{
    if (findCabBankList (cabBankUser1) == nullptr)
        return false;
    if (hasExtendedCabBank() && findCabBankList (cabBankUser2) == nullptr)
        return false;
    if (hasUser3CabBank() && findCabBankList (cabBankUser3) == nullptr)
        return false;
    return true;
}

//==============================================================================
bool K3DeviceManager::getCabSlot (int bank, int index, juce::String& name, int32_t& value)
{
    name.clear();
    value = unknownKind;

    if (! isKnownCabBank (bank))
        return false;

    if (bank == cabBankScratchpad)
    {
        const juce::ScopedLock sl (scratchpadLock);
        if (juce::isPositiveAndBelow (index, cabNames.size()))
        {
            const auto& entry = cabNames.getReference (index);
            name = entry.name;
            value = entry.value;
        }
    }
    else if (auto list = findCabBankList (bank))
    {
        value = 0;   // a slot without a number reads as kind 0
        list->getValueString (index, name);
        list->getValueNumber (index, value);
    }

    name = displayName (name);
    return true;
}

int K3DeviceManager::listCabBank (int bank, juce::StringArray& names, juce::Array<int32_t>& values,
                                  juce::Array<int32_t>& itemIds)
{
    if (! isKnownCabBank (bank))
        return 0;

    if (bank == cabBankScratchpad)
    {
        juce::Array<CabNameEntry> entries;
        {
            const juce::ScopedLock sl (scratchpadLock);
            entries = cabNames;
        }
        for (int i = 0; i < entries.size(); ++i)
        {
            names.add (displayName (entries.getReference (i).name));
            values.add (entries.getReference (i).value);
            itemIds.add (cabBankScratchpad * itemIdsPerBank + i);
        }
        return entries.size();
    }

    auto list = findCabBankList (bank);
    if (list == nullptr)
        return 0;

    const auto strings = list->getValueStrings();
    for (int i = 0; i < strings.size(); ++i)
    {
        names.add (displayName (strings[i]));
        itemIds.add (bank * itemIdsPerBank + i);
    }

    const auto numbers = list->getNumbers();
    values.addArray (numbers);
    return numbers.size();
}

void K3DeviceManager::setCabSlot (int bank, int index, const juce::String& name, int32_t value)
{
    const juce::ScopedLock sl (scratchpadLock);

    if (bank == cabBankScratchpad)
    {
        // The entry is replaced in place; the list never grows here.
        if (juce::isPositiveAndBelow (index, cabNames.size()))
        {
            auto& entry = cabNames.getReference (index);
            entry.name = name;
            entry.value = value;
        }
        return;
    }

    if (! isKnownCabBank (bank))
        return;

    if (auto list = findCabBankList (bank))
    {
        list->setValueString (index, name);
        if (list->setValueNumber (index, value))
            list->setChanged (true);
    }
}

int K3DeviceManager::findEmptyCabSlot (int bank, int firstIndex)
{
    if (! isWritableCabBank (bank))
        return -1;

    const int start = juce::jmax (0, firstIndex);

    if (bank == cabBankScratchpad)
    {
        const juce::ScopedLock sl (scratchpadLock);
        for (int i = start; i < cabNames.size(); ++i)
            if (isEmptySlotName (cabNames.getReference (i).name))
                return i;
        return -1;
    }

    auto list = findCabBankList (bank);
    if (list == nullptr)
        return -1;

    juce::String name;
    for (int i = start; list->getValueString (i, name); ++i)
        if (isEmptySlotName (name))
            return i;
    return -1;
}

int32_t K3DeviceManager::normalizeCabKind (int32_t rawKind)
{
    if (! isIdentified())
        return unknownKind;

    if (getReleaseMajor() < 17)
    {
        if ((rawKind & 0x30) != 0)
            return 1;
        return rawKind == 0 ? 0 : unknownKind;
    }

    return rawKind >= 0 && rawKind <= 2 ? rawKind : unknownKind;
}

//==============================================================================
bool K3DeviceManager::buildCabWrite (int bank, int slot, const juce::MemoryBlock& ir, bool updateCachedSlot,
                                     juce::MemoryBlock& out)
{
    const bool highResolution = firmwareVersion.model == DeviceModel::tarqonIII && getReleaseMajor() >= 22;

    if (! isWritableCabBank (bank) || ir.getSize() < minimumIrBytes)
        return false;

    // An index past its bank would address a slot of another bank (User 1's
    // 1024 is User 2's first slot): such a write is refused.
    if (! juce::isPositiveAndBelow (slot, getWritableSlotCount (bank)))
        return false;

    juce::String name;
    readIrName (ir, name);
    uint8_t formatByte = 0;
    readIrMarker (ir, formatByte);
    if (bank == cabBankUser3)
        formatByte = DeviceIrFormat::plenara;

    bool built = false;
    if (highResolution || formatByte == DeviceIrFormat::plenara)
    {
        built = buildHighResCabSysEx (ir, firmwareVersion.model, bank, slot, out);
    }
    else
    {
        // Without the device information the builder takes its default
        // scratch pad base; a zeroed record would put a Scratchpad IR into
        // a User 1 slot.
        const DeviceInfo* info = deviceInfoKnown ? &deviceInfo : nullptr;
        switch (bank)
        {
            case cabBankUser1:
                built = buildUserCabSysEx (ir, userBankSelector, slot, firmwareVersion, info, out);
                break;
            case cabBankUser2:
                if (! hasExtendedCabBank())
                    return false;
                built = buildUserCabSysEx (ir, userBankSelector, itemIdsPerBank + slot, firmwareVersion, info, out);
                break;
            case cabBankScratchpad:
                built = buildUserCabSysEx (ir, scratchpadSelector, slot, firmwareVersion, info, out);
                break;
            default:
                return false;
        }
    }

    if (built && updateCachedSlot)
        setCabSlot (bank, slot, name, kindOfFormatByte (formatByte));

    return built;
}

bool K3DeviceManager::queueExportUserCab (int bank, int slot)
{
    auto& operation = getOperation (OperationId::exportUserCab);
    if (operation.isRunning())
        return false;

    int itemId = 0;
    switch (bank)
    {
        case cabBankUser1:      itemId = exportUser1Base + slot; break;
        case cabBankUser2:      if (! hasExtendedCabBank()) return false;
                                itemId = exportUser2Base + slot; break;
        case cabBankScratchpad: itemId = exportScratchpadBase + slot; break;
        default:                return false;
    }

    // A slot past its bank would read a slot of the next one.
    if (! juce::isPositiveAndBelow (slot, getWritableSlotCount (bank)))
        return false;

    queueOperation (&operation);
    operation.number = itemId;
    return true;
}
