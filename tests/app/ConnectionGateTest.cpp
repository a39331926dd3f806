// The one gate for ending the connection: every way the program closes,
// reopens or pauses the unit's ports (MainAppWindow::connectionEnds) asks
// about the writes under way first, on the connected application against
// the simulated unit with a write held on the unit. Keep Running leaves the
// ports and the write alone, and the write reaches the unit; Stop logs what
// the write left unwritten and stops it. This file holds the table's rows for
// an operation of the engine and the check that every kind of write has its
// rows (ConnectionGateWalk.h; the other kinds' rows live with their
// fixtures). The transport's close, stop and pause are called
// from the gate's file only (a scan of the sources), a second ending while
// the question is open shows no second question, a terminal interrupt quits
// through the same question, and a unit that goes away under a write says
// once what was left unwritten.

#include "ConnectionGateWalk.h"

#include "app/DeviceEnumerator.h"
#include "app/MainContentComponent.h"
#include "device/engine/NamedOperations.h"
#include "device/engine/PresetStateMachine.h"
#include "device/link/MidiProcessing.h"
#include "model/CabBankKind.h"
#include "model/EffectIdentifiers.h"
#include "sim/SimCabinetStore.h"
#include "sim/SimFrame.h"
#include "support/LogCapture.h"
#include "support/RegisteredCases.h"
#include "support/TestPaths.h"
#include "WritingOperationStarters.h"

#include <csignal>
#include <regex>

#include <signal.h>

namespace apptest::connectiongatetest
{
namespace
{
using End = MainAppWindow::ConnectionEnd;
using testsupport::LogCapture;

//==============================================================================
// The source scan: every call of the transport's close, stop or pause in the
// program's sources, outside the files that may make them.

// A file that may call them, and why.
struct AllowedCaller
{
    const char* path;   // relative to src/, a folder when it ends in '/'
    const char* reason;
};

const AllowedCaller allowedCallers[] = {
    { "device/link/", "the transport and its port pair themselves" },
    { "app/MainAppWindowPorts.cpp", "the gate" },
    { "device/engine/DeviceEnumeratorThread.cpp", "the device scan, on the ports the gate handed to the device list" },
    { "updater/dialog/QuorvelBotTransfer.cpp",
      "the firmware updater's own port choice, on the ports the gate handed it when it opened" },
    { "app/TarqonEditApplication.cpp", "the shut-down, after the quit has passed the gate" },
};

// "file:line: text" for each call outside the allowed files.
juce::StringArray findUngatedCalls (const juce::File& sourceRoot)
{
    static const std::regex call (R"((->|\.)\s*(closeInput|closeOutput|closePorts|stopProcessing|setCommunicationPaused)\s*\()");
    juce::StringArray found;
    for (const auto& entry : juce::RangedDirectoryIterator (sourceRoot, true, "*.cpp;*.h", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        const auto relative = file.getRelativePathFrom (sourceRoot).replaceCharacter ('\\', '/');
        bool allowed = false;
        for (const auto& caller : allowedCallers)
        {
            const juce::String path (caller.path);
            allowed = allowed || (path.endsWithChar ('/') ? relative.startsWith (path) : relative == path);
        }
        if (allowed)
            continue;
        juce::StringArray lines;
        lines.addLines (file.loadFileAsString());
        for (int i = 0; i < lines.size(); ++i)
        {
            const auto code = lines[i].upToFirstOccurrenceOf ("//", false, false).toStdString();
            if (std::regex_search (code, call))
                found.add (relative + ":" + juce::String (i + 1) + ": " + lines[i].trim());
        }
    }
    return found;
}
} // namespace

TEST (ConnectionGateScan, OnlyTheGateClosesStopsOrPausesTheTransport)
{
    const auto sourceRoot = juce::File (TARQON_SOURCE_DIR).getChildFile ("src");
    ASSERT_TRUE (sourceRoot.getChildFile ("app/MainAppWindowPorts.cpp").existsAsFile()) << sourceRoot.getFullPathName();
    for (const auto& caller : allowedCallers)
        EXPECT_TRUE (sourceRoot.getChildFile (caller.path).exists()) << caller.path << " (" << caller.reason << ") is gone";
    const auto calls = findUngatedCalls (sourceRoot);
    EXPECT_TRUE (calls.isEmpty()) << "The ports are closed, stopped or paused around the gate "
                                     "(MainAppWindow::askBeforeEndingConnection):\n"
                                  << calls.joinIntoString ("\n");
}

// The scan finds a raw call (and only the call: a comment naming it is no call).
TEST (ConnectionGateScan, FindsACallOutsideTheGate)
{
    const auto root = juce::File::createTempFile ("gate-scan");
    const auto folder = root.getChildFile ("src");
    ASSERT_TRUE (folder.getChildFile ("panel").createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("panel/Panel.cpp")
                     .replaceWithText ("void Panel::leave()\n{\n    // transport->closePorts() is the gate's\n"
                                       "    transport->closePorts();\n    midi.setCommunicationPaused (true);\n}\n"));
    ASSERT_TRUE (folder.getChildFile ("app").createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("app/MainAppWindowPorts.cpp").replaceWithText ("    transport->stopProcessing();\n"));
    const auto calls = findUngatedCalls (folder);
    EXPECT_EQ (calls, juce::StringArray ({ "panel/Panel.cpp:4: transport->closePorts();",
                                           "panel/Panel.cpp:5: midi.setCommunicationPaused (true);" }));
    root.deleteRecursively();
}

namespace
{
class ConnectionGateTest : public ConnectionGateWalk<ConnectedUnitFixture>
{
protected:
    void connectWithInput()
    {
        connectIdle();
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
    }

    // Starts an import of a user cab into the slot while the unit holds its
    // answers: a write of the engine that is running and unfinished.
    const PresetStateMachine& holdWrite (int slot)
    {
        const auto ir = SimCabinetStore::makeIr ("Gate Cab " + juce::String (slot), 0x80, slot);
        unit->setHeldReplies (SimWire::envelopeFunction, true);
        EXPECT_TRUE (manager()->queueImportUserCab (cabBankUser1, slot, WritingOperationStarters::bytesOf (ir)));
        const auto& import = manager()->getOperation (OperationId::importUserCab);
        EXPECT_TRUE (import.isRunning());
        // The cabinet's own messages wait for their answers too (the
        // transfer starts on a later tick).
        if (import.data.getSize() > 5)
        {
            heldFunction = static_cast<const uint8_t*> (import.data.getData())[5];
            unit->setHeldReplies (heldFunction, true);
        }
        return import;
    }

    // The unit answers again.
    void releaseWrite()
    {
        unit->setHeldReplies (SimWire::envelopeFunction, false);
        if (heldFunction != 0)
            unit->setHeldReplies (heldFunction, false);
    }

    uint8_t heldFunction = 0;

    HeldWrite holdEngineWrite (int slot);

    juce::String cabNameOnUnit (int slot)
    {
        return onUnit ([slot] (SimUnitState& s) {
            juce::String name;
            uint32_t kind = 0;
            s.cabinets.getName (SimCabinetStore::user1, slot, s.identity, name, kind);
            return name;
        });
    }
};
} // namespace

// The table's rows for an operation of the engine: an import of a user cab
// held on the unit.
HeldWrite ConnectionGateTest::holdEngineWrite (int slot)
{
    const auto& import = holdWrite (slot);
    HeldWrite held;
    held.name = import.getName();
    held.release = [this] { releaseWrite(); };
    held.expectCompleted = [this, slot] {
        waitIdle();
        EXPECT_EQ (cabNameOnUnit (slot), "Gate Cab " + juce::String (slot));
    };
    held.stoppedText = [name = held.name] (const juce::String& endedBy) { return getStoppedWriteText (name, endedBy); };
    return held;
}

TEST_F (ConnectionGateTest, KeepRunningLeavesThePortsAndTheWriteAloneForEveryEnd)
{
    connectWithInput();
    int slot = 3;
    walkKeepRunning (RunningWriteKind::engineOperation, [&] { return holdEngineWrite (++slot); });
}

class ConnectionGateStopTest : public ConnectionGateTest, public ::testing::WithParamInterface<End>
{
};

TEST_P (ConnectionGateStopTest, StopLogsWhatTheWriteLeftUnwrittenAndTheEndGoesOn)
{
    connectWithInput();
    stopForTheEnd (GetParam(), RunningWriteKind::engineOperation, holdEngineWrite (5));
}

INSTANTIATE_TEST_SUITE_P (Ends, ConnectionGateStopTest, ::testing::ValuesIn (endsThatCanCome (RunningWriteKind::engineOperation)),
                          [] (const auto& info) { return connectionEndCaseName (info.param); });

// A port chosen in the preferences while a write runs, and Keep Running:
// the port in use stays open, and the settings name it again rather than the
// port chosen, so that the next start opens the port that was in use.
TEST_F (ConnectionGateTest, KeepRunningOnAPortChangeKeepsTheOpenPortInTheSettings)
{
    connectWithInput();
    juce::String openIn, openOut;
    ASSERT_TRUE (transport()->getInputName (true, openIn));
    ASSERT_TRUE (transport()->getOutputName (true, openOut));
    for (const auto end : { End::inputPortChange, End::outputPortChange })
    {
        SCOPED_TRACE (MainAppWindow::getConnectionEndName (end));
        const bool input = end == End::inputPortChange;
        holdWrite (input ? 6 : 7);
        (input ? settings()->midiIn : settings()->midiOut) = "Another Port";
        bool untouched = false;
        endAndAnswer (end, false, untouched);
        EXPECT_TRUE (untouched);
        EXPECT_TRUE (portsOpenAndSending());
        EXPECT_EQ (input ? settings()->midiIn : settings()->midiOut, input ? openIn : openOut);
        releaseWrite();
        waitIdle();
    }
}

//==============================================================================
// A second close, Ctrl+K or pause while the question is open shows no second
// question; the first answer decides.
TEST_F (ConnectionGateTest, ASecondEndWhileTheQuestionIsOpenShowsNoSecondQuestion)
{
    connectWithInput();
    holdWrite (6);
    prompts.answerOkCancel (false);
    prompts.runWhileNextShown ([&] {
        window().closeButtonPressed();
        app->get().systemRequestedQuit();
        target().performFromMenu (MainAppWindow::commandShowAvailableDevices);
        target().performFromMenu (MainAppWindow::commandPauseCommunications);
    });
    window().closeButtonPressed();
    EXPECT_EQ (prompts.getShown().size(), 1u) << promptTexts().joinIntoString (" | ");
    EXPECT_EQ (quitRequests, 0);
    runTicks (3);
    EXPECT_TRUE (portsOpenAndSending());
    EXPECT_FALSE (window().getContent()->getDeviceList()->isVisible());
    releaseWrite();
    waitIdle();
    EXPECT_EQ (cabNameOnUnit (6), "Gate Cab 6");
}

// A terminal interrupt asks the quit's question; Keep Running keeps the
// program and the write.
TEST_F (ConnectionGateTest, ATerminalInterruptQuitsThroughTheQuestion)
{
    connectWithInput();
    struct sigaction current {};
    ASSERT_EQ (sigaction (SIGINT, nullptr, &current), 0);
    ASSERT_NE (current.sa_handler, SIG_DFL) << "no handler: the interrupt would end the tests";
    ASSERT_NE (current.sa_handler, SIG_IGN);

    const auto& import = holdWrite (7);
    prompts.answerOkCancel (false);
    prompts.runWhileNextShown ([&] { EXPECT_TRUE (import.isRunning()); });
    ASSERT_EQ (std::raise (SIGINT), 0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! prompts.getShown().empty(); }, 10000));
    EXPECT_EQ (prompts.getShown()[0].text,
               MainAppWindow::getRunningWritesQuestion (juce::StringArray (import.getName()), End::quit));
    EXPECT_EQ (quitRequests, 0);
    releaseWrite();
    waitIdle();
    EXPECT_EQ (cabNameOnUnit (7), "Gate Cab 7");

    // Stop and Quit: the program quits.
    prompts.clearShown();
    holdWrite (8);
    prompts.answerOkCancel (true);
    ASSERT_EQ (std::raise (SIGINT), 0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return quitRequests == 1; }, 10000));
    releaseWrite();
}

// Listing the preset and scene names walks the unit through every preset:
// the quit asks about it, and once stopped the unit is put back on the
// preset it was on (an edit the quit's pause does not withdraw).
TEST_F (ConnectionGateTest, AQuitDuringTheNameListingAsksAndTheUnitGoesBackToItsPreset)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) { return s.changePreset (7); });
    connectWithInput();
    ASSERT_EQ (onUnit ([] (SimUnitState& s) { return s.getCurrentPreset(); }), 7);
    const auto unitPreset = [this] { return onUnit ([] (SimUnitState& s) { return s.getCurrentPreset(); }); };

    unit->setReplyDelay (2);
    ASSERT_TRUE (manager()->queueListPresetSceneNames());
    const auto& listing = manager()->getOperation (OperationId::listPresetSceneNames);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unitPreset() >= 3 && unitPreset() != 7; }, 20000));

    prompts.answerOkCancel (false);
    EXPECT_FALSE (window().canQuit());
    ASSERT_EQ (prompts.getShown().size(), 1u) << promptTexts().joinIntoString (" | ");
    EXPECT_EQ (prompts.getShown()[0].text, MainAppWindow::getRunningWritesQuestion (juce::StringArray (listing.getName())));
    EXPECT_TRUE (listing.isRunning());

    LogCapture log;
    prompts.answerOkCancel (true);
    app->get().systemRequestedQuit();
    EXPECT_EQ (quitRequests, 1);
    EXPECT_TRUE (log.getText().contains (listing.getName() + " was stopped by quitting")) << log.getText();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unitPreset() == 7; }, 20000)) << unitPreset();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! listing.isRunning(); }, 20000));
    EXPECT_EQ (unitPreset(), 7);
    unit->setReplyDelay (0);
}

// A reset is a clean-up: queued when the quit pauses the transport, it
// still reaches the unit (the quit's pause withdraws reads only).
TEST_F (ConnectionGateTest, AResetQueuedWhenTheQuitComesStillReachesTheUnit)
{
    connectWithInput();
    ASSERT_TRUE (manager()->supportsAmpChannelSoftReset (0, 0));
    unit->clearLog();
    // The first reset waits for its answer; the second is queued behind it.
    unit->setHeldReplies (SimWire::envelopeFunction, true);
    manager()->softResetAmpChannel (EffectId::firstAmp, 0, 0);
    manager()->softResetAmpChannel (EffectId::firstAmp, 0, 0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return framesReceivedOf ({ 135 }) == 1; }));

    app->get().systemRequestedQuit();
    EXPECT_EQ (quitRequests, 1);
    EXPECT_TRUE (transport()->isCommunicationPaused());
    releaseWrite();
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return framesReceivedOf ({ 135 }) == 2; }, 10000))
        << framesReceivedOf ({ 135 });
}

// The unit goes away under a write: nobody could be asked, and one message
// says what the write left unwritten.
TEST_F (ConnectionGateTest, AUnitThatGoesAwayUnderAWriteSaysOnceWhatWasLeftUnwritten)
{
    connectWithInput();
    LogCapture log;
    const auto name = holdWrite (9).getName();
    prompts.clearShown();
    unplugUnit();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return promptShownContaining (MainAppWindow::writesCutByDisconnectText); }))
        << promptTexts().joinIntoString (" | ");
    runTicks (5);
    for (int i = 0; i < 3; ++i)
        testsupport::pumpPending();
    const auto stopped = getStoppedWriteText (name, MainAppWindow::disconnectEndedByText);
    int told = 0;
    for (const auto& text : promptTexts())
        if (text.contains (name))
            ++told;
    EXPECT_EQ (told, 1) << promptTexts().joinIntoString (" | ");
    EXPECT_TRUE (promptShownContaining (stopped)) << promptTexts().joinIntoString (" | ");
    EXPECT_TRUE (log.getLines().contains (stopped));
}
} // namespace apptest::connectiongatetest

std::vector<apptest::ConnectionGateCases> apptest::engineGateCases()
{
    return { { RunningWriteKind::engineOperation,
               "ConnectionGateTest.KeepRunningLeavesThePortsAndTheWriteAloneForEveryEnd",
               "Ends/ConnectionGateStopTest.StopLogsWhatTheWriteLeftUnwrittenAndTheEndGoesOn" } };
}

// The table is complete: every kind of the register has its Keep Running
// walk over the ends and a Stop case for each end, wherever its fixture is.
TEST (ConnectionGateTable, EveryEndAndKindHasItsCases)
{
    using namespace apptest;
    std::vector<ConnectionGateCases> cases;
    for (const auto& part : { engineGateCases(), songsGateCases(), namGateCases(), managerGateCases(), updaterGateCases() })
        cases.insert (cases.end(), part.begin(), part.end());
    for (const auto kind : MainAppWindow::runningWriteKinds)
    {
        const ConnectionGateCases* row = nullptr;
        for (const auto& c : cases)
            if (c.kind == kind)
                row = &c;
        if (row == nullptr)
        {
            ADD_FAILURE() << getRunningWriteKindName (kind) << " has no cases in the gate's table";
            continue;
        }
        EXPECT_TRUE (testsupport::isRegisteredCase (row->keepRunningCase))
            << getRunningWriteKindName (kind) << ": " << row->keepRunningCase << " is not a registered case";
        for (const auto end : MainAppWindow::connectionEnds)
        {
            // The walk checks why an end cannot come; every other end has
            // its Stop case.
            if (whyTheEndCannotCome (end, kind) != EndUnreachable::no)
                continue;
            const auto name = std::string (row->stopCasePrefix) + "/" + connectionEndCaseName (end);
            EXPECT_TRUE (testsupport::isRegisteredCase (name))
                << MainAppWindow::getConnectionEndName (end) << " with " << getRunningWriteKindName (kind)
                << " running has no Stop case (" << name << ")";
        }
    }
}

namespace apptest::connectiongatetest
{
// A write of the engine's worker (a layout paste) cut by a unit that goes
// away under it: the job and its operation end once, their worker stopped
// rather than started again on the closed ports, and one message says what
// the paste left unwritten.
TEST_F (ConnectionGateTest, AWorkerWriteCutByALostUnitEndsOnceAndSaysWhatItLeft)
{
    connectWithInput();
    WritingOperationStarters starters (*manager(), *unit, [this] { waitIdle(); });
    auto rows = starters.writeStarters();
    auto& paste = rows.at (OperationId::pasteLayout);
    paste.prepare();
    ASSERT_FALSE (HasFatalFailure());
    unit->setHeldReplies (SimWire::envelopeFunction, true);
    ASSERT_TRUE (paste.start());
    const auto& operation = manager()->getOperation (OperationId::pasteLayout);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return operation.hold; }));
    prompts.clearShown();
    LogCapture log;

    unplugUnit();
    EXPECT_TRUE (pollUntil ([&] { return ! operation.isRunning(); }, 20000)) << "the paste runs on without its unit";
    releaseWrite();
    const auto stopped = getStoppedWriteText (operation.getName(), MainAppWindow::disconnectEndedByText);
    // The message is posted; on a loaded machine it can take a while.
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return promptShownContaining (stopped); }, 20000))
        << promptTexts().joinIntoString (" | ");
    // Once, however long the window goes on.
    runTicks (5);
    for (int i = 0; i < 3; ++i)
        testsupport::pumpPending();
    EXPECT_FALSE (operation.isRunning());
    EXPECT_EQ (promptsShownContaining (operation.getName()), 1) << promptTexts().joinIntoString (" | ");
    EXPECT_TRUE (promptShownContaining (stopped)) << promptTexts().joinIntoString (" | ");
}
} // namespace apptest::connectiongatetest
