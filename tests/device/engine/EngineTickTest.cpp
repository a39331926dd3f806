#include "device/engine/EngineFixture.h"
#include "support/PortPassForTests.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace engineticktest
{
namespace
{
using enginetest::EngineTimer;
class EngineTickTest : public enginetest::EngineFixture {};
}

TEST_F (EngineTickTest, QueryDeviceVersionLocksAndIdentifiesTheUnit)
{
    EngineTimer timer (*manager);
    ASSERT_TRUE (manager->queueVersionQuery());
    ASSERT_TRUE (runUntilIdle());

    const auto& operation = manager->getOperation (OperationId::queryDeviceVersion);
    EXPECT_EQ (operation.getResult(), 2);
    EXPECT_TRUE (manager->isModelKnown());
    EXPECT_TRUE (manager->isFirmwareKnown());
    EXPECT_TRUE (manager->isDeviceInfoKnown());
    ASSERT_NE (app->get().getDeviceLock(), nullptr);
    EXPECT_TRUE (app->get().getDeviceLock()->isHeld());

    // The begin and end events, each delivered before the next tick ran a step.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return timer.events.size() >= 2; }, 2000));
    EXPECT_EQ (timer.events[0], (EngineTimer::Event { 3, 1, 1 }));
    EXPECT_EQ (timer.events[1], (EngineTimer::Event { 4, 1, 0 }));
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (EngineTickTest, TheAbortPassEndsOperationsThatHaveNotBegun)
{
    const int busyBefore = app->get().getConfiguration()->busyOperationCount;
    manager->queueVersionQuery();
    manager->queueOperation (&manager->getOperation (OperationId::changePreset));
    ASSERT_EQ (manager->getRunQueue().size(), 2);

    manager->tick (true);
    EXPECT_TRUE (manager->getRunQueue().isEmpty());
    EXPECT_EQ (manager->getOperation (OperationId::queryDeviceVersion).getResult(), 5);
    EXPECT_EQ (manager->getOperation (OperationId::changePreset).getResult(), 5);
    EXPECT_TRUE (manager->takePendingEvent());
    EXPECT_EQ (manager->getEvent (nullptr, nullptr), 1);
    EXPECT_EQ (app->get().getConfiguration()->busyOperationCount, busyBefore);
}

TEST_F (EngineTickTest, TheEngineIsIdleOnceTheLastEventHasBeenDelivered)
{
    EXPECT_TRUE (manager->isIdle());
    manager->queueOperation (&manager->getOperation (OperationId::changePreset));
    EXPECT_FALSE (manager->isIdle());

    // Off the queue, but its event not yet delivered: what the listeners do
    // with it may queue the next operation.
    manager->tick (true);
    EXPECT_TRUE (manager->getRunQueue().isEmpty());
    EXPECT_FALSE (manager->isIdle());
    ASSERT_TRUE (manager->takePendingEvent());
    EXPECT_TRUE (manager->isIdle());
}

TEST_F (EngineTickTest, ACancelledRequestOnAMandatoryStepAbortsTheOperation)
{
    // Begin the operation, then pause communication: the transport cancels
    // every request sent from now on.
    ASSERT_TRUE (manager->queueVersionQuery());
    manager->tick (false);                         // step 0: begin event
    ASSERT_TRUE (manager->takePendingEvent());
    manager->getTransport()->setCommunicationPaused (true, PortPassForTests::pass());

    const auto& operation = manager->getOperation (OperationId::queryDeviceVersion);
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        manager->tick (false);
        if (manager->hasPendingEvent() && operation.isRunning())
            manager->takePendingEvent();
        return ! operation.isRunning();
    }, 20000));

    // The optional model query was skipped; the version probe, mandatory,
    // was never answered: the operation ends as aborted, not as done.
    EXPECT_EQ (operation.getResult(), 5);
    EXPECT_EQ (operation.getFinalStep(), 6);
    EXPECT_FALSE (manager->isFirmwareKnown());
    EXPECT_TRUE (manager->takePendingEvent());
    EXPECT_EQ (manager->getEvent (nullptr, nullptr), 1);
    EXPECT_TRUE (prompts.getShown().empty());
    manager->getTransport()->setCommunicationPaused (false, PortPassForTests::pass());
}

TEST_F (EngineTickTest, PresetAndSceneStepsChangeTheUnit)
{
    EngineTimer timer (*manager);

    // Each operation as its requester queues it: queued, then its work data.
    auto run = [&] (OperationId id, int32_t number, const juce::String& text) {
        auto& operation = manager->getOperation (id);
        manager->queueOperation (&operation);
        operation.number = number;
        operation.text = text;
        EXPECT_TRUE (runUntilIdle()) << operation.getName();
        EXPECT_EQ (operation.getResult(), 2) << operation.getName();
    };

    run (OperationId::changePreset, 5, {});
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.getCurrentPreset(); }), 5);

    run (OperationId::setPresetName, 0, "My Tone");
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.getEditBuffer().name; }), "My Tone");

    run (OperationId::savePreset, 7, {});
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.getStoredPresetName (7); }), "My Tone");

    run (OperationId::changeScene, 3, {});
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.getCurrentScene(); }), 3);

    run (OperationId::setSceneName, 2, "Verse");
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.getEditBuffer().sceneNames[2]; }), "Verse");

    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (EngineTickTest, BlockStepsInsertBypassAndDeleteOnTheUnit)
{
    EngineTimer timer (*manager);
    constexpr int cell = 5 * 6 + 5;   // column 5, row 5
    const auto block = freeReverbInstance();
    ASSERT_GT (block, 0);
    ASSERT_EQ (cellBlock (cell), 0);
    ASSERT_LT (unit->withState ([&] (SimUnitState& s) { return s.getEditBuffer().findCellOf (block); }), 0);

    // Insert: one entry, one pass.
    auto& insert = manager->getOperation (OperationId::insertBlock);
    manager->queueOperation (&insert);
    insert.insertList.add (cell | (block << 16));
    insert.position = cell;
    insert.blockId = block;
    insert.loopLimit = 1;
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (insert.getResult(), 2);
    EXPECT_EQ (cellBlock (cell), block);

    // Bypass it in the current scene.
    auto& bypass = manager->getOperation (OperationId::bypassBlock);
    manager->queueOperation (&bypass);
    bypass.blockId = block;
    bypass.number = 1;
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (bypass.getResult(), 2);
    EXPECT_TRUE (unit->withState ([&] (SimUnitState& s) {
        const auto* b = s.getEditBuffer().findBlock (block);
        return b != nullptr && (b->bypassMask & (1 << s.getCurrentScene())) != 0;
    }));

    // Delete it again.
    auto& remove = manager->getOperation (OperationId::deleteBlock);
    manager->queueOperation (&remove);
    remove.itemList.add (cell);
    remove.position = cell;
    remove.loopLimit = 1;
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (remove.getResult(), 2);
    EXPECT_EQ (cellBlock (cell), 0);

    // A block type the unit has no room for: nothing is inserted, the
    // operation still ends normally.
    unit->setForcedCommandStatus (56, 2);
    manager->queueOperation (&insert);
    insert.insertList.add (cell | (block << 16));
    insert.position = cell;
    insert.blockId = block;
    insert.loopLimit = 1;
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (insert.getResult(), 2);
    EXPECT_EQ (cellBlock (cell), 0);
    EXPECT_EQ (unit->countEnvelopeRequests (50), 1);
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (EngineTickTest, AVersionProbeNobodyAnswersFailsWithTheTimeoutAlert)
{
    // The unit answers the model query but never the version probe: three
    // probes of 3000 ms each, then the operation fails.
    unit->setSilentFunction (0x08, true);
    EngineTimer timer (*manager);
    ASSERT_TRUE (manager->queueVersionQuery());
    ASSERT_TRUE (runUntilIdle (30000));

    const auto& operation = manager->getOperation (OperationId::queryDeviceVersion);
    EXPECT_EQ (operation.getResult(), 4);
    EXPECT_EQ (operation.getFinalStep(), 6);
    EXPECT_EQ (unit->countReceived (0x08), 3);
    EXPECT_FALSE (manager->isFirmwareKnown());

    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (shown[0].title, "Tarqon-Edit III");
    EXPECT_EQ (shown[0].text, "Communication time-out:\n\nUnable to complete the following communication request: "
                              "Query device version : query_device_version\n\n"
                              "Please check the selected ports in the Settings / Preferences dialog and try again.");

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! timer.events.empty() && timer.events.back().code == 1; }, 2000));
    EXPECT_EQ (timer.events.back(), (EngineTimer::Event { 1, 0, 0 }));
}

TEST_F (EngineTickTest, BlockStepsSetChannelResetAndMoveOnTheUnit)
{
    EngineTimer timer (*manager);
    constexpr int cell = 5 * 6 + 5;   // column 5, row 5
    const auto block = freeReverbInstance();
    ASSERT_GT (block, 0);

    auto& insert = manager->getOperation (OperationId::insertBlock);
    manager->queueOperation (&insert);
    insert.insertList.add (cell | (block << 16));
    insert.position = cell;
    insert.blockId = block;
    insert.loopLimit = 1;
    ASSERT_TRUE (runUntilIdle());
    ASSERT_EQ (cellBlock (cell), block);

    auto blockState = [&] (auto&& read) {
        return unit->withState ([&] (SimUnitState& s) { return read (*s.getEditBuffer().findBlock (block), s); });
    };
    ASSERT_GE (blockState ([] (const SimBlock& b, SimUnitState&) { return b.channelCount(); }), 2);
    const auto defaults = blockState ([] (const SimBlock& b, SimUnitState&) { return b.values; });

    // Set channel: the current scene uses the second channel.
    auto& channel = manager->getOperation (OperationId::setChannel);
    manager->queueOperation (&channel);
    channel.channelList.add ({ block, 1 });
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (channel.getResult(), 2);
    EXPECT_EQ (blockState ([] (const SimBlock& b, SimUnitState& s) { return s.channelOf (b); }), 1);

    // Reset: every value of the block back to its default.
    unit->withState ([&] (SimUnitState& s) {
        auto* b = s.findBlock (block);
        for (int ch = 0; ch < b->channelCount(); ++ch)
            b->setWord (ch, 0, (uint16_t) (b->getWord (ch, 0) ^ 0x1234));
        return 0;
    });
    ASSERT_NE (blockState ([] (const SimBlock& b, SimUnitState&) { return b.values; }), defaults);
    auto& reset = manager->getOperation (OperationId::resetBlock);
    manager->queueOperation (&reset);
    reset.blockId = block;
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (reset.getResult(), 2);
    EXPECT_EQ (blockState ([] (const SimBlock& b, SimUnitState&) { return b.values; }), defaults);

    // Move: two passes to the right, column 5 to column 7.
    auto& move = manager->getOperation (OperationId::moveBlock);
    manager->queueOperation (&move);
    move.position = cell;
    move.number = 1;
    move.loopLimit = 2;
    ASSERT_TRUE (runUntilIdle());
    EXPECT_EQ (move.getResult(), 2);
    EXPECT_EQ (cellBlock (cell), 0);
    EXPECT_EQ (cellBlock (cell + 12), block);
    EXPECT_EQ (unit->countEnvelopeRequests (54), 2);
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (EngineTickTest, UnpluggingTheUnitDuringAnOperationEndsItAndAbortsTheQueue)
{
    // The version probe goes unanswered; a preset change waits behind it.
    // The unit is unplugged meanwhile, and the main window ticks with the
    // abort flag.
    unit->setSilentFunction (0x08, true);
    EngineTimer timer (*manager);
    ASSERT_TRUE (manager->queueVersionQuery());
    auto& change = manager->getOperation (OperationId::changePreset);
    manager->queueOperation (&change);
    change.number = 5;
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x08) >= 1; }, 5000));
    unit->unplug();
    timer.connected = false;

    // The operation that has not begun is aborted with event 1. The one
    // waiting for its probe waits until the transport times the request
    // out, then finishes as "ports closed", without sending again or an
    // alert, and leaves the queue at once with event 1 as an aborted one
    // does: the editor that locked itself for it unlocks while no unit is
    // there.
    const auto& query = manager->getOperation (OperationId::queryDeviceVersion);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! query.isRunning() && ! change.isRunning(); }, 10000));
    EXPECT_EQ (change.getResult(), 5);
    EXPECT_EQ (query.getResult(), 3);
    EXPECT_EQ (unit->countReceived (0x08), 1);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! timer.events.empty() && timer.events.back().code == 1; }, 2000));
    EXPECT_EQ (timer.events.back(), (EngineTimer::Event { 1, 0, 0 }));
    EXPECT_TRUE (manager->getRunQueue().isEmpty());
    EXPECT_TRUE (prompts.getShown().empty());

    timer.connected = true;
    EXPECT_TRUE (runUntilIdle (2000));
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (EngineTickTest, ClosingThePortsDuringAnOperationEndsItWithoutAnAlert)
{
    unit->setSilentFunction (0x08, true);
    EngineTimer timer (*manager);
    ASSERT_TRUE (manager->queueVersionQuery());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x08) >= 1; }, 5000));
    unit->unplug();
    manager->getTransport()->closePorts (PortPassForTests::pass());
    timer.connected = false;

    // With the ports closed the waiting request ends at once and the
    // operation finishes as "ports closed"; nothing is sent again or shown.
    const auto& operation = manager->getOperation (OperationId::queryDeviceVersion);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! operation.isRunning(); }, 2000));
    EXPECT_EQ (operation.getResult(), 3);
    EXPECT_EQ (unit->countReceived (0x08), 1);
    EXPECT_TRUE (prompts.getShown().empty());

    // Connected again, the normal pass removes the ended operation.
    timer.connected = true;
    EXPECT_TRUE (runUntilIdle (2000));
}
} // namespace engineticktest
