#pragma once

#include "widgets/BoxProperties.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The frame that both preset bundle dialogs paint: they cover the whole main
// window content (1280 x 932), darken it, and draw their dialog rectangle in
// the middle, with an optional title bar above the content rectangle and an
// optional footer box. The dialogs fill the record from their skin (or with
// their own fixed values) and call paint from their own paint code.
struct BundleDialogFrame
{
    static constexpr int contentWidth = 1280;
    static constexpr int contentHeight = 932;
    static constexpr int defaultTitleBarHeight = 28;
    static constexpr juce::uint32 defaultDialogColour = 0xff444444;
    static constexpr juce::uint32 defaultViewportColour = 0xff2d2d2d;
    static constexpr juce::uint32 backdropColour = 0x7f000000;
    static constexpr float cornerRadius = 6.0f;

    // Back to the defaults: title bar 28, the two default colours, empty
    // rectangles and no footer.
    void reset();

    // Centres a dialog of the size on the content (integer halves) and
    // derives the content rectangle: below the title bar and one pixel in
    // from the sides with a title bar, the dialog rectangle itself without.
    void place (int width, int height);

    // The backdrop, the dialog and content rectangles, then the footer box.
    // componentBounds are the painting component's local bounds.
    void paint (juce::Graphics& g, juce::Rectangle<int> componentBounds) const;

    int titleBarHeight = defaultTitleBarHeight;
    juce::Colour dialogColour { defaultDialogColour };
    juce::Colour viewportColour { defaultViewportColour };
    juce::Rectangle<int> dialogBounds;
    juce::Rectangle<int> contentBounds;
    BoxProperties footer;
};
