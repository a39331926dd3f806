#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <memory>

#include "platform/Folders.h"

namespace testsupport
{
// Runs the message loop until the condition holds or the deadline passes;
// returns whether the condition held. Never sleeps for timing: it returns as
// soon as the condition is true. In a sanitized build the deadline is
// stretched by testpaths::waitScale (support/TestPaths.h).
bool pumpUntil (const std::function<bool()>& condition, int deadlineMs = 5000);

// The interval at which the tests run the main window's tick (and the engine
// timers that stand in for it). The program ticks every 33 ms; each tick runs
// one step of the engine, so a conversation with the simulated unit takes
// about three ticks a request, and at the program's pace most of a connected
// test's time is spent between ticks. Nothing in the program reads the tick's
// real interval: its time-outs, holds and refresh intervals run on the program
// clock, which the tests move by hand. A test of the pace itself starts the
// timer at MainAppWindow::tickIntervalMs.
constexpr int tickIntervalMs = 10;

// Runs the message loop for pending messages only.
void pumpPending();

// The folder under which tests write what a person may look at (snapshots).
juce::File getTestOutputFolder();

// Makes the file (replacing any) of that many bytes, all zero, without
// writing them: the file system keeps it sparse, so a test can offer a very
// large file at almost no cost in disk or time.
juce::File makeSparseFile (const juce::File& file, juce::int64 size);

// A sparse file (as makeSparseFile) of that name in a folder of its own under
// the test output folder, deleted with the object.
class ScopedSparseFile
{
public:
    ScopedSparseFile (const juce::String& name, juce::int64 size);
    ~ScopedSparseFile();

    const juce::File& getFile() const noexcept { return file; }

private:
    juce::File folder, file;

    ScopedSparseFile (const ScopedSparseFile&) = delete;
    ScopedSparseFile& operator= (const ScopedSparseFile&) = delete;
};

// The process's peak of address space so far, in KiB, from the system's
// record (VmPeak); -1 when it cannot be read. A block the program allocates
// raises it even when no page of it is touched, so a large allocation shows
// whatever allocator made it (JUCE's blocks use malloc, which the counting
// allocator does not see).
juce::int64 peakAddressSpaceKiB();

// Draws a component into a PNG under the test output folder and returns the
// file; the component is laid out at its current size. takeSnapshot
// (support/Snapshot.h) also returns the image, for pixel checks.
juce::File writeSnapshot (juce::Component& component, const juce::String& name);

// A temporary HOME: a fresh folder, with HOME pointing at it and the
// program's folders rooted in it, for the length of the object's life.
class TempHome
{
public:
    TempHome();
    ~TempHome();

    juce::File getRoot() const { return root; }
    Folders& getFolders() { return *folders; }

private:
    juce::File root;
    juce::String previousHome;
    bool hadHome = false;
    std::unique_ptr<RootedFolders> folders;
};

// GoogleTest fixture with a temporary HOME.
class TempHomeTest : public ::testing::Test
{
protected:
    void SetUp() override { home = std::make_unique<TempHome>(); }
    void TearDown() override { home.reset(); }

    juce::File root() const { return home->getRoot(); }

    std::unique_ptr<TempHome> home;
};

// For its life, counts the threads JUCE kills by force (its stopThread logs
// each kill before it cancels the thread). Installs itself as the current
// logger, and puts none back when it goes.
class ForcedKillWatch final : public juce::Logger
{
public:
    ForcedKillWatch() { juce::Logger::setCurrentLogger (this); }
    ~ForcedKillWatch() override { juce::Logger::setCurrentLogger (nullptr); }

    int getKills() const noexcept { return kills.load(); }

private:
    void logMessage (const juce::String& message) override
    {
        if (message.contains ("killing thread by force"))
            ++kills;
    }

    std::atomic<int> kills { 0 };
};
}
