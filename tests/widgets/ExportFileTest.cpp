#include <gtest/gtest.h>

#include "widgets/ExportFile.h"
#include "platform/UserPrompts.h"
#include "support/TestSupport.h"

namespace exportfiletest
{
namespace
{
class ExportFileTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        folder = root().getChildFile ("exports");
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    ScriptedUserPrompts prompts;
    ScopedUserPrompts scoped { prompts };
    juce::File folder;
};

int countQuestions (const std::vector<ScriptedUserPrompts::Shown>& shown)
{
    int n = 0;
    for (const auto& s : shown)
        n += s.kind == ScriptedUserPrompts::Kind::okCancel ? 1 : 0;
    return n;
}
} // namespace

// The name as typed has no extension and no file of its own; the completed
// name does: the user is asked about the completed name, and cancelling
// leaves the existing file alone.
TEST_F (ExportFileTest, AsksAboutTheCompletedNameBeforeReplacingIt)
{
    const auto existing = folder.getChildFile ("one.pklayout");
    ASSERT_TRUE (existing.replaceWithText ("kept"));

    struct Case
    {
        juce::String typed;
        bool replace;
        juce::File expected;
    };
    const Case cases[] = {
        { "one", false, {} },
        { "one", true, existing },
        { "one.pklayout", false, {} },
        { "one.pklayout", true, existing },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        prompts.clearShown();
        prompts.answerFile (folder.getChildFile (c.typed));
        prompts.answerOkCancel (c.replace);
        const auto chosen = exportfile::chooseFileToExport ("Export Layout", folder, ".pklayout", "Layouts");
        EXPECT_EQ (chosen, c.expected);
        const auto shown = prompts.getShown();
        ASSERT_EQ (shown.size(), 2u);
        EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::saveFile);
        EXPECT_EQ (shown[0].text, "*.pklayout");
        EXPECT_EQ (shown[1].kind, ScriptedUserPrompts::Kind::okCancel);
        EXPECT_EQ (shown[1].title, "Layouts");
        EXPECT_EQ (shown[1].text, "\"one.pklayout\" already exists. Do you want to replace it?");
        EXPECT_EQ (existing.loadFileAsString(), "kept");
    }
}

TEST_F (ExportFileTest, ANewNameGetsTheExtensionAndNoQuestion)
{
    prompts.answerFile (folder.getChildFile ("two"));
    EXPECT_EQ (exportfile::chooseFileToExport ("Export", folder, ".syx"), folder.getChildFile ("two.syx"));
    EXPECT_EQ (countQuestions (prompts.getShown()), 0);

    // Cancelling the chooser asks nothing more.
    prompts.clearShown();
    EXPECT_EQ (exportfile::chooseFileToExport ("Export", folder, ".syx"), juce::File());
    EXPECT_EQ (prompts.getShown().size(), 1u);
}

// A write that fails half-way leaves the file that was there, and no
// temporary file beside it; a write that succeeds replaces it whole.
TEST_F (ExportFileTest, WritesReplaceTheFileOnlyWhenComplete)
{
    const auto target = folder.getChildFile ("song.syx");
    ASSERT_TRUE (target.replaceWithText ("old contents"));

    juce::String error;
    EXPECT_FALSE (exportfile::writeAtomically (target, [] (const juce::File& temporary) {
        temporary.replaceWithText ("half");
        return false;
    }, error));
    EXPECT_TRUE (error.contains ("song.syx"));
    EXPECT_EQ (target.loadFileAsString(), "old contents");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1);

    EXPECT_TRUE (exportfile::writeAtomically (target, juce::String ("new contents"), error));
    EXPECT_TRUE (error.isEmpty());
    EXPECT_EQ (target.loadFileAsString(), "new contents");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
}

// A folder that cannot be made (a file holds its name) fails with the file
// named, and leaves nothing behind.
TEST_F (ExportFileTest, AFolderThatCannotBeMadeIsNamed)
{
    const auto blocker = folder.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a file, not a folder"));
    const auto target = blocker.getChildFile ("a.pklayout");

    juce::String error;
    EXPECT_FALSE (exportfile::writeAtomically (target, juce::String ("new"), error));
    EXPECT_TRUE (error.isNotEmpty());
    EXPECT_EQ (blocker.loadFileAsString(), "a file, not a folder");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
}
} // namespace exportfiletest
