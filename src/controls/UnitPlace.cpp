#include "controls/UnitPlace.h"

#include "base/ServiceRegistry.h"
#include "device/engine/K3DeviceManager.h"
#include "platform/UserPrompts.h"

UnitPlace UnitPlace::capture (BoundPrompt prompt, const Tier3DeviceManager* manager, int blockId)
{
    UnitPlace place;
    place.prompt = prompt;
    place.blockId = blockId;
    PresetState state;
    if (manager == nullptr || ! manager->getCurrentPresetState (state))
        return place;
    place.known = true;
    place.preset = state.getPresetNumber();
    place.scene = state.getScene();
    int channel = -1;
    if (blockId != 0 && manager->getBlockChannel (blockId, channel))
        place.channel = channel;
    return place;
}

bool UnitPlace::stillShown (const Tier3DeviceManager* manager, bool sceneBound) const
{
    const auto now = capture (prompt, manager, blockId);
    // Opened offline, it stays bound to no unit: nothing it does reaches one.
    if (known != now.known)
        return false;
    if (! known)
        return true;
    if (now.preset != preset)
        return false;
    return ! sceneBound || (now.scene == scene && now.channel == channel);
}

bool UnitPlace::stillConnected (const Tier3DeviceManager* manager) const
{
    return capture (prompt, manager).known == known;
}

juce::String placeMovedText (const Tier3DeviceManager* manager, BoundPrompt bound)
{
    const juce::String prompt (entryOf (bound).shownAs);
    PresetState state;
    if (manager == nullptr || ! manager->getCurrentPresetState (state))
        return "The unit went offline while " + prompt + " was open: nothing was changed.";
    return "The unit moved to another preset, scene or channel while " + prompt + " was open: nothing was changed.";
}

void tellPlaceMoved (const Tier3DeviceManager* manager, BoundPrompt prompt)
{
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III",
                                         placeMovedText (manager, prompt));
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
