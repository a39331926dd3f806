#pragma once

#include "controls/UnitPlace.h"

#include <juce_events/juce_events.h>

#include <functional>

// A command chosen in a panel's popup menu reaches the command target after
// the menu has closed: the desktop's menu posts it. While the menu was open
// the unit may have moved to another block, channel, scene or preset. The
// panel holds a test of the place the menu was opened for over the menu, and
// the command target drops a command while the test fails; the user is told
// once per menu. Message thread only.
class MenuCommandGuard
{
public:
    // Before the menu shows; the message names the menu as its entry of
    // the bound prompts does ("the scene menu").
    static void hold (std::function<bool()> placeStillShown, BoundPrompt menu)
    {
        test() = std::move (placeStillShown);
        name() = menu;
        told() = false;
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

    // False while a menu's place is gone; the first refusal of a menu tells
    // the user.
    static bool allowsCommands()
    {
        if (test() == nullptr || test()())
            return true;
        tellDropped();
        return false;
    }

    // A choice of the held menu that the panel drops itself: told unless
    // the menu's drop was told already.
    static void tellDropped()
    {
        if (told())
            return;
        told() = true;
        tellPlaceMoved (name());
    }

private:
    static std::function<bool()>& test()
    {
        static std::function<bool()> placeTest;
        return placeTest;
    }
    static BoundPrompt& name()
    {
        static BoundPrompt menu = BoundPrompt::stripSceneMenu;
        return menu;
    }
    static bool& told()
    {
        static bool toldOnce = false;
        return toldOnce;
    }
    static int& serial()
    {
        static int count = 0;
        return count;
    }
};
