// The device manager's cache of the unit's current preset: the preset state
// record and the block records that the polling worker publishes, taken over
// on the message thread without waiting for the worker, and the queries that
// every page reads the current preset through (grid geometry, cables, block
// records, free block instances).
#include "device/engine/Tier3DeviceManager.h"

#include "device/engine/DeviceManagerThread.h"
#include "model/EffectIdentifiers.h"

namespace
{
constexpr uint8_t betaBit = 0x40;

bool isGridCell (int cell) noexcept
{
    return cell >= 0 && cell < Grid::numCells;
}

bool isAmplifier (int id) noexcept
{
    return id == EffectId::firstAmp || id == EffectId::firstAmp + 1;
}

bool isNamPlayer (int id) noexcept
{
    return id == EffectId::firstNamPlayer || id == EffectId::firstNamPlayer + 1;
}
}

//==============================================================================
bool Tier3DeviceManager::getCurrentPresetState (PresetState& out) const
{
    const juce::ScopedLock sl (stateLock);
    if (! presetStateValid)
        return false;
    out = presetState;
    return true;
}

bool Tier3DeviceManager::getCurrentPresetNumber (int& out) const
{
    const juce::ScopedLock sl (stateLock);
    if (! presetStateValid)
        return false;
    out = presetState.getPresetNumber();
    return true;
}

bool Tier3DeviceManager::getCurrentScene (int& out) const
{
    const juce::ScopedLock sl (stateLock);
    if (! presetStateValid)
        return false;
    out = presetState.getScene();
    return true;
}

bool Tier3DeviceManager::getCurrentPresetName (juce::String& out) const
{
    const juce::ScopedLock sl (stateLock);
    if (! presetStateValid)
        return false;
    out = presetState.getPresetName().toText();
    return true;
}

void Tier3DeviceManager::getGridBlocks (juce::Array<GridCell>& out) const
{
    const juce::ScopedLock sl (stateLock);
    if (! presetStateValid)
        return;

    out.clearQuick();
    out.ensureStorageAllocated (Grid::numCells);
    for (int cell = 0; cell < Grid::numCells; ++cell)
        out.add (presetState.getCell (cell));
}

bool Tier3DeviceManager::getGridCell (int cell, BlockStatus& out) const
{
    if (! isGridCell (cell))
        return false;

    const juce::ScopedLock sl (gridLock);
    out = gridRecords[(size_t) cell];
    return true;
}

bool Tier3DeviceManager::getBlockInfo (int blockId, BlockStatus& out) const
{
    if (blockId == EffectId::control || blockId == EffectId::footController || blockId == EffectId::performance)
    {
        const juce::ScopedLock sl (gridLock);
        out = blockId == EffectId::control          ? controlRecord
            : blockId == EffectId::footController   ? footControllerRecord
                                                    : performanceRecord;
        return true;
    }

    if (blockId == EffectId::none)
    {
        out = BlockStatus {};
        return true;
    }

    // The cell first (under the state lock), then the record (under the grid
    // lock): the two locks are never held together.
    const int cell = findGridCellOfBlock (blockId);
    if (cell < 0)
        return false;

    const juce::ScopedLock sl (gridLock);
    out = gridRecords[(size_t) cell];
    return true;
}

int Tier3DeviceManager::findGridCellOfBlock (int blockId) const
{
    const auto id = (uint16_t) (blockId & 0xFFFF);

    const juce::ScopedLock sl (stateLock);
    if (! presetStateValid)
        return -1;

    for (int cell = 0; cell < Grid::numCells; ++cell)
        if (presetState.getCell (cell).blockId == id)
            return cell;
    return -1;
}

bool Tier3DeviceManager::getCellConnections (int cell, juce::Array<int>& inputs, juce::Array<int>& outputs) const
{
    if (! isGridCell (cell))
        return false;

    std::array<uint16_t, Grid::numCells> masks {};
    {
        const juce::ScopedLock sl (stateLock);
        if (! presetStateValid)
            return false;
        for (int i = 0; i < Grid::numCells; ++i)
            masks[(size_t) i] = presetState.getCell (i).inputMask;
    }

    const int column = cell / Grid::numRows;
    const int row = cell % Grid::numRows;
    bool found = false;

    if (column > 0)
    {
        for (int r = 0; r < Grid::numRows; ++r)
        {
            if ((masks[(size_t) cell] & (1u << r)) != 0)
            {
                inputs.add ((column - 1) * Grid::numRows + r);
                found = true;
            }
        }
    }

    if (column < Grid::numColumns - 1)
    {
        for (int r = 0; r < Grid::numRows; ++r)
        {
            const int next = (column + 1) * Grid::numRows + r;
            if ((masks[(size_t) next] & (1u << row)) != 0)
            {
                outputs.add (next);
                found = true;
            }
        }
    }

    return found;
}

bool Tier3DeviceManager::findFreeBlockInstance (int blockType, uint16_t& out) const
{
    juce::Array<uint16_t> ids;
    collectEffectIdsOfType (blockType, ids);

    for (const auto id : ids)
    {
        if (id < numEffectIds && effectAvailable[id] && findGridCellOfBlock (id) < 0)
        {
            out = id;
            return true;
        }
    }
    return false;
}

bool Tier3DeviceManager::findPlaceableBlockInstance (int blockType, uint16_t& out)
{
    juce::Array<uint16_t> ids;
    collectEffectIdsOfType (blockType, ids);

    juce::Array<GridCell> grid;
    getGridBlocks (grid);

    const auto isInGrid = [&grid] (uint16_t id)
    {
        for (const auto& cell : grid)
            if (cell.blockId == id)
                return true;
        return false;
    };

    for (const auto id : ids)
    {
        if (id < numEffectIds && effectAvailable[id] && ! isInGrid (id) && canPlaceBlockInstance (id, grid))
        {
            out = id;
            return true;
        }
    }
    return false;
}

bool Tier3DeviceManager::canPlaceBlockInstance (int blockId, const juce::Array<GridCell>& grid)
{
    // Amplifiers and NAM players share the unit's amp processing: two
    // amplifiers, or one amplifier with up to two NAM players, or up to two
    // NAM players alone fit in a preset.
    if (! isAmplifier (blockId) && ! isNamPlayer (blockId))
        return true;

    if (! supportsNamModels())
        return true;

    const auto countOf = [&grid] (int first)
    {
        int count = 0;
        for (const int id : { first, first + 1 })
        {
            for (const auto& cell : grid)
            {
                if (cell.blockId == id)
                {
                    ++count;
                    break;
                }
            }
        }
        return count;
    };

    int amplifiers = countOf (EffectId::firstAmp) + (isAmplifier (blockId) ? 1 : 0);
    int namPlayers = countOf (EffectId::firstNamPlayer) + (isNamPlayer (blockId) ? 1 : 0);

    return ! (amplifiers > 2 || namPlayers > 2 || (amplifiers == 2 && namPlayers >= 1));
}

//==============================================================================
void Tier3DeviceManager::setConnected (bool on)
{
    {
        const juce::ScopedLock sl (connectedLock);
        if (connected == on)
            return;
        connected = on;
        if (on)
            ++connectionSerial;
    }

    if (on)
        return;

    // The polling worker stops; what it reported no longer describes a unit.
    if (pollingThread != nullptr)
        pollingThread->signalThreadShouldExit();

    {
        const juce::ScopedLock sl (stateLock);
        presetStateValid = false;
        presetState = PresetState {};
    }

    clearGrid();

    // No switch is awaited from a unit that is gone.
    const juce::ScopedLock sl (gridLock);
    for (auto& [blockId, watch] : channelWatches)
    {
        if (watch.switchPending)
        {
            watch.switchPending = false;
            watch.lastChange = ++channelStamp;
        }
    }
}

void Tier3DeviceManager::collectPolledState()
{
    {
        const juce::ScopedLock sl (connectedLock);
        if (! connected)
            return;
    }

    // A worker that has stopped polls nothing: what it published last may be
    // of a connection that has since ended.
    if (pollingThread == nullptr || ! pollingThread->isThreadRunning())
        return;

    bool stateTaken = false;
    int32_t presetNumber = 0;
    bool recordsTaken = false;
    juce::Array<BlockStatus> records;
    uint32_t recordRound = 0;

    {
        // Neither taking waits: a worker that holds its lock now is asked
        // again at the next call.
        const juce::ScopedLock sl (stateLock);
        PresetState taken;
        if (pollingThread->tryGetPolledState (taken))
        {
            presetStateValid = true;
            presetState = taken;
            presetNumber = taken.getPresetNumber();
            stateTaken = true;
        }
        recordsTaken = pollingThread->tryGetPolledRecords (records, &recordRound);
    }

    // The current preset stays first in the recent presets.
    if (stateTaken)
        recentPresets.add (presetNumber);

    if (recordsTaken)
    {
        const auto before = getRecordChannels();
        clearGrid();
        for (const auto& record : records)
            storeBlockRecord (record);
        followRecordChannels (before, recordRound);
    }
}

std::map<int, int> Tier3DeviceManager::getRecordChannels() const
{
    std::map<int, int> channels;
    const juce::ScopedLock sl (gridLock);
    for (const auto* record : { &controlRecord, &footControllerRecord, &performanceRecord })
        if (record->getEffectId() != EffectId::none)
            channels[record->getEffectId()] = record->getChannel();
    for (const auto& record : gridRecords)
        if (record.getEffectId() != EffectId::none)
            channels[record.getEffectId()] = record.getChannel();
    return channels;
}

void Tier3DeviceManager::followRecordChannels (const std::map<int, int>& before, uint32_t recordRound)
{
    const auto after = getRecordChannels();

    const juce::ScopedLock sl (gridLock);
    for (const auto& [blockId, channel] : after)
    {
        const auto previous = before.find (blockId);
        if (previous == before.end() || previous->second != channel)
            noteChannelChange (blockId);
    }

    // Records read after a switch finished show where it left the block.
    for (auto& [blockId, watch] : channelWatches)
    {
        if (watch.switchPending && watch.switchFinished && recordRound > watch.recordPollsBegunAtFinish)
        {
            watch.switchPending = false;
            watch.lastChange = ++channelStamp;
        }
    }
}

void Tier3DeviceManager::noteChannelChange (int blockId, const OperationId* switchOperation)
{
    auto& watch = channelWatches[blockId];
    watch.lastChange = ++channelStamp;
    if (switchOperation != nullptr)
    {
        watch.switchPending = true;
        watch.switchFinished = false;
        watch.switchOperation = *switchOperation;
    }
}

void Tier3DeviceManager::finishChannelSwitches (OperationId operation)
{
    const bool polled = pollingThread != nullptr && pollingThread->isThreadRunning();
    const auto begun = polled ? pollingThread->getRecordPollsBegun() : 0;

    const juce::ScopedLock sl (gridLock);
    for (auto& [blockId, watch] : channelWatches)
    {
        if (! watch.switchPending || watch.switchFinished || watch.switchOperation != operation)
            continue;
        watch.switchFinished = true;
        watch.recordPollsBegunAtFinish = begun;
        if (! polled)
        {
            watch.switchPending = false;
            watch.lastChange = ++channelStamp;
        }
    }
}

uint32_t Tier3DeviceManager::getChannelStamp() const
{
    const juce::ScopedLock sl (gridLock);
    return channelStamp;
}

uint32_t Tier3DeviceManager::getBlockChannelStamp (int blockId) const
{
    const juce::ScopedLock sl (gridLock);
    const auto watch = channelWatches.find (blockId);
    return watch != channelWatches.end() ? watch->second.lastChange : 0;
}

bool Tier3DeviceManager::isBlockChannelSettled (int blockId, uint32_t stampAtRequest) const
{
    const juce::ScopedLock sl (gridLock);
    const auto watch = channelWatches.find (blockId);
    return watch == channelWatches.end()
           || (! watch->second.switchPending && watch->second.lastChange <= stampAtRequest);
}

void Tier3DeviceManager::storeBlockRecord (const BlockStatus& record)
{
    const int id = record.getEffectId();

    if (id == EffectId::control || id == EffectId::footController || id == EffectId::performance)
    {
        const juce::ScopedLock sl (gridLock);
        (id == EffectId::control          ? controlRecord
         : id == EffectId::footController ? footControllerRecord
                                          : performanceRecord) = record;
        return;
    }

    // The record goes to the cell of its block in the grid taken over last;
    // a block that is in no cell is dropped.
    const int cell = findGridCellOfBlock (id);
    if (cell < 0)
        return;

    const juce::ScopedLock sl (gridLock);
    gridRecords[(size_t) cell] = record;
}

bool Tier3DeviceManager::getFirmwareInfo (FirmwareVersion& out, bool strip) const
{
    out = firmwareVersion;
    if (strip)
        out.major &= ~(uint32_t) betaBit;
    return firmwareKnown;
}

bool Tier3DeviceManager::getDeviceInfo (DeviceInfo& out) const
{
    out = deviceInfo;
    return deviceInfoKnown;
}
