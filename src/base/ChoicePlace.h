#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The place a choice was opened for: what the unit showed (its preset,
// scene, the channel of the block acted on, the unit itself) when a
// drop-down's menu, value editor or list picker opened. The primitive that
// delivers the choice asks it first: while it holds, the choice goes to its
// owner; once it no longer holds (the unit moved on, or went away, while the
// person chose), the choice is dropped and the person is told once, with the
// prompt named. The place is as wide as the action: a choice about the unit
// as a whole does not hold the scene.
//
// The owners fill it from UnitPlace (controls/ChoicePlaces.h); a choice that
// acts on no unit (a sort order, a preference) takes unitFree(). Message
// thread only.
struct ChoicePlace
{
    // True while the place the choice was opened for still holds.
    std::function<bool()> holds;
    // Tells the person once that the choice was dropped.
    std::function<void()> tellMoved;
    // Whether anything was taken: a prompt opened without a place is
    // reported when a unit is connected (choiceplace::checkTaken).
    bool taken = false;

    // A choice that changes nothing on a unit: it always holds.
    static ChoicePlace unitFree();

    // On delivery: true when the choice may go on. Otherwise the person is
    // told (once per call) and false.
    bool deliver() const;
};

namespace choiceplace
{
// The place for the prompts opened by code within the scope's life (a
// picker opened for a drop-down or a page). Scopes nest; the innermost is
// taken.
class Scope
{
public:
    explicit Scope (const ChoicePlace& place) noexcept;
    ~Scope();
    Scope (const Scope&) = delete;
    Scope& operator= (const Scope&) = delete;

private:
    const ChoicePlace* previous;
};

// The innermost scope's place; nullptr outside any.
const ChoicePlace* current() noexcept;

// What is done with a prompt opened while a unit is connected without a
// place: the default logs it and, in debug builds, stops in the debugger;
// the tests install one that fails the running test. Returns the previous
// reporter.
using Reporter = void (*) (const juce::String& prompt);
Reporter setReporter (Reporter reporter) noexcept;

// Called by the primitive with the place it took and whether a unit is
// connected: a place not taken while connected is reported. True when the
// place was taken (or no unit is there).
bool checkTaken (const ChoicePlace& place, bool unitConnected, const juce::String& prompt);
} // namespace choiceplace
