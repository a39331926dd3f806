// The memory manager's save: the confirmation, one job per changed slot,
// the unit's busy mark, the operation timer that marks each slot saved as
// its job completes, and the dialog's keys.
#include "manager/TarqonManageDialog.h"
#include "controls/UnitPlace.h"

#include "base/GlobalConfiguration.h"
#include "base/TextStoreTables.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "library/BrowserListComponent.h"
#include "manager/ManagePopupLookAndFeel.h"
#include "manager/TarqonManageThread.h"
#include "platform/UserPrompts.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLProgressBar.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/ScrollableListCell.h"
#include "widgets/TarqonReadout.h"
#include "platform/TickMark.h"

namespace
{
// The colour-assignment kinds under which the rows look their names up.
int colourKindOfTab (int tab)
{
    switch (tab)
    {
        case TarqonManageDialog::cabsTab:
        case TarqonManageDialog::plenaraTab: return 11;
        case TarqonManageDialog::namTab: return 60;
        default: return 0;
    }
}

constexpr int operationTimerMs = 33;

const char* const defaultSaveQuestion =
    "Are you sure you want to save the changes?\n\nWARNING!\nTo avoid data loss, do not operate the Tarqon III front "
    "panel or a connected foot controller/MIDI device during Manage save operations.";
const char* const defaultDontShowAgain = "Don't show this message again";
const char* const defaultNothingToSave = "Nothing to save.";
}

//==============================================================================
void TarqonManageDialog::confirmAndSave()
{
    // 1. The texts; the store's own when there is one.
    juce::String question, dontShow, nothing;
    if (textStore != nullptr)
    {
        question = textOfKey (TextKeys::PROMPT_MANAGER_SAVE);
        dontShow = textOfKey (TextKeys::PROMPT_MANAGER_SAVE_DONT_SHOW);
        nothing = textOfKey (TextKeys::PROMPT_MANAGER_NOTHING_TO_SAVE);
    }
    else
    {
        question = defaultSaveQuestion;
        dontShow = defaultDontShowAgain;
        nothing = defaultNothingToSave;
    }

    // 2. Nothing changed: say so, and stop.
    if (currentList == nullptr || currentList->findFirstFlagged() == -1)
    {
        UserPrompts::get().showStyledMessage (UserPrompts::Icon::warning, title, nothing,
                                              [this] (juce::AlertWindow& window) { styleAlertWindow (window, {}); });
        return;
    }

    // 3 - 5. Ask unless the settings say not to (the key belongs to this
    // generation's settings).
    auto* generationSettings = dynamic_cast<Tier3GlobalConfiguration*> (settings);
    if (generationSettings == nullptr || generationSettings->promptManagerSave)
    {
        bool dontAskAgain = false;
        const int askedTab = currentTab;
        // Answered for the unit the manager was opened on (its tab is checked after).
        const PromptPlace bound (applicationDeviceManager(), BoundPrompt::managerSaveQuestion, PlaceWidth::connection);
        const bool ok = UserPrompts::get().askOkCancelWithCheckBox (
            UserPrompts::Icon::warning, title, question, dontShow, dontAskAgain,
            [this] (juce::AlertWindow& window) { styleAlertWindow (window, "OK"); });
        if (! ok || ! stillOpenOn (BoundPrompt::managerSaveQuestion, askedTab))
            return;
        if (dontAskAgain && generationSettings != nullptr)
            generationSettings->promptManagerSave = false;
    }

    // 6.
    commitCellNames();
    save();
}

void TarqonManageDialog::commitCellNames()
{
    if (memoryList == nullptr || currentList == nullptr)
        return;
    const int count = juce::jmin (memoryList->getNumCells(), currentList->rows.size());
    for (int i = 0; i < count; ++i)
        if (const auto* shown = memoryList->getItemAt (i))
            currentList->rows.getUnchecked (i)->name = shown->name;
}

void TarqonManageDialog::save()
{
    // 1, 2.
    if (workerThread != nullptr || currentList == nullptr)
        return;
    workerThread = createThread();
    workerThread->clearJobs();

    // 3, 4. One job per changed item, in list order.
    juce::Array<int> indexes, unread;
    currentList->collectFlagged (indexes);
    for (auto i : indexes)
    {
        int32_t flags = 0;
        if (! currentList->getFlags (i, flags))
            continue;
        // A slot the unit did not report keeps its changes unsaved: writing
        // it would overwrite what the unit holds there unseen.
        if (currentList->unreadSlots.contains (i))
        {
            unread.add (i);
            continue;
        }
        const auto* shown = memoryList != nullptr ? memoryList->getItemAt (i) : nullptr;
        const auto* item = currentList->getItem (i);
        if (shown == nullptr || item == nullptr)
            continue;

        const bool cleared = (flags & ManagedItem::flagCleared) != 0;
        const bool renamed = (flags & ManagedItem::flagNameChanged) != 0;
        juce::MemoryBlock data;
        juce::String name;
        bool useName = false;
        switch (currentTab)
        {
            case presetsTab:
                data = cleared ? currentList->emptySlotTemplate : item->data;
                name = item->name;
                useName = renamed;
                break;
            case cabsTab:
            case plenaraTab:
                if (cleared || isCabSlotEmpty (i))
                {
                    data = currentList->emptySlotTemplate;
                }
                else
                {
                    data = item->data;
                    // The name travels inside the IR.
                    if (renamed)
                        writeIrName (data, item->name);
                }
                break;
            case namTab:
                data = (cleared || isNamSlotEmpty (i)) ? currentList->emptySlotTemplate : item->data;
                name = item->name;
                useName = renamed;
                break;
            default:
                continue;
        }
        workerThread->addJob (i, shown->id, data, useName, name);
    }

    if (! unread.isEmpty())
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, title,
                                             juce::String (unreadNotSavedText).replace ("%s", slotNumberTexts (unread)));
    if (! unread.isEmpty() && unread.size() == indexes.size())
    {
        workerThread.reset();
        return;
    }

    // 5 - 7.
    setUnitBusy (true);
    startTimer (operationTimerMs);
    if (! workerThread->isThreadRunning())
    {
        const int code = currentTab == presetsTab ? TarqonManageThread::writePresets
                       : currentTab == namTab     ? TarqonManageThread::writeNamModels
                                                  : TarqonManageThread::writeCabs;
        workerThread->startOperation (code);
    }
}

void TarqonManageDialog::markItemSaved (int itemIndex)
{
    if (currentList != nullptr)
    {
        // 1, 2. A new name finds its colour tag again.
        int32_t flags = 0;
        if (currentList->getFlags (itemIndex, flags) && (flags & ManagedItem::flagNameChanged) != 0
            && settings != nullptr)
        {
            if (const auto* item = currentList->getItem (itemIndex); item != nullptr && item->colourTagSet)
                settings->colourAssignments.addName (colourKindOfTab (currentTab), item->name, item->colourTag);
        }
        // 3.
        currentList->clearFlags (itemIndex);
    }

    // 4, 5.
    setSlotStatus (cellOf (itemIndex), saved);
    if (currentList != nullptr)
        currentList->unitChanged = true;
}

//==============================================================================
void TarqonManageDialog::timerCallback()
{
    const tickmark::Scope marked ("memory manager operation");
    // 1.
    if (workerThread == nullptr)
    {
        stopTimer();
        return;
    }

    // 2. Finished writes become saved slots.
    const auto operation = workerThread->getOperation();
    const bool marksSaved = (operation >= 1 && operation <= 3) || (operation >= 7 && operation <= 9);
    if (marksSaved && currentList != nullptr)
    {
        juce::Array<int> indexes;
        currentList->collectFlagged (indexes);
        for (auto i : indexes)
            if (workerThread->isJobDone (i))
                markItemSaved (i);
    }

    const bool running = workerThread->isThreadRunning();
    double progress = 0.0;
    juce::String status;

    if (running)
    {
        // 3.
        enableControls (false);
        progress = workerThread->getProgress (status);
    }
    else
    {
        // 4.
        stopTimer();
        enableControls (true);
        setUnitBusy (false);
        lastWorkerFailure = workerThread->getFailureText();

        if (operation >= 4 && operation <= 6 && currentList != nullptr)
        {
            // The contents read; a slot whose job did not complete (or
            // whose dump does not decode) is remembered as not read.
            failedReads.clearQuick();
            for (auto i : currentList->pendingReadSlots)
            {
                juce::MemoryBlock data;
                bool read = workerThread->getJobData (i, data);
                if (read && (currentTab == cabsTab || currentTab == plenaraTab))
                {
                    juce::MemoryBlock decoded;
                    read = decodeSysExDump (data, decoded);
                    data = std::move (decoded);
                }
                if (read)
                    currentList->setData (i, data, false);
                else
                    failedReads.addIfNotAlreadyThere (i);
            }
            // An edit that would carry empty contents ends here, with every
            // item as it was; an export writes what was read.
            if (! endFailedReads())
                finishListOperation();
        }

        if (operation >= TarqonManageThread::writePresets && operation <= TarqonManageThread::writeNamModels)
            endFailedSaveJobs();

        if (operation >= TarqonManageThread::updateAmpChannels && operation <= TarqonManageThread::exportPresetBlocks)
            endFailedPresetJobs (operation);

        if (operation == TarqonManageThread::exportPresetBlocks && listener != nullptr)
            listener->unitMemoryChanged (3);

        workerThread.reset();
    }

    // 5.
    if (progressBar != nullptr)
    {
        progressBar->setVisible (running);
        progressBar->setProgressValue (progress);
        progressBar->setStatusText (status);
        if (running)
            progressBar->repaint();
    }
}

void TarqonManageDialog::endFailedPresetJobs (int32_t operation)
{
    if (currentList == nullptr || workerThread == nullptr)
        return;

    // Only the operation's own marks are left at this point: the preset
    // operations do not start while changes are pending.
    juce::Array<int> indexes, failed;
    currentList->collectFlagged (indexes);
    for (auto i : indexes)
    {
        int32_t flags = 0;
        if (currentList->getFlags (i, flags) && (flags & ManagedItem::flagQueued) != 0 && ! workerThread->isJobDone (i))
        {
            currentList->clearFlags (i);
            failed.add (i);
        }
    }
    if (failed.isEmpty())
        return;

    const auto text = juce::String (operation == TarqonManageThread::exportPresetBlocks ? blocksNotSavedText : ampsNotResetText)
                          .replace ("%s", slotNumberTexts (failed));
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, title, text + workerFailureReason());
}

void TarqonManageDialog::endFailedSaveJobs()
{
    // A save the user stopped is no failure to tell.
    if (workerThread == nullptr || workerThread->threadShouldExit())
        return;
    const auto failed = workerThread->getFailedJobIds();
    if (failed.isEmpty())
        return;

    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, title,
                                         juce::String (saveFailedText).replace ("%s", slotNumberTexts (failed))
                                             + workerFailureReason());
}

juce::String TarqonManageDialog::workerFailureReason() const
{
    return lastWorkerFailure.isNotEmpty() ? "\n\n" + lastWorkerFailure : juce::String();
}

//==============================================================================
void TarqonManageDialog::openSearchEditor (bool browserField)
{
    auto* memoryField = searchField.get();
    auto* paneField = browser != nullptr ? browser->getSearchField() : nullptr;

    if (browserField)
    {
        if (memoryField != nullptr && memoryField->isEditorOpen())
            memoryField->hideEditor();
        if (paneField != nullptr)
        {
            paneField->showEditor();
            browser->updateSearchClearButton (true);
        }
        return;
    }

    if (paneField != nullptr && paneField->isEditorOpen())
        paneField->hideEditor();
    if (memoryField != nullptr)
    {
        memoryField->showEditor();
        updateSearchClearButton (true);
    }
}

bool TarqonManageDialog::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        requestClose();
        return true;
    }

    // While an operation runs every other key is kept from the lists.
    if (workerThread != nullptr)
        return true;

    const auto mods = key.getModifiers();
    const bool ctrl = mods.isCtrlDown();
    const bool shift = mods.isShiftDown();
    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::F3Key)
    {
        if (ctrl)
            return false;
        openSearchEditor (shift);
        return true;
    }

    // The slot commands need a selection (the paste a clipboard); without
    // one their keys are left to others.
    const bool anySelected = memoryList != nullptr && memoryList->getNumSelectedCells() > 0;

    if (ctrl)
    {
        const auto letter = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) code);
        if (letter == 'Z')
        {
            // The selected slots; with Shift every slot, after asking.
            revertToSaved (shift, shift);
            return true;
        }
        if (letter == 'S')
        {
            confirmAndSave();
            return true;
        }
        // The slot commands.
        if (! shift)
        {
            switch (letter)
            {
                case 'I':
                    // Into exactly one selected slot.
                    if (memoryList == nullptr || memoryList->getNumSelectedCells() != 1)
                        return false;
                    importToSelected();
                    return true;
                case 'C':
                case 'X':
                    if (! anySelected)
                        return false;
                    copySelected (letter == 'C');
                    return true;
                case 'V':
                    if (currentList == nullptr || currentList->clipboard.isEmpty())
                        return false;
                    pasteClipboard();
                    return true;
                case 'E':
                    if (! anySelected)
                        return false;
                    exportSelected();
                    return true;
                default: break;
            }
        }
    }

    if (! ctrl && ! shift && ! mods.isAltDown())
    {
        if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
        {
            if (! anySelected)
                return false;
            clearSelected();
            return true;
        }
        if (code == juce::KeyPress::F2Key)
        {
            // A rename needs exactly one slot; else the key is not taken.
            if (memoryList == nullptr || memoryList->getNumSelectedCells() != 1)
                return false;
            if (! renameSelected())
                focusMemoryList();
            return true;
        }
    }
    return false;
}
