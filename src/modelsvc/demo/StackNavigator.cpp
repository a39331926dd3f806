#include "modelsvc/demo/StackNavigator.h"

#include "modelsvc/demo/Theme.h"

namespace ui
{
StackNavigator::StackNavigator()
{
    setLookAndFeel (&lookAndFeel);
    setOpaque (true);
}

StackNavigator::~StackNavigator()
{
    // Top first, as they were stacked.
    while (! stack.empty())
        stack.pop_back();
    retired.clear();
    setLookAndFeel (nullptr);
}

Screen* StackNavigator::getScreen (int index) const
{
    return juce::isPositiveAndBelow (index, (int) stack.size()) ? stack[(size_t) index].get() : nullptr;
}

void StackNavigator::push (std::unique_ptr<Screen> screen)
{
    if (screen == nullptr)
        return;
    if (auto* top = getTop())
        top->setVisible (false);
    addChildComponent (*screen);
    stack.push_back (std::move (screen));
    showTop();
}

void StackNavigator::pop()
{
    if (stack.size() <= 1)
        return;
    auto top = std::move (stack.back());
    stack.pop_back();
    retire (std::move (top));
    showTop();
}

void StackNavigator::popToRoot()
{
    if (stack.size() <= 1)
        return;
    while (stack.size() > 1)
    {
        auto top = std::move (stack.back());
        stack.pop_back();
        retire (std::move (top));
    }
    showTop();
}

void StackNavigator::retire (std::unique_ptr<Screen> screen)
{
    screen->setVisible (false);
    removeChildComponent (screen.get());
    retired.push_back (std::move (screen));
    // Once the click (or whatever popped it) has returned.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<StackNavigator> (this)] {
        if (safe != nullptr)
            safe->retired.clear();
    });
}

void StackNavigator::showTop()
{
    if (auto* top = getTop())
    {
        top->setBounds (getLocalBounds());
        top->setVisible (true);
        top->toFront (false);
    }
}

void StackNavigator::paint (juce::Graphics& g)
{
    g.fillAll (theme::background);
}

void StackNavigator::resized()
{
    if (auto* top = getTop())
        top->setBounds (getLocalBounds());
}
}
