#include <gtest/gtest.h>

#include "BindingEventLog.h"
#include "ControlRecords.h"
#include "controls/K3DropDownCtrl.h"
#include "widgets/PickerFixture.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/RectTextButton.h"
#include "widgets/ScrollableListCell.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace k3dropdownctrltest
{
// The device-layer drop-down with the shared list picker of the shipped
// skin, both in one real window, driven by real key presses and clicks.
namespace
{
using controltest::BindingEventLog;

class K3DropDownTest : public pickertest::PickerFixture
{
protected:
    void SetUp() override
    {
        PickerFixture::SetUp();
        makePicker();
        window = std::make_unique<testsupport::WidgetWindow> (picker->getWidth() + 10, picker->getHeight() + 10);
        window->getContent().addChildComponent (*picker);

        dropDown = createK3DropDownCtrl (controltest::readShippedKind (readParamControlProperties, "dropdown1"));
        dropDown->setTopLeftPosition (20, 20);
        dropDown->setEventTag();
        window->add (*dropDown);
        log = std::make_unique<BindingEventLog> (*dropDown);
    }

    void TearDown() override
    {
        log.reset();
        dropDown.reset();
        PickerFixture::TearDown();
    }

    // Items "Value 1".., texts "01".., ids 100, 101 ...; the third selected.
    void fill (int count)
    {
        juce::StringArray texts, names;
        juce::Array<int> ids;
        for (int i = 0; i < count; ++i)
        {
            texts.add (juce::String (i + 1).paddedLeft ('0', 2) + "  ");
            names.add ("Value " + juce::String (i + 1));
            ids.add (100 + i);
        }
        ASSERT_TRUE (dropDown->setItemsWithPicker (picker.get(), texts, names, ids, {}, 2));
    }

    // Return on the focused drop-down opens its list, as a click does.
    void openList (juce::ModifierKeys keys = {})
    {
        dropDown->grabKeyboardFocus();
        log->take();
        window->pressKey (juce::KeyPress (juce::KeyPress::returnKey, keys, 0));
        clock.advance (PickerWindow::openGuardMs + 1);
    }

    int menusShown() const
    {
        int menus = 0;
        for (const auto& shown : prompts.getShown())
            menus += shown.kind == ScriptedUserPrompts::Kind::menu ? 1 : 0;
        return menus;
    }

    std::unique_ptr<K3DropDownCtrl> dropDown;
    std::unique_ptr<BindingEventLog> log;
};
}

TEST_F (K3DropDownTest, ThirtyNineItemsOpenThePopupFortyOrShiftThePicker)
{
    fill (39);
    openList();
    EXPECT_EQ (menusShown(), 1);
    EXPECT_EQ (prompts.getLastMenu().getNumItems(), 39);
    EXPECT_FALSE (picker->isVisible());
    EXPECT_FALSE (dropDown->isPickerOpen());

    fill (40);
    openList();
    EXPECT_EQ (menusShown(), 1);
    ASSERT_TRUE (picker->isVisible());
    EXPECT_TRUE (dropDown->isPickerOpen());

    // One picker item per drop-down item: its text, its name, its position.
    ASSERT_EQ (picker->getNumItems(), 40);
    for (int i : { 0, 2, 39 })
    {
        const auto* item = picker->getItem (i);
        EXPECT_EQ (item->id, i);
        EXPECT_EQ (item->number, dropDown->getItem (i)->text);
        EXPECT_EQ (item->name, "Value " + juce::String (i + 1));
    }
    EXPECT_EQ (picker->getCurrentId(), 2);
    EXPECT_FALSE (picker->getManageButton()->isVisible()) << "the second button is hidden";

    // Three items with Shift held open the picker too.
    dropDown->closePicker();
    fill (3);
    openList (juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (menusShown(), 1);
    EXPECT_TRUE (picker->isVisible());
    EXPECT_EQ (picker->getNumItems(), 3);
}

TEST_F (K3DropDownTest, WithoutAPickerLongListsUseThePopup)
{
    juce::StringArray names;
    juce::Array<int> ids;
    for (int i = 0; i < 60; ++i)
    {
        names.add ("Value " + juce::String (i));
        ids.add (i);
    }
    dropDown->setItemsWithPicker (nullptr, {}, names, ids, {}, 0);
    openList (juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (menusShown(), 1);
    EXPECT_FALSE (picker->isVisible());
}

TEST_F (K3DropDownTest, EscapeClosesThePickerAndReportsOneWithValueZero)
{
    fill (45);
    openList();
    ASSERT_TRUE (picker->isVisible());

    window->pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! picker->isVisible(); }));
    EXPECT_FALSE (dropDown->isPickerOpen());
    EXPECT_EQ (log->take(), (std::vector<int> { 1 }));
    EXPECT_EQ (dropDown->getValue(), 1);
    EXPECT_EQ (dropDown->getAuxValue(), 0);
}

TEST_F (K3DropDownTest, AChoiceReportsFourWithTheItemsValueAndClosesUnlessPinned)
{
    fill (45);
    openList();
    clickCell (cellOf (7));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! picker->isVisible(); }));
    EXPECT_EQ (log->take(), (std::vector<int> { 4 }));
    EXPECT_EQ (dropDown->getSelectedId(), 107) << "the chosen value is the item's own";
    EXPECT_FALSE (dropDown->isPickerOpen());

    // Pinned, the picker stays open for the next choice.
    openList();
    picker->setPinned (true);
    clickCell (cellOf (11));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dropDown->getSelectedId() == 111; }));
    EXPECT_EQ (log->take(), (std::vector<int> { 4 }));
    EXPECT_TRUE (picker->isVisible());
    EXPECT_TRUE (dropDown->isPickerOpen());
}

TEST_F (K3DropDownTest, TheManageAnswerReportsTwelveWithValueOne)
{
    fill (45);
    openList();
    picker->setResult (PickerWindow::resultManage);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! picker->isVisible(); }));
    EXPECT_EQ (log->take(), (std::vector<int> { 12 }));
    EXPECT_EQ (dropDown->getAuxValue(), 1);

    // Other answers are not the drop-down's business.
    openList();
    picker->setResult (PickerWindow::resultRefresh);
    log->settle();
    EXPECT_TRUE (log->take().empty());
    EXPECT_TRUE (picker->isVisible());
}

TEST_F (K3DropDownTest, HidingTheDropDownOrNewItemsCloseItsPicker)
{
    fill (45);
    openList();
    ASSERT_TRUE (picker->isVisible());
    dropDown->setVisible (false);
    EXPECT_FALSE (picker->isVisible());
    EXPECT_FALSE (dropDown->isPickerOpen());

    dropDown->setVisible (true);
    openList();
    ASSERT_TRUE (picker->isVisible());
    fill (50);
    EXPECT_FALSE (picker->isVisible());

    // The picker outlives a drop-down that goes away while it shows.
    openList();
    ASSERT_TRUE (picker->isVisible());
    log.reset();
    dropDown.reset();
    EXPECT_FALSE (picker->isVisible());
    picker->setResult (PickerWindow::resultClosed);
    testsupport::pumpPending();
}

TEST_F (K3DropDownTest, PickerOptionsShapeThePickerAndItsListLookComesBack)
{
    auto& list = *picker->getList();
    const bool skinBold = list.getBoldCurrentItem();

    fill (45);
    dropDown->pickerShowsExtraButton = true;
    dropDown->pickerMarksCurrentValue = ! skinBold;
    dropDown->pickerShowsControls = false;
    dropDown->setPickMode (true, 12);
    openList();
    EXPECT_TRUE (picker->getRefreshButton()->isVisible());
    EXPECT_EQ (list.getBoldCurrentItem(), ! skinBold);
    EXPECT_FALSE (picker->getJumpLabel()->isVisible());
    EXPECT_TRUE (picker->isColourMode());
    EXPECT_EQ (picker->getColourListKind(), 12);

    dropDown->closePicker();
    EXPECT_EQ (list.getBoldCurrentItem(), skinBold);

    dropDown->pickerShowsExtraButton = false;
    dropDown->setPickMode (false, 0);
    openList();
    EXPECT_FALSE (picker->getRefreshButton()->isVisible());
    EXPECT_FALSE (picker->isColourMode());
}
} // namespace k3dropdownctrltest
