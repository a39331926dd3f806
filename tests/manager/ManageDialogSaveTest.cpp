// Saving the memory manager's changes to the simulated unit: the
// confirmation and its check box, one job per changed slot, cells turning
// from pending to saved while the bar advances, the unit's busy mark in
// Global parameter 114, a failing job, stopping on close, the names read
// again after closing, and the keys of a running operation.

#include "ManageDialogFixture.h"

#include "app/MainAppWindow.h"
#include "app/PreferencesDialog.h"
#include "base/TextStore.h"
#include "footctl/PPSwitchEditor.h"
#include "footctl/PkSwitchEditor.h"
#include "irnam/capture/IrCaptureDialog.h"
#include "perform/PerformCtrlsPanel.h"
#include "perform/SceneManagerPanel.h"
#include "perform/SongSetListDlg.h"
#include "perform/TunerContent.h"
#include "base/TextStoreTables.h"

#include "device/link/PresetDumpMessages.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "sim/SimCabinetStore.h"
#include "sim/SimFrame.h"
#include "sim/SimulatedUnit.h"
#include "support/UnitEnvelopes.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLProgressBar.h"

#include "base/TextStoreTables.h"
#include "support/LogCapture.h"
#include "support/QuitRegisterRows.h"
#include "../app/ConnectionGateWalk.h"
#include "support/WordBytes.h"

#include <map>
#include <set>

namespace apptest::managesavetest
{
namespace
{
using managedialogtest::ManageDialogFixture;
using managedialogtest::ProbeDialog;

using testsupport::bytesOfWords;

// Prompts whose OK/Cancel questions stay open until a condition holds, with
// the message loop running meanwhile as under a real modal box; everything
// else, and the answers, come from the fixture's scripted prompts.
class SlowAnswerPrompts final : public UserPrompts
{
public:
    SlowAnswerPrompts (ScriptedUserPrompts& scriptedPrompts, std::function<bool()> answerWhen)
        : scripted (scriptedPrompts), condition (std::move (answerWhen))
    {
        UserPrompts::setInstance (this);
    }
    ~SlowAnswerPrompts() override { UserPrompts::setInstance (&scripted); }

    bool conditionHeld = false;

    bool askOkCancel (Icon icon, const juce::String& title, const juce::String& text, const juce::String& ok,
                      const juce::String& cancel) override
    {
        conditionHeld = testsupport::pumpUntil (condition, 60000);
        return scripted.askOkCancel (icon, title, text, ok, cancel);
    }
    void showMessage (Icon i, const juce::String& t, const juce::String& x, const juce::String& b) override { scripted.showMessage (i, t, x, b); }
    void showMessageAsync (Icon i, const juce::String& t, const juce::String& x, const juce::String& b) override { scripted.showMessageAsync (i, t, x, b); }
    int askYesNoCancel (Icon i, const juce::String& t, const juce::String& x, const juce::String& a, const juce::String& b,
                        const juce::String& c) override { return scripted.askYesNoCancel (i, t, x, a, b, c); }
    juce::File chooseFileToOpen (const juce::String& t, const juce::File& f, const juce::String& p) override { return scripted.chooseFileToOpen (t, f, p); }
    juce::Array<juce::File> chooseFilesToOpen (const juce::String& t, const juce::File& f, const juce::String& p) override { return scripted.chooseFilesToOpen (t, f, p); }
    juce::File chooseFileToSave (const juce::String& t, const juce::File& f, const juce::String& p) override { return scripted.chooseFileToSave (t, f, p); }
    juce::File chooseFolder (const juce::String& t, const juce::File& f) override { return scripted.chooseFolder (t, f); }
    int showMenu (const juce::PopupMenu& m, const juce::PopupMenu::Options& o) override { return scripted.showMenu (m, o); }

private:
    ScriptedUserPrompts& scripted;
    std::function<bool()> condition;
};

using testsupport::LogCapture;

// What the test watched while an operation ran.
struct Watched
{
    bool barShown = false;
    double lowestProgress = 2.0, highestProgress = -1.0;
    // The slots seen saved while the bar still showed.
    std::set<int> savedWhileRunning;
};
}

class ManageDialogSaveTest : public ManageDialogFixture
{
protected:
    juce::MemoryBlock storedDump (int preset)
    {
        const auto words = onUnit ([preset] (SimUnitState& s) { return s.getStoredPreset (preset).getImage(); });
        PresetImage image;
        image.words.append (words.data(), words.size() * sizeof (uint16_t));
        juce::Array<juce::MidiMessage> frames;
        EXPECT_TRUE (buildPresetDumpFrames (image, frames, 16));
        juce::MemoryBlock bytes;
        for (const auto& f : frames)
            bytes.append (f.getRawData(), (size_t) f.getRawDataSize());
        return bytes;
    }

    // A rename as the list's editor makes it: the cell's text and the item.
    void renameSlot (int slot, const juce::String& name)
    {
        auto* c = cell (slot);
        ASSERT_NE (c, nullptr);
        c->setTexts (c->getItemRecord().number, name);
        ASSERT_TRUE (dialog().getCurrentList()->setName (slot, name, true));
        dialog().setSlotStatus (c, TarqonManageDialog::pending);
    }

    // The manager's save started on a slow unit (40 ms a reply), so that it
    // runs while the test looks, without its question.
    void startSlowSave()
    {
        unit->setReplyDelay (40);
        settings()->promptManagerSave = false;
        dialog().confirmAndSave();
        ASSERT_TRUE (dialog().hasWorkerThread());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().getWorkerThread()->isThreadRunning(); }));
    }

    // Slots 30 to 35 hold the unit's own presets, renamed "<prefix> <slot>":
    // a save with six slots to store.
    void renameSixSlots (const juce::String& prefix)
    {
        auto& presets = *dialog().getCurrentList();
        for (int slot = 30; slot < 36; ++slot)
        {
            ASSERT_TRUE (presets.setData (slot, storedDump (slot), false));
            renameSlot (slot, prefix + " " + juce::String (slot));
        }
    }

    // The values the unit received for Global parameter 114, in order.
    std::vector<float> busyMarks() const
    {
        std::vector<float> values;
        for (const auto& e : testsupport::envelopesReceived (*unit, [] (const SimEnvelope& e) {
                 return e.command == 9 && e.firstArg == 1 && e.secondArg == 114;
             }))
            values.push_back (e.valueAsFloat());
        return values;
    }

    bool isSavedCell (int slot) { return cell (slot)->getNumberColour() == dialog().getSkinValues().savedColour; }
    bool isPendingCell (int slot) { return cell (slot)->getNumberColour() == dialog().getSkinValues().pendingColour; }

    // Pumps until the operation's thread has gone, watching the bar and the
    // given slots.
    Watched runSave (const std::vector<int>& slots, int deadlineMs = 120000)
    {
        Watched watched;
        auto* bar = dialog().getProgressBar();
        EXPECT_NE (bar, nullptr);
        const bool ended = testsupport::pumpUntil ([&] {
            if (bar != nullptr && bar->isVisible())
            {
                watched.barShown = true;
                watched.lowestProgress = juce::jmin (watched.lowestProgress, bar->progressValue);
                watched.highestProgress = juce::jmax (watched.highestProgress, bar->progressValue);
                for (auto slot : slots)
                    if (isSavedCell (slot))
                        watched.savedWhileRunning.insert (slot);
            }
            return ! dialog().hasWorkerThread();
        }, deadlineMs);
        EXPECT_TRUE (ended);
        return watched;
    }

    void openPresets()
    {
        start();
        refreshNames();
        target().performFromMenu (1302);
        ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    }
};

//==============================================================================
TEST_F (ManageDialogSaveTest, RenamedPresetsAreWrittenOneByOneAndTurnSavedWhileTheBarAdvances)
{
    openPresets();
    auto& presets = *dialog().getCurrentList();
    const std::vector<int> slots { 4, 5, 6 };
    for (auto slot : slots)
    {
        ASSERT_TRUE (presets.setData (slot, storedDump (slot), false));
        renameSlot (slot, "Renamed " + juce::String (slot));
    }
    unit->clearLog();
    prompts.clearShown();
    prompts.answerCheckBox (false);
    prompts.answerOkCancel (true);

    dialog().buttonClicked (dialog().getSaveButton());

    // The confirmation: titled as the dialog, with its check box.
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::okCancelCheck);
    EXPECT_EQ (prompts.getShown()[0].title, "Manage Presets");
    EXPECT_TRUE (prompts.getShown()[0].text.startsWith ("Are you sure you want to save the changes?"));
    EXPECT_EQ (prompts.getCheckBoxTexts().joinIntoString ("|"), "Don't show this message again");
    ASSERT_TRUE (dialog().hasWorkerThread());
    EXPECT_EQ (dialog().getWorkerThread()->getOperation(), TarqonManageThread::writePresets);
    EXPECT_EQ (dialog().getWorkerThread()->getNumJobs(), 3);

    // A slow unit keeps each slot's write running over several of the
    // dialog's ticks, so that the test sees the bar advance between slots
    // (with answers at once, a busy machine can finish all three between
    // two looks).
    unit->setReplyDelay (60);
    const auto watched = runSave (slots);
    unit->setReplyDelay (0);
    EXPECT_TRUE (watched.barShown);
    EXPECT_LT (watched.lowestProgress, watched.highestProgress);
    // At least the first slot turned saved before the operation ended.
    EXPECT_TRUE (watched.savedWhileRunning.count (4) == 1) << "saved while running: " << watched.savedWhileRunning.size();

    EXPECT_FALSE (dialog().getProgressBar()->isVisible());
    EXPECT_TRUE (dialog().getMemoryList()->isEnabled());
    for (auto slot : slots)
    {
        SCOPED_TRACE (slot);
        EXPECT_TRUE (isSavedCell (slot));
        int32_t flags = -1;
        ASSERT_TRUE (presets.getFlags (slot, flags));
        EXPECT_EQ (flags, 0);
        EXPECT_EQ (onUnit ([slot] (SimUnitState& s) { return s.getStoredPresetName (slot); }).trim(),
                   "Renamed " + juce::String (slot));
    }
    EXPECT_TRUE (presets.unitChanged);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return busyMarks().size() >= 2; }));
    EXPECT_EQ (busyMarks(), (std::vector<float> { 1.0f, 0.0f }));

    // Closing reads the preset names again, once.
    const auto& presetNames = manager()->getOperation (OperationId::refreshPresetNames);
    ASSERT_TRUE (dialog().requestClose());
    EXPECT_TRUE (presetNames.isRunning());
    int queued = 0;
    for (auto* operation : manager()->getRunQueue())
        if (operation == &presetNames)
            ++queued;
    EXPECT_LE (queued, 1);
    waitIdle();
}

TEST_F (ManageDialogSaveTest, AStoreTheUnitRefusesLeavesItsSlotPendingAfterTheBarHides)
{
    openPresets();
    unit->addHandlers ([] (SimHandlerTable& table) {
        table.setEnvelopeHandler (38, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            ctx.replyEnvelopeStatus (r, r.value == 9 ? (uint8_t) 5 : ctx.state.storePreset ((int) r.value));
        });
    });
    auto& presets = *dialog().getCurrentList();
    for (int slot : { 8, 9, 10 })
    {
        ASSERT_TRUE (presets.setData (slot, storedDump (slot), false));
        renameSlot (slot, "Try " + juce::String (slot));
    }
    settings()->promptManagerSave = false;
    prompts.clearShown();

    dialog().confirmAndSave();
    EXPECT_TRUE (prompts.getShown().empty());   // no window with the prompt off
    runSave ({ 8, 9, 10 });

    EXPECT_FALSE (dialog().getProgressBar()->isVisible());
    EXPECT_TRUE (isSavedCell (8));
    EXPECT_TRUE (isPendingCell (9));
    EXPECT_TRUE (cell (9)->getItemRecord().showIcon);
    EXPECT_TRUE (isSavedCell (10));
    EXPECT_EQ (presets.findFirstFlagged(), 9);

    // Saving again writes only what is still pending.
    unit->clearLog();
    dialog().save();
    ASSERT_TRUE (dialog().hasWorkerThread());
    EXPECT_EQ (dialog().getWorkerThread()->getNumJobs(), 1);
    runSave ({ 9 });
}

// A save job that fails is told, with its slot and the job's own reason; its
// slot keeps the change to save.
TEST_F (ManageDialogSaveTest, ASaveTheUnitRefusesIsToldWithItsSlotAndItsReason)
{
    openPresets();
    auto& presets = *dialog().getCurrentList();
    ASSERT_TRUE (presets.setData (12, storedDump (12), false));
    renameSlot (12, "Refused Name");
    settings()->promptManagerSave = false;
    unit->setForcedCommandStatus (40, SimStatus::badRequest);
    prompts.clearShown();

    dialog().confirmAndSave();
    runSave ({ 12 });
    unit->setForcedCommandStatus (40, -1);

    EXPECT_TRUE (isPendingCell (12));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! prompts.getShownTexts().isEmpty(); }));
    const auto told = prompts.getShownTexts().joinIntoString (" | ");
    EXPECT_TRUE (told.contains ("could not be saved to the unit")) << told;
    EXPECT_TRUE (told.contains (cell (12)->getItemRecord().number.trim())) << told;
    EXPECT_TRUE (told.contains ("Saving presets in Manage Presets was not completed: 1 value could not be written")) << told;
}

TEST_F (ManageDialogSaveTest, TheConfirmationAndItsCheckBox)
{
    openPresets();
    auto& presets = *dialog().getCurrentList();
    ASSERT_TRUE (settings()->promptManagerSave);

    // Nothing changed: the alert, no thread.
    prompts.clearShown();
    dialog().confirmAndSave();
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::styledMessage);
    EXPECT_EQ (prompts.getShown()[0].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (prompts.getShown()[0].text, "Nothing to save.");
    EXPECT_FALSE (dialog().hasWorkerThread());

    ASSERT_TRUE (presets.setData (2, storedDump (2), false));
    renameSlot (2, "Kept pending");

    // The box ticked and Cancel: nothing saved, the setting kept.
    prompts.answerCheckBox (true);
    prompts.answerOkCancel (false);
    dialog().confirmAndSave();
    EXPECT_FALSE (dialog().hasWorkerThread());
    EXPECT_TRUE (settings()->promptManagerSave);
    EXPECT_EQ (presets.findFirstFlagged(), 2);

    // The box ticked and OK: saved, and not asked again.
    prompts.answerCheckBox (true);
    prompts.answerOkCancel (true);
    dialog().confirmAndSave();
    EXPECT_TRUE (dialog().hasWorkerThread());
    EXPECT_FALSE (settings()->promptManagerSave);
    runSave ({ 2 });
    EXPECT_TRUE (isSavedCell (2));
}

TEST_F (ManageDialogSaveTest, ACabWithNewDataIsWrittenByOperationTwoAndClosingReadsNoPresetNames)
{
    start();
    if (! manager()->getOperation (OperationId::refreshCabinetNames).isRunning())
    {
        ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
    }
    waitIdle (240000);
    target().performFromMenu (1303);
    ASSERT_TRUE (openedOn (TarqonManageDialog::cabsTab, 1024));

    const auto words = SimCabinetStore::makeIr ("Fresh 2x12", 0x80, 7);
    auto& cabs = *dialog().getCurrentList();
    ASSERT_TRUE (cabs.setData (3, bytesOfWords (words), true));
    cell (3)->setTexts (cell (3)->getItemRecord().number, "Fresh 2x12");
    dialog().setSlotStatus (cell (3), TarqonManageDialog::pending);
    unit->clearLog();
    prompts.answerOkCancel (true);

    dialog().confirmAndSave();
    ASSERT_TRUE (dialog().hasWorkerThread());
    EXPECT_EQ (dialog().getWorkerThread()->getOperation(), TarqonManageThread::writeCabs);
    runSave ({ 3 });

    EXPECT_TRUE (isSavedCell (3));
    const auto stored = onUnit ([] (SimUnitState& s) {
        std::vector<uint32_t> out;
        s.cabinets.read (SimCabinetStore::user1, 3, s.identity, out);
        return out;
    });
    EXPECT_EQ (stored, words);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return busyMarks().size() >= 2; }));
    EXPECT_EQ (busyMarks(), (std::vector<float> { 1.0f, 0.0f }));

    ASSERT_TRUE (dialog().requestClose());
    EXPECT_FALSE (manager()->getOperation (OperationId::refreshPresetNames).isRunning());
}

//==============================================================================
// The busy mark by unit: written for model 16 from firmware 1.14 and for
// model 18, never for 1.13.
TEST_F (ManageDialogSaveTest, TheBusyMarkFollowsTheUnitsModelAndFirmware)
{
    openPresets();
    ProbeDialog probe;
    window().getContent()->addChildComponent (probe);
    probe.setTab (nullptr, TarqonManageDialog::presetsTab);
    ASSERT_NE (probe.getMemoryList(), nullptr);

    struct Case
    {
        uint8_t model;
        uint32_t major, minor;
        bool marked;
    };
    for (const auto& c : { Case { 16, 1, 13, false }, Case { 16, 1, 14, true }, Case { 18, 1, 0, true },
                           Case { 16, 0x41, 13, false }, Case { 17, 33, 0, false } })
    {
        SCOPED_TRACE (juce::String (c.model) + " " + juce::String (c.major) + "." + juce::String (c.minor));
        FirmwareVersion identity;
        identity.model = c.model;
        identity.major = c.major;
        identity.minor = c.minor;
        // A save without changes still runs its (empty) operation, marking
        // the unit busy around it; the marks go out in the frames of the
        // connected unit's model.
        probe.setIdentity (identity);
        unit->clearLog();
        probe.save();
        ASSERT_TRUE (probe.hasWorkerThread());
        EXPECT_EQ (probe.getWorkerThread()->getNumJobs(), 0);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! probe.hasWorkerThread(); }, 60000));
        if (c.marked)
        {
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return busyMarks().size() >= 2; }));
        }
        EXPECT_EQ (busyMarks(), c.marked ? (std::vector<float> { 1.0f, 0.0f }) : std::vector<float> {});
    }
    probe.setVisible (false);
    window().getContent()->removeChildComponent (&probe);
}

//==============================================================================
// Quitting asks the manager before anything is paused or closed: Cancel to
// its unsaved changes keeps the program as it was. Its running save is one
// of the writes the quit asks about: Keep Running lets it finish on the
// unit, Stop and Quit stops it and logs what was cut, with no second
// question from the manager.
TEST_F (ManageDialogSaveTest, AQuitTheManagerRefusesChangesNothingAndItsSaveIsAskedAboutLikeEveryWrite)
{
    openPresets();
    auto& presets = *dialog().getCurrentList();
    for (int slot = 30; slot < 39; ++slot)
        ASSERT_TRUE (presets.setData (slot, storedDump (slot), false));
    renameSlot (30, "Keep Me");
    ASSERT_NE (dialog().getCurrentList()->findFirstFlagged(), -1);
    const auto intervals = settings()->refreshIntervals;
    juce::String warnText;
    app->get().getTextStore()->getText (TextKeys::PROMPT_MANAGER_WARN_CLOSE, warnText);

    prompts.clearShown();
    prompts.answerOkCancel (false);
    app->get().systemRequestedQuit();
    EXPECT_EQ (quitRequests, 0);
    ASSERT_EQ (prompts.getShown().size(), 1u) << promptTexts().joinIntoString ("|");
    EXPECT_EQ (prompts.getShown()[0].text, warnText);
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_NE (dialog().getCurrentList()->findFirstFlagged(), -1);
    EXPECT_FALSE (transport()->isCommunicationPaused());
    EXPECT_EQ (settings()->refreshIntervals, intervals);

    const auto saveName = TarqonManageThread::getWriteName (TarqonManageThread::writePresets);
    ASSERT_TRUE (saveName.isNotEmpty());
    const auto question = MainAppWindow::getRunningWritesQuestion (juce::StringArray (saveName));
    const auto storedName = [this] (int preset) {
        return onUnit ([preset] (SimUnitState& s) { return s.getStoredPresetName (preset).trim(); });
    };

    // The manager's save runs (a slow unit keeps it running); Keep Running
    // changes nothing and the save goes on to its end on the unit.
    startSlowSave();
    ASSERT_FALSE (HasFatalFailure());
    prompts.clearShown();
    prompts.answerOkCancel (false);
    app->get().systemRequestedQuit();
    EXPECT_EQ (quitRequests, 0);
    auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u) << promptTexts().joinIntoString ("|");
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::okCancel);
    EXPECT_EQ (shown[0].title, "Tarqon-Edit III");
    EXPECT_EQ (shown[0].text, question);
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_TRUE (dialog().hasWorkerThread());
    EXPECT_FALSE (transport()->isCommunicationPaused());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().hasWorkerThread(); }, 60000));
    EXPECT_EQ (storedName (30), "Keep Me");
    EXPECT_TRUE (isSavedCell (30));

    // Stop and Quit: the save stops part-way, the quit goes on without the
    // manager asking again, and the log names what was cut.
    for (int slot = 31; slot < 39; ++slot)
        renameSlot (slot, "Cut " + juce::String (slot));
    dialog().confirmAndSave();
    ASSERT_TRUE (dialog().hasWorkerThread());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().getWorkerThread()->isThreadRunning(); }));
    LogCapture log;
    prompts.clearShown();
    prompts.answerOkCancel (true);
    app->get().systemRequestedQuit();
    EXPECT_EQ (quitRequests, 1);
    shown = prompts.getShown();
    ASSERT_GE (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::okCancel);
    EXPECT_EQ (shown[0].text, question);
    for (const auto& s : shown)
        EXPECT_NE (s.text, warnText);
    EXPECT_FALSE (dialog().hasWorkerThread());
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_TRUE (transport()->isCommunicationPaused());
    EXPECT_TRUE (log.getLines().contains (MainAppWindow::getStoppedOperationText (saveName)))
        << log.getLines().joinIntoString ("|");
    EXPECT_NE (storedName (38), "Cut 38");
    unit->setReplyDelay (0);
}

// Every operation of the manager's worker that writes to the unit, started
// against a slow unit, is one of the writes the quit asks about, by the
// name the worker gives it: Keep Running lets it finish, Stop and Quit stops
// it and logs what was cut. A writing operation without a row fails.
TEST_F (ManageDialogSaveTest, EveryWritingOperationOfTheManagerIsAskedAboutAtQuitForBothAnswers)
{
    using Thread = TarqonManageThread;
    struct Row
    {
        SimIdentity identity;
        // Opens the tab the operation runs on.
        std::function<void()> open;
        // Makes a change (a new one for each round) and starts the operation.
        std::function<void (int round)> begin;
    };
    const auto selectOnly = [this] (int slot) {
        list().selectCell (-1, false, false, false);
        list().selectCell (slot, true, false, false);
    };
    const auto resetAmps = [this, selectOnly] (int round) {
        selectOnly (1 + round);
        dialog().resetAmpBlocks (0);
    };
    const auto openPresetsTab = [this] {
        refreshNames();
        target().performFromMenu (1302);
        ASSERT_TRUE (openedOn (TarqonManageDialog::presetsTab, 512));
    };

    std::map<int32_t, Row> rows;
    rows[Thread::writePresets] = { {}, openPresetsTab, [this] (int round) {
                                      for (int slot = 30 + 10 * round; slot < 36 + 10 * round; ++slot)
                                      {
                                          ASSERT_TRUE (dialog().getCurrentList()->setData (slot, storedDump (slot), false));
                                          renameSlot (slot, "Quit " + juce::String (slot));
                                      }
                                      dialog().confirmAndSave();
                                  } };
    rows[Thread::writeCabs] = { {}, [this] {
                                   if (! manager()->getOperation (OperationId::refreshCabinetNames).isRunning())
                                   {
                                       ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
                                   }
                                   waitIdle (240000);
                                   target().performFromMenu (1303);
                                   ASSERT_TRUE (openedOn (TarqonManageDialog::cabsTab, 1024));
                               },
                               [this] (int round) {
                                   for (int slot = 3 + 4 * round; slot < 6 + 4 * round; ++slot)
                                   {
                                       const auto name = "Quit Cab " + juce::String (slot);
                                       const auto words = SimCabinetStore::makeIr (name, 0x80, (uint32_t) slot);
                                       ASSERT_TRUE (dialog().getCurrentList()->setData (slot, bytesOfWords (words), true));
                                       cell (slot)->setTexts (cell (slot)->getItemRecord().number, name);
                                       dialog().setSlotStatus (cell (slot), TarqonManageDialog::pending);
                                   }
                                   dialog().confirmAndSave();
                               } };
    rows[Thread::writeNamModels] = { {}, [this] {
                                        ASSERT_TRUE (onUnit ([] (SimUnitState& s) { return s.nam.seedDemoModels (s.identity); }));
                                        ASSERT_TRUE (manager()->refreshNamModels());
                                        waitIdle();
                                        target().performFromMenu (1315);
                                        ASSERT_TRUE (openedOn (TarqonManageDialog::namTab, 128));
                                    },
                                    [this, selectOnly] (int round) {
                                        selectOnly (round);
                                        dialog().clearSelected();
                                        ASSERT_NE (dialog().getCurrentList()->findFirstFlagged(), -1);
                                        dialog().confirmAndSave();
                                    } };
    // The unit's firmware decides between the channel update and the soft reset.
    rows[Thread::updateAmpChannels] = { SimIdentity { 16, 28, 5, false, false }, openPresetsTab, resetAmps };
    rows[Thread::softResetAmps] = { SimIdentity { 16, 28, 6, false, false }, openPresetsTab, resetAmps };

    for (int32_t code = 0; code <= Thread::exportPresetBlocks; ++code)
    {
        const auto name = Thread::getWriteName (code);
        if (name.isEmpty())
            continue;
        SCOPED_TRACE (name);
        const auto found = rows.find (code);
        if (found == rows.end())
        {
            ADD_FAILURE() << "No way to start \"" << name << "\" (operation " << code
                          << "), which writes to the unit: give it a row.";
            continue;
        }
        const auto& row = found->second;
        const auto question = MainAppWindow::getRunningWritesQuestion (juce::StringArray (name));

        // A fresh program on a fresh unit of the row's firmware.
        input.reset();
        if (app != nullptr)
        {
            app->get().shutdown();
            app.reset();
        }
        unit.reset();
        quitRequests = 0;
        start (row.identity);
        settings()->promptManagerSave = false;
        row.open();
        ASSERT_FALSE (HasFatalFailure());
        unit->setReplyDelay (40);

        for (const bool stop : { false, true })
        {
            SCOPED_TRACE (stop ? "Stop and Quit" : "Keep Running");
            row.begin (stop ? 1 : 0);
            ASSERT_FALSE (HasFatalFailure());
            ASSERT_TRUE (dialog().hasWorkerThread());
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().getWorkerThread()->isThreadRunning(); }));
            EXPECT_EQ (dialog().getWorkerThread()->getOperation(), code);
            EXPECT_TRUE (testsupport::registerHolds (window(), MainAppWindow::RunningWriteKind::managerWork, name));

            LogCapture log;
            prompts.clearShown();
            if (stop)
                prompts.answerOkCancel (true);
            app->get().systemRequestedQuit();
            const auto shown = prompts.getShown();
            ASSERT_GE (shown.size(), 1u);
            EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::okCancel);
            EXPECT_EQ (shown[0].text, question);
            // The one question: the manager does not ask about its own
            // operation or its changes as well.
            for (size_t i = 1; i < shown.size(); ++i)
                EXPECT_NE (shown[i].kind, ScriptedUserPrompts::Kind::okCancel) << shown[i].text;

            if (! stop)
            {
                EXPECT_EQ (quitRequests, 0);
                EXPECT_TRUE (dialog().isVisible());
                EXPECT_FALSE (transport()->isCommunicationPaused());
                ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().hasWorkerThread(); }, 240000));
                EXPECT_EQ (dialog().getCurrentList()->findFirstFlagged(), -1);
                continue;
            }
            EXPECT_EQ (quitRequests, 1);
            EXPECT_FALSE (dialog().hasWorkerThread());
            EXPECT_FALSE (dialog().isVisible());
            EXPECT_TRUE (transport()->isCommunicationPaused());
            EXPECT_TRUE (log.getLines().contains (MainAppWindow::getStoppedOperationText (name)))
                << log.getLines().joinIntoString ("|");
        }
        unit->setReplyDelay (0);
    }
}

// An operation of the manager that writes nothing to the unit (saving the
// blocks of presets to the library) is not cut by the quit unasked: the
// manager asks with the question its close asks for that operation; Cancel
// keeps it running and the program as it was, OK stops it and the quit goes
// on.
TEST_F (ManageDialogSaveTest, AQuitDuringTheManagersBlockExportAsksTheManagersOwnQuestion)
{
    openPresets();
    juce::String stopText;
    app->get().getTextStore()->getText (TextKeys::PROMPT_MANAGER_STOP_AMP_RESET_OPERATION, stopText);
    ASSERT_TRUE (stopText.isNotEmpty());
    unit->setReplyDelay (40);

    for (const bool stop : { false, true })
    {
        SCOPED_TRACE (stop ? "OK" : "Cancel");
        list().selectCell (-1, false, false, false);
        list().selectCell (3, true, false, false);
        dialog().saveAllBlocksToLibrary();
        ASSERT_TRUE (dialog().hasWorkerThread());
        ASSERT_EQ (dialog().getWorkerThread()->getOperation(), TarqonManageThread::exportPresetBlocks);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().getWorkerThread()->isThreadRunning(); }));

        prompts.clearShown();
        if (stop)
            prompts.answerOkCancel (true);
        app->get().systemRequestedQuit();
        const auto shown = prompts.getShown();
        ASSERT_GE (shown.size(), 1u);
        EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::okCancel);
        EXPECT_EQ (shown[0].text, stopText);
        EXPECT_EQ (quitRequests, stop ? 1 : 0);
        EXPECT_EQ (dialog().isVisible(), ! stop);
        EXPECT_EQ (transport()->isCommunicationPaused(), stop);
        if (! stop)
        {
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().hasWorkerThread(); }, 240000));
        }
    }
    unit->setReplyDelay (0);
}

// A window that opens closes the open ones first; when the memory manager
// refuses to close (the person keeps its save running), the window that
// asked does not open and the save goes on.
TEST_F (ManageDialogSaveTest, AManagerThatRefusesToCloseKeepsEveryOtherWindowFromOpening)
{
    openPresets();
    renameSixSlots ("Keep");
    startSlowSave();
    ASSERT_FALSE (HasFatalFailure());

    auto& c = *window().getContent();
    struct Opener
    {
        const char* name;
        int command;
        std::function<bool()> isOpen;
    };
    const auto shows = [] (juce::Component* component) { return component != nullptr && component->isVisible(); };
    const Opener openers[] = {
        { "Preferences", 1400, [&] { return shows (c.getPreferences()); } },
        { "Tuner", 1301, [&] { return shows (c.getTuner()); } },
        { "Songs and set lists", 2547, [&] { return shows (c.getSongSetListDlg()); } },
        { "IR Capture", 2536, [&] { return shows (c.getIrCaptureDialog()); } },
        { "the foot-controller page", 2406, [&] { return shows (c.getPkSwitchEditor()); } },
        { "the per-preset switches", 2513, [&] { return shows (c.getPPSwitchEditor()); } },
        { "the scene manager", 2407, [&] { return shows (c.getSceneManagerPanel()); } },
        { "the performance controls", 2514, [&] { return shows (c.getPerformCtrlsPanel()); } },
    };
    for (const auto& opener : openers)
    {
        SCOPED_TRACE (opener.name);
        ASSERT_TRUE (dialog().hasWorkerThread()) << "the save ended before every window was tried";
        prompts.clearShown();
        prompts.answerOkCancel (false);
        target().performFromMenu (opener.command);
        testsupport::pumpPending();
        EXPECT_FALSE (opener.isOpen());
        EXPECT_TRUE (dialog().isVisible());
        EXPECT_FALSE (transport()->isCommunicationPaused());
    }
    // The save goes on to its end.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().hasWorkerThread(); }, 60000));
    unit->setReplyDelay (0);
    for (int slot = 30; slot < 36; ++slot)
        EXPECT_EQ (onUnit ([slot] (SimUnitState& s) { return s.getStoredPresetName (slot); }).trim(), "Keep " + juce::String (slot)) << slot;
}

TEST_F (ManageDialogSaveTest, ClosingDuringASaveAsksToStopAndQuitWaitsForTheThread)
{
    openPresets();
    renameSixSlots ("Stop");
    startSlowSave();
    ASSERT_FALSE (HasFatalFailure());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return busyMarks().size() >= 1; }));

    // Quit is refused while the thread runs.
    EXPECT_FALSE (window().canQuit());

    // Ctrl+S does nothing during the operation; other keys are taken too.
    EXPECT_TRUE (dialog().keyPressed (juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::F3Key)));
    EXPECT_FALSE (dialog().getSearchField()->isEditorOpen());

    // Escape asks to stop (text 70); Cancel goes on with the unit marked busy again.
    unit->clearLog();
    prompts.clearShown();
    prompts.answerOkCancel (false);
    EXPECT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_EQ (prompts.getShown().size(), 1u);
    juce::String stopText;
    app->get().getTextStore()->getText (TextKeys::PROMPT_MANAGER_STOP_SAVE_OPERATION, stopText);
    EXPECT_EQ (prompts.getShown()[0].text, stopText);
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_FALSE (dialog().getWorkerThread()->isPaused());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return busyMarks().size() >= 2; }));
    EXPECT_EQ (busyMarks(), (std::vector<float> { 0.0f, 1.0f }));

    // OK stops after the current step and closes.
    prompts.answerOkCancel (true);
    ASSERT_TRUE (dialog().requestClose());
    EXPECT_FALSE (dialog().isVisible());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().hasWorkerThread(); }, 60000));
    unit->setReplyDelay (0);
    int stillPending = 0;
    for (int slot = 30; slot < 36; ++slot)
        if (onUnit ([slot] (SimUnitState& s) { return s.getStoredPresetName (slot); }).trim() != "Stop " + juce::String (slot))
            ++stillPending;
    EXPECT_GT (stillPending, 0);
    waitIdle();
}

// Escape during a save whose question is answered only after the save ended:
// the close goes on without the worker, and the written slot stays saved.
TEST_F (ManageDialogSaveTest, ClosingAnsweredAfterTheSaveEndedClosesWithoutTheWorker)
{
    openPresets();
    auto& presets = *dialog().getCurrentList();
    ASSERT_TRUE (presets.setData (40, storedDump (40), false));
    renameSlot (40, "Late Answer");
    unit->setReplyDelay (20);
    settings()->promptManagerSave = false;
    // The job under way: past the pause check that comes before each job.
    const auto saveUnderWay = [&] {
        juce::String status;
        return dialog().hasWorkerThread() && dialog().getWorkerThread()->getProgress (status) >= 0.0
               && status.startsWith ("Writing preset");
    };
    dialog().confirmAndSave();
    ASSERT_TRUE (testsupport::pumpUntil (saveUnderWay));

    for (const bool ok : { false, true })
    {
        SCOPED_TRACE (ok ? "OK" : "Cancel");
        if (! dialog().hasWorkerThread())
        {
            // The second round needs a running save again.
            ASSERT_TRUE (presets.setData (41, storedDump (41), false));
            renameSlot (41, "Late Answer 2");
            dialog().confirmAndSave();
            ASSERT_TRUE (testsupport::pumpUntil (saveUnderWay));
        }
        prompts.clearShown();
        prompts.answerOkCancel (ok);
        {
            // The pause holds before the next job; with the last job under
            // way the worker ends while the question is open.
            SlowAnswerPrompts slow (prompts, [&] { return ! dialog().hasWorkerThread(); });
            EXPECT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
            EXPECT_TRUE (slow.conditionHeld);
        }
        ASSERT_EQ (prompts.getShown().size(), 1u);
        EXPECT_FALSE (dialog().hasWorkerThread());
        EXPECT_EQ (dialog().isVisible(), ! ok);
        if (! ok)
        {
            EXPECT_TRUE (isSavedCell (40));
            EXPECT_TRUE (list().isEnabled());
        }
    }
    unit->setReplyDelay (0);
    EXPECT_EQ (onUnit ([] (SimUnitState& s) { return s.getStoredPresetName (40); }).trim(), "Late Answer");
    EXPECT_EQ (onUnit ([] (SimUnitState& s) { return s.getStoredPresetName (41); }).trim(), "Late Answer 2");
    waitIdle();
    EXPECT_TRUE (window().canQuit());
}

//==============================================================================
// The gate's table for the memory manager's save (a renamed preset, the unit
// holding its answers): every end that can come while the manager shows
// asks about it first; Keep Running lets the preset reach the unit, Stop
// logs what the save left. Show Available Devices is disabled and a pause
// refused while the manager shows (their rows check that).
namespace
{
class ManagerGateTest : public ConnectionGateWalk<ManageDialogSaveTest>
{
protected:
    HeldWrite holdManagerSave (int round)
    {
        const int slot = 30 + round;
        const auto newName = "Gate " + juce::String (slot);
        EXPECT_TRUE (dialog().getCurrentList()->setData (slot, storedDump (slot), false));
        renameSlot (slot, newName);
        settings()->promptManagerSave = false;
        unit->setHeldReplies (SimWire::envelopeFunction, true);
        dialog().confirmAndSave();
        EXPECT_TRUE (dialog().hasWorkerThread());
        EXPECT_TRUE (testsupport::pumpUntil ([&] {
            return dialog().hasWorkerThread() && dialog().getWorkerThread()->isThreadRunning();
        }));

        HeldWrite held;
        held.name = TarqonManageThread::getWriteName (TarqonManageThread::writePresets);
        held.release = [this] { unit->setHeldReplies (SimWire::envelopeFunction, false); };
        held.expectCompleted = [this, slot, newName] {
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! dialog().hasWorkerThread(); }, 120000));
            EXPECT_EQ (onUnit ([slot] (SimUnitState& s) { return s.getStoredPresetName (slot).trim(); }), newName);
        };
        held.stoppedText = [name = held.name] (const juce::String& endedBy) { return getStoppedWriteText (name, endedBy); };
        return held;
    }
};

class ManagerGateStopTest : public ManagerGateTest, public ::testing::WithParamInterface<MainAppWindow::ConnectionEnd>
{
};
} // namespace

TEST_F (ManagerGateTest, KeepRunningLeavesThePortsAndTheSaveAloneForEveryEnd)
{
    openPresets();
    int round = 0;
    walkKeepRunning (RunningWriteKind::managerWork, [&] { return holdManagerSave (++round); });
}

TEST_P (ManagerGateStopTest, StopLogsWhatTheSaveLeftAndTheEndGoesOn)
{
    openPresets();
    stopForTheEnd (GetParam(), RunningWriteKind::managerWork, holdManagerSave (1));
}

INSTANTIATE_TEST_SUITE_P (Ends, ManagerGateStopTest, ::testing::ValuesIn (endsThatCanCome (RunningWriteKind::managerWork)),
                          [] (const auto& info) { return connectionEndCaseName (info.param); });
}

std::vector<testsupport::QuitRegisterRow> testsupport::managerQuitRows()
{
    const char* bothAnswers = "ManageDialogSaveTest.EveryWritingOperationOfTheManagerIsAskedAboutAtQuitForBothAnswers";
    return { { MainAppWindow::RunningWriteKind::managerWork, false, bothAnswers },
             { MainAppWindow::RunningWriteKind::managerWork, true, bothAnswers } };
}

std::vector<apptest::ConnectionGateCases> apptest::managerGateCases()
{
    return { { RunningWriteKind::managerWork, "ManagerGateTest.KeepRunningLeavesThePortsAndTheSaveAloneForEveryEnd",
               "Ends/ManagerGateStopTest.StopLogsWhatTheSaveLeftAndTheEndGoesOn" } };
}
