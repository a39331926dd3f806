// The memory manager's auditions of browser entries on the unit (the
// temporary preset, a scratchpad cab slot, the NAM scratch location) and the
// NAM tab's model details: the gear columns of slots and browser rows and the
// metadata panel below the lists.
#include "manager/TarqonManageDialog.h"

#include "device/engine/Tier3DeviceManager.h"
#include "irnam/nam/NamMetadataViews.h"
#include "irnam/nam/NamModelDropdown.h"
#include "irnam/nam/NamSysExMessages.h"
#include "skin/ImageDepot.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLWindowSplitter.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/SLCStatusLine.h"
#include "widgets/ScrollableListCell.h"

#include <cstring>

namespace
{
// The list rectangle's height on the tabs without the metadata panel.
constexpr int plainListHeight = 694;
}

//==============================================================================
// Auditions.

void TarqonManageDialog::auditionRequested (BrowserListComponent*)
{
    resetAudition();
    int32_t id = 0;
    if (browser != nullptr && browser->getFirstSelectedItemId (id))
    {
        auditionPending = true;
        auditionRow = id;
    }
}

void TarqonManageDialog::resetAudition()
{
    auditionPending = false;
    auditionRow = 0;
    auditionPrepared = false;
    auditionData.reset();
}

void TarqonManageDialog::runPendingAudition()
{
    // 1.
    if (! auditionPending)
        return;

    // 2.
    if (currentTab == namTab && (deviceManager == nullptr || ! deviceManager->hasNamScratchpad (nullptr)))
    {
        resetAudition();
        return;
    }

    // 3.
    auto* entry = browser != nullptr ? browser->getItem (auditionRow) : nullptr;
    if (entry == nullptr || deviceManager == nullptr)
    {
        resetAudition();
        return;
    }
    const int scratchpad = browser->getScratchpad();

    switch (currentTab)
    {
        case presetsTab:
            // 4. Refused while a paste waits: tried again on the next tick.
            if (deviceManager->queuePastePreset (127, 127, &entry->data))
            {
                resetAudition();
                if (memoryList != nullptr)
                    memoryList->clearCellHighlights();
            }
            break;

        case namTab:
        {
            // 5.
            if (deviceManager->isDownloading())
                return;
            bool sent = false;
            if (entry->kind == BROWSER_DATA::namFile && entry->data.getSize() >= sizeof (NamModelRecord))
            {
                auto record = std::make_unique<NamModelRecord>();
                std::memcpy (static_cast<void*> (record.get()), entry->data.getData(), sizeof (NamModelRecord));
                sent = deviceManager->auditionNamModelRecord (*record, nullptr, 0);
            }
            else if (entry->kind == BROWSER_DATA::namSysEx)
            {
                sent = deviceManager->auditionNamSysEx (entry->data, nullptr, 0);
            }
            resetAudition();
            if (sent)
            {
                NamModelInfo info {};
                if (getEntryNamMetadata (entry, info))
                    deviceManager->setAuditionModelInfo (info);
            }
            break;
        }

        case cabsTab:
        case plenaraTab:
        {
            // 6.
            juce::Array<int32_t> banks;
            deviceManager->listUserCabBanks (false, false, true, banks);
            if (banks.isEmpty())
            {
                resetAudition();
                return;
            }
            if (! auditionPrepared)
            {
                ++auditionConversions;
                // A cab that does not convert is not auditioned at all.
                if (! convertEntryForSlot (entry, auditionData) || auditionData.isEmpty())
                {
                    resetAudition();
                    return;
                }
                auditionPrepared = true;
            }
            if (deviceManager->queueImportUserCab (banks.getFirst(), scratchpad, auditionData))
                resetAudition();
            break;
        }

        default:
            resetAudition();
            break;
    }
}

void TarqonManageDialog::updateAuditionControls()
{
    // 1.
    const bool cabTab = currentTab == cabsTab || currentTab == plenaraTab;
    for (auto* widget : { static_cast<juce::Component*> (auditionLabel.get()),
                          static_cast<juce::Component*> (scratchpadButton.get()),
                          static_cast<juce::Component*> (scratchpadArrow.get()) })
    {
        if (widget != nullptr)
        {
            widget->setEnabled (cabTab);
            widget->setVisible (cabTab);
        }
    }

    // 2.
    bool audition = currentTab >= presetsTab && currentTab <= plenaraTab;
    if (currentTab == namTab)
        audition = deviceManager != nullptr && deviceManager->hasNamScratchpad (nullptr);

    // 3.
    if (browser != nullptr)
        browser->setNamAuditionEnabled (currentTab == namTab && audition);

    // 4.
    for (auto* widget : { static_cast<juce::Component*> (autoAuditionButton.get()),
                          static_cast<juce::Component*> (helpButton.get()) })
    {
        if (widget != nullptr)
        {
            widget->setEnabled (audition);
            widget->setVisible (audition);
        }
    }
}

//==============================================================================
// NAM model details.

bool TarqonManageDialog::NamSelectionInfo::sameAs (const NamSelectionInfo& other) const
{
    if (source != other.source || valid != other.valid || index != other.index || name != other.name
        || itemFlags != other.itemFlags || dataSize != other.dataSize || metadataValid != other.metadataValid)
        return false;
    return ! metadataValid || std::memcmp (&metadata, &other.metadata, sizeof (metadata)) == 0;
}

void TarqonManageDialog::describeNamSlot (ScrollableListCell* cell, int slot, NamSelectionInfo& info) const
{
    // 1.
    info.source = 0;
    info.valid = false;
    info.index = 0;
    info.name.clear();
    info.itemFlags = 0;
    info.dataSize = 0;
    info.metadataValid = false;
    if (cell == nullptr || slot < 0 || currentList == nullptr)
        return;

    // 2.
    info.valid = true;
    info.index = slot;
    info.name = cell->getItemRecord().name.trim();
    if (auto* item = currentList->getItem (slot))
    {
        info.itemFlags = item->flags;
        info.dataSize = (int64_t) item->data.getSize();
    }

    // 3. A named slot whose model is only on the unit: its cached information.
    if (info.name != emptyName && info.dataSize == 0 && (info.itemFlags & ManagedItem::flagCleared) == 0
        && deviceManager != nullptr)
        info.metadataValid = deviceManager->getNamModelInfo (slot, info.metadata);
}

void TarqonManageDialog::getSelectedNamInfo (NamSelectionInfo& info) const
{
    const int source = info.source;
    info = {};
    info.source = source;

    if (source == 1)
    {
        auto* paneList = browser != nullptr ? browser->getListControl() : nullptr;
        int32_t id = 0;
        if (paneList != nullptr && paneList->getNumSelectedCells() == 1 && browser->getFirstSelectedItemId (id))
        {
            if (auto* entry = browser->getItem (id))
            {
                info.valid = true;
                info.index = id;
                info.name = entry->name;
                info.dataSize = (int64_t) entry->data.getSize();
            }
        }
    }
    else if (source == 0 && memoryList != nullptr && memoryList->getNumSelectedCells() == 1)
    {
        auto* cell = memoryList->getFirstSelectedCell();
        describeNamSlot (cell, memoryList->getCellIndex (cell), info);
    }
}

bool TarqonManageDialog::getEntryNamMetadata (const BROWSER_DATA* entry, QVL_NAM::NAM_METADATA& out)
{
    if (entry == nullptr)
        return false;
    if (entry->kind == BROWSER_DATA::namFile && entry->data.getSize() >= sizeof (NamModelRecord))
    {
        std::memcpy (&out, entry->data.getData(), sizeof (out));
        return true;
    }
    if (entry->kind == BROWSER_DATA::namSysEx)
    {
        auto record = std::make_unique<NamModelRecord>();
        if (readNamSysEx (entry->data, *record, nullptr, nullptr) && record->valid != 0)
        {
            out = record->info;
            return true;
        }
    }
    return false;
}

bool TarqonManageDialog::getNamMetadata (const NamSelectionInfo& info, QVL_NAM::NAM_METADATA& out) const
{
    // 1.
    if (info.source == 1)
        return browser != nullptr && getEntryNamMetadata (browser->getItem (info.index), out);

    // 3.
    if (info.name == emptyName || currentList == nullptr)
        return false;

    // 2.
    auto* item = currentList->getItem (info.index);
    if (item != nullptr && item->data.getSize() > 0)
    {
        auto record = std::make_unique<NamModelRecord>();
        if (! readNamSysEx (item->data, *record, nullptr, nullptr) || record->valid == 0)
            return false;
        out = record->info;
        return true;
    }
    if (! info.metadataValid)
        return false;
    out = info.metadata;
    return true;
}

void TarqonManageDialog::buildNamColumns (const juce::String& gearText, bool hasMetadata, SlcColumn& column1,
                                          SlcColumn& column2) const
{
    SlcImageSet icons;
    if (imageDepot != nullptr)
    {
        using Kind = ImageDepot::NamKind;
        icons.amp = imageDepot->getNamIcon (Kind::amp);
        icons.cab = imageDepot->getNamIcon (Kind::cab);
        icons.pedal = imageDepot->getNamIcon (Kind::pedal);
        icons.unknown = imageDepot->getNamIcon (Kind::other);
        column2.iconSize = imageDepot->getNamIconSize();
        column2.gap = imageDepot->getNamIconSpacing();
    }
    namModelGearTypeText (gearText, hasMetadata, icons, column1, column2);
}

void TarqonManageDialog::updateCellDetails (ScrollableListCell* cell)
{
    if (currentTab != namTab || cell == nullptr || memoryList == nullptr)
        return;

    // 1.
    NamSelectionInfo info;
    describeNamSlot (cell, memoryList->getCellIndex (cell), info);

    // 2.
    bool ok = false;
    juce::String gearText;
    if (info.valid)
    {
        auto metadata = std::make_unique<QVL_NAM::NAM_METADATA>();
        ok = getNamMetadata (info, *metadata);
        if (ok)
            gearText = getNamText (metadata->gearType);
    }

    // 3.
    SlcColumn column1, column2;
    buildNamColumns (gearText, ok, column1, column2);
    cell->setColumn (0, column1);
    cell->setColumn (1, column2);
}

void TarqonManageDialog::buildBrowserNamColumns (BROWSER_DATA& row, SLC_ITEM& item)
{
    if (browser == nullptr || (row.kind != BROWSER_DATA::namFile && row.kind != BROWSER_DATA::namSysEx))
        return;
    // The pane keeps the gear text on the row: each file is read once.
    bool valid = false;
    const auto gearText = browser->getNamGearType (row, valid);
    SlcColumn column1, column2;
    buildNamColumns (gearText, valid, column1, column2);
    item.columns.push_back (std::move (column1));
    item.columns.push_back (std::move (column2));
}

void TarqonManageDialog::refreshNamMetadataPanel()
{
    // 1.
    if (namMetadataView == nullptr || currentTab != namTab || ! isVisible())
        return;

    // 2.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
    {
        if (browser != nullptr && (focused == browser.get() || browser->isParentOf (focused)))
            namPanelSource = 1;
        else if (memoryList != nullptr && (focused == memoryList.get() || memoryList->isParentOf (focused)))
            namPanelSource = 0;
    }

    // 3, 4.
    NamSelectionInfo info;
    info.source = namPanelSource;
    getSelectedNamInfo (info);
    if (! namRefreshForced && info.sameAs (namShown))
        return;

    // 5.
    namShown = info;
    namRefreshForced = false;
    QVL_NAM::NAM_METADATA metadata {};
    if (info.valid && getNamMetadata (info, metadata))
        namMetadataView->showModel (info.source == 1 ? juce::String() : info.name, metadata);
    else
        namMetadataView->clear();
}

void TarqonManageDialog::layoutNamMetadataPanel()
{
    // 1, 2.
    const bool shown = namMetadataView != nullptr && currentTab == namTab;
    const int panelTop = frameRect.getBottom() - skinValues.panelHeight;
    listRect.setHeight (shown ? panelTop - listRect.getY() : plainListHeight);

    // 3.
    if (splitter != nullptr)
    {
        splitter->setBounds (splitter->getX(), listRect.getY(), splitter->getWidth(), listRect.getHeight());
        auto travel = splitter->getLimits();
        travel.setY (listRect.getY());
        travel.setHeight (listRect.getHeight());
        splitter->setLimits (travel);
    }

    // 4.
    if (namMetadataView != nullptr)
    {
        if (shown)
            namMetadataView->setBounds (namPanelBounds.getX() + frameRect.getX(), panelTop + namPanelBounds.getY(),
                                        namPanelBounds.getWidth(), namPanelBounds.getHeight());
        namMetadataView->clear();
        namMetadataView->setVisible (shown);
    }

    // 5.
    juce::Component* status = statusLine != nullptr ? static_cast<juce::Component*> (statusLine.get())
                                                    : static_cast<juce::Component*> (statusBarLabel.get());
    if (status != nullptr)
    {
        auto bounds = statusLine != nullptr ? statusLineSkinBounds : statusLabelSkinBounds;
        if (shown)
        {
            bounds.setY (panelTop + skinValues.statusBarOffsetY);
            bounds.setWidth (juce::jmax (0, namMetadataView->getX() - bounds.getX() - 10));
        }
        status->setBounds (bounds);
    }

    // 6.
    namShown = {};
    namRefreshForced = true;

    // 7.
    layoutPanes();
    repaint();
}
