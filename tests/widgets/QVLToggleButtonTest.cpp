#include <gtest/gtest.h>

#include "widgets/SkinButtonFactories.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLToggleButton.h"
#include "widgets/WidgetEventRecorder.h"
#include "widgets/WidgetSkinFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvltogglebuttontest
{
namespace
{
using widgettest::fixtureSkin;
using widgettest::fixtureWidget;
using Recorder = widgettest::EventRecorder<QVLToggleButton>;

const juce::Colour offText (0xffe4e4e4), overText (0xffffffff), downText (0xff4fa3ff), onText (0xfff0a030);

juce::Image skinImage (const juce::String& name)
{
    return fixtureSkin().getImage (SkinManager::hashName (name));
}

// The fixture's "check" toggle as the factory builds it, of the recording class.
std::unique_ptr<Recorder> checkToggle()
{
    auto toggle = std::make_unique<Recorder> (juce::Rectangle<int> (10, 10, 170, 24), 0, 0,
                                              skinImage ("titlebar/pause_up.png"),
                                              skinImage ("titlebar/pause_on_up.png"));
    const juce::Font font (fixtureSkin().getTypeface ("_fdn_demi.stf"));
    toggle->setLabel ({ 36, 0, 134, 0 }, juce::Justification::centredLeft, &font, offText, 14.0f, "Auto-Audition");
    toggle->setColours (offText, overText, downText, onText);
    toggle->setWantsKeyboardFocus (true);
    return toggle;
}
}

//==============================================================================
TEST (ToggleButtonConstruction, SizesComeFromTheBoundsOrThePictures)
{
    const auto off = skinImage ("blocks/menu/amp.png");   // 24 x 24
    const auto wide = skinImage ("titlebar/pause_up.png"); // 30 x 24

    QVLToggleButton fromImage ({}, 3, 4, off, wide);
    EXPECT_EQ (fromImage.getBounds(), juce::Rectangle<int> (0, 0, 24, 24));
    EXPECT_EQ (fromImage.getPictureRectangle(), juce::Rectangle<int> (3, 4, 24, 24));
    EXPECT_EQ (fromImage.getName(), "QVLToggleButton");

    QVLToggleButton onOnly ({ 5, 5, 100, 40 }, 0, 8, {}, wide);
    EXPECT_EQ (onOnly.getBounds(), juce::Rectangle<int> (5, 5, 100, 40));
    EXPECT_EQ (onOnly.getPictureRectangle(), juce::Rectangle<int> (0, 8, 30, 24)) << "the on picture's size";

    QVLToggleButton bare ({}, 0, 0, {}, {});
    EXPECT_EQ (bare.getBounds(), juce::Rectangle<int>());
    EXPECT_TRUE (bare.getPictureRectangle().isEmpty());

    QVLToggleButton noPictures ({ 0, 0, 80, 20 }, 2, 2, {}, {});
    EXPECT_EQ (noPictures.getPictureRectangle(), juce::Rectangle<int> (2, 2, 80, 20)) << "the bounds' size";

    // Without pictures only the texts are drawn.
    noPictures.setLabel ({ 0, 0, 0, 0 }, juce::Justification::centred, nullptr, juce::Colours::white, 14.0f, "Texts");
    EXPECT_EQ (noPictures.getTextRecord (0).rectangle, juce::Rectangle<int> (0, 0, 80, 20));
    auto shot = testsupport::takeSnapshot (noPictures, "toggle-texts-only");
    EXPECT_GT (shot.countPainted ({ 0, 0, 80, 20 }), 20);
    EXPECT_EQ (shot.countPainted ({ 0, 0, 20, 20 }), 0) << "nothing but the centred text";
}

TEST (ToggleButtonLook, PicturesAndStateColours)
{
    auto toggle = checkToggle();
    const auto offPicture = skinImage ("titlebar/pause_up.png");
    const auto onPicture = skinImage ("titlebar/pause_on_up.png");

    auto offShot = testsupport::takeSnapshot (*toggle, "toggle-off", testsupport::darkBackground);
    toggle->setToggleState (true);
    auto onShot = testsupport::takeSnapshot (*toggle, "toggle-on", testsupport::darkBackground);

    // The pictures show in the picture rectangle: find a pixel where they differ.
    int checked = 0;
    for (int y = 0; y < 24 && checked < 5; ++y)
        for (int x = 0; x < 30 && checked < 5; ++x)
            if (! testsupport::coloursMatch (offPicture.getPixelAt (x, y), onPicture.getPixelAt (x, y), 40)
                && offPicture.getPixelAt (x, y).getAlpha() == 255 && onPicture.getPixelAt (x, y).getAlpha() == 255)
            {
                EXPECT_TRUE (offShot.hasColourAt (x, y, offPicture.getPixelAt (x, y), 4));
                EXPECT_TRUE (onShot.hasColourAt (x, y, onPicture.getPixelAt (x, y), 4));
                ++checked;
            }
    EXPECT_GT (checked, 0);

    // The text takes the on colour while on.
    EXPECT_GT (onShot.countPixels ({ 36, 0, 134, 24 }, onText, 30), 10);
    EXPECT_EQ (offShot.countPixels ({ 36, 0, 134, 24 }, onText, 30), 0);
    EXPECT_GT (offShot.countPixels ({ 36, 0, 134, 24 }, offText, 30), 10);
}

TEST (ToggleButtonLook, TextColourFollowsPressedOverOnNormal)
{
    // Its picture lies outside the component: presses do not switch it.
    QVLToggleButton toggle ({ 0, 0, 100, 20 }, 200, 0, {}, {});
    EXPECT_EQ (toggle.getTextColour(), juce::Colour (0xff000000));
    toggle.setTextColour (juce::Colour (0xff123456));
    EXPECT_EQ (toggle.getTextColour(), juce::Colour (0xff123456));
    EXPECT_EQ (toggle.getTextRecord (1).colour, juce::Colour (0xff123456));

    toggle.setColours (offText, overText, downText, onText);
    EXPECT_TRUE (toggle.getTextRecord (1).stateColoursOn);
    EXPECT_FALSE (toggle.getTextRecord (2).stateColoursOn);
    EXPECT_EQ (toggle.getTextColour(), offText);
    toggle.setToggleState (true);
    EXPECT_EQ (toggle.getTextColour(), onText);

    testsupport::WidgetWindow window (toggle);
    window.moveTo (toggle, { 50.0f, 10.0f });
    EXPECT_EQ (toggle.getTextColour(), overText) << "over wins over on";
    window.press (toggle, { 50.0f, 10.0f });
    EXPECT_EQ (toggle.getTextColour(), downText) << "pressed wins over over";
    window.release (toggle, { 50.0f, 10.0f });
    window.moveAway();
    EXPECT_EQ (toggle.getTextColour(), onText);
}

//==============================================================================
TEST (ToggleButtonMouse, ALeftClickInsideThePictureFlipsOutsideOnlyPresses)
{
    auto toggle = checkToggle();
    testsupport::WidgetWindow window (*toggle);

    window.click (*toggle, { 15.0f, 12.0f });
    EXPECT_TRUE (toggle->getToggleState());
    EXPECT_EQ (toggle->codes(), (std::vector<int> { 1, 2 }));
    EXPECT_FALSE (toggle->events.back().synchronous);
    EXPECT_EQ (toggle->getControlValue(), 1);

    toggle->events.clear();
    window.press (*toggle, { 100.0f, 12.0f });
    EXPECT_TRUE (toggle->isPressedState());
    EXPECT_EQ (toggle->getTextColour(), downText) << "pressed shows in the state colours";
    window.release (*toggle, { 100.0f, 12.0f });
    EXPECT_FALSE (toggle->isPressedState());
    EXPECT_TRUE (toggle->getToggleState());
    EXPECT_TRUE (toggle->events.empty());
}

// The page sends the toggle's state when the click reaches it; a state the
// unit reports before then (a refresh answered late) must not undo the click.
TEST (ToggleButtonMouse, AClickKeepsItsStateUntilThePageHasReadIt)
{
    auto toggle = checkToggle();
    testsupport::WidgetWindow window (*toggle);
    testsupport::pumpPending();

    window.click (*toggle, { 15.0f, 12.0f });
    ASSERT_TRUE (toggle->getToggleState());
    EXPECT_TRUE (toggle->isChangePending());
    toggle->showDeviceValue (0, 0, {});
    EXPECT_TRUE (toggle->getToggleState());

    testsupport::pumpPending();
    EXPECT_FALSE (toggle->isChangePending());
    toggle->showDeviceValue (0, 0, {});
    EXPECT_FALSE (toggle->getToggleState());
}

TEST (ToggleButtonMouse, RightClicksNeedAModifier)
{
    auto toggle = checkToggle();
    testsupport::WidgetWindow window (*toggle);
    toggle->grabKeyboardFocus();

    window.click (*toggle, { 15.0f, 12.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_FALSE (toggle->getToggleState());
    EXPECT_TRUE (toggle->events.empty());

    toggle->setModifiable (true);
    window.click (*toggle, { 15.0f, 12.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_FALSE (toggle->getToggleState());
    EXPECT_EQ (toggle->codes(), (std::vector<int> { 3 }));
}

TEST (ToggleButtonMouse, DoubleClickWithTheResetKeysSendsNine)
{
    auto toggle = checkToggle();
    testsupport::WidgetWindow window (*toggle);
    toggle->grabKeyboardFocus();

    window.doubleClick (*toggle, { 15.0f, 12.0f });
    EXPECT_EQ (toggle->codes(), (std::vector<int> { 2, 9 }));
    EXPECT_TRUE (toggle->getToggleState()) << "the second click resets instead of flipping";

    // Other keys held: not a reset, so the second click flips again.
    toggle->events.clear();
    window.doubleClick (*toggle, { 15.0f, 12.0f },
                        juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (toggle->codes(), (std::vector<int> { 2, 2 }));
}

TEST (ToggleButtonMouse, NothingCountsWithoutEditsAllowedOrWhileDisabled)
{
    auto toggle = checkToggle();
    testsupport::WidgetWindow window (*toggle);
    toggle->grabKeyboardFocus();

    toggle->setEditAllowed (false);
    window.press (*toggle, { 15.0f, 12.0f });
    EXPECT_FALSE (toggle->isPressedState());
    window.release (*toggle, { 15.0f, 12.0f });
    EXPECT_FALSE (toggle->getToggleState());

    toggle->setEditAllowed (true);
    toggle->setEnabled (false);
    EXPECT_NEAR (toggle->getAlpha(), 0.6f, 0.01f) << "the binding's disabled alpha";
    window.click (*toggle, { 15.0f, 12.0f });
    EXPECT_FALSE (toggle->getToggleState());
    EXPECT_TRUE (toggle->events.empty());
    toggle->setEnabled (true);
    EXPECT_NEAR (toggle->getAlpha(), 1.0f, 0.01f);
}

//==============================================================================
TEST (ToggleButtonKeys, SwitchesDecideWhichKeysFlip)
{
    auto toggle = checkToggle();
    testsupport::WidgetWindow window (*toggle);
    toggle->grabKeyboardFocus();
    const auto key = [&] (int code) { return window.pressKey (juce::KeyPress (code)); };

    EXPECT_TRUE (key (juce::KeyPress::spaceKey));
    EXPECT_TRUE (toggle->getToggleState());
    EXPECT_TRUE (key (juce::KeyPress::returnKey));
    EXPECT_FALSE (toggle->getToggleState());
    EXPECT_FALSE (key (juce::KeyPress::downKey)) << "already off";
    EXPECT_TRUE (key (juce::KeyPress::upKey));
    EXPECT_TRUE (toggle->getToggleState());
    EXPECT_FALSE (key (juce::KeyPress::upKey)) << "already on";
    EXPECT_TRUE (key (juce::KeyPress::downKey));
    EXPECT_FALSE (toggle->getToggleState());
    EXPECT_EQ (toggle->codes(), (std::vector<int> { 2, 2, 2, 2 }));

    toggle->useArrowAndReturnKeys();
    EXPECT_FALSE (key (juce::KeyPress::spaceKey));
    EXPECT_TRUE (key (juce::KeyPress::returnKey));

    toggle->arrowKeysToggle = false;
    toggle->returnToggles = false;
    EXPECT_FALSE (key (juce::KeyPress::returnKey));
    EXPECT_FALSE (key (juce::KeyPress::downKey));

    toggle->events.clear();
    EXPECT_FALSE (window.pressKey (juce::KeyPress ('m', juce::ModifierKeys(), 'm')));
    toggle->setModifiable (true);
    EXPECT_TRUE (window.pressKey (juce::KeyPress ('m', juce::ModifierKeys(), 'm')));
    EXPECT_EQ (toggle->codes(), (std::vector<int> { 3 }));

    toggle->spaceToggles = true;
    toggle->setEnabled (false);
    EXPECT_FALSE (toggle->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (toggle->getToggleState());
}

TEST (ToggleButtonKeys, FocusByClickOrTabSendsOne)
{
    auto first = checkToggle();
    auto second = checkToggle();
    second->setTopLeftPosition (10, 40);
    testsupport::WidgetWindow window (200, 80);
    window.add (*first);
    window.add (*second);

    window.click (*first, { 100.0f, 12.0f });
    EXPECT_EQ (first->codes(), (std::vector<int> { 1 }));
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::tabKey)));
    EXPECT_EQ (second->codes(), (std::vector<int> { 1 }));
    first->grabKeyboardFocus();
    EXPECT_EQ (first->codes(), (std::vector<int> { 1 }));
}

//==============================================================================
TEST (ToggleButtonBinding, ValueNameAndLabelHits)
{
    auto toggle = checkToggle();
    toggle->showDeviceValue (3, 0, {});
    EXPECT_TRUE (toggle->getToggleState());
    EXPECT_EQ (toggle->getNumericValue(), 1.0f);
    toggle->showDeviceValue (0, 127, {});
    EXPECT_FALSE (toggle->getToggleState());
    EXPECT_TRUE (toggle->events.empty()) << "values from the unit raise nothing";

    toggle->setParamName ("Bypass");
    EXPECT_EQ (toggle->getTextRecord (0).text, "Bypass");

    testsupport::WidgetWindow window (*toggle);
    struct Probe final : juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent& e) override { hits.push_back (owner->isMouseEventFromThis (e)); }
        QVLToggleButton* owner = nullptr;
        std::vector<bool> hits;
    } probe;
    probe.owner = toggle.get();
    toggle->addMouseListener (&probe, false);
    window.click (*toggle, { 100.0f, 12.0f });
    window.click (*toggle, { 15.0f, 12.0f });
    toggle->removeMouseListener (&probe);
    EXPECT_EQ (probe.hits, (std::vector<bool> { true, false })) << "inside the text, then on the picture";
}

TEST (ToggleButtonLook, FontHeightsAreClamped)
{
    QVLToggleButton toggle ({ 0, 0, 100, 20 }, 0, 0, {}, {});
    toggle.setLabel ({}, juce::Justification::centred, nullptr, juce::Colours::white, 0.05f, "tiny");
    EXPECT_EQ (toggle.getTextRecord (0).fontHeight, 0.05f);
    auto shot = testsupport::takeSnapshot (toggle, "toggle-tiny-text");
    EXPECT_LE (shot.countPainted ({ 0, 0, 100, 20 }), 4) << "drawn at 0.1: next to nothing";
}
} // namespace qvltogglebuttontest
