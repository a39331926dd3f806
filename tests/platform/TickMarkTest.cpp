// The mark a tick sets while it runs, and the check every prompt that waits
// makes against it.
#include <gtest/gtest.h>

#include "platform/TickMark.h"
#include "platform/UserPrompts.h"
#include "support/TestSupport.h"

#include <functional>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace tickmarktest
{
namespace
{
juce::StringArray reported;

void recordReport (const juce::String& tickName, const juce::String& prompt)
{
    reported.add (tickName + ": " + prompt);
}

// Records the reports instead of failing the test, for the scope's life.
class ReportRecorder
{
public:
    ReportRecorder() : previous (tickmark::setReporter (&recordReport)) { reported.clear(); }
    ~ReportRecorder() { tickmark::setReporter (previous); }

private:
    tickmark::Reporter previous;
};
} // namespace

TEST (TickMark, ScopesNestAndTheInnermostNamesTheTick)
{
    EXPECT_EQ (tickmark::currentTick(), nullptr);
    {
        const tickmark::Scope outer ("outer");
        EXPECT_STREQ (tickmark::currentTick(), "outer");
        {
            const tickmark::Scope inner ("inner");
            EXPECT_STREQ (tickmark::currentTick(), "inner");
            {
                const tickmark::Unmarked lifted;
                EXPECT_EQ (tickmark::currentTick(), nullptr);
            }
            EXPECT_STREQ (tickmark::currentTick(), "inner");
        }
        EXPECT_STREQ (tickmark::currentTick(), "outer");
    }
    EXPECT_EQ (tickmark::currentTick(), nullptr);
}

TEST (TickMark, APromptOutsideAnyTickIsNotReported)
{
    const ReportRecorder recorder;
    const int before = tickmark::getReportCount();
    EXPECT_TRUE (tickmark::checkPrompt ("question"));
    EXPECT_EQ (tickmark::getReportCount(), before);
    EXPECT_TRUE (reported.isEmpty());
}

// Every prompt of the scripted prompts that waits for its answer is reported
// inside a tick, naming the tick; those that do not wait (an asynchronous
// message, chooser or menu) are not.
TEST (TickMark, ScriptedPromptsThatWaitAreReportedInsideATickAndTheOthersAreNot)
{
    ScriptedUserPrompts scripted;
    const ScopedUserPrompts scoped (scripted);
    // Asked as the program asks them, through the base class.
    UserPrompts& prompts = scripted;
    const juce::File nowhere;
    const juce::PopupMenu menu;

    struct Case
    {
        const char* name;
        bool waits;
        std::function<void()> open;
    };
    const std::vector<Case> cases {
        { "message", true, [&] { prompts.showMessage (UserPrompts::Icon::info, "T", "text"); } },
        { "styled message", true, [&] { prompts.showStyledMessage (UserPrompts::Icon::info, "T", "text", {}); } },
        { "OK/Cancel", true, [&] { prompts.askOkCancel (UserPrompts::Icon::info, "T", "text"); } },
        { "Yes/No/Cancel", true, [&] { prompts.askYesNoCancel (UserPrompts::Icon::info, "T", "text"); } },
        { "check box question", true, [&] {
              bool checked = false;
              prompts.askOkCancelWithCheckBox (UserPrompts::Icon::info, "T", "text", "box", checked, {});
          } },
        { "open chooser", true, [&] { prompts.chooseFileToOpen ("T", nowhere, "*"); } },
        { "open chooser of several", true, [&] { prompts.chooseFilesToOpen ("T", nowhere, "*"); } },
        { "save chooser", true, [&] { prompts.chooseFileToSave ("T", nowhere, "*"); } },
        { "save chooser without warning", true,
          [&] { prompts.chooseFileToSaveWithoutOverwriteWarning ("T", nowhere, "*"); } },
        { "folder chooser", true, [&] { prompts.chooseFolder ("T", nowhere); } },
        { "menu", true, [&] { prompts.showMenu (menu, {}); } },
        { "message that does not wait", false, [&] { prompts.showMessageAsync (UserPrompts::Icon::info, "T", "text"); } },
        { "asynchronous save chooser", false, [&] { prompts.chooseFileToSaveAsync ("T", nowhere, "*", {}); } },
        { "asynchronous menu", false, [&] { prompts.showMenuAsync (menu, {}, {}); } },
    };

    const ReportRecorder recorder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        reported.clear();
        const int before = tickmark::getReportCount();
        {
            const tickmark::Scope marked ("test tick");
            c.open();
        }
        EXPECT_EQ (tickmark::getReportCount() - before, c.waits ? 1 : 0);
        ASSERT_EQ (reported.size(), c.waits ? 1 : 0);
        if (c.waits)
        {
            EXPECT_TRUE (reported[0].startsWith ("test tick: ")) << reported[0];
        }

        // Outside the tick the same prompt is not reported.
        c.open();
        EXPECT_EQ (tickmark::getReportCount() - before, c.waits ? 1 : 0);
    }
    testsupport::pumpPending();
}
} // namespace tickmarktest
