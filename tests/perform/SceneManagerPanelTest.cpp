// The scene manager in the main window against the simulated unit: opening
// it (and its firmware gate), the block columns, the rows' reads and sets
// per scene, the menus, tracking, renaming, and its look.
#include "../grid/GridUnitFixture.h"
#include "support/PortPassForTests.h"

#include "controls/K3DropDownCtrl.h"
#include "editor/K3EffectEditorContent.h"
#include "editor/ModifierDialog.h"
#include "widgets/QVLDrawableButton.h"
#include "controls/K3PaintedButton.h"
#include "device/link/MidiProcessing.h"
#include "grid/ControlUnitContent.h"
#include "model/EffectIdentifiers.h"
#include "perform/SceneControl.h"
#include "perform/SceneManagerPanel.h"
#include "sim/SimModifiers.h"
#include "skin/K3SkinManager.h"
#include "support/Snapshot.h"
#include "support/UnitEnvelopes.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

#include <map>

namespace scenemanagerpaneltest
{
using namespace gridtest;

namespace
{
constexpr int amp1 = 58, cab1 = 62, drive1 = 118, delay1 = 70;
constexpr int reverb1 = 66, chorus1 = 78, flanger1 = 82, phaser1 = 90, compressor1 = 46;
constexpr int controllers = EffectId::control;

class SceneManagerPanelTest : public GridUnitFixture
{
protected:
    SceneManagerPanel& panel() { return *window().getContent()->getSceneManagerPanel(); }
    SceneControl& row (int i) { return *panel().getRow (i); }

    // Opened with the Tools command; the lists built and every row's blocks
    // read once.
    void open()
    {
        target().performFromMenu (SceneManagerPanel::commandSceneManager);
        ASSERT_TRUE (panel().isVisible());
        ASSERT_TRUE (tickUntil ([&] { return panel().isLoaded() && ! panel().areListsDirty(); }));
        ASSERT_TRUE (tickUntil ([&] { return rowsHaveRead(); }));
    }

    // Every row has had a channel reply for each of its blocks.
    bool rowsHaveRead()
    {
        for (int i = 0; i < SceneManagerPanel::numRows; ++i)
            for (int c = 0; c < SceneManagerPanel::numColumns; ++c)
                if (row (i).getColumn (c).effectId != 0 && row (i).getChannelHold (c).updateCount == 0)
                    return false;
        return true;
    }

    std::vector<int> columnIds()
    {
        std::vector<int> ids;
        for (int c = 0; c < SceneManagerPanel::numColumns; ++c)
            ids.push_back (panel().getColumnEffectId (c));
        return ids;
    }

    std::vector<int> listIds (int column)
    {
        std::vector<int> ids;
        auto* dd = panel().getBlockDropDown (column);
        for (int i = 0; i < dd->getItemCount(); ++i)
            ids.push_back (dd->getItem (i)->id);
        return ids;
    }

    // Chosen as a person chooses: from the drop-down's menu.
    void choose (K3DropDownCtrl& dropDown, int id)
    {
        for (int i = 0; i < dropDown.getItemCount(); ++i)
            if (dropDown.getItem (i)->id == id)
            {
                prompts.answerMenu (i + 1);
                dropDown.showPopup();
                return;
            }
        ADD_FAILURE() << "no item " << id;
    }

    std::vector<SimEnvelope> sent (uint32_t command)
    {
        return testsupport::envelopesReceived (*unit, [command] (const SimEnvelope& e) { return e.command == command; });
    }

    std::vector<SimEnvelope> sentFor (uint32_t command, int effectId)
    {
        return testsupport::envelopesReceived (*unit, [command, effectId] (const SimEnvelope& e) {
            return e.command == command && (int) e.firstArg == effectId;
        });
    }

    int bypassInScene (int effectId, int scene)
    {
        return onUnit ([=] (SimUnitState& s) { int v = -1; s.getBypassInScene (effectId, scene, v); return v; });
    }

    int channelInScene (int effectId, int scene)
    {
        return onUnit ([=] (SimUnitState& s) { int v = -1; s.getChannelInScene (effectId, scene, v); return v; });
    }

    // The ids of the menu's items with their enabled state, submenus
    // included.
    static void collectItems (const juce::PopupMenu& menu, std::map<int, bool>& out, std::vector<juce::String>* submenus = nullptr)
    {
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
        {
            const auto& item = it.getItem();
            if (item.subMenu != nullptr)
            {
                if (submenus != nullptr)
                    submenus->push_back (item.text);
                collectItems (*item.subMenu, out);
            }
            else if (item.itemID != 0)
                out[item.itemID] = item.isEnabled;
        }
    }

    // The four default blocks in one column of the grid.
    void startWithDefaults (std::function<void (SimUnitState&)> more = {})
    {
        start ([more] (SimulatedUnit& u) {
            loadEmptyPreset (u);
            u.placeBlock (pos (0, 1), amp1);
            u.placeBlock (pos (0, 2), cab1);
            u.placeBlock (pos (0, 3), drive1);
            u.placeBlock (pos (0, 4), delay1);
            if (more)
                u.withState ([&] (SimUnitState& s) { more (s); return 0; });
        });
    }
};
} // namespace

//==============================================================================
// Opening.

TEST_F (SceneManagerPanelTest, OpensFromTheToolsMenuTheStripAndTheSceneMenuAndLightsTheStripsButton)
{
    startWithDefaults();
    EXPECT_FALSE (panel().isVisible());
    EXPECT_EQ (panel().getBounds(), juce::Rectangle<int> (0, 522, 1280, 410));

    open();
    EXPECT_TRUE (prompts.getShown().empty()); // no "Coming soon." box
    auto* strip = window().getContent()->getControlStrip();
    auto* stripButton = dynamic_cast<QVLPaintedButton*> (strip->findWidget ("btnSceneManager"));
    ASSERT_NE (stripButton, nullptr);
    tick();
    EXPECT_TRUE (stripButton->getToggleState());

    // The same command closes it; the grid's block is shown again.
    target().performFromMenu (SceneManagerPanel::commandSceneManager);
    EXPECT_FALSE (panel().isVisible());
    tick();
    EXPECT_FALSE (stripButton->getToggleState());

    // The strip's button.
    stripButton->triggerClick();
    ASSERT_TRUE (tickUntil ([&] { return panel().isVisible(); }));
    // Its close button.
    ASSERT_NE (panel().getCloseButton(), nullptr);
    panel().getCloseButton()->triggerClick();
    ASSERT_TRUE (tickUntil ([&] { return ! panel().isVisible(); }));

    // The scene menu's last item, "Manage", is the command, which the
    // command manager performs when it is chosen.
    dynamic_cast<juce::Button*> (strip->findWidget ("btnScenePicker"))->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! prompts.getShown().empty(); }));
    const auto sceneMenu = prompts.getLastMenu();
    juce::PopupMenu::MenuItemIterator it (sceneMenu);
    juce::PopupMenu::Item last;
    while (it.next())
        last = it.getItem();
    EXPECT_EQ (last.itemID, SceneManagerPanel::commandSceneManager);
    EXPECT_EQ (last.text, "Manage");
    ASSERT_NE (last.commandManager, nullptr);
    last.commandManager->invokeDirectly (last.itemID, false);
    ASSERT_TRUE (tickUntil ([&] { return panel().isVisible(); }));

    // Opening over the Controllers block's page leaves that page.
    target().performFromMenu (SceneManagerPanel::commandSceneManager);
    target().performFromMenu (2404);
    ASSERT_TRUE (tickUntil ([&] { return window().getContent()->getEffectEditor()->getEffectId() == EffectId::control; }));
    target().performFromMenu (SceneManagerPanel::commandSceneManager);
    EXPECT_TRUE (panel().isVisible());
    EXPECT_EQ (window().getContent()->getEffectEditor()->getEffectId(), 0);
}

TEST_F (SceneManagerPanelTest, FirmwareBelow1203ShowsTheReasonAndOpensNothing)
{
    SimIdentity identity;
    identity.firmwareMajor = 12;
    identity.firmwareMinor = 2;
    makeUnit (identity);
    connectIdle();
    prompts.clearShown();

    target().performFromMenu (SceneManagerPanel::commandSceneManager);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! prompts.getShown().empty(); }));
    const auto shown = prompts.getShown().back();
    EXPECT_EQ (shown.title, "Scene Manager");
    EXPECT_EQ (shown.text, "Please install Tarqon III firmware 12.03 or greater for Scene Manager support.");
    EXPECT_EQ (shown.icon, UserPrompts::Icon::info);
    runTicks (3);
    EXPECT_FALSE (panel().isVisible());
}

//==============================================================================
// The block columns.

TEST_F (SceneManagerPanelTest, ColumnsTakeTheDefaultsTheFirstFreeBlocksOrNothingAndControllersComesLast)
{
    struct Case
    {
        const char* name;
        std::vector<int> blocks;
        std::vector<int> columns;
    };
    // Sorted by name: Chorus 1, Compressor 1, Flanger 1, Phaser 1, Reverb 1.
    const std::vector<Case> cases {
        { "defaults", { delay1, amp1, drive1, cab1 }, { amp1, cab1, drive1, delay1 } },
        { "none of the defaults", { reverb1, phaser1, chorus1, flanger1, compressor1 }, { chorus1, compressor1, flanger1, phaser1 } },
        { "some defaults", { reverb1, cab1, chorus1 }, { cab1, chorus1, reverb1, controllers } },
        { "fewer blocks than columns", { amp1, cab1 }, { amp1, cab1, controllers, 0 } },
    };
    startWithDefaults();
    open();
    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        onUnit ([&] (SimUnitState& s) {
            auto& preset = s.getEditBuffer();
            for (auto& cell : preset.grid)
                cell = {};
            preset.blocks.clear();
            preset.addPresetBlocks();
            return 0;
        });
        for (size_t i = 0; i < test.blocks.size(); ++i)
            unit->placeBlock (pos (1, 1 + (int) i), test.blocks[i]);
        ASSERT_TRUE (tickUntil ([&] { return listIds (0).size() == test.blocks.size() + 1 && ! panel().areListsDirty(); }));
        // Reset, as a fresh panel would choose.
        panel().resetColumns();
        EXPECT_EQ (columnIds(), test.columns);
        for (int c = 0; c < SceneManagerPanel::numColumns; ++c)
        {
            EXPECT_EQ (listIds (c).back(), controllers);
            EXPECT_EQ (panel().getBlockDropDown (c)->getItem (listIds (c).size() - 1)->name, "Controllers");
            for (int i = 0; i < SceneManagerPanel::numRows; ++i)
                EXPECT_EQ (row (i).getColumn (c).effectId, test.columns[(size_t) c]) << "row " << i << " column " << c;
        }
    }

    // A column without a block: its button disabled, no channels, and no
    // reads for it.
    ASSERT_TRUE (tickUntil ([&] { return rowsHaveRead(); }));
    unit->clearLog();
    // Until the rows have read Amp 1's bypass again, then ten ticks more in
    // which a read of the empty column would show.
    ASSERT_TRUE (tickUntil ([&] { return ! sentFor (90, amp1).empty(); }));
    for (int n = 0; n < 10; ++n)
        tick();
    EXPECT_FALSE (row (0).getBypassButton (3)->isEnabled());
    EXPECT_EQ (row (0).getChannelDropDown (3)->getItemCount(), 0);
    EXPECT_TRUE (sentFor (88, 0).empty());
    EXPECT_TRUE (sentFor (90, 0).empty());
    EXPECT_FALSE (sentFor (90, amp1).empty());
    // The Controllers block has no Bypass parameter: no modifier read.
    EXPECT_TRUE (sentFor (57, controllers).empty());
    EXPECT_FALSE (row (0).getBypassButton (2)->isModifiable());
}

TEST_F (SceneManagerPanelTest, AGridChangeKeepsTheChosenBlocksEvenWhenTwoColumnsChoseOne)
{
    startWithDefaults();
    open();
    choose (*panel().getBlockDropDown (1), amp1);
    choose (*panel().getBlockDropDown (3), drive1);
    EXPECT_EQ (columnIds(), (std::vector<int> { amp1, amp1, drive1, drive1 }));
    EXPECT_EQ (row (5).getColumn (1).effectId, amp1);

    unit->placeBlock (pos (2, 5), reverb1);
    ASSERT_TRUE (tickUntil ([&] { return listIds (0).size() == 6 && ! panel().areListsDirty(); }));
    EXPECT_EQ (columnIds(), (std::vector<int> { amp1, amp1, drive1, drive1 }));
    for (int i = 0; i < SceneManagerPanel::numRows; ++i)
        EXPECT_EQ (row (i).getColumn (1).effectId, amp1);

    // Reset brings the defaults back.
    panel().getResetButton()->triggerClick();
    ASSERT_TRUE (tickUntil ([&] { return columnIds() == std::vector<int> { amp1, cab1, drive1, delay1 }; }));
    EXPECT_EQ (row (7).getColumn (3).effectId, delay1);
}

TEST_F (SceneManagerPanelTest, TrackingFollowsTheGridsBlockButNotAShuntOrAnEmptyCell)
{
    startWithDefaults ([] (SimUnitState& s) { s.getEditBuffer().grid[(size_t) pos (3, 6)].blockId = EffectId::firstShunt; });
    open();
    EXPECT_TRUE (panel().isTracking());

    grid().selectCell (0, 3);
    ASSERT_TRUE (tickUntil ([&] { return panel().getColumnEffectId (0) == drive1; }));
    EXPECT_EQ (row (4).getColumn (0).effectId, drive1);

    grid().selectCell (3, 6); // the shunt
    tick();
    tick();
    EXPECT_EQ (panel().getColumnEffectId (0), drive1);
    grid().selectCell (5, 10); // empty
    tick();
    tick();
    EXPECT_EQ (panel().getColumnEffectId (0), drive1);

    // Tracking off: the grid's choice no longer reaches the column.
    panel().getTrackingButton()->triggerClick();
    ASSERT_TRUE (tickUntil ([&] { return ! panel().isTracking(); }));
    grid().selectCell (0, 4);
    tick();
    tick();
    EXPECT_EQ (panel().getColumnEffectId (0), drive1);
}

//==============================================================================
// The rows.

TEST_F (SceneManagerPanelTest, ChannelAndBypassChangesUseTheCurrentScenesCommandsOnlyInItsRow)
{
    startWithDefaults();
    unit->changeScene (2);
    open();
    ASSERT_TRUE (tickUntil ([&] { return row (2).isCurrentScene(); }));
    unit->clearLog();

    // Channel: 22 in the current scene's row, 87 with the scene elsewhere.
    choose (*row (2).getChannelDropDown (0), 1);
    choose (*row (5).getChannelDropDown (0), 3);
    ASSERT_TRUE (tickUntil ([&] { return channelInScene (amp1, 5) == 3; }));
    EXPECT_EQ (channelInScene (amp1, 2), 1);
    ASSERT_EQ (sentFor (22, amp1).size(), 1u);
    const auto in5 = sentFor (87, amp1);
    ASSERT_EQ (in5.size(), 1u);
    EXPECT_EQ (in5[0].value, 3u);
    EXPECT_EQ (in5[0].payload, (std::vector<uint8_t> { 5 }));
    // The rows show what the unit then reports.
    ASSERT_TRUE (tickUntil ([&] { return row (5).getChannelDropDown (0)->getSelectedItemValue() == 3; }));
    EXPECT_EQ (row (5).getChannelDropDown (0)->getValueLabel()->getText(), "D");

    // Bypass: 18 in the current scene's row, 89 with the scene elsewhere.
    row (2).getBypassButton (1)->triggerClick();
    row (6).getBypassButton (1)->triggerClick();
    ASSERT_TRUE (tickUntil ([&] { return bypassInScene (cab1, 6) == 1 && bypassInScene (cab1, 2) == 1; }));
    EXPECT_EQ (bypassInScene (cab1, 0), 0);
    EXPECT_EQ (sentFor (18, cab1).size(), 1u);
    const auto by6 = sentFor (89, cab1);
    ASSERT_EQ (by6.size(), 1u);
    EXPECT_EQ (by6[0].payload, (std::vector<uint8_t> { 6 }));
    ASSERT_TRUE (tickUntil ([&] { return row (6).getBypassButton (1)->getToggleState(); }));
    EXPECT_FALSE (row (5).getBypassButton (1)->getToggleState());

    // The next click engages it again.
    row (6).getBypassButton (1)->triggerClick();
    ASSERT_TRUE (tickUntil ([&] { return bypassInScene (cab1, 6) == 0; }));

    // A block that cannot be bypassed sends nothing.
    choose (*panel().getBlockDropDown (3), controllers);
    unit->clearLog();
    row (6).getBypassButton (3)->triggerClick();
    for (int n = 0; n < 5; ++n)
        tick();
    EXPECT_TRUE (sentFor (89, controllers).empty());
    EXPECT_TRUE (sentFor (18, controllers).empty());
}

TEST_F (SceneManagerPanelTest, AModifierOnTheBypassParameterRefusesTheSceneBypassWithTheWarning)
{
    const int bypassParam = getBypassParamId ((uint16_t) amp1);
    ASSERT_GE (bypassParam, 0);
    startWithDefaults ([bypassParam] (SimUnitState& s) { s.extension<SimModifiers>().attach (amp1, bypassParam); });
    open();
    EXPECT_TRUE (row (3).getBypassButton (0)->isModifiable());
    ASSERT_TRUE (tickUntil ([&] { return row (3).getModifierHold (0).currentValue != 0; }));
    EXPECT_TRUE (row (3).getBypassButton (0)->isModifierEnabled());
    EXPECT_FALSE (row (3).getBypassButton (1)->isModifierEnabled());
    prompts.clearShown();
    unit->clearLog();

    row (3).getBypassButton (0)->triggerClick();
    ASSERT_TRUE (tickUntil ([&] { return ! prompts.getShown().empty(); }));
    EXPECT_EQ (prompts.getShown().back().title, "Scene Manager");
    EXPECT_EQ (prompts.getShown().back().text,
               "This block's Bypass parameter is currently controlled by a modifier. Scene bypass states will have no "
               "effect until this modifier is removed.");
    EXPECT_TRUE (sentFor (89, amp1).empty());
    EXPECT_TRUE (sentFor (18, amp1).empty());

    // The right click opens the modifier dialog for Amp 1's Bypass.
    row (3).editBypassModifier (0);
    auto* dialog = window().getContent()->getModifierDialog();
    ASSERT_TRUE (dialog->isVisible());
    ASSERT_NE (dialog->getTitleLabel(), nullptr);
    EXPECT_TRUE (dialog->getTitleLabel()->getText().startsWith ("Edit Modifier: Amp 1")) << dialog->getTitleLabel()->getText();
}

TEST_F (SceneManagerPanelTest, AnUnansweredReadIsSentAgainAfterItsHoldAndABacklogStopsTheReads)
{
    startWithDefaults();
    // Reads answered with an error stay unanswered for the row.
    unit->setForcedCommandStatus (90, 2);
    open();
    const auto countReads = [&] {
        return (int) testsupport::envelopesReceived (*unit, [] (const SimEnvelope& e) {
            return e.command == 90 && (int) e.firstArg == amp1 && e.payload == std::vector<uint8_t> { 4 };
        }).size();
    };
    // The unit's log can follow the sending by several ticks on a loaded
    // machine, so the first read is waited for as "at least one"; the hold
    // below shows that it is not sent again early.
    ASSERT_TRUE (tickUntil ([&] { return countReads() >= 1; }));
    // Held for 3000 ms from the read's sending: the same read goes out
    // again only then.
    const auto heldFrom = row (4).getBypassHold (0).start;
    while (clock.now() - heldFrom < 3000)
    {
        tick();
        if (clock.now() - heldFrom < 3000)
        {
            ASSERT_EQ (row (4).getBypassHold (0).start, heldFrom);
        }
    }
    ASSERT_TRUE (tickUntil ([&] { return row (4).getBypassHold (0).start != heldFrom; }));
    EXPECT_GE (row (4).getBypassHold (0).start - heldFrom, 3000u);
    ASSERT_TRUE (tickUntil ([&] { return countReads() >= 2; }));

    // A unit that answers nothing fills the transport's queue: while 20 or
    // more requests wait, the rows send no reads.
    unit->setSilentFunction (0x01, true);
    ASSERT_TRUE (tickUntil ([&] { return transport()->getNumQueuedRequests() >= SceneManagerPanel::rowBacklogLimit; }));
    const auto lastRead = row (0).getLastRequestTime();
    for (int n = 0; n < 10 && transport()->getNumQueuedRequests() >= SceneManagerPanel::rowBacklogLimit; ++n)
    {
        tick();
        if (transport()->getNumQueuedRequests() >= SceneManagerPanel::rowBacklogLimit)
        {
            EXPECT_EQ (row (0).getLastRequestTime(), lastRead);
        }
    }
}

//==============================================================================
// Menus and names.

TEST_F (SceneManagerPanelTest, TheSceneMenuCopiesSwapsAndSetsAllBlocksOnTheUnit)
{
    startWithDefaults ([] (SimUnitState& s) {
        // Cab 1's record carries flags: the scene-wide bypass leaves it.
        s.getEditBuffer().findBlock ((uint16_t) cab1)->recordFlags = 1;
        auto* amp = s.getEditBuffer().findBlock ((uint16_t) amp1);
        amp->bypassMask = 1;           // bypassed in scene 1 only
        amp->channelOfScene[0] = 2;
    });
    open();

    // The menu: "Copy to END" enabled in the first row, not in the last;
    // the three submenus at 12.03 (swapping needs 8.00).
    std::map<int, bool> items;
    std::vector<juce::String> submenus;
    row (7).showSceneMenu();
    collectItems (prompts.getLastMenu(), items, &submenus);
    EXPECT_EQ (submenus, (std::vector<juce::String> { "Copy", "Swap", "All Blocks" }));
    EXPECT_FALSE (items[SceneControl::copyToEnd]);
    EXPECT_FALSE (items[SceneControl::copyToScene + 7]);
    EXPECT_TRUE (items[SceneControl::copyToScene]);
    EXPECT_FALSE (items[SceneControl::swapWithScene + 7]);

    // Copy to END from scene 1: scenes 2 to 8 take scene 1's states.
    prompts.answerMenu (SceneControl::copyToEnd);
    items.clear();
    row (0).showSceneMenu();
    collectItems (prompts.getLastMenu(), items);
    EXPECT_TRUE (items[SceneControl::copyToEnd]);
    ASSERT_TRUE (tickUntil ([&] { return manager()->isIdle() && bypassInScene (amp1, 7) == 1; }));
    for (int scene = 1; scene < 8; ++scene)
    {
        EXPECT_EQ (bypassInScene (amp1, scene), 1) << scene;
        EXPECT_EQ (channelInScene (amp1, scene), 2) << scene;
    }

    // Swap scene 4 with scene 1 after scene 4 changed.
    unit->withState ([] (SimUnitState& s) { s.getEditBuffer().findBlock ((uint16_t) delay1)->channelOfScene[3] = 1; return 0; });
    prompts.answerMenu (SceneControl::swapWithScene);
    row (3).showSceneMenu();
    ASSERT_TRUE (tickUntil ([&] { return manager()->isIdle() && channelInScene (delay1, 0) == 1; }));
    EXPECT_EQ (channelInScene (delay1, 3), 0);

    // All Blocks, Bypass, in scene 6: every block but the flagged one.
    unit->clearLog();
    prompts.answerMenu (SceneControl::allBypass);
    row (5).showSceneMenu();
    ASSERT_TRUE (tickUntil ([&] { return bypassInScene (delay1, 5) == 1; }));
    EXPECT_EQ (bypassInScene (drive1, 5), 1);
    EXPECT_EQ (bypassInScene (cab1, 5), 0);
    EXPECT_TRUE (sentFor (89, cab1).empty());
    EXPECT_EQ (sentFor (89, drive1).at (0).payload, (std::vector<uint8_t> { 5 }));

    // All Blocks, channel C in scene 6.
    prompts.answerMenu (SceneControl::allChannel + 2);
    row (5).showSceneMenu();
    ASSERT_TRUE (tickUntil ([&] { return channelInScene (drive1, 5) == 2; }));
    EXPECT_EQ (channelInScene (amp1, 5), 2);
}

TEST_F (SceneManagerPanelTest, ColumnMenuSetsChannelPatternsAndBypassInAllScenes)
{
    startWithDefaults();
    open();

    // A-A-B-B-C-C-D-D on Amp 1.
    prompts.answerMenu (SceneManagerPanel::patternAabbItem);
    panel().showColumnMenu (0);
    ASSERT_TRUE (tickUntil ([&] { return channelInScene (amp1, 7) == 3; }));
    const std::vector<int> expected { 0, 0, 1, 1, 2, 2, 3, 3 };
    for (int scene = 0; scene < 8; ++scene)
        EXPECT_EQ (channelInScene (amp1, scene), expected[(size_t) scene]) << scene;
    // Scene 1 is current: its row sent 22, the others 87.
    EXPECT_EQ (sentFor (22, amp1).size(), 1u);
    EXPECT_EQ (sentFor (87, amp1).size(), 7u);

    // Bypass in all scenes.
    prompts.answerMenu (SceneManagerPanel::bypassAll);
    panel().showColumnMenu (2);
    ASSERT_TRUE (tickUntil ([&] {
        for (int scene = 0; scene < 8; ++scene)
            if (bypassInScene (drive1, scene) != 1)
                return false;
        return true;
    }));

    // The Controllers block cannot be bypassed: those two items are off,
    // the channel items on.
    choose (*panel().getBlockDropDown (3), controllers);
    std::map<int, bool> items;
    panel().showColumnMenu (3);
    collectItems (prompts.getLastMenu(), items);
    EXPECT_FALSE (items[SceneManagerPanel::bypassAll]);
    EXPECT_FALSE (items[SceneManagerPanel::engageAll]);
    EXPECT_TRUE (items[SceneManagerPanel::channelAAll]);
    EXPECT_TRUE (items[SceneManagerPanel::patternAabbItem]);
}

TEST_F (SceneManagerPanelTest, NamesAreShownRenamedAndClearedOnTheUnit)
{
    startWithDefaults ([] (SimUnitState& s) {
        s.setSceneName (0, "Intro");
        s.getEditBuffer().sceneNames[4] = juce::String::charToString ((juce::juce_wchar) 1) + "Hidden";
    });
    open();
    ASSERT_TRUE (tickUntil ([&] { return row (0).getNameLabel()->getText() == "Intro"; }));
    EXPECT_EQ (row (4).getNameLabel()->getText(), "");
    EXPECT_EQ (row (4).getNameLabel()->getEmptyText(), "(No Scene Name)");

    // A rename, trimmed.
    row (2).getNameLabel()->setText ("  Solo  ", juce::sendNotificationSync);
    ASSERT_TRUE (tickUntil ([&] { return onUnit ([] (SimUnitState& s) { return s.getEditBuffer().sceneNames[2]; }) == "Solo"; }));
    ASSERT_TRUE (tickUntil ([&] { return row (2).getNameLabel()->getText() == "Solo"; }));

    // A name of blanks is the empty name.
    row (0).getNameLabel()->setText ("   ", juce::sendNotificationSync);
    ASSERT_TRUE (tickUntil ([&] { return onUnit ([] (SimUnitState& s) { return s.getEditBuffer().sceneNames[0]; }).isEmpty(); }));

    // The editor takes 31 printable characters, no more.
    auto& label = *row (1).getNameLabel();
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->insertTextAtCaret (juce::String::repeatedString ("x", 32));
    EXPECT_EQ (editor->getText().length(), 31);
    label.hideEditor (true);

    // Clear All Names: eight 43 with 32 blanks.
    unit->clearLog();
    prompts.answerMenu (1);
    panel().showNamesMenu();
    ASSERT_TRUE (tickUntil ([&] { return sent (43).size() == 8; }));
    const auto names = sent (43);
    for (int scene = 0; scene < 8; ++scene)
    {
        EXPECT_EQ ((int) names[(size_t) scene].secondArg, scene);
        EXPECT_EQ (names[(size_t) scene].payload, std::vector<uint8_t> (32, ' '));
    }
    ASSERT_TRUE (tickUntil ([&] { return row (2).getNameLabel()->getText().isEmpty(); }));
}

// The panel's sets are edits: whatever withdraws its reads at once (the
// panel closing, Reset, communication pausing) leaves every one of them to
// reach a slow unit.
TEST_F (SceneManagerPanelTest, ItsWritesReachASlowUnitWhenThePanelClosesResetsOrCommunicationPausesAtOnce)
{
    startWithDefaults();
    open();

    struct Action
    {
        const char* name;
        std::function<void()> perform;
        std::function<bool()> doneOnUnit;
    };
    const auto everyScene = [] (const std::function<bool (int)>& check) {
        for (int scene = 0; scene < 8; ++scene)
            if (! check (scene))
                return false;
        return true;
    };
    const Action actions[] = {
        { "Clear All Names",
          [&] { prompts.answerMenu (1); panel().showNamesMenu(); },
          [&] { return everyScene ([&] (int scene) {
                    return onUnit ([scene] (SimUnitState& s) { return s.getEditBuffer().sceneNames[(size_t) scene]; }).isEmpty();
                }); } },
        { "the column's Channel B in All Scenes",
          [&] { prompts.answerMenu (SceneManagerPanel::channelAAll + 1); panel().showColumnMenu (0); },
          [&] { return everyScene ([&] (int scene) { return channelInScene (amp1, scene) == 1; }); } },
        { "the column's Bypass in All Scenes",
          [&] { prompts.answerMenu (SceneManagerPanel::bypassAll); panel().showColumnMenu (2); },
          [&] { return everyScene ([&] (int scene) { return bypassInScene (drive1, scene) == 1; }); } },
        { "All Blocks, Bypass, in scene 6",
          [&] { prompts.answerMenu (SceneControl::allBypass); row (5).showSceneMenu(); },
          [&] { return bypassInScene (amp1, 5) == 1 && bypassInScene (drive1, 5) == 1 && bypassInScene (delay1, 5) == 1; } },
    };
    enum class Withdraw { closed, reset, paused };
    const std::pair<const char*, Withdraw> withdraws[] = {
        { "panel closed", Withdraw::closed }, { "Reset", Withdraw::reset }, { "communication paused", Withdraw::paused }
    };

    for (const auto& action : actions)
        for (const auto& [withdrawName, withdraw] : withdraws)
        {
            SCOPED_TRACE (juce::String (action.name) + ", " + withdrawName);
            // Names in every scene, channel A and engaged everywhere.
            onUnit ([] (SimUnitState& s) {
                for (int scene = 0; scene < 8; ++scene)
                {
                    s.setSceneName (scene, "Scene " + juce::String (scene + 1));
                    for (const int id : { amp1, cab1, drive1, delay1 })
                    {
                        s.setChannelInScene (id, scene, 0);
                        s.setBypassInScene (id, scene, 0);
                    }
                }
                return 0;
            });
            if (! panel().isVisible())
                open();
            ASSERT_FALSE (HasFatalFailure());
            ASSERT_TRUE (tickUntil ([&] { return manager()->isIdle(); }));

            // Each answer takes a while: the writes queue behind the first.
            unit->setReplyDelay (40);
            action.perform();
            switch (withdraw)
            {
                case Withdraw::closed: panel().closePanel(); break;
                case Withdraw::reset: panel().resetColumns(); break;
                case Withdraw::paused: transport()->setCommunicationPaused (true, PortPassForTests::pass()); break;
            }
            unit->setReplyDelay (0);
            EXPECT_TRUE (tickUntil (action.doneOnUnit, 10000));
            if (withdraw == Withdraw::paused)
                transport()->setCommunicationPaused (false, PortPassForTests::pass());
        }
}

TEST_F (SceneManagerPanelTest, WithoutSceneSwappingTheRowsMenuHasNoSwap)
{
    // A row on its own, its device manager on a 7.xx unit.
    SimIdentity identity;
    identity.firmwareMajor = 7;
    identity.firmwareMinor = 10;
    makeUnit (identity);
    startApplication();
    juce::String reason;
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (100);
        reason.clear();
        return ! manager()->supportsSceneSwap (reason) && reason.isNotEmpty();
    }));

    SceneControl lone;
    const auto* section = app->get().getSkinManager()->getRootElement()->getChildByName ("SceneManagerPanel");
    lone.buildFromSkin (app->get().getSkinManager(), *section->getChildByName ("SceneControl"));
    lone.setSceneIndex (0);
    lone.showSceneMenu();
    std::map<int, bool> items;
    std::vector<juce::String> submenus;
    collectItems (prompts.getLastMenu(), items, &submenus);
    EXPECT_EQ (submenus, (std::vector<juce::String> { "Copy", "All Blocks" }));
    EXPECT_EQ (items.count (SceneControl::swapWithScene), 0u);
}

//==============================================================================
// The look.

TEST_F (SceneManagerPanelTest, TheOpenPanelAsItLooks)
{
    startWithDefaults ([] (SimUnitState& s) {
        s.setSceneName (0, "Intro");
        s.setSceneName (1, "Verse");
        s.getEditBuffer().findBlock ((uint16_t) amp1)->bypassMask = 1;
        s.getEditBuffer().findBlock ((uint16_t) cab1)->channelOfScene[0] = 1;
    });
    open();
    ASSERT_TRUE (tickUntil ([&] {
        return row (0).getBypassButton (0)->getToggleState() && row (0).getChannelDropDown (1)->getSelectedItemValue() == 1
               && row (1).getNameLabel()->getText() == "Verse";
    }));

    const auto shot = testsupport::takeSnapshot (panel(), "scene-manager", testsupport::darkBackground);
    // Row i's top is 50 + 10 + 40 i; the rows' right part is empty.
    EXPECT_TRUE (shot.hasColourAt (1200, 118, juce::Colour (0xff2a2a2a)));  // row 2 (odd)
    EXPECT_TRUE (shot.hasColourAt (1200, 78, juce::Colour (0xff1e1f23)));   // row 1 shows the field
    // Amp 1 bypassed in scene 1: its button lit.
    EXPECT_TRUE (shot.hasColourAt (33 + 290 + 6, 60 + 4 + 25, juce::Colour (0xfff0a030)));
    EXPECT_TRUE (shot.lacksColourAt (33 + 290 + 6, 100 + 4 + 25, juce::Colour (0xfff0a030)));
    // Cab 1's channel letter "B" and scene 1's name in the text colour.
    EXPECT_GT (shot.countPixels ({ 33 + 566 + 8, 64, 20, 29 }, juce::Colour (0xffe4e4e4), 40), 4);
    EXPECT_GT (shot.countPixels ({ 33 + 54, 64, 60, 29 }, juce::Colour (0xffe4e4e4), 40), 10);
    // A scene without a name shows the dimmed placeholder, never the text colour.
    EXPECT_EQ (shot.countPixels ({ 33 + 54, 184, 200, 29 }, juce::Colour (0xffe4e4e4), 40), 0);
}
}
