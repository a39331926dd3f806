#include "device/engine/NamedOperations.h"

#include "device/engine/PresetStateMachine.h"

#include <iterator>

namespace
{
using Op = OperationId;

// Step codes (the executor's): 0 begins, 1 completes; 2 and 3 delimit a loop.
// Rows: id, name, begin, end, count, steps, optional step, silent, immediate,
// writes to the unit, fills a file or a clipboard with what it read.
constexpr NamedOperation operationTable[] = {
    { Op::queryDeviceVersion, "Query device version", 3, 4, 8, { 0, 4, 5, 6, 8, 7, 72, 1 }, 2, false, false, false, false },
    { Op::initialization, "Initialization", 7, 8, 4, { 0, 14, 16, 1 }, -1, false, false, false, false },
    { Op::queryDeviceName, "Query device name", 5, 6, 3, { 0, 7, 1 }, -1, false, false, false, false },
    { Op::libraryLoad, "Library Load", 9, 10, 3, { 0, 9, 1 }, -1, false, false, false, false },
    { Op::queryAllParamDefinitions, "Query All Param Definitions", 15, 16, 6, { 0, 10, 13, 12, 73, 1 }, -1, false, false, false, false },
    { Op::queryParamDefinition, "Query Param Definition", 17, 18, 3, { 0, 11, 1 }, -1, true, false, false, false },
    { Op::refreshPresetNames, "Refresh Preset Names", 19, 20, 3, { 0, 12, 1 }, -1, false, false, false, false },
    { Op::refreshCabinetNames, "Refresh Cabinet Names", 21, 22, 3, { 0, 13, 1 }, -1, false, false, false, false },
    { Op::refreshNamModels, "Refresh NAM Models", 23, 24, 3, { 0, 15, 1 }, -1, false, false, false, false },
    { Op::changePreset, "Change Preset", 25, 26, 3, { 0, 18, 1 }, -1, false, false, false, false },
    { Op::revertPreset, "Revert Preset", 27, 28, 3, { 0, 19, 1 }, -1, false, false, true, false },
    { Op::clearPreset, "Clear Preset", 29, 30, 3, { 0, 20, 1 }, -1, false, false, true, false },
    { Op::setPresetName, "Set Preset Name", 31, 32, 3, { 0, 21, 1 }, -1, false, false, true, false },
    { Op::savePreset, "Save Preset", 33, 34, 3, { 0, 17, 1 }, -1, false, false, true, false },
    { Op::fileSnapshot, "File Snapshot", 35, 36, 3, { 0, 26, 1 }, -1, false, false, false, true },
    { Op::fileExportToSysex, "File Export to Sysex", 37, 38, 3, { 0, 26, 1 }, -1, false, false, false, true },
    { Op::getPresetData, "Get Preset Data", 39, 40, 3, { 0, 26, 1 }, -1, false, false, false, true },
    { Op::fileExportToTemplates, "File Export to Templates", 41, 42, 3, { 0, 26, 1 }, -1, false, false, false, true },
    { Op::exportPresetBundle, "Export Preset Bundle", 47, 48, 3, { 0, 29, 1 }, -1, false, false, false, true },
    { Op::importPresetBundle, "Import Preset Bundle", 45, 46, 3, { 0, 28, 1 }, -1, false, false, true, false },
    { Op::pastePreset, "Paste Preset", 43, 44, 4, { 0, 32, 35, 1 }, -1, false, false, true, false },
    { Op::changeScene, "Change Scene", 49, 50, 3, { 0, 22, 1 }, -1, false, false, false, false },
    { Op::setSceneName, "Set Scene Name", 51, 52, 3, { 0, 23, 1 }, -1, false, false, true, false },
    { Op::copyScene, "Copy Scene", 53, 54, 3, { 0, 24, 1 }, -1, false, false, true, false },
    { Op::swapScenes, "Swap Scenes", 55, 56, 3, { 0, 25, 1 }, -1, false, false, true, false },
    { Op::setTempo, "Set Tempo", 57, 58, 3, { 0, 36, 1 }, -1, false, false, true, false },
    { Op::deleteBlock, "Delete Block", 59, 60, 7, { 0, 2, 37, 38, 39, 3, 1 }, -1, false, false, true, false },
    { Op::insertBlock, "Insert Block", 61, 62, 8, { 0, 2, 37, 41, 42, 43, 3, 1 }, -1, false, false, true, false },
    { Op::bypassBlock, "Bypass Block", 63, 64, 3, { 0, 44, 1 }, -1, true, false, true, false },
    { Op::setBypassInAllScenes, "Set bypass in all scenes", 63, 64, 3, { 0, 45, 1 }, -1, false, false, true, false },
    { Op::bypassAllBlocksInScene, "Bypass all blocks in current scene", 63, 64, 3, { 0, 46, 1 }, -1, false, false, true, false },
    { Op::resetBlock, "Reset Block", 73, 74, 3, { 0, 50, 1 }, -1, true, false, true, false },
    { Op::setChannel, "Set Channel", 65, 66, 3, { 0, 47, 1 }, -1, false, false, true, false },
    { Op::setChannelInAllScenes, "Set Channel in all scenes", 65, 66, 3, { 0, 48, 1 }, -1, false, false, true, false },
    { Op::copyChannel, "Copy Channel", 67, 68, 3, { 0, 49, 1 }, -1, false, false, true, false },
    { Op::blockConnect, "Block Connect", 75, 76, 3, { 0, 53, 1 }, -1, false, false, true, false },
    { Op::moveBlock, "Move Block", 71, 72, 6, { 0, 37, 2, 51, 3, 1 }, -1, false, false, true, false },
    { Op::swapBlocks, "Swap Blocks", 71, 72, 3, { 0, 52, 1 }, -1, false, false, true, false },
    { Op::blockCopy, "Block Copy", 77, 78, 3, { 0, 55, 1 }, -1, false, false, false, true },
    { Op::blockPaste, "Block Paste", 79, 80, 3, { 0, 56, 1 }, -1, false, false, true, false },
    { Op::libraryQuery, "Library Query", 11, 12, 3, { 0, 54, 1 }, -1, false, false, false, true },
    { Op::libraryQueryAll, "Library Query", 13, 14, 3, { 0, 54, 1 }, -1, false, false, false, true },
    { Op::importUserCab, "Import User Cab", 81, 82, 4, { 0, 33, 35, 1 }, -1, false, true, true, false },
    { Op::exportUserCab, "Export User Cab", 83, 84, 3, { 0, 27, 1 }, -1, false, true, false, true },
    { Op::channelCopy, "Channel Copy", 85, 86, 3, { 0, 57, 1 }, -1, false, false, false, true },
    { Op::channelPaste, "Channel Paste", 87, 88, 3, { 0, 58, 1 }, -1, false, false, true, false },
    { Op::channelCopyToAll, "Channel Copy to All", 89, 90, 3, { 0, 59, 1 }, -1, false, false, true, false },
    { Op::clearLayout, "Clear Layout", 91, 92, 3, { 0, 60, 1 }, -1, false, false, true, false },
    { Op::copyLayout, "Copy Layout", 93, 94, 3, { 0, 61, 1 }, -1, false, false, false, true },
    { Op::pasteLayout, "Paste Layout", 95, 96, 3, { 0, 62, 1 }, -1, false, false, true, false },
    { Op::clearSwitch, "Clear Switch", 97, 98, 3, { 0, 63, 1 }, -1, false, false, true, false },
    { Op::copySwitch, "Copy Switch", 99, 100, 3, { 0, 64, 1 }, -1, false, false, false, true },
    { Op::pasteSwitch, "Paste Switch", 101, 102, 3, { 0, 65, 1 }, -1, false, false, true, false },
    { Op::swapSwitch, "Swap Switch", 103, 104, 3, { 0, 66, 1 }, -1, false, false, true, false },
    { Op::clearPresetSwitch, "Clear Switch", 105, 106, 3, { 0, 67, 1 }, -1, false, false, true, false },
    { Op::copyPresetSwitch, "Copy Switch", 107, 108, 3, { 0, 68, 1 }, -1, false, false, false, true },
    { Op::pastePresetSwitch, "Paste Switch", 109, 110, 3, { 0, 69, 1 }, -1, false, false, true, false },
    { Op::download, "Download", 111, 112, 4, { 0, 34, 35, 1 }, -1, false, false, true, false },
    { Op::unlinkAllGlobalBlocks, "Unlink All Global Blocks", 113, 114, 3, { 0, 70, 1 }, -1, false, false, true, false },
    { Op::batchSetBlockParameter, "Batch set a block's parameter", 115, 116, 3, { 0, 30, 1 }, -1, false, false, true, false },
    { Op::listPresetSceneNames, "Listing preset and scene names", 117, 118, 3, { 0, 31, 1 }, -1, false, false, false, true },
    { Op::exportBlockXml, "Listing preset and scene names", 0, 0, 3, { 0, 71, 1 }, -1, false, false, false, true },
};

static_assert (std::size (operationTable) == numNamedOperations, "one row per operation");

constexpr bool rowsAreInIndexOrder()
{
    for (int i = 0; i < numNamedOperations; ++i)
        if (toIndex (operationTable[i].id) != i)
            return false;
    return true;
}

static_assert (rowsAreInIndexOrder(), "rows in operation index order");
}

const NamedOperation* getNamedOperations() noexcept
{
    return operationTable;
}

void configureNamedOperation (PresetStateMachine& machine, const NamedOperation& operation)
{
    machine.setEvents (operation.beginEvent, operation.endEvent);

    for (int i = 0; i < operation.numSteps; ++i)
        machine.addStep (operation.steps[i], i != operation.optionalStepIndex);

    if (operation.silent)
    {
        machine.clearShowsProgress();
        machine.clearShowsWaitCursor();
    }

    if (operation.immediateStatus)
        machine.clearStatusDelay();

    machine.setName (operation.name);
}
