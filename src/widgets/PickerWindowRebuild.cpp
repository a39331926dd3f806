// The picker's visible list: bank range, search, colour and caller filters,
// sorting, the foot-controller bank presentation and run selection.
#include "widgets/PickerWindowList.h"

#include "base/GlobalConfiguration.h"
#include "widgets/DropDownCtrl.h"
#include "widgets/QVLPaintedButton.h"

#include <algorithm>

void PickerWindow::rebuildList (const juce::String& searchText, juce::uint32 colourFilterArgb)
{
    // 1. The bank range.
    const auto range = getBankRange (banks, bankDropDown != nullptr ? bankDropDown->getSelectedItemValue() : 0,
                                     items.size());
    const int first = range.getStart();
    const int count = range.getLength();

    // 2. The items of the range that are shown.
    const bool searchBoth = settings != nullptr && settings->searchNumberAndName;
    const bool filtering = sortFilter.isFilterActive();
    std::vector<std::unique_ptr<SLC_ITEM>> shown;
    shown.reserve ((size_t) count);

    for (int i = first; i < first + count; ++i)
    {
        const auto* item = items.getUnchecked (i);
        if (item == nullptr)
            continue;

        const bool colourMatch = colourFilterArgb != 0 && item->numberBox
                                 && item->numberBoxColour.getARGB() == colourFilterArgb;
        bool searchMatch = false;
        if (searchText.isNotEmpty())
            searchMatch = searchBoth ? (item->number.containsIgnoreCase (searchText)
                                        || item->name.containsIgnoreCase (searchText))
                                     : item->name.containsIgnoreCase (searchText);
        const bool passes = ! filtering || sortFilter.filter (*item, sortFilter.filterIndex);

        bool show = false;
        bool highlight = false;
        if (filterMode == 0)
        {
            if (searchText.isEmpty())
                show = passes && (colourFilterArgb == 0 || colourMatch);
            else
                show = (colourFilterArgb == 0 || colourMatch) && searchMatch && passes;
        }
        else
        {
            show = passes;
            highlight = colourMatch || searchMatch;
        }
        if (! show)
            continue;

        auto copy = std::make_unique<SLC_ITEM> (*item);
        if (highlight)
        {
            copy->hasNameColour = true;
            copy->nameColour = highlightColour;
        }
        shown.push_back (std::move (copy));
    }

    // 3. The order.
    const bool sorting = sortFilter.isSortActive();
    if (sorting)
    {
        const auto& comparator = sortFilter.comparator;
        const int index = sortFilter.sortIndex;
        std::stable_sort (shown.begin(), shown.end(), [&comparator, index] (const auto& a, const auto& b) {
            return comparator (*a, *b, index) < 0;
        });
    }
    else if (isSortAlphaOn())
    {
        std::stable_sort (shown.begin(), shown.end(),
                          [] (const auto& a, const auto& b) { return compareItemNames (a.get(), b.get()) < 0; });
    }

    // 4. Whole banks only while every item shows in the caller's order.
    const bool inOrder = (int) shown.size() == items.size() && ! sorting && ! isSortAlphaOn();
    applyBankLayout (shown, inOrder);

    // 5, 6.
    if (list != nullptr)
    {
        juce::Array<const SLC_ITEM*> pointers;
        pointers.ensureStorageAllocated ((int) shown.size());
        for (const auto& item : shown)
            pointers.add (item.get());
        list->setItemList (pointers);
        list->selectItemById (currentId, true);
    }
    updateJumpButtons();
    updateStatusText();
}

juce::Range<int> PickerWindow::getBankRange (const juce::Array<PickerBank>& bankList, int bankId, int numItems)
{
    if (bankList.isEmpty() || bankId == allBanksId)
        return { 0, numItems };
    if (! juce::isPositiveAndBelow (bankId, bankList.size()))
        return {};

    int first = 0;
    for (int b = 0; b < bankId; ++b)
        first += juce::jmax (0, bankList.getReference (b).count);
    first = juce::jmin (first, numItems);
    return { first, first + juce::jlimit (0, numItems - first, bankList.getReference (bankId).count) };
}

void PickerWindow::refreshList()
{
    rebuildList (getSearchText(), activeColourFilter());
    focusList();
}

void PickerWindow::applyBankLayout (std::vector<std::unique_ptr<SLC_ITEM>>& shown, bool inOrder)
{
    const int bankSize = settings != nullptr ? (int) settings->pkBankSize : 0;

    if (pkBankButton == nullptr || ! pkBankButton->getToggleState() || ! inOrder || bankSize == 0)
    {
        endBankPresentation();
        return;
    }

    // Alternate banks striped, unless every bank is outlined.
    if (bankOutlineColour.getARGB() == 0)
        for (size_t i = 0; i < shown.size(); ++i)
            if ((i / (size_t) bankSize) % 2 == 0)
            {
                shown[i]->hasBackground = true;
                shown[i]->background = stripeColour;
            }

    // Every column holds whole banks.
    if (list != nullptr)
    {
        int rows = cellHeight > 0 ? list->getHeight() / cellHeight : 0;
        if (rows >= bankSize)
            rows -= rows % bankSize;
        list->setLayoutMode (QvlScrollableListCtrl::layoutFixedRows, juce::jmax (rows, 1));
        if (bankOutlineColour.getARGB() != 0)
            list->setBankOutline (bankSize, bankOutlineColour, bankOutlineRadius);
    }
    previousBankSize = bankSize;
}

void PickerWindow::endBankPresentation()
{
    if (previousBankSize <= 0)
        return;
    if (list != nullptr)
    {
        list->setLayoutMode (QvlScrollableListCtrl::layoutFlowByHeight, 1);
        list->setBankOutline (0, juce::Colour(), 0.0f);
        list->repaint();
    }
    previousBankSize = 0;
}

//==============================================================================
void PickerWindow::setSortAndFilter (const PickerSortFilter& configuration)
{
    sortFilter = configuration;
    refreshSortFilterDropDowns();
    if (isVisible())
        refreshList();
}

void PickerWindow::refreshSortFilterDropDowns()
{
    const auto fill = [] (DropDownCtrl* dropDown, const juce::StringArray& names, int32_t& index) {
        if (! juce::isPositiveAndBelow (index, names.size()))
            index = 0;
        if (dropDown == nullptr)
            return;
        dropDown->setNumberedItems (names, index);
        dropDown->setVisible (! names.isEmpty());
    };
    fill (sortDropDown.get(), sortFilter.sortNames, sortFilter.sortIndex);
    fill (filterDropDown.get(), sortFilter.filterNames, sortFilter.filterIndex);
}

void PickerWindow::chooseSortOrFilter (DropDownCtrl* dropDown)
{
    if (dropDown == nullptr)
        return;
    const int index = dropDown->getPendingIndex();
    dropDown->setSelectedItemIndex (index, false);
    if (dropDown == sortDropDown.get())
        sortFilter.sortIndex = index;
    else
        sortFilter.filterIndex = index;
    if (sortFilter.onChange != nullptr)
        sortFilter.onChange (sortFilter.sortIndex, sortFilter.filterIndex);
    refreshList();
}

void PickerWindow::fillBankDropDown (int bankIndex)
{
    if (bankDropDown == nullptr)
        return;

    if (banks.isEmpty())
    {
        bankDropDown->clearItems();
        bankDropDown->setSelectedItemIndex (-1, false);
        bankDropDown->setVisible (false);
        return;
    }

    juce::StringArray names;
    juce::Array<int> ids;
    for (int i = 0; i < banks.size(); ++i)
    {
        names.add (banks.getReference (i).name);
        ids.add (i);
    }
    names.add ("<All Banks>");
    ids.add (allBanksId);
    bankDropDown->setItems (names, names, ids, {}, juce::isPositiveAndBelow (bankIndex, banks.size()) ? bankIndex
                                                                                                    : banks.size());
    bankDropDown->setVisible (true);
}

int PickerWindow::findBankOfItem (int id) const
{
    int position = -1;
    for (int i = 0; i < items.size(); ++i)
        if (items.getUnchecked (i) != nullptr && items.getUnchecked (i)->id == id)
        {
            position = i;
            break;
        }
    if (position < 0)
        return 0;

    int start = 0;
    for (int b = 0; b < banks.size(); ++b)
    {
        const int end = start + juce::jmax (0, banks.getReference (b).count);
        if (position >= start && position < end)
            return b;
        start = end;
    }
    return 0;
}

//==============================================================================
void PickerWindow::showSortAlphaButton (bool visible, bool on)
{
    if (sortAlphaButton != nullptr)
    {
        sortAlphaButton->setToggleState (visible && on, juce::dontSendNotification);
        sortAlphaButton->setEnabled (visible);
        sortAlphaButton->setVisible (visible);
    }
    updatePkBankEnablement();
    layoutStatusLine();
}

void PickerWindow::showPkBankButton (bool visible, bool on)
{
    bool changed = false;
    if (pkBankButton != nullptr)
    {
        const bool wasOn = pkBankButton->getToggleState();
        pkBankButton->setToggleState (visible && on, juce::dontSendNotification);
        pkBankButton->setVisible (visible);
        changed = wasOn != pkBankButton->getToggleState();
    }
    updatePkBankEnablement();
    layoutStatusLine();
    if (changed && isVisible())
        refreshList();
}

void PickerWindow::updatePkBankEnablement()
{
    if (pkBankButton == nullptr)
        return;
    const bool sortAlpha = isSortAlphaOn();
    if (sortAlpha)
        pkBankButton->setToggleState (false, juce::dontSendNotification);
    pkBankButton->setEnabled (pkBankButton->isVisible() && ! sortAlpha);
}

void PickerWindow::toggleSortAlpha()
{
    if (sortAlphaButton != nullptr)
        sortAlphaButton->setToggleState (! sortAlphaButton->getToggleState(), juce::dontSendNotification);
    updatePkBankEnablement();
    refreshList();
}

void PickerWindow::togglePkBanks()
{
    if (pkBankButton != nullptr)
        pkBankButton->setToggleState (! pkBankButton->getToggleState(), juce::dontSendNotification);
    refreshList();
}

//==============================================================================
void PickerWindow::setRunLength (int length)
{
    runLength = juce::jmax (0, length);
}

void PickerWindow::setHighlightMode()
{
    filterMode = 1;
    highlightColour = juce::Colour (0xffff0000);
}

void PickerWindow::selectRunAtClick()
{
    if (list == nullptr || runLength <= 0)
        return;

    int filled = 0;
    for (int i = list->getNumCells(); --i >= 0;)
        if (list->getItemAt (i)->hasText())
        {
            filled = i + 1;
            break;
        }

    int clicked = -1;
    if (auto* cell = list->getFirstSelectedCell())
    {
        const int row = cell->getRow();
        const int column = cell->getColumn();
        if (juce::isPositiveAndBelow (row, list->getNumRows()) && juce::isPositiveAndBelow (column, list->getNumColumns()))
            clicked = row + list->getNumRows() * column;
    }
    if (filled <= 0 || clicked < 0)
        return;

    const int start = juce::jmax (0, juce::jmin (juce::jmax (filled - runLength, 0), clicked, filled - 1));
    for (int i = 0; i < list->getNumCells(); ++i)
        list->selectCell (i, i >= start && i < start + runLength, false, false);
    list->repaint();
}
