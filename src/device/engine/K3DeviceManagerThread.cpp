#include "device/engine/K3DeviceManagerThread.h"

#include "model/CabBankKind.h"

#include "device/engine/Tier3DeviceManager.h"
#include "device/link/SysExRequest.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectManager.h"
#include "platform/WorkerStop.h"

#include <initializer_list>
#include <utility>

namespace
{
constexpr int cabSlotsPerBank = 1024;
// Longer than a request in flight, which the worker waits out once told to
// exit (queued ones are withdrawn at once).
constexpr int managerStopWaitMs = SysExRequest::defaultTimeoutMs + 2000;

// What a slot reads as when its name cannot be read.
const char* const unknownCabName = "<UNKNOWN>";
constexpr int32_t unknownCabKind = 255;

// "User 2" exists exactly while the device layer counts it among the regular
// user banks (the generation layer counts none).
bool hasUser2Bank (Tier3DeviceManager* manager)
{
    return manager != nullptr && manager->isRegularUserCabBank (cabBankUser2);
}

bool inRanges (int id, std::initializer_list<std::pair<int, int>> ranges) noexcept
{
    for (const auto& [first, last] : ranges)
        if (id >= first && id <= last)
            return true;
    return false;
}
}

K3DeviceManagerThread::~K3DeviceManagerThread()
{
    workerstop::stop (*this, managerStopWaitMs);
}

void K3DeviceManagerThread::run()
{
    DeviceManagerThread::run();
}

bool K3DeviceManagerThread::shouldReadParameter (int blockType, int paramId)
{
    switch (blockType)
    {
        case 1: // Global
            // The groups the unit describes once are read at their first
            // parameter (the effect manager folds the rest onto it).
            return inRanges (paramId, { { 1, 64 },       { 66, 73 },       { 80, 97 },       { 99, 100 },
                                        { 102, 129 },    { 131, 133 },     { 902, 902 },     { 1334, 1334 },
                                        { 3598, 3618 },  { 5995, 5995 },   { 6113, 6113 },   { 6979, 6979 },
                                        { 6985, 6986 },  { 7010, 7010 },   { 7034, 7034 },   { 7058, 7058 },
                                        { 7082, 7082 },  { 7107, 7115 },   { 7498, 7500 },   { 8367, 8463 },
                                        { 8465, 8469 },  { 14649, 14652 }, { 14655, 14656 } });
        case 56: // Foot Controller
            return inRanges (paramId, { { 0, 0 }, { 972, 972 }, { 2237, 2240 }, { 5648, 5651 } });
        case 57: // Preset PK
            return inRanges (paramId, { { 0, 0 }, { 216, 216 }, { 1285, 1332 } });
        default:
            return true;
    }
}

void K3DeviceManagerThread::readCabNames (int bank)
{
    if (bank < 0 || bank >= numCabBanks || (bank == cabBankUser2 && ! hasUser2Bank (deviceManager)))
        return;

    int slots = cabSlotsPerBank;
    if (bank == cabBankLegacy)
        slots = (deviceManager != nullptr && deviceManager->hasLargeLegacyCabBank()) ? 199 : 189;
    else if (bank == cabBankScratchpad)
        slots = 16;
    else if (bank == cabBankUser3)
        slots = 64;

    for (int slot = 0; slot < slots && ! threadShouldExit(); ++slot)
    {
        setStatusText ("Reading cabinet names (" + juce::String (cabBankInfos[bank].longName)
                       + juce::String::formatted (", slot %d)...", slot + 1));

        CabNameEntry entry { unknownCabName, unknownCabKind };

        // The unit gives no kind with an empty slot: it reads as unknown or
        // empty rather than as the kind of another slot.
        juce::MidiMessage message, reply;
        juce::String name;
        uint32_t rawKind = unknownCabKind;
        if (codec.buildGetCabName (message, static_cast<uint32_t> (bank * cabSlotsPerBank + slot))
            && requestReply (message, reply) && codec.readNameReply (reply, name, rawKind) == 0)
        {
            entry.name = name;
            entry.value = name.isEmpty() || deviceManager == nullptr
                              ? unknownCabKind
                              : deviceManager->normalizeCabKind (static_cast<int32_t> (rawKind));
        }

        cabNames.add (entry);
    }
}

void K3DeviceManagerThread::readAllCabNames (bool userBanks, bool scratchpadBank)
{
    const bool withUser3 = deviceManager != nullptr && deviceManager->hasUser3CabBank();
    const bool withUser2 = hasUser2Bank (deviceManager);

    // Reads a bank and makes its names and kinds the bank's cached list.
    const auto refreshList = [this] (int bank, uint16_t listId) {
        cabNames.clearQuick();
        readCabNames (bank);

        if (effectManager == nullptr)
            return;

        if (auto list = effectManager->findParamDefinition (EffectId::firstCab, listId))
        {
            list->clearValueStrings();
            list->clearNumbers();
            list->setChanged (true);
        }
        for (const auto& entry : cabNames)
        {
            effectManager->addParamValueString (EffectId::firstCab, listId, entry.name);
            effectManager->addCabParamValueNumber (EffectId::firstCab, listId, entry.value);
        }
    };

    if (userBanks)
    {
        refreshList (cabBankUser1, cabBankInfos[cabBankUser1].listParam);

        if (withUser2)
        {
            refreshList (cabBankUser2, cabBankInfos[cabBankUser2].listParam);
        }
        else if (effectManager != nullptr)
        {
            if (auto list = effectManager->findParamDefinition (EffectId::firstCab, cabBankInfos[cabBankUser2].listParam))
            {
                list->clearValueStrings();
                list->clearNumbers();
                list->setChanged (true);
            }
        }

        if (withUser3)
            refreshList (cabBankUser3, cabBankInfos[cabBankUser3].listParam);
    }

    if (scratchpadBank)
    {
        cabNames.clearQuick();
        readCabNames (cabBankScratchpad);
    }
}
