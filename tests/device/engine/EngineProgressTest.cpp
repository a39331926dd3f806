#include "device/engine/EngineFixture.h"

#include "platform/ProgramClock.h"
#include "base/WaitCursorFlag.h"
#include "widgets/QVLProgressBar.h"

namespace
{
// The application's look-and-feel as far as the engine uses it.
class BusyLookAndFeel : public juce::LookAndFeel_V4, public WaitCursorFlag
{
public:
    void setBusy (bool on) override { busy = on; }
    bool busy = false;
};

// The engine ticked by hand on a clock the test advances, with a progress
// bar and the look-and-feel installed as the main window has them.
class EngineProgressTest : public enginetest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        manager->setProgressBar (&bar);
    }

    void TearDown() override
    {
        manager->setProgressBar (nullptr);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        EngineFixture::TearDown();
    }

    // One tick as the main window's timer runs it, events delivered.
    void tickOnce()
    {
        manager->tickGuarded (false);
        manager->takePendingEvent();
    }

    // The clock outlives the transport thread that may still read it.
    static ManualProgramClock& clock()
    {
        static ManualProgramClock instance;
        return instance;
    }

    ScopedProgramClock scopedClock { clock() };
    BusyLookAndFeel lookAndFeel;
    QVLProgressBar bar;
};
}

TEST_F (EngineProgressTest, AnOperationShowsItsStatusOnceItsDelayIsOverAndTakesItAwayWhenItEnds)
{
    auto& operation = manager->getOperation (OperationId::changePreset);
    manager->queueOperation (&operation);
    operation.number = 2;

    // Within the first 125 ms only the wait cursor shows.
    tickOnce();
    EXPECT_TRUE (lookAndFeel.busy);
    EXPECT_FALSE (bar.isVisible());

    clock().advance (126);
    tickOnce();
    EXPECT_TRUE (bar.isVisible());
    EXPECT_EQ (bar.progressValue, 1.0);
    EXPECT_EQ (bar.getStatusText(), "Please wait... Communicating");
    EXPECT_TRUE (lookAndFeel.busy);

    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        tickOnce();
        return ! operation.isRunning();
    }, 10000));
    EXPECT_EQ (operation.getResult(), 2);
    EXPECT_FALSE (bar.isVisible());
    EXPECT_FALSE (lookAndFeel.busy);
}

TEST_F (EngineProgressTest, AnOperationThatFollowsATransferShowsTheTransfersProgress)
{
    auto& operation = manager->getOperation (OperationId::changePreset);
    manager->queueOperation (&operation);
    operation.number = 2;
    operation.fixedProgress = false;
    bar.progressValue = 0.5;

    clock().advance (126);
    tickOnce();
    EXPECT_TRUE (bar.isVisible());
    EXPECT_EQ (bar.progressValue, manager->getTransferTimer()->getProgress());
    EXPECT_NE (bar.progressValue, 0.5);
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        tickOnce();
        return ! operation.isRunning();
    }, 10000));
}

TEST_F (EngineProgressTest, SilentOperationsShowNeitherBarNorCursor)
{
    auto& operation = manager->getOperation (OperationId::resetBlock);
    manager->queueOperation (&operation);
    operation.blockId = EffectId::firstReverb;

    clock().advance (126);
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        tickOnce();
        EXPECT_FALSE (bar.isVisible());
        EXPECT_FALSE (lookAndFeel.busy);
        return ! operation.isRunning();
    }, 10000));
}

TEST_F (EngineProgressTest, TheAbortPassTakesBarAndCursorAway)
{
    auto& operation = manager->getOperation (OperationId::changePreset);
    manager->queueOperation (&operation);
    operation.number = 2;
    clock().advance (126);
    tickOnce();   // begin: the status shows
    ASSERT_TRUE (bar.isVisible());
    ASSERT_TRUE (lookAndFeel.busy);

    manager->tick (true);
    EXPECT_EQ (operation.getResult(), 5);
    EXPECT_FALSE (bar.isVisible());
    EXPECT_FALSE (lookAndFeel.busy);
}

TEST_F (EngineProgressTest, TheHelpersDriveTheBarAndDoNothingWithoutOne)
{
    manager->setProgressText ("Reading presets");
    manager->setProgress (0.25);
    manager->setProgressVisible (true);
    EXPECT_EQ (bar.getStatusText(), "Reading presets");
    EXPECT_EQ (bar.progressValue, 0.25);
    EXPECT_TRUE (bar.isVisible());
    manager->setProgressComplete();
    EXPECT_EQ (bar.progressValue, 1.0);

    manager->setProgressBar (nullptr);
    manager->setProgressText ("ignored");
    manager->setProgress (0.0);
    manager->setProgressVisible (false);
    EXPECT_EQ (bar.getStatusText(), "Reading presets");
    EXPECT_TRUE (bar.isVisible());

    // A look-and-feel without the busy flag is left alone.
    juce::LookAndFeel_V4 plain;
    juce::LookAndFeel::setDefaultLookAndFeel (&plain);
    manager->setWaitCursor (true);
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    EXPECT_FALSE (lookAndFeel.busy);
    manager->setWaitCursor (true);
    EXPECT_TRUE (lookAndFeel.busy);
}
