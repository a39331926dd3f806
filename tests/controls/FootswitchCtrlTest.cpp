#include <gtest/gtest.h>

#include "ControlRecords.h"
#include "controls/FootswitchCtrl.h"
#include "controls/PPFootSwitchCtrl.h"
#include "grid/BlockProperties.h"
#include "skin/K3ImageDepot.h"
#include "support/Snapshot.h"
#include "support/TestApplication.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace footswitchctrltest
{
namespace
{
const juce::Colour accent { 0xff4fa3ff };
const juce::Colour lines { 0xff4a4d55 };
const juce::Colour panel { 0xff2a2b30 };
const juce::Colour field { 0xff34363c };
const juce::Colour text { 0xffe4e4e4 };
const juce::Colour red { 0xffe53935 };
const juce::Colour green { 0xff43a047 };
const juce::Colour blue { 0xff1e88e5 };

const juce::XmlElement* shippedSection (const char* tag)
{
    auto* root = widgettest::shippedSkin().getRootElement();
    return root != nullptr ? root->getChildByName (tag) : nullptr;
}

FootswitchProperties shippedSwitchRecord()
{
    FootswitchProperties record;
    readFootswitchProperties (&widgettest::shippedSkin(), shippedSection ("PkFootSwitch"), record);
    return record;
}

PPFootSwitchProperties shippedPresetSwitchRecord()
{
    PPFootSwitchProperties record;
    readPPFootSwitchProperties (&widgettest::shippedSkin(), shippedSection ("PerPresetFootSwitch"), record);
    return record;
}

const juce::Drawable* ring (const juce::String& colour)
{
    return widgettest::shippedSkin().getDrawable ("footswitch/ring_" + colour + ".svg", false);
}

// The drag cursors as the grid's skin reading puts them into the depot.
struct CursorDepot
{
    CursorDepot()
    {
        auto* root = widgettest::shippedSkin().getRootElement();
        readGridCursors (&widgettest::shippedSkin(), root->getChildByName ("GridUnitSkin"), depot);
    }

    const juce::MouseCursor& cursor (ImageDepot::Cursor which) const { return *depot.getCursor (which); }

    K3ImageDepot depot;
};

// A switch of the shipped skin at a place.
struct Switch : public FootswitchCtrl
{
    Switch (ImageDepot* depot, int x, int y) : FootswitchCtrl ("footswitch", depot)
    {
        applyProperties (shippedSwitchRecord());
        setBounds (getProperties().bounds.withPosition (x, y));
        setClickingTogglesState (true);
    }
};

struct DragHost : public juce::Component, public juce::DragAndDropContainer
{
    DragHost (int width, int height) { setSize (width, height); }
};

struct Drop
{
    FootswitchCtrl* source;
    FootswitchCtrl* target;
    int mode;
};

struct RecordingListener : public FootswitchCtrl::DragListener
{
    void switchDropped (FootswitchCtrl* source, FootswitchCtrl* target, int mode) override
    {
        drops.push_back ({ source, target, mode });
    }
    std::vector<Drop> drops;
};
}

//==============================================================================
TEST (FootswitchProperties, TheReaderTakesTheFrameTheRingsAndEveryChildByTagAndName)
{
    const auto record = controltest::readFromXml (readFootswitchProperties, R"(
        <PkFootSwitch bounds="0,0,142,104" borderWidth="1" borderColor="FF4A4D55" borderWidthOver="3"
                      borderWidthDown="2" borderColorDown="FF4FA3FF" borderRadius="6.5"
                      boundsLedRingLcd="56,32,30,30" boundsLedRingFunc="6,6,28,28">
          <Widget-LCD name="fieldTap" bounds="6,5,130,24" fillColor="FF34363C"/>
          <Widget-LCD name="labelTap" bounds="1,1,10,10" text="first"/>
          <Widget-LCD name="labelTap" bounds="9,6,124,22" text="later"/>
          <Widget-LCD name="labelIndex" text="wrong tag"/>
          <Widget-Function name="labelHoldFunction" text="hold function"/>
          <Widget-Function name="labelTap" text="wrong tag"/>
          <Widget name="labelIndex" bounds="56,32,30,30" text="7"/>
          <Widget name="unknown" text="skipped"/>
        </PkFootSwitch>)");

    EXPECT_EQ (record.bounds, juce::Rectangle<int> (0, 0, 142, 104));
    EXPECT_EQ (record.borderWidth, 1);
    EXPECT_EQ (record.borderColor, lines);
    EXPECT_EQ (record.borderWidthOver, 3);
    EXPECT_EQ (record.borderColorOver, juce::Colour());   // absent: transparent
    EXPECT_EQ (record.borderColorDown, accent);
    EXPECT_FLOAT_EQ (record.borderRadius, 6.5f);
    EXPECT_EQ (record.fillColor, juce::Colour());
    EXPECT_EQ (record.boundsLedRingLcd, juce::Rectangle<int> (56, 32, 30, 30));
    EXPECT_EQ (record.boundsLedRingFunc, juce::Rectangle<int> (6, 6, 28, 28));
    EXPECT_EQ (record.tapBox.fillColor, field);
    EXPECT_EQ (record.tapBox.bounds, juce::Rectangle<float> (6, 5, 130, 24));
    EXPECT_EQ (record.tapLabel.text, "later");
    EXPECT_EQ (record.tapLabel.bounds, juce::Rectangle<int> (9, 6, 124, 22));
    EXPECT_EQ (record.holdFunction.text, "hold function");
    EXPECT_EQ (record.indexLabel.text, "7");
    EXPECT_FALSE (record.holdBox.fillColor != juce::Colour());
    EXPECT_FALSE (record.holdLabel.loaded);
    EXPECT_FALSE (record.tapTag.loaded);
    EXPECT_FALSE (record.overrideLabel.loaded);

    // A set fill colour is read; no element leaves a fresh record.
    EXPECT_EQ (controltest::readFromXml (readFootswitchProperties, R"(<PkFootSwitch fillColor="FF2A2B30"/>)").fillColor,
               panel);
    FootswitchProperties cleared = record;
    readFootswitchProperties (&widgettest::shippedSkin(), nullptr, cleared);
    EXPECT_EQ (cleared.bounds, juce::Rectangle<int>());
    EXPECT_FALSE (cleared.tapLabel.loaded);
}

TEST (FootswitchProperties, ThePresetSwitchReaderTakesItsFrameRingAndThreeLabels)
{
    const auto record = controltest::readFromXml (readPPFootSwitchProperties, R"(
        <PerPresetFootSwitch bounds="0,0,201,71" borderWidthDown="2" borderColorDown="FF4FA3FF" boundsLedRing="8,17,36,36"
                             fillColor="FF2A2B30">
          <Widget name="label" text="title"/>
          <Widget name="labelTap" text="tap"/>
          <Widget name="labelHold" text="hold"/>
          <Widget-LCD name="label" text="wrong tag"/>
        </PerPresetFootSwitch>)");

    EXPECT_EQ (record.bounds, juce::Rectangle<int> (0, 0, 201, 71));
    EXPECT_EQ (record.borderWidthDown, 2);
    EXPECT_EQ (record.borderColorDown, accent);
    EXPECT_EQ (record.boundsLedRing, juce::Rectangle<int> (8, 17, 36, 36));
    EXPECT_EQ (record.fillColor, panel);
    EXPECT_EQ (record.titleLabel.text, "title");
    EXPECT_EQ (record.tapLabel.text, "tap");
    EXPECT_EQ (record.holdLabel.text, "hold");
}

TEST (FootswitchProperties, TheShippedSectionsFitThePagesPitches)
{
    // The layout page sets switches 150 apart in rows 112 apart, the
    // per-preset page 209 by 79 apart.
    const auto pk = shippedSwitchRecord();
    EXPECT_GT (pk.bounds.getWidth(), 100);
    EXPECT_LE (pk.bounds.getWidth(), 150 - 6);
    EXPECT_LE (pk.bounds.getHeight(), 112 - 6);
    for (const auto& inner : { pk.boundsLedRingLcd, pk.boundsLedRingFunc, pk.tapBox.bounds.toNearestInt(),
                               pk.holdBox.bounds.toNearestInt(), pk.tapLabel.bounds, pk.holdLabel.bounds,
                               pk.tapTag.bounds, pk.holdTag.bounds, pk.tapCategory.bounds, pk.tapFunction.bounds,
                               pk.holdCategory.bounds, pk.holdFunction.bounds, pk.overrideLabel.bounds,
                               pk.indexLabel.bounds })
    {
        EXPECT_FALSE (inner.isEmpty()) << inner.toString();
        EXPECT_TRUE (pk.bounds.withZeroOrigin().contains (inner)) << inner.toString();
    }
    EXPECT_EQ (pk.indexLabel.bounds, pk.boundsLedRingLcd);

    const auto pp = shippedPresetSwitchRecord();
    EXPECT_GT (pp.bounds.getWidth(), 150);
    EXPECT_LE (pp.bounds.getWidth(), 209 - 6);
    EXPECT_LE (pp.bounds.getHeight(), 79 - 6);
    for (const auto& inner : { pp.boundsLedRing, pp.titleLabel.bounds, pp.tapLabel.bounds, pp.holdLabel.bounds })
    {
        EXPECT_FALSE (inner.isEmpty()) << inner.toString();
        EXPECT_TRUE (pp.bounds.withZeroOrigin().contains (inner)) << inner.toString();
    }

    // The thirteen rings of colour values 0..12 are in the archive.
    for (const auto* name : { "default", "red", "orange", "yellow", "green", "blue", "cyan", "purple", "white",
                              "pink", "teal", "yellow_green", "off" })
        EXPECT_NE (ring (name), nullptr) << name;
}

//==============================================================================
// Two switches, one in each layout, and a per-preset switch in a drag
// container, as the shipped skin draws them
// (test-output/snapshots/footswitch-widgets.png).
TEST (FootswitchGallery, TheShippedSkinDrawsBothLayoutsAndThePresetSwitch)
{
    CursorDepot cursors;
    DragHost host (540, 124);

    Switch lcd (&cursors.depot, 10, 10);
    lcd.setSwitchIndex (0);
    lcd.setLcdText ("SCENE 1", true);
    lcd.setLcdText ("TUNER", false);
    lcd.setOverrideText ("Override: PP# 3");
    lcd.setRingImage ("footswitch/ring_red.svg", ring ("red"));
    lcd.setToggleState (true, juce::dontSendNotification);

    Switch functions (&cursors.depot, 160, 10);
    functions.setLayoutMode (false);
    functions.setSwitchIndex (5);
    functions.setCategoryText ("Scene", true);
    functions.setFunctionText ("Scene 2", true);
    functions.setCategoryText ("Effect Bypass", false);
    functions.setFunctionText ("Drive 1", false);
    functions.setRingImage ("footswitch/ring_green.svg", ring ("green"));

    PPFootSwitchCtrl preset ("footswitch");
    preset.applyProperties (shippedPresetSwitchRecord());
    preset.setBounds (preset.getProperties().bounds.withPosition (320, 10));
    preset.setPresetSwitchIndex (0);
    preset.setCategoryText ("Scene", true);
    preset.setFunctionText ("Scene 3", true);
    preset.setCategoryText ("Preset", false);
    preset.setFunctionText ("Preset Up", false);
    preset.setRingImage ("footswitch/ring_blue.svg", ring ("blue"));

    for (juce::Component* c : { (juce::Component*) &lcd, (juce::Component*) &functions, (juce::Component*) &preset })
        host.addAndMakeVisible (c);
    testsupport::WidgetWindow window (host);

    EXPECT_EQ (lcd.getLabel (FootswitchCtrl::Label::index)->getText(), "1");
    EXPECT_EQ (functions.getLabel (FootswitchCtrl::Label::index)->getText(), "6");
    EXPECT_EQ (preset.getTitleLabel()->getText(), "PP#1");

    const auto shot = testsupport::takeSnapshot (host, "footswitch-widgets", testsupport::darkBackground);
    const auto lcdAt = lcd.getBounds();
    const auto functionsAt = functions.getBounds();
    const auto presetAt = preset.getBounds();

    // Each ring lies inside the ring bounds of its layout and nowhere else.
    const auto ringArea = [] (juce::Rectangle<int> at, juce::Rectangle<int> ringBounds) {
        return ringBounds + at.getPosition();
    };
    const auto lcdRing = ringArea (lcdAt, lcd.getProperties().boundsLedRingLcd);
    const auto functionRing = ringArea (functionsAt, functions.getProperties().boundsLedRingFunc);
    const auto presetRing = ringArea (presetAt, preset.getProperties().boundsLedRing);
    EXPECT_GT (shot.countPixels (lcdRing, red, 24), 60);
    EXPECT_EQ (shot.countPixels (lcdAt, red, 24), shot.countPixels (lcdRing, red, 24));
    EXPECT_GT (shot.countPixels (functionRing, green, 24), 60);
    EXPECT_EQ (shot.countPixels (functionsAt, green, 24), shot.countPixels (functionRing, green, 24));
    EXPECT_GT (shot.countPixels (presetRing, blue, 24), 60);
    EXPECT_EQ (shot.countPixels (presetAt, blue, 24), shot.countPixels (presetRing, blue, 24));
    // The ring sits where its layout puts it: on its circle, left of centre.
    EXPECT_TRUE (shot.hasColourAt (lcdRing.getX() + 3, lcdRing.getCentreY(), red, 40));
    EXPECT_TRUE (shot.hasColourAt (functionRing.getX() + 3, functionRing.getCentreY(), green, 40));

    // The tap and hold boxes only in the LCD layout.
    for (const auto& box : { lcd.getProperties().tapBox.bounds, lcd.getProperties().holdBox.bounds })
    {
        const auto area = box.toNearestInt().reduced (2);
        EXPECT_GT (shot.countPixels (area + lcdAt.getPosition(), field), area.getWidth() * area.getHeight() / 2);
        EXPECT_LT (shot.countPixels (area + functionsAt.getPosition(), field), area.getWidth() * area.getHeight() / 10);
    }
    EXPECT_TRUE (shot.hasColourAt (functionsAt.getX() + 70, functionsAt.getY() + 40, panel));

    // The toggled switch has the pressed border, the other the normal one.
    EXPECT_TRUE (shot.hasColourAt (lcdAt.getX() + 1, lcdAt.getCentreY(), accent));
    EXPECT_TRUE (shot.hasColourAt (lcdAt.getRight() - 2, lcdAt.getCentreY(), accent));
    EXPECT_TRUE (shot.hasColourAt (functionsAt.getX(), functionsAt.getCentreY(), lines));
    EXPECT_TRUE (shot.hasColourAt (presetAt.getX(), presetAt.getCentreY(), lines));
    EXPECT_EQ (shot.countPixels ({ functionsAt.getX(), functionsAt.getY(), 2, functionsAt.getHeight() }, accent), 0);

    // The index number in the middle of the LCD ring, the texts in their places.
    EXPECT_GT (shot.countPixels (lcdRing.reduced (9), text, 40), 4);
    EXPECT_GT (shot.countPixels (functionRing.reduced (8), text, 40), 4);
    EXPECT_GT (shot.countPixels (lcd.getProperties().tapLabel.bounds + lcdAt.getPosition(), text, 40), 20);
    EXPECT_GT (shot.countPixels (preset.getProperties().titleLabel.bounds + presetAt.getPosition(), text, 40), 20);
    EXPECT_GT (shot.countPixels (preset.getProperties().tapLabel.bounds + presetAt.getPosition(), text, 40), 20);
}

//==============================================================================
// A switch drawn at half opacity (as the pages draw switches they cannot use)
// shows its ring at that opacity once: each pixel of the ring lies halfway
// between the switch drawn whole and the background without it.
TEST (FootswitchGallery, ADimmedSwitchShowsItsRingAtTheSwitchsOpacity)
{
    CursorDepot cursors;
    DragHost host (360, 124);

    Switch lcd (&cursors.depot, 10, 10);
    lcd.setRingImage ("footswitch/ring_red.svg", ring ("red"));

    PPFootSwitchCtrl preset ("footswitch");
    preset.applyProperties (shippedPresetSwitchRecord());
    preset.setBounds (preset.getProperties().bounds.withPosition (150, 10));
    preset.setRingImage ("footswitch/ring_blue.svg", ring ("blue"));

    host.addAndMakeVisible (lcd);
    host.addAndMakeVisible (preset);
    testsupport::WidgetWindow window (host);

    struct Case
    {
        const char* name;
        juce::Component* control;
        juce::Rectangle<int> ring;
        juce::Colour colour;
    };
    const Case cases[] = {
        { "layout switch", &lcd, lcd.getProperties().boundsLedRingLcd + lcd.getPosition(), red },
        { "per-preset switch", &preset, preset.getProperties().boundsLedRing + preset.getPosition(), blue },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.control->setAlpha (1.0f);
        c.control->setVisible (true);
        const auto whole = testsupport::takeSnapshot (host, "footswitch-ring-whole", testsupport::darkBackground);
        c.control->setAlpha (0.5f);
        const auto dimmed = testsupport::takeSnapshot (host, "footswitch-ring-dimmed", testsupport::darkBackground);
        c.control->setVisible (false);
        const auto none = testsupport::takeSnapshot (host, "footswitch-ring-none", testsupport::darkBackground);
        c.control->setVisible (true);
        c.control->setAlpha (1.0f);

        int checked = 0;
        for (int y = c.ring.getY(); y < c.ring.getBottom(); ++y)
            for (int x = c.ring.getX(); x < c.ring.getRight(); ++x)
            {
                if (! whole.hasColourAt (x, y, c.colour, 24))
                    continue;
                ++checked;
                const auto w = whole.pixelAt (x, y), d = dimmed.pixelAt (x, y), n = none.pixelAt (x, y);
                const auto halfway = [] (juce::uint8 a, juce::uint8 b) { return ((int) a + (int) b) / 2; };
                ASSERT_NEAR ((int) d.getRed(), halfway (w.getRed(), n.getRed()), 6) << x << "," << y;
                ASSERT_NEAR ((int) d.getGreen(), halfway (w.getGreen(), n.getGreen()), 6) << x << "," << y;
                ASSERT_NEAR ((int) d.getBlue(), halfway (w.getBlue(), n.getBlue()), 6) << x << "," << y;
            }
        EXPECT_GT (checked, 60);
    }
}

//==============================================================================
TEST (FootswitchCtrlTexts, IndexLayoutAndRingFollowTheSetters)
{
    Switch s (nullptr, 0, 0);
    const auto& record = s.getProperties();
    auto* index = s.getLabel (FootswitchCtrl::Label::index);
    ASSERT_NE (index, nullptr);

    s.setSwitchIndex (0);
    EXPECT_EQ (index->getText(), "1");
    s.setSwitchIndex (11);
    EXPECT_EQ (index->getText(), "12");
    EXPECT_EQ (s.getSwitchIndex(), 11);

    const auto visible = [&s] (FootswitchCtrl::Label which) { return s.getLabel (which)->isVisible(); };
    using L = FootswitchCtrl::Label;
    const auto functionLabels = { L::tapTag, L::holdTag, L::tapCategory, L::tapFunction, L::holdCategory, L::holdFunction };

    EXPECT_TRUE (s.isLcdLayout());
    EXPECT_TRUE (visible (L::tapLcd) && visible (L::holdLcd) && visible (L::overrideText) && visible (L::index));
    for (auto which : functionLabels)
        EXPECT_FALSE (visible (which));

    s.setLayoutMode (false);
    EXPECT_EQ (index->getBounds(), record.boundsLedRingFunc);
    EXPECT_EQ (s.getRingBounds(), record.boundsLedRingFunc);
    EXPECT_FALSE (visible (L::tapLcd) || visible (L::holdLcd));
    EXPECT_TRUE (visible (L::overrideText) && visible (L::index));
    for (auto which : functionLabels)
        EXPECT_TRUE (visible (which));

    s.setLayoutMode (true);
    EXPECT_EQ (index->getBounds(), record.boundsLedRingLcd);
    EXPECT_TRUE (visible (L::tapLcd) && visible (L::holdLcd) && visible (L::overrideText));
    for (auto which : functionLabels)
        EXPECT_FALSE (visible (which));

    // Each text goes to its own label, tap or hold.
    s.setLcdText ("LCD TAP", true);
    s.setLcdText ("LCD HOLD", false);
    s.setCategoryText ("Scene", true);
    s.setCategoryText ("Preset", false);
    s.setFunctionText ("Scene 4", true);
    s.setFunctionText ("Preset Down", false);
    s.setOverrideText ("Override: PP# 2");
    const std::pair<L, const char*> texts[] = {
        { L::tapLcd, "LCD TAP" },       { L::holdLcd, "LCD HOLD" },          { L::tapCategory, "Scene" },
        { L::holdCategory, "Preset" },  { L::tapFunction, "Scene 4" },       { L::holdFunction, "Preset Down" },
        { L::overrideText, "Override: PP# 2" },
    };
    for (const auto& [which, expected] : texts)
        EXPECT_EQ (s.getLabel (which)->getText(), expected);

    // Clicks reach the switch through its labels.
    bool clicks = true, childClicks = true;
    index->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);
}

TEST (FootswitchCtrlTexts, TheSameRingNameKeepsTheOldDrawableEvenFromAnotherSource)
{
    Switch s (nullptr, 0, 0);
    PPFootSwitchCtrl preset ("footswitch");

    s.setRingImage ("footswitch/ring_red.svg", nullptr);   // no source: nothing changes
    EXPECT_EQ (s.getRingImage(), nullptr);
    EXPECT_TRUE (s.getRingImageName().isEmpty());

    s.setRingImage ("footswitch/ring_red.svg", ring ("red"));
    preset.setRingImage ("footswitch/ring_red.svg", ring ("red"));
    const auto* first = s.getRingImage();
    const auto* firstPreset = preset.getRingImage();
    ASSERT_NE (first, nullptr);
    EXPECT_NE (first, ring ("red"));   // a copy of its own

    s.setRingImage ("footswitch/ring_red.svg", ring ("blue"));
    preset.setRingImage ("footswitch/ring_red.svg", ring ("blue"));
    EXPECT_EQ (s.getRingImage(), first);
    EXPECT_EQ (preset.getRingImage(), firstPreset);

    s.setRingImage ("footswitch/ring_blue.svg", ring ("blue"));
    EXPECT_EQ (s.getRingImageName(), "footswitch/ring_blue.svg");
    EXPECT_NE (s.getRingImage(), nullptr);
}

TEST (FootswitchCtrlTexts, ThePresetSwitchBuildsItsTitleAndFunctionLines)
{
    PPFootSwitchCtrl preset ("footswitch");
    preset.applyProperties (shippedPresetSwitchRecord());

    preset.setPresetSwitchIndex (0);
    EXPECT_EQ (preset.getTitleLabel()->getText(), "PP#1");
    preset.setPresetSwitchIndex (23);
    EXPECT_EQ (preset.getTitleLabel()->getText(), "PP#24");

    preset.setCategoryText ("Scene", true);
    EXPECT_EQ (preset.getTapLabel()->getText(), "TAP: Scene, ");
    preset.setFunctionText ("Scene 2", true);
    EXPECT_EQ (preset.getTapLabel()->getText(), "TAP: Scene, Scene 2");
    EXPECT_TRUE (preset.getHoldLabel()->getText().isEmpty());

    preset.setFunctionText ("Tuner", false);
    EXPECT_EQ (preset.getHoldLabel()->getText(), "HOLD: , Tuner");
    preset.setCategoryText ("Utility", false);
    EXPECT_EQ (preset.getHoldLabel()->getText(), "HOLD: Utility, Tuner");
    EXPECT_EQ (preset.getTapLabel()->getText(), "TAP: Scene, Scene 2");

    // Without labels the texts are still kept for later.
    PPFootSwitchCtrl bare ("footswitch");
    bare.setCategoryText ("Scene", true);
    bare.buildFunctionText (nullptr, true);
    bare.applyProperties (shippedPresetSwitchRecord());
    bare.buildFunctionText (bare.getTapLabel(), true);
    EXPECT_EQ (bare.getTapLabel()->getText(), "TAP: Scene, ");

    for (auto* label : { preset.getTitleLabel(), preset.getTapLabel(), preset.getHoldLabel() })
    {
        EXPECT_TRUE (label->isVisible());
        bool clicks = true, childClicks = true;
        label->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks || childClicks);
    }
}

//==============================================================================
namespace
{
// The phase after each 100 ms step, as runs of equal phases in milliseconds,
// pressed runs positive and normal runs negative.
std::vector<int> blinkRuns (FootswitchCtrl& s, int steps)
{
    std::vector<int> runs;
    for (int i = 0; i < steps; ++i)
    {
        s.timerCallback();
        const auto step = s.isBlinkPhaseOn() ? 100 : -100;
        if (! runs.empty() && (runs.back() > 0) == (step > 0))
            runs.back() += step;
        else
            runs.push_back (step);
    }
    return runs;
}
}

TEST (FootswitchCtrlBlink, TheFirstFigureIsShorterThenTheTwoSecondFigureRepeats)
{
    Switch s (nullptr, 0, 0);
    s.setBlinking (true);
    EXPECT_TRUE (s.isTimerRunning());
    EXPECT_EQ (s.getTimerInterval(), 100);

    const std::vector<int> expected {
        200, -200, 300, -200, 300, -200,                  // the first figure
        800, -200, 300, -200, 300, -200,                  // then the steady one
        800, -200, 300, -200, 300, -200,
    };
    EXPECT_EQ (blinkRuns (s, 14 + 20 + 20), expected);

    // Switched off and on again, the figure starts over.
    s.setBlinking (false);
    EXPECT_FALSE (s.isTimerRunning());
    s.setBlinking (true);
    EXPECT_EQ (blinkRuns (s, 4), (std::vector<int> { 200, -200 }));
    s.setBlinking (false);
    EXPECT_FALSE (s.isTimerRunning());
}

TEST (FootswitchCtrlBlink, OnlyAToggledSwitchShowsTheBlinkAndAnUntoggledOnePaintsSteady)
{
    Switch steady (nullptr, 0, 0);
    Switch blinking (nullptr, 0, 0);
    blinking.setBlinking (true);
    blinking.timerCallback();
    ASSERT_TRUE (blinking.isBlinkPhaseOn());

    const auto image = [] (FootswitchCtrl& s, const char* name) {
        return testsupport::takeSnapshot (s, name, testsupport::darkBackground).image;
    };
    const auto same = [] (const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };

    // Toggled off: blinking changes nothing in either phase.
    const auto steadyOff = image (steady, "footswitch-steady-off");
    EXPECT_TRUE (same (steadyOff, image (blinking, "footswitch-blinking-off-phase-on")));
    while (blinking.isBlinkPhaseOn())
        blinking.timerCallback();
    EXPECT_TRUE (same (steadyOff, image (blinking, "footswitch-blinking-off-phase-off")));

    // Toggled on: the phase decides between pressed and normal.
    steady.setToggleState (true, juce::dontSendNotification);
    blinking.setToggleState (true, juce::dontSendNotification);
    const auto shot = testsupport::takeSnapshot (blinking, "footswitch-blinking-on-phase-off", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (0, 50, lines));
    EXPECT_TRUE (same (steadyOff, shot.image));
    while (! blinking.isBlinkPhaseOn())
        blinking.timerCallback();
    EXPECT_TRUE (same (image (steady, "footswitch-steady-on"), image (blinking, "footswitch-blinking-on-phase-on")));
    EXPECT_TRUE (testsupport::takeSnapshot (blinking, "footswitch-blinking-on-phase-on").hasColourAt (1, 50, accent));
}

//==============================================================================
namespace
{
// Two switches 150 apart in a drag container inside a window.
struct DragPair
{
    explicit DragPair (bool listenerOnTarget = true)
        : source (&cursors.depot, 10, 10), target (&cursors.depot, 160, 10)
    {
        source.setSwitchIndex (0);
        target.setSwitchIndex (1);
        source.setDragListener (&sourceListener);
        if (listenerOnTarget)
            target.setDragListener (&listener);
        host.addAndMakeVisible (source);
        host.addAndMakeVisible (target);
        window = std::make_unique<testsupport::WidgetWindow> (host);
    }

    // In the source's coordinates.
    juce::Point<float> onTarget() const { return { 150.0f + 40.0f, 40.0f }; }

    void finish()
    {
        EXPECT_TRUE (testsupport::pumpUntil ([this] { return ! host.isDragAndDropActive(); }, 30000));
    }

    CursorDepot cursors;
    DragHost host { 320, 124 };
    Switch source;
    Switch target;
    RecordingListener listener, sourceListener;
    std::unique_ptr<testsupport::WidgetWindow> window;
};
}

TEST (FootswitchCtrlDrag, TheKeysAtTheDropGiveTheModeAndTheCursorShowsIt)
{
    struct Case
    {
        juce::ModifierKeys keys;
        int mode;
        ImageDepot::Cursor cursor;
    };
    const Case cases[] = {
        { juce::ModifierKeys::ctrlModifier, 1, ImageDepot::Cursor::move },
        { juce::ModifierKeys::shiftModifier, 2, ImageDepot::Cursor::copy },
        { juce::ModifierKeys(), 3, ImageDepot::Cursor::swap },
        { juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier), 3,
          ImageDepot::Cursor::swap },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        DragPair pair;
        auto& window = *pair.window;

        window.moveTo (pair.source, { 40, 40 }, c.keys);
        window.press (pair.source, { 40, 40 }, c.keys.withFlags (juce::ModifierKeys::leftButtonModifier));
        window.moveTo (pair.source, { 60, 42 }, c.keys);
        EXPECT_TRUE (pair.host.isDragAndDropActive());
        EXPECT_EQ (pair.host.getCurrentDragDescription().toString(), "DRAG_STR_PK_SWITCH");
        EXPECT_EQ (pair.source.getShownDropMode(), c.mode);
        EXPECT_TRUE (pair.source.getMouseCursor() == pair.cursors.cursor (c.cursor));

        window.moveTo (pair.source, pair.onTarget(), c.keys);
        window.moveTo (pair.source, pair.onTarget() + juce::Point<float> (2, 1), c.keys);
        EXPECT_EQ (pair.target.getState(), juce::Button::buttonOver);
        EXPECT_TRUE (pair.listener.drops.empty());

        window.release (pair.source, pair.onTarget() + juce::Point<float> (2, 1), c.keys);
        ASSERT_EQ (pair.listener.drops.size(), 1u);
        EXPECT_EQ (pair.listener.drops[0].source, &pair.source);
        EXPECT_EQ (pair.listener.drops[0].target, &pair.target);
        EXPECT_EQ (pair.listener.drops[0].mode, c.mode);
        EXPECT_TRUE (pair.sourceListener.drops.empty());
        EXPECT_TRUE (pair.source.getMouseCursor() == juce::MouseCursor::NormalCursor);
        EXPECT_FALSE (pair.source.getToggleState());   // a drag is no click
        EXPECT_FALSE (pair.target.getToggleState());
        pair.finish();
    }
}

TEST (FootswitchCtrlDrag, TheModeAtTheDropCountsNotTheOneAtTheStart)
{
    DragPair pair;
    auto& window = *pair.window;
    window.press (pair.source, { 40, 40 }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier
                                                                | juce::ModifierKeys::ctrlModifier));
    window.moveTo (pair.source, { 60, 40 }, juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (pair.source.getMouseCursor() == pair.cursors.cursor (ImageDepot::Cursor::move));
    window.moveTo (pair.source, pair.onTarget(), juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE (pair.source.getMouseCursor() == pair.cursors.cursor (ImageDepot::Cursor::copy));
    window.release (pair.source, pair.onTarget(), juce::ModifierKeys::shiftModifier);
    ASSERT_EQ (pair.listener.drops.size(), 1u);
    EXPECT_EQ (pair.listener.drops[0].mode, 2);
    pair.finish();
}

TEST (FootswitchCtrlDrag, ASecondDragInTheSameModeShowsItsCursorAgain)
{
    DragPair pair;
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        pair.window->press (pair.source, { 40, 40 }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier
                                                                          | juce::ModifierKeys::ctrlModifier));
        pair.window->moveTo (pair.source, { 60, 40 }, juce::ModifierKeys::ctrlModifier);
        EXPECT_TRUE (pair.source.getMouseCursor() == pair.cursors.cursor (ImageDepot::Cursor::move));
        pair.window->moveTo (pair.source, pair.onTarget(), juce::ModifierKeys::ctrlModifier);
        pair.window->release (pair.source, pair.onTarget(), juce::ModifierKeys::ctrlModifier);
        EXPECT_TRUE (pair.source.getMouseCursor() == juce::MouseCursor::NormalCursor);
        EXPECT_EQ (pair.source.getShownDropMode(), 0);
        pair.finish();
    }
    EXPECT_EQ (pair.listener.drops.size(), 2u);
}

TEST (FootswitchCtrlDrag, ASwitchOverOrDroppedOnItselfIsNotHighlightedAndReportsNothing)
{
    DragPair pair;
    pair.source.setDragListener (&pair.listener);
    auto& window = *pair.window;

    window.press (pair.source, { 20, 20 });
    window.moveTo (pair.source, { 60, 40 }, {});
    EXPECT_TRUE (pair.host.isDragAndDropActive());
    window.moveTo (pair.source, { 70, 50 }, {});
    EXPECT_NE (pair.source.getState(), juce::Button::buttonOver);
    window.release (pair.source, { 70, 50 });
    EXPECT_TRUE (pair.listener.drops.empty());
    pair.finish();

    // A drag over the other switch and back: the other one lights up and
    // goes back to normal.
    window.press (pair.source, { 20, 20 });
    window.moveTo (pair.source, pair.onTarget(), {});
    window.moveTo (pair.source, pair.onTarget() + juce::Point<float> (1, 1), {});
    EXPECT_EQ (pair.target.getState(), juce::Button::buttonOver);
    window.moveTo (pair.source, { 50, 50 }, {});
    EXPECT_EQ (pair.target.getState(), juce::Button::buttonNormal);
    window.release (pair.source, { 50, 50 });
    EXPECT_TRUE (pair.listener.drops.empty());
    pair.finish();
}

TEST (FootswitchCtrlDrag, WithoutADragListenerTheDropIsShownButNothingIsReported)
{
    DragPair pair (false);   // only the source has a listener
    auto& window = *pair.window;

    window.press (pair.source, { 20, 20 });
    window.moveTo (pair.source, pair.onTarget(), {});
    window.moveTo (pair.source, pair.onTarget() + juce::Point<float> (1, 1), {});
    EXPECT_EQ (pair.target.getState(), juce::Button::buttonOver);
    window.release (pair.source, pair.onTarget() + juce::Point<float> (1, 1));
    EXPECT_TRUE (pair.sourceListener.drops.empty());
    pair.finish();
}

TEST (FootswitchCtrlDrag, ADisabledSwitchOrOneOutsideAContainerStartsNoDrag)
{
    DragPair pair;
    pair.source.setEnabled (false);
    pair.window->drag (pair.source, { 20, 20 }, pair.onTarget());
    EXPECT_FALSE (pair.host.isDragAndDropActive());
    EXPECT_TRUE (pair.listener.drops.empty());

    // Without a container a drag is only a press and release.
    CursorDepot cursors;
    Switch alone (&cursors.depot, 10, 10);
    testsupport::WidgetWindow window (alone);
    window.drag (alone, { 20, 20 }, { 60, 40 }, 4, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier
                                                                       | juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (alone.getShownDropMode(), 0);
    EXPECT_TRUE (alone.getMouseCursor() == juce::MouseCursor::NormalCursor);
}

//==============================================================================
// The switch the layout editor makes takes its cursors from the
// application's image depot, which the grid's skin reading fills.
class FootswitchCtrlApplicationDepot : public testsupport::TempHomeTest
{
};

TEST_F (FootswitchCtrlApplicationDepot, ADragShowsTheApplicationsCursor)
{
    testsupport::TestApplication app;
    auto* depot = app->getImageDepot();
    ASSERT_NE (depot, nullptr);
    auto* root = widgettest::shippedSkin().getRootElement();
    readGridCursors (&widgettest::shippedSkin(), root->getChildByName ("GridUnitSkin"), *depot);

    DragHost host (320, 124);
    FootswitchCtrl source ("footswitch");
    FootswitchCtrl target ("footswitch");
    for (auto* s : { &source, &target })
        s->applyProperties (shippedSwitchRecord());
    source.setBounds (10, 10, 142, 104);
    target.setBounds (160, 10, 142, 104);
    RecordingListener listener;
    target.setDragListener (&listener);
    host.addAndMakeVisible (source);
    host.addAndMakeVisible (target);
    testsupport::WidgetWindow window (host);

    window.press (source, { 40, 40 }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier
                                                         | juce::ModifierKeys::shiftModifier));
    window.moveTo (source, { 190, 40 }, juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE (source.getMouseCursor() == *depot->getCursor (ImageDepot::Cursor::copy));
    window.release (source, { 190, 40 }, juce::ModifierKeys::shiftModifier);
    ASSERT_EQ (listener.drops.size(), 1u);
    EXPECT_EQ (listener.drops[0].mode, 2);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! host.isDragAndDropActive(); }, 30000));
}
}
