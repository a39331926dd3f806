#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
// A component that paints through its owner's callback.
class Canvas : public juce::Component
{
public:
    Canvas() = default;
    ~Canvas() override { onPaint = nullptr; }

    void paint (juce::Graphics& g) override
    {
        if (onPaint)
            onPaint (g);
    }

    std::function<void (juce::Graphics&)> onPaint;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Canvas)
};
}
