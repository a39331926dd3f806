// The memory manager's reactions to its widgets and to the device manager,
// switching tabs, the tab buttons, pausing a running operation, and
// closing.
#include "manager/TarqonManageDialog.h"
#include "controls/UnitPlace.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "base/TextStoreTables.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/MidiProcessing.h"
#include "library/BrowserChooserDlg.h"
#include "manager/TarqonManageThread.h"
#include "platform/UserPrompts.h"
#include "platform/WorkerStop.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLWindowSplitter.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/TarqonReadout.h"

namespace
{
// The readout's edit events: a click opened the editor, an edit was
// committed.
constexpr int searchEditorOpened = 1;
constexpr int searchCommitted = 10;
// The drop-down's event for an item chosen.
constexpr int dropDownItemChosen = 4;
}

//==============================================================================
void TarqonManageDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    if (deviceManager != nullptr && source == static_cast<juce::ChangeBroadcaster*> (deviceManager))
    {
        if (! isVisible())
            return;
        // Reading the names or changing the preset: the slots wait for it.
        switch (deviceManager->getEvent (nullptr, nullptr))
        {
            case 21: case 25: enableControls (false); break;
            case 22: case 26: enableControls (true); break;
            default: break;
        }
        return;
    }

    if (jumpDropDown != nullptr && source == static_cast<juce::ChangeBroadcaster*> (jumpDropDown.get()))
    {
        if (jumpDropDown->getValue() == dropDownItemChosen)
        {
            const auto id = jumpDropDown->getSelectedId();
            jumpDropDown->setSelectedId (id, false);
            jumpToSlot (id);
            focusMemoryList();
        }
        return;
    }

    if (memoryList != nullptr && source == memoryList.get())
    {
        const auto event = memoryList->getEventCode();
        bool takeFocus = true;
        switch (event)
        {
            case QvlScrollableListCtrl::eventActivated:
                loadSelectedPreset();
                break;
            case QvlScrollableListCtrl::eventShiftDrop:
            case QvlScrollableListCtrl::eventCopyDrop:
            case QvlScrollableListCtrl::eventMoveDrop:
                handleListDrop (event);
                break;
            case QvlScrollableListCtrl::eventRenameRequested:
                // The rename's editor keeps the focus when it opened.
                takeFocus = ! renameSelected();
                break;
            case QvlScrollableListCtrl::eventNameEdited:
                commitRename();
                break;
            case QvlScrollableListCtrl::eventRightClick:
                takeFocus = showListMenu();
                break;
            case QvlScrollableListCtrl::eventFilesOnCell:
                importDroppedFiles();
                break;
            default:
                break;
        }
        updateSelectionText();
        if (takeFocus)
            focusMemoryList();
        return;
    }

    if (searchField != nullptr && source == static_cast<juce::ChangeBroadcaster*> (searchField.get()))
    {
        const auto kind = searchField->getValue();
        if (kind == searchCommitted)
        {
            searchSlots (searchField->getDisplayText());
            updateSearchClearButton (false);
            focusMemoryList();
        }
        else if (kind == searchEditorOpened)
        {
            updateSearchClearButton (true);
        }
        else
        {
            updateSearchClearButton (false);
        }
        return;
    }

    if (scratchpadArrow != nullptr && source == static_cast<juce::ChangeBroadcaster*> (scratchpadArrow.get()))
    {
        if (scratchpadArrow->getValue() == 1)
            showScratchpadMenuAndRefocus();
        return;
    }

    if (splitter != nullptr && source == splitter.get())
    {
        const auto event = splitter->getLastEvent();
        if (event == 1 || event == 2)
        {
            splitterRatio = splitter->getPosition();
            layoutPanes();
            focusMemoryList();
        }
        return;
    }

    if (auto* chooser = watchedChooser.getComponent(); chooser != nullptr && source == chooser)
        handleChooserState (chooser);
}

void TarqonManageDialog::handleChooserState (BrowserChooserDlg* chooser)
{
    switch (chooser->getState())
    {
        case BrowserChooserDlg::okPressed:
            enableControls (true);
            if (browser != nullptr)
                browser->takeScanResults();
            break;
        case BrowserChooserDlg::cancelled:
            enableControls (true);
            break;
        default:
            // A scan has begun.
            if (chooser->isVisible())
                enableControls (false);
            break;
    }
}

void TarqonManageDialog::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    if (button == cancelButton.get() || button == closeButton.get())
    {
        requestClose();
        return;
    }

    for (int tab = presetsTab; tab <= namTab; ++tab)
    {
        if (button == getTabButton (tab))
        {
            switchTab (tab);
            focusMemoryList();
            return;
        }
    }

    if (button == searchClear.get())
    {
        clearSearch();
        focusMemoryList();
    }
    else if (button == refreshButton.get())
    {
        requestNameRefresh();
    }
    else if (button == saveButton.get())
    {
        // The focus leaves the button, so that Return does not save again.
        juce::Component::SafePointer<TarqonManageDialog> safeThis (this);
        confirmAndSave();
        if (safeThis != nullptr)
            focusMemoryList();
    }
    else if (button == helpButton.get())
    {
        // The command target shows the help, as from its menu.
        auto* services = ServiceRegistry::getInstance();
        if (auto* commands = services != nullptr ? services->getPanelCommands() : nullptr)
            commands->performFromMenu (auditionHelpCommand);
    }
    else if (button == searchNext.get() || button == searchPrevious.get())
    {
        findNext (button == searchNext.get());
        focusMemoryList();
    }
    else if (button == browserPanelButton.get())
    {
        toggleBrowserPane();
        focusMemoryList();
    }
    else if (button == browserMenuButton.get())
    {
        showBrowserMenu();
        focusMemoryList();
    }
    else if (button == scratchpadButton.get())
    {
        showScratchpadMenuAndRefocus();
    }
    else if (button == autoAuditionButton.get())
    {
        setAutoAudition (! getAutoAudition());
        focusMemoryList();
    }
    else if (button == pkBankButton.get())
    {
        pkBankButton->setToggleState (! pkBankButton->getToggleState(), juce::dontSendNotification);
        applyBankView (pkBankButton->getToggleState());
    }
}

void TarqonManageDialog::showScratchpadMenuAndRefocus()
{
    juce::Component::SafePointer<TarqonManageDialog> safeThis (this);
    showScratchpadMenu();
    if (safeThis != nullptr)
        focusMemoryList();
}

//==============================================================================
void TarqonManageDialog::switchTab (int tab)
{
    if (tab != currentTab)
    {
        const bool askFirst = hasUnsavedChanges() || currentTab < presetsTab || currentTab > namTab;
        if (! askFirst)
        {
            setTab (listener, tab);
        }
        else
        {
            // The question runs a modal loop in which the unit may go, and
            // the dialog closes with it: a closed dialog is not opened again
            // by the answer, nor the tab switched under another one.
            const int askedFrom = currentTab;
            juce::Component::SafePointer<TarqonManageDialog> safeThis (this);
            // Answered for the unit the manager was opened on (its tab is checked after).
            const PromptPlace bound (applicationDeviceManager(), BoundPrompt::managerTabQuestion, PlaceWidth::connection);
            const bool confirmed = UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, title, switchTabWarning);
            if (safeThis == nullptr)
                return;
            if (confirmed && stillOpenOn (BoundPrompt::managerTabQuestion, askedFrom))
            {
                revertToSaved (true, false);
                setTab (listener, tab);
            }
        }
    }
    updateTabButtons();
}

bool TarqonManageDialog::stillOpenOn (BoundPrompt prompt, int tab)
{
    const bool open = isVisible() && currentTab == tab;
    if (! open)
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, messageTitle,
                                             juce::String ("The memory manager closed while ") + entryOf (prompt).shownAs
                                                 + " was open.\nNothing was changed.");
    return open;
}

void TarqonManageDialog::updateTabButtons()
{
    for (int tab = presetsTab; tab <= namTab; ++tab)
    {
        auto* button = getTabButton (tab);
        if (button == nullptr)
            continue;
        const bool current = tab == currentTab;
        button->setToggleState (current, juce::dontSendNotification);
        button->setUseOverColours (tab != namTab && ! current);
        button->repaint();
    }

    if (tabCabsPN != nullptr)
        tabCabsPN->setVisible (deviceManager != nullptr && deviceManager->supportsPlenaraIrs());
    if (tabNam != nullptr)
        tabNam->setVisible (deviceManager != nullptr && deviceManager->supportsNamModels());
}

void TarqonManageDialog::layoutTabButtons()
{
    if (tabPresets == nullptr)
        return;

    int x = tabPresets->getRight() + 20;
    const auto place = [&x] (juce::Component* tab) {
        if (tab == nullptr)
            return;
        tab->setTopLeftPosition (x, tab->getY());
        x = tab->getRight() + 20;
    };
    place (tabCabs.get());
    if (deviceManager != nullptr && deviceManager->supportsPlenaraIrs())
        place (tabCabsPN.get());
    if (deviceManager != nullptr && deviceManager->supportsNamModels())
        place (tabNam.get());
}

void TarqonManageDialog::enableControls (bool on)
{
    for (auto* control : { static_cast<juce::Component*> (memoryList.get()),
                           static_cast<juce::Component*> (searchField.get()),
                           static_cast<juce::Component*> (searchClear.get()),
                           static_cast<juce::Component*> (closeButton.get()),
                           static_cast<juce::Component*> (refreshButton.get()),
                           static_cast<juce::Component*> (saveButton.get()),
                           static_cast<juce::Component*> (browser.get()),
                           static_cast<juce::Component*> (autoAuditionButton.get()),
                           static_cast<juce::Component*> (helpButton.get()),
                           static_cast<juce::Component*> (scratchpadButton.get()),
                           static_cast<juce::Component*> (scratchpadArrow.get()),
                           static_cast<juce::Component*> (pkBankButton.get()),
                           static_cast<juce::Component*> (tabPresets.get()),
                           static_cast<juce::Component*> (tabCabs.get()),
                           static_cast<juce::Component*> (tabCabsPN.get()),
                           static_cast<juce::Component*> (tabNam.get()) })
        if (control != nullptr)
            control->setEnabled (on);
    // The audition controls stay off on a tab that cannot audition.
    if (on)
        updateAuditionControls();
}

//==============================================================================
void TarqonManageDialog::pauseOperation()
{
    if (workerThread == nullptr)
        return;
    workerThread->setPaused (true);
    setUnitBusy (false);
}

void TarqonManageDialog::resumeOperation (bool stop)
{
    if (workerThread == nullptr)
        return;
    if (stop)
    {
        workerThread->signalThreadShouldExit();
        return;
    }
    setUnitBusy (true);
    workerThread->setPaused (false);
}

juce::String TarqonManageDialog::getRunningWriteName() const
{
    if (workerThread == nullptr || ! workerThread->isThreadRunning())
        return {};
    return TarqonManageThread::getWriteName (workerThread->getOperation());
}

juce::String TarqonManageDialog::stopWriteForQuit()
{
    const auto name = getRunningWriteName();
    if (name.isEmpty())
        return {};
    workerstop::stop (workerThread.get(), TarqonManageThread::stopWaitMs);
    // The stopped operation ends as its timer ends it.
    timerCallback();
    // What it did not write goes with the program: the dialog closes
    // without asking about the changes the person chose to stop.
    revertToSaved (true, false);
    if (isVisible())
        requestClose();
    return name;
}

void TarqonManageDialog::requestNameRefresh()
{
    if (listener == nullptr)
        return;
    enableControls (false);
    namesRequested = true;
    if (currentTab >= presetsTab && currentTab <= namTab)
        namesRefreshedForTab[(size_t) currentTab] = true;
    listener->unitMemoryChanged (currentRefreshKind());
}

bool TarqonManageDialog::nameRefreshFailed()
{
    if (! isVisible() || ! hasUnsavedChanges())
        return false;
    namesRequested = false;
    enableControls (true);
    return true;
}

void TarqonManageDialog::connectionChanged (bool connected)
{
    if (! connected && isVisible())
        requestClose();
}

void TarqonManageDialog::storeSplitterPosition()
{
    if (splitter == nullptr || settings == nullptr)
        return;
    const auto position = (float) splitter->getPosition();
    if (currentTab == presetsTab)
        settings->browserSplitterPreset = position;
    else if (currentTab == cabsTab || currentTab == plenaraTab)
        settings->browserSplitterCab = position;
    else if (currentTab == namTab)
        settings->browserSplitterNam = position;
}

void TarqonManageDialog::clearPendingOperations()
{
    for (auto& list : itemLists)
    {
        list.pendingOperation = false;
        list.pendingReadSlots.clearQuick();
        list.pendingOperationType = 0;
        list.pendingSourceSlots.clearQuick();
        list.pendingTargetSlot = -1;
    }
}

bool TarqonManageDialog::requestClose()
{
    // 1. A folder scan for the pane ends with the dialog.
    if (auto* chooser = watchedChooser.getComponent(); chooser != nullptr && chooser->isVisible())
        chooser->finish (true);

    // 2. Only with the unit there is anything to ask.
    const bool portsOpen = transport != nullptr && transport->arePortsOpen();
    if (portsOpen)
    {
        if (workerThread != nullptr)
        {
            pauseOperation();
            if (textStore != nullptr)
            {
                const auto operation = workerThread->getOperation();
                const int key = operation >= 1 && operation <= 3 ? TextKeys::PROMPT_MANAGER_STOP_SAVE_OPERATION
                              : operation >= 7 && operation <= 9 ? TextKeys::PROMPT_MANAGER_STOP_AMP_RESET_OPERATION
                              : operation >= 4 && operation <= 6 ? TextKeys::PROMPT_MANAGER_STOP_QUERY_OPERATION
                                                                 : -1;
                const auto text = key >= 0 ? textOfKey (key) : juce::String();
                bool stop = false;
                {
                    const juce::ScopedValueSetter<bool> asking (askingToStop, true);
                    // Closing the manager is the program's: the answer holds whatever the unit did.
                    const auto bound = PromptPlace::unitIndependent();
                    stop = UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, title, text);
                }
                // An export that ended while the question was open goes on
                // only when the operation was kept going.
                const bool heldExport = std::exchange (exportHeld, false);
                if (! stop)
                {
                    resumeOperation (false);
                    if (heldExport)
                        postExport();
                    return false;
                }
            }
            // The operation timer keeps running inside the box and lets go
            // of a worker whose last job ended meanwhile.
            if (workerThread != nullptr)
                workerThread->signalThreadShouldExit();
        }
        else if (hasUnsavedChanges() && textStore != nullptr)
        {
            // Closing the manager is the program's: the answer holds whatever the unit did.
            const auto bound = PromptPlace::unitIndependent();
            if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, title,
                                                  textOfKey (TextKeys::PROMPT_MANAGER_WARN_CLOSE)))
            {
                // The changes stay; the controls that a names refresh took
                // come back (the refresh ended in this reopen).
                if (namesRequested)
                {
                    namesRequested = false;
                    enableControls (true);
                }
                return false;
            }
        }
    }
    else if (workerThread != nullptr)
    {
        // Without the unit every request of the operation would only time
        // out, one after the other: the operation stops as well.
        workerThread->signalThreadShouldExit();
    }

    // 3. The browser pane.
    if (browser != nullptr)
    {
        if ((currentTab == cabsTab || currentTab == plenaraTab) && settings != nullptr)
            settings->browserScratchpad = browser->getScratchpad();
        browser->clearSearch (false);
        browser->updateSearchClearButton (false);
        // The pane's entries go with the dialog.
        resetBrowser (true);
    }

    // 4. The splitter's place, per tab.
    storeSplitterPosition();

    // 5. Every list empty.
    for (int kind = 0; kind < 4; ++kind)
    {
        auto& list = itemLists[(size_t) kind];
        list.reset (kind, 0);
        list.clipboard.clear();
    }
    clearSearch();
    clearItemLists (true);
    clearPendingOperations();
    if (memoryList != nullptr)
        memoryList->setItemList (std::vector<SLC_ITEM> {});
    // An audition waiting for the unit is dropped: it would land in the
    // unit's edit buffer after the manager has gone.
    resetAudition();

    // 6.
    setWantsKeyboardFocus (false);
    setVisible (false);
    setWantsKeyboardFocus (true);

    // 7. What the unit now holds is read again.
    if (portsOpen)
    {
        setUnitBusy (false);
        if (itemLists[presetsTab].unitChanged && deviceManager != nullptr && deviceManager->isConnected()
            && ! deviceManager->getOperation (OperationId::refreshPresetNames).isRunning())
            deviceManager->queueRefreshPresetNames();
        if (itemLists[namTab].unitChanged && deviceManager != nullptr)
            deviceManager->refreshNamModels();
    }

    // 8 - 10.
    for (auto& list : itemLists)
        list.unitChanged = false;
    // Unless this close is the reopen that a names refresh asked for, the
    // next opening may ask again.
    if (! namesRequested)
        namesRefreshedForTab.fill (false);
    watchChooser (nullptr);
    if (deviceManager != nullptr)
        deviceManager->removeChangeListener (this);
    if (listener != nullptr)
        listener->manageDialogClosed();
    if (deviceManager != nullptr)
    {
        deviceManager->setPollingEnabled (true);
        deviceManager->setSecondaryPollingEnabled (true);
    }
    pollsOff = false;
    return true;
}

void TarqonManageDialog::tick()
{
    if (browserPanelButton != nullptr)
        browserPanelButton->setToggleState (isBrowserShown(), juce::dontSendNotification);
    processReplies();
    runPendingAudition();

    // What is selected, while the dialog is on screen.
    if (isVisible())
    {
        refreshNamMetadataPanel();
        updateSelectionText();
        // The bank view follows a bank size that changed while it is on.
        if (pkBankButton != nullptr && pkBankButton->getToggleState() && settings != nullptr
            && (int) settings->pkBankSize != appliedBankSize)
            applyBankView (true);
    }

    // A finished operation's thread that no timer follows goes here.
    if (workerThread != nullptr && ! isTimerRunning() && ! workerThread->isThreadRunning() && ! isVisible())
        workerThread.reset();
}
