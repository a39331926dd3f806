#pragma once

#include "controls/UnitPlace.h"

#include <juce_events/juce_events.h>

#include <functional>

// How wide the place a menu's command acts on is: choosing a scene, opening
// a panel or undoing needs only the same unit; a block's cut, copy, delete,
// move or insert, a copy between two named channels of a block, the
// settings of all scenes and a preset's save need the same preset; a block's
// bypass in the current scene and the current scene's copy, swap and bypass
// need the same scene, whichever channel the block plays there; a block's
// channel, its reset, a copy of its current channel or a paste into it and
// a library recall into it need the same scene and the block on the same
// channel. Commands not named here take the menu's
// own width.
inline PlaceWidth commandPlaceWidth (int command, PlaceWidth otherwise)
{
    const auto within = [command] (int first, int last) { return command >= first && command <= last; };
    if (within (1109, 1116) || command == 2407 || command == 2542 || command == 2543 || command == 2545
        || command == 2546)
        return PlaceWidth::connection;
    if (within (1200, 1205) || within (1210, 1215) || within (2490, 2495) || within (2414, 2448) || command == 2000
        || command == 1119 || command == 1102)
        return PlaceWidth::preset;
    if (command == 1206 || command == 1611 || within (2480, 2489) || within (1603, 1610))
        return PlaceWidth::scene;
    if (within (1207, 1208) || within (2408, 2413) || within (2509, 2511) || command == 2550 || command == 2002)
        return PlaceWidth::channel;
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
    static int& serial()
    {
        static int count = 0;
        return count;
    }
};
