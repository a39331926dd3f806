#pragma once

#include "modelsvc/demo/Navigator.h"
#include "modelsvc/demo/Screen.h"
#include "modelsvc/demo/ThemeLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace ui
{
// Shows the demonstration screens as a stack: it owns every pushed screen
// and shows the top one at its full size, the others hidden. It covers no
// part of the screens' headers. It installs the demonstration look-and-feel
// on itself, so every screen it shows draws in the light theme.
//
// A popped screen is taken off at once and deleted through the message
// queue: its own back button is what calls pop. The navigator deletes what
// is still waiting when it goes itself.
class StackNavigator : public juce::Component, public Navigator
{
public:
    StackNavigator();
    ~StackNavigator() override;

    void push (std::unique_ptr<Screen> screen) override;
    // Nothing on the root screen.
    void pop() override;
    void popToRoot() override;
    int headerInset() const override { return 0; }

    int getDepth() const noexcept { return (int) stack.size(); }
    Screen* getTop() const noexcept { return stack.empty() ? nullptr : stack.back().get(); }
    Screen* getScreen (int index) const;
    // Popped screens whose deletion is still waiting for the message queue.
    int getRetiredCount() const noexcept { return (int) retired.size(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void retire (std::unique_ptr<Screen> screen);
    void showTop();

    ThemeLookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<Screen>> stack;
    std::vector<std::unique_ptr<Screen>> retired;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StackNavigator)
};
}
