#include "library/BrowserListComponent.h"

#include "base/CaseFoldedSearch.h"
#include "base/GlobalConfiguration.h"
#include "base/NaturalSortKey.h"
#include "base/ServiceRegistry.h"
#include "base/SharedUtilities.h"
#include "base/SkinValueParsers.h"
#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "controls/UnitPlace.h"
#include "library/BrowserChooserDlg.h"
#include "library/BrowserWorkerThread.h"
#include "irnam/nam/NamModelConverter.h"
#include "irnam/nam/NamModelRecord.h"
#include "irnam/nam/NamSysExMessages.h"
#include "platform/Launcher.h"
#include "widgets/ExportFile.h"
#include "platform/UserPrompts.h"
#include "skin/SkinManager.h"
#include "widgets/LedReadoutCheckBoxFactories.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/ScrollableListCell.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/SkinButtonFactories.h"
#include "widgets/TarqonReadout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace browserlist
{
// Search-field events of the readout's binding.
constexpr int searchEditingBegan = 1;
constexpr int searchTextChanged = 10;

// The favourite star: five points, the first straight up, in an 11 x 11 box.
std::unique_ptr<juce::Drawable> makeStar (juce::Colour colour)
{
    juce::Path star;
    star.addStar ({ 5.5f, 5.5f }, 5, 2.4f, 5.5f, 0.0f);
    auto drawable = std::make_unique<juce::DrawablePath>();
    drawable->setPath (star);
    drawable->setFill (colour);
    return drawable;
}

// A row's number: zero-padded to the digit count, two spaces after it, made
// in one piece (this runs for every row at every keystroke of a search).
juce::String numberText (int number, int digits)
{
    if (number < 0)
        return juce::String (number).paddedLeft ('0', digits) + "  ";
    char text[48];
    const auto length = std::snprintf (text, sizeof (text), "%0*d  ", juce::jlimit (1, 32, digits), number);
    return juce::String (juce::CharPointer_ASCII (text), (size_t) juce::jmax (0, length));
}

// A list's items sorted with a comparator of the folder scan.
void sortList (juce::OwnedArray<BROWSER_DATA>& list, int32_t (*compare) (const BROWSER_DATA*, const BROWSER_DATA*),
               bool stable)
{
    auto* begin = list.begin();
    auto* end = list.end();
    const auto less = [compare] (const BROWSER_DATA* a, const BROWSER_DATA* b) { return compare (a, b) < 0; };
    if (stable)
        std::stable_sort (begin, end, less);
    else
        std::sort (begin, end, less);
}

// A list sorted by name in natural order, as sortList with compareByName (or
// compareByDisplayName) sorts it: each name is decoded once into a key, and
// the same sort runs over the keys in the list's order, so that even items
// of equal names end in the same order.
void sortListByName (juce::OwnedArray<BROWSER_DATA>& list, bool displayNames, bool stable)
{
    struct Entry
    {
        NaturalSortKey key;
        BROWSER_DATA* item;
    };
    std::vector<Entry> entries;
    entries.reserve ((size_t) list.size());
    for (auto* item : list)
        entries.push_back ({ NaturalSortKey (displayNames ? BrowserWorkerThread::getDisplayName (*item) : item->name), item });

    const auto less = [] (const Entry& a, const Entry& b) { return NaturalSortKey::compare (a.key, b.key) < 0; };
    if (stable)
        std::stable_sort (entries.begin(), entries.end(), less);
    else
        std::sort (entries.begin(), entries.end(), less);

    auto* slot = list.begin();
    for (const auto& entry : entries)
        *slot++ = entry.item;
}
}

//==============================================================================
juce::String BrowserListComponent::printableAscii()
{
    juce::String characters;
    for (juce::juce_wchar c = 32; c <= 126; ++c)
        characters += juce::String::charToString (c);
    return characters;
}

BrowserListComponent::BrowserListComponent (TextStore* textStore, GlobalConfiguration* settingsStore,
                                            SkinManager* skin)
    : texts (textStore), settings (settingsStore), skinManager (skin)
{
    setName ("BrowserListComponent");
    setWantsKeyboardFocus (false);
    BrowserListComponent::readSkin (skin);
}

BrowserListComponent::~BrowserListComponent()
{
    if (listControl != nullptr)
        listControl->removeChangeListener (this);
    for (auto& list : lists)
        list.clear();
}

juce::String BrowserListComponent::textOfKey (int key) const
{
    juce::String text;
    if (texts != nullptr)
        texts->getText (key, text);
    return text;
}

void BrowserListComponent::showWarning (const juce::String& text) const
{
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, messageTitle, text, {});
}

bool BrowserListComponent::isShiftHeld() const
{
    return juce::ModifierKeys::currentModifiers.isShiftDown();
}

//==============================================================================
// Skin

void BrowserListComponent::readSkin (SkinManager* skin)
{
    auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    auto* section = root != nullptr ? root->getChildByName ("BrowserList") : nullptr;
    if (section == nullptr)
        return;
    skinManager = skin;

    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "backgroundFill")
        {
            readSkinColourIfSet (*widget, "color", backgroundColour);
        }
        else if (name == "searchBackground")
        {
            readSkinColourIfSet (*widget, "color", searchStripColour);
            searchStripHeight = getSkinInt (*widget, "height", 0);
        }
        else if (name == "searchClear")
        {
            if (searchClearButton != nullptr)
                removeChildComponent (searchClearButton.get());
            searchClearButton = createDrawableButtonFromSkin (skin, widget, name, this, false);
            if (searchClearButton != nullptr)
            {
                searchClearButton->setAlwaysOnTop (true);
                addAndMakeVisible (*searchClearButton);
            }
        }
        else if (name == "searchField")
        {
            if (searchField != nullptr)
                removeChildComponent (searchField.get());
            searchField = createReadoutFromSkin (skin, widget, name, this);
            if (searchField != nullptr)
            {
                searchField->setInputRestrictions (searchMaxLength, printableAscii());
                searchField->readEditorColours (*widget);
                // The search text filters the list: nothing of a unit.
                searchField->setChoicePlaceOwner (&choiceplace::unitFreeOwner());
                addAndMakeVisible (*searchField);
            }
        }
        else if (name == "list")
        {
            createListControl (*widget);
        }
    }

    if (searchClearButton != nullptr)
        searchClearButton->toFront (false);
    updateSearchClearButton (false);
}

void BrowserListComponent::createListControl (const juce::XmlElement& e)
{
    if (listControl != nullptr)
    {
        listControl->removeChangeListener (this);
        removeChildComponent (listControl.get());
    }

    const auto area = parseSkinRectangleInt (e.getStringAttribute ("viewportRect"));
    listControl = std::make_unique<QvlScrollableListCtrl> (area.getX(), area.getY(), area.getWidth(), area.getHeight());
    listControl->setName ("BrowserListCtrl");

    listControl->setBaseCellSize (getSkinInt (e, "cellWidth"), getSkinInt (e, "cellHeight"));
    const auto columnSpacer = juce::jmax (0, getSkinInt (e, "columnWidthSpacer"));
    listControl->setCellFillGeometry (0, 0.0f, columnSpacer);
    listControl->setStandardScrollBarThickness();
    if (e.getBoolAttribute ("fullWidthCells", false))
    {
        listControl->setLayoutMode (QvlScrollableListCtrl::layoutFixedColumns, 1);
        listControl->setStretchToWidth (true);
    }
    else
    {
        listControl->setLayoutMode (QvlScrollableListCtrl::layoutFlowByHeight, 1);
    }

    // Fonts: a typeface the skin does not name keeps the default font.
    juce::Font numberFont, nameFont, boldFont, italicFont, boldItalicFont;
    const bool hasNumberFont = skinManager != nullptr && readSkinFont (*skinManager, e, "fontNumber", numberFont);
    const bool hasNameFont = skinManager != nullptr && readSkinFont (*skinManager, e, "fontPresetName", nameFont);
    const bool hasBoldFont = skinManager != nullptr && readSkinFont (*skinManager, e, "fontBold", boldFont);
    const bool hasItalicFont = skinManager != nullptr && readSkinFont (*skinManager, e, "fontItalic", italicFont);
    const bool hasBoldItalicFont = skinManager != nullptr
                                   && readSkinFont (*skinManager, e, "fontItalicBold", boldItalicFont);
    const auto numbersSize = getSkinFloat (e, "numbersFontSize");
    const auto namesSize = getSkinFloat (e, "namesFontSize");

    juce::Colour hover { 0xff0000ff }, selection { 0xff0000ff }, overlapping { 0xff0000ff };
    juce::Colour names { 0xff000000 }, numbers { 0xff808080 };
    readSkinColourIfSet (e, "mouseOverColor", hover);
    readSkinColourIfSet (e, "selectionColor", selection);
    readSkinColourIfSet (e, "overlappingColor", overlapping);
    readSkinColourIfSet (e, "namesColor", names);
    readSkinColourIfSet (e, "numbersColor", numbers);

    listControl->setCellPrimaryFont (hasNumberFont ? &numberFont : nullptr, numbersSize, numbers);
    listControl->setCellSecondaryFont (hasNumberFont ? &numberFont : nullptr, numbersSize, numbers);
    listControl->setCellFontVariants (hasNameFont ? &nameFont : nullptr, hasBoldFont ? &boldFont : nullptr,
                                      hasItalicFont ? &italicFont : nullptr,
                                      hasBoldItalicFont ? &boldItalicFont : nullptr, namesSize, names, {});
    listControl->setCellBackgroundColours (hover, selection, overlapping);

    // The favourite icon: the star when the skin gives its colour, else the image.
    favouriteIcon.reset();
    favouriteIconIsStar = false;
    juce::Colour likeColour;
    if (readSkinColourIfSet (e, "likeColor", likeColour))
    {
        favouriteIcon = browserlist::makeStar (likeColour);
        favouriteIconIsStar = true;
        listControl->setCellIcon (favouriteIcon.get());
    }
    else if (e.getStringAttribute ("imageLike").isNotEmpty() && skinManager != nullptr)
    {
        const auto image = skinManager->getImage (SkinManager::hashName (e.getStringAttribute ("imageLike")));
        auto drawable = std::make_unique<juce::DrawableImage>();
        drawable->setImage (image);
        favouriteIcon = std::move (drawable);
        listControl->setCellIconImage (image);
    }
    // The icon sits in the cells' leading area, where a click toggles the mark.
    listControl->setLeadingWidth (favouriteIcon != nullptr ? juce::roundToInt (favouriteIcon->getWidth()) + 10 : 4);

    listControl->setCellDragDescription (cellDragDescription);
    listControl->setAcceptedDragDescriptions ({ memoryCellDragDescription });
    listControl->setMultipleSelection (true);
    // Display options: the favourite icon reports its clicks and the arrow
    // keys report the selection (auto-audition follows them); the list has
    // no current item to underline.
    listControl->setIconClickEvents (true);
    listControl->setNotifyOnKeyNavigation (true);
    listControl->setUnderlineCurrentItem (false);
    listControl->setBoldCurrentItem (false);
    listControl->addChangeListener (this);
    addAndMakeVisible (*listControl);
    applyEmptyListText();
}

void BrowserListComponent::setEmptyListText (const juce::String& text, const juce::Font& font, juce::Colour colour,
                                             juce::Justification justification, juce::Rectangle<int> area)
{
    emptyText = text;
    emptyFont = font;
    emptyColour = colour;
    emptyJustification = justification;
    emptyArea = area;
}

void BrowserListComponent::applyEmptyListText()
{
    if (listControl != nullptr)
        listControl->setEmptyMessage (emptyText, emptyFont, emptyColour, emptyJustification, emptyArea);
}

//==============================================================================
// Painting and layout

void BrowserListComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (searchStripColour);
    g.fillRect (0, 0, getWidth(), searchStripHeight);
}

void BrowserListComponent::resized()
{
    if (listControl != nullptr)
    {
        const auto b = listControl->getBounds();
        listControl->setBounds (b.getX(), b.getY(), getWidth(), b.getHeight());
    }
}

void BrowserListComponent::applyScale (bool applyTransform)
{
    if (referenceBounds.isEmpty())
        referenceBounds = getBounds();
    applyStandardScale (*this, applyTransform);

    for (auto* child : { static_cast<juce::Component*> (searchField.get()),
                         static_cast<juce::Component*> (searchClearButton.get()),
                         static_cast<juce::Component*> (listControl.get()) })
        if (auto* resizable = dynamic_cast<QVLResizableComponent*> (child))
            resizable->setScaleFactor (scaleFactor, false);
}

//==============================================================================
// Items

void BrowserListComponent::setListKind (int32_t kind)
{
    listKind = kind;
}

juce::OwnedArray<BROWSER_DATA>* BrowserListComponent::currentList() const
{
    if (listKind < 0 || listKind >= numListKinds)
        return nullptr;
    return const_cast<juce::OwnedArray<BROWSER_DATA>*> (&lists[listKind]);
}

BROWSER_DATA* BrowserListComponent::getItem (int32_t id) const
{
    if (auto* list = currentList())
        for (auto* item : *list)
            if (item->id == id)
                return item;
    return nullptr;
}

int BrowserListComponent::indexOfId (int32_t id) const
{
    if (auto* list = currentList())
        for (int i = 0; i < list->size(); ++i)
            if (list->getUnchecked (i)->id == id)
                return i;
    return -1;
}

int BrowserListComponent::getNumItems() const
{
    auto* list = currentList();
    return list != nullptr ? list->size() : 0;
}

BROWSER_DATA* BrowserListComponent::getItemAt (int index) const
{
    auto* list = currentList();
    return list != nullptr ? (*list)[index] : nullptr;
}

void BrowserListComponent::getSelectedItems (juce::Array<BROWSER_DATA*>& out) const
{
    if (listControl == nullptr)
        return;
    juce::Array<ScrollableListCell*> cells;
    listControl->getSelectedCells (cells);
    for (auto* cell : cells)
        if (cell->hasText())
            if (auto* item = getItem (cell->getItemId()))
                out.add (item);
}

bool BrowserListComponent::getFirstSelectedItemId (int32_t& id) const
{
    if (listControl == nullptr)
        return false;
    juce::Array<ScrollableListCell*> cells;
    listControl->getSelectedCells (cells);
    for (auto* cell : cells)
        if (cell->hasText())
        {
            id = cell->getItemId();
            return true;
        }
    return false;
}

int BrowserListComponent::getNumRows (bool selectedOnly) const
{
    if (listControl == nullptr)
        return 0;
    return selectedOnly ? listControl->getNumSelectedCells() : listControl->getNumCellsWithText();
}

juce::String BrowserListComponent::getItemText (const BROWSER_DATA& item) const
{
    if (listKind == namList)
        return BrowserWorkerThread::getDisplayName (item);
    return item.name;
}

juce::String BrowserListComponent::getNamGearType (BROWSER_DATA& item, bool& valid) const
{
    if (item.namGearTypeRead == 0)
    {
        item.namGearTypeRead = 1;
        item.namGearTypeValid = 0;
        item.namGearType.clear();

        auto record = std::make_unique<NamModelRecord>();
        bool found = false;
        if (item.kind == BROWSER_DATA::namFile && item.data.getSize() >= sizeof (NamModelRecord))
        {
            std::memcpy (static_cast<void*> (record.get()), item.data.getData(), sizeof (NamModelRecord));
            found = true;
        }
        else if (item.kind == BROWSER_DATA::namSysEx)
        {
            found = readNamSysEx (item.data, *record, nullptr, nullptr) && record->valid != 0;
        }

        if (found)
        {
            item.namGearType = getNamText (record->info.gearType);
            item.namGearTypeValid = 1;
        }
    }
    valid = item.namGearTypeValid != 0;
    return item.namGearType;
}

bool BrowserListComponent::deleteItem (int32_t id)
{
    auto* list = currentList();
    const auto index = indexOfId (id);
    if (list == nullptr || index < 0)
        return false;
    list->remove (index);
    return true;
}

void BrowserListComponent::clearItems()
{
    if (auto* list = currentList())
        list->clear();
}

void BrowserListComponent::takeScanResults()
{
    if (chooser == nullptr)
        return;
    if (settings != nullptr)
        settings->browserRecurseDirectories = chooser->isRecursive();
    if (! chooser->isAppend())
        clearItems();

    juce::OwnedArray<BROWSER_DATA> found;
    chooser->takeResults (found);
    appendItems (found);
    clearSearch (true);
}

void BrowserListComponent::appendItems (juce::OwnedArray<BROWSER_DATA>& items)
{
    auto* list = currentList();
    if (list == nullptr)
    {
        items.clear();
        return;
    }
    list->ensureStorageAllocated (list->size() + items.size());
    for (auto* item : items)
        list->add (item);
    items.clear (false);
}

//==============================================================================
// Views

juce::String BrowserListComponent::getSearchText() const
{
    return searchField != nullptr ? searchField->getDisplayText() : juce::String();
}

void BrowserListComponent::applyFilter (const juce::String& searchText)
{
    auto* list = currentList();
    if (list == nullptr || listControl == nullptr)
        return;

    // One pass numbers the items and decides what shows; the search text is
    // folded to upper case once for the whole pass.
    const CaseFoldedSearch search (searchText);
    int largest = 0;
    bool anyVisible = false;
    for (int i = 0; i < list->size(); ++i)
    {
        auto& item = *list->getUnchecked (i);
        item.number = i + (listKind == presetList ? numberBase : 1);

        bool matches = search.isEmpty() || search.foundIn (listKind == namList ? getItemText (item) : item.name);
        if (! matches && listKind == namList)
        {
            bool valid = false;
            matches = search.foundIn (getNamGearType (item, valid));
        }

        item.visible = (matches && (filterMode != showFavourites || item.favorite != 0)) ? 1 : 0;
        if (item.visible != 0)
        {
            largest = anyVisible ? juce::jmax (largest, item.number) : item.number;
            anyVisible = true;
        }
    }

    // The numbers are as wide as the largest visible one (one digit at least).
    const auto digits = juce::jmax (1, juce::String (largest).length());

    std::vector<SLC_ITEM> rows;
    rows.reserve ((size_t) list->size());
    int highlightedId = 0;
    bool hasHighlight = false;
    for (auto* item : *list)
    {
        if (item->visible == 0)
            continue;

        rows.emplace_back();
        auto& row = rows.back();
        row.number = browserlist::numberText (item->number, digits);
        row.numberJustification = 33;
        row.name = getItemText (*item);
        row.nameJustification = 33;
        row.tooltip = item->path;
        row.id = item->id;
        row.showIcon = item->favorite != 0;
        // Always the plain drag, whatever keys are held, with drops between rows.
        row.allowMoveDrag = false;
        row.allowShiftDrag = false;
        row.allowCtrlDrag = true;
        row.dropZones = true;
        if (rowDecorator)
            rowDecorator (*item, row);

        if (item->highlighted != 0)
        {
            highlightedId = item->id;
            hasHighlight = true;
        }
    }

    listControl->setItemList (std::move (rows));

    if (hasHighlight)
        listControl->selectItemById (highlightedId, true);
}

void BrowserListComponent::rebuildRows (bool keepViewPosition)
{
    if (listControl == nullptr)
        return;
    const auto position = listControl->getViewPosition();
    applyFilter (getSearchText());
    if (keepViewPosition)
        listControl->setViewPosition (position);
}

void BrowserListComponent::setFilterMode (int mode)
{
    filterMode = mode;
    applyFilter (getSearchText());
}

void BrowserListComponent::sortItems (int key)
{
    auto* list = currentList();
    if (list == nullptr)
        return;

    if (list->size() >= 2)
    {
        switch (key)
        {
            case sortByName:
                if (listKind == namList)
                    browserlist::sortListByName (*list, true, true);
                else
                    browserlist::sortListByName (*list, false, false);
                break;
            case sortByOrderFound:
                browserlist::sortList (*list, &BrowserWorkerThread::compareById, false);
                break;
            case sortByModificationTime:
                browserlist::sortList (*list, &BrowserWorkerThread::compareByModificationTime, true);
                break;
            case sortByFileName:
                browserlist::sortList (*list, &BrowserWorkerThread::compareByFileName, true);
                break;
            default:
                break;
        }
    }
    applyFilter (getSearchText());
}

void BrowserListComponent::clearSearch (bool refilter)
{
    if (searchField != nullptr)
    {
        searchField->setDisplayText ({});
        searchField->setEnteredText ({});
    }
    updateSearchClearButton (false);
    if (refilter)
        applyFilter ({});
}

void BrowserListComponent::updateSearchClearButton (bool hide)
{
    if (searchClearButton == nullptr)
        return;
    if (hide)
        searchClearButton->setVisible (false);
    else
        searchClearButton->setVisible (! hideClearWhenEmpty || getSearchText().isNotEmpty());
}

void BrowserListComponent::clearHighlights()
{
    if (listControl != nullptr)
        listControl->clearCellHighlights();
    if (auto* list = currentList())
        for (auto* item : *list)
            item->highlighted = 0;
}

void BrowserListComponent::markSelectedAsFavorite (int change)
{
    if (listControl == nullptr)
        return;

    juce::Array<ScrollableListCell*> cells;
    listControl->getSelectedCells (cells);
    for (auto* cell : cells)
    {
        auto* item = cell->hasText() ? getItem (cell->getItemId()) : nullptr;
        if (item == nullptr)
            continue;
        const uint8_t mark = change == unmarkFavourite ? 0 : (change == markFavourite ? 1 : (item->favorite != 0 ? 0 : 1));
        if (mark != item->favorite)
        {
            item->favorite = mark;
            cell->setShowIcon (mark != 0);
        }
    }

    if (filterMode == showFavourites)
        rebuildRows (true);
}

void BrowserListComponent::clearFavorites()
{
    if (listControl == nullptr)
        return;

    for (int i = 0; i < listControl->getNumCells(); ++i)
    {
        const auto* row = listControl->getItemAt (i);
        if (row == nullptr || ! row->hasText())
            continue;
        if (auto* item = getItem (row->id))
        {
            item->favorite = 0;
            listControl->setCellShowIcon (i, false);
        }
    }

    if (filterMode == showFavourites)
        setFilterMode (showAll);
}

void BrowserListComponent::removeSelected()
{
    if (listControl == nullptr)
        return;

    juce::Array<ScrollableListCell*> cells;
    listControl->getSelectedCells (cells);
    for (int i = cells.size(); --i >= 0;)
        if (cells.getUnchecked (i)->hasText())
            deleteItem (cells.getUnchecked (i)->getItemId());

    rebuildRows (true);
}

//==============================================================================
// Row moves and drops

void BrowserListComponent::moveRows()
{
    auto* list = currentList();
    if (list == nullptr || listControl == nullptr)
        return;

    juce::Array<int> draggedRows;
    int targetRow = -1;
    if (! listControl->getInternalDrop (draggedRows, targetRow))
        return;

    const auto zone = listControl->getDropZone();
    const auto* targetRowItem = listControl->getItemAt (targetRow);
    if (zone == 0 || targetRowItem == nullptr || ! targetRowItem->hasText())
        return;

    // Rows name their items by id: positions in the list differ from row
    // positions while the search or the favourites mode hides items.
    const auto targetId = targetRowItem->id;
    juce::Array<int> draggedIndexes;
    for (auto row : draggedRows)
    {
        const auto* rowItem = listControl->getItemAt (row);
        if (rowItem == nullptr || ! rowItem->hasText())
            continue;
        if (rowItem->id == targetId)
            return;   // dropped on itself: nothing moves
        const auto index = indexOfId (rowItem->id);
        if (index >= 0)
            draggedIndexes.addIfNotAlreadyThere (index);
    }
    if (draggedIndexes.isEmpty() || indexOfId (targetId) < 0)
        return;

    draggedIndexes.sort();
    juce::Array<BROWSER_DATA*> moved;
    for (auto index : draggedIndexes)
        moved.add (list->getUnchecked (index));
    for (int i = draggedIndexes.size(); --i >= 0;)
        list->remove (draggedIndexes.getUnchecked (i), false);

    auto position = indexOfId (targetId);
    if (zone == ScrollableListCell::dropZoneBottom)
        ++position;
    position = juce::jlimit (0, list->size(), position);
    for (int i = 0; i < moved.size(); ++i)
        list->insert (position + i, moved.getUnchecked (i));

    applyFilter (getSearchText());
}

void BrowserListComponent::filesDropped (int eventCode)
{
    if (listControl == nullptr)
        return;

    juce::StringArray paths;
    if (eventCode == QvlScrollableListCtrl::eventFilesOnCell)
    {
        if (auto* cell = listControl->getCell (listControl->getDropTargetIndex()))
            paths = cell->getDroppedFiles();
    }
    else
    {
        paths = listControl->getDroppedFiles();
    }
    if (paths.isEmpty())
        return;
    paths.sort (false);

    if (listKind == namList && paths.size() == 1)
    {
        const juce::File file (paths[0]);
        if (file.existsAsFile() && file.getFileExtension().equalsIgnoreCase (".nam"))
        {
            // Far larger than any model: refused before it is read.
            juce::String text;
            if (const auto read = readNamModelFile (file, text); read.wasTooLarge())
            {
                showWarning (read.error);
                return;
            }
            auto record = std::make_unique<NamModelRecord>();
            int resultCode = NamConversion::converted;
            convertNamModel (text, *record, &resultCode);
            if (resultCode == NamConversion::otherArchitecture)
            {
                showWarning (notNamA2Message (paths[0]));
                return;
            }
        }
    }

    if (chooser != nullptr)
        chooser->open (targetUnit, listKind, paths,
                       settings != nullptr ? settings->browserRecurseDirectories : true, isShiftHeld());
}

bool BrowserListComponent::isInterestedInDragSource (const SourceDetails& details)
{
    return acceptedDragDescriptions.contains (details.description.toString());
}

void BrowserListComponent::itemDropped (const SourceDetails&)
{
    showWarning (memoryDragMessage);
}

void BrowserListComponent::addAcceptedDragDescription (const juce::String& description)
{
    acceptedDragDescriptions.addIfNotAlreadyThere (description);
}

//==============================================================================
// File work

void BrowserListComponent::scanPaths (const juce::StringArray& paths, bool append)
{
    if (chooser != nullptr)
        chooser->open (targetUnit, listKind, paths,
                       settings != nullptr ? settings->browserRecurseDirectories : true, append);
}

void BrowserListComponent::browseForFiles()
{
    juce::String folder;
    if (settings != nullptr)
        folder = settings->getImportFolder();
    else
        GlobalConfiguration::ensureDocumentsFolderIfMissing (folder);

    const auto file = UserPrompts::get().chooseFileToOpen (textOfKey (TextKeys::PROMPT_FILE_IMPORT_TITLE),
                                                           juce::File (folder), "*.syx");
    if (file == juce::File())
        return;
    scanPaths ({ file.getFullPathName() }, false);
}

void BrowserListComponent::revealSelectedInFolder()
{
    juce::Array<BROWSER_DATA*> selected;
    getSelectedItems (selected);
    for (auto* item : selected)
    {
        const juce::File file (item->path);
        Launcher::get().openFolder (file.isDirectory() ? file : file.getParentDirectory());
    }
}

bool BrowserListComponent::convertNamItem (const BROWSER_DATA& item, int slot, int model, juce::MemoryBlock& out)
{
    out.reset();
    if (item.kind == BROWSER_DATA::namFile && item.data.getSize() >= sizeof (NamModelRecord))
    {
        auto record = std::make_unique<NamModelRecord>();
        std::memcpy (static_cast<void*> (record.get()), item.data.getData(), sizeof (NamModelRecord));
        juce::OwnedArray<juce::MidiMessage> packets;
        packNamModelSysEx (*record, 0, slot, model, packets);
        for (auto* packet : packets)
            out.append (packet->getRawData(), (size_t) packet->getRawDataSize());
    }
    else if (item.kind == BROWSER_DATA::namSysEx)
    {
        retargetNamSysEx (item.data, 0, slot, model, out);
    }
    else
    {
        return false;
    }
    return out.getSize() > 0;
}

void BrowserListComponent::saveListAsBank()
{
    auto* list = currentList();
    if (list == nullptr)
        return;

    const int model = targetUnit.modelId != 0 ? (int) targetUnit.modelId : 16;
    const auto title = textOfKey (TextKeys::BROWSER_TITLE_SAVE_BANK);

    // Every item counts, also those the search hides.
    if (list->size() > maxBankEntries && ! isShiftHeld())
    {
        showWarning (textOfKey (TextKeys::BROWSER_WARN_BANK_SIZE));
        return;
    }

    juce::String folder;
    if (settings != nullptr)
        folder = settings->getRecentFolder();
    else
        GlobalConfiguration::ensureDocumentsFolderIfMissing (folder);

    // The bank is made before the chooser opens: the list may be emptied
    // while it is open (the memory manager closing as the unit goes), and
    // what the list held when Save was chosen is what is written.
    // A bank holds SysEx dumps only: a NAM model is converted to its dump;
    // presets and cabs are taken as the dumps they were read from. A WAV
    // item carries no data and an .ir file's bytes are not a dump: those,
    // like a model that does not convert, are named and left out.
    juce::MemoryBlock bank;
    juce::StringArray leftOut;
    int converted = 0;
    for (auto* item : *list)
    {
        if (listKind == namList)
        {
            juce::MemoryBlock model1;
            if (convertNamItem (*item, converted, model, model1))
            {
                bank.append (model1.getData(), model1.getSize());
                ++converted;
            }
            else
            {
                leftOut.add (item->name);
            }
        }
        else if ((item->kind == BROWSER_DATA::preset || item->kind == BROWSER_DATA::userCab
                  || item->kind == BROWSER_DATA::plenaraCab)
                 && ! item->data.isEmpty())
        {
            bank.append (item->data.getData(), item->data.getSize());
        }
        else
        {
            leftOut.add (item->name);
        }
    }

    const auto file = exportfile::chooseFileToExport (title, juce::File (folder), ".syx");
    if (file == juce::File())
        return;

    if (! leftOut.isEmpty())
    {
        const int failed = leftOut.size();
        auto text = juce::String (failed) + (failed == 1 ? " item does" : " items do")
                  + (listKind == namList ? " not contain a valid NAM model" : " not contain a SysEx dump")
                  + " and will not be saved: " + leftOut.joinIntoString (", ") + ".";
        // A bank with nothing in it would only replace the chosen file
        // with an empty one: no file is written, and the user is told.
        if (bank.isEmpty())
            text << "\nNothing was saved.";
        showWarning (text);
    }

    if (bank.isEmpty())
        return;

    const auto error = writeMemoryBlockToFile (file, bank);
    if (error.isNotEmpty())
    {
        showWarning (error);
        return;
    }
    if (settings != nullptr)
        settings->mruDirectory = file.getParentDirectory().getFullPathName();
}

//==============================================================================
// User actions

void BrowserListComponent::auditionSelected()
{
    if (listControl == nullptr || listControl->getNumSelectedCells() == 0)
        return;
    if (listKind == namList && ! namAuditionEnabled)
        return;

    int32_t id = 0;
    if (! getFirstSelectedItemId (id))
        return;
    auto* item = getItem (id);
    if (item == nullptr || item->path.isEmpty() || ! juce::File (item->path).existsAsFile())
        return;

    listControl->selectItemById (id, true);
    if (listener != nullptr)
        listener->auditionRequested (this);
}

void BrowserListComponent::auditionIfAuto()
{
    if (autoAudition)
        auditionSelected();
}

juce::String BrowserListComponent::keyTextOf (int commandId) const
{
    auto* services = ServiceRegistry::getInstance();
    auto* commands = services != nullptr ? services->getPanelCommands() : nullptr;
    auto* manager = commands != nullptr ? commands->getCommandManager() : nullptr;
    if (manager == nullptr || manager->getKeyMappings() == nullptr)
        return {};
    const auto keys = manager->getKeyMappings()->getKeyPressesAssignedToCommand (commandId);
    return keys.isEmpty() ? juce::String() : keys.getReference (0).getTextDescription();
}

juce::PopupMenu BrowserListComponent::buildContextMenu() const
{
    const auto selected = listControl != nullptr ? listControl->getNumSelectedCells() : 0;

    const auto addItem = [this] (juce::PopupMenu& menu, int id, const char* text, bool enabled) {
        juce::PopupMenu::Item item (text);
        item.itemID = id;
        item.isEnabled = enabled;
        item.shortcutKeyDescription = keyTextOf (id);
        menu.addItem (std::move (item));
    };

    juce::PopupMenu menu;
    addItem (menu, commandMarkFavourite, "Mark Selected as Favorite(s)", selected > 0);
    addItem (menu, commandUnmarkFavourite, "Unmark Selected as Favorite(s)", selected > 0);
    addItem (menu, commandToggleFavourite, "Toggle Mark/Unmark Favorites", selected > 0);
    menu.addSeparator();
    if (listKind != namList || namAuditionEnabled)
    {
        addItem (menu, commandAudition, "Audition", selected == 1);
        menu.addSeparator();
    }
    addItem (menu, commandClearSelected, "Clear Selected Entries", selected > 0);
    menu.addSeparator();
    addItem (menu, commandShowInFolder, "Show in Folder", selected == 1);
    return menu;
}

void BrowserListComponent::showContextMenu()
{
    auto menu = buildContextMenu();
    menu.setLookAndFeel (menuLookAndFeel != nullptr ? menuLookAndFeel : &getLookAndFeel());
    auto options = juce::PopupMenu::Options().withTargetComponent (listControl.get()).withMousePosition();
    // Audition is the menu's one command that reaches the unit: the unit's
    // going while the menu is open (which also empties the manager's pane)
    // drops it, and the user is told.
    auto* device = applicationDeviceManager();
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace placeBound (device, BoundPrompt::browserMenu, PlaceWidth::connection);
    const auto& place = placeBound.getPlace();
    const int chosen = UserPrompts::get().showMenu (menu, options);
    if (chosen == commandAudition && ! place.stillConnected (device))
    {
        tellPlaceMoved (device, place);
        return;
    }
    performMenuCommand (chosen);
}

void BrowserListComponent::performMenuCommand (int commandId)
{
    switch (commandId)
    {
        case commandMarkFavourite: markSelectedAsFavorite (markFavourite); break;
        case commandUnmarkFavourite: markSelectedAsFavorite (unmarkFavourite); break;
        case commandToggleFavourite: markSelectedAsFavorite (toggleFavourite); break;
        case commandAudition: auditionSelected(); break;
        case commandClearSelected: removeSelected(); break;
        case commandShowInFolder: revealSelectedInFolder(); break;
        default: break;
    }
}

void BrowserListComponent::focusList()
{
    if (listControl != nullptr && listControl->isShowing())
        listControl->grabKeyboardFocus();
}

void BrowserListComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (listControl != nullptr && source == listControl.get())
    {
        const auto code = listControl->getEventCode();
        switch (code)
        {
            case QvlScrollableListCtrl::eventClickSelection:
            case QvlScrollableListCtrl::eventSelectionChanged:
                auditionIfAuto();
                break;
            case QvlScrollableListCtrl::eventActivated:
                auditionSelected();
                break;
            case QvlScrollableListCtrl::eventShiftDrop:
            case QvlScrollableListCtrl::eventCopyDrop:
            case QvlScrollableListCtrl::eventMoveDrop:
                if (listControl->isInternalDrop())
                {
                    if (code == QvlScrollableListCtrl::eventCopyDrop)
                        moveRows();
                }
                else
                {
                    showWarning (memoryDragMessage);
                }
                break;
            case QvlScrollableListCtrl::eventFilesOnCell:
            case QvlScrollableListCtrl::eventFilesOnList:
                filesDropped (code);
                return;   // the chooser takes the focus
            case QvlScrollableListCtrl::eventRightClick:
                showContextMenu();
                break;
            case QvlScrollableListCtrl::eventSpaceOrIcon:
                markSelectedAsFavorite (toggleFavourite);
                break;
            default:
                break;
        }
        focusList();
        return;
    }

    if (searchField != nullptr && source == searchField.get())
    {
        const auto code = searchField->getValue();
        if (code == browserlist::searchTextChanged)
        {
            applyFilter (getSearchText());
            updateSearchClearButton (false);
            focusList();
        }
        else if (code == browserlist::searchEditingBegan)
        {
            updateSearchClearButton (true);
        }
        else
        {
            updateSearchClearButton (false);
            focusList();
        }
    }
}

void BrowserListComponent::buttonClicked (juce::Button* button)
{
    if (button != nullptr && button == searchClearButton.get())
    {
        clearSearch (true);
        focusList();
    }
}

bool BrowserListComponent::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    if ((code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey) && listControl != nullptr
        && listControl->getNumSelectedCells() > 0)
    {
        removeSelected();
        return true;
    }
    if (code == juce::KeyPress::F3Key && key.getModifiers().isShiftDown() && searchField != nullptr)
    {
        searchField->showEditor();
        updateSearchClearButton (true);
        return true;
    }
    return false;
}
