#include "device/engine/EngineFixture.h"

#include "device/engine/DeviceManagerThread.h"
#include "device/link/CabDumpMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExMultiMsgTimer.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/nam/NamModelRecord.h"
#include "model/K3EffectManager.h"
#include "sim/SimCabinetStore.h"
#include "sim/SimGlobalLinks.h"
#include "sim/SimNamStore.h"

#include <cstring>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace workerstepstest
{
// The steps that run on worker threads or as transfers, and the worker's
// preset, scene and NAM jobs, end to end against the simulated unit.
namespace
{
using enginetest::EngineTimer;

constexpr int resultDone = 2;
constexpr int resultFailed = 4;
constexpr uint8_t presetHeaderFunction = 0x77;
constexpr uint8_t userCabHeaderFunction = 0x5A;   // the transfer of current firmware
constexpr uint8_t namHeaderFunction = 0x54;

class WorkerStepsTest : public enginetest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        timer = std::make_unique<EngineTimer> (*manager);
        ASSERT_TRUE (manager->queueVersionQuery());
        ASSERT_TRUE (runUntilIdle());
        ASSERT_TRUE (manager->isFirmwareKnown());
    }

    void TearDown() override
    {
        timer.reset();
        EngineFixture::TearDown();
    }

    // Identification, then "Initialization" with the polling thread, until
    // the manager holds the unit's current state.
    void initialise()
    {
        manager->setConnected (true);
        ASSERT_TRUE (manager->startInitialization());
        ASSERT_TRUE (runUntilIdle());
        int preset = -1;
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager->getCurrentPresetNumber (preset); }, 10000));
    }

    int resultOf (OperationId id) const { return manager->getOperation (id).getResult(); }

    bool timeoutAlertShown() const
    {
        for (const auto& text : prompts.getShownTexts())
            if (text.contains ("Communication time-out:"))
                return true;
        return false;
    }

    static juce::MemoryBlock bytesOf (const std::vector<uint32_t>& words)
    {
        juce::MemoryBlock block (words.size() * 4);
        for (size_t i = 0; i < words.size(); ++i)
            for (int b = 0; b < 4; ++b)
                static_cast<uint8_t*> (block.getData())[4 * i + (size_t) b] = (uint8_t) (words[i] >> (8 * b));
        return block;
    }

    // A .syx file of a preset dump of the image for (bank, slot), read back.
    juce::MemoryBlock presetSyxFile (const std::vector<uint16_t>& words, int bank, int slot)
    {
        PresetImage image;
        image.bank = bank;
        image.slot = slot;
        image.words.append (words.data(), words.size() * sizeof (uint16_t));
        juce::Array<juce::MidiMessage> frames;
        EXPECT_TRUE (buildPresetDumpFrames (image, frames, 16));
        juce::MemoryBlock bytes;
        for (const auto& f : frames)
            bytes.append (f.getRawData(), (size_t) f.getRawDataSize());

        const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("preset.syx");
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        juce::MemoryBlock read;
        EXPECT_TRUE (file.loadFileAsData (read));
        return read;
    }

    std::vector<uint16_t> storedImage (int preset)
    {
        return unit->withState ([preset] (SimUnitState& s) { return s.getStoredPreset (preset).getImage(); });
    }

    std::unique_ptr<EngineTimer> timer;
};

//==============================================================================
// Transfers

TEST_F (WorkerStepsTest, InitializationRunsAndReadsTheScratchpadNames)
{
    initialise();
    EXPECT_EQ (resultOf (OperationId::initialization), resultDone);
    EXPECT_FALSE (timeoutAlertShown());
}

TEST_F (WorkerStepsTest, PastePresetFromASyxFileMakesTheStoredPresetEqualToTheFile)
{
    // Preset 9's content, in a file made for another location.
    auto words = storedImage (9);
    ASSERT_FALSE (words.empty());
    ASSERT_NE (storedImage (3), words);
    const auto file = presetSyxFile (words, 1, 77);

    ASSERT_TRUE (manager->queuePastePreset (0, 3, &file));
    ASSERT_TRUE (runUntilIdle());

    EXPECT_EQ (resultOf (OperationId::pastePreset), resultDone);
    EXPECT_EQ (storedImage (3), words);
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (WorkerStepsTest, APresetThatCannotBeConvertedShowsOneAlertAndSendsNothing)
{
    const char junk[] = "not a preset at all";
    juce::MemoryBlock data (junk, sizeof (junk));
    unit->clearLog();

    ASSERT_TRUE (manager->queuePastePreset (0, 3, &data));
    ASSERT_TRUE (runUntilIdle());

    EXPECT_EQ (prompts.getShownTexts(), juce::StringArray ("Import Preset Error: Unable to convert preset data."));
    EXPECT_EQ (unit->countReceived (presetHeaderFunction), 0);
    EXPECT_EQ (resultOf (OperationId::pastePreset), resultFailed);
}

TEST_F (WorkerStepsTest, APresetOfAnotherModelFailsThePasteWithOneAlertWhileNothingTranslatesIt)
{
    auto words = storedImage (9);
    ASSERT_FALSE (words.empty());
    const auto before = storedImage (3);
    auto file = presetSyxFile (words, 1, 77);
    // The same preset as a sibling model made it.
    auto* bytes = static_cast<uint8_t*> (file.getData());
    for (size_t i = 0; i + 5 < file.getSize(); ++i)
        if (bytes[i] == 0xF0)
            bytes[i + 4] = 17;
    unit->clearLog();

    ASSERT_TRUE (manager->queuePastePreset (0, 3, &file));
    ASSERT_TRUE (runUntilIdle());

    EXPECT_EQ (resultOf (OperationId::pastePreset), resultFailed);
    EXPECT_EQ (prompts.getShownTexts(), juce::StringArray ("Import Preset Error: Unable to convert preset data."));
    EXPECT_EQ (unit->countReceived (presetHeaderFunction), 0);
    EXPECT_EQ (storedImage (3), before);
}

TEST_F (WorkerStepsTest, ImportUserCabThenExportGivesBackTheSameWords)
{
    // Firmware that writes and reads cabinets in the same (standard) format.
    unit->setFirmwareVersion (21, 0, false);
    ASSERT_TRUE (manager->queueVersionQuery());
    ASSERT_TRUE (runUntilIdle());

    const auto ir = SimCabinetStore::makeIr ("Round Trip", 0x80, 41);
    ASSERT_TRUE (manager->queueImportUserCab (2, 6, bytesOf (ir)));
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (resultOf (OperationId::importUserCab), resultDone);

    ASSERT_TRUE (manager->queueExportUserCab (2, 6));
    ASSERT_TRUE (runUntilIdle());
    ASSERT_EQ (resultOf (OperationId::exportUserCab), resultDone);

    juce::MemoryBlock dump, samples;
    ASSERT_TRUE (manager->getCabDumpData (dump));
    ASSERT_TRUE (decodeSysExDump (dump, samples));
    ASSERT_EQ (samples.getSize(), ir.size() * sizeof (uint32_t));
    EXPECT_EQ (std::memcmp (samples.getData(), ir.data(), samples.getSize()), 0);
}

// A transfer that the unit does not take to its end fails the operation,
// which is reported like a time-out instead of passing as done.
TEST_F (WorkerStepsTest, AFailedTransferFailsItsOperation)
{
    struct Case
    {
        const char* what;
        uint8_t silencedFunction;
        OperationId operation;
    };
    const Case cases[] = {
        { "paste preset", presetHeaderFunction, OperationId::pastePreset },
        { "cab import", userCabHeaderFunction, OperationId::importUserCab },
        { "NAM download", namHeaderFunction, OperationId::download },
    };

    const auto words = storedImage (4);
    const auto presetFile = presetSyxFile (words, 0, 4);
    const auto ir = SimCabinetStore::makeIr ("Lost", 0x80, 5);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        prompts.clearShown();
        unit->setSilentFunction (c.silencedFunction, true);

        if (c.operation == OperationId::pastePreset)
        {
            ASSERT_TRUE (manager->queuePastePreset (0, 5, &presetFile));
        }
        else if (c.operation == OperationId::importUserCab)
        {
            ASSERT_TRUE (manager->queueImportUserCab (2, 7, bytesOf (ir)));
        }
        else
        {
            NamModelRecord model;
            std::strncpy (model.info.name, "Never Arrives", sizeof (model.info.name));
            ASSERT_TRUE (manager->auditionNamModelRecord (model, nullptr, 0));
        }
        ASSERT_TRUE (runUntilIdle (60000));
        unit->setSilentFunction (c.silencedFunction, false);

        EXPECT_EQ (resultOf (c.operation), resultFailed);
        EXPECT_TRUE (timeoutAlertShown());
    }

    EXPECT_NE (storedImage (5), words);
}

//==============================================================================
// NAM models

TEST_F (WorkerStepsTest, RefreshListsEverySlotAndTheScratchModel)
{
    for (const bool markII : { false, true })
    {
        SCOPED_TRACE (markII ? "Mark II" : "512 presets");
        unit->setMarkII (markII);
        ASSERT_TRUE (manager->queueVersionQuery());
        ASSERT_TRUE (runUntilIdle());

        NamModelRecord model;
        std::strncpy (model.info.name, "Scratch Tone", sizeof (model.info.name));
        ASSERT_TRUE (manager->auditionNamModelRecord (model, nullptr, 0));
        ASSERT_TRUE (runUntilIdle (60000));
        ASSERT_EQ (resultOf (OperationId::download), resultDone);

        ASSERT_TRUE (manager->refreshNamModels());
        ASSERT_TRUE (runUntilIdle (60000));
        EXPECT_EQ (resultOf (OperationId::refreshNamModels), resultDone);

        const int slots = markII ? 256 : 128;
        juce::Array<NamModelInfo> list;
        manager->getNamModelList (list);
        EXPECT_EQ (list.size(), slots);

        NamModelInfo scratch;
        ASSERT_TRUE (manager->getNamModelInfo (slots, scratch));
        EXPECT_STREQ (scratch.name, "Scratch Tone");
        EXPECT_FALSE (manager->getNamModelInfo (slots + 1, scratch));

        // The NAM Player's names: one per slot, then the scratch model.
        auto definition = app->get().getEffectManager()->findParamDefinition (206, 0);
        ASSERT_NE (definition, nullptr);
        EXPECT_EQ (definition->getValueStringCount(), slots + 1);
        juce::String last;
        ASSERT_TRUE (definition->getValueString (slots, last));
        EXPECT_EQ (last, "Scratch Tone");
    }
}

TEST_F (WorkerStepsTest, AnAuditionGoesToTheScratchLocation)
{
    NamModelRecord model;
    std::strncpy (model.info.name, "Audition Me", sizeof (model.info.name));
    ASSERT_TRUE (manager->auditionNamModelRecord (model, nullptr, 0));
    EXPECT_TRUE (manager->isDownloading());
    ASSERT_TRUE (runUntilIdle (60000));
    EXPECT_FALSE (manager->isDownloading());
    EXPECT_EQ (resultOf (OperationId::download), resultDone);
    EXPECT_GT (manager->getDownloadProgress(), 0.99);
    EXPECT_LE (manager->getDownloadProgress(), 1.0);

    const auto info = unit->withState ([] (SimUnitState& s) {
        std::vector<uint32_t> words;
        s.nam.read (SimNamStore::scratchBank, 0, s.identity, words);
        return SimNamStore::infoOf (words);
    });
    ASSERT_EQ (info.size(), (size_t) SimNamStore::infoSize);
    EXPECT_EQ (juce::String ((const char*) info.data(), 11), "Audition Me");

    // Slot 0 of the unit's own bank is untouched.
    const auto slot0 = unit->withState ([] (SimUnitState& s) {
        std::vector<uint32_t> words;
        s.nam.read (0, 0, s.identity, words);
        return SimNamStore::infoOf (words);
    });
    EXPECT_EQ (juce::String ((const char*) slot0.data()), "<EMPTY>");
}

TEST_F (WorkerStepsTest, TheAuditionRecordIsKeptOnlyOnceTheUnitReportedOne)
{
    auto info = makeEmptyNamModelInfo();
    std::strncpy (info.name, "Too Early", sizeof (info.name));
    EXPECT_FALSE (manager->setAuditionModelInfo (info));
    EXPECT_FALSE (manager->getNamModelInfo (0, info));
    EXPECT_FALSE (manager->setNamModelInfo (0, info));
    EXPECT_FALSE (manager->setNamModelInfo (-1, info));
}

TEST_F (WorkerStepsTest, TheGlobalTransferFlagIsSentFromFirmware1_14On)
{
    // This unit's firmware is far past 1.14.
    unit->clearLog();
    manager->setGlobalTransferFlag (true);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (9) > 0; }, 5000));
    const auto value = unit->withState ([] (SimUnitState& s) {
        SimParamReading reading;
        s.readParameter (1, 114, reading);
        return reading.plain;
    });
    EXPECT_NEAR (value, 1.0f, 0.001f);
}

//==============================================================================
// Preset and scene jobs

TEST_F (WorkerStepsTest, CopySceneCopiesStatesNameAndOutputLevel)
{
    initialise();
    const int amp = EffectId::firstAmp;
    unit->withState ([amp] (SimUnitState& s) {
        auto& preset = s.getEditBuffer();
        preset.sceneNames[1] = "Verse";
        auto* block = preset.findBlock ((uint16_t) amp);
        block->channelOfScene[1] = 2;
        block->bypassMask = 0x02;
        preset.touch();
        SimParamReading reading;
        const float level = 0.75f;
        uint32_t bits = 0;
        std::memcpy (&bits, &level, 4);
        s.setParameter (EffectId::firstOutput, 19, 82, bits, reading);
        return 0;
    });

    ASSERT_TRUE (manager->queueCopyScene (1, (1 << 3) | (1 << 5)));
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (resultOf (OperationId::copyScene), resultDone);

    unit->withState ([amp] (SimUnitState& s) {
        auto& preset = s.getEditBuffer();
        auto* block = preset.findBlock ((uint16_t) amp);
        for (const int scene : { 3, 5 })
        {
            EXPECT_EQ (preset.sceneNames[(size_t) scene], "Verse");
            EXPECT_EQ (block->channelOfScene[(size_t) scene], 2);
            EXPECT_NE (block->bypassMask & (1 << scene), 0);
            SimParamReading reading;
            EXPECT_EQ (s.readParameter (EffectId::firstOutput, 18 + scene, reading), SimStatus::ok);
            EXPECT_NEAR (reading.normalised, 0.75f, 0.001f);
        }
        EXPECT_EQ (preset.sceneNames[4], "");
        EXPECT_EQ (block->channelOfScene[4], 0);
        return 0;
    });
}

TEST_F (WorkerStepsTest, SwapScenesExchangesThemAndEndsOnTheFirst)
{
    initialise();
    unit->withState ([] (SimUnitState& s) {
        auto& preset = s.getEditBuffer();
        preset.sceneNames[0] = "Clean";
        preset.sceneNames[2] = "Lead";
        preset.findBlock (EffectId::firstAmp)->channelOfScene[2] = 3;
        preset.touch();
        return 0;
    });

    ASSERT_TRUE (manager->queueSwapScenes (0, 2));
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (resultOf (OperationId::swapScenes), resultDone);

    unit->withState ([] (SimUnitState& s) {
        auto& preset = s.getEditBuffer();
        EXPECT_EQ (preset.sceneNames[0], "Lead");
        EXPECT_EQ (preset.sceneNames[2], "Clean");
        EXPECT_EQ (preset.findBlock (EffectId::firstAmp)->channelOfScene[0], 3);
        EXPECT_EQ (preset.findBlock (EffectId::firstAmp)->channelOfScene[2], 0);
        EXPECT_EQ (s.getCurrentScene(), 0);
        return 0;
    });
}

TEST_F (WorkerStepsTest, SwapWithASceneOutOfRangeSendsNothing)
{
    initialise();
    unit->clearLog();
    ASSERT_TRUE (manager->queueSwapScenes (0, 8));
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (unit->countEnvelopeRequests (131), 0);
    EXPECT_EQ (unit->countEnvelopeRequests (9), 0);
    EXPECT_EQ (unit->countEnvelopeRequests (36), 0);
}

TEST_F (WorkerStepsTest, RevertReloadsTheStoredPreset)
{
    initialise();
    const auto stored = storedImage (0);
    ASSERT_TRUE (unit->setParameter (EffectId::firstAmp, 1, 0.9f));
    ASSERT_TRUE (unit->withState ([] (SimUnitState& s) { return s.isEdited(); }));
    int preset = -1;
    ASSERT_TRUE (manager->getCurrentPresetNumber (preset));
    ASSERT_EQ (preset, 0);

    manager->queueRevertPreset();
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (resultOf (OperationId::revertPreset), resultDone);

    unit->withState ([&] (SimUnitState& s) {
        EXPECT_FALSE (s.isEdited());
        EXPECT_EQ (s.getEditBuffer().getImage(), stored);
        return 0;
    });
}

TEST_F (WorkerStepsTest, ClearEmptiesGridNamesAndScenes)
{
    initialise();
    unit->withState ([] (SimUnitState& s) {
        s.getEditBuffer().sceneNames[4] = "Solo";
        return 0;
    });

    manager->queueClearPreset();
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (resultOf (OperationId::clearPreset), resultDone);

    unit->withState ([] (SimUnitState& s) {
        auto& preset = s.getEditBuffer();
        EXPECT_EQ (preset.name, "<EMPTY>");
        for (const auto& cell : preset.grid)
            EXPECT_EQ (cell.blockId, 0);
        for (const auto& name : preset.sceneNames)
            EXPECT_EQ (name, "");
        EXPECT_EQ (s.getSelectedCell(), 0);
        return 0;
    });
}

TEST_F (WorkerStepsTest, UnlinkAllGlobalBlocksUnlinksEveryLinkedBlock)
{
    initialise();
    unit->withState ([] (SimUnitState& s) {
        auto& links = s.extension<SimGlobalLinks>();
        links.set (EffectId::firstAmp, 0);
        links.set (EffectId::firstReverb, 3);
        return 0;
    });

    ASSERT_TRUE (manager->queueUnlinkAllGlobalBlocks());
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (resultOf (OperationId::unlinkAllGlobalBlocks), resultDone);
    EXPECT_TRUE (unit->withState ([] (SimUnitState& s) { return s.extension<SimGlobalLinks>().isEmpty(); }));
}

TEST_F (WorkerStepsTest, BatchSetWritesEveryChannelOfEveryListedPresetAndComesBack)
{
    // Presets 1 to 3 hold the amp, as preset 0 does.
    unit->withState ([] (SimUnitState& s) {
        const auto basic = s.getStoredPreset (0);
        for (const int preset : { 1, 2, 3 })
            s.putStoredPreset (preset, basic);
        return 0;
    });
    initialise();
    ASSERT_TRUE (unit->changeScene (2));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { int scene = -1; return manager->getCurrentScene (scene) && scene == 2; }, 10000));

    ParamAddress address;
    address.effectId = EffectId::firstAmp;
    address.paramId = 1;
    address.command = 82;
    ASSERT_TRUE (manager->queueBatchSetBlockParameter ({ 1, 2, 3 }, -1, address, 0.25f));
    ASSERT_TRUE (runUntilIdle (60000));
    EXPECT_EQ (resultOf (OperationId::batchSetBlockParameter), resultDone);

    unit->withState ([] (SimUnitState& s) {
        const auto* def = SimBlockCatalogue::get().findParam (EffectId::firstAmp, 1);
        for (const int preset : { 1, 2, 3 })
        {
            auto stored = s.getStoredPreset (preset);
            const auto* block = stored.findBlock (EffectId::firstAmp);
            if (block == nullptr)
            {
                ADD_FAILURE() << "preset " << preset << " holds no amp";
                continue;
            }
            EXPECT_GT (block->channelCount(), 1);
            for (int channel = 0; channel < block->channelCount(); ++channel)
                EXPECT_EQ (block->getWord (channel, 1), def->wordFromNormalised (0.25f)) << preset << "/" << channel;
        }
        // Back where the user was.
        EXPECT_EQ (s.getCurrentPreset(), 0);
        EXPECT_EQ (s.getCurrentScene(), 2);
        return 0;
    });
}

TEST_F (WorkerStepsTest, ABatchSetThatTheUnitRefusesFailsTheOperation)
{
    initialise();
    unit->setForcedCommandStatus (38, 4);   // stores are refused

    ParamAddress address;
    address.effectId = EffectId::firstAmp;
    address.paramId = 1;
    address.command = 82;
    ASSERT_TRUE (manager->queueBatchSetBlockParameter ({ 1, 2 }, 0, address, 0.5f));
    ASSERT_TRUE (runUntilIdle (60000));

    EXPECT_EQ (resultOf (OperationId::batchSetBlockParameter), resultFailed);
    // Told what was not written, not blamed on the ports.
    EXPECT_FALSE (timeoutAlertShown());
    EXPECT_TRUE (prompts.getShownTexts().contains (
        "1 value could not be written to the unit: Batch set a block's parameter was not completed."))
        << prompts.getShownTexts().joinIntoString ("|");
    // The chain stopped at the first refused store.
    EXPECT_EQ (unit->countEnvelopeRequests (38), 1);
}

TEST_F (WorkerStepsTest, ListingNamesEveryPresetWithItsScenes)
{
    initialise();
    unit->withState ([] (SimUnitState& s) {
        auto preset = s.getStoredPreset (2);
        preset.sceneNames[0] = "Intro";
        preset.sceneNames[6] = "Outro";
        preset.touch();
        s.putStoredPreset (2, preset);
        auto empty = s.getStoredPreset (5);
        empty.name = "<EMPTY>";
        empty.touch();
        s.putStoredPreset (5, empty);
        return 0;
    });

    ASSERT_TRUE (manager->queueListPresetSceneNames());
    ASSERT_TRUE (runUntilIdle (120000));
    EXPECT_EQ (resultOf (OperationId::listPresetSceneNames), resultDone);

    const auto lines = juce::StringArray::fromLines (manager->getPresetSceneNames().trimEnd());
    const auto name2 = unit->withState ([] (SimUnitState& s) { return s.getStoredPresetName (2); });
    const int at = lines.indexOf ("002: " + name2);
    ASSERT_GE (at, 0);
    EXPECT_EQ (lines[at + 1], "\t1: Intro");
    EXPECT_EQ (lines[at + 2], "\t7: Outro");
    EXPECT_TRUE (lines[at + 3].startsWith ("003: "));
    for (const auto& line : lines)
        EXPECT_FALSE (line.startsWith ("005: "));
    EXPECT_TRUE (lines[0].startsWith ("000: "));

    // Every other preset of the memory with its named scenes, in order.
    const auto expected = unit->withState ([] (SimUnitState& s) {
        juce::StringArray out;
        for (int n = 0; n < s.getPresetCount(); ++n)
        {
            const auto& preset = s.getStoredPreset (n);
            if (preset.name == "<EMPTY>")
                continue;
            out.add (juce::String::formatted ("%03d: ", n) + preset.name);
            for (int scene = 0; scene < SimGrid::scenes; ++scene)
                if (preset.sceneNames[(size_t) scene].isNotEmpty())
                    out.add (juce::String::formatted ("\t%d: ", scene + 1) + preset.sceneNames[(size_t) scene]);
        }
        return out;
    });
    EXPECT_EQ (lines, expected);

    // The unit is back on the preset it showed.
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.getCurrentPreset(); }), 0);
}
}

namespace
{
TEST_F (WorkerStepsTest, AWriteJobThatTheUnitRefusesFailsItsOperation)
{
    initialise();
    unit->withState ([] (SimUnitState& s) {
        s.extension<SimGlobalLinks>().set (EffectId::firstAmp, 1);
        return 0;
    });
    unit->setForcedCommandStatus (114, 2);

    ASSERT_TRUE (manager->queueUnlinkAllGlobalBlocks());
    ASSERT_TRUE (runUntilIdle());

    EXPECT_EQ (resultOf (OperationId::unlinkAllGlobalBlocks), resultFailed);
    EXPECT_FALSE (timeoutAlertShown());
    EXPECT_TRUE (prompts.getShownTexts().contains (
        "1 value could not be written to the unit: Unlink All Global Blocks was not completed."))
        << prompts.getShownTexts().joinIntoString ("|");
    EXPECT_FALSE (unit->withState ([] (SimUnitState& s) { return s.extension<SimGlobalLinks>().isEmpty(); }));
}

TEST_F (WorkerStepsTest, RefreshOnAUnitWithoutNamSlotsEmptiesTheListWithoutAsking)
{
    unit->setFirmwareVersion (32, 0, false);
    ASSERT_TRUE (manager->queueVersionQuery());
    ASSERT_TRUE (runUntilIdle());
    unit->clearLog();

    ASSERT_TRUE (manager->refreshNamModels());
    ASSERT_TRUE (runUntilIdle());

    EXPECT_EQ (resultOf (OperationId::refreshNamModels), resultDone);
    EXPECT_EQ (unit->countEnvelopeRequests (136), 0);
    juce::Array<NamModelInfo> list;
    manager->getNamModelList (list);
    EXPECT_TRUE (list.isEmpty());
    NamModelInfo info;
    EXPECT_FALSE (manager->getNamModelInfo (0, info));
}
}
} // namespace workerstepstest
