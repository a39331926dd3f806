// The device manager's requests: the face of the engine towards pages,
// commands and dialogs. Each request refuses while its operation is queued
// or running, checks its arguments, queues the operation and only then
// writes the operation's work fields (queueing starts the machine, and
// starting clears them). A refused request changes nothing. Also here: the
// clipboards and the results that finished operations leave behind.
//
// Message thread only, like the engine tick that runs the operations.
#include "device/engine/Tier3DeviceManager.h"

#include "base/GlobalConfiguration.h"
#include "library/BlockLibraryAccess.h"
#include "library/PresetBundle.h"
#include "model/EffectIdentifiers.h"
#include "platform/UserMessages.h"

namespace
{
constexpr int currentPresetLocation = 127;   // bank and index 127/127: the edit buffer

// A block is named by the low 16 bits of the argument; id 0 and the shunts
// name no block a request can work on.
bool isRefusedBlockId (int blockId) noexcept
{
    const auto id = (int) (uint16_t) (blockId & 0xFFFF);
    return id == EffectId::none || (id >= EffectId::firstShunt && id <= EffectId::lastShunt);
}

uint16_t blockIdOf (int blockId) noexcept
{
    return (uint16_t) (blockId & 0xFFFF);
}

// channel << 16 | block id, as the channel operations take it.
int32_t packChannelAndBlock (int channel, int blockId) noexcept
{
    return (int32_t) (((uint32_t) channel << 16) | blockIdOf (blockId));
}

int32_t packLayoutAndSwitch (int layout, int switchIndex) noexcept
{
    return (int32_t) (((uint32_t) layout << 16) | ((uint32_t) switchIndex & 0xFFFF));
}
}

// The operation queued for a request, ready for its work fields; none when
// it is queued or running already or the request's arguments are refused.
PresetStateMachine* Tier3DeviceManager::beginRequest (OperationId id, bool refused)
{
    auto& operation = getOperation (id);
    if (operation.isRunning() || refused)
        return nullptr;

    queueOperation (&operation);
    return &operation;
}

//==============================================================================
// The preset and its scenes.

void Tier3DeviceManager::changePreset (int preset)
{
    auto& operation = getOperation (OperationId::changePreset);
    if (operation.isRunning())
        return;

    queueOperation (&operation);
    operation.number = preset;
}

bool Tier3DeviceManager::changeWouldDiscardEdits() const
{
    if (settings == nullptr || ! settings->promptEdited)
        return false;
    const juce::ScopedLock sl (stateLock);
    return presetStateValid && presetState.isEdited();
}

void Tier3DeviceManager::queueRevertPreset()
{
    auto& operation = getOperation (OperationId::revertPreset);
    if (operation.isRunning())
        return;

    int current = 0;
    if (! getCurrentPresetNumber (current))
        return;

    queueOperation (&operation);
    operation.number = current;
}

void Tier3DeviceManager::queueClearPreset()
{
    beginRequest (OperationId::clearPreset);
}

void Tier3DeviceManager::queueSetPresetName (const juce::String& name)
{
    auto* operation = beginRequest (OperationId::setPresetName);
    if (operation == nullptr)
        return;

    operation->text = name;
}

void Tier3DeviceManager::queueSavePreset (int preset)
{
    auto* operation = beginRequest (OperationId::savePreset);
    if (operation == nullptr)
        return;

    operation->number = preset;

    // The name the slot will hold once the unit has stored the preset; the
    // cached name list takes it only when the store succeeds (a refused or
    // unanswered store leaves the slot, and its cached name, as they were).
    // Without a state taken over there is no name to give, and the cached
    // one stays rather than being blanked.
    juce::String name;
    operation->argument = getCurrentPresetName (name) ? 1 : 0;
    operation->text = name;
}

bool Tier3DeviceManager::queueFileOperation (int kind)
{
    OperationId id;
    switch (kind)
    {
        case 0: id = OperationId::fileExportToSysex; break;
        case 2: id = OperationId::getPresetData; break;
        case 3: id = OperationId::fileSnapshot; break;
        case 4: id = OperationId::fileExportToTemplates; break;
        case 5: id = OperationId::exportPresetBundle; break;
        default: return false;
    }

    auto* operation = beginRequest (id);
    if (operation == nullptr)
        return false;

    operation->dumpLocationA = currentPresetLocation;
    operation->dumpLocationB = currentPresetLocation;
    return true;
}

bool Tier3DeviceManager::queuePastePreset (int bank, int index, const juce::MemoryBlock* presetData)
{
    auto* operation = beginRequest (OperationId::pastePreset, presetData == nullptr || presetData->isEmpty());
    if (operation == nullptr)
        return false;

    operation->dumpLocationA = (uint16_t) (bank & 0xFF);
    operation->dumpLocationB = (uint16_t) (index & 0xFF);
    operation->data = *presetData;
    // The transfer's own progress shows.
    operation->fixedProgress = false;
    return true;
}

bool Tier3DeviceManager::queueImportPresetBundle (const PresetBundle* bundle)
{
    auto& operation = getOperation (OperationId::importPresetBundle);
    if (operation.isRunning())
        return false;

    if (bundle != nullptr && bundle != presetBundle.get())
    {
        const juce::ScopedLock sl (stateLock);
        if (presetBundle == nullptr)
            presetBundle = std::make_unique<PresetBundle>();
        *presetBundle = *bundle;
    }

    queueOperation (&operation);
    return true;
}

void Tier3DeviceManager::queueChangeScene (int scene)
{
    auto* operation = beginRequest (OperationId::changeScene);
    if (operation == nullptr)
        return;

    operation->number = scene;
}

void Tier3DeviceManager::queueSetSceneName (int scene, const juce::String& name)
{
    auto* operation = beginRequest (OperationId::setSceneName);
    if (operation == nullptr)
        return;

    operation->number = scene;
    operation->text = name;
}

bool Tier3DeviceManager::queueCopyScene (int sourceScene, int destinationMask)
{
    auto* operation = beginRequest (OperationId::copyScene);
    if (operation == nullptr)
        return false;

    operation->argument = (int32_t) (((uint32_t) destinationMask << 16) | ((uint32_t) sourceScene & 0xFFFF));
    return true;
}

bool Tier3DeviceManager::queueSwapScenes (int sceneA, int sceneB)
{
    auto* operation = beginRequest (OperationId::swapScenes);
    if (operation == nullptr)
        return false;

    operation->argument = (int32_t) (((uint32_t) sceneB << 16) | ((uint32_t) sceneA & 0xFFFF));
    return true;
}

bool Tier3DeviceManager::queueSetTempo (int tempo)
{
    auto* operation = beginRequest (OperationId::setTempo);
    if (operation == nullptr)
        return false;

    // Only the low 16 bits count, read unsigned.
    operation->tempo = (float) (uint16_t) (tempo & 0xFFFF);
    return true;
}

bool Tier3DeviceManager::queueListPresetSceneNames()
{
    return beginRequest (OperationId::listPresetSceneNames) != nullptr;
}

bool Tier3DeviceManager::queueBatchSetBlockParameter (const juce::Array<int32_t>& presets, int number,
                                                      const ParamAddress& address, float value)
{
    auto* operation = beginRequest (OperationId::batchSetBlockParameter);
    if (operation == nullptr)
        return false;

    operation->presetList = presets;
    operation->number = number;
    operation->paramAddress = address;
    operation->paramAddress.value = value;
    return true;
}

//==============================================================================
// The grid and its blocks.

bool Tier3DeviceManager::queueDeleteBlock (int position)
{
    auto* operation = beginRequest (OperationId::deleteBlock);
    if (operation == nullptr)
        return false;

    operation->itemList.add (position);
    operation->loopLimit = 1;
    operation->position = position;
    return true;
}

bool Tier3DeviceManager::queueDeleteBlocks (const juce::Array<int32_t>& positions)
{
    auto& operation = getOperation (OperationId::deleteBlock);
    if (operation.isRunning())
        return false;

    // Nothing to delete: a loop runs its body at least once, so queueing an
    // empty list would delete whatever sits in cell 0.
    if (positions.isEmpty())
        return true;

    queueOperation (&operation);
    operation.itemList = positions;
    operation.loopLimit = positions.size();
    operation.position = positions.getFirst();
    return true;
}

bool Tier3DeviceManager::queueInsertBlock (int position, int blockId)
{
    juce::Array<int32_t> entries;
    entries.add ((int32_t) (((uint32_t) blockIdOf (blockId) << 16) | ((uint32_t) position & 0xFF)));
    return queueInsertBlocks (entries);
}

bool Tier3DeviceManager::queueInsertBlocks (const juce::Array<int32_t>& entries)
{
    auto& operation = getOperation (OperationId::insertBlock);
    if (operation.isRunning())
        return false;

    if (entries.isEmpty())
        return true;

    queueOperation (&operation);
    operation.insertList = entries;
    operation.loopLimit = entries.size();
    operation.position = (int32_t) ((uint32_t) entries.getFirst() & 0xFF);
    operation.blockId = (uint16_t) ((uint32_t) entries.getFirst() >> 16);
    insertErrorStatus = 0;
    failedInsertIds.clearQuick();
    return true;
}

bool Tier3DeviceManager::queueBypassBlock (int blockId, int value, bool allScenes)
{
    const auto id = (int16_t) (uint16_t) (blockId & 0xFFFF);

    if (id == -1)
    {
        auto& operation = getOperation (OperationId::bypassAllBlocksInScene);
        if (operation.isRunning())
            return false;

        queueOperation (&operation);
        operation.argument = value;
        return true;
    }

    if (isRefusedBlockId (blockId))
        return false;

    if (allScenes)
    {
        auto& operation = getOperation (OperationId::setBypassInAllScenes);
        if (operation.isRunning())
            return false;

        queueOperation (&operation);
        operation.argument = (int32_t) (((uint32_t) value << 16) | blockIdOf (blockId));
        return true;
    }

    auto* operation = beginRequest (OperationId::bypassBlock);
    if (operation == nullptr)
        return false;

    operation->blockId = blockIdOf (blockId);
    operation->number = value;
    return true;
}

bool Tier3DeviceManager::queueSetChannel (int blockId, int channel, bool allScenes)
{
    const auto id = allScenes ? OperationId::setChannelInAllScenes : OperationId::setChannel;
    auto* operation = beginRequest (id, isRefusedBlockId (blockId));
    if (operation == nullptr)
        return false;

    // What the unit answers for the block from now on may be of either
    // channel until the records have followed the switch.
    {
        const juce::ScopedLock sl (gridLock);
        noteChannelChange (blockIdOf (blockId), &id);
    }

    if (allScenes)
        operation->argument = packChannelAndBlock (channel, blockId);
    else
        operation->channelList.add ({ blockIdOf (blockId), channel });
    return true;
}

bool Tier3DeviceManager::queueCopyChannel (int blockId, int channelA, int channelB)
{
    auto* operation = beginRequest (OperationId::copyChannel, isRefusedBlockId (blockId));
    if (operation == nullptr)
        return false;

    operation->blockId = blockIdOf (blockId);
    operation->copyBlockId = blockIdOf (blockId);
    operation->copyChannelA = channelA;
    operation->copyChannelB = channelB;
    return true;
}

bool Tier3DeviceManager::queueMoveBlock (int position, int direction, int count)
{
    // A loop runs its body at least once: a count below 1 would move the
    // block by one cell all the same.
    auto* operation = beginRequest (OperationId::moveBlock, count < 1);
    if (operation == nullptr)
        return false;

    operation->position = position;
    operation->number = direction;
    operation->loopLimit = count;
    return true;
}

bool Tier3DeviceManager::queueSwapBlocks (int blockId, int positionA, int positionB, int flag)
{
    auto* operation = beginRequest (OperationId::swapBlocks);
    if (operation == nullptr)
        return false;

    operation->blockId = blockIdOf (blockId);
    operation->itemList.add (positionA);
    operation->itemList.add (positionB);
    operation->swapChannel = (uint8_t) (flag & 0xFF);
    return true;
}

bool Tier3DeviceManager::queueResetBlock (int blockId)
{
    auto* operation = beginRequest (OperationId::resetBlock, isRefusedBlockId (blockId));
    if (operation == nullptr)
        return false;

    operation->blockId = blockIdOf (blockId);
    return true;
}

bool Tier3DeviceManager::queueBlockConnect (const juce::Array<uint64_t>& connections)
{
    auto* operation = beginRequest (OperationId::blockConnect);
    if (operation == nullptr)
        return false;

    operation->connectionList = connections;
    return true;
}

bool Tier3DeviceManager::queueBlockCopy (int blockId)
{
    auto* operation = beginRequest (OperationId::blockCopy, isRefusedBlockId (blockId));
    if (operation == nullptr)
        return false;

    operation->blockId = blockIdOf (blockId);
    return true;
}

bool Tier3DeviceManager::queueBlockPaste (int blockId, const BlockData* source, bool flag)
{
    auto* operation = beginRequest (OperationId::blockPaste, isRefusedBlockId (blockId));
    if (operation == nullptr)
        return false;

    operation->blockId = blockIdOf (blockId);
    operation->pasteFlag = flag;
    operation->pasteBlock = source != nullptr ? *source : blockClipboard;
    return true;
}

bool Tier3DeviceManager::queueChannelCopy (int blockId, int channel)
{
    auto* operation = beginRequest (OperationId::channelCopy, isRefusedBlockId (blockId));
    if (operation == nullptr)
        return false;

    operation->blockId = blockIdOf (blockId);
    operation->channel = channel;
    return true;
}

bool Tier3DeviceManager::queueChannelPaste (int blockId, int channel, const BlockData* source, bool flag)
{
    auto* operation = beginRequest (OperationId::channelPaste, isRefusedBlockId (blockId));
    if (operation == nullptr)
        return false;

    operation->pasteFlag = flag;
    operation->argument = packChannelAndBlock (channel, blockId);
    operation->pasteBlock = source != nullptr ? *source : channelClipboard;
    return true;
}

bool Tier3DeviceManager::queueChannelCopyToAll (int blockId, int channel)
{
    auto* operation = beginRequest (OperationId::channelCopyToAll, isRefusedBlockId (blockId));
    if (operation == nullptr)
        return false;

    operation->argument = packChannelAndBlock (channel, blockId);
    return true;
}

bool Tier3DeviceManager::queueUnlinkAllGlobalBlocks()
{
    return beginRequest (OperationId::unlinkAllGlobalBlocks) != nullptr;
}

//==============================================================================
// The unit's tables and names.

bool Tier3DeviceManager::queueLibraryLoad()
{
    return beginRequest (OperationId::libraryLoad) != nullptr;
}

bool Tier3DeviceManager::queueLibraryQuery (int blockId)
{
    // Block id 0 asks for every block (the second library query).
    const bool all = blockIdOf (blockId) == EffectId::none;
    auto* operation = beginRequest (all ? OperationId::libraryQueryAll : OperationId::libraryQuery, (! all && isRefusedBlockId (blockId)));
    if (operation == nullptr)
        return false;

    operation->blockId = blockIdOf (blockId);
    return true;
}

bool Tier3DeviceManager::queueQueryAllParamDefinitions()
{
    auto* operation = beginRequest (OperationId::queryAllParamDefinitions);
    if (operation == nullptr)
        return false;

    operation->argument = -1;
    return true;
}

bool Tier3DeviceManager::queueQueryParamDefinition (uint16_t effectId, uint16_t paramId)
{
    auto* operation = beginRequest (OperationId::queryParamDefinition);
    if (operation == nullptr)
        return false;

    operation->argument = (int32_t) (((uint32_t) paramId << 16) | effectId);
    return true;
}

bool Tier3DeviceManager::queueRefreshPresetNames()
{
    return beginRequest (OperationId::refreshPresetNames, ! firmwareKnown) != nullptr;
}

bool Tier3DeviceManager::queueRefreshCabinetNames (bool scratchpadOnly)
{
    auto* operation = beginRequest (OperationId::refreshCabinetNames, ! firmwareKnown);
    if (operation == nullptr)
        return false;

    // The worker's selector: -1 the user banks and the Scratchpad, -2 the
    // Scratchpad only.
    operation->argument = scratchpadOnly ? -2 : -1;
    return true;
}

bool Tier3DeviceManager::queueDeviceNameQuery()
{
    return beginRequest (OperationId::queryDeviceName) != nullptr;
}

bool Tier3DeviceManager::queueDownload (const juce::MemoryBlock& sysEx)
{
    auto* operation = beginRequest (OperationId::download, sysEx.isEmpty());
    if (operation == nullptr)
        return false;

    operation->data = sysEx;
    operation->fixedProgress = false;
    return true;
}

bool Tier3DeviceManager::queueRefreshNamModels()
{
    return beginRequest (OperationId::refreshNamModels, ! firmwareKnown) != nullptr;
}

//==============================================================================
// The foot controller's layouts and switches (-1: all).

bool Tier3DeviceManager::queueClearLayout (int layout)
{
    auto* operation = beginRequest (OperationId::clearLayout);
    if (operation == nullptr)
        return false;

    operation->argument = layout;
    return true;
}

bool Tier3DeviceManager::queueCopyLayout (int layout)
{
    auto* operation = beginRequest (OperationId::copyLayout);
    if (operation == nullptr)
        return false;

    operation->argument = layout;
    return true;
}

bool Tier3DeviceManager::queuePasteLayout (int layout, const juce::Array<PkLayoutData>& layouts)
{
    auto* operation = beginRequest (OperationId::pasteLayout);
    if (operation == nullptr)
        return false;

    operation->argument = layout;
    operation->layouts = layouts;
    return true;
}

bool Tier3DeviceManager::queueClearSwitch (int layout, int switchIndex)
{
    auto* operation = beginRequest (OperationId::clearSwitch);
    if (operation == nullptr)
        return false;

    operation->argument = packLayoutAndSwitch (layout, switchIndex);
    return true;
}

bool Tier3DeviceManager::queueCopySwitch (int layout, int switchIndex)
{
    auto* operation = beginRequest (OperationId::copySwitch);
    if (operation == nullptr)
        return false;

    operation->argument = packLayoutAndSwitch (layout, switchIndex);
    return true;
}

bool Tier3DeviceManager::queuePasteSwitch (int layout, int switchIndex, const PkSwitchData* switchData)
{
    auto* operation = beginRequest (OperationId::pasteSwitch);
    if (operation == nullptr)
        return false;

    operation->argument = packLayoutAndSwitch (layout, switchIndex);
    if (switchData != nullptr)
        operation->switches.add (*switchData);
    else
        operation->switches = switchClipboard;
    return true;
}

bool Tier3DeviceManager::queueSwapSwitches (int a, int b, int c, int d)
{
    auto* operation = beginRequest (OperationId::swapSwitch);
    if (operation == nullptr)
        return false;

    operation->argument = (int32_t) (((uint32_t) (a & 0xFF) << 24) | ((uint32_t) (b & 0xFF) << 16)
                                    | ((uint32_t) (c & 0xFF) << 8) | (uint32_t) (d & 0xFF));
    return true;
}

bool Tier3DeviceManager::queueClearPresetSwitch (int switchIndex)
{
    auto* operation = beginRequest (OperationId::clearPresetSwitch);
    if (operation == nullptr)
        return false;

    operation->argument = switchIndex;
    return true;
}

bool Tier3DeviceManager::queueCopyPresetSwitch (int switchIndex)
{
    auto* operation = beginRequest (OperationId::copyPresetSwitch);
    if (operation == nullptr)
        return false;

    operation->argument = switchIndex;
    return true;
}

bool Tier3DeviceManager::queuePastePresetSwitch (int switchIndex, const juce::Array<PkSwitchData>& switches)
{
    auto* operation = beginRequest (OperationId::pastePresetSwitch);
    if (operation == nullptr)
        return false;

    operation->argument = switchIndex;
    operation->switches = switches;
    return true;
}

//==============================================================================
// Clipboards and results of finished operations.

void Tier3DeviceManager::getLayoutClipboard (juce::Array<PkLayoutData>& out) const
{
    out = layoutClipboard;
}

void Tier3DeviceManager::getSwitchClipboard (juce::Array<PkSwitchData>& out) const
{
    out = switchClipboard;
}

void Tier3DeviceManager::getPresetBundle (PresetBundle& out) const
{
    const juce::ScopedLock sl (stateLock);
    if (presetBundle != nullptr)
        out = *presetBundle;
    else
        out.clear();
}

bool Tier3DeviceManager::getPresetDumpData (juce::MemoryBlock& out) const
{
    out = presetDumpData;
    return true;
}

bool Tier3DeviceManager::getCabDumpData (juce::MemoryBlock& out) const
{
    out = cabDumpData;
    return true;
}

int32_t Tier3DeviceManager::getBlockClipboardType() const
{
    return blockClipboard.blockType;
}

bool Tier3DeviceManager::hasBlockClipboard() const
{
    return getBlockClipboardType() != 0;
}

int32_t Tier3DeviceManager::getChannelClipboardType() const
{
    return channelClipboard.blockType;
}

bool Tier3DeviceManager::hasChannelClipboard() const
{
    return getChannelClipboardType() != 0;
}

void Tier3DeviceManager::copyBlockList (juce::OwnedArray<BlockData>& out) const
{
    for (const auto* block : libraryBlocks)
        if (block != nullptr)
            out.add (new BlockData (*block));
}

void Tier3DeviceManager::getChannelClipboardName (juce::String& out) const
{
    out.clear();
    if (! hasChannelClipboard())
        return;

    getEffectInstanceName (channelClipboard.effectId, out);
    out << juce::String::formatted ("-%c", (char) ('A' + channelClipboard.channel));
}

bool Tier3DeviceManager::skipFailedInsertPaste (PresetStateMachine* operation, uint16_t blockId)
{
    if (operation == nullptr || ! operation->pasteFlag || ! failedInsertIds.contains (blockId))
        return false;

    // The block was not inserted, so nothing is pasted into it, and no
    // library entry stays chosen for it.
    if (blockLibraryAccess != nullptr)
        blockLibraryAccess->clearSelection (blockId);
    return true;
}
