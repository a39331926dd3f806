// The memory list's context menu, loading the selected preset on the unit,
// and the bank view of the presets tab.
#include "manager/TarqonManageDialog.h"
#include "controls/UnitPlace.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "device/engine/K3DeviceManager.h"
#include "library/BrowserListComponent.h"
#include "platform/UserPrompts.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/ScrollableListCell.h"

#include <iterator>

namespace
{
enum MenuCommand
{
    cmdSelectAll = 2100,
    cmdRename = 2101,
    cmdClear = 2102,
    cmdCopy = 2103,
    cmdPaste = 2104,
    cmdCut = 2105,
    cmdLoad = 2106,
    cmdImport = 2107,
    cmdExport = 2108,
    cmdRevert = 2109,
    cmdAudition = 2538,
    cmdResetAmps = 2539,
    cmdSaveBlocks = 2540,
    cmdAlphabetize = 2541
};

struct MenuEntry
{
    int id;   // 0: a separator
    const char* text;
};

constexpr MenuEntry presetMenu[] = {
    { cmdCut, "Cut" }, { cmdCopy, "Copy" }, { cmdPaste, "Paste" }, { 0, nullptr },
    { cmdClear, "Clear" }, { cmdRename, "Rename" }, { cmdAlphabetize, "Alphabetize selected" }, { 0, nullptr },
    { cmdImport, "Import..." }, { cmdExport, "Export..." }, { 0, nullptr },
    { cmdLoad, "Load" }, { 0, nullptr },
    { cmdSaveBlocks, "Save All Blocks to Library" }, { 0, nullptr },
    { cmdSelectAll, "Select All" }, { 0, nullptr },
    { cmdRevert, "Revert Selected to Saved" }, { 0, nullptr },
    { cmdResetAmps, "Reset Amp Blocks" }
};

constexpr MenuEntry cabMenu[] = {
    { cmdCut, "Cut" }, { cmdCopy, "Copy" }, { cmdPaste, "Paste" }, { 0, nullptr },
    { cmdClear, "Clear" }, { cmdRename, "Rename" }, { cmdAlphabetize, "Alphabetize selected" }, { 0, nullptr },
    { cmdImport, "Import..." }, { cmdExport, "Export..." }, { cmdAudition, "Audition to Scratchpad" }, { 0, nullptr },
    { cmdSelectAll, "Select All" }, { 0, nullptr },
    { cmdRevert, "Revert Selected to Saved" }
};

constexpr MenuEntry namMenu[] = {
    { cmdCut, "Cut" }, { cmdCopy, "Copy" }, { cmdPaste, "Paste" }, { 0, nullptr },
    { cmdClear, "Clear" }, { cmdRename, "Rename" }, { cmdAlphabetize, "Alphabetize selected" }, { 0, nullptr },
    { cmdImport, "Import..." }, { cmdExport, "Export..." }, { 0, nullptr },
    { cmdSelectAll, "Select All" }, { 0, nullptr },
    { cmdRevert, "Revert Selected to Saved" }
};

// The keys the menu shows beside its items (the dialog's keys do the work;
// the list reports Return as an activation).
juce::String shortcutText (int id)
{
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    switch (id)
    {
        case cmdCut: return juce::KeyPress ('x', ctrl, 0).getTextDescription();
        case cmdCopy: return juce::KeyPress ('c', ctrl, 0).getTextDescription();
        case cmdPaste: return juce::KeyPress ('v', ctrl, 0).getTextDescription();
        case cmdRename: return juce::KeyPress (juce::KeyPress::F2Key).getTextDescription();
        case cmdImport: return juce::KeyPress ('i', ctrl, 0).getTextDescription();
        case cmdExport: return juce::KeyPress ('e', ctrl, 0).getTextDescription();
        case cmdSelectAll: return juce::KeyPress ('a', ctrl, 0).getTextDescription();
        case cmdLoad: return juce::KeyPress (juce::KeyPress::returnKey).getTextDescription();
        case cmdRevert: return juce::KeyPress ('z', ctrl, 0).getTextDescription();
        case cmdClear: return juce::KeyPress (juce::KeyPress::deleteKey).getTextDescription();
        default: return {};
    }
}
}

//==============================================================================
void TarqonManageDialog::buildListMenu (juce::PopupMenu& menu)
{
    if (memoryList == nullptr || currentList == nullptr)
        return;
    auto& list = *currentList;

    // 1.
    juce::Array<ScrollableListCell*> cells;
    memoryList->getSelectedCells (cells);
    const int selected = cells.size();
    const int clipboardCount = getCopyCount (list.clipboard);
    bool adjacent = true, queryable = true;
    int previous = -2;
    for (auto* cell : cells)
    {
        const int index = memoryList->getCellIndex (cell);
        if (previous != -2 && index != previous + 1)
            adjacent = false;
        previous = index;
        if (! cell->getItemRecord().reservedFlag)
            queryable = false;
    }
    auto* first = memoryList->getFirstSelectedCell();
    const int firstIndex = first != nullptr ? memoryList->getCellIndex (first) : -1;
    const bool firstRenamable = first != nullptr && first->isRenamable();
    const bool cabTab = currentTab == cabsTab || currentTab == plenaraTab;

    // 2.
    const auto enabledFor = [&] (int id) {
        switch (id)
        {
            case cmdSelectAll: return true;
            case cmdRename:
                return selected == 1 && firstRenamable && ! (cabTab && isCabSlotEmpty (firstIndex))
                    && ! (currentTab == namTab && isNamSlotEmpty (firstIndex));
            case cmdClear:
                if (cabTab)
                    return selected > 0 && countEmptySelectedCabSlots() < selected;
                return selected > 0;
            case cmdCopy:
            case cmdCut:
            case cmdExport:
            case cmdSaveBlocks: return selected > 0 && queryable;
            case cmdPaste: return clipboardCount > 0;
            case cmdLoad:
            {
                int32_t flags = 0;
                return selected == 1 && list.getFlags (firstIndex, flags) && (flags & ManagedItem::flagChanged) == 0;
            }
            case cmdImport: return selected == 1;
            case cmdRevert: return selected > 0;
            case cmdAudition: return selected == 1 && ! isCabSlotEmpty (firstIndex) && queryable;
            case cmdResetAmps: return selected > 0;
            case cmdAlphabetize: return selected >= 2 && adjacent;
            default: return false;
        }
    };

    const auto add = [&] (const MenuEntry* entries, size_t count) {
        for (size_t i = 0; i < count; ++i)
        {
            const auto& e = entries[i];
            if (e.id == 0)
            {
                menu.addSeparator();
                continue;
            }
            juce::PopupMenu::Item item (e.text);
            item.itemID = e.id;
            item.isEnabled = enabledFor (e.id);
            item.shortcutKeyDescription = shortcutText (e.id);
            menu.addItem (std::move (item));
        }
    };
    if (currentTab == presetsTab)
        add (presetMenu, std::size (presetMenu));
    else if (cabTab)
        add (cabMenu, std::size (cabMenu));
    else if (currentTab == namTab)
        add (namMenu, std::size (namMenu));
    applyPopupLookAndFeel (menu);
}

bool TarqonManageDialog::showListMenu()
{
    if (memoryList == nullptr || currentList == nullptr)
        return true;
    juce::PopupMenu menu;
    buildListMenu (menu);

    juce::Component::SafePointer<TarqonManageDialog> safeThis (this);
    const int askedTab = currentTab;
    // Answered for the unit the manager was opened on (its tab is checked after).
    const PromptPlace bound (applicationDeviceManager(), BoundPrompt::managerListMenu, PlaceWidth::connection);
    const auto chosen = UserPrompts::get().showMenu (menu, juce::PopupMenu::Options().withTargetComponent (memoryList.get())
                                                                                      .withMousePosition());
    if (safeThis == nullptr)
        return false;
    if (chosen != 0 && ! stillOpenOn (BoundPrompt::managerListMenu, askedTab))
        return true;
    if (chosen == cmdRename)
        return ! renameSelected();
    performListMenuCommand (chosen);
    return true;
}

void TarqonManageDialog::performListMenuCommand (int commandId)
{
    switch (commandId)
    {
        case cmdSelectAll:
            if (memoryList != nullptr)
                memoryList->selectAll();
            break;
        case cmdRename: renameSelected(); break;
        case cmdClear: clearSelected(); break;
        case cmdCopy: copySelected (true); break;
        case cmdPaste: pasteClipboard(); break;
        case cmdCut: copySelected (false); break;
        case cmdLoad: loadSelectedPreset(); break;
        case cmdImport: importToSelected(); break;
        case cmdExport: exportSelected(); break;
        case cmdRevert: revertToSaved (false, true); break;
        case cmdAudition: auditionSelected(); break;
        case cmdResetAmps: resetAmpBlocks (0); break;
        case cmdSaveBlocks: saveAllBlocksToLibrary(); break;
        case cmdAlphabetize:
            alphabetizeSelected();
            break;
        default: break;
    }
}

//==============================================================================
void TarqonManageDialog::loadSelectedPreset()
{
    // 1.
    if (currentTab != presetsTab || memoryList == nullptr || currentList == nullptr
        || memoryList->getNumSelectedCells() != 1)
        return;
    auto* cell = memoryList->getFirstSelectedCell();
    const int index = memoryList->getCellIndex (cell);
    if (cell == nullptr || index < 0)
        return;

    // 2. A replaced preset is not what the unit's slot holds.
    int32_t flags = 0;
    if (! currentList->getFlags (index, flags) || (flags & ManagedItem::flagChanged) != 0)
        return;

    // 3 - 5.
    if (deviceManager != nullptr)
        deviceManager->changePreset (index);
    memoryList->selectItemById (cell->getItemId(), false);
    if (browser != nullptr)
    {
        if (auto* paneList = browser->getListControl())
            paneList->clearCellHighlights();
        browser->clearHighlights();
    }
}

//==============================================================================
int TarqonManageDialog::bankColumnHeight (int rowsThatFit, int bankSize)
{
    if (bankSize <= 0)
        return juce::jmax (1, rowsThatFit);
    const int rows = rowsThatFit < bankSize ? rowsThatFit : rowsThatFit - rowsThatFit % bankSize;
    return juce::jmax (1, rows);
}

void TarqonManageDialog::applyBankView (bool on)
{
    if (currentList == nullptr)
        return;

    // 1.
    const int size = settings != nullptr ? (int) settings->pkBankSize : 0;
    const bool active = on && size != 0;
    appliedBankSize = active ? size : 0;
    const bool outlined = skinValues.bankOutlineColour.getARGB() != 0;

    // 2. Alternate banks striped, unless the banks are outlined.
    auto& rows = currentList->rows;
    for (int i = 0; i < rows.size(); ++i)
    {
        auto* row = rows.getUnchecked (i);
        row->hasBackground = false;
        row->background = {};
        if (active && ! outlined && (i / size) % 2 == 0)
        {
            row->hasBackground = true;
            row->background = skinValues.stripeColour;
        }
    }

    if (memoryList == nullptr)
        return;

    // 3. Every column holds whole banks.
    const int cellHeight = memoryList->getCellHeight();
    const int rowsThatFit = cellHeight > 0 ? memoryList->getViewport().getMaximumVisibleHeight() / cellHeight : 0;
    if (active)
    {
        memoryList->setLayoutMode (QvlScrollableListCtrl::layoutFixedRows, bankColumnHeight (rowsThatFit, size));
        memoryList->setBankOutline (outlined ? size : 0, skinValues.bankOutlineColour, skinValues.bankOutlineRadius);
    }
    else
    {
        memoryList->setLayoutMode (QvlScrollableListCtrl::layoutFlowByHeight, 1);
        memoryList->setBankOutline (0, {}, 0.0f);
    }

    // 4. The cells again from the rows, and then what the user changed and
    // has not saved yet: the rows hold only what the unit holds.
    memoryList->repaint();
    juce::Array<const SLC_ITEM*> shown;
    shown.ensureStorageAllocated (rows.size());
    for (auto* row : rows)
        shown.add (row);
    memoryList->setItemList (shown);

    juce::Array<int> flagged;
    currentList->collectFlagged (flagged);
    for (auto index : flagged)
    {
        showCellName (index, currentList->getItem (index));
        showPendingLook (index);
    }
}
