#include <gtest/gtest.h>

#include "platform/EmbeddedArchives.h"
#include "base/SkinValueParsers.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLSliderBar.h"
#include "widgets/WidgetEventRecorder.h"
#include "widgets/WidgetSkinFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlsliderbartest
{
namespace
{
using widgettest::fixtureSkin;
using widgettest::fixtureWidget;
using Recorder = widgettest::EventRecorder<QVLSliderBar>;

const juce::Colour field (0xff34363c), accent (0xff4fa3ff), warning (0xffe05050);

SliderCtrlProperties fixtureRecord (const juce::String& name)
{
    SliderCtrlProperties record;
    readSliderBarProperties (&fixtureSkin(), fixtureWidget ("SliderBars", name), record);
    return record;
}

// A recording row built from a fixture widget, as createSliderBar builds it.
std::unique_ptr<Recorder> fixtureBar (const juce::String& name = "expert")
{
    auto bar = std::make_unique<Recorder>();
    bar->applyProperties (fixtureRecord (name));
    return bar;
}

// A row that is only a bar of the given size at (10, 10), with the fixture's
// fill colours and no text box area of its own.
std::unique_ptr<Recorder> plainBar (int width, int height)
{
    SliderCtrlProperties record;
    record.bounds = { 0, 0, width + 20, height + 20 };
    record.slider.bounds = { 10, 10, width, height };
    record.slider.backgroundColour = field;
    record.slider.trackColour = accent;
    record.slider.borderColour = warning;
    auto bar = std::make_unique<Recorder>();
    bar->applyProperties (record);
    return bar;
}

// The bar at a fill mode and value, without a value text, over the window
// background.
testsupport::Snapshot fillSnapshot (QVLSliderBar& bar, int mode, float proportion, const juce::String& name)
{
    bar.setFillMode (mode);
    bar.setValueAndText (proportion, {});
    return testsupport::takeSnapshot (bar, name, testsupport::darkBackground);
}

juce::Label* textBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

float proportionOf (const juce::Slider& slider)
{
    return (float) ((slider.getValue() - slider.getMinimum()) / (slider.getMaximum() - slider.getMinimum()));
}

bool contains (const std::vector<int>& codes, int code)
{
    return std::find (codes.begin(), codes.end(), code) != codes.end();
}

// The editor's shipped skin, loaded as the application loads it.
struct ShippedSkin
{
    ShippedSkin()
    {
        archive = EmbeddedArchives::openAppArchive();
        juce::MemoryBlock text;
        if (archive == nullptr || ! EmbeddedArchives::readEntry (*archive, "__components.xml", text))
        {
            ADD_FAILURE() << "the editor's archive or its skin does not open";
            return;
        }
        EXPECT_TRUE (skin.loadFromXmlText (text.getData(), static_cast<int> (text.getSize()), 2.0).wasOk());
        EXPECT_TRUE (skin.loadSkinResources (*archive).wasOk());
    }

    juce::XmlElement* widget (const juce::String& section, const juce::String& name) const
    {
        auto* root = skin.getRootElement();
        auto* sectionElement = root != nullptr ? root->getChildByName (section) : nullptr;
        if (sectionElement != nullptr)
            for (auto* w : sectionElement->getChildWithTagNameIterator ("Widget"))
                if (w->getStringAttribute ("name") == name)
                    return w;
        ADD_FAILURE() << "no widget " << name << " in " << section;
        return nullptr;
    }

    std::unique_ptr<juce::ZipFile> archive;
    SkinManager skin;
};
}

//==============================================================================
TEST (SliderBarReader, ReadsTheRowItsLabelGlyphAndBar)
{
    const auto record = fixtureRecord ("expert");
    EXPECT_EQ (record.bounds, juce::Rectangle<int> (10, 10, 320, 30));
    EXPECT_TRUE (record.label.loaded);
    EXPECT_EQ (record.label.text, "Level");
    EXPECT_EQ (record.modifier.bounds, juce::Rectangle<float> (1, 12, 6, 6));
    EXPECT_TRUE (record.modifier.onFill);

    const auto& bar = record.slider;
    EXPECT_EQ (bar.bounds, juce::Rectangle<int> (110, 5, 200, 20));
    EXPECT_EQ (bar.boundsSlider, juce::Rectangle<int> (0, 0, 200, 20));
    EXPECT_EQ (bar.boundsTextBox, juce::Rectangle<int> (50, 0, 100, 20));
    EXPECT_EQ (bar.backgroundColour, field);
    EXPECT_EQ (bar.trackColour, accent);
    EXPECT_EQ (bar.borderColour, warning);
    EXPECT_EQ (bar.borderLineThickness, 1.0f);
    EXPECT_EQ (bar.textBackgroundColour.getARGB(), 0u);
    EXPECT_EQ (bar.textColour, juce::Colour (0xffe4e4e4));
    EXPECT_EQ (bar.textEditBackgroundColour, juce::Colour (0xff1e1f23));
    EXPECT_EQ (bar.textEditColour, juce::Colour (0xfff0a030));
    EXPECT_EQ (bar.textEditHighlightColour, accent);
    EXPECT_EQ (bar.textEditHighlightedTextColour, juce::Colour (0xffffffff));
    EXPECT_EQ (bar.textEditOutlineColour, accent);
    EXPECT_EQ (bar.textJustify, juce::Justification::centred);
    EXPECT_EQ (bar.font.getTypefacePtr(), fixtureSkin().getTypeface ("_fdn_regular.stf"));
    EXPECT_EQ (bar.font.getHeight(), 14.0f);
    EXPECT_EQ (bar.fontSize, 14.0f);
    EXPECT_EQ (bar.fillMode, 0);
}

TEST (SliderBarReader, AbsentAttributesTakeTheirDefaults)
{
    const auto bar = fixtureRecord ("wholeArea").slider;
    EXPECT_EQ (bar.boundsSlider, juce::Rectangle<int> (0, 0, 180, 20)) << "the slider's own area";
    EXPECT_EQ (bar.boundsTextBox, juce::Rectangle<int> (0, 0, 180, 20));
    EXPECT_EQ (bar.borderColour.getARGB(), 0u);
    EXPECT_EQ (bar.borderLineThickness, 1.0f);
    EXPECT_EQ (bar.textJustify, 36);
    EXPECT_EQ (bar.fontSize, 0.0f) << "a read widget without a size has none";

    // A zero-sized area counts as absent too.
    SliderCtrlProperties record;
    auto element = widgettest::widgetElement ("bounds=\"0,0,300,40\"");
    element->addChildElement (widgettest::widgetElement ("bounds=\"0,0,90,18\" boundsSlider=\"4,4,0,10\" "
                                                         "boundsTextBox=\"2,2,40,14\"").release());
    element->getChildElement (0)->setAttribute ("name", "slider");
    readSliderBarProperties (&fixtureSkin(), element.get(), record);
    EXPECT_EQ (record.bounds, juce::Rectangle<int> (0, 0, 300, 40));
    EXPECT_EQ (record.slider.boundsSlider, juce::Rectangle<int> (0, 0, 90, 18));
    EXPECT_EQ (record.slider.boundsTextBox, juce::Rectangle<int> (2, 2, 40, 14));

    // No skin or no element: a default record.
    readSliderBarProperties (nullptr, element.get(), record);
    EXPECT_TRUE (record.bounds.isEmpty());
    EXPECT_EQ (record.slider.fontSize, 10.0f);
    readSliderBarProperties (&fixtureSkin(), nullptr, record);
    EXPECT_TRUE (record.slider.bounds.isEmpty());
}

//==============================================================================
TEST (SliderBarValue, PushedValuesMoveTheBarWithoutEventsAndShowTheirText)
{
    auto bar = fixtureBar();
    auto& slider = *bar->getSlider();

    bar->setValueAndText (0.25f, "2.5 dB");
    EXPECT_NEAR (proportionOf (slider), 0.25f, 1e-6f);
    EXPECT_EQ (textBoxOf (slider)->getText(), "2.5 dB");
    EXPECT_EQ (slider.getTextFromValue (3.0), "2.5 dB") << "the slider never formats its number";

    bar->setValueAndText (1.5f, "max");
    EXPECT_NEAR (proportionOf (slider), 1.0f, 1e-6f);
    bar->setValueAndText (-0.5f, "min");
    EXPECT_NEAR (proportionOf (slider), 0.0f, 1e-6f);

    testsupport::pumpPending();
    EXPECT_TRUE (bar->events.empty());
}

TEST (SliderBarValue, DeviceValueRunsFromZeroTo65534)
{
    auto bar = fixtureBar();
    const struct { float proportion; uint16_t device; } cases[] = {
        { 0.0f, 0 }, { 1.0f, 65534 }, { 0.5f, 32767 }, { 0.25f, 16384 },
    };
    for (const auto& c : cases)
    {
        bar->setValueAndText (c.proportion, {});
        EXPECT_EQ (bar->getDeviceValue(), c.device) << c.proportion;
        EXPECT_EQ (static_cast<uint16_t> (bar->getControlValue()), c.device) << "the binding's 16 bits";
    }

    QVLSliderBar empty;
    EXPECT_EQ (empty.getControlValue(), 0) << "no slider";
    EXPECT_EQ (empty.getNumericValue(), 0.0f);
    empty.setValueAndText (0.5f, "nothing to show");
}

TEST (SliderBarValue, APrefixedTextDisablesTheRowAndHidesItsTooltip)
{
    auto bar = fixtureBar();
    bar->setTooltip ("Ring brightness");
    bar->getSlider()->setTooltip ("Ring brightness");

    // Off until switched on.
    bar->setValueText ("(off)");
    EXPECT_TRUE (bar->isEnabled());

    bar->setDisableOnPrefix (true, '(');
    bar->setValueText ("(off)");
    EXPECT_FALSE (bar->isEnabled());
    EXPECT_TRUE (bar->getTooltip().isEmpty());
    EXPECT_TRUE (bar->getSlider()->getTooltip().isEmpty());
    EXPECT_EQ (textBoxOf (*bar->getSlider())->getText(), "(off)");

    bar->setValueText ("(still off)");
    EXPECT_TRUE (bar->getTooltip().isEmpty()) << "the saved tooltip is kept, not the empty one";

    bar->setValueText ("12.0");
    EXPECT_TRUE (bar->isEnabled());
    EXPECT_EQ (bar->getTooltip(), "Ring brightness");
    EXPECT_EQ (bar->getSlider()->getTooltip(), "Ring brightness");
    EXPECT_EQ (textBoxOf (*bar->getSlider())->getText(), "12.0");
}

TEST (SliderBarValue, TypingAValueStoresItAndLeavesTheSliderWhereItWas)
{
    auto bar = fixtureBar();
    bar->setValueAndText (0.25f, "2.5");
    testsupport::WidgetWindow window (*bar);
    auto* box = textBoxOf (*bar->getSlider());

    window.click (*box, { 50.0f, 10.0f });
    ASSERT_TRUE (box->isBeingEdited()) << "a click on the text opens its editor";
    bar->events.clear();

    box->getCurrentTextEditor()->selectAll();
    window.typeText ("3.5");
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));

    // The editor hands Return on through a posted message.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! box->isBeingEdited(); }));
    EXPECT_EQ (bar->codes(), (std::vector<int> { 10 }));
    EXPECT_EQ (bar->getNumericValue(), 3.5f);
    EXPECT_NEAR (proportionOf (*bar->getSlider()), 0.25f, 1e-6f);
    EXPECT_EQ (box->getText(), "2.5") << "the page decides what is shown";
}

TEST (SliderBarValue, WhileDraggedPushesChangeOnlyTheText)
{
    auto bar = fixtureBar();
    bar->setValueAndText (0.1f, "1");
    testsupport::WidgetWindow window (*bar);
    auto& slider = *bar->getSlider();

    window.press (slider, { 20.0f, 10.0f });
    window.moveTo (slider, { 150.0f, 10.0f });
    ASSERT_GE (slider.getThumbBeingDragged(), 0);
    const auto dragged = proportionOf (slider);
    EXPECT_NEAR (dragged, 0.75f, 0.01f);
    EXPECT_NEAR (bar->getNormalisedValue(), dragged, 1e-6f);

    bar->setValueAndText (0.9f, "9");
    EXPECT_EQ (proportionOf (slider), dragged);
    EXPECT_EQ (textBoxOf (slider)->getText(), "9");

    window.release (slider, { 150.0f, 10.0f });
    bar->setValueAndText (0.9f, "9");
    EXPECT_EQ (proportionOf (slider), dragged) << "released, it holds until its change is told";

    testsupport::pumpPending();
    bar->setValueAndText (0.9f, "9");
    EXPECT_NEAR (proportionOf (slider), 0.9f, 1e-6f) << "then it follows the unit again";
}

//==============================================================================
TEST (SliderBarEditor, TakesEightCharactersOfANumber)
{
    auto bar = fixtureBar();
    bar->setValueAndText (0.5f, "5");
    testsupport::WidgetWindow window (*bar);
    auto* box = textBoxOf (*bar->getSlider());
    bar->grabKeyboardFocus();

    // Return opens the editor too.
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (box->isBeingEdited());
    auto* editor = box->getCurrentTextEditor();
    EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff1e1f23));
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), juce::Colour (0xfff0a030));
    EXPECT_EQ (editor->findColour (juce::TextEditor::highlightColourId), accent);
    EXPECT_EQ (editor->findColour (juce::TextEditor::highlightedTextColourId), juce::Colour (0xffffffff));
    EXPECT_EQ (editor->findColour (juce::TextEditor::focusedOutlineColourId), accent);

    editor->selectAll();
    window.typeText ("12345678901");
    EXPECT_EQ (editor->getText(), "12345678");

    editor->selectAll();
    window.typeText ("a-1.5x e+2");
    EXPECT_EQ (editor->getText(), "-1.52");
}

TEST (SliderBarEditor, WithAUnitItOpensOnTheNumberSelected)
{
    auto bar = fixtureBar();
    testsupport::WidgetWindow window (*bar);
    auto* box = textBoxOf (*bar->getSlider());

    const auto open = [&] (const juce::String& shown) {
        bar->setValueText (shown);
        box->showEditor();
        auto* editor = box->getCurrentTextEditor();
        const auto result = std::make_pair (editor->getText(), editor->getHighlightedRegion());
        box->hideEditor (true);
        return result;
    };

    // Without a unit the shown text stays as it is.
    EXPECT_EQ (open ("3.50 dB").first, "3.50 dB");

    bar->setUnitText ("dB");
    EXPECT_EQ (bar->getBarLookAndFeel().getUnitText(), "dB");
    const auto [number, selection] = open ("3.50 dB");
    EXPECT_EQ (number, "3.50");
    EXPECT_EQ (selection, juce::Range<int> (0, 4));
    EXPECT_EQ (open ("-12 dB").first, "-12");
    EXPECT_EQ (open ("(off)").first, "(off)") << "no number character: the text stays whole";
}

//==============================================================================
TEST (SliderBarEvents, ClicksDragsAndRightClicks)
{
    auto bar = fixtureBar();
    testsupport::WidgetWindow window (*bar);
    auto& slider = *bar->getSlider();

    // A click reports 1, and so does the focus it brings (the row's own or
    // its text box's).
    const auto onlyOnes = [&] {
        const auto codes = bar->codes();
        return ! codes.empty() && std::all_of (codes.begin(), codes.end(), [] (int c) { return c == 1; });
    };
    window.click (slider, { 20.0f, 10.0f });
    EXPECT_TRUE (onlyOnes());
    EXPECT_EQ (bar->events.back().synchronous, false);
    EXPECT_TRUE (bar->hasKeyboardFocus (true));

    bar->events.clear();
    window.click (*bar, { 50.0f, 15.0f });
    EXPECT_TRUE (onlyOnes()) << "a click on the name";
    EXPECT_TRUE (bar->hasKeyboardFocus (false));

    bar->events.clear();
    window.doubleClick (slider, { 20.0f, 10.0f });
    EXPECT_TRUE (contains (bar->codes(), 9));
    EXPECT_FALSE (contains (bar->codes(), 4));

    bar->events.clear();
    window.click (slider, { 20.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (bar->codes(), (std::vector<int> { 13 })) << "no modifier assigned";
    bar->setModifiable (true);
    bar->events.clear();
    window.click (*textBoxOf (slider), { 20.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (bar->codes(), (std::vector<int> { 3 }));
    bar->clearRightClickModifier();
    bar->events.clear();
    window.click (slider, { 20.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (bar->codes(), (std::vector<int> { 13 }));

    bar->events.clear();
    window.drag (slider, { 20.0f, 10.0f }, { 190.0f, 10.0f });
    EXPECT_TRUE (contains (bar->codes(), 4));
    EXPECT_NEAR (bar->getNormalisedValue(), 0.95f, 0.01f);
    EXPECT_EQ (bar->getDeviceValue(), (uint16_t) juce::roundToInt (bar->getNormalisedValue() * 65534.0));
}

TEST (SliderBarEvents, KeysStepInTheBindingsStepMode)
{
    auto bar = fixtureBar();
    testsupport::WidgetWindow window (*bar);
    bar->grabKeyboardFocus();
    bar->events.clear();

    const auto press = [&] (int keyCode, juce::ModifierKeys mods = {}) {
        bar->events.clear();
        const auto used = window.pressKey (juce::KeyPress (keyCode, mods, 0));
        return std::make_pair (used, bar->codes());
    };
    const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
    using Codes = std::vector<int>;

    EXPECT_EQ (press (juce::KeyPress::upKey), std::make_pair (true, Codes { 5 }));
    EXPECT_EQ (press (juce::KeyPress::rightKey), std::make_pair (true, Codes { 5 }));
    EXPECT_EQ (press (juce::KeyPress::downKey), std::make_pair (true, Codes { 7 }));
    EXPECT_EQ (press (juce::KeyPress::leftKey), std::make_pair (true, Codes { 7 }));
    EXPECT_EQ (press (juce::KeyPress::upKey, ctrl), std::make_pair (true, Codes { 6 })) << "the step keys swap";
    EXPECT_EQ (press (juce::KeyPress::downKey, ctrl), std::make_pair (true, Codes { 8 }));

    bar->setStepMode (2);
    EXPECT_EQ (press (juce::KeyPress::upKey), std::make_pair (true, Codes { 6 }));
    EXPECT_EQ (press (juce::KeyPress::leftKey, ctrl), std::make_pair (true, Codes { 7 }));
    EXPECT_EQ (press (juce::KeyPress::downKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier
                                                                   | juce::ModifierKeys::shiftModifier)),
               std::make_pair (true, Codes { 8 }))
        << "only exactly the step keys swap";

    EXPECT_EQ (press ('m'), std::make_pair (false, Codes {})) << "no modifier assigned";
    bar->setModifiable (true);
    EXPECT_EQ (press ('m'), std::make_pair (true, Codes { 3 }));
    EXPECT_EQ (press ('M'), std::make_pair (true, Codes { 3 }));
    EXPECT_EQ (press ('m', ctrl), std::make_pair (false, Codes {}));
    EXPECT_EQ (press ('x'), std::make_pair (false, Codes {}));
}

TEST (SliderBarEvents, AfterAClickOnTheBarTheKeysStillStep)
{
    // The framework's editable text box takes the focus of a click; the
    // arrows must still reach the row rather than move the slider.
    auto bar = fixtureBar();
    bar->setValueAndText (0.5f, "5");
    testsupport::WidgetWindow window (*bar);
    window.click (*bar->getSlider(), { 20.0f, 10.0f });
    bar->events.clear();

    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (bar->codes(), (std::vector<int> { 5, 7 }));
    EXPECT_NEAR (proportionOf (*bar->getSlider()), 0.5f, 1e-6f);
}

TEST (SliderBarEvents, ADisabledRowReportsNothing)
{
    auto bar = fixtureBar();
    testsupport::WidgetWindow window (*bar);
    bar->setModifiable (true);
    bar->grabKeyboardFocus();
    bar->setEnabled (false);
    bar->events.clear();

    window.click (*bar->getSlider(), { 20.0f, 10.0f });
    window.click (*bar->getSlider(), { 20.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    window.drag (*bar->getSlider(), { 20.0f, 10.0f }, { 150.0f, 10.0f });
    EXPECT_FALSE (bar->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_FALSE (bar->keyPressed (juce::KeyPress ('m')));
    EXPECT_TRUE (bar->events.empty());
    EXPECT_EQ (proportionOf (*bar->getSlider()), 0.0f);
}

TEST (SliderBarEvents, TheRowIsAFocusableSliderWithItsName)
{
    auto bar = fixtureBar();
    EXPECT_TRUE (bar->getWantsKeyboardFocus());
    EXPECT_TRUE (bar->isKeyboardFocusContainer());
    EXPECT_EQ (bar->createAccessibilityHandler()->getRole(), juce::AccessibilityRole::slider);

    bar->setParamName ("Ring Dim Level");
    EXPECT_EQ (bar->getNameLabel()->getText(), "Ring Dim Level");
    bool clicksOnLabel = true, clicksOnChildren = true;
    bar->getNameLabel()->getInterceptsMouseClicks (clicksOnLabel, clicksOnChildren);
    EXPECT_FALSE (clicksOnLabel) << "the name ignores the mouse";
}

//==============================================================================
// The fill of a horizontal bar (200 x 20 at (10, 10)): the sample points sit
// well away from the fill's edges.
TEST (SliderBarLook, HorizontalFillsFromTheLeftTheRightOrTheCentre)
{
    auto bar = plainBar (200, 20);
    const auto at = [] (int x) { return juce::Point<int> (10 + x, 20); };


    auto shot = fillSnapshot (*bar, 0, 0.3f, "slider-bar-h-mode0");
    EXPECT_TRUE (shot.hasColourAt (at (30).x, at (30).y, accent));
    EXPECT_TRUE (shot.hasColourAt (at (90).x, at (90).y, field));
    // The border: one pixel round the bar.
    EXPECT_TRUE (shot.hasColourAt (10, 20, warning));
    EXPECT_TRUE (shot.hasColourAt (209, 20, warning));
    EXPECT_TRUE (shot.hasColourAt (110, 10, warning));
    EXPECT_TRUE (shot.hasColourAt (110, 29, warning));
    EXPECT_TRUE (shot.hasColourAt (110, 9, testsupport::darkBackground)) << "nothing outside the bar";

    shot = fillSnapshot (*bar, 1, 0.3f, "slider-bar-h-mode1");
    EXPECT_TRUE (shot.hasColourAt (at (30).x, at (30).y, field));
    EXPECT_TRUE (shot.hasColourAt (at (150).x, at (150).y, accent));

    shot = fillSnapshot (*bar, 2, 0.3f, "slider-bar-h-mode2-left");
    EXPECT_TRUE (shot.hasColourAt (at (40).x, at (40).y, field));
    EXPECT_TRUE (shot.hasColourAt (at (80).x, at (80).y, accent));
    EXPECT_TRUE (shot.hasColourAt (at (120).x, at (120).y, field));

    shot = fillSnapshot (*bar, 2, 0.8f, "slider-bar-h-mode2-right");
    EXPECT_TRUE (shot.hasColourAt (at (80).x, at (80).y, field));
    EXPECT_TRUE (shot.hasColourAt (at (130).x, at (130).y, accent));
    EXPECT_TRUE (shot.hasColourAt (at (170).x, at (170).y, field));
}

TEST (SliderBarLook, CentreFillWithinOnePercentIsAOnePixelLine)
{
    auto bar = plainBar (200, 20);
    bar->setFillMode (2);

    // The centre is x = 10 + 100; within 1 % of the width the fill is the
    // one column there, beyond it a span.
    for (const auto proportion : { 0.5f, 0.495f, 0.508f })
    {
        bar->setValueAndText (proportion, {});
        const auto shot = testsupport::takeSnapshot (*bar, "slider-bar-centre-line", testsupport::darkBackground);
        EXPECT_EQ (shot.countPixels ({ 11, 11, 198, 18 }, accent), 18) << proportion;
        EXPECT_TRUE (shot.hasColourAt (110, 20, accent)) << proportion;
        EXPECT_TRUE (shot.hasColourAt (108, 20, field)) << proportion;
        EXPECT_TRUE (shot.hasColourAt (112, 20, field)) << proportion;
    }

    bar->setValueAndText (0.53f, {});
    const auto span = testsupport::takeSnapshot (*bar, "slider-bar-centre-span", testsupport::darkBackground);
    EXPECT_TRUE (span.hasColourAt (113, 20, accent));
    EXPECT_GT (span.countPixels ({ 11, 11, 198, 18 }, accent, 40), 18 * 4);
}

TEST (SliderBarLook, VerticalFillsFromTheBottomTheTopOrTheCentre)
{
    // A tall bar (40 x 200 at (10, 10)) drawn in the vertical bar style.
    auto bar = plainBar (40, 200);
    bar->getSlider()->setSliderStyle (juce::Slider::LinearBarVertical);
    const auto at = [] (int y) { return juce::Point<int> (30, 10 + y); };


    // At 0.3 the thumb sits 140 pixels down.
    auto shot = fillSnapshot (*bar, 0, 0.3f, "slider-bar-v-mode0");
    EXPECT_TRUE (shot.hasColourAt (at (170).x, at (170).y, accent));
    EXPECT_TRUE (shot.hasColourAt (at (100).x, at (100).y, field));
    EXPECT_TRUE (shot.hasColourAt (10, 100, warning));
    EXPECT_TRUE (shot.hasColourAt (30, 209, warning));

    shot = fillSnapshot (*bar, 1, 0.3f, "slider-bar-v-mode1");
    EXPECT_TRUE (shot.hasColourAt (at (70).x, at (70).y, accent));
    EXPECT_TRUE (shot.hasColourAt (at (170).x, at (170).y, field));

    shot = fillSnapshot (*bar, 2, 0.3f, "slider-bar-v-mode2-below");
    EXPECT_TRUE (shot.hasColourAt (at (80).x, at (80).y, field));
    EXPECT_TRUE (shot.hasColourAt (at (120).x, at (120).y, accent)) << "from the centre down to the thumb";
    EXPECT_TRUE (shot.hasColourAt (at (160).x, at (160).y, field));

    shot = fillSnapshot (*bar, 2, 0.7f, "slider-bar-v-mode2-above");
    EXPECT_TRUE (shot.hasColourAt (at (50).x, at (50).y, field));
    EXPECT_TRUE (shot.hasColourAt (at (80).x, at (80).y, accent)) << "from the thumb down to the centre";
    EXPECT_TRUE (shot.hasColourAt (at (120).x, at (120).y, field));

    shot = fillSnapshot (*bar, 2, 0.5f, "slider-bar-v-mode2-line");
    EXPECT_EQ (shot.countPixels ({ 11, 11, 38, 198 }, accent), 38);
    EXPECT_TRUE (shot.hasColourAt (30, 110, accent));

    // Mode 0 at the bottom fills nothing, at the top the whole height.
    shot = fillSnapshot (*bar, 0, 0.0f, "slider-bar-v-empty");
    EXPECT_EQ (shot.countPixels ({ 11, 11, 38, 198 }, accent, 40), 0);
    shot = fillSnapshot (*bar, 0, 1.0f, "slider-bar-v-full");
    EXPECT_EQ (shot.countPixels ({ 11, 11, 38, 198 }, accent), 38 * 198);
}

TEST (SliderBarLook, WithoutSliderBoundsTheBarFillsTheWholeWidget)
{
    auto bar = fixtureBar ("wholeArea");
    auto& slider = *bar->getSlider();
    EXPECT_EQ (bar->getBarLookAndFeel().getSliderLayout (slider).sliderBounds, juce::Rectangle<int> (0, 0, 180, 20));
    EXPECT_EQ (textBoxOf (slider)->getBounds(), juce::Rectangle<int> (0, 0, 180, 20));

    bar->setValueAndText (1.0f, {});
    const auto shot = testsupport::takeSnapshot (*bar, "slider-bar-whole-area", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (1, 12, accent));
    EXPECT_TRUE (shot.hasColourAt (178, 12, accent));

    // A record whose areas were never read: the whole slider as well.
    SliderBarProperties unread;
    unread.bounds = { 0, 0, 90, 16 };
    bar->setSliderProperties (unread);
    const auto layout = bar->getBarLookAndFeel().getSliderLayout (*bar->getSlider());
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 0, 90, 16));
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (0, 0, 90, 16));
}

TEST (SliderBarLook, TheGlyphShowsWhileAModifierCanBeAssigned)
{
    auto bar = fixtureBar();
    const juce::Rectangle<int> glyph (0, 11, 8, 8);
    const juce::Colour offColour (0xff8c8c8c), onColour (0xfff0a030);

    auto shot = testsupport::takeSnapshot (*bar, "slider-bar-no-glyph");
    EXPECT_EQ (shot.countPainted (glyph), 0);

    bar->setModifiable (true);
    shot = testsupport::takeSnapshot (*bar, "slider-bar-glyph-off");
    EXPECT_GT (shot.countPixels (glyph, offColour, 60), 0);
    EXPECT_EQ (shot.countPixels (glyph, onColour, 60), 0);

    bar->setModifierEnabled (true);
    shot = testsupport::takeSnapshot (*bar, "slider-bar-glyph-on");
    EXPECT_TRUE (shot.hasColourAt (4, 15, onColour, 30));
}

TEST (SliderBarLook, TheShippedSkinsBarShowsItsAuthoredColours)
{
    ShippedSkin shipped;
    auto* element = shipped.widget ("GenericControls", "sliderExpert");
    ASSERT_NE (element, nullptr);

    // Every attribute of the bar's record is authored.
    auto* sliderElement = element->getChildByAttribute ("name", "slider");
    ASSERT_NE (sliderElement, nullptr);
    for (const auto* name : { "bounds", "boundsSlider", "boundsTextBox", "backgroundColour", "trackColour",
                              "borderColour", "borderLineThickness", "textBackgroundColour", "textColour",
                              "textOutlineColour", "textEditBackgroundColour", "textEditColour",
                              "textEditHighlightColour", "textEditHighlightedTextColour", "textEditOutlineColour",
                              "textJustify", "font", "fontSize" })
        EXPECT_TRUE (sliderElement->hasAttribute (name)) << name;
    for (const auto* name : { "label", "modifier" })
        EXPECT_NE (element->getChildByAttribute ("name", name), nullptr) << name;

    SliderCtrlProperties record;
    readSliderBarProperties (&shipped.skin, element, record);
    auto bar = createSliderBar (record);
    bar->setParamName ("Ring Brightness");
    bar->setModifiable (true);
    bar->setValueAndText (0.3f, "30 %");
    const auto shot = testsupport::takeSnapshot (*bar, "slider-bar-shipped", testsupport::darkBackground);

    const auto colour = [&] (const char* name) { return juce::Colour (parseSkinColour (sliderElement->getStringAttribute (name))); };
    const auto area = record.slider.bounds;
    const auto y = area.getY() + 3;
    EXPECT_TRUE (shot.hasColourAt (area.getX() + 4, y, colour ("trackColour")));
    EXPECT_TRUE (shot.hasColourAt (area.getRight() - 4, y, colour ("backgroundColour")));
    EXPECT_TRUE (shot.hasColourAt (area.getRight() - 1, area.getCentreY(), colour ("borderColour")));
    EXPECT_GT (shot.countPixels (area, colour ("textColour"), 40), 10) << "the value text";
    EXPECT_GT (shot.countPixels (record.label.bounds, record.label.fontColor, 40), 20) << "the name";

    // The bar fits its row, the row the page's grid of 40-pixel rows.
    EXPECT_TRUE (record.bounds.withZeroOrigin().contains (area));
    EXPECT_LE (record.bounds.getHeight(), 40);
}
} // namespace qvlsliderbartest
