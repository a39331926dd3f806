// The memory manager dialog in the running program against the simulated
// unit: the Manage commands open it on their tabs with the unit's slots,
// the tabs follow the firmware, the search and the jump find slots, empty
// slots are told apart, a tab switch and a close ask before discarding
// changes, and the look is checked on snapshots.

#include "ManageDialogFixture.h"

#include "app/MainContentComponent.h"
#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/DeviceManagerThread.h"
#include "irnam/nam/NamModelRecord.h"
#include "irnam/nam/NamSysExMessages.h"
#include "manager/TarqonManageDialog.h"
#include "manager/TarqonManageThread.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "sim/SimFrame.h"
#include "sim/SimNamStore.h"
#include "sim/SimulatedUnit.h"
#include "support/Snapshot.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLWindowSplitter.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/ScrollableListCell.h"
#include "widgets/TarqonReadout.h"

#include <cstring>

namespace apptest::managedialogtest
{
namespace
{
const auto ctrl = juce::ModifierKeys::ctrlModifier;
const auto shift = juce::ModifierKeys::shiftModifier;

juce::String numberOf (ScrollableListCell* cell) { return cell != nullptr ? cell->getItemRecord().number : "<none>"; }
juce::String nameOf (ScrollableListCell* cell) { return cell != nullptr ? cell->getItemRecord().name : "<none>"; }
}

class ManageDialogTest : public ManageDialogFixture
{
};

//==============================================================================
TEST_F (ManageDialogTest, CtrlMOpensThePresetsWithTheUnitsNamesAndTheCurrentPresetSelected)
{
    start();
    refreshNames();
    ASSERT_TRUE (unit->changePreset (7));
    ASSERT_TRUE (pollUntil ([&] { int n = -1; manager()->getCurrentPresetNumber (n); return n == 7; }));

    ASSERT_TRUE (pressKey ('M', ctrl));
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    EXPECT_EQ (dialog().getTitle(), "Manage Presets");
    EXPECT_EQ (list().getNumCellsWithText(), 512);
    EXPECT_EQ (numberOf (cell (0)), "000 ");
    EXPECT_EQ (numberOf (cell (511)), "511 ");
    const auto name3 = onUnit ([] (SimUnitState& s) { return s.getStoredPresetName (3); });
    EXPECT_EQ (nameOf (cell (3)), name3.trim().isEmpty() ? juce::String ("<EMPTY>") : name3.trim());
    ASSERT_NE (list().getFirstSelectedCell(), nullptr);
    EXPECT_EQ (list().getCellIndex (list().getFirstSelectedCell()), 7);
    EXPECT_EQ (list().getNumSelectedCells(), 1);
    // The polls rest while the manager is open; the jump list is the cabs'.
    EXPECT_TRUE (pollsPaused());
    EXPECT_FALSE (dialog().getJumpDropDown()->isVisible());
    EXPECT_TRUE (target().takeStateSnapshot().managerVisible);

    // With the display offset 1 the numbers run from 001 to 512.
    ASSERT_TRUE (dialog().requestClose());
    settings()->presetNumberOffset = 1;
    target().performFromMenu (1302);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    EXPECT_EQ (numberOf (cell (0)), "001 ");
    EXPECT_EQ (numberOf (cell (511)), "512 ");
}

TEST_F (ManageDialogTest, CtrlShiftMShowsBothUserBanksOfAMarkTwoWithBadgesAndJumpEntries)
{
    makeUnit (SimIdentity { 16, 33, 0, false, true });
    onUnit ([] (SimUnitState& s) {
        s.cabinets.write (SimCabinetStore::user1, 0, s.identity, SimCabinetStore::makeIr ("Crunch 4x12", 0x80, 1));
        s.cabinets.write (SimCabinetStore::user1, 3, s.identity, SimCabinetStore::makeIr ("Room Hyvona", 0xA0, 2));
        s.cabinets.write (SimCabinetStore::user2, 5, s.identity, SimCabinetStore::makeIr ("Second Bank", 0x80, 3));
        return 0;
    });
    start();
    refreshCabNames();

    ASSERT_TRUE (pressKey ('M', juce::ModifierKeys (ctrl | shift)));
    ASSERT_TRUE (openedOn (TarqonManageDialog::cabsTab, 2048));
    EXPECT_EQ (dialog().getTitle(), "Manage Cabs");
    EXPECT_EQ (numberOf (cell (0)), "U1.0001  ");
    EXPECT_EQ (numberOf (cell (1023)), "U1.1024  ");
    EXPECT_EQ (numberOf (cell (1024)), "U2.0001  ");
    EXPECT_EQ (cell (0)->getItemId(), 2048);
    EXPECT_EQ (cell (1024)->getItemId(), 3072);
    EXPECT_EQ (nameOf (cell (0)), "Crunch 4x12");
    EXPECT_EQ (nameOf (cell (1029)), "Second Bank");
    EXPECT_EQ (nameOf (cell (17)), "<EMPTY>");

    // Badges by kind (the skin gives the standard kind none); none on an
    // empty slot.
    const auto& standard = cell (0)->getItemRecord().badge;
    const auto& hyvona = cell (3)->getItemRecord().badge;
    EXPECT_FALSE (standard.shown);
    EXPECT_TRUE (hyvona.shown);
    EXPECT_EQ (hyvona.text, "H");
    EXPECT_EQ (hyvona.extraIndex, 1);
    EXPECT_FALSE (cell (17)->getItemRecord().badge.shown);
    EXPECT_EQ (dialog().getCurrentList()->getCabKind (3), 1);

    // The two-bank jump entries, and a jump to one of them.
    auto& jumps = dialog().getItemList (TarqonManageDialog::cabsTab).jumpEntries;
    ASSERT_EQ (jumps.size(), 9);
    EXPECT_EQ (jumps[4].name, "U2.0001");
    EXPECT_EQ (jumps[4].id, 1024);
    EXPECT_EQ (jumps[8].id, 2047);
    EXPECT_TRUE (dialog().getJumpDropDown()->isVisible());
    dialog().jumpToSlot (jumps[4].id);
    EXPECT_EQ (list().getCellIndex (list().getFirstSelectedCell()), 1024);
}

TEST_F (ManageDialogTest, OneUserBankGivesItsFiveJumpEntries)
{
    start();
    refreshCabNames();
    target().performFromMenu (1303);
    ASSERT_TRUE (openedOn (TarqonManageDialog::cabsTab, 1024));
    EXPECT_EQ (list().getNumCellsWithText(), 1024);
    const auto& jumps = dialog().getItemList (TarqonManageDialog::cabsTab).jumpEntries;
    ASSERT_EQ (jumps.size(), 5);
    EXPECT_EQ (jumps[4].name, "U1.1024");
    EXPECT_EQ (jumps[4].id, 1023);
}

TEST_F (ManageDialogTest, ManagePlenaraCabsOpensTheFullResolutionTab)
{
    // The Plenara bank is a Mark II's.
    makeUnit (SimIdentity { 16, 32, 5, false, true });
    onUnit ([] (SimUnitState& s) {
        s.cabinets.write (SimCabinetStore::user3, 2, s.identity, SimCabinetStore::makeIr ("Plenara Hall", 0xB0, 4));
        return 0;
    });
    start();
    refreshCabNames();

    target().performFromMenu (2537);
    ASSERT_TRUE (openedOn (TarqonManageDialog::plenaraTab, 64))
        << dialog().isVisible() << " tab " << dialog().getCurrentTab() << " cells " << list().getNumCells()
        << " enabled " << list().isEnabled();
    EXPECT_EQ (list().getNumCellsWithText(), 64);
    EXPECT_EQ (numberOf (cell (0)), "UPN.01  ");
    EXPECT_EQ (numberOf (cell (63)), "UPN.64  ");
    EXPECT_EQ (cell (0)->getItemId(), 6 * 1024);
    EXPECT_EQ (nameOf (cell (2)), "Plenara Hall");
    EXPECT_FALSE (cell (2)->getItemRecord().badge.shown);
    EXPECT_TRUE (dialog().getItemList (TarqonManageDialog::plenaraTab).jumpEntries.isEmpty());
}

TEST_F (ManageDialogTest, CtrlShiftNOpensTheNamModelsOfTheUnit)
{
    makeUnit();
    ASSERT_TRUE (onUnit ([] (SimUnitState& s) { return s.nam.seedDemoModels (s.identity); }));
    start();
    ASSERT_TRUE (manager()->refreshNamModels());
    waitIdle();

    ASSERT_TRUE (pressKey ('N', juce::ModifierKeys (ctrl | shift)));
    ASSERT_TRUE (openedOn (TarqonManageDialog::namTab, 128));
    EXPECT_EQ (dialog().getTitle(), "Manage NAM");
    EXPECT_EQ (numberOf (cell (0)), "001 ");
    EXPECT_EQ (numberOf (cell (127)), "128 ");
    const auto models = SimNamStore::demoModels();
    ASSERT_FALSE (models.empty());
    EXPECT_EQ (nameOf (cell (0)), models.front().name);
    EXPECT_EQ (nameOf (cell (127)), "<EMPTY>");
}

//==============================================================================
// Which tabs the firmware offers, and where they sit (step 11 of entering a
// tab: 20 pixels apart from the presets tab on).
struct TabCase
{
    const char* name;
    int major, minor;
    bool plenara, nam;
    int namX;
};

class ManageDialogTabsTest : public ManageDialogTest, public ::testing::WithParamInterface<TabCase>
{
};

TEST_P (ManageDialogTabsTest, TheTabsFollowTheFirmware)
{
    const auto& param = GetParam();
    start (SimIdentity { 16, param.major, param.minor });
    target().performFromMenu (1302);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().isVisible(); }));

    auto* presets = dialog().getTabButton (TarqonManageDialog::presetsTab);
    auto* cabs = dialog().getTabButton (TarqonManageDialog::cabsTab);
    auto* plenara = dialog().getTabButton (TarqonManageDialog::plenaraTab);
    auto* nam = dialog().getTabButton (TarqonManageDialog::namTab);
    ASSERT_TRUE (presets != nullptr && cabs != nullptr && plenara != nullptr && nam != nullptr);
    EXPECT_EQ (presets->getBounds(), juce::Rectangle<int> (24, 47, 200, 50));
    EXPECT_EQ (cabs->getX(), 244);
    EXPECT_EQ (plenara->isVisible(), param.plenara);
    EXPECT_EQ (nam->isVisible(), param.nam);
    if (param.plenara)
    {
        EXPECT_EQ (plenara->getX(), 584);
    }
    if (param.nam)
    {
        EXPECT_EQ (nam->getX(), param.namX);
    }
    EXPECT_TRUE (presets->getToggleState());
    EXPECT_FALSE (cabs->getToggleState());
}

INSTANTIATE_TEST_SUITE_P (Firmware, ManageDialogTabsTest,
                          ::testing::Values (TabCase { "Firmware1605", 16, 5, false, false, 0 },
                                             TabCase { "Firmware3205", 32, 5, true, false, 0 },
                                             TabCase { "Firmware3300", 33, 0, true, true, 804 }),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (ManageDialogTest, ManagePresetsOnAnEditedPresetAsksAndRevertsOnOk)
{
    start();
    refreshNames();
    onUnit ([] (SimUnitState& s) { s.setPresetName ("Edited here"); return 0; });
    ASSERT_TRUE (pollUntil ([&] { return managerSeesEdited(); }));

    // Cancel: nothing changes.
    prompts.answerOkCancel (false);
    target().performFromMenu (1302);
    runTicks (3);
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_TRUE (onUnit ([] (SimUnitState& s) { return s.isEdited(); }));
    ASSERT_FALSE (prompts.getShown().empty());
    EXPECT_EQ (prompts.getShown().back().title, "Manage Presets");
    EXPECT_TRUE (prompts.getShown().back().text.startsWith ("Warning: if you launch Manage Presets"));

    // OK: the unit's edit buffer goes back, and the presets tab opens.
    prompts.answerOkCancel (true);
    target().performFromMenu (1302);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! onUnit ([] (SimUnitState& s) { return s.isEdited(); }); },
                                         20000));
}

TEST_F (ManageDialogTest, ANameCacheOfTheWrongSizeIsReadAgainAndTheTabReopensWithTheRightRows)
{
    start ({}, true);
    setCachedNames (numberedNames (100));
    prompts.clearShown();

    target().performFromMenu (1302);
    // Shown at once with what the cache held, controls off, the names asked for.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().isVisible(); }));
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    EXPECT_EQ (list().getNumCellsWithText(), 512);
    EXPECT_EQ (cachedNameCount(), 512);
    EXPECT_EQ (target().getPendingManagerTab(), 0);

    // The introduction: once in the run, titled as the dialog.
    int introductions = 0;
    for (const auto& shown : prompts.getShown())
        if (shown.text.startsWith ("This tool allows you to to cut/copy/paste"))
        {
            ++introductions;
            EXPECT_EQ (shown.title, "Manage Presets");
        }
    EXPECT_EQ (introductions, 1);
    EXPECT_TRUE (dialog().wasIntroductionShown());
}

// A unit that never names every slot is asked once per opening: the list
// shows the names it gave, each in its slot, and the other slots marked
// unread, never empty.
TEST_F (ManageDialogTest, AUnitThatNeverNamesEverySlotIsAskedOnceAndItsSlotsShownUnread)
{
    constexpr uint32_t presetNameCommand = 42;
    constexpr int named = 500;
    start();
    unit->addHandlers ([] (SimHandlerTable& table) {
        table.setEnvelopeHandler (presetNameCommand, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            const int n = (int) r.value;
            if (n >= named || ! ctx.state.isPresetNumber (n))
                return ctx.replyEnvelope (r, 0, 0, r.value, 5);
            auto payload = std::vector<uint8_t> (32, 0);
            const auto name = ctx.state.getStoredPresetName (n);
            std::memcpy (payload.data(), name.toRawUTF8(), (size_t) juce::jmin (31, (int) name.getNumBytesAsUTF8()));
            ctx.replyEnvelope (r, 0, 0, r.value, 0, payload);
        });
    });
    setCachedNames (numberedNames (100));
    unit->clearLog();

    target().performFromMenu (1302);
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return dialog().isVisible() && list().getNumCellsWithText() == 512 && list().isEnabled() && manager()->isIdle()
               && target().getPendingManagerTab() == 0;
    }, 120000)) << dialog().isVisible() << " " << list().getNumCells() << " " << list().isEnabled() << " "
                 << manager()->isIdle() << " " << target().getPendingManagerTab() << " "
                 << unit->countEnvelopeRequests (presetNameCommand);
    // One round of name reads, and one more try of each slot left unnamed.
    EXPECT_EQ (unit->countEnvelopeRequests (presetNameCommand), 512 + (512 - named));
    EXPECT_EQ (nameOf (cell (0)), onUnit ([] (SimUnitState& s) { return s.getStoredPresetName (0); }).trim());
    EXPECT_EQ (nameOf (cell (named - 1)), onUnit ([] (SimUnitState& s) { return s.getStoredPresetName (named - 1); }).trim());
    EXPECT_EQ (nameOf (cell (named)), "<NOT READ>");
    EXPECT_EQ (nameOf (cell (511)), "<NOT READ>");

    // A new opening asks once more.
    ASSERT_TRUE (dialog().requestClose());
    waitIdle();
    unit->clearLog();
    target().performFromMenu (1302);
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return dialog().isVisible() && list().getNumCellsWithText() == 512 && list().isEnabled() && manager()->isIdle()
               && target().getPendingManagerTab() == 0 && unit->countEnvelopeRequests (presetNameCommand) > 0;
    }, 120000));
    EXPECT_EQ (unit->countEnvelopeRequests (presetNameCommand), 512 + (512 - named));
}

// One name the unit refuses (or does not answer) keeps its place marked
// unread; every later name stays in its own slot, none is shown empty.
class ManageDialogUnreadName : public ManageDialogTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P (ManageDialogUnreadName, KeepsItsPlaceAndTheLaterNamesTheirs)
{
    constexpr uint32_t presetNameCommand = 42;
    constexpr int unreadSlot = 7;
    const bool silent = GetParam();
    start();
    unit->addHandlers ([silent] (SimHandlerTable& table) {
        table.setEnvelopeHandler (presetNameCommand, [silent] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            const int n = (int) r.value;
            if (n == unreadSlot && silent)
                return;
            if (n == unreadSlot || ! ctx.state.isPresetNumber (n))
                return ctx.replyEnvelope (r, 0, 0, r.value, 5);
            auto payload = std::vector<uint8_t> (32, 0);
            const auto name = ctx.state.getStoredPresetName (n);
            std::memcpy (payload.data(), name.toRawUTF8(), (size_t) juce::jmin (31, (int) name.getNumBytesAsUTF8()));
            ctx.replyEnvelope (r, 0, 0, r.value, 0, payload);
        });
    });
    setCachedNames (numberedNames (100));

    target().performFromMenu (1302);
    // The program's clock runs on, so that the name left unanswered times out.
    ASSERT_TRUE (pollUntil ([&] {
        return dialog().isVisible() && list().getNumCellsWithText() == 512 && list().isEnabled() && manager()->isIdle()
               && target().getPendingManagerTab() == 0;
    }, 120000));
    EXPECT_EQ (nameOf (cell (unreadSlot)), "<NOT READ>");
    for (const int slot : { unreadSlot - 1, unreadSlot + 1, 511 })
        EXPECT_EQ (nameOf (cell (slot)), onUnit ([slot] (SimUnitState& s) { return s.getStoredPresetName (slot); }).trim());
}

INSTANTIATE_TEST_SUITE_P (Faults, ManageDialogUnreadName, ::testing::Values (false, true),
                          [] (const auto& info) { return std::string (info.param ? "Silent" : "Refused"); });

// A names refresh that the cab or NAM tab asked for and that did not finish
// (aborted by the engine) gives the controls back, and an unsaved cut stays.
struct EndedRefresh
{
    const char* name;
    int tab;
    OperationId refresh;
    int key;
};

class ManageDialogEndedRefresh : public ManageDialogTest, public ::testing::WithParamInterface<EndedRefresh>
{
};

TEST_P (ManageDialogEndedRefresh, GivesTheControlsBackAndKeepsTheEdits)
{
    const auto& c = GetParam();
    makeUnit();
    ASSERT_EQ (0, onUnit ([] (SimUnitState& s) {
        s.cabinets.write (SimCabinetStore::user1, 0, s.identity, SimCabinetStore::makeIr ("Crunch 4x12", 0x80, 1));
        return 0;
    }));
    ASSERT_TRUE (onUnit ([] (SimUnitState& s) { return s.nam.seedDemoModels (s.identity); }));
    start();
    refreshCabNames();
    ASSERT_TRUE (manager()->refreshNamModels());
    waitIdle();

    const int ctrl = juce::ModifierKeys::ctrlModifier, shift = juce::ModifierKeys::shiftModifier;
    ASSERT_TRUE (pressKey (c.key, juce::ModifierKeys (ctrl | shift)));
    ASSERT_TRUE (openedOn (c.tab, 128));

    // An unsaved edit: slot 0 is cut.
    list().selectCell (-1, false, false, false);
    list().selectCell (0, true, false, false);
    ASSERT_TRUE (dialog().keyPressed (juce::KeyPress ('x', juce::ModifierKeys::ctrlModifier, 0)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return ! dialog().hasWorkerThread() && ! dialog().getCurrentList()->pendingOperation;
    }, 120000));
    ASSERT_EQ (nameOf (cell (0)), "<EMPTY>");

    // The refresh runs slowly and is aborted before it ends.
    unit->setReplyDelay (300);
    dialog().requestNameRefresh();
    EXPECT_FALSE (list().isEnabled());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->getOperation (c.refresh).isRunning(); }));
    manager()->tickGuarded (true);
    unit->setReplyDelay (0);

    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return ! manager()->getOperation (c.refresh).isRunning() && target().getPendingManagerTab() == 0
               && list().isEnabled();
    }, 30000)) << list().isEnabled() << " " << target().getPendingManagerTab();
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_EQ (dialog().getCurrentTab(), c.tab);
    EXPECT_EQ (nameOf (cell (0)), "<EMPTY>");
    EXPECT_EQ (cell (0)->getNumberColour(), dialog().getSkinValues().pendingColour);
}

INSTANTIATE_TEST_SUITE_P (
    Tabs, ManageDialogEndedRefresh,
    ::testing::Values (EndedRefresh { "Cabs", TarqonManageDialog::cabsTab, OperationId::refreshCabinetNames, 'M' },
                       EndedRefresh { "Nam", TarqonManageDialog::namTab, OperationId::refreshNamModels, 'N' }),
    [] (const auto& info) { return std::string (info.param.name); });

// A NAM list the unit answers only in part (it refuses the records from
// one slot on): those slots are marked unread, never empty, and a paste
// there is not saved over a model nobody has seen; the user is told, the
// paste stays unsaved, and a paste onto a slot that was read is saved.
TEST_F (ManageDialogTest, UnreadNamSlotsAreMarkedAndAPasteThereIsNotSavedOverTheUnseenModel)
{
    constexpr uint32_t namInfoCommand = 136;
    constexpr uint8_t namDumpHeader = 0x54;
    constexpr int readSlot = 50, hiddenSlot = 100;
    SimNamModel hidden;
    hidden.name = "Hidden Rig";
    hidden.gearType = "amp";
    hidden.seed = 7;
    const auto hiddenImage = SimNamStore::makeImage (hidden);
    makeUnit();
    ASSERT_TRUE (onUnit ([&] (SimUnitState& s) {
        return s.nam.seedDemoModels (s.identity) && s.nam.write (0, hiddenSlot, s.identity, hiddenImage);
    }));
    start();
    unit->addHandlers ([] (SimHandlerTable& table) {
        table.setEnvelopeHandler (namInfoCommand, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            const int slot = (int) r.value;
            std::vector<uint32_t> words;
            if (slot >= hiddenSlot || ! ctx.state.nam.read (0, slot, ctx.state.identity, words))
                return ctx.replyEnvelope (r, 0, 0, r.value, SimStatus::notAvailable);
            ctx.replyEnvelope (r, 0, 0, r.value, 0, SimNamStore::infoOf (words));
        });
    });
    ASSERT_TRUE (manager()->refreshNamModels());
    waitIdle();

    ASSERT_TRUE (pressKey ('N', juce::ModifierKeys (ctrl | shift)));
    ASSERT_TRUE (openedOn (TarqonManageDialog::namTab, 128));
    EXPECT_EQ (nameOf (cell (readSlot)), "<EMPTY>");
    for (const int slot : { hiddenSlot, 127 })
        EXPECT_EQ (nameOf (cell (slot)), Tier3DeviceManager::unknownNamModelName) << slot;

    // Slot 0 copied, and pasted onto a slot that was read and onto one that was not.
    const auto select = [&] (int slot) {
        list().selectCell (-1, false, false, false);
        list().selectCell (slot, true, false, false);
    };
    select (0);
    ASSERT_TRUE (dialog().keyPressed (juce::KeyPress ('c', ctrl, 0)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return ! dialog().hasWorkerThread() && ! dialog().getCurrentList()->pendingOperation;
    }, 120000));
    for (const int slot : { readSlot, hiddenSlot })
    {
        select (slot);
        ASSERT_TRUE (dialog().keyPressed (juce::KeyPress ('v', ctrl, 0)));
        ASSERT_EQ (nameOf (cell (slot)), nameOf (cell (0)));
    }

    unit->clearLog();
    prompts.clearShown();
    settings()->promptManagerSave = false;
    dialog().confirmAndSave();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().hasWorkerThread() && ! prompts.getShown().empty(); }, 120000));

    // Only the slot that was read is written; the unseen model stays.
    EXPECT_EQ (unit->countReceived (namDumpHeader), 1);
    EXPECT_TRUE (onUnit ([&] (SimUnitState& s) {
        std::vector<uint32_t> words;
        return s.nam.read (0, hiddenSlot, s.identity, words) && words == hiddenImage;
    }));
    const auto told = prompts.getShown().back().text;
    EXPECT_TRUE (told.startsWith ("The following slots were not read from the unit and were not saved")) << told;
    EXPECT_TRUE (told.contains (cell (hiddenSlot)->getItemRecord().number.trim())) << told;
    EXPECT_EQ (cell (hiddenSlot)->getNumberColour(), dialog().getSkinValues().pendingColour);
    EXPECT_EQ (cell (readSlot)->getNumberColour(), dialog().getSkinValues().savedColour);
}

// Refresh with changes: the reopen asks to discard them; Cancel keeps them
// and gives every control back.
TEST_F (ManageDialogTest, CancellingTheDiscardAfterARefreshKeepsTheChangesAndTheControls)
{
    start();
    refreshNames();
    target().performFromMenu (1302);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    list().selectCell (-1, false, false, false);
    list().selectCell (7, true, false, false);
    dialog().clearSelected();
    ASSERT_NE (dialog().getCurrentList()->findFirstFlagged(), -1);

    juce::String discardText;
    app->get().getTextStore()->getText (TextKeys::PROMPT_MANAGER_WARN_CLOSE, discardText);
    prompts.clearShown();
    prompts.answerOkCancel (false);
    dialog().buttonClicked (dialog().getRefreshButton());
    EXPECT_FALSE (list().isEnabled());
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        for (const auto& shown : prompts.getShown())
            if (shown.text == discardText)
                return true;
        return false;
    }, 120000));
    waitIdle();

    EXPECT_TRUE (dialog().isVisible());
    EXPECT_NE (dialog().getCurrentList()->findFirstFlagged(), -1);
    for (juce::Component* control : { static_cast<juce::Component*> (&list()),
                                      static_cast<juce::Component*> (dialog().getSaveButton()),
                                      static_cast<juce::Component*> (dialog().getRefreshButton()),
                                      static_cast<juce::Component*> (dialog().getCloseButton()),
                                      static_cast<juce::Component*> (dialog().getTabButton (TarqonManageDialog::cabsTab)) })
    {
        ASSERT_NE (control, nullptr);
        EXPECT_TRUE (control->isEnabled()) << control->getName();
    }
}

//==============================================================================
TEST_F (ManageDialogTest, SearchColoursAndCountsMatchesAndJumpFindsTheLastCell)
{
    start();
    auto names = numberedNames (512);
    names.set (40, "THE CRAB");
    setCachedNames (names);
    settings()->searchNumberAndName = false;
    target().performFromMenu (1302);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));

    const auto& values = dialog().getSkinValues();
    auto* field = dialog().getSearchField();
    auto* status = dialog().getSearchStatusLabel();
    ASSERT_TRUE (field != nullptr && status != nullptr);
    list().setViewPosition ({ 0, 0 });

    struct SearchCase
    {
        const char* text;
        int matches;
        const char* status;
    };
    for (const auto& c : { SearchCase { "ab", 1, "1 matching item" }, SearchCase { "zzz", 0, "0 matching items" },
                           SearchCase { "037", 0, "0 matching items" } })
    {
        SCOPED_TRACE (c.text);
        field->setDisplayText (c.text);
        dialog().searchSlots (c.text);
        EXPECT_EQ (dialog().getSearchMatches().size(), c.matches);
        EXPECT_EQ (status->getText(), c.status);
        EXPECT_TRUE (dialog().getSearchNextButton()->isVisible());
        EXPECT_TRUE (dialog().getSearchPreviousButton()->isVisible());
    }

    // The match: the search colour, bold, scrolled into view.
    field->setDisplayText ("ab");
    dialog().searchSlots ("ab");
    ASSERT_EQ (dialog().getSearchMatches()[0], 40);
    const auto matchArea = dialog().getLocalArea (cell (40), cell (40)->getLocalBounds());
    EXPECT_GT (testsupport::takeSnapshot (dialog(), "manage-dialog-search").countPixels (matchArea, values.nameSearchMatchColour, 24), 10);
    EXPECT_TRUE (cell (40)->getItemRecord().bold);
    EXPECT_FALSE (cell (41)->getItemRecord().bold);
    EXPECT_TRUE (list().getViewport().getViewArea().contains (cell (40)->getBounds()));

    // The number too, with the setting on.
    settings()->searchNumberAndName = true;
    field->setDisplayText ("037");
    dialog().searchSlots ("037");
    EXPECT_EQ (dialog().getSearchMatches().size(), 1);
    EXPECT_EQ (dialog().getSearchMatches()[0], 37);

    // Cleared: no status, no arrows, the usual colours.
    dialog().clearSearch();
    EXPECT_EQ (field->getDisplayText(), "");
    EXPECT_EQ (status->getText(), "");
    EXPECT_FALSE (dialog().getSearchNextButton()->isVisible());
    EXPECT_TRUE (dialog().getSearchMatches().isEmpty());
    EXPECT_EQ (testsupport::takeSnapshot (dialog(), "manage-dialog-search-cleared").countPixels (matchArea, values.nameSearchMatchColour, 24), 0);
    EXPECT_FALSE (cell (40)->getItemRecord().bold);

    // Jump: past the end selects the last cell; the current cell without one
    // says so.
    dialog().jumpToSlot (5000);
    EXPECT_EQ (list().getCellIndex (list().getFirstSelectedCell()), 511);
    prompts.clearShown();
    dialog().jumpToSlot (-1);
    ASSERT_FALSE (prompts.getShown().empty());
    EXPECT_EQ (prompts.getShown().back().text, TarqonManageDialog::jumpOutOfViewMessage);
    EXPECT_EQ (prompts.getShown().back().title, "Tarqon-Edit III");
}

TEST_F (ManageDialogTest, EmptySlotsAreToldApartByNameDataAndFlags)
{
    start();
    refreshCabNames();
    target().performFromMenu (1303);
    ASSERT_TRUE (openedOn (TarqonManageDialog::cabsTab, 1024));
    auto& cabs = *dialog().getCurrentList();

    // An "<EMPTY>" name; a cleared item; data that decodes to an erased IR.
    EXPECT_EQ (nameOf (cell (10)), "<EMPTY>");
    EXPECT_TRUE (dialog().isCabSlotEmpty (10));
    cell (11)->setTexts (cell (11)->getItemRecord().number, "Named");
    EXPECT_FALSE (dialog().isCabSlotEmpty (11));
    ASSERT_TRUE (cabs.clearSlot (11));
    EXPECT_TRUE (dialog().isCabSlotEmpty (11));

    cell (12)->setTexts (cell (12)->getItemRecord().number, "Named too");
    juce::MemoryBlock erased (8192), dump;
    erased.fillWith (0xff);
    ASSERT_TRUE (manager()->buildCabWrite (2, 12, erased, false, dump));
    ASSERT_TRUE (cabs.setData (12, dump, false));
    EXPECT_TRUE (dialog().isCabSlotEmpty (12));
    EXPECT_FALSE (dialog().isNamSlotEmpty (12));   // not the NAM tab

    // NAM: a model without a name (or none at all) is empty, a named one not.
    prompts.answerOkCancel (true);   // the changes go
    ASSERT_TRUE (dialog().requestClose());
    target().performFromMenu (1315);
    ASSERT_TRUE (openedOn (TarqonManageDialog::namTab, 128));
    auto& nam = *dialog().getCurrentList();
    const auto packed = [] (const juce::String& name, bool valid) {
        auto record = std::make_unique<NamModelRecord>();
        toDeviceNamName (name, record->info.name);
        record->valid = valid ? 1 : 0;
        juce::OwnedArray<juce::MidiMessage> packets;
        packNamModelSysEx (*record, 0, 0, 16, packets);
        juce::MemoryBlock block;
        for (auto* packet : packets)
            block.append (packet->getRawData(), (size_t) packet->getRawDataSize());
        return block;
    };
    for (int slot : { 20, 21 })
        cell (slot)->setTexts (cell (slot)->getItemRecord().number, "Shown");
    ASSERT_TRUE (nam.setData (20, packed ("   ", true), false));
    ASSERT_TRUE (nam.setData (21, packed ("Plexi", true), false));
    EXPECT_TRUE (dialog().isNamSlotEmpty (20));
    EXPECT_FALSE (dialog().isNamSlotEmpty (21));
    EXPECT_TRUE (dialog().isNamSlotEmpty (22));   // "<EMPTY>" cell
    EXPECT_FALSE (dialog().isCabSlotEmpty (22));
}

//==============================================================================
TEST_F (ManageDialogTest, ATabSwitchWithAFlaggedItemAsksOnceAndRevertsOnOk)
{
    start();
    setCachedNames (numberedNames (512));
    target().performFromMenu (1302);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    auto& presets = dialog().getItemList (TarqonManageDialog::presetsTab);
    ASSERT_TRUE (presets.setName (4, "Changed", true));
    prompts.clearShown();

    // Cancel keeps tab and item.
    prompts.answerOkCancel (false);
    dialog().buttonClicked (dialog().getTabButton (TarqonManageDialog::cabsTab));
    EXPECT_EQ (dialog().getCurrentTab(), TarqonManageDialog::presetsTab);
    EXPECT_EQ (presets.findFirstFlagged(), 4);
    EXPECT_TRUE (dialog().getTabButton (TarqonManageDialog::presetsTab)->getToggleState());
    EXPECT_FALSE (dialog().getTabButton (TarqonManageDialog::cabsTab)->getToggleState());
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].text, TarqonManageDialog::switchTabWarning);

    // OK reverts without a second question and switches.
    prompts.answerOkCancel (true);
    dialog().buttonClicked (dialog().getTabButton (TarqonManageDialog::cabsTab));
    EXPECT_EQ (dialog().getCurrentTab(), TarqonManageDialog::cabsTab);
    EXPECT_EQ (presets.findFirstFlagged(), -1);
    EXPECT_EQ (prompts.getShown().size(), 2u);
    EXPECT_TRUE (dialog().getTabButton (TarqonManageDialog::cabsTab)->getToggleState());

    // The current tab's button only refreshes the buttons.
    dialog().getTabButton (TarqonManageDialog::cabsTab)->setToggleState (false, juce::dontSendNotification);
    dialog().buttonClicked (dialog().getTabButton (TarqonManageDialog::cabsTab));
    EXPECT_EQ (prompts.getShown().size(), 2u);
    EXPECT_TRUE (dialog().getTabButton (TarqonManageDialog::cabsTab)->getToggleState());
}

TEST_F (ManageDialogTest, ClosingAsksOnlyWithChangesAndStoresTheSplitterAndScratchpadPerTab)
{
    start();
    setCachedNames (numberedNames (512));
    target().performFromMenu (1302);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    ASSERT_TRUE (pollsPaused());

    // A changed slot: the question (text 56); Cancel keeps the dialog.
    ASSERT_TRUE (dialog().getItemList (TarqonManageDialog::presetsTab).setName (2, "Changed", true));
    prompts.clearShown();
    prompts.answerOkCancel (false);
    dialog().buttonClicked (dialog().getCancelButton());
    EXPECT_TRUE (dialog().isVisible());
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].text,
               "Warning: your unsaved changes will be discarded.\n\nDo you want to close?");
    // closeDialogs hears the refusal.
    prompts.answerOkCancel (false);
    EXPECT_FALSE (window().getContent()->closeDialogs (true, true));

    // Without changes it closes at once: polls back on, the listener told
    // (nothing waits for the manager any more), the splitter stored for the
    // tab.
    dialog().revertToSaved (true, false);
    dialog().getSplitter()->setPosition (0.4, true);
    prompts.clearShown();
    target().requestDeviceRefresh (0, 0, 0);
    ASSERT_EQ (target().getPendingManagerTab(), 1);
    dialog().buttonClicked (dialog().getCancelButton());
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_TRUE (prompts.getShown().empty());
    EXPECT_TRUE (pollsRunning());
    EXPECT_EQ (target().getPendingManagerTab(), 0);
    EXPECT_NEAR (settings()->browserSplitterPreset, 0.4, 0.01);
    EXPECT_EQ (dialog().getCurrentList()->getNumItems(), 0);
    waitIdle();
    EXPECT_FALSE (dialog().isVisible());

    // The cab tab keeps its own position and the browser's scratchpad.
    refreshCabNames();
    target().performFromMenu (1303);
    ASSERT_TRUE (openedOn (TarqonManageDialog::cabsTab, 1024));
    dialog().getSplitter()->setPosition (0.5, true);
    dialog().getBrowser()->setScratchpad (3);
    ASSERT_TRUE (dialog().requestClose());
    EXPECT_NEAR (settings()->browserSplitterCab, 0.5, 0.01);
    EXPECT_NEAR (settings()->browserSplitterPreset, 0.4, 0.01);
    EXPECT_EQ (settings()->browserScratchpad, 3);

    // Reopened, the presets tab takes its stored position back.
    target().performFromMenu (1302);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    EXPECT_NEAR (dialog().getSplitter()->getPosition(), 0.4, 0.01);
}

TEST_F (ManageDialogTest, UnpluggingTheUnitClosesTheDialog)
{
    start();
    setCachedNames (numberedNames (512));
    target().performFromMenu (1302);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    ASSERT_TRUE (dialog().getItemList (TarqonManageDialog::presetsTab).setName (2, "Changed", true));
    prompts.clearShown();

    unit->unplug();
    ASSERT_TRUE (pollUntil ([&] { return ! dialog().isVisible(); }));
    // Nothing asked: the unit is gone.
    for (const auto& shown : prompts.getShown())
        EXPECT_FALSE (shown.text.contains ("unsaved changes"));
    EXPECT_FALSE (target().takeStateSnapshot().managerVisible);
}

//==============================================================================
TEST_F (ManageDialogTest, ClosingWithThePortsClosedStopsARunningOperationWithoutAsking)
{
    // No unit: the ports stay closed.
    makeApplication();
    startApplication();
    ProbeDialog probe;
    window().getContent()->addChildComponent (probe);
    probe.setTab (nullptr, TarqonManageDialog::presetsTab);
    auto* thread = probe.giveWorkerThread();
    ASSERT_NE (thread, nullptr);
    EXPECT_FALSE (thread->threadShouldExit());
    prompts.clearShown();

    EXPECT_TRUE (probe.requestClose());
    EXPECT_FALSE (probe.isVisible());
    EXPECT_TRUE (prompts.getShown().empty());
    EXPECT_TRUE (thread->threadShouldExit());
    window().getContent()->removeChildComponent (&probe);
}

//==============================================================================
// The skin section read on small test sections.
class ManageDialogSkinTest : public ManageDialogTest
{
protected:
    std::unique_ptr<juce::XmlElement> section (const juce::String& attributes, const juce::String& widgets)
    {
        return juce::parseXML ("<Tarqon-Manage-Dialog " + attributes + ">" + widgets + "</Tarqon-Manage-Dialog>");
    }

    void SetUp() override
    {
        ManageDialogTest::SetUp();
        makeApplication();
        startApplication();
    }
};

TEST_F (ManageDialogSkinTest, WithoutAPendingColourTheRedDotMarksChangesAndNoGlyphsAreBuilt)
{
    K3TarqonManageDialog dialog;
    auto xml = section ("savedColor=\"ff00ff00\" imageRedDot=\"png/dot-red.png\"", {});
    dialog.buildFromSkin (xml.get());
    EXPECT_FALSE (dialog.areStatusGlyphsEnabled());
    EXPECT_EQ (dialog.getPendingGlyph(), nullptr);
    EXPECT_EQ (dialog.getSavedGlyph(), nullptr);
    EXPECT_TRUE (dialog.getRedDotImage().isValid());
    EXPECT_EQ (dialog.getRedDotImage().getWidth(), 10);

    xml = section ("pendingColor=\"ffff7466\"", {});
    dialog.buildFromSkin (xml.get());
    EXPECT_TRUE (dialog.areStatusGlyphsEnabled());
    ASSERT_NE (dialog.getPendingGlyph(), nullptr);
    ASSERT_NE (dialog.getSavedGlyph(), nullptr);
    EXPECT_EQ (dialog.getPendingGlyph()->getDrawableBounds(), juce::Rectangle<float> (0, 0, 10, 10));
    EXPECT_EQ (dialog.getSavedGlyph()->getDrawableBounds(), juce::Rectangle<float> (0, 0, 10, 10));
}

TEST_F (ManageDialogSkinTest, WidgetsSitRelativeToTheFrameAndTabMarksNeedTheirTab)
{
    K3TarqonManageDialog dialog;
    const juce::String tab ("radius=\"8\" toggleMode=\"1\" labelText=\"T\"");
    auto xml = section ({}, "<Widget name=\"tabCabsTM\" bounds=\"268,10,20,12\" text=\"TM\"/>"
                            "<Widget name=\"tabPresets\" bounds=\"0,-43,200,50\" " + tab + "/>"
                            "<Widget name=\"tabCabs\" bounds=\"220,-43,320,50\" " + tab + "/>"
                            "<Widget name=\"tabCabsPNTM\" bounds=\"204,10,20,12\" text=\"TM\"/>"
                            "<Widget name=\"tabCabsPN\" bounds=\"540,-43,200,50\" " + tab + "/>");
    dialog.buildFromSkin (xml.get());
    ASSERT_NE (dialog.getTabButton (0), nullptr);
    EXPECT_EQ (dialog.getTabButton (0)->getBounds(), juce::Rectangle<int> (24, 47, 200, 50));
    EXPECT_EQ (dialog.getTabMark (false), nullptr);   // before its tab: skipped
    EXPECT_EQ (dialog.getTabMark (true), nullptr);    // before its tab as well
    ASSERT_NE (dialog.getTabButton (1), nullptr);

    xml = section ({}, "<Widget name=\"tabCabs\" bounds=\"220,-43,320,50\" " + tab + "/>"
                       "<Widget name=\"tabCabsTM\" bounds=\"268,10,20,12\" text=\"TM\"/>");
    dialog.buildFromSkin (xml.get());
    ASSERT_NE (dialog.getTabMark (false), nullptr);
    EXPECT_EQ (dialog.getTabMark (false)->getParentComponent(), dialog.getTabButton (1));
    EXPECT_EQ (dialog.getTabMark (false)->getBounds(), juce::Rectangle<int> (268, 10, 20, 12));
}

TEST_F (ManageDialogSkinTest, TheHelpButtonIsDrawnWithChildElementsAndAnImageWithout)
{
    K3TarqonManageDialog dialog;
    auto xml = section ({}, "<Widget name=\"btnHelp\" bounds=\"276,17,25,25\" toolTip=\"Help\">"
                            "<shape type=\"ellipse_line\" bounds=\"3.5,3.5,18,18\" lineThickness=\"2.25\" color=\"ffa6a6a6\"/>"
                            "<label text=\"?\" bounds=\"0,0,25,25\" fontSize=\"14\" color=\"ffa6a6a6\"/></Widget>");
    dialog.buildFromSkin (xml.get());
    ASSERT_NE (dialog.getHelpButton(), nullptr);
    EXPECT_FALSE (dialog.isHelpButtonDrawable());
    EXPECT_FALSE (dialog.getHelpButton()->getWantsKeyboardFocus());
    EXPECT_EQ (dialog.getHelpButton()->getBounds(), juce::Rectangle<int> (300, 107, 25, 25));

    xml = section ({}, "<Widget name=\"btnHelp\" positionX=\"276\" positionY=\"17\" imageNormal=\"svg/04-info.svg\""
                       " style=\"ImageRaw\" toolTip=\"Help\"/>");
    dialog.buildFromSkin (xml.get());
    ASSERT_NE (dialog.getHelpButton(), nullptr);
    EXPECT_TRUE (dialog.isHelpButtonDrawable());
    EXPECT_EQ (dialog.getHelpButton()->getPosition(), juce::Point<int> (300, 107));
}

//==============================================================================
TEST_F (ManageDialogTest, SnapshotsOfThePresetsCabsAndNamTabs)
{
    makeUnit (SimIdentity { 16, 33, 0, false, true });
    onUnit ([] (SimUnitState& s) {
        s.cabinets.write (SimCabinetStore::user1, 0, s.identity, SimCabinetStore::makeIr ("Crunch 4x12", 0x80, 1));
        s.cabinets.write (SimCabinetStore::user1, 1, s.identity, SimCabinetStore::makeIr ("Room Hyvona", 0xA0, 2));
        return s.nam.seedDemoModels (s.identity);
    });
    start();
    refreshNames (1024);
    refreshCabNames();
    ASSERT_TRUE (manager()->refreshNamModels());
    waitIdle();

    target().performFromMenu (1302);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 1024));
    const auto& v = dialog().getSkinValues();
    // A pending slot with its dot, and an empty one.
    dialog().setSlotStatus (cell (2), TarqonManageDialog::pending);
    cell (3)->setTexts (cell (3)->getItemRecord().number, "<EMPTY>");
    dialog().setSlotStatus (cell (3), TarqonManageDialog::unchanged);
    list().selectCell (-1, false, true, false);

    auto presets = testsupport::takeSnapshot (dialog(), "manage-dialog-presets");
    EXPECT_TRUE (presets.hasColourAt (5, 5, v.overlayColour));               // overlay
    EXPECT_TRUE (presets.hasColourAt (600, 100, v.titleBarColour));          // frame
    EXPECT_TRUE (presets.hasColourAt (24, 897, v.overlayColour));            // its rounded corner
    EXPECT_TRUE (presets.hasColourAt (30, 892, v.titleBarColour));
    EXPECT_TRUE (presets.hasColourAt (30, 60, v.titleBarColour));            // the selected tab
    EXPECT_TRUE (presets.hasColourAt (250, 60, juce::Colour (0xff202020)));  // another tab
    EXPECT_TRUE (presets.hasColourAt (25, 400, v.viewportColour));           // viewport beside the browser
    const auto pendingArea = dialog().getLocalArea (cell (2), cell (2)->getLocalBounds());
    EXPECT_GT (presets.countPixels (pendingArea.withWidth (v.columnWidthSpacer), v.pendingColour, 24), 10);  // the dot
    EXPECT_GT (presets.countPixels (pendingArea, v.pendingColour, 24), 20);                                  // and the number
    const auto emptyArea = dialog().getLocalArea (cell (3), cell (3)->getLocalBounds());
    EXPECT_GT (presets.countPixels (emptyArea, v.emptyNameColour, 24), 10);
    ASSERT_TRUE (dialog().requestClose());

    target().performFromMenu (1303);
    ASSERT_TRUE (openedOn (TarqonManageDialog::cabsTab, 2048));
    auto cabs = testsupport::takeSnapshot (dialog(), "manage-dialog-cabs");
    EXPECT_TRUE (cabs.hasColourAt (250, 60, v.titleBarColour));              // the cabs tab selected
    EXPECT_TRUE (cabs.hasColourAt (30, 60, juce::Colour (0xff202020)));
    ASSERT_TRUE (dialog().requestClose());

    target().performFromMenu (1315);
    ASSERT_TRUE (openedOn (TarqonManageDialog::namTab, 256));
    auto nam = testsupport::takeSnapshot (dialog(), "manage-dialog-nam");
    const auto* namTab = dialog().getTabButton (TarqonManageDialog::namTab);
    EXPECT_TRUE (nam.hasColourAt (namTab->getX() + 10, 60, v.titleBarColour));
    ASSERT_TRUE (dialog().requestClose());
}
} // namespace apptest::managedialogtest
