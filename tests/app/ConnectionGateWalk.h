#pragma once

// The table of the one gate for ending the connection: every way the program
// closes, reopens or pauses the unit's ports (MainAppWindow::connectionEnds)
// crossed with every kind of write the gate asks about
// (MainAppWindow::runningWriteKinds), on the connected application against
// the simulated unit with a write of the kind held on the unit.
//
// Each kind's cases live with the fixture that starts a write of that kind
// (ConnectionGateWalk<ThatFixture>), and say so in connectionGateCases():
//   - one case walks every end with Keep Running (walkKeepRunning): the
//     question comes while the ports are open and sending, names the writes
//     under way, and afterwards the ports, the connection and the write are
//     as they were; released, the write reaches the unit;
//   - one case per end answers Stop (stopForTheEnd), value-parameterised on
//     connectionEnds: the question comes first, the log says what the write
//     left unwritten, and the end goes on.
// A pair that cannot come about (the end's command is disabled while that
// write runs, the updater's window is modal ...) is declared in
// whyTheEndCannotCome and its row checks that reason instead. The check
// ConnectionGateTable.EveryEndAndKindHasItsCases fails, by name, for a kind
// without cases or an end without its Stop case.

#include "ConnectedUnitFixture.h"

#include "app/DeviceEnumerator.h"
#include "app/MainContentComponent.h"
#include "device/link/MidiProcessing.h"
#include "support/LogCapture.h"
#include "support/QuitRegisterRows.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace apptest
{
// Why an end cannot come while a write of the kind runs.
enum class EndUnreachable
{
    no,
    // The end's command is disabled while a dialog shows (the writer's).
    commandDisabledWhileADialogShows,
    // The pause is refused while a dialog shows: nothing is asked, nothing
    // is paused.
    pauseRefusedWhileADialogShows,
    // The firmware updater's window is modal: the main window takes no
    // command, key or menu while it shows.
    mainWindowBlockedByTheUpdater,
    // The ports are the updater's while it shows: a clock gap leaves them.
    portsHeldByTheUpdater,
    // The editor refuses a unit when it identifies it, before anything
    // writes to it: the refused unit's ports close with no write running.
    unitRefusedBeforeAnyWrite,
};

inline EndUnreachable whyTheEndCannotCome (MainAppWindow::ConnectionEnd end, RunningWriteKind kind)
{
    using End = MainAppWindow::ConnectionEnd;
    if (end == End::unitRefused)
        return EndUnreachable::unitRefusedBeforeAnyWrite;
    switch (kind)
    {
        case RunningWriteKind::engineOperation:
        case RunningWriteKind::songsJob:
        case RunningWriteKind::namInstall:
            return EndUnreachable::no;
        case RunningWriteKind::managerWork:
            if (end == End::showAvailableDevices)
                return EndUnreachable::commandDisabledWhileADialogShows;
            if (end == End::pause)
                return EndUnreachable::pauseRefusedWhileADialogShows;
            return EndUnreachable::no;
        case RunningWriteKind::updaterSend:
        case RunningWriteKind::updaterBackup:
            if (end == End::quit || end == End::closeWindow)
                return EndUnreachable::no;
            if (end == End::clockGap)
                return EndUnreachable::portsHeldByTheUpdater;
            return EndUnreachable::mainWindowBlockedByTheUpdater;
        case RunningWriteKind::numKinds: break;
    }
    ADD_FAILURE() << "The gate's table has no reachability for " << getRunningWriteKindName (kind) << ": give it a row.";
    return EndUnreachable::no;
}

// The ends that can come while a write of the kind runs: the Stop cases'
// parameters.
inline std::vector<MainAppWindow::ConnectionEnd> endsThatCanCome (RunningWriteKind kind)
{
    std::vector<MainAppWindow::ConnectionEnd> ends;
    for (const auto end : MainAppWindow::connectionEnds)
        if (whyTheEndCannotCome (end, kind) == EndUnreachable::no)
            ends.push_back (end);
    return ends;
}

inline bool isUpdaterKind (RunningWriteKind kind)
{
    return kind == RunningWriteKind::updaterSend || kind == RunningWriteKind::updaterBackup;
}

// An end as a case's name: its name's letters ("ShowAvailableDevices").
inline std::string connectionEndCaseName (MainAppWindow::ConnectionEnd end)
{
    return juce::String (MainAppWindow::getConnectionEndName (end))
        .retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
        .toStdString();
}

// The cases of one kind of write: the Keep Running walk ("Suite.Case"),
// which also checks why the ends that cannot come about cannot, and the Stop
// case of each end that can ("<prefix>/<end>", the prefix being
// "Instantiation/Suite.Case").
struct ConnectionGateCases
{
    RunningWriteKind kind;
    const char* keepRunningCase;
    const char* stopCasePrefix;
};

// Defined by the files that hold each kind's cases.
std::vector<ConnectionGateCases> engineGateCases();   // tests/app/ConnectionGateTest.cpp
std::vector<ConnectionGateCases> songsGateCases();    // tests/perform/SongSetListDlgTest.cpp
std::vector<ConnectionGateCases> namGateCases();      // tests/irnam/nam/NamModelInstallerTest.cpp
std::vector<ConnectionGateCases> managerGateCases();  // tests/manager/ManageDialogSaveTest.cpp
std::vector<ConnectionGateCases> updaterGateCases();  // tests/app/UpdaterLaunchTest.cpp

// A write of one kind started against the simulated unit and held there.
struct HeldWrite
{
    // What the register calls it.
    juce::String name;
    // The unit answers again.
    std::function<void()> release;
    // Waits until the write has ended and checks that all of it reached the
    // unit.
    std::function<void()> expectCompleted;
    // A part of what the log says when the write is stopped by the end
    // (given its getEndedByText).
    std::function<juce::String (const juce::String& endedBy)> stoppedText;
};

template <typename Base>
class ConnectionGateWalk : public Base
{
protected:
    using End = MainAppWindow::ConnectionEnd;

    ~ConnectionGateWalk() override { *alive = false; }

    bool portsOpenAndSending()
    {
        auto* t = this->transport();
        return t->isInputOpen() && t->isOutputOpen() && t->isThreadRunning() && ! t->isCommunicationPaused();
    }

    // Closes the firmware updater as soon as it shows (its window is modal),
    // for as long as the test runs: an updater that opens where it should
    // not fails the test instead of holding it.
    void closeUpdaterWhenShown()
    {
        if (gateUpdaterPoll)
            return;
        gateUpdaterPoll = [this, running = std::weak_ptr<bool> (alive)] {
            const auto stillRunning = running.lock();
            if (stillRunning == nullptr || ! *stillRunning)
                return;
            auto* content = this->window().getContent();
            auto* w = content != nullptr ? content->getUpdaterWindow() : nullptr;
            if (w != nullptr && w->isShowing())
                content->closeUpdaterDialog();
            juce::Timer::callAfterDelay (5, gateUpdaterPoll);
        };
        juce::Timer::callAfterDelay (5, gateUpdaterPoll);
    }

    // Ends the connection the way the end names; false for an end the table
    // has no way to take (a new end without a row fails by its name).
    bool endBy (End end)
    {
        switch (end)
        {
            case End::quit: this->app->get().systemRequestedQuit(); return true;
            case End::closeWindow: this->window().closeButtonPressed(); return true;
            case End::showAvailableDevices:
                this->target().performFromMenu (MainAppWindow::commandShowAvailableDevices);
                return true;
            case End::pause: this->target().performFromMenu (MainAppWindow::commandPauseCommunications); return true;
            case End::inputPortChange: this->target().performFromMenu (1406); return true;
            case End::outputPortChange: this->target().performFromMenu (1407); return true;
            case End::clockGap:
                this->clock.advanceWallClock (MainAppWindow::clockGapMs + 1000);
                this->runTicks (1);
                return true;
            case End::firmwareUpdater: this->window().getContent()->launchFirmwareUpdater ({}); return true;
            case End::portsReset: this->window().resetPorts(); return true;
            case End::unitRefused: break;
            case End::numEnds: break;
        }
        return false;
    }

    // The question the gate asks about the writes under way now.
    juce::String questionNow (End end)
    {
        juce::StringArray names;
        for (const auto& write : this->window().findRunningWrites())
            names.addIfNotAlreadyThere (write.name);
        return MainAppWindow::getRunningWritesQuestion (names, end);
    }

    // Ends the connection with the answer queued: the one question shown
    // (with the ports open and sending while it is) is returned.
    juce::String endAndAnswer (End end, bool stop, bool& portsUntouchedAtQuestion)
    {
        this->prompts.clearShown();
        this->prompts.answerOkCancel (stop);
        portsUntouchedAtQuestion = false;
        this->prompts.runWhileNextShown ([&] { portsUntouchedAtQuestion = portsOpenAndSending(); });
        if (! endBy (end))
        {
            ADD_FAILURE() << "No way to end the connection by " << MainAppWindow::getConnectionEndName (end)
                          << ": give it a row.";
            return {};
        }
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! this->prompts.getShown().empty(); }, 20000));
        const auto shown = this->prompts.getShown();
        if (shown.empty())
            return {};
        EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::okCancel);
        return shown[0].text;
    }

    int questionsShown()
    {
        int n = 0;
        for (const auto& shown : this->prompts.getShown())
            n += shown.kind == ScriptedUserPrompts::Kind::okCancel ? 1 : 0;
        return n;
    }

    // The row of a pair that cannot come about checks why.
    void expectTheEndCannotCome (End end, EndUnreachable why, RunningWriteKind kind, const HeldWrite& held)
    {
        SCOPED_TRACE ("cannot come about");
        switch (why)
        {
            case EndUnreachable::no: break;
            case EndUnreachable::commandDisabledWhileADialogShows:
            {
                EXPECT_NE (this->window().getOpenDialog(), nullptr);
                const int id = end == End::showAvailableDevices ? (int) MainAppWindow::commandShowAvailableDevices
                                                                 : (int) MainAppWindow::commandPauseCommunications;
                juce::ApplicationCommandInfo info (id);
                this->target().getCommandInfo (id, info);
                EXPECT_NE (info.flags & juce::ApplicationCommandInfo::isDisabled, 0) << "the command is enabled";
                break;
            }
            case EndUnreachable::pauseRefusedWhileADialogShows:
            {
                EXPECT_NE (this->window().getOpenDialog(), nullptr);
                this->prompts.clearShown();
                endBy (end);
                this->runTicks (3);
                EXPECT_EQ (questionsShown(), 0) << this->promptTexts().joinIntoString (" | ");
                EXPECT_TRUE (portsOpenAndSending());
                EXPECT_FALSE (this->window().isPauseToggleRequested());
                break;
            }
            case EndUnreachable::mainWindowBlockedByTheUpdater:
                EXPECT_TRUE (this->window().getContent()->hasUpdaterDialog());
                EXPECT_TRUE (this->window().isCurrentlyBlockedByAnotherModalComponent());
                break;
            case EndUnreachable::unitRefusedBeforeAnyWrite:
                // This unit was accepted: it is connected and written to.
                EXPECT_TRUE (this->window().isConnected());
                break;
            case EndUnreachable::portsHeldByTheUpdater:
                EXPECT_TRUE (this->window().getContent()->hasUpdaterDialog());
                this->prompts.clearShown();
                endBy (end);
                EXPECT_EQ (questionsShown(), 0) << this->promptTexts().joinIntoString (" | ");
                EXPECT_TRUE (this->transport()->isInputOpen() && this->transport()->isOutputOpen());
                break;
        }
        EXPECT_TRUE (testsupport::registerHolds (this->window(), kind, held.name)) << held.name << " is no longer registered";
    }

    // Keep Running, for every end: the question (asked while the ports are
    // open and sending) names the writes under way; afterwards the ports are
    // open and sending, the window connected, the write still registered,
    // and released it reaches the unit. `hold` starts a new write of the
    // kind for each end, or one for them all (a write that is costly to
    // start, such as the updater's transfer).
    void walkKeepRunning (RunningWriteKind kind, const std::function<HeldWrite()>& hold, bool oneWriteForEveryEnd = false)
    {
        if (whyTheEndCannotCome (End::firmwareUpdater, kind) == EndUnreachable::no)
            closeUpdaterWhenShown();
        HeldWrite held;
        for (const auto end : MainAppWindow::connectionEnds)
        {
            SCOPED_TRACE (MainAppWindow::getConnectionEndName (end));
            if (! oneWriteForEveryEnd || end == MainAppWindow::connectionEnds[0])
                held = hold();
            if (::testing::Test::HasFatalFailure())
                return;
            ASSERT_TRUE (testsupport::registerHolds (this->window(), kind, held.name)) << held.name;
            if (const auto why = whyTheEndCannotCome (end, kind); why != EndUnreachable::no)
                expectTheEndCannotCome (end, why, kind, held);
            else
                keepRunningFor (end, kind, held);
            if (! oneWriteForEveryEnd)
            {
                held.release();
                held.expectCompleted();
                if (end == End::pause && whyTheEndCannotCome (end, kind) == EndUnreachable::no)
                    expectThePauseAfterTheWritesAndResume();
                // No second question came later.
                if (whyTheEndCannotCome (end, kind) == EndUnreachable::no)
                {
                    EXPECT_EQ (questionsShown(), 1) << this->promptTexts().joinIntoString (" | ");
                }
            }
        }
        if (oneWriteForEveryEnd)
        {
            held.release();
            held.expectCompleted();
        }
    }

    void keepRunningFor (End end, RunningWriteKind kind, const HeldWrite& held)
    {
        const auto expected = questionNow (end);
        bool untouched = false;
        const auto question = endAndAnswer (end, false, untouched);
        EXPECT_EQ (question, expected);
        EXPECT_TRUE (untouched) << "the ports were touched before the question";
        for (int i = 0; i < 3; ++i)
            testsupport::pumpPending();
        this->runTicks (3);
        EXPECT_TRUE (portsOpenAndSending());
        EXPECT_TRUE (this->window().isConnected());
        // Keep Running keeps a pause asked for: it comes once the writes end.
        EXPECT_EQ (this->window().isPauseToggleRequested(), end == End::pause);
        EXPECT_FALSE (this->window().getContent()->getDeviceList()->isVisible());
        // The updater shows only where the write is its own.
        EXPECT_EQ (this->window().getContent()->hasUpdaterDialog(), isUpdaterKind (kind));
        EXPECT_EQ (this->quitRequests, 0);
        EXPECT_TRUE (testsupport::registerHolds (this->window(), kind, held.name)) << held.name << " was stopped";
        EXPECT_EQ (questionsShown(), 1) << this->promptTexts().joinIntoString (" | ");
    }

    // A pause kept waiting for the writes: it comes once they have ended,
    // and communication resumes for the next row.
    void expectThePauseAfterTheWritesAndResume()
    {
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return this->transport()->isCommunicationPaused(); }, 20000))
            << "the pause asked for was dropped";
        EXPECT_FALSE (this->window().isPauseToggleRequested());
        this->window().requestPauseToggle();
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return portsOpenAndSending(); }, 20000));
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return this->window().isConnected(); }, 20000));
    }

    // Stop, for the end: the question comes first, the log says what the
    // write left unwritten, and the end goes on.
    void stopForTheEnd (End end, RunningWriteKind kind, const HeldWrite& held)
    {
        ASSERT_TRUE (testsupport::registerHolds (this->window(), kind, held.name)) << held.name;
        if (const auto why = whyTheEndCannotCome (end, kind); why != EndUnreachable::no)
        {
            expectTheEndCannotCome (end, why, kind, held);
            held.release();
            return;
        }
        if (end == End::firmwareUpdater)
            closeUpdaterWhenShown();
        testsupport::LogCapture log;
        const auto expected = questionNow (end);
        bool untouched = false;
        const auto question = endAndAnswer (end, true, untouched);
        EXPECT_EQ (question, expected);
        EXPECT_TRUE (untouched) << "the ports were touched before the question";
        const auto stopped = held.stoppedText (MainAppWindow::getEndedByText (end));
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return log.getText().contains (stopped); }, 20000))
            << "not logged: " << stopped << "\nlogged: " << log.getText();

        // The write was stopped, not only said to be.
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! testsupport::registerHolds (this->window(), kind, held.name); }, 20000))
            << held.name << " still runs after Stop";

        // The end went on.
        switch (end)
        {
            case End::quit:
            case End::closeWindow: EXPECT_EQ (this->quitRequests, 1); break;
            case End::pause:
                EXPECT_TRUE (testsupport::pumpUntil ([&] { return this->transport()->isCommunicationPaused(); }, 10000));
                break;
            case End::showAvailableDevices:
                EXPECT_TRUE (testsupport::pumpUntil ([&] { return this->window().getContent()->getDeviceList()->isVisible(); }));
                break;
            case End::inputPortChange:
            case End::outputPortChange:
            case End::portsReset:
                // Closed and opened again by its name, at once.
                EXPECT_TRUE (testsupport::pumpUntil ([&] { return portsOpenAndSending(); }));
                break;
            case End::clockGap:
                EXPECT_TRUE (this->pollUntil ([&] { return ! this->window().isConnected() || ! portsOpenAndSending(); }))
                    << "the ports were not touched";
                break;
            case End::firmwareUpdater:
                EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! this->window().getContent()->hasUpdaterDialog(); }));
                break;
            case End::unitRefused:
            case End::numEnds: break;
        }
        // What was chosen is not told again as a lost unit.
        this->runTicks (5);
        EXPECT_FALSE (this->promptShownContaining (MainAppWindow::writesCutByDisconnectText))
            << this->promptTexts().joinIntoString (" | ");
        held.release();
    }

    std::function<void()> gateUpdaterPoll;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
} // namespace apptest
