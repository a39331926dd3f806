#pragma once

#include "base/ChoicePlace.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The page or dialog that owns choice widgets (drop-downs, their value
// editors, pickers opened for them): it says what place a choice of one of
// them acts on, taken now. A drop-down takes its place from the owner set on
// it, else from the nearest parent that is one, else from the place scope
// open around it; so an owner binds every drop-down it holds at once.
class ChoicePlaceOwner
{
public:
    virtual ~ChoicePlaceOwner() = default;
    virtual ChoicePlace takeChoicePlace (const juce::Component& control) = 0;
};

namespace choiceplace
{
// The place a choice of the control acts on, taken now: from the owner
// given, else the nearest parent owner, else the innermost scope; not taken
// when there is none.
ChoicePlace takeFor (const juce::Component& control, ChoicePlaceOwner* owner);

// Whether the application's unit is there and read (its preset state known).
bool unitConnected();

// Takes the place for the control and reports it (checkTaken) when none
// was taken while a unit is connected.
ChoicePlace takeAndCheck (const juce::Component& control, ChoicePlaceOwner* owner, const juce::String& prompt);
} // namespace choiceplace
