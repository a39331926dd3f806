#include "controls/ChoicePlaces.h"

ChoicePlace choicePlaceOf (const UnitPlace& place, const Tier3DeviceManager* manager, PlaceWidth width)
{
    return choicePlaceOf (place, manager, [place, manager, width] { return place.holds (manager, width); });
}

ChoicePlace blockChoicePlaceOf (const UnitPlace& place, const Tier3DeviceManager* manager)
{
    return choicePlaceOf (place, manager, [place, manager] { return blockStillPlays (place, manager); });
}

bool blockStillPlays (const UnitPlace& place, const Tier3DeviceManager* manager)
{
    // The channel is read as the place took it (shown as A until read): a
    // switch at the unit after the place was taken drops the choice, even
    // when the channel was not read yet then.
    return place.holds (manager, PlaceWidth::preset)
           && UnitPlace::capture (place.prompt, manager, place.blockId).channel == place.channel;
}

ChoicePlace choicePlaceOf (const UnitPlace& place, const Tier3DeviceManager* manager, std::function<bool()> holds)
{
    return std::make_shared<PromptPlaceBinding> (std::move (holds),
                                                 [place, manager] { tellPlaceMoved (manager, place); });
}

ChoicePlace connectionChoicePlace (const juce::String& shownAs, const Tier3DeviceManager* manager)
{
    const auto place = UnitPlace::capture (BoundPrompt::stripSceneMenu, manager);
    return std::make_shared<PromptPlaceBinding> ([place, manager] { return place.holds (manager, PlaceWidth::connection); },
                                                 [place, manager, shownAs] { tellPlaceMoved (manager, place, shownAs); });
}

ChoicePlace connectionChoicePlace (BoundPrompt prompt, const Tier3DeviceManager* manager)
{
    return choicePlaceOf (UnitPlace::capture (prompt, manager), manager, PlaceWidth::connection);
}
