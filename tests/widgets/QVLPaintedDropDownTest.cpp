#include <gtest/gtest.h>

#include "platform/UserPrompts.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLPaintedDropDown.h"
#include "widgets/MenuItemStates.h"
#include "widgets/WidgetEventRecorder.h"
#include "widgets/WidgetSkinFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlpainteddropdowntest
{
namespace
{
using widgettest::fixtureSkin;
using widgettest::fixtureWidget;
using Recorder = widgettest::EventRecorder<QVLPaintedDropDown>;

LabelProperties fixtureLabel (const juce::String& dropDown, const juce::String& label)
{
    auto* element = fixtureWidget ("DropDowns", dropDown);
    LabelProperties record;
    if (element != nullptr)
        for (auto* child : element->getChildWithTagNameIterator ("Widget"))
            if (child->getStringAttribute ("name") == label)
                readLabelProperties (&fixtureSkin(), child, record);
    return record;
}

BoxProperties fixtureBox (const juce::String& dropDown, const juce::String& box)
{
    auto* element = fixtureWidget ("DropDowns", dropDown);
    BoxProperties record;
    if (element != nullptr)
        for (auto* child : element->getChildWithTagNameIterator ("Widget"))
            if (child->getStringAttribute ("name") == box)
                readBoxProperties (child, record);
    return record;
}

// A drop-down laid out from the fixture's "reverbType" parts, with items
// Room (id 10), Hall (11), Plate (12).
std::unique_ptr<Recorder> reverbDropDown (int selected = 0)
{
    auto dropDown = std::make_unique<Recorder>();
    dropDown->setBounds (10, 10, 200, 64);
    dropDown->setColours (fixtureBox ("reverbType", "field"), true);
    dropDown->setColours (fixtureBox ("reverbType", "fieldDisabled"), false);
    dropDown->setCaptionLabel (fixtureLabel ("reverbType", "label"));
    dropDown->setValueLabel (fixtureLabel ("reverbType", "labelValue"));
    dropDown->setParamName ("TYPE");
    dropDown->setItems ({ "1", "2", "3" }, { "Room", "Hall", "Plate" }, { 10, 11, 12 }, {}, selected);
    return dropDown;
}

juce::String shownText (const QVLPaintedDropDown& dropDown)
{
    return dropDown.getValueLabel() != nullptr ? dropDown.getValueLabel()->getText() : juce::String ("<no label>");
}

const auto itemsOf = widgettest::menuItemsOf;
}

//==============================================================================
TEST (PaintedDropDownItems, SetItemsNeedsAnIdPerName)
{
    QVLPaintedDropDown dropDown;
    ASSERT_TRUE (dropDown.setItems ({}, { "A", "B" }, { 1, 2 }, {}, 0));
    EXPECT_FALSE (dropDown.setItems ({}, { "Room", "Hall", "Plate" }, { 10, 11 }, {}, 0));
    EXPECT_EQ (dropDown.getItemCount(), 0) << "the old items are gone too";

    ASSERT_TRUE (dropDown.setItems ({ "01" }, { "Room", "Hall" }, { 10, 11 }, { 7, 8, 9 }, -1));
    EXPECT_EQ (dropDown.getItem (0)->text, "01");
    EXPECT_TRUE (dropDown.getItem (1)->text.isEmpty()) << "texts shorter than names";
    EXPECT_EQ (dropDown.getItem (1)->flag, 8);
    EXPECT_EQ (dropDown.getSelectedIndex(), -1);

    int id = -5;
    EXPECT_TRUE (dropDown.getItemIdAt (1, id));
    EXPECT_EQ (id, 11);
    EXPECT_FALSE (dropDown.getItemIdAt (2, id));
    EXPECT_EQ (id, 11);
}

TEST (PaintedDropDownItems, AddItemRefusesAnyDuplicateTextNameOrId)
{
    QVLPaintedDropDown dropDown;
    EXPECT_TRUE (dropDown.addItem ("1", "Room", 10));
    EXPECT_FALSE (dropDown.addItem ("2", "Room", 11)) << "same name, new id";
    EXPECT_FALSE (dropDown.addItem ("3", "Hall", 10)) << "same id";
    EXPECT_FALSE (dropDown.addItem ("1", "Hall", 12)) << "same text";
    EXPECT_TRUE (dropDown.addItem ("2", "Hall", 11));
    EXPECT_EQ (dropDown.getItemCount(), 2);
}

TEST (PaintedDropDownItems, NumberedItemsPadTheirNumbers)
{
    QVLPaintedDropDown dropDown;
    juce::StringArray names;
    for (int i = 0; i < 12; ++i)
        names.add ("Item " + juce::String (i));
    ASSERT_TRUE (dropDown.setNumberedItems (names, 3));
    EXPECT_EQ (dropDown.getItem (0)->text, "01  ");
    EXPECT_EQ (dropDown.getItem (11)->text, "12  ");
    EXPECT_EQ (dropDown.getItem (11)->id, 11);
    EXPECT_EQ (dropDown.getSelectedIndex(), 3);

    dropDown.setNumberAndNameMode (true);
    dropDown.setSelectedItemIndex (11, false);
    EXPECT_EQ (dropDown.getValueText(), "12: Item 11");
}

TEST (PaintedDropDownItems, ItemListsAreCopiedWithTheirImagesShared)
{
    const auto* svg = fixtureSkin().getDrawable ("blocks/svg/reverb.svg", false);
    juce::Array<DropDownItem> list;
    list.add ({ "1", "Room", 3, 10, 99, svg });
    list.add ({ "2", "Hall", 0, 11, 0, nullptr });

    QVLPaintedDropDown dropDown;
    dropDown.setItemList (list, 7);
    ASSERT_EQ (dropDown.getItemCount(), 2);
    EXPECT_EQ (dropDown.getItem (0)->value, 99);
    EXPECT_EQ (dropDown.getItem (0)->image, svg);
    EXPECT_EQ (dropDown.getSelectedIndex(), 0) << "an index outside the list becomes 0";
}

TEST (PaintedDropDownSelection, AnIndexOutsideTheListClearsTheText)
{
    auto dropDown = reverbDropDown (1);
    EXPECT_EQ (shownText (*dropDown), "Hall");
    EXPECT_EQ (dropDown->getValueText(), "Hall");

    EXPECT_FALSE (dropDown->setSelectedItemIndex (5, false));
    EXPECT_EQ (dropDown->getSelectedIndex(), -1);
    EXPECT_TRUE (shownText (*dropDown).isEmpty());
    EXPECT_EQ (dropDown->getSelectedItemValue(), 0);
    EXPECT_TRUE (dropDown->events.empty());

    auto other = reverbDropDown (5);
    EXPECT_EQ (other->getSelectedIndex(), 0) << "setItems turns an index outside the list into 0";
    EXPECT_EQ (shownText (*other), "Room");
}

TEST (PaintedDropDownSelection, SelectingWithNotifySetsThePendingIndexAndSendsFour)
{
    auto dropDown = reverbDropDown (0);
    EXPECT_TRUE (dropDown->setSelectedItemIndex (2, true));
    EXPECT_EQ (dropDown->getPendingIndex(), 2);
    EXPECT_EQ (dropDown->getSelectedId(), 12);
    EXPECT_EQ (dropDown->codes(), (std::vector<int> { 4 }));

    EXPECT_TRUE (dropDown->setSelectedId (11, false));
    EXPECT_EQ (shownText (*dropDown), "Hall");
    EXPECT_FALSE (dropDown->setSelectedId (99, false));
    EXPECT_EQ (dropDown->getSelectedIndex(), -1);

    dropDown->selectItemByText ("Plate");
    EXPECT_EQ (dropDown->getSelectedIndex(), 2);
    dropDown->selectItemByText ("plate");
    EXPECT_EQ (dropDown->getSelectedIndex(), -1) << "names compare exactly";

    // Through the binding.
    dropDown->setControlValue (10);
    EXPECT_EQ (dropDown->getSelectedIndex(), 0);
    EXPECT_EQ (dropDown->getControlValue(), 10);
    juce::String choice ("untouched");
    dropDown->getChoiceText (choice);
    EXPECT_EQ (choice, "Room");
    dropDown->setSelectedItemIndex (-1, false);
    dropDown->getChoiceText (choice);
    EXPECT_EQ (choice, "Room") << "nothing is written without a selection";
    EXPECT_EQ (dropDown->getControlValue(), 0);
}

TEST (PaintedDropDownSelection, NameAsTooltipModeShowsTheTextAndTipsTheName)
{
    auto dropDown = reverbDropDown (-1);
    dropDown->setNameAsTooltipMode (true);
    dropDown->setSelectedItemIndex (1, false);
    EXPECT_EQ (shownText (*dropDown), "2");
    EXPECT_EQ (dropDown->getTooltip(), "Hall");
    EXPECT_EQ (dropDown->getValueLabel()->getTooltip(), "Hall");
}

TEST (PaintedDropDownSelection, NumericModeShowsAndTypesTheNumber)
{
    auto dropDown = reverbDropDown (0);
    dropDown->setNumericMode (true);
    EXPECT_TRUE (dropDown->setSelectedId (42, true));
    EXPECT_EQ (shownText (*dropDown), "42");
    EXPECT_EQ (dropDown->getSelectedId(), 42);
    EXPECT_EQ (dropDown->getTypedText(), "42");
    EXPECT_EQ (dropDown->getNumericValue(), 42.0f);
    EXPECT_TRUE (dropDown->events.empty()) << "no event, even with notify";

    dropDown->selectItemByText ("17 ms");
    EXPECT_EQ (shownText (*dropDown), "17 ms");
    EXPECT_EQ (dropDown->getTypedNumber(), 17);

    dropDown->setTypedText ("-3", true);
    EXPECT_EQ (dropDown->getSelectedId(), -3);
    EXPECT_EQ (dropDown->codes(), (std::vector<int> { 4 }));
}

TEST (PaintedDropDownSelection, SecondNameShowsWhileDisabled)
{
    auto dropDown = reverbDropDown (1);
    dropDown->setSecondName ("Off");
    EXPECT_EQ (shownText (*dropDown), "Hall");

    dropDown->setEnabled (false);
    EXPECT_EQ (shownText (*dropDown), "Off");
    dropDown->setSelectedItemIndex (2, false);
    EXPECT_EQ (shownText (*dropDown), "Off") << "whatever item is selected";
    EXPECT_EQ (dropDown->getValueText(), "Off");

    dropDown->setEnabled (true);
    EXPECT_EQ (shownText (*dropDown), "Plate");

    // A disabled parent counts as well.
    juce::Component parent;
    parent.addAndMakeVisible (*dropDown);
    parent.setEnabled (false);
    EXPECT_EQ (shownText (*dropDown), "Off");
    parent.setEnabled (true);
    EXPECT_EQ (shownText (*dropDown), "Plate");
    parent.removeChildComponent (dropDown.get());
}

TEST (PaintedDropDownSelection, FrozenTextStaysAsItIs)
{
    auto dropDown = reverbDropDown (0);
    dropDown->freezeText();
    dropDown->setSelectedItemIndex (2, false);
    EXPECT_EQ (dropDown->getSelectedIndex(), 2);
    EXPECT_EQ (shownText (*dropDown), "Room");
}

//==============================================================================
TEST (PaintedDropDownKeys, UpAndDownWrapAndLeaveTheShownItem)
{
    auto dropDown = reverbDropDown (2);
    testsupport::WidgetWindow window (*dropDown);
    dropDown->grabKeyboardFocus();

    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (dropDown->getPendingIndex(), 0) << "Down on the last item";
    EXPECT_EQ (dropDown->getSelectedIndex(), 2);
    EXPECT_EQ (shownText (*dropDown), "Plate");

    dropDown->setSelectedItemIndex (0, false);
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (dropDown->getPendingIndex(), 2) << "Up on the first item";
    EXPECT_EQ (dropDown->getSelectedId(), 12);
    EXPECT_EQ (shownText (*dropDown), "Room");

    dropDown->setSelectedItemIndex (-1, false);
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (dropDown->getPendingIndex(), 2) << "Up with nothing selected";
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (dropDown->getPendingIndex(), 0) << "Down with nothing selected";

    EXPECT_EQ (dropDown->codes(), (std::vector<int> { 4, 4, 4, 4 }));

    dropDown->stepNext();
    EXPECT_EQ (dropDown->getPendingIndex(), 0);
    dropDown->stepPrevious();
    EXPECT_EQ (dropDown->getPendingIndex(), 2);
}

TEST (PaintedDropDownKeys, NumericModeStepsFollowTheStepModeAndTheStepKeys)
{
    auto dropDown = reverbDropDown (0);
    dropDown->setNumericMode (true);
    testsupport::WidgetWindow window (*dropDown);
    dropDown->grabKeyboardFocus();

    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    struct Case
    {
        int stepMode;
        int key;
        juce::ModifierKeys mods;
        int expected;
    };
    const Case cases[] = {
        { 1, juce::KeyPress::upKey, {}, 5 },     { 1, juce::KeyPress::downKey, {}, 7 },
        { 1, juce::KeyPress::upKey, ctrl, 6 },   { 1, juce::KeyPress::downKey, ctrl, 8 },
        { 2, juce::KeyPress::upKey, {}, 6 },     { 2, juce::KeyPress::downKey, {}, 8 },
        { 2, juce::KeyPress::upKey, ctrl, 5 },   { 2, juce::KeyPress::downKey, ctrl, 7 },
    };
    for (const auto& c : cases)
    {
        dropDown->setStepMode (c.stepMode);
        dropDown->events.clear();
        EXPECT_TRUE (window.pressKey (juce::KeyPress (c.key, c.mods, 0)));
        EXPECT_EQ (dropDown->codes(), (std::vector<int> { c.expected }))
            << "step mode " << c.stepMode << ", key " << c.key << ", ctrl " << c.mods.isCtrlDown();
    }
    EXPECT_EQ (dropDown->getPendingIndex(), -1) << "numeric steps choose no item";
}

TEST (PaintedDropDownKeys, ModifierKeyAndDisabledState)
{
    auto dropDown = reverbDropDown (0);
    testsupport::WidgetWindow window (*dropDown);
    dropDown->grabKeyboardFocus();

    EXPECT_FALSE (window.pressKey (juce::KeyPress ('m', juce::ModifierKeys(), 'm')));
    dropDown->setModifiable (true);
    EXPECT_TRUE (window.pressKey (juce::KeyPress ('M', juce::ModifierKeys::shiftModifier, 'M')));
    EXPECT_EQ (dropDown->codes(), (std::vector<int> { 3 }));

    dropDown->events.clear();
    dropDown->setEnabled (false);
    EXPECT_FALSE (dropDown->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_FALSE (dropDown->keyPressed (juce::KeyPress ('m', juce::ModifierKeys(), 'm')));
    EXPECT_TRUE (dropDown->events.empty());
}

//==============================================================================
TEST (PaintedDropDownPopup, TicksTheSelectedItemOpensOnItAndReportsTheChoice)
{
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scope (prompts);
    prompts.answerMenu (2);

    auto dropDown = reverbDropDown (2);
    testsupport::WidgetWindow window (*dropDown);
    auto& value = *dropDown->getValueLabel();
    window.click (value, { 20.0f, 10.0f });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! prompts.getShown().empty(); }));

    const auto items = itemsOf (prompts.getLastMenu());
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[0].id, 1);
    EXPECT_EQ (items[0].text, "Room");
    EXPECT_FALSE (items[0].ticked);
    EXPECT_FALSE (items[1].ticked);
    EXPECT_TRUE (items[2].ticked);

    const auto options = prompts.getLastMenuOptions();
    EXPECT_EQ (options.getItemThatMustBeVisible(), 3);
    EXPECT_EQ (options.getTargetComponent(), &value);

    // The choice (id 2, Hall) is pending; the shown item stays.
    EXPECT_EQ (dropDown->getPendingIndex(), 1);
    EXPECT_EQ (dropDown->getSelectedId(), 11);
    EXPECT_EQ (dropDown->getSelectedIndex(), 2);
    EXPECT_EQ (shownText (*dropDown), "Plate");
    EXPECT_EQ (dropDown->codes(), (std::vector<int> { 1, 4 })) << "focus by the click, then the choice";
}

TEST (PaintedDropDownPopup, NothingSelectedNamesNoItemAndDismissingSendsNothing)
{
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scope (prompts);

    auto dropDown = reverbDropDown (-1);
    testsupport::WidgetWindow window (*dropDown);
    dropDown->grabKeyboardFocus();
    EXPECT_FALSE (window.pressKey (juce::KeyPress (juce::KeyPress::returnKey))) << "Return opens, unhandled";
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getLastMenuOptions().getItemThatMustBeVisible(), 0);
    for (const auto& item : itemsOf (prompts.getLastMenu()))
        EXPECT_FALSE (item.ticked);
    EXPECT_TRUE (dropDown->events.empty());
    EXPECT_EQ (dropDown->getPendingIndex(), -1);
}

TEST (PaintedDropDownPopup, NoPopupWhileDisabledOrWithoutEditsAllowed)
{
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scope (prompts);

    auto dropDown = reverbDropDown (0);
    testsupport::WidgetWindow window (*dropDown);
    dropDown->setEditAllowed (false);
    dropDown->openEditorOrPopup();
    EXPECT_TRUE (prompts.getShown().empty());

    dropDown->setEditAllowed (true);
    dropDown->setEnabled (false);
    dropDown->openEditorOrPopup();
    EXPECT_TRUE (prompts.getShown().empty());

    dropDown->setEnabled (true);
    dropDown->openEditorOrPopup();
    EXPECT_EQ (prompts.getShown().size(), 1u);
}

TEST (PaintedDropDownPopup, NumericModeOpensTheValueEditorAndReportsTheTypedNumber)
{
    auto dropDown = reverbDropDown (0);
    dropDown->setNumericMode (true);
    dropDown->setSelectedId (5, false);
    testsupport::WidgetWindow window (*dropDown);

    auto& value = *dropDown->getValueLabel();
    window.click (value, { 20.0f, 10.0f });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return value.isBeingEdited(); }));
    dropDown->events.clear();

    auto* editor = value.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->selectAll();
    window.typeText ("120");
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));

    // The editor reports Return through a posted message.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! value.isBeingEdited(); }));
    EXPECT_EQ (dropDown->getTypedText(), "120");
    EXPECT_EQ (dropDown->getSelectedId(), 120);
    EXPECT_EQ (dropDown->codes(), (std::vector<int> { 4 }));

    // Leaving numeric mode closes an open editor without taking its text.
    window.click (value, { 20.0f, 10.0f });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return value.isBeingEdited(); }));
    window.typeText ("9");
    dropDown->setNumericMode (false);
    EXPECT_FALSE (value.isBeingEdited());
    EXPECT_EQ (dropDown->getTypedText(), "120");
}

//==============================================================================
TEST (PaintedDropDownMouse, CaptionClicksAndRightPresses)
{
    auto dropDown = reverbDropDown (0);
    testsupport::WidgetWindow window (*dropDown);
    auto& caption = *dropDown->getCaptionLabel();
    EXPECT_EQ (caption.getText(), "TYPE") << "the caption shows the parameter name";
    EXPECT_EQ (dropDown->getMouseSourceComponent(), &caption);

    window.click (caption, { 20.0f, 10.0f });
    EXPECT_EQ (dropDown->codes(), (std::vector<int> { 1, 1 })) << "focus, then the caption click";

    dropDown->events.clear();
    window.doubleClick (caption, { 20.0f, 10.0f });
    EXPECT_EQ (dropDown->codes(), (std::vector<int> { 1, 9 }));

    dropDown->events.clear();
    window.click (caption, { 20.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    window.click (*dropDown, { 100.0f, 60.0f }, juce::ModifierKeys::rightButtonModifier);
    dropDown->setModifiable (true);
    window.click (caption, { 20.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    dropDown->clearRightClickModifier();
    window.click (caption, { 20.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (dropDown->codes(), (std::vector<int> { 13, 13, 3, 13 }));

    dropDown->events.clear();
    window.click (*dropDown, { 100.0f, 60.0f });
    EXPECT_TRUE (dropDown->events.empty()) << "a press outside the labels does nothing";

    dropDown->setEnabled (false);
    window.click (caption, { 20.0f, 10.0f });
    EXPECT_TRUE (dropDown->events.empty());
}

TEST (PaintedDropDownMouse, EventTagMakesEventsSynchronous)
{
    auto dropDown = reverbDropDown (0);
    dropDown->setPendingIndex (1);
    dropDown->setEventTag();
    dropDown->setPendingIndex (2);
    ASSERT_EQ (dropDown->events.size(), 2u);
    EXPECT_FALSE (dropDown->events[0].synchronous);
    EXPECT_TRUE (dropDown->events[1].synchronous);
    EXPECT_EQ (dropDown->events[1].value, 0);
}

//==============================================================================
TEST (PaintedDropDownLook, PaintsTheDisabledBoxOnlyWhenItHasASize)
{
    auto dropDown = reverbDropDown (1);
    auto normal = testsupport::takeSnapshot (*dropDown, "painted-dropdown-normal", testsupport::darkBackground);
    EXPECT_TRUE (normal.hasColourAt (20, 50, juce::Colour (0xff34363c)));

    dropDown->setEnabled (false);
    auto disabled = testsupport::takeSnapshot (*dropDown, "painted-dropdown-disabled", testsupport::darkBackground);
    EXPECT_TRUE (disabled.hasColourAt (20, 50, juce::Colour (0xff2a2b30)));

    dropDown->setColours (BoxProperties(), false);
    auto noDisabledBox = testsupport::takeSnapshot (*dropDown, "painted-dropdown-no-disabled-box",
                                                    testsupport::darkBackground);
    EXPECT_TRUE (noDisabledBox.hasColourAt (20, 50, juce::Colour (0xff34363c)));
}

TEST (PaintedDropDownLook, ValueLabelTakesTheEditingColoursAndTheTextColour)
{
    auto dropDown = reverbDropDown (0);
    auto& value = *dropDown->getValueLabel();
    auto& lookAndFeel = dropDown->getLookAndFeel();
    EXPECT_EQ (value.findColour (juce::Label::backgroundWhenEditingColourId),
               lookAndFeel.findColour (juce::TextEditor::backgroundColourId));
    EXPECT_EQ (value.findColour (juce::Label::outlineWhenEditingColourId),
               lookAndFeel.findColour (juce::TextEditor::highlightColourId));

    dropDown->setValueTextColour (juce::Colour (0xfff0a030));
    EXPECT_EQ (value.findColour (juce::Label::textColourId), juce::Colour (0xfff0a030));

    dropDown->setValueLabelText ("Custom");
    EXPECT_EQ (value.getText(), "Custom");
    dropDown->setInputRestrictions (3, "0123456789");
    EXPECT_TRUE (value.hasInputRestriction());
    dropDown->setInputRestrictions (0, {});
    EXPECT_FALSE (value.hasInputRestriction());

    EXPECT_EQ (dropDown->createAccessibilityHandler()->getRole(), juce::AccessibilityRole::comboBox);
}

TEST (PaintedDropDownLook, ScalePassesToTheLabels)
{
    auto dropDown = reverbDropDown (0);
    dropDown->scaleFactor = 1.5;
    dropDown->applyScale (false);
    EXPECT_EQ (dropDown->skinBounds, juce::Rectangle<int> (10, 10, 200, 64));
    EXPECT_FALSE (dropDown->isTransformed());
    EXPECT_EQ (dropDown->getValueLabel()->scaleFactor, 1.5);
    EXPECT_EQ (dropDown->getCaptionLabel()->skinBounds, juce::Rectangle<int> (0, 0, 200, 20));

    dropDown->applyScale (true);
    EXPECT_TRUE (dropDown->isTransformed());
}
} // namespace qvlpainteddropdowntest
