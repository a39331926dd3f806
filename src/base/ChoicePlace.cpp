#include "base/ChoicePlace.h"

#include <atomic>

ChoicePlace ChoicePlace::unitFree()
{
    ChoicePlace place;
    place.taken = true;
    return place;
}

bool ChoicePlace::deliver() const
{
    if (! holds || holds())
        return true;
    if (tellMoved)
        tellMoved();
    return false;
}

namespace choiceplace
{
namespace
{
// Prompts open on the message thread.
thread_local const ChoicePlace* innermost = nullptr;

void defaultReporter (const juce::String& prompt)
{
    juce::Logger::writeToLog ("A " + prompt + " was opened while a unit is connected without the place it acts on: "
                              + "its choice would go wherever the unit is when it is made.");
    jassertfalse;
}

std::atomic<Reporter> reporter { &defaultReporter };
} // namespace

Scope::Scope (const ChoicePlace& place) noexcept : previous (innermost)
{
    innermost = &place;
}

Scope::~Scope()
{
    innermost = previous;
}

const ChoicePlace* current() noexcept
{
    return innermost;
}

Reporter setReporter (Reporter r) noexcept
{
    return reporter.exchange (r != nullptr ? r : &defaultReporter);
}

bool checkTaken (const ChoicePlace& place, bool unitConnected, const juce::String& prompt)
{
    if (place.taken || ! unitConnected)
        return true;
    reporter.load() (prompt);
    return false;
}
} // namespace choiceplace
