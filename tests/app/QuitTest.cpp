// Quitting the connected application: the panels that tell the unit
// something as they close (the tuner's mode, the foot-controller page's EZ
// mode) are closed while the transport still sends, so the unit is left as
// the user found it; what may refuse the quit (every operation of the
// engine's table that writes to the unit, queued or running) is asked
// before anything is paused; and the settings are written while a warning
// can still be shown.

#include "ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "device/engine/NamedOperations.h"
#include "device/engine/PresetStateMachine.h"
#include "footctl/PkLayoutData.h"
#include "footctl/PkSwitchEditor.h"
#include "library/PresetBundle.h"
#include "model/EffectIdentifiers.h"
#include "model/CabBankKind.h"
#include "perform/TunerContent.h"
#include "sim/SimCabinetStore.h"
#include "sim/SimFootController.h"
#include "sim/SimFrame.h"
#include "sim/SimTuner.h"
#include "widgets/QVLPaintedButton.h"
#include "support/LogCapture.h"

#include <cstdlib>
#include <map>

#include <unistd.h>

namespace apptest::quittest
{
namespace
{
using Kind = ScriptedUserPrompts::Kind;

juce::MemoryBlock bytesOf (const std::vector<uint32_t>& words)
{
    juce::MemoryBlock block (words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t b = 0; b < 4; ++b)
            static_cast<uint8_t*> (block.getData())[4 * i + b] = (uint8_t) (words[i] >> (8 * b));
    return block;
}

using testsupport::LogCapture;

class QuitTest : public ConnectedUnitFixture
{
protected:
    void connectWithInput()
    {
        connectIdle();
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
    }

    TunerContent& tuner() { return *window().getContent()->getTuner(); }
    PkSwitchEditor& footPage() { return *window().getContent()->getPkSwitchEditor(); }

    uint8_t tunerModeOnUnit()
    {
        return onUnit ([] (SimUnitState& s) { return s.extension<SimTuner>().mode; });
    }

    int ezModeOnUnit()
    {
        return onUnit ([] (SimUnitState& s) {
            return SimFootController::getValue (s, 199, SimFootController::ezModeParam);
        });
    }

    void openTuner()
    {
        target().performFromMenu (1301);
        ASSERT_TRUE (tuner().isVisible());
        ASSERT_TRUE (pollUntil ([&] { return tunerModeOnUnit() == SimTuner::modeOn; }));
    }

    // The foot-controller page, loaded, with EZ mode switched on by its button.
    void openFootPageInEzMode()
    {
        target().performFromMenu (2406);
        ASSERT_TRUE (footPage().isVisible());
        ASSERT_TRUE (pollUntil ([&] { return footPage().getRefreshPassCount() >= 2; }));
        auto* button = footPage().getButton ("btnEZMode");
        ASSERT_NE (button, nullptr);
        input->click (*button, button->getLocalBounds().getCentre().toFloat());
        testsupport::pumpPending();
        ASSERT_TRUE (pollUntil ([&] { return ezModeOnUnit() == 1 && footPage().isEzModeOn(); }));
    }

    // How the test starts one writing operation of the engine's table:
    // what it needs first (a clipboard, data read from the unit), then the
    // request itself.
    struct WriteStarter
    {
        std::function<void()> prepare;
        std::function<bool()> start;
    };

    std::map<OperationId, WriteStarter> writeStarters()
    {
        using Id = OperationId;
        auto* m = manager();
        constexpr int amp = EffectId::firstAmp;
        constexpr int ampCell = 1 + 2 * 6; // row 1 of column 2
        const auto none = [] {};
        const auto ir = SimCabinetStore::makeIr ("Quit Cab", 0x80, 5);
        ParamAddress gain;
        gain.effectId = (uint16_t) amp;
        gain.paramId = 1;
        gain.command = 82;

        std::map<Id, WriteStarter> rows;
        rows[Id::revertPreset] = { none, [m] { m->queueRevertPreset(); return true; } };
        rows[Id::clearPreset] = { none, [m] { m->queueClearPreset(); return true; } };
        rows[Id::setPresetName] = { none, [m] { m->queueSetPresetName ("Quit Name"); return true; } };
        rows[Id::savePreset] = { none, [m] { m->queueSavePreset (5); return true; } };
        rows[Id::importPresetBundle] = { [this, m] {
                                             ASSERT_TRUE (m->queueFileOperation (5));
                                             waitIdle();
                                             m->getPresetBundle (bundle);
                                         },
                                         [this, m] { return m->queueImportPresetBundle (&bundle); } };
        rows[Id::pastePreset] = { [this, m] {
                                      ASSERT_TRUE (m->queueFileOperation (2));
                                      waitIdle();
                                      ASSERT_TRUE (m->getPresetDumpData (presetData));
                                  },
                                  [this, m] { return m->queuePastePreset (0, 7, &presetData); } };
        rows[Id::setSceneName] = { none, [m] { m->queueSetSceneName (2, "Quit"); return true; } };
        rows[Id::copyScene] = { none, [m] { return m->queueCopyScene (0, 0b100); } };
        rows[Id::swapScenes] = { none, [m] { return m->queueSwapScenes (0, 1); } };
        rows[Id::setTempo] = { none, [m] { return m->queueSetTempo (123); } };
        rows[Id::deleteBlock] = { none, [m] { return m->queueDeleteBlock (ampCell); } };
        rows[Id::insertBlock] = { none, [m] { return m->queueInsertBlock (ampCell, amp); } };
        rows[Id::bypassBlock] = { none, [m] { return m->queueBypassBlock (amp, 1, false); } };
        rows[Id::setBypassInAllScenes] = { none, [m] { return m->queueBypassBlock (amp, 0, true); } };
        rows[Id::bypassAllBlocksInScene] = { none, [m] { return m->queueBypassBlock (-1, 0, false); } };
        rows[Id::resetBlock] = { none, [m] { return m->queueResetBlock (amp); } };
        rows[Id::setChannel] = { none, [m] { return m->queueSetChannel (amp, 1, false); } };
        rows[Id::setChannelInAllScenes] = { none, [m] { return m->queueSetChannel (amp, 0, true); } };
        rows[Id::copyChannel] = { none, [m] { return m->queueCopyChannel (amp, 0, 1); } };
        // A cable from the amp to the cell to its right.
        const uint64_t cable = (uint64_t) ampCell | ((uint64_t) (ampCell + 6) << 8) | ((uint64_t) 1 << 32);
        rows[Id::blockConnect] = { none, [m, cable] { return m->queueBlockConnect ({ cable }); } };
        rows[Id::moveBlock] = { none, [m] { return m->queueMoveBlock (ampCell, 1, 1); } };
        rows[Id::swapBlocks] = { none, [m] { return m->queueSwapBlocks (amp, 0, 1, 0); } };
        rows[Id::blockPaste] = { [this, m] { ASSERT_TRUE (m->queueBlockCopy (amp)); waitIdle(); },
                                 [m] { return m->queueBlockPaste (amp, nullptr, false); } };
        rows[Id::importUserCab] = { none, [m, ir] { return m->queueImportUserCab (cabBankUser1, 6, bytesOf (ir)); } };
        rows[Id::channelPaste] = { [this, m] { ASSERT_TRUE (m->queueChannelCopy (amp, 0)); waitIdle(); },
                                   [m] { return m->queueChannelPaste (amp, 1, nullptr, false); } };
        rows[Id::channelCopyToAll] = { none, [m] { return m->queueChannelCopyToAll (amp, 0); } };
        rows[Id::clearLayout] = { none, [m] { return m->queueClearLayout (2); } };
        rows[Id::pasteLayout] = { [this, m] {
                                      ASSERT_TRUE (m->queueCopyLayout (1));
                                      waitIdle();
                                      m->getLayoutClipboard (layouts);
                                      ASSERT_FALSE (layouts.isEmpty());
                                  },
                                  [this, m] { return m->queuePasteLayout (2, layouts); } };
        rows[Id::clearSwitch] = { none, [m] { return m->queueClearSwitch (1, 2); } };
        rows[Id::pasteSwitch] = { [this, m] {
                                      ASSERT_TRUE (m->queueCopySwitch (1, 3));
                                      waitIdle();
                                      m->getSwitchClipboard (switches);
                                      ASSERT_FALSE (switches.isEmpty());
                                  },
                                  [this, m] { return m->queuePasteSwitch (1, 2, &switches.getReference (0)); } };
        rows[Id::swapSwitch] = { none, [m] { return m->queueSwapSwitches (1, 2, 3, 3); } }; // layout 1: switches 2 and 3 swapped
        rows[Id::clearPresetSwitch] = { none, [m] { return m->queueClearPresetSwitch (3); } };
        rows[Id::pastePresetSwitch] = { [this, m] {
                                            ASSERT_TRUE (m->queueCopyPresetSwitch (3));
                                            waitIdle();
                                            m->getSwitchClipboard (switches);
                                            ASSERT_FALSE (switches.isEmpty());
                                        },
                                        [this, m] { return m->queuePastePresetSwitch (4, switches); } };
        rows[Id::download] = { [this, m] {
                                   ASSERT_TRUE (m->queueFileOperation (2));
                                   waitIdle();
                                   ASSERT_TRUE (m->getPresetDumpData (presetData));
                               },
                               [this, m] { return m->queueDownload (presetData); } };
        rows[Id::unlinkAllGlobalBlocks] = { none, [m] { return m->queueUnlinkAllGlobalBlocks(); } };
        rows[Id::batchSetBlockParameter] = { none, [m, gain] { return m->queueBatchSetBlockParameter ({ 1, 2 }, 0, gain, 0.5f); } };
        return rows;
    }

    // The writing operations of the engine's table, each with its starter;
    // a writing operation the test cannot start fails the test.
    std::vector<std::pair<const NamedOperation*, WriteStarter>> writingOperations()
    {
        std::vector<std::pair<const NamedOperation*, WriteStarter>> out;
        auto starters = writeStarters();
        const auto* table = getNamedOperations();
        for (int i = 0; i < numNamedOperations; ++i)
        {
            if (! table[i].writesToUnit)
                continue;
            const auto found = starters.find (table[i].id);
            if (found == starters.end())
            {
                ADD_FAILURE() << "No way to start \"" << table[i].name << "\" (operation " << i
                              << "), which writes to the unit: give it a row.";
                continue;
            }
            out.emplace_back (&table[i], found->second);
        }
        return out;
    }

    PresetBundle bundle;
    juce::MemoryBlock presetData;
    juce::Array<PkLayoutData> layouts;
    juce::Array<PkSwitchData> switches;

    // The program's quit as the desktop asks for it, then its shut-down.
    void quitAndShutDown()
    {
        app->get().systemRequestedQuit();
        ASSERT_EQ (quitRequests, 1);
        input.reset();
        app->get().shutdown();
        app.reset();
    }
};
} // namespace

//==============================================================================
TEST_F (QuitTest, EveryPanelThatTellsTheUnitSomethingOnClosingHasToldItBeforeTheProgramEnds)
{
    struct Case
    {
        const char* name;
        bool tuner;
        bool footPage;
        // The unit takes this long for each answer.
        int replyDelayMs;
    };
    const Case cases[] = {
        { "the tuner", true, false, 0 },
        { "the foot-controller page in EZ mode", false, true, 0 },
        { "both, with a slow unit", true, true, 150 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        unit.reset();
        makeUnit();
        connectWithInput();
        if (c.footPage)
            openFootPageInEzMode();
        if (c.tuner)
            openTuner();
        ASSERT_FALSE (HasFatalFailure());
        if (c.footPage)
        {
            ASSERT_TRUE (footPage().isVisible());
        }

        unit->setReplyDelay (c.replyDelayMs);
        quitAndShutDown();

        EXPECT_EQ (tunerModeOnUnit(), SimTuner::modeOff);
        EXPECT_EQ (ezModeOnUnit(), 0);
        quitRequests = 0;
    }
}

TEST_F (QuitTest, AQuitDuringAnImportAsksFirstAndKeepRunningChangesNothing)
{
    connectWithInput();
    const auto ir = SimCabinetStore::makeIr ("Quit Cab", 0x80, 5);
    ASSERT_TRUE (manager()->queueImportUserCab (cabBankUser1, 6, bytesOf (ir)));
    const auto& import = manager()->getOperation (OperationId::importUserCab);
    ASSERT_TRUE (import.isRunning());

    // Keep running: nothing paused, nothing closed, the import goes on to
    // its end on the unit.
    prompts.answerOkCancel (false);
    EXPECT_FALSE (window().canQuit());
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u) << promptTexts().joinIntoString ("|");
    EXPECT_EQ (shown[0].kind, Kind::okCancel);
    EXPECT_TRUE (shown[0].text.startsWith ("Import User Cab is still writing to the unit.")) << shown[0].text;
    EXPECT_FALSE (transport()->isCommunicationPaused());
    EXPECT_TRUE (import.isRunning());
    waitIdle();
    const auto onTheUnit = onUnit ([] (SimUnitState& s) {
        juce::String name;
        uint32_t kind = 0;
        s.cabinets.getName (SimCabinetStore::user1, 6, s.identity, name, kind);
        return name;
    });
    EXPECT_EQ (onTheUnit, "Quit Cab");
    EXPECT_EQ (quitRequests, 0);

    // Stop and quit: the quit goes on.
    ASSERT_TRUE (manager()->queueImportUserCab (cabBankUser1, 7, bytesOf (ir)));
    prompts.clearShown();
    prompts.answerOkCancel (true);
    app->get().systemRequestedQuit();
    EXPECT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (quitRequests, 1);
    EXPECT_TRUE (transport()->isCommunicationPaused());
}
// Every operation the engine's table marks as writing to the unit, started
// while the unit holds its answers (so it is queued or waits on the unit),
// is named by the quit's question; Keep Running leaves it to finish on the
// unit.
TEST_F (QuitTest, EveryWritingOperationOfTheTableIsAskedAboutAndKeepRunningLetsItFinish)
{
    connectWithInput();
    const auto rows = writingOperations();
    ASSERT_FALSE (rows.empty());

    for (const auto& [row, starter] : rows)
    {
        SCOPED_TRACE (row->name);
        starter.prepare();
        ASSERT_FALSE (HasFatalFailure());
        waitIdle();
        const auto& operation = manager()->getOperation (row->id);

        unit->setHeldReplies (SimWire::envelopeFunction, true);
        ASSERT_TRUE (starter.start());
        ASSERT_TRUE (operation.isRunning());

        prompts.clearShown();
        prompts.answerOkCancel (false);
        EXPECT_FALSE (window().canQuit());
        const auto shown = prompts.getShown();
        ASSERT_EQ (shown.size(), 1u) << promptTexts().joinIntoString ("|");
        EXPECT_EQ (shown[0].kind, Kind::okCancel);
        EXPECT_TRUE (shown[0].text.startsWith (operation.getName() + " is still writing to the unit.")) << shown[0].text;
        EXPECT_FALSE (transport()->isCommunicationPaused());
        EXPECT_EQ (quitRequests, 0);

        unit->setHeldReplies (SimWire::envelopeFunction, false);
        waitIdle();
        EXPECT_EQ (operation.getResult(), QvlStateMachine::resultCompleted);
        prompts.clearShown();
    }
}

// Stop and Quit with every writing operation queued: one question names
// them all, the program quits, and the log says what each left unfinished.
TEST_F (QuitTest, StopAndQuitStopsEveryQueuedWriteAndLogsWhatItLeftUnfinished)
{
    connectWithInput();
    const auto rows = writingOperations();
    ASSERT_FALSE (rows.empty());
    for (const auto& [row, starter] : rows)
    {
        SCOPED_TRACE (row->name);
        starter.prepare();
        ASSERT_FALSE (HasFatalFailure());
        waitIdle();
    }

    LogCapture log;
    unit->setHeldReplies (SimWire::envelopeFunction, true);
    juce::StringArray names;
    for (const auto& [row, starter] : rows)
    {
        SCOPED_TRACE (row->name);
        ASSERT_TRUE (starter.start());
        names.addIfNotAlreadyThere (manager()->getOperation (row->id).getName());
    }

    prompts.clearShown();
    prompts.answerOkCancel (true);
    app->get().systemRequestedQuit();
    EXPECT_EQ (quitRequests, 1);
    const auto shown = prompts.getShown();
    ASSERT_GE (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, Kind::okCancel);
    EXPECT_EQ (shown[0].text, MainAppWindow::getRunningWritesQuestion (names));
    const auto lines = log.getLines();
    for (const auto& name : names)
        EXPECT_TRUE (lines.contains (MainAppWindow::getStoppedOperationText (name))) << name;
    unit->setHeldReplies (SimWire::envelopeFunction, false);
}
// The settings are written while the quit can still show a box: with a
// folder that cannot be written the person is told, the program still ends,
// and the next start finds the settings as they were before.
TEST_F (QuitTest, ASettingsFolderThatCannotBeWrittenIsToldAtQuitAndTheNextStartHasTheOldSettings)
{
    makeApplication();
    settings()->showTooltips = false;
    saveSettings();
    startApplication();
    const auto folder = settings()->getSettingsFile().getParentDirectory();
    ASSERT_TRUE (folder.isDirectory());
    settings()->showTooltips = true;

    // Nothing may be made in the folder, whoever runs the test: a root
    // user writes through permission bits, not through the immutable flag.
    const bool root = geteuid() == 0;
    const auto setLocked = [&] (bool locked) {
        if (root)
            return std::system ((juce::String ("chattr ") + (locked ? "+i" : "-i") + " \"" + folder.getFullPathName() + "\" 2>/dev/null")
                                    .toRawUTF8())
                   == 0;
        return folder.setReadOnly (locked, false);
    };
    if (! setLocked (true))
        GTEST_SKIP() << "the settings folder cannot be made unwritable here";
    struct Unlock
    {
        std::function<bool (bool)> set;
        ~Unlock() { set (false); }
    } unlock { setLocked };
    ASSERT_FALSE (folder.getChildFile ("probe").create().wasOk()) << "the folder is still writable";

    app->get().systemRequestedQuit();
    EXPECT_EQ (quitRequests, 1);
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u) << promptTexts().joinIntoString ("|");
    EXPECT_EQ (shown[0].kind, Kind::message);
    EXPECT_TRUE (shown[0].text.startsWith (MainAppWindow::getSettingsNotSavedText ({}))) << shown[0].text;
    EXPECT_TRUE (shown[0].text.contains (folder.getFullPathName())) << shown[0].text;
    input.reset();
    app->get().shutdown();
    app.reset();
    setLocked (false);

    makeApplication();
    EXPECT_FALSE (settings()->showTooltips);
}
} // namespace apptest::quittest
