// The list picker's colours: colour mode marks from the colour-assignment
// index, assigning swatches to the selection through the "Assign Color"
// menu, the colour filter and its menu, multi-select mode, and the swatch
// entries of both menus as the user sees them. The swatches are the ones
// the main content reads from the shipped skin into the image depot.
#include "widgets/PickerFixture.h"

#include "widgets/ColoredMenuItem.h"
#include "app/MainContentComponent.h"
#include "skin/K3ImageDepot.h"
#include "support/Snapshot.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/RectTextButton.h"
#include "widgets/SLCStatusLine.h"
#include "widgets/ScrollableListCell.h"
#include "widgets/TarqonReadout.h"

#include <functional>

namespace
{
const juce::Colour numberGrey { 0xff888888 };

// Forwards to the fixture's scripted prompts; a menu first runs the hook, as
// a menu's own message loop runs whatever else happens meanwhile.
class MenuHookPrompts final : public UserPrompts
{
public:
    explicit MenuHookPrompts (ScriptedUserPrompts& scripted) : inner (scripted) {}

    void showMessage (Icon i, const juce::String& t, const juce::String& x, const juce::String& b) override { inner.showMessage (i, t, x, b); }
    void showMessageAsync (Icon i, const juce::String& t, const juce::String& x, const juce::String& b) override { inner.showMessageAsync (i, t, x, b); }
    bool askOkCancel (Icon i, const juce::String& t, const juce::String& x, const juce::String& o, const juce::String& c) override
    {
        return inner.askOkCancel (i, t, x, o, c);
    }
    int askYesNoCancel (Icon i, const juce::String& t, const juce::String& x, const juce::String& y, const juce::String& n,
                        const juce::String& c) override
    {
        return inner.askYesNoCancel (i, t, x, y, n, c);
    }
    juce::File chooseFileToOpen (const juce::String& t, const juce::File& f, const juce::String& p) override { return inner.chooseFileToOpen (t, f, p); }
    juce::Array<juce::File> chooseFilesToOpen (const juce::String& t, const juce::File& f, const juce::String& p) override
    {
        return inner.chooseFilesToOpen (t, f, p);
    }
    juce::File chooseFileToSave (const juce::String& t, const juce::File& f, const juce::String& p) override { return inner.chooseFileToSave (t, f, p); }
    juce::File chooseFolder (const juce::String& t, const juce::File& f) override { return inner.chooseFolder (t, f); }
    int showMenu (const juce::PopupMenu& m, const juce::PopupMenu::Options& o) override
    {
        if (whileMenuOpen)
            whileMenuOpen();
        return inner.showMenu (m, o);
    }

    std::function<void()> whileMenuOpen;

private:
    ScriptedUserPrompts& inner;
};

class PickerColourTest : public pickertest::PickerFixture
{
protected:
    void SetUp() override
    {
        PickerFixture::SetUp();
        // The main content fills the image depot from the skin, as at start-up.
        content = std::make_unique<MainContentComponent> (nullptr);
        ASSERT_EQ (depot().getColourMenuItems().size(), 7);
    }

    void TearDown() override
    {
        window.reset();
        picker.reset();
        content.reset();
        PickerFixture::TearDown();
    }

    ImageDepot& depot() { return *app->get().getImageDepot(); }

    // The swatch's index in the depot and its colour.
    int swatchIndex (const juce::String& name)
    {
        const auto& items = depot().getColourMenuItems();
        for (int i = 0; i < items.size(); ++i)
            if (dynamic_cast<ColoredMenuItem&> (*items[i]).getText() == name)
                return i;
        ADD_FAILURE() << "no swatch " << name;
        return -1;
    }
    juce::uint32 colourOf (const juce::String& name)
    {
        return dynamic_cast<ColoredMenuItem&> (*depot().getColourMenuItems()[swatchIndex (name)]).getColour().getARGB();
    }

    NameIdIndex& index() { return settings().colourAssignments; }

    // Runs every message posted so far, and those they post in turn (a cell
    // tells its list, the list tells the picker), however long each takes.
    void drain()
    {
        for (int hop = 0; hop < 4; ++hop)
        {
            auto done = std::make_shared<bool> (false);
            juce::MessageManager::callAsync ([done] { *done = true; });
            ASSERT_TRUE (testsupport::pumpUntil ([done] { return *done; }));
        }
    }

    // A click in the middle of the cell, the list's event delivered.
    void click (int cellIndex, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        auto* target = cell (cellIndex);
        ASSERT_NE (target, nullptr);
        list().scrollToShowCell (target);
        window->click (*target, target->getLocalBounds().getCentre().toFloat(), mods);
        drain();
    }

    // Opens the picker on the items with colour mode on for the kind.
    void openInColourMode (const PickerItemList& items, int kind = 0)
    {
        openAndWait (items);
        picker->setPickMode (true, kind);
    }

    // A right click on the cell; the "Assign Color" menu answers the swatch
    // (or is dismissed for an empty name).
    void assignWithMenu (int cellIndex, const juce::String& swatch)
    {
        if (swatch.isNotEmpty())
            prompts.answerMenu (PickerWindow::assignColourFirstId + swatchIndex (swatch));
        click (cellIndex, juce::ModifierKeys::rightButtonModifier);
    }

    // The filter button's menu answers the swatch (or is dismissed).
    void filterWithMenu (const juce::String& swatch)
    {
        if (swatch.isNotEmpty())
            prompts.answerMenu (1 + swatchIndex (swatch));
        window->click (*picker->getColourFilterButton(), { 20.0f, 14.0f });
        drain();
    }

    void clickMultiSelect() { window->click (*picker->getMultiSelectButton(), { 14.0f, 14.0f }); }

    bool markOf (int cellIndex, juce::Colour& colour) { return cell (cellIndex)->getNumberBox (&colour); }
    juce::uint32 markColour (int cellIndex)
    {
        juce::Colour colour;
        return markOf (cellIndex, colour) ? colour.getARGB() : 0u;
    }

    // The cell's place in the picker (as a snapshot of it shows it).
    juce::Rectangle<int> cellInPicker (int cellIndex)
    {
        return cell (cellIndex)->getBounds() - list().getViewport().getViewArea().getPosition()
               + picker->getViewportBounds().getPosition();
    }

    // The entries of the last menu shown (the submenu's for the "Assign
    // Color" menu), in order.
    std::vector<juce::PopupMenu::Item> lastMenuEntries()
    {
        std::vector<juce::PopupMenu::Item> entries;
        auto menu = prompts.getLastMenu();
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
        {
            auto& item = it.getItem();
            if (item.subMenu != nullptr)
            {
                juce::PopupMenu::MenuItemIterator sub (*item.subMenu);
                while (sub.next())
                    entries.push_back (sub.getItem());
            }
            else
            {
                entries.push_back (item);
            }
        }
        return entries;
    }

    std::unique_ptr<MainContentComponent> content;
};

// Prompts whose menus let something else happen while they are open (as
// the message loop of a real menu does), then answer as the scripted ones.
class BusyMenuPrompts final : public UserPrompts
{
public:
    BusyMenuPrompts (ScriptedUserPrompts& scripted, std::function<void()> whileOpen)
        : answers (scripted), meanwhile (std::move (whileOpen))
    {
    }

    int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override
    {
        meanwhile();
        return answers.showMenu (menu, options);
    }

    void showMessage (Icon i, const juce::String& t, const juce::String& x, const juce::String& b) override { answers.showMessage (i, t, x, b); }
    void showMessageAsync (Icon i, const juce::String& t, const juce::String& x, const juce::String& b) override { answers.showMessageAsync (i, t, x, b); }
    bool askOkCancel (Icon i, const juce::String& t, const juce::String& x, const juce::String& o, const juce::String& c) override { return answers.askOkCancel (i, t, x, o, c); }
    int askYesNoCancel (Icon i, const juce::String& t, const juce::String& x, const juce::String& y, const juce::String& n, const juce::String& c) override { return answers.askYesNoCancel (i, t, x, y, n, c); }
    juce::File chooseFileToOpen (const juce::String& t, const juce::File& f, const juce::String& p) override { return answers.chooseFileToOpen (t, f, p); }
    juce::Array<juce::File> chooseFilesToOpen (const juce::String& t, const juce::File& f, const juce::String& p) override { return answers.chooseFilesToOpen (t, f, p); }
    juce::File chooseFileToSave (const juce::String& t, const juce::File& f, const juce::String& p) override { return answers.chooseFileToSave (t, f, p); }
    juce::File chooseFolder (const juce::String& t, const juce::File& f) override { return answers.chooseFolder (t, f); }

private:
    ScriptedUserPrompts& answers;
    std::function<void()> meanwhile;
};

PickerItemList namedItems (const juce::StringArray& names)
{
    auto list = pickertest::numberedItems (names.size());
    for (int i = 0; i < names.size(); ++i)
        list.items[i]->name = names[i];
    return list;
}
}

//==============================================================================
TEST_F (PickerColourTest, ColourModeShowsStoredMarksAndAssignsAColourToThreeSelectedCells)
{
    const auto red = colourOf ("Red"), blue = colourOf ("Blue");
    index().addName (0, "Preset 2", (juce::int32) red);
    index().addName (11, "Preset 3", (juce::int32) red);   // another kind's colour

    openInColourMode (pickertest::numberedItems (40));
    EXPECT_TRUE (picker->getColourFilterButton()->isVisible());
    EXPECT_TRUE (picker->getMultiSelectButton()->isVisible());
    EXPECT_TRUE (picker->getColourLabel()->isVisible());
    EXPECT_EQ (markColour (1), red);
    EXPECT_TRUE (cell (1)->getItemRecord().hasNumberColour);
    EXPECT_EQ (cell (1)->getItemRecord().numberColour, numberGrey);
    EXPECT_EQ (markColour (2), 0u);
    EXPECT_FALSE (cell (2)->getItemRecord().hasNumberColour);

    // Three cells through multi-select and a range, then a right click on
    // one of them: "Assign Color", "Blue".
    clickMultiSelect();
    click (5);
    click (7, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (selectedIndexes(), (juce::Array<int> { 5, 6, 7 }));
    assignWithMenu (6, "Blue");
    EXPECT_EQ (prompts.getNumPendingAnswers(), 0);

    for (int i : { 5, 6, 7 })
    {
        EXPECT_EQ (markColour (i), blue) << i;
        EXPECT_EQ (cell (i)->getItemRecord().numberColour, numberGrey);
        EXPECT_FALSE (cell (i)->isSelected()) << i;
        EXPECT_EQ (index().findIdByName (0, "Preset " + juce::String (i + 1)), (juce::int32) blue);
    }
    EXPECT_EQ (picker->getStatusLine()->getMessage(), "Nothing selected");
    EXPECT_EQ (markColour (4), 0u);

    // The coloured list: number boxes in the swatch, their numbers in grey.
    auto shot = testsupport::takeSnapshot (*picker, "picker-colour-marks", testsupport::darkBackground);
    for (int i : { 1, 5, 6, 7 })
    {
        const auto numberArea = cellInPicker (i).withWidth (44).reduced (0, 3);
        EXPECT_GT (shot.countPixels (numberArea, juce::Colour (i == 1 ? red : blue), 3), 300) << i;
        EXPECT_GT (shot.countPixels (numberArea, numberGrey, 24), 8) << i;
    }
    const auto plain = cellInPicker (4).withWidth (44).reduced (0, 3);
    EXPECT_EQ (shot.countPixels (plain, juce::Colour (blue), 3), 0);

    // The marks come back for the kind from the saved file, under the
    // temporary HOME.
    ASSERT_TRUE (settings().save()) << settings().getLastSaveError();
    ASSERT_TRUE (settings().getColourAssignmentFile().existsAsFile());
    index().clear();
    settings().load();
    EXPECT_EQ (index().findIdByName (0, "Preset 7"), (juce::int32) blue);

    openInColourMode (pickertest::numberedItems (40));
    EXPECT_EQ (markColour (1), red);
    for (int i : { 5, 6, 7 })
        EXPECT_EQ (markColour (i), blue) << i;
    EXPECT_EQ (markColour (2), 0u);

    // Another kind shows its own marks; colour mode off shows none.
    picker->setPickMode (true, 11);
    EXPECT_EQ (markColour (2), red);
    EXPECT_EQ (markColour (5), 0u);
    picker->setPickMode (false, 0);
    juce::Colour unused;
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE (markOf (i, unused)) << i;
    EXPECT_FALSE (picker->getColourFilterButton()->isVisible());
    EXPECT_FALSE (picker->getMultiSelectButton()->isVisible());
}

TEST_F (PickerColourTest, ColourNoneRemovesTheMarksAndTheStoredColours)
{
    const auto green = colourOf ("Green");
    for (auto name : { "Preset 3", "Preset 4", "Preset 9" })
        index().addName (0, name, (juce::int32) green);
    openInColourMode (pickertest::numberedItems (20));

    clickMultiSelect();
    click (2);
    click (3, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    assignWithMenu (3, "None");

    for (int i : { 2, 3 })
    {
        EXPECT_EQ (markColour (i), 0u);
        EXPECT_FALSE (cell (i)->getItemRecord().hasNumberColour);
        EXPECT_EQ (index().findIdByName (0, "Preset " + juce::String (i + 1)), 0);
    }
    EXPECT_EQ (markColour (8), green);

    // Nothing of them is left in the index either.
    auto* kind = index().findList (0);
    ASSERT_NE (kind, nullptr);
    ASSERT_NE (kind->findEntry ((juce::int32) green), nullptr);
    EXPECT_EQ (kind->findEntry ((juce::int32) green)->names, juce::StringArray ({ "Preset 9" }));

    // The picker's own items follow: the next rebuild keeps the list as is.
    picker->refreshList();
    EXPECT_EQ (markColour (2), 0u);
    EXPECT_EQ (markColour (8), green);
}

TEST_F (PickerColourTest, TheColourFilterNarrowsTheListAndARecolouredItemLeavesIt)
{
    const auto red = colourOf ("Red"), blue = colourOf ("Blue");
    for (auto name : { "Preset 2", "Preset 4", "Preset 6" })
        index().addName (0, name, (juce::int32) red);
    openInColourMode (pickertest::numberedItems (30));
    EXPECT_EQ (picker->getColourFilterButton()->getText(), "Any");

    // The filter menu offers every swatch at the depot's size.
    filterWithMenu ("Red");
    const auto entries = lastMenuEntries();
    ASSERT_EQ (entries.size(), 7u);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ (entries[i].itemID, (int) i + 1);
        auto& swatch = dynamic_cast<ColoredMenuItem&> (*depot().getColourMenuItems()[(int) i]);
        EXPECT_EQ (entries[i].text, swatch.getText());
        ASSERT_NE (entries[i].customComponent, nullptr);
        int width = 0, height = 0;
        entries[i].customComponent->getIdealSize (width, height);
        EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (140, 26));
    }
    EXPECT_EQ (prompts.getLastMenuOptions().getTargetComponent(), picker->getColourFilterButton());

    EXPECT_EQ (picker->getColourFilter(), red);
    EXPECT_EQ (picker->getColourFilterButton()->getText(), "Red");
    EXPECT_EQ (shownIds(), (juce::Array<int> { 1, 3, 5 }));
    auto shot = testsupport::takeSnapshot (*picker, "picker-colour-filter", testsupport::darkBackground);
    // The swatch's name in light text on the button.
    const auto button = picker->getColourFilterButton()->getBounds();
    EXPECT_GT (shot.countPixels (button.withWidth (40), juce::Colour (0xffe4e4e4), 40), 10);

    // Blue on a red item: the list is rebuilt without it.
    assignWithMenu (cellOf (3), "Blue");
    EXPECT_EQ (shownIds(), (juce::Array<int> { 1, 5 }));
    EXPECT_EQ (index().findIdByName (0, "Preset 4"), (juce::int32) blue);

    // Red on a red item: the same cells stay, only deselected.
    auto* before = cell (cellOf (5));
    assignWithMenu (cellOf (5), "Red");
    EXPECT_EQ (cell (cellOf (5)), before);
    EXPECT_FALSE (before->isSelected());
    EXPECT_EQ (shownIds(), (juce::Array<int> { 1, 5 }));

    // Dismissed menus change nothing.
    filterWithMenu ({});
    EXPECT_EQ (picker->getColourFilter(), red);
    EXPECT_EQ (cell (cellOf (5)), before);
    click (cellOf (1), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (markColour (cellOf (1)), red);
    EXPECT_EQ (index().findIdByName (0, "Preset 2"), (juce::int32) red);
    EXPECT_EQ (shownIds(), (juce::Array<int> { 1, 5 }));

    // The filter searches within its colour; "None" shows every item again.
    picker->getSearchField()->setDisplayText ("6");
    picker->refreshList();
    EXPECT_EQ (shownIds(), (juce::Array<int> { 5 }));
    picker->clearSearch (false);
    filterWithMenu ("None");
    EXPECT_EQ (picker->getColourFilter(), 0u);
    EXPECT_EQ (picker->getColourFilterButton()->getText(), "Any");
    EXPECT_EQ (list().getNumCellsWithText(), 30);
}

TEST_F (PickerColourTest, SwitchingColourModeAgainDropsTheFilterFromTheList)
{
    index().addName (0, "Preset 1", (juce::int32) colourOf ("Yellow"));
    openInColourMode (pickertest::numberedItems (12));
    filterWithMenu ("Yellow");
    EXPECT_EQ (shownIds(), (juce::Array<int> { 0 }));

    // Same mode, same kind: the button says "Any", so the list shows all.
    picker->setPickMode (true, 0);
    EXPECT_EQ (picker->getColourFilterButton()->getText(), "Any");
    EXPECT_EQ (list().getNumCellsWithText(), 12);
}

TEST_F (PickerColourTest, MultiSelectPinsThePickerAndTakesRangesAndSingleCells)
{
    // Without colour mode the button is hidden and the toggle does nothing.
    openAndWait (pickertest::numberedItems (30));
    EXPECT_FALSE (picker->getMultiSelectButton()->isVisible());
    picker->toggleMultiSelect();
    EXPECT_FALSE (list().isMultipleSelection());
    EXPECT_FALSE (picker->isPinned());
    EXPECT_FALSE (picker->isMultiSelectOn());

    picker->setPickMode (true, 0);
    clickMultiSelect();
    EXPECT_TRUE (picker->isMultiSelectOn());
    EXPECT_TRUE (list().isMultipleSelection());
    EXPECT_TRUE (picker->isPinned());
    EXPECT_TRUE (picker->getPushpinButton()->getToggleState());
    EXPECT_TRUE (picker->getMultiSelectButton()->getTooltip().startsWith ("MULTI-SELECT MODE\n"));

    const auto shift = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier;
    const auto ctrl = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier;
    click (2);
    EXPECT_EQ (picker->getStatusLine()->getMiddle(), "Preset 3");
    click (4, shift);
    EXPECT_EQ (selectedIndexes(), (juce::Array<int> { 2, 3, 4 }));
    EXPECT_EQ (picker->getStatusLine()->getMessage(), "3 items selected");
    click (9, ctrl);
    EXPECT_EQ (selectedIndexes(), (juce::Array<int> { 2, 3, 4, 9 }));
    click (3, ctrl);
    EXPECT_EQ (selectedIndexes(), (juce::Array<int> { 2, 4, 9 }));
    EXPECT_EQ (picker->getStatusLine()->getMessage(), "3 items selected");
    // Selecting is not picking.
    EXPECT_EQ (results.settle(), 0);

    // The button lets go again.
    clickMultiSelect();
    EXPECT_FALSE (list().isMultipleSelection());
    EXPECT_FALSE (picker->isPinned());

    // The next opening starts with it off.
    clickMultiSelect();
    openInColourMode (pickertest::numberedItems (30));
    EXPECT_FALSE (list().isMultipleSelection());
    EXPECT_FALSE (picker->isMultiSelectOn());
}

TEST_F (PickerColourTest, AnEmptyCabSlotIsMarkedButNotStored)
{
    const auto orange = colourOf ("Orange");
    struct Case
    {
        int kind;
        bool stored;
    };
    for (const auto c : { Case { 11, false }, Case { 0, true } })
    {
        SCOPED_TRACE (c.kind);
        openInColourMode (namedItems ({ "Cab One", "EMPTY", "Cab Three" }), c.kind);
        click (1, juce::ModifierKeys::rightButtonModifier);   // dismissed
        assignWithMenu (1, "Orange");
        EXPECT_EQ (markColour (1), orange);
        EXPECT_EQ (index().findIdByName (c.kind, "EMPTY"), c.stored ? (juce::int32) orange : 0);
    }
    EXPECT_EQ (index().findList (11), nullptr);
}

// The picker's owner may go while the "Assign Color" menu is open (its
// message loop runs everything else): the picker and its list are deleted
// then, and nothing touches them afterwards, the list's own walk over its
// listeners included (AddressSanitizer reports any use after they are freed).
TEST_F (PickerColourTest, APickerDeletedWhileItsColourMenuIsOpenIsNotUsedAgain)
{
    openInColourMode (pickertest::numberedItems (10));
    MenuHookPrompts hooked (prompts);
    UserPrompts::setInstance (&hooked);
    struct Restore
    {
        ScriptedUserPrompts& scripted;
        ~Restore() { UserPrompts::setInstance (&scripted); }
    } restore { prompts };
    int menus = 0;
    hooked.whileMenuOpen = [&] {
        ++menus;
        window.reset();
        picker.reset();
    };
    prompts.answerMenu (PickerWindow::assignColourFirstId + swatchIndex ("Red"));

    auto* target = cell (2);
    ASSERT_NE (target, nullptr);
    window->click (*target, target->getLocalBounds().getCentre().toFloat(), juce::ModifierKeys::rightButtonModifier);
    drain();
    EXPECT_EQ (menus, 1);
    EXPECT_EQ (picker, nullptr);
    // The choice made for the gone picker is not kept.
    EXPECT_EQ (index().findIdByName (0, "Preset 3"), 0);
}

TEST_F (PickerColourTest, AnEmptySlotOfTheGridTakesNoMark)
{
    openInColourMode (pickertest::numberedItems (5));
    const int empty = list().getNumCells() - 1;
    ASSERT_FALSE (cell (empty)->hasText());
    assignWithMenu (empty, "Violet");
    EXPECT_EQ (markColour (empty), 0u);
    EXPECT_FALSE (cell (empty)->isSelected());
    EXPECT_EQ (index().findList (0), nullptr);
}

TEST_F (PickerColourTest, EverySwatchTheAssignMenuShowsCanBeAssigned)
{
    // A skin with more colours than the shipped seven.
    for (int i = 0; i < 5; ++i)
        depot().addColourMenuItem (std::make_unique<ColoredMenuItem> ("Extra " + juce::String (i + 1),
                                                                      juce::Colour (0xff203040u + (juce::uint32) i)));
    openInColourMode (pickertest::numberedItems (10));

    prompts.answerMenu (PickerWindow::assignColourFirstId + 11);
    click (4, juce::ModifierKeys::rightButtonModifier);
    const auto entries = lastMenuEntries();
    ASSERT_EQ (entries.size(), 12u);
    EXPECT_EQ (entries.back().itemID, PickerWindow::assignColourFirstId + 11);
    EXPECT_EQ (entries.back().text, "Extra 5");
    EXPECT_EQ (markColour (4), 0xff203044u);
    EXPECT_EQ (index().findIdByName (0, "Preset 5"), (juce::int32) 0xff203044u);

    // Ids past the last swatch assign nothing.
    prompts.answerMenu (PickerWindow::assignColourFirstId + 12);
    click (5, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (markColour (5), 0u);
    EXPECT_EQ (index().findIdByName (0, "Preset 6"), 0);
}

TEST_F (PickerColourTest, TheAssignMenuIsOnlyForColourMode)
{
    openAndWait (pickertest::numberedItems (10));
    click (2, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (prompts.getShown().empty());

    picker->setPickMode (true, 0);
    click (2, juce::ModifierKeys::rightButtonModifier);
    ASSERT_EQ (prompts.getShown().size(), 1u);
    auto menu = prompts.getLastMenu();
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().text, "Assign Color");
    EXPECT_NE (it.getItem().subMenu, nullptr);
    EXPECT_FALSE (it.next());
}

TEST_F (PickerColourTest, TheMenusSwatchEntriesShowTheirColourNameAndHighlight)
{
    openInColourMode (pickertest::numberedItems (10));
    click (2, juce::ModifierKeys::rightButtonModifier);
    const auto entries = lastMenuEntries();
    ASSERT_EQ (entries.size(), 7u);

    // The entries stacked as the menu stacks them, the third one under the
    // pointer, over the menu's background.
    juce::Component column;
    column.setSize (140, 26 * 7);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        auto* entry = entries[i].customComponent.get();
        column.addAndMakeVisible (entry);
        entry->setBounds (0, 26 * (int) i, 140, 26);
    }
    entries[2].customComponent->setHighlighted (true);
    auto shot = testsupport::takeSnapshot (column, "picker-colour-menu", juce::Colour (0xff2a2b30));

    const auto& swatches = depot().getColourMenuItems();
    for (int i = 0; i < 7; ++i)
    {
        const auto& swatch = dynamic_cast<ColoredMenuItem&> (*swatches[i]);
        const juce::Rectangle<int> area (0, 26 * i, 140, 26);
        SCOPED_TRACE (swatch.getText());
        // "None" lets the menu's background through.
        const auto fill = swatch.getColour().getAlpha() == 0 ? juce::Colour (0xff2a2b30) : swatch.getColour();
        EXPECT_TRUE (shot.hasColourAt (8, area.getY() + 6, fill, 2));
        EXPECT_GT (shot.countPixels (area.reduced (4), fill, 2), 2000);
        // The name in the middle, in the swatch's text colour.
        EXPECT_GT (shot.countPixels (area.withSizeKeepingCentre (60, 16), swatch.getTextColour(), 40), 10);
        // The ring of the entry under the pointer only.
        const int ring = shot.countPixels (area, juce::Colour (0xff4fa3ff), 4);
        if (i == 2)
            EXPECT_GT (ring, 2 * (140 + 26));
        else
            EXPECT_EQ (ring, 0);
    }
    for (auto& entry : entries)
        column.removeChildComponent (entry.customComponent.get());
}

TEST_F (PickerColourTest, AChoiceMadeWhileThePickerClosedOrReopenedAppliesToNothing)
{
    struct Case
    {
        const char* what;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        { "closed", [this] { picker->closePicker(); } },
        { "reopened", [this] {
              // Another list, its current item selected, colour mode on again.
              picker->openPicker (&results, namedItems ({ "Lead", "Rhythm", "Solo" }), 1, true);
              picker->setPickMode (true, 0);
          } },
    };

    for (const auto& c : cases)
        for (const bool filterMenu : { false, true })
        {
            SCOPED_TRACE (juce::String (c.what) + (filterMenu ? " during the filter menu" : " during Assign Color"));
            makePicker();
            openInColourMode (pickertest::numberedItems (10));

            BusyMenuPrompts busy (prompts, c.meanwhile);
            UserPrompts::setInstance (&busy);
            if (filterMenu)
            {
                prompts.answerMenu (1 + swatchIndex ("Red"));
                window->click (*picker->getColourFilterButton(), { 20.0f, 14.0f });
            }
            else
            {
                prompts.answerMenu (PickerWindow::assignColourFirstId + swatchIndex ("Blue"));
                click (3, juce::ModifierKeys::rightButtonModifier);
            }
            drain();
            UserPrompts::setInstance (&prompts);

            EXPECT_EQ (prompts.getNumPendingAnswers(), 0);
            EXPECT_EQ (index().findList (0), nullptr);
            EXPECT_EQ (picker->getColourFilter(), 0u);
            for (int i = 0; i < picker->getNumItems(); ++i)
                EXPECT_EQ (picker->getItem (i)->numberBoxColour.getARGB(), 0u) << i;
            if (picker->isVisible())
            {
                EXPECT_EQ (list().getNumCellsWithText(), 3);
                EXPECT_EQ (picker->getColourFilterButton()->getText(), "Any");
            }
        }
}
