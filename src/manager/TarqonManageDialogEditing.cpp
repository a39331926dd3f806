// The memory manager's slot editing: the pending list operations (copy, cut,
// drops, exchange, alphabetize, audition of a unit cab, rename) with the
// reads of the contents they need, and the slot commands of the memory list
// with their guards.
#include "manager/TarqonManageDialog.h"
#include "controls/UnitPlace.h"

#include "base/GlobalConfiguration.h"
#include "base/TextStoreTables.h"
#include "device/engine/K3DeviceManager.h"
#include "manager/TarqonManageThread.h"
#include "platform/UserPrompts.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/ScrollableListCell.h"

namespace
{
constexpr int editingTimerMs = 33;
constexpr int largeOperationSources = 10;

const char* const resetAmpsRefusal =
    "The \"Resets Amp Blocks\" operation can not be run.\n\nThere are presets marked for modifications. Please update "
    "the modified presets or revert their changes and try again.";
const char* const saveBlocksRefusal =
    "The operation can not be run.\n\nThere are presets marked for modifications. Please update the modified presets "
    "or revert their changes and try again.";
}

//==============================================================================
// Helpers.

juce::String TarqonManageDialog::textOr (int key, const char* builtIn) const
{
    auto text = textOfKey (key);
    return text.isNotEmpty() ? text : juce::String (builtIn);
}

juce::Array<int> TarqonManageDialog::getSelectedSlots() const
{
    juce::Array<int> slots;
    if (memoryList == nullptr)
        return slots;
    juce::Array<ScrollableListCell*> cells;
    memoryList->getSelectedCells (cells);
    for (auto* cell : cells)
    {
        const auto index = memoryList->getCellIndex (cell);
        if (index >= 0)
            slots.add (index);
    }
    return slots;
}

void TarqonManageDialog::showPendingLook (int slot)
{
    auto* cell = cellOf (slot);
    if (cell == nullptr)
        return;
    setSlotStatus (cell, pending);
    updateCellBadge (cell, slot);
}

void TarqonManageDialog::showCellName (int slot, const ManagedItem* item)
{
    auto* cell = cellOf (slot);
    if (cell == nullptr)
        return;
    if (item == nullptr)
    {
        cell->setTexts (cell->getItemRecord().number, emptyName);
        cell->setNumberBox (false, {});
    }
    else
    {
        const bool cleared = (item->flags & ManagedItem::flagCleared) != 0 && item->name.isEmpty();
        cell->setTexts (cell->getItemRecord().number, cleared ? juce::String (emptyName) : item->name);
        cell->setNumberBox (item->colourTagSet, juce::Colour ((juce::uint32) item->colourTag));
    }
    cell->repaint();
}

void TarqonManageDialog::recordPending (int type, const juce::Array<int>& sources, int target)
{
    if (currentList == nullptr)
        return;
    auto& list = *currentList;
    list.pendingOperation = true;
    list.pendingReadSlots.clearQuick();
    list.pendingSourceSlots = sources;
    list.pendingTargetSlot = target;
    list.pendingOperationType = type;
}

juce::String TarqonManageDialog::slotNumberTexts (const juce::Array<int>& slots) const
{
    juce::StringArray texts;
    for (auto slot : slots)
    {
        auto* cell = cellOf (slot);
        const auto number = cell != nullptr ? cell->getItemRecord().number.trim() : juce::String();
        texts.add (number.isNotEmpty() ? number : juce::String (slot + 1));
    }
    return texts.joinIntoString (", ");
}

void TarqonManageDialog::appendItemCopy (juce::OwnedArray<ManagedItem>& copies, const ManagedItem* item)
{
    if (item == nullptr)
        return;
    auto* copy = copies.add (new ManagedItem (*item));
    copy->cabKind = -1;
}

void TarqonManageDialog::clearItemCopies (juce::OwnedArray<ManagedItem>& copies)
{
    copies.clear();
}

//==============================================================================
// Starting and finishing a pending operation.

void TarqonManageDialog::startListOperation()
{
    if (currentList == nullptr || ! currentList->pendingOperation)
        return;
    auto& list = *currentList;
    const auto& sources = list.pendingSourceSlots;
    const int target = list.pendingTargetSlot;
    const int slotCount = list.getSlotCount();

    const auto refuse = [this] (int key, const char* builtIn) {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, title, textOr (key, builtIn));
    };

    // 2. The target range.
    if (target != -1)
    {
        const int last = target + sources.size() - 1;
        if (last >= slotCount)
        {
            refuse (TextKeys::PROMPT_MANAGER_WARN_TOO_FEW_TARGETS,
                    "Unable to complete the drop operation.\nThe number of dragged items is greater than the available target items.");
            return;
        }
        if (list.pendingOperationType == pendingExchange)
            for (int t = target; t <= last; ++t)
                if (sources.contains (t))
                {
                    refuse (TextKeys::PROMPT_MANAGER_WARN_TARGET_OVERLAPS,
                            "Unable to complete the drop operation.\nThe target overlaps with one or more dragged items.");
                    return;
                }
        for (int t = target; t <= last; ++t)
            if (auto* cell = cellOf (t); cell != nullptr && ! cell->getItemRecord().reservedFlag)
            {
                refuse (TextKeys::PROMPT_MANAGER_WARN_TARGET_CANT_DRAGDROP,
                        "Unable to complete the drop operation.\nThe target contains one or more items that can not be queried.");
                return;
            }
    }

    // 3. Many sources take long: ask first.
    if (sources.size() > largeOperationSources && settings != nullptr && settings->promptManagerWaitTime)
    {
        const int askedTab = currentTab;
        // Answered for the unit the manager was opened on (its tab is checked after).
        const PromptPlace bound (applicationDeviceManager(), BoundPrompt::managerLargeOperationQuestion, PlaceWidth::connection);
        if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, title,
                                              textOr (TextKeys::PROMPT_MANAGER_WARN_WAIT_TIME,
                                                      "Large Manage operations increase waiting times.\n\nDo you wish to continue?"))
            || ! stillOpenOn (BoundPrompt::managerLargeOperationQuestion, askedTab))
            return;
    }

    // 4. The contents still missing.
    const auto needsRead = [this, &list, slotCount] (int index) {
        if (index < 0 || index >= slotCount)
            return;
        int32_t flags = 0;
        const bool exists = list.getFlags (index, flags);
        if (exists && (flags & ManagedItem::flagCleared) != 0)
            return;
        if (isCabSlotEmpty (index))
            return;
        if (! exists || ! list.hasData (index))
            list.pendingReadSlots.add (index);
    };
    for (auto index : sources)
        needsRead (index);
    if (target != -1)
        for (int i = 0; i < sources.size(); ++i)
            needsRead (target + i);

    // 5.
    if (list.pendingReadSlots.isEmpty() || workerThread != nullptr)
    {
        finishListOperation();
        return;
    }

    // 6. One read per slot on the worker thread; the timer takes the
    // contents and finishes.
    workerThread = createThread();
    workerThread->clearJobs();
    for (auto index : list.pendingReadSlots)
        if (auto* cell = cellOf (index))
            workerThread->addJob (index, cell->getItemId(), {}, false, {});
    setUnitBusy (true);
    startTimer (editingTimerMs);
    const int code = currentTab == presetsTab ? TarqonManageThread::exportPresets
                   : currentTab == namTab     ? TarqonManageThread::exportNamModels
                                              : TarqonManageThread::exportCabs;
    workerThread->startOperation (code);
}

bool TarqonManageDialog::endFailedReads()
{
    if (failedReads.isEmpty() || currentList == nullptr || ! currentList->pendingOperation)
        return false;
    auto& list = *currentList;
    // An export writes what it has and names the rest itself.
    if (list.pendingOperationType == pendingExport)
        return false;

    // A rename waited for a cab's content to write its name into: without
    // it the slot goes back to what the unit holds.
    if (list.pendingOperationType == pendingQueryOnly)
    {
        for (auto slot : failedReads)
        {
            list.syncItemFromRow (slot);
            auto* cell = cellOf (slot);
            if (cell == nullptr)
                continue;
            showCellName (slot, list.getItem (slot));
            updateCellBadge (cell, slot);
            setSlotStatus (cell, unchanged);
        }
    }

    list.pendingOperation = false;
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, title,
                                         juce::String (readFailedText).replace ("%s", slotNumberTexts (failedReads))
                                             + workerFailureReason());
    failedReads.clearQuick();
    return true;
}

void TarqonManageDialog::finishListOperation()
{
    if (currentList == nullptr || ! currentList->pendingOperation)
        return;

    bool deselect = false;
    switch (currentList->pendingOperationType)
    {
        case pendingQueryOnly: break;
        case pendingCopy: copyToClipboard (true); break;
        case pendingCut: copyToClipboard (false); break;
        case pendingDropCopy: dropItems (true); deselect = true; break;
        case pendingDropMove: dropItems (false); deselect = true; break;
        case pendingExchange: exchangeItems(); deselect = true; break;
        case pendingExport: postExport(); break;
        case pendingAudition: auditionUnitCab(); break;
        case pendingAlphabetize: alphabetizeItems(); break;
        default: deselect = true; break;
    }
    failedReads.clearQuick();
    if (deselect && memoryList != nullptr)
        memoryList->selectCell (-1, false, false, true);
}

//==============================================================================
// The operations.

void TarqonManageDialog::copyToClipboard (bool copy)
{
    auto& list = *currentList;
    clearItemCopies (list.clipboard);
    for (auto index : list.pendingSourceSlots)
    {
        auto* item = list.getItem (index);
        if (item == nullptr)
            continue;
        appendItemCopy (list.clipboard, item);
        if (! copy)
        {
            list.clearSlot (index);
            showCellName (index, nullptr);
            showPendingLook (index);
        }
    }
    list.pendingOperation = false;
}

void TarqonManageDialog::dropItems (bool copy)
{
    auto& list = *currentList;
    clearItemCopies (list.stagedCopies);
    for (auto index : list.pendingSourceSlots)
        appendItemCopy (list.stagedCopies, list.getItem (index));

    const int target = list.pendingTargetSlot;
    if (target + list.stagedCopies.size() > list.getSlotCount())
    {
        UserPrompts::get().showMessageAsync (
            UserPrompts::Icon::warning, title,
            textOr (TextKeys::PROMPT_MANAGER_WARN_TOO_FEW_TARGETS,
                    "Unable to complete the drop operation.\nThe number of dragged items is greater than the available target items."));
        list.pendingOperation = false;
        return;
    }

    if (! copy)
        for (auto index : list.pendingSourceSlots)
            if (list.clearSlot (index))
            {
                showCellName (index, nullptr);
                showPendingLook (index);
            }

    for (int j = 0; j < list.stagedCopies.size(); ++j)
    {
        const int t = target + j;
        if (cellOf (t) == nullptr || list.getItem (t) == nullptr)
            continue;
        list.assignItem (t, list.stagedCopies.getUnchecked (j));
        showCellName (t, list.getItem (t));
        showPendingLook (t);
    }
    list.pendingOperation = false;
}

void TarqonManageDialog::exchangeItems()
{
    auto& list = *currentList;
    const auto& sources = list.pendingSourceSlots;
    for (int i = 0; i < sources.size(); ++i)
    {
        const int s = sources[i], t = list.pendingTargetSlot + i;
        if (s >= list.getNumItems() || t >= list.getNumItems() || ! list.swapItems (s, t))
            continue;
        for (auto slot : { s, t })
        {
            showCellName (slot, list.getItem (slot));
            showPendingLook (slot);
        }
    }
    list.pendingOperation = false;
}

void TarqonManageDialog::alphabetizeItems()
{
    auto& list = *currentList;
    const auto& sources = list.pendingSourceSlots;
    if (! sources.isEmpty())
    {
        list.alphabetize (sources.getFirst(), sources.size());
        for (auto index : sources)
        {
            int32_t flags = 0;
            if (! list.getFlags (index, flags)
                || (flags & (ManagedItem::flagChanged | ManagedItem::flagNameChanged)) == 0)
                continue;
            showCellName (index, list.getItem (index));
            showPendingLook (index);
        }
    }
    list.pendingOperation = false;
}

void TarqonManageDialog::auditionUnitCab()
{
    if (currentTab != cabsTab && currentTab != plenaraTab)
        return;
    auto& list = *currentList;
    list.pendingOperation = false;
    if (list.pendingSourceSlots.size() != 1 || list.pendingSourceSlots[0] >= list.getNumItems())
        return;

    juce::MemoryBlock ir;
    list.getData (list.pendingSourceSlots[0], ir);
    if (deviceManager == nullptr)
        return;
    juce::Array<int32_t> banks;
    deviceManager->listUserCabBanks (false, false, true, banks);
    if (! banks.isEmpty())
        deviceManager->queueImportUserCab (banks.getFirst(), getAuditionScratchpad(), ir);
}

void TarqonManageDialog::commitRename()
{
    if (memoryList == nullptr || currentList == nullptr || memoryList->getNumSelectedCells() != 1)
        return;
    auto* cell = memoryList->getFirstSelectedCell();
    const int index = memoryList->getCellIndex (cell);
    if (cell == nullptr || index < 0)
        return;

    auto& list = *currentList;
    list.setName (index, cell->getItemRecord().name, true);
    setSlotStatus (cell, pending);

    recordPending (pendingQueryOnly, {}, -1);
    // A cab's name travels inside its IR: the IR must be here before the
    // save writes it.
    if (! list.hasData (index))
        list.pendingReadSlots.add (index);
    startListOperation();
}

void TarqonManageDialog::handleListDrop (int dropEvent)
{
    if (currentList == nullptr || memoryList == nullptr)
        return;
    auto& list = *currentList;
    // 1.
    list.pendingOperation = false;
    list.pendingOperationType = pendingQueryOnly;
    list.pendingReadSlots.clearQuick();
    list.pendingSourceSlots.clearQuick();
    list.pendingTargetSlot = -1;

    // 2. From elsewhere: the browser pane's entries go to the import.
    if (! memoryList->isInternalDrop())
    {
        auto* source = memoryList->getForeignDragSource();
        auto* paneList = browser != nullptr ? browser->getListControl() : nullptr;
        if (source != nullptr && paneList != nullptr && paneList->isParentOf (source))
            importFromBrowser (source);
        return;
    }

    // 3.
    juce::Array<int> sources;
    int target = -1;
    if (! memoryList->getInternalDrop (sources, target) || sources.isEmpty())
        return;

    // 4. Dropped onto themselves.
    bool ontoItself = true;
    for (int i = 0; i < sources.size() && ontoItself; ++i)
        ontoItself = sources.contains (target + i);
    if (ontoItself)
        return;

    // 5. The list's drop events 3, 4 and 5 are a drop copy, a drop move
    // and an exchange.
    const int type = dropEvent == QvlScrollableListCtrl::eventShiftDrop  ? pendingDropCopy
                   : dropEvent == QvlScrollableListCtrl::eventCopyDrop   ? pendingDropMove
                   : dropEvent == QvlScrollableListCtrl::eventMoveDrop   ? pendingExchange
                                                                         : -1;
    if (type < 0)
        return;
    recordPending (type, sources, target);
    startListOperation();
}

//==============================================================================
// Slot commands.

void TarqonManageDialog::copySelected (bool copy)
{
    if (currentList == nullptr)
        return;
    recordPending (copy ? pendingCopy : pendingCut, getSelectedSlots(), -1);
    startListOperation();
}

void TarqonManageDialog::pasteClipboard()
{
    if (currentList == nullptr || memoryList == nullptr)
        return;
    auto& list = *currentList;
    const int c = getCopyCount (list.clipboard);
    const auto selected = getSelectedSlots();
    const int n = memoryList->getNumSelectedCells();

    const auto pasteInto = [this, &list] (int k, int t) {
        auto* copy = list.clipboard[k];
        auto* cell = cellOf (t);
        if (copy == nullptr || cell == nullptr || list.getItem (t) == nullptr)
            return;
        list.assignItem (t, copy);
        showCellName (t, copy);
        showPendingLook (t);
    };

    if (c == 1 && n > 1)
    {
        const int askedTab = currentTab;
        // Answered for the unit the manager was opened on (its tab is checked after).
        const PromptPlace bound (applicationDeviceManager(), BoundPrompt::managerPasteQuestion, PlaceWidth::connection);
        if (UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, title,
                                            textOfKey (TextKeys::PROMPT_MANAGER_PASTE_ONE_TO_MANY))
            && stillOpenOn (BoundPrompt::managerPasteQuestion, askedTab))
            for (auto t : selected)
                pasteInto (0, t);
        return;
    }

    if ((c == 1 || c > 1) && n == 1)
    {
        if (selected.isEmpty())
            return;
        const int start = selected.getFirst();
        if (c + start > list.getSlotCount())
        {
            UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, title,
                                                 textOfKey (TextKeys::PROMPT_MANAGER_WARN_CLIPBOARD_TOO_FEW_TARGETS));
            return;
        }
        for (int j = 0; j < c; ++j)
            pasteInto (j, start + j);
        return;
    }

    if (textStore != nullptr)
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, title,
                                             textOfKey (TextKeys::PROMPT_MANAGER_WARN_PASTE_SEL_COUNT));
}

void TarqonManageDialog::clearSelected()
{
    if (currentList == nullptr)
        return;
    for (auto slot : getSelectedSlots())
    {
        if ((currentTab == cabsTab || currentTab == plenaraTab) && isCabSlotEmpty (slot))
            continue;
        if (currentTab == namTab && isNamSlotEmpty (slot))
            continue;
        if (! currentList->clearSlot (slot))
            continue;
        showCellName (slot, nullptr);
        showPendingLook (slot);
    }
}

bool TarqonManageDialog::renameSelected()
{
    if (memoryList == nullptr || memoryList->getNumSelectedCells() != 1)
        return false;
    auto* cell = memoryList->getFirstSelectedCell();
    const int slot = memoryList->getCellIndex (cell);
    if (cell == nullptr || slot < 0)
        return false;

    if (((currentTab == cabsTab || currentTab == plenaraTab) && isCabSlotEmpty (slot))
        || (currentTab == namTab && isNamSlotEmpty (slot)))
    {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, title,
                                             textOfKey (TextKeys::PROMPT_MANAGER_WARN_CAB_RENAME));
        return false;
    }

    if (cell->isRenamable() && ! cell->isEditorOpen())
    {
        cell->beginRename();
        cell->repaint();
    }
    return true;
}

void TarqonManageDialog::exportSelected()
{
    if (currentList == nullptr)
        return;
    if (hasUnsavedChanges())
    {
        if (textStore != nullptr)
            UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, title,
                                                 textOfKey (TextKeys::PROMPT_MANAGER_WARN_EXPORT));
        return;
    }
    const auto slots = getSelectedSlots();
    recordPending (pendingExport, slots, -1);
    // Every exported slot is read fresh from the unit.
    for (auto slot : slots)
        currentList->dropData (slot);
    startListOperation();
}

void TarqonManageDialog::auditionSelected()
{
    if ((currentTab != cabsTab && currentTab != plenaraTab) || currentList == nullptr || memoryList == nullptr
        || memoryList->getNumSelectedCells() != 1)
        return;
    const auto slots = getSelectedSlots();
    if (slots.size() != 1)
        return;
    recordPending (pendingAudition, slots, -1);
    if (currentList->hasData (slots.getFirst()))
        auditionUnitCab();
    else
        startListOperation();
}

void TarqonManageDialog::alphabetizeSelected()
{
    if (currentList == nullptr)
        return;
    recordPending (pendingAlphabetize, getSelectedSlots(), -1);
    startListOperation();
}

void TarqonManageDialog::saveAllBlocksToLibrary()
{
    runOnSelectedPresets (saveBlocksRefusal, [] { return (int32_t) TarqonManageThread::exportPresetBlocks; });
}

void TarqonManageDialog::resetAmpBlocks (int argument)
{
    runOnSelectedPresets (resetAmpsRefusal, [this, argument] {
        const bool softReset = deviceManager != nullptr && deviceManager->supportsAmpChannelSoftReset (argument, 0);
        return (int32_t) (softReset ? TarqonManageThread::softResetAmps : TarqonManageThread::updateAmpChannels);
    });
}

// Runs an operation of the worker on each selected preset slot, with the
// progress of a save; refused with its text while changes are pending.
void TarqonManageDialog::runOnSelectedPresets (const char* refusal, const std::function<int32_t()>& operation)
{
    if (hasUnsavedChanges())
    {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::info, messageTitle, refusal);
        return;
    }
    if (currentList == nullptr || memoryList == nullptr || memoryList->getNumSelectedCells() == 0
        || workerThread != nullptr)
        return;

    workerThread = createThread();
    workerThread->clearJobs();
    for (auto slot : getSelectedSlots())
    {
        currentList->markQueued (slot);
        workerThread->addJob (slot, cellOf (slot) != nullptr ? cellOf (slot)->getItemId() : slot, {}, false, {});
    }
    setUnitBusy (true);
    startTimer (editingTimerMs);
    const auto chosen = operation();
    if (! workerThread->isThreadRunning())
        workerThread->startOperation (chosen);
}
