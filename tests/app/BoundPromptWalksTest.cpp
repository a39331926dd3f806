// Every prompt of the code's list of bound prompts is walked: a prompt added
// to the list without a row in a prompt walk fails here, named.

#include "support/BoundPromptWalks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// Whether a case of that full name ("Suite.Case") is registered.
bool isRegistered (const std::string& fullName)
{
    const auto& tests = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < tests.total_test_suite_count(); ++i)
    {
        const auto& suite = *tests.GetTestSuite (i);
        for (int j = 0; j < suite.total_test_count(); ++j)
            if (std::string (suite.name()) + "." + suite.GetTestInfo (j)->name() == fullName)
                return true;
    }
    return false;
}
} // namespace

TEST (BoundPromptWalks, EveryBoundPromptHasARow)
{
    std::set<BoundPrompt> walked;
    for (const auto& rows : { testsupport::editorPromptWalkRows(), testsupport::panelPromptWalkRows() })
        walked.insert (rows.begin(), rows.end());
    for (const auto& walks : { testsupport::exchangePromptWalks(), testsupport::updaterPromptWalks(), testsupport::namInstallerPromptWalks(),
                               testsupport::sequencerPromptWalks() })
        for (const auto& walk : walks)
        {
            EXPECT_TRUE (isRegistered (walk.testName)) << walk.testName << " is not a registered case";
            walked.insert (walk.prompt);
        }
    for (const auto& entry : boundPrompts)
        EXPECT_EQ (walked.count (entry.prompt), 1u) << entry.key << " (" << entry.shownAs << ") has no row in a prompt walk";
}
