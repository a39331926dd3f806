#include <gtest/gtest.h>

#include "platform/UserPrompts.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLDropDownEx.h"
#include "widgets/QVLDropDownThreeSlice.h"
#include "widgets/MenuItemStates.h"
#include "widgets/WidgetEventRecorder.h"
#include "widgets/WidgetSkinFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace dropdownvariantstest
{
namespace
{
using widgettest::fixtureSkin;
using ExRecorder = widgettest::EventRecorder<QVLDropDownEx>;
using SliceRecorder = widgettest::EventRecorder<QVLDropDownThreeSlice>;

const juce::Colour field { 0xff34363c };
const juce::Colour text { 0xffe4e4e4 };

juce::Image filled (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (colour);
    return image;
}

juce::Font skinFont (const juce::String& name)
{
    auto typeface = fixtureSkin().findTypeface (name);
    return typeface != nullptr ? juce::Font (typeface) : juce::Font();
}

// Room (10), Hall (11, group "Large"), Plate (12, alternate font).
juce::Array<DropDownVariantItem> reverbItems()
{
    juce::Array<DropDownVariantItem> items;
    items.add ({ {}, "Room", 10, false });
    items.add ({ "Large", "Hall", 11, false });
    items.add ({ {}, "Plate", 12, true });
    return items;
}

const auto itemsOf = widgettest::menuItemsOf;

// 220 x 56: caption (30, 0, 160, 16) over the display area (30, 18, 160, 34),
// previous and next buttons left and right of it, the modifier and menu
// buttons in the top corners.
std::unique_ptr<ExRecorder> makeDropDownEx()
{
    auto dropDown = std::make_unique<ExRecorder>();
    dropDown->setBounds (10, 10, 220, 56);
    for (int state = 0; state < 4; ++state)
        dropDown->setStateImage (state, filled (16, 16, state == 0 ? field : juce::Colour (0xff4a4d55)));
    dropDown->setDisplayArea ({ 30, 18, 160, 34 });
    dropDown->setCaption ("REVERB TYPE", { 30, 0, 160, 16 }, skinFont ("_fdn_demi.stf"), 13.0f,
                          juce::Colour (0xff8c8c8c), juce::Justification::centredLeft, 1);
    dropDown->setItemLook (skinFont ("_fdn_regular.stf"), skinFont ("_fdn_bold.stf"), 15.0f, text,
                           juce::Justification::centred);
    dropDown->setItems (reverbItems(), 0);
    dropDown->setButton (QVLDropDownEx::previousButton, std::make_unique<juce::TextButton> ("<"), { 0, 18, 26, 34 });
    dropDown->setButton (QVLDropDownEx::nextButton, std::make_unique<juce::TextButton> (">"), { 194, 18, 26, 34 });
    dropDown->setButton (QVLDropDownEx::modifierButton, std::make_unique<juce::TextButton> ("M"), { 0, 0, 26, 16 });
    dropDown->setButton (QVLDropDownEx::menuButton, std::make_unique<juce::TextButton> ("+"), { 194, 0, 26, 16 });
    return dropDown;
}

// Right after a choice of the item `chosen`, which its page has not read
// yet: the unit's item `other` does not undo the choice, and shows once the
// page has read it.
template <typename DropDown>
void expectChoiceHeldUntilRead (DropDown& dropDown, int chosen, int other)
{
    ASSERT_EQ (dropDown.getControlValue(), chosen);
    ASSERT_TRUE (dropDown.isChangePending());
    dropDown.showDeviceValue ((uint16_t) other, 0, {});
    EXPECT_EQ (dropDown.getControlValue(), chosen);

    testsupport::pumpPending();
    dropDown.showDeviceValue ((uint16_t) other, 0, {});
    EXPECT_EQ (dropDown.getControlValue(), other);
}

std::unique_ptr<SliceRecorder> makeThreeSlice()
{
    auto dropDown = std::make_unique<SliceRecorder>();
    dropDown->setBounds (10, 10, 200, 30);
    dropDown->setSlice (0, filled (8, 30, juce::Colour (0xff4a4d55)), { 0, 0, 8, 30 });
    dropDown->setSlice (1, filled (8, 30, field), { 8, 0, 160, 30 });
    dropDown->setSlice (2, filled (8, 30, juce::Colour (0xff4a4d55)), { 168, 0, 32, 30 });
    dropDown->setMainArea ({ 8, 0, 160, 30 });
    dropDown->setSecondArea ({ 168, 0, 32, 30 });
    dropDown->setItemLook (skinFont ("_fdn_regular.stf"), skinFont ("_fdn_bold.stf"), 15.0f, text,
                           juce::Justification::centred);
    dropDown->setItems (reverbItems(), 1);
    return dropDown;
}
}

//==============================================================================
TEST (DropDownEx, BindingReadsAndShowsItemIds)
{
    auto dropDown = makeDropDownEx();
    juce::String choice;
    dropDown->getChoiceText (choice);
    EXPECT_EQ (choice, "Room");
    EXPECT_EQ (dropDown->getControlValue(), 10);

    dropDown->setControlValue (12);
    EXPECT_EQ (dropDown->getCurrentIndex(), 2);
    EXPECT_EQ (dropDown->getNumericValue(), 12.0f);
    dropDown->showDeviceValue (99, 0, {});
    EXPECT_EQ (dropDown->getCurrentIndex(), 0) << "an unknown id shows the first item";

    dropDown->setItems (reverbItems(), 7);
    dropDown->getChoiceText (choice);
    EXPECT_TRUE (choice.isEmpty()) << "an index outside the list";
    EXPECT_EQ (dropDown->getControlValue(), 0);

    dropDown->setSecondList ({ "Off", "On" }, { 0, 64 }, 1);
    EXPECT_EQ (dropDown->getSecondControlValue(), 64);

    dropDown->setModifierEnabled (true);
    EXPECT_TRUE (dropDown->getButton (QVLDropDownEx::modifierButton)->getToggleState());
    dropDown->setModifierEnabled (false);
    EXPECT_FALSE (dropDown->getButton (QVLDropDownEx::modifierButton)->getToggleState());
    EXPECT_TRUE (dropDown->events.empty());
}

// The page sends the chosen item when the choice reaches it; an item the unit
// reports before then (a refresh answered late) must not undo the choice.
TEST (DropDownEx, AChoiceStaysUntilThePageHasReadIt)
{
    auto dropDown = makeDropDownEx();
    testsupport::WidgetWindow window (*dropDown);
    testsupport::pumpPending();

    dropDown->nextItem();
    expectChoiceHeldUntilRead (*dropDown, 11, 10);
}

TEST (DropDownEx, KeysClickTheButtonsAndStepWithWrapAround)
{
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scope (prompts);
    auto dropDown = makeDropDownEx();
    dropDown->setSecondList ({ "Off", "On" }, { 0, 64 }, 0);
    testsupport::WidgetWindow window (*dropDown);
    dropDown->grabKeyboardFocus();

    // The keys click the buttons, which report on the message loop.
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dropDown->events.size() == 1; }));
    EXPECT_EQ (dropDown->getCurrentIndex(), 2) << "up from the first wraps to the last";
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dropDown->events.size() == 2; }));
    EXPECT_EQ (dropDown->getCurrentIndex(), 0) << "down from the last wraps to the first";

    EXPECT_TRUE (window.pressKey (juce::KeyPress ('m', {}, 'm')));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dropDown->events.size() == 3; }));
    EXPECT_FALSE (window.pressKey (juce::KeyPress ('m', juce::ModifierKeys::ctrlModifier, 'm')));

    prompts.answerMenu (2);
    EXPECT_TRUE (window.pressKey (juce::KeyPress ('+', juce::ModifierKeys::shiftModifier, '+')));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dropDown->events.size() == 4; }));
    EXPECT_EQ (dropDown->getSecondIndex(), 1);
    EXPECT_EQ (dropDown->getSecondControlValue(), 64);
    EXPECT_EQ (dropDown->codes(), (std::vector<int> { 4, 4, 3, 11 }));

    // A disabled button stops its action, however it is reached.
    dropDown->getButton (QVLDropDownEx::nextButton)->setEnabled (false);
    dropDown->nextItem();
    window.pressKey (juce::KeyPress (juce::KeyPress::downKey));
    testsupport::pumpPending();
    EXPECT_EQ (dropDown->events.size(), 4u);
    EXPECT_EQ (dropDown->getCurrentIndex(), 0);

    dropDown->setEnabled (false);
    EXPECT_FALSE (dropDown->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    dropDown->getButton (QVLDropDownEx::previousButton)->triggerClick();
    testsupport::pumpPending();
    EXPECT_EQ (dropDown->events.size(), 4u) << "a disabled drop-down ignores its buttons";
}

TEST (DropDownEx, ItemPopupDoubleClickAndFocus)
{
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scope (prompts);
    auto dropDown = makeDropDownEx();
    dropDown->setShowGroupName (true);
    testsupport::WidgetWindow window (*dropDown);

    prompts.answerMenu (2);
    window.click (*dropDown, { 100.0f, 30.0f });
    ASSERT_EQ (prompts.getShown().size(), 1u);
    const auto items = itemsOf (prompts.getLastMenu());
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[0].id, 1);
    EXPECT_TRUE (items[0].ticked);
    EXPECT_EQ (items[1].text, "Large: Hall") << "with the group name";
    EXPECT_EQ (dropDown->getCurrentIndex(), 1);
    EXPECT_EQ (dropDown->codes(), (std::vector<int> { 1, 4 })) << "focus by the click, then the choice";

    // The same item again, or a dismissed menu, sends nothing.
    dropDown->events.clear();
    prompts.answerMenu (2);
    window.click (*dropDown, { 100.0f, 30.0f });
    window.click (*dropDown, { 100.0f, 30.0f });
    EXPECT_TRUE (dropDown->events.empty());

    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::returnKey))) << "Return opens the popup";
    EXPECT_EQ (prompts.getShown().size(), 4u);

    window.doubleClick (*dropDown, { 100.0f, 6.0f });
    EXPECT_EQ (dropDown->codes(), (std::vector<int> { 9 })) << "a double click outside the display area";
}

TEST (DropDownEx, MenuButtonShowsTheTableOrTheSecondList)
{
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scope (prompts);
    auto dropDown = makeDropDownEx();
    testsupport::WidgetWindow window (*dropDown);
    auto& menuButton = *dropDown->getButton (QVLDropDownEx::menuButton);

    // Second list: shown only when texts and values pair up.
    dropDown->setSecondList ({ "Off", "On", "Auto" }, { 0, 64 }, 0);
    window.click (menuButton, { 5.0f, 5.0f });
    EXPECT_TRUE (prompts.getShown().empty());

    dropDown->setSecondList ({ "Off", "On", "Auto" }, { 0, 64, 127 }, 1);
    dropDown->events.clear();
    window.click (menuButton, { 5.0f, 5.0f });
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_TRUE (itemsOf (prompts.getLastMenu())[1].ticked);
    EXPECT_EQ (dropDown->codes(), (std::vector<int> { 1 })) << "dismissed";

    // A table replaces the second list.
    static const MenuRecord table[] = {
        { 5, "Copy Settings", "", "", true, false },
        { 6, "Paste Settings", "", "", true, false },
        { kTableEnd, "", "", "", false, false },
    };
    dropDown->setMenuTable (table, nullptr);
    dropDown->events.clear();
    prompts.answerMenu (6);
    window.click (menuButton, { 5.0f, 5.0f });
    ASSERT_EQ (prompts.getShown().size(), 2u);
    EXPECT_EQ (itemsOf (prompts.getLastMenu()).size(), 2u);
    EXPECT_EQ (dropDown->getSecondIndex(), 6) << "the chosen id";
    EXPECT_EQ (dropDown->codes(), (std::vector<int> { 11 }));

    menuButton.setEnabled (false);
    dropDown->showTablePopup();
    EXPECT_EQ (prompts.getShown().size(), 2u);
}

TEST (DropDownEx, LookAlphaAndScale)
{
    auto dropDown = makeDropDownEx();
    dropDown->setItems (reverbItems(), 1);
    dropDown->setShowGroupName (true);
    auto shot = testsupport::takeSnapshot (*dropDown, "dropdown-ex", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (34, 22, field));
    EXPECT_GT (shot.countPixels ({ 30, 18, 160, 34 }, text, 16), 10);

    dropDown->setAlphas (1.0f, 0.5f);
    dropDown->setEnabled (false);
    EXPECT_NEAR (dropDown->getAlpha(), 0.5f, 0.005f);
    dropDown->setEnabled (true);
    EXPECT_EQ (dropDown->getAlpha(), 1.0f);

    dropDown->scaleFactor = 2.0;
    dropDown->applyScale (true);
    EXPECT_TRUE (dropDown->isTransformed());
    EXPECT_EQ (dropDown->getButton (QVLDropDownEx::nextButton)->getBounds(), juce::Rectangle<int> (194, 18, 26, 34))
        << "the transform scales the buttons already";
}

//==============================================================================
TEST (DropDownThreeSlice, PressesOpenThePopupOrReportOneAndNine)
{
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scope (prompts);
    auto dropDown = makeThreeSlice();
    testsupport::WidgetWindow window (*dropDown);

    prompts.answerMenu (3);
    window.click (*dropDown, { 80.0f, 15.0f });
    EXPECT_EQ (dropDown->getCurrentIndex(), 2);
    EXPECT_TRUE (itemsOf (prompts.getLastMenu())[1].ticked);
    window.click (*dropDown, { 80.0f, 15.0f });   // dismissed
    EXPECT_EQ (dropDown->codes(), (std::vector<int> { 4, 1 }));

    dropDown->events.clear();
    window.doubleClick (*dropDown, { 180.0f, 15.0f });
    window.doubleClick (*dropDown, { 180.0f, 15.0f },
                        juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    window.click (*dropDown, { 4.0f, 15.0f });
    EXPECT_EQ (dropDown->codes(), (std::vector<int> { 1, 9, 1, 1, 1 }))
        << "the second press of a plain double click sends 9, other presses 1";

    dropDown->setEnabled (false);
    dropDown->events.clear();
    window.click (*dropDown, { 80.0f, 15.0f });
    EXPECT_TRUE (dropDown->events.empty());
    EXPECT_EQ (prompts.getShown().size(), 2u);
}

TEST (DropDownThreeSlice, AChoiceStaysUntilThePageHasReadIt)
{
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scope (prompts);
    auto dropDown = makeThreeSlice();
    testsupport::WidgetWindow window (*dropDown);
    testsupport::pumpPending();

    prompts.answerMenu (3);
    window.click (*dropDown, { 80.0f, 15.0f });
    expectChoiceHeldUntilRead (*dropDown, 12, 11);
}

TEST (DropDownThreeSlice, BindingAndLook)
{
    auto dropDown = makeThreeSlice();
    juce::String choice;
    dropDown->getChoiceText (choice);
    EXPECT_EQ (choice, "Hall");
    dropDown->setControlValue (12);
    EXPECT_EQ (dropDown->getControlValue(), 12);

    auto shot = testsupport::takeSnapshot (*dropDown, "dropdown-three-slice", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (3, 15, juce::Colour (0xff4a4d55)));
    EXPECT_TRUE (shot.hasColourAt (12, 4, field));
    EXPECT_GT (shot.countPixels ({ 8, 0, 160, 30 }, text, 16), 10);

    dropDown->setHideTextWhenDisabled (true);
    dropDown->setEnabled (false);
    auto hidden = testsupport::takeSnapshot (*dropDown, "dropdown-three-slice-disabled", testsupport::darkBackground);
    EXPECT_EQ (hidden.countPixels ({ 8, 0, 160, 30 }, text, 16), 0);
    EXPECT_NEAR (dropDown->getAlpha(), 0.6f, 0.005f);

    dropDown->scaleFactor = 2.0;
    dropDown->applyScale (true);
    EXPECT_FALSE (dropDown->isTransformed()) << "it scales with its parent only";
}
} // namespace dropdownvariantstest
