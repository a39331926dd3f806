#include "controls/ChoicePlaces.h"

ChoicePlace choicePlaceOf (const UnitPlace& place, const Tier3DeviceManager* manager, bool sceneBound)
{
    ChoicePlace choice;
    choice.taken = true;
    choice.holds = [place, manager, sceneBound] { return place.stillShown (manager, sceneBound); };
    choice.tellMoved = [place, manager] { tellPlaceMoved (manager, place); };
    return choice;
}

ChoicePlace blockChoicePlaceOf (const UnitPlace& place, const Tier3DeviceManager* manager)
{
    auto choice = choicePlaceOf (place, manager, false);
    choice.holds = [place, manager] {
        return place.stillShown (manager, false)
               && UnitPlace::capture (place.prompt, manager, place.blockId).channel == place.channel;
    };
    return choice;
}

ChoicePlace unitChoicePlaceOf (const UnitPlace& place, const Tier3DeviceManager* manager)
{
    ChoicePlace choice;
    choice.taken = true;
    choice.holds = [place, manager] { return place.stillConnected (manager); };
    choice.tellMoved = [place, manager] { tellPlaceMoved (manager, place); };
    return choice;
}
