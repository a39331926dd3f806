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
#include "support/QuitRegisterRows.h"
#include "WritingOperationStarters.h"

#include <cstdlib>
#include <map>

#include <unistd.h>

namespace apptest::quittest
{
namespace
{
using Kind = ScriptedUserPrompts::Kind;

const auto bytesOf = WritingOperationStarters::bytesOf;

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

    // The writing operations of the engine's table, each with its starter.
    std::vector<std::pair<const NamedOperation*, WritingOperationStarters::WriteStarter>> writingOperations()
    {
        if (starters == nullptr)
            starters = std::make_unique<WritingOperationStarters> (*manager(), *unit, [this] { waitIdle(); });
        return starters->writingOperations();
    }

    std::unique_ptr<WritingOperationStarters> starters;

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
        EXPECT_TRUE (testsupport::registerHolds (window(), MainAppWindow::RunningWriteKind::engineOperation,
                                                 operation.getName()));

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
        // It ran to its end on the unit: done, or refused by the unit for
        // what the rows before left in the edit buffer (a cleared preset has
        // no block to delete); never withdrawn or cut.
        const auto result = operation.getResult();
        EXPECT_TRUE (result == QvlStateMachine::resultCompleted || result == QvlStateMachine::resultFailed)
            << result << " " << promptTexts().joinIntoString ("|");
        if (result == QvlStateMachine::resultFailed)
        {
            EXPECT_TRUE (promptShownContaining ("the unit refused " + operation.getName())) << promptTexts().joinIntoString ("|");
        }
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
    for (const auto& name : names)
        EXPECT_TRUE (testsupport::registerHolds (window(), MainAppWindow::RunningWriteKind::engineOperation, name))
            << name;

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

std::vector<testsupport::QuitRegisterRow> testsupport::engineQuitRows()
{
    return { { MainAppWindow::RunningWriteKind::engineOperation, false,
               "QuitTest.EveryWritingOperationOfTheTableIsAskedAboutAndKeepRunningLetsItFinish" },
             { MainAppWindow::RunningWriteKind::engineOperation, true,
               "QuitTest.StopAndQuitStopsEveryQueuedWriteAndLogsWhatItLeftUnfinished" } };
}
