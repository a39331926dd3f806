#include "controls/PresetChangeQuestion.h"

#include "controls/UnitPlace.h"
#include "device/engine/K3DeviceManager.h"
#include "platform/UserPrompts.h"

bool askToChangePreset (Tier3DeviceManager* manager, int preset)
{
    // While a change runs another is refused, before any question.
    if (manager == nullptr || manager->getOperation (OperationId::changePreset).isRunning())
        return false;

    if (manager->changeWouldDiscardEdits())
    {
        // Bound while it lives: the prompts opened here answer for this place.
        const PromptPlace askedBound (manager, BoundPrompt::changePresetQuestion, PlaceWidth::connection);
        const auto& asked = askedBound.getPlace();
        if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, "Tarqon-Edit III",
                                              "The current preset is edited.\nDo you want to change preset?"))
            return false;
        // The edits the answer was about are those of the preset shown then,
        // in whichever scene.
        if (! asked.stillShown (manager, false))
        {
            tellPlaceMoved (manager, asked);
            return false;
        }
    }

    manager->changePreset (preset);
    return true;
}
