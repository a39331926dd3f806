// The exports of the connected application, each asked to write to a name
// typed without its extension whose completed name is an existing file: every
// export asks before replacing it, and a Cancel keeps the file as it was.
#include "ConnectedUnitFixture.h"

#include "footctl/PkSwitchEditor.h"

#include <functional>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace exportreplacequestiontest
{
using apptest::ConnectedUnitFixture;

namespace
{
class ExportReplaceQuestionTest : public ConnectedUnitFixture
{
public:
    void runCommand (int commandId) { target().performFromMenu (commandId); }

    PkSwitchEditor& layoutPage() { return *window().getContent()->getPkSwitchEditor(); }

    void openLayoutPage()
    {
        if (layoutPage().isVisible())
            return;
        target().performFromMenu (2406);
        ASSERT_TRUE (layoutPage().isVisible());
        ASSERT_TRUE (pollUntil ([&] { return layoutPage().getRefreshPassCount() > 0; }));
    }

    // Shows the layout menu; its answer is queued before the chooser's.
    void runLayoutMenu()
    {
        openLayoutPage();
        layoutPage().showLayoutMenu();
    }
};

struct ExportCase
{
    const char* name;
    const char* extension;
    int menuItem; // the menu answer that comes before the chooser's; 0 none
    std::function<void (ExportReplaceQuestionTest&)> run;
};
} // namespace

TEST_F (ExportReplaceQuestionTest, EveryExportAsksBeforeReplacingTheFileItsCompletedNameNames)
{
    connectIdle();
    refreshNames();
    const auto folder = root().getChildFile ("exports");
    ASSERT_TRUE (folder.createDirectory());

    const std::vector<ExportCase> cases {
        { "preset to a file", ".syx", 0, [] (ExportReplaceQuestionTest& t) { t.runCommand (1002); } },
        { "preset list", ".txt", 0, [] (ExportReplaceQuestionTest& t) { t.runCommand (1304); } },
        { "user cab list", ".txt", 0, [] (ExportReplaceQuestionTest& t) { t.runCommand (1305); } },
        { "preset and scene names", ".txt", 0, [] (ExportReplaceQuestionTest& t) { t.runCommand (1314); } },
        { "layout", ".pklayout", PkSwitchEditor::menuExportLayout, [] (ExportReplaceQuestionTest& t) { t.runLayoutMenu(); } },
        { "all layouts", ".pklayout", PkSwitchEditor::menuExportAllLayouts,
          [] (ExportReplaceQuestionTest& t) { t.runLayoutMenu(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto typed = folder.getChildFile (juce::String (c.name).replaceCharacter (' ', '-'));
        const auto existing = typed.withFileExtension (c.extension);
        ASSERT_TRUE (existing.replaceWithText ("kept"));

        prompts.clearShown();
        if (c.menuItem != 0)
            prompts.answerMenu (c.menuItem);
        prompts.answerFile (typed);
        prompts.answerOkCancel (false);
        c.run (*this);
        ASSERT_TRUE (pollUntil ([&] {
            for (const auto& s : prompts.getShown())
                if (s.kind == ScriptedUserPrompts::Kind::okCancel)
                    return true;
            return false;
        }, 60000));
        waitIdle();

        const auto shown = prompts.getShown();
        const ScriptedUserPrompts::Shown* question = nullptr;
        for (const auto& s : shown)
            if (s.kind == ScriptedUserPrompts::Kind::okCancel)
                question = &s;
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->text, "\"" + existing.getFileName() + "\" already exists. Do you want to replace it?");
        EXPECT_EQ (existing.loadFileAsString(), "kept");
        EXPECT_FALSE (typed.exists());
        EXPECT_EQ (prompts.getNumPendingAnswers(), 0);

        // Replaced when the user says so.
        prompts.clearShown();
        if (c.menuItem != 0)
            prompts.answerMenu (c.menuItem);
        prompts.answerFile (typed);
        prompts.answerOkCancel (true);
        c.run (*this);
        ASSERT_TRUE (pollUntil ([&] { return existing.loadFileAsString() != "kept"; }, 60000));
        waitIdle();
        EXPECT_FALSE (typed.exists());
    }
}
} // namespace exportreplacequestiontest
