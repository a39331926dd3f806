#include <gtest/gtest.h>

#include "ControlRecords.h"
#include "controls/K3PaintedButton.h"
#include "controls/K3RotaryKnob.h"
#include "controls/K3SliderComponent.h"
#include "controls/K3ToggleCtrl.h"
#include "support/Snapshot.h"
#include "widgets/QVLDrawableButton.h"

#include <cmath>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace paramcontrolgallerytest
{
// Every knob, fader, toggle and button kind of the shipped skin, each at a
// low and a high value, with the modifier glyph off and on, and disabled,
// drawn into one picture (test-output/snapshots/param-controls-gallery.png)
// and checked by pixel samples.
namespace
{
using controltest::readShippedKind;

constexpr float pi = juce::MathConstants<float>::pi;

const juce::Colour backdrop = testsupport::darkBackground;
const juce::Colour accent { 0xff4fa3ff };
const juce::Colour well { 0xff34363c };
const juce::Colour engaged { 0xfff0a030 };
const juce::Colour secondary { 0xff8c8c8c };

// The colour seen where a colour lies at that opacity over the backdrop.
juce::Colour overBackdrop (juce::Colour colour, float alpha)
{
    return backdrop.interpolatedWith (colour, alpha);
}

// The three looks of one kind: low value without a modifier, high value
// with one, disabled (at the high value, modifier on).
enum class Look
{
    low,
    high,
    disabled
};

void applyLook (juce::Component& control, QVLEffectParam& binding, Look look)
{
    binding.setModifiable (true);
    binding.setModifierEnabled (look != Look::low);
    control.setEnabled (look != Look::disabled);
}

// The gallery: one row per family, the three looks of each kind side by side.
struct Gallery
{
    Gallery()
    {
        panel.setSize (1000, 720);
        int x = 10;
        for (const auto look : { Look::low, Look::high, Look::disabled })
        {
            addKnob ("knob", "Noise Gate\nOffset", look, x, 10, look == Look::high);
            addKnob ("knobMiniReadout", "Level", look, 300 + x * 2, 10, false);
            x += 94;
        }
        x = 10;
        for (const auto look : { Look::low, Look::high, Look::disabled })
        {
            addFader (look, x, 150);
            addToggle (look, 220 + x, 150);
            x += 70;
        }
        int y = 470;
        for (const auto look : { Look::low, Look::high, Look::disabled })
        {
            addButton ("btnBypass", "Bypass", look, 10, y);
            addButton ("btnIgnoreScene", "Ignore Scene", look, 110, y);
            addPlainButton ("btnSquare", "Mute", look, 240, y);
            addPlainButton ("btnRectangle", "Pick...", look, 290, y);
            y += 44;
        }
    }

    void addKnob (const juce::String& kind, const juce::String& name, Look look, int x, int y, bool globalMix)
    {
        auto knob = createK3RotaryKnob (readShippedKind (readRotaryKnobProperties, kind), name, globalMix, 21);
        ASSERT_NE (knob, nullptr) << kind;
        // As the control factory sets a knob up.
        knob->setAngleRange (300.0f);
        knob->setArcDirection (RotaryKnobProperties::forward);
        knob->setValueAndText (look == Look::low ? 0.1f : 0.85f, look == Look::low ? "-42.0 dB" : "8.5 dB");
        applyLook (*knob, *knob, look);
        knob->setTopLeftPosition (x, y);
        panel.addAndMakeVisible (*knob);
        knobs.push_back (std::move (knob));
    }

    void addFader (Look look, int x, int y)
    {
        auto fader = createK3SliderComponent (readShippedKind (readSliderCtrlProperties, "slider"), "250");
        ASSERT_NE (fader, nullptr);
        fader->setValueAndText (look == Look::low ? 0.2f : 0.8f, look == Look::low ? "-7.2" : "7.2");
        applyLook (*fader, *fader, look);
        fader->setTopLeftPosition (x, y);
        panel.addAndMakeVisible (*fader);
        faders.push_back (std::move (fader));
    }

    void addToggle (Look look, int x, int y)
    {
        auto toggle = createK3ToggleCtrl (readShippedKind (readToggleCtrlProperties, "toggle"));
        toggle->setParamName ("Edit on Scene\nChange");
        toggle->setToggleState (look != Look::low);
        applyLook (*toggle, *toggle, look);
        toggle->setTopLeftPosition (x, y);
        panel.addAndMakeVisible (*toggle);
        toggles.push_back (std::move (toggle));
    }

    void addButton (const juce::String& kind, const juce::String& name, Look look, int x, int y)
    {
        auto button = createK3PaintedButton (readShippedKind (readK3PaintedButtonProperties, kind));
        ASSERT_NE (button, nullptr) << kind;
        button->setParamName (name);
        button->setToggleState (look != Look::low, juce::dontSendNotification);
        applyLook (*button, *button, look);
        button->setTopLeftPosition (x, y);
        panel.addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
    }

    void addPlainButton (const juce::String& kind, const juce::String& name, Look look, int x, int y)
    {
        auto button = createQVLPaintedButton (readShippedKind (readPaintedButtonProperties, kind));
        ASSERT_NE (button, nullptr) << kind;
        button->setParamName (name);
        button->setToggleState (look != Look::low, juce::dontSendNotification);
        button->setEnabled (look != Look::disabled);
        button->setTopLeftPosition (x, y);
        panel.addAndMakeVisible (*button);
        plainButtons.push_back (std::move (button));
    }

    juce::Component panel;
    std::vector<std::unique_ptr<K3RotaryKnob>> knobs;
    std::vector<std::unique_ptr<K3SliderComponent>> faders;
    std::vector<std::unique_ptr<K3ToggleCtrl>> toggles;
    std::vector<std::unique_ptr<K3PaintedButton>> buttons;
    std::vector<std::unique_ptr<QVLPaintedButton>> plainButtons;
};

// The point on a knob's arc circle at the angle (radians clockwise from 12
// o'clock), in the panel's coordinates.
juce::Point<int> arcPoint (const K3RotaryKnob& knob, float angle)
{
    const auto bounds = knob.getArcBounds();
    const auto radius = bounds.getWidth() * 0.5f - knob.getArcWidth() * 0.5f;
    const auto centre = bounds.getCentre() + knob.getPosition().toFloat();
    return juce::Point<float> (centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle))
        .toInt();
}

juce::Point<int> glyphCentre (const juce::Component& control, const ModifierGlyphProperties& glyph)
{
    return (glyph.bounds.getCentre() + control.getPosition().toFloat()).toInt();
}
}

TEST (ParamControlGallery, EveryAuthoredKindInItsLooks)
{
    Gallery gallery;
    const auto shot = testsupport::takeSnapshot (gallery.panel, "param-controls-gallery", backdrop);

    // Knobs: the value arc in the accent colour up to the value's angle, the
    // track beyond it, at the factory's sweep of 300 degrees.
    for (const auto index : { 0, 2, 1, 3 })
    {
        const auto& knob = *gallery.knobs[(size_t) index];
        const bool low = index < 2;
        const auto valueAngle = (low ? 0.1f : 0.85f) * 300.0f - 150.0f;
        const auto onValue = arcPoint (knob, (valueAngle - 12.0f) * pi / 180.0f);
        const auto beyond = arcPoint (knob, (valueAngle + 12.0f) * pi / 180.0f);
        EXPECT_TRUE (shot.hasColourAt (onValue.x, onValue.y, accent, 24)) << "knob " << index;
        EXPECT_TRUE (shot.hasColourAt (beyond.x, beyond.y, well, 16)) << "knob " << index;
    }

    // Glyphs: the ring's inside shows the backdrop, the filled look the on
    // colour.
    const auto& offKnob = *gallery.knobs[0];
    const auto& onKnob = *gallery.knobs[2];
    const auto offCentre = glyphCentre (offKnob, offKnob.getModifierGlyphStyle());
    const auto onCentre = glyphCentre (onKnob, onKnob.getModifierGlyphStyle());
    EXPECT_TRUE (shot.hasColourAt (onCentre.x, onCentre.y, engaged, 16));
    EXPECT_TRUE (shot.hasColourAt (offCentre.x, offCentre.y, backdrop, 16));
    const auto offRing = offKnob.getModifierGlyphStyle().bounds.translated ((float) offKnob.getX(), (float) offKnob.getY())
                             .expanded (1.0f).getSmallestIntegerContainer();
    EXPECT_GT (shot.countPixels (offRing, secondary, 40), 0) << "the off look is a ring in the off colour";

    // Toggles: the off image's grey knob on the left, the on image's amber
    // track; disabled, the amber lies at 60 % over the backdrop.
    const auto switchAt = [&] (int index, int dx) {
        const auto& toggle = *gallery.toggles[(size_t) index];
        const auto* button = toggle.getButton();
        return toggle.getPosition() + button->getPosition() + juce::Point<int> (dx, button->getHeight() / 2);
    };
    const auto offKnobPixel = switchAt (0, 14);
    const auto offTrackPixel = switchAt (0, 44);
    const auto onTrackPixel = switchAt (1, 6);
    const auto disabledTrackPixel = switchAt (2, 6);
    EXPECT_TRUE (shot.hasColourAt (offKnobPixel.x, offKnobPixel.y, secondary, 12));
    EXPECT_TRUE (shot.hasColourAt (offTrackPixel.x, offTrackPixel.y, well, 12));
    EXPECT_TRUE (shot.hasColourAt (onTrackPixel.x, onTrackPixel.y, engaged, 12));
    EXPECT_NEAR (gallery.toggles[2]->getAlpha(), 0.6f, 1.0f / 255.0f);
    EXPECT_TRUE (shot.hasColourAt (disabledTrackPixel.x, disabledTrackPixel.y, overBackdrop (engaged, 0.6f), 12));
}
} // namespace paramcontrolgallerytest
