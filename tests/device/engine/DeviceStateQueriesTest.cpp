#include <gtest/gtest.h>

#include "base/GlobalConfiguration.h"
#include "device/engine/StateTestManager.h"
#include "model/EffectIdentifiers.h"
#include "platform/ProgramClock.h"
#include "support/TestApplication.h"
#include "support/TestSupport.h"

#include <vector>

namespace
{
using enginetest::makeRecord;
using enginetest::StateBuilder;
using enginetest::StateTestManager;

class DeviceStateQueriesTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        app = std::make_unique<testsupport::TestApplication>();
        manager = std::make_unique<StateTestManager>();
    }

    void TearDown() override
    {
        manager.reset();
        app.reset();
        TempHomeTest::TearDown();
    }

    juce::String recentPresets() const
    {
        juce::String text;
        manager->saveRecentPresets (text);
        return text;
    }

    std::unique_ptr<testsupport::TestApplication> app;
    std::unique_ptr<StateTestManager> manager;
};

std::vector<int> toVector (const juce::Array<int>& a)
{
    return { a.begin(), a.end() };
}
}

//==============================================================================
TEST_F (DeviceStateQueriesTest, BeforeAnyStateTheQueriesAnswerNotValid)
{
    PresetState out;
    out.bytes.fill (0xAB);
    EXPECT_FALSE (manager->getCurrentPresetState (out));
    EXPECT_EQ (out.bytes[0], 0xAB);   // untouched

    int number = -5, scene = -5;
    juce::String name = "kept";
    EXPECT_FALSE (manager->getCurrentPresetNumber (number));
    EXPECT_FALSE (manager->getCurrentScene (scene));
    EXPECT_FALSE (manager->getCurrentPresetName (name));
    EXPECT_EQ (number, -5);
    EXPECT_EQ (scene, -5);
    EXPECT_EQ (name, "kept");

    juce::Array<GridCell> grid;
    grid.add ({ 7, 7 });
    manager->getGridBlocks (grid);
    ASSERT_EQ (grid.size(), 1);   // left as it was
    EXPECT_EQ (grid[0].blockId, 7);

    EXPECT_EQ (manager->findGridCellOfBlock (0), -1);
    EXPECT_EQ (manager->findGridCellOfBlock (58), -1);
    juce::Array<int> inputs, outputs;
    EXPECT_FALSE (manager->getCellConnections (10, inputs, outputs));

    int channel = -1;
    EXPECT_FALSE (manager->getBlockChannel (EffectId::global, channel));

    // The fixed records answer without any state; id 0 answers zeros.
    BlockStatus info = makeRecord (1);
    EXPECT_TRUE (manager->getBlockInfo (EffectId::footController, info));
    EXPECT_TRUE (enginetest::isZeroRecord (info));
    info = makeRecord (1);
    EXPECT_TRUE (manager->getBlockInfo (EffectId::none, info));
    EXPECT_TRUE (enginetest::isZeroRecord (info));
    EXPECT_FALSE (manager->getBlockInfo (EffectId::firstAmp, info));
}

TEST_F (DeviceStateQueriesTest, TheStateRecordGivesPresetSceneNameAndGrid)
{
    manager->setState (StateBuilder()
                           .preset (300)
                           .scene (6)
                           .name ({ 'C', 'r', 'u', 'n', 'c', 'h', ' ', 0xE9, 0, 'x' })
                           .cell (0, 37)
                           .cell (13, 66, 0x0003)
                           .cell (20, 66)           // a second cell with the same id
                           .cell (83, 42)
                           .state);

    int number = 0, scene = 0;
    juce::String name;
    EXPECT_TRUE (manager->getCurrentPresetNumber (number));
    EXPECT_TRUE (manager->getCurrentScene (scene));
    EXPECT_TRUE (manager->getCurrentPresetName (name));
    EXPECT_EQ (number, 300);
    EXPECT_EQ (scene, 6);
    // 8-bit characters, ending at the first 0 byte.
    EXPECT_EQ (name, juce::String (juce::CharPointer_UTF8 ("Crunch \xc3\xa9")));

    juce::Array<GridCell> grid;
    grid.add ({ 1, 1 });
    manager->getGridBlocks (grid);
    ASSERT_EQ (grid.size(), 84);
    EXPECT_EQ (grid[13].blockId, 66);
    EXPECT_EQ (grid[13].inputMask, 3);
    EXPECT_EQ (grid[83].blockId, 42);

    // The first cell in index order; only the low 16 bits of the id count;
    // id 0 finds the first empty cell.
    EXPECT_EQ (manager->findGridCellOfBlock (66), 13);
    EXPECT_EQ (manager->findGridCellOfBlock (66 + 0x10000), 13);
    EXPECT_EQ (manager->findGridCellOfBlock (0), 1);
    EXPECT_EQ (manager->findGridCellOfBlock (67), -1);

    // Global and the shunts have channel 0 once a state is valid.
    int channel = -1;
    EXPECT_TRUE (manager->getBlockChannel (EffectId::global, channel));
    EXPECT_EQ (channel, 0);
}

TEST_F (DeviceStateQueriesTest, CellConnectionsFollowTheInputMasks)
{
    // Column 3 row 0 (cell 18) takes cables from rows 0 and 2 of column 2;
    // column 4 rows 1 and 5 (cells 25, 29) take a cable from row 0 of
    // column 3. Column 0 cells carry a mask that means nothing; bits above 5
    // are not cables.
    manager->setState (StateBuilder()
                           .cell (0, 37, 0x003F)
                           .cell (6, 66, 0x0001)
                           .cell (12, 70)
                           .cell (14, 71)
                           .cell (18, 58, 0b000101)
                           .cell (25, 62, 0x0001)
                           .cell (29, 63, 0x0041)
                           .cell (30, 74, 0xFFC0)
                           .cell (79, 42, 0x0001)
                           .state);

    struct Case
    {
        int cell;
        bool result;
        std::vector<int> inputs, outputs;
    };

    const std::vector<Case> cases {
        { 18, true, { 12, 14 }, { 25, 29 } },
        { 0, true, {}, { 6 } },              // column 0: no inputs, whatever its mask
        { 6, true, { 0 }, {} },
        { 12, true, {}, { 18 } },
        { 30, false, {}, {} },               // only bits 6 to 15 set
        { 79, true, { 72 }, {} },            // column 13: no outputs
        { 78, false, {}, {} },
        { 84, false, {}, {} },
        { -1, false, {}, {} },
    };

    for (const auto& c : cases)
    {
        juce::Array<int> inputs, outputs;
        EXPECT_EQ (manager->getCellConnections (c.cell, inputs, outputs), c.result) << "cell " << c.cell;
        EXPECT_EQ (toVector (inputs), c.inputs) << "cell " << c.cell;
        EXPECT_EQ (toVector (outputs), c.outputs) << "cell " << c.cell;
    }

    // Entries are appended to what the arrays held.
    juce::Array<int> inputs { 99 }, outputs { 98 };
    EXPECT_TRUE (manager->getCellConnections (18, inputs, outputs));
    EXPECT_EQ (toVector (inputs), (std::vector<int> { 99, 12, 14 }));
    EXPECT_EQ (toVector (outputs), (std::vector<int> { 98, 25, 29 }));
}

TEST_F (DeviceStateQueriesTest, AmplifiersAndNamPlayersShareThePreset)
{
    struct Case
    {
        bool nam;
        std::vector<uint16_t> placed;
        int id;
        bool placeable;
    };

    const std::vector<Case> cases {
        { true, {}, 58, true },
        { true, { 58 }, 59, true },                // two amplifiers
        { true, { 58, 59 }, 206, false },          // two amplifiers leave no room for a NAM player
        { true, { 58, 206 }, 207, true },          // one amplifier, two NAM players
        { true, { 58, 206 }, 59, false },          // a second amplifier beside a NAM player
        { true, { 206, 207 }, 58, true },
        { true, { 206, 207 }, 206, false },        // the id itself counts: a third NAM player
        { true, { 58, 59 }, 60, true },            // only ids 58, 59, 206, 207 take part
        { true, { 58, 58, 58 }, 206, true },       // a repeated id counts once
        { true, { 58, 59 }, 66, true },            // not an amplifier or NAM player
        { false, { 58, 59 }, 206, true },          // without NAM models the rule is off
        { false, { 58, 59 }, 60, true },
    };

    for (const auto& c : cases)
    {
        manager->namModels = c.nam;
        juce::Array<GridCell> grid;
        for (const auto id : c.placed)
            grid.add ({ id, 0 });
        EXPECT_EQ (manager->canPlaceBlockInstance (c.id, grid), c.placeable)
            << "id " << c.id << " nam " << c.nam << " placed " << c.placed.size();
    }
}

TEST_F (DeviceStateQueriesTest, FreeAndPlaceableInstancesOfABlockType)
{
    // What the unit offers: two amplifiers (58, 59) and, with NAM models, two
    // NAM players (206, 207); 60 and 61 are not offered.
    struct Case
    {
        bool nam;
        bool valid;
        std::vector<uint16_t> placed;
        int type;
        int freeId;        // 0: none
        int placeableId;   // 0: none
    };

    const std::vector<Case> cases {
        { true, false, {}, BlockType::amp, 58, 58 },           // without a state every offered id is free
        { true, true, { 58 }, BlockType::amp, 59, 59 },
        { true, true, { 58, 59 }, BlockType::amp, 0, 0 },
        { true, true, { 206 }, BlockType::amp, 58, 58 },
        { true, true, { 58, 206 }, BlockType::amp, 59, 0 },    // free, but a second amp does not fit
        { true, true, { 58, 59 }, BlockType::namPlayer, 206, 0 },
        { true, true, { 58, 206 }, BlockType::namPlayer, 207, 207 },
        { false, true, { 58, 206 }, BlockType::amp, 59, 59 },
        { false, true, {}, BlockType::namPlayer, 0, 0 },       // not offered
    };

    for (const auto& c : cases)
    {
        manager = std::make_unique<StateTestManager>();
        manager->namModels = c.nam;
        manager->setAvailable ({ 58, 59 });
        if (c.nam)
            manager->setAvailable ({ 206, 207 });
        if (c.valid)
        {
            StateBuilder state;
            int cell = 10;
            for (const auto id : c.placed)
                state.cell (cell++, id);
            manager->setState (state.state);
        }

        uint16_t freeId = 0, placeableId = 0;
        EXPECT_EQ (manager->findFreeBlockInstance (c.type, freeId), c.freeId != 0) << "type " << c.type;
        EXPECT_EQ (manager->findPlaceableBlockInstance (c.type, placeableId), c.placeableId != 0) << "type " << c.type;
        if (c.freeId != 0)
        {
            EXPECT_EQ (freeId, c.freeId);
        }
        if (c.placeableId != 0)
        {
            EXPECT_EQ (placeableId, c.placeableId);
        }
    }
}

TEST_F (DeviceStateQueriesTest, BlockRecordsGoToTheCellsOfTheirBlocks)
{
    manager->setState (StateBuilder().cell (0, 37).cell (19, 58).cell (40, 66).state);

    manager->storeBlockRecord (makeRecord (58, 2, 0x21));
    manager->storeBlockRecord (makeRecord (66, 1, 0x22));
    manager->storeBlockRecord (makeRecord (EffectId::control, 3, 0x23));
    manager->storeBlockRecord (makeRecord (EffectId::footController, 1, 0x24));
    manager->storeBlockRecord (makeRecord (EffectId::performance, 2, 0x25));
    manager->storeBlockRecord (makeRecord (70, 1, 0x26));   // in no cell: dropped

    BlockStatus record;
    ASSERT_TRUE (manager->getGridCell (19, record));
    EXPECT_EQ (enginetest::recordBlockId (record), 58);
    ASSERT_TRUE (manager->getBlockInfo (66, record));
    EXPECT_EQ (record.bytes[40], 0x22);
    ASSERT_TRUE (manager->getBlockInfo (EffectId::performance, record));
    EXPECT_EQ (record.bytes[40], 0x25);
    EXPECT_FALSE (manager->getBlockInfo (70, record));
    EXPECT_FALSE (manager->getGridCell (-1, record));
    EXPECT_FALSE (manager->getGridCell (84, record));

    // Every empty cell still reads zeros: the dropped record went nowhere.
    for (int cell = 0; cell < 84; ++cell)
    {
        ASSERT_TRUE (manager->getGridCell (cell, record));
        if (cell != 19 && cell != 40)
        {
            EXPECT_TRUE (enginetest::isZeroRecord (record)) << cell;
        }
    }

    struct Case
    {
        int id;
        bool found;
        int channel;
    };
    for (const auto& c : std::vector<Case> { { 58, true, 2 }, { 66, true, 1 }, { EffectId::control, true, 3 },
                                             { EffectId::footController, true, 1 }, { EffectId::performance, true, 2 },
                                             { EffectId::global, true, 0 }, { 1024, true, 0 }, { 1087, true, 0 },
                                             { 37, false, -1 },   // placed, but no record of it arrived
                                             { 70, false, -1 } })
    {
        int channel = -1;
        EXPECT_EQ (manager->getBlockChannel (c.id, channel), c.found) << c.id;
        if (c.found)
        {
            EXPECT_EQ (channel, c.channel) << c.id;
        }
    }
}

TEST_F (DeviceStateQueriesTest, FirmwareAndDeviceInformationAreCopied)
{
    FirmwareVersion version;
    version.major = 0x40 | 21;
    version.minor = 3;
    version.model = 16;
    manager->setFirmware (version);

    FirmwareVersion out;
    EXPECT_FALSE (manager->getFirmwareInfo (out, false));
    manager->setFirmwareKnown (true);
    EXPECT_TRUE (manager->getFirmwareInfo (out, false));
    EXPECT_EQ (out.major, 0x40u | 21u);
    EXPECT_TRUE (manager->getFirmwareInfo (out, true));
    EXPECT_EQ (out.major, 21u);
    EXPECT_EQ (out.minor, 3u);
    EXPECT_EQ (out.model, 16);

    DeviceInfo info;
    info.presetCount = 1024;
    DeviceInfo read;
    manager->setDeviceInfo (info, false);
    EXPECT_FALSE (manager->getDeviceInfo (read));
    manager->setDeviceInfo (info, true);
    EXPECT_TRUE (manager->getDeviceInfo (read));
    EXPECT_EQ (read.presetCount, 1024);
}

//==============================================================================
// Taking over the polling worker's published state.

TEST_F (DeviceStateQueriesTest, PolledStateIsTakenOverOnlyWhileConnectedAndPolling)
{
    // Connected, but no polling worker yet.
    manager->setConnected (true);
    manager->collectPolledState();
    int number = 0;
    EXPECT_FALSE (manager->getCurrentPresetNumber (number));

    // A worker that publishes, on a manager that is not connected.
    manager = std::make_unique<StateTestManager>();
    auto* worker = manager->startPolling();
    worker->publish (StateBuilder().preset (12).cell (3, 58).state, true, { makeRecord (58, 1) });
    manager->collectPolledState();
    EXPECT_FALSE (manager->getCurrentPresetNumber (number));
    EXPECT_EQ (recentPresets(), "");

    manager->setConnected (true);
    manager->collectPolledState();
    ASSERT_TRUE (manager->getCurrentPresetNumber (number));
    EXPECT_EQ (number, 12);
    EXPECT_EQ (manager->findGridCellOfBlock (58), 3);
    int channel = 0;
    EXPECT_TRUE (manager->getBlockChannel (58, channel));
    EXPECT_EQ (channel, 1);
    EXPECT_EQ (recentPresets(), "12,");
}

TEST_F (DeviceStateQueriesTest, ABusyWorkerDelaysTheTakeOverToTheNextCall)
{
    manager->setConnected (true);
    auto* worker = manager->startPolling();
    worker->publish (StateBuilder().preset (4).cell (0, 66).state, true, { makeRecord (66, 2) });
    manager->collectPolledState();

    worker->publish (StateBuilder().preset (9).cell (1, 58).state, true, { makeRecord (58, 3) });
    ASSERT_TRUE (worker->holdPublishLock());
    manager->collectPolledState();     // returns without waiting and changes nothing

    int number = 0, channel = 0;
    ASSERT_TRUE (manager->getCurrentPresetNumber (number));
    EXPECT_EQ (number, 4);
    EXPECT_TRUE (manager->getBlockChannel (66, channel));
    EXPECT_EQ (channel, 2);
    EXPECT_EQ (recentPresets(), "4,");

    worker->releasePublishLock();
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        manager->collectPolledState();
        return manager->getCurrentPresetNumber (number) && number == 9;
    }, 5000));
    EXPECT_TRUE (manager->getBlockChannel (58, channel));
    EXPECT_EQ (channel, 3);
    // The records of the previous preset are gone.
    EXPECT_FALSE (manager->getBlockChannel (66, channel));
    EXPECT_EQ (recentPresets(), "9,4,");
}

TEST_F (DeviceStateQueriesTest, AnInvalidPublishedStateKeepsThePreviousOne)
{
    manager->setConnected (true);
    auto* worker = manager->startPolling();
    worker->publish (StateBuilder().preset (21).state, true, {});
    manager->collectPolledState();

    worker->publish (StateBuilder().preset (22).state, false, {});
    manager->collectPolledState();

    int number = 0;
    ASSERT_TRUE (manager->getCurrentPresetNumber (number));
    EXPECT_EQ (number, 21);
    EXPECT_EQ (recentPresets(), "21,");
}

TEST_F (DeviceStateQueriesTest, TheRecentPresetsFollowEachPresetChange)
{
    manager->setConnected (true);
    auto* worker = manager->startPolling();

    for (const int preset : { 5, 5, 7, 5, 3 })
    {
        worker->publish (StateBuilder().preset (preset).state, true, {});
        manager->collectPolledState();
    }

    // The current preset stays first; each change pushes the previous one down.
    EXPECT_EQ (recentPresets(), "3,5,7,");
}

TEST_F (DeviceStateQueriesTest, DisconnectingForgetsTheStateAndStopsThePollingWorker)
{
    manager->setConnected (true);
    auto* worker = manager->startPolling();
    worker->publish (StateBuilder().preset (30).cell (8, 66).state, true,
                     { makeRecord (66, 1), makeRecord (EffectId::control, 2), makeRecord (EffectId::footController, 1),
                       makeRecord (EffectId::performance, 1) });
    manager->collectPolledState();
    ASSERT_EQ (manager->findGridCellOfBlock (66), 8);

    // The same value again changes nothing.
    manager->setConnected (true);
    EXPECT_EQ (manager->findGridCellOfBlock (66), 8);
    EXPECT_FALSE (worker->threadShouldExit());

    manager->setConnected (false);
    EXPECT_TRUE (worker->threadShouldExit());
    EXPECT_FALSE (manager->isConnected());

    int number = 0, channel = 0;
    juce::String name;
    PresetState state;
    juce::Array<int> inputs, outputs;
    EXPECT_FALSE (manager->getCurrentPresetState (state));
    EXPECT_FALSE (manager->getCurrentPresetNumber (number));
    EXPECT_FALSE (manager->getCurrentScene (number));
    EXPECT_FALSE (manager->getCurrentPresetName (name));
    EXPECT_EQ (manager->findGridCellOfBlock (66), -1);
    EXPECT_EQ (manager->findGridCellOfBlock (0), -1);
    EXPECT_FALSE (manager->getCellConnections (8, inputs, outputs));
    EXPECT_FALSE (manager->getBlockChannel (66, channel));
    EXPECT_FALSE (manager->getBlockChannel (EffectId::control, channel));

    BlockStatus record;
    for (int cell = 0; cell < 84; ++cell)
    {
        ASSERT_TRUE (manager->getGridCell (cell, record));
        EXPECT_TRUE (enginetest::isZeroRecord (record)) << cell;
    }
    for (const int id : { EffectId::control, EffectId::footController, EffectId::performance })
    {
        ASSERT_TRUE (manager->getBlockInfo (id, record));
        EXPECT_TRUE (enginetest::isZeroRecord (record)) << id;
    }

    // Connected again before a new worker polls: the stopped worker's last
    // state belongs to the old connection and is not taken over.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! worker->isThreadRunning(); }, 5000));
    manager->setConnected (true);
    manager->collectPolledState();
    EXPECT_FALSE (manager->getCurrentPresetNumber (number));
}

TEST_F (DeviceStateQueriesTest, TheTickCollectsAtTheThirdRefreshInterval)
{
    ManualProgramClock clock (50000);
    ScopedProgramClock scopedClock (clock);
    auto* settings = app->get().getConfiguration();
    settings->refreshRate = 2;
    settings->applyRefreshRate();   // third interval: 200 ms
    ASSERT_EQ (settings->refreshIntervals[2], 200);

    manager->setConnected (true);
    auto* worker = manager->startPolling();
    worker->publish (StateBuilder().preset (1).state, true, {});

    int number = 0;
    manager->tick (false);
    ASSERT_TRUE (manager->getCurrentPresetNumber (number));
    EXPECT_EQ (number, 1);
    EXPECT_EQ (manager->getLastPollTime(), 50000u);

    worker->publish (StateBuilder().preset (2).state, true, {});
    clock.advance (200);
    manager->tick (false);                       // not more than 200 ms yet
    manager->getCurrentPresetNumber (number);
    EXPECT_EQ (number, 1);

    clock.advance (1);
    manager->tick (false);
    manager->getCurrentPresetNumber (number);
    EXPECT_EQ (number, 2);

    // The abort pass collects nothing.
    worker->publish (StateBuilder().preset (3).state, true, {});
    clock.advance (1000);
    manager->tick (true);
    manager->getCurrentPresetNumber (number);
    EXPECT_EQ (number, 2);

    // An interval of 0 switches the collection off.
    settings->clearRefreshIntervals();
    manager->tick (false);
    manager->getCurrentPresetNumber (number);
    EXPECT_EQ (number, 2);
}
