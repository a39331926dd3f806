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
#include "widgets/QVLPaintedButton.h"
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
#include <type_traits>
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
    { "app/MainAppWindow.h", "the gate, which alone makes a pass" },
    { "device/engine/DeviceEnumeratorThread.cpp", "the device scan, on the pass the gate lent the device list" },
    { "updater/dialog/QuorvelBotTransfer.cpp",
      "the firmware updater's own port choice, on the pass the gate lent it when it opened" },
    { "app/TarqonEditApplication.cpp", "the shut-down, after the quit has passed the gate" },
    { "app/K3SingletonContainer.cpp", "the services' teardown, after the shut-down stopped the transport" },
};

// "file:line: text" for each call outside the allowed files.
juce::StringArray findUngatedCalls (const juce::File& sourceRoot)
{
    // A call of the transport's close, stop or pause, its teardown, or a
    // pass made outside the gate.
    static const std::regex call (
        R"(((->|\.)\s*(closeInput|closeOutput|closePorts|stopProcessing|setCommunicationPaused)\s*\()|(MidiProcessing\s*::\s*deleteInstance\s*\()|(PortPass\s*::\s*Issued)|(PortPassForTests))");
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
                                       "    transport->closePorts();\n    midi.setCommunicationPaused (true);\n"
                                       "    MidiProcessing::deleteInstance();\n"
                                       "    const PortPass own { PortPass::Issued {} };\n"
                                       "    transport->stopProcessing (PortPassForTests::pass());\n}\n"));
    ASSERT_TRUE (folder.getChildFile ("app").createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("app/MainAppWindowPorts.cpp").replaceWithText ("    transport->stopProcessing();\n"));
    const auto calls = findUngatedCalls (folder);
    EXPECT_EQ (calls, juce::StringArray ({ "panel/Panel.cpp:4: transport->closePorts();",
                                           "panel/Panel.cpp:5: midi.setCommunicationPaused (true);",
                                           "panel/Panel.cpp:6: MidiProcessing::deleteInstance();",
                                           "panel/Panel.cpp:7: const PortPass own { PortPass::Issued {} };",
                                           "panel/Panel.cpp:8: transport->stopProcessing (PortPassForTests::pass());" }));
    root.deleteRecursively();
}

namespace
{
// What the compiler refuses: the transport's thread cannot be stopped or
// told to exit from outside it (only stopProcessing and closePorts, which
// the scan above keeps behind the gate, end it), and a pass for an end is
// made only by the gate.
template <typename T, typename = void>
struct CanStopThread : std::false_type {};
template <typename T>
struct CanStopThread<T, std::void_t<decltype (std::declval<T&>().stopThread (0))>> : std::true_type {};
template <typename T, typename = void>
struct CanSignalExit : std::false_type {};
template <typename T>
struct CanSignalExit<T, std::void_t<decltype (std::declval<T&>().signalThreadShouldExit())>> : std::true_type {};
template <typename T, typename = void>
struct CanClosePortsWithoutAPass : std::false_type {};
template <typename T>
struct CanClosePortsWithoutAPass<T, std::void_t<decltype (std::declval<T&>().closePorts())>> : std::true_type {};
template <typename T, typename = void>
struct CanStopProcessingWithoutAPass : std::false_type {};
template <typename T>
struct CanStopProcessingWithoutAPass<T, std::void_t<decltype (std::declval<T&>().stopProcessing())>> : std::true_type {};
template <typename T, typename = void>
struct CanPauseWithoutAPass : std::false_type {};
template <typename T>
struct CanPauseWithoutAPass<T, std::void_t<decltype (std::declval<T&>().setCommunicationPaused (true))>> : std::true_type {};
template <typename T, typename = void>
struct CanCloseAPortWithoutAPass : std::false_type {};
template <typename T>
struct CanCloseAPortWithoutAPass<T, std::void_t<decltype (std::declval<T&>().closeInput()), decltype (std::declval<T&>().closeOutput())>>
    : std::true_type {};
template <typename T, typename = void>
struct ThreadBaseReachable : std::false_type {};
template <typename T>
struct ThreadBaseReachable<T, std::void_t<decltype (static_cast<juce::Thread&> (std::declval<T&>()))>> : std::true_type {};
// A type with the calls open, to show the checks see a call.
struct MidiPortPairLike
{
    bool closePorts() { return true; }
    bool closeInput() { return true; }
    bool closeOutput() { return true; }
};
} // namespace

TEST (ConnectionGateScan, NothingButTheGateEndsTheTransportsThreadOrMakesAPass)
{
    static_assert (! CanStopThread<MidiProcessing>::value, "stopThread on the transport goes around the gate");
    static_assert (! CanSignalExit<MidiProcessing>::value, "signalThreadShouldExit on the transport goes around the gate");
    static_assert (! ThreadBaseReachable<MidiProcessing>::value, "the transport's thread is reachable as a juce::Thread");
    static_assert (! CanClosePortsWithoutAPass<MidiProcessing>::value, "closePorts without the gate's pass");
    static_assert (! CanStopProcessingWithoutAPass<MidiProcessing>::value, "stopProcessing without the gate's pass");
    static_assert (! CanPauseWithoutAPass<MidiProcessing>::value, "setCommunicationPaused without the gate's pass");
    static_assert (! CanCloseAPortWithoutAPass<MidiProcessing>::value, "closeInput or closeOutput without the gate's pass");
    static_assert (! std::is_constructible_v<PortPass, bool> && ! std::is_copy_constructible_v<PortPass>,
                   "a transport's pass is made only by the gate, for one end");
    static_assert (! std::is_constructible_v<MainAppWindow::ConnectionPass, MainAppWindow&, End>,
                   "a pass is made only by the gate");
    static_assert (! std::is_copy_constructible_v<MainAppWindow::ConnectionPass>, "a pass is for one end");
    // The checks hold for a thread that is not the transport: they would see a call.
    static_assert (CanStopThread<juce::Thread>::value && CanSignalExit<juce::Thread>::value);
    static_assert (CanClosePortsWithoutAPass<MidiPortPairLike>::value && CanCloseAPortWithoutAPass<MidiPortPairLike>::value);
    SUCCEED();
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

namespace apptest::connectiongatetest
{
namespace
{
// Why an end with nothing running cannot be followed by an unplug in the
// same run.
const char* whyNoUnplugAfter (End end)
{
    switch (end)
    {
        case End::quit:
        case End::closeWindow: return "the program ends";
        case End::unitRefused: return "a refused unit is never connected";
        default: return nullptr;
    }
}
} // namespace

// Every end with no write running, then the connection back, then an unplug
// under a held write of the engine: the end agreed to nothing past itself,
// and the unplug is told once (a port picked again used to leave the end's
// agreement standing and silenced every later loss).
TEST_F (ConnectionGateTest, AnEndWithNothingRunningLeavesNoAgreementForALaterUnplug)
{
    connectWithInput();
    closeUpdaterWhenShown();
    int slot = 10;
    for (const auto end : MainAppWindow::connectionEnds)
    {
        SCOPED_TRACE (MainAppWindow::getConnectionEndName (end));
        if (whyNoUnplugAfter (end) != nullptr)
            continue;
        ASSERT_TRUE (window().findRunningWrites().empty());
        prompts.clearShown();
        ASSERT_TRUE (endBy (end));
        // The end is done, and the connection comes back.
        switch (end)
        {
            case End::pause:
                ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->isCommunicationPaused(); }, 20000));
                window().requestPauseToggle();
                break;
            case End::showAvailableDevices:
            {
                auto* list = window().getContent()->getDeviceList();
                ASSERT_TRUE (testsupport::pumpUntil ([&] { return list->isVisible(); }));
                ASSERT_NE (list->getCancelButton(), nullptr);
                list->getCancelButton()->triggerClick();
                break;
            }
            case End::firmwareUpdater:
                // The updater opens from a posted update: it opens (and is
                // closed as it shows) before the write below begins.
                window().getContent()->handleUpdateNowIfNeeded();
                ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! window().getContent()->hasUpdaterDialog(); }, 20000));
                break;
            default: break;
        }
        EXPECT_EQ (questionsShown(), 0) << promptTexts().joinIntoString (" | ");
        ASSERT_TRUE (pollUntil ([&] { return portsOpenAndSending() && window().isConnected(); }, 60000));
        waitIdle();

        LogCapture log;
        const auto name = holdWrite (++slot).getName();
        prompts.clearShown();
        unplugUnit();
        const auto stopped = getStoppedWriteText (name, MainAppWindow::disconnectEndedByText);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return promptShownContaining (stopped); }, 20000))
            << "the unplug after the end was not told: " << promptTexts().joinIntoString (" | ");
        runTicks (3);
        testsupport::pumpPending();
        EXPECT_EQ (promptsShownContaining (name), 1) << promptTexts().joinIntoString (" | ");
        releaseWrite();
        ASSERT_TRUE (unit->plugIn());
        ASSERT_TRUE (pollUntil ([&] { return portsOpenAndSending() && window().isConnected(); }, 60000));
        ASSERT_TRUE (waitUntilAccepted());
        waitIdle();
    }
}

// Reset Port with a write held: one question for both ports. Keep Running
// leaves both ports where they were (and the settings name them), Stop moves
// both.
TEST_F (ConnectionGateTest, ResetPortAsksOnceAndMovesBothPortsOrNeither)
{
    connectWithInput();
    juce::String openIn, openOut;
    ASSERT_TRUE (transport()->getInputName (true, openIn));
    ASSERT_TRUE (transport()->getOutputName (true, openOut));
    for (const bool stop : { false, true })
    {
        SCOPED_TRACE (stop ? "Stop and Reset Ports" : "Keep Running");
        holdWrite (stop ? 21 : 20);
        settings()->midiIn = "Another Input";
        settings()->midiOut = "Another Output";
        prompts.clearShown();
        prompts.answerOkCancel (stop);
        window().resetPorts();
        for (int i = 0; i < 3; ++i)
            testsupport::pumpPending();
        EXPECT_EQ (questionsShown(), 1) << promptTexts().joinIntoString (" | ");
        juce::String in, out;
        const bool inputOpen = transport()->getInputName (true, in);
        const bool outputOpen = transport()->getOutputName (true, out);
        if (stop)
        {
            // Both asked-for ports do not exist: both are closed, neither
            // is left on the old port.
            EXPECT_FALSE (inputOpen && in == openIn);
            EXPECT_FALSE (outputOpen && out == openOut);
        }
        else
        {
            EXPECT_TRUE (inputOpen && in == openIn);
            EXPECT_TRUE (outputOpen && out == openOut);
            EXPECT_EQ (settings()->midiIn, openIn);
            EXPECT_EQ (settings()->midiOut, openOut);
            EXPECT_TRUE (portsOpenAndSending());
        }
        releaseWrite();
        if (! stop)
            waitIdle();
    }
}

// Pause with a write of the engine held. Keep Running: nothing is stopped,
// the pause stays asked for and comes after the write's end. Stop and Pause:
// the write is stopped and the pause comes.
TEST_F (ConnectionGateTest, PauseDuringAWriteWaitsForItOnKeepRunningAndStopsItOnStop)
{
    connectWithInput();
    for (const bool stop : { false, true })
    {
        SCOPED_TRACE (stop ? "Stop and Pause" : "Keep Running");
        LogCapture log;
        const int slot = stop ? 23 : 22;
        const auto& import = holdWrite (slot);
        const auto name = import.getName();
        bool untouched = false;
        endAndAnswer (End::pause, stop, untouched);
        EXPECT_TRUE (untouched);
        if (stop)
        {
            EXPECT_TRUE (testsupport::pumpUntil ([&] { return transport()->isCommunicationPaused(); }, 20000));
            EXPECT_TRUE (log.getText().contains (getStoppedWriteText (name, "pausing communication"))) << log.getText();
            releaseWrite();
        }
        else
        {
            runTicks (5);
            EXPECT_FALSE (transport()->isCommunicationPaused()) << "paused under the write kept running";
            EXPECT_TRUE (window().isPauseToggleRequested()) << "the pause asked for was dropped";
            EXPECT_TRUE (import.isRunning());
            bool pausedBeforeTheEnd = false;
            releaseWrite();
            EXPECT_TRUE (pollUntil ([&] {
                if (import.isRunning() && transport()->isCommunicationPaused())
                    pausedBeforeTheEnd = true;
                return ! import.isRunning();
            }));
            EXPECT_FALSE (pausedBeforeTheEnd);
            EXPECT_EQ (cabNameOnUnit (slot), "Gate Cab " + juce::String (slot));
            EXPECT_TRUE (pollUntil ([&] { return transport()->isCommunicationPaused(); }))
                << "no pause after the write's end";
            EXPECT_FALSE (log.getText().contains ("was stopped")) << log.getText();
        }
        EXPECT_EQ (questionsShown(), 1) << promptTexts().joinIntoString (" | ");
        // Resume for the next row.
        window().requestPauseToggle();
        ASSERT_TRUE (pollUntil ([&] { return portsOpenAndSending() && window().isConnected(); }));
        waitIdle();
    }
}

// The name listing stopped by an unplug: its walk ends, and the words say
// nothing of a unit put back on its preset (there is no unit).
TEST_F (ConnectionGateTest, TheNameListingStoppedByAnUnplugEndsItsWalkAndSaysTrueWords)
{
    makeUnit();
    connectWithInput();
    const auto unitPreset = [this] { return onUnit ([] (SimUnitState& s) { return s.getCurrentPreset(); }); };
    const auto start = unitPreset();
    unit->setReplyDelay (2);
    ASSERT_TRUE (manager()->queueListPresetSceneNames());
    const auto& listing = manager()->getOperation (OperationId::listPresetSceneNames);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unitPreset() >= start + 3; }, 20000));
    prompts.clearShown();
    LogCapture log;
    unplugUnit();
    EXPECT_TRUE (pollUntil ([&] { return ! listing.isRunning(); }, 20000)) << "the walk runs on without its unit";
    const auto said = listing.getName() + " was stopped by " + MainAppWindow::disconnectEndedByText
                      + " before it had finished.";
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return promptShownContaining (said); }, 20000))
        << promptTexts().joinIntoString (" | ");
    EXPECT_FALSE (promptShownContaining ("put back")) << promptTexts().joinIntoString (" | ");
    unit->setReplyDelay (0);
}

// The name listing stopped for Show Available Devices with a second unit
// plugged in: its walk ends, its unit is put back on its preset before the
// scan takes the ports, and the other unit the scan opens is moved to no
// preset.
TEST_F (ConnectionGateTest, TheNameListingStoppedForTheDeviceListPutsItsOwnUnitBackOnly)
{
    makeUnit();
    onUnit ([] (SimUnitState& s) { return s.changePreset (7); });
    connectWithInput();
    SimulatedUnit::Options options;
    options.portName = portName + " B";
    auto other = std::make_unique<SimulatedUnit> (devices, options);
    const auto otherPreset = [&] { return other->withState ([] (SimUnitState& s) { return s.getCurrentPreset(); }); };
    other->withState ([] (SimUnitState& s) { return s.changePreset (12); });
    ASSERT_EQ (otherPreset(), 12);
    const auto unitPreset = [this] { return onUnit ([] (SimUnitState& s) { return s.getCurrentPreset(); }); };
    unit->setReplyDelay (2);
    ASSERT_TRUE (manager()->queueListPresetSceneNames());
    const auto& listing = manager()->getOperation (OperationId::listPresetSceneNames);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unitPreset() >= 3 && unitPreset() != 7; }, 20000));
    LogCapture log;
    bool untouched = false;
    endAndAnswer (End::showAvailableDevices, true, untouched);
    EXPECT_TRUE (untouched);
    EXPECT_FALSE (listing.isRunning()) << "the walk runs on after Stop";
    EXPECT_TRUE (log.getText().contains (listing.getName() + " was stopped by showing the available devices"))
        << log.getText();
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return unitPreset() == 7; }, 20000)) << unitPreset();
    auto* list = window().getContent()->getDeviceList();
    EXPECT_TRUE (pollUntil ([&] { return list->getNumScansStarted() >= 1 && list->getThread() == nullptr; }, 60000))
        << "the scan did not end";
    EXPECT_EQ (otherPreset(), 12) << "the stopped listing's restore reached the other unit";
    EXPECT_EQ (unitPreset(), 7);
    unit->setReplyDelay (0);
    list->getCancelButton()->triggerClick();
    for (auto folder : { "/var/tmp", "/tmp" })
        juce::File (folder).getChildFile (deviceLockName (16, options.portName, options.portName)).deleteFile();
}
} // namespace apptest::connectiongatetest
