#include <gtest/gtest.h>

#include "app/StartupPreload.h"
#include "platform/EmbeddedArchives.h"
#include "platform/FirstChildStart.h"
#include "platform/StartupTrace.h"
#include "support/TestSupport.h"

#include <thread>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace firstchildstarttest
{
namespace
{
// Starts a child process that ends at once, as the window system's set-up
// starts its helper, and waits for it.
void startChild()
{
    juce::ChildProcess child;
    ASSERT_TRUE (child.start ("/bin/true"));
    child.waitForProcessToFinish (10000);
}

juce::String traceLine (const char* name)
{
    for (const auto& line : StartupTrace::describe())
        if (line.startsWith (juce::String ("trace ") + name + " "))
            return line;
    return {};
}

bool traceHas (const char* name)
{
    return traceLine (name).isNotEmpty();
}
}

TEST (FirstChildStart, RunsOnceRightAfterTheFirstChildStartOnTheStartingThread)
{
    int runs = 0;
    std::thread::id ranOn;
    FirstChildStart work ([&] {
        ++runs;
        ranOn = std::this_thread::get_id();
    });
    EXPECT_FALSE (work.hasRun());

    // Started from another thread: the work runs there, before the start
    // returns.
    std::thread starter ([&] {
        startChild();
        EXPECT_EQ (runs, 1);
        EXPECT_EQ (ranOn, std::this_thread::get_id());
    });
    starter.join();
    EXPECT_TRUE (work.hasRun());

    // Neither a second child nor runNow runs it again.
    startChild();
    work.runNow();
    EXPECT_EQ (runs, 1);
}

TEST (FirstChildStart, RunNowRunsItWhenNoChildStartedAndAChildStartThenDoesNot)
{
    int runs = 0;
    FirstChildStart work ([&] { ++runs; });
    work.runNow();
    EXPECT_EQ (runs, 1);
    work.runNow();
    startChild();
    EXPECT_EQ (runs, 1);
}

TEST (FirstChildStart, EveryArmedWorkRunsAtTheStartAndOneGoneBeforeItNever)
{
    int first = 0, second = 0, gone = 0;
    FirstChildStart one ([&] { ++first; });
    {
        FirstChildStart dropped ([&] { ++gone; });
    }
    FirstChildStart two ([&] { ++second; });

    startChild();
    EXPECT_EQ (first, 1);
    EXPECT_EQ (second, 1);
    EXPECT_EQ (gone, 0);
}

// The program's start arms the archive's reading this way: a child start
// begins the workers (their trace shows them before beginResources is
// called), and beginResources then begins nothing twice.
TEST (FirstChildStart, AnArmedStartupPreloadBeginsItsReadingAtAChildStart)
{
    StartupTrace::clear();
    StartupTrace::setEnabled (true);
    auto preload = StartupPreload::beginSkinDocument (EmbeddedArchives::openAppArchive());
    ASSERT_NE (preload, nullptr);
    preload->beginResourcesAtFirstChildStart();
    EXPECT_FALSE (traceHas ("fonts.systemList"));

    startChild();
    const bool begun = testsupport::pumpUntil ([] { return traceHas ("fonts.systemList"); }, 10000);
    StartupTrace::setEnabled (false);
    EXPECT_TRUE (begun);

    preload->beginResources();
    EXPECT_NE (preload->takeSkinDocument(), nullptr);
    const auto sets = preload->takeSkinResources();
    EXPECT_EQ (sets.size(), 3u);
    size_t items = 0;
    for (const auto& set : sets)
        items += set.items.size();
    EXPECT_GT (items, 0u);
    EXPECT_FALSE (preload->takeLayoutDocuments().empty());
    StartupTrace::clear();
}

// The entry point begins the fonts with the skin document, before any child
// start; the rest begins later and reads the fonts no second time.
TEST (FirstChildStart, ThePreloadsFontsBeginAtOnceAndOnlyOnce)
{
    StartupTrace::clear();
    StartupTrace::setEnabled (true);
    auto preload = StartupPreload::beginSkinDocument (EmbeddedArchives::openAppArchive());
    ASSERT_NE (preload, nullptr);
    preload->beginFonts();
    preload->beginResourcesAtFirstChildStart();
    const bool fontsBegun = testsupport::pumpUntil ([] { return traceHas ("fonts.systemList"); }, 10000);
    EXPECT_TRUE (fontsBegun);
    EXPECT_FALSE (traceHas ("layouts.read"));

    preload->beginFonts();
    preload->beginResources();
    const auto sets = preload->takeSkinResources();
    StartupTrace::setEnabled (false);
    EXPECT_EQ (sets.size(), 3u);
    int typefaces = 0;
    for (const auto& set : sets)
        for (const auto& item : set.items)
            typefaces += item.isTypeface && item.name.endsWithIgnoreCase (".ttf") ? 1 : 0;
    int fontFiles = 0;
    for (int i = 0; i < preload->getArchive().getNumEntries(); ++i)
        fontFiles += preload->getArchive().getEntry (i)->filename.endsWithIgnoreCase (".ttf") ? 1 : 0;
    EXPECT_GT (fontFiles, 0);
    EXPECT_EQ (typefaces, fontFiles);
    // One reading of the font list (a section seen more than once shows its count).
    EXPECT_FALSE (traceLine ("fonts.systemList").contains (" n="));
    EXPECT_FALSE (preload->takeLayoutDocuments().empty());
    StartupTrace::clear();
}
}
