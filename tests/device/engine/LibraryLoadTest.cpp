#include "device/engine/EngineFixture.h"

#include "device/engine/DeviceManagerThread.h"
#include "library/BlockLibraryLoader.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace libraryloadtest
{
// "Library Load" end to end through the engine: the worker reads into a
// block library of the test's own, or into none; everything else is the real
// engine against the simulated unit.
namespace
{
using enginetest::EngineTimer;

constexpr int resultDone = 2;
constexpr int resultFailed = 4;
constexpr int32_t abortedEvent = 1;

class ScriptedLibrary : public BlockLibraryLoader
{
public:
    void deleteAllBlocks() override { add ("delete"); }
    void setEntryCounter (uint16_t next) override { add ("counter " + juce::String (next)); }
    void clearSelections() override { add ("selections"); }
    void startFolderWalk() override { add ("walk"); }
    void endFolderWalk() override { add ("end"); }
    bool readNextBlockFile() override
    {
        const juce::ScopedLock sl (lock);
        if (files == 0)
            return false;
        --files;
        calls.add ("read");
        return true;
    }

    juce::String getCalls() const
    {
        const juce::ScopedLock sl (lock);
        return calls.joinIntoString (",");
    }

    int files = 3;

private:
    void add (const juce::String& call)
    {
        const juce::ScopedLock sl (lock);
        calls.add (call);
    }

    juce::CriticalSection lock;
    juce::StringArray calls;
};

// The workers of this manager read into the library when the test gives one.
class LibraryTestManager : public K3DeviceManager
{
public:
    std::unique_ptr<DeviceManagerThread> createWorkerThread (const FirmwareVersion& device,
                                                             const juce::String& threadName) override
    {
        auto worker = K3DeviceManager::createWorkerThread (device, threadName);
        if (worker != nullptr)
            worker->setBlockLibraryLoader (library);
        return worker;
    }

    BlockLibraryLoader* library = nullptr;
};

class LibraryLoadTest : public enginetest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The engine works on the test's loader, or on none: the
        // application's own library is kept from this manager.
        app->get().getContainer()->blockLibrary = nullptr;
        app->get().getContainer()->blockLibraryAccess = nullptr;
        libraryManager = std::make_unique<LibraryTestManager>();
        timer = std::make_unique<EngineTimer> (*libraryManager);
        ASSERT_TRUE (libraryManager->queueVersionQuery());
        ASSERT_TRUE (runUntilIdle());
        ASSERT_TRUE (libraryManager->isFirmwareKnown());
        prompts.clearShown();
        timer->events.clear();
    }

    void TearDown() override
    {
        timer.reset();
        libraryManager.reset();
        EngineFixture::TearDown();
    }

    bool runUntilIdle()
    {
        return testsupport::pumpUntil ([&] { return libraryManager->getRunQueue().isEmpty(); }, 20000);
    }

    int result() const { return libraryManager->getOperation (OperationId::libraryLoad).getResult(); }

    bool eventSeen (int32_t code) const
    {
        for (const auto& e : timer->events)
            if (e.code == code)
                return true;
        return false;
    }

    std::unique_ptr<LibraryTestManager> libraryManager;
    std::unique_ptr<EngineTimer> timer;
};
}

// Without a block library nothing can be loaded: the operation fails with one
// alert that says why (not the time-out alert), rather than pass as done.
TEST_F (LibraryLoadTest, WithoutALibraryTheOperationFailsWithItsReason)
{
    ASSERT_TRUE (libraryManager->queueLibraryLoad());
    ASSERT_TRUE (runUntilIdle());

    EXPECT_EQ (result(), resultFailed);
    ASSERT_EQ (prompts.getShownTexts().size(), 1);
    EXPECT_TRUE (prompts.getShownTexts()[0].contains ("Unable to load the block library")) << prompts.getShownTexts()[0];
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return eventSeen (abortedEvent); }, 5000));
}

TEST_F (LibraryLoadTest, WithALibraryEveryFileIsReadAndTheOperationIsDone)
{
    ScriptedLibrary library;
    libraryManager->library = &library;

    ASSERT_TRUE (libraryManager->queueLibraryLoad());
    ASSERT_TRUE (runUntilIdle());

    EXPECT_EQ (result(), resultDone);
    EXPECT_EQ (library.getCalls(), "delete,counter 1,selections,walk,read,read,read,end");
    EXPECT_TRUE (prompts.getShownTexts().isEmpty());
    EXPECT_FALSE (eventSeen (abortedEvent));
}
} // namespace libraryloadtest
