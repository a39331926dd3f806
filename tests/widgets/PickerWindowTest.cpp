// The list picker's window: its three skins as the user sees them, picks by
// click, double click and Save, the results of closing, refreshing and
// managing, pinning, and what opening and closing again reset.
#include "widgets/PickerFixture.h"

#include "widgets/DropDownCtrl.h"
#include "support/Snapshot.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/RectTextButton.h"
#include "widgets/SLCStatusLine.h"
#include "widgets/ScrollableListCell.h"
#include "widgets/TarqonReadout.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace pickerwindowtest
{
using pickertest::PickerFixture;

namespace
{
const juce::Colour overlay { 0xb0000000 };
const juce::Colour panel { 0xff2a2b30 };
const juce::Colour surface { 0xff1e1f23 };
const juce::Colour well { 0xff34363c };
const juce::Colour selection { 0xff2d5f94 };
const juce::Colour accent { 0xff4fa3ff };

// The visible children of the picker (the list included).
juce::Array<juce::Component*> visibleChildren (PickerWindow& picker)
{
    juce::Array<juce::Component*> children;
    for (auto* child : picker.getChildren())
        if (child->isVisible())
            children.add (child);
    return children;
}

struct PickerSkin
{
    const char* section;
    int width, height;
};

class PickerSkinTest : public PickerFixture, public ::testing::WithParamInterface<PickerSkin>
{
};
}

//==============================================================================
TEST_P (PickerSkinTest, OpensOnFifteenHundredNumberedItemsWithBanksInsideItsDialog)
{
    const auto skin = GetParam();
    auto& picker = makePicker (skin.section, skin.width, skin.height);
    auto items = pickertest::numberedItems (1500, true);
    items.banks = pickertest::banksOf (1500, 128);
    open (items, 700, true);
    EXPECT_EQ (picker.getBankDropDown()->getSelectedItemValue(), PickerWindow::allBanksId);

    const auto dialog = picker.getDialogBounds();
    ASSERT_FALSE (dialog.isEmpty());
    ASSERT_TRUE (picker.getLocalBounds().contains (dialog));
    ASSERT_NE (picker.getList(), nullptr);
    EXPECT_EQ (list().getBounds(), picker.getViewportBounds());
    EXPECT_TRUE (dialog.contains (list().getBounds()));

    // Every control sits inside the dialog and none covers another.
    const auto children = visibleChildren (picker);
    EXPECT_GE (children.size(), 16);
    for (int i = 0; i < children.size(); ++i)
    {
        EXPECT_TRUE (dialog.contains (children[i]->getBounds()))
            << children[i]->getName() << " " << children[i]->getBounds().toString() << " lies outside the dialog";
        for (int j = i + 1; j < children.size(); ++j)
            EXPECT_FALSE (children[i]->getBounds().intersects (children[j]->getBounds()))
                << children[i]->getBounds().toString() << " and " << children[j]->getBounds().toString() << " overlap";
    }

    // The quick-jump row: five numbered buttons and the crosshair.
    ASSERT_NE (picker.getJumpButton (5), nullptr);
    EXPECT_EQ (picker.getJumpButton (1)->getX() - picker.getJumpButton (0)->getX(), 62);
    EXPECT_EQ (picker.getJumpButton (5)->getWidth(), 29);
    EXPECT_EQ (picker.getJumpButton (4)->getParamName(), "1023");
    EXPECT_EQ (picker.getJumpButton (5)->getTooltip(), "Jump to current selection");
    EXPECT_TRUE (picker.getJumpLabel()->isVisible());
    EXPECT_FALSE (picker.getTitleLabel()->isVisible());
    EXPECT_TRUE (picker.getManageButton()->isVisible());
    EXPECT_FALSE (picker.getSaveButton()->isVisible());

    // The current item is selected and in view.
    const int current = cellOf (700);
    ASSERT_GE (current, 0);
    EXPECT_TRUE (cell (current)->isSelected());
    const auto inView = list().getViewport().getViewArea();
    EXPECT_TRUE (inView.contains (cell (current)->getBounds()));
    EXPECT_EQ (picker.getStatusLine()->getMiddle(), "Preset 701");

    auto shot = testsupport::takeSnapshot (picker, "picker-" + juce::String (skin.section), testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (4, 4, testsupport::darkBackground.overlaidWith (overlay), 3));
    EXPECT_TRUE (shot.hasColourAt (dialog.getX() + 4, dialog.getY() + 40, panel, 3));
    const auto slot = picker.getJumpButton (0)->getBounds();
    EXPECT_TRUE (shot.hasColourAt (slot.getX() + 3, slot.getCentreY(), well, 3));
    const auto field = picker.getBankDropDown()->getBounds();
    EXPECT_TRUE (shot.hasColourAt (field.getX() + 4, field.getY() + 4, well, 3));
    // The list surface, the selected current item and its accent bar.
    const auto viewport = picker.getViewportBounds();
    EXPECT_GT (shot.countPixels (viewport, surface, 2), viewport.getWidth() * viewport.getHeight() / 3);
    const auto selected = cell (current)->getBounds() - inView.getPosition() + viewport.getPosition();
    EXPECT_GT (shot.countPixels (selected, selection, 3), selected.getWidth() * selected.getHeight() / 3);
    EXPECT_GT (shot.countPixels (selected, accent, 3), 20);
}

INSTANTIATE_TEST_SUITE_P (ShippedSkins, PickerSkinTest,
                          ::testing::Values (PickerSkin { "PickerWindow", 1280, 932 },
                                             PickerSkin { "PickerWindowTarqonChange", 1100, 720 },
                                             PickerSkin { "SetListSongsPicker", 1280, 932 }),
                          [] (const auto& info) { return std::string (info.param.section); });

TEST_F (PickerFixture, ShowsItsOptionalControlsWithoutOverlap)
{
    auto& picker = makePicker();
    settings().pkBankSize = 4;
    open (pickertest::numberedItems (1500), 5, true);
    // Entries without functions: the drop-downs show, the order stays.
    PickerSortFilter options;
    options.sortNames = { "Number", "Name" };
    options.filterNames = { "All", "Used" };
    picker.setSortAndFilter (options);
    picker.setMultipleSelection (true);
    picker.showSortAlphaButton (true, false);
    picker.showPkBankButton (true, true);
    picker.setTitle (true, "Set Parameter in Presets", {});
    picker.getSearchField()->setDisplayText ("Lead");
    picker.updateSearchClearVisibility (false);
    clock.advance (PickerWindow::openGuardMs + 1);
    clickCell (9);
    EXPECT_EQ (list().getNumRows(), 24);

    EXPECT_TRUE (picker.getSortDropDown()->isVisible());
    EXPECT_TRUE (picker.getFilterDropDown()->isVisible());
    EXPECT_TRUE (picker.getSaveButton()->isVisible());
    EXPECT_TRUE (picker.getCancelButton()->isVisible());
    EXPECT_FALSE (picker.getManageButton()->isVisible());
    EXPECT_FALSE (picker.getJumpLabel()->isVisible());
    EXPECT_TRUE (picker.getSearchClearButton()->isVisible());

    const auto children = visibleChildren (picker);
    for (int i = 0; i < children.size(); ++i)
        for (int j = i + 1; j < children.size(); ++j)
            EXPECT_FALSE (children[i]->getBounds().intersects (children[j]->getBounds()))
                << children[i]->getBounds().toString() << " and " << children[j]->getBounds().toString() << " overlap";

    auto shot = testsupport::takeSnapshot (picker, "picker-options", testsupport::darkBackground);
    // Alternate banks of four are striped; Save is drawn in its blue.
    const auto save = picker.getSaveButton()->getBounds();
    EXPECT_GT (shot.countPixels (save, selection, 3), save.getWidth() * save.getHeight() / 2);
    const auto viewport = picker.getViewportBounds();
    EXPECT_GT (shot.countPixels (viewport, juce::Colour (0xff26272c), 2), 1000);
}

//==============================================================================
TEST_F (PickerFixture, AClickWithinTwoHundredMillisecondsOfOpeningPicksNothing)
{
    open (pickertest::numberedItems (40));
    clock.advance (200);
    clickCell (3);
    EXPECT_EQ (results.settle(), 0);
    EXPECT_EQ (resultOf(), PickerWindow::resultNone);

    clock.advance (1);
    clickCell (4);
    ASSERT_TRUE (results.waitFor (1));
    juce::Array<int32_t> ids;
    EXPECT_EQ (resultOf (&ids), PickerWindow::resultPicked);
    EXPECT_EQ (ids, (juce::Array<int32_t> { 4 }));
    int32_t id = -1;
    EXPECT_EQ (picker->getSelectedItem (id), PickerWindow::resultPicked);
    EXPECT_EQ (id, 4);
    EXPECT_EQ (picker->getCurrentId(), 4);
    EXPECT_TRUE (cell (4)->isCurrent());
}

// The click's event reaches the picker after a message round; a value the
// owner shows meanwhile moves the selection (the list follows the unit),
// and the pick must still be the clicked item, not the one now selected.
TEST_F (PickerFixture, AClickPicksTheClickedItemEvenIfTheSelectionMovesBeforeTheEventArrives)
{
    openAndWait (pickertest::numberedItems (40));
    auto* target = cell (4);
    ASSERT_NE (target, nullptr);
    window->click (*target, target->getLocalBounds().getCentre().toFloat());
    list().selectItemById (7, true);
    ASSERT_TRUE (results.waitFor (1));
    juce::Array<int32_t> ids;
    EXPECT_EQ (resultOf (&ids), PickerWindow::resultPicked);
    EXPECT_EQ (ids, (juce::Array<int32_t> { 4 }));
    EXPECT_EQ (picker->getCurrentId(), 4);
}

TEST_F (PickerFixture, WithSaveShownAClickSelectsAndADoubleClickPicks)
{
    openAndWait (pickertest::numberedItems (40));
    picker->setSaveCancelShown (true);
    EXPECT_FALSE (picker->getSaveButton()->isEnabled());

    clickCell (6);
    EXPECT_EQ (results.settle(), 0);
    EXPECT_TRUE (cell (6)->isSelected());
    EXPECT_TRUE (picker->getSaveButton()->isEnabled());
    EXPECT_EQ (picker->getStatusLine()->getMiddle(), "Preset 7");

    window->doubleClick (*cell (9), { 20.0f, 10.0f });
    ASSERT_TRUE (results.waitFor (1));
    juce::Array<int32_t> ids;
    EXPECT_EQ (resultOf (&ids), PickerWindow::resultPicked);
    EXPECT_EQ (ids, (juce::Array<int32_t> { 9 }));
}

TEST_F (PickerFixture, CloseCancelEscapeAndTheDimmedAreaCloseRefreshAndManageAsk)
{
    struct Case
    {
        const char* what;
        std::function<void()> act;
        int expected;
    };
    const Case cases[] = {
        { "Escape", [this] { window->pressKey (juce::KeyPress (juce::KeyPress::escapeKey)); },
          PickerWindow::resultClosed },
        { "close", [this] { window->click (*picker->getCloseButton(), { 16.0f, 16.0f }); },
          PickerWindow::resultClosed },
        { "Cancel", [this] {
              picker->setSaveCancelShown (true);
              picker->setManageShown (false);
              window->click (*picker->getCancelButton(), { 50.0f, 16.0f });
          },
          PickerWindow::resultClosed },
        { "dimmed area", [this] { window->click (*picker, { 8.0f, 8.0f }); }, PickerWindow::resultClosed },
        { "refresh", [this] { window->click (*picker->getRefreshButton(), { 16.0f, 16.0f }); },
          PickerWindow::resultRefresh },
        { "Manage", [this] { window->click (*picker->getManageButton(), { 50.0f, 16.0f }); },
          PickerWindow::resultManage },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        makePicker();
        openAndWait (pickertest::numberedItems (20));
        c.act();
        ASSERT_TRUE (results.waitFor (1));
        EXPECT_EQ (resultOf(), c.expected);
        EXPECT_TRUE (picker->isVisible());   // the caller closes it
    }
}

TEST_F (PickerFixture, APressOnTheDimmedAreaDoesNothingWhenOutsideClicksDoNotClose)
{
    openAndWait (pickertest::numberedItems (20));
    picker->setCloseOnOutsideClick (false);
    window->click (*picker, { 8.0f, 8.0f });
    EXPECT_EQ (results.settle(), 0);
    EXPECT_EQ (resultOf(), PickerWindow::resultNone);

    // Inside the dialog, away from every control, neither.
    picker->setCloseOnOutsideClick (true);
    const auto dialog = picker->getDialogBounds();
    window->click (*picker, { (float) dialog.getX() + 4.0f, (float) dialog.getCentreY() });
    EXPECT_EQ (results.settle(), 0);
}

TEST_F (PickerFixture, ControlHeldWhileOpeningPinsThePicker)
{
    makePicker();
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::ctrlModifier;
    open (pickertest::numberedItems (20));
    juce::ModifierKeys::currentModifiers = {};

    EXPECT_TRUE (picker->isPinned());
    EXPECT_TRUE (picker->getPushpinButton()->getToggleState());

    // The pushpin lets go again; closing unpins in any case.
    window->click (*picker->getPushpinButton(), { 16.0f, 16.0f });
    EXPECT_FALSE (picker->isPinned());
    picker->setPinned (true);
    picker->closePicker();
    EXPECT_FALSE (picker->isPinned());
    EXPECT_FALSE (picker->getPushpinButton()->getToggleState());
}

TEST_F (PickerFixture, ASecondOpeningReplacesTheItemsAndTheListener)
{
    openAndWait (pickertest::numberedItems (30));
    pickertest::ResultListener second;
    picker->openPicker (&second, pickertest::numberedItems (5), 2, true);
    clock.advance (PickerWindow::openGuardMs + 1);
    EXPECT_EQ (picker->getNumItems(), 5);
    EXPECT_EQ (shownIds(), (juce::Array<int> { 0, 1, 2, 3, 4 }));

    clickCell (3);
    ASSERT_TRUE (second.waitFor (1));
    EXPECT_EQ (results.settle(), 0);
    EXPECT_EQ (resultOf(), PickerWindow::resultPicked);
}

TEST_F (PickerFixture, ClosingSendsNoMessageAndResetsWhatCallersSetUp)
{
    openAndWait (pickertest::numberedItems (30));
    picker->setSaveCancelShown (true);
    picker->setManageShown (false);
    picker->setTitle (true, "Slots", {});
    picker->setRunLength (4);
    picker->showSortAlphaButton (true, true);
    picker->setPinned (true);

    picker->closePicker();
    EXPECT_EQ (results.settle(), 0);
    EXPECT_FALSE (picker->isVisible());
    EXPECT_EQ (picker->getNumItems(), 0);
    EXPECT_EQ (list().getNumCellsWithText(), 0);
    EXPECT_TRUE (picker->getManageButton()->isVisible());
    EXPECT_FALSE (picker->getSaveButton()->isVisible());
    EXPECT_FALSE (picker->getTitleLabel()->isVisible());
    EXPECT_TRUE (picker->getJumpLabel()->isVisible());
    EXPECT_FALSE (picker->getSortAlphaButton()->isVisible());
    EXPECT_FALSE (picker->isSortAlphaOn());
    EXPECT_EQ (picker->getRunLength(), 0);

    // A closed picker ignores a second close, and its result stays.
    picker->closePicker();
    EXPECT_EQ (results.settle(), 0);
}

TEST_F (PickerFixture, SaveConfirmsTheSelectedItemsOrAsksForOne)
{
    openAndWait (pickertest::numberedItems (20));
    picker->setMultipleSelection (true);
    EXPECT_TRUE (picker->getSaveButton()->isVisible());
    EXPECT_FALSE (picker->getManageButton()->isVisible());

    // Nothing selected: the message, no result.
    picker->clearSelection();
    picker->getSaveButton()->setEnabled (true);
    window->click (*picker->getSaveButton(), { 50.0f, 16.0f });
    settleList();
    EXPECT_TRUE (shownTexts().contains ("You must select an item from the list."));
    EXPECT_EQ (results.settle(), 0);

    clickCell (7);
    clickCell (2, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    clickCell (11, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (picker->getStatusLine()->getMessage(), "3 items selected");
    window->click (*picker->getSaveButton(), { 50.0f, 16.0f });
    ASSERT_TRUE (results.waitFor (1));
    juce::Array<int32_t> ids;
    EXPECT_EQ (resultOf (&ids), PickerWindow::resultPicked);
    EXPECT_EQ (ids, (juce::Array<int32_t> { 2, 7, 11 }));
}

TEST_F (PickerFixture, SaveWithOnlyEmptyCellsSelectedStoresNothing)
{
    openAndWait (pickertest::numberedItems (5));
    picker->setMultipleSelection (true);
    const int empty = list().getNumCells() - 1;
    ASSERT_FALSE (cell (empty)->hasText());
    list().selectCell (empty, true, true, false);

    picker->confirmSelection();
    EXPECT_EQ (results.settle(), 0);
    int32_t id = -1;
    EXPECT_EQ (picker->getSelectedItem (id), PickerWindow::resultNone);
    EXPECT_EQ (id, 0);
    EXPECT_TRUE (shownTexts().contains ("You must select an item from the list."));
    EXPECT_FALSE (picker->commitPick (PickerWindow::commitSeveral));
}

TEST_F (PickerFixture, TheMessageLineTakesTheQuickJumpRowsPlaceUntilClosed)
{
    openAndWait (pickertest::numberedItems (30));
    auto* line = picker->getMessageLabel();
    ASSERT_NE (line, nullptr);
    EXPECT_FALSE (line->isVisible());

    picker->showMessage (true, "Select a location to save 2 captures.", 0xFF00FFFF);
    EXPECT_TRUE (line->isVisible());
    EXPECT_EQ (line->getText(), "Select a location to save 2 captures.");
    EXPECT_EQ (line->findColour (juce::Label::textColourId), juce::Colour (0xFF00FFFF));
    EXPECT_FALSE (picker->getJumpLabel()->isVisible());
    for (int i = 0; i < PickerWindow::numJumpButtons; ++i)
        EXPECT_FALSE (picker->getJumpButton (i)->isVisible()) << i;
    // It lies where the row was, inside the dialog panel, clear of the list.
    EXPECT_EQ (line->getY(), picker->getJumpLabel()->getY());
    EXPECT_TRUE (picker->getDialogBounds().contains (line->getBounds()));
    EXPECT_FALSE (line->getBounds().intersects (picker->getViewportBounds()));

    // Colour 0 is the default text colour.
    picker->showMessage (true, "Other", 0);
    EXPECT_EQ (line->findColour (juce::Label::textColourId), juce::Colour (0xFFE4E4E4));

    picker->showMessage (false, {}, 0);
    EXPECT_FALSE (line->isVisible());
    EXPECT_TRUE (picker->getJumpLabel()->isVisible());

    picker->showMessage (true, "Again", 0xFF00FFFF);
    picker->closePicker();
    EXPECT_FALSE (line->isVisible());
    EXPECT_TRUE (line->getText().isEmpty());
    EXPECT_TRUE (picker->getJumpLabel()->isVisible());
}

TEST_F (PickerFixture, DraggingACellSaysDragAndDropIsNotSupported)
{
    openAndWait (pickertest::numberedItems (20));
    picker->setSaveCancelShown (true);
    window->drag (*cell (2), { 20.0f, 10.0f }, { 20.0f, 90.0f });
    settleList();

    const auto shown = prompts.getShown();
    ASSERT_FALSE (shown.empty());
    EXPECT_EQ (shown.back().kind, ScriptedUserPrompts::Kind::messageAsync);
    EXPECT_EQ (shown.back().icon, UserPrompts::Icon::info);
    EXPECT_EQ (shown.back().title, "Tarqon-Edit III");
    EXPECT_EQ (shown.back().text,
               "Drag and drop is not supported in the Picker.\nTo use drag and drop, first click Manage below.");
    EXPECT_EQ (prompts.getShown().size(), 1u);
}

TEST_F (PickerFixture, APickerWithoutItsSkinSectionHasNoChildrenAndStillAnswers)
{
    auto& picker = makePicker ("NoSuchPicker");
    EXPECT_EQ (picker.getList(), nullptr);
    EXPECT_EQ (picker.getNumChildComponents(), 0);

    open (pickertest::numberedItems (10), 3);
    picker.setTitle (true, "x", {});
    picker.setSaveCancelShown (true);
    picker.showSortAlphaButton (true, true);
    picker.jumpTo (nullptr);
    picker.exportListItems();   // cancelled chooser
    picker.requestClose();
    ASSERT_TRUE (results.waitFor (1));
    EXPECT_EQ (resultOf(), PickerWindow::resultClosed);
    picker.closePicker();
    EXPECT_FALSE (picker.isVisible());
}
} // namespace pickerwindowtest
