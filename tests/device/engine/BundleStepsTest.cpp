#include "device/engine/EngineFixture.h"

#include "device/engine/PresetBundleThread.h"
#include "library/PresetBundle.h"

#include <atomic>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace bundlestepstest
{
// "Export Preset Bundle" and "Import Preset Bundle" end to end through the
// engine: the bundle thread is the test's own, made by a manager whose
// factory the test scripts; everything else is the real engine against the
// simulated unit.
namespace
{
using enginetest::EngineTimer;

constexpr int resultDone = 2;
constexpr int resultFailed = 4;
constexpr int resultAborted = 5;
constexpr int32_t abortedEvent = 1;

std::vector<uint8_t> bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return data == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t> (data, data + block.getSize());
}

juce::MemoryBlock blockOf (std::initializer_list<uint8_t> bytes)
{
    const std::vector<uint8_t> v (bytes);
    return juce::MemoryBlock (v.data(), v.size());
}

void expectSameBundle (const PresetBundle& actual, const PresetBundle& expected)
{
    EXPECT_EQ (actual.version, expected.version);
    EXPECT_EQ (actual.deviceId, expected.deviceId);
    EXPECT_EQ (actual.deviceMajor, expected.deviceMajor);
    EXPECT_EQ (actual.deviceMinor, expected.deviceMinor);
    EXPECT_EQ (actual.preset.location, expected.preset.location);
    EXPECT_EQ (actual.preset.name, expected.preset.name);
    EXPECT_EQ (actual.preset.file, expected.preset.file);
    EXPECT_EQ (bytesOf (actual.preset.data), bytesOf (expected.preset.data));
    EXPECT_EQ (actual.importPreset, expected.importPreset);

    ASSERT_EQ (actual.cabItems.size(), expected.cabItems.size());
    for (int i = 0; i < expected.cabItems.size(); ++i)
    {
        const auto& a = *actual.cabItems[i];
        const auto& e = *expected.cabItems[i];
        EXPECT_EQ (a.cabId, e.cabId);
        EXPECT_EQ (a.channel, e.channel);
        EXPECT_EQ (a.slotIndex, e.slotIndex);
        EXPECT_EQ (a.bank, e.bank);
        EXPECT_EQ (a.number, e.number);
        EXPECT_EQ (a.name, e.name);
        EXPECT_EQ (a.file, e.file);
        EXPECT_EQ (bytesOf (a.data), bytesOf (e.data));
        EXPECT_EQ (a.duplicate, e.duplicate);
        EXPECT_EQ (a.importItem, e.importItem);
    }

    ASSERT_EQ (actual.namItems.size(), expected.namItems.size());
    for (int i = 0; i < expected.namItems.size(); ++i)
    {
        const auto& a = *actual.namItems[i];
        const auto& e = *expected.namItems[i];
        EXPECT_EQ (a.namId, e.namId);
        EXPECT_EQ (a.channel, e.channel);
        EXPECT_EQ (a.slot, e.slot);
        EXPECT_EQ (a.name, e.name);
        EXPECT_EQ (a.file, e.file);
        EXPECT_EQ (bytesOf (a.data), bytesOf (e.data));
        EXPECT_EQ (a.importItem, e.importItem);
    }
}

// A bundle with a preset, one user cabinet and one NAM model.
PresetBundle makeBundle (const juce::String& presetName, uint8_t marker)
{
    PresetBundle bundle;
    bundle.deviceId = 16;
    bundle.deviceMajor = 30;
    bundle.deviceMinor = 4;
    bundle.preset.location = 12;
    bundle.preset.name = presetName;
    bundle.preset.file = presetName + ".syx";
    bundle.preset.data = blockOf ({ 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x77, marker, 0xF7 });
    bundle.importPreset = 1;

    auto* cab = new BundleItem();
    cab->cabId = 62;
    cab->channel = 1;
    cab->slotIndex = 2;
    cab->bank = 2;
    cab->number = 17;
    cab->name = "Room " + juce::String (marker);
    cab->file = "cabs/" + cab->name + ".syx";
    cab->data = blockOf ({ 0xF0, 0x5A, marker, 0xF7 });
    cab->importItem = 1;
    bundle.cabItems.add (cab);

    auto* nam = new BundleNamItem();
    nam->namId = 206;
    nam->channel = 0;
    nam->slot = 5;
    nam->name = "Crunch " + juce::String (marker);
    nam->file = "nam/" + nam->name + ".syx";
    nam->data = blockOf ({ 0xF0, 0x54, marker, 0xF7 });
    nam->importItem = 1;
    bundle.namItems.add (nam);
    return bundle;
}

// What the test wants of its bundle threads and what they saw. The thread
// writes its records under the lock; the test reads them once the
// operation has ended.
struct BundleScript
{
    bool available = true;
    bool fail = false;
    // What the thread says it failed on and what it went without.
    juce::StringArray failures, leftOut;
    bool holdUntilReleased = false;
    PresetBundle exportContent;

    juce::WaitableEvent started { true };
    juce::WaitableEvent release { true };

    juce::CriticalSection lock;
    int created = 0;
    FirmwareVersion givenFirmware;
    int runs = 0;
    int32_t sawOperation = -1;
    bool sawExportMode = false;
    bool sawExit = false;
    PresetBundle sawBundle;
};

class ScriptedBundleThread : public PresetBundleThread
{
public:
    ScriptedBundleThread (BundleScript& s, const FirmwareVersion& device)
        : PresetBundleThread (device, "PresetCabBundleThread"), script (s)
    {
    }

    ~ScriptedBundleThread() override { stopThread (4000); }

    void run() override
    {
        setStatusText (exportMode ? "Preset Bundle: initializing" : "Writing preset 13");
        {
            const juce::ScopedLock sl (script.lock);
            ++script.runs;
            script.sawOperation = getOperation();
            script.sawExportMode = exportMode;
            script.sawBundle = bundle;
        }
        script.started.signal();

        if (script.holdUntilReleased)
        {
            while (! script.release.wait (20))
            {
                if (threadShouldExit())
                {
                    const juce::ScopedLock sl (script.lock);
                    script.sawExit = true;
                    markFailed();
                    return;
                }
            }
        }

        if (exportMode)
        {
            // Keeps the tags the engine gave and fills in what the unit holds.
            const auto id = bundle.deviceId;
            const auto major = bundle.deviceMajor;
            const auto minor = bundle.deviceMinor;
            bundle = script.exportContent;
            bundle.deviceId = id;
            bundle.deviceMajor = major;
            bundle.deviceMinor = minor;
        }
        else
        {
            // The thread's bundle is its own copy: changing it leaves the
            // manager's alone.
            bundle.clear();
            bundle.preset.name = "written";
        }

        for (const auto& reason : script.failures)
            noteFailure (reason);
        for (const auto& item : script.leftOut)
            noteLeftOut (item);
        if (script.fail)
            markFailed();
    }

private:
    BundleScript& script;
};

class BundleTestManager : public K3DeviceManager
{
public:
    explicit BundleTestManager (BundleScript& s) : script (s) {}

    std::unique_ptr<PresetBundleThread> createBundleThread (const FirmwareVersion& device) override
    {
        {
            const juce::ScopedLock sl (script.lock);
            ++script.created;
            script.givenFirmware = device;
        }
        if (! script.available)
            return nullptr;
        return std::make_unique<ScriptedBundleThread> (script, device);
    }

    PresetBundle& bundleRef() { return *presetBundle; }
    bool hasBundleThread() const { return bundleThread != nullptr; }

private:
    BundleScript& script;
};

class BundleStepsTest : public enginetest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        bundleManager = std::make_unique<BundleTestManager> (script);
        timer = std::make_unique<EngineTimer> (*bundleManager);
        ASSERT_TRUE (bundleManager->queueVersionQuery());
        ASSERT_TRUE (runUntilIdle (*bundleManager));
        ASSERT_TRUE (bundleManager->isFirmwareKnown());
        ASSERT_TRUE (bundleManager->getFirmwareInfo (firmware, false));
        prompts.clearShown();
        timer->events.clear();
    }

    void TearDown() override
    {
        script.release.signal();
        timer.reset();
        bundleManager.reset();
        EngineFixture::TearDown();
    }

    static bool runUntilIdle (Tier3DeviceManager& m, int deadlineMs = 20000)
    {
        return testsupport::pumpUntil ([&] { return m.getRunQueue().isEmpty(); }, deadlineMs);
    }

    int resultOf (OperationId id) const { return bundleManager->getOperation (id).getResult(); }

    int alertsContaining (const juce::String& text) const
    {
        int found = 0;
        for (const auto& shown : prompts.getShownTexts())
            if (shown.contains (text))
                ++found;
        return found;
    }

    bool eventSeen (int32_t code, uint8_t p1, uint8_t p2) const
    {
        for (const auto& e : timer->events)
            if (e == EngineTimer::Event { code, p1, p2 })
                return true;
        return false;
    }

    BundleScript script;
    std::unique_ptr<BundleTestManager> bundleManager;
    std::unique_ptr<EngineTimer> timer;
    FirmwareVersion firmware;
};

TEST_F (BundleStepsTest, ExportGivesTheManagerTheThreadsBundle)
{
    script.exportContent = makeBundle ("Lead", 0x21);
    // Whatever the manager held before is replaced, not added to.
    bundleManager->bundleRef() = makeBundle ("Old", 0x05);

    ASSERT_TRUE (bundleManager->queueFileOperation (5));
    ASSERT_TRUE (runUntilIdle (*bundleManager));
    EXPECT_EQ (resultOf (OperationId::exportPresetBundle), resultDone);

    {
        const juce::ScopedLock sl (script.lock);
        EXPECT_EQ (script.created, 1);
        EXPECT_EQ (script.givenFirmware.model, firmware.model);
        EXPECT_EQ (script.runs, 1);
        EXPECT_EQ (script.sawOperation, 0);
        EXPECT_TRUE (script.sawExportMode);

        // The thread starts from a cleared bundle tagged with the unit.
        EXPECT_EQ (script.sawBundle.deviceId, firmware.model);
        EXPECT_EQ (script.sawBundle.deviceMajor, firmware.major);
        EXPECT_EQ (script.sawBundle.deviceMinor, firmware.minor);
        EXPECT_TRUE (script.sawBundle.cabItems.isEmpty());
        EXPECT_TRUE (script.sawBundle.namItems.isEmpty());
    }

    auto expected = makeBundle ("Lead", 0x21);
    expected.deviceId = firmware.model;
    expected.deviceMajor = firmware.major;
    expected.deviceMinor = firmware.minor;
    expectSameBundle (bundleManager->bundleRef(), expected);

    EXPECT_FALSE (bundleManager->hasBundleThread());
    EXPECT_TRUE (prompts.getShownTexts().isEmpty());
    EXPECT_TRUE (eventSeen (48, 1, 0));
}

TEST_F (BundleStepsTest, ImportHandsTheThreadACopyOfTheQueuedBundle)
{
    const auto queued = makeBundle ("Clean", 0x33);

    ASSERT_TRUE (bundleManager->queueImportPresetBundle (&queued));
    ASSERT_TRUE (runUntilIdle (*bundleManager));
    EXPECT_EQ (resultOf (OperationId::importPresetBundle), resultDone);

    {
        const juce::ScopedLock sl (script.lock);
        EXPECT_EQ (script.runs, 1);
        EXPECT_EQ (script.sawOperation, 0);
        EXPECT_FALSE (script.sawExportMode);
        expectSameBundle (script.sawBundle, queued);
    }

    // What the thread did with its copy stays with the thread.
    expectSameBundle (bundleManager->bundleRef(), queued);
    EXPECT_FALSE (bundleManager->hasBundleThread());
    EXPECT_TRUE (eventSeen (46, 1, 0));
}

TEST_F (BundleStepsTest, WhileTheThreadRunsTheOperationHoldsAndShowsItsStatus)
{
    struct Case
    {
        const char* what;
        OperationId id;
        const char* status;
    };
    const Case cases[] = {
        { "export", OperationId::exportPresetBundle, "Preset Bundle: initializing" },
        { "import", OperationId::importPresetBundle, "Writing preset 13" },
    };

    const auto queued = makeBundle ("Clean", 0x33);
    script.holdUntilReleased = true;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        script.started.reset();
        script.release.reset();

        if (c.id == OperationId::exportPresetBundle)
            ASSERT_TRUE (bundleManager->queueFileOperation (5));
        else
            ASSERT_TRUE (bundleManager->queueImportPresetBundle (&queued));

        const auto& operation = bundleManager->getOperation (c.id);
        ASSERT_TRUE (testsupport::pumpUntil (
            [&] { return operation.hold && operation.getStatusText() == c.status; }, 10000));
        EXPECT_TRUE (operation.isRunning());
        EXPECT_TRUE (bundleManager->hasBundleThread());

        script.release.signal();
        ASSERT_TRUE (runUntilIdle (*bundleManager));
        EXPECT_EQ (operation.getResult(), resultDone);
        EXPECT_FALSE (operation.hold);
        EXPECT_FALSE (bundleManager->hasBundleThread());
    }
}

// A bundle that could not be moved whole fails its operation with the
// aborted event and one alert in the job's own words: why it failed and what
// it skipped, never the ports' time-out text.
TEST_F (BundleStepsTest, AFailingThreadFailsTheOperationAndTellsItsOwnReason)
{
    struct Case
    {
        const char* what;
        OperationId id;
        juce::StringArray failures, leftOut;
        juce::StringArray told;
    };
    const Case cases[] = {
        { "export", OperationId::exportPresetBundle, { "Unable to read block 106" }, {},
          { "Unable to export the preset bundle.\nUnable to read block 106." } },
        { "import", OperationId::importPresetBundle, { "Unable to store preset 13" }, { "\"Room\" (no user slot)" },
          { "Unable to import the preset bundle.\nUnable to store preset 13.", "Skipped: \"Room\" (no user slot)." } },
        { "no reason given", OperationId::importPresetBundle, {}, {},
          { "Unable to import the preset bundle.\nThe transfer did not finish." } },
    };

    const auto queued = makeBundle ("Clean", 0x33);
    script.fail = true;
    script.exportContent = makeBundle ("Half", 0x44);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        prompts.clearShown();
        timer->events.clear();
        script.failures = c.failures;
        script.leftOut = c.leftOut;

        if (c.id == OperationId::exportPresetBundle)
            ASSERT_TRUE (bundleManager->queueFileOperation (5));
        else
            ASSERT_TRUE (bundleManager->queueImportPresetBundle (&queued));
        ASSERT_TRUE (runUntilIdle (*bundleManager));

        EXPECT_EQ (resultOf (c.id), resultFailed);
        EXPECT_EQ (alertsContaining ("Communication time-out:"), 0);
        ASSERT_EQ (prompts.getShownTexts().size(), 1) << prompts.getShownTexts().joinIntoString (" | ");
        for (const auto& part : c.told)
            EXPECT_TRUE (prompts.getShownTexts()[0].contains (part)) << prompts.getShownTexts()[0];
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return eventSeen (abortedEvent, 0, 0); }, 5000));
        EXPECT_FALSE (bundleManager->hasBundleThread());
    }
}

// A job done that went without some items names them in one box.
TEST_F (BundleStepsTest, ACompletedJobThatWentWithoutItemsNamesThem)
{
    struct Case
    {
        OperationId id;
        const char* told;
    };
    const Case cases[] = {
        { OperationId::exportPresetBundle, "The preset bundle was read from the unit.\n\nLeft out: User 1 slot 5 (empty on the unit)." },
        { OperationId::importPresetBundle, "The preset bundle was imported.\n\nSkipped: \"Room\" (no user slot)." },
    };
    const auto queued = makeBundle ("Clean", 0x33);
    script.exportContent = makeBundle ("Lead", 0x21);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.told);
        prompts.clearShown();
        script.leftOut = { c.id == OperationId::exportPresetBundle ? "User 1 slot 5 (empty on the unit)" : "\"Room\" (no user slot)" };
        if (c.id == OperationId::exportPresetBundle)
            ASSERT_TRUE (bundleManager->queueFileOperation (5));
        else
            ASSERT_TRUE (bundleManager->queueImportPresetBundle (&queued));
        ASSERT_TRUE (runUntilIdle (*bundleManager));

        EXPECT_EQ (resultOf (c.id), resultDone);
        ASSERT_EQ (prompts.getShownTexts().size(), 1) << prompts.getShownTexts().joinIntoString (" | ");
        EXPECT_EQ (prompts.getShownTexts()[0], c.told);
    }
}

// Without a bundle thread nothing is moved: the operation fails with one
// alert that says so, not passed as done and not blamed on the ports.
TEST_F (BundleStepsTest, WithoutABundleThreadTheOperationFailsWithItsAlert)
{
    script.available = false;
    const auto queued = makeBundle ("Clean", 0x33);

    struct Case
    {
        OperationId id;
        const char* alert;
    };
    const Case cases[] = {
        { OperationId::exportPresetBundle, "Unable to export the preset bundle" },
        { OperationId::importPresetBundle, "Unable to import the preset bundle" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.alert);
        prompts.clearShown();
        timer->events.clear();

        if (c.id == OperationId::exportPresetBundle)
            ASSERT_TRUE (bundleManager->queueFileOperation (5));
        else
            ASSERT_TRUE (bundleManager->queueImportPresetBundle (&queued));
        ASSERT_TRUE (runUntilIdle (*bundleManager));

        EXPECT_EQ (resultOf (c.id), resultFailed);
        ASSERT_EQ (prompts.getShownTexts().size(), 1);
        EXPECT_TRUE (prompts.getShownTexts()[0].contains (c.alert));
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return eventSeen (abortedEvent, 0, 0); }, 5000));
    }

    // The failure is explained once: a later failing operation gets its
    // own alert again.
    script.available = true;
    script.fail = true;
    prompts.clearShown();
    ASSERT_TRUE (bundleManager->queueFileOperation (5));
    ASSERT_TRUE (runUntilIdle (*bundleManager));
    EXPECT_EQ (alertsContaining ("Unable to export the preset bundle.\nThe transfer did not finish."), 1);
}

// The program's own manager runs the unit's bundle thread: a bundle whose
// data the unit cannot take fails with that thread's own reason, not with
// the alert of a missing thread or the ports' time-out text.
TEST_F (BundleStepsTest, TheProgramsManagerRunsTheUnitsBundleThread)
{
    timer.reset();
    EngineTimer programTimer (*manager);
    ASSERT_TRUE (manager->queueVersionQuery());
    ASSERT_TRUE (EngineFixture::runUntilIdle());
    prompts.clearShown();
    const auto queued = makeBundle ("Clean", 0x33);

    ASSERT_TRUE (manager->queueImportPresetBundle (&queued));
    ASSERT_TRUE (EngineFixture::runUntilIdle (60000));
    EXPECT_EQ (manager->getOperation (OperationId::importPresetBundle).getResult(), resultFailed);
    EXPECT_EQ (alertsContaining ("preset bundles cannot be transferred"), 0);
    EXPECT_EQ (alertsContaining ("Communication time-out:"), 0);
    EXPECT_EQ (alertsContaining ("Unable to import the preset bundle.\n"), 1) << prompts.getShownTexts().joinIntoString (" | ");
}

// An abort (the unit went away) stops the running bundle thread and drops it
// with its operation; the next bundle operation runs a thread of its own.
TEST_F (BundleStepsTest, AnAbortStopsTheThreadAndTheNextOperationRunsItsOwn)
{
    script.holdUntilReleased = true;
    script.exportContent = makeBundle ("Lead", 0x21);
    ASSERT_TRUE (bundleManager->queueFileOperation (5));

    const auto& operation = bundleManager->getOperation (OperationId::exportPresetBundle);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return operation.hold; }, 10000));

    timer->connected = false;
    ASSERT_TRUE (runUntilIdle (*bundleManager));
    EXPECT_EQ (operation.getResult(), resultAborted);
    EXPECT_FALSE (bundleManager->hasBundleThread());
    {
        const juce::ScopedLock sl (script.lock);
        EXPECT_TRUE (script.sawExit);
    }

    timer->connected = true;
    script.holdUntilReleased = false;
    ASSERT_TRUE (bundleManager->queueFileOperation (5));
    ASSERT_TRUE (runUntilIdle (*bundleManager));
    EXPECT_EQ (operation.getResult(), resultDone);
    {
        const juce::ScopedLock sl (script.lock);
        EXPECT_EQ (script.created, 2);
        EXPECT_EQ (script.runs, 2);
    }
    EXPECT_EQ (bundleManager->bundleRef().preset.name, "Lead");
}
}
} // namespace bundlestepstest
