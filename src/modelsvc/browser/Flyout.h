#pragma once

#include "modelsvc/browser/RemoteArt.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace t3b
{
// The floating preview that shows a tone's cover large beside the hovered
// list row: a 278 x 250 image with a 24-pixel margin on every side for its
// shadow. It ignores mouse clicks. The owner sets the address of art, shows
// and hides it.
class Flyout : public juce::Component
{
public:
    static constexpr int margin = 24;
    static constexpr int imageWidth = 278;
    static constexpr int imageHeight = 250;

    Flyout();

    // Places the image 12 pixels right of the anchor, centred on it
    // vertically but kept at least 8 pixels inside the area's top and bottom
    // (the top wins in an area too small for both).
    void placeBeside (juce::Rectangle<int> anchor, juce::Rectangle<int> area);

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    RemoteArt art { RemoteArt::preview };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Flyout)
};
}
