#include "device/engine/EngineFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace polledstatetakeovertest
{
namespace
{
using enginetest::EngineTimer;
class PolledStateTakeoverTest : public enginetest::EngineFixture {};
}

// The whole path of a change made at the unit: the polling worker reads the
// unit's state, publishes it, and the engine tick on the main window's timer
// takes it over into the cached state and the recent presets.
TEST_F (PolledStateTakeoverTest, APresetChangedAtTheUnitShowsInTheCachedStateAndTheRecentPresets)
{
    EngineTimer timer (*manager);
    ASSERT_TRUE (manager->queueVersionQuery());
    ASSERT_TRUE (runUntilIdle());
    ASSERT_TRUE (manager->isFirmwareKnown());

    manager->setConnected (true);
    manager->startInitialization();
    ASSERT_TRUE (manager->hasPollingThread());

    ASSERT_TRUE (unit->changePreset (42));
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        int preset = -1;
        return manager->getCurrentPresetNumber (preset) && preset == 42;
    }, 10000));

    juce::String recent;
    manager->saveRecentPresets (recent);
    EXPECT_TRUE (recent.startsWith ("42,")) << recent;

    // A second change moves the new preset to the front, the old one behind it.
    ASSERT_TRUE (unit->changePreset (7));
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        int preset = -1;
        return manager->getCurrentPresetNumber (preset) && preset == 7;
    }, 10000));
    manager->saveRecentPresets (recent);
    EXPECT_TRUE (recent.startsWith ("7,42,")) << recent;

    manager->stopThreads();
}
} // namespace polledstatetakeovertest
