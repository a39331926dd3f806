#include "widgets/ChoicePlaceOwner.h"

#include "base/ServiceRegistry.h"
#include "device/engine/K3DeviceManager.h"

namespace choiceplace
{
ChoicePlace takeFor (const juce::Component& control, ChoicePlaceOwner* owner)
{
    if (owner == nullptr)
        for (auto* parent = control.getParentComponent(); parent != nullptr && owner == nullptr;
             parent = parent->getParentComponent())
            owner = dynamic_cast<ChoicePlaceOwner*> (parent);
    if (owner != nullptr)
        return owner->takeChoicePlace (control);
    if (auto* scoped = current())
        return *scoped;
    return {};
}

bool unitConnected()
{
    auto* services = ServiceRegistry::getInstance();
    auto* manager = services != nullptr ? services->getDeviceManager() : nullptr;
    PresetState state;
    return manager != nullptr && manager->getCurrentPresetState (state);
}

ChoicePlace takeAndCheck (const juce::Component& control, ChoicePlaceOwner* owner, const juce::String& prompt)
{
    auto place = takeFor (control, owner);
    checkTaken (place, unitConnected(), prompt);
    return place;
}
} // namespace choiceplace
