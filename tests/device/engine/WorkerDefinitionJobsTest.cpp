#include "device/engine/WorkerFixture.h"

#include "library/BlockLibraryLoader.h"
#include "model/K3EffectManager.h"
#include "sim/SimHandlers.h"
#include "sim/SimBlockCatalogue.h"

#include <atomic>
#include <memory>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace workerdefinitionjobstest
{
// The worker's bulk jobs against the simulated unit: every definition with
// its value strings, one definition, the preset names, the slot upload and
// the library load.
namespace
{
using enginetest::simulatedFirmware;

constexpr int readAllParamDefinitionsJob = 2;
constexpr int readParamDefinitionJob = 3;
constexpr int readPresetNamesJob = 4;
constexpr int uploadTransferDataJob = 6;
constexpr int loadBlockLibraryJob = 12;

class WorkerDefinitionJobsTest : public enginetest::WorkerFixture
{
protected:
    std::unique_ptr<DeviceManagerThread> makeWorker()
    {
        return manager->createWorkerThread (simulatedFirmware(), {});
    }

    std::unique_ptr<DeviceManagerThread> runJob (int code, int32_t argument)
    {
        auto worker = makeWorker();
        EXPECT_TRUE (worker->startOperation (code, argument));
        EXPECT_TRUE (waitForEnd (*worker, 120000));
        return worker;
    }

    K3EffectManager& effects() { return *app->get().getEffectManager(); }

    juce::File cacheFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("definitions");
    }

    int cacheFiles() { return cacheFolder().getNumberOfChildFiles (juce::File::findFiles, "*.cache"); }
};

TEST_F (WorkerDefinitionJobsTest, ReadAllDefinitionsReadsEveryDefinitionAndValueStringAndSavesOnlyAFullReading)
{
    settings().effectDefsDir = cacheFolder().getFullPathName();

    auto worker = runJob (readAllParamDefinitionsJob, 0);
    EXPECT_FALSE (worker->hasFailed());

    int checked = 0;
    for (const auto& type : SimBlockCatalogue::get().getTypes())
    {
        const int effectId = getFirstEffectIdOfType (type.type);
        auto* reader = dynamic_cast<K3DeviceManagerThread*> (worker.get());
        for (const auto& def : type.params)
        {
            if (! reader->shouldReadParameter (type.type, def.id))
                continue;
            SCOPED_TRACE (type.displayName + " " + def.name());
            const auto held = effects().findParamDefinition ((uint16_t) effectId, def.id);
            ASSERT_NE (held, nullptr);
            EXPECT_EQ (held->getDisplayKind(), def.kind);
            EXPECT_EQ (held->getMaximum(), def.maximum);
            EXPECT_EQ (held->getValueStrings(), def.valueStrings());
            ++checked;
        }
    }
    EXPECT_GT (checked, 0);

    // The factory and legacy cabinet names went into their lists.
    const auto factory1 = effects().findParamDefinition (EffectId::firstCab, 0xFFF0);
    ASSERT_NE (factory1, nullptr);
    EXPECT_EQ (factory1->getValueStringCount(), 1024);
    const auto legacy = effects().findParamDefinition (EffectId::firstCab, 0xFFF2);
    ASSERT_NE (legacy, nullptr);
    EXPECT_GT (legacy->getValueStringCount(), 0);

    // A complete reading is new: the cache is written.
    manager->saveDefinitionCacheIfChanged();
    EXPECT_EQ (cacheFiles(), 1);

    // A reading stopped half-way counts as no change: nothing is written.
    cacheFolder().deleteRecursively();
    auto stopped = makeWorker();
    ASSERT_TRUE (stopped->startOperation (readAllParamDefinitionsJob, 0));
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        juce::String text;
        stopped->getStatusText (text);
        return text.startsWith ("Reading Block Definition for ") && ! text.endsWith ("Global");
    }, 20000));
    stopped->signalThreadShouldExit();
    ASSERT_TRUE (waitForEnd (*stopped));
    EXPECT_TRUE (stopped->hasFailed());
    manager->saveDefinitionCacheIfChanged();
    EXPECT_EQ (cacheFiles(), 0);
}

// A reading with reads missing (one refused, one left unanswered) is not a
// new set of definitions: the job fails and says so, the definitions in use
// stay, and nothing is saved.
TEST_F (WorkerDefinitionJobsTest, AReadingWithReadsMissingFailsAndKeepsTheDefinitionsInUse)
{
    settings().effectDefsDir = cacheFolder().getFullPathName();
    auto first = runJob (readAllParamDefinitionsJob, 0);
    ASSERT_FALSE (first->hasFailed());
    manager->saveDefinitionCacheIfChanged();
    cacheFolder().deleteRecursively();

    const int before = effects().getTotalDefinitionCount();
    ASSERT_GT (before, 0);
    const auto factory1 = effects().findParamDefinition (EffectId::firstCab, 0xFFF0);
    ASSERT_NE (factory1, nullptr);
    const int factoryNames = factory1->getValueStringCount();

    auto& clock = useManualClock();
    // The third definition read is refused, the fifth gets no answer.
    auto reads = std::make_shared<std::atomic<int>> (0);
    unit->addHandlers ([reads] (SimHandlerTable& table) {
        table.setEnvelopeHandler (28, [reads] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            const int n = ++*reads;
            if (n == 5)
                return;
            const auto* def = SimBlockCatalogue::get().findParam ((int) r.firstArg, (int) r.secondArg,
                                                                  ctx.state.identity.firmwareMajor,
                                                                  ctx.state.identity.firmwareMinor);
            if (n == 3 || def == nullptr)
                ctx.replyEnvelopeStatus (r, n == 3 ? 5 : SimStatus::notAvailable);
            else
                ctx.replyEnvelope (r, r.firstArg, r.secondArg, 0, 0, def->definitionRecord());
        });
    });
    auto worker = makeWorker();
    ASSERT_TRUE (worker->startOperation (readAllParamDefinitionsJob, 0));
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (500);
        return ! worker->isThreadRunning();
    }, 120000));
    EXPECT_TRUE (worker->hasFailed());
    const auto told = worker->getFailureText();
    EXPECT_TRUE (told.startsWith ("Reading the block definitions was not completed")) << told;
    EXPECT_TRUE (told.contains ("refused or did not answer")) << told;
    EXPECT_TRUE (told.contains ("The definitions in use were kept.")) << told;

    EXPECT_EQ (effects().getTotalDefinitionCount(), before);
    const auto kept = effects().findParamDefinition (EffectId::firstCab, 0xFFF0);
    ASSERT_NE (kept, nullptr);
    EXPECT_EQ (kept->getValueStringCount(), factoryNames);
    manager->saveDefinitionCacheIfChanged();
    EXPECT_EQ (cacheFiles(), 0);
}

TEST_F (WorkerDefinitionJobsTest, ReadOneDefinitionReplacesItsStrings)
{
    // A list parameter of the reverb.
    const auto* type = SimBlockCatalogue::get().findTypeOfEffect (EffectId::firstReverb);
    const SimParamDef* list = nullptr;
    for (const auto& def : type->params)
        if (def.kind == SimParamKind::list && list == nullptr)
            list = &def;
    ASSERT_NE (list, nullptr);

    effects().addParamValueString (EffectId::firstReverb, list->id, "stale");
    const int32_t argument = EffectId::firstReverb | (list->id << 16);
    runJob (readParamDefinitionJob, argument);

    const auto held = effects().findParamDefinition (EffectId::firstReverb, list->id);
    ASSERT_NE (held, nullptr);
    EXPECT_EQ (held->getValueStrings(), list->valueStrings());
    EXPECT_TRUE (held->isChanged());
}

TEST_F (WorkerDefinitionJobsTest, PresetNamesFillTheEditorsNameList)
{
    unit->withState ([] (SimUnitState& s) {
        auto preset = s.getStoredPreset (7);
        preset.name = "Seventh Heaven";
        s.putStoredPreset (7, preset);
        return 0;
    });

    auto worker = runJob (readPresetNamesJob, 0);
    EXPECT_FALSE (worker->hasFailed());

    juce::StringArray names;
    worker->getPresetNames (names);
    ASSERT_EQ (names.size(), 512);
    EXPECT_EQ (names[7], "Seventh Heaven");

    juce::StringArray cached;
    manager->getPresetNames (cached, false);
    ASSERT_EQ (cached.size(), 512);
    EXPECT_EQ (cached[7], "Seventh Heaven");
    EXPECT_EQ (cached[0], unit->withState ([] (SimUnitState& s) { return s.getStoredPresetName (0); }).trimEnd());
}

TEST_F (WorkerDefinitionJobsTest, UploadWritesTheImageInEightPiecesOnlyWhenComplete)
{
    juce::MemoryBlock image (8192);
    for (size_t i = 0; i < image.getSize(); ++i)
        image[i] = (char) (i * 7 + 3);

    auto worker = makeWorker();
    worker->setTransferData (image);
    ASSERT_TRUE (worker->startOperation (uploadTransferDataJob, 42));
    ASSERT_TRUE (waitForEnd (*worker));
    EXPECT_FALSE (worker->hasFailed());
    EXPECT_EQ (unit->countEnvelopeRequests (72), 8);
    const auto stored = unit->withState ([] (SimUnitState& s) { return simUploadedSlot (s, 42); });
    EXPECT_EQ (stored, std::vector<uint8_t> ((const uint8_t*) image.getData(), (const uint8_t*) image.getData() + 8192));

    struct Case
    {
        const char* name;
        size_t size;
        int slot;
    };
    for (const auto& c : { Case { "short image", 8191, 1 }, Case { "slot out of range", 8192, 6144 } })
    {
        SCOPED_TRACE (c.name);
        unit->clearLog();
        auto refused = makeWorker();
        refused->setTransferData (juce::MemoryBlock (c.size, true));
        ASSERT_TRUE (refused->startOperation (uploadTransferDataJob, c.slot));
        ASSERT_TRUE (waitForEnd (*refused));
        EXPECT_TRUE (refused->hasFailed());
        EXPECT_TRUE (unit->getLog().empty());
    }

    // The unit refusing the start: no piece goes out.
    unit->setForcedCommandStatus (71, 2);
    unit->clearLog();
    auto rejected = makeWorker();
    rejected->setTransferData (image);
    ASSERT_TRUE (rejected->startOperation (uploadTransferDataJob, 43));
    ASSERT_TRUE (waitForEnd (*rejected));
    EXPECT_TRUE (rejected->hasFailed());
    EXPECT_EQ (unit->countEnvelopeRequests (72), 0);
    EXPECT_EQ (unit->countEnvelopeRequests (73), 0);
}

// A block library that reads a given number of files and records its calls.
class ScriptedLibrary : public BlockLibraryLoader
{
public:
    explicit ScriptedLibrary (int files) : remaining (files) {}

    void deleteAllBlocks() override { calls.add ("delete"); }
    void setEntryCounter (uint16_t next) override { calls.add ("counter " + juce::String (next)); }
    void clearSelections() override { calls.add ("selections"); }
    void startFolderWalk() override { calls.add ("walk"); walking = true; }
    bool readNextBlockFile() override
    {
        if (! walking || remaining == 0)
            return false;
        --remaining;
        calls.add ("read");
        return true;
    }

    juce::StringArray calls;
    int remaining;
    bool walking = false;
};

TEST_F (WorkerDefinitionJobsTest, LibraryLoadEmptiesTheLibraryAndReadsEveryFile)
{
    ScriptedLibrary library (5);
    auto worker = makeWorker();
    worker->setBlockLibraryLoader (&library);
    ASSERT_TRUE (worker->startOperation (loadBlockLibraryJob, 0));
    ASSERT_TRUE (waitForEnd (*worker));

    EXPECT_FALSE (worker->hasFailed());
    EXPECT_EQ (library.calls.joinIntoString (","), "delete,counter 1,selections,walk,read,read,read,read,read");
    EXPECT_TRUE (unit->getLog().empty());

    // Without a library nothing is loaded, and the job fails rather than pass
    // as done.
    auto none = makeWorker();
    ASSERT_TRUE (none->startOperation (loadBlockLibraryJob, 0));
    ASSERT_TRUE (waitForEnd (*none));
    EXPECT_TRUE (none->hasFailed());
}
}
} // namespace workerdefinitionjobstest
