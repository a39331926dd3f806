#pragma once

#include "controls/CommandPlaceWidths.h"
#include "controls/UnitPlace.h"

#include <juce_events/juce_events.h>

#include <functional>

// How wide the place a menu's command acts on is: the command's own width
// from the one table of command widths (CommandPlaceWidths.h). A menu item
// that is no command (a panel's own plain item) takes the menu's own width.
inline PlaceWidth commandPlaceWidth (int command, PlaceWidth otherwise)
{
    if (const auto width = findCommandPlaceWidth (command))
        return *width;
    return otherwise;
}

// A command chosen in a popup menu (a panel's or the menu bar's) reaches the
// command target after the menu has closed: the desktop's menu posts it.
// While the menu was open the unit may have moved to another block, channel,
// scene or preset, or been plugged in again. The menu's owner holds a test
// of the place the menu was opened for over the menu, and the command target
// drops a command while the test fails for it; the user is told once per
// menu. Message thread only.
class MenuCommandGuard
{
public:
    // Before the menu shows: a test of the place it was opened for, for
    // each command, and the place that tells of a dropped choice (once for
    // the menu, shared with the prompts bound to that place).
    static void hold (std::function<bool (int command)> placeHoldsFor, std::shared_ptr<PromptPlaceBinding> teller)
    {
        test() = std::move (placeHoldsFor);
        tellerOf() = std::move (teller);
        // The menu itself is a prompt bound to the place open around it: a
        // choice it dropped was told by it, and its posted command is not
        // told again.
        menuPlaceOf() = UserPrompts::currentPlace();
        unitShownAtHold() = UnitPlace::capture (BoundPrompt::menuBar, applicationDeviceManager()).known;
        ++serial();
    }
    // The same with one test for every command, the menu named as its entry
    // of the bound prompts does.
    static void hold (std::function<bool()> placeStillShown, BoundPrompt menu)
    {
        hold ([shown = std::move (placeStillShown)] (int) { return shown(); },
              makePlaceTeller (applicationDeviceManager(), UnitPlace::capture (menu, applicationDeviceManager()),
                               entryOf (menu).shownAs));
    }
    // The place as wide as each command acts (commandPlaceWidth, the menu's
    // own width for the others), and an extra test every command needs (the
    // cell still holds the block), if given.
    static void holdPlace (const Tier3DeviceManager* manager, const UnitPlace& placeAtOpen, PlaceWidth menuWidth,
                           std::shared_ptr<PromptPlaceBinding> teller, std::function<bool()> alsoNeeded = nullptr)
    {
        hold ([manager, placeAtOpen, menuWidth, alsoNeeded] (int command) {
                  return (alsoNeeded == nullptr || alsoNeeded())
                         && placeAtOpen.holds (manager, commandPlaceWidth (command, menuWidth));
              },
              std::move (teller));
    }
    // Every command bound as the menu's prompt place is (and told through
    // it).
    static void holdPlace (const PromptPlace& place)
    {
        hold ([binding = place.getBinding()] (int) { return binding->holds(); }, place.getBinding());
    }
    static void holdPlace (const PromptPlace& place, PlaceWidth menuWidth, std::function<bool()> alsoNeeded = nullptr)
    {
        holdPlace (place.getManager(), place.getPlace(), menuWidth, place.getBinding(), std::move (alsoNeeded));
    }

    // After the menu returned: the guard goes once the commands the menu
    // posted have run (they were posted before this).
    static void releaseAfterPostedCommands()
    {
        const int held = serial();
        juce::MessageManager::callAsync ([held] {
            if (serial() == held)
            {
                test() = nullptr;
                tellerOf() = nullptr;
                menuPlaceOf() = nullptr;
            }
        });
    }

    // At once: the command target that the guard stands before goes (its
    // window closed while a menu was open, before the posted release ran),
    // and the place it tests goes with it.
    static void releaseNow()
    {
        test() = nullptr;
        tellerOf() = nullptr;
        menuPlaceOf() = nullptr;
        ++serial();
    }

    // False while a menu's place is gone for the command; the first refusal
    // of a menu tells the user.
    static bool allowsCommand (int command)
    {
        if (test() == nullptr || test() (command))
            return true;
        tellDropped();
        return false;
    }

    // Whether the held menu's place is gone for the command (nothing told).
    // A command the move made inapplicable (its block gone with the preset,
    // the unit gone) still reaches the command target while so, to be
    // refused there and told: the desktop would otherwise drop the disabled
    // choice without a word.
    static bool dropsCommand (int command)
    {
        return test() != nullptr && ! test() (command);
    }

    // Whether the held menu's command acts on no unit (width none) and the
    // menu was opened with the unit there: chosen in the menu as the unit
    // was when it opened, it stays the user's choice whatever the unit did
    // meanwhile, and the ports that closed as the unit went do not drop it
    // without a word. (A menu opened offline showed the command as the
    // offline gates have it.)
    static bool carriesCommand (int command)
    {
        return test() != nullptr && unitShownAtHold()
               && commandPlaceWidth (command, PlaceWidth::connection) == PlaceWidth::none;
    }

    // A choice of the held menu that the panel drops itself: told unless
    // the menu's drop was told already.
    static void tellDropped()
    {
        if (auto menuPlace = menuPlaceOf(); menuPlace != nullptr && menuPlace->hasTold())
            return;
        if (auto teller = tellerOf())
            teller->tellOnce();
    }

private:
    static std::function<bool (int)>& test()
    {
        static std::function<bool (int)> placeTest;
        return placeTest;
    }
    static std::shared_ptr<PromptPlaceBinding>& tellerOf()
    {
        static std::shared_ptr<PromptPlaceBinding> teller;
        return teller;
    }
    static std::shared_ptr<PromptPlaceBinding>& menuPlaceOf()
    {
        static std::shared_ptr<PromptPlaceBinding> place;
        return place;
    }
    static bool& unitShownAtHold()
    {
        static bool shown = false;
        return shown;
    }
    static int& serial()
    {
        static int count = 0;
        return count;
    }
};
