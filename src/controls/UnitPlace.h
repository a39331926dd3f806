#pragma once

// The place a prompt is opened for, and the scope that binds the prompts to it.
//
//   PromptPlace place (manager, BoundPrompt::stripSceneMenu, PlaceWidth::preset);
//   const int item = UserPrompts::get().showMenu (menu, options); // 0 if the place went
//
// A PromptPlace, opened by the prompt's owner before a question, chooser or
// menu shows, takes the unit's place (UnitPlace: the connection's serial, the
// preset, the scene, a block's channel) as wide as the answer acts
// (PlaceWidth), and binds every UserPrompts question, chooser and menu opened
// while it lives. When an answer that would act comes and the place no longer
// holds, the prompt gives its cancelling answer instead and the user is told
// once, naming the prompt. An owner whose answer comes later or through its
// own widget asks stillHolds() / tellDropped() itself.

#include "controls/BoundPrompts.h"
#include "platform/UserPrompts.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

class Tier3DeviceManager;

// How much of the unit's place an answer depends on: no wider than what it
// acts on.
enum class PlaceWidth
{
    none,       // acts on nothing of the unit (a local file, a setting)
    connection, // the unit as a whole: the same connection (no unplug, no re-plug)
    preset,     // the preset shown, on the same connection
    scene,      // the scene shown in the same preset, whichever channel a block plays there
    channel     // the scene shown and, for a block, the channel it plays there
};

// Where the unit stands when a menu, question, chooser or typed field opens:
// the connection, its preset and scene and, for a prompt about one block,
// that block's channel. The prompt's modal loop lets the unit move on (a foot
// switch, MIDI, a disconnect, a re-plug), so its answer is acted on only
// while the unit still shows the place taken here; otherwise nothing is sent
// and the user is told once (tellPlaceMoved). Message thread only.
struct UnitPlace
{
    BoundPrompt prompt = BoundPrompt::stripSceneMenu; // the prompt the place was taken for
    bool known = false; // the unit's preset state was read (false offline)
    uint32_t connection = 0; // the manager's connection serial
    int preset = -1;
    int scene = -1;
    int blockId = 0; // 0: no block
    int channel = -1; // with a block, the channel shown (shownChannelOf)

    // The place the manager shows now, for the prompt named; with a block,
    // its channel in it.
    static UnitPlace capture (BoundPrompt prompt, const Tier3DeviceManager* manager, int blockId = 0);
    // The channel of the block the pages show: the one read, or A while the
    // block's record in the preset is not read yet. Every check of a place
    // reads the channel this way, when the place is taken and later.
    static int shownChannelOf (const Tier3DeviceManager* manager, int blockId);

    // True while the place holds as wide as given.
    bool holds (const Tier3DeviceManager* manager, PlaceWidth width) const;
    // True while the manager still shows the same preset on the same
    // connection (or still none, for a place taken offline) and, with
    // sceneBound, the same scene and the block on the same channel. A
    // prompt about a scene it names itself (a scene row) binds the preset
    // only.
    bool stillShown (const Tier3DeviceManager* manager, bool sceneBound = true) const;
    // For a prompt about the unit as a whole (its songs, a bundle, an
    // audition), not the preset it shows: true while the unit that was
    // there (or none) still is, on the same connection.
    bool stillConnected (const Tier3DeviceManager* manager) const;
};

// Opens the place of the prompts shown while it lives (see the top of this
// file). Nested places: the innermost binds. Message thread only.
class PromptPlace
{
public:
    // The place the manager shows now, named as the prompt's entry of the
    // bound prompts says ("the scene menu") or as given.
    PromptPlace (const Tier3DeviceManager* manager, BoundPrompt prompt, PlaceWidth width, int blockId = 0);
    PromptPlace (const Tier3DeviceManager* manager, const juce::String& shownAs, PlaceWidth width, int blockId = 0);
    // A place the owner tests itself (a page's block, channel and scene, a
    // layout, a slot): it holds while the test passes and the connection is
    // the same.
    PromptPlace (const Tier3DeviceManager* manager, BoundPrompt prompt, std::function<bool()> ownerTest, int blockId = 0);
    PromptPlace (const Tier3DeviceManager* manager, const juce::String& shownAs, std::function<bool()> ownerTest);
    // A prompt whose answer acts on nothing of the unit.
    static PromptPlace unitIndependent();

    const UnitPlace& getPlace() const noexcept { return place; }
    const Tier3DeviceManager* getManager() const noexcept { return manager; }
    PlaceWidth getWidth() const noexcept { return width; }
    bool stillHolds() const;
    // Tells of a dropped answer, once for this place (the prompts tell
    // through the same place).
    void tellDropped() const;
    // A dropped answer is told in the owner's own words instead.
    void tellDroppedAs (std::function<void()> ownerTell) const { binding->setTell (std::move (ownerTell)); }
    // The binding the prompts take (for an answer that comes later, through
    // a widget of the owner's own).
    std::shared_ptr<PromptPlaceBinding> getBinding() const { return binding; }

private:
    PromptPlace (const Tier3DeviceManager* manager, UnitPlace taken, const juce::String& shownAs, PlaceWidth width,
                 std::function<bool()> ownerTest = nullptr);

    const Tier3DeviceManager* manager;
    UnitPlace place;
    PlaceWidth width;
    juce::String shownAs;
    std::shared_ptr<PromptPlaceBinding> binding;
    UserPrompts::PlaceScope scope;
};

// A binding that holds (its owner tests the place itself) and tells, once,
// of an answer dropped at the place, naming the prompt as given.
std::shared_ptr<PromptPlaceBinding> makePlaceTeller (const Tier3DeviceManager* manager, const UnitPlace& place,
                                                     const juce::String& shownAs);

// The one message for an answer dropped because the unit moved (or went
// away) while its prompt, named as its entry of the bound prompts says
// ("the scene menu"), was open.
juce::String placeMovedText (const Tier3DeviceManager* manager, BoundPrompt prompt);
// What the unit did since the place was taken: "went offline", "was
// unplugged and connected again" or "moved to another preset, scene or
// channel".
juce::String placeMovedCause (const Tier3DeviceManager* manager, const UnitPlace& place);
// The same for a place, naming the prompt as given: a re-plug is told as one.
juce::String placeMovedText (const Tier3DeviceManager* manager, const UnitPlace& place, const juce::String& shownAs);
void tellPlaceMoved (const Tier3DeviceManager* manager, BoundPrompt prompt);
// The same with the application's device manager.
void tellPlaceMoved (BoundPrompt prompt);
// The same for the prompt a place was taken for.
void tellPlaceMoved (const Tier3DeviceManager* manager, const UnitPlace& place);
// The same naming the prompt as given.
void tellPlaceMoved (const Tier3DeviceManager* manager, const UnitPlace& place, const juce::String& shownAs);
// The application's device manager (nullptr without one).
Tier3DeviceManager* applicationDeviceManager();
