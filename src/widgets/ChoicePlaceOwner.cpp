#include "widgets/ChoicePlaceOwner.h"

#include "base/ServiceRegistry.h"
#include "device/engine/K3DeviceManager.h"

#include <algorithm>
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
                              + "it delivers nothing.");
    jassertfalse;
}

std::atomic<Reporter> reporter { &defaultReporter };

K3DeviceManager* applicationManager()
{
    auto* services = ServiceRegistry::getInstance();
    return services != nullptr ? services->getDeviceManager() : nullptr;
}

// The place of a question, chooser or menu opened without one: none while a
// unit is there.
std::shared_ptr<PromptPlaceBinding> unplacedPrompt (const juce::String& prompt)
{
    return orNone (nullptr, prompt);
}

// Every question, chooser and menu of the program fails closed with no
// place of its own while a unit is there.
const bool unplacedPromptsFailClosed = (UserPrompts::setUnplacedMaker (&unplacedPrompt), true);

struct Records
{
    juce::CriticalSection lock;
    std::vector<Recorded> widgets;
};

Records& records()
{
    static Records r;
    return r;
}
} // namespace

juce::String noPlaceText (const juce::String& prompt)
{
    return "The " + prompt + " was opened with no place of the unit to act on: nothing was changed.";
}

ChoicePlace orNone (ChoicePlace place, const juce::String& prompt)
{
    juce::ignoreUnused (unplacedPromptsFailClosed);
    if (place != nullptr || ! unitConnected())
        return place;
    return PromptPlaceBinding::none ([prompt] {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III", noPlaceText (prompt));
    });
}

ChoicePlace takeFor (const juce::Component& control, ChoicePlaceOwner* owner, const juce::String& prompt)
{
    if (owner == nullptr)
        for (auto* parent = control.getParentComponent(); parent != nullptr && owner == nullptr;
             parent = parent->getParentComponent())
            owner = dynamic_cast<ChoicePlaceOwner*> (parent);
    auto place = owner != nullptr ? owner->takeChoicePlace (control) : UserPrompts::currentPlace();
    return orNone (std::move (place), prompt.isNotEmpty()           ? prompt
                                      : control.getName().isNotEmpty() ? "field " + control.getName()
                                                                       : juce::String ("field"));
}

bool hasOwner (const juce::Component& control, const ChoicePlaceOwner* owner)
{
    if (owner != nullptr)
        return true;
    for (auto* parent = control.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (dynamic_cast<ChoicePlaceOwner*> (parent) != nullptr)
            return true;
    return false;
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
    auto* manager = applicationManager();
    if (manager == nullptr)
        return false;
    PresetState state;
    return manager->isConnected() || manager->getCurrentPresetState (state);
}

Reporter setReporter (Reporter r) noexcept
{
    return reporter.exchange (r != nullptr ? r : &defaultReporter);
}

bool checkTaken (const ChoicePlace& place, const juce::String& prompt)
{
    if ((place != nullptr && ! place->isNone()) || ! unitConnected())
        return true;
    reporter.load() (prompt);
    return false;
}

void record (const juce::Component& widget, const char* kind, std::function<bool()> owned,
             std::function<bool()> offersChoice)
{
    auto& r = records();
    const juce::ScopedLock sl (r.lock);
    r.widgets.push_back ({ &widget, std::move (owned), std::move (offersChoice), kind });
}

void forget (const juce::Component& widget)
{
    auto& r = records();
    const juce::ScopedLock sl (r.lock);
    r.widgets.erase (std::remove_if (r.widgets.begin(), r.widgets.end(),
                                     [&widget] (const Recorded& w) { return w.widget == &widget; }),
                     r.widgets.end());
}

std::vector<Recorded> recordedWidgets()
{
    auto& r = records();
    const juce::ScopedLock sl (r.lock);
    return r.widgets;
}
} // namespace choiceplace
