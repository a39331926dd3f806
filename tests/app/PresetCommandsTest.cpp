// The preset, scene and preset-list commands against the simulated unit:
// stepping with its wrap, save, revert, clear and unlink with their
// questions, scene selection, swaps and copies, the preset picker for loading
// and saving a copy, and the firmware gate of the scene swap.
#include "ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "grid/ControlUnitContent.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "online/TarqonChangeWindow.h"
#include "sim/SimGlobalLinks.h"
#include "support/Snapshot.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QvlScrollableListCtrl.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace presetcommandstest
{
using apptest::ConnectedUnitFixture;

namespace
{
constexpr uint16_t presetNameListParam = 0xFFFF;

class PresetCommandsTest : public ConnectedUnitFixture
{
protected:
    PickerWindow& picker() { return *window().getContent()->getPicker(); }

    int unitPreset() { return onUnit ([] (SimUnitState& s) { return s.getCurrentPreset(); }); }
    bool unitEdited() { return onUnit ([] (SimUnitState& s) { return s.isEdited(); }); }
    juce::String unitSceneName (int scene)
    {
        return onUnit ([scene] (SimUnitState& s) { return s.getEditBuffer().sceneNames[(size_t) scene]; });
    }

    int managerPreset()
    {
        int number = -1;
        manager()->getCurrentPresetNumber (number);
        return number;
    }

    // Changes the unit's preset at its front panel and waits until the editor
    // follows.
    void selectOnUnit (int preset)
    {
        ASSERT_TRUE (unit->changePreset (preset));
        ASSERT_TRUE (pollUntil ([&] { return managerPreset() == preset; }));
    }

    // Edits the current preset's name at the unit, so that it is edited.
    void editOnUnit (const juce::String& name)
    {
        onUnit ([&] (SimUnitState& s) {
            s.setPresetName (name);
            return 0;
        });
        ASSERT_TRUE (pollUntil ([&] { return managerSeesEdited(); }));
    }

    // Makes the editor's name cache hold exactly these names.
    void setCachedNames (int count)
    {
        manager()->clearPresetNames();
        auto* effects = app->get().getEffectManager();
        for (int i = 0; i < count; ++i)
            effects->addParamValueString (EffectId::global, presetNameListParam, "Cached " + juce::String (i));
    }

    // Closes the picker as its close button does; its listener hears of it
    // through a change message.
    void closePicker()
    {
        picker().requestClose();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! picker().isVisible(); }));
    }

    static void setSceneNames (SimPreset& preset, std::initializer_list<const char*> names)
    {
        size_t i = 0;
        for (auto* name : names)
            preset.sceneNames[i++] = name;
        preset.touch();
    }
};
}

//==============================================================================
// Next and Previous.

namespace
{
struct StepCase
{
    const char* label;
    bool markII;
    bool reportsCount;
    int count;
};

class PresetStepTest : public PresetCommandsTest, public ::testing::WithParamInterface<StepCase>
{
};
}

TEST_P (PresetStepTest, NextAndPreviousWrapAtTheUnitsPresetCount)
{
    SimIdentity identity;
    identity.markII = GetParam().markII;
    identity.reportsPresetCount = GetParam().reportsCount;
    connectIdle (identity);
    const int count = GetParam().count;

    selectOnUnit (count - 1);
    target().performFromMenu (1123);
    ASSERT_TRUE (pollUntil ([&] { return unitPreset() == 0 && managerPreset() == 0; }));
    waitIdle();

    target().performFromMenu (1124);
    ASSERT_TRUE (pollUntil ([&] { return unitPreset() == count - 1 && managerPreset() == count - 1; }));
    waitIdle();

    target().performFromMenu (1124);
    ASSERT_TRUE (pollUntil ([&] { return unitPreset() == count - 2 && managerPreset() == count - 2; }));
    waitIdle();
    target().performFromMenu (1123);
    ASSERT_TRUE (pollUntil ([&] { return unitPreset() == count - 1; }));
}

INSTANTIATE_TEST_SUITE_P (Units, PresetStepTest,
                          ::testing::Values (StepCase { "Standard", false, true, 512 },
                                             StepCase { "MarkII", true, true, 1024 },
                                             StepCase { "NoCountReported", false, false, 512 }),
                          [] (const auto& info) { return std::string (info.param.label); });

TEST_F (PresetCommandsTest, StepAsksFirstWhenThePresetIsEditedAndCancelStays)
{
    connectIdle();
    settings()->promptEdited = true;
    selectOnUnit (10);
    editOnUnit ("Edited Ten");

    prompts.answerOkCancel (false);
    target().performFromMenu (1123);
    waitIdle();
    EXPECT_TRUE (promptShownContaining ("The current preset is edited.\nDo you want to change preset?"));
    EXPECT_EQ (unitPreset(), 10);

    prompts.answerOkCancel (true);
    target().performFromMenu (1123);
    ASSERT_TRUE (pollUntil ([&] { return unitPreset() == 11; }));
}

//==============================================================================
// Save, Revert, Clear, Unlink.

TEST_F (PresetCommandsTest, SaveStoresTheEditedPresetInItsSlot)
{
    connectIdle();
    refreshNames();
    selectOnUnit (4);
    editOnUnit ("Stored Anew");

    target().performFromMenu (1118);
    ASSERT_TRUE (pollUntil ([&] {
        return onUnit ([] (SimUnitState& s) { return s.getStoredPresetName (4); }) == "Stored Anew" && ! unitEdited();
    }));
    // The name cache takes the name once the unit has answered the store.
    waitIdle();
    juce::String cached;
    ASSERT_TRUE (manager()->getCachedPresetName (4, cached));
    EXPECT_EQ (cached.trim(), "Stored Anew");
}

TEST_F (PresetCommandsTest, AStoreTheUnitRefusesSaysWhyAndShowsNoSavedBubble)
{
    connectIdle();
    refreshNames();
    selectOnUnit (4);
    const auto stored = onUnit ([] (SimUnitState& s) { return s.getStoredPresetName (4); });
    editOnUnit ("Not Stored");
    auto& strip = *window().getContent()->getControlStrip();
    const auto bubbleBefore = strip.getLastBubble().text;

    // The unit answers the store with a non-zero status and keeps its slot.
    unit->setForcedCommandStatus (38, SimStatus::notAvailable);
    target().performFromMenu (1118);
    ASSERT_TRUE (pollUntil ([&] {
        return promptShownContaining ("Unable to save the preset") || strip.getLastBubble().text == "Preset saved.";
    }));
    waitIdle();

    EXPECT_TRUE (promptShownContaining ("Unable to save the preset: the unit refused to store it (status 2)."))
        << promptTexts().joinIntoString ("\n");
    EXPECT_EQ (strip.getLastBubble().text, bubbleBefore);
    EXPECT_EQ (onUnit ([] (SimUnitState& s) { return s.getStoredPresetName (4); }), stored);
    EXPECT_TRUE (unitEdited());
    // The name cache keeps the slot's stored name: the lists, the export and
    // the next question before a save show what the slot holds.
    juce::String cached;
    ASSERT_TRUE (manager()->getCachedPresetName (4, cached));
    EXPECT_EQ (cached.trim(), stored.trim());
}

TEST_F (PresetCommandsTest, RevertGoesBackToTheStoredPreset)
{
    connectIdle();
    selectOnUnit (6);
    const auto stored = onUnit ([] (SimUnitState& s) { return s.getStoredPresetName (6); });
    editOnUnit ("Not Kept");

    target().performFromMenu (1105);
    ASSERT_TRUE (pollUntil ([&] {
        return ! unitEdited() && onUnit ([] (SimUnitState& s) { return s.getEditBuffer().name; }) == stored;
    }));
}

TEST_F (PresetCommandsTest, ClearAsksAndCancelChangesNothing)
{
    connectIdle();
    selectOnUnit (0);
    const auto name = onUnit ([] (SimUnitState& s) { return s.getEditBuffer().name; });
    ASSERT_NE (name, "<EMPTY>");

    prompts.clearShown();
    prompts.answerOkCancel (false);
    target().performFromMenu (1100);
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::okCancel);
    EXPECT_EQ (prompts.getShown()[0].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (prompts.getShown()[0].title, "Tarqon-Edit III");
    EXPECT_EQ (prompts.getShown()[0].text, "Are you sure you want to clear the current preset?");
    EXPECT_TRUE (manager()->getRunQueue().isEmpty());
    EXPECT_EQ (onUnit ([] (SimUnitState& s) { return s.getEditBuffer().name; }), name);

    prompts.answerOkCancel (true);
    target().performFromMenu (1100);
    ASSERT_TRUE (pollUntil ([&] {
        return onUnit ([] (SimUnitState& s) { return s.getEditBuffer().name; }) == "<EMPTY>";
    }));
    waitIdle();
    EXPECT_TRUE (onUnit ([] (SimUnitState& s) {
        for (const auto& cell : s.getEditBuffer().grid)
            if (cell.blockId >= 37 && cell.blockId <= 209)
                return false;
        return true;
    }));
}

TEST_F (PresetCommandsTest, UnlinkAsksAndUnlinksEveryGlobalBlock)
{
    connectIdle();
    selectOnUnit (0);
    juce::Array<GridCell> cells;
    manager()->getGridBlocks (cells);
    int linked = 0;
    for (const auto& cell : cells)
        if (cell.blockId >= 37 && cell.blockId <= 209)
        {
            linked = cell.blockId;
            break;
        }
    ASSERT_NE (linked, 0);
    onUnit ([linked] (SimUnitState& s) {
        s.extension<SimGlobalLinks>().set (linked, 2);
        return 0;
    });

    prompts.clearShown();
    prompts.answerOkCancel (false);
    target().performFromMenu (2544);
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].text, "Are you sure you want to unlink all blocks in the current preset?");
    EXPECT_EQ (prompts.getShown()[0].icon, UserPrompts::Icon::warning);
    waitIdle();
    EXPECT_EQ (onUnit ([linked] (SimUnitState& s) { return s.extension<SimGlobalLinks>().get (linked); }), 2);

    prompts.answerOkCancel (true);
    target().performFromMenu (2544);
    ASSERT_TRUE (pollUntil ([&] { return onUnit ([] (SimUnitState& s) { return s.extension<SimGlobalLinks>().isEmpty(); }); }));
}

//==============================================================================
// Scenes.

TEST_F (PresetCommandsTest, SceneSelectionSwapAndCopiesShowInTheUnitsScenes)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        setSceneNames (s.getEditBuffer(), { "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight" });
        return 0;
    });
    connectIdle();

    // Scene 3.
    target().performFromMenu (1111);
    ASSERT_TRUE (pollUntil ([&] { return onUnit ([] (SimUnitState& s) { return s.getCurrentScene(); }) == 2; }));
    int scene = -1;
    ASSERT_TRUE (pollUntil ([&] { return manager()->getCurrentScene (scene) && scene == 2; }));

    // Swap scene 3 with scene 1.
    target().performFromMenu (1603);
    ASSERT_TRUE (pollUntil ([&] { return unitSceneName (0) == "Three" && unitSceneName (2) == "One"; }));
    waitIdle();

    // Copy scene 3 (now "One") to scene 5.
    target().performFromMenu (2484);
    ASSERT_TRUE (pollUntil ([&] { return unitSceneName (4) == "One"; }));
    waitIdle();
    EXPECT_EQ (unitSceneName (3), "Four");
    EXPECT_EQ (unitSceneName (5), "Six");

    // To END: scenes 4 to 8, nothing before.
    target().performFromMenu (2489);
    ASSERT_TRUE (pollUntil ([&] {
        for (int s = 3; s < 8; ++s)
            if (unitSceneName (s) != "One")
                return false;
        return true;
    }));
    waitIdle();
    EXPECT_EQ (unitSceneName (0), "Three");
    EXPECT_EQ (unitSceneName (1), "Two");

    // From scene 8 to END: nothing is copied.
    onUnit ([] (SimUnitState& s) {
        s.setSceneName (7, "Last");
        return s.changeScene (7);
    });
    ASSERT_TRUE (pollUntil ([&] { return manager()->getCurrentScene (scene) && scene == 7; }));
    unit->clearLog();
    target().performFromMenu (2489);
    waitIdle();
    EXPECT_EQ (unit->countEnvelopeRequests (79), 0);
    EXPECT_EQ (unitSceneName (6), "One");

    // To ALL: every scene, its own included.
    target().performFromMenu (2488);
    ASSERT_TRUE (pollUntil ([&] {
        for (int s = 0; s < 8; ++s)
            if (unitSceneName (s) != "Last")
                return false;
        return true;
    }));
    EXPECT_EQ (unit->countEnvelopeRequests (79), 8);
}

TEST_F (PresetCommandsTest, SwapOnFirmwareSevenIsRefusedWithItsMessage)
{
    SimIdentity identity;
    identity.firmwareMajor = 7;
    identity.firmwareMinor = 50;
    connectIdle (identity);
    unit->clearLog();
    prompts.clearShown();

    target().performFromMenu (1604);
    waitIdle();
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::message);
    EXPECT_EQ (prompts.getShown()[0].icon, UserPrompts::Icon::none);
    EXPECT_EQ (prompts.getShown()[0].title, "Tarqon-Edit III");
    EXPECT_EQ (prompts.getShown()[0].text, "Scene swapping is available in firmware 8.00 or greater.");
    EXPECT_EQ (unit->countEnvelopeRequests (131), 0);
}

TEST (SceneSwapGateTest, EachModelNeedsItsFirmware)
{
    const juce::String needs8 ("Scene swapping is available in firmware 8.00 or greater.");
    const juce::String needs107 ("Scene swapping is available in firmware 1.07 or greater.");
    struct Case
    {
        int model;
        uint32_t major, minor;
        juce::String expected;
    };
    const Case cases[] = {
        { 16, 7, 99, needs8 }, { 16, 8, 0, {} }, { 16, 33, 0, {} },
        // A beta of 7.x is still 7.x.
        { 16, 0x40 | 7, 10, needs8 }, { 16, 0x40 | 8, 0, {} },
        { 17, 1, 6, needs107 }, { 17, 1, 7, {} }, { 17, 2, 0, {} }, { 17, 0, 99, needs107 },
        { 18, 0, 1, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Tier3CommandTarget::getSceneSwapRefusal (c.model, c.major, c.minor), c.expected)
            << c.model << " " << c.major << "." << c.minor;
}

TEST (SceneMaskTest, ToEndCoversTheScenesAfterTheCurrentOne)
{
    EXPECT_EQ (Tier3CommandTarget::scenesAfterMask (0), 0xFE);
    EXPECT_EQ (Tier3CommandTarget::scenesAfterMask (2), 0xF8);
    EXPECT_EQ (Tier3CommandTarget::scenesAfterMask (6), 0x80);
    EXPECT_EQ (Tier3CommandTarget::scenesAfterMask (7), 0);
}

//==============================================================================
// The preset picker.

TEST_F (PresetCommandsTest, WithEveryNameCachedThePickerOpensAtOnceOnTheCurrentPreset)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        SimPreset blank = s.getStoredPreset (3);
        blank.name = "";
        s.putStoredPreset (3, blank);
        return 0;
    });
    connectIdle();
    refreshNames();
    ASSERT_EQ (cachedNameCount(), 512);
    selectOnUnit (5);

    unit->clearLog();
    target().performFromMenu (1117);
    ASSERT_TRUE (picker().isVisible());
    EXPECT_EQ (target().getPickerPurpose(), 1);
    EXPECT_FALSE (manager()->getOperation (OperationId::refreshPresetNames).isRunning());
    EXPECT_EQ (picker().getCurrentId(), 5);
    ASSERT_EQ (picker().getNumItems(), 512);

    const auto* first = picker().getItem (0);
    EXPECT_EQ (first->number, "  000  ");
    EXPECT_EQ (first->numberJustification, juce::Justification::centred);
    EXPECT_EQ (first->nameJustification, juce::Justification::centredLeft);
    EXPECT_EQ (picker().getItem (3)->name, "<EMPTY>");
    EXPECT_TRUE (picker().getItem (3)->hasNameColour);
    EXPECT_EQ (picker().getItem (3)->nameColour, juce::Colour (0xff666666));
    // Not edited: drawn as any other.
    EXPECT_FALSE (picker().getItem (5)->hasNameColour);
    EXPECT_FALSE (picker().getItem (5)->italic);

    // Load layout.
    EXPECT_TRUE (picker().getManageButton()->isVisible());
    EXPECT_FALSE (picker().getSaveButton()->isVisible());

    closePicker();
    EXPECT_EQ (target().getPickerPurpose(), 0);
}

TEST_F (PresetCommandsTest, AnEditedCurrentPresetIsRedAndMarkedAndTheOffsetNumbersTheSlots)
{
    connectIdleWithDisplayOffset (1);
    refreshNames();
    selectOnUnit (7);
    editOnUnit ("Edited Seven");

    target().performFromMenu (1117);
    ASSERT_TRUE (picker().isVisible());
    const auto* item = picker().getItem (7);
    EXPECT_EQ (item->number, "  008  ");
    EXPECT_EQ (item->name, "Edited Seven");
    EXPECT_TRUE (item->hasNameColour);
    EXPECT_EQ (item->nameColour, juce::Colour (0xffff0000));
    EXPECT_TRUE (item->italic);
    EXPECT_EQ (picker().getItem (0)->number, "  001  ");
    EXPECT_EQ (picker().getItem (511)->number, "  512  ");

    // The main window at its nominal size with the picker over it.
    auto& content = *window().getContent();
    testsupport::takeSnapshot (content, "preset-picker-load-edited", testsupport::darkBackground);
    closePicker();
}

TEST_F (PresetCommandsTest, WithNamesMissingThePickerRefreshesFirstAndOpensAfterwards)
{
    connectIdle();
    setCachedNames (100);
    unit->setReplyDelay (5);

    target().performFromMenu (1117);
    EXPECT_EQ (target().getPickerPurpose(), 2);
    EXPECT_TRUE (manager()->getOperation (OperationId::refreshPresetNames).isRunning());
    EXPECT_FALSE (picker().isVisible());
    unit->setReplyDelay (0);

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return picker().isVisible(); }, 60000));
    EXPECT_EQ (target().getPickerPurpose(), 1);
    EXPECT_EQ (picker().getNumItems(), 512);
    closePicker();
}

TEST_F (PresetCommandsTest, ARefreshThatStillMissesNamesFailsAndOpensNoPicker)
{
    connectIdle();
    setCachedNames (100);
    // The unit refuses every name request: the refresh brings no names.
    unit->setForcedCommandStatus (42, SimStatus::outOfRange);
    prompts.clearShown();
    target().performFromMenu (1117);
    EXPECT_EQ (target().getPickerPurpose(), 2);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return promptShownContaining ("Refresh Preset Names"); }, 120000));
    waitIdle();
    runTicks (5);
    EXPECT_FALSE (picker().isVisible());
    EXPECT_EQ (target().getPickerPurpose(), 0);
    EXPECT_FALSE (manager()->getOperation (OperationId::refreshPresetNames).isRunning());
    // Every slot stands unread in its place: none is taken for empty.
    juce::StringArray cached;
    manager()->getPresetNames (cached, false);
    EXPECT_EQ (cached.size(), 512);
    EXPECT_FALSE (Tier3DeviceManager::isCompletePresetNameList (cached, 512));
    for (const auto& name : cached)
        ASSERT_EQ (name, Tier3DeviceManager::unreadPresetName);
}

namespace
{
struct UnreadNameCase
{
    const char* label;
    int refusals; // how often the unit refuses the one name before it gives it
};

class UnreadPresetNameTest : public PresetCommandsTest, public ::testing::WithParamInterface<UnreadNameCase>
{
};
}

// One name the unit will not give at first: no later name moves into its
// slot. Asked once more, the name is read and the picker opens with every
// name at its own preset; refused again, the refresh fails, the user is
// told, no picker opens, and every name is kept at its own preset, the one
// not read marked unread.
TEST_P (UnreadPresetNameTest, NoNameShiftsIntoAnUnreadSlot)
{
    constexpr int refused = 5;
    makeUnit();
    onUnit ([] (SimUnitState& s) {
        for (int n = 0; n < 12; ++n)
        {
            SimPreset preset = s.getStoredPreset (n);
            preset.name = "Slot " + juce::String (n);
            s.putStoredPreset (n, preset);
        }
        return 0;
    });
    const int refusals = GetParam().refusals;
    auto asked = std::make_shared<std::atomic<int>> (0);
    unit->addHandlers ([asked, refusals] (SimHandlerTable& table) {
        const auto original = *table.findEnvelope (42);
        table.setEnvelopeHandler (42, [asked, refusals, original] (SimContext& ctx, const SimFrame& frame,
                                                                    const SimEnvelope& r) {
            if ((int) r.value == refused && asked->fetch_add (1) < refusals)
            {
                ctx.replyEnvelope (r, 0, 0, r.value, SimStatus::outOfRange);
                return;
            }
            original (ctx, frame, r);
        });
    });
    connectIdle();
    setCachedNames (100);
    prompts.clearShown();

    target().performFromMenu (1117);
    EXPECT_EQ (target().getPickerPurpose(), 2);

    if (refusals == 1)
    {
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return picker().isVisible(); }, 120000));
        ASSERT_EQ (picker().getNumItems(), 512);
        for (int n = 0; n < 12; ++n)
            EXPECT_EQ (picker().getItem (n)->name, "Slot " + juce::String (n)) << n;
        EXPECT_FALSE (promptShownContaining ("Refresh Preset Names"));
        closePicker();
        return;
    }

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return promptShownContaining ("Refresh Preset Names"); }, 120000));
    waitIdle();
    runTicks (5);
    EXPECT_FALSE (picker().isVisible());
    juce::StringArray cached;
    manager()->getPresetNames (cached, false);
    EXPECT_EQ (cached.size(), 512);
    for (int n = 0; n < 12; ++n)
        EXPECT_EQ (cached[n], n == refused ? juce::String (Tier3DeviceManager::unreadPresetName) : "Slot " + juce::String (n)) << n;
}

INSTANTIATE_TEST_SUITE_P (Refusals, UnreadPresetNameTest,
                          ::testing::Values (UnreadNameCase { "RefusedOnce", 1 }, UnreadNameCase { "RefusedAlways", 1000 }),
                          [] (const auto& info) { return std::string (info.param.label); });

// What waits for a refresh that fails is dropped: a later refresh opens no
// picker and no chooser nobody asked for. One refresh serves every request
// that waits for it.
TEST_F (PresetCommandsTest, RequestsWaitingForAFailedRefreshAreDroppedAndOneRefreshServesThemAll)
{
    connectIdle();
    setCachedNames (100);
    unit->setForcedCommandStatus (42, SimStatus::outOfRange);
    prompts.clearShown();
    target().performFromMenu (1117);   // the picker
    target().performFromMenu (1304);   // the preset list export
    EXPECT_EQ (target().getPickerPurpose(), 2);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return promptShownContaining ("Refresh Preset Names"); }, 120000));
    waitIdle();
    EXPECT_EQ (target().getPickerPurpose(), 0);

    // A refresh asked for by something else: nothing opens.
    unit->setForcedCommandStatus (42, -1);
    ASSERT_TRUE (manager()->queueRefreshPresetNames());
    waitIdle();
    runTicks (5);
    EXPECT_FALSE (picker().isVisible());
    for (const auto& shown : prompts.getShown())
        EXPECT_NE (shown.kind, ScriptedUserPrompts::Kind::saveFile) << shown.title;

    // Both asked for again, with the names missing: one refresh, and each of
    // them is served.
    setCachedNames (100);
    prompts.clearShown();
    const auto listFile = root().getChildFile ("names.txt");
    prompts.answerFile (listFile);
    target().performFromMenu (1117);
    target().performFromMenu (1304);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return picker().isVisible() && listFile.existsAsFile(); }, 120000));
    EXPECT_EQ (target().getPickerPurpose(), 1);
    closePicker();
}

TEST_F (PresetCommandsTest, SaveACopyShowsTheSaveLayout)
{
    connectIdle();
    refreshNames();
    selectOnUnit (2);

    target().performFromMenu (1119);
    ASSERT_TRUE (picker().isVisible());
    EXPECT_EQ (target().getPickerPurpose(), 3);
    EXPECT_TRUE (picker().getSaveButton()->isVisible());
    EXPECT_TRUE (picker().getCancelButton()->isVisible());
    EXPECT_FALSE (picker().getManageButton()->isVisible());

    testsupport::takeSnapshot (*window().getContent(), "preset-picker-save-a-copy", testsupport::darkBackground);
    closePicker();
    EXPECT_EQ (target().getPickerPurpose(), 0);
}

TEST_F (PresetCommandsTest, ChoosingSeventeenChangesTheUnitToPresetSeventeen)
{
    connectIdle();
    refreshNames();
    target().performFromMenu (1117);
    ASSERT_TRUE (picker().isVisible());

    picker().setResultPicked ({ 17 });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! picker().isVisible(); }));
    EXPECT_EQ (target().getPickerPurpose(), 0);
    ASSERT_TRUE (pollUntil ([&] { return unitPreset() == 17; }));
}

TEST_F (PresetCommandsTest, ThePickerOptionsComeFromAndGoBackToTheSettings)
{
    connectIdle();
    refreshNames();
    settings()->presetPickerSort = true;
    settings()->presetPickerPkBanks = false;

    target().performFromMenu (1117);
    ASSERT_TRUE (picker().isVisible());
    EXPECT_TRUE (picker().isSortAlphaOn());
    EXPECT_TRUE (picker().getSortAlphaButton()->isVisible());
    EXPECT_TRUE (picker().getPkBankButton()->isVisible());

    // Sort off, foot-controller banks on, then closed.
    picker().toggleSortAlpha();
    picker().togglePkBanks();
    ASSERT_TRUE (picker().isPkBanksOn());
    closePicker();
    EXPECT_FALSE (settings()->presetPickerSort);
    EXPECT_TRUE (settings()->presetPickerPkBanks);

    target().performFromMenu (1117);
    EXPECT_FALSE (picker().isSortAlphaOn());
    EXPECT_TRUE (picker().isPkBanksOn());
    closePicker();
}

//==============================================================================
// The preset exchange's refresh-then-open.

TEST_F (PresetCommandsTest, ThePresetExchangeReadsMissingNamesOnceBeforeItOpens)
{
    connectIdle();
    refreshNames();
    auto& exchange = *window().getContent()->getTarqonChangeWindow();

    // Every name there: it opens at once.
    prompts.clearShown();
    target().performFromMenu (1310);
    EXPECT_TRUE (exchange.isVisible());
    EXPECT_FALSE (promptTexts().contains ("Coming soon."));
    EXPECT_FALSE (manager()->getOperation (OperationId::refreshPresetNames).isRunning());
    exchange.closeButtonPressed();

    // Names missing, and a unit that refuses to give them: one refresh,
    // which fails and says so; the window does not open on names that would
    // sit at the wrong presets, and no refresh follows.
    setCachedNames (100);
    unit->setForcedCommandStatus (42, SimStatus::outOfRange);
    target().performFromMenu (1310);
    EXPECT_TRUE (manager()->getOperation (OperationId::refreshPresetNames).isRunning());
    EXPECT_FALSE (exchange.isVisible());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return promptShownContaining ("Refresh Preset Names"); }, 60000));
    waitIdle();
    runTicks (5);
    EXPECT_FALSE (exchange.isVisible());
    EXPECT_TRUE (manager()->getRunQueue().isEmpty());
}

TEST_F (PresetCommandsTest, ThePickersRefreshDisablesItsControlsAndReopensItWithTheNewNames)
{
    connectIdle();
    refreshNames();
    target().performFromMenu (1117);
    ASSERT_TRUE (picker().isVisible());

    onUnit ([] (SimUnitState& s) {
        SimPreset preset = s.getStoredPreset (20);
        preset.name = "Renamed Twenty";
        s.putStoredPreset (20, preset);
        return 0;
    });
    unit->setReplyDelay (5);
    picker().setResult (PickerWindow::resultRefresh);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! picker().getList()->isEnabled(); }, 10000));
    EXPECT_EQ (target().getPickerPurpose(), 1);
    unit->setReplyDelay (0);

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return picker().getList()->isEnabled(); }, 60000));
    waitIdle();
    ASSERT_TRUE (picker().isVisible());
    EXPECT_EQ (picker().getItem (20)->name, "Renamed Twenty");
    EXPECT_EQ (target().getPickerPurpose(), 1);
    closePicker();
}
} // namespace presetcommandstest
