#pragma once

#include "platform/UserPrompts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The place a choice widget's choice acts on: what the unit showed (the
// connection, its preset, scene, the channel of the block acted on) when a
// drop-down's menu, value editor or list picker, or a typed field, opened.
// The widget delivers the choice only while the place still holds; once it
// no longer does (the unit moved on, or went away, while the person chose),
// the choice is dropped and the person is told once, with the prompt named.
// It is the binding the prompts take (platform/UserPrompts.h); a null place
// binds nothing.
using ChoicePlace = std::shared_ptr<PromptPlaceBinding>;

// The page or dialog that owns choice widgets: it says what place a choice
// of one of them acts on, taken now, as wide as the choice acts. A widget
// takes its place from the owner set on it, else from the nearest parent
// that is one, else from the place open around it (UserPrompts::PlaceScope);
// so an owner binds every choice widget it holds at once.
class ChoicePlaceOwner
{
public:
    virtual ~ChoicePlaceOwner() = default;
    virtual ChoicePlace takeChoicePlace (const juce::Component& control) = 0;
};

// The owner of a widget's part (a knob's value label): a text typed into the
// part is the widget's own choice, so it takes the place the widget's owner
// gives the widget.
class WidgetPartPlace final : public ChoicePlaceOwner
{
public:
    explicit WidgetPartPlace (const juce::Component& widgetIn) : widget (widgetIn) {}
    ChoicePlace takeChoicePlace (const juce::Component& part) override;

private:
    const juce::Component& widget;
};

namespace choiceplace
{
// The place a choice of the control acts on, taken now: from the owner
// given, else the nearest parent owner, else the innermost open place; null
// when there is none.
ChoicePlace takeFor (const juce::Component& control, ChoicePlaceOwner* owner);

// A choice that changes nothing on a unit (a sort order, a view): it always
// holds.
ChoicePlace unitFree();

// The owner of a field or drop-down that changes nothing on a unit (a search
// text, a local name): every choice of it holds.
ChoicePlaceOwner& unitFreeOwner();

// On delivery: true when the choice may go on (its place holds, or it has
// none). Otherwise the person is told (once for the place) and false.
bool deliver (const ChoicePlace& place);

// Whether the application's unit is there and read (its preset state known).
bool unitConnected();

// What is done with a drop-down, value editor or picker opened without a
// place while a unit is connected: the default logs it and, in debug builds,
// stops in the debugger; the tests install one that fails the running test.
// Returns the previous reporter.
using Reporter = void (*) (const juce::String& prompt);
Reporter setReporter (Reporter reporter) noexcept;

// Reports the prompt when it opened without a place while a unit is
// connected. True when it has a place (or no unit is there).
bool checkTaken (const ChoicePlace& place, const juce::String& prompt);
} // namespace choiceplace
