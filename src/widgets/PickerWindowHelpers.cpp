// The picker's quick-jump row, status line and export, and its side as the
// engine's ListPicker.
#include "widgets/PickerWindowList.h"

#include "base/GlobalConfiguration.h"
#include "widgets/ExportFile.h"
#include "platform/UserPrompts.h"
#include "base/SharedUtilities.h"
#include "base/SkinValueParsers.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/SLCStatusLine.h"

namespace
{
// Targets and labels of the five number buttons: for lists shorter than
// 1024 cells in steps of 128, for longer ones in steps of 256.
struct JumpRow
{
    int targets[5];
    const char* zeroBased[5];
    const char* oneBased[5];
};

const JumpRow shortRow { { 0, 128, 256, 384, 511 }, { "000", "128", "256", "384", "511" },
                         { "001", "129", "257", "385", "512" } };
const JumpRow longRow { { 0, 255, 511, 767, 1023 }, { "000", "255", "511", "767", "1023" },
                        { "001", "256", "512", "768", "1024" } };
}

//==============================================================================
void PickerWindow::createJumpButtons (const PaintedButtonProperties& record, int selectionWidth)
{
    for (int i = 0; i < numJumpButtons; ++i)
    {
        auto button = createQVLPaintedButton (record);
        if (button == nullptr)
            return;

        button->setTopLeftPosition (record.bounds.getX() + i * jumpSlot.deltaX, record.bounds.getY());
        if (i < numJumpButtons - 1)
        {
            button->setIcons (nullptr, nullptr, nullptr, {});
            button->setTooltip ({});
        }
        else
        {
            button->setParamName ({});
            button->setTooltip ("Jump to current selection");
            button->setComponentID ("-1");
            if (selectionWidth >= 1)
                button->setSize (selectionWidth, button->getHeight());
        }
        button->setWantsKeyboardFocus (true);
        button->addChangeListener (this);
        placeChild (*button, true);
        jumpButtons.push_back (std::move (button));
    }
}

void PickerWindow::updateJumpButtons()
{
    if (jumpButtons.empty())
        return;

    const int filled = list != nullptr ? list->getNumCellsWithText() : 0;
    const auto& row = filled < 1024 ? shortRow : longRow;
    const bool zeroBased = numbered && (settings == nullptr || settings->presetNumberOffset == 0);

    for (size_t i = 0; i < jumpButtons.size() && i < 5; ++i)
    {
        jumpButtons[i]->setComponentID (juce::String (row.targets[i]).paddedLeft ('0', 3));
        jumpButtons[i]->setParamName (zeroBased ? row.zeroBased[i] : row.oneBased[i]);
    }
    if (jumpButtons.size() == (size_t) numJumpButtons)
        jumpButtons.back()->setComponentID ("-1");
}

void PickerWindow::jumpTo (QVLPaintedButton* button)
{
    if (button == nullptr || list == nullptr)
        return;

    const int target = parseSkinInt (button->getComponentID(), 0);
    const int filled = list->getNumCellsWithText();
    int index = 0;
    juce::String message;
    if (target == -1)
    {
        index = list->getCurrentItemIndex();
        message = "The selected value is not in the current view.\nPlease change the bank and/or search criteria.";
    }
    else
    {
        index = juce::jmin (target, filled - 1);
    }

    auto* cell = list->getCell (index);
    if (index >= 0 && cell != nullptr && cell->hasText())
    {
        list->selectCell (index, true, true, false);
        list->setViewPosition ({ cell->getX(), list->getViewPosition().y });
        updateStatusText();
    }
    else if (message.isNotEmpty())
    {
        showAlert (message);
    }
    focusList();
}

//==============================================================================
void PickerWindow::updateStatusText()
{
    if (statusLine == nullptr)
        return;

    const SLC_ITEM* shown = nullptr;
    const auto* selectedCell = list != nullptr ? list->getSelectedCellWithText() : nullptr;
    const bool multiple = list != nullptr && list->isMultipleSelection();

    if (! multiple)
    {
        shown = selectedCell != nullptr ? &selectedCell->getItemRecord() : findItemById (currentId);
    }
    else if (list->getNumSelectedCells() > 1)
    {
        statusLine->setMessage (juce::String (list->getNumSelectedCells()) + " items selected");
        return;
    }
    else if (selectedCell != nullptr)
    {
        shown = &selectedCell->getItemRecord();
    }

    if (shown == nullptr)
    {
        statusLine->setMessage (emptyStatusText);
        return;
    }
    statusLine->setParts (shown->number, shown->name, shown->badge.shown ? shown->badge.extraText : juce::String());
}

void PickerWindow::layoutStatusLine()
{
    if (statusLine == nullptr)
        return;

    int left = statusLineSkinBounds.getX();
    for (auto* button : { sortAlphaButton.get(), pkBankButton.get() })
        if (button != nullptr && button->isVisible())
            left = juce::jmax (left, button->getRight() + 16);

    const int moved = left - statusLineSkinBounds.getX();
    statusLine->setBounds (left, statusLineSkinBounds.getY(), juce::jmax (0, statusLineSkinBounds.getWidth() - moved),
                           statusLineSkinBounds.getHeight());
}

//==============================================================================
void PickerWindow::exportListItems()
{
    juce::File initial;
    if (settings != nullptr)
        initial = juce::File (settings->getRecentFolder());
    else
        initial = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    initial = juce::File (initial.getFullPathName() + juce::File::getSeparatorString());

    // The list shown now is what is saved: the picker may close, or show
    // another list, while the chooser is open.
    juce::MemoryOutputStream text;
    for (auto* item : items)
        if (item != nullptr)
            text << formatExportLine (item->number, item->name) << "\n";

    const auto file = exportfile::chooseFileToExport ("Export List Items", initial, ".txt", "Tarqon-Edit III");
    if (file == juce::File())
        return;

    // An existing file is replaced only once the new one is complete.
    if (writeMemoryBlockToFile (file, text.getMemoryBlock()).isNotEmpty())
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III",
                                             "Unable to export the list to " + file.getFullPathName() + ".");
}

//==============================================================================
void PickerWindow::openPicker (juce::ChangeListener* listener, const juce::Array<PickerListItem>& newItems,
                               int currentValue, int mode)
{
    PickerItemList itemList;
    itemList.items.ensureStorageAllocated (newItems.size());
    for (const auto& entry : newItems)
    {
        auto* item = itemList.items.add (new SLC_ITEM());
        // The number area ends where the name begins: blanks on both sides
        // keep the number clear of its colour box and of the name.
        item->number = "  " + entry.firstText.trim() + "  ";
        item->numberJustification = juce::Justification::centred;
        item->name = entry.secondText;
        item->id = entry.id;
        item->hasEditorLimits = entry.maxNameLength > 0 || entry.nameCharacters.isNotEmpty();
        item->editorMaxLength = entry.maxNameLength;
        item->editorAllowedChars = entry.nameCharacters;
        if (entry.colourId != 0)
        {
            item->numberBox = true;
            item->numberBoxColour = juce::Colour ((juce::uint32) entry.colourId);
            item->hasNumberColour = true;
            item->numberColour = assignedNumberColour;
        }
    }
    openPicker (listener, itemList, currentValue, mode != 0);

    // Opening clears colour marks (colour mode starts off); these items bring
    // their own.
    bool anyMark = false;
    for (int i = 0; i < items.size() && i < itemList.items.size(); ++i)
    {
        const auto& source = *itemList.items.getUnchecked (i);
        auto& copy = *items.getUnchecked (i);
        copy.numberBox = source.numberBox;
        copy.numberBoxColour = source.numberBoxColour;
        copy.hasNumberColour = source.hasNumberColour;
        copy.numberColour = source.numberColour;
        anyMark = anyMark || source.numberBox;
    }
    if (anyMark)
        refreshList();
}

void PickerWindow::setMultipleSelection (bool multiple)
{
    if (list != nullptr)
        list->setMultipleSelection (multiple);
    setManageShown (! multiple);
    setSaveCancelShown (multiple);
    updateStatusText();
}
