#pragma once

#include "base/ChoicePlace.h"
#include "controls/UnitPlace.h"

// The choice place of a place the unit showed: it holds while the manager
// still shows that place (as UnitPlace::stillShown, with or without the
// scene), and a dropped choice is told with the place's prompt named
// (tellPlaceMoved). The manager outlives every choice widget.
ChoicePlace choicePlaceOf (const UnitPlace& place, const Tier3DeviceManager* manager, bool sceneBound = true);

// For a value of a block (the place's block): it holds while the manager
// still shows the preset and the block plays the same channel, whatever the
// scene (a scene that keeps the channel keeps where the value goes).
ChoicePlace blockChoicePlaceOf (const UnitPlace& place, const Tier3DeviceManager* manager);

// For a choice about the unit as a whole (not the preset it shows): it
// holds while the unit that was there still is (UnitPlace::stillConnected).
ChoicePlace unitChoicePlaceOf (const UnitPlace& place, const Tier3DeviceManager* manager);
