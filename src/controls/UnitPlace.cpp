#include "controls/UnitPlace.h"

#include "base/ServiceRegistry.h"
#include "device/engine/K3DeviceManager.h"
#include "platform/UserPrompts.h"

UnitPlace UnitPlace::capture (BoundPrompt prompt, const Tier3DeviceManager* manager, int blockId)
{
    UnitPlace place;
    place.prompt = prompt;
    place.blockId = blockId;
    if (manager != nullptr)
        place.connection = manager->getConnectionSerial();
    PresetState state;
    if (manager == nullptr || ! manager->getCurrentPresetState (state))
        return place;
    place.known = true;
    place.preset = state.getPresetNumber();
    place.scene = state.getScene();
    if (blockId != 0)
        place.channel = shownChannelOf (manager, blockId);
    return place;
}

int UnitPlace::shownChannelOf (const Tier3DeviceManager* manager, int blockId)
{
    // Until the engine has read the block's record in the preset shown, the
    // pages show the block on channel A and its edits go there: that is
    // the channel bound, so that a check made later, once the channel is
    // read, compares like with like (a switch at the unit meanwhile is a
    // move; none is not).
    int channel = 0;
    if (manager == nullptr || ! manager->getBlockChannel (blockId, channel))
        return 0;
    return channel;
}

bool UnitPlace::holds (const Tier3DeviceManager* manager, PlaceWidth width) const
{
    if (width == PlaceWidth::none)
        return true;
    const auto now = capture (prompt, manager, blockId);
    // Opened offline, it stays bound to no unit: nothing it does reaches one.
    // A re-plug is another connection, whatever unit it brings.
    if (known != now.known || connection != now.connection)
        return false;
    if (! known || width == PlaceWidth::connection)
        return true;
    if (now.preset != preset)
        return false;
    if (width == PlaceWidth::preset)
        return true;
    return now.scene == scene && (width == PlaceWidth::scene || now.channel == channel);
}

bool UnitPlace::stillShown (const Tier3DeviceManager* manager, bool sceneBound) const
{
    return holds (manager, sceneBound ? PlaceWidth::channel : PlaceWidth::preset);
}

bool UnitPlace::stillConnected (const Tier3DeviceManager* manager) const
{
    return holds (manager, PlaceWidth::connection);
}

//==============================================================================
PromptPlace::PromptPlace (const Tier3DeviceManager* managerIn, UnitPlace taken, const juce::String& shownAsIn,
                          PlaceWidth widthIn, std::function<bool()> ownerTest)
    : manager (managerIn),
      place (taken),
      width (widthIn),
      shownAs (shownAsIn),
      binding (std::make_shared<PromptPlaceBinding> (
          widthIn == PlaceWidth::none
              ? std::function<bool()>()
              : [managerIn, taken, widthIn, ownerTest] {
                    return taken.holds (managerIn, widthIn) && (ownerTest == nullptr || ownerTest());
                },
          [managerIn, taken, shownAsIn] { tellPlaceMoved (managerIn, taken, shownAsIn); })),
      scope (binding)
{
}

PromptPlace::PromptPlace (const Tier3DeviceManager* managerIn, BoundPrompt prompt, PlaceWidth widthIn, int blockId)
    : PromptPlace (managerIn, UnitPlace::capture (prompt, managerIn, blockId), entryOf (prompt).shownAs, widthIn)
{
}

PromptPlace::PromptPlace (const Tier3DeviceManager* managerIn, const juce::String& shownAsIn, PlaceWidth widthIn,
                          int blockId)
    : PromptPlace (managerIn, UnitPlace::capture (BoundPrompt::stripSceneMenu, managerIn, blockId), shownAsIn, widthIn)
{
}

PromptPlace::PromptPlace (const Tier3DeviceManager* managerIn, BoundPrompt prompt, std::function<bool()> ownerTest,
                          int blockId)
    : PromptPlace (managerIn, UnitPlace::capture (prompt, managerIn, blockId), entryOf (prompt).shownAs,
                   PlaceWidth::connection, std::move (ownerTest))
{
}

PromptPlace::PromptPlace (const Tier3DeviceManager* managerIn, const juce::String& shownAsIn,
                          std::function<bool()> ownerTest)
    : PromptPlace (managerIn, UnitPlace::capture (BoundPrompt::stripSceneMenu, managerIn), shownAsIn,
                   PlaceWidth::connection, std::move (ownerTest))
{
}

PromptPlace PromptPlace::unitIndependent()
{
    return PromptPlace (nullptr, UnitPlace {}, "the prompt", PlaceWidth::none);
}

bool PromptPlace::stillHolds() const
{
    return binding->holds();
}

void PromptPlace::tellDropped() const
{
    binding->tellOnce();
}

//==============================================================================
juce::String placeMovedCause (const Tier3DeviceManager* manager, const UnitPlace& place)
{
    // (A connection just made may not have read the preset state yet.)
    const bool connectedNow = manager != nullptr && const_cast<Tier3DeviceManager*> (manager)->isConnected();
    if (connectedNow && place.known && manager->getConnectionSerial() != place.connection)
        return "was unplugged and connected again";
    PresetState state;
    if (manager == nullptr || ! manager->getCurrentPresetState (state))
        return "went offline";
    return "moved to another preset, scene or channel";
}

juce::String placeMovedText (const Tier3DeviceManager* manager, const UnitPlace& place, const juce::String& prompt)
{
    return "The unit " + placeMovedCause (manager, place) + " while " + prompt + " was open: nothing was changed.";
}

juce::String placeMovedText (const Tier3DeviceManager* manager, BoundPrompt bound)
{
    UnitPlace unchanged;
    return placeMovedText (manager, unchanged, entryOf (bound).shownAs);
}

void tellPlaceMoved (const Tier3DeviceManager* manager, BoundPrompt prompt)
{
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III",
                                         placeMovedText (manager, prompt));
}

void tellPlaceMoved (const Tier3DeviceManager* manager, const UnitPlace& place, const juce::String& shownAs)
{
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III",
                                         placeMovedText (manager, place, shownAs));
}

std::shared_ptr<PromptPlaceBinding> makePlaceTeller (const Tier3DeviceManager* manager, const UnitPlace& place,
                                                     const juce::String& shownAs)
{
    return std::make_shared<PromptPlaceBinding> (nullptr, [manager, place, shownAs] {
        tellPlaceMoved (manager, place, shownAs);
    });
}

void tellPlaceMoved (const Tier3DeviceManager* manager, const UnitPlace& place)
{
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III",
                                         placeMovedText (manager, place, entryOf (place.prompt).shownAs));
}

Tier3DeviceManager* applicationDeviceManager()
{
    auto* services = ServiceRegistry::getInstance();
    return services != nullptr ? services->getDeviceManager() : nullptr;
}

void tellPlaceMoved (BoundPrompt prompt)
{
    tellPlaceMoved (applicationDeviceManager(), prompt);
}
