// Every prompt of the code's list of bound prompts is walked: a prompt added
// to the list without a row in a prompt walk fails here, named.

#include "support/BoundPromptWalks.h"
#include "support/RegisteredCases.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using testsupport::isRegisteredCase;

TEST (BoundPromptWalks, EveryBoundPromptHasARow)
{
    std::set<BoundPrompt> walked;
    for (const auto& rows : { testsupport::editorPromptWalkRows(), testsupport::panelPromptWalkRows() })
        walked.insert (rows.begin(), rows.end());
    for (const auto& walks : { testsupport::exchangePromptWalks(), testsupport::updaterPromptWalks(), testsupport::namInstallerPromptWalks(),
                               testsupport::sequencerPromptWalks(), testsupport::pickerPromptWalks(),
                               testsupport::modifierPromptWalks(), testsupport::presetPickerPromptWalks(),
                               testsupport::performSlotPromptWalks() })
        for (const auto& walk : walks)
        {
            EXPECT_TRUE (isRegisteredCase (walk.testName)) << walk.testName << " is not a registered case";
            walked.insert (walk.prompt);
        }
    for (const auto& entry : boundPrompts)
        EXPECT_EQ (walked.count (entry.prompt), 1u) << entry.key << " (" << entry.shownAs << ") has no row in a prompt walk";
}
