// Editing the memory manager's slots against the simulated unit: copy, cut
// and paste with their questions and refusals, drags inside the list (reads
// first, refusals before any read), exchange, clear, rename, revert, a read
// that fails, and the two preset operations; each edit ends with a save and
// a read-back of the unit's slots.

#include "ManageDialogFixture.h"

#include "base/ServiceRegistry.h"
#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "library/K3BlockLibraryManager.h"
#include "sim/SimCabinetStore.h"
#include "sim/SimNamStore.h"
#include "sim/SimulatedUnit.h"
#include "skin/K3ImageDepot.h"
#include "widgets/QVLProgressBar.h"

#include <algorithm>

namespace apptest::manageeditingtest
{
namespace
{
using managedialogtest::ManageDialogFixture;

constexpr uint8_t getUserCabFunction = 0x19;
constexpr uint8_t getPresetFunction = 0x03;
}

class ManageDialogEditingTest : public ManageDialogFixture
{
protected:
    void openPresets()
    {
        start();
        refreshNames();
        target().performFromMenu (1302);
        ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    }

    // The unit's first user cab bank holds a few named IRs.
    void openCabs()
    {
        makeUnit();
        onUnit ([] (SimUnitState& s) {
            for (int i = 0; i < 6; ++i)
                s.cabinets.write (SimCabinetStore::user1, i, s.identity,
                                  SimCabinetStore::makeIr ("Cab " + juce::String (i + 1), 0x80, (uint32_t) i + 1));
            return 0;
        });
        start();
        refreshCabNames();
        target().performFromMenu (1303);
        ASSERT_TRUE (openedOn (TarqonManageDialog::cabsTab, 1024));
    }

    // Stores the preset with both amps in its grid (an amp reset needs them).
    void withBothAmps (int preset)
    {
        ASSERT_TRUE (unit->changePreset (preset));
        for (uint16_t amp : { (uint16_t) 58, (uint16_t) 59 })
        {
            if (onUnit ([amp] (SimUnitState& s) { return s.findBlock (amp) != nullptr; }))
                continue;
            const int free = onUnit ([] (SimUnitState& s) {
                for (int c = 83; c >= 0; --c)
                    if (s.getEditBuffer().grid[(size_t) c].blockId == 0)
                        return c;
                return -1;
            });
            ASSERT_TRUE (unit->placeBlock (free, amp));
        }
        ASSERT_EQ (onUnit ([preset] (SimUnitState& s) { return s.storePreset (preset); }), 0);
    }

    juce::String nameOf (int slot) { return cell (slot)->getItemRecord().name; }
    bool isPending (int slot) { return cell (slot)->getNumberColour() == dialog().getSkinValues().pendingColour; }
    bool isSaved (int slot) { return cell (slot)->getNumberColour() == dialog().getSkinValues().savedColour; }

    juce::String unitPresetName (int slot)
    {
        return onUnit ([slot] (SimUnitState& s) { return s.getStoredPresetName (slot); }).trim();
    }
    juce::String unitCabName (int slot)
    {
        return onUnit ([slot] (SimUnitState& s) {
            std::vector<uint32_t> words;
            if (! s.cabinets.read (SimCabinetStore::user1, slot, s.identity, words))
                return juce::String ("<unreadable>");
            return SimCabinetStore::readName (words);
        });
    }
    std::vector<uint32_t> unitCab (int slot)
    {
        return onUnit ([slot] (SimUnitState& s) {
            std::vector<uint32_t> words;
            s.cabinets.read (SimCabinetStore::user1, slot, s.identity, words);
            return words;
        });
    }

    void select (std::initializer_list<int> slots)
    {
        list().selectCell (-1, false, false, false);
        for (auto slot : slots)
            list().selectCell (slot, true, false, false);
    }

    // Until no worker thread and no recorded operation is left.
    bool settled (int deadlineMs = 120000)
    {
        return testsupport::pumpUntil ([&] {
            return ! dialog().hasWorkerThread() && ! dialog().getCurrentList()->pendingOperation;
        }, deadlineMs);
    }
    // The same while the program's clock runs, so that a read the unit
    // never answers times out.
    bool settledWithTimeOuts()
    {
        return pollUntil ([&] {
            return ! dialog().hasWorkerThread() && ! dialog().getCurrentList()->pendingOperation;
        }, 120000);
    }

    // Saves without the question and waits for the thread to end.
    void saveAll()
    {
        settings()->promptManagerSave = false;
        dialog().confirmAndSave();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().hasWorkerThread(); }, 240000));
        EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);
    }

    // A drag of the selected cells onto the target as the list reports it.
    void dragSelectedOnto (int target, int operation)
    {
        ASSERT_TRUE (list().beginDrag());
        list().itemDroppedOnCell (cell (target), list().getFirstSelectedCell(), operation, 0);
    }

    int readsOf (uint8_t function) { return unit->countReceived (function); }

    juce::String text (int key)
    {
        juce::String t;
        app->get().getTextStore()->getText (key, t);
        return t;
    }

    int shownWith (const juce::String& wanted)
    {
        int n = 0;
        for (const auto& s : prompts.getShown())
            if (s.text == wanted)
                ++n;
        return n;
    }
};

//==============================================================================
TEST_F (ManageDialogEditingTest, OneCopyPastedOntoThreeSelectedPresetsAsksAndTheSaveWritesThem)
{
    openPresets();
    const auto source = unitPresetName (2);
    select ({ 2 });
    unit->clearLog();
    ASSERT_TRUE (dialog().keyPressed (juce::KeyPress ('c', juce::ModifierKeys::ctrlModifier, 0)));
    ASSERT_TRUE (settled());
    EXPECT_EQ (readsOf (getPresetFunction), 1);   // the content read from the unit first
    EXPECT_EQ (dialog().getCurrentList()->clipboard.size(), 1);

    select ({ 20, 21, 22 });
    prompts.clearShown();
    prompts.answerOkCancel (true);
    ASSERT_TRUE (dialog().keyPressed (juce::KeyPress ('v', juce::ModifierKeys::ctrlModifier, 0)));
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::okCancel);
    EXPECT_EQ (prompts.getShown()[0].text, text (TextKeys::PROMPT_MANAGER_PASTE_ONE_TO_MANY));
    for (int slot : { 20, 21, 22 })
    {
        EXPECT_EQ (nameOf (slot), source);
        EXPECT_TRUE (isPending (slot));
    }

    saveAll();
    for (int slot : { 20, 21, 22 })
    {
        SCOPED_TRACE (slot);
        EXPECT_TRUE (isSaved (slot));
        EXPECT_EQ (unitPresetName (slot), source);
    }
}

TEST_F (ManageDialogEditingTest, PastesThatDoNotFitOrDoNotMatchTheSelectionAreRefused)
{
    openPresets();
    const int count = dialog().getCurrentList()->getSlotCount();
    ASSERT_EQ (count, 512);
    select ({ 0, 1, 2, 3, 4 });
    dialog().copySelected (true);
    ASSERT_TRUE (settled());
    ASSERT_EQ (dialog().getCurrentList()->clipboard.size(), 5);

    // Five copies at four slots from the end: text 63, nothing changes.
    prompts.clearShown();
    select ({ count - 4 });
    dialog().pasteClipboard();
    EXPECT_EQ (shownWith (text (TextKeys::PROMPT_MANAGER_WARN_CLIPBOARD_TOO_FEW_TARGETS)), 1);
    EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);

    // Five slots from the end: they fill the last five.
    select ({ count - 5 });
    dialog().pasteClipboard();
    for (int j = 0; j < 5; ++j)
    {
        EXPECT_EQ (nameOf (count - 5 + j), unitPresetName (j));
        EXPECT_TRUE (isPending (count - 5 + j));
    }

    // Two copies onto two selected cells: text 64.
    select ({ 7, 8 });
    dialog().copySelected (true);
    ASSERT_TRUE (settled());
    select ({ 30, 31 });
    prompts.clearShown();
    dialog().pasteClipboard();
    EXPECT_EQ (shownWith (text (TextKeys::PROMPT_MANAGER_WARN_PASTE_SEL_COUNT)), 1);
    EXPECT_FALSE (isPending (30));

    saveAll();
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ (unitPresetName (count - 5 + j), unitPresetName (j));
}

TEST_F (ManageDialogEditingTest, CutThenPasteElsewhereMovesTheContent)
{
    openPresets();
    const auto a = unitPresetName (40), b = unitPresetName (41);
    select ({ 40, 41 });
    ASSERT_TRUE (dialog().keyPressed (juce::KeyPress ('x', juce::ModifierKeys::ctrlModifier, 0)));
    ASSERT_TRUE (settled());
    for (int slot : { 40, 41 })
    {
        EXPECT_EQ (nameOf (slot), "<EMPTY>");
        EXPECT_TRUE (isPending (slot));
    }
    select ({ 60 });
    ASSERT_TRUE (dialog().keyPressed (juce::KeyPress ('v', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (nameOf (60), a);
    EXPECT_EQ (nameOf (61), b);
    // The cut slots stay empty and pending until saved.
    EXPECT_TRUE (isPending (40));
    EXPECT_EQ (nameOf (40), "<EMPTY>");

    saveAll();
    EXPECT_EQ (unitPresetName (60), a);
    EXPECT_EQ (unitPresetName (61), b);
    EXPECT_NE (unitPresetName (40), a);
    EXPECT_NE (unitPresetName (41), b);
}

TEST_F (ManageDialogEditingTest, ADragMoveReadsItsCellsFirstAndLandsThem)
{
    openPresets();
    const auto names = juce::StringArray { unitPresetName (70), unitPresetName (71), unitPresetName (72) };
    select ({ 70, 71, 72 });
    unit->clearLog();
    // A plain drag is operation 0: the list's event 4, a drop move.
    dragSelectedOnto (100, 0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().hasWorkerThread() || isPending (100); }));
    ASSERT_TRUE (settled());
    EXPECT_EQ (readsOf (getPresetFunction), 6);   // three sources and three targets
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (nameOf (100 + i), names[i]);
        EXPECT_TRUE (isPending (100 + i));
        EXPECT_EQ (nameOf (70 + i), "<EMPTY>");
    }
    EXPECT_EQ (list().getNumSelectedCells(), 0);

    saveAll();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (unitPresetName (100 + i), names[i]);
}

// While a cell is dragged the pointer shows what the drop will do: a plain
// drag exchanges, Shift copies and Ctrl moves, over a taken slot and over a
// free one alike; the drag's end gives the cell its normal pointer back.
TEST_F (ManageDialogEditingTest, TheDragCursorTellsExchangeCopyOrMove)
{
    openCabs();
    ASSERT_FALSE (HasFatalFailure());
    auto* services = ServiceRegistry::getInstance();
    auto* depot = services != nullptr ? services->getImageDepot() : nullptr;
    ASSERT_NE (depot, nullptr);
    constexpr int source = 1, taken = 4, free = 12;
    ASSERT_TRUE (nameOf (taken).isNotEmpty());
    // The unit holds IRs in its first six user slots only.
    ASSERT_EQ (nameOf (free), "<EMPTY>");

    struct Case
    {
        const char* what;
        juce::ModifierKeys keys;
        int target;
        ImageDepot::Cursor cursor;
    };
    const Case cases[] = {
        { "plain, over a taken slot", {}, taken, ImageDepot::Cursor::swap },
        { "plain, over a free slot", {}, free, ImageDepot::Cursor::swap },
        { "Shift, over a taken slot", juce::ModifierKeys::shiftModifier, taken, ImageDepot::Cursor::copy },
        { "Shift, over a free slot", juce::ModifierKeys::shiftModifier, free, ImageDepot::Cursor::copy },
        { "Ctrl, over a taken slot", juce::ModifierKeys::ctrlModifier, taken, ImageDepot::Cursor::move },
        { "Ctrl, over a free slot", juce::ModifierKeys::ctrlModifier, free, ImageDepot::Cursor::move },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* expected = depot->getCursor (c.cursor);
        ASSERT_NE (expected, nullptr);
        auto& from = *cell (source);
        auto& to = *cell (c.target);
        const auto start = from.getLocalBounds().toFloat().getCentre();
        const auto end = from.getLocalPoint (&to, to.getLocalBounds().toFloat().getCentre());
        input->moveTo (from, start);
        input->press (from, start);
        for (int i = 1; i <= 6; ++i)
            input->moveTo (from, start + (end - start) * ((float) i / 6.0f), c.keys);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return from.getMouseCursor() == *expected; }, 5000))
            << "not the cursor of the drop";
        // Back onto the cell itself, where a drop does nothing.
        for (int i = 5; i >= 0; --i)
            input->moveTo (from, start + (end - start) * ((float) i / 6.0f), c.keys);
        input->release (from, start);
        EXPECT_TRUE (from.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NormalCursor));
        ASSERT_TRUE (settled());
    }
    // Nothing was dropped.
    EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);
}

// F2 renames only with exactly one slot selected; with none or several the
// key is left to others.
TEST_F (ManageDialogEditingTest, F2IsTakenOnlyWithExactlyOneSlotSelected)
{
    openCabs();
    ASSERT_FALSE (HasFatalFailure());
    struct Case
    {
        const char* what;
        std::vector<int> slots;
        bool taken;
    };
    for (const auto& c : { Case { "none", {}, false }, Case { "two", { 1, 2 }, false }, Case { "one", { 2 }, true } })
    {
        SCOPED_TRACE (c.what);
        list().selectCell (-1, false, false, false);
        for (auto slot : c.slots)
            list().selectCell (slot, true, false, false);
        EXPECT_EQ (dialog().keyPressed (juce::KeyPress (juce::KeyPress::F2Key)), c.taken);
        ASSERT_TRUE (settled());
        EXPECT_EQ (cell (2)->isEditorOpen(), c.taken);
    }
    cell (2)->getEditorLabel().hideEditor (true);
}

// After the Save button and after the scratchpad menu (from its button or
// its arrow) the memory list has the keyboard focus again, so that Return
// does not save a second time.
TEST_F (ManageDialogEditingTest, SaveAndTheScratchpadMenuGiveTheFocusBackToTheList)
{
    openCabs();
    ASSERT_FALSE (HasFatalFailure());
    struct Case
    {
        const char* what;
        juce::Component* control;
    };
    const Case cases[] = {
        { "btnSave", dialog().getSaveButton() },
        { "cab_scratchpad", dialog().getScratchpadButton() },
        { "cab_arrowScratchpad", dialog().getScratchpadArrow() },
    };
    const juce::String nothingToSave ("Nothing to save.");
    list().selectCell (-1, false, false, false);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_NE (c.control, nullptr);
        ASSERT_TRUE (c.control->isShowing());
        prompts.clearShown();
        // The menu is left without a choice.
        input->click (*c.control, c.control->getLocalBounds().toFloat().getCentre());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return list().hasKeyboardFocus (true); }, 5000))
            << "the focus is on " << (juce::Component::getCurrentlyFocusedComponent() != nullptr
                                          ? juce::Component::getCurrentlyFocusedComponent()->getName()
                                          : juce::String ("nothing"));
        const int shown = prompts.getShownTexts().size();
        EXPECT_EQ (prompts.getShownTexts().contains (nothingToSave), c.control == dialog().getSaveButton());
        input->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (prompts.getShownTexts().size(), shown) << prompts.getShownTexts().joinIntoString (" | ");
    }
}

TEST_F (ManageDialogEditingTest, DropRefusalsComeBeforeAnyRead)
{
    openPresets();
    const int count = dialog().getCurrentList()->getSlotCount();

    struct Case
    {
        const char* what;
        std::vector<int> sources;
        int target, operation, textKey;   // textKey -1: no refusal, nothing recorded
    };
    const Case cases[] = {
        { "onto itself", { 5, 6, 7 }, 5, 0, -1 },
        { "past the end", { 5, 6, 7 }, count - 2, 0, TextKeys::PROMPT_MANAGER_WARN_TOO_FEW_TARGETS },
        { "exchange overlapping", { 5, 6, 7 }, 6, 3, TextKeys::PROMPT_MANAGER_WARN_TARGET_OVERLAPS },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        list().selectCell (-1, false, false, false);
        for (auto s : c.sources)
            list().selectCell (s, true, false, false);
        unit->clearLog();
        prompts.clearShown();
        dragSelectedOnto (c.target, c.operation);
        if (c.textKey >= 0)
        {
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return shownWith (text (c.textKey)) == 1; }));
            EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::messageAsync);
        }
        else
        {
            testsupport::pumpPending();
            testsupport::pumpPending();
            EXPECT_TRUE (prompts.getShown().empty());
        }
        EXPECT_FALSE (dialog().hasWorkerThread());
        EXPECT_EQ (readsOf (getPresetFunction), 0);
        EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);
    }

    // A target that cannot be queried: text 59.
    SLC_ITEM record;
    cell (31)->getItem (record);
    record.reservedFlag = false;
    cell (31)->setItem (&record);
    select ({ 5, 6 });
    prompts.clearShown();
    dragSelectedOnto (30, 0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return shownWith (text (TextKeys::PROMPT_MANAGER_WARN_TARGET_CANT_DRAGDROP)) == 1;
    }));

    // The same cells as a drop copy (Shift) are allowed.
    select ({ 5, 6, 7 });
    prompts.clearShown();
    dragSelectedOnto (6, 2);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return isPending (8); }, 60000));
    ASSERT_TRUE (settled());
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (ManageDialogEditingTest, AnExchangeSwapsNamesAndKeepsTheNumbers)
{
    openPresets();
    const auto a = unitPresetName (3), b = unitPresetName (9);
    const auto numberA = cell (3)->getItemRecord().number, numberB = cell (9)->getItemRecord().number;
    select ({ 3 });
    dragSelectedOnto (9, 3);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return isPending (9); }, 60000));
    ASSERT_TRUE (settled());
    EXPECT_EQ (nameOf (3), b);
    EXPECT_EQ (nameOf (9), a);
    EXPECT_EQ (cell (3)->getItemRecord().number, numberA);
    EXPECT_EQ (cell (9)->getItemRecord().number, numberB);
    saveAll();
    EXPECT_EQ (unitPresetName (3), b);
    EXPECT_EQ (unitPresetName (9), a);
}

TEST_F (ManageDialogEditingTest, ElevenSourcesAskFirstTenDoNot)
{
    openPresets();
    ASSERT_TRUE (settings()->promptManagerWaitTime);
    const auto question = text (TextKeys::PROMPT_MANAGER_WARN_WAIT_TIME);

    list().selectCell (-1, false, false, false);
    for (int i = 0; i < 10; ++i)
        list().selectCell (i, true, false, false);
    prompts.clearShown();
    dialog().copySelected (true);
    EXPECT_EQ (shownWith (question), 0);
    ASSERT_TRUE (settled());

    list().selectCell (10, true, false, false);
    prompts.clearShown();
    prompts.answerOkCancel (false);
    unit->clearLog();
    dialog().copySelected (true);
    EXPECT_EQ (shownWith (question), 1);
    EXPECT_FALSE (dialog().hasWorkerThread());   // Cancel ends it before any read
    EXPECT_EQ (readsOf (getPresetFunction), 0);
}

TEST_F (ManageDialogEditingTest, RevertSelectedAndCtrlShiftZAskingOnce)
{
    openPresets();
    const auto original = unitPresetName (12);
    select ({ 12, 13 });
    ASSERT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (nameOf (12), "<EMPTY>");
    EXPECT_TRUE (isPending (13));

    // "Revert Selected to Saved" from the context menu.
    select ({ 12 });
    dialog().performListMenuCommand (2109);
    EXPECT_EQ (nameOf (12), original);
    EXPECT_FALSE (isPending (12));
    EXPECT_TRUE (isPending (13));

    // Ctrl+Shift+Z asks once, then reverts every slot.
    prompts.clearShown();
    prompts.answerOkCancel (true);
    ASSERT_TRUE (dialog().keyPressed (juce::KeyPress ('z', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier
                                                                               | juce::ModifierKeys::shiftModifier), 0)));
    EXPECT_EQ (prompts.getShown().size(), 1u);
    EXPECT_FALSE (isPending (13));
    EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);

    // Without changes: nothing asked.
    prompts.clearShown();
    ASSERT_TRUE (dialog().keyPressed (juce::KeyPress ('z', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier
                                                                               | juce::ModifierKeys::shiftModifier), 0)));
    EXPECT_TRUE (prompts.getShown().empty());
}

//==============================================================================
// Cabs.

TEST_F (ManageDialogEditingTest, CabsCopyPasteClearAndTheSaveWritesTheUnitsSlots)
{
    openCabs();
    const auto cab1 = unitCab (1);
    select ({ 1 });
    dialog().copySelected (true);
    ASSERT_TRUE (settled());
    select ({ 10 });
    dialog().pasteClipboard();
    EXPECT_EQ (nameOf (10), "Cab 2");

    // Clear skips an empty cab slot and clears the others.
    select ({ 4, 20 });
    ASSERT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey)));
    EXPECT_TRUE (isPending (4));
    EXPECT_FALSE (isPending (20));
    int32_t flags = -1;
    ASSERT_TRUE (dialog().getCurrentList()->getFlags (20, flags));
    EXPECT_EQ (flags, 0);

    saveAll();
    EXPECT_EQ (unitCab (10), cab1);
    // The cleared slot is empty on the unit: every word erased.
    const auto cleared = unitCab (4);
    ASSERT_FALSE (cleared.empty());
    EXPECT_TRUE (std::all_of (cleared.begin(), cleared.end(), [] (uint32_t w) { return w == 0xffffffffu; }));
}

TEST_F (ManageDialogEditingTest, F2OnACabReadsItsIrFirstAndTheSaveWritesTheNewNameIntoIt)
{
    openCabs();
    select ({ 2 });
    unit->clearLog();
    ASSERT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::F2Key)));
    ASSERT_TRUE (cell (2)->isEditorOpen());
    auto* editor = cell (2)->getEditorLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ("Renamed Cab", false);
    cell (2)->getEditorLabel().hideEditor (false);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return isPending (2); }));
    // A rename records only reads (it stays recorded); its IR comes first.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().hasWorkerThread(); }, 120000));
    EXPECT_EQ (readsOf (getUserCabFunction), 1);
    EXPECT_TRUE (dialog().getCurrentList()->hasData (2));

    saveAll();
    EXPECT_EQ (unitCabName (2).trim(), "Renamed Cab");
    // The IR itself is the one read: its samples after the header unchanged.
    const auto original = SimCabinetStore::makeIr ("Cab 3", 0x80, 3);
    const auto stored = unitCab (2);
    ASSERT_EQ (stored.size(), original.size());
    EXPECT_TRUE (std::equal (stored.begin() + SimCabinetStore::headerWords, stored.end(),
                             original.begin() + SimCabinetStore::headerWords));

    // An empty slot: text 66, no editor.
    select ({ 30 });
    prompts.clearShown();
    EXPECT_FALSE (dialog().renameSelected());
    EXPECT_EQ (shownWith (text (TextKeys::PROMPT_MANAGER_WARN_CAB_RENAME)), 1);
    EXPECT_FALSE (cell (30)->isEditorOpen());
}

TEST_F (ManageDialogEditingTest, AuditionToScratchpadReadsTheCabAndWritesItToTheScratchpad)
{
    openCabs();
    dialog().setAuditionScratchpad (2);

    // Two selected cells: nothing.
    select ({ 0, 1 });
    unit->clearLog();
    dialog().auditionSelected();
    EXPECT_FALSE (dialog().hasWorkerThread());
    EXPECT_EQ (readsOf (getUserCabFunction), 0);

    select ({ 3 });
    dialog().performListMenuCommand (2538);
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return ! dialog().hasWorkerThread() && manager()->isIdle()
               && onUnit ([] (SimUnitState& s) {
                      std::vector<uint32_t> words;
                      return s.cabinets.read (SimCabinetStore::scratchpad, 2, s.identity, words)
                             && SimCabinetStore::readName (words).trim() == "Cab 4";
                  });
    }, 120000));
    EXPECT_EQ (readsOf (getUserCabFunction), 1);
    // The slot itself is not changed.
    EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);
}

TEST_F (ManageDialogEditingTest, ARenameOfAnEmptyNamSlotShowsTheCabText)
{
    start();
    target().performFromMenu (1315);
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return dialog().isVisible() && dialog().getCurrentTab() == TarqonManageDialog::namTab
               && list().getNumCells() > 0 && list().isEnabled();
    }, 120000));
    int empty = -1;
    for (int i = 0; i < list().getNumCells() && empty < 0; ++i)
        if (nameOf (i) == "<EMPTY>")
            empty = i;
    ASSERT_GE (empty, 0);
    select ({ empty });
    prompts.clearShown();
    EXPECT_FALSE (dialog().renameSelected());
    EXPECT_EQ (shownWith (text (TextKeys::PROMPT_MANAGER_WARN_CAB_RENAME)), 1);
}

// The empty slot's name cannot be given to a NAM model: the editor refuses
// it, nothing is pending, and the model stays on the unit.
TEST_F (ManageDialogEditingTest, TheEmptySlotNameIsRefusedForANamModel)
{
    makeUnit();
    ASSERT_TRUE (onUnit ([] (SimUnitState& s) { return s.nam.seedDemoModels (s.identity); }));
    start();
    ASSERT_TRUE (manager()->refreshNamModels());
    waitIdle();
    target().performFromMenu (1315);
    ASSERT_TRUE (openedOn (TarqonManageDialog::namTab, 128));
    const auto modelName = nameOf (0);
    ASSERT_NE (modelName, "<EMPTY>");
    const auto stored = [] (SimUnitState& s) {
        std::vector<uint32_t> words;
        return s.nam.read (0, 0, s.identity, words) ? SimNamStore::infoOf (words) : std::vector<uint8_t> {};
    };
    const auto before = onUnit (stored);
    ASSERT_FALSE (before.empty());

    select ({ 0 });
    ASSERT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::F2Key)));
    ASSERT_TRUE (cell (0)->isEditorOpen());
    auto* editor = cell (0)->getEditorLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    prompts.clearShown();
    editor->setText ("<EMPTY>", false);
    cell (0)->getEditorLabel().hideEditor (false);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return shownWith ("This name is reserved.\nPlease enter a different name.") == 1; }));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().hasWorkerThread(); }, 120000));
    EXPECT_EQ (nameOf (0), modelName);
    EXPECT_FALSE (isPending (0));
    EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);

    // Save has nothing to write; the unit keeps the model.
    prompts.clearShown();
    dialog().confirmAndSave();
    EXPECT_FALSE (dialog().hasWorkerThread());
    EXPECT_EQ (shownWith (text (TextKeys::PROMPT_MANAGER_NOTHING_TO_SAVE)), 1);
    EXPECT_EQ (onUnit (stored), before);
}

//==============================================================================
// A read that fails ends the edit with every item as it was.
TEST_F (ManageDialogEditingTest, AMoveWhoseReadFailsChangesNothingAndSaysWhichSlots)
{
    openCabs();
    const auto before0 = unitCab (0), before1 = unitCab (1);
    select ({ 0, 1 });
    unit->clearLog();
    // The second read of a cab is answered with a status only.
    unit->setForcedStatusOnNth (getUserCabFunction, 2, 5);
    dragSelectedOnto (40, 0);
    // The move's worker may read both cabs and end before a check of its
    // thread comes round: the second read reaching the unit is what counts.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (getUserCabFunction) >= 2; }));
    ASSERT_TRUE (settledWithTimeOuts());
    unit->setForcedStatusOnNth (getUserCabFunction, 0, -1);

    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        for (const auto& s : prompts.getShown())
            if (s.text.startsWith ("The following slots could not be read from the unit:"))
                return s.text.contains (cell (1)->getItemRecord().number.trim());
        return false;
    }));
    EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);
    EXPECT_EQ (nameOf (0), "Cab 1");
    EXPECT_EQ (nameOf (1), "Cab 2");
    EXPECT_EQ (nameOf (40), "<EMPTY>");
    EXPECT_FALSE (isPending (0));
    EXPECT_FALSE (isPending (40));

    // Nothing to save; the unit keeps both.
    prompts.clearShown();
    dialog().confirmAndSave();
    EXPECT_FALSE (dialog().hasWorkerThread());
    EXPECT_EQ (unitCab (0), before0);
    EXPECT_EQ (unitCab (1), before1);
}

// The slot commands' keys need a selection, the paste a clipboard: without
// them the keys are not taken and change nothing.
TEST_F (ManageDialogEditingTest, SlotKeysWithoutASelectionOrAClipboardAreNotTaken)
{
    openPresets();
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    select ({ 3 });
    ASSERT_TRUE (dialog().keyPressed (juce::KeyPress ('c', ctrl, 0)));
    ASSERT_TRUE (settled());
    ASSERT_EQ (dialog().getCurrentList()->clipboard.size(), 1);

    list().selectCell (-1, false, false, false);
    ASSERT_EQ (list().getNumSelectedCells(), 0);
    prompts.clearShown();
    unit->clearLog();
    struct Case
    {
        const char* name;
        juce::KeyPress key;
    };
    const Case cases[] = {
        { "Ctrl+C", juce::KeyPress ('c', ctrl, 0) },
        { "Ctrl+X", juce::KeyPress ('X', ctrl, 0) },
        { "Ctrl+E", juce::KeyPress ('e', ctrl, 0) },
        { "Delete", juce::KeyPress (juce::KeyPress::deleteKey) },
        { "Backspace", juce::KeyPress (juce::KeyPress::backspaceKey) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (dialog().keyPressed (c.key));
        EXPECT_FALSE (dialog().hasWorkerThread());
    }
    // The copy is still there; nothing was asked, read or changed.
    EXPECT_EQ (dialog().getCurrentList()->clipboard.size(), 1);
    EXPECT_TRUE (prompts.getShown().empty()) << prompts.getShownTexts().joinIntoString ("|");
    EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);
    EXPECT_EQ (readsOf (getPresetFunction), 0);

    // An empty clipboard: Ctrl+V is not taken and says nothing.
    dialog().getCurrentList()->clipboard.clear();
    select ({ 4 });
    EXPECT_FALSE (dialog().keyPressed (juce::KeyPress ('v', ctrl, 0)));
    EXPECT_TRUE (prompts.getShown().empty()) << prompts.getShownTexts().joinIntoString ("|");
    EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);
}

//==============================================================================
TEST_F (ManageDialogEditingTest, TheTwoPresetOperationsRefuseWithChangesAndOtherwiseRun)
{
    openPresets();
    select ({ 50 });
    dialog().clearSelected();
    prompts.clearShown();
    dialog().saveAllBlocksToLibrary();
    dialog().resetAmpBlocks (0);
    ASSERT_EQ (prompts.getShown().size(), 2u);
    EXPECT_EQ (prompts.getShown()[0].icon, UserPrompts::Icon::info);
    EXPECT_EQ (prompts.getShown()[0].title, "Tarqon-Edit III");
    EXPECT_TRUE (prompts.getShown()[0].text.startsWith ("The operation can not be run."));
    EXPECT_TRUE (prompts.getShown()[1].text.startsWith ("The \"Resets Amp Blocks\" operation can not be run."));
    EXPECT_FALSE (dialog().hasWorkerThread());
    dialog().revertToSaved (true, false);

    // Firmware 33 can soft-reset: operation 8, the presets marked saved.
    for (int preset : { 1, 2 })
        withBothAmps (preset);
    select ({ 1, 2 });
    dialog().resetAmpBlocks (0);
    ASSERT_TRUE (dialog().hasWorkerThread());
    EXPECT_EQ (dialog().getWorkerThread()->getOperation(), TarqonManageThread::softResetAmps);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().hasWorkerThread(); }, 240000));
    EXPECT_TRUE (isSaved (1));
    EXPECT_TRUE (isSaved (2));
    EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);

    // Save All Blocks to Library: operation 9.
    select ({ 3 });
    dialog().saveAllBlocksToLibrary();
    ASSERT_TRUE (dialog().hasWorkerThread());
    EXPECT_EQ (dialog().getWorkerThread()->getOperation(), TarqonManageThread::exportPresetBlocks);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().hasWorkerThread(); }, 240000));
    EXPECT_TRUE (isSaved (3));
}

TEST_F (ManageDialogEditingTest, ResetAmpBlocksRunsTheChannelUpdateBeforeFirmware2806)
{
    makeUnit (SimIdentity { 16, 28, 5, false, false });
    start();
    refreshNames();
    target().performFromMenu (1302);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    select ({ 1 });
    dialog().resetAmpBlocks (0);
    ASSERT_TRUE (dialog().hasWorkerThread());
    EXPECT_EQ (dialog().getWorkerThread()->getOperation(), TarqonManageThread::updateAmpChannels);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().hasWorkerThread(); }, 240000));
}

TEST_F (ManageDialogEditingTest, ResetAmpBlocksSoftResetsFromFirmware2806)
{
    makeUnit (SimIdentity { 16, 28, 6, false, false });
    start();
    refreshNames();
    target().performFromMenu (1302);
    ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    select ({ 1 });
    dialog().resetAmpBlocks (0);
    ASSERT_TRUE (dialog().hasWorkerThread());
    EXPECT_EQ (dialog().getWorkerThread()->getOperation(), TarqonManageThread::softResetAmps);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().hasWorkerThread(); }, 240000));
}

// A preset operation whose jobs fail leaves no hidden change behind: the
// presets are named with the reason, nothing is pending or marked saved,
// Save has nothing to write and does not touch the unit's current preset,
// and the operation runs again once the fault is gone.
TEST_F (ManageDialogEditingTest, FailedPresetOperationsNameTheirPresetsAndLeaveNothingPending)
{
    constexpr uint32_t blockInfoCommand = 1, changePresetCommand = 39;
    openPresets();
    for (int preset : { 1, 2 })
        withBothAmps (preset);
    const auto libraryFolder = settings()->blocksDefsDir;
    const auto blocker = root().getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    const auto unwritable = blocker.getChildFile ("Blocks").getFullPathName();

    struct Case
    {
        const char* name;
        std::function<void (bool on)> fault;
        std::function<void()> run;
        juce::String message;
        juce::String reason;
        int first;   // the two presets: first and the next
    };
    const Case cases[] = {
        { "Reset Amp Blocks, the unit refusing the amps' block reads",
          [&] (bool on) { unit->setForcedCommandStatus (blockInfoCommand, on ? 2 : -1); },
          [&] { dialog().resetAmpBlocks (0); },
          "The amp blocks of the following presets could not be reset; they were not stored:", {}, 1 },
        { "Save All Blocks to Library, the library folder unwritable",
          [&] (bool on) { settings()->blocksDefsDir = on ? unwritable : libraryFolder; },
          [&] { dialog().saveAllBlocksToLibrary(); },
          "The blocks of the following presets were not saved to the block library:",
          "The block files could not be written to the library folder " + unwritable + ".", 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int a = c.first, b = c.first + 1;
        c.fault (true);
        select ({ a, b });
        prompts.clearShown();
        c.run();
        ASSERT_TRUE (dialog().hasWorkerThread());
        ASSERT_TRUE (settled (240000));
        c.fault (false);

        juce::String shown;
        for (const auto& p : prompts.getShown())
            if (p.text.startsWith (c.message))
                shown = p.text;
        EXPECT_TRUE (shown.contains (cell (a)->getItemRecord().number.trim())) << shown;
        EXPECT_TRUE (shown.contains (cell (b)->getItemRecord().number.trim())) << shown;
        if (c.reason.isNotEmpty())
        {
            EXPECT_TRUE (shown.endsWith ("\n\n" + c.reason)) << shown;
        }
        EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);
        for (int preset : { a, b })
        {
            EXPECT_FALSE (isSaved (preset));
            EXPECT_FALSE (isPending (preset));
        }

        // Nothing to save, and the unit's current preset stays.
        unit->clearLog();
        prompts.clearShown();
        dialog().confirmAndSave();
        EXPECT_FALSE (dialog().hasWorkerThread());
        ASSERT_EQ (prompts.getShown().size(), 1u);
        EXPECT_EQ (prompts.getShown()[0].text, text (TextKeys::PROMPT_MANAGER_NOTHING_TO_SAVE));
        EXPECT_EQ (unit->countEnvelopeRequests (changePresetCommand), 0);

        // Not refused: the same operation now completes (once the library
        // has read its folder again).
        waitIdle (120000);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! app->get().getBlockLibrary()->isLoading(); }, 60000));
        select ({ a, b });
        prompts.clearShown();
        c.run();
        ASSERT_TRUE (dialog().hasWorkerThread());
        ASSERT_TRUE (settled (240000));
        EXPECT_TRUE (prompts.getShown().empty()) << prompts.getShownTexts().joinIntoString ("|");
        EXPECT_TRUE (isSaved (a));
        EXPECT_TRUE (isSaved (b));
        EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);
    }
}
}
