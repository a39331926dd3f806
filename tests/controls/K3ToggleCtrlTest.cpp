#include <gtest/gtest.h>

#include "BindingEventLog.h"
#include "ControlRecords.h"
#include "controls/K3ToggleCtrl.h"
#include "base/XmlText.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/WidgetSkinFixture.h"

namespace
{
using controltest::BindingEventLog;

ToggleCtrlProperties shippedToggleRecord()
{
    return controltest::readShippedKind (readToggleCtrlProperties, "toggle");
}

// A toggle of the shipped skin, named and placed in a window, with the
// right-click modifier flag cleared as the control factory leaves it.
struct ToggleInWindow
{
    ToggleInWindow()
    {
        toggle = createK3ToggleCtrl (shippedToggleRecord());
        toggle->setParamName ("Spillover");
        toggle->clearRightClickModifier();
        toggle->setTopLeftPosition (10, 10);
        other.setBounds (110, 10, 40, 40);
        other.setWantsKeyboardFocus (true);
        window.add (*toggle);
        window.add (other);
        log = std::make_unique<BindingEventLog> (*toggle);
    }

    juce::Point<float> onImage() const
    {
        return toggle->getButton()->getBounds().getCentre().toFloat();
    }
    juce::Point<float> onCaption() const
    {
        return toggle->getLabel()->getBounds().getCentre().toFloat();
    }

    // Gives the toggle the keyboard focus by code, which reports nothing.
    void focus()
    {
        toggle->grabKeyboardFocus();
        log->take();
    }

    testsupport::WidgetWindow window { 170, 140 };
    std::unique_ptr<K3ToggleCtrl> toggle;
    juce::Component other;
    std::unique_ptr<BindingEventLog> log;
};
}

//==============================================================================
TEST (ToggleReader, ReadsItsThreeChildrenByName)
{
    const auto record = shippedToggleRecord();
    EXPECT_EQ (record.bounds, juce::Rectangle<int> (0, 0, 84, 118));
    EXPECT_EQ (record.svgButton.bounds, juce::Rectangle<int> (16, 48, 52, 28));
    EXPECT_NE (record.svgButton.imageNormal, nullptr);
    EXPECT_NE (record.svgButton.imageNormalOn, nullptr);
    EXPECT_TRUE (record.label.loaded);
    EXPECT_EQ (record.label.bounds, juce::Rectangle<int> (0, 0, 84, 30));
    EXPECT_EQ (record.modifier.bounds, juce::Rectangle<float> (39.0f, 84.0f, 6.0f, 6.0f));

    const juce::String xml = "<Widget name=\"toggle\" bounds=\"1,2,30,40\">"
                             "<Widget name=\"svgLabel\" bounds=\"9,9,9,9\" text=\"x\"/>"
                             "<Widget name=\"modifier\" bounds=\"2,3,4,4\"/></Widget>";
    const auto other = controltest::readFromXml (readToggleCtrlProperties, xml);
    EXPECT_EQ (other.bounds, juce::Rectangle<int> (1, 2, 30, 40));
    EXPECT_EQ (other.svgButton.imageNormal, nullptr);
    EXPECT_FALSE (other.label.loaded) << "other names are ignored";
    EXPECT_EQ (other.modifier.bounds, juce::Rectangle<float> (2.0f, 3.0f, 4.0f, 4.0f));

    auto reset = record;
    auto element = parseXmlText (xml);
    readToggleCtrlProperties (nullptr, element.get(), reset);
    EXPECT_EQ (reset.bounds, juce::Rectangle<int>());
    EXPECT_EQ (reset.svgButton.imageNormal, nullptr);
    EXPECT_FALSE (reset.label.loaded);
}

TEST (ToggleFactory, MakesButtonCaptionAndGlyph)
{
    auto toggle = createK3ToggleCtrl (shippedToggleRecord());
    EXPECT_EQ (toggle->getBounds(), juce::Rectangle<int> (0, 0, 84, 118));
    EXPECT_TRUE (toggle->getWantsKeyboardFocus());

    auto* button = toggle->getButton();
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (16, 48, 52, 28));
    EXPECT_TRUE (button->getClickingTogglesState());
    EXPECT_FALSE (button->getWantsKeyboardFocus());
    EXPECT_TRUE (button->isVisible());
    EXPECT_EQ (button->findColour (juce::DrawableButton::backgroundColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (button->findColour (juce::DrawableButton::backgroundOnColourId), juce::Colours::transparentBlack);

    ASSERT_NE (toggle->getLabel(), nullptr);
    EXPECT_EQ (toggle->getMouseSourceComponent(), toggle->getLabel());
    toggle->setParamName ("Out 1\nPhase");
    EXPECT_EQ (toggle->getLabel()->getText(), "Out 1\nPhase");
    EXPECT_EQ (toggle->getModifierGlyphStyle().bounds, juce::Rectangle<float> (39.0f, 84.0f, 6.0f, 6.0f));

    toggle->setTooltip ("Switches the output's phase");
    EXPECT_EQ (button->getTooltip(), "Switches the output's phase");

    // The binding's value and edit flag reach the button.
    toggle->setControlValue (5);
    EXPECT_TRUE (toggle->getToggleState());
    toggle->showDeviceValue (0, 0, "Off");
    EXPECT_FALSE (toggle->getToggleState());
    toggle->setEditAllowed (false);
    EXPECT_FALSE (button->isEditAllowed());
}

TEST (ToggleFactory, WithoutButtonPicturesThereIsNoButton)
{
    auto record = shippedToggleRecord();
    record.svgButton = DrawableButtonProperties();
    auto toggle = createK3ToggleCtrl (record);
    EXPECT_EQ (toggle->getButton(), nullptr);
    EXPECT_NE (toggle->getLabel(), nullptr);

    toggle->setParamName ("Spillover");
    toggle->setToggleState (true);
    EXPECT_FALSE (toggle->getToggleState());
    EXPECT_EQ (toggle->getTitle(), "Spillover: Off");
}

TEST (ToggleTitle, NameStateAndModifier)
{
    auto toggle = createK3ToggleCtrl (shippedToggleRecord());
    toggle->setParamName ("Auto\nTrim");
    toggle->setModifiable (true);
    toggle->setModifierEnabled (true);
    toggle->setToggleState (true);
    EXPECT_EQ (toggle->getTitle(), "Auto Trim: On, Modifier Enabled");

    toggle->setModifierEnabled (false);
    EXPECT_EQ (toggle->getTitle(), "Auto Trim: On, Modifier Disabled");
    toggle->setModifiable (false);
    toggle->setToggleState (false);
    EXPECT_EQ (toggle->getTitle(), "Auto Trim: Off");

    toggle->setParamName ("Edit on\r\nScene");
    toggle->setToggleState (false);
    EXPECT_EQ (toggle->getTitle(), "Edit on  Scene: Off") << "each line break character becomes a blank";

    const auto handler = toggle->createAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::toggleButton);
    EXPECT_FALSE (handler->getActions().contains (juce::AccessibilityActionType::press));
    EXPECT_FALSE (handler->getActions().contains (juce::AccessibilityActionType::toggle));
}

TEST (ToggleOpacity, FollowsTheEnablementOfTheToggleAndItsParents)
{
    juce::Component parent;
    auto toggle = createK3ToggleCtrl (shippedToggleRecord());
    parent.addAndMakeVisible (*toggle);

    toggle->setEnabled (false);
    EXPECT_NEAR (toggle->getAlpha(), 0.6f, 1.0f / 255.0f);
    toggle->setEnabled (true);
    EXPECT_EQ (toggle->getAlpha(), 1.0f);

    parent.setEnabled (false);
    EXPECT_NEAR (toggle->getAlpha(), 0.6f, 1.0f / 255.0f) << "a disabled parent";
    parent.setEnabled (true);

    toggle->setAlphas (0.9f, 0.3f);
    toggle->setEnabled (false);
    EXPECT_NEAR (toggle->getAlpha(), 0.3f, 1.0f / 255.0f);
    toggle->setEnabled (true);
    EXPECT_NEAR (toggle->getAlpha(), 0.9f, 1.0f / 255.0f);
}

TEST (ToggleScaling, PassesTheFactorToButtonAndCaption)
{
    auto toggle = createK3ToggleCtrl (shippedToggleRecord());
    toggle->setTopLeftPosition (20, 30);
    toggle->setScaleFactor (1.5, true);
    EXPECT_EQ (toggle->skinBounds, juce::Rectangle<int> (20, 30, 84, 118));
    EXPECT_EQ (toggle->getButton()->scaleFactor, 1.5);
    EXPECT_EQ (toggle->getLabel()->scaleFactor, 1.5);
    EXPECT_EQ (toggle->getButton()->skinBounds, juce::Rectangle<int> (16, 48, 52, 28));
}

//==============================================================================
TEST (ToggleEvents, ClickingTheImageSwitchesAndSendsTwo)
{
    ToggleInWindow t;
    t.focus();
    t.window.click (*t.toggle, t.onImage());
    EXPECT_TRUE (t.toggle->getToggleState());
    EXPECT_EQ (t.log->take(), (std::vector<int> { 2 }));
    EXPECT_EQ (t.toggle->getTitle(), "Spillover: On");

    t.window.click (*t.toggle, t.onImage());
    EXPECT_FALSE (t.toggle->getToggleState());
    EXPECT_EQ (t.log->take(), (std::vector<int> { 2 }));
}

TEST (ToggleEvents, TheCaptionSendsOneAndNineForADoubleClick)
{
    ToggleInWindow t;
    t.focus();
    t.window.click (*t.toggle, t.onCaption());
    EXPECT_EQ (t.log->take(), (std::vector<int> { 1 }));
    t.window.doubleClick (*t.toggle, t.onCaption());
    EXPECT_EQ (t.log->take(), (std::vector<int> { 1, 9 }));
    EXPECT_FALSE (t.toggle->getToggleState());

    // A press beside button and caption reports nothing.
    t.window.click (*t.toggle, { 4.0f, 110.0f });
    EXPECT_TRUE (t.log->take().empty());
}

TEST (ToggleEvents, ARightClickOpensAMenuAndLeavesTheState)
{
    ToggleInWindow t;
    t.focus();

    t.window.click (*t.toggle, t.onImage(), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (t.log->take(), (std::vector<int> { 13 })) << "the factory cleared the right-click flag";
    EXPECT_FALSE (t.toggle->getToggleState()) << "a right click switches nothing";

    t.toggle->setModifiable (true);
    t.window.click (*t.toggle, t.onCaption(), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (t.log->take(), (std::vector<int> { 13 }));

    auto fresh = createK3ToggleCtrl (shippedToggleRecord());
    fresh->setTopLeftPosition (10, 10);
    t.window.getContent().removeChildComponent (t.toggle.get());
    t.window.add (*fresh);
    BindingEventLog freshLog (*fresh);
    const auto image = fresh->getButton()->getBounds().getCentre().toFloat();
    fresh->grabKeyboardFocus();
    t.window.click (*fresh, image, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (freshLog.take(), (std::vector<int> { 13 })) << "not modifiable";
    fresh->setModifiable (true);
    t.window.click (*fresh, image, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (freshLog.take(), (std::vector<int> { 3 })) << "modifiable, right-click flag set";
    EXPECT_FALSE (fresh->getToggleState());
}

TEST (ToggleEvents, PressesCountOnlyWhileEnabledAndInteractive)
{
    ToggleInWindow t;
    t.focus();

    t.toggle->setEditAllowed (false);
    t.window.click (*t.toggle, t.onImage());
    t.window.click (*t.toggle, t.onCaption());
    t.window.click (*t.toggle, t.onImage(), juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (t.log->take().empty());
    EXPECT_FALSE (t.toggle->getToggleState());

    t.toggle->setEditAllowed (true);
    t.toggle->setEnabled (false);
    t.window.click (*t.toggle, t.onImage());
    t.window.click (*t.toggle, t.onCaption(), juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (t.log->take().empty());
    EXPECT_FALSE (t.toggle->getToggleState());
}

TEST (ToggleEvents, ReturnClicksTheButtonAndGoesOn)
{
    ToggleInWindow t;
    t.focus();
    EXPECT_FALSE (t.window.pressKey (juce::KeyPress (juce::KeyPress::returnKey))) << "the key is not consumed";
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return t.toggle->getToggleState(); }));
    EXPECT_EQ (t.log->take(), (std::vector<int> { 2 }));
}

TEST (ToggleEvents, TheModifierKeyOnlyForAModifiableParameter)
{
    ToggleInWindow t;
    t.focus();

    EXPECT_FALSE (t.window.pressKey (juce::KeyPress ('m')));
    EXPECT_TRUE (t.log->take().empty()) << "not modifiable: nothing, not consumed";

    t.toggle->setModifiable (true);
    EXPECT_TRUE (t.window.pressKey (juce::KeyPress ('m')));
    EXPECT_EQ (t.log->take(), (std::vector<int> { 3 }));
    EXPECT_TRUE (t.window.pressKey (juce::KeyPress ('M', juce::ModifierKeys::shiftModifier, 'M')));
    EXPECT_EQ (t.log->take(), (std::vector<int> { 3 }));

    EXPECT_FALSE (t.window.pressKey (juce::KeyPress ('m', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (t.window.pressKey (juce::KeyPress ('M', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE (t.log->take().empty()) << "Ctrl+M is never consumed";
}

TEST (ToggleEvents, FocusFromTheUserSendsOne)
{
    ToggleInWindow t;
    t.toggle->grabKeyboardFocus();
    EXPECT_TRUE (t.toggle->hasKeyboardFocus (false));
    EXPECT_TRUE (t.log->take().empty()) << "focus set by code";

    t.other.grabKeyboardFocus();
    t.window.pressKey (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0));
    ASSERT_TRUE (t.toggle->hasKeyboardFocus (false));
    EXPECT_EQ (t.log->take(), (std::vector<int> { 1 })) << "by the Tab key";

    t.other.grabKeyboardFocus();
    t.window.click (*t.toggle, { 4.0f, 110.0f });
    EXPECT_EQ (t.log->take(), (std::vector<int> { 1 })) << "by a click";
}
