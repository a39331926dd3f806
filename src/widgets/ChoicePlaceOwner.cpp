#include "widgets/ChoicePlaceOwner.h"

#include "base/ServiceRegistry.h"
#include "device/engine/K3DeviceManager.h"

#include <atomic>

ChoicePlace WidgetPartPlace::takeChoicePlace (const juce::Component&)
{
    return choiceplace::takeFor (widget, nullptr);
}

namespace choiceplace
{
namespace
{
void defaultReporter (const juce::String& prompt)
{
    juce::Logger::writeToLog ("A " + prompt + " was opened while a unit is connected without the place it acts on: "
                              + "its choice would go wherever the unit is when it is made.");
    jassertfalse;
}

std::atomic<Reporter> reporter { &defaultReporter };
} // namespace

ChoicePlace takeFor (const juce::Component& control, ChoicePlaceOwner* owner)
{
    if (owner == nullptr)
        for (auto* parent = control.getParentComponent(); parent != nullptr && owner == nullptr;
             parent = parent->getParentComponent())
            owner = dynamic_cast<ChoicePlaceOwner*> (parent);
    if (owner != nullptr)
        return owner->takeChoicePlace (control);
    return UserPrompts::currentPlace();
}

ChoicePlace unitFree()
{
    return std::make_shared<PromptPlaceBinding> (nullptr, nullptr);
}

ChoicePlaceOwner& unitFreeOwner()
{
    struct UnitFreeOwner final : ChoicePlaceOwner
    {
        ChoicePlace takeChoicePlace (const juce::Component&) override { return unitFree(); }
    };
    static UnitFreeOwner owner;
    return owner;
}

bool deliver (const ChoicePlace& place)
{
    if (place == nullptr || place->holds())
        return true;
    place->tellOnce();
    return false;
}

bool unitConnected()
{
    auto* services = ServiceRegistry::getInstance();
    auto* manager = services != nullptr ? services->getDeviceManager() : nullptr;
    PresetState state;
    return manager != nullptr && manager->getCurrentPresetState (state);
}

Reporter setReporter (Reporter r) noexcept
{
    return reporter.exchange (r != nullptr ? r : &defaultReporter);
}

bool checkTaken (const ChoicePlace& place, const juce::String& prompt)
{
    if (place != nullptr || ! unitConnected())
        return true;
    reporter.load() (prompt);
    return false;
}
} // namespace choiceplace
