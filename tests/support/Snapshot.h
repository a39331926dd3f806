#pragma once

// Snapshots of components: a PNG a person can open, and the image itself
// for pixel checks.
//
//     auto shot = testsupport::takeSnapshot (label, "label-selected", testsupport::darkBackground);
//     EXPECT_TRUE (shot.hasColourAt (12, 8, juce::Colour (0xff4fa3ff)));
//     EXPECT_TRUE (shot.lacksColourAt (30, 8, juce::Colour (0xff4fa3ff)));
//     EXPECT_GT (shot.countPixels ({ 0, 0, 20, 10 }, juce::Colours::white), 0);
//     EXPECT_EQ (testsupport::takeSnapshot (hidden, "hidden").countPainted ({ 0, 0, 20, 10 }), 0);
//
// The component is drawn alone at its own size (children included, its own
// transform not applied), over the backdrop colour; with the default
// transparent backdrop the image keeps the component's alpha, so a pixel check
// can test the alpha a widget paints with. The PNG goes to
// <build>/test-output/snapshots/<name>.png: open it and look at it.

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

namespace testsupport
{
// The window background of the editor's dark theme, for snapshots a person
// looks at.
inline const juce::Colour darkBackground { 0xff1e1f23 };

struct Snapshot
{
    juce::Image image;
    juce::File file;

    // The pixel at (x, y) as a non-premultiplied colour; transparent black
    // outside the image.
    juce::Colour pixelAt (int x, int y) const;

    // Whether every channel (alpha, red, green, blue) of the pixel lies within
    // the tolerance of the expected colour. The failure message names both.
    ::testing::AssertionResult hasColourAt (int x, int y, juce::Colour expected, int tolerance = 8) const;

    // The opposite: some channel lies further than the tolerance away.
    ::testing::AssertionResult lacksColourAt (int x, int y, juce::Colour unexpected, int tolerance = 8) const;

    // How many pixels of the area have the colour within the tolerance.
    int countPixels (juce::Rectangle<int> area, juce::Colour colour, int tolerance = 8) const;

    // How many pixels of the area were painted at all (alpha above 0); for
    // snapshots over the transparent backdrop.
    int countPainted (juce::Rectangle<int> area) const;

    // The highest alpha painted in the area: over the transparent backdrop,
    // the alpha a widget draws its text or lines with.
    int maxAlpha (juce::Rectangle<int> area) const;
};

// Whether two colours agree in every channel within the tolerance.
bool coloursMatch (juce::Colour a, juce::Colour b, int tolerance);

// Draws the component over the backdrop, writes the PNG and returns both.
Snapshot takeSnapshot (juce::Component& component, const juce::String& name,
                       juce::Colour backdrop = juce::Colours::transparentBlack);
}
