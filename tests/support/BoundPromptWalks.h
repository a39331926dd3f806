#pragma once

// The bound prompts that the prompt walks reach, each with the move made
// under it: each walk file gives the entries of its own row tables, one per
// row, so that the checks of the list (BoundPromptWalksTest.cpp) see every
// row wherever it is.

#include "support/PromptMoves.h"

#include <set>
#include <string>
#include <vector>

namespace testsupport
{
// The block editor's walks and those of the strip, grid, scene manager and
// performance view (tests/editor/EditorPromptsWhileTheUnitMovesTest.cpp).
std::vector<PromptWalkRow> editorPromptWalkRows();
// The walks of the foot-controller pages, the memory manager, the songs
// dialog, the bundles and the IR capture (tests/app/PanelPromptsWhileTheUnitMovesTest.cpp).
std::vector<PromptWalkRow> panelPromptWalkRows();

// A walk of one prompt written as a case of its own, in the file of its
// panel's other tests: the prompt, the move made under it, and the case's
// full name ("Suite.Case"), which the check finds among the registered cases.
struct NamedPromptWalk
{
    BoundPrompt prompt;
    std::optional<Move> move;
    const char* testName;
};
// A named walk's case name made of its test's full name up to the row and
// the row's own name (a table's rows), kept for the program's run.
inline const char* caseName (const char* prefix, const char* row)
{
    static std::set<std::string> names;
    return names.insert (std::string (prefix) + row).first->c_str();
}

// The preset exchange's (tests/app/PresetExchangeWindowTest.cpp).
std::vector<NamedPromptWalk> exchangePromptWalks();
// The firmware updater's (tests/updater/dialog/UpdaterFirmwareFlowTest.cpp).
std::vector<NamedPromptWalk> updaterPromptWalks();
// The NAM installer's (tests/irnam/nam/NamModelInstallerTest.cpp).
std::vector<NamedPromptWalk> namInstallerPromptWalks();
// The sequencer dialog's (tests/perform/SequencerDialogTest.cpp).
std::vector<NamedPromptWalk> sequencerPromptWalks();
// The modifier dialog's (tests/editor/ModifierDialogTest.cpp).
std::vector<NamedPromptWalk> modifierPromptWalks();
// The preset picker's (tests/app/PresetFileCommandsTest.cpp).
std::vector<NamedPromptWalk> presetPickerPromptWalks();
// The performance slots' (tests/perform/PerformCtrlTest.cpp).
std::vector<NamedPromptWalk> performSlotPromptWalks();
// The list picker's (tests/widgets/PickerJumpStatusExportTest.cpp).
std::vector<NamedPromptWalk> pickerPromptWalks();
} // namespace testsupport
