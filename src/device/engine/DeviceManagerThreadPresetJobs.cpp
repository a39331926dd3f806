// The worker's jobs on whole presets and scenes, and the read of the unit's
// NAM model names. Each runs once on a fresh worker, one blocking round trip
// at a time, and marks the job failed when it was stopped, when a request
// that changes the unit went unanswered, or when a step that decides the
// job's course failed: the step that started it then ends its operation as
// failed instead of reporting it done.
#include "device/engine/DeviceManagerThread.h"
#include "device/engine/DeviceManagerThreadNumbers.h"

#include "device/engine/Tier3DeviceManager.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExRequest.h"
#include "model/EffectManager.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

using namespace DeviceManagerThreadNumbers;

namespace
{
constexpr uint16_t globalBlock = 1;
constexpr uint16_t controlBlock = 2;
constexpr uint16_t firstOutputBlock = 42;
constexpr uint16_t lastOutputBlock = 45;
constexpr uint16_t namPlayer1 = 206;
constexpr uint16_t namNamesParam = 0;
constexpr uint16_t revertParkParam = 70;
constexpr int namRecordBytes = 272;
constexpr int32_t setPositionCommand = 82;
constexpr int outputLevelParam = 18;
constexpr int controlSceneOffsets[] = { 72, 80, 88, 96 };
const char* const emptyPresetName = "<EMPTY>";
// The unit's answer to a request about a block that is not there.
constexpr uint32_t noBlockStatus = 2;


// A 32-byte name of the state record: bytes with the top bit set read as
// blanks, the text ends at the first 0 byte, surrounding blanks trimmed.
juce::String readStateName (const RecordBytes& field)
{
    juce::String name;
    for (size_t i = 0; i < field.size; ++i)
    {
        auto c = field[i];
        if (c == 0)
            break;
        if ((c & 0x80) != 0)
            c = ' ';
        name += juce::String::charToString ((juce::juce_wchar) c);
    }
    return name.trim();
}

// The output blocks of the grid, each once, in cell order.
juce::Array<uint16_t> findOutputBlocks (const PresetState& state)
{
    juce::Array<uint16_t> blocks;
    for (int cell = 0; cell < Grid::numCells; ++cell)
    {
        const auto id = state.getCell (cell).blockId;
        if (id >= firstOutputBlock && id <= lastOutputBlock)
            blocks.addIfNotAlreadyThere (id);
    }
    return blocks;
}

bool inMask (int mask, int scene) noexcept
{
    return (mask & (1 << scene)) != 0;
}
}

//==============================================================================
// 10
void DeviceManagerThread::jobCopyScene()
{
    const int source = argument & 0xFFFF;
    const int mask = (int) (((uint32_t) argument >> 16) & 0xFFFF);

    // Everything the copy writes is read first: a read that fails ends the
    // job before anything is written, so that no scene gets a blank name or
    // a value nobody read.
    if (source >= numScenes || ! readPresetState (false))
    {
        markFailed();
        return;
    }
    PresetState state;
    {
        const juce::ScopedLock sl (stateLock);
        state = presetState;
    }
    const auto name = readStateName (state.getSceneName (source));

    float controlValues[std::size (controlSceneOffsets)] = {};
    for (size_t i = 0; i < std::size (controlSceneOffsets); ++i)
    {
        juce::String text;
        if (threadShouldExit() || ! getParameterValue (controlBlock, (uint16_t) (source + controlSceneOffsets[i]),
                                                       controlValues[i], text))
        {
            markFailed();
            return;
        }
    }

    const auto outputs = findOutputBlocks (state);
    juce::Array<float> outputLevels;
    for (const auto block : outputs)
    {
        float value = 0.0f;
        juce::String text;
        if (threadShouldExit() || ! getParameterValue (block, (uint16_t) (source + outputLevelParam), value, text))
        {
            markFailed();
            return;
        }
        outputLevels.add (value);
    }

    // Every write is sent whatever the one before answered; each one the
    // unit refused or left unanswered is counted.
    for (int scene = 0; scene < numScenes && ! threadShouldExit(); ++scene)
    {
        juce::MidiMessage message;
        if (inMask (mask, scene) && codec.buildCommand79 (message, (uint8_t) scene, (uint8_t) source))
            writeRoundTrip (message);
    }

    for (int scene = 0; scene < numScenes && ! threadShouldExit(); ++scene)
    {
        juce::MidiMessage message;
        if (inMask (mask, scene) && codec.buildSetSceneName (message, (uint32_t) scene, name))
            writeRoundTrip (message);
    }

    for (int scene = 0; scene < numScenes && ! threadShouldExit(); ++scene)
    {
        if (! inMask (mask, scene))
            continue;
        for (size_t i = 0; i < std::size (controlSceneOffsets); ++i)
            writeValue (controlBlock, (uint16_t) (scene + controlSceneOffsets[i]), setValueCommand, controlValues[i]);
    }

    // The output blocks' scene levels.
    for (int b = 0; b < outputs.size() && ! threadShouldExit(); ++b)
        for (int scene = 0; scene < numScenes; ++scene)
            if (inMask (mask, scene) && scene != source)
                writeValue (outputs[b], (uint16_t) (scene + outputLevelParam), setPositionCommand, outputLevels[b]);

    endWritingJob ("the target scenes hold only part of the copied scene.");
}

//==============================================================================
// 11
void DeviceManagerThread::jobSwapScenes()
{
    const int sceneA = argument & 0xFFFF;
    const int sceneB = (int) (((uint32_t) argument >> 16) & 0xFFFF);

    // Only the unit's eight scenes can be swapped; everything the swap
    // writes is read first, and a read that fails ends the job before
    // anything is written.
    if (sceneA >= numScenes || sceneB >= numScenes || ! readPresetState (false))
    {
        markFailed();
        return;
    }
    PresetState state;
    {
        const juce::ScopedLock sl (stateLock);
        state = presetState;
    }

    const auto readPair = [this] (uint16_t block, int offset, float& valueA, float& valueB, int a, int b) {
        juce::String text;
        return ! threadShouldExit() && getParameterValue (block, (uint16_t) (a + offset), valueA, text)
               && getParameterValue (block, (uint16_t) (b + offset), valueB, text);
    };

    // The Control block's scene values.
    float controlA[std::size (controlSceneOffsets)] = {}, controlB[std::size (controlSceneOffsets)] = {};
    for (size_t i = 0; i < std::size (controlSceneOffsets); ++i)
    {
        if (! readPair (controlBlock, controlSceneOffsets[i], controlA[i], controlB[i], sceneA, sceneB))
        {
            markFailed();
            return;
        }
    }

    // The output blocks' scene levels.
    const auto outputs = sceneA != sceneB ? findOutputBlocks (state) : juce::Array<uint16_t>();
    juce::Array<float> levelsA, levelsB;
    for (const auto block : outputs)
    {
        float valueA = 0.0f, valueB = 0.0f;
        if (! readPair (block, outputLevelParam, valueA, valueB, sceneA, sceneB))
        {
            markFailed();
            return;
        }
        levelsA.add (valueA);
        levelsB.add (valueB);
    }

    // Every write is sent whatever the one before answered; each one the
    // unit refused or left unanswered is counted.
    if (! threadShouldExit())
    {
        juce::MidiMessage message;
        if (codec.buildCommand131 (message, (uint8_t) sceneB, (uint8_t) sceneA))
            writeRoundTrip (message);
    }

    for (size_t i = 0; i < std::size (controlSceneOffsets) && ! threadShouldExit(); ++i)
    {
        writeValue (controlBlock, (uint16_t) (sceneA + controlSceneOffsets[i]), setValueCommand, controlB[i]);
        writeValue (controlBlock, (uint16_t) (sceneB + controlSceneOffsets[i]), setValueCommand, controlA[i]);
    }

    for (int b = 0; b < outputs.size() && ! threadShouldExit(); ++b)
    {
        writeValue (outputs[b], (uint16_t) (sceneA + outputLevelParam), setPositionCommand, levelsB[b]);
        writeValue (outputs[b], (uint16_t) (sceneB + outputLevelParam), setPositionCommand, levelsA[b]);
    }

    for (const auto scene : { sceneB, sceneA })
    {
        juce::MidiMessage message;
        if (! threadShouldExit() && codec.buildChangeScene (message, (uint32_t) scene))
            writeRoundTrip (message);
    }

    endWritingJob ("the two scenes hold only part of the swap.");
}

//==============================================================================
// 17
void DeviceManagerThread::jobConnectBlocks()
{
    for (const auto entry : connections)
    {
        if (threadShouldExit())
            break;
        juce::MidiMessage message;
        if (codec.buildCommand53 (message, (uint32_t) (entry >> 32), (uint8_t) (entry & 0xFF), (uint8_t) ((entry >> 8) & 0xFF)))
            writeRoundTrip (message);
    }

    endWritingJob ("not every cable was connected.");
}

//==============================================================================
// 18
void DeviceManagerThread::jobRevertPreset()
{
    setStatusText ("Reverting preset...");

    int32_t parked = 0;
    if (! getParameter (globalBlock, revertParkParam, parked))
    {
        markFailed();
        return;
    }

    bool chain = true;
    if (parked != 0)
        chain = ! threadShouldExit() && writeValue (globalBlock, revertParkParam, setValueCommand, 0.0f);
    if (chain)
        chain = ! threadShouldExit() && changePreset (argument);
    if (chain && parked != 0)
        chain = ! threadShouldExit() && writeValue (globalBlock, revertParkParam, setValueCommand, (float) parked);

    if (! chain || threadShouldExit())
        markFailed();
}

//==============================================================================
// 19
void DeviceManagerThread::jobClearPreset()
{
    setStatusText ("Clearing preset...");

    // Every request is sent whatever the one before answered; each one the
    // unit refused or left unanswered is counted.
    auto roundTrip = [this] (bool built, const juce::MidiMessage& message) {
        if (built)
            writeRoundTrip (message);
    };

    for (int cell = 0; cell < Grid::numCells && ! threadShouldExit(); ++cell)
    {
        juce::MidiMessage select, remove;
        roundTrip (codec.buildCommand48 (select, (uint32_t) cell), select);

        // An empty cell has nothing to remove: the unit answers that no
        // block is there, which leaves the cell as cleared as a removal.
        juce::MidiMessage reply;
        if (codec.buildCommand51 (remove) && ! threadShouldExit())
        {
            const bool answered = requestReply (remove, reply);
            const auto status = answered ? codec.readStatus (reply) : 0u;
            if (! answered || (status != 0 && status != noBlockStatus))
                countValuesNotWritten (1);
        }
    }
    {
        juce::MidiMessage select;
        roundTrip (codec.buildCommand48 (select, 0), select);
    }

    // A block whose record cannot be read keeps its channels: the job says so.
    juce::StringArray unread;
    for (const uint16_t block : { controlBlock, static_cast<uint16_t> (performanceBlock) })
    {
        BlockStatus record;
        if (threadShouldExit())
            break;
        if (! readBlockRecord (block, record))
        {
            unread.add (block == controlBlock ? "Control" : "Performance");
            continue;
        }

        const int channels = record.getChannelCount();
        for (int channel = 0; channel < channels && ! threadShouldExit(); ++channel)
        {
            juce::MidiMessage setChannel, reset;
            roundTrip (codec.buildSetBlockChannel (setChannel, block, (uint32_t) channel), setChannel);
            roundTrip (codec.buildResetBlock (reset, block), reset);
        }
        juce::MidiMessage first;
        roundTrip (codec.buildSetBlockChannel (first, block, 0), first);
    }

    {
        juce::MidiMessage message;
        roundTrip (codec.buildSetPresetName (message, emptyPresetName), message);
    }
    for (int scene = 0; scene < numScenes; ++scene)
    {
        juce::MidiMessage message;
        roundTrip (codec.buildSetSceneName (message, (uint32_t) scene, {}), message);
    }

    endWritingJob ("the preset was not cleared completely.");
    if (! threadShouldExit() && ! unread.isEmpty())
    {
        const auto blocks = unread.joinIntoString (" and ") + (unread.size() == 1 ? " block" : " blocks");
        const auto notWritten = getValuesNotWritten();
        markFailed ("The " + blocks + " could not be read from the unit: "
                    + (unread.size() == 1 ? "its" : "their") + " channels were not reset"
                    + (notWritten > 0 ? ", and " + juce::String (notWritten)
                                            + (notWritten == 1 ? " value" : " values") + " could not be written."
                                      : ".")
                    + " The preset was not cleared completely.");
    }
}

//==============================================================================
// 30
void DeviceManagerThread::jobUnlinkAllGlobalBlocks()
{
    bool chain = readPresetState (false);
    if (! chain)
    {
        markFailed();
        return;
    }

    PresetState state;
    {
        const juce::ScopedLock sl (stateLock);
        state = presetState;
    }

    for (int cell = 0; cell < Grid::numCells && chain; ++cell)
    {
        if (threadShouldExit())
        {
            chain = false;
            break;
        }

        const auto block = state.getCell (cell).blockId;
        if (block == 0)
            continue;

        // The block's link: a value of 0 or more names the global block it
        // is linked to.
        juce::MidiMessage query, reply;
        uint32_t value = 0;
        chain = codec.buildCommand115 (query, block) && requestReply (query, reply) && codec.readValue (reply, value) == 0;
        const int32_t link = chain ? (int32_t) value : -1;

        if (chain && link >= 0 && ! threadShouldExit())
        {
            juce::MidiMessage unlink;
            chain = codec.buildCommand114 (unlink, block, 0, 0) && writeRoundTrip (unlink);
        }
    }

    if (! chain || threadShouldExit())
        markFailed();
}

//==============================================================================
// 31
void DeviceManagerThread::jobBatchSetParameter()
{
    if (updatePresets.isEmpty())
        return;

    const auto block = updateParameter.effectId;
    int32_t savedPreset = 0, savedScene = 0;
    int channels = 0;

    bool chain = readPresetState (false);
    if (chain)
    {
        const juce::ScopedLock sl (stateLock);
        savedPreset = presetState.getPresetNumber();
        savedScene = presetState.getScene();
    }
    if (chain)
    {
        BlockStatus record;
        chain = readBlockRecord (block, record);
        channels = record.getChannelCount();
    }

    const int count = updatePresets.size();
    for (int i = 0; i < count; ++i)
    {
        if (threadShouldExit())
        {
            chain = false;
            break;
        }

        const auto preset = updatePresets[i];
        setStatusText (juce::String::formatted ("Updating preset %0.3d (%d of %d)...", preset + presetNumberOffset, i + 1,
                                                count));
        if (chain)
            chain = changePreset (preset);

        int32_t savedChannel = 0;
        if (chain)
            chain = getBlockChannel (block, savedChannel);

        for (int channel = 0; channel < channels; ++channel)
        {
            if (updateChannel >= 0 && channel != updateChannel)
                continue;
            if (chain)
                chain = ! threadShouldExit() && setBlockChannel (block, channel);
            if (chain)
                chain = writeValue (block, updateParameter.paramId, updateParameter.command, updateParameter.value);
        }

        if (chain)
            chain = setBlockChannel (block, savedChannel);
        if (chain)
            chain = storePreset (preset);
    }

    if (chain)
        chain = ! threadShouldExit() && changePreset (savedPreset);
    if (chain)
    {
        juce::MidiMessage message;
        chain = codec.buildChangeScene (message, (uint32_t) savedScene) && writeRoundTrip (message);
    }

    if (! chain || threadShouldExit())
        markFailed();
}

//==============================================================================
// 32
void DeviceManagerThread::jobListPresetSceneNames()
{
    DeviceInfo info;
    FirmwareVersion unused;
    bool identified = false;
    int32_t savedPreset = 0;
    bool chain = false;

    textResult.clear();
    if (deviceManager != nullptr)
    {
        identified = deviceManager->getFirmwareInfo (unused, false) && deviceManager->getDeviceInfo (info);
        chain = identified && deviceManager->getCurrentPresetNumber (savedPreset);
    }

    const auto count = (int) presetCountForModel (device, identified ? &info : nullptr);
    const char* numberFormat = identified && info.presetCount > 999 ? "%04d: " : "%03d: ";

    const bool presetSaved = chain;
    bool stopped = false;
    for (int preset = 0; preset < count; ++preset)
    {
        // Told to stop, or communication paused under it (its changes are
        // withdrawn from then on): the walk ends here.
        if (threadShouldExit() || (transport != nullptr && transport->isCommunicationPaused()))
        {
            chain = false;
            stopped = true;
            break;
        }

        setStatusText (juce::String::formatted ("Reading preset-scene names %0.3d (%d of %d)...",
                                                preset + presetNumberOffset, preset + 1, count));
        if (chain)
            chain = changePreset (preset);
        if (chain)
            chain = readPresetState (true);
        if (! chain)
            continue;

        PresetState state;
        {
            const juce::ScopedLock sl (stateLock);
            state = presetState;
        }

        const auto name = readStateName (state.getPresetName());
        if (name == emptyPresetName)
            continue;

        const auto number = state.getPresetNumber() + presetNumberOffset;
        textResult << juce::String::formatted (numberFormat, number) << name << "\n";

        for (int scene = 1; scene <= numScenes; ++scene)
        {
            const auto sceneName = readStateName (state.getSceneName (scene - 1));
            if (sceneName.isNotEmpty())
                textResult << juce::String::formatted ("\t%d: ", scene) << sceneName << "\n";
        }
    }

    // The unit goes back to the preset it was on, whatever stopped the walk:
    // an edit, which a pause or the quit does not withdraw.
    const bool restored = presetSaved && restorePreset (savedPreset);
    if (presetSaved && ! restored)
        countValuesNotWritten (1);

    if (! chain || stopped || ! restored || threadShouldExit())
        markFailed();
}

//==============================================================================
// 34
void DeviceManagerThread::jobReadNamModels()
{
    namModels.clearQuick();
    const int count = deviceManager != nullptr ? deviceManager->getNamModelSlotCount() : 0;

    ParamDefinition::Ptr names;
    if (effectManager != nullptr)
        names = effectManager->findParamDefinition (namPlayer1, namNamesParam);
    if (names != nullptr)
        names->clearValueStrings();

    // One slot's record: the reply's 272 bytes when the unit answered it
    // with status 0; the empty record otherwise, named "<UNKNOWN>" when the
    // request went unanswered and unknownWhenUnanswered holds.
    auto readSlot = [this] (int slot, bool unknownWhenUnanswered) {
        auto record = makeEmptyNamModelInfo();

        juce::MidiMessage message;
        if (transport == nullptr || ! codec.buildGetNamModelInfo (message, (uint32_t) slot))
            return record;

        juce::MidiMessage reply;
        juce::MemoryBlock payload;
        const bool read = roundTrips.readAnswer (message, reply) && codec.readPayload (reply, payload) == 0
                          && payload.getSize() == (size_t) namRecordBytes;
        if (read)
            std::memcpy (&record, payload.getData(), sizeof (record));
        // A slot the unit refused or left unanswered is marked unknown in its
        // place, never shown empty (a paste there would overwrite a model
        // nobody has seen).
        else if (unknownWhenUnanswered)
            std::strncpy (record.name, Tier3DeviceManager::unknownNamModelName, sizeof (record.name));
        return record;
    };

    auto add = [this] (const NamModelInfo& record) {
        namModels.add (record);
        if (effectManager != nullptr)
            effectManager->addParamValueString (namPlayer1, namNamesParam, getNamModelName (record));
    };

    for (int slot = 0; slot < count; ++slot)
    {
        if (threadShouldExit())
        {
            markFailed();
            return;
        }
        setStatusText (juce::String::formatted ("Reading NAM Model name %d of %d...", slot + 1, count));
        add (readSlot (slot, true));
    }

    if (threadShouldExit())
    {
        markFailed();
        return;
    }

    if (deviceManager != nullptr && deviceManager->hasNamScratchpad (nullptr))
    {
        setStatusText ("Reading NAM Scratchpad name...");
        add (readSlot (count, false));
    }

    if (threadShouldExit())
        markFailed();
}
