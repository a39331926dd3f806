#pragma once

#include "controls/BoundPrompts.h"

#include <juce_core/juce_core.h>

class Tier3DeviceManager;

// Where the unit stands when a menu, question, chooser or typed field opens:
// its preset and scene and, for a prompt about one block, that block's
// channel. The prompt's modal loop lets the unit move on (a foot switch,
// MIDI, a disconnect), so its answer is acted on only while the unit still
// shows the place taken here; otherwise nothing is sent and the user is told
// once (tellPlaceMoved). Message thread only.
struct UnitPlace
{
    BoundPrompt prompt = BoundPrompt::stripSceneMenu; // the prompt the place was taken for
    bool known = false; // the unit's preset state was read (false offline)
    int preset = -1;
    int scene = -1;
    int blockId = 0; // 0: no block
    int channel = -1;

    // The place the manager shows now, for the prompt named; with a block,
    // its channel in it.
    static UnitPlace capture (BoundPrompt prompt, const Tier3DeviceManager* manager, int blockId = 0);

    // True while the manager still shows the same preset (or still none,
    // for a place taken offline) and, with
    // sceneBound, the same scene and the block on the same channel. A
    // prompt about a scene it names itself (a scene row) binds the preset
    // only.
    bool stillShown (const Tier3DeviceManager* manager, bool sceneBound = true) const;
    // For a prompt about the unit as a whole (its songs, a bundle, an
    // audition), not the preset it shows: true while the unit that was
    // there (or none) still is.
    bool stillConnected (const Tier3DeviceManager* manager) const;
};

// The one message for an answer dropped because the unit moved (or went
// away) while its prompt, named as its entry of the bound prompts says
// ("the scene menu"), was open.
juce::String placeMovedText (const Tier3DeviceManager* manager, BoundPrompt prompt);
void tellPlaceMoved (const Tier3DeviceManager* manager, BoundPrompt prompt);
// The same with the application's device manager.
void tellPlaceMoved (BoundPrompt prompt);
// The same for the prompt a place was taken for.
inline void tellPlaceMoved (const Tier3DeviceManager* manager, const UnitPlace& place)
{
    tellPlaceMoved (manager, place.prompt);
}
// The application's device manager (nullptr without one).
Tier3DeviceManager* applicationDeviceManager();
