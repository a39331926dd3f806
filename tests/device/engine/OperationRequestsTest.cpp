#include <gtest/gtest.h>

#include "base/GlobalConfiguration.h"
#include "device/engine/StateTestManager.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "platform/UserPrompts.h"
#include "library/K3BlockLibraryManager.h"
#include "support/TestApplication.h"
#include "support/TestSupport.h"

#include <functional>
#include <vector>
#include "controls/PresetChangeQuestion.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace operationrequeststest
{
namespace
{
using enginetest::StateBuilder;
using enginetest::StateTestManager;
using Manager = StateTestManager;

class OperationRequestsTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        app = std::make_unique<testsupport::TestApplication>();
        settings = app->get().getConfiguration();
        manager = std::make_unique<StateTestManager>();
        // What requests that need the unit identified or a preset state ask for.
        manager->setFirmwareKnown (true);
        manager->setState (StateBuilder().preset (42).name ("Lead").state);
    }

    void TearDown() override
    {
        manager.reset();
        app.reset();
        TempHomeTest::TearDown();
    }

    int busy() const { return settings->busyOperationCount; }
    PresetStateMachine& op (OperationId id) { return manager->getOperation (id); }

    std::unique_ptr<testsupport::TestApplication> app;
    K3GlobalConfiguration* settings = nullptr;
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scopedPrompts { prompts };
    std::unique_ptr<StateTestManager> manager;
};

// Requests that return nothing report whether they queued their operation.
bool queuedBy (Manager& m, const std::function<void()>& request)
{
    const auto before = m.getRunQueue().size();
    request();
    return m.getRunQueue().size() > before;
}

const juce::MemoryBlock someData { "\xF0\x00\x7E\x21\x10\x03\xF7", 7 };

struct RequestRow
{
    const char* name;
    OperationId operation;
    bool blockIdRule;   // refuses id 0 and the shunts 1024..1087
    std::function<bool (Manager&, int blockId)> request;
};

// Every request, given an acceptable argument set (and the block id where it
// names a block).
std::vector<RequestRow> allRequests()
{
    static const juce::Array<PkLayoutData> layouts { PkLayoutData {} };
    static const juce::Array<PkSwitchData> switches { PkSwitchData {} };
    static const PkSwitchData oneSwitch;
    static const PresetBundle bundle;
    static const BlockData block;

    using M = Manager;
    return {
        { "changePreset", OperationId::changePreset, false, [] (M& m, int) { return queuedBy (m, [&] { m.changePreset (3); }); } },
        { "queueRevertPreset", OperationId::revertPreset, false, [] (M& m, int) { return queuedBy (m, [&] { m.queueRevertPreset(); }); } },
        { "queueClearPreset", OperationId::clearPreset, false, [] (M& m, int) { return queuedBy (m, [&] { m.queueClearPreset(); }); } },
        { "queueSetPresetName", OperationId::setPresetName, false, [] (M& m, int) { return queuedBy (m, [&] { m.queueSetPresetName ("X"); }); } },
        { "queueSavePreset", OperationId::savePreset, false, [] (M& m, int) { return queuedBy (m, [&] { m.queueSavePreset (4); }); } },
        { "queueFileOperation 0", OperationId::fileExportToSysex, false, [] (M& m, int) { return m.queueFileOperation (0); } },
        { "queueFileOperation 2", OperationId::getPresetData, false, [] (M& m, int) { return m.queueFileOperation (2); } },
        { "queueFileOperation 3", OperationId::fileSnapshot, false, [] (M& m, int) { return m.queueFileOperation (3); } },
        { "queueFileOperation 4", OperationId::fileExportToTemplates, false, [] (M& m, int) { return m.queueFileOperation (4); } },
        { "queueFileOperation 5", OperationId::exportPresetBundle, false, [] (M& m, int) { return m.queueFileOperation (5); } },
        { "queuePastePreset", OperationId::pastePreset, false, [] (M& m, int) { return m.queuePastePreset (1, 2, &someData); } },
        { "queueImportPresetBundle", OperationId::importPresetBundle, false, [] (M& m, int) { return m.queueImportPresetBundle (&bundle); } },
        { "queueChangeScene", OperationId::changeScene, false, [] (M& m, int) { return queuedBy (m, [&] { m.queueChangeScene (2); }); } },
        { "queueSetSceneName", OperationId::setSceneName, false, [] (M& m, int) { return queuedBy (m, [&] { m.queueSetSceneName (2, "V"); }); } },
        { "queueCopyScene", OperationId::copyScene, false, [] (M& m, int) { return m.queueCopyScene (0, 2); } },
        { "queueSwapScenes", OperationId::swapScenes, false, [] (M& m, int) { return m.queueSwapScenes (0, 1); } },
        { "queueSetTempo", OperationId::setTempo, false, [] (M& m, int) { return m.queueSetTempo (120); } },
        { "queueListPresetSceneNames", OperationId::listPresetSceneNames, false, [] (M& m, int) { return m.queueListPresetSceneNames(); } },
        { "queueBatchSetBlockParameter", OperationId::batchSetBlockParameter, false,
          [] (M& m, int id) { return m.queueBatchSetBlockParameter ({ 1, 2 }, 0, { (uint16_t) id, 1, 9, 0.0f }, 0.5f); } },
        { "queueDeleteBlock", OperationId::deleteBlock, false, [] (M& m, int) { return m.queueDeleteBlock (7); } },
        { "queueDeleteBlocks", OperationId::deleteBlock, false, [] (M& m, int) { return m.queueDeleteBlocks ({ 7, 8 }); } },
        { "queueInsertBlock", OperationId::insertBlock, false, [] (M& m, int id) { return m.queueInsertBlock (7, id); } },
        { "queueInsertBlocks", OperationId::insertBlock, false, [] (M& m, int id) { return m.queueInsertBlocks ({ (id << 16) | 7 }); } },
        { "queueBypassBlock", OperationId::bypassBlock, true, [] (M& m, int id) { return m.queueBypassBlock (id, 1, false); } },
        { "queueBypassBlock all scenes", OperationId::setBypassInAllScenes, true, [] (M& m, int id) { return m.queueBypassBlock (id, 1, true); } },
        { "queueBypassBlock -1", OperationId::bypassAllBlocksInScene, false, [] (M& m, int) { return m.queueBypassBlock (-1, 1, false); } },
        { "queueSetChannel", OperationId::setChannel, true, [] (M& m, int id) { return m.queueSetChannel (id, 1, false); } },
        { "queueSetChannel all scenes", OperationId::setChannelInAllScenes, true, [] (M& m, int id) { return m.queueSetChannel (id, 1, true); } },
        { "queueCopyChannel", OperationId::copyChannel, true, [] (M& m, int id) { return m.queueCopyChannel (id, 0, 1); } },
        { "queueMoveBlock", OperationId::moveBlock, false, [] (M& m, int) { return m.queueMoveBlock (7, 1, 1); } },
        { "queueSwapBlocks", OperationId::swapBlocks, false, [] (M& m, int id) { return m.queueSwapBlocks (id, 7, 8, 1); } },
        { "queueResetBlock", OperationId::resetBlock, true, [] (M& m, int id) { return m.queueResetBlock (id); } },
        { "queueBlockConnect", OperationId::blockConnect, false, [] (M& m, int) { return m.queueBlockConnect ({ 1, 2 }); } },
        { "queueBlockCopy", OperationId::blockCopy, true, [] (M& m, int id) { return m.queueBlockCopy (id); } },
        { "queueBlockPaste", OperationId::blockPaste, true, [] (M& m, int id) { return m.queueBlockPaste (id, &block, false); } },
        { "queueChannelCopy", OperationId::channelCopy, true, [] (M& m, int id) { return m.queueChannelCopy (id, 1); } },
        { "queueChannelPaste", OperationId::channelPaste, true, [] (M& m, int id) { return m.queueChannelPaste (id, 1, &block, false); } },
        { "queueChannelCopyToAll", OperationId::channelCopyToAll, true, [] (M& m, int id) { return m.queueChannelCopyToAll (id, 1); } },
        { "queueUnlinkAllGlobalBlocks", OperationId::unlinkAllGlobalBlocks, false, [] (M& m, int) { return m.queueUnlinkAllGlobalBlocks(); } },
        { "queueLibraryLoad", OperationId::libraryLoad, false, [] (M& m, int) { return m.queueLibraryLoad(); } },
        // Id 0 is a request of its own here (every block), so only the
        // shunts are refused; see the argument table.
        { "queueLibraryQuery", OperationId::libraryQuery, false, [] (M& m, int id) { return m.queueLibraryQuery (id); } },
        { "queueQueryAllParamDefinitions", OperationId::queryAllParamDefinitions, false, [] (M& m, int) { return m.queueQueryAllParamDefinitions(); } },
        { "queueRefreshPresetNames", OperationId::refreshPresetNames, false, [] (M& m, int) { return m.queueRefreshPresetNames(); } },
        { "queueRefreshCabinetNames", OperationId::refreshCabinetNames, false, [] (M& m, int) { return m.queueRefreshCabinetNames (false); } },
        { "queueDeviceNameQuery", OperationId::queryDeviceName, false, [] (M& m, int) { return m.queueDeviceNameQuery(); } },
        { "queueDownload", OperationId::download, false, [] (M& m, int) { return m.queueDownload (someData); } },
        { "queueRefreshNamModels", OperationId::refreshNamModels, false, [] (M& m, int) { return m.queueRefreshNamModels(); } },
        { "queueClearLayout", OperationId::clearLayout, false, [] (M& m, int) { return m.queueClearLayout (-1); } },
        { "queueCopyLayout", OperationId::copyLayout, false, [] (M& m, int) { return m.queueCopyLayout (2); } },
        { "queuePasteLayout", OperationId::pasteLayout, false, [] (M& m, int) { return m.queuePasteLayout (2, layouts); } },
        { "queueClearSwitch", OperationId::clearSwitch, false, [] (M& m, int) { return m.queueClearSwitch (1, 2); } },
        { "queueCopySwitch", OperationId::copySwitch, false, [] (M& m, int) { return m.queueCopySwitch (1, 2); } },
        { "queuePasteSwitch", OperationId::pasteSwitch, false, [] (M& m, int) { return m.queuePasteSwitch (1, 2, &oneSwitch); } },
        { "queueSwapSwitches", OperationId::swapSwitch, false, [] (M& m, int) { return m.queueSwapSwitches (1, 2, 3, 4); } },
        { "queueClearPresetSwitch", OperationId::clearPresetSwitch, false, [] (M& m, int) { return m.queueClearPresetSwitch (-1); } },
        { "queueCopyPresetSwitch", OperationId::copyPresetSwitch, false, [] (M& m, int) { return m.queueCopyPresetSwitch (3); } },
        { "queuePastePresetSwitch", OperationId::pastePresetSwitch, false, [] (M& m, int) { return m.queuePastePresetSwitch (3, switches); } },
    };
}
}

//==============================================================================
TEST_F (OperationRequestsTest, EveryRequestRefusesWhileItsOperationRunsAndBlockRequestsRefuseId0AndShunts)
{
    constexpr int validBlock = EffectId::firstReverb;
    // Ids that name no block a request may work on, with ids around them
    // that do; only the low 16 bits of the argument count.
    const std::vector<int> refusedIds { 0, 1024, 1050, 1087, 0x10000, 0x10000 + 1024 };
    const std::vector<int> acceptedIds { 1023, 1088, 0x10000 + validBlock };

    for (const auto& row : allRequests())
    {
        SCOPED_TRACE (row.name);
        auto& machine = op (row.operation);
        const int busyBefore = busy();

        // Accepted: queued with the busy count raised.
        ASSERT_TRUE (row.request (*manager, validBlock));
        ASSERT_TRUE (machine.isRunning());
        EXPECT_EQ (manager->getRunQueue().size(), 1);
        EXPECT_EQ (busy(), busyBefore + 1);

        // Queued or running: refused, nothing changes.
        const int32_t argumentBefore = machine.argument;
        const int32_t numberBefore = machine.number;
        machine.argument = 0x5A5A;
        machine.number = 0x5A5A;
        EXPECT_FALSE (row.request (*manager, validBlock));
        EXPECT_EQ (manager->getRunQueue().size(), 1);
        EXPECT_EQ (busy(), busyBefore + 1);
        EXPECT_EQ (machine.argument, 0x5A5A);
        EXPECT_EQ (machine.number, 0x5A5A);
        machine.argument = argumentBefore;
        machine.number = numberBefore;

        // Once the step ran (the machine left its begin step), still refused.
        machine.setStepIndex (1);
        EXPECT_FALSE (row.request (*manager, validBlock));
        EXPECT_EQ (manager->getRunQueue().size(), 1);

        manager->clearRunQueue();
        EXPECT_EQ (busy(), busyBefore);

        if (! row.blockIdRule)
            continue;

        for (const int id : refusedIds)
        {
            EXPECT_FALSE (row.request (*manager, id)) << "id " << id;
            EXPECT_TRUE (manager->getRunQueue().isEmpty()) << "id " << id;
            EXPECT_EQ (busy(), busyBefore) << "id " << id;
        }
        for (const int id : acceptedIds)
        {
            EXPECT_TRUE (row.request (*manager, id)) << "id " << id;
            manager->clearRunQueue();
        }
    }
}

TEST_F (OperationRequestsTest, RequestsRefuseArgumentsTheyCannotWorkWith)
{
    struct Row
    {
        const char* name;
        std::function<void (Manager&)> prepare;
        std::function<bool (Manager&)> request;
        bool result;   // what the request answers (requests that return nothing: false)
    };

    const juce::MemoryBlock empty;
    const std::vector<Row> rows {
        { "file operation 1", {}, [] (Manager& m) { return m.queueFileOperation (1); }, false },
        { "file operation 6", {}, [] (Manager& m) { return m.queueFileOperation (6); }, false },
        { "file operation -1", {}, [] (Manager& m) { return m.queueFileOperation (-1); }, false },
        { "paste preset without data", {}, [] (Manager& m) { return m.queuePastePreset (0, 1, nullptr); }, false },
        { "paste preset with empty data", {}, [&] (Manager& m) { return m.queuePastePreset (0, 1, &empty); }, false },
        { "download of nothing", {}, [&] (Manager& m) { return m.queueDownload (empty); }, false },
        { "preset names, firmware unknown", [] (Manager& m) { m.setFirmwareKnown (false); },
          [] (Manager& m) { return m.queueRefreshPresetNames(); }, false },
        { "cabinet names, firmware unknown", [] (Manager& m) { m.setFirmwareKnown (false); },
          [] (Manager& m) { return m.queueRefreshCabinetNames (true); }, false },
        { "NAM models, firmware unknown", [] (Manager& m) { m.setFirmwareKnown (false); },
          [] (Manager& m) { return m.queueRefreshNamModels(); }, false },
        { "revert before any state", [] (Manager& m) { m.setConnected (true); m.setConnected (false); },
          [] (Manager& m) { m.queueRevertPreset(); return false; }, false },
        { "library query of a shunt", {}, [] (Manager& m) { return m.queueLibraryQuery (1030); }, false },
        // Nothing to do: answered true, nothing queued.
        { "insert of no blocks", {}, [] (Manager& m) { return m.queueInsertBlocks ({}); }, true },
        { "delete of no blocks", {}, [] (Manager& m) { return m.queueDeleteBlocks ({}); }, true },
        { "move by no cells", {}, [] (Manager& m) { return m.queueMoveBlock (7, 1, 0); }, false },
        { "move by a negative count", {}, [] (Manager& m) { return m.queueMoveBlock (7, 1, -2); }, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        manager = std::make_unique<StateTestManager>();
        manager->setFirmwareKnown (true);
        manager->setState (StateBuilder().preset (42).state);
        if (row.prepare)
            row.prepare (*manager);
        const int busyBefore = busy();

        EXPECT_EQ (row.request (*manager), row.result);
        EXPECT_TRUE (manager->getRunQueue().isEmpty());
        EXPECT_EQ (busy(), busyBefore);
    }
}

TEST_F (OperationRequestsTest, QueuedOperationsCarryTheirWorkFields)
{
    struct Row
    {
        const char* name;
        std::function<bool (Manager&)> request;
        OperationId operation;
        std::function<void (const PresetStateMachine&)> check;
    };

    using P = const PresetStateMachine&;
    const ParamAddress address { 66, 12, 9, 0.0f };
    const std::vector<Row> rows {
        { "change preset", [] (Manager& m) { m.changePreset (300); return true; }, OperationId::changePreset,
          [] (P o) { EXPECT_EQ (o.number, 300); } },
        { "revert", [] (Manager& m) { m.queueRevertPreset(); return true; }, OperationId::revertPreset,
          [] (P o) { EXPECT_EQ (o.number, 42); } },   // the cached current preset
        { "preset name", [] (Manager& m) { m.queueSetPresetName ("Clean"); return true; }, OperationId::setPresetName,
          [] (P o) { EXPECT_EQ (o.text, "Clean"); } },
        { "save", [] (Manager& m) { m.queueSavePreset (17); return true; }, OperationId::savePreset,
          [] (P o) { EXPECT_EQ (o.number, 17); } },
        { "snapshot", [] (Manager& m) { return m.queueFileOperation (3); }, OperationId::fileSnapshot,
          [] (P o) { EXPECT_EQ (o.dumpLocationA, 127); EXPECT_EQ (o.dumpLocationB, 127); } },
        { "bundle export", [] (Manager& m) { return m.queueFileOperation (5); }, OperationId::exportPresetBundle,
          [] (P o) { EXPECT_EQ (o.dumpLocationA, 127); EXPECT_EQ (o.dumpLocationB, 127); } },
        { "paste preset", [] (Manager& m) { return m.queuePastePreset (0x103, 0x1FE, &someData); }, OperationId::pastePreset,
          [] (P o) {
              EXPECT_EQ (o.dumpLocationA, 3);
              EXPECT_EQ (o.dumpLocationB, 0xFE);
              EXPECT_EQ (o.data, someData);
              EXPECT_FALSE (o.fixedProgress);
          } },
        { "scene", [] (Manager& m) { m.queueChangeScene (5); return true; }, OperationId::changeScene,
          [] (P o) { EXPECT_EQ (o.number, 5); } },
        { "scene name", [] (Manager& m) { m.queueSetSceneName (6, "Solo"); return true; }, OperationId::setSceneName,
          [] (P o) { EXPECT_EQ (o.number, 6); EXPECT_EQ (o.text, "Solo"); } },
        { "copy scene", [] (Manager& m) { return m.queueCopyScene (2, 0b10100000); }, OperationId::copyScene,
          [] (P o) { EXPECT_EQ (o.argument, (0b10100000 << 16) | 2); } },
        { "swap scenes", [] (Manager& m) { return m.queueSwapScenes (1, 6); }, OperationId::swapScenes,
          [] (P o) { EXPECT_EQ (o.argument, (6 << 16) | 1); } },
        { "tempo, low 16 bits only", [] (Manager& m) { return m.queueSetTempo (65536 + 120); }, OperationId::setTempo,
          [] (P o) { EXPECT_EQ (o.tempo, 120.0f); } },
        { "tempo, unsigned", [] (Manager& m) { return m.queueSetTempo (-1); }, OperationId::setTempo,
          [] (P o) { EXPECT_EQ (o.tempo, 65535.0f); } },
        { "batch set", [&] (Manager& m) { return m.queueBatchSetBlockParameter ({ 4, 9, 11 }, 2, address, 0.25f); },
          OperationId::batchSetBlockParameter,
          [] (P o) {
              EXPECT_EQ (o.presetList, (juce::Array<int32_t> { 4, 9, 11 }));
              EXPECT_EQ (o.number, 2);
              EXPECT_EQ (o.paramAddress.effectId, 66);
              EXPECT_EQ (o.paramAddress.paramId, 12);
              EXPECT_EQ (o.paramAddress.command, 9);
              EXPECT_EQ (o.paramAddress.value, 0.25f);
          } },
        { "delete one", [] (Manager& m) { return m.queueDeleteBlock (33); }, OperationId::deleteBlock,
          [] (P o) { EXPECT_EQ (o.itemList, (juce::Array<int32_t> { 33 })); EXPECT_EQ (o.loopLimit, 1); EXPECT_EQ (o.position, 33); } },
        { "delete three", [] (Manager& m) { return m.queueDeleteBlocks ({ 3, 9, 15 }); }, OperationId::deleteBlock,
          [] (P o) { EXPECT_EQ (o.itemList, (juce::Array<int32_t> { 3, 9, 15 })); EXPECT_EQ (o.loopLimit, 3); EXPECT_EQ (o.position, 3); } },
        { "insert one", [] (Manager& m) { return m.queueInsertBlock (0x123, 66); }, OperationId::insertBlock,
          [] (P o) {
              EXPECT_EQ (o.insertList, (juce::Array<int32_t> { (66 << 16) | 0x23 }));
              EXPECT_EQ (o.loopLimit, 1);
              EXPECT_EQ (o.position, 0x23);
              EXPECT_EQ (o.blockId, 66);
          } },
        { "insert two", [] (Manager& m) { return m.queueInsertBlocks ({ (70 << 16) | 40, (66 << 16) | 41 }); }, OperationId::insertBlock,
          [] (P o) { EXPECT_EQ (o.loopLimit, 2); EXPECT_EQ (o.position, 40); EXPECT_EQ (o.blockId, 70); } },
        { "bypass", [] (Manager& m) { return m.queueBypassBlock (66, 0, false); }, OperationId::bypassBlock,
          [] (P o) { EXPECT_EQ (o.blockId, 66); EXPECT_EQ (o.number, 0); } },
        { "bypass toggle", [] (Manager& m) { return m.queueBypassBlock (66, 2, false); }, OperationId::bypassBlock,
          [] (P o) { EXPECT_EQ (o.number, 2); } },
        { "bypass in all scenes", [] (Manager& m) { return m.queueBypassBlock (66, 1, true); }, OperationId::setBypassInAllScenes,
          [] (P o) { EXPECT_EQ (o.argument, (1 << 16) | 66); } },
        { "bypass every block", [] (Manager& m) { return m.queueBypassBlock (0xFFFF, 1, true); }, OperationId::bypassAllBlocksInScene,
          [] (P o) { EXPECT_EQ (o.argument, 1); } },
        { "channel", [] (Manager& m) { return m.queueSetChannel (66, 2, false); }, OperationId::setChannel,
          [] (P o) {
              ASSERT_EQ (o.channelList.size(), 1);
              EXPECT_EQ (o.channelList[0].blockId, 66);
              EXPECT_EQ (o.channelList[0].channel, 2);
          } },
        { "channel in all scenes", [] (Manager& m) { return m.queueSetChannel (66, 3, true); }, OperationId::setChannelInAllScenes,
          [] (P o) { EXPECT_EQ (o.argument, (3 << 16) | 66); EXPECT_TRUE (o.channelList.isEmpty()); } },
        { "copy channel", [] (Manager& m) { return m.queueCopyChannel (58, 0, 3); }, OperationId::copyChannel,
          [] (P o) {
              EXPECT_EQ (o.blockId, 58);
              EXPECT_EQ (o.copyBlockId, 58);
              EXPECT_EQ (o.copyChannelA, 0);
              EXPECT_EQ (o.copyChannelB, 3);
          } },
        { "move", [] (Manager& m) { return m.queueMoveBlock (20, 1, 3); }, OperationId::moveBlock,
          [] (P o) { EXPECT_EQ (o.position, 20); EXPECT_EQ (o.number, 1); EXPECT_EQ (o.loopLimit, 3); } },
        { "swap", [] (Manager& m) { return m.queueSwapBlocks (66, 10, 11, 0x101); }, OperationId::swapBlocks,
          [] (P o) {
              EXPECT_EQ (o.blockId, 66);
              EXPECT_EQ (o.itemList, (juce::Array<int32_t> { 10, 11 }));
              EXPECT_EQ (o.swapChannel, 1);
          } },
        { "reset", [] (Manager& m) { return m.queueResetBlock (66); }, OperationId::resetBlock,
          [] (P o) { EXPECT_EQ (o.blockId, 66); } },
        { "connect", [] (Manager& m) { return m.queueBlockConnect ({ 0x0102030405060708ull, 5 }); }, OperationId::blockConnect,
          [] (P o) { EXPECT_EQ (o.connectionList, (juce::Array<uint64_t> { 0x0102030405060708ull, 5 })); } },
        { "block copy", [] (Manager& m) { return m.queueBlockCopy (66); }, OperationId::blockCopy,
          [] (P o) { EXPECT_EQ (o.blockId, 66); } },
        { "block paste", [] (Manager& m) { return m.queueBlockPaste (67, nullptr, true); }, OperationId::blockPaste,
          [] (P o) { EXPECT_EQ (o.blockId, 67); EXPECT_TRUE (o.pasteFlag); } },
        { "channel copy", [] (Manager& m) { return m.queueChannelCopy (58, 1); }, OperationId::channelCopy,
          [] (P o) { EXPECT_EQ (o.blockId, 58); EXPECT_EQ (o.channel, 1); } },
        { "channel paste", [] (Manager& m) { return m.queueChannelPaste (59, 2, nullptr, true); }, OperationId::channelPaste,
          [] (P o) { EXPECT_TRUE (o.pasteFlag); EXPECT_EQ (o.argument, (2 << 16) | 59); } },
        { "channel copy to all", [] (Manager& m) { return m.queueChannelCopyToAll (58, 3); }, OperationId::channelCopyToAll,
          [] (P o) { EXPECT_EQ (o.argument, (3 << 16) | 58); } },
        { "library query", [] (Manager& m) { return m.queueLibraryQuery (66); }, OperationId::libraryQuery,
          [] (P o) { EXPECT_EQ (o.blockId, 66); } },
        { "library query of every block", [] (Manager& m) { return m.queueLibraryQuery (0); }, OperationId::libraryQueryAll,
          [] (P o) { EXPECT_EQ (o.blockId, 0); } },
        { "all definitions", [] (Manager& m) { return m.queueQueryAllParamDefinitions(); }, OperationId::queryAllParamDefinitions,
          [] (P o) { EXPECT_EQ (o.argument, -1); } },
        { "cabinet names", [] (Manager& m) { return m.queueRefreshCabinetNames (false); }, OperationId::refreshCabinetNames,
          [] (P o) { EXPECT_EQ (o.argument, -1); } },
        { "scratchpad names", [] (Manager& m) { return m.queueRefreshCabinetNames (true); }, OperationId::refreshCabinetNames,
          [] (P o) { EXPECT_EQ (o.argument, -2); } },
        { "download", [] (Manager& m) { return m.queueDownload (someData); }, OperationId::download,
          [] (P o) { EXPECT_EQ (o.data, someData); EXPECT_FALSE (o.fixedProgress); } },
        { "clear layouts", [] (Manager& m) { return m.queueClearLayout (-1); }, OperationId::clearLayout,
          [] (P o) { EXPECT_EQ (o.argument, -1); } },
        { "copy layout", [] (Manager& m) { return m.queueCopyLayout (5); }, OperationId::copyLayout,
          [] (P o) { EXPECT_EQ (o.argument, 5); } },
        { "clear switch", [] (Manager& m) { return m.queueClearSwitch (2, 11); }, OperationId::clearSwitch,
          [] (P o) { EXPECT_EQ (o.argument, (2 << 16) | 11); } },
        { "copy switch", [] (Manager& m) { return m.queueCopySwitch (3, -1); }, OperationId::copySwitch,
          [] (P o) { EXPECT_EQ (o.argument, (3 << 16) | 0xFFFF); } },
        { "swap switches", [] (Manager& m) { return m.queueSwapSwitches (1, 2, 3, 4); }, OperationId::swapSwitch,
          [] (P o) { EXPECT_EQ (o.argument, 0x01020304); } },
        { "swap switches, low bytes", [] (Manager& m) { return m.queueSwapSwitches (0x101, 0x1FF, 0, 0x180); }, OperationId::swapSwitch,
          [] (P o) { EXPECT_EQ ((uint32_t) o.argument, 0x01FF0080u); } },
        { "clear preset switches", [] (Manager& m) { return m.queueClearPresetSwitch (-1); }, OperationId::clearPresetSwitch,
          [] (P o) { EXPECT_EQ (o.argument, -1); } },
        { "copy preset switch", [] (Manager& m) { return m.queueCopyPresetSwitch (7); }, OperationId::copyPresetSwitch,
          [] (P o) { EXPECT_EQ (o.argument, 7); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Work data left from an earlier run of the operation is gone.
        auto& machine = op (row.operation);
        machine.argument = 0x7777;
        machine.number = 0x7777;
        machine.itemList.add (99);

        ASSERT_TRUE (row.request (*manager));
        ASSERT_EQ (manager->getRunQueue().size(), 1);
        EXPECT_EQ (manager->getRunQueue().getFirst(), &machine);
        EXPECT_NE (machine.argument, 0x7777);
        EXPECT_NE (machine.number, 0x7777);
        EXPECT_FALSE (machine.itemList.contains (99));
        row.check (machine);
        manager->clearRunQueue();
    }
}

TEST_F (OperationRequestsTest, ChangingPresetAsksOnlyAboutAnEditedPresetWhenTheSettingSaysSo)
{
    struct Case
    {
        bool ask;
        bool stateValid;
        bool edited;
        bool promptSetting;
        int answer;     // -1: no question expected; 1 OK; 0 Cancel
        bool queued;
    };

    const std::vector<Case> cases {
        { true, true, true, true, 1, true },
        { true, true, true, true, 0, false },
        { false, true, true, true, -1, true },
        { true, true, false, true, -1, true },
        { true, false, true, true, -1, true },
        { true, true, true, false, -1, true },    // the setting is off by default
    };

    for (const auto& c : cases)
    {
        manager = std::make_unique<StateTestManager>();
        if (c.stateValid)
            manager->setState (StateBuilder().preset (8).edited (c.edited).state);
        settings->promptEdited = c.promptSetting;
        prompts.clearShown();
        if (c.answer >= 0)
            prompts.answerOkCancel (c.answer == 1);

        if (c.ask)
            askToChangePreset (manager.get(), 12);
        else
            manager->changePreset (12);

        const auto shown = prompts.getShown();
        if (c.answer < 0)
        {
            EXPECT_TRUE (shown.empty());
        }
        else
        {
            ASSERT_EQ (shown.size(), 1u);
            EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::okCancel);
            EXPECT_EQ (shown[0].icon, UserPrompts::Icon::warning);
            EXPECT_EQ (shown[0].title, "Tarqon-Edit III");
            EXPECT_EQ (shown[0].text, "The current preset is edited.\nDo you want to change preset?");
        }
        EXPECT_EQ (op (OperationId::changePreset).isRunning(), c.queued);
        if (c.queued)
        {
            EXPECT_EQ (op (OperationId::changePreset).number, 12);
        }
        EXPECT_EQ (prompts.getNumPendingAnswers(), 0);
    }

    // While a change runs, another is refused before any question.
    manager = std::make_unique<StateTestManager>();
    manager->setState (StateBuilder().preset (8).edited (true).state);
    settings->promptEdited = true;
    prompts.clearShown();
    prompts.answerOkCancel (true);
    askToChangePreset (manager.get(), 1);
    askToChangePreset (manager.get(), 2);
    EXPECT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (op (OperationId::changePreset).number, 1);
}

TEST_F (OperationRequestsTest, SavingCarriesTheCurrentPresetsNameAndRenamesNothingBeforeTheStore)
{
    auto* effects = app->get().getEffectManager();
    for (const char* name : { "Zero", "One", "Two" })
        ASSERT_TRUE (effects->addParamValueString (EffectId::global, 0xFFFF, name));

    // The store carries the name the slot will hold; the cached list keeps
    // the unit's name until the unit has stored it.
    manager->queueSavePreset (1);
    EXPECT_EQ (op (OperationId::savePreset).argument, 1);
    EXPECT_EQ (op (OperationId::savePreset).text, "Lead");
    juce::String name;
    ASSERT_TRUE (manager->getCachedPresetName (1, name));
    EXPECT_EQ (name, "One");
    manager->clearRunQueue();

    // Outside the list nothing is written.
    manager->queueSavePreset (3);
    EXPECT_FALSE (manager->getCachedPresetName (3, name));
    manager->clearRunQueue();

    // Without a preset state there is no name to give: the cached one stays.
    manager = std::make_unique<StateTestManager>();
    manager->queueSavePreset (2);
    EXPECT_TRUE (op (OperationId::savePreset).isRunning());
    ASSERT_TRUE (manager->getCachedPresetName (2, name));
    EXPECT_EQ (name, "Two");
}

TEST_F (OperationRequestsTest, PastesTakeTheGivenSourceOrTheClipboard)
{
    BlockData copied (12);
    copied.effectId = 66;
    copied.name = "Hall";
    copied.messages.add (new juce::MemoryBlock (someData));
    manager->blockClipboardRef() = copied;

    // No source: the block clipboard's contents.
    ASSERT_TRUE (manager->queueBlockPaste (67, nullptr, false));
    const auto& blockPaste = op (OperationId::blockPaste).pasteBlock;
    EXPECT_EQ (blockPaste.blockType, 12);
    EXPECT_EQ (blockPaste.name, "Hall");
    ASSERT_EQ (blockPaste.messages.size(), 1);
    EXPECT_NE (blockPaste.messages[0], copied.messages[0]);   // a copy of its own
    manager->clearRunQueue();

    // A given source is copied; later changes to it do not reach the paste.
    BlockData source (13);
    source.name = "Plate";
    ASSERT_TRUE (manager->queueChannelPaste (66, 1, &source, false));
    source.name = "changed";
    EXPECT_EQ (op (OperationId::channelPaste).pasteBlock.name, "Plate");
    manager->clearRunQueue();

    // An empty clipboard gives an empty paste source.
    manager->blockClipboardRef() = BlockData();
    ASSERT_TRUE (manager->queueBlockPaste (67, nullptr, false));
    EXPECT_EQ (op (OperationId::blockPaste).pasteBlock.blockType, 0);
    EXPECT_TRUE (op (OperationId::blockPaste).pasteBlock.messages.isEmpty());
    manager->clearRunQueue();

    // The channel clipboard for a channel paste without a source; a refused
    // paste leaves the queued paste's data alone, and a block paste queued
    // beside it keeps its own.
    manager->channelClipboardRef() = BlockData (14);
    ASSERT_TRUE (manager->queueChannelPaste (66, 0, nullptr, false));
    EXPECT_EQ (op (OperationId::channelPaste).pasteBlock.blockType, 14);
    EXPECT_FALSE (manager->queueChannelPaste (66, 0, &source, false));   // running
    EXPECT_FALSE (manager->queueBlockPaste (1024, &source, false));      // a shunt
    EXPECT_EQ (op (OperationId::channelPaste).pasteBlock.blockType, 14);
    ASSERT_TRUE (manager->queueBlockPaste (67, &source, false));
    EXPECT_EQ (op (OperationId::blockPaste).pasteBlock.blockType, 13);
    EXPECT_EQ (op (OperationId::channelPaste).pasteBlock.blockType, 14);
}

TEST_F (OperationRequestsTest, FootControllerClipboardsAreCopies)
{
    PkLayoutData layout;
    layout.valid = true;
    layout.name = "Live";
    // Each paste keeps a copy of what it was queued with; the device's
    // clipboards (the results of its copies) are not touched.
    ASSERT_TRUE (manager->queuePasteLayout (-1, { layout, layout }));
    layout.name = "changed";
    const auto& layouts = op (OperationId::pasteLayout).layouts;
    ASSERT_EQ (layouts.size(), 2);
    EXPECT_EQ (layouts[1].name, "Live");
    EXPECT_EQ (op (OperationId::pasteLayout).argument, -1);
    juce::Array<PkLayoutData> clipboard;
    manager->getLayoutClipboard (clipboard);
    EXPECT_TRUE (clipboard.isEmpty());

    PkSwitchData one;
    one.tap.valid = true;
    one.tap.displayCustom = "Boost";
    ASSERT_TRUE (manager->queuePastePresetSwitch (-1, { one, one, one }));
    EXPECT_EQ (op (OperationId::pastePresetSwitch).switches.size(), 3);

    // A single switch: one copy of it, apart from the per-preset paste's.
    one.tap.displayCustom = "Solo";
    ASSERT_TRUE (manager->queuePasteSwitch (1, 4, &one));
    const auto& pasted = op (OperationId::pasteSwitch).switches;
    ASSERT_EQ (pasted.size(), 1);
    EXPECT_EQ (pasted[0].tap.displayCustom, "Solo");
    EXPECT_EQ (op (OperationId::pastePresetSwitch).switches[0].tap.displayCustom, "Boost");

    // Refused while running: the queued paste keeps its data.
    const PkSwitchData other;
    EXPECT_FALSE (manager->queuePasteSwitch (1, 4, &other));
    EXPECT_EQ (op (OperationId::pasteSwitch).switches[0].tap.displayCustom, "Solo");
}

TEST_F (OperationRequestsTest, ABundleToImportIsCopiedDeeply)
{
    PresetBundle bundle;
    bundle.deviceId = 16;
    bundle.preset.name = "Song";
    auto* cab = bundle.cabItems.add (new BundleItem());
    cab->name = "My IR";
    cab->data = someData;
    bundle.namItems.add (new BundleNamItem())->name = "Model";

    ASSERT_TRUE (manager->queueImportPresetBundle (&bundle));
    cab->name = "changed";
    const auto& held = manager->presetBundleRef();
    EXPECT_EQ (held.preset.name, "Song");
    ASSERT_EQ (held.cabItems.size(), 1);
    EXPECT_EQ (held.cabItems[0]->name, "My IR");
    EXPECT_EQ (held.cabItems[0]->data, someData);
    ASSERT_EQ (held.namItems.size(), 1);
    EXPECT_EQ (held.namItems[0]->name, "Model");

    // Refused while it runs: the held bundle stays as it was.
    PresetBundle other;
    EXPECT_FALSE (manager->queueImportPresetBundle (&other));
    EXPECT_EQ (manager->presetBundleRef().cabItems.size(), 1);
    manager->clearRunQueue();

    // No bundle given: the held one is imported as it is.
    ASSERT_TRUE (manager->queueImportPresetBundle (nullptr));
    EXPECT_EQ (manager->presetBundleRef().preset.name, "Song");
}

TEST_F (OperationRequestsTest, ResultAccessorsHandBackCopies)
{
    EXPECT_FALSE (manager->hasBlockClipboard());
    EXPECT_FALSE (manager->hasChannelClipboard());
    juce::String name = "stale";
    manager->getChannelClipboardName (name);
    EXPECT_EQ (name, "");

    manager->blockClipboardRef() = BlockData (12);
    EXPECT_TRUE (manager->hasBlockClipboard());
    EXPECT_EQ (manager->getBlockClipboardType(), 12);

    BlockData channel (10);
    channel.effectId = 58;
    channel.channel = 1;
    manager->channelClipboardRef() = channel;
    EXPECT_TRUE (manager->hasChannelClipboard());
    EXPECT_EQ (manager->getChannelClipboardType(), 10);
    manager->getChannelClipboardName (name);
    EXPECT_EQ (name, "Amp 1-B");

    manager->presetDumpRef() = someData;
    manager->cabDumpRef() = juce::MemoryBlock ("\x01\x02", 2);
    juce::MemoryBlock dump;
    EXPECT_TRUE (manager->getPresetDumpData (dump));
    EXPECT_EQ (dump, someData);
    EXPECT_TRUE (manager->getCabDumpData (dump));
    EXPECT_EQ (dump.getSize(), 2u);

    auto* first = manager->libraryBlocksRef().add (new BlockData (7));
    first->name = "Warm";
    manager->libraryBlocksRef().add (new BlockData (8));
    juce::OwnedArray<BlockData> list;
    list.add (new BlockData (99));
    manager->copyBlockList (list);
    ASSERT_EQ (list.size(), 3);   // appended, not emptied first
    EXPECT_EQ (list[0]->blockType, 99);
    EXPECT_EQ (list[1]->name, "Warm");
    EXPECT_NE (list[1], first);
    EXPECT_EQ (list[2]->blockType, 8);
}

TEST_F (OperationRequestsTest, ASkippedPasteForgetsTheLibraryEntriesChosenForTheBlock)
{
    K3BlockLibraryManager library;
    library.setSelection (66, 0, 4);
    library.setSelection (66, 1, 5);
    library.setSelection (70, -1, 6);
    manager->setBlockLibraryAccess (&library);

    auto& paste = op (OperationId::blockPaste);
    paste.pasteFlag = true;
    manager->failedInsertIdsRef().add (66);

    // A block that is pasted keeps its choices.
    EXPECT_FALSE (manager->skipFailedInsertPaste (&paste, 70));
    EXPECT_EQ (library.getSelection (70, -1), 6);

    EXPECT_TRUE (manager->skipFailedInsertPaste (&paste, 66));
    EXPECT_EQ (library.getSelection (66, 0), -1);
    EXPECT_EQ (library.getSelection (66, 1), -1);
    EXPECT_EQ (library.getSelection (70, -1), 6);   // other blocks keep theirs

    // Without a library the paste is skipped all the same.
    manager->setBlockLibraryAccess (nullptr);
    EXPECT_TRUE (manager->skipFailedInsertPaste (&paste, 66));
}

TEST_F (OperationRequestsTest, APasteSkipsABlockWhoseInsertFailed)
{
    auto& paste = op (OperationId::blockPaste);
    manager->failedInsertIdsRef().add (66);

    EXPECT_FALSE (manager->skipFailedInsertPaste (&paste, 66));   // no paste flag
    paste.pasteFlag = true;
    EXPECT_TRUE (manager->skipFailedInsertPaste (&paste, 66));
    EXPECT_FALSE (manager->skipFailedInsertPaste (&paste, 67));
    EXPECT_FALSE (manager->skipFailedInsertPaste (nullptr, 66));

    // A new insert request forgets the failures of the last one.
    manager->insertErrorStatusRef() = 2;
    ASSERT_TRUE (manager->queueInsertBlock (5, 70));
    EXPECT_EQ (manager->insertErrorStatusRef(), 0);
    EXPECT_FALSE (manager->skipFailedInsertPaste (&paste, 66));
}
} // namespace operationrequeststest
