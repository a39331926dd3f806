#pragma once

#include "platform/UserPrompts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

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
// given, else the nearest parent owner, else the innermost open place.
// With none of these while a unit is there, the choice has no place of its
// own: it fails closed (PromptPlaceBinding::none: it delivers nothing and
// tells once, naming the prompt, as given or by the control's name).
// Offline it is null: nothing it does reaches a unit.
ChoicePlace takeFor (const juce::Component& control, ChoicePlaceOwner* owner, const juce::String& prompt = {});

// The place of a prompt that names none (null) while a unit is there:
// PromptPlaceBinding::none, told as the prompt named; otherwise the place.
ChoicePlace orNone (ChoicePlace place, const juce::String& prompt);

// A choice that changes nothing on a unit (a sort order, a view): it always
// holds.
ChoicePlace unitFree();

// The owner of a field or drop-down that changes nothing on a unit (a search
// text, a local name): every choice of it holds.
ChoicePlaceOwner& unitFreeOwner();

// Whether a choice of the control would have a place of its own at rest:
// the owner given, or a parent that is an owner (the place open around it
// counts only while a prompt opens, so it does not count here).
bool hasOwner (const juce::Component& control, const ChoicePlaceOwner* owner);

// On delivery: true when the choice may go on (its place holds, or it has
// none because no unit was there). Otherwise the person is told (once for
// the place) and false.
bool deliver (const ChoicePlace& place);

// Whether the application's unit is there (connected, or its preset state
// read).
bool unitConnected();

// What is done with a drop-down, value editor, picker or typed field opened
// without a place while a unit is connected: the default logs it and, in
// debug builds, stops in the debugger; the tests install one that fails the
// running test. Returns the previous reporter.
using Reporter = void (*) (const juce::String& prompt);
Reporter setReporter (Reporter reporter) noexcept;

// Reports the prompt when it opened without a place of its own while a unit
// is connected. True when it has one (or no unit is there).
bool checkTaken (const ChoicePlace& place, const juce::String& prompt);

// The one message of a choice dropped because its prompt had no place.
juce::String noPlaceText (const juce::String& prompt);

// Every choice widget alive (drop-downs, typed fields and labels, pickers)
// records itself here while it lives, so that a check can find them
// without a list: the widget, and what tells whether it has an owner.
struct Recorded
{
    const juce::Component* widget;
    // True when a choice of the widget would have a place of its own (or is
    // marked unitFree); false for a widget that offers no choice now (a
    // label not editable) is not asked: see offersChoice.
    std::function<bool()> owned;
    std::function<bool()> offersChoice;
    const char* kind;
};
void record (const juce::Component& widget, const char* kind, std::function<bool()> owned,
             std::function<bool()> offersChoice = nullptr);
void forget (const juce::Component& widget);
std::vector<Recorded> recordedWidgets();
} // namespace choiceplace
