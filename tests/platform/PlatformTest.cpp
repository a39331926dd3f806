#include <gtest/gtest.h>

#include "device/link/SysExMessage.h"
#include "platform/EmbeddedArchives.h"
#include "platform/Launcher.h"
#include "platform/MidiDevices.h"
#include "platform/ProgramClock.h"
#include "platform/StartupTrace.h"
#include "platform/UserPrompts.h"
#include "support/TestSupport.h"

#include <atomic>
#include <unistd.h>
#include <thread>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace platformtest
{
namespace
{
// A device on the far side of a virtual pair that answers every frame on its
// own thread, as a unit would.
class EchoDevice final : public VirtualMidiDevices::Endpoint, private juce::Thread
{
public:
    EchoDevice (VirtualMidiDevices& d, const juce::String& n) : juce::Thread ("EchoDevice"), devices (d), name (n)
    {
        devices.addPortPair (name, this);
        startThread();
    }

    ~EchoDevice() override
    {
        devices.removePortPair (name);
        signalThreadShouldExit();
        wake.signal();
        stopThread (2000);
    }

    void receivedFromHost (const juce::MidiMessage& m) override
    {
        {
            const juce::ScopedLock sl (lock);
            inbox.add (m);
        }
        wake.signal();
    }

    std::thread::id replyThread;

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            wake.wait (-1);
            juce::Array<juce::MidiMessage> todo;
            {
                const juce::ScopedLock sl (lock);
                todo.swapWith (inbox);
            }
            for (auto& m : todo)
            {
                juce::MidiMessage reply;
                const uint8_t payload[] = { m.getRawData()[5], 0x00 };
                buildSysExMessage (reply, 0x64, payload, 2, 16);
                replyThread = std::this_thread::get_id();
                devices.sendToHost (name, reply);
            }
        }
    }

    VirtualMidiDevices& devices;
    juce::String name;
    juce::CriticalSection lock;
    juce::Array<juce::MidiMessage> inbox;
    juce::WaitableEvent wake;
};

class Collector final : public juce::MidiInputCallback
{
public:
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& m) override
    {
        {
            const juce::ScopedLock sl (lock);
            received.add (m);
            thread = std::this_thread::get_id();
        }
        arrived.signal();
    }

    juce::CriticalSection lock;
    juce::Array<juce::MidiMessage> received;
    std::thread::id thread;
    juce::WaitableEvent arrived;
};

juce::String findByName (const juce::Array<MidiPortInfo>& ports, const juce::String& text)
{
    for (auto& p : ports)
        if (p.name.contains (text))
            return p.identifier;
    return {};
}
}

TEST (VirtualMidi, PortPairIsFoundByNameAndAnswersOnAnotherThread)
{
    VirtualMidiDevices devices;
    ScopedMidiDevices scoped (devices);
    EchoDevice unit (devices, "Tarqon III Port 1");

    auto& midi = MidiDevices::get();
    const auto inId = findByName (midi.getInputs(), "Tarqon III");
    const auto outId = findByName (midi.getOutputs(), "Tarqon III");
    ASSERT_TRUE (inId.isNotEmpty());
    ASSERT_TRUE (outId.isNotEmpty());

    Collector collector;
    auto input = midi.openInput (inId, &collector);
    auto output = midi.openOutput (outId);
    ASSERT_NE (input, nullptr);
    ASSERT_NE (output, nullptr);
    EXPECT_EQ (input->getName(), "Tarqon III Port 1");
    input->start();

    juce::MidiMessage request;
    buildSysExMessage (request, 0x08, nullptr, 0, 16);
    output->sendMessageNow (request);

    ASSERT_TRUE (collector.arrived.wait (5000));
    const juce::ScopedLock sl (collector.lock);
    ASSERT_EQ (collector.received.size(), 1);
    const auto& reply = collector.received.getReference (0);
    EXPECT_EQ (reply.getRawData()[5], 0x64);
    EXPECT_EQ (reply.getRawData()[6], 0x08);
    EXPECT_NE (collector.thread, std::this_thread::get_id());
}

TEST (VirtualMidi, UnplugRemovesThePortsAndSilencesOpenOnes)
{
    VirtualMidiDevices devices;
    auto unit = std::make_unique<EchoDevice> (devices, "Tarqon III");
    Collector collector;
    auto input = devices.openInput (VirtualMidiDevices::inputIdentifier ("Tarqon III"), &collector);
    auto output = devices.openOutput (VirtualMidiDevices::outputIdentifier ("Tarqon III"));
    ASSERT_NE (input, nullptr);
    input->start();
    EXPECT_TRUE (devices.isInputOpen ("Tarqon III"));

    unit.reset(); // unplugged
    EXPECT_TRUE (devices.getInputs().isEmpty());
    EXPECT_TRUE (devices.getOutputs().isEmpty());
    juce::MidiMessage request;
    buildSysExMessage (request, 0x08, nullptr, 0, 16);
    output->sendMessageNow (request); // goes nowhere, and does not crash
    EXPECT_FALSE (collector.arrived.wait (1));
    EXPECT_EQ (devices.openOutput (VirtualMidiDevices::outputIdentifier ("Tarqon III")), nullptr);
}

TEST (VirtualMidi, TwoPairsAndFailingOpens)
{
    VirtualMidiDevices devices;
    EchoDevice a (devices, "Tarqon III A");
    EchoDevice b (devices, "Tarqon III B");
    EXPECT_FALSE (devices.addPortPair ("Tarqon III A", nullptr));
    EXPECT_EQ (devices.getInputs().size(), 2);

    devices.setOpenFails ("Tarqon III B", true, false);
    Collector collector;
    EXPECT_EQ (devices.openInput (VirtualMidiDevices::inputIdentifier ("Tarqon III B"), &collector), nullptr);
    EXPECT_NE (devices.openOutput (VirtualMidiDevices::outputIdentifier ("Tarqon III B")), nullptr);
    EXPECT_EQ (devices.openInput ("no such port", &collector), nullptr);
}

TEST (ScriptedPrompts, AnswersAreTakenInOrderAndTextsRecorded)
{
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scoped (prompts);
    prompts.answerOkCancel (true);
    prompts.answerFile (juce::File ("/tmp/preset.syx"));
    prompts.answerMenu (7);

    auto& ui = UserPrompts::get();
    ui.showMessage (UserPrompts::Icon::warning, "Tarqon-Edit III", "Communication time-out:");
    EXPECT_TRUE (ui.askOkCancel (UserPrompts::Icon::question, "Tarqon-Edit III", "Overwrite?"));
    EXPECT_EQ (ui.chooseFileToOpen ("Open", {}, "*.syx"), juce::File ("/tmp/preset.syx"));
    EXPECT_EQ (ui.showMenu (juce::PopupMenu(), {}), 7);
    // Nothing queued: the cancelling answer.
    EXPECT_FALSE (ui.askOkCancel (UserPrompts::Icon::question, "t", "Again?"));
    EXPECT_EQ (ui.askYesNoCancel (UserPrompts::Icon::question, "t", "Save?"), 0);
    EXPECT_EQ (ui.chooseFolder ("Folder", {}), juce::File());

    const auto texts = prompts.getShownTexts();
    EXPECT_EQ (texts[0], "Communication time-out:");
    EXPECT_EQ (texts[1], "Overwrite?");
    EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::message);
    EXPECT_EQ (prompts.getShown()[0].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (prompts.getNumPendingAnswers(), 0);
}

TEST (ScriptedPrompts, AnAsynchronousSaveChooserAnswersThroughTheMessageQueue)
{
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scoped (prompts);
    prompts.answerFile (juce::File ("/tmp/model.nam"));

    juce::Array<juce::File> answers;
    const auto record = [&answers] (const juce::File& f) { answers.add (f); };
    UserPrompts::get().chooseFileToSaveAsync ("Save model", juce::File ("/tmp/start.nam"), "*.nam", record);
    // Asked at once, answered later.
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::saveFile);
    EXPECT_EQ (prompts.getShown()[0].title, "Save model");
    EXPECT_EQ (prompts.getShown()[0].text, "*.nam");
    EXPECT_EQ (prompts.getShown()[0].initial, juce::File ("/tmp/start.nam"));
    EXPECT_TRUE (answers.isEmpty());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return answers.size() == 1; }));
    EXPECT_EQ (answers[0], juce::File ("/tmp/model.nam"));

    // Nothing queued: cancelled, an empty file.
    UserPrompts::get().chooseFileToSaveAsync ("Save model", {}, {}, record);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return answers.size() == 2; }));
    EXPECT_EQ (answers[1], juce::File());
}

TEST (LauncherRules, OnlyHttpAndHttpsUrlsAreOpened)
{
    struct Case { const char* url; bool ok; };
    const Case cases[] = {
        { "https://example.com/download?id=3", true },
        { "http://example.com", true },
        { "HTTPS://EXAMPLE.COM/x", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://example.com", false },
        { "https://", false },
        { "https:///path", false },
        { "https://example.com/a b", false },
        { "https://example.com/\n--flag", false },
        { "-https://example.com", false },
        { "https://-oProxyCommand=x", false },
        { "", false },
        { "/usr/bin/xterm", false },
    };
    RecordingLauncher launcher;
    ScopedLauncher scoped (launcher);
    for (const auto& c : cases)
        EXPECT_EQ (Launcher::get().openUrl (c.url), c.ok) << c.url;

    const auto calls = launcher.getCalls();
    ASSERT_EQ (calls.size(), std::size (cases));
    EXPECT_EQ (calls[0].kind, RecordingLauncher::Kind::url);
    EXPECT_EQ (calls[0].target, "https://example.com/download?id=3");
}

TEST (LauncherRules, FilesAndFoldersMustExist)
{
    testsupport::TempHome home;
    RecordingLauncher launcher;
    auto file = home.getRoot().getChildFile ("x.txt");
    EXPECT_FALSE (launcher.openFile (file));
    file.replaceWithText ("x");
    EXPECT_TRUE (launcher.openFile (file));
    EXPECT_TRUE (launcher.openFolder (home.getRoot()));
    EXPECT_FALSE (launcher.openFolder (file));
    EXPECT_EQ (launcher.getCalls().size(), 4u);
}

// The processes whose parent is this one, with their state letter ('Z' for
// a zombie), read from /proc.
std::vector<std::pair<int, char>> childrenOfThisProcess()
{
    std::vector<std::pair<int, char>> children;
    const auto self = (int) ::getpid();
    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false, "[0-9]*",
                                                                  juce::File::FollowSymlinks::no))
    {
        const auto stat = entry.getChildFile ("stat").loadFileAsString();
        const auto afterName = stat.fromLastOccurrenceOf (")", false, false).trim();
        juce::StringArray fields;
        fields.addTokens (afterName, " ", {});
        if (fields.size() >= 2 && fields[1].getIntValue() == self)
            children.push_back ({ entry.getFileName().getIntValue(), (char) fields[0][0] });
    }
    return children;
}

// Every link opened through the desktop's opener leaves nothing behind: a
// stand-in opener records each start, and once each has ended none of them
// (nor anything else it started) is a zombie child of the program.
TEST (DesktopLauncherProcesses, OpenedLinksLeaveNoZombieBehind)
{
    testsupport::TempHome home;
    const auto record = home.getRoot().getChildFile ("opened.txt");
    const auto opener = home.getRoot().getChildFile ("stand-in-opener");
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\necho \"$$ $1\" >> '" + record.getFullPathName() + "'\n",
                                        false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));

    auto zombies = [] {
        int count = 0;
        for (const auto& [pid, state] : childrenOfThisProcess())
            count += state == 'Z' ? 1 : 0;
        return count;
    };
    const int zombiesBefore = zombies();

    DesktopLauncher launcher (opener.getFullPathName());
    constexpr int opens = 10;
    for (int i = 0; i < opens; ++i)
        ASSERT_TRUE (launcher.openUrl ("https://example.com/page?n=" + juce::String (i)));

    // Each stand-in wrote its line; then it has ended (gone, or a zombie
    // somewhere).
    auto startedPids = [&] {
        juce::StringArray lines;
        lines.addLines (record.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    };
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return startedPids().size() == opens; }, 10000));
    auto ended = [] (int pid) {
        const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
        return stat.isEmpty() || stat.fromLastOccurrenceOf (")", false, false).trim().startsWithChar ('Z');
    };
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        for (const auto& line : startedPids())
            if (! ended (line.getIntValue()))
                return false;
        return true;
    }, 10000));

    // The openers run side by side: their lines come in any order.
    const auto lines = startedPids();
    juce::StringArray opened, expected;
    for (const auto& line : lines)
        opened.add (line.fromFirstOccurrenceOf (" ", false, false));
    for (int i = 0; i < opens; ++i)
        expected.add ("https://example.com/page?n=" + juce::String (i));
    opened.sort (false);
    expected.sort (false);
    EXPECT_EQ (opened, expected);
    EXPECT_EQ (zombies(), zombiesBefore);
    for (const auto& [pid, state] : childrenOfThisProcess())
        for (const auto& line : lines)
            EXPECT_NE (pid, line.getIntValue()) << "an opener is still a child of the program";
}

TEST (DesktopLauncherProcesses, AnOpenerThatCannotBeStartedIsAFailure)
{
    testsupport::TempHome home;
    DesktopLauncher missing (home.getRoot().getChildFile ("no-such-opener").getFullPathName());
    EXPECT_FALSE (missing.openUrl ("https://example.com/"));
    const auto notExecutable = home.getRoot().getChildFile ("not-executable");
    ASSERT_TRUE (notExecutable.replaceWithText ("#!/bin/sh\n", false, false, "\n"));
    DesktopLauncher refused (notExecutable.getFullPathName());
    EXPECT_FALSE (refused.openUrl ("https://example.com/"));
}

TEST (FoldersStandIn, TempHomeRootsEveryPlace)
{
    testsupport::TempHome home;
    auto& folders = Folders::get();
    EXPECT_TRUE (folders.getAppDataFolder().isAChildOf (home.getRoot()));
    EXPECT_TRUE (folders.getWorkspaceFolder().isAChildOf (home.getRoot()));
    EXPECT_EQ (folders.getAppDataFolder().getFileName(), "Tarqon-Edit III");
    EXPECT_EQ (folders.getAppDataFolder().getParentDirectory().getFileName(), "Quorvel Audio");
    EXPECT_EQ (folders.getWorkspaceFolder().getParentDirectory().getParentDirectory(), folders.getDocumentsFolder());
    EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userHomeDirectory), home.getRoot());
}

TEST (FoldersStandIn, SystemFoldersFollowXdgUnderHome)
{
    testsupport::TempHome home;
    Folders::setInstance (nullptr); // the platform's places, under the temporary HOME
    auto config = home.getRoot().getChildFile (".config");
    config.createDirectory();
    config.getChildFile ("user-dirs.dirs").replaceWithText ("XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_DOWNLOAD_DIR=\"$HOME/DL\"\n");
    SystemFolders folders;
    EXPECT_EQ (folders.getDocumentsFolder(), home.getRoot().getChildFile ("Docs"));
    EXPECT_EQ (folders.getDownloadsFolder(), home.getRoot().getChildFile ("DL"));
    EXPECT_EQ (folders.getWorkspaceFolder(), home.getRoot().getChildFile ("Docs/Quorvel Audio/Tarqon-Edit III"));
}

TEST (ProgramClockStandIn, ElapsedIsTheAbsoluteSignedDifference)
{
    EXPECT_EQ (ProgramClock::elapsed (1000, 1500), 500u);
    EXPECT_EQ (ProgramClock::elapsed (1500, 1000), 500u);
    EXPECT_EQ (ProgramClock::elapsed (0xFFFFFFF0u, 0x10u), 0x20u);

    ManualProgramClock manual (42);
    {
        ScopedProgramClock scoped (manual);
        EXPECT_EQ (ProgramClock::reading(), 42u);
        manual.advance (8);
        EXPECT_EQ (ProgramClock::reading(), 50u);
    }
    EXPECT_NE (&ProgramClock::get(), &manual);
}

TEST (EmbeddedArchive, AppAndUpdaterArchivesOpenFromInsideTheProgram)
{
    auto app = EmbeddedArchives::openAppArchive();
    ASSERT_NE (app, nullptr);
    juce::String text;
    EXPECT_TRUE (EmbeddedArchives::readEntryAsText (*app, "README.txt", text));
    EXPECT_TRUE (text.contains ("embedded archive"));
    EXPECT_FALSE (EmbeddedArchives::readEntryAsText (*app, "no-such-entry", text));

    auto updater = EmbeddedArchives::openUpdaterArchive();
    ASSERT_NE (updater, nullptr);
    EXPECT_NE (updater->getEntry ("README.txt"), nullptr);
}

// Start-up reads the linked archive's entries on several workers and the
// message thread at once, from one opened archive: every thread reads the
// same bytes a lone reader does.
TEST (EmbeddedArchive, OneOpenedArchiveReadsTheSameBytesOnSeveralThreadsAtOnce)
{
    auto app = EmbeddedArchives::openAppArchive();
    ASSERT_NE (app, nullptr);
    std::vector<juce::MemoryBlock> alone ((size_t) app->getNumEntries());
    for (int i = 0; i < app->getNumEntries(); ++i)
        ASSERT_TRUE (EmbeddedArchives::readEntry (*app, app->getEntry (i)->filename, alone[(size_t) i]));

    std::atomic<int> mismatches { 0 };
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back ([&, t] {
            // Each thread walks the entries from its own place, so that
            // different entries start at the same moment.
            const int count = app->getNumEntries();
            for (int k = 0; k < 3 * count; ++k)
            {
                const int i = (k + t * count / 4) % count;
                juce::MemoryBlock bytes;
                if (! EmbeddedArchives::readEntry (*app, app->getEntry (i)->filename, bytes) || bytes != alone[(size_t) i])
                    ++mismatches;
            }
        });
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ (mismatches.load(), 0);
}

TEST (SnapshotHelper, WritesAPng)
{
    juce::Label label ("l", "Tarqon-Edit III");
    label.setSize (200, 40);
    auto file = testsupport::writeSnapshot (label, "snapshot-helper");
    ASSERT_TRUE (file.existsAsFile());
    auto image = juce::ImageFileFormat::loadFrom (file);
    EXPECT_EQ (image.getWidth(), 200);
}

TEST (PumpHelper, RunsTheMessageLoopUntilTheConditionHolds)
{
    std::atomic<bool> done { false };
    juce::MessageManager::callAsync ([&] { done = true; });
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return done.load(); }, 5000));
    EXPECT_FALSE (testsupport::pumpUntil ([] { return false; }, 10));
}
//==============================================================================
TEST (StartupTraceTest, OffItDescribesNothingOnItSumsEachStepByNameAndThread)
{
    StartupTrace::clear();
    StartupTrace::setEnabled (false);
    {
        const StartupTrace::Section section ("test.off");
    }
    // The measuring programs print what it describes after their figure's
    // line is due: while off, not a line (no clock readings of a trace
    // never started).
    EXPECT_TRUE (StartupTrace::describe().isEmpty());

    StartupTrace::setEnabled (true);
    for (int i = 0; i < 3; ++i)
    {
        const StartupTrace::Section section ("test.step");
    }
    std::thread ([] { const StartupTrace::Section section ("test.worker"); }).join();
    const auto lines = StartupTrace::describe();
    StartupTrace::setEnabled (false);
    StartupTrace::clear();

    ASSERT_EQ (lines.size(), 3) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines[0].startsWith ("trace thread-total thread=main at=0.0 wall=")) << lines[0];
    EXPECT_TRUE (lines[1].startsWith ("trace test.step thread=main n=3 at=")) << lines[1];
    EXPECT_TRUE (lines[2].startsWith ("trace test.worker thread=worker at=")) << lines[2];
    EXPECT_FALSE (lines.joinIntoString (" ").contains ("test.off"));
    // Each line ends with the thread's page faults in the section.
    EXPECT_TRUE (lines[1].contains (" cpu=") && lines[1].contains (" faults=")) << lines[1];
}
} // namespace platformtest
