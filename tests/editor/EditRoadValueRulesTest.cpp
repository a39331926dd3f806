// The device layer's rules that run after a value reached a control of the
// block editor, on pages built from the layout documents with values the
// unit reports.

#include "EditRoadFixture.h"

#include "controls/K3MeterCtrl.h"
#include "device/engine/DeviceStateRecords.h"
#include "model/EffectPage.h"
#include "model/K3EffectManager.h"
#include "sim/SimBlockCatalogue.h"
#include "sim/SimModifiers.h"
#include "support/Snapshot.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLMeter.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLPaintedDropDown.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/QVLSliderComponent.h"

#include <array>

namespace apptest::editroadvaluerulestest
{
namespace
{
constexpr uint16_t cab1 = 62;

class EditRoadValueRulesTest : public EditRoadFixture
{
protected:
    // Sets the value at the unit's front panel: the block's change counter
    // moves, the page reads the block again, and the unit's reply brings
    // the value to the page's controls (its hidden carriers included) and
    // their rules.
    void unitSets (uint16_t fxId, uint16_t paramId, float plain)
    {
        setOnUnit (fxId, paramId, plain);
        ASSERT_TRUE (waitForUnitValueRead (fxId, paramId)) << paramId << " " << plain << ": " << cacheAndUnit (fxId, paramId);
    }

    juce::Component* componentFor (uint16_t paramId) { return dynamic_cast<juce::Component*> (controlFor (paramId)); }

    // Cab 1 in the unit's preset and on the page, then its slots' mute
    // states (parameters 24 .. 27) set at the unit in the order given.
    void showCabWithSlotStates (std::initializer_list<std::pair<uint16_t, float>> states)
    {
        makeUnit();
        ASSERT_TRUE (putInPreset (cab1));
        connectAndShow (cab1);
        for (const auto& [paramId, plain] : states)
            unitSets (cab1, paramId, plain);
    }
};
} // namespace

TEST_F (EditRoadValueRulesTest, CabSlotsDimWhenMutedOrNotSoloed)
{
    // Slot 2 (parameter 25) muted: its mute button on, its controls dimmed.
    showCabWithSlotStates ({ { 24, 0.0f }, { 26, 0.0f }, { 27, 0.0f }, { 25, 1.0f } });
    int dimmed = 0;
    for (auto id : { 9, 13, 21, 49, 17, 1, 5, 0xFF05, 63, 67, 75, 79, 71, 86, 90, 94, 98, 102 })
        if (auto* c = componentFor ((uint16_t) id))
        {
            EXPECT_NEAR (c->getAlpha(), 0.5f, 0.01f) << id;
            ++dimmed;
        }
    EXPECT_GT (dimmed, 0);
    if (auto* mute = dynamic_cast<QVLPaintedButton*> (controlFor (0xFF0D)))
    {
        EXPECT_TRUE (mute->getToggleState());
    }

    // Slot 1 soloed: a value 0 for slot 3 dims it; slot 1's own value keeps
    // it at full strength.
    unitSets (cab1, 24, 2.0f);
    unitSets (cab1, 26, 0.0f);
    for (auto id : { 10, 14, 2 })
    {
        if (auto* c = componentFor ((uint16_t) id))
        {
            EXPECT_NEAR (c->getAlpha(), 0.5f, 0.01f) << id;
        }
    }
    for (auto id : { 8, 12, 0 })
    {
        if (auto* c = componentFor ((uint16_t) id))
        {
            EXPECT_NEAR (c->getAlpha(), 1.0f, 0.01f) << id;
        }
    }
}

TEST_F (EditRoadValueRulesTest, ASoloArrivingLastDimsTheSlotsWhoseValuesCameBefore)
{
    // The unit answers the four states in slot order: slots 1 and 2 are
    // applied before slot 3's solo arrives, and still must dim.
    showCabWithSlotStates ({ { 24, 0.0f }, { 25, 0.0f }, { 27, 0.0f }, { 26, 2.0f } });
    const auto alphaOf = [this] (std::initializer_list<int> ids)
    {
        std::vector<float> alphas;
        for (auto id : ids)
            if (auto* c = componentFor ((uint16_t) id))
                alphas.push_back (c->getAlpha());
        return alphas;
    };
    // Slot n's level (8 + n), drive (12 + n) and bank (n).
    const std::initializer_list<int> slot1 { 8, 12, 0 }, slot2 { 9, 13, 1 }, slot3 { 10, 14, 2 }, slot4 { 11, 15, 3 };
    ASSERT_FALSE (alphaOf (slot1).empty());
    for (auto slot : { slot1, slot2, slot4 })
        for (auto a : alphaOf (slot))
            EXPECT_NEAR (a, 0.5f, 0.01f);
    for (auto a : alphaOf (slot3))
        EXPECT_NEAR (a, 1.0f, 0.01f);

    // The solo lifted: every slot back at full strength.
    unitSets (cab1, 26, 0.0f);
    for (auto slot : { slot1, slot2, slot3, slot4 })
        for (auto a : alphaOf (slot))
            EXPECT_NEAR (a, 1.0f, 0.01f);
}

TEST_F (EditRoadValueRulesTest, CabModeNamesTheSlotLabels)
{
    makeUnit();
    ASSERT_TRUE (putInPreset (cab1));
    connectAndShow (cab1);
    const char* const split[] = { "CAB 1L", "CAB 2R", "CAB 3L", "CAB 4R" };
    const char* const plain[] = { "CAB 1", "CAB 2", "CAB 3", "CAB 4" };
    // The mode (parameter 42) turned at the unit both ways.
    int labels = 0;
    for (int mode : { 1, 0 })
    {
        unitSets (cab1, 42, (float) mode);
        for (int n = 0; n < 4; ++n)
        {
            if (auto* label = dynamic_cast<QVLLabelComponent*> (controlFor ((uint16_t) (0xFF08 + n))))
            {
                EXPECT_EQ (label->getText(), mode == 0 ? split[n] : plain[n]) << mode;
                ++labels;
            }
        }
    }
    EXPECT_GT (labels, 0);
}

TEST_F (EditRoadValueRulesTest, AmpPresenceKnobIsNamedByParameter24OnFirmware15)
{
    SimIdentity identity;
    identity.firmwareMajor = 15;
    connectIdle (identity);
    ASSERT_TRUE (showThroughGrid (amp1));
    // A page other than the first.
    bool shown = false;
    for (int tab = 1; tab < EffectEditorContent::numPageTabs && ! shown; ++tab)
        shown = editor().showPage (tab) && editor().getPage() != nullptr && editor().getPage()->pageNumber != 0;
    ASSERT_TRUE (shown);
    auto knob = std::make_unique<QVLRotaryKnob>();
    knob->setEffectId (amp1);
    knob->setParamId (20);

    for (auto [value24, name] : { std::pair<float, const char*> { 0.0f, "High Cut" }, { 1.0f, "Presence" } })
    {
        unitSets (amp1, 24, value24);
        editor().applyParamValue (knob.get(), fromUnit (amp1, 20));
        EXPECT_EQ (knob->getParamName(), name) << value24;
    }
}

TEST_F (EditRoadValueRulesTest, AmpMeterSkipsValuesWithoutALevel)
{
    connectAndShow (amp1);
    MeterCtrlProperties record;
    auto meter = createK3MeterCtrl (record);
    ASSERT_NE (meter, nullptr);
    meter->setEffectId (amp1);
    meter->setParamId (120);
    ASSERT_NE (meter->getMeter(), nullptr);

    // A level of 1 / sqrt (value).
    ParamValue v;
    v.effectId = amp1;
    v.paramId = 120;
    v.value = 4.0f;
    editor().applyParamValue (meter.get(), v);
    EXPECT_FLOAT_EQ (meter->getMeter()->getLevel(), 0.5f);

    // No such level for 0 and below: the meter keeps the plain value the
    // page gives every meter, never an infinite or undefined one.
    for (float bad : { 0.0f, -0.5f })
    {
        v.value = bad;
        editor().applyParamValue (meter.get(), v);
        EXPECT_TRUE (std::isfinite (meter->getMeter()->getLevel())) << bad;
        EXPECT_LE (meter->getMeter()->getLevel(), 0.0f) << bad;
    }
}

TEST_F (EditRoadValueRulesTest, PitchFormantShiftShowsNotApplicableWhileFormantIsOff)
{
    const auto pitch = firstIdOf (BlockType::pitch);
    makeUnit();
    ASSERT_TRUE (putInPreset (pitch));
    setOnUnit (pitch, 114, 0.0f);
    connectIdle();
    editor().selectBlock (pitch, true);
    waitIdle();
    for (int tab = 0; tab < EffectEditorContent::numPageTabs && controlFor (115) == nullptr; ++tab)
        editor().showPage (tab);
    auto* shift = dynamic_cast<QVLRotaryKnob*> (controlFor (115));
    ASSERT_NE (shift, nullptr);

    // The page's own reads bring formant 0: the shift is not applicable.
    ASSERT_TRUE (pollEditor ([&] { return ! shift->isEnabled() && shift->getValueText() == "N/A"; }));
    EXPECT_TRUE (shift->getUnitText().isEmpty());

    // Formant turned up on the page: the unit's answer enables the shift.
    auto* formant = dynamic_cast<QVLRotaryKnob*> (controlFor (114));
    ASSERT_NE (formant, nullptr);
    formant->setValueProportion (1.0f);
    formant->notifyChange (4, false, 0);
    ASSERT_TRUE (pumpEditor ([&] { return shift->isEnabled(); }));
    EXPECT_NE (unitPlain (pitch, 114), 0.0f);
}

TEST_F (EditRoadValueRulesTest, SceneChangeRebindsSceneControlsAndRefreshesTheBlockOnceAfterTheReplies)
{
    const auto midi = firstIdOf (BlockType::sceneMidi);
    makeUnit();
    ASSERT_TRUE (putInPreset (midi));
    connectIdle();
    ASSERT_TRUE (showThroughGrid (midi));

    // A control of the scene's messages: its base parameter 10 is scene 1's.
    auto readout = makeReadout (midi, 10, {});
    readout->setDynamicParamId (10);

    ASSERT_TRUE (unit->changeScene (3));
    ASSERT_TRUE (pollUntil ([&] {
        PresetState state;
        return manager()->getCurrentPresetState (state) && (state.bytes[PresetState::sceneOffset] & 7) == 3
               && editor().getEffectId() == midi;
    }));

    const auto mark = logMark();
    editor().applyParamValue (readout.get(), fromUnit (midi, 10));
    EXPECT_EQ (readout->getParamId(), 10 + 8 * 3);
    EXPECT_EQ (editor().getPendingRefreshIds(), juce::Array<int16_t> { (int16_t) midi });

    // The refresh goes out with the next replies, and the list is emptied.
    editor().processReplies();
    EXPECT_TRUE (editor().getPendingRefreshIds().isEmpty());
    auto refreshes = [&] {
        int n = 0;
        for (const auto& e : envelopesSince (mark, 86))
            n += e.firstArg == midi && (e.secondArg == 16301 || e.secondArg == 10001) ? 1 : 0;
        return n;
    };
    ASSERT_TRUE (pumpEditor ([&] { return refreshes() >= 1; }));

    // A value of the parameter the control now shows moves nothing.
    editor().applyParamValue (readout.get(), fromUnit (midi, 34));
    EXPECT_EQ (readout->getParamId(), 34);
    EXPECT_TRUE (editor().getPendingRefreshIds().isEmpty());
}

TEST_F (EditRoadValueRulesTest, ScaleChoiceRebindsTheTwelveNotesOnceAndTheyAreReadAgain)
{
    const uint16_t global = EffectId::global;
    makeUnit();
    setOnUnit (global, 96, 3.0f);
    connectIdle();
    editor().selectBlock (global, true);
    waitIdle();
    for (int tab = 0; tab < EffectEditorContent::numPageTabs; ++tab)
        if (auto* label = editor().getPageTab (tab); label != nullptr && label->isVisible() && label->getText() == "Scales")
            editor().showPage (tab);
    auto* choice = controlFor (96);
    ASSERT_NE (choice, nullptr);
    auto boundFrom = [&] (int first) {
        const auto notes = editor().getShownScaleValues();
        for (int k = 0; k < notes.size(); ++k)
            if (notes[k]->getParamId() != first + k)
                return false;
        return notes.size() == 12;
    };
    auto readFromUnit = [&] (uint16_t paramId) {
        for (int command : { 26, 27 })
            for (const auto& e : received (command))
                if (e.firstArg == global && e.secondArg == paramId)
                    return true;
        return false;
    };

    // The unit's scale 3: the notes show 938..949, read from the unit.
    ASSERT_TRUE (pollEditor ([&] { return boundFrom (938); }));
    ASSERT_TRUE (pollEditor ([&] { return readFromUnit (938) && readFromUnit (949); }));

    // The same choice again rebinds nothing.
    auto notes = editor().getShownScaleValues();
    notes[0]->setParamId (1285);
    editor().applyParamValue (choice, fromUnit (global, 96));
    EXPECT_EQ (notes[0]->getParamId(), 1285);
    notes[0]->setParamId (938);

    // Choosing the first scale on the page: the unit's answer rebinds the
    // notes to 902..913, which are read again.
    unit->clearLog();
    auto* dropDown = dynamic_cast<QVLPaintedDropDown*> (choice);
    ASSERT_NE (dropDown, nullptr);
    dropDown->setSelectedItemIndex (0, true);
    ASSERT_TRUE (pollEditor ([&] { return boundFrom (902); }));
    ASSERT_TRUE (pollEditor ([&] { return readFromUnit (902) && readFromUnit (913); }));

    // A choice past the last scale would reach other parameters: nothing
    // is rebound.
    auto beyond = fromUnit (global, 96);
    beyond.valueIndex = 32;
    editor().applyParamValue (choice, beyond);
    EXPECT_TRUE (boundFrom (902));
}

TEST_F (EditRoadValueRulesTest, ModifierLabelsOfTheControllersPageNameSourceAndTarget)
{
    makeUnit();
    // A modifier with its source LFO 1A attached to the amp's parameter 1.
    const int modifier = onUnit ([] (SimUnitState& s) {
        auto& modifiers = s.extension<SimModifiers>();
        const int id = modifiers.attach (58, 1);
        const auto* type = SimBlockCatalogue::get().findType (BlockType::modifier);
        if (id != 0 && type != nullptr)
            modifiers.slotOf (id)->values[0] = type->params[0].wordFromPlain (1.0f);
        return id;
    });
    ASSERT_NE (modifier, 0);
    const int freeModifier = modifier == EffectId::firstModifier ? modifier + 1 : EffectId::firstModifier;
    connectAndShow (EffectId::control);

    // The page that lists the modifiers, one label each.
    bool shown = false;
    for (int tab = 0; tab < EffectEditorContent::numPageTabs && ! shown; ++tab)
        if (auto* t = editor().getPageTab (tab); t != nullptr && t->isVisible() && t->getText() == "Modifiers")
            shown = editor().showPage (tab);
    ASSERT_TRUE (shown);
    auto labelOf = [&] (int id) -> QVLLabelComponent* {
        for (auto* control : editor().getControls())
            if (control->getEffectId() == (uint16_t) id && control->getParamId() == 0)
                return dynamic_cast<QVLLabelComponent*> (control);
        return nullptr;
    };
    auto* label = labelOf (modifier);
    ASSERT_NE (label, nullptr);
    ASSERT_NE (labelOf (freeModifier), nullptr);

    // A source that is set: its target is asked for, and the label names
    // the modifier, its source and, once they arrived, the target block and
    // parameter, fitted to its text.
    juce::String instance;
    getEffectInstanceName (58, instance);
    ASSERT_TRUE (instance.isNotEmpty());
    ASSERT_TRUE (pollEditor ([&] {
        return label->getText().startsWith (juce::String::formatted ("%02d : LFO 1A", modifier - 2))
               && label->getText().contains (" : " + instance + " (");
    })) << label->getText();
    EXPECT_NEAR (label->getWidth(), label->getFont().getStringWidthFloat (label->getText()), 12.0f);
    auto targetReads = [&] (int id) {
        int n = 0;
        for (const auto& e : received (27))
            n += e.firstArg == (uint32_t) id && (e.secondArg == 8 || e.secondArg == 9) ? 1 : 0;
        return n;
    };
    EXPECT_GE (targetReads (modifier), 2);

    // A free modifier asks for nothing beyond its source.
    EXPECT_EQ (targetReads (freeModifier), 0);
}
}

namespace apptest::editroadvaluerulestest
{
// A list the page shows sorted by name still shows the unit's value: the
// item whose id is the value's index in the unit's list, not the item at
// that position.
TEST_F (EditRoadValueRulesTest, ListDropDownsShowTheUnitsValueWhereverTheyListIt)
{
    makeUnit();
    setOnUnit (amp1, 0, 2.0f); // the unit's third amp type
    connectAndShow (amp1);
    auto* type = dynamic_cast<QVLPaintedDropDown*> (controlFor (0));
    ASSERT_NE (type, nullptr);
    const auto unitText = onUnit ([] (SimUnitState& s) {
        SimParamReading reading;
        s.readParameter (amp1, 0, reading);
        return reading.text;
    });
    ASSERT_TRUE (unitText.isNotEmpty());
    EXPECT_TRUE (pollEditor ([&] { return type->getSelectedItemValue() == 2; })) << type->getSelectedItemValue();
    auto* shown = type->getItem (type->getSelectedIndex());
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->name, unitText);
}
}

namespace apptest::editroadvaluerulestest
{
// The Output block's scene levels: the fader of the scene the unit plays is
// drawn in the highlight colour, the others in grey, and the highlight moves
// when the scene changes on the unit or in the program.
TEST_F (EditRoadValueRulesTest, OutputSceneLevelOfTheCurrentSceneIsHighlighted)
{
    const auto output = firstIdOf (BlockType::firstOutput);
    constexpr uint16_t firstSceneLevel = 18;
    const juce::Colour highlight { 0xFF00CCFFu }, grey { 0xFF888888u };
    makeUnit();
    ASSERT_TRUE (putInPreset (output));
    // Every scene level part way up, so each fader shows its bar.
    for (int scene = 0; scene < 8; ++scene)
        setOnUnit (output, firstSceneLevel + scene, 2.0f + (float) scene);
    ASSERT_TRUE (unit->changeScene (1));
    connectIdle();
    ASSERT_TRUE (showThroughGrid (output));
    bool shown = false;
    for (int tab = 0; tab < EffectEditorContent::numPageTabs && ! shown; ++tab)
        if (auto* label = editor().getPageTab (tab); label != nullptr && label->isVisible() && label->getText() == "Scene Levels")
            shown = editor().showPage (tab);
    ASSERT_TRUE (shown);

    std::array<QVLSliderComponent*, 8> faders {};
    for (int scene = 0; scene < 8; ++scene)
    {
        faders[(size_t) scene] = dynamic_cast<QVLSliderComponent*> (controlFor ((uint16_t) (firstSceneLevel + scene)));
        ASSERT_NE (faders[(size_t) scene], nullptr) << scene;
    }
    auto highlighted = [&] (int current) {
        for (int scene = 0; scene < 8; ++scene)
            if (faders[(size_t) scene]->getIndicatorColour() != (scene == current ? highlight : grey))
                return false;
        return true;
    };

    // The unit plays scene 2: its fader is highlighted once the page's
    // reads are in.
    ASSERT_TRUE (pollEditor ([&] { return highlighted (1) && faders[7]->getThumbPosition() > 0.1f; }));
    {
        auto shot = testsupport::takeSnapshot (editor(), "editor-output-scene-levels", testsupport::darkBackground);
        for (int scene : { 1, 3 })
        {
            auto* fader = faders[(size_t) scene];
            const auto bar = fader->getIndicatorArea (fader->getThumbPosition());
            ASSERT_FALSE (bar.isEmpty()) << scene;
            const auto at = editor().getLocalPoint (fader, bar.getCentre()).roundToInt();
            EXPECT_TRUE (shot.hasColourAt (at.x, at.y, scene == 1 ? highlight : grey, 24)) << scene;
        }
    }

    // A scene change on the unit's front panel moves the highlight.
    ASSERT_TRUE (unit->changeScene (4));
    ASSERT_TRUE (pollEditor ([&] { return highlighted (4); }));

    // And so does one made in the program.
    target().performFromMenu (1109 + 6);
    ASSERT_TRUE (pollEditor ([&] { return highlighted (6); }));
    EXPECT_EQ (onUnit ([] (SimUnitState& s) { return s.getCurrentScene(); }), 6);
}
}

namespace apptest::editroadvaluerulestest
{
// Input 1's impedance at its first value may come without a text: the page
// asks the unit for that value again.
TEST_F (EditRoadValueRulesTest, InputImpedanceWithoutTextIsAskedAgain)
{
    const auto input1 = firstIdOf (BlockType::firstInput);
    constexpr uint16_t impedance = 4;
    makeUnit();
    setOnUnit (input1, impedance, 0.0f);
    connectIdle();
    ASSERT_TRUE (showThroughGrid (input1));
    auto* control = controlFor (impedance);
    ASSERT_NE (control, nullptr);
    waitIdle();

    auto asks = [&] (size_t mark) {
        int n = 0;
        for (const auto& e : envelopesSince (mark, 26))
            n += e.firstArg == input1 && e.secondArg == impedance ? 1 : 0;
        return n;
    };
    // The page's own first reads are done: three ticks pass without one.
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        const auto mark = logMark();
        runTicks (3);
        return asks (mark) == 0;
    }, 20000));

    // With its text the value is shown.
    auto v = fromUnit (input1, impedance);
    ASSERT_EQ (v.valueIndex, 0);
    ASSERT_TRUE (v.displayText.isNotEmpty());
    control->setValueText ({});
    editor().applyParamValue (control, v);
    EXPECT_EQ (control->getValueText(), v.displayText);

    // Without one it is asked again at once, and the unit's answer shows
    // its text.
    control->setValueText ({});
    const auto mark = logMark();
    v.displayText.clear();
    editor().applyParamValue (control, v);
    ASSERT_TRUE (pumpEditor ([&] { return asks (mark) >= 1; }, 3000));
    const auto text = fromUnit (input1, impedance).displayText;
    ASSERT_TRUE (pumpEditor ([&] { return control->getValueText() == text; })) << control->getValueText();
}
}

namespace apptest::editroadvaluerulestest
{
// A value typed into a fader's field and entered is heard by the page as one
// typed into a knob's is: once the unit steps to another scene, the page
// takes that scene as its place, and the next value typed there reaches the
// unit (it is not refused as typed for the scene before).
TEST_F (EditRoadValueRulesTest, AfterAFaderValueIsTypedTheNextTypedValueReachesTheUnitInAnotherScene)
{
    const auto output = firstIdOf (BlockType::firstOutput);
    constexpr uint16_t firstSceneLevel = 18;
    makeUnit();
    ASSERT_TRUE (putInPreset (output));
    startConnectedWithInput();
    show (output);
    bool shown = false;
    for (int tab = 0; tab < EffectEditorContent::numPageTabs && ! shown; ++tab)
        if (auto* label = editor().getPageTab (tab); label != nullptr && label->isVisible() && label->getText() == "Scene Levels")
            shown = editor().showPage (tab);
    ASSERT_TRUE (shown);
    ASSERT_TRUE (pollEditor ([&] { return controlFor (firstSceneLevel + 2) != nullptr; }));
    waitIdle();

    const auto typeIntoFader = [&] (uint16_t paramId, const juce::String& text) {
        auto* fader = dynamic_cast<QVLSliderComponent*> (controlFor (paramId));
        ASSERT_TRUE (fader != nullptr && fader->getReadout() != nullptr) << paramId;
        const auto before = setsOf (output, paramId).size();
        fader->getReadout()->showEditor();
        ASSERT_TRUE (fader->isValueEditorOpen()) << paramId;
        if (auto* field = fader->getReadout()->getEditor())
            field->selectAll();
        input->typeText (text);
        input->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (waitForSets (output, paramId, before + 1)) << paramId << ": " << promptTexts().joinIntoString (" | ");
    };

    typeIntoFader (firstSceneLevel, "2");
    ASSERT_FALSE (HasFatalFailure());
    // The unit steps to scene 2, as a click on the strip's scene makes it.
    target().performFromMenu (1109 + 1);
    ASSERT_TRUE (pollEditor ([&] {
        int scene = -1;
        return manager()->getCurrentScene (scene) && scene == 1;
    }));
    runTicks (3);
    waitIdle();
    typeIntoFader (firstSceneLevel + 2, "3");
    ASSERT_FALSE (HasFatalFailure());
    EXPECT_FALSE (promptShownContaining ("nothing was changed")) << promptTexts().joinIntoString (" | ");
}
}
