// The memory manager dialog: construction, the empty-slot templates,
// entering a tab, painting and scaling.
#include "manager/TarqonManageDialog.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/MidiProcessing.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/ir/IrConverter.h"
#include "irnam/nam/NamMetadataViews.h"
#include "irnam/nam/NamSysExMessages.h"
#include "library/BrowserChooserDlg.h"
#include "library/PresetTranslatorTier3.h"
#include "manager/ManagePopupLookAndFeel.h"
#include "manager/TarqonManageThread.h"
#include "model/EffectIdentifiers.h"
#include "platform/UserPrompts.h"
#include "skin/K3ImageDepot.h"
#include "skin/K3SkinManager.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLProgressBar.h"
#include "widgets/QVLWindowSplitter.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/SLCStatusLine.h"
#include "widgets/TarqonReadout.h"
#include "platform/WorkerStop.h"

namespace
{
// The amp blocks' type: the amp-channel operations work on its instances.
constexpr int ampBlockType = 11;

// Global parameter 114 tells the unit that the manager works on its memory.
constexpr uint16_t busyParameter = 114;
}

//==============================================================================
TarqonManageDialog::TarqonManageDialog()
    : K3ComponentComm ("the memory manager")
{
    // The default colours and geometry are the members' initial values.
    for (int kind = 0; kind < 4; ++kind)
        itemLists[(size_t) kind].reset (kind, 0);

    if (auto* services = ServiceRegistry::getInstance())
    {
        deviceManager = services->getDeviceManager();
        imageDepot = services->getImageDepot();
        textStore = services->getTextStore();
        transport = services->getMidiProcessing();
        skinManager = services->getSkinManager();
        presetTranslator = services->getPresetTranslator();
        settings = services->getConfiguration();
    }

    collectEffectIdsOfType (ampBlockType, ampBlockIds);

    setBounds (0, 0, dialogWidth, dialogHeight);
    setSkinBounds (0, 0, dialogWidth, dialogHeight);
    setName ("TarqonManageDialog");
    setWantsKeyboardFocus (true);

    buildCabTemplates();
    buildNamTemplate();

    const auto* root = skinManager != nullptr ? skinManager->getRootElement() : nullptr;
    buildFromSkin (root != nullptr ? root->getChildByName ("Tarqon-Manage-Dialog") : nullptr);
}

TarqonManageDialog::~TarqonManageDialog()
{
    stopTimer();
    watchChooser (nullptr);
    if (deviceManager != nullptr)
        deviceManager->removeChangeListener (this);

    for (auto& list : itemLists)
    {
        list.clipboard.clear();
        list.stagedCopies.clear();
    }
    clearItemLists (true);

    // A dialog that goes while open leaves the unit's busy marker off.
    if (isVisible())
        setUnitBusy (false);

    if (workerThread != nullptr)
    {
        workerstop::stop (workerThread.get(), TarqonManageThread::stopWaitMs);
        workerThread.reset();
    }

    destroyWidgets();
    // The look goes last: the main window gives it up first.
    dropPopupLookAndFeel();
}

void TarqonManageDialog::destroyWidgets()
{
    // The children in the reverse order of their building.
    namMetadataView.reset();
    if (memoryList != nullptr)
        memoryList->removeChangeListener (this);
    progressBar.reset();
    tabCabsPNMark.reset();
    tabCabsMark.reset();
    tabCover.reset();
    tabNam.reset();
    tabCabsPN.reset();
    tabCabs.reset();
    tabPresets.reset();
    pkBankButton.reset();
    scratchpadArrow.reset();
    scratchpadButton.reset();
    auditionLabel.reset();
    helpButton.reset();
    autoAuditionButton.reset();
    browserMenuButton.reset();
    browserPanelButton.reset();
    splitter.reset();
    cancelButton.reset();
    saveButton.reset();
    closeButton.reset();
    refreshButton.reset();
    jumpDropDown.reset();
    searchIcon.reset();
    statusLine.reset();
    statusBarLabel.reset();
    searchStatus.reset();
    searchNext.reset();
    searchPrevious.reset();
    searchClear.reset();
    searchField.reset();
    browser.reset();
    memoryList.reset();
}

std::unique_ptr<TarqonManageThread> TarqonManageDialog::createThread()
{
    return std::make_unique<TarqonManageThread> (unitIdentity);
}

//==============================================================================
K3TarqonManageDialog::K3TarqonManageDialog() = default;
K3TarqonManageDialog::~K3TarqonManageDialog() = default;

std::unique_ptr<TarqonManageThread> K3TarqonManageDialog::createThread()
{
    return std::make_unique<K3TarqonManageThread> (unitIdentity);
}

//==============================================================================
void TarqonManageDialog::buildCabTemplates()
{
    // An erased slot: every byte 0xFF, named "<EMPTY>" in its IR header.
    for (int tab : { cabsTab, plenaraTab })
    {
        auto& block = itemLists[(size_t) tab].emptySlotTemplate;
        block.setSize ((size_t) (tab == cabsTab ? cabTemplateSize : plenaraTemplateSize));
        block.fillWith (0xff);
        writeIrName (block, emptyName);
    }
}

void TarqonManageDialog::buildNamTemplate()
{
    auto record = std::make_unique<NamModelRecord>();
    toDeviceNamName (emptyName, record->info.name);
    juce::OwnedArray<juce::MidiMessage> packets;
    packNamModelSysEx (*record, 0, 0, unitIdentity.model, packets);

    auto& block = itemLists[namTab].emptySlotTemplate;
    block.reset();
    for (auto* packet : packets)
        block.append (packet->getRawData(), (size_t) packet->getRawDataSize());
}

int TarqonManageDialog::getPresetTemplateModel() const
{
    const auto& block = itemLists[presetsTab].emptySlotTemplate;
    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    if (block.getSize() >= 6 && bytes[0] == 0xf0 && bytes[1] == 0x00 && bytes[2] == 0x7e && bytes[3] == 0x21)
        return bytes[4];
    return 0;
}

void TarqonManageDialog::buildPresetTemplateIfNeeded()
{
    if (getPresetTemplateModel() == (int) unitIdentity.model || presetTranslator == nullptr)
        return;

    auto& block = itemLists[presetsTab].emptySlotTemplate;
    block.reset();
    ++presetTemplateBuilds;
    if (presetTranslator->makeEmptyPreset (unitIdentity.model) && presetTranslator->convertTo (unitIdentity.model))
        presetTranslator->buildSysEx (block);
}

void TarqonManageDialog::clearItemLists (bool all)
{
    if (all)
    {
        for (auto& list : itemLists)
            list.rows.clear();
    }
    else if (currentList != nullptr)
    {
        currentList->rows.clear();
    }
}

//==============================================================================
BrowserChooserDlg* TarqonManageDialog::findBrowserChooser() const
{
    if (auto* host = findParentComponentOfClass<PanelHost>())
        return host->getBrowserChooserDlg();
    return nullptr;
}

void TarqonManageDialog::watchChooser (BrowserChooserDlg* chooser)
{
    if (watchedChooser.getComponent() == chooser)
        return;
    if (auto* previous = watchedChooser.getComponent())
        previous->removeChangeListener (this);
    watchedChooser = chooser;
    if (chooser != nullptr)
        chooser->addChangeListener (this);
}

juce::String TarqonManageDialog::textOfKey (int key) const
{
    juce::String text;
    if (textStore != nullptr)
        textStore->getText (key, text);
    return text;
}

juce::String TarqonManageDialog::browserEmptyText (int tab)
{
    juce::StringArray paragraphs;
    switch (tab)
    {
        case presetsTab:
            paragraphs = { "Drag and drop files or folders here, or use the Browser menu (above) to select and open preset banks or folders.",
                           "Drag and drop presets from this browser panel into the preset memory slots (right).",
                           "You can also copy/paste, reorder, delete, alphabetize, and more.",
                           "Press SAVE to commit your changes or CLOSE to cancel." };
            break;
        case cabsTab:
        case plenaraTab:
            paragraphs = { "Drag and drop files or folders here, or use the Browser menu (above) to load IRs into this panel. Only those IRs that match the current tab (Standard/Hyvona or Plenara) will be loaded.",
                           "Drag and drop IRs loaded here to into the \"User Cab\" memory slots (right).",
                           "You can also copy/paste, re-order, or delete IRs in the User Cab memory slots.",
                           "Press SAVE to commit your changes or CLOSE to cancel." };
            break;
        case namTab:
            paragraphs = { "Drag and drop files or folders here, or use the Browser menu (above) to load NAM Captures into this panel.",
                           "Drag and drop from this panel into the NAM memory slots (right).",
                           "You can also copy/paste, re-order, or delete entries in the memory slots.",
                           "Press SAVE to commit your changes to the hardware or CLOSE to cancel." };
            break;
        default:
            break;
    }
    return paragraphs.joinIntoString ("\n\n");
}

//==============================================================================
void TarqonManageDialog::setTab (Listener* newListener, int tab)
{
    // 1. The main content's folder-scan chooser, whose results go to the pane.
    auto* chooser = findBrowserChooser();
    watchChooser (chooser);

    // 2, 3.
    currentTab = tab;
    searchMatches.clearQuick();
    searchPosition = -1;
    currentList = &itemLists[(size_t) (tab >= cabsTab && tab <= namTab ? tab : presetsTab)];

    // 4. The search field's placeholder for the tab.
    if (searchField != nullptr)
    {
        const auto& text = (tab == cabsTab || tab == plenaraTab) ? skinValues.placeholderCabs
                         : tab == namTab                         ? skinValues.placeholderNam
                                                                 : skinValues.placeholderPresets;
        searchField->setPlaceholder (text, skinValues.placeholderColour);
        searchField->repaint();
    }

    // 5. The unit's identity, copied as one block.
    if (deviceManager != nullptr)
    {
        deviceManager->getFirmwareInfo (unitIdentity, false);
        deviceManager->getDeviceInfo (unitInfo);
        deviceManager->addChangeListener (this);
    }

    // 6 - 8.
    listener = newListener;
    buildPresetTemplateIfNeeded();
    buildNamTemplate();

    // 9. Title and rows.
    namesRequested = false;
    int slotToSelect = -1;
    switch (tab)
    {
        case presetsTab:
            title = textOfKey (TextKeys::TITLEBAR_MANAGE_PRESET);
            slotToSelect = fillPresetRows();
            break;
        case cabsTab:
        case plenaraTab:
            title = textOfKey (TextKeys::TITLEBAR_MANAGE_CABS);
            slotToSelect = fillCabRows();
            break;
        case namTab:
            title = "Manage NAM";
            slotToSelect = fillNamRows();
            break;
        default:
            title = messageTitle;
            break;
    }

    // 10.
    currentList->syncItemsFromRows();
    resetAudition();
    updateAuditionControls();

    // 11, 12.
    layoutTabButtons();
    updateTabButtons();
    // A tab whose names are being read again stays disabled until they are.
    enableControls (! namesRequested);
    setVisible (true);
    toFront (false);
    grabKeyboardFocus();

    // 13.
    setUpBrowser();

    // 14.
    if (autoAuditionButton != nullptr)
        autoAuditionButton->setToggleState (false, juce::dontSendNotification);

    // 15. The NAM tab makes room for its metadata panel below the lists.
    placeSplitter();
    layoutNamMetadataPanel();

    // 16, 17.
    setUpMemoryList (slotToSelect);
    if (pkBankButton != nullptr)
    {
        pkBankButton->setToggleState (false, juce::dontSendNotification);
        pkBankButton->setVisible (tab == presetsTab);
    }

    // 18, 19.
    focusMemoryList();
    fillJumpDropDown();

    // 20. The introduction, once per run.
    if (! introductionShown)
    {
        introductionShown = true;
        if (settings != nullptr && settings->promptManagerLoad && textStore != nullptr)
            UserPrompts::get().showMessage (UserPrompts::Icon::none, title,
                                            textOfKey (TextKeys::PROMPT_MANAGER_INITIAL_WARNING));
    }

    // 21. The polls rest while the manager is open.
    if (deviceManager != nullptr)
    {
        deviceManager->setPollingEnabled (false);
        deviceManager->setSecondaryPollingEnabled (false);
        pollsOff = true;
    }
}

void TarqonManageDialog::setUpBrowser()
{
    if (browser == nullptr)
        return;

    TargetUnitInfo target;
    target.unitName = "Tarqon III";
    target.firmwareMajor = (int32_t) (unitIdentity.major & ~0x40u);
    target.firmwareMinor = (int32_t) unitIdentity.minor;
    target.modelId = unitIdentity.model;
    browser->setTargetUnit (target);
    browser->setListKind (currentTab >= presetsTab && currentTab <= namTab ? currentTab : presetsTab);
    browser->setChooser (watchedChooser.getComponent());
    browser->setNumberBase (settings != nullptr ? (int) (uint16_t) settings->presetNumberOffset : 0);
    setAuditionScratchpad (settings != nullptr ? settings->browserScratchpad : 0);
    browser->setFilterMode (BrowserListComponent::showAll);
    browser->setEmptyListText (browserEmptyText (currentTab), browserEmptyStyle.font, browserEmptyStyle.colour,
                               browserEmptyStyle.justification, browserEmptyStyle.area);
    browser->applyEmptyListText();
    browser->setAutoAudition (false);
}

void TarqonManageDialog::placeSplitter()
{
    if (splitter == nullptr)
        return;

    double ratio = splitterRatio;
    if (settings != nullptr)
    {
        if (currentTab == presetsTab)
            ratio = settings->browserSplitterPreset;
        else if (currentTab == cabsTab || currentTab == plenaraTab)
            ratio = settings->browserSplitterCab;
        else if (currentTab == namTab)
            ratio = settings->browserSplitterNam;
    }
    // A position never stored yet (or out of range) takes the skin's default.
    if (! (ratio > 0.0 && ratio < 1.0))
        ratio = splitter->getDefaultPosition();
    splitterRatio = ratio;
    splitter->setPosition (ratio, false);
    layoutPanes();
}

void TarqonManageDialog::setUpMemoryList (int slotToSelect)
{
    if (memoryList == nullptr)
        return;

    memoryList->setViewPosition ({ 0, 0 });
    memoryList->repaint();

    juce::Array<const SLC_ITEM*> rows;
    rows.ensureStorageAllocated (currentList->rows.size());
    for (auto* row : currentList->rows)
        rows.add (row);
    memoryList->setItemList (rows);
    searchSlots ({});

    if (slotToSelect >= 0)
    {
        memoryList->selectCell (slotToSelect, true, true, false);
        if (auto* cell = memoryList->getCell (slotToSelect))
            memoryList->scrollToShowCell (cell);
    }

    // The empty slot's name would make a save erase the slot; the mark of a
    // name not read is no name either.
    memoryList->clearReservedNames();
    if (currentTab == cabsTab || currentTab == plenaraTab || currentTab == namTab)
        memoryList->addReservedName (emptyName);
    memoryList->addReservedName (Tier3DeviceManager::unreadPresetName);
}

void TarqonManageDialog::fillJumpDropDown()
{
    if (jumpDropDown == nullptr)
        return;

    jumpDropDown->clearItems();
    int number = 1;
    for (const auto& entry : currentList->jumpEntries)
        jumpDropDown->addItem (juce::String (number++), entry.name, entry.id);
    if (! currentList->jumpEntries.isEmpty())
        jumpDropDown->setSelectedItemIndex (0, false);
    jumpDropDown->setVisible (! currentList->jumpEntries.isEmpty());
}

void TarqonManageDialog::focusMemoryList()
{
    if (memoryList != nullptr && isShowing())
        memoryList->grabKeyboardFocus();
}

//==============================================================================
void TarqonManageDialog::setUnitBusy (bool busy)
{
    if (! usesManagerBusyParameter (unitIdentity))
        return;
    ParamAddress address;
    address.effectId = EffectId::global;
    address.paramId = busyParameter;
    address.command = 9;
    address.value = busy ? 1.0f : 0.0f;
    setParameter (address, false, nullptr);
}

bool TarqonManageDialog::hasUnsavedChanges() const
{
    return currentList != nullptr && currentList->findFirstFlagged() != -1;
}

int TarqonManageDialog::currentRefreshKind() const
{
    switch (currentTab)
    {
        case cabsTab: return 1;
        case plenaraTab: return 2;
        case namTab: return 4;
        default: return 0;
    }
}

//==============================================================================
void TarqonManageDialog::paint (juce::Graphics& g)
{
    g.fillAll (skinValues.overlayColour);
    g.setColour (skinValues.titleBarColour);
    g.fillRoundedRectangle (frameRect.toFloat(), 6.0f);
    g.setColour (skinValues.viewportColour);
    g.fillRect (listRect);

    if (hasSearchFieldBox)
        paintBox (g, searchFieldBox);
    if (hasSaveSlot && saveButton != nullptr && saveButton->isVisible())
        paintShapeSlot (g, saveSlot);
    if (hasCancelSlot && cancelButton != nullptr && cancelButton->isVisible())
        paintShapeSlot (g, cancelSlot);
}

void TarqonManageDialog::applyScale (bool applyTransform)
{
    scaleChanged (applyTransform);
}

void TarqonManageDialog::scaleChanged (bool rescale)
{
    if (skinBounds.getWidth() <= 0 || skinBounds.getHeight() <= 0)
        skinBounds = getBounds();
    if (rescale)
        setTransform (juce::AffineTransform::scale ((float) scaleFactor));
    if (splitter != nullptr)
    {
        splitterRatio = splitter->getPosition();
        splitter->setPosition (splitterRatio, true);
    }
}
