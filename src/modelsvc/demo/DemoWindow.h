#pragma once

#include "modelsvc/demo/StackNavigator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
// The navigator of the demonstration window, telling once when it has first
// been painted with its screens.
class DemoNavigator final : public StackNavigator
{
public:
    std::function<void()> onFirstPaint;

    void paintOverChildren (juce::Graphics&) override;

private:
    bool painted = false;
};

// The demonstration program's one window: the full API demonstration screen
// at the root of a stack navigator (1200 x 800, resizable down to
// 640 x 480), and the tooltip window that shows the hints of its buttons and
// links. Its close button asks the application to quit.
class DemoWindow final : public juce::DocumentWindow
{
public:
    // The window's title is the application's name, which the screen's header
    // shows above the subtitle.
    DemoWindow (const juce::String& applicationName, const juce::String& applicationSubtitle);

    void closeButtonPressed() override;

    DemoNavigator* navigator = nullptr;   // owned as the content

    // How long the pointer rests on a control before its hint shows.
    static constexpr int tooltipDelayMs = 700;

private:
    // The hints of the buttons and links, in the window.
    juce::TooltipWindow tooltips { this, tooltipDelayMs };
};
}
