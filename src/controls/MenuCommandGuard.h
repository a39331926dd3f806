#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// A command chosen in a panel's popup menu reaches the command target after
// the menu has closed: the desktop's menu posts it. While the menu was open
// the unit may have moved to another block, channel or preset. The panel
// holds a test of the place the menu was opened for over the menu, and the
// command target drops a command while the test fails. Message thread only.
class MenuCommandGuard
{
public:
    // Before the menu shows.
    static void hold (std::function<bool()> placeStillShown)
    {
        test() = std::move (placeStillShown);
        ++serial();
    }

    // After the menu returned: the guard goes once the commands the menu
    // posted have run (they were posted before this).
    static void releaseAfterPostedCommands()
    {
        const int held = serial();
        juce::MessageManager::callAsync ([held] {
            if (serial() == held)
                test() = nullptr;
        });
    }

    // False while a menu's place is gone.
    static bool allowsCommands() { return test() == nullptr || test()(); }

private:
    static std::function<bool()>& test()
    {
        static std::function<bool()> placeTest;
        return placeTest;
    }
    static int& serial()
    {
        static int count = 0;
        return count;
    }
};
