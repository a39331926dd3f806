// The block commands of the command target: cut, copy, paste, delete and
// insert blocks, library entries into the grid, the block library's
// commands, bypass, channels and the channel clipboard, row and column moves,
// the editor's block and the quick build panel.
//
// Every handler changes the unit only through the device manager's named
// operations; an operation already queued or running is not queued again
// (the manager refuses it) and the user is not told.
#include "app/Tier3CommandTarget.h"
#include "perform/SequencerDialog.h"
#include "footctl/PPSwitchEditor.h"
#include "footctl/PkSwitchEditor.h"
#include "app/AppConstants.h"

#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "app/Tier3Application.h"
#include "controls/K3BlockComponent.h"
#include "device/engine/K3DeviceManager.h"
#include "editor/K3EffectEditorContent.h"
#include "grid/GridUnitContent.h"
#include "grid/QuickBuildPanel.h"
#include "perform/PerformCtrlsPanel.h"
#include "perform/SceneManagerPanel.h"
#include "library/BlockLibraryAccess.h"
#include "library/K3BlockLibraryManager.h"
#include "model/EffectIdentifiers.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"

namespace
{
using AppConstants::productTitle;
const juce::String pasteTitle { "Block Paste" };
const juce::String libraryInsertTitle { "Block Libary Insert" };

constexpr int performanceType = 58;
constexpr int noPosition = GridUnitContent::noPosition;

// After a panel over the block editor closes: the grid's selected cell
// opens its block in the editor again.
void showGridSelectionAgain (GridUnitContent& grid)
{
    int row = 0, column = 0;
    const bool hadCell = grid.getSelectedCell (row, column);
    grid.updateGrid();
    if (hadCell)
        grid.selectCell (row, column);
}

bool isShuntOrNone (int effectId) noexcept
{
    return effectId == 0 || (effectId >= EffectId::firstShunt && effectId <= EffectId::lastShunt);
}

BlockLibraryAccess* getLibrary()
{
    auto* app = Tier3Application::getInstance();
    return app != nullptr ? app->getBlockLibraryAccess() : nullptr;
}

// Shows the library's folder of one block type; while that type has no
// folder yet, the library folder itself.
void showLibraryFolderOfType (int blockType)
{
    auto* app = Tier3Application::getInstance();
    auto* library = app != nullptr ? app->getBlockLibrary() : nullptr;
    if (library == nullptr)
        return;
    const auto root = library->getLibraryFolder();
    if (root == juce::File() || ! root.isDirectory())
        return;
    const auto name = BlockLibraryManager::getFolderNameOfType (blockType);
    const auto folder = name.isNotEmpty() ? root.getChildFile (name) : root;
    Launcher::get().openFolder (folder.isDirectory() && folder.isAChildOf (root) ? folder : root);
}

void warn (const juce::String& title, const juce::String& text)
{
    UserPrompts::get().showMessage (UserPrompts::Icon::warning, title, text);
}
}

//==============================================================================
void Tier3CommandTarget::performBlockCommand (int commandId)
{
    const int command = commandId & 0xffff;
    const int argument = (int) (((uint32_t) commandId >> 16) & 0xffffu);
    auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr;

    int source = 0, destination = 0;
    if (getChannelCopyPair (command, source, destination))
    {
        copyChannel (source, destination);
        return;
    }
    if (command >= 2408 && command <= 2413)
    {
        selectChannel (command - 2408, false);
        return;
    }
    if (command >= 2490 && command <= 2495)
    {
        selectChannel (command - 2490, true);
        return;
    }
    if (command >= 2516 && command <= 2535)
    {
        assignPerformSlot ((command - 2516) % 10, command >= 2526);
        return;
    }

    switch (command)
    {
        case 1200: cutBlock(); break;
        case 1201: copyBlock(); break;
        case 1202: pasteBlock(); break;
        case 1203: if (grid != nullptr) grid->deleteSelectedBlock(); break;
        case 1205: if (grid != nullptr) grid->disconnectSelectedBlock(); break;
        case 1209: insertBlock (EffectId::firstShunt); break;
        case 2000: insertAtSelectedCell (argument); break;
        case 2002: insertLibraryEntry (argument); break;

        case 1102: saveAllBlocksToLibrary(); break;
        case 1700: case 1701: saveBlockToLibrary (command - 1700); break;
        case 1705:
            if (deviceManager != nullptr && getLibrary() != nullptr)
                deviceManager->queueLibraryLoad();
            break;
        // Rename, Delete and Show Folder act on the entry chosen in the
        // editor's library drop-down; Show Folder given a block type (the
        // performance view's menu) shows that type's folder instead.
        case 1702: case 1703: case 1704:
            if (command == 1704 && argument != 0)
            {
                showLibraryFolderOfType (argument);
                break;
            }
            if (auto* editor = mainContent != nullptr ? mainContent->getEffectEditor() : nullptr)
            {
                if (command == 1702)
                    editor->renameLibraryEntry();
                else if (command == 1703)
                    editor->deleteLibraryEntry();
                else
                    editor->showLibraryFolder();
            }
            break;

        case 1214: setBypass (1, true); break;
        case 1215: setBypass (0, true); break;
        case 1207: selectNextChannel(); break;
        case 1208: resetCurrentChannel(); break;
        case 2509: case 2510: case 2511: channelClipboardCommand (command); break;
        case 2550: softResetAmpChannel(); break;

        case 1210: moveRowOrColumn (6); break;
        case 1211: moveRowOrColumn (7); break;
        case 1212: moveRowOrColumn (4); break;
        case 1213: moveRowOrColumn (5); break;

        case 2004: selectEffect (argument); break;
        case 2403: selectEffect (EffectId::global); break;
        case 2404: selectEffect (EffectId::control); break;
        case 2405: toggleQuickBuild(); break;

        default: break;
    }
}

//==============================================================================
int Tier3CommandTarget::getEditorBlock() const
{
    auto* editor = mainContent != nullptr ? mainContent->getEffectEditor() : nullptr;
    return editor != nullptr ? (int) editor->getEffectId() : 0;
}

int Tier3CommandTarget::getSelectedBlock() const
{
    auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr;
    return grid != nullptr ? (int) grid->getSelectedEffectId() : 0;
}

int Tier3CommandTarget::getCurrentBlock() const
{
    const int editorBlock = getEditorBlock();
    return editorBlock != 0 ? editorBlock : getSelectedBlock();
}

bool Tier3CommandTarget::getChannelCopyPair (int commandId, int& source, int& destination) noexcept
{
    // 2414 + 6 x source + destination, less one above the source: each
    // source's row skips the copy onto itself and leaves one id unused.
    if (commandId < 2414 || commandId > 2448)
        return false;
    source = (commandId - 2414) / 6;
    const int offset = (commandId - 2414) % 6;
    destination = offset < source ? offset : offset + 1;
    return destination <= 5;
}

//==============================================================================
// Clipboard and placement.

void Tier3CommandTarget::cutBlock()
{
    auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr;
    const int block = getSelectedBlock();
    if (grid == nullptr || deviceManager == nullptr || isShuntOrNone (block))
        return;
    // The block is deleted only once its copy is on the clipboard: a copy
    // refused (one already runs) or failed leaves the block where it is.
    int row = 0, column = 0;
    if (! grid->getSelectedCell (row, column) || ! deviceManager->queueBlockCopy (block))
        return;
    PresetState state;
    pendingCut = { block, row, column, deviceManager->getCurrentPresetState (state) ? state.getPresetNumber() : -1 };
}

void Tier3CommandTarget::finishCut()
{
    const auto cut = pendingCut;
    pendingCut = {};
    auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr;
    if (cut.block == 0 || grid == nullptr || deviceManager == nullptr)
        return;
    PresetState state;
    if (! deviceManager->getCurrentPresetState (state) || state.getPresetNumber() != cut.preset)
        return;
    grid->deleteBlockAt (cut.row, cut.column, (uint16_t) cut.block);
}

void Tier3CommandTarget::copyBlock()
{
    const int block = getCurrentBlock();
    // A plain copy is no cut: its end deletes nothing.
    if (deviceManager != nullptr && ! isShuntOrNone (block) && deviceManager->queueBlockCopy (block))
        pendingCut = {};
}

void Tier3CommandTarget::insertAtSelectedCell (int effectId)
{
    auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr;
    int row = 0, column = 0;
    if (grid == nullptr || effectId <= 0 || ! grid->getSelectedCell (row, column) || grid->getCell (row, column) == nullptr)
        return;
    grid->insertBlockAtSelectedCell ((uint16_t) effectId);
}

bool Tier3CommandTarget::insertFreeInstance (int blockType, const juce::String& title, const juce::String& lead,
                                             uint16_t& instance)
{
    auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr;
    if (grid == nullptr || deviceManager == nullptr)
        return false;

    juce::String typeName;
    getBlockTypeDisplayName (blockType, typeName);

    uint16_t found = 0;
    if (! deviceManager->findFreeBlockInstance (blockType, found))
    {
        warn (title, lead + "\nAll available " + typeName + " blocks are in use.");
        return false;
    }
    if (! deviceManager->findPlaceableBlockInstance (blockType, found))
    {
        warn (title, lead + "\nThe preset has no more room for another " + typeName + " block.");
        return false;
    }

    // A new block needs a cell: without one (the target was a block without
    // a cell, such as Controllers) nothing is inserted.
    int row = 0, column = 0;
    if (! grid->getSelectedCell (row, column))
        return false;

    instance = found;
    grid->setPendingCellSelection (row, column);
    return deviceManager->queueInsertBlock (GridUnitContent::positionOf (row, column), found);
}

void Tier3CommandTarget::pasteBlock()
{
    auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr;
    if (deviceManager == nullptr || grid == nullptr || effectManager == nullptr)
        return;

    int target = 0;
    if (getEditorBlock() == EffectId::control)
    {
        target = EffectId::control;
    }
    else
    {
        int row = 0, column = 0;
        if (! grid->getSelectedCell (row, column))
            return;
        target = grid->getSelectedEffectId();
    }

    const int clipboardType = deviceManager->getBlockClipboardType();
    if (clipboardType == 0)
        return;

    if (clipboardType == getBlockTypeOfEffect ((uint16_t) target))
    {
        grid->setPendingBlockSelection ((uint16_t) target);
        deviceManager->queueBlockPaste (target, nullptr, false);
        return;
    }

    uint16_t instance = 0;
    if (! insertFreeInstance (clipboardType, pasteTitle, "Unable to complete Block Paste.", instance))
        return;
    if (! isShuntOrNone (instance))
        deviceManager->queueBlockPaste (instance, nullptr, true);
}

void Tier3CommandTarget::insertLibraryEntry (int entryId)
{
    auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr;
    auto* library = getLibrary();
    if (deviceManager == nullptr || grid == nullptr || library == nullptr)
        return;

    auto* entry = library->findByEntryId ((uint16_t) entryId);
    if (entry == nullptr)
    {
        warn (libraryInsertTitle, "Unable to complete Library Insert.\nLibrary object not found.");
        return;
    }

    int target = 0;
    if (entry->blockType == performanceType)
    {
        target = EffectId::performance;
    }
    else if (getEditorBlock() == EffectId::control)
    {
        target = EffectId::control;
    }
    else
    {
        int row = 0, column = 0;
        const bool cellSelected = grid->getSelectedCell (row, column);
        target = grid->getSelectedEffectId();
        if (! cellSelected && target != EffectId::control && target != EffectId::performance)
            return;
    }

    const bool oneChannel = entry->currentChannelOnly;

    if (entry->blockType == getBlockTypeOfEffect ((uint16_t) target))
    {
        int channel = 0;
        deviceManager->getBlockChannel (target, channel);
        grid->setPendingBlockSelection ((uint16_t) target);
        if (oneChannel)
            deviceManager->queueChannelPaste (target, channel, entry, false);
        else
            deviceManager->queueBlockPaste (target, entry, false);
        library->setSelection ((uint16_t) target, oneChannel ? channel : -1, (uint16_t) entryId);
        return;
    }

    uint16_t instance = 0;
    if (! insertFreeInstance (entry->blockType, libraryInsertTitle, "Unable to complete Library Insert.", instance))
        return;
    if (oneChannel)
        deviceManager->queueChannelPaste (instance, 0, entry, true);
    else
        deviceManager->queueBlockPaste (instance, entry, true);
    library->setSelection (instance, oneChannel ? 0 : -1, (uint16_t) entryId);
}

//==============================================================================
// The block library's commands: without a library there is nothing to save
// into or load.

void Tier3CommandTarget::saveAllBlocksToLibrary()
{
    if (deviceManager == nullptr || getLibrary() == nullptr)
        return;

    juce::String name;
    deviceManager->getCurrentPresetName (name);
    if (name.trim().isNotEmpty())
        deviceManager->queueLibraryQuery (0);
    else
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Library",
                                             "You must enter a valid preset name to run this command.");
}

void Tier3CommandTarget::saveBlockToLibrary (int mode)
{
    auto* editor = mainContent != nullptr ? mainContent->getEffectEditor() : nullptr;
    if (deviceManager == nullptr || getLibrary() == nullptr || editor == nullptr)
        return;
    // The page asks the unit for its block and saves it when it arrives.
    editor->beginLibrarySave (mode == 1);
}

//==============================================================================
// Channels.

void Tier3CommandTarget::selectChannel (int channel, bool allScenes)
{
    if (deviceManager == nullptr || mainContent == nullptr || mainContent->getGrid() == nullptr
        || mainContent->getEffectEditor() == nullptr)
        return;
    const int block = getCurrentBlock();
    if (block > 0 && block <= 0xffff && effectHasChannels ((uint16_t) block, (uint8_t) deviceManager->getModelId()))
        deviceManager->queueSetChannel (block, channel, allScenes);
}

void Tier3CommandTarget::selectNextChannel()
{
    const int block = getCurrentBlock();
    BlockStatus record;
    if (deviceManager == nullptr || isShuntOrNone (block) || ! deviceManager->getBlockInfo (block, record))
        return;
    const int count = record.getChannelCount();
    if (count < 1)
        return;
    const int next = record.getChannel() + 1;
    deviceManager->queueSetChannel (block, next >= count ? 0 : next, false);
}

void Tier3CommandTarget::resetCurrentChannel()
{
    if (deviceManager == nullptr)
        return;
    if (getEditorBlock() == EffectId::control)
        deviceManager->queueResetBlock (EffectId::control);
    else if (auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr)
        grid->resetSelectedBlock();
}

void Tier3CommandTarget::copyChannel (int source, int destination)
{
    const int block = getCurrentBlock();
    if (deviceManager != nullptr && ! isShuntOrNone (block))
        deviceManager->queueCopyChannel (block, source, destination);
}

void Tier3CommandTarget::channelClipboardCommand (int command)
{
    const int block = getCurrentBlock();
    if (deviceManager == nullptr || isShuntOrNone (block))
        return;
    int channel = 0;
    deviceManager->getBlockChannel (block, channel);

    if (command == 2509)
    {
        deviceManager->queueChannelCopy (block, channel);
    }
    else if (command == 2510)
    {
        if (deviceManager->getChannelClipboardType() != getBlockTypeOfEffect ((uint16_t) block))
        {
            warn (productTitle, "Unable to complete Paste the channel clipboard.\n"
                                "The clipboard does not match the selected block type.");
            return;
        }
        deviceManager->queueChannelPaste (block, channel, nullptr, false);
    }
    else if (command == 2511)
    {
        deviceManager->queueChannelCopyToAll (block, channel);
    }
}

void Tier3CommandTarget::softResetAmpChannel()
{
    const int block = getCurrentBlock();
    if (deviceManager != nullptr && block > 0 && block <= 0xffff)
        deviceManager->softResetAmpChannel ((uint16_t) block, 0, 0);
}

//==============================================================================
// Rows, columns and the editor's block.

void Tier3CommandTarget::moveRowOrColumn (int kind)
{
    auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr;
    int row = 0, column = 0;
    if (grid == nullptr || deviceManager == nullptr || textStore == nullptr || ! grid->getSelectedCell (row, column))
        return;

    juce::String text;
    textStore->getText (TextKeys::PROMPT_GRID_MOVE_ROW_COL_WARNING, text);
    const auto asked = currentPresetIdentity();
    if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, productTitle, text))
        return;

    // While the question was open the unit may have changed preset, or the
    // selection may have moved: the move goes only where it was asked for.
    if (mainContent == nullptr || deviceManager == nullptr || ! isStillTheSamePreset (BoundPrompt::gridMoveQuestion, asked, productTitle))
        return;
    int rowNow = -1, columnNow = -1;
    grid = mainContent->getGrid();
    if (grid == nullptr || ! grid->getSelectedCell (rowNow, columnNow) || rowNow != row || columnNow != column)
    {
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, productTitle,
                                        "The selected cell changed while the question was open. Nothing was moved: "
                                        "please try again.");
        return;
    }
    deviceManager->queueMoveBlock (GridUnitContent::positionOf (row, column), kind, 1);
}

void Tier3CommandTarget::selectEffect (int effectId)
{
    auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr;
    auto* editor = mainContent != nullptr ? mainContent->getEffectEditor() : nullptr;

    switch (effectId)
    {
        case EffectId::global:
        case EffectId::control:
            if (grid == nullptr || editor == nullptr)
                return;
            mainContent->closeSidePanels (false);
            grid->updateGrid();
            if (effectId != (int) editor->getEffectId())
                editor->selectBlock ((uint16_t) effectId, true);
            break;

        // The foot-controller, per-preset footswitch and performance blocks
        // live in panels of their own.
        case EffectId::footController: performFromMenu (2406); break;
        case EffectId::presetPk: performFromMenu (2513); break;
        case EffectId::performance: performFromMenu (2514); break;

        default:
            if (grid != nullptr && effectId > 0 && effectId <= 0xffff)
                grid->selectBlockByEffectId ((uint16_t) effectId);
            break;
    }
}

void Tier3CommandTarget::assignPerformSlot (int slot, bool global)
{
    auto* editor = mainContent != nullptr ? mainContent->getEffectEditor() : nullptr;
    if (editor == nullptr)
        return;
    // Over the sequencer the commands assign its control (the one whose
    // menu chose the command), not the editor's last touched one under it.
    if (auto* sequencer = mainContent->getSequencerDialog(); sequencer != nullptr && sequencer->isVisible())
    {
        if (auto* control = sequencer->takePerformTarget())
            editor->assignControlToPerformSlot (*control, slot, global);
        return;
    }
    editor->assignParamToPerformSlot (slot, global, -1, -1);
}

void Tier3CommandTarget::toggleFootControllerEditor()
{
    auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr;
    auto* page = mainContent != nullptr ? mainContent->getPkSwitchEditor() : nullptr;
    if (grid == nullptr || page == nullptr)
        return;

    if (page->isVisible())
    {
        page->deactivate();
        showGridSelectionAgain (*grid);
    }
    else
    {
        if (! mainContent->closeDialogs (true, true))
            return;
        mainContent->closeSidePanels (true);
        grid->updateGrid();
        page->activate();
    }
}

void Tier3CommandTarget::togglePerPresetFootswitchPanel()
{
    auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr;
    auto* page = mainContent != nullptr ? mainContent->getPPSwitchEditor() : nullptr;
    if (grid == nullptr || page == nullptr)
        return;

    if (page->isVisible())
    {
        // Unregistered, hidden, its reads cancellable.
        page->closePage();
        showGridSelectionAgain (*grid);
    }
    else
    {
        // The selection stays: the layout page picks the switch before it
        // runs this command.
        if (! mainContent->closeDialogs (true, true))
            return;
        mainContent->closeSidePanels (true);
        grid->updateGrid();
        page->showPage();
    }
}

void Tier3CommandTarget::toggleQuickBuild()
{
    auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr;
    auto* panel = mainContent != nullptr ? mainContent->getQuickBuildPanel() : nullptr;
    if (grid == nullptr || panel == nullptr)
        return;

    if (panel->isVisible())
    {
        panel->hidePanel();
        showGridSelectionAgain (*grid);
    }
    else
    {
        if (! mainContent->closeDialogs (true, true))
            return;
        mainContent->closeSidePanels (true);
        panel->refreshBlocks();
    }
}

void Tier3CommandTarget::toggleSceneManager()
{
    auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr;
    auto* panel = mainContent != nullptr ? mainContent->getSceneManagerPanel() : nullptr;
    if (grid == nullptr || panel == nullptr)
        return;

    if (panel->isVisible())
    {
        panel->closePanel();
        showGridSelectionAgain (*grid);
        return;
    }

    // The pages of the blocks outside the grid do not stay under the panel.
    if (auto* editor = mainContent->getEffectEditor())
    {
        const auto shown = editor->getEffectId();
        if (shown == EffectId::global || shown == EffectId::control || shown == EffectId::performance)
            editor->selectBlock (0, false);
    }
    if (! mainContent->closeDialogs (true, true))
        return;
    mainContent->closeSidePanels (true);
    panel->showPanel();
}

void Tier3CommandTarget::togglePerformanceControls()
{
    auto* grid = mainContent != nullptr ? mainContent->getGrid() : nullptr;
    auto* panel = mainContent != nullptr ? mainContent->getPerformCtrlsPanel() : nullptr;
    if (grid == nullptr || panel == nullptr)
        return;

    if (panel->isVisible())
    {
        panel->closePanel();
        showGridSelectionAgain (*grid);
        return;
    }
    if (! mainContent->closeDialogs (true, true))
        return;
    mainContent->closeSidePanels (true);
    panel->show();
}
