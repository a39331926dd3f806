// Every prompt of the code's list of bound prompts is walked under every
// move of the shared list (support/PromptMoves.h): a prompt or a move added
// without its rows fails here, named ("<prompt> × <move> has no row"),
// unless a written exemption says why that move cannot reach that prompt.

#include "support/BoundPromptWalks.h"
#include "support/RegisteredCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>

using testsupport::isRegisteredCase;
using testsupport::Move;

namespace
{
// Every row of every walk, table or named case.
std::vector<testsupport::PromptWalkRow> allRows()
{
    std::vector<testsupport::PromptWalkRow> rows;
    for (const auto& table : { testsupport::editorPromptWalkRows(), testsupport::panelPromptWalkRows() })
        rows.insert (rows.end(), table.begin(), table.end());
    for (const auto& walks : { testsupport::exchangePromptWalks(), testsupport::updaterPromptWalks(),
                               testsupport::namInstallerPromptWalks(), testsupport::sequencerPromptWalks(),
                               testsupport::pickerPromptWalks(), testsupport::modifierPromptWalks(),
                               testsupport::presetPickerPromptWalks(), testsupport::performSlotPromptWalks() })
        for (const auto& walk : walks)
            rows.push_back ({ walk.prompt, walk.move });
    return rows;
}

bool isOneOf (BoundPrompt prompt, std::initializer_list<BoundPrompt> prompts)
{
    return std::find (prompts.begin(), prompts.end(), prompt) != prompts.end();
}

// The prompts of the foot-controller layout page: the only ones that follow
// the layout the player chooses at the unit.
bool isOfTheLayoutPage (BoundPrompt prompt)
{
    return isOneOf (prompt, { BoundPrompt::layoutMenu, BoundPrompt::layoutSwitchMenu, BoundPrompt::layoutFunctionResetQuestion,
                              BoundPrompt::masterLayoutQuestion, BoundPrompt::layoutImportChooser,
                              BoundPrompt::layoutSwitchField, BoundPrompt::layoutNameField });
}

// The choosers that save to a file what was read or copied before they
// opened: after they open they use no unit.
bool savesWhatWasReadBefore (BoundPrompt prompt)
{
    return isOneOf (prompt, { BoundPrompt::exchangeSaveChooser, BoundPrompt::firmwareSaveChooser,
                              BoundPrompt::managerExportChooser, BoundPrompt::managerBankChooser,
                              BoundPrompt::songsExportChooser, BoundPrompt::bundleExportChooser,
                              BoundPrompt::irCaptureSaveChooser, BoundPrompt::cabExportChooser });
}

// Why the move cannot reach the prompt; none when it can, and a row must
// show what the prompt does then.
const char* exemption (BoundPrompt prompt, Move move)
{
    if (move == Move::layout && ! isOfTheLayoutPage (prompt))
        return "only the layout page follows the layout chosen at the unit; nothing else acts on a layout";
    if (prompt == BoundPrompt::pickerExportChooser)
        return "the list picker's export saves the list the picker showed when the chooser opened, "
               "its own copy: no unit is read or written after that";
    if (savesWhatWasReadBefore (prompt) && move != Move::unplug)
        return "the file takes what was read before the chooser opened and no unit is used after: "
               "the unplug row shows it goes on without the unit, and no other move changes what it saves";
    return nullptr;
}

std::string nameOf (BoundPrompt prompt, Move move)
{
    return std::string (entryOf (prompt).key) + " \xc3\x97 " + testsupport::entryOf (move).key;
}
} // namespace

TEST (BoundPromptWalks, EveryBoundPromptHasARow)
{
    std::set<BoundPrompt> walked;
    for (const auto& row : allRows())
        walked.insert (row.prompt);
    for (const auto& walks : { testsupport::exchangePromptWalks(), testsupport::updaterPromptWalks(),
                               testsupport::namInstallerPromptWalks(), testsupport::sequencerPromptWalks(),
                               testsupport::pickerPromptWalks(), testsupport::modifierPromptWalks(),
                               testsupport::presetPickerPromptWalks(), testsupport::performSlotPromptWalks() })
        for (const auto& walk : walks)
            EXPECT_TRUE (isRegisteredCase (walk.testName)) << walk.testName << " is not a registered case";
    for (const auto& entry : boundPrompts)
        EXPECT_EQ (walked.count (entry.prompt), 1u) << entry.key << " (" << entry.shownAs << ") has no row in a prompt walk";
}

TEST (BoundPromptWalks, EveryBoundPromptIsWalkedUnderEveryMove)
{
    std::set<std::pair<BoundPrompt, Move>> walked;
    for (const auto& row : allRows())
        if (row.move.has_value())
            walked.insert ({ row.prompt, *row.move });

    std::string missing;
    for (const auto& entry : boundPrompts)
        for (const auto& move : testsupport::promptMoves)
        {
            if (! move.crossed)
                continue;
            const std::pair<BoundPrompt, Move> crossing { entry.prompt, move.move };
            const bool hasRow = walked.count (crossing) != 0;
            if (! hasRow && exemption (entry.prompt, move.move) == nullptr)
            {
                ADD_FAILURE() << nameOf (entry.prompt, move.move) << " has no row";
                missing += "        { BoundPrompt::" + std::string (entry.key) + ", Move::" + move.key + " },\n";
            }
        }
    if (! missing.empty())
        std::printf ("The crossings without a row:\n%s", missing.c_str());
}
