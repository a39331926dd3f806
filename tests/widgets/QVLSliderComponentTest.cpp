#include <gtest/gtest.h>

#include <optional>

#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLSliderComponent.h"
#include "widgets/WidgetEventRecorder.h"
#include "widgets/WidgetSkinFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlslidercomponenttest
{
namespace
{
using widgettest::fixtureSkin;
using Recorder = widgettest::EventRecorder<QVLSliderComponent>;
using Codes = std::vector<int>;

const juce::Colour panel (0xff2a2b30), field (0xff34363c), text (0xffe4e4e4), accent (0xff4fa3ff);

const juce::Drawable* skinDrawable (const juce::String& name)
{
    auto* drawable = fixtureSkin().getDrawable (name, false);
    EXPECT_NE (drawable, nullptr) << name;
    return drawable;
}

juce::Image panelPicture (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.setColour (panel);
    g.fillRoundedRectangle (image.getBounds().toFloat(), 6.0f);
    return image;
}

juce::Font valueFont()
{
    return juce::Font (fixtureSkin().getTypeface ("_fdn_regular.stf"));
}

// A vertical fader as a device page builds one: an 80 x 300 component, the
// background over its top 256 pixels, the slot down its middle, the 40 x 22
// head on the travel 28..205, the name under the background and the value
// box at the bottom.
std::unique_ptr<Recorder> verticalFader()
{
    auto fader = std::make_unique<Recorder>();
    fader->setBounds (10, 10, 80, 300);
    fader->setBackground (panelPicture (80, 256), { 0, 0, 80, 256 });
    fader->setImages (skinDrawable ("sliders/slot_v.svg"), { 34, 34, 12, 188 },
                      skinDrawable ("sliders/fader_v.svg"), { 20, 205, 40, 22 }, true);
    fader->setTravel (28, 205);
    const auto font = valueFont();
    fader->createReadout ({ 10, 270, 60, 22 }, &font, 15.0f, text, field, juce::Justification::centred, {}, 0.8f);
    fader->setLabel ({ 0, 232, 80, 22 }, juce::Justification::centred,
                     juce::Font (fixtureSkin().getTypeface ("_fdn_demi.stf")), text, 14.0f);
    return fader;
}

// The horizontal twin: 300 x 80, the 22 x 40 head on the travel 28..205.
std::unique_ptr<Recorder> horizontalFader()
{
    auto fader = std::make_unique<Recorder>();
    fader->setBounds (10, 10, 300, 80);
    fader->setBackground (panelPicture (256, 80), { 0, 0, 256, 80 });
    fader->setImages (skinDrawable ("sliders/slot_h.svg"), { 34, 34, 188, 12 },
                      skinDrawable ("sliders/fader_h.svg"), { 28, 20, 22, 40 }, false);
    fader->setTravel (28, 205);
    const auto font = valueFont();
    fader->createReadout ({ 262, 29, 34, 22 }, &font, 15.0f, text, field, juce::Justification::centred, {}, 0.8f);
    return fader;
}

long countOf (const Codes& codes, int code)
{
    return std::count (codes.begin(), codes.end(), code);
}

// Forwards nothing: counts the wheel events that reach the page.
struct Page : juce::Component
{
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};
}

//==============================================================================
TEST (ImageSliderTravel, ProportionOnePutsAVerticalHeadAtTheTravelMinimum)
{
    auto fader = verticalFader();
    auto* head = fader->getThumb();
    ASSERT_NE (head, nullptr);
    EXPECT_EQ (head->getName(), "GridSlider");
    EXPECT_EQ (fader->getName(), "Slider");
    EXPECT_EQ (head->getBounds(), juce::Rectangle<int> (20, 205, 40, 22)) << "the head rectangle; the picture's size";
    EXPECT_EQ (fader->getValueProportion(), 0.0f);

    fader->setThumbPosition (1.0f);
    EXPECT_EQ (head->getY(), 28);
    EXPECT_EQ (head->getX(), 20);
    EXPECT_EQ (fader->getValueProportion(), 1.0f);

    fader->setThumbPosition (0.0f);
    EXPECT_EQ (head->getY(), 205);

    fader->setThumbPosition (0.25f);
    EXPECT_EQ (head->getY(), juce::roundToInt (205.0f - 177.0f * 0.25f));
    EXPECT_NEAR (fader->getValueProportion(), 0.25f, 1.0f / 177.0f);

    fader->setThumbPosition (3.0f);
    EXPECT_EQ (fader->getThumbPosition(), 1.0f) << "clamped";
    EXPECT_EQ (head->getY(), 28);
}

TEST (ImageSliderTravel, AHorizontalHeadMirrorsIt)
{
    auto fader = horizontalFader();
    auto* head = fader->getThumb();
    ASSERT_NE (head, nullptr);
    EXPECT_FALSE (head->isVertical());

    fader->setThumbPosition (1.0f);
    EXPECT_EQ (head->getPosition(), juce::Point<int> (205, 20));
    EXPECT_EQ (fader->getValueProportion(), 1.0f);
    fader->setThumbPosition (0.0f);
    EXPECT_EQ (head->getPosition(), juce::Point<int> (28, 20));
    EXPECT_EQ (fader->getValueProportion(), 0.0f);

    // Without travel or head the proportion is 0.
    fader->setTravel (50, 50);
    EXPECT_EQ (fader->getValueProportion(), 0.0f);
    QVLSliderComponent bare;
    bare.setThumbPosition (0.7f);
    EXPECT_EQ (bare.getValueProportion(), 0.0f);
    EXPECT_EQ (bare.getThumb(), nullptr);
}

//==============================================================================
TEST (ImageSliderMouse, ClicksMoveTheHeadOnlyOnTheBackgroundOrTheHead)
{
    auto fader = verticalFader();
    testsupport::WidgetWindow window (*fader);
    auto* head = fader->getThumb();

    // Outside background and head: nothing.
    window.click (*fader, { 4.0f, 290.0f });
    EXPECT_EQ (head->getY(), 205);
    EXPECT_EQ (countOf (fader->codes(), 4), 0);

    // On the background: the head's middle goes to the click.
    fader->events.clear();
    window.click (*fader, { 10.0f, 100.0f });
    EXPECT_EQ (head->getY(), 89);
    EXPECT_EQ (fader->codes(), Codes { 4 });
    EXPECT_NEAR (fader->getValueProportion(), (205.0f - 89.0f) / 177.0f, 1e-6f);

    // Beyond the travel: clamped to its end.
    fader->events.clear();
    window.click (*fader, { 10.0f, 5.0f });
    EXPECT_EQ (head->getY(), 28);
    EXPECT_EQ (fader->codes(), Codes { 4 });

    // The same place again moves nothing and reports nothing.
    fader->events.clear();
    window.click (*fader, { 10.0f, 5.0f });
    EXPECT_TRUE (fader->events.empty());
}

TEST (ImageSliderMouse, ADoubleClickReportsNineWithoutMoving)
{
    auto fader = verticalFader();
    testsupport::WidgetWindow window (*fader);
    fader->setThumbPosition (0.5f);
    const auto before = fader->getThumb()->getPosition();
    fader->grabKeyboardFocus();
    fader->events.clear();

    // At the head's middle, where a click moves nothing.
    window.doubleClick (*fader, fader->getThumb()->getBounds().getCentre().toFloat());
    EXPECT_EQ (fader->codes(), Codes { 9 });
    EXPECT_EQ (fader->getThumb()->getPosition(), before);
}

TEST (ImageSliderMouse, DraggingTheHeadMovesItAndReportsFour)
{
    auto fader = verticalFader();
    testsupport::WidgetWindow window (*fader);
    auto* head = fader->getThumb();

    // Grabbed at its middle (40, 216) and pulled up 71 pixels. Positions are
    // the slider's: the head moves under the pointer.
    window.drag (*fader, { 40.0f, 216.0f }, { 40.0f, 145.0f });
    EXPECT_EQ (head->getY(), 205 - 71);
    EXPECT_FALSE (fader->codes().empty());
    for (auto code : fader->codes())
        EXPECT_TRUE (code == 4 || code == 1) << code;
    EXPECT_GE (countOf (fader->codes(), 4), 2);
    EXPECT_FALSE (head->isDragging());

    // Pulled past the end: clamped.
    window.drag (*fader, { 40.0f, 145.0f }, { 40.0f, -200.0f });
    EXPECT_EQ (head->getY(), 28);
    EXPECT_EQ (fader->getValueProportion(), 1.0f);

    // While the binding refuses edits the head stays.
    fader->setEditAllowed (false);
    fader->events.clear();
    window.drag (*fader, { 40.0f, 39.0f }, { 40.0f, 150.0f });
    EXPECT_EQ (head->getY(), 28);
    EXPECT_TRUE (fader->events.empty());
}

TEST (ImageSliderMouse, WhileDraggedPushesChangeOnlyTheText)
{
    auto fader = verticalFader();
    testsupport::WidgetWindow window (*fader);
    auto* head = fader->getThumb();

    window.press (*fader, { 40.0f, 216.0f });
    window.moveTo (*fader, { 40.0f, 180.0f });
    ASSERT_TRUE (head->isDragging());
    const auto held = head->getPosition();

    fader->setValueAndText (0.0f, "-60.0");
    EXPECT_EQ (head->getPosition(), held);
    EXPECT_EQ (fader->getReadout()->getDisplayText(), "-60.0");
    EXPECT_EQ (fader->getTextValue(), -60.0f);

    window.release (*fader, { 40.0f, 180.0f });
    fader->setValueAndText (0.0f, "-60.0");
    EXPECT_EQ (head->getPosition(), held) << "released, it holds until its change is told";

    testsupport::pumpPending();
    fader->setValueAndText (0.0f, "-60.0");
    EXPECT_EQ (head->getY(), 205);
}

// A page reads the head's position when the slider's change reaches it. A
// value the unit reports after the release but before that, such as the
// answer to a refresh asked for before the drag, must not move the head, or
// the page would send the older value and the user's drag would be lost.
TEST (ImageSliderMouse, AValueReportedBeforeTheChangeIsToldLeavesTheDraggedPosition)
{
    auto fader = verticalFader();
    testsupport::WidgetWindow window (*fader);
    fader->setValueAndText (0.5f, "0.0");
    testsupport::pumpPending();

    struct Page : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { read.push_back (slider->getValueProportion()); }
        QVLSliderComponent* slider = nullptr;
        std::vector<float> read;
    } page;
    page.slider = fader.get();
    fader->addChangeListener (&page);

    const auto head = fader->getThumb()->getBounds().getCentre().toFloat();
    window.drag (*fader, head, head.translated (0.0f, 60.0f));
    const auto dragged = fader->getValueProportion();
    ASSERT_LT (dragged, 0.4f);
    ASSERT_TRUE (fader->isChangePending());

    fader->setValueAndText (0.5f, "0.0");
    testsupport::pumpPending();
    EXPECT_FALSE (fader->isChangePending());
    ASSERT_FALSE (page.read.empty());
    EXPECT_EQ (page.read.back(), dragged);
    fader->removeChangeListener (&page);
}

TEST (ImageSliderMouse, RightClicksAskForTheModifierOrTheMenu)
{
    auto fader = verticalFader();
    testsupport::WidgetWindow window (*fader);
    auto* head = fader->getThumb();
    fader->grabKeyboardFocus();

    const auto rightClick = [&] (juce::Component& on, juce::Point<float> at) {
        fader->events.clear();
        window.click (on, at, juce::ModifierKeys::rightButtonModifier);
        return fader->codes();
    };

    EXPECT_EQ (rightClick (*fader, { 10.0f, 100.0f }), Codes { 13 });
    fader->setModifiable (true);
    EXPECT_EQ (rightClick (*fader, { 10.0f, 100.0f }), Codes { 3 });
    // On the head, off its middle: the head does not follow a right button.
    EXPECT_EQ (rightClick (*head, { 20.0f, 2.0f }), Codes { 3 });
    EXPECT_EQ (head->getY(), 205);
    fader->clearRightClickModifier();
    EXPECT_EQ (rightClick (*fader, { 10.0f, 100.0f }), Codes { 13 });
    EXPECT_EQ (head->getY(), 205) << "right clicks never move the head";
}

TEST (ImageSliderMouse, TheWheelStepsAndReachesThePage)
{
    Page page;
    page.setBounds (0, 0, 120, 340);
    auto fader = verticalFader();
    page.addAndMakeVisible (*fader);
    testsupport::WidgetWindow window (page);

    const auto roll = [&] (float delta) {
        fader->events.clear();
        window.wheel (*fader, { 10.0f, 100.0f }, delta);
        return fader->codes();
    };

    EXPECT_EQ (roll (0.25f), Codes { 5 });
    EXPECT_EQ (roll (-0.25f), Codes { 7 });
    EXPECT_EQ (page.wheels, 2);

    fader->setStepMode (2);
    EXPECT_EQ (roll (0.25f), Codes { 6 });
    fader->setStepMode (1);

    fader->setWheelInverted (true);
    EXPECT_EQ (roll (0.25f), Codes { 7 });
    EXPECT_EQ (roll (-0.25f), Codes { 5 });

    fader->setWheelEnabled (false);
    EXPECT_EQ (roll (0.25f), Codes {});
    EXPECT_EQ (page.wheels, 6) << "the page scrolls in every case";
    EXPECT_EQ (fader->getThumb()->getY(), 205) << "the wheel only reports";
}

TEST (ImageSliderMouse, ADisabledSliderTakesNoInput)
{
    auto fader = verticalFader();
    testsupport::WidgetWindow window (*fader);
    fader->setModifiable (true);
    fader->setEnabled (false);
    fader->events.clear();

    window.click (*fader, { 10.0f, 100.0f });
    window.click (*fader, { 10.0f, 100.0f }, juce::ModifierKeys::rightButtonModifier);
    window.drag (*fader, { 40.0f, 216.0f }, { 40.0f, 145.0f });
    window.wheel (*fader, { 10.0f, 100.0f }, 0.25f);
    EXPECT_FALSE (fader->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_FALSE (fader->keyPressed (juce::KeyPress ('m')));
    EXPECT_TRUE (fader->events.empty());
    EXPECT_EQ (fader->getThumb()->getY(), 205);

    EXPECT_FLOAT_EQ (fader->getAlpha(), 0.6f);
    EXPECT_FALSE (fader->getReadout()->isEnabled());
    fader->setEnabled (true);
    EXPECT_FLOAT_EQ (fader->getAlpha(), 1.0f);
    EXPECT_TRUE (fader->getReadout()->isEnabled());
}

//==============================================================================
TEST (ImageSliderKeys, ArrowsStepReturnEditsMAsksForTheModifier)
{
    auto fader = verticalFader();
    testsupport::WidgetWindow window (*fader);
    fader->grabKeyboardFocus();
    fader->events.clear();

    const auto press = [&] (int keyCode, juce::ModifierKeys mods = {}) {
        fader->events.clear();
        const auto used = window.pressKey (juce::KeyPress (keyCode, mods, 0));
        return std::make_pair (used, fader->codes());
    };
    const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);

    EXPECT_EQ (press (juce::KeyPress::upKey), std::make_pair (true, Codes { 5 }));
    EXPECT_EQ (press (juce::KeyPress::downKey), std::make_pair (true, Codes { 7 }));
    EXPECT_EQ (press (juce::KeyPress::upKey, ctrl), std::make_pair (true, Codes { 6 }));
    EXPECT_EQ (press (juce::KeyPress::downKey, ctrl), std::make_pair (true, Codes { 8 }));
    EXPECT_EQ (press (juce::KeyPress::rightKey).second, Codes {}) << "only up and down";

    EXPECT_EQ (press ('m'), std::make_pair (false, Codes {}));
    fader->setModifiable (true);
    EXPECT_EQ (press ('m'), std::make_pair (true, Codes { 3 }));
    EXPECT_EQ (press ('m', ctrl), std::make_pair (false, Codes {}));

    EXPECT_TRUE (press (juce::KeyPress::returnKey).first);
    EXPECT_TRUE (fader->getReadout()->isEditorOpen());
    EXPECT_TRUE (fader->isValueEditorOpen());
    fader->closeValueEditor();
    EXPECT_FALSE (fader->isValueEditorOpen());

    QVLSliderComponent noBox;
    EXPECT_FALSE (noBox.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
}

//==============================================================================
TEST (ImageSliderText, ATypedValueIsReportedAsTen)
{
    auto fader = verticalFader();
    fader->setValueAndText (0.5f, "0.0");
    testsupport::WidgetWindow window (*fader);
    auto* box = fader->getReadout();

    // The click focuses the slider (1) and opens the box, whose own 1
    // arrives as the slider's.
    window.click (*box, { 30.0f, 11.0f });
    ASSERT_TRUE (box->isEditorOpen());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return fader->codes() == Codes { 1, 1 }; }));

    const auto before = fader->getThumb()->getPosition();
    box->getEditor()->selectAll();
    window.typeText ("7.25");
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return fader->codes().size() == 3; }));
    EXPECT_EQ (fader->codes(), (Codes { 1, 1, 10 }));
    EXPECT_EQ (fader->getNumericValue(), 7.25f);
    EXPECT_EQ (fader->getThumb()->getPosition(), before) << "the page moves the head";
}

TEST (ImageSliderText, TheBoxTakesAHundredCharactersOfANumber)
{
    auto fader = verticalFader();
    testsupport::WidgetWindow window (*fader);
    auto* box = fader->getReadout();
    EXPECT_EQ (box->getMaximumLength(), 100);
    EXPECT_EQ (box->getAllowedCharacters(), "0123456789.-");
    EXPECT_EQ (box->getMinimumHorizontalScale(), 0.8f);

    box->showEditor();
    box->getEditor()->selectAll();
    window.typeText ("dB -1.5e3");
    EXPECT_EQ (box->getEditor()->getText(), "-1.53");

    box->getEditor()->selectAll();
    window.typeText (juce::String::repeatedString ("1234567890", 12));
    EXPECT_EQ (box->getEditor()->getText().length(), 100);
}

TEST (ImageSliderText, WithARangeTheBoxOnlyCommitsNumbers)
{
    auto fader = verticalFader();
    testsupport::WidgetWindow window (*fader);
    auto* box = fader->getReadout();
    fader->setAuxValues (0.0f, 10.0f);

    const auto enter = [&] (const juce::String& typed) {
        fader->events.clear();
        box->showEditor();
        box->getEditor()->selectAll();
        window.typeText (typed);
        window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        testsupport::pumpUntil ([&] { return ! box->isEditorOpen(); });
        testsupport::pumpPending();
        return fader->codes();
    };

    EXPECT_EQ (enter ("1.2.3"), Codes {}) << "not a number: nothing is sent";
    EXPECT_EQ (enter ("12"), Codes { 10 });
    EXPECT_EQ (fader->getNumericValue(), 12.0f) << "the range may be raw: the value is not clamped";
}

TEST (ImageSliderText, AUnitTextSwitchesTheSize)
{
    auto fader = verticalFader();
    fader->setSizes ({ 0, 0, 80, 300 }, { 0, 0, 80, 280 });

    fader->setUnitText ("dB");
    EXPECT_EQ (fader->getBounds(), juce::Rectangle<int> (10, 10, 80, 300));
    EXPECT_EQ (fader->getReadout()->getUnitText(), "dB");
    EXPECT_TRUE (fader->getReadout()->getStripToNumberOnEdit());

    fader->setValueAndText (0.5f, "3.0");
    EXPECT_EQ (fader->getReadout()->getDisplayText(), "3.0 dB") << "the box appends the unit";

    fader->setUnitText ({});
    EXPECT_EQ (fader->getBounds(), juce::Rectangle<int> (10, 10, 80, 280)) << "position kept";
    EXPECT_FALSE (fader->getReadout()->getStripToNumberOnEdit());

    fader->setUnitText ("Custom");
    EXPECT_EQ (fader->getReadout()->getUnitText(), "Custom");
    EXPECT_EQ (fader->getHeight(), 300);

    // A label area without width or height takes the component's.
    fader->setLabel ({ 0, 232, 0, 0 }, juce::Justification::centred, juce::Font(), text, 14.0f);
    EXPECT_EQ (fader->getLabelArea(), juce::Rectangle<int> (0, 232, 80, 300));

    // Sizes never set take the size the component had when first resized.
    QVLSliderComponent fresh;
    fresh.setBounds (0, 0, 50, 120);
    EXPECT_EQ (fresh.getSizeWithUnit(), juce::Rectangle<int> (0, 0, 50, 120));
    EXPECT_EQ (fresh.getSizeWithoutUnit(), juce::Rectangle<int> (0, 0, 50, 120));
}

//==============================================================================
TEST (ImageSliderValue, SevenBitValuesPlaceTheHead)
{
    auto fader = verticalFader();

    fader->setControlValue (127);
    EXPECT_EQ (fader->getThumbPosition(), 1.0f);
    fader->setControlValue (0);
    EXPECT_EQ (fader->getThumbPosition(), 0.0f);
    fader->setControlValue (200);
    EXPECT_EQ (fader->getThumbPosition(), 1.0f) << "200 acts as 127";
    EXPECT_EQ (fader->getThumb()->getY(), 28);
    fader->setControlValue (-1);
    EXPECT_EQ (fader->getThumbPosition(), 1.0f) << "0xFFFF is far above 127";

    fader->showDeviceValue (5, 300, "12.0");
    EXPECT_EQ (fader->getThumbPosition(), 1.0f);
    EXPECT_EQ (fader->getReadout()->getDisplayText(), "12.0");
    EXPECT_EQ (fader->getTextValue(), 12.0f);
    fader->showDeviceValue (5, 0, "-3.5");
    EXPECT_EQ (fader->getThumbPosition(), 0.0f);
    EXPECT_EQ (fader->getNumericValue(), -3.5f);
}

TEST (ImageSliderValue, TheDeviceValueFollowsTheRange)
{
    auto fader = verticalFader();
    fader->setTravel (0, 200);   // proportions land on whole pixels

    const struct
    {
        float low, high, proportion;
        int device;
    } cases[] = {
        { 0.0f, 0.0f, 1.0f, 65534 },     // no range
        { 0.0f, 0.0f, 0.0f, 0 },
        { 0.0f, 0.0f, 0.5f, 32767 },
        { 0.0f, 10.0f, 0.0f, 0 },
        { 0.0f, 10.0f, 0.5f, 6 },        // int (0 + 11 x 0.5 + 0.5)
        { 0.0f, 10.0f, 1.0f, 10 },       // the top is the range's top
        { 1.0f, 100.0f, 0.0f, 1 },
        { 1.0f, 100.0f, 0.25f, 26 },     // int (1 + 100 x 0.25 + 0.5)
        { 1.0f, 100.0f, 1.0f, 100 },
        { -12.0f, 12.0f, 0.0f, 0 },      // a negative minimum counts from 0
        { -12.0f, 12.0f, 0.5f, 13 },     // int (25 x 0.5 + 0.5)
        { -12.0f, 12.0f, 1.0f, 24 },
        { -1.0f, 0.0f, 1.0f, 1 },
    };

    for (const auto& c : cases)
    {
        fader->setAuxValues (c.low, c.high);
        fader->setThumbPosition (c.proportion);
        EXPECT_EQ (fader->getDeviceValue(), c.device) << c.low << ".." << c.high << " at " << c.proportion;
        EXPECT_EQ (static_cast<uint16_t> (fader->getControlValue()), static_cast<uint16_t> (c.device));
    }
}

//==============================================================================
TEST (ImageSliderLook, IndicatorModesByPixels)
{
    QVLSliderComponent slider;
    slider.setBounds (0, 0, 120, 120);
    slider.setThumbPosition (0.3f);

    // The indicator (10, 10, 100, 100), centre 0.5: a point that each mode
    // fills at 0.3 and one that it leaves empty.
    const struct
    {
        int mode;
        juce::Point<int> inside, outside;
    } cases[] = {
        { 0, { 60, 25 }, { 60, 60 } },   // the top 30 %
        { 1, { 60, 60 }, { 60, 90 } },   // the top 70 %
        { 2, { 25, 60 }, { 60, 60 } },   // the left 30 %
        { 3, { 60, 60 }, { 90, 60 } },   // the left 70 %
        { 4, { 50, 60 }, { 30, 60 } },   // between 30 % and the centre, across
        { 5, { 60, 70 }, { 60, 50 } },   // between the centre and 30 % up from the bottom
    };

    const juce::Colour colour (0xff4fa3ff);
    for (const auto& c : cases)
    {
        slider.setIndicator (c.mode, { 10.0f, 10.0f, 100.0f, 100.0f }, 1.0f, colour, 0.4f, 0.5f);
        for (const bool enabled : { true, false })
        {
            slider.setEnabled (enabled);
            const auto shot = testsupport::takeSnapshot (slider, "image-slider-indicator-" + juce::String (c.mode)
                                                                     + (enabled ? "" : "-disabled"));
            const auto alpha = enabled ? 255 : juce::roundToInt (0.4f * 255.0f);
            EXPECT_TRUE (shot.hasColourAt (c.inside.x, c.inside.y, colour.withAlpha ((juce::uint8) alpha), 3))
                << "mode " << c.mode << (enabled ? "" : " disabled");
            EXPECT_EQ (shot.pixelAt (c.outside.x, c.outside.y).getAlpha(), 0) << "mode " << c.mode;
        }
    }

    // Mode 4 spans exactly from 30 % to the centre; mode 5 from the centre
    // down to 30 % up from the bottom.
    slider.setEnabled (true);
    slider.setIndicator (4, { 10.0f, 10.0f, 100.0f, 100.0f }, 0.0f, colour, 0.6f, 0.5f);
    const auto near = [] (juce::Rectangle<float> a, juce::Rectangle<float> b) {
        return std::abs (a.getX() - b.getX()) < 1e-4f && std::abs (a.getY() - b.getY()) < 1e-4f
            && std::abs (a.getWidth() - b.getWidth()) < 1e-4f && std::abs (a.getHeight() - b.getHeight()) < 1e-4f;
    };
    EXPECT_TRUE (near (slider.getIndicatorArea (0.3f), { 40.0f, 10.0f, 20.0f, 100.0f }));
    EXPECT_TRUE (near (slider.getIndicatorArea (0.8f), { 60.0f, 10.0f, 30.0f, 100.0f }));
    slider.setIndicator (5, { 10.0f, 10.0f, 100.0f, 100.0f }, 0.0f, colour, 0.6f, 0.5f);
    EXPECT_TRUE (near (slider.getIndicatorArea (0.3f), { 10.0f, 60.0f, 100.0f, 20.0f }));
    EXPECT_TRUE (near (slider.getIndicatorArea (0.8f), { 10.0f, 30.0f, 100.0f, 30.0f }));

    // An unknown mode draws nothing.
    slider.setIndicator (6, { 10.0f, 10.0f, 100.0f, 100.0f }, 1.0f, colour, 0.6f, 0.5f);
    EXPECT_EQ (testsupport::takeSnapshot (slider, "image-slider-indicator-none").countPainted ({ 0, 0, 120, 120 }), 0);
}

TEST (ImageSliderLook, PicturesNameAndValueBox)
{
    auto fader = verticalFader();
    fader->setParamName ("Gain");
    fader->setIndicator (0, { 72.0f, 28.0f, 4.0f, 199.0f }, 2.0f, accent, 0.6f, 0.5f);
    fader->setValueAndText (0.6f, "6.0 dB");
    auto shot = testsupport::takeSnapshot (*fader, "image-slider-vertical", testsupport::darkBackground);

    EXPECT_TRUE (shot.hasColourAt (6, 20, panel)) << "the background picture";
    EXPECT_TRUE (shot.hasColourAt (40, 40, juce::Colour (0xff141518), 6)) << "the slot";
    const auto head = fader->getThumb()->getBounds();
    EXPECT_TRUE (shot.hasColourAt (head.getCentreX(), head.getCentreY(), accent, 6)) << "the head's pointer line";
    EXPECT_GT (shot.countPixels ({ 0, 232, 80, 22 }, text, 40), 10) << "the name";
    EXPECT_TRUE (shot.hasColourAt (12, 272, field)) << "the value box";
    EXPECT_GT (shot.countPixels ({ 10, 270, 60, 22 }, text, 40), 10) << "the value";
    EXPECT_TRUE (shot.hasColourAt (73, 100, accent)) << "the indicator, from the top down";
    EXPECT_TRUE (shot.lacksColourAt (73, 200, accent));

    // A label background: a rounded field one pixel inside the label area.
    fader->setLabelBackgroundColour (field);
    shot = testsupport::takeSnapshot (*fader, "image-slider-label-field", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (8, 242, field));
    EXPECT_TRUE (shot.lacksColourAt (0, 242, field));

    // Disabled, the pictures and the indicator fade.
    fader->setEnabled (false);
    shot = testsupport::takeSnapshot (*fader, "image-slider-vertical-disabled", testsupport::darkBackground);
    EXPECT_TRUE (shot.lacksColourAt (6, 20, panel, 2));

    auto horizontal = horizontalFader();
    horizontal->setValueAndText (0.75f, "75");
    shot = testsupport::takeSnapshot (*horizontal, "image-slider-horizontal", testsupport::darkBackground);
    const auto hHead = horizontal->getThumb()->getBounds();
    EXPECT_EQ (hHead.getX(), juce::roundToInt (28.0f + 177.0f * 0.75f));
    EXPECT_TRUE (shot.hasColourAt (hHead.getCentreX(), hHead.getCentreY(), accent, 6));
}

//==============================================================================
TEST (ImageSliderBinding, TitleLabelHitScaleAndEditFlag)
{
    auto fader = verticalFader();
    fader->setParamName ("Gain");
    fader->setValueAndText (0.5f, "3.0");
    EXPECT_EQ (fader->getValueText(), "3.0") << "the box's text becomes the value text";
    EXPECT_EQ (fader->getTitle(), "Gain: 3.0");
    EXPECT_EQ (fader->createAccessibilityHandler()->getRole(), juce::AccessibilityRole::slider);

    testsupport::WidgetWindow window (*fader);
    std::optional<bool> onLabel;
    struct Probe : juce::MouseListener
    {
        std::function<void (const juce::MouseEvent&)> onDown;
        void mouseDown (const juce::MouseEvent& e) override { onDown (e); }
    } probe;
    probe.onDown = [&] (const juce::MouseEvent& e) { onLabel = fader->isMouseEventFromThis (e); };
    fader->addMouseListener (&probe, false);
    window.click (*fader, { 40.0f, 240.0f });
    EXPECT_EQ (onLabel, std::optional<bool> (true));
    window.click (*fader, { 40.0f, 100.0f });
    EXPECT_EQ (onLabel, std::optional<bool> (false));
    fader->removeMouseListener (&probe);

    fader->setScaleFactor (1.5, false);
    EXPECT_EQ (fader->getReadout()->scaleFactor, 1.5);
    EXPECT_EQ (fader->getThumb()->scaleFactor, 1.5);
    EXPECT_EQ (fader->getThumb()->skinBounds, fader->getThumb()->getBounds());
    EXPECT_TRUE (fader->getTransform().isIdentity());

    fader->setEditAllowed (false);
    EXPECT_FALSE (fader->getReadout()->isEditAllowed());
    EXPECT_FALSE (fader->moveThumbTo (50));
    fader->setEditAllowed (true);
    EXPECT_TRUE (fader->getReadout()->isEditAllowed());
}
} // namespace qvlslidercomponenttest
