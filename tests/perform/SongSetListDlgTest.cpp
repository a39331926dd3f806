// The songs and set lists dialog on the application connected to the
// simulated unit, through the real transport and engine, with the main
// window's ticks driving it: opening from the Tools command and the strip
// (and the firmware gate), the refresh of its cache from the unit, the drops
// on the set-list table, the menus, the search, the jobs and the audition of
// a section, and its look.

#include "../app/ConnectedUnitFixture.h"
#include "../app/ConnectionGateWalk.h"

#include "app/MainContentComponent.h"
#include "grid/ControlUnitContent.h"
#include "perform/SongSetListDlg.h"
#include "sim/SimFrame.h"
#include "sim/SimSongParameters.h"
#include "support/LogCapture.h"
#include "support/QuitRegisterRows.h"
#include "support/Snapshot.h"
#include "support/UnitEnvelopes.h"
#include "support/UnitJobStarters.h"
#include "support/WidgetWindow.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLProgressBar.h"

#include <cstring>
#include <atomic>
#include <thread>
#include <optional>
#include <memory>
#include <set>

namespace apptest::songsetlistdlgtest
{
namespace
{
juce::String songNameOf (int song)
{
    if (song == 3)
        return "Blue Moon";
    if (song == 40)
        return "Deep Blue";
    return juce::String::formatted ("Tune %d", song + 1);
}

// What a test sees of a menu: its items with their enablement, submenus
// entered, and its section headers.
struct MenuLine
{
    int id;
    juce::String text;
    bool enabled;
    bool header;
};

void collectMenu (const juce::PopupMenu& menu, std::vector<MenuLine>& out)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu != nullptr)
            collectMenu (*item.subMenu, out);
        else
            out.push_back ({ item.itemID, item.text, item.isEnabled, item.isSectionHeader });
    }
}

const MenuLine* findLine (const std::vector<MenuLine>& lines, const juce::String& text)
{
    for (const auto& line : lines)
        if (line.text == text)
            return &line;
    return nullptr;
}

bool isSongMapRead (const SimEnvelope& e)
{
    return e.firstArg == 1 && (e.command == 26 || e.command == 27)
           && (SimSongParameters::handles (1, (int) e.secondArg) || e.secondArg == 105);
}

class SongSetListDlgTest : public ConnectedUnitFixture
{
protected:
    SongSetListDlg& dialog() { return *window().getContent()->getSongSetListDlg(); }

    void connectWithSongs (SimIdentity identity = {})
    {
        makeUnit (identity);
        onUnit ([] (SimUnitState& s) {
            uint16_t w = 0;
            for (int song = 0; song < songCount; ++song)
                SimSongParameters::putName (s, songNameParameter (song), songNameOf (song));
            for (int slot = 0; slot < setListSlotCount; ++slot)
                SimSongParameters::set (s, setListSlotParameter (0, slot), 9, (float) (slot + 1), w);
            for (int list = 0; list < setListCount; ++list)
                SimSongParameters::putName (s, setListNameParameter (list), juce::String::formatted ("Gig %d", list + 1));
            for (int section = 0; section < songSectionCount; ++section)
            {
                SimSongParameters::putName (s, sectionNameParameter (0, section), juce::String::formatted ("Part %d", section + 1));
                SimSongParameters::set (s, sectionPresetParameter (0, section), 9, (float) (section + 2), w);
                SimSongParameters::set (s, sectionScenePresetless (section), 9, 0.0f, w);
            }
            return 0;
        });
        connectIdle();
    }

    static int sectionScenePresetless (int section) { return sectionSceneParameter (0, section); }

    int word (int paramId)
    {
        return onUnit ([paramId] (SimUnitState& s) {
            uint16_t w = 0;
            SimSongParameters::read (s, paramId, w);
            return (int) w;
        });
    }

    void put (int paramId, int value)
    {
        onUnit ([paramId, value] (SimUnitState& s) {
            uint16_t w = 0;
            return SimSongParameters::set (s, paramId, 9, (float) value, w);
        });
    }

    std::vector<int> slots (int list = 0)
    {
        std::vector<int> out;
        for (int slot = 0; slot < setListSlotCount; ++slot)
            out.push_back (word (setListSlotParameter (list, slot)));
        return out;
    }

    std::vector<SimEnvelope> songMapReads()
    {
        return testsupport::envelopesReceived (*unit, isSongMapRead);
    }

    std::vector<SimEnvelope> slotWrites()
    {
        return testsupport::envelopesReceived (*unit, [] (const SimEnvelope& e) {
            return e.command == 9 && e.firstArg == 1 && e.secondArg >= 14488 && e.secondArg < 14616;
        });
    }

    int counterPolls()
    {
        return (int) testsupport::envelopesReceived (*unit, [] (const SimEnvelope& e) {
                   return e.command == 132 && e.firstArg == 1;
               }).size();
    }

    // Ticks of the main window with the program clock moving 200 ms each.
    void advanceTicks (int ticks)
    {
        for (int i = 0; i < ticks; ++i)
        {
            clock.advance (200);
            runTicks (1);
        }
    }

    // Until the dialog sends no more reads and the transport is empty, over
    // two rounds of eight ticks in each of which a refresh of the open
    // dialog ran. What ends a round is checked when it ends, so its ticks
    // need not take the program's own time.
    bool settle()
    {
        int stable = 0;
        for (int round = 0; round < 80; ++round)
        {
            const auto before = songMapReads().size();
            const auto stamp = dialog().lastRefresh;
            for (int i = 0; i < 8; ++i)
            {
                clock.advance (200);
                const int target = window().getNumTicksRun() + 1;
                testsupport::pumpUntil ([&] { return window().getNumTicksRun() >= target; });
            }
            const bool refreshed = ! dialog().isVisible() || dialog().jobThread != nullptr || dialog().lastRefresh != stamp;
            if (songMapReads().size() == before && transport()->getNumQueuedRequests() == 0 && refreshed)
            {
                if (++stable >= 2)
                    return true;
            }
            else
            {
                stable = 0;
            }
        }
        return false;
    }

    void openSettled()
    {
        target().performFromMenu (2547);
        ASSERT_TRUE (dialog().isVisible());
        ASSERT_TRUE (settle());
    }
};
} // namespace

//==============================================================================
TEST_F (SongSetListDlgTest, OpensFromToolsAndTheStripWithTheUnitsSongsAndRefusesOldFirmware)
{
    connectWithSongs();
    unit->clearLog();
    target().performFromMenu (2547);
    ASSERT_TRUE (dialog().isVisible());
    ASSERT_TRUE (settle());
    EXPECT_EQ (dialog().getSongName (3).trim(), "Blue Moon");
    EXPECT_EQ (dialog().getSongName (127).trim(), "Tune 128");
    EXPECT_EQ (dialog().getSetListName (2).trim(), "Gig 3");
    EXPECT_EQ (dialog().getSlotValue (31), 32);
    EXPECT_EQ (dialog().getSetListTable()->getSetListModel().texts[4].trim(), "Tune 5");
    EXPECT_EQ (dialog().getCurrentSong(), 0);
    EXPECT_EQ (dialog().getSectionPreset (5), 7);

    // The strip lights its set-list button while the dialog shows.
    auto* strip = window().getContent()->getControlStrip();
    strip->updateModeButtons();
    auto* stripButton = dynamic_cast<juce::Button*> (strip->findWidget ("btnSetlists"));
    ASSERT_NE (stripButton, nullptr);
    EXPECT_TRUE (stripButton->getToggleState());

    // Escape closes it; the strip's button opens it again.
    EXPECT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog().isVisible());
    strip->updateModeButtons();
    EXPECT_FALSE (stripButton->getToggleState());
    stripButton->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().isVisible(); }));
    dialog().close();
}

TEST_F (SongSetListDlgTest, FirmwareBeforeNineteenSixSaysSoAndOpensNothing)
{
    SimIdentity identity;
    identity.firmwareMajor = 19;
    identity.firmwareMinor = 5;
    makeUnit (identity);
    connectIdle();
    prompts.clearShown();
    target().performFromMenu (2547);
    EXPECT_FALSE (dialog().isVisible());
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].title, "Tarqon-Edit III");
    EXPECT_EQ (shown[0].icon, UserPrompts::Icon::info);
    EXPECT_EQ (shown[0].text, "Please install Tarqon III firmware 19.06 or greater for Setlists/Songs support.");
}

TEST_F (SongSetListDlgTest, TheFirstRefreshReadsEverythingAndThenOnlyTheCounterIsPolled)
{
    connectWithSongs();
    unit->clearLog();
    target().performFromMenu (2547);
    ASSERT_TRUE (pollUntil ([&] { return songMapReads().size() >= 184; }));

    // The first refresh, in its order.
    const auto reads = songMapReads();
    std::vector<std::pair<uint32_t, uint32_t>> expected;
    expected.push_back ({ 27, 105 });
    for (int song = 0; song < songCount; ++song)
        expected.push_back ({ 26, (uint32_t) songNameParameter (song) });
    expected.push_back ({ 27, 14637 });
    for (int list = 0; list < setListCount; ++list)
        expected.push_back ({ 26, (uint32_t) setListNameParameter (list) });
    for (int slot = 0; slot < setListSlotCount; ++slot)
        expected.push_back ({ 27, (uint32_t) setListSlotParameter (0, slot) });
    for (int section = 0; section < songSectionCount; ++section)
    {
        expected.push_back ({ 26, (uint32_t) sectionNameParameter (0, section) });
        expected.push_back ({ 27, (uint32_t) sectionPresetParameter (0, section) });
        expected.push_back ({ 27, (uint32_t) sectionSceneParameter (0, section) });
    }
    ASSERT_EQ (expected.size(), 184u);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (reads[i].command, expected[i].first);
        EXPECT_EQ (reads[i].secondArg, expected[i].second);
    }

    // Once the unit's counter is known and its current set list read, a
    // refresh sends the counter poll alone.
    ASSERT_TRUE (settle());
    unit->clearLog();
    advanceTicks (20);
    EXPECT_TRUE (songMapReads().empty());
    EXPECT_GE (counterPolls(), 2);

    // A name changed at the front panel shows after the counter poll.
    onUnit ([] (SimUnitState& s) { SimSongParameters::putName (s, songNameParameter (7), "Encore"); return 0; });
    ASSERT_TRUE (pollUntil ([&] { return dialog().getSongName (7).trim() == "Encore"; }));
    dialog().close();
}

TEST_F (SongSetListDlgTest, SelectionSetListAndHiddenOrBusyRefreshes)
{
    connectWithSongs();
    openSettled();

    // Another song: its 18 section reads and nothing more.
    unit->clearLog();
    dialog().getSongsTable()->selectRow (5);
    EXPECT_EQ (dialog().getCurrentSong(), 5);
    ASSERT_TRUE (settle());
    const auto reads = songMapReads();
    ASSERT_EQ (reads.size(), 18u);
    for (const auto& e : reads)
        EXPECT_TRUE ((e.secondArg >= (uint32_t) sectionNameParameter (5, 0) && e.secondArg < (uint32_t) sectionNameParameter (6, 0))
                     || (e.secondArg >= (uint32_t) sectionPresetParameter (5, 0) && e.secondArg < (uint32_t) sectionPresetParameter (6, 0))
                     || (e.secondArg >= (uint32_t) sectionSceneParameter (5, 0) && e.secondArg < (uint32_t) sectionSceneParameter (6, 0)))
            << e.secondArg;

    // Another set list: the unit's reply to 14637 brings its 32 slots.
    put (setListSlotParameter (2, 0), 77);
    ASSERT_TRUE (settle());
    unit->clearLog();
    dialog().getSetListButton (2)->triggerClick();
    ASSERT_TRUE (pollUntil ([&] { return dialog().getCurrentSetList() == 2 && dialog().getSlotValue (0) == 77; }));
    ASSERT_TRUE (settle());
    int listTwoReads = 0;
    for (const auto& e : songMapReads())
        listTwoReads += e.secondArg >= (uint32_t) setListSlotParameter (2, 0) && e.secondArg <= (uint32_t) setListSlotParameter (2, 31) ? 1 : 0;
    EXPECT_GE (listTwoReads, 32);
    EXPECT_TRUE (dialog().getSetListButton (2)->getToggleState());
    EXPECT_FALSE (dialog().getSetListButton (0)->getToggleState());
    EXPECT_EQ (word (14637), 2);

    // Twenty requests waiting in the transport: no refresh.
    unit->setSilentCommand (27, true);
    unit->setSilentCommand (26, true);
    onUnit ([] (SimUnitState& s) { SimSongParameters::putName (s, songNameParameter (9), "Moved"); return 0; });
    ASSERT_TRUE (pollUntil ([&] { return transport()->getNumQueuedRequests() >= 20; }, 20000));
    const auto stamp = dialog().lastRefresh;
    clock.advance (600);
    runTicks (3);
    EXPECT_EQ (dialog().lastRefresh, stamp);
    unit->setSilentCommand (27, false);
    unit->setSilentCommand (26, false);
    ASSERT_TRUE (pollUntil ([&] { return dialog().lastRefresh != stamp; }, 60000));
    ASSERT_TRUE (settle());

    // Hidden: nothing, whatever the unit does.
    dialog().close();
    unit->clearLog();
    onUnit ([] (SimUnitState& s) { SimSongParameters::putName (s, songNameParameter (10), "Hidden"); return 0; });
    advanceTicks (20);
    EXPECT_TRUE (songMapReads().empty());
}

TEST_F (SongSetListDlgTest, DropsOnTheSetListWriteTheUnitsSlots)
{
    connectWithSongs();
    openSettled();
    auto& d = dialog();

    std::vector<int> oneToThirtyTwo;
    for (int i = 1; i <= 32; ++i)
        oneToThirtyTwo.push_back (i);
    const auto restore = [&] {
        for (int slot = 0; slot < setListSlotCount; ++slot)
            put (setListSlotParameter (0, slot), slot + 1);
        ASSERT_TRUE (settle());
        ASSERT_EQ (d.getSlotValue (31), 32);
        unit->clearLog();
    };

    // Song 10 onto the upper third of slot 3.
    restore();
    d.getSongsTable()->selectRow (9);
    d.songDropped (SetListTable::aboveRow, 2);
    ASSERT_TRUE (settle());
    std::vector<int> expected { 1, 2, 10 };
    for (int i = 3; i <= 31; ++i)
        expected.push_back (i);
    EXPECT_EQ (slots(), expected);

    // Slot 2 onto the lower third of slot 5: slots 2 to 5 written, no other.
    restore();
    d.setListRowMoved (SetListTable::belowRow, 1, 4);
    ASSERT_TRUE (settle());
    expected = oneToThirtyTwo;
    expected[1] = 3;
    expected[2] = 4;
    expected[3] = 5;
    expected[4] = 2;
    EXPECT_EQ (slots(), expected);
    std::set<uint32_t> written;
    for (const auto& e : slotWrites())
        written.insert (e.secondArg);
    EXPECT_EQ (written, (std::set<uint32_t> { 14489, 14490, 14491, 14492 }));

    // Onto the middle of another slot: the two exchanged.
    restore();
    d.setListRowMoved (SetListTable::ontoRow, 0, 6);
    ASSERT_TRUE (settle());
    expected = oneToThirtyTwo;
    std::swap (expected[0], expected[6]);
    EXPECT_EQ (slots(), expected);

    // The lower third of slot 32 replaces it; below the last row nothing.
    EXPECT_EQ (SetListTable::getDropZone (31, 24.0f, 26.0f), (int) SetListTable::ontoRow);
    EXPECT_EQ (SetListTable::getDropZone (30, 24.0f, 26.0f), (int) SetListTable::belowRow);
    EXPECT_EQ (SetListTable::getDropZone (30, 2.0f, 26.0f), (int) SetListTable::aboveRow);
    restore();
    d.getSongsTable()->selectRow (19);
    auto& table = *d.getSetListTable();
    table.getViewport()->setViewPosition (0, 0);
    juce::DragAndDropTarget::SourceDetails below ("SongTable", nullptr, { 10, 26 * 31 + 24 });
    table.itemDropped (below);
    ASSERT_TRUE (settle());
    expected = oneToThirtyTwo;
    expected[31] = 20;
    EXPECT_EQ (slots(), expected);
    restore();
    juce::DragAndDropTarget::SourceDetails past ("SongTable", nullptr, { 10, 26 * 32 + 10 });
    table.itemDropped (past);
    ASSERT_TRUE (settle());
    EXPECT_EQ (slots(), oneToThirtyTwo);
    EXPECT_TRUE (slotWrites().empty());
    d.close();
}

// A slot of the set list shown that the unit never answered for: the edits
// that write values taken from it (Copy Setlist, a drop that moves the slots
// down, a move across it) do nothing and name it; the slot is asked again
// while the unit changes nothing, and once read the edits work.
TEST_F (SongSetListDlgTest, AnUnreadSlotIsNeverCopiedOrWrittenAndIsAskedAgain)
{
    connectWithSongs();
    const int lost = setListSlotParameter (0, 5);
    auto silent = std::make_shared<std::atomic<bool>> (true);
    auto asked = std::make_shared<std::atomic<int>> (0);
    unit->addHandlers ([silent, asked, lost] (SimHandlerTable& table) {
        auto previous = *table.findEnvelope (27);
        table.setEnvelopeHandler (27, [previous, silent, asked, lost] (SimContext& ctx, const SimFrame& f, const SimEnvelope& r) {
            if (r.firstArg == 1 && (int) r.secondArg == lost)
            {
                ++*asked;
                if (silent->load())
                    return;
            }
            previous (ctx, f, r);
        });
    });
    target().performFromMenu (2547);
    auto& d = dialog();
    ASSERT_TRUE (d.isVisible());
    ASSERT_TRUE (pollUntil ([&] { return *asked >= 1 && d.getSlotValue (31) == 32 && d.getSlotValue (4) == 5; }));
    ASSERT_EQ (d.getSlotValue (5), 0);
    unit->clearLog();

    prompts.clearShown();
    prompts.answerMenu (5021);
    d.showSetListMenu();
    EXPECT_FALSE (d.isSetListClipboardFull());
    EXPECT_TRUE (promptShownContaining ("Slot 6 of set list 1 could not be read from the unit: nothing was copied."))
        << promptTexts().joinIntoString (" | ");

    prompts.clearShown();
    d.getSongsTable()->selectRow (9);
    d.songDropped (SetListTable::aboveRow, 2);
    d.setListRowMoved (SetListTable::belowRow, 3, 8);
    d.setListRowMoved (SetListTable::ontoRow, 5, 0);
    runTicks (3);
    EXPECT_TRUE (slotWrites().empty());
    EXPECT_EQ (prompts.getShown().size(), 3u);
    EXPECT_TRUE (promptShownContaining ("Slot 6 of set list 1 could not be read from the unit: nothing was changed."));

    // The unit answers again; nothing on it changes, and the slot is read.
    silent->store (false);
    const int askedBefore = *asked;
    ASSERT_TRUE (pollUntil ([&] { return d.getSlotValue (5) == 6; }));
    EXPECT_GT (asked->load(), askedBefore);
    prompts.clearShown();
    prompts.answerMenu (5021);
    d.showSetListMenu();
    EXPECT_TRUE (d.isSetListClipboardFull());

    // A drop above slot 3 writes slots 3 to 32 only, each from what was read.
    d.getSongsTable()->selectRow (9);
    d.songDropped (SetListTable::aboveRow, 2);
    ASSERT_TRUE (pollUntil ([&] { return word (setListSlotParameter (0, 31)) == 31; }));
    std::set<uint32_t> written;
    for (const auto& e : slotWrites())
        written.insert (e.secondArg);
    EXPECT_EQ (written.size(), 30u);
    EXPECT_EQ (*written.begin(), (uint32_t) setListSlotParameter (0, 2));
    d.close();
}

// The dialog's own edits of the set list, walked from their rows of the
// table of unit jobs: the read of slot 6 refused or left unanswered (each
// edit takes slot 6's value), or the edit's first write refused. An edit
// writes nothing from a slot it did not read, and says so; a refused write
// is told with the slots it concerns.
const std::vector<UnitJobId> songsDialogRows { UnitJobId::songsDialogCopySetList, UnitJobId::songsDialogPasteSetList,
                                               UnitJobId::songsDialogInsertSong, UnitJobId::songsDialogMoveSlot };
const testsupport::UnitJobWalk songsDialogWalk { "SongsDialogUnitJobs", songsDialogRows };

class SongsDialogUnitJobs : public SongSetListDlgTest, public ::testing::WithParamInterface<testsupport::UnitJobFault>
{
protected:
    void edit (UnitJobId id)
    {
        auto& d = dialog();
        switch (id)
        {
            case UnitJobId::songsDialogCopySetList:
                prompts.answerMenu (5021);
                d.showSetListMenu();
                break;
            case UnitJobId::songsDialogPasteSetList:
                prompts.answerMenu (5022);
                d.showSetListMenu();
                break;
            case UnitJobId::songsDialogInsertSong:
                d.getSongsTable()->selectRow (9);
                d.songDropped (SetListTable::aboveRow, 2);
                break;
            case UnitJobId::songsDialogMoveSlot:
                d.setListRowMoved (SetListTable::belowRow, 3, 8);
                break;
            default:
                ADD_FAILURE() << "no starter for " << getUnitJob (id).name;
        }
    }
};

TEST_P (SongsDialogUnitJobs, AnEditWritesNothingItDidNotReadAndARefusedWriteIsTold)
{
    const auto& fault = GetParam();
    connectWithSongs();
    auto& d = dialog();
    if (fault.isRead)
    {
        testsupport::failEnvelopeRequest (*unit, fault.request.number, 1, (uint32_t) setListSlotParameter (0, 5),
                                          fault.silent ? -1 : (int) SimStatus::notAvailable);
        target().performFromMenu (2547);
        ASSERT_TRUE (pollUntil ([&] { return d.getSlotValue (31) == 32 && d.getSlotValue (4) == 5; }));
    }
    else
    {
        openSettled();
        // Paste pastes what Copy took.
        prompts.answerMenu (5021);
        d.showSetListMenu();
        ASSERT_TRUE (d.isSetListClipboardFull());
        unit->setCommandFaultOnNth (fault.request.number, 1, (int) SimStatus::notAvailable);
    }

    unit->clearLog();
    prompts.clearShown();
    edit (fault.id);
    if (fault.isRead)
    {
        runTicks (3);
        EXPECT_TRUE (slotWrites().empty());
        EXPECT_TRUE (promptShownContaining ("Slot 6 of set list 1 could not be read from the unit: ")) << promptTexts().joinIntoString (" | ");
        if (fault.id == UnitJobId::songsDialogCopySetList)
        {
            EXPECT_FALSE (d.isSetListClipboardFull());
        }
    }
    else
    {
        EXPECT_TRUE (pollUntil ([&] { return promptShownContaining ("of set list 1 could not be written: the unit refused it"); }))
            << promptTexts().joinIntoString (" | ");
        unit->setCommandFaultOnNth (fault.request.number, 0, 0);
    }
    d.close();
}

INSTANTIATE_TEST_SUITE_P (Rows, SongsDialogUnitJobs, ::testing::ValuesIn (testsupport::unitJobFaults (songsDialogRows)),
                          [] (const auto& info) { return testsupport::unitJobFaultName (info.param); });

TEST_F (SongSetListDlgTest, ARealDragOfASongOntoASlotReplacesIt)
{
    connectWithSongs();
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    focusMainWindow();
    openSettled();
    auto& d = dialog();
    unit->clearLog();

    auto* songs = d.getSongsTable();
    songs->selectRow (11);
    testsupport::pumpPending();
    auto* row = songs->getComponentForRowNumber (11);
    ASSERT_NE (row, nullptr);
    auto& table = *d.getSetListTable();
    input->advanceTime (1000);
    input->moveTo (*row, { 100.0f, 13.0f });
    input->press (*row, { 100.0f, 13.0f });
    for (int step = 1; step <= 6; ++step)
        input->moveTo (*row, { 100.0f - 40.0f * (float) step, 13.0f + 4.0f * (float) step });
    // The middle of slot 8 (row 7).
    input->moveTo (table, { 100.0f, 26.0f * 7 + 13.0f });
    input->moveTo (table, { 101.0f, 26.0f * 7 + 13.0f });
    EXPECT_EQ (table.getSetListModel().dropTarget, 7);
    EXPECT_EQ (table.getSetListModel().dropZone, (int) SetListTable::ontoRow);
    input->release (table, { 101.0f, 26.0f * 7 + 13.0f });
    ASSERT_TRUE (pollUntil ([&] { return word (setListSlotParameter (0, 7)) == 12; }));
    EXPECT_EQ (table.getSetListModel().dropTarget, -1);
    EXPECT_EQ (table.getSelectedRow(), 7);
    d.close();
}

TEST_F (SongSetListDlgTest, MenusOfSongsSectionsAndSetLists)
{
    connectWithSongs();
    openSettled();
    auto& d = dialog();

    // The song menu with an empty clipboard.
    prompts.clearShown();
    d.showSongMenu();
    std::vector<MenuLine> lines;
    collectMenu (prompts.getLastMenu(), lines);
    ASSERT_NE (findLine (lines, "Paste Song"), nullptr);
    EXPECT_FALSE (findLine (lines, "Paste Song")->enabled);
    EXPECT_TRUE (findLine (lines, "Clear Song")->enabled);
    ASSERT_NE (findLine (lines, "[Clipboard empty]"), nullptr);
    EXPECT_TRUE (findLine (lines, "[Clipboard empty]")->header);

    // Copy Song fills the clipboard from the unit.
    prompts.answerMenu (5015);
    d.showSongMenu();
    ASSERT_TRUE (pollUntil ([&] { return d.isSongClipboardFull(); }));
    prompts.clearShown();
    d.showSongMenu();
    lines.clear();
    collectMenu (prompts.getLastMenu(), lines);
    EXPECT_TRUE (findLine (lines, "Paste Song")->enabled);
    EXPECT_NE (findLine (lines, "[Clipboard: Tune 1]"), nullptr);

    // The section menu of section 2.
    d.showSectionMenu (1);
    lines.clear();
    collectMenu (prompts.getLastMenu(), lines);
    EXPECT_FALSE (findLine (lines, "Copy to Section 2")->enabled);
    EXPECT_FALSE (findLine (lines, "Swap with Section 2")->enabled);
    EXPECT_TRUE (findLine (lines, "Copy to Section 3")->enabled);
    EXPECT_TRUE (findLine (lines, "Swap with Section 1")->enabled);

    // "Copy Preset to all Sections" on section 3 writes its preset to all six.
    ASSERT_EQ (d.getSectionPreset (2), 4);
    unit->clearLog();
    prompts.answerMenu (5013);
    d.showSectionMenu (2);
    ASSERT_TRUE (pollUntil ([&] { return d.jobThread == nullptr; }));
    int presetWrites = 0;
    for (const auto& e : testsupport::envelopesReceived (*unit, testsupport::isParameterSet))
        presetWrites += e.secondArg >= (uint32_t) sectionPresetParameter (0, 0) && e.secondArg <= (uint32_t) sectionPresetParameter (0, 5) ? 1 : 0;
    EXPECT_EQ (presetWrites, 6);
    for (int section = 0; section < songSectionCount; ++section)
        EXPECT_EQ (word (sectionPresetParameter (0, section)), 4) << section;

    // Set list: Copy, then Paste onto set list 2 writes its 32 slots.
    ASSERT_TRUE (settle());
    prompts.answerMenu (5021);
    d.showSetListMenu();
    EXPECT_TRUE (d.isSetListClipboardFull());
    d.selectSetList (1);
    ASSERT_TRUE (pollUntil ([&] { return d.getCurrentSetList() == 1; }));
    ASSERT_TRUE (settle());
    unit->clearLog();
    prompts.clearShown();
    prompts.answerMenu (5022);
    d.showSetListMenu();
    lines.clear();
    collectMenu (prompts.getLastMenu(), lines);
    EXPECT_NE (findLine (lines, "[Clipboard: Setlist 1]"), nullptr);
    ASSERT_TRUE (settle());
    EXPECT_EQ (slotWrites().size(), 32u);
    EXPECT_EQ (slots (1), slots (0));

    // "Clear All Songs" with Cancel sends nothing.
    unit->clearLog();
    prompts.clearShown();
    prompts.answerMenu (5017);
    prompts.answerOkCancel (false);
    d.showSongsMenu();
    ASSERT_TRUE (promptShownContaining ("Are you sure you want to clear all songs?"));
    EXPECT_EQ (d.jobThread, nullptr);
    advanceTicks (4);
    EXPECT_TRUE (testsupport::envelopesReceived (*unit, testsupport::isParameterSet).empty());
    d.close();
}

TEST_F (SongSetListDlgTest, SearchNarrowsTheSongsAndTheNumberBoxSelects)
{
    connectWithSongs();
    openSettled();
    auto& d = dialog();
    auto& model = d.getSongsModel();
    auto* table = d.getSongsTable();

    d.getSearchBox()->setText ("Blue", true);
    testsupport::pumpPending();
    ASSERT_EQ (model.getNumRows(), 2);
    EXPECT_EQ (model.rowToSong (0), 3);
    EXPECT_EQ (model.rowToSong (1), 40);
    auto shot = testsupport::takeSnapshot (*table, "song-table-search");
    EXPECT_GT (shot.countPixels ({ 0, 0, 58, 26 }, juce::Colour (0xff202020), 60), 0);

    d.getSearchBox()->setText ("blue", true);
    testsupport::pumpPending();
    EXPECT_EQ (model.getNumRows(), 0);

    d.getSearchBox()->clear();
    d.applyFilter();
    EXPECT_EQ (model.getNumRows(), 128);

    d.selectSongNumber ("200");
    EXPECT_EQ (table->getSelectedRow(), 127);
    EXPECT_EQ (d.getSelectedSong(), 127);
    d.selectSongNumber ("");
    EXPECT_EQ (table->getSelectedRow(), 0);
    d.close();
}

TEST_F (SongSetListDlgTest, JobsShowProgressDisableWhereTheyMustAndReportFailures)
{
    connectWithSongs();
    openSettled();
    auto& d = dialog();

    // A song import keeps the controls enabled and shows its progress.
    juce::Array<SongData> records;
    for (int i = 0; i < 3; ++i)
    {
        SongData song;
        song.id = i;
        song.name = "Imported";
        records.add (song);
    }
    // The unit answers slowly, and the program clock stands still: no
    // request runs out of time.
    unit->setReplyDelay (10);
    d.jobThread = std::make_unique<SongSetListThread> (d.deviceInfo);
    ASSERT_TRUE (d.jobThread->startImportSongs (records));
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return d.getProgressBar()->isVisible() && d.getProgressBar()->getStatusText().startsWith ("Importing Song: ");
    }));
    EXPECT_TRUE (d.getProgressBar()->getStatusText().endsWith (" of 3")) << d.getProgressBar()->getStatusText();
    EXPECT_TRUE (d.areControlsEnabled());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return d.jobThread == nullptr; }, 120000));
    EXPECT_FALSE (d.getProgressBar()->isVisible());

    // Jobs 1 and 12 disable the controls while they run.
    for (const int job : { 1, 12 })
    {
        SCOPED_TRACE (job);
        d.jobThread = std::make_unique<SongSetListThread> (d.deviceInfo);
        ASSERT_TRUE (job == 1 ? d.jobThread->startDeleteSetListSlot (0, 0) : d.jobThread->startClearSongs());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! d.areControlsEnabled() || d.jobThread == nullptr; }));
        EXPECT_FALSE (d.areControlsEnabled());
        ASSERT_NE (d.jobThread, nullptr);
        d.jobThread->signalThreadShouldExit();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return d.jobThread == nullptr; }, 120000));
        EXPECT_TRUE (d.areControlsEnabled());
    }
    unit->setReplyDelay (0);

    // An export whose reads fail: the songs it could not read are named,
    // and no save dialog opens.
    ASSERT_TRUE (settle());
    unit->setForcedCommandStatus (26, 2);
    prompts.clearShown();
    prompts.answerMenu (5018);
    d.showSongsMenu();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return d.jobThread == nullptr && prompts.getShown().size() >= 2; }, 120000));
    runTicks (5);
    const auto shown = prompts.getShown();
    // The menu, the warning.
    ASSERT_EQ (shown.size(), 2u);
    EXPECT_EQ (shown[1].kind, ScriptedUserPrompts::Kind::messageAsync);
    EXPECT_EQ (shown[1].title, "Tarqon-Edit III");
    EXPECT_EQ (shown[1].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (shown[1].text, "Songs 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 and 116 more could not be read from the unit: "
                              "nothing was exported.");
    unit->setForcedCommandStatus (26, -1);
    d.close();
}

// An export or a song copy one of whose reads fails (refused, or never
// answered): no file and no clipboard, and the songs or set lists it could
// not read are named.
struct UnreadSongRead
{
    const char* label;
    int menuItem;       // of the songs, song or set-list menu
    uint32_t command;   // 26: a name, 27: a value
    int paramId;
    bool silent;
    const char* told;
};

class SongSetListUnreadTest : public SongSetListDlgTest, public ::testing::WithParamInterface<UnreadSongRead>
{
};

TEST_P (SongSetListUnreadTest, AnExportOrCopyWithAFailedReadWritesNothingAndNamesWhatItCouldNotRead)
{
    connectWithSongs();
    openSettled();
    auto& d = dialog();
    const auto& c = GetParam();

    const auto exports = root().getChildFile ("exports");
    ASSERT_TRUE (exports.createDirectory());
    const auto filesBefore = exports.findChildFiles (juce::File::findFiles, true).size();

    unit->addHandlers ([c] (SimHandlerTable& table) {
        auto previous = *table.findEnvelope (c.command);
        table.setEnvelopeHandler (c.command, [previous, c] (SimContext& ctx, const SimFrame& f, const SimEnvelope& r) {
            if (r.firstArg != 1 || (int) r.secondArg != c.paramId)
                previous (ctx, f, r);
            else if (! c.silent)
                ctx.replyEnvelopeStatus (r, 1);
        });
    });
    prompts.clearShown();
    prompts.answerMenu (c.menuItem);
    // Answers a save dialog, should one open.
    prompts.answerFile (exports.getChildFile ("songs.syx"));
    if (c.menuItem == 5015)
    {
        d.getSongsTable()->selectRow (0);
        d.showSongMenu();
    }
    else if (c.menuItem == 5018)
    {
        d.showSongsMenu();
    }
    else
    {
        d.showSetListMenu();
    }

    // The program's clock runs, so that an unanswered read times out.
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (100);
        return d.jobThread == nullptr && promptShownContaining (c.told);
    }, 120000)) << promptTexts().joinIntoString (" | ");
    runTicks (5);

    for (const auto& shown : prompts.getShown())
        EXPECT_NE (shown.kind, ScriptedUserPrompts::Kind::saveFile) << "no save dialog";
    EXPECT_EQ (exports.findChildFiles (juce::File::findFiles, true).size(), filesBefore);
    EXPECT_FALSE (d.songClipboardFull);
    EXPECT_EQ (prompts.getNumPendingAnswers(), 1) << "the file answer is left";
    d.close();
}

INSTANTIATE_TEST_SUITE_P (
    Reads, SongSetListUnreadTest,
    ::testing::Values (
        UnreadSongRead { "ExportSongsNameRefused", 5018, 26, songNameParameter (6), false,
                         "Song 7 could not be read from the unit: nothing was exported." },
        UnreadSongRead { "ExportSongsPresetSilent", 5018, 27, sectionPresetParameter (3, 2), true,
                         "Song 4 could not be read from the unit: nothing was exported." },
        UnreadSongRead { "ExportSetListSlotRefused", 5023, 27, setListSlotParameter (0, 5), false,
                         "Set list 1 could not be read from the unit: nothing was exported." },
        UnreadSongRead { "ExportAllSetListsNameSilent", 5024, 26, setListNameParameter (2), true,
                         "Set list 3 could not be read from the unit: nothing was exported." },
        UnreadSongRead { "CopySongPresetRefused", 5015, 27, sectionPresetParameter (0, 1), false,
                         "Song 1 could not be read from the unit: nothing was copied." },
        UnreadSongRead { "CopySongSectionNameSilent", 5015, 26, sectionNameParameter (0, 4), true,
                         "Song 1 could not be read from the unit: nothing was copied." }),
    [] (const auto& info) { return std::string (info.param.label); });

// A quit while a song job waits on a unit that has stopped answering: the
// job's worker is told to stop and waited for until the request in hand runs
// out, never killed by force (which JUCE logs) and without outlasting its
// stop wait (which the stop helper reports). During the quit the program
// clock runs at the pace of real time, as the program's own does.
TEST_F (SongSetListDlgTest, AQuitDuringAJobWithTheUnitSilentStopsTheWorkerWithoutKillingIt)
{
    connectWithSongs();
    openSettled();
    auto& d = dialog();

    for (const uint32_t command : { 9u, 15u, 26u, 27u })
        unit->setSilentCommand (command, true);
    unit->clearLog();
    d.jobThread = std::make_unique<SongSetListThread> (d.deviceInfo);
    ASSERT_TRUE (d.jobThread->startClearSongs());
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return ! testsupport::envelopesReceived (*unit, [] (const SimEnvelope& e) { return e.command == 9 || e.command == 15; })
                     .empty();
    }));
    ASSERT_TRUE (d.jobThread->isThreadRunning());

    testsupport::ForcedKillWatch kills;
    std::atomic<bool> quitDone { false };
    std::thread realTime ([&] {
        const auto programStart = ProgramClock::reading();
        const auto realStart = juce::Time::getMillisecondCounter();
        while (! quitDone.load())
        {
            clock.set (programStart + (juce::Time::getMillisecondCounter() - realStart));
            std::this_thread::yield();
        }
    });
    app->get().systemRequestedQuit();
    app->get().shutdown();
    quitDone = true;
    realTime.join();
    app.reset();

    EXPECT_EQ (kills.getKills(), 0) << "a worker was killed by force";
}

// The unit goes away (the ports released after a jump of the wall clock)
// while an export reads it: the job ends, one message says so while the
// main window shows, and after the unit is back no failure count and no
// save dialog for the half-read export come up.
TEST_F (SongSetListDlgTest, ADisconnectEndsTheJobAndItsExportIsAbandonedOnce)
{
    connectWithSongs();
    openSettled();
    auto& d = dialog();

    // The unit answers slowly, and the program clock stands still: no
    // request runs out of time.
    unit->setReplyDelay (10);
    prompts.clearShown();
    prompts.answerMenu (5018);
    d.showSongsMenu();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return d.getProgressBar()->isVisible(); }));
    ASSERT_NE (d.jobThread, nullptr);
    EXPECT_EQ (d.jobThread->getJob(), SongSetListThread::exportSongsJob);

    clock.advanceWallClock (60000);
    runTicks (1);
    ASSERT_FALSE (window().isConnected());
    EXPECT_FALSE (d.isVisible());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return d.jobThread == nullptr; }, 20000));
    EXPECT_FALSE (d.getProgressBar()->isVisible());
    EXPECT_TRUE (d.areControlsEnabled());

    // The unit back.
    unit->setReplyDelay (0);
    clock.advance (6000);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return window().isConnected(); }, 10000));
    ASSERT_TRUE (waitUntilAccepted());
    waitIdle();
    advanceTicks (10);

    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 2u) << promptTexts().joinIntoString ("|");
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::menu);
    EXPECT_EQ (shown[1].kind, ScriptedUserPrompts::Kind::messageAsync);
    EXPECT_EQ (shown[1].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (shown[1].text, SongSetListDlg::abandonedJobText (SongSetListThread::exportSongsJob));
}

// Quitting while a job writes to the unit asks first; Keep Running leaves
// the job and the connection as they were.
TEST_F (SongSetListDlgTest, AQuitDuringAWritingJobAsksFirst)
{
    connectWithSongs();
    openSettled();
    auto& d = dialog();

    juce::Array<SongData> records;
    for (int i = 0; i < 3; ++i)
    {
        SongData song;
        song.id = i;
        song.name = "Imported";
        records.add (song);
    }
    // The unit answers slowly, and the program clock stands still: no
    // request runs out of time.
    unit->setReplyDelay (10);
    d.jobThread = std::make_unique<SongSetListThread> (d.deviceInfo);
    ASSERT_TRUE (d.jobThread->startImportSongs (records));
    EXPECT_TRUE (testsupport::registerHolds (window(), MainAppWindow::RunningWriteKind::songsJob,
                                             "A song or set list job"));
    prompts.clearShown();
    prompts.answerOkCancel (false);
    EXPECT_FALSE (window().canQuit());
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u) << promptTexts().joinIntoString ("|");
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::okCancel);
    EXPECT_TRUE (shown[0].text.startsWith ("A song or set list job is still writing to the unit.")) << shown[0].text;
    ASSERT_NE (d.jobThread, nullptr);
    EXPECT_TRUE (d.jobThread->isThreadRunning());
    EXPECT_TRUE (d.isVisible());
    EXPECT_FALSE (transport()->isCommunicationPaused());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return d.jobThread == nullptr; }, 120000));
    unit->setReplyDelay (0);
}

// A job keeps writing behind its closed dialog: a pause asks about it first.
// Keep Running leaves communication on and the job writes every song with
// nothing failed; Stop and Pause ends the job before the pause withdraws its
// requests, logs what it left, and no failure count follows.
TEST_F (SongSetListDlgTest, APauseWithTheJobBehindItsClosedDialogAsksFirst)
{
    connectWithSongs();
    openSettled();
    auto& d = dialog();
    const auto importSongs = [&] {
        juce::Array<SongData> records;
        for (int i = 0; i < 20; ++i)
        {
            SongData song;
            song.id = i;
            song.name = "Imported";
            records.add (song);
        }
        d.jobThread = std::make_unique<SongSetListThread> (d.deviceInfo);
        return d.jobThread->startImportSongs (records);
    };
    unit->setReplyDelay (10);

    for (const bool stop : { false, true })
    {
        SCOPED_TRACE (stop ? "Stop and Pause" : "Keep Running");
        testsupport::LogCapture log;
        ASSERT_TRUE (importSongs());
        d.close();
        ASSERT_FALSE (d.isVisible());
        ASSERT_TRUE (d.isWriteJobRunning());

        prompts.clearShown();
        prompts.answerOkCancel (stop);
        apptest::ConnectedUnitFixture::target().performFromMenu (MainAppWindow::commandPauseCommunications);
        ASSERT_EQ (prompts.getShown().size(), 1u) << promptTexts().joinIntoString ("|");
        EXPECT_EQ (prompts.getShown()[0].text,
                   MainAppWindow::getRunningWritesQuestion (juce::StringArray ("A song or set list job"),
                                                            MainAppWindow::ConnectionEnd::pause));
        if (stop)
        {
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->isCommunicationPaused(); }, 20000));
            EXPECT_TRUE (log.getLines().contains (getStoppedWriteText ("A song or set list job", "pausing communication")))
                << log.getText();
        }
        else
        {
            // The job keeps writing; the pause stays asked for.
            runTicks (3);
            EXPECT_FALSE (transport()->isCommunicationPaused());
            EXPECT_TRUE (window().isPauseToggleRequested());
        }
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return d.jobThread == nullptr; }, 120000));
        if (! stop)
        {
            // The pause comes once the job has ended, and is lifted again.
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->isCommunicationPaused(); }, 20000));
            window().requestPauseToggle();
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! transport()->isCommunicationPaused(); }, 20000));
        }
        for (int i = 0; i < 5; ++i)
            testsupport::pumpPending();
        EXPECT_FALSE (promptShownContaining ("failed")) << promptTexts().joinIntoString ("|");
        if (! stop)
        {
            EXPECT_EQ (prompts.getShown().size(), 1u) << promptTexts().joinIntoString ("|");
            openSettled();
        }
    }
    unit->setReplyDelay (0);
}

// Stop and Quit while a job writes to the unit: the question names the job,
// the program quits, the log says what the job left unfinished, and the job
// ends with the shut-down before it has written every song.
TEST_F (SongSetListDlgTest, StopAndQuitDuringAWritingJobStopsItAndLogsWhatItLeftUnfinished)
{
    connectWithSongs();
    openSettled();
    auto& d = dialog();

    constexpr int songs = 20;
    juce::Array<SongData> records;
    for (int i = 0; i < songs; ++i)
    {
        SongData song;
        song.id = i;
        song.name = "Imported";
        records.add (song);
    }
    // The unit answers slowly, and the program clock stands still: no
    // request runs out of time.
    unit->setReplyDelay (10);
    unit->clearLog();
    // The writes of a song's name that reached the unit.
    const auto nameWrites = [this] (int song) {
        const auto first = (uint32_t) songNameParameter (song);
        return testsupport::envelopesReceived (*unit, [first] (const SimEnvelope& e) {
            return e.command == 9 && e.secondArg >= first && e.secondArg < first + 5;
        });
    };
    d.jobThread = std::make_unique<SongSetListThread> (d.deviceInfo);
    ASSERT_TRUE (d.jobThread->startImportSongs (records));
    // Under way on the unit.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! nameWrites (0).empty(); }));
    ASSERT_TRUE (d.isWriteJobRunning());
    EXPECT_TRUE (testsupport::registerHolds (window(), MainAppWindow::RunningWriteKind::songsJob,
                                             "A song or set list job"));

    testsupport::LogCapture log;
    prompts.clearShown();
    prompts.answerOkCancel (true);
    app->get().systemRequestedQuit();
    const auto shown = prompts.getShown();
    ASSERT_GE (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::okCancel);
    const juce::String name ("A song or set list job");
    EXPECT_EQ (shown[0].text, MainAppWindow::getRunningWritesQuestion (juce::StringArray (name)));
    EXPECT_EQ (quitRequests, 1);
    EXPECT_TRUE (transport()->isCommunicationPaused());
    EXPECT_TRUE (log.getLines().contains (MainAppWindow::getStoppedOperationText (name))) << log.getText();

    app->get().shutdown();
    app.reset();
    EXPECT_TRUE (nameWrites (songs - 1).empty()) << "the job went on to its last song";
    unit->setReplyDelay (0);
}

TEST_F (SongSetListDlgTest, AuditionChoosesTheSceneByValueFallbackDefaultOrZero)
{
    connectWithSongs();
    openSettled();
    auto& d = dialog();

    struct Row
    {
        const char* what;
        int presetValue, sceneValue, fallback;
        std::optional<int> defaultScene; // the preset's, as the unit reports it; none: unknown
        int expectedScene;
    };
    const Row rows[] = { { "scene value", 5, 3, 7, 6, 2 },
                         { "fallback", 5, 0, 8, 6, 7 },
                         { "default scene", 5, 0, 0, 6, 6 },
                         { "nothing known", 9, 0, 0, std::nullopt, 0 },
                         // A default scene the unit has no scene for names none.
                         { "default scene past the last", 7, 0, 0, 12, 0 },
                         { "default scene below the first", 8, 0, 0, -3, 0 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        onUnit ([&] (SimUnitState& s) {
            auto& scenes = s.extension<SimPresetDefaultScenes>().scenes;
            if (row.defaultScene.has_value())
                scenes[row.presetValue - 1] = *row.defaultScene;
            else
                scenes.erase (row.presetValue - 1);
            return 0;
        });
        put (sectionPresetParameter (0, 1), row.presetValue);
        put (sectionSceneParameter (0, 1), row.sceneValue);
        onUnit ([&] (SimUnitState& s) {
            const float v = (float) row.fallback;
            uint32_t bits = 0;
            std::memcpy (&bits, &v, sizeof (bits));
            SimParamReading reading;
            s.setParameter (1, 105, 9, bits, reading);
            return 0;
        });
        ASSERT_TRUE (settle());
        ASSERT_EQ (d.getSectionPreset (1), row.presetValue);
        ASSERT_EQ (d.getSectionScene (1), row.sceneValue);
        if (row.defaultScene.has_value())
        {
            ASSERT_TRUE (pollUntil ([&] { return d.getPresetInfo (row.presetValue - 1).loaded; }));
            ASSERT_EQ (d.getPresetInfo (row.presetValue - 1).defaultScene(), *row.defaultScene);
        }
        unit->clearLog();
        d.auditionSection (1);
        ASSERT_TRUE (pollUntil ([&] { return unit->countEnvelopeRequests (36) >= 1; }));
        const auto sent = testsupport::envelopesReceived (*unit, [] (const SimEnvelope& e) { return e.command == 39 || e.command == 36; });
        ASSERT_EQ (sent.size(), 2u);
        EXPECT_EQ (sent[0].command, 39u);
        EXPECT_EQ (sent[0].value, (uint32_t) (row.presetValue - 1));
        EXPECT_EQ (sent[1].command, 36u);
        EXPECT_EQ (sent[1].value, (uint32_t) row.expectedScene);
    }

    // A section without a preset sends nothing.
    put (sectionPresetParameter (0, 1), 0);
    ASSERT_TRUE (settle());
    unit->clearLog();
    d.auditionSection (1);
    advanceTicks (4);
    EXPECT_EQ (unit->countEnvelopeRequests (39), 0);
    EXPECT_EQ (unit->countEnvelopeRequests (36), 0);
    d.close();
}

TEST_F (SongSetListDlgTest, SectionsShowPresetsScenesAndTheirNames)
{
    connectWithSongs();
    refreshNames();
    onUnit ([] (SimUnitState& s) {
        uint16_t w = 0;
        SimSongParameters::set (s, sectionSceneParameter (0, 1), 9, 3.0f, w);
        return 0;
    });
    openSettled();
    auto& d = dialog();
    ASSERT_TRUE (pollUntil ([&] { return d.getPresetInfo (2).loaded; }));
    advanceTicks (2);
    const auto sceneName = onUnit ([] (SimUnitState& s) { return s.getStoredPreset (2).sceneNames[2]; });
    EXPECT_EQ (d.getSectionLabel ("labelSceneName", 1)->getText(), sceneName.trim());
    EXPECT_EQ (d.getSectionLabel ("labelSceneName", 0)->getText(), "(Default Scene)");
    EXPECT_EQ (d.getSectionLabel ("editSectionName", 0)->getText(), "Part 1");
    const auto presetName = onUnit ([] (SimUnitState& s) { return s.getStoredPresetName (1); });
    EXPECT_EQ (d.getSectionLabel ("labelPresetName", 0)->getText(), presetName.trim());

    // The scene list names the preset's scenes, then "Default".
    d.fillSceneList (1);
    auto* scenes = d.getSceneDropDown (1);
    ASSERT_EQ (scenes->getItemCount(), 9);
    EXPECT_EQ (scenes->getItem (2)->text, "S3: " + sceneName.trim());
    EXPECT_EQ (scenes->getItem (8)->text, "Default");
    EXPECT_EQ (scenes->getSelectedIndex(), 2);
    // The preset drop-downs: "None", then the numbered names.
    EXPECT_EQ (d.getPresetDropDown (0)->getItemCount(), 513);
    EXPECT_EQ (d.getPresetDropDown (0)->getItem (0)->text, "None");
    d.close();
}

TEST_F (SongSetListDlgTest, TheDialogLooksFinished)
{
    connectWithSongs();
    onUnit ([] (SimUnitState& s) {
        uint16_t w = 0;
        for (int section = 0; section < songSectionCount; ++section)
        {
            SimSongParameters::putName (s, sectionNameParameter (2, section), juce::String ("Verse ") + juce::String (section + 1));
            SimSongParameters::set (s, sectionPresetParameter (2, section), 9, (float) (section + 1), w);
            SimSongParameters::set (s, sectionSceneParameter (2, section), 9, (float) (section % 3), w);
        }
        return 0;
    });
    refreshNames();
    openSettled();
    auto& d = dialog();
    d.getSongsTable()->selectRow (2);
    put (setListSlotParameter (0, 5), 0);
    ASSERT_TRUE (settle());
    ASSERT_EQ (d.getSlotValue (5), 0);
    advanceTicks (2);

    auto& content = *window().getContent();
    for (const double scale : { 1.0, 1.5 })
    {
        SCOPED_TRACE (scale);
        const int border = window().getBorderThickness().getLeft();
        if (scale > 1.0)
            content.setSize ((1280 + 2 * border) * 3 / 2, 1398);
        testsupport::pumpPending();
        const double s = content.getWindowScale();
        const auto at = [s] (int x, int y) { return juce::Point<int> (juce::roundToInt (x * s), juce::roundToInt (y * s)); };
        const auto shot = testsupport::takeSnapshot (content, scale > 1.0 ? "songs-dialog-1.5" : "songs-dialog",
                                                     testsupport::darkBackground);
        // The panel; the selected song row (row 2); odd and even rows; a
        // divider; the "<Empty>" slot's row (slot 6, an odd row).
        auto p = at (20, 880);
        EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (0xffd5d5d5), 3));
        p = at (441 + 200, 71 + 26 * 2 + 4);
        EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (0xffa7bbdc), 3));
        p = at (441 + 200, 71 + 26 * 3 + 4);
        EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (0xffd5d5d5), 3));
        p = at (441 + 200, 71 + 26 * 4 + 4);
        EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (0xffe2e2e2), 3));
        p = at (398, 500);
        EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (0xff949494), 3));
        p = at (692, 500);
        EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (0xff949494), 3));
        // "<Empty>" text drawn in the slot's row.
        const auto emptyRow = juce::Rectangle<int> (150, 71 + 26 * 5 + 4, 80, 18).toDouble() * s;
        EXPECT_GT (shot.countPixels (emptyRow.toNearestInt(), juce::Colour (0xff202020), 80), 5);
    }
    content.setSize (1280, 932);
    EXPECT_EQ (d.getSetListTable()->getSetListModel().texts[5], "");
    d.close();
}

//==============================================================================
// The gate's table for a song job behind its closed dialog (an import of
// songs, the unit holding its answers): every end asks about it first; Keep
// Running lets every song reach the unit, Stop logs what it left.
namespace
{
class SongsGateTest : public ConnectionGateWalk<SongSetListDlgTest>
{
protected:
    void SetUp() override
    {
        ConnectionGateWalk<SongSetListDlgTest>::SetUp();
        connectWithSongs();
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
    }

    HeldWrite holdSongsJob (int round)
    {
        openSettled();
        auto& d = dialog();
        juce::Array<SongData> records;
        const int first = 10 * round;
        for (int i = 0; i < 3; ++i)
        {
            SongData song;
            song.id = first + i;
            song.name = "Gate " + juce::String (round);
            records.add (song);
        }
        unit->clearLog();
        unit->setHeldReplies (SimWire::envelopeFunction, true);
        d.jobThread = std::make_unique<SongSetListThread> (d.deviceInfo);
        EXPECT_TRUE (d.jobThread->startImportSongs (records));
        d.close();
        EXPECT_FALSE (d.isVisible());
        EXPECT_TRUE (d.isWriteJobRunning());

        HeldWrite held;
        held.name = "A song or set list job";
        held.release = [this] { unit->setHeldReplies (SimWire::envelopeFunction, false); };
        held.expectCompleted = [this, first] {
            auto& dlg = dialog();
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return dlg.jobThread == nullptr; }, 60000));
            // The last song's name reached the unit; nothing failed.
            const auto last = (uint32_t) songNameParameter (first + 2);
            EXPECT_FALSE (testsupport::envelopesReceived (*unit, [last] (const SimEnvelope& e) {
                              return e.command == 9 && e.secondArg >= last && e.secondArg < last + 5;
                          }).empty());
            for (int i = 0; i < 3; ++i)
                testsupport::pumpPending();
            EXPECT_FALSE (promptShownContaining ("failed")) << promptTexts().joinIntoString ("|");
        };
        held.stoppedText = [name = held.name] (const juce::String& endedBy) { return getStoppedWriteText (name, endedBy); };
        return held;
    }
};

class SongsGateStopTest : public SongsGateTest, public ::testing::WithParamInterface<MainAppWindow::ConnectionEnd>
{
};
} // namespace

TEST_F (SongsGateTest, KeepRunningLeavesThePortsAndTheJobAloneForEveryEnd)
{
    int round = 0;
    walkKeepRunning (RunningWriteKind::songsJob, [&] { return holdSongsJob (++round); });
}

TEST_P (SongsGateStopTest, StopLogsWhatTheJobLeftAndTheEndGoesOn)
{
    stopForTheEnd (GetParam(), RunningWriteKind::songsJob, holdSongsJob (1));
}

INSTANTIATE_TEST_SUITE_P (Ends, SongsGateStopTest, ::testing::ValuesIn (endsThatCanCome (RunningWriteKind::songsJob)),
                          [] (const auto& info) { return connectionEndCaseName (info.param); });
} // namespace apptest::songsetlistdlgtest

std::vector<apptest::ConnectionGateCases> apptest::songsGateCases()
{
    return { { RunningWriteKind::songsJob, "SongsGateTest.KeepRunningLeavesThePortsAndTheJobAloneForEveryEnd",
               "Ends/SongsGateStopTest.StopLogsWhatTheJobLeftAndTheEndGoesOn" } };
}

std::vector<testsupport::QuitRegisterRow> testsupport::songsQuitRows()
{
    return { { MainAppWindow::RunningWriteKind::songsJob, false, "SongSetListDlgTest.AQuitDuringAWritingJobAsksFirst" },
             { MainAppWindow::RunningWriteKind::songsJob, true,
               "SongSetListDlgTest.StopAndQuitDuringAWritingJobStopsItAndLogsWhatItLeftUnfinished" } };
}
