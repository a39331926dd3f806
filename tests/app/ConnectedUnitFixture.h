#pragma once

// The main window connected to the simulated unit and idle, with the helpers
// the tests of the preset commands and the text exports share: waiting for
// the engine, letting the polling thread take the unit's state over, reading
// and changing the unit's state, and filling the preset-name cache.

#include "MainWindowFixture.h"

#include "app/MainContentComponent.h"
#include "app/Tier3CommandTarget.h"
#include "grid/GridUnitContent.h"
#include "sim/SimFrame.h"
#include "support/PromptMoves.h"
#include "support/TestPaths.h"

#include <cstring>
#include <set>

namespace apptest
{
class ConnectedUnitFixture : public MainWindowFixture
{
protected:
    Tier3CommandTarget& target() { return *app->get().getCommandTarget(); }

    // Makes the unit (unless a test made it already) and waits until the
    // window has accepted it and the engine is idle.
    void connectIdle (SimIdentity identity = {})
    {
        if (unit == nullptr)
            makeUnit (identity);
        startApplication();
        ASSERT_TRUE (waitUntilAccepted());
        waitIdle();
        // The grid's first look at the unit selects a block in the editor:
        // done here, it cannot move a test's own selection later.
        ASSERT_TRUE (pollUntil ([&] {
            auto* grid = window().getContent() != nullptr ? window().getContent()->getGrid() : nullptr;
            return grid == nullptr || grid->isInSyncWithDevice();
        }));
    }

    // The unit's preset number display offset, its Global parameter 72,
    // which the control strip copies into the settings once connected.
    void setDisplayOffsetOnUnit (int offset)
    {
        unit->withState ([offset] (SimUnitState& s) {
            const float value = (float) offset;
            uint32_t bits = 0;
            std::memcpy (&bits, &value, sizeof (bits));
            SimParamReading reading;
            return s.setParameter (1, 72, 9, bits, reading);
        });
    }

    // Connected with the unit's display offset taken over by the settings.
    void connectIdleWithDisplayOffset (int offset)
    {
        if (unit == nullptr)
            makeUnit();
        setDisplayOffsetOnUnit (offset);
        connectIdle();
        ASSERT_TRUE (pollUntil ([&] { return settings()->presetNumberOffset == offset; }));
    }

    // Until no operation is queued and the last end event has reached the
    // pages (which may queue what follows it).
    void waitIdle (int deadlineMs = 60000)
    {
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, deadlineMs));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return target().areCommandsEnabled(); }));
    }

    // Lets the polling thread take over the unit's state. The program's
    // clock moves 100 ms a round, less in a sanitized build: there the unit
    // answers several times slower in real time, and a clock that ran on as
    // fast would time out requests a correct program is still getting
    // replies to.
    bool pollUntil (const std::function<bool()>& condition, int deadlineMs = 20000)
    {
        return testsupport::pumpUntil ([&] {
            clock.advance (static_cast<uint32_t> (100 / testpaths::waitScale));
            return condition();
        }, deadlineMs);
    }

    // The unit goes, and the window notices.
    void unplugUnit()
    {
        unit->unplug();
        for (int i = 0; i < 40 && window().isConnected(); ++i)
        {
            clock.advance (1100);
            runTicks (3);
        }
        EXPECT_FALSE (window().isConnected());
    }

    // The unit goes and is plugged in again: another connection, the same
    // unit, its preset state read again.
    void unplugAndPlugInAgain()
    {
        unplugUnit();
        ASSERT_TRUE (unit->plugIn());
        ASSERT_TRUE (waitUntilAccepted());
        waitIdle();
        PresetState state;
        ASSERT_TRUE (pollUntil ([&] { return manager()->getCurrentPresetState (state); }));
    }

    // The unit loads its next stored preset, and the manager has it.
    void unitLoadsNextPreset()
    {
        const int next = unit->withState ([] (SimUnitState& s) { return (s.getCurrentPreset() + 1) % s.getPresetCount(); });
        unit->withState ([next] (SimUnitState& s) { return s.changePreset (next); });
        int current = -1;
        ASSERT_TRUE (pollUntil ([&] { return manager()->getCurrentPresetNumber (current) && current == next; }));
        runTicks (3);
    }

    // The unit goes and comes back: the window connects again and has read
    // the unit's preset state (a new connection).
    void replugUnit()
    {
        unplugUnit();
        plugUnitIn();
    }

    // The unit is plugged in: the window connects and has read the unit's
    // preset state.
    void plugUnitIn()
    {
        ASSERT_TRUE (unit->plugIn());
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            clock.advance (1100);
            runTicks (1);
            PresetState state;
            return window().isConnected() && manager()->getCurrentPresetState (state);
        }, 60000));
    }

    // Where a move inside one preset left the unit: the preset it went to,
    // or the scene it loaded and the block's channel there.
    struct MoveMade
    {
        int preset = -1;
        int scene = -1;
        int channel = -1;
    };

    // The unit makes one of the prompt walks' moves inside its presets (a
    // preset, a copy, a scene, a channel), about the block given (the block
    // whose channel a scene or channel move changes), at its front panel:
    // done when the unit holds it, whatever the program has seen of it. A
    // preset move goes to an empty slot after the current one (the next
    // preset where there is none); a copy stores the edit buffer there first.
    MoveMade unitMovesInItsPresets (testsupport::Move move, uint16_t block)
    {
        using testsupport::Move;
        MoveMade made;
        if (move == Move::preset || move == Move::presetCopy)
        {
            int slot = unit->withState ([] (SimUnitState& s) {
                for (int n = s.getCurrentPreset() + 1; n < s.getPresetCount(); ++n)
                    if (s.getPresetMemory().isEmptySlot (n))
                        return n;
                return -1;
            });
            if (slot < 0)
                slot = unit->withState ([] (SimUnitState& s) { return (s.getCurrentPreset() + 1) % s.getPresetCount(); });
            if (move == Move::presetCopy)
                unit->withState ([slot] (SimUnitState& s) { return s.storePresetImage (slot, s.getEditBuffer().getImage()); });
            unit->withState ([slot] (SimUnitState& s) { return s.changePreset (slot); });
            made.preset = slot;
            return made;
        }
        const int scene = unit->withState ([] (SimUnitState& s) { return s.getCurrentScene(); });
        const int next = move == Move::channel ? scene : (scene + 1) % 8;
        int channel = 0;
        unit->withState ([&] (SimUnitState& s) { return s.getChannelInScene (block, scene, channel); });
        const int expected = move == Move::sceneSameChannel ? channel : (channel + 1) % 4;
        unit->withState ([&] (SimUnitState& s) { return s.setChannelInScene (block, next, expected); });
        // Loaded (the same scene again for a channel move, as a foot switch
        // does).
        unit->withState ([next] (SimUnitState& s) { return s.changeScene (next); });
        made.scene = next;
        made.channel = expected;
        return made;
    }

    // The unit makes one of the prompt walks' moves, about the block given
    // (see unitMovesInItsPresets), and the manager has taken it over. A
    // layout move is the foot-controller pages' own. A window whose dialog
    // covers the grid does not read the block's channel: with channelSeen
    // false a scene move is taken over once the manager has the scene, a
    // channel move after a few polls.
    void unitMakes (testsupport::Move move, uint16_t block, bool channelSeen = true)
    {
        using testsupport::Move;
        switch (move)
        {
            case Move::unplug:
                unplugUnit();
                break;
            case Move::replug:
                replugUnit();
                break;
            case Move::layout:
                ADD_FAILURE() << "a layout move is made by the foot-controller pages' walks";
                return;
            case Move::preset:
            case Move::presetCopy:
            {
                const auto made = unitMovesInItsPresets (move, block);
                ASSERT_TRUE (pollUntil ([&] {
                    PresetState state;
                    return manager()->getCurrentPresetState (state) && state.getPresetNumber() == made.preset;
                }));
                break;
            }
            case Move::scene:
            case Move::channel:
            case Move::sceneSameChannel:
            {
                const auto made = unitMovesInItsPresets (move, block);
                ASSERT_TRUE (pollUntil ([&] {
                    PresetState state;
                    int known = -1;
                    return manager()->getCurrentPresetState (state) && state.getScene() == made.scene
                           && (! channelSeen || (manager()->getBlockChannel (block, known) && known == made.channel));
                }));
                if (! channelSeen)
                    runTicks (5);
                break;
            }
        }
        runTicks (3);
    }

    // How many envelope frames the unit received with one of these commands.
    int framesReceivedOf (const std::set<uint32_t>& commands) const
    {
        int count = 0;
        for (const auto& entry : unit->getLog())
        {
            SimEnvelope envelope;
            if (SimEnvelope::read (SimFrame::read (entry.frame), envelope) && commands.count (envelope.command) != 0)
                ++count;
        }
        return count;
    }

    template <typename Function>
    auto onUnit (Function&& function)
    {
        return unit->withState (std::forward<Function> (function));
    }

    bool managerSeesEdited (bool edited = true)
    {
        PresetState state;
        return manager()->getCurrentPresetState (state)
               && (state.bytes[(size_t) PresetState::editedOffset] != 0) == edited;
    }

    // The preset shown edited on the unit (renamed "Edited here"), seen so
    // by the program, with the setting that asks before edits are discarded
    // on.
    void editShownPresetWithWarningOn()
    {
        settings()->promptEdited = true;
        onUnit ([] (SimUnitState& s) {
            s.setPresetName ("Edited here");
            return true;
        });
        ASSERT_TRUE (pollUntil ([&] {
            PresetState state;
            return manager()->getCurrentPresetState (state) && state.isEdited();
        }));
        waitIdle();
    }

    int cachedNameCount()
    {
        juce::StringArray names;
        manager()->getPresetNames (names, false);
        return names.size();
    }

    // Every name of the unit in the cache.
    void refreshNames (int count = 512)
    {
        if (cachedNameCount() == count)
            return;
        ASSERT_TRUE (manager()->queueRefreshPresetNames());
        waitIdle();
        ASSERT_EQ (cachedNameCount(), count);
    }
};
}
