// The memory manager's slot rows and memory list: rows from the device
// manager's name caches, what a cell shows, the search, jumping, the panes
// beside the splitter and the tests for empty slots.
#include "manager/TarqonManageDialog.h"
#include "controls/UnitPlace.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "base/SharedUtilities.h"
#include "controls/K3ControlManager.h"
#include "device/engine/DeviceStateRecords.h"
#include "device/engine/K3DeviceManager.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/nam/NamSysExMessages.h"
#include "platform/UserPrompts.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLWindowSplitter.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/ScrollableListCell.h"
#include "widgets/TarqonReadout.h"

namespace
{
// Colour-assignment kinds of the three lists.
constexpr int presetColourKind = 0;
constexpr int cabColourKind = 11;
constexpr int namColourKind = 60;

// Cab bank codes of the device manager.
constexpr int slotIdsPerBank = 1024;

juce::String printableAscii()
{
    juce::String characters;
    for (int c = 32; c <= 126; ++c)
        characters += juce::String::charToString ((juce::juce_wchar) c);
    return characters;
}

// A row record with what every tab gives it.
std::unique_ptr<SLC_ITEM> makeRow (const juce::String& label, const juce::String& name, int id)
{
    auto row = std::make_unique<SLC_ITEM>();
    row->number = label;
    row->name = name.trim();
    row->id = id;
    row->renamable = true;
    row->hasEditorLimits = true;
    row->editorMaxLength = TarqonManageDialog::maxNameLength;
    static const auto allowed = printableAscii();
    row->editorAllowedChars = allowed;
    return row;
}

// The two user-bank jump tables.
struct JumpRow
{
    const char* name;
    int slot;
};
constexpr JumpRow oneBankJumps[] = { { "U1.0001", 0 }, { "U1.0256", 255 }, { "U1.0512", 511 }, { "U1.0768", 767 },
                                     { "U1.1024", 1023 } };
constexpr JumpRow twoBankJumps[] = { { "U1.0001", 0 },    { "U1.0256", 255 },  { "U1.0512", 511 },
                                     { "U1.0768", 767 },  { "U2.0001", 1024 }, { "U2.0256", 1279 },
                                     { "U2.0512", 1535 }, { "U2.0768", 1791 }, { "U2.1024", 2047 } };
}

//==============================================================================
// Rows.

int TarqonManageDialog::fillPresetRows()
{
    PresetState state;
    juce::StringArray names;
    if (deviceManager != nullptr)
    {
        deviceManager->getCurrentPresetState (state);
        deviceManager->getPresetNames (names, true);
    }

    // A cache that does not match the unit's capacity is read again; the
    // rows still show what it holds.
    // Once per opening: a unit that keeps reporting another count, or keeps
    // some names back, has its list shown as it is, the slots it did not
    // name marked unread (never empty: a paste there would overwrite a
    // preset nobody has seen).
    const auto capacity = presetCountForModel (unitIdentity, &unitInfo);
    if (! Tier3DeviceManager::isCompletePresetNameList (names, (int) capacity) && listener != nullptr
        && ! namesRefreshedForTab[presetsTab])
        requestNameRefresh();
    else
        while ((uint32_t) names.size() < capacity)
            names.add (Tier3DeviceManager::unreadPresetName);

    clearItemLists (false);
    auto& list = itemLists[presetsTab];
    list.unreadSlots.clearQuick();
    const int start = settings != nullptr ? (int) (uint16_t) settings->presetNumberOffset : 0;
    juce::StringArray labels;
    buildNumberedNameList (start, names.size(), {}, " ", labels);
    for (int i = 0; i < names.size(); ++i)
    {
        auto row = makeRow (labels[i], names[i], i);
        if (row->name == Tier3DeviceManager::unreadPresetName)
            list.unreadSlots.add (i);
        if (settings != nullptr)
        {
            const auto tag = settings->colourAssignments.findIdByName (presetColourKind, row->name);
            row->numberBox = tag != 0;
            row->numberBoxColour = juce::Colour ((juce::uint32) tag);
        }
        list.rows.add (row.release());
    }
    list.jumpEntries.clearQuick();
    return state.getPresetNumber();
}

int TarqonManageDialog::fillCabRows()
{
    clearItemLists (false);
    auto& list = *currentList;
    list.jumpEntries.clearQuick();
    if (deviceManager == nullptr)
        return -1;

    const bool plenara = currentTab == plenaraTab;
    juce::Array<int32_t> banks;
    deviceManager->listUserCabBanks (! plenara, plenara, false, banks);

    int position = 1;
    for (auto bank : banks)
    {
        juce::StringArray names;
        juce::Array<int32_t> values, ids;
        deviceManager->listCabBank (bank, names, values, ids);

        juce::String prefix;
        if (plenara)
            prefix = banks.size() == 1 ? juce::String ("UPN.") : "UPN" + juce::String (position) + ".";
        else
            prefix = "U" + juce::String (position) + ".";

        juce::StringArray labels;
        buildNumberedNameList (1, names.size(), prefix, "  ", labels);
        for (int i = 0; i < names.size(); ++i)
        {
            auto row = makeRow (labels[i], names[i], bank * slotIdsPerBank + i);
            if (settings != nullptr)
            {
                const auto tag = settings->colourAssignments.findIdByName (cabColourKind, row->name);
                row->numberBox = tag != 0;
                row->numberBoxColour = juce::Colour ((juce::uint32) tag);
            }
            if (! plenara && deviceManager->hasCabKinds() && row->name != emptyName)
            {
                const auto kind = i < values.size() ? deviceManager->normalizeCabKind (values[i]) : 255;
                lookUpCabBadge (kind == 255 ? -1 : kind, row->badge);
            }
            list.rows.add (row.release());
        }
        ++position;
    }

    if (! plenara)
    {
        const bool twoBanks = banks.size() != 1;
        if (twoBanks)
            for (const auto& jump : twoBankJumps)
                list.jumpEntries.add ({ jump.name, jump.slot });
        else
            for (const auto& jump : oneBankJumps)
                list.jumpEntries.add ({ jump.name, jump.slot });
    }
    return -1;
}

int TarqonManageDialog::fillNamRows()
{
    juce::Array<NamModelInfo> records;
    // The slots past the end of a list the unit cut short were not read.
    int reported = 0;
    if (auto* nam = dynamic_cast<QVL_NAM::NamDevice*> (deviceManager))
    {
        nam->getNamModelList (records);
        reported = records.size();
        if (records.size() != nam->getNamModelSlotCount() && listener != nullptr && ! namesRefreshedForTab[namTab])
        {
            namesRequested = true;
            namesRefreshedForTab[namTab] = true;
            listener->unitMemoryChanged (4);
        }
        else
        {
            // The slots the unit did not report are marked unread, as the
            // preset list's are (never empty: a paste there would overwrite
            // a model nobody has seen).
            while (records.size() < nam->getNamModelSlotCount())
                records.add (makeEmptyNamModelInfo());
        }
    }

    clearItemLists (false);
    auto& list = itemLists[namTab];
    list.unreadSlots.clearQuick();
    juce::StringArray labels;
    buildNumberedNameList (1, records.size(), {}, " ", labels);
    for (int i = 0; i < records.size(); ++i)
    {
        auto name = getNamModelName (records.getReference (i)).trim();
        if (i >= reported)
            name = Tier3DeviceManager::unreadPresetName;
        else if (name.isEmpty())
            name = emptyName;
        auto row = makeRow (labels[i], name, i);
        // A slot past the end of the list, or one the unit refused to name
        // (the name list marks it unknown), was not read.
        if (i >= reported || name == Tier3DeviceManager::unknownNamModelName)
            list.unreadSlots.add (i);
        // The gear columns from the unit's information on the model.
        const bool named = name != emptyName && i < reported;
        row->columns.resize (2);
        buildNamColumns (named ? getNamText (records.getReference (i).gearType) : juce::String(), named,
                         row->columns[0], row->columns[1]);
        if (settings != nullptr)
        {
            const auto tag = settings->colourAssignments.findIdByName (namColourKind, row->name);
            row->numberBox = tag != 0;
            row->numberBoxColour = juce::Colour ((juce::uint32) tag);
        }
        list.rows.add (row.release());
    }
    list.jumpEntries.clearQuick();
    return -1;
}

//==============================================================================
// What a cell shows.

ScrollableListCell* TarqonManageDialog::cellOf (int slot) const
{
    return memoryList != nullptr ? memoryList->getCell (slot) : nullptr;
}

void TarqonManageDialog::applyNameColours (ScrollableListCell* cell)
{
    if (cell == nullptr)
        return;
    const auto& v = skinValues;
    if (cell->getItemRecord().name.trim() == emptyName)
    {
        cell->setTextColour (v.emptyNameColour);
        cell->setAlternateTextColour (v.emptyNameColour);
        cell->setSelectedTextColour (v.emptyNameColour);
    }
    else
    {
        cell->setTextColour (v.namesColour);
        cell->setAlternateTextColour (v.namesColour);
        cell->setSelectedTextColour (v.namesColourSelected.isTransparent() ? v.namesColour : v.namesColourSelected);
    }
}

void TarqonManageDialog::setSlotStatus (ScrollableListCell* cell, int status)
{
    if (cell == nullptr)
        return;
    const auto& v = skinValues;
    const auto colour = status == pending ? v.pendingColour : status == saved ? v.savedColour : v.numbersColour;
    cell->setNumberColour (colour);
    cell->setNumberSelectedColour (colour);

    const juce::Drawable* glyph = status == pending ? pendingGlyph.get() : status == saved ? savedGlyph.get() : nullptr;
    if (statusGlyphsEnabled && glyph != nullptr)
        cell->setIcon (glyph, v.columnWidthSpacer, (int) glyph->getDrawableBounds().getWidth());

    const bool visible = status == pending || (status == saved && statusGlyphsEnabled);
    cell->setShowIcon (visible);
    applyNameColours (cell);
    updateCellDetails (cell);
}

bool TarqonManageDialog::lookUpCabBadge (int kind, SlcItemTag& badge) const
{
    badge = {};
    auto* services = ServiceRegistry::getInstance();
    auto* controls = services != nullptr ? services->getControlManager() : nullptr;
    if (kind < 0 || controls == nullptr)
        return false;

    CabKindBadge found;
    if (! controls->getCabKindBadge (kind, found))
        return false;
    badge.shown = true;
    badge.text = found.letter;
    badge.colour = found.colour.getARGB();
    badge.extraText = found.text;
    badge.extraIndex = kind;
    return true;
}

void TarqonManageDialog::updateCellBadge (ScrollableListCell* cell, int slot)
{
    if (cell == nullptr)
        return;
    cell->clearItalic();
    if (currentTab != cabsTab || currentList == nullptr)
        return;

    SlcItemTag badge;
    const auto name = cell->getItemRecord().name;
    if (name != emptyName && name != "EMPTY")
    {
        auto kind = currentList->getCabKind (slot);
        if (kind < 0 && currentList->hasData (slot))
        {
            kind = currentList->isHyvonaCab (slot) ? 1 : 0;
            currentList->setCabKind (slot, kind);
        }
        lookUpCabBadge (kind, badge);
    }
    cell->setBadge (badge);
    cell->repaint();
}

//==============================================================================
// Search and jump.

void TarqonManageDialog::searchSlots (const juce::String& text)
{
    searchMatches.clearQuick();
    searchPosition = -1;

    const bool alsoNumbers = settings != nullptr && settings->searchNumberAndName;
    ScrollableListCell* firstMatch = nullptr;
    const int slotCount = currentList != nullptr ? currentList->getSlotCount() : 0;
    for (int i = 0; i < slotCount; ++i)
    {
        auto* cell = cellOf (i);
        if (cell == nullptr)
            continue;

        const auto& record = cell->getItemRecord();
        bool match = false;
        if (text.isNotEmpty())
        {
            match = (alsoNumbers && record.number.containsIgnoreCase (text)) || record.name.containsIgnoreCase (text)
                 || (currentTab == namTab && ! record.columns.empty() && record.columns.front().text.containsIgnoreCase (text));
        }

        if (match)
        {
            cell->setTextColour (skinValues.nameSearchMatchColour);
            cell->setAlternateTextColour (skinValues.nameSearchMatchColour);
            cell->setSelectedTextColour (skinValues.nameSearchMatchColour);
            searchMatches.add (i);
            if (firstMatch == nullptr)
                firstMatch = cell;
        }
        else
        {
            applyNameColours (cell);
        }
        cell->setBold (match);
    }

    const auto fieldText = searchField != nullptr ? searchField->getDisplayText() : juce::String();
    showSearchStatus (fieldText.isNotEmpty(), searchMatches.size());

    if (firstMatch != nullptr && memoryList != nullptr)
        memoryList->scrollToShowCell (firstMatch);
}

void TarqonManageDialog::clearSearch()
{
    if (searchField != nullptr)
    {
        searchField->setDisplayText ({});
        searchField->setEnteredText ({});
    }
    updateSearchClearButton (false);
    searchSlots ({});
}

void TarqonManageDialog::jumpToSlot (int index)
{
    if (memoryList == nullptr)
        return;

    const int n = memoryList->getNumCellsWithText();
    int target = -1;
    juce::String message;
    if (index == -1)
    {
        target = memoryList->getCurrentItemIndex();
        message = jumpOutOfViewMessage;
    }
    else
    {
        target = index < n ? index : n - 1;
    }

    auto* cell = target >= 0 ? memoryList->getCell (target) : nullptr;
    if (cell != nullptr && cell->hasText())
    {
        memoryList->selectCell (target, true, true, false);
        memoryList->scrollToShowCell (cell);
    }
    else if (message.isNotEmpty())
    {
        UserPrompts::get().showMessage (UserPrompts::Icon::none, messageTitle, message);
    }
}

//==============================================================================
// Panes.

juce::Rectangle<int> TarqonManageDialog::getBrowserBounds() const
{
    return { listRect.getX() + skinValues.browserXOffset, listRect.getY() + skinValues.browserYOffset, 0,
             listRect.getHeight() - 2 * skinValues.browserYOffset };
}

void TarqonManageDialog::layoutPanes()
{
    if (splitter == nullptr)
        return;

    const auto l = listRect;
    const auto s = splitter->getBounds();
    if (memoryList != nullptr)
        memoryList->setBounds (s.getRight(), l.getY(), l.getRight() - s.getRight(), l.getHeight());
    if (browser != nullptr)
        browser->setBounds (l.getX() + skinValues.browserXOffset, l.getY() + skinValues.browserYOffset,
                            juce::jmax (0, s.getX() - l.getX() - 2 * skinValues.browserXOffset),
                            l.getHeight() - 2 * skinValues.browserYOffset);
}

bool TarqonManageDialog::isBrowserShown() const
{
    return browser != nullptr && browser->getWidth() > 0;
}

//==============================================================================
// Empty slots.

bool TarqonManageDialog::isCabSlotEmpty (int slot) const
{
    if ((currentTab != cabsTab && currentTab != plenaraTab) || currentList == nullptr || slot < 0
        || slot >= currentList->getSlotCount())
        return false;

    if (auto* cell = cellOf (slot); cell != nullptr && cell->getItemRecord().name == emptyName)
        return true;

    auto* item = currentList->getItem (slot);
    if (item == nullptr)
        return false;
    if ((item->flags & ManagedItem::flagCleared) != 0)
        return true;

    juce::MemoryBlock decoded;
    if (item->data.getSize() > 0 && decodeSysExDump (item->data, decoded))
    {
        const auto* bytes = static_cast<const uint8_t*> (decoded.getData());
        if (decoded.getSize() >= 2 && bytes[0] == 0xff && bytes[1] == 0xff)
            return true;
        juce::String name;
        if (readIrName (decoded, name) && name == emptyName)
            return true;
    }
    return false;
}

bool TarqonManageDialog::isNamSlotEmpty (int slot) const
{
    if (currentTab != namTab || currentList == nullptr || slot < 0 || slot >= currentList->getSlotCount())
        return false;

    if (auto* cell = cellOf (slot); cell != nullptr && cell->getItemRecord().name == emptyName)
        return true;

    auto* item = currentList->getItem (slot);
    if (item == nullptr)
        return false;

    auto record = std::make_unique<NamModelRecord>();
    if (item->data.getSize() > 0 && readNamSysEx (item->data, *record, nullptr, nullptr))
        return record->valid == 0 || getNamText (record->info.name).trim().isEmpty();
    return (item->flags & ManagedItem::flagCleared) != 0;
}

int TarqonManageDialog::countEmptySelectedCabSlots() const
{
    if (memoryList == nullptr)
        return 0;
    juce::Array<ScrollableListCell*> cells;
    memoryList->getSelectedCells (cells);
    int count = 0;
    for (auto* cell : cells)
        if (isCabSlotEmpty (memoryList->getCellIndex (cell)))
            ++count;
    return count;
}

int TarqonManageDialog::countEmptySelectedNamSlots() const
{
    if (memoryList == nullptr)
        return 0;
    juce::Array<ScrollableListCell*> cells;
    memoryList->getSelectedCells (cells);
    int count = 0;
    for (auto* cell : cells)
        if (isNamSlotEmpty (memoryList->getCellIndex (cell)))
            ++count;
    return count;
}

//==============================================================================
void TarqonManageDialog::revertToSaved (bool all, bool ask)
{
    if (currentList == nullptr || memoryList == nullptr)
        return;

    juce::Array<int> targets;
    if (all)
    {
        if (! hasUnsavedChanges())
            return;
        const int askedTab = currentTab;
        // Answered for the unit the manager was opened on (its tab is checked after).
        const PromptPlace bound (applicationDeviceManager(), BoundPrompt::managerRevertQuestion, PlaceWidth::connection);
        if (ask && (! UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, title, textOfKey (69)) || ! stillOpenOn (BoundPrompt::managerRevertQuestion, askedTab)))
            return;
        for (int i = 0; i < memoryList->getNumCells(); ++i)
            targets.add (i);
    }
    else
    {
        juce::Array<ScrollableListCell*> cells;
        memoryList->getSelectedCells (cells);
        for (auto* cell : cells)
            targets.add (memoryList->getCellIndex (cell));
    }

    for (auto slot : targets)
    {
        auto* cell = cellOf (slot);
        auto* item = currentList->getItem (slot);
        if (cell == nullptr || item == nullptr)
            continue;
        currentList->syncItemFromRow (slot);
        cell->setTexts (cell->getItemRecord().number, item->name);
        cell->setNumberBox (item->colourTagSet, juce::Colour ((juce::uint32) item->colourTag));
        cell->repaint();
        updateCellBadge (cell, slot);
        setSlotStatus (cell, unchanged);
    }
}
