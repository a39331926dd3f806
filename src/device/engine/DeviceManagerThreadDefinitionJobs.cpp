#include "device/engine/DeviceManagerThread.h"

#include "device/engine/Tier3DeviceManager.h"
#include "library/BlockLibraryLoader.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectManager.h"

#include <cmath>

// The worker's bulk reads and writes: every parameter definition with its
// value strings and the factory cabinet names, one definition, the names of
// all presets, the block library from disk, and the upload of a data image
// into a slot of the unit.
namespace
{
constexpr uint16_t presetNameListParam = 0xFFFF;

constexpr size_t transferImageSize = 8192;
constexpr size_t transferPieceSize = 1024;
constexpr int transferPieces = static_cast<int> (transferImageSize / transferPieceSize);
constexpr int transferSlotLimit = 6144;

// The banks whose names belong to the definitions, and the Cab lists that
// hold them.
struct FactoryCabList
{
    int bank;
    uint16_t listId;
};
constexpr FactoryCabList factoryCabLists[] = { { 0, 0xFFF0 }, { 1, 0xFFF1 }, { 4, 0xFFF2 } };

juce::String typeDisplayName (int blockType)
{
    juce::String name;
    getBlockTypeDisplayName (blockType, name);
    return name;
}

int typeParamCount (int blockType)
{
    const auto* info = getBlockTypeInfo (blockType);
    return info != nullptr ? info->paramCount : 0;
}

// The string indexes of a definition: its truncated minimum to its
// truncated maximum; empty when the range is reversed or not finite.
bool stringIndexRange (const ParamDefinition& definition, int& first, int& last)
{
    const auto lo = definition.getMinimum();
    const auto hi = definition.getMaximum();
    if (! std::isfinite (lo) || ! std::isfinite (hi))
        return false;
    // Far beyond any string list the unit keeps; stops a corrupt range from
    // asking for billions of strings.
    constexpr float limit = 65535.0f;
    first = static_cast<int> (juce::jlimit (-limit, limit, lo));
    last = static_cast<int> (juce::jlimit (-limit, limit, hi));
    return last >= first;
}
}

//==============================================================================
// Inputs and results of these jobs.

void DeviceManagerThread::setBlockLibraryLoader (BlockLibraryLoader* loader)
{
    if (! isThreadRunning())
        libraryLoader = loader;
}

void DeviceManagerThread::setTransferData (const juce::MemoryBlock& data)
{
    if (! isThreadRunning())
        transferData = data;
}

void DeviceManagerThread::getPresetNames (juce::StringArray& out) const
{
    if (! isThreadRunning())
        out = presetNames;
}

//==============================================================================
// 2
void DeviceManagerThread::jobReadAllParamDefinitions()
{
    if (effectManager == nullptr)
    {
        markFailed();
        return;
    }

    // The definitions in use are kept until the reading is whole: one with
    // reads missing is not taken for a new set.
    juce::MemoryOutputStream inUse;
    const bool hadDefinitions = effectManager->hasDefinitions();
    if (hadDefinitions)
        effectManager->writeDefinitionCache (inUse);

    effectManager->clearBlockTypeDefinitions();

    // Definitions of the first instance of every block type.
    for (int type = 1; type <= BlockType::last && ! threadShouldExit(); ++type)
    {
        const int effectId = getFirstEffectIdOfType (type);
        if (effectId < 0)
            continue;

        setStatusText ("Reading Block Definition for " + typeDisplayName (type));

        int count = 0;
        if (effectId == EffectId::footController)
        {
            count = typeParamCount (type);
        }
        else
        {
            BlockStatus record;
            if (readBlockRecord (static_cast<uint16_t> (effectId), record))
                count = record.getParamCount();
        }

        for (int paramId = 0; paramId < count && ! threadShouldExit(); ++paramId)
        {
            if (! shouldReadParameter (type, paramId))
                continue;

            juce::MidiMessage message, reply;
            if (codec.buildGetParamInfo (message, static_cast<uint32_t> (effectId), static_cast<uint32_t> (paramId))
                && requestReply (message, reply))
                storeParamInfoReply (reply);
        }
    }

    // Value strings of the list parameters.
    for (int type = 1; type <= BlockType::last && ! threadShouldExit(); ++type)
    {
        const int effectId = getFirstEffectIdOfType (type);
        if (effectId < 0)
            continue;

        setStatusText ("Reading Block Definition Strings for " + typeDisplayName (type));

        const int effectType = getBlockTypeOfEffect (static_cast<uint16_t> (effectId));
        const int count = effectType > 0 && effectType <= BlockType::last ? typeParamCount (effectType) : 0;

        for (int paramId = 0; paramId < count && ! threadShouldExit(); ++paramId)
        {
            if (! shouldReadParameter (type, paramId))
                continue;

            const auto definition = effectManager->findParamDefinition (static_cast<uint16_t> (effectId),
                                                                        static_cast<uint16_t> (paramId));
            if (definition == nullptr)
                continue;

            const int kind = definition->getDisplayKind();
            int first = 0, last = -1;
            if ((kind != 1 && kind != 2 && kind != 10 && kind != 11 && kind != 12)
                || (definition->getFlags() & ParamDefinition::markedFlag) == 0
                || ! stringIndexRange (*definition, first, last))
                continue;

            for (int index = first; index <= last && ! threadShouldExit(); ++index)
            {
                juce::MidiMessage message, reply;
                if (codec.buildGetBlockString (message, static_cast<uint32_t> (effectId),
                                               static_cast<uint32_t> (paramId), static_cast<uint32_t> (index))
                    && requestReply (message, reply))
                    storeBlockStringReply (reply);
            }
        }
    }

    // The names of the factory and legacy cabinets.
    if (! threadShouldExit())
    {
        for (const auto& list : factoryCabLists)
        {
            cabNames.clearQuick();
            readCabNames (list.bank);
            for (const auto& entry : cabNames)
            {
                effectManager->addParamValueString (EffectId::firstCab, list.listId, entry.name);
                effectManager->addCabParamValueNumber (EffectId::firstCab, list.listId, entry.value);
            }
        }
    }

    // An incomplete reading (stopped, or a read refused or unanswered) must
    // not be taken for a new set of definitions: those in use come back.
    if (threadShouldExit() || roundTrips.getReadsFailed() > 0)
    {
        const bool stopped = threadShouldExit();
        if (hadDefinitions)
            effectManager->readDefinitionCache (inUse.getData(), inUse.getDataSize());
        else
            effectManager->clearBlockTypeDefinitions();
        effectManager->clearChangedFlags();
        if (stopped)
            markFailed();
        else
            markFailed (roundTrips.failureText ("Reading the block definitions",
                                                hadDefinitions ? "The definitions in use were kept."
                                                               : "No definitions were taken."));
    }
}

// 3
void DeviceManagerThread::jobReadParamDefinition()
{
    if (effectManager == nullptr)
    {
        markFailed();
        return;
    }

    const auto effectId = static_cast<uint16_t> (static_cast<uint32_t> (argument) & 0xFFFF);
    const auto paramId = static_cast<uint16_t> (static_cast<uint32_t> (argument) >> 16);

    if (auto definition = effectManager->findParamDefinition (effectId, paramId))
    {
        definition->clearNumbers();
        definition->clearValueStrings();
        definition->setChanged (true);
    }

    setStatusText ({});

    if (! threadShouldExit())
    {
        juce::MidiMessage message, reply;
        if (codec.buildGetParamInfo (message, effectId, paramId) && requestReply (message, reply))
            storeParamInfoReply (reply);
    }

    if (! threadShouldExit())
    {
        const auto definition = effectManager->findParamDefinition (effectId, paramId);
        const int kind = definition != nullptr ? definition->getDisplayKind() : 0;
        int first = 0, last = -1;
        if (definition != nullptr && (kind == 1 || kind == 10 || kind == 11 || kind == 12)
            && (definition->getFlags() & ParamDefinition::markedFlag) != 0
            && stringIndexRange (*definition, first, last))
        {
            for (int index = first; index <= last && ! threadShouldExit(); ++index)
            {
                juce::MidiMessage message, reply;
                if (codec.buildGetBlockString (message, effectId, paramId, static_cast<uint32_t> (index))
                    && requestReply (message, reply))
                    storeBlockStringReply (reply);
            }
        }
    }

    if (threadShouldExit())
        markFailed();
}

// 4
void DeviceManagerThread::jobReadPresetNames()
{
    presetNames.clearQuick();

    DeviceInfo info;
    const bool haveInfo = deviceManager != nullptr && deviceManager->getDeviceInfo (info);
    const auto total = static_cast<int> (presetCountForModel (device, haveInfo ? &info : nullptr));

    // The list is positional: slot n holds preset n's name. A slot whose
    // name could not be read (no reply, a refusal, a reply for another
    // preset) keeps its place, empty and marked unread, so that no later
    // name moves into it.
    for (int i = 0; i < total; ++i)
        presetNames.add ({});
    juce::Array<int> unread;

    const auto readName = [this] (int preset) {
        juce::MidiMessage message, reply;
        if (! codec.buildGetPresetName (message, static_cast<uint32_t> (preset)) || ! requestReply (message, reply))
            return false;

        uint32_t index = 0;
        juce::String name;
        if (codec.readCommand42Reply (reply, index, name) != 0 || index != static_cast<uint32_t> (preset))
            return false;

        presetNames.set (preset, name);
        return true;
    };

    int attempted = 0;
    for (; attempted < total && ! threadShouldExit(); ++attempted)
    {
        setStatusText (juce::String::formatted ("Reading preset name %d of %d...", attempted + 1, total));
        if (! readName (attempted))
            unread.add (attempted);
    }

    // Each unread name is asked for once more.
    for (int i = 0; i < unread.size() && ! threadShouldExit();)
    {
        setStatusText (juce::String::formatted ("Reading preset name %d of %d...", unread[i] + 1, total));
        if (readName (unread[i]))
            unread.remove (i);
        else
            ++i;
    }

    const bool complete = ! threadShouldExit() && attempted == total && unread.isEmpty();

    // The editor's list takes every name read, each at its own preset; a
    // slot whose name could not be read is marked unread in its place (never
    // empty, so nothing takes it for a free slot). A stop leaves the list
    // shorter: it is known to be incomplete, so the pickers refresh it.
    for (auto preset : unread)
        presetNames.set (preset, Tier3DeviceManager::unreadPresetName);
    const int usable = attempted;

    if (effectManager != nullptr)
    {
        if (auto list = effectManager->findParamDefinition (EffectId::global, presetNameListParam))
        {
            list->clearValueStrings();
            list->setChanged (true);
        }
        for (int i = 0; i < usable; ++i)
            effectManager->addParamValueString (EffectId::global, presetNameListParam, presetNames[i]);
    }

    if (! complete)
        markFailed();
}

// 6
void DeviceManagerThread::jobUploadTransferData()
{
    const auto slot = argument;
    if (transferData.getSize() != transferImageSize || slot < 0 || slot >= transferSlotLimit)
    {
        markFailed();
        return;
    }

    bool ok = true;
    if (! threadShouldExit())
    {
        juce::MidiMessage message;
        ok = codec.buildCommand71 (message) && writeRoundTrip (message);
    }

    const auto* image = static_cast<const uint8_t*> (transferData.getData());
    for (int piece = 0; piece < transferPieces && ok && ! threadShouldExit(); ++piece)
    {
        juce::MidiMessage message;
        ok = codec.buildCommand72 (message, image + static_cast<size_t> (piece) * transferPieceSize)
             && writeRoundTrip (message);
    }

    if (ok && ! threadShouldExit())
    {
        // The unit's answer to the last command is not used.
        juce::MidiMessage message, reply;
        if (codec.buildCommand73 (message, static_cast<uint32_t> (slot)))
            requestReply (message, reply);
    }

    if (! ok || threadShouldExit())
        markFailed();
}

// 12
void DeviceManagerThread::jobLoadBlockLibrary()
{
    // Without a library nothing is loaded: the job fails rather than pass as done.
    if (libraryLoader == nullptr)
    {
        markFailed();
        return;
    }

    libraryLoader->deleteAllBlocks();
    libraryLoader->setEntryCounter (1);
    libraryLoader->clearSelections();
    libraryLoader->startFolderWalk();

    static const char* const spinner[] = { "|", "/", "-", "\\" };
    int reads = 0;
    while (libraryLoader->readNextBlockFile() && ! threadShouldExit())
    {
        ++reads;
        setStatusText (juce::String ("Reading Library: ") + spinner[reads % 4]);
    }
    libraryLoader->endFolderWalk();

    if (threadShouldExit())
        markFailed();
}
