// The preset leveling and I/O meters windows in the running program against
// the simulated unit: their commands, geometry by firmware, what they read
// and when, the replies, keys, closing and their look.
#include "../grid/GridUnitFixture.h"

#include "controls/K3MeterCtrl.h"
#include "controls/K3ToggleCtrl.h"
#include "device/engine/K3ComponentComm.h"
#include "device/link/MidiProcessing.h"
#include "model/QVLEffectParam.h"
#include "perform/MetersWindow.h"
#include "perform/PresetLevelingWindow.h"
#include "sim/SimIoMeters.h"
#include "support/Snapshot.h"
#include "support/UnitEnvelopes.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLedComponent.h"
#include "widgets/QVLMeter.h"
#include "widgets/QVLPaintedButton.h"

#include <cmath>
#include <limits>

namespace toolwindowstest
{
using namespace gridtest;

namespace
{
constexpr int amp1 = 58, amp2 = 59, output1 = 42, output2 = 43, nam1 = 206, nam2 = 207;
constexpr uint16_t ampLevel = 21, outputLevel = 12, outputVuLeft = 16, outputVuRight = 17, namLevel = 1;
constexpr int commandLeveling = 2515, commandMeters = 2552;

// Requests that wait in the transport's queue while the unit answers
// nothing: the queue a busy editor would have.
struct QueueFiller : public K3ComponentComm
{
    QueueFiller() : K3ComponentComm ("the queue filler") {}
    void fill (int count)
    {
        for (int i = 0; i < count; ++i)
            requestParameterValue (1, 1);
    }
};

class ToolWindowsTest : public GridUnitFixture
{
protected:
    PresetLevelingWindow& levelingWindow() { return *window().getContent()->getLevelingWindow(); }
    LevelingPanel& leveling() { return levelingWindow().getPanel(); }
    MetersWindow& metersWindow() { return *window().getContent()->getMetersWindow(); }
    MetersPanel& meters() { return metersWindow().getPanel(); }

    void startWithAllBlocks()
    {
        startWithBlocks ({ { pos (0, 1), amp1 }, { pos (1, 1), amp2 }, { pos (2, 1), nam1 }, { pos (3, 1), nam2 },
                           { pos (0, 12), output1 }, { pos (1, 12), output2 } });
    }

    void openLeveling()
    {
        target().performFromMenu (commandLeveling);
        ASSERT_TRUE (levelingWindow().isVisible());
        ASSERT_TRUE (tickUntil ([&] { return leveling().getLastValuesTime() != 0; }));
    }

    void openMeters()
    {
        target().performFromMenu (commandMeters);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return metersWindow().isVisible(); }));
    }

    juce::Component& componentOf (QVLEffectParam* binding) { return *dynamic_cast<juce::Component*> (binding); }

    std::vector<SimEnvelope> levelRequests()
    {
        return testsupport::envelopesReceived (*unit, [] (const SimEnvelope& e) { return e.command == MetersPanel::levelCommand; });
    }

    void setRefreshRate (int rate)
    {
        settings()->refreshRate = rate;
        settings()->applyRefreshRate();
    }

    // Every level request answered and applied.
    void settleMeters()
    {
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            meters().processReplies();
            return meters().getNumPendingRequests() == 0;
        }));
    }

    std::vector<const QVLMeter*> metersOf (int section)
    {
        std::vector<const QVLMeter*> out;
        for (const auto& pair : meters().getSection (section).pairs)
            for (const auto* entry : { &pair.first, &pair.second })
                if (entry->meter != nullptr)
                    out.push_back (entry->meter.get());
        return out;
    }
};
} // namespace

//==============================================================================
// Preset leveling.

TEST_F (ToolWindowsTest, LevelingOnNamFirmwareTakesTheWideGeometryAndTheCommandToggles)
{
    startWithAllBlocks();
    openLeveling();

    EXPECT_EQ (levelingWindow().getName(), "Preset Leveling - Tarqon-Edit III");
    EXPECT_FALSE (levelingWindow().isResizable());
    EXPECT_EQ (leveling().getBounds(), juce::Rectangle<int> (0, 0, 655, 500));
    EXPECT_EQ (leveling().getSaveButton()->getBounds(), juce::Rectangle<int> (93, 440, 83, 35));
    EXPECT_EQ (leveling().getSaveSlot().bounds, juce::Rectangle<float> (91, 438, 87, 39));
    EXPECT_NE (leveling().findControl (nam1, namLevel), nullptr);
    EXPECT_NE (leveling().findControl (nam2, namLevel), nullptr);
    EXPECT_NE (leveling().findControl (output2, outputVuRight), nullptr);

    // Every control lies inside the panel, above the Save button's slot.
    for (int i = 0; i < leveling().getNumControls(); ++i)
    {
        const auto bounds = componentOf (leveling().getControl (i)).getBounds();
        EXPECT_TRUE (leveling().getLocalBounds().contains (bounds)) << i << " " << bounds.toString();
        EXPECT_LE (bounds.getBottom(), 438) << i;
    }

    // The values and levels arrive: the meters move, the knobs show the unit's value.
    auto* meter = dynamic_cast<K3MeterCtrl*> (leveling().findControl (output1, outputVuLeft));
    ASSERT_NE (meter, nullptr);
    ASSERT_TRUE (tickUntil ([&] { return meter->getMeter()->getLevel() > 0.0f; }));
    auto* ampKnob = leveling().findControl (amp1, ampLevel);
    ASSERT_TRUE (tickUntil ([&] { return ampKnob->getValueText().isNotEmpty(); }));

    // An edit on the unit lights the Save LED.
    ASSERT_TRUE (unit->setParameter (amp1, ampLevel, 0.25f));
    ASSERT_TRUE (tickUntil ([&] { return leveling().getEditedLed()->isEnabled(); }));

    // The command again closes the window as its close button does.
    target().performFromMenu (commandLeveling);
    EXPECT_FALSE (levelingWindow().isVisible());
    EXPECT_TRUE (settings()->levelingWindowState.isNotEmpty());
    EXPECT_EQ (leveling().getNumControls(), 0);
}

TEST_F (ToolWindowsTest, LevelingBelowFirmware33UsesTheNarrowPageWithoutNamKnobs)
{
    start ([] (SimulatedUnit& u) {
        u.setFirmwareVersion (32, 10, false);
        loadEmptyPreset (u);
        u.placeBlock (pos (0, 1), amp1);
        u.placeBlock (pos (1, 1), amp2);
        u.placeBlock (pos (0, 12), output1);
        u.placeBlock (pos (1, 12), output2);
    });
    openLeveling();

    EXPECT_EQ (leveling().getBounds(), juce::Rectangle<int> (0, 0, 580, 500));
    EXPECT_EQ (leveling().getSaveButton()->getBounds(), juce::Rectangle<int> (50, 440, 83, 35));
    EXPECT_EQ (leveling().findControl (nam1, namLevel), nullptr);
    EXPECT_NE (leveling().findControl (amp2, ampLevel), nullptr);
    EXPECT_NE (leveling().findControl (output2, outputLevel), nullptr);
    for (int i = 0; i < leveling().getNumControls(); ++i)
    {
        const auto bounds = componentOf (leveling().getControl (i)).getBounds();
        EXPECT_TRUE (leveling().getLocalBounds().contains (bounds)) << i << " " << bounds.toString();
        EXPECT_LE (bounds.getBottom(), 438) << i;
    }

    auto* meter = dynamic_cast<K3MeterCtrl*> (leveling().findControl (output2, outputVuLeft));
    ASSERT_TRUE (tickUntil ([&] { return meter->getMeter()->getLevel() > 0.0f; }));
    const auto shot = testsupport::takeSnapshot (leveling(), "leveling-narrow");
    EXPECT_TRUE (shot.hasColourAt (2, 2, juce::Colour (0xff2a2a2a)));       // the panel
    EXPECT_TRUE (shot.hasColourAt (49, 470, juce::Colour (0xff121316)));    // the slot around Save
    EXPECT_TRUE (shot.hasColourAt (575, 300, juce::Colour (0xff2a2a2a)));   // nothing past Output 2
}

TEST_F (ToolWindowsTest, LevelingControlsFollowTheBlocksOfThePreset)
{
    startWithBlocks ({ { pos (0, 1), amp1 }, { pos (0, 12), output1 } });
    openLeveling();

    auto* amp2Knob = leveling().findControl (amp2, ampLevel);
    auto* output2Level = leveling().findControl (output2, outputLevel);
    ASSERT_NE (amp2Knob, nullptr);
    ASSERT_NE (output2Level, nullptr);
    EXPECT_TRUE (componentOf (leveling().findControl (amp1, ampLevel)).isEnabled());
    EXPECT_FALSE (componentOf (amp2Knob).isEnabled());
    EXPECT_FALSE (componentOf (output2Level).isEnabled());
    EXPECT_TRUE (leveling().getSaveButton()->isEnabled());
    EXPECT_EQ (leveling().getOutput1Cell(), pos (0, 12));
    EXPECT_EQ (leveling().getOutput2Cell(), -1);

    auto* left1 = dynamic_cast<K3MeterCtrl*> (leveling().findControl (output1, outputVuLeft));
    auto* left2 = dynamic_cast<K3MeterCtrl*> (leveling().findControl (output2, outputVuLeft));
    ASSERT_TRUE (tickUntil ([&] { return left1->getMeter()->getLevel() > 0.0f; }));
    for (int n = 0; n < 5; ++n)
        tick();
    EXPECT_EQ (left2->getMeter()->getLevel(), 0.0f);

    // Amp 2 placed on the unit: its knob comes back at the next values pass.
    ASSERT_TRUE (unit->placeBlock (pos (1, 1), amp2));
    ASSERT_TRUE (tickUntil ([&] { return componentOf (amp2Knob).isEnabled(); }));
}

TEST_F (ToolWindowsTest, LevelingReadsAtTheRefreshIntervalsAndHoldsValuesWhileTheQueueIsFull)
{
    startWithAllBlocks();
    setRefreshRate (3);
    openLeveling();

    std::vector<uint32_t> values, levels, modifiers;
    const auto note = [] (std::vector<uint32_t>& times, uint32_t t) {
        if (times.empty() || times.back() != t)
            times.push_back (t);
    };
    for (int n = 0; n < 45; ++n)
    {
        tick();
        note (values, leveling().getLastValuesTime());
        note (levels, leveling().getLastMetersTime());
        note (modifiers, leveling().getLastModifierStateTime());
    }
    const auto gapsAbove = [] (const std::vector<uint32_t>& times, uint32_t limit) {
        for (size_t i = 1; i < times.size(); ++i)
            if (times[i] - times[i - 1] <= limit)
                return false;
        return times.size() > 1;
    };
    EXPECT_TRUE (gapsAbove (values, 300));
    EXPECT_TRUE (gapsAbove (levels, 99));
    EXPECT_TRUE (gapsAbove (modifiers, 1800));

    // A unit that answers nothing with 50 requests waiting: no value or
    // modifier reads, the meters are still asked.
    unit->setSilentFunction (0x01, true);
    QueueFiller filler;
    filler.fill (60);
    ASSERT_GE (transport()->getNumQueuedRequests(), LevelingPanel::queueLimit);
    const auto valuesBefore = leveling().getLastValuesTime();
    const auto modifiersBefore = leveling().getLastModifierStateTime();
    const auto metersBefore = leveling().getLastMetersTime();
    for (int n = 0; n < 20; ++n)
    {
        clock.advance (100);
        leveling().refresh();
    }
    ASSERT_GE (transport()->getNumQueuedRequests(), LevelingPanel::queueLimit);
    EXPECT_EQ (leveling().getLastValuesTime(), valuesBefore);
    EXPECT_EQ (leveling().getLastModifierStateTime(), modifiersBefore);
    EXPECT_NE (leveling().getLastMetersTime(), metersBefore);
    filler.cancelPendingRequests();
    unit->setSilentFunction (0x01, false);
}

TEST_F (ToolWindowsTest, LevelingAsksAgainForAMeterWhoseReplyNeverCame)
{
    startWithAllBlocks();
    unit->setSilentCommand (25, true);
    target().performFromMenu (commandLeveling);
    int index = -1;
    for (int i = 0; i < leveling().getNumControls() && index < 0; ++i)
        if (dynamic_cast<K3MeterCtrl*> (leveling().getControl (i)) != nullptr)
            index = i;
    ASSERT_GE (index, 0);
    ASSERT_TRUE (tickUntil ([&] { return leveling().isMeterInFlight (index); }));
    const auto first = leveling().getMeterRequestTime (index);
    ASSERT_TRUE (tickUntil ([&] { return leveling().getMeterRequestTime (index) != first; }));
    EXPECT_GE (leveling().getMeterRequestTime (index) - first, 3000u);
    unit->setSilentCommand (25, false);
}

TEST_F (ToolWindowsTest, LevelingKeysSaveSelectScenesAndCloseAndReopeningRestarts)
{
    startWithAllBlocks();
    openLeveling();

    // Save stores the preset: the unit's edited flag clears and the LED goes dark.
    ASSERT_TRUE (unit->setParameter (amp1, ampLevel, 0.3f));
    ASSERT_TRUE (tickUntil ([&] { return leveling().getEditedLed()->isEnabled(); }));
    EXPECT_TRUE (leveling().keyPressed (juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 0)));
    runUntilIdle();
    EXPECT_FALSE (onUnit ([] (SimUnitState& s) { return s.isEdited(); }));
    ASSERT_TRUE (tickUntil ([&] { return ! leveling().getEditedLed()->isEnabled(); }));

    // Save by its button.
    ASSERT_TRUE (unit->setParameter (amp1, ampLevel, 0.4f));
    ASSERT_TRUE (tickUntil ([&] { return leveling().getEditedLed()->isEnabled(); }));
    leveling().getSaveButton()->triggerClick();
    ASSERT_TRUE (tickUntil ([&] { return ! onUnit ([] (SimUnitState& s) { return s.isEdited(); }); }));

    // Ctrl+3 selects scene 3 on the unit.
    EXPECT_TRUE (levelingWindow().keyPressed (juce::KeyPress ('3', juce::ModifierKeys::ctrlModifier, 0)));
    ASSERT_TRUE (tickUntil ([&] { return onUnit ([] (SimUnitState& s) { return s.getCurrentScene(); }) == 2; }));

    // Escape closes and stores the position; Ctrl+L does as well.
    levelingWindow().setTopLeftPosition (140, 120);
    EXPECT_TRUE (levelingWindow().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (levelingWindow().isVisible());
    const auto stored = settings()->levelingWindowState;
    EXPECT_TRUE (stored.isNotEmpty());

    target().performFromMenu (commandLeveling);
    EXPECT_TRUE (levelingWindow().isVisible());
    EXPECT_EQ (leveling().getLastValuesTime(), 0u);
    EXPECT_GT (leveling().getNumControls(), 0);
    EXPECT_TRUE (levelingWindow().keyPressed (juce::KeyPress ('L', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (levelingWindow().isVisible());
    EXPECT_EQ (settings()->levelingWindowState, stored);
}

TEST_F (ToolWindowsTest, LevelingLooksFinishedWithTheNamKnobsAndTheEditedLed)
{
    startWithAllBlocks();
    openLeveling();
    ASSERT_TRUE (unit->setParameter (amp1, ampLevel, 0.6f));
    auto* meter = dynamic_cast<K3MeterCtrl*> (leveling().findControl (output1, outputVuLeft));
    ASSERT_TRUE (tickUntil ([&] {
        return leveling().getEditedLed()->isEnabled() && meter->getMeter()->getLevel() > 0.0f
               && leveling().findControl (nam2, namLevel)->getValueText().isNotEmpty();
    }));

    const auto shot = testsupport::takeSnapshot (leveling(), "leveling-nam");
    EXPECT_TRUE (shot.hasColourAt (640, 10, juce::Colour (0xff2a2a2a)));     // the panel
    EXPECT_TRUE (shot.hasColourAt (92, 458, juce::Colour (0xff121316)));     // the slot around Save
    EXPECT_TRUE (shot.hasColourAt (93 + 7 + 8, 440 + 9 + 8, juce::Colour (0xfff0a030)));  // the lit LED
    EXPECT_GT (shot.countPixels ({ 120, 444, 50, 27 }, juce::Colour (0xffe4e4e4), 40), 10); // "SAVE"
}

//==============================================================================
// I/O meters.

TEST_F (ToolWindowsTest, MetersPollOnlyTheEnabledSectionsAndTheCommandToggles)
{
    start();
    EXPECT_EQ (settings()->metersEnabledSections, 1);
    openMeters();
    EXPECT_EQ (metersWindow().getName(), "I/O Meters - Tarqon-Edit III");
    EXPECT_TRUE (meters().getSection (0).enabled);
    EXPECT_FALSE (meters().getSection (1).enabled);

    unit->clearLog();
    tick();
    settleMeters();
    auto sent = levelRequests();
    ASSERT_EQ (sent.size(), 7u);
    for (const auto& e : sent)
        EXPECT_TRUE (e.secondArg == 0 || (e.secondArg >= 2 && e.secondArg <= 7)) << e.secondArg;

    // Every section on at refresh rate 1: 31 requests a poll, polled on
    // every tick while fewer than 50 wait.
    settings()->metersEnabledSections = 15;
    setRefreshRate (1);
    target().performFromMenu (commandMeters);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! metersWindow().isVisible(); }));
    openMeters();
    for (int n = 0; n < 3; ++n)
    {
        unit->clearLog();
        tick();
        settleMeters();
        EXPECT_EQ (levelRequests().size(), 31u);
    }

    // 50 requests waiting: no poll.
    unit->setSilentFunction (0x01, true);
    QueueFiller filler;
    filler.fill (60);
    const auto pending = meters().getNumPendingRequests();
    clock.advance (100);
    EXPECT_FALSE (meters().pollLevels());
    EXPECT_EQ (meters().getNumPendingRequests(), pending);
    filler.cancelPendingRequests();
    unit->setSilentFunction (0x01, false);
}

TEST_F (ToolWindowsTest, MeterLevelsFromTheUnitMapToTheMeterScale)
{
    struct Case
    {
        float level;
        float shown;
    };
    const Case cases[] = { { 1.0f, 1.0f }, { 0.001f, 0.25f }, { 0.0f, 0.0f }, { -1.0f, 0.0f },
                           { std::numeric_limits<float>::quiet_NaN(), 0.0f },
                           { std::numeric_limits<float>::infinity(), 0.0f } };
    start();
    openMeters();
    const auto* inst = metersOf (0).front();
    for (const auto& c : cases)
    {
        onUnit ([&] (SimUnitState& s) { s.extension<SimIoMeters>().fix (0, c.level); return 0; });
        // Something else first, so that every case is seen to arrive.
        meters().updateMeterLevel (0, 0.1f);
        ASSERT_TRUE (tickUntil ([&] { return std::abs (inst->getLevel() - c.shown) < 1.0e-4f; })) << c.level;
    }

    // A reply with a non-zero status changes nothing: the unit's new level
    // shows only once its replies carry status 0 again.
    onUnit ([] (SimUnitState& s) { s.extension<SimIoMeters>().fix (0, 1.0f); return 0; });
    unit->setForcedCommandStatus (MetersPanel::levelCommand, 2);
    const auto asked = unit->countEnvelopeRequests (MetersPanel::levelCommand);
    ASSERT_TRUE (tickUntil ([&] { return unit->countEnvelopeRequests (MetersPanel::levelCommand) >= asked + 3; }));
    settleMeters();
    EXPECT_EQ (inst->getLevel(), 0.0f);
    unit->setForcedCommandStatus (MetersPanel::levelCommand, -1);
    ASSERT_TRUE (tickUntil ([&] { return inst->getLevel() == 1.0f; }));

    // A level for a meter of a section that is off changes nothing.
    meters().updateMeterLevel (8, 1.0f);
    for (const auto* m : metersOf (1))
        EXPECT_EQ (m->getLevel(), 0.0f);
}

TEST_F (ToolWindowsTest, MetersSectionToggleStoresAtOnceAndReopeningAppliesTheMask)
{
    start();
    openMeters();
    tick();
    settleMeters();
    ASSERT_GT (metersOf (0).front()->getLevel(), 0.0f);

    // ANALOG IN off by its toggle: its meters drop to 0 and the bit is stored.
    auto* toggle = meters().getSection (0).toggle.get();
    ASSERT_NE (toggle, nullptr);
    toggle->getButton()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! meters().getSection (0).enabled; }));
    EXPECT_EQ (settings()->metersEnabledSections, 0);
    for (const auto* m : metersOf (0))
        EXPECT_EQ (m->getLevel(), 0.0f);
    unit->clearLog();
    tick();
    tick();
    EXPECT_TRUE (levelRequests().empty());

    // USB OUT on; reopening applies the stored mask.
    meters().getSection (3).toggle->getButton()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return meters().getSection (3).enabled; }));
    EXPECT_EQ (settings()->metersEnabledSections, 8);
    target().performFromMenu (commandMeters);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! metersWindow().isVisible(); }));
    settings()->metersEnabledSections = 6;
    openMeters();
    EXPECT_FALSE (meters().getSection (0).enabled);
    EXPECT_TRUE (meters().getSection (1).enabled);
    EXPECT_TRUE (meters().getSection (2).enabled);
    EXPECT_FALSE (meters().getSection (3).enabled);
    EXPECT_TRUE (meters().getSection (1).toggle->getToggleState());
}

TEST_F (ToolWindowsTest, MetersLayoutWithTheShippedMetersAndTheirLook)
{
    start();
    settings()->metersEnabledSections = 1;
    openMeters();

    EXPECT_EQ (meters().getWidth(), 788);
    EXPECT_EQ (meters().getHeight(), 416);
    EXPECT_EQ (metersOf (1).front()->getX(), 424);
    EXPECT_EQ (metersOf (0).front()->getBounds(), juce::Rectangle<int> (24 + 16, 16 + 40, 20, 120)); // the lone INST meter
    EXPECT_EQ (metersOf (2).front()->getY(), 220 + 40);
    for (int k = 0; k < MetersPanel::numSections; ++k)
        EXPECT_EQ (meters().getSection (k).toggle->getWidth(), 44);

    tick();
    settleMeters();
    const auto on = testsupport::takeSnapshot (meters(), "meters-analog-in");
    EXPECT_TRUE (on.hasColourAt (4, 4, juce::Colour (0xff191919)));
    const auto inst = metersOf (0).front()->getBounds();
    EXPECT_TRUE (on.hasColourAt (inst.getCentreX(), inst.getY() + 2, juce::Colour (0xff004955)));  // unlit, input
    const auto out = metersOf (1).front()->getBounds();
    EXPECT_TRUE (on.hasColourAt (out.getCentreX(), out.getCentreY(), juce::Colour (0xff000000)));  // off: black
    EXPECT_GT (on.countPixels (out.expanded (1), juce::Colour (0xff555555), 30), 40);              // with its outline
    EXPECT_GT (on.countPixels (meters().getSection (0).titleBounds, juce::Colour (0xffb6b6aa), 40), 10);

    target().performFromMenu (commandMeters);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! metersWindow().isVisible(); }));
    settings()->metersEnabledSections = 15;
    openMeters();
    onUnit ([] (SimUnitState& s) { s.extension<SimIoMeters>().fix (8, 1.0f); return 0; });
    tick();
    settleMeters();
    const auto all = testsupport::takeSnapshot (meters(), "meters-all");
    EXPECT_TRUE (all.hasColourAt (out.getCentreX(), out.getCentreY(), juce::Colour (0xff00db00)));  // lit, output
    EXPECT_EQ (all.countPixels (out.expanded (1), juce::Colour (0xff555555), 30), 0);
}

TEST_F (ToolWindowsTest, MetersWindowClosesWhenTheUnitGoesAway)
{
    start();
    openMeters();
    metersWindow().setTopLeftPosition (200, 150);
    settings()->metersWindowState.clear();
    unit->unplug();
    ASSERT_TRUE (tickUntil ([&] { return ! metersWindow().isVisible(); }));
    EXPECT_TRUE (settings()->metersWindowState.isNotEmpty());
}
}
