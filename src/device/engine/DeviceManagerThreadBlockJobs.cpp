#include "device/engine/DeviceManagerThread.h"
#include "device/engine/DeviceManagerThreadNumbers.h"

#include "device/link/BlockDumpMessages.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectManager.h"

using namespace DeviceManagerThreadNumbers;

// The worker's block jobs: copying blocks (with the modifiers attached to
// their parameters) from the unit, pasting them back into a block, copying
// channels, and bypass or channel changes over every scene.
namespace
{
// A modifier dump carries the block it is attached to at this position.
constexpr size_t modifierTargetPosition = 8;

// Bypass applies to the blocks from Input 1 up to this id; below are the
// Global, Control, modifier, Tuner and IR capture blocks, above the shunts.
constexpr int firstBypassableId = EffectId::firstInput;
constexpr int lastBypassableId = 209;

juce::String instanceName (uint16_t effectId)
{
    juce::String name;
    getEffectInstanceName (effectId, name);
    return name;
}

uint16_t lowHalf (int32_t argument) noexcept { return static_cast<uint16_t> (static_cast<uint32_t> (argument) & 0xFFFF); }
uint16_t highHalf (int32_t argument) noexcept { return static_cast<uint16_t> (static_cast<uint32_t> (argument) >> 16); }
}

//==============================================================================
// Jobs.

// 7
void DeviceManagerThread::jobSetChannelInAllScenes()
{
    const auto effectId = lowHalf (argument);
    const auto channel = static_cast<int32_t> (highHalf (argument));
    runInAllScenes ([this, effectId, channel] { return setBlockChannel (effectId, channel); });
}

// 8
void DeviceManagerThread::jobSetBypassInAllScenes()
{
    const auto effectId = lowHalf (argument);
    const auto state = static_cast<int32_t> (highHalf (argument));
    runInAllScenes ([this, effectId, state] { return setBlockBypass (effectId, state); });
}

// 9
void DeviceManagerThread::jobBypassAllBlocks()
{
    bool ok = readPresetState (false);

    const juce::ScopedLock sl (stateLock);
    if (! stateValid)
    {
        markFailed();
        return;
    }

    for (int cell = 0; cell < Grid::numCells && ! threadShouldExit(); ++cell)
    {
        const int blockId = presetState.getCell (cell).blockId;
        if (! ok || blockId < firstBypassableId || blockId > lastBypassableId)
            continue;
        // Blocks a Tarqon III cannot bypass (mixers, analyzers, feedback
        // sends, the MIDI block) would refuse, and a refusal ends the job.
        if (device.model == DeviceModel::tarqonIII && ! isBypassableEffect (static_cast<uint16_t> (blockId), device.model))
            continue;
        // The first refusal ends the job: nothing more is sent.
        ok = setBlockBypass (static_cast<uint16_t> (blockId), argument);
    }

    if (! ok || threadShouldExit())
        markFailed();
}

// 13
void DeviceManagerThread::jobCopyBlocks()
{
    clearBlocks();

    // One block read short fails the job: its taker must never get an empty
    // block in place of the unit's. The whole preset's copy hands over what
    // it read; the blocks it could not read are left without their dump.
    bool ok = false;
    if (const auto effectId = lowHalf (argument); effectId != 0)
        ok = copyBlock (*blocks.add (new BlockData()), effectId);
    else
        ok = copyAllBlocks();

    if (! ok || threadShouldExit())
        markFailed();
}

// 14
void DeviceManagerThread::jobPasteBlocks()
{
    pasteBlocks();
}

// 15
void DeviceManagerThread::jobPasteChannel()
{
    if (blocks.isEmpty())
        return;

    if (! pasteBlockChannels (*blocks.getFirst(), lowHalf (argument), static_cast<int16_t> (highHalf (argument))))
        markFailed();
}

// 16
void DeviceManagerThread::jobCopyChannelToAll()
{
    const auto effectId = lowHalf (argument);
    BlockData source;
    source.channel = highHalf (argument);

    if (! copyBlock (source, effectId) || threadShouldExit() || ! pasteBlockChannels (source, effectId, -1))
        markFailed();
}

//==============================================================================
// Copying.

bool DeviceManagerThread::copyBlock (BlockData& block, uint16_t effectId)
{
    const int type = getBlockTypeOfEffect (effectId);
    if (type == BlockType::shunt)
        return false;

    block.blockType = type;
    block.effectId = effectId;

    setStatusText ("Copying block: " + instanceName (effectId));

    BlockStatus record;
    BlockDump dump;
    juce::MemoryBlock raw;
    if (! readBlockRecord (effectId, record) || ! readBlockData (effectId, dump, &raw) || raw.isEmpty())
        return false;

    block.messages.clear();
    block.modified = true;
    block.messages.add (new juce::MemoryBlock (raw));

    const int paramCount = record.getParamCount();
    for (int paramId = 0; paramId < paramCount && ! threadShouldExit(); ++paramId)
    {
        const auto definition = effectManager != nullptr
                                    ? effectManager->findParamDefinition (effectId, static_cast<uint16_t> (paramId))
                                    : ParamDefinition::Ptr();
        if (definition == nullptr || ! definition->isModifiable())
            continue;

        // A modifier that could not be read would be lost from the copy
        // without a word: the copy fails instead.
        uint32_t modifierId = 0;
        if (! readParameterModifier (effectId, static_cast<uint16_t> (paramId), modifierId))
        {
            block.messages.clear();
            block.chunks.clear();
            return false;
        }
        if (modifierId == 0)
            continue;

        BlockDump modifierDump;
        juce::MemoryBlock modifierRaw;
        if (! readBlockData (static_cast<uint16_t> (modifierId), modifierDump, &modifierRaw))
        {
            block.messages.clear();
            block.chunks.clear();
            return false;
        }
        auto* chunk = block.chunks.add (new BlockChunk());
        chunk->id = static_cast<uint16_t> (paramId);
        chunk->data = modifierRaw;
    }

    return ! threadShouldExit();
}

bool DeviceManagerThread::copyAllBlocks()
{
    setStatusText ({});

    readPresetState (false);

    juce::Array<uint16_t> ids;
    {
        const juce::ScopedLock sl (stateLock);
        if (! stateValid)
            return false;
        for (int cell = 0; cell < Grid::numCells; ++cell)
            if (const auto id = presetState.getCell (cell).blockId; id != 0 && ! isShuntId (id))
                ids.add (id);
    }
    ids.add (static_cast<uint16_t> (EffectId::control));
    ids.add (static_cast<uint16_t> (performanceBlock));

    for (const auto id : ids)
    {
        if (threadShouldExit())
            return false;
        copyBlock (*blocks.add (new BlockData()), id);
    }
    return true;
}

//==============================================================================
// Pasting.

void DeviceManagerThread::pasteBlocks()
{
    const auto targetId = lowHalf (argument);

    const juce::ScopedLock rl (recordLock);
    blockRecords.clearQuick();

    for (auto* block : blocks)
    {
        if (threadShouldExit())
            break;

        setStatusText ("Pasting block: " + instanceName (targetId));

        // A block without its dump has nothing to write.
        if (block->messages.isEmpty())
        {
            markFailed ("Unable to paste the block: the copy holds no data for it, so nothing was written to "
                        + instanceName (targetId) + ".");
            continue;
        }

        juce::MemoryBlock dump (*block->messages.getFirst());
        if (! retargetBlockDump (targetId, dump))
        {
            markFailed ("Unable to paste the block: its data cannot be addressed to " + instanceName (targetId)
                        + ", so nothing was written to it.");
            continue;
        }
        const bool transferred = waitForTransfer (dump);

        setStatusText ("Assigning modifiers...");

        if (transferred)
            assignModifiers (*block, targetId);
        else
            markFailed();

        if (! threadShouldExit())
        {
            BlockStatus record;
            if (readBlockRecord (targetId, record))
                blockRecords.add (record);
        }
    }

    if (threadShouldExit())
        markFailed();
}

bool DeviceManagerThread::retargetBlockDump (uint16_t effectId, juce::MemoryBlock& dump) const
{
    const auto* bytes = static_cast<const uint8_t*> (dump.getData());
    const auto size = dump.getSize();
    if (size <= 5 || bytes[5] != BlockDumpMessage::headerFunction)
        return false;

    size_t end = 0;
    while (end < size && bytes[end] != 0xF7)
        ++end;
    if (end >= size)
        return false;

    const juce::MidiMessage first (bytes, static_cast<int> (end + 1));
    BlockDumpHeader header;
    if (! parseBlockDumpHeader (first, header))
        return false;

    header.id = effectId;
    juce::MidiMessage rebuilt;
    // The dump's own model byte keeps the header's layout as it was.
    if (! buildBlockDumpHeader (rebuilt, header, bytes[4]))
        return false;

    const auto count = juce::jmin (static_cast<size_t> (rebuilt.getRawDataSize()), size);
    std::memcpy (dump.getData(), rebuilt.getRawData(), count);
    return true;
}

void DeviceManagerThread::buildBlockDumpMessages (uint16_t effectId, const std::vector<int32_t>& values,
                                                  juce::MemoryBlock& out) const
{
    BlockDumpHeader header;
    header.id = effectId;
    juce::Array<juce::MidiMessage> frames;
    if (! buildBlockDumpFrames (header, values, frames, device.model))
        return;

    for (const auto& frame : frames)
        out.append (frame.getRawData(), static_cast<size_t> (frame.getRawDataSize()));
}

bool DeviceManagerThread::pasteBlockChannels (const BlockData& block, uint16_t targetId, int targetChannel)
{
    if (block.messages.isEmpty() || threadShouldExit())
        return false;

    BlockDump source;
    if (! parseBlockDumpFile (*block.messages.getFirst(), source))
    {
        markFailed ("Unable to paste the channel: the copied data does not read as a block's data.");
        return false;
    }
    if (threadShouldExit())
        return false;

    BlockDump target;
    BlockStatus record;
    if (! readBlockData (targetId, target, nullptr) || threadShouldExit() || ! readBlockRecord (targetId, record)
        || threadShouldExit())
        return false;

    const int64_t channels = record.getChannelCount();
    const int64_t params = record.getParamCount();
    const auto sourceSize = static_cast<int64_t> (source.words.size());
    const auto targetSize = static_cast<int64_t> (target.words.size());
    const int64_t perChannel = channels <= 0 ? params : sourceSize / channels;

    // Block data from files or other firmware may name channels this block
    // does not have, or be shorter than its record says: a channel out of
    // range refuses the paste, and every run is clamped to both arrays.
    const int64_t channelLimit = juce::jmax<int64_t> (1, channels);
    const int64_t sourceChannel = block.channel;
    if (perChannel < 0 || params < 0 || ! juce::isPositiveAndBelow (sourceChannel, channelLimit)
        || (targetChannel != -1 && ! juce::isPositiveAndBelow (static_cast<int64_t> (targetChannel), channelLimit))
        || (targetChannel == -1 && channels <= 0))
    {
        markFailed ("Unable to paste the channel: " + instanceName (targetId) + " has no channel "
                    + juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit<int64_t> (0, 25,
                          targetChannel != -1 && ! juce::isPositiveAndBelow (static_cast<int64_t> (targetChannel), channelLimit)
                              ? targetChannel : sourceChannel)))
                    + ", so nothing was written to it.");
        return false;
    }

    const int64_t sourceStart = sourceChannel * perChannel;
    const int64_t sourceRun = juce::jlimit<int64_t> (0, perChannel, sourceSize - sourceStart);

    if (targetChannel == -1)
    {
        std::vector<int32_t> values;
        values.reserve (static_cast<size_t> (channels * sourceRun));
        for (int64_t c = 0; c < channels; ++c)
            values.insert (values.end(), source.words.begin() + sourceStart,
                           source.words.begin() + sourceStart + sourceRun);
        target.words = std::move (values);
    }
    else
    {
        const int64_t targetStart = static_cast<int64_t> (targetChannel) * params;
        const int64_t count = juce::jmin (params, sourceRun, juce::jmax<int64_t> (0, targetSize - targetStart));
        for (int64_t i = 0; i < count; ++i)
            target.words[static_cast<size_t> (targetStart + i)] = source.words[static_cast<size_t> (sourceStart + i)];
    }

    juce::MemoryBlock messages;
    buildBlockDumpMessages (targetId, target.words, messages);
    if (messages.isEmpty() || ! waitForTransfer (messages))
        return false;

    if (! threadShouldExit())
        assignModifiers (block, targetId);
    return true;
}

void DeviceManagerThread::assignModifiers (const BlockData& block, uint16_t targetId)
{
    for (const auto* chunk : block.chunks)
    {
        if (threadShouldExit())
            return;

        uint32_t modifierId = 0;
        bool ok = readParameterModifier (targetId, chunk->id, modifierId) && modifierId != 0;
        if (! ok)
            ok = requestParameterModifier (targetId, chunk->id, modifierId);

        if (! ok || threadShouldExit())
            continue;

        BlockDump dump;
        if (! parseBlockDumpFile (chunk->data, dump))
            continue;

        // A dump too short to name its block cannot be re-targeted; writing
        // it would attach the modifier to whatever the unit finds there.
        if (dump.words.size() <= modifierTargetPosition)
            continue;

        std::vector<int32_t> values;
        values.reserve (dump.words.size());
        for (const auto word : dump.words)
            values.push_back (word & 0xFFFF);
        values[modifierTargetPosition] = targetId;

        juce::MemoryBlock messages;
        buildBlockDumpMessages (static_cast<uint16_t> (modifierId), values, messages);
        if (messages.isEmpty() || ! waitForTransfer (messages))
            markFailed();
    }
}

bool DeviceManagerThread::readParameterModifier (uint16_t effectId, uint16_t paramId, uint32_t& modifierId)
{
    modifierId = 0;
    juce::MidiMessage message, reply;
    if (! codec.buildCommand57 (message, effectId, paramId) || ! requestReply (message, reply))
        return false;

    uint32_t block = 0, parameter = 0, value = 0;
    if (codec.readCommand57Reply (reply, block, parameter, value) != 0)
        return false;

    modifierId = value;
    return true;
}

bool DeviceManagerThread::requestParameterModifier (uint16_t effectId, uint16_t paramId, uint32_t& modifierId)
{
    modifierId = 0;
    juce::MidiMessage message, reply;
    if (! codec.buildCommand58 (message, effectId, paramId) || ! requestReply (message, reply))
        return false;

    uint32_t block = 0, parameter = 0, value = 0;
    if (codec.readCommand58Reply (reply, block, parameter, value) != 0)
        return false;

    modifierId = value;
    return true;
}

//==============================================================================
// Scenes and bypass.

bool DeviceManagerThread::setBlockBypass (uint16_t effectId, int32_t state)
{
    juce::MidiMessage message;
    return codec.buildCommand18 (message, effectId, static_cast<uint32_t> (state)) && writeRoundTrip (message);
}

bool DeviceManagerThread::changeScene (int32_t scene)
{
    juce::MidiMessage message;
    return codec.buildChangeScene (message, static_cast<uint32_t> (scene)) && writeRoundTrip (message);
}

bool DeviceManagerThread::getCurrentScene (int32_t& scene)
{
    juce::MidiMessage message, reply;
    if (! codec.buildGetCurrentScene (message) || ! requestReply (message, reply))
        return false;

    uint32_t value = 0;
    if (codec.readCommand37Reply (reply, value) != 0)
        return false;

    scene = static_cast<int32_t> (value);
    return true;
}

void DeviceManagerThread::runInAllScenes (const std::function<bool()>& action)
{
    bool ok = true;
    int32_t startScene = 0;
    if (! threadShouldExit())
        ok = getCurrentScene (startScene);

    for (int scene = 0; scene < numScenes && ! threadShouldExit(); ++scene)
    {
        if (ok)
            ok = changeScene (scene);
        if (ok && ! threadShouldExit())
            ok = action();
    }

    // After a failure the unit stays on the scene where it happened.
    if (ok && ! threadShouldExit())
        ok = changeScene (startScene);

    if (! ok || threadShouldExit())
        markFailed();
}
