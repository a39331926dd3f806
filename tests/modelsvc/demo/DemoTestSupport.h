#pragma once

#include "modelsvc/demo/Navigator.h"
#include "modelsvc/demo/Screen.h"

#include <memory>
#include <vector>

// Stand-ins the demonstration toolkit's tests share: a screen that records
// the content areas it is given, and a navigator that records what the
// screens ask of it.
namespace demotest
{
class RecordingScreen : public ui::Screen
{
public:
    using ui::Screen::Screen;

    void layoutContent (juce::Rectangle<int> content) override
    {
        lastContent = content;
        ++layouts;
    }

    juce::Rectangle<int> lastContent;
    int layouts = 0;
};

class RecordingNavigator : public ui::Navigator
{
public:
    void push (std::unique_ptr<ui::Screen> screen) override { pushed.push_back (std::move (screen)); }
    void pop() override { ++pops; }
    void popToRoot() override { ++rootPops; }
    int headerInset() const override { return inset; }

    std::vector<std::unique_ptr<ui::Screen>> pushed;
    int pops = 0, rootPops = 0, inset = 0;
};
}
