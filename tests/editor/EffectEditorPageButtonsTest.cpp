// Page buttons that act on groups of parameters, on the application connected
// to the simulated unit: Set All of the scene controllers, tap learning of
// the Ten-Tap Delay (manual clock), the Scene MIDI test rows, the Preset PK
// scene switch modes, names written one character per parameter (a layout
// name, the unit's own name) and the speaker control's two coordinates.

#include "EditorActionFixture.h"
#include "EditorNamedPage.h"

#include "controls/OrvaneControl.h"
#include "grid/ControlUnitContent.h"
#include "model/EffectManager.h"
#include "model/K3EffectManager.h"
#include "model/EffectLayout.h"
#include "model/EffectPage.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/RectTextButton.h"

namespace apptest::effecteditorpagebuttonstest
{
namespace
{
constexpr uint16_t controllers = EffectId::control;

class EffectEditorPageButtonsTest : public EditorActionFixture
{
protected:
    // Ten-Tap Delay 1 in the preset and shown.
    uint16_t showTenTap()
    {
        makeUnit();
        const auto tenTap = firstIdOf (BlockType::tenTapDelay);
        EXPECT_TRUE (putInPreset (tenTap));
        connectIdle();
        EXPECT_TRUE (waitForRecord (tenTap));
        editor().selectBlock (tenTap, true);
        return tenTap;
    }

    // Taps once and returns the ten times it sent, once all have arrived.
    std::map<uint16_t, float> tap (uint16_t tenTap)
    {
        const auto mark = logMark();
        editor().tapTempoLearn (false);
        EXPECT_TRUE (waitForSets (mark, 10));
        return lastValuesSince (mark, tenTap);
    }

    static void expectTimes (const std::map<uint16_t, float>& times, const std::vector<float>& expected)
    {
        ASSERT_EQ (times.size(), 10u);
        for (size_t j = 0; j < expected.size(); ++j)
            EXPECT_NEAR (times.at ((uint16_t) (17 + j)), expected[j], 1.0e-4f) << "time " << j + 1;
    }
};
} // namespace

TEST_F (EffectEditorPageButtonsTest, SetAllSpreadsTheControllersValueOverItsEightScenesOnly)
{
    connectIdle();
    ASSERT_TRUE (waitForRecord (controllers));
    editor().selectBlock (controllers, true);

    // Controller 3's "All" readout of the "Scene Values" page: 25 (percent)
    // typed into it, the value the page keeps for itself (the unit has no
    // such parameter).
    bool shown = false;
    for (int tab = 0; tab < EffectEditorContent::numPageTabs && ! shown; ++tab)
        if (auto* t = editor().getPageTab (tab); t != nullptr && t->isVisible() && t->getText() == "Scene Values")
            shown = editor().showPage (tab);
    ASSERT_TRUE (shown);
    ASSERT_TRUE (enterInReadout (controlFor (65526), "25"));

    const auto mark = logMark();
    editor().setSceneControllerAll (65522);
    ASSERT_TRUE (waitForSets (mark, 8));
    runTicks (3);
    const auto sets = setsSince (mark);
    ASSERT_EQ (sets.size(), 8u);
    for (size_t k = 0; k < sets.size(); ++k)
    {
        EXPECT_EQ (sets[k].effectId, controllers);
        EXPECT_EQ (sets[k].paramId, (uint16_t) (88 + k));
        EXPECT_EQ (sets[k].command, 9u);
        EXPECT_FLOAT_EQ (sets[k].value, 0.25f);
    }

    // Without a value to spread nothing goes out.
    const auto none = logMark();
    editor().setSceneControllerAll (65520);
    editor().setSceneControllerAll (65519);
    runTicks (5);
    EXPECT_TRUE (setsSince (none).empty());
}

TEST_F (EffectEditorPageButtonsTest, TenTapsHalfASecondApartLearnNineTimesAndTheEleventhTheTenth)
{
    const auto tenTap = showTenTap();

    auto times = tap (tenTap);
    expectTimes (times, std::vector<float> (10, 0.0f));
    for (int i = 2; i <= 10; ++i)
    {
        clock.advance (500);
        times = tap (tenTap);
    }
    std::vector<float> expected (10, 0.5f);
    expected[9] = 0.0f;
    expectTimes (times, expected);

    clock.advance (500);
    times = tap (tenTap);
    expectTimes (times, std::vector<float> (10, 0.5f));
    EXPECT_EQ (editor().getTapCount(), 11);

    // A twelfth tap starts a new series: its first tap clears all ten.
    clock.advance (500);
    times = tap (tenTap);
    expectTimes (times, std::vector<float> (10, 0.0f));
    EXPECT_EQ (editor().getTapCount(), 1);
}

TEST_F (EffectEditorPageButtonsTest, ATapTwelveSecondsAfterTheFirstStartsOverAndTenSecondsIsTheLongestTime)
{
    const auto tenTap = showTenTap();

    tap (tenTap);
    clock.advance (1000);
    auto times = tap (tenTap);
    EXPECT_NEAR (times.at (17), 1.0f, 1.0e-4f);

    clock.advance (11000);
    times = tap (tenTap);
    expectTimes (times, std::vector<float> (10, 0.0f));
    EXPECT_EQ (editor().getTapCount(), 1);

    // Exactly ten seconds after the first tap still belongs to the series.
    clock.advance (10000);
    times = tap (tenTap);
    EXPECT_NEAR (times.at (17), 10.0f, 1.0e-4f);
    EXPECT_EQ (editor().getTapCount(), 2);

    // The reset button clears the times and the series.
    const auto mark = logMark();
    editor().tapTempoLearn (true);
    ASSERT_TRUE (waitForSets (mark, 10));
    expectTimes (lastValuesSince (mark, tenTap), std::vector<float> (10, 0.0f));
    EXPECT_EQ (editor().getTapCount(), 0);
}

TEST_F (EffectEditorPageButtonsTest, MidiTestRowsSendTheirRowNumberWithTheSendKind)
{
    makeUnit();
    const auto midi = (uint16_t) EffectId::midiBlock;
    ASSERT_TRUE (putInPreset (midi));
    connectIdle();
    ASSERT_TRUE (waitForRecord (midi));
    editor().selectBlock (midi, true);

    for (uint16_t row = 258; row <= 266; ++row)
    {
        auto button = makeButton (midi, row);
        const auto mark = logMark();
        editor().testMidiRow (*button);
        if (row == 266)
        {
            runTicks (5);
            EXPECT_TRUE (setsSince (mark).empty());
            continue;
        }
        ASSERT_TRUE (waitForSets (mark, 1));
        const auto sets = setsSince (mark);
        ASSERT_EQ (sets.size(), 1u);
        EXPECT_EQ (sets[0].effectId, midi);
        EXPECT_EQ (sets[0].paramId, 256);
        EXPECT_EQ (sets[0].command, 16u);
        EXPECT_FLOAT_EQ (sets[0].value, (float) (row - 258));
    }
}

TEST_F (EffectEditorPageButtonsTest, PresetPkButtonsSetAllFortyEightSceneSwitchModes)
{
    connectIdle();
    struct Case
    {
        uint16_t button;
        uint32_t command;
        float value;
    };
    for (const auto& c : { Case { 65520, 15, 0.0f }, Case { 65521, 9, 0.0f }, Case { 65522, 9, 1.0f } })
    {
        const auto mark = logMark();
        editor().setPresetPkSceneSwitchModes (c.button);
        ASSERT_TRUE (waitForSets (mark, 48));
        const auto sets = setsSince (mark);
        ASSERT_EQ (sets.size(), 48u);
        for (size_t i = 0; i < sets.size(); ++i)
        {
            EXPECT_EQ (sets[i].effectId, EffectId::presetPk);
            EXPECT_EQ (sets[i].paramId, (uint16_t) (1285 + i));
            EXPECT_EQ (sets[i].command, c.command);
            if (c.command == 9)
            {
                EXPECT_FLOAT_EQ (sets[i].value, c.value);
            }
        }
    }
}

TEST_F (EffectEditorPageButtonsTest, ANameFromAReadoutTakesOneParameterPerCharacterAndZeroesTheRest)
{
    connectIdle();
    auto readout = makeReadout (EffectId::footController, 1944, "  abc ");
    const auto mark = logMark();
    editor().writeNameParameters (*readout);
    ASSERT_TRUE (waitForSets (mark, 32));
    const auto sets = setsSince (mark);
    ASSERT_EQ (sets.size(), 32u);
    const float codes[] = { 97.0f, 98.0f, 99.0f };
    for (size_t i = 0; i < sets.size(); ++i)
    {
        EXPECT_EQ (sets[i].effectId, EffectId::footController);
        EXPECT_EQ (sets[i].paramId, (uint16_t) (1944 + i));
        EXPECT_EQ (sets[i].command, 9u);
        EXPECT_FLOAT_EQ (sets[i].value, i < 3 ? codes[i] : 0.0f) << i;
    }
}

TEST_F (EffectEditorPageButtonsTest, TheUnitsNameIsWrittenReadBackAndShownInTheStrip)
{
    connectIdle();
    auto readout = makeReadout (EffectId::global, 1334, "Stage Left");
    const auto mark = logMark();
    editor().writeDeviceName (*readout);

    ASSERT_TRUE (waitForSets (mark, 64));
    const auto sets = setsSince (mark);
    ASSERT_EQ (sets.size(), 64u);
    EXPECT_EQ (sets[0].command, 9u);
    EXPECT_FLOAT_EQ (sets[0].value, (float) 'S');
    EXPECT_EQ (sets[32].command, 0u);
    EXPECT_EQ (sets[32].paramId, 1334);
    EXPECT_EQ (sets[63].paramId, 1365);
    // The refresh request goes out after the last set.
    EXPECT_TRUE (pollUntil ([&] { return countFunctionSince (mark, 0x12) >= 1; }));

    ASSERT_TRUE (pollUntil ([&] {
        juce::String name;
        manager()->getDeviceName (name);
        return name == "Stage Left";
    }));
    EXPECT_EQ (onUnit ([] (SimUnitState& s) { return s.identity.deviceName; }), "Stage Left");
    auto* label = window().getContent()->getControlStrip()->getLabel ("labelConnectedDevice");
    ASSERT_NE (label, nullptr);
    EXPECT_TRUE (pollUntil ([&] { return label->getText().startsWith ("Stage Left: "); })) << label->getText();
}

TEST_F (EffectEditorPageButtonsTest, TheSpeakerControlSendsOneAddressPerParameterThroughItsOwnSlot)
{
    connectIdle();

    OrvaneControl both;
    both.setEffectId (EffectId::firstCab);
    both.setParamId (85);
    both.setCompanionParamId (89);
    both.setupMic (juce::Colours::white, 12, 7, { 0, 0, 100, 100 }, true);
    both.setBounds (0, 0, 120, 120);
    both.moveMic (0, 0.25f);
    both.moveMic (1, 0.75f);

    auto mark = logMark();
    editor().sendOrvaneValues (both, false);
    ASSERT_TRUE (waitForSets (mark, 2));
    auto sets = setsSince (mark);
    ASSERT_EQ (sets.size(), 2u);
    EXPECT_EQ (sets[0].paramId, 85);
    EXPECT_EQ (sets[0].command, 82u);
    EXPECT_NEAR (sets[0].value, both.getNormalisedPosition (0), 1.0e-4f);
    EXPECT_EQ (sets[1].paramId, 89);
    EXPECT_EQ (sets[1].command, 82u);
    EXPECT_NEAR (sets[1].value, both.getNormalisedPosition (1), 1.0e-4f);

    // Reset: kind 15 to both.
    mark = logMark();
    editor().sendOrvaneValues (both, true);
    ASSERT_TRUE (waitForSets (mark, 2));
    sets = setsSince (mark);
    ASSERT_EQ (sets.size(), 2u);
    EXPECT_EQ (sets[0].command, 15u);
    EXPECT_EQ (sets[1].command, 15u);

    // One parameter: one address.
    OrvaneControl single;
    single.setEffectId (EffectId::firstCab);
    single.setParamId (86);
    mark = logMark();
    editor().sendOrvaneValues (single, false);
    ASSERT_TRUE (waitForSets (mark, 1));
    runTicks (5);
    sets = setsSince (mark);
    ASSERT_EQ (sets.size(), 1u);
    EXPECT_EQ (sets[0].paramId, 86);
}
} // namespace apptest::effecteditorpagebuttonstest

namespace apptest::effecteditorpagebuttonstest
{
// The hand-written pages these buttons live on, built inside the parameter
// field: every control inside it, none overlapping another, and a snapshot
// of each to look at.
TEST_F (EffectEditorPageButtonsTest, TheActionPagesFitTheirFieldWithoutOverlaps)
{
    connectIdle();
    auto& page = editor();
    const auto inside = page.getParameterArea()->getLocalBounds();

    struct Shot { int type; const char* pageName; const char* name; };
    for (const auto& shot : { Shot { BlockType::controllers, "Scene Values", "editor-controllers-scene-values" },
                              Shot { BlockType::graphicEq, "Graphic EQ", "editor-geq" },
                              Shot { BlockType::tenTapDelay, "Main", "editor-tentap-main" },
                              Shot { BlockType::tenTapDelay, "Taps", "editor-tentap-taps" },
                              Shot { BlockType::eqMatch, "Match", "editor-sonalign-match" },
                              Shot { BlockType::eqMatch, "Export", "editor-sonalign-export" },
                              Shot { BlockType::irPlayer, "IR Player", "editor-irplayer" },
                              Shot { BlockType::namPlayer, "NAM", "editor-namplayer" },
                              Shot { BlockType::cab, "Cab", "editor-cab-cabs" } })
    {
        auto* shown = buildNamedPage (page, shot.type, shot.pageName);
        ASSERT_NE (shown, nullptr) << shot.name;
        ASSERT_FALSE (page.getControls().isEmpty()) << shot.name << " " << shown->parameterControls.size() << " "
                                                    << shown->pageControls.size() << " " << shown->layoutId;

        juce::Array<juce::Rectangle<int>> placed;
        for (auto* control : page.getControls())
            if (auto* component = dynamic_cast<juce::Component*> (control);
                component != nullptr && component->isVisible() && component->getParentComponent() == page.getParameterArea())
            {
                const auto bounds = component->getBounds();
                EXPECT_TRUE (inside.contains (bounds)) << shot.name << " " << control->getParamId() << " "
                                                       << bounds.toString();
                for (const auto& other : placed)
                    EXPECT_FALSE (other.intersects (bounds)) << shot.name << " " << control->getParamId() << " "
                                                             << bounds.toString() << " meets " << other.toString();
                placed.add (bounds);
            }
        testsupport::takeSnapshot (page, shot.name, testsupport::darkBackground);
    }
}
} // namespace apptest::effecteditorpagebuttonstest

namespace apptest::effecteditorpagebuttonstest
{
// With the unit's definitions read: a typed harmony picks the value name
// that reads as the number, or the nearer end of the list.
TEST_F (EffectEditorPageButtonsTest, ATypedHarmonyPicksTheValueNameOfThatNumber)
{
    makeUnit();
    const auto pitch = firstIdOf (BlockType::pitch);
    ASSERT_TRUE (putInPreset (pitch));
    connectIdle();
    ASSERT_TRUE (manager()->queueQueryAllParamDefinitions());
    waitIdle (240000);
    ASSERT_TRUE (waitForRecord (pitch));
    editor().selectBlock (pitch, true);

    // The names read -12 .. +12: "+7" is index 19.
    struct Case { const char* typed; float index; };
    for (const auto& c : { Case { "7", 19.0f }, Case { "+7", 19.0f }, Case { "-12", 0.0f }, Case { "30", 24.0f },
                           Case { "-30", 0.0f }, Case { "0", 12.0f }, Case { "2.9", 14.0f } })
    {
        auto readout = makeReadout (pitch, 4, c.typed);
        const auto mark = logMark();
        editor().setHarmonyFromNumber (*readout);
        ASSERT_TRUE (waitForSets (mark, 1)) << c.typed;
        const auto sets = setsSince (mark);
        ASSERT_EQ (sets.size(), 1u) << c.typed;
        EXPECT_EQ (sets[0].paramId, 4);
        EXPECT_EQ (sets[0].command, 9u);
        EXPECT_FLOAT_EQ (sets[0].value, c.index) << c.typed;
    }
}
} // namespace apptest::effecteditorpagebuttonstest

namespace apptest::effecteditorpagebuttonstest
{
// A drag of the speaker control's microphone on the Cab page: both of its
// parameters reach the unit as positions, the last of each where the
// marker ended, neither replacing the other on the way.
TEST_F (EffectEditorPageButtonsTest, DraggingTheMicrophoneSendsBothCoordinates)
{
    makeUnit();
    ASSERT_TRUE (putInPreset (EffectId::firstCab));
    connectIdle();
    ASSERT_TRUE (waitForRecord (EffectId::firstCab));
    juce::Desktop::setMousePosition ({ 1919, 1199 });
    showWithInput (EffectId::firstCab);

    auto& page = editor();
    int tab = -1;
    for (int i = 0; i < EffectEditorContent::numPageTabs; ++i)
        if (auto* pageTab = page.getPageTab (i); pageTab != nullptr && pageTab->isVisible()
                                                 && pageTab->getText() == "Orvane 1-2")
            tab = i;
    ASSERT_GE (tab, 0);
    ASSERT_TRUE (page.showPage (tab));
    testsupport::pumpPending();

    OrvaneControl* speaker = nullptr;
    for (auto* control : page.getControls())
        if (auto* candidate = dynamic_cast<OrvaneControl*> (control); candidate != nullptr && candidate->isShowing())
        {
            speaker = candidate;
            break;
        }
    ASSERT_NE (speaker, nullptr);
    ASSERT_NE (speaker->getMic(), nullptr);
    const auto horizontal = speaker->getParamId();
    const auto vertical = (uint16_t) speaker->getCompanionParamId();
    ASSERT_NE (horizontal, vertical);

    // In the control's coordinates: the press lands on the marker, which
    // then moves under the pointer.
    const auto from = speaker->getMic()->getBounds().toFloat().getCentre();
    const auto to = speaker->getTravelBounds().getRelativePoint (0.75f, 0.25f).toFloat();
    const auto mark = logMark();
    input->drag (*speaker, from, to, 6);
    testsupport::pumpPending();

    const auto x = speaker->getNormalisedPosition (0);
    const auto y = speaker->getNormalisedPosition (1);
    EXPECT_NEAR (x, 0.75f, 0.05f);
    std::map<uint16_t, float> last;
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        last = lastValuesSince (mark, EffectId::firstCab);
        return last.count (horizontal) != 0 && last.count (vertical) != 0 && std::abs (last[horizontal] - x) < 1.0e-4f
               && std::abs (last[vertical] - y) < 1.0e-4f;
    }, 20000)) << last[horizontal] << " " << last[vertical] << " of " << x << " " << y;
    for (const auto& set : setsSince (mark))
        if (set.paramId == horizontal || set.paramId == vertical)
        {
            EXPECT_EQ (set.command, 82u) << set.paramId;
        }
}
} // namespace apptest::effecteditorpagebuttonstest
