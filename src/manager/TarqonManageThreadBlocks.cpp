#include "manager/TarqonManageThread.h"

#include "device/link/BlockDumpMessages.h"
#include "device/link/SysExRequest.h"
#include "library/BlockData.h"
#include "library/K3BlockLibraryManager.h"
#include "manager/ManageReplyReaders.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectManager.h"

#include <memory>

namespace manageblocks
{
constexpr int blockDataAttempts = 3;
constexpr int shuntBlockType = 6;
constexpr uint16_t controlBlockId = 2;
constexpr uint16_t performanceBlockId = 201;
}

//==============================================================================
bool TarqonManageThread::readPresetState()
{
    presetState.bytes.fill (0);
    presetStateValid = false;

    const juce::String what ("the preset's blocks");
    juce::MidiMessage message, reply;
    if (! codec.buildCommand46 (message) || ! roundTrips.read (message, reply, what))
        return false;

    // Only the unit's answer to this request fills the state: another reply
    // would give the preset no name and no blocks.
    presetStateValid = ManageReplies::readPresetState (reply, identity.model, presetState);
    if (! presetStateValid)
        roundTrips.markUnread (what);
    return presetStateValid;
}

bool TarqonManageThread::readRawBlockData (uint16_t id, juce::MemoryBlock& out, const juce::String& what)
{
    for (int attempt = 0; attempt < manageblocks::blockDataAttempts && ! threadShouldExit(); ++attempt)
    {
        OwnedSysExRequest request (new SysExRequest (requestTimeoutMs));
        if (! buildGetBlockData (*request, id, identity.model))
            break;
        request->setTimeout (requestTimeoutMs);
        if (roundTrips.send (*request) != SysExRequest::complete)
            continue;
        // A dump that does not parse is asked again, then counted unread.
        request->markRefusalLanded();

        BlockDump dump;
        if (! parseBlockData (*request, dump))
            continue;

        out.reset();
        request->appendReplyBytes (out);
        return true;
    }
    // Every attempt failed: the dump is unread.
    if (! threadShouldExit())
        roundTrips.markUnread (what);
    return false;
}

// The block's type, dump and the data chunks of its parameters that carry
// data of their own (their modifiers). True only when the block was read
// whole (a shunt has nothing to read): a modifier whose id or chunk cannot
// be read fails the block, as the engine's block copy does, so that no
// block goes to the library without a modifier it has on the unit.
bool TarqonManageThread::readBlockData (BlockData& block, uint16_t effectId)
{
    const int type = getBlockTypeOfEffect (effectId);
    if (type == manageblocks::shuntBlockType)
        return true;

    block.setBlockType (type);
    block.setEffectId (effectId);

    BlockStatus info;
    if (! getBlockInfo (effectId, info))
        return false;

    juce::MemoryBlock dump;
    if (! readRawBlockData (effectId, dump, "the data of " + blockLabel (effectId)))
        return false;
    block.clearMessages (true);
    block.addMessage (dump, true);
    block.setModified (true);

    const int paramCount = info.getParamCount();
    for (int j = 0; j < paramCount && ! threadShouldExit(); ++j)
    {
        if (effectManager == nullptr)
            break;
        auto definition = effectManager->findParamDefinition (effectId, (uint16_t) j);
        if (definition == nullptr || (definition->getTypeWord() & 1) == 0)
            continue;

        uint32_t dataId = 0;
        if (! queryDataId (effectId, (uint16_t) j, dataId))
            return false;
        // 0: the parameter has no modifier.
        if (dataId == 0)
            continue;

        juce::MemoryBlock chunk;
        if (! readRawBlockData ((uint16_t) dataId, chunk, "the modifier of " + parameterLabel (effectId, (uint16_t) j)))
            return false;
        block.addChunk ((uint16_t) j, chunk);
    }
    return ! threadShouldExit();
}

// The blocks of the current preset (its grid, then the control and the
// performance blocks) into the export list. False when a block could not be
// read (it is left out) or no legal label could be made.
bool TarqonManageThread::exportPresetBlocksOf (const ManageJob& job, int jobIndex, int jobCount,
                                               const juce::String& runFolder, juce::OwnedArray<BlockData>& exported,
                                               juce::StringArray& unread)
{
    const auto label = ManageReplies::makePresetLabel (presetNumberOffset + job.number,
                                                       ManageReplies::readPresetName (presetState));
    if (label.isEmpty())
        return false;

    const auto baseStatus = "Exporting Blocks: " + label + ": ";
    const double jobProgress = (double) (jobIndex + 1) / (double) (jobCount + 1);

    auto ids = ManageReplies::collectGridBlockIds (presetState);
    ids.push_back (manageblocks::controlBlockId);
    ids.push_back (manageblocks::performanceBlockId);

    bool allRead = true;
    for (auto effectId : ids)
    {
        if (threadShouldExit())
            return false;

        juce::String instanceName;
        getEffectInstanceName (effectId, instanceName);
        setProgress (jobProgress, baseStatus + instanceName);

        auto block = std::make_unique<BlockData>();
        if (! readBlockData (*block, effectId))
        {
            allRead = false;
            unread.add (instanceName.isNotEmpty() ? instanceName : juce::String (effectId));
            continue;
        }

        block->setName (label + "-" + instanceName);
        // Two folder levels: the run's time stamp, then the preset's label.
        block->setFolderName (runFolder + "/" + label);
        block->setModified (true);
        block->clearAppendTimestamp();
        exported.add (block.release());
    }
    return allRead;
}

//==============================================================================
// Operation 9: the blocks of every job's preset are read from the unit and
// given to the block library, which writes them under one folder for the run
// and a subfolder per preset. A preset is done only when every one of its
// blocks reached its file.
void TarqonManageThread::runExportPresetBlocks()
{
    const auto runFolder = juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S");
    setProgress (0.0, "Exporting Preset Blocks: Initializing...");

    juce::OwnedArray<BlockData> exported;
    // The presets not read whole, each with what could not be read.
    juce::StringArray unreadPresets;
    // The job index of each exported block; the jobs whose preset was read
    // whole. A job is marked done only after the library step.
    juce::Array<int> jobOfBlock;
    juce::Array<bool> readWhole;
    const int count = getJobCountForRun();
    readWhole.insertMultiple (0, false, count);

    for (int index = 0; index < count; ++index)
    {
        if (waitWhilePaused())
            break;
        auto* job = getJob (index);
        if (job == nullptr)
            continue;

        const int firstBlock = exported.size();
        juce::StringArray unread;
        bool ok = ! threadShouldExit() && changePreset (job->number);
        ok = ok && ! threadShouldExit() && readPresetState();
        ok = ok && ! threadShouldExit() && exportPresetBlocksOf (*job, index, count, runFolder, exported, unread);
        ok = ok && ! threadShouldExit();

        // The library gets nothing of a preset not read whole: its other
        // blocks would stand there as if saved, and a retry would add a
        // second set beside them.
        if (ok)
        {
            for (int b = firstBlock; b < exported.size(); ++b)
                jobOfBlock.add (index);
        }
        else
        {
            exported.removeRange (firstBlock, exported.size() - firstBlock);
            if (! threadShouldExit())
                unreadPresets.add (juce::String (presetNumberOffset + job->number)
                                   + (unread.isEmpty() ? juce::String (": the preset could not be read from the unit")
                                                       : ": could not read " + unread.joinIntoString (", ")));
        }
        readWhole.set (index, ok);

        if (threadShouldExit())
            break;
    }

    // The library takes the blocks only when it can write them.
    juce::String problem;
    if (blockLibrary == nullptr)
        problem = "No block library is open.";
    else if (blockLibrary->isLoading())
        problem = BlockLibraryManager::libraryBusyText;
    else if (blockLibrary->getLibraryFolder() == juce::File())
        problem = "No block library folder is set.";

    juce::Array<uint16_t> entryIds;
    if (problem.isEmpty())
    {
        for (int i = 0; i < exported.size(); ++i)
            entryIds.add (blockLibrary->addEntry (exported.getUnchecked (i), true, true));
        exported.clear (false);
        blockLibrary->saveBlockToLibrary();
    }

    // A preset with a block the library did not take or did not write is
    // not done.
    bool unwritten = false;
    for (int b = 0; b < jobOfBlock.size(); ++b)
    {
        const bool saved = problem.isEmpty() && entryIds[b] != 0 && blockLibrary->isEntrySaved (entryIds[b]);
        if (! saved && readWhole[jobOfBlock[b]])
        {
            readWhole.set (jobOfBlock[b], false);
            unwritten = true;
        }
    }
    for (int index = 0; index < count; ++index)
        if (auto* job = getJob (index))
            setJobDone (*job, readWhole[index]);
    if (unwritten && problem.isEmpty())
    {
        problem = blockLibrary->isLoading() ? juce::String (BlockLibraryManager::libraryBusyText)
                                            : "The block files could not be written to the library folder "
                                                  + blockLibrary->getLibraryFolder().getFullPathName() + ".";
    }
    if (unwritten)
        failureText = problem;
    if (! unreadPresets.isEmpty())
    {
        const auto unreadText = "Not read whole from the unit, nothing of it saved: preset "
                              + unreadPresets.joinIntoString ("; preset ") + ".";
        failureText = failureText.isEmpty() ? unreadText : failureText + "\n" + unreadText;
    }
}
