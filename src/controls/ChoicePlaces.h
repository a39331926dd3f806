#pragma once

#include "controls/UnitPlace.h"
#include "widgets/ChoicePlaceOwner.h"

#include <functional>

// The choice place of a place the unit showed: it holds while the manager
// still shows that place as wide as given (UnitPlace::holds), and a dropped
// choice is told once with the place's prompt named (tellPlaceMoved). The
// manager outlives every choice widget.
ChoicePlace choicePlaceOf (const UnitPlace& place, const Tier3DeviceManager* manager, PlaceWidth width);

// For a value of a block (the place's block): it holds while the manager
// still shows the preset on the same connection and the block plays the
// same channel, whatever the scene (a scene that keeps the channel keeps
// where the value goes).
ChoicePlace blockChoicePlaceOf (const UnitPlace& place, const Tier3DeviceManager* manager);
// Whether that still holds.
bool blockStillPlays (const UnitPlace& place, const Tier3DeviceManager* manager);

// A choice place that holds while the test does, told as the place's.
ChoicePlace choicePlaceOf (const UnitPlace& place, const Tier3DeviceManager* manager, std::function<bool()> holds);

// For a choice about the unit as a whole (a slot to store to, a preset to
// load): it holds while the unit that was there still is, on the same
// connection (a re-plug is another).
ChoicePlace connectionChoicePlace (BoundPrompt prompt, const Tier3DeviceManager* manager = applicationDeviceManager());
// The same for a prompt named as given ("the tuner's setting").
ChoicePlace connectionChoicePlace (const juce::String& shownAs,
                                   const Tier3DeviceManager* manager = applicationDeviceManager());

// The owner of a field whose place is not its panel's (the panel is no owner,
// or binds its other controls otherwise): it gives the place the function
// takes. Set on the field with its setChoicePlaceOwner.
class FieldPlaceOwner final : public ChoicePlaceOwner
{
public:
    explicit FieldPlaceOwner (std::function<ChoicePlace()> take) : taker (std::move (take)) {}
    ChoicePlace takeChoicePlace (const juce::Component&) override { return taker != nullptr ? taker() : nullptr; }

private:
    std::function<ChoicePlace()> taker;
};
