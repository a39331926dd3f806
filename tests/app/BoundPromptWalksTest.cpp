// Every prompt of the code's list of bound prompts is walked: a prompt added
// to the list without a row in a prompt walk fails here, named.

#include "support/BoundPromptWalks.h"

#include <gtest/gtest.h>

#include <set>

TEST (BoundPromptWalks, EveryBoundPromptHasARow)
{
    std::set<BoundPrompt> walked;
    for (const auto& rows : { testsupport::editorPromptWalkRows(), testsupport::panelPromptWalkRows() })
        walked.insert (rows.begin(), rows.end());
    for (const auto& entry : boundPrompts)
        EXPECT_EQ (walked.count (entry.prompt), 1u) << entry.key << " (" << entry.shownAs << ") has no row in a prompt walk";
}
