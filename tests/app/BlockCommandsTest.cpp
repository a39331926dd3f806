// The block commands against the simulated unit: the block clipboard (cut,
// copy, paste with its refusals), bypass and channels, the channel clipboard,
// row and column moves with their warning, the editor's page steps and block
// selection, and moving the keyboard focus to the grid.
#include "../grid/GridUnitFixture.h"

#include "editor/K3EffectEditorContent.h"
#include "grid/K3ControlUnitContent.h"
#include "model/EffectIdentifiers.h"
#include "support/LateAnswerPrompts.h"
#include "widgets/QVLLabelComponent.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace blockcommandstest
{
using namespace gridtest;

namespace
{
constexpr int reverb1 = EffectId::firstReverb;       // 66
constexpr int reverb2 = EffectId::firstReverb + 1;   // 67
constexpr int drive1 = 118;
constexpr int drive2 = 119;
constexpr int delay1 = 70;
constexpr int amp1 = EffectId::firstAmp;

class BlockCommandsTest : public GridUnitFixture
{
protected:
    // The block's parameter words on the unit (empty when it has none).
    std::vector<uint16_t> unitValues (int effectId)
    {
        return onUnit ([effectId] (SimUnitState& s) {
            auto* block = s.findBlock (effectId);
            return block != nullptr ? block->values : std::vector<uint16_t> {};
        });
    }

    // Changes a word of every channel of a block on the unit, so that two
    // blocks of one type differ.
    void setUnitWord (int effectId, int paramId, uint16_t word)
    {
        onUnit ([=] (SimUnitState& s) {
            if (auto* block = s.findBlock (effectId))
                for (int c = 0; c < block->channelCount(); ++c)
                    block->setWord (c, paramId, word);
            return 0;
        });
    }

    int unitChannel (int effectId)
    {
        return onUnit ([effectId] (SimUnitState& s) {
            int channel = -1;
            s.getChannel (effectId, channel);
            return channel;
        });
    }

    int unitBlockAt (int position) { return unitGrid()[(size_t) position].blockId; }

    K3EffectEditorContent& editor() { return *window().getContent()->getEffectEditor(); }

    void select (int row, int column)
    {
        grid().selectCell (row, column);
        testsupport::pumpPending();
        ASSERT_TRUE (cellSelected (row, column));
    }

    void perform (int command)
    {
        target().performFromMenu (command);
        testsupport::pumpPending();
    }

    bool nothingQueued() { return manager()->getRunQueue().isEmpty(); }
};
}

//==============================================================================
TEST_F (BlockCommandsTest, CopiedReverbPastesOntoTheSelectedReverbOnTheUnit)
{
    startWithBlocks ({ { pos (2, 3), reverb1 }, { pos (2, 6), reverb2 } });
    setUnitWord (reverb1, 1, 777);
    ASSERT_NE (unitValues (reverb1), unitValues (reverb2));

    select (2, 3);
    perform (1201);
    runUntilIdle();
    EXPECT_EQ (manager()->getBlockClipboardType(), BlockType::reverb);

    select (2, 6);
    perform (1202);
    EXPECT_EQ (operation (OperationId::blockPaste).blockId, reverb2);
    runUntilIdle();

    EXPECT_EQ (unitValues (reverb2), unitValues (reverb1));
    EXPECT_EQ (unitBlockAt (pos (2, 6)), reverb2);
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (BlockCommandsTest, PasteOntoAnEmptyCellInsertsANewInstanceAndPastesIntoIt)
{
    startWithBlocks ({ { pos (2, 3), reverb1 } });
    setUnitWord (reverb1, 1, 555);

    select (2, 3);
    perform (1201);
    runUntilIdle();

    select (3, 6);
    perform (1202);
    runUntilIdle();

    EXPECT_EQ (unitBlockAt (pos (3, 6)), reverb2);
    EXPECT_EQ (unitValues (reverb2), unitValues (reverb1));
    // The new block's cell is selected once the preset is read back.
    EXPECT_TRUE (cellSelected (3, 6));
}

TEST_F (BlockCommandsTest, PasteWithEveryInstanceOfTheTypePlacedRefusesAndNamesTheType)
{
    startWithBlocks ({ { pos (2, 3), reverb1 }, { pos (2, 6), reverb2 } });
    select (2, 3);
    perform (1201);
    runUntilIdle();
    prompts.clearShown();

    select (4, 6);
    perform (1202);

    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].title, "Block Paste");
    EXPECT_EQ (shown[0].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (shown[0].text, "Unable to complete Block Paste.\nAll available Reverb blocks are in use.");
    EXPECT_TRUE (nothingQueued());
    runUntilIdle();
    EXPECT_EQ (unitBlockAt (pos (4, 6)), 0);
}

TEST_F (BlockCommandsTest, PasteWithAnEmptyClipboardDoesNothing)
{
    startWithBlocks ({ { pos (2, 3), reverb1 } });
    ASSERT_EQ (manager()->getBlockClipboardType(), 0);
    select (2, 3);
    prompts.clearShown();
    perform (1202);
    EXPECT_TRUE (nothingQueued());
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (BlockCommandsTest, WithTheControllersBlockInTheEditorCopyAndPasteTargetBlockTwo)
{
    startWithBlocks ({ { pos (2, 3), reverb1 } });
    perform (2404);
    ASSERT_EQ (editor().getEffectId(), EffectId::control);

    perform (1201);
    EXPECT_EQ (operation (OperationId::blockCopy).blockId, EffectId::control);
    runUntilIdle();
    EXPECT_EQ (manager()->getBlockClipboardType(), BlockType::controllers);

    int row = 0, column = 0;
    ASSERT_FALSE (grid().getSelectedCell (row, column));
    perform (1202);
    ASSERT_FALSE (nothingQueued());
    EXPECT_EQ (operation (OperationId::blockPaste).blockId, EffectId::control);
    runUntilIdle();
}

TEST_F (BlockCommandsTest, CutCopiesTheBlockThenDeletesItAndSkipsEmptyCellsAndShunts)
{
    startWithBlocks ({ { pos (2, 3), reverb1 }, { pos (2, 4), EffectId::firstShunt } });

    select (2, 5);
    perform (1200);
    EXPECT_TRUE (nothingQueued());
    select (2, 4);
    perform (1200);
    EXPECT_TRUE (nothingQueued());

    select (2, 3);
    perform (1200);
    runUntilIdle();
    EXPECT_EQ (manager()->getBlockClipboardType(), BlockType::reverb);
    EXPECT_EQ (unitBlockAt (pos (2, 3)), 0);
    EXPECT_EQ (unitBlockAt (pos (2, 4)), EffectId::firstShunt);
}

TEST_F (BlockCommandsTest, CutLeavesTheBlockWhenItsCopyIsRefusedOrFails)
{
    startWithBlocks ({ { pos (2, 3), reverb1 }, { pos (1, 2), drive1 } });
    select (2, 3);

    // Refused: a copy of another block already runs.
    ASSERT_TRUE (manager()->queueBlockCopy (drive1));
    perform (1200);
    runUntilIdle();
    EXPECT_EQ (unitBlockAt (pos (2, 3)), reverb1);
    EXPECT_EQ (manager()->getBlockClipboardType(), BlockType::drive);

    // Failed: the unit never answers the block's dump.
    select (2, 3);
    unit->setSilentFunction (0x1F, true);
    perform (1200);
    runUntilIdle();
    unit->setSilentFunction (0x1F, false);
    EXPECT_EQ (unitBlockAt (pos (2, 3)), reverb1);

    // A later plain copy of another block does not finish the failed cut.
    select (1, 2);
    perform (1201);
    runUntilIdle();
    EXPECT_EQ (manager()->getBlockClipboardType(), BlockType::drive);
    EXPECT_EQ (unitBlockAt (pos (2, 3)), reverb1);
    EXPECT_EQ (unitBlockAt (pos (1, 2)), drive1);
}

TEST_F (BlockCommandsTest, DeleteAndInsertShuntActOnTheSelectedCell)
{
    startWithBlocks ({ { pos (2, 3), reverb1 } });
    select (2, 3);
    perform (1203);
    runUntilIdle();
    EXPECT_EQ (unitBlockAt (pos (2, 3)), 0);

    select (1, 2);
    perform (1209);
    runUntilIdle();
    EXPECT_EQ (unitBlockAt (pos (1, 2)), EffectId::firstShunt);
}

//==============================================================================
TEST_F (BlockCommandsTest, NextChannelWrapsFromTheLastChannelToTheFirst)
{
    startWithBlocks ({ { pos (2, 3), drive1 } });
    onUnit ([] (SimUnitState& s) { return s.setChannel (drive1, 3); });
    runUntilIdle();
    select (2, 3);
    // The command reads the channel the editor last heard of.
    const auto managerSees = [&] (int wanted) {
        return tickUntil ([&] {
            int channel = -1;
            return manager()->getBlockChannel (drive1, channel) && channel == wanted;
        });
    };
    ASSERT_TRUE (managerSees (3));

    perform (1207);
    runUntilIdle();
    EXPECT_EQ (unitChannel (drive1), 0);

    ASSERT_TRUE (managerSees (0));
    perform (1207);
    runUntilIdle();
    EXPECT_EQ (unitChannel (drive1), 1);
}

TEST_F (BlockCommandsTest, BypassEngageActsOnTheCurrentSceneAndBypassAndEngageOnEveryScene)
{
    startWithBlocks ({ { pos (2, 3), drive1 } });
    const auto bypassMask = [&] {
        return onUnit ([] (SimUnitState& s) { return (int) s.findBlock (drive1)->bypassMask; });
    };
    select (2, 3);

    perform (1206);
    runUntilIdle();
    EXPECT_EQ (bypassMask(), 0x01);

    perform (1214);
    EXPECT_TRUE (tickUntil ([&] { return bypassMask() == 0xff; })) << bypassMask();
    runUntilIdle();

    perform (1215);
    EXPECT_TRUE (tickUntil ([&] { return bypassMask() == 0x00; })) << bypassMask();
    runUntilIdle();
}

// "Bypass All Blocks" bypasses, in the current scene, every block of the
// preset that can be bypassed, the input and the output among them. Blocks
// that cannot be bypassed (a mixer, a feedback send) keep their state and do
// not stop the blocks after them. The command goes through the command
// manager, with its enabled check.
TEST_F (BlockCommandsTest, BypassAllBlocksBypassesEveryBypassableBlockOfTheScene)
{
    constexpr int mixer1 = 126;
    constexpr int feedbackSend1 = 182;
    const std::vector<int> placed { EffectId::firstInput, drive1, mixer1, feedbackSend1, reverb1, delay1, EffectId::firstOutput };
    startWithBlocks ({ { pos (2, 0), EffectId::firstInput }, { pos (2, 1), drive1 }, { pos (2, 2), mixer1 },
                       { pos (2, 3), feedbackSend1 }, { pos (2, 4), reverb1 }, { pos (3, 5), delay1 },
                       { pos (2, 11), EffectId::firstOutput } });
    for (auto id : placed)
        ASSERT_TRUE (onUnit ([id] (SimUnitState& s) { return s.findBlock (id) != nullptr; })) << id;

    const auto scene = onUnit ([] (SimUnitState& s) { return s.getCurrentScene(); });
    const auto bypassedOnUnit = [&] (int id) {
        return onUnit ([id, scene] (SimUnitState& s) { return ((s.findBlock (id)->bypassMask >> scene) & 1) != 0; });
    };
    for (auto id : placed)
        ASSERT_FALSE (bypassedOnUnit (id)) << id;

    ASSERT_TRUE (app->get().getCommandManager().invoke (juce::ApplicationCommandTarget::InvocationInfo (1611), false));
    runUntilIdle();
    for (auto id : placed)
        EXPECT_EQ (bypassedOnUnit (id), isBypassableEffect ((uint16_t) id, DeviceModel::tarqonIII)) << id;
}

TEST_F (BlockCommandsTest, ChannelCommandsSelectOnTheUnitAndDoNothingOnAShunt)
{
    startWithBlocks ({ { pos (2, 3), drive1 }, { pos (2, 4), EffectId::firstShunt } });
    select (2, 3);
    perform (2409);   // Channel B
    runUntilIdle();
    EXPECT_EQ (unitChannel (drive1), 1);

    perform (2493);   // Set to D, every scene
    const auto scenesOnD = [&] {
        return onUnit ([] (SimUnitState& s) {
            int all = 0;
            for (auto c : s.findBlock (drive1)->channelOfScene)
                all += c == 3 ? 1 : 0;
            return all;
        });
    };
    EXPECT_TRUE (tickUntil ([&] { return scenesOnD() == 8; })) << scenesOnD();
    runUntilIdle();

    select (2, 4);
    perform (2409);
    EXPECT_TRUE (nothingQueued());
}

TEST_F (BlockCommandsTest, ChannelClipboardOfADrivePastesIntoADriveAndIsRefusedByADelay)
{
    startWithBlocks ({ { pos (2, 3), drive1 }, { pos (2, 5), drive2 }, { pos (3, 5), delay1 } });
    setUnitWord (drive1, 2, 4321);

    select (2, 3);
    perform (2509);
    runUntilIdle();
    EXPECT_EQ (manager()->getChannelClipboardType(), BlockType::drive);

    select (3, 5);
    prompts.clearShown();
    perform (2510);
    EXPECT_TRUE (nothingQueued());
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].title, "Tarqon-Edit III");
    EXPECT_EQ (prompts.getShown()[0].text, "Unable to complete Paste the channel clipboard.\n"
                                           "The clipboard does not match the selected block type.");

    select (2, 5);
    perform (2510);
    runUntilIdle();
    EXPECT_EQ (onUnit ([] (SimUnitState& s) { return (int) s.findBlock (drive2)->getWord (0, 2); }), 4321);
}

TEST_F (BlockCommandsTest, ChannelCopyMenuCopiesOneChannelOntoAnother)
{
    startWithBlocks ({ { pos (2, 3), drive1 } });
    onUnit ([] (SimUnitState& s) {
        s.findBlock (drive1)->setWord (0, 2, 999);
        return 0;
    });
    select (2, 3);

    int source = -1, destination = -1;
    ASSERT_TRUE (Tier3CommandTarget::getChannelCopyPair (2416, source, destination));
    EXPECT_EQ (source, 0);
    EXPECT_EQ (destination, 3);
    EXPECT_FALSE (Tier3CommandTarget::getChannelCopyPair (2419, source, destination));

    perform (2416);   // A to D
    runUntilIdle();
    EXPECT_EQ (onUnit ([] (SimUnitState& s) { return (int) s.findBlock (drive1)->getWord (3, 2); }), 999);
}

//==============================================================================
TEST_F (BlockCommandsTest, RowMoveQueuesNothingOnCancelAndMovesByOneOnOk)
{
    startWithBlocks ({ { pos (3, 4), amp1 } });
    select (3, 4);

    prompts.answerOkCancel (false);
    perform (1210);
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::okCancel);
    EXPECT_EQ (prompts.getShown()[0].title, "Tarqon-Edit III");
    EXPECT_TRUE (prompts.getShown()[0].text.startsWith ("Moving Rows or columns moves blocks"));
    EXPECT_TRUE (nothingQueued());

    prompts.answerOkCancel (true);
    perform (1210);
    ASSERT_FALSE (nothingQueued());
    const auto& move = operation (OperationId::moveBlock);
    EXPECT_EQ (move.position, pos (3, 4));
    EXPECT_EQ (move.number, 6);
    EXPECT_EQ (move.loopLimit, 1);
    runUntilIdle();
    EXPECT_EQ (unitBlockAt (pos (2, 4)), amp1);
}

// The unit changes preset while the move's question is open: the move was
// asked for the preset shown before (a row move is as wide as the preset),
// so nothing moves, and the user is told once.
TEST_F (BlockCommandsTest, ARowMoveAnsweredAfterThePresetChangedMovesNothing)
{
    startWithBlocks ({ { pos (3, 4), amp1 } });
    select (3, 4);

    testsupport::LateAnswerPrompts late (prompts);
    late.whileAsking = [&] {
        ASSERT_TRUE (unit->changePreset (3));
        ASSERT_TRUE (tickUntil ([&] {
            int number = -1;
            return manager()->getCurrentPresetNumber (number) && number == 3;
        }));
    };
    UserPrompts::setInstance (&late);
    prompts.answerOkCancel (true);
    unit->clearLog();
    perform (1210);
    UserPrompts::setInstance (&prompts);

    EXPECT_TRUE (nothingQueued());
    EXPECT_EQ (promptsShownContaining ("while the question was open"), 1) << promptTexts().joinIntoString (" | ");
    runUntilIdle();
    EXPECT_EQ (unit->countEnvelopeRequests (54), 0);
}

TEST_F (BlockCommandsTest, PageCommandsWrapTheEditorsTabs)
{
    startWithBlocks ({ { pos (2, 3), amp1 } });
    select (2, 3);
    ASSERT_TRUE (tickUntil ([&] { return editor().getPageTab (1) != nullptr && editor().getPageTab (1)->isVisible(); }));
    const auto* first = editor().getPage();
    ASSERT_NE (first, nullptr);

    // Back from the first tab to the last, forward from the last to the first.
    perform (1219);
    const auto* last = editor().getPage();
    EXPECT_NE (last, first);
    perform (1218);
    EXPECT_EQ (editor().getPage(), first);
    perform (1218);
    EXPECT_NE (editor().getPage(), first);
    EXPECT_NE (editor().getPage(), last);
}

TEST_F (BlockCommandsTest, SetupAndControllersShowTheirBlocksAndSelectEffectSelectsTheCell)
{
    startWithBlocks ({ { pos (2, 3), amp1 } });
    perform (2403);
    EXPECT_EQ (editor().getEffectId(), EffectId::global);
    perform (2404);
    EXPECT_EQ (editor().getEffectId(), EffectId::control);

    ASSERT_TRUE (target().invokeSelectEffect (amp1));
    testsupport::pumpPending();
    EXPECT_TRUE (cellSelected (2, 3));
    EXPECT_EQ (editor().getEffectId(), amp1);
}

TEST_F (BlockCommandsTest, MoveFocusToGridClosesTheStripsFieldEditors)
{
    startWithBlocks ({});
    auto& strip = *window().getContent()->getControlStrip();
    strip.beginPresetNameEdit();
    ASSERT_TRUE (strip.isEditingPresetName());

    perform (1500);
    EXPECT_FALSE (strip.isEditingPresetName());
    EXPECT_TRUE (grid().isGridFocusMode());
}

TEST_F (BlockCommandsTest, SoftResetAndResetCurrentChannelPutTheBlockBackToItsDefaults)
{
    startWithBlocks ({ { pos (2, 3), amp1 }, { pos (2, 5), drive1 } });
    const auto word = [&] (int id, int param) {
        return onUnit ([=] (SimUnitState& s) { return (int) s.findBlock (id)->getWord (0, param); });
    };
    const int ampDefault = word (amp1, 2);
    const int driveDefault = word (drive1, 2);
    setUnitWord (amp1, 2, (uint16_t) (ampDefault ^ 0x1234));
    setUnitWord (drive1, 2, (uint16_t) (driveDefault ^ 0x1234));

    select (2, 3);
    perform (2550);
    ASSERT_TRUE (tickUntil ([&] { return word (amp1, 2) == ampDefault; }));

    select (2, 5);
    perform (1208);
    runUntilIdle();
    EXPECT_EQ (word (drive1, 2), driveDefault);
}

TEST_F (BlockCommandsTest, PerformSlotCommandsGoToTheEditorWhichNeedsATouchedControl)
{
    startWithBlocks ({ { pos (2, 3), amp1 } });
    select (2, 3);
    prompts.clearShown();
    const auto slotKind = [&] (int effect, int param) {
        return onUnit ([=] (SimUnitState& s) {
            SimParamReading reading;
            s.readParameter (effect, param, reading);
            return (int) std::lround (reading.plain);
        });
    };

    // Nothing on the page was touched: "Top D" and global "Bottom E" assign
    // nothing, and no box says the commands are missing.
    perform (2519);
    perform (2535);
    runUntilIdle();
    EXPECT_TRUE (prompts.getShown().empty());
    EXPECT_EQ (slotKind (EffectId::performance, 3), 0);
    EXPECT_EQ (slotKind (EffectId::global, 7148 + 9), 0);
}
} // namespace blockcommandstest
