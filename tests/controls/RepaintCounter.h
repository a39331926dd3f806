#pragma once

// Counts a component's repaint requests, without a window: JUCE hands every
// repaint of a visible component to its cached image first.
//
//     auto& repaints = controltest::RepaintCounter::attachTo (knob);
//     knob.setArcAlpha (0.5f);
//     EXPECT_EQ (repaints.count, 1);

#include <juce_gui_basics/juce_gui_basics.h>

namespace controltest
{
class RepaintCounter final : public juce::CachedComponentImage
{
public:
    // Makes the component visible and gives it a counter, which it owns.
    static RepaintCounter& attachTo (juce::Component& component)
    {
        component.setVisible (true);
        auto* counter = new RepaintCounter();
        component.setCachedComponentImage (counter);
        counter->count = 0;
        return *counter;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        return false;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return false;
    }
    void releaseResources() override {}

    int count = 0;

private:
    RepaintCounter() = default;
};
}
