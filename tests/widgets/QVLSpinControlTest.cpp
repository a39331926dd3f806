#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLSpinControl.h"
#include "widgets/WidgetSkinFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlspincontroltest
{
namespace
{
using widgettest::fixtureSkin;

const juce::String digits ("0123456789");

// Counts the change messages the control delivers and keeps the reason each
// one carried.
struct ReasonListener : juce::ChangeListener
{
    explicit ReasonListener (QVLSpinControl& c) : control (c) { control.addChangeListener (this); }
    ~ReasonListener() override { control.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { reasons.push_back (control.getChangeReason()); }

    QVLSpinControl& control;
    std::vector<int> reasons;
};

std::unique_ptr<QVLSpinControl> makeSpin (int minimum, int maximum, int initial)
{
    auto spin = std::make_unique<QVLSpinControl> (&fixtureSkin(), 200, minimum, maximum, 5, initial, digits, 0);
    spin->setTopLeftPosition (10, 10);
    return spin;
}

juce::Label* overlayNamed (QVLSpinControl& spin, const juce::String& name)
{
    for (auto* child : spin.getChildren())
        if (child->getName() == name)
            return dynamic_cast<juce::Label*> (child);
    ADD_FAILURE() << "no overlay " << name;
    return nullptr;
}
}

//==============================================================================
TEST (SpinControlConstruction, StartsDisabledDimmedAndSized)
{
    auto spin = makeSpin (1, 384, 12);
    EXPECT_EQ (spin->getWidth(), 92) << "the width argument does not count";
    EXPECT_EQ (spin->getHeight(), 26);
    EXPECT_FALSE (spin->isControlEnabled());
    EXPECT_FALSE (spin->getIncrementButton().isEnabled());
    EXPECT_FALSE (spin->getDecrementButton().isEnabled());
    EXPECT_NEAR (spin->getAlpha(), 0.35f, 0.005f);
    EXPECT_EQ (spin->getEditor().getText(), "12");
    EXPECT_EQ (spin->getStoredValue(), 12);
    EXPECT_EQ (spin->getChangeReason(), -1);

    auto& editor = spin->getEditor();
    EXPECT_EQ (editor.getName(), "Spin Control Text Editor");
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (24, 0, 44, 26));
    EXPECT_EQ (spin->getDecrementButton().getBounds(), juce::Rectangle<int> (0, 0, 24, 26));
    EXPECT_EQ (spin->getIncrementButton().getBounds(), juce::Rectangle<int> (68, 0, 24, 26));
    EXPECT_EQ (spin->getDecrementButton().getLabel(), juce::String::charToString (0x2212));
    EXPECT_EQ (spin->getIncrementButton().getLabel(), "+");
    EXPECT_FALSE (spin->getIncrementButton().getWantsKeyboardFocus());

    for (const auto* name : { "Spin Control Text Editor Overlay", "Spin Control Increment Button Overlay",
                              "Spin Control Decrement Button Overlay" })
    {
        auto* overlay = overlayNamed (*spin, name);
        ASSERT_NE (overlay, nullptr);
        EXPECT_TRUE (overlay->isVisible()) << name;
    }

    // The fonts come from the skin's FontsSkin section.
    const auto font = editor.getFont();
    EXPECT_FLOAT_EQ (font.getHeight(), 15.2f);
    EXPECT_EQ (font.getTypefacePtr(), fixtureSkin().findTypeface ("Fonts/Roboto-Regular.ttf"));

    QVLSpinControl bare (nullptr, 92, 0, 10, 1, 3, digits, 0);
    EXPECT_FLOAT_EQ (bare.getEditor().getFont().getHeight(), 15.2f) << "no skin: the default font";
    EXPECT_EQ (bare.getEditor().getText(), "3");
}

TEST (SpinControlValues, PaddingFollowsTheDigitCount)
{
    auto spin = makeSpin (0, 384, 7);
    spin->setNumDigits (-1);
    EXPECT_EQ (spin->getEditor().getText(), "007") << "as many digits as the maximum has";
    EXPECT_EQ (spin->getValue(), 7);

    spin->showValue (-5);
    EXPECT_EQ (spin->getEditor().getText(), "-5") << "negative values are never padded";
    spin->showValue (1234);
    EXPECT_EQ (spin->getEditor().getText(), "1234");

    spin->setNumDigits (5);
    EXPECT_EQ (spin->getEditor().getText(), "01234");
    spin->setNumDigits (0);
    EXPECT_EQ (spin->getEditor().getText(), "1234");

    spin->getEditor().setText ({}, false);
    spin->setNumDigits (-1);
    EXPECT_TRUE (spin->getEditor().isEmpty()) << "an empty editor stays empty";
    EXPECT_EQ (spin->getValue(), -1);
}

TEST (SpinControlValues, StepsStayInTheRangeAndSendNothing)
{
    auto spin = makeSpin (1, 384, 383);
    ReasonListener listener (*spin);

    spin->increment();
    EXPECT_EQ (spin->getValue(), 384);
    spin->increment();
    EXPECT_EQ (spin->getEditor().getText(), "384") << "no wrap at the maximum";

    spin->getEditor().setText ({}, false);
    spin->increment();
    EXPECT_EQ (spin->getValue(), 1) << "an empty editor steps up to the minimum";
    spin->getEditor().setText ({}, false);
    spin->decrement();
    EXPECT_EQ (spin->getValue(), 1) << "and down to the minimum";
    spin->decrement();
    EXPECT_EQ (spin->getValue(), 1);

    EXPECT_EQ (spin->getStoredValue(), 383) << "steps do not store";
    testsupport::pumpPending();
    EXPECT_TRUE (listener.reasons.empty());
}

TEST (SpinControlValues, DisablingStoresTheTypedValueOrTheClampedStoredOne)
{
    auto spin = makeSpin (1, 384, 500);
    EXPECT_EQ (spin->getStoredValue(), 500) << "a shown value is stored unclamped";

    spin->setControlEnabled (true);
    EXPECT_TRUE (spin->isControlEnabled());
    EXPECT_FLOAT_EQ (spin->getAlpha(), 1.0f);
    spin->getEditor().setText ({}, false);
    spin->setControlEnabled (false);
    EXPECT_EQ (spin->getStoredValue(), 384);
    EXPECT_EQ (spin->getEditor().getText(), "384");

    auto low = makeSpin (10, 100, 3);
    low->setControlEnabled (true);
    low->getEditor().setText ({}, false);
    low->setControlEnabled (false);
    EXPECT_EQ (low->getStoredValue(), 10);

    low->setControlEnabled (true);
    low->getEditor().setText ("999", false);
    low->setControlEnabled (false);
    EXPECT_EQ (low->getStoredValue(), 999) << "typed values are the owner's to check";
    EXPECT_EQ (low->getEditor().getText(), "999");
}

//==============================================================================
TEST (SpinControlInput, ClicksOnTheDisabledPartsEnableAndReportReasonZero)
{
    auto spin = makeSpin (1, 384, 41);
    ReasonListener listener (*spin);
    testsupport::WidgetWindow window (*spin);

    window.click (*spin, { 80.0f, 13.0f });
    EXPECT_TRUE (spin->isControlEnabled());
    EXPECT_EQ (spin->getValue(), 42) << "the click on the increment part stepped at once";
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! listener.reasons.empty(); }));
    EXPECT_EQ (listener.reasons, (std::vector<int> { 0 }));
    EXPECT_FALSE (overlayNamed (*spin, "Spin Control Increment Button Overlay")->isVisible());

    // Enabled, the real buttons take the clicks, with no message.
    window.click (*spin, { 80.0f, 13.0f });
    window.click (*spin, { 10.0f, 13.0f });
    window.click (*spin, { 10.0f, 13.0f });
    EXPECT_EQ (spin->getValue(), 41);
    testsupport::pumpPending();
    EXPECT_EQ (listener.reasons.size(), 1u);

    spin->setControlEnabled (false);
    EXPECT_EQ (spin->getStoredValue(), 41);
    window.click (*spin, { 10.0f, 13.0f });
    EXPECT_EQ (spin->getValue(), 40) << "the decrement part";

    spin->setControlEnabled (false);
    listener.reasons.clear();
    window.click (*spin, { 46.0f, 13.0f });
    EXPECT_TRUE (spin->isControlEnabled());
    EXPECT_TRUE (spin->getEditor().hasKeyboardFocus (false)) << "the editor part focuses the editor";
    EXPECT_EQ (spin->getValue(), 40);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! listener.reasons.empty(); }));
    EXPECT_EQ (listener.reasons, (std::vector<int> { 0 }));
}

TEST (SpinControlInput, KeysStepTypingFiltersAndReturnOrEscapeReportReasonOne)
{
    auto spin = makeSpin (1, 100, 50);
    ReasonListener listener (*spin);
    testsupport::WidgetWindow window (*spin);
    window.click (*spin, { 46.0f, 13.0f });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! listener.reasons.empty(); }));
    listener.reasons.clear();

    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::numberPadAdd)));
    EXPECT_TRUE (window.pressKey (juce::KeyPress ('+', juce::ModifierKeys::shiftModifier, '+')));
    EXPECT_EQ (spin->getValue(), 53);
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::numberPadSubtract)));
    EXPECT_TRUE (window.pressKey (juce::KeyPress ('-', {}, '-')));
    EXPECT_EQ (spin->getValue(), 50);

    spin->getEditor().selectAll();
    window.typeText ("9x9a9");
    EXPECT_EQ (spin->getEditor().getText(), "999") << "only the allowed characters";
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! listener.reasons.empty(); }));
    EXPECT_EQ (listener.reasons, (std::vector<int> { 1 }));
    EXPECT_EQ (spin->getValue(), 999) << "Return does not clamp";

    listener.reasons.clear();
    window.pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! listener.reasons.empty(); }));
    EXPECT_EQ (listener.reasons, (std::vector<int> { 1 }));
}

//==============================================================================
TEST (SpinControlLook, StepButtonsPaintTheirStateColours)
{
    auto spin = makeSpin (1, 384, 12);
    testsupport::WidgetWindow window (*spin);
    spin->setControlEnabled (true);
    auto& plus = spin->getIncrementButton();

    window.moveAway();
    auto normal = testsupport::takeSnapshot (plus, "spin-button-normal", testsupport::darkBackground);
    EXPECT_TRUE (normal.hasColourAt (4, 4, juce::Colour (0xff444444)));
    EXPECT_GT (normal.countPixels (plus.getLocalBounds(), juce::Colour (0xffe6e6e6), 4), 4) << "the sign";
    EXPECT_TRUE (normal.hasColourAt (0, 0, juce::Colour (0xff444444))) << "square on the inner side";
    EXPECT_TRUE (normal.hasColourAt (23, 0, testsupport::darkBackground)) << "rounded on the outer side";

    window.moveTo (plus, { 12.0f, 13.0f });
    auto over = testsupport::takeSnapshot (plus, "spin-button-over", testsupport::darkBackground);
    EXPECT_TRUE (over.hasColourAt (4, 4, juce::Colour (0xff555555)));

    window.press (plus, { 12.0f, 13.0f });
    auto down = testsupport::takeSnapshot (plus, "spin-button-down", testsupport::darkBackground);
    EXPECT_TRUE (down.hasColourAt (4, 4, juce::Colour (0xff191919)));
    EXPECT_GT (down.countPixels (plus.getLocalBounds(), juce::Colour (0xff09ad71), 4), 4);
    window.release (plus, { 12.0f, 13.0f });

    auto& minus = spin->getDecrementButton();
    window.moveAway();
    auto left = testsupport::takeSnapshot (minus, "spin-button-minus", testsupport::darkBackground);
    EXPECT_TRUE (left.hasColourAt (0, 0, testsupport::darkBackground));
    EXPECT_TRUE (left.hasColourAt (23, 0, juce::Colour (0xff444444)));

    auto whole = testsupport::takeSnapshot (*spin, "spin-control", testsupport::darkBackground);
    EXPECT_TRUE (whole.hasColourAt (30, 4, juce::Colour (0xff0c0c0c))) << "the editor's background";
    EXPECT_GT (whole.countPixels ({ 24, 0, 44, 26 }, juce::Colours::white, 40), 4) << "the number";
}
} // namespace qvlspincontroltest
