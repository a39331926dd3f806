#include "ControlFactoryFixture.h"

#include "base/GlobalConfiguration.h"
#include "controls/AttributedLabel.h"
#include "controls/CabNameLabel.h"
#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3GraphCtrl.h"
#include "controls/K3MeterCtrl.h"
#include "controls/K3PaintedButton.h"
#include "controls/K3ReadoutCtrl.h"
#include "controls/K3RotaryKnob.h"
#include "controls/K3SliderComponent.h"
#include "controls/K3ToggleCtrl.h"
#include "controls/OrvaneControl.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "skin/K3ImageDepot.h"
#include "base/XmlText.h"
#include "base/SkinValueParsers.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLGraphDisplay.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLSliderBar.h"
#include "widgets/SlcItem.h"
#include "widgets/TarqonReadout.h"

#include <functional>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace controlfactorytest
{
using namespace controltest;

namespace
{
const juce::uint16 delayId = (juce::uint16) getFirstEffectIdOfType (BlockType::delay);
const juce::uint16 reverbId = (juce::uint16) getFirstEffectIdOfType (BlockType::reverb);
const juce::uint16 driveId = (juce::uint16) getFirstEffectIdOfType (BlockType::drive);
const juce::uint16 compressorId = (juce::uint16) getFirstEffectIdOfType (BlockType::compressor);
const juce::uint16 cabId = (juce::uint16) getFirstEffectIdOfType (BlockType::cab);

// The kind ids of each family of the factory's table.
bool inRange (int kind, int first, int last) { return kind >= first && kind <= last; }
bool isKnobKind (int k) { return inRange (k, 2, 10); }
bool isFaderKind (int k) { return inRange (k, 11, 13) || k == 15; }
bool isLabelKind (int k) { return k == 14 || inRange (k, 72, 78) || k == 114; }
bool isToggleKind (int k) { return inRange (k, 17, 27); }
bool isPaintedKind (int k) { return inRange (k, 28, 30); }
bool isK3PaintedKind (int k) { return inRange (k, 31, 34); }
bool isDropDownKind (int k) { return inRange (k, 35, 64); }
bool isMeterKind (int k) { return inRange (k, 65, 71); }
bool isGraphKind (int k) { return inRange (k, 80, 102); }
bool isReadoutKind (int k) { return k == 103 || k == 104 || inRange (k, 108, 110) || k == 112; }
bool isTarqonReadoutKind (int k) { return k == 106 || k == 107 || k == 111; }

juce::String nameOfKind (int kind)
{
    for (const auto* row = editorControlKindTable; row->id != -1; ++row)
        if (row->id == kind)
            return row->name;
    return {};
}

// The fixture's size of a kind: every kind its own, so that a control made
// from another kind's record shows.
int widthOf (int kind) { return 100 + kind; }
int heightOf (int kind) { return 20 + kind; }

// One widget of the small fixture skin for the kind, in the form its
// family's reader reads.
juce::String fixtureWidget (int kind)
{
    const auto name = nameOfKind (kind);
    const auto w = juce::String (widthOf (kind)), h = juce::String (heightOf (kind));
    const auto bounds = "bounds=\"0,0," + w + "," + h + "\"";
    const auto open = "<Widget name=\"" + name + "\" ";
    const juce::String label = "<Widget name=\"label\" bounds=\"0,0," + w + ",16\" font=\"_fdn_demi.stf\" fontSize=\"13\" fontColor=\"FFE4E4E4\"/>";

    if (isKnobKind (kind))
        return open + bounds + " knobBase=\"knobs/knob_base.svg\" knobBaseRect=\"0,0,40,40\" knobTop=\"knobs/knob_top.svg\""
               " knobTopRect=\"0,0,30,30\" arcBounds=\"0,0,46,46\" arcWidth=\"2\" knobCenter=\"40,50\""
               " labelTextRect=\"0,0," + w + ",16\" labelFont=\"_fdn_demi.stf\" labelFontSize=\"13\" fieldRect=\"0,80,60,16\""
               " globalmix_up=\"knobs/globalmix_up.svg\" globalmix_down=\"knobs/globalmix_down.svg\" globalmix_placement=\"70,80,16,16\"/>";
    if (isFaderKind (kind))
        return open + bounds + " imageSlot=\"sliders/slot_v.svg\" slotRect=\"20,20,12,80\" imageFader=\"sliders/fader_v.svg\""
               " faderRect=\"6,40,40,22\" faderTravelMin=\"20\" faderTravelMax=\"80\" vertical=\"1\" labelTextRect=\"0,0,60,16\""
               " fieldRect=\"0,100,60,16\"/>";
    if (isLabelKind (kind))
        return open + bounds + " text=\"\" font=\"_fdn_demi.stf\" fontSize=\"14\" fontColor=\"FFE4E4E4\"/>";
    if (kind == EditorControlKind::sliderExpert)
        return open + bounds + ">" + label + "<Widget name=\"slider\" bounds=\"60,0,60,20\"/></Widget>";
    if (isToggleKind (kind))
        return open + bounds + "><Widget name=\"svgButton\" bounds=\"10,20,52,28\" imageNormal=\"toggles/toggle_off.svg\""
               " imageNormalOn=\"toggles/toggle_on.svg\"/>" + label + "</Widget>";
    if (isPaintedKind (kind))
        return open + bounds + " labelText=\"Go\" toggleMode=\"0\"/>";
    if (isK3PaintedKind (kind))
        return open + "><Widget name=\"btn\" " + bounds + " labelText=\"" + name + "\" toggleMode=\"1\"/></Widget>";
    if (isDropDownKind (kind))
        return open + bounds + ">" + label + "<Widget name=\"labelValue\" bounds=\"4,18,80,20\" font=\"_fdn_demi.stf\" fontSize=\"13\"/>"
               "<Widget name=\"field\" bounds=\"0,18,90,22\" radius=\"4\" fillColor=\"FF34363C\"/></Widget>";
    if (isMeterKind (kind))
        return open + bounds + ">" + label + "<Widget name=\"meter\" bounds=\"10,20,20,80\" mode=\"vertical\" type=\"gain\""
               " fillColorOn=\"FF4FA3FF\" fillColorOff=\"FF2A2B30\"/></Widget>";
    if (isGraphKind (kind))
        return open + bounds + "><GraphProperties graphBounds=\"2,2,80,40\" graphLineColor=\"FF4FA3FF\"/></Widget>";
    if (isReadoutKind (kind) || kind == EditorControlKind::readoutCabNumber)
        return open + bounds + ">" + label + "<Widget name=\"readout\" bounds=\"0,18,90,24\" textRect=\"2,0,86,24\" editable=\"1\"/></Widget>";
    if (isTarqonReadoutKind (kind))
        return open + bounds + " textRect=\"2,0,60,20\" editable=\"1\"/>";
    if (kind == 113)
        return open + bounds + "><Widget name=\"imageSpeaker\" image=\"cabinet/speaker_side.svg\" imagePlacement=\"0,0,80,60\"/>"
               "<Widget name=\"mic\" travel_bounds=\"60,10,40,60\" color=\"FF4FA3FF\" diameter_ring=\"10\" diameter_center=\"4\"/></Widget>";
    if (kind == EditorControlKind::labelAttributed)
        return open + "font=\"Fonts/Roboto-Regular.ttf\" fontSize=\"14\" fontColor=\"FFE4E4E4\"/>";
    if (kind == 79 || kind == EditorControlKind::textNamNote)
        return open + bounds + " font=\"Fonts/Roboto-Regular.ttf\" fontSize=\"13\"/>";
    return {};
}

// One widget per record name of the factory's table.
const SkinManager& kindFixtureSkin()
{
    static std::unique_ptr<SkinManager> skin = [] {
        juce::String widgets;
        for (int kind = 2; kind <= EditorControlKind::count; ++kind)
            if (kind != EditorControlKind::btnKillDry)
                widgets << fixtureWidget (kind) << "\n";
        widgets << "<Widget name=\"labelPage\" bounds=\"6,40,100,30\" font=\"_fdn_demi.stf\" fontSize=\"14\"/>\n";
        return loadSkinText (skinWith (widgets));
    }();
    return *skin;
}

class ControlFactoryTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        factory = std::make_unique<ScriptedControlFactory> (&kindFixtureSkin(), &effects, &settings, nullptr, &depot);
        factory->readGenericControls (&kindFixtureSkin());
    }

    // A definition of the parameter: type word with the display kind in bits
    // 4 to 7, range, scale and flags.
    void define (juce::uint16 effectId, juce::uint16 paramId, int displayKind, float minimum, float maximum,
                 float scale, uint16_t flags)
    {
        EffectManager::ParsedDefinition definition;
        definition.effectId = effectId;
        definition.paramId = paramId;
        definition.typeWord = displayKind << 4;
        definition.minimum = minimum;
        definition.maximum = maximum;
        definition.displayScale = scale;
        ASSERT_TRUE (effects.setDefinitionValues (definition, flags));
    }

    K3EffectManager effects;
    K3GlobalConfiguration settings;
    K3ImageDepot depot;
    std::unique_ptr<ScriptedControlFactory> factory;
};

//==============================================================================
// The table of the 116 kinds.

struct KindExpectation
{
    std::function<bool (juce::Component*)> isExpectedClass;
    const char* className;
};

template <typename T>
bool isA (juce::Component* c) { return dynamic_cast<T*> (c) != nullptr; }

KindExpectation expectedClassOf (int kind)
{
    if (isKnobKind (kind)) return { isA<K3RotaryKnob>, "K3RotaryKnob" };
    if (isFaderKind (kind)) return { isA<K3SliderComponent>, "K3SliderComponent" };
    if (kind == EditorControlKind::labelCabName) return { isA<CabNameLabel>, "CabNameLabel" };
    if (isLabelKind (kind))
        return { [] (juce::Component* c) { return isA<QVLLabelComponent> (c) && ! isA<CabNameLabel> (c); }, "QVLLabelComponent" };
    if (kind == EditorControlKind::sliderExpert) return { isA<QVLSliderBar>, "QVLSliderBar" };
    if (isToggleKind (kind)) return { isA<K3ToggleCtrl>, "K3ToggleCtrl" };
    if (isPaintedKind (kind))
        return { [] (juce::Component* c) { return isA<QVLPaintedButton> (c) && ! isA<K3PaintedButton> (c); }, "QVLPaintedButton" };
    if (isK3PaintedKind (kind)) return { isA<K3PaintedButton>, "K3PaintedButton" };
    if (isDropDownKind (kind)) return { isA<K3DropDownCtrl>, "K3DropDownCtrl" };
    if (isMeterKind (kind)) return { isA<K3MeterCtrl>, "K3MeterCtrl" };
    if (isGraphKind (kind)) return { isA<K3GraphCtrl>, "K3GraphCtrl" };
    if (isReadoutKind (kind)) return { isA<K3ReadoutCtrl>, "K3ReadoutCtrl" };
    if (kind == EditorControlKind::readoutCabNumber) return { isA<CabNumReadout>, "CabNumReadout" };
    if (isTarqonReadoutKind (kind)) return { isA<TarqonReadout>, "TarqonReadout" };
    if (kind == 113) return { isA<OrvaneControl>, "OrvaneControl" };
    if (kind == EditorControlKind::labelAttributed) return { isA<AttributedLabel>, "AttributedLabel" };
    return { nullptr, "none" };
}
}

TEST_F (ControlFactoryTest, EveryKindMakesItsClassAtItsRecordsSizeBoundToItsParameter)
{
    const auto layout = pageLayout();
    int made = 0;

    for (int kind = 0; kind <= EditorControlKind::count + 1; ++kind)
    {
        SCOPED_TRACE (juce::String (kind) + " " + nameOfKind (kind));
        auto control = entry (kind, "Level", 12);
        control->column = 2;
        control->row = 1;
        control->sectionLabelPixelCount = 298;
        control->separatorHeight = 77;
        control->attributedLabel = { "Some [font_color=FFF0A030]text", {}, 150, 40 };

        const auto result = factory->make (compressorId, control.get(), layout.get());
        const auto expected = expectedClassOf (kind);

        // None for "spacer", unknown kinds and, without their creators, the
        // model player's kinds.
        if (expected.isExpectedClass == nullptr || kind == 64)
        {
            EXPECT_FALSE (result) << "made a control for " << expected.className;
            continue;
        }
        ASSERT_TRUE (result);
        ++made;
        EXPECT_TRUE (expected.isExpectedClass (result.component.get())) << "expected " << expected.className;

        // Bound to the page's effect and the layout's parameter, named after
        // the entry.
        EXPECT_EQ (result.binding->getEffectId(), compressorId);
        EXPECT_EQ (result.binding->getParamId(), 12);
        EXPECT_EQ (result.component->getName(), "Level");

        // The size of the kind's own record, but where the table says otherwise.
        const auto bounds = result.component->getBounds();
        if (kind == EditorControlKind::sectionLabel)
            EXPECT_EQ (bounds.getWidth(), 298);
        else if (kind == EditorControlKind::labelBold || kind == 75 || kind == EditorControlKind::labelExpertHeader)
            EXPECT_LT (bounds.getWidth(), widthOf (kind)) << "fits its text";
        else if (kind == EditorControlKind::labelSeperator)
            EXPECT_EQ (bounds.getHeight(), 77);
        else if (kind == EditorControlKind::labelAttributed)
            EXPECT_EQ (bounds.getWidth() * 1000 + bounds.getHeight(), 150 * 1000 + 40);
        else if (kind == 36) // "dropdown1mhz" is a copy of "dropdown1"
            EXPECT_EQ (bounds.getWidth(), widthOf (EditorControlKind::dropdown1));
        else if (kind == EditorControlKind::btnKillDry)
            EXPECT_EQ (bounds.getWidth(), widthOf (EditorControlKind::btnBypass));
        else
            EXPECT_EQ (bounds.getWidth() * 1000 + bounds.getHeight(), widthOf (kind) * 1000 + heightOf (kind))
                << "size " << bounds.getWidth() << " x " << bounds.getHeight();

        // Placed on the page grid, the buttons at their page positions.
        if (kind == EditorControlKind::btnBypass || kind == 34)
            EXPECT_EQ (bounds.getPosition(), juce::Point<int> (1100, 5));
        else if (kind == EditorControlKind::btnIgnoreScene)
            EXPECT_EQ (bounds.getPosition(), juce::Point<int> (1000, 5));
        else if (kind == EditorControlKind::btnKillDry)
            EXPECT_EQ (bounds.getPosition(), juce::Point<int> (1190, 5));
        else
            EXPECT_EQ (bounds.getPosition(), juce::Point<int> (2 * 85 + 10, 1 * 120 + 20));
    }
    EXPECT_EQ (made, 116 - 1 - 3);
}

TEST_F (ControlFactoryTest, KillDryDrawsWithTheBypassRecord)
{
    auto killDry = factory->make (compressorId, entry (EditorControlKind::btnKillDry, "Kill Dry", 3).get());
    auto bypass = factory->make (compressorId, entry (EditorControlKind::btnBypass, "Bypass", 3).get());
    ASSERT_TRUE (killDry && bypass);
    EXPECT_EQ (killDry.component->getWidth(), widthOf (EditorControlKind::btnBypass));
    EXPECT_EQ (killDry.as<K3PaintedButton>()->getButtonText(), bypass.as<K3PaintedButton>()->getButtonText());
}

TEST_F (ControlFactoryTest, TheModelPlayersKindsComeFromTheirRegistry)
{
    auto& registry = Tier3ControlManager::namCreators();
    const auto saved = registry;
    int dropDownCalls = 0, textCalls = 0, lastTextKind = 0;
    registry.dropdown = [&] (const Tier3ControlManager&, const ParamControlProperties& record) -> QVLEffectParam* {
        ++dropDownCalls;
        return createK3DropDownCtrl (record).release();
    };
    const juce::XmlElement* textElement = nullptr;
    registry.metadataText = [&] (const Tier3ControlManager&, const juce::XmlElement* element, int kind) -> QVLEffectParam* {
        ++textCalls;
        lastTextKind = kind;
        textElement = element;
        auto label = createQVLLabel (LabelProperties());
        if (element != nullptr)
            label->setBounds (parseSkinRectangleInt (element->getStringAttribute ("bounds")));
        return label.release();
    };

    auto dropDown = factory->make (compressorId, entry (64, "Type", 4).get());
    auto note = factory->make (compressorId, entry (EditorControlKind::textNamNote, "Note", 5).get());
    registry = saved;

    ASSERT_TRUE (dropDown && note);
    EXPECT_EQ (dropDownCalls, 1);
    EXPECT_EQ (dropDown.component->getWidth(), widthOf (64));
    EXPECT_EQ (dropDown.binding->getParamId(), 4);
    auto* modelList = dropDown.as<K3DropDownCtrl>();
    EXPECT_TRUE (modelList->pickerShowsExtraButton && modelList->pickerMarksCurrentValue && modelList->pickerAutoColumns);
    EXPECT_FALSE (modelList->pickerShowsControls);
    EXPECT_TRUE (modelList->isNumberAndNameMode());
    EXPECT_EQ (textCalls, 1);
    EXPECT_EQ (lastTextKind, EditorControlKind::textNamNote);
    // The text creator reads its own style from the kind's skin element.
    ASSERT_NE (textElement, nullptr);
    EXPECT_EQ (textElement->getStringAttribute ("name"), "textNamNote");
    EXPECT_EQ (note.component->getWidth(), widthOf (EditorControlKind::textNamNote));
}

TEST_F (ControlFactoryTest, MissingEntriesAndKindsMakeNothing)
{
    EXPECT_FALSE (factory->make (1, nullptr));
    EXPECT_FALSE (factory->make (1, entry (EditorControlKind::spacer, "x", 1).get()));
    EXPECT_FALSE (factory->make (1, entry (0, "x", 1).get()));
    EXPECT_FALSE (factory->make (1, entry (117, "x", 1).get()));
    EXPECT_FALSE (factory->make (1, entry (-5, "x", 1).get()));

    // "labelAttributed" needs the device layer's entry, which holds its text.
    EditorControl generic;
    generic.kind = EditorControlKind::labelAttributed;
    generic.name = "Text";
    EXPECT_FALSE (factory->make (1, &generic));
}

//==============================================================================
// Reading the skin section.

TEST (ControlFactoryReader, TheLastOfTwoWidgetsOfOneNameWinsAndOtherNamesAreSkipped)
{
    const auto skin = loadSkinText (skinWith (
        "<Widget name=\"knob\" controlWidth=\"50\" controlHeight=\"60\"/>\n"
        "<Widget name=\"Knob\" controlWidth=\"11\" controlHeight=\"11\"/>\n"
        "<Widget name=\"nothing\" bounds=\"0,0,5,5\"/>\n"
        "<Widget name=\"knob\" controlWidth=\"84\" controlHeight=\"118\"/>\n"
        "<Widget name=\"knobSmall\" bounds=\"0,0,70,90\"/>\n"
        "<Group><Widget name=\"knobMini\" bounds=\"0,0,40,40\"/></Group>\n"),
        false);
    ScriptedControlFactory factory (skin.get());
    factory.readGenericControls (skin.get());

    EXPECT_EQ (factory.getKnobRecord (2)->bounds, juce::Rectangle<int> (0, 0, 84, 118));
    EXPECT_EQ (factory.getKnobRecord (4)->bounds, juce::Rectangle<int> (0, 0, 70, 90));
    // Only direct children are read; names match exactly.
    EXPECT_FALSE (factory.getKnobRecord (5)->loaded);
    EXPECT_FALSE (factory.getKnobRecord (3)->loaded);
}

TEST (ControlFactoryReader, Dropdown1mhzCopiesDropdown1AsItStandsWithItsOwnCaptionScale)
{
    const juce::String dropdown1 = "<Widget name=\"dropdown1\" bounds=\"0,0,120,58\" accessibilityLabel=\"Choice\">"
                                   "<Widget name=\"label\" bounds=\"0,0,120,20\" minHorzScale=\"0.9\"/></Widget>\n";
    const juce::String mhz = "<Widget name=\"dropdown1mhz\" bounds=\"0,0,10,10\" minHorzScale=\"0.55\"/>\n";
    const juce::String mhzPlain = "<Widget name=\"dropdown1mhz\"/>\n";

    struct Case
    {
        juce::String widgets;
        juce::Rectangle<int> bounds;
        double captionScale;
        juce::String accessibilityLabel;
    };
    const Case cases[] = {
        { dropdown1 + mhz, { 0, 0, 120, 58 }, 0.55, "Choice" },
        { dropdown1 + mhzPlain, { 0, 0, 120, 58 }, 0.7, "Choice" },
        // Before "dropdown1": the default record, only the scale set.
        { mhz + dropdown1, {}, 0.55, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.widgets);
        const auto skin = loadSkinText (skinWith (c.widgets), false);
        ScriptedControlFactory factory (skin.get());
        factory.readGenericControls (skin.get());
        const auto* record = factory.getDropDownRecord (36);
        ASSERT_NE (record, nullptr);
        EXPECT_EQ (record->bounds, c.bounds);
        EXPECT_DOUBLE_EQ (record->label.minHorzScale, c.captionScale);
        EXPECT_EQ (record->accessibilityLabel, c.accessibilityLabel);
        EXPECT_DOUBLE_EQ (factory.getDropDownRecord (35)->label.minHorzScale, 0.9);
    }
}

TEST (ControlFactoryReader, AnArmedReadingGivesWayToALaterReadingOrArming)
{
    const auto first = loadSkinText (skinWith ("<Widget name=\"knob\" controlWidth=\"50\" controlHeight=\"60\"/>\n"
                                               "<Widget name=\"labelPage\" bounds=\"1,2,30,40\"/>\n"),
                                     false);
    const auto second = loadSkinText (skinWith ("<Widget name=\"knob\" controlWidth=\"84\" controlHeight=\"118\"/>\n"),
                                      false);

    // Read at once afterwards: the armed skin is not read over it.
    ScriptedControlFactory factory (first.get());
    factory.readGenericControlsOnFirstUse (first.get());
    EXPECT_EQ (factory.getPageLabelRecord().bounds, juce::Rectangle<int> (1, 2, 30, 40));
    factory.readGenericControls (second.get());
    EXPECT_EQ (factory.getKnobRecord (2)->bounds, juce::Rectangle<int> (0, 0, 84, 118));

    // Armed again: the later arming is the one read.
    ScriptedControlFactory rearmed (first.get());
    rearmed.readGenericControlsOnFirstUse (first.get());
    rearmed.readGenericControlsOnFirstUse (second.get());
    EXPECT_EQ (rearmed.getKnobRecord (2)->bounds, juce::Rectangle<int> (0, 0, 84, 118));

    // Asked for first through a control: it has the armed record's size.
    ScriptedControlFactory asked (first.get());
    asked.readGenericControlsOnFirstUse (first.get());
    const auto knob = asked.make (1, entry (EditorControlKind::knob, "Gain", 10).get());
    ASSERT_TRUE (knob);
    EXPECT_EQ (knob.component->getBounds().getWidth(), 50);
    EXPECT_EQ (knob.component->getBounds().getHeight(), 60);
}

TEST (ControlFactoryReader, WithoutTheSectionRefusingCreatorsGiveNoneAndTheOthersAZeroSizedControl)
{
    const auto skin = loadSkinText ("<SKIN name=\"bare\" skinEngineVersion=\"2.0\" skin=\"resources.zip\"><Other/></SKIN>", false);
    ScriptedControlFactory factory (skin.get());
    factory.readGenericControls (skin.get());
    factory.readGenericControls (nullptr);

    for (int kind : { 2, 11, 28, 31, EditorControlKind::labelCabName })
        EXPECT_FALSE (factory.make (1, entry (kind, "x", 1).get())) << kind;

    auto control = entry (EditorControlKind::toggle, "On", 2);
    control->hasPosition = true;
    control->x = 40;
    control->y = 50;
    const auto toggle = factory.make (1, control.get());
    ASSERT_TRUE (toggle);
    EXPECT_EQ (toggle.component->getBounds(), juce::Rectangle<int> (40, 50, 0, 0));

    control->kind = EditorControlKind::dropdown1;
    EXPECT_TRUE (factory.make (1, control.get()));
}

//==============================================================================
// Parameter ids.

TEST_F (ControlFactoryTest, ParameterOffsetAddsToTheIdOutsideSceneMidi)
{
    struct Case
    {
        int offset;
        int paramId;
        int bound;
    };
    for (const auto& c : { Case { 5, 100, 105 }, Case { 0, 100, 100 }, Case { 3, 0, 3 } })
    {
        auto control = entry (EditorControlKind::knob, "K", c.paramId);
        control->parameterOffset = (uint16_t) c.offset;
        control->hasDynamicParamId = true;
        const auto made = factory->make (compressorId, control.get());
        ASSERT_TRUE (made);
        EXPECT_EQ (made.binding->getParamId(), c.bound);
        // The modifier follows the resolved parameter; the dynamic id is the
        // layout's parameter plus the offset, counted once.
        EXPECT_EQ (made.binding->getModifierParamId(), c.bound);
        int16_t dynamicId = 0;
        made.binding->getDynamicParamId (dynamicId);
        EXPECT_EQ (dynamicId, c.offset + c.paramId);
    }
}

TEST_F (ControlFactoryTest, SceneMidiRowsMoveTheirIdsByRowWithoutAScene)
{
    const auto sceneMidiId = (juce::uint16) getFirstEffectIdOfType (BlockType::sceneMidi);
    struct Case
    {
        juce::String row;
        int paramId;
        int offset;
        int bound;
    };
    // Without a device manager the scene is 0: p + row - 1 for the four
    // row bases, every other id as it is, offsets ignored.
    for (const auto& c : { Case { "3", 64, 0, 66 }, Case { "1", 0, 0, 0 }, Case { "8", 192, 0, 199 },
                           Case { "3", 65, 0, 65 }, Case { "2", 128, 9, 129 }, Case { "4", 10, 5, 10 } })
    {
        auto control = entry (EditorControlKind::dropdown1, c.row, c.paramId);
        control->parameterOffset = (uint16_t) c.offset;
        juce::uint16 out = 0;
        factory->resolveParamId (BlockType::sceneMidi, control.get(), out);
        EXPECT_EQ (out, c.bound) << c.row << " " << c.paramId;
        EXPECT_EQ (factory->make (sceneMidiId, control.get()).binding->getParamId(), c.bound);
    }
}

//==============================================================================
// Placement.

TEST_F (ControlFactoryTest, PlacementFollowsExactPositionGridOffsetsAndMixer)
{
    const auto layout = pageLayout();
    struct Case
    {
        const char* what;
        bool exact;
        int x, y;
        int col, row;
        bool hasOffsetX;
        int offsetX;
        bool hasOffsetY;
        int offsetY;
        bool inMixer;
        bool withLayout;
        juce::Point<int> expected;
    };
    const Case cases[] = {
        { "exact ignores offsets", true, 305, 29, 4, 2, true, 10, true, 7, false, true, { 305, 29 } },
        { "page grid", false, 0, 0, 3, 2, false, 0, false, 0, false, true, { 3 * 85 + 10, 2 * 120 + 20 } },
        { "page grid with offsets", false, 0, 0, 1, 0, true, -6, true, 12, false, true, { 85 + 10 - 6, 20 + 12 } },
        { "mixer grid", false, 0, 0, 1, 1, false, 0, false, 0, true, true, { 90 + 900, 125 + 30 } },
        { "no page layout", false, 0, 0, 5, 5, true, 3, false, 0, false, false, { 3, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto control = entry (EditorControlKind::knob, "K", 1);
        control->hasPosition = c.exact;
        control->x = c.x;
        control->y = c.y;
        control->column = c.col;
        control->row = c.row;
        control->hasOffsetX = c.hasOffsetX;
        control->offsetX = c.offsetX;
        control->hasOffsetY = c.hasOffsetY;
        control->offsetY = c.offsetY;
        const auto made = factory->make (compressorId, control.get(), c.withLayout ? layout.get() : nullptr, c.inMixer);
        ASSERT_TRUE (made);
        EXPECT_EQ (made.component->getPosition(), c.expected);
    }
}

TEST_F (ControlFactoryTest, ButtonsSitAtTheirPagePositionsUnlessPlacedExactly)
{
    const auto layout = pageLayout();
    auto control = entry (EditorControlKind::btnKillDry, "Kill Dry", 3);
    control->column = 4;
    control->hasOffsetX = true;
    control->offsetX = 50;
    EXPECT_EQ (factory->make (compressorId, control.get(), layout.get()).component->getPosition(),
               juce::Point<int> (1190, 5));

    control->hasPosition = true;
    control->x = 7;
    control->y = 8;
    EXPECT_EQ (factory->make (compressorId, control.get(), layout.get()).component->getPosition(),
               juce::Point<int> (7, 8));

    // A generation-layer page layout has no button positions: the grid.
    PageLayout plain;
    plain.parametersX = 4;
    control->hasPosition = false;
    control->hasOffsetX = false;
    EXPECT_EQ (factory->make (compressorId, control.get(), &plain).component->getPosition(), juce::Point<int> (4, 0));
}

TEST_F (ControlFactoryTest, SectionLabelWidthComesFromColumnsOrPixels)
{
    const auto layout = pageLayout();
    struct Case
    {
        int columns;
        int pixels;
        bool withLayout;
        int width;
    };
    for (const auto& c : { Case { 2, 0, true, 170 }, Case { 0, 298, true, 298 }, Case { 3, 120, true, 255 },
                           Case { 2, 140, false, 140 } })
    {
        auto control = entry (EditorControlKind::sectionLabel, "DYNAMICS");
        control->sectionLabelColCount = c.columns;
        control->sectionLabelPixelCount = c.pixels;
        const auto made = factory->make (compressorId, control.get(), c.withLayout ? layout.get() : nullptr);
        ASSERT_TRUE (made);
        EXPECT_EQ (made.component->getWidth(), c.width);
        EXPECT_EQ (made.as<QVLLabelComponent>()->getText(), "DYNAMICS");
    }
}

//==============================================================================
// Binding set-up.

TEST_F (ControlFactoryTest, TheDefinitionGivesKindRangeModifiableAndDragMode)
{
    define (compressorId, 4, 1, 0.0f, 10.0f, 2.0f, ParamDefinition::modifiableFlag);
    define (compressorId, 5, 3, -1.0f, 1.0f, 100.0f, 0);

    auto control = entry (EditorControlKind::knob, "Ratio", 4);
    auto made = factory->make (compressorId, control.get());
    EXPECT_EQ (made.binding->getDisplayKind(), 1);
    EXPECT_FLOAT_EQ (made.binding->getAuxLow(), 0.0f);
    EXPECT_FLOAT_EQ (made.binding->getAuxHigh(), 20.0f);
    EXPECT_TRUE (made.binding->isModifiable());
    EXPECT_EQ (made.binding->getDragMode(), 1);

    control->parameterId = 5;
    made = factory->make (compressorId, control.get());
    EXPECT_EQ (made.binding->getDisplayKind(), 3);
    EXPECT_FLOAT_EQ (made.binding->getAuxLow(), -100.0f);
    EXPECT_FLOAT_EQ (made.binding->getAuxHigh(), 100.0f);
    EXPECT_FALSE (made.binding->isModifiable());
    EXPECT_EQ (made.binding->getDragMode(), 2);

    // No definition: kind 0, range 0 to 0, not modifiable, dragged by position.
    control->parameterId = 60;
    made = factory->make (compressorId, control.get());
    EXPECT_EQ (made.binding->getDisplayKind(), 0);
    EXPECT_FLOAT_EQ (made.binding->getAuxHigh(), 0.0f);
    EXPECT_FALSE (made.binding->isModifiable());
    EXPECT_EQ (made.binding->getDragMode(), 2);

    // The cabinet number is always dragged by value.
    made = factory->make (compressorId, entry (EditorControlKind::readoutCabNumber, "#", 5).get());
    EXPECT_EQ (made.binding->getDragMode(), 1);
}

TEST_F (ControlFactoryTest, TheLayoutEntrysOptionsReachTheBinding)
{
    auto control = entry (EditorControlKind::toggle, "Auto", 7);
    control->hasModifierParameter = true;
    control->modifierParameterId = 9;
    control->dynamicParamInfo = true;
    control->hasControllingParam = true;
    control->controllingParamId = 2;
    control->controllingValues = { 1, 3, 3 };
    control->controllingTexts = { "Studio", "Vintage" };
    control->lockParamIds = { 11, 12, 11 };
    control->messageId = EditorControlMessage::execute;
    control->disabledText = "N/A";
    control->hasSecondaryParam = true;
    control->secondaryParamId = 14;

    const auto made = factory->make (compressorId, control.get());
    ASSERT_TRUE (made);
    auto& binding = *made.binding;
    EXPECT_EQ (binding.getModifierParamId(), 9);
    EXPECT_FALSE (binding.hasRightClickModifier());
    EXPECT_TRUE (binding.getDefinitionRefresh());
    EXPECT_EQ (binding.getParamName(), "Auto");
    const auto& condition = binding.getControllingCondition();
    EXPECT_EQ (condition.hasCondition, 1);
    EXPECT_EQ (condition.paramId, 2);
    EXPECT_EQ (condition.values, juce::Array<int16_t> ({ 1, 3, 3 }));
    EXPECT_EQ (condition.textValues, juce::StringArray ({ "Studio", "Vintage" }));
    EXPECT_EQ (binding.getLockParamIds(), juce::Array<int16_t> ({ 11, 12 }));
    EXPECT_EQ (binding.getMessageKind(), 16);
    EXPECT_EQ (binding.getDisabledText(), "N/A");
    EXPECT_EQ (binding.getCompanionParamId(), 14);

    // Without the options: the bound parameter takes modifiers, no message.
    const auto plain = factory->make (compressorId, entry (EditorControlKind::toggle, "Auto", 7).get());
    EXPECT_EQ (plain.binding->getModifierParamId(), 7);
    EXPECT_EQ (plain.binding->getMessageKind(), -1);
    EXPECT_EQ (plain.binding->getControllingCondition().hasCondition, 0);
}

TEST_F (ControlFactoryTest, TheMixKnobOfABlockGetsTheGlobalMixButtonOnlyOnFullSizeKnobs)
{
    struct Case
    {
        int kind;
        juce::uint16 effectId;
        int paramId;
        bool button;
    };
    for (const auto& c : { Case { EditorControlKind::knob, delayId, 17, true }, Case { 3, delayId, 17, true },
                           Case { 4, delayId, 17, false }, Case { EditorControlKind::knob, delayId, 16, false },
                           Case { EditorControlKind::knob, 0, 17, false }, Case { EditorControlKind::knob, 1030, 17, false } })
    {
        SCOPED_TRACE (juce::String (c.kind) + " " + juce::String (c.effectId) + " " + juce::String (c.paramId));
        const auto made = factory->make (c.effectId, entry (c.kind, "Mix", c.paramId).get());
        ASSERT_TRUE (made);
        auto* knob = made.as<K3RotaryKnob>();
        EXPECT_EQ (knob->getGlobalMixButton() != nullptr, c.button);
        if (c.button)
        {
            EXPECT_EQ (knob->getCompanionParamId(), 21);
            auto* second = made.binding->getCompanionBinding();
            ASSERT_NE (second, nullptr);
            EXPECT_EQ (second->getEffectId(), delayId);
            EXPECT_EQ (second->getParamId(), 21);
        }
    }
}

TEST_F (ControlFactoryTest, KnobArcOriginFollowsTheTablesOverTheLayoutsDirection)
{
    struct Case
    {
        const char* what;
        juce::uint16 effectId;
        int paramId;
        int direction;
        int origin; // 0 minimum, 1 maximum, 2 top centre
    };
    const Case cases[] = {
        { "Reverb 35 reverse: table A", reverbId, 35, -1, 2 },
        { "Delay 19 forward: table B", delayId, 19, 0, 2 },
        { "Delay 30 reverse: table C", delayId, 30, -1, 2 },
        { "Drive 9 forward: table R", driveId, 9, 0, 1 },
        { "Drive 9 bipolar: table R", driveId, 9, 1, 1 },
        { "Compressor 40 reverse", compressorId, 40, -1, 1 },
        { "Compressor 40 bipolar", compressorId, 40, 1, 2 },
        { "Compressor 40 forward", compressorId, 40, 0, 0 },
        { "Compressor 40 unknown word", compressorId, 40, 7, 0 },
        { "page effect 0: layout only", 0, 35, -1, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto control = entry (EditorControlKind::knob, "K", c.paramId);
        control->knobDirection = c.direction;
        const auto made = factory->make (c.effectId, control.get());
        ASSERT_TRUE (made);
        auto* knob = made.as<K3RotaryKnob>();
        const float expected = c.origin == 0 ? knob->getArcMinimum() : (c.origin == 1 ? knob->getArcMaximum() : 0.0f);
        EXPECT_NEAR (knob->getArcOrigin(), expected, 1.0e-4);
    }

    // The four tables hold the lists they are named for.
    EXPECT_EQ (countBlockTypeParamRows (spreadParamTable), 8);
    EXPECT_EQ (countBlockTypeParamRows (panBalanceParamTable), 68);
    EXPECT_EQ (countBlockTypeParamRows (signedParamTable), 55);
    EXPECT_EQ (countBlockTypeParamRows (highCutParamTable), 29);
    for (int p = 77; p <= 92; ++p)
        EXPECT_EQ (Tier3ControlManager::findArcOrigin (BlockType::pitch, p), 2) << p;
    EXPECT_EQ (Tier3ControlManager::findArcOrigin (BlockType::pitch, 93), -1);
}

TEST_F (ControlFactoryTest, KnobsSweep300DegreesAndDisableOnAParenthesisWithTheLabelColour)
{
    auto control = entry (EditorControlKind::knob, "Tone", 3);
    control->hasLabelColour = true;
    control->labelColour = 0xfff0a030;
    const auto made = factory->make (compressorId, control.get());
    auto* knob = made.as<K3RotaryKnob>();
    EXPECT_NEAR (knob->getEndAngle() - knob->getStartAngle(), juce::degreesToRadians (300.0f), 1.0e-4);
    EXPECT_TRUE (knob->isSpecialTextMode());
    ASSERT_NE (knob->getLabel(), nullptr);
    EXPECT_EQ (knob->getLabel()->findColour (juce::Label::textColourId), juce::Colour (0xfff0a030));
}

TEST_F (ControlFactoryTest, SettingsAreReadWhenAControlIsMade)
{
    struct Case
    {
        int scrolling;
        bool wheelEnabled;
        bool wheelInverted;
    };
    for (const auto& c : { Case { 1, true, false }, Case { 2, true, true }, Case { 3, false, false } })
    {
        settings.mouseScrolling = c.scrolling;
        for (int kind : { EditorControlKind::knob, EditorControlKind::dropdown1, EditorControlKind::toggle })
        {
            const auto made = factory->make (compressorId, entry (kind, "K", 3).get());
            EXPECT_EQ (made.binding->isWheelEnabled(), c.wheelEnabled) << c.scrolling << " " << kind;
            EXPECT_EQ (made.binding->isWheelInverted(), c.wheelInverted) << c.scrolling << " " << kind;
        }
    }

    struct Contrast
    {
        int setting;
        float alpha;
    };
    for (const auto& c : { Contrast { 1, 0.5f }, Contrast { 2, 0.75f }, Contrast { 3, 1.0f }, Contrast { 7, 1.0f } })
    {
        settings.knobContrast = c.setting;
        const auto knob = factory->make (compressorId, entry (EditorControlKind::knob, "K", 3).get());
        EXPECT_FLOAT_EQ (knob.as<K3RotaryKnob>()->getArcAlpha(), c.alpha) << c.setting;
        const auto meter = factory->make (compressorId, entry (EditorControlKind::meterVuVert, "M", 3).get());
        EXPECT_EQ (meter.as<K3MeterCtrl>()->getMeterProperties().fillColorOn.getAlpha(),
                   (juce::uint8) juce::roundToInt (c.alpha * 255.0f)) << c.setting;
    }

    struct Tracking
    {
        int setting;
        int dragMode;
    };
    for (const auto& c : { Tracking { 1, 0 }, Tracking { 2, 1 }, Tracking { 5, 0 } })
    {
        settings.knobTracking = c.setting;
        const auto knob = factory->make (compressorId, entry (EditorControlKind::knob, "K", 3).get());
        EXPECT_EQ (knob.as<K3RotaryKnob>()->getDragMode(), c.dragMode) << c.setting;
    }

    // A control made before a change keeps what it was made with.
    settings.knobContrast = 1;
    settings.mouseScrolling = 3;
    const auto before = factory->make (compressorId, entry (EditorControlKind::knob, "K", 3).get());
    settings.knobContrast = 3;
    settings.mouseScrolling = 1;
    EXPECT_FLOAT_EQ (before.as<K3RotaryKnob>()->getArcAlpha(), 0.5f);
    EXPECT_FALSE (before.binding->isWheelEnabled());
}

//==============================================================================
// The kinds' extra steps.

TEST_F (ControlFactoryTest, ReadoutsTakeTheirInputRestrictions)
{
    const auto printable = [] {
        juce::String s;
        for (juce::juce_wchar c = 32; c <= 126; ++c)
            s << juce::String::charToString (c);
        return s;
    }();
    struct Case
    {
        int kind;
        int length;
        juce::String allowed;
        juce::String shown;
    };
    const Case cases[] = {
        { 108, 31, printable, {} }, { 109, 31, printable, {} }, { 112, 3, "-0123456789", {} },
        { 106, 4, ".-0123456789", "0" }, { 107, 4, "-0123456789", "0" }, { 111, 3, "0123456789", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (nameOfKind (c.kind));
        const auto made = factory->make (compressorId, entry (c.kind, "Name", 3).get());
        ASSERT_TRUE (made);
        auto* readout = made.as<TarqonReadout>();
        if (auto* control = made.as<ReadoutControl>())
            readout = control->getReadout();
        ASSERT_NE (readout, nullptr);
        EXPECT_EQ (readout->getMaximumLength(), c.length);
        EXPECT_EQ (readout->getAllowedCharacters(), c.allowed);
        if (c.shown.isNotEmpty())
        {
            EXPECT_EQ (readout->getDisplayText(), c.shown);
        }
    }
}

TEST_F (ControlFactoryTest, GraphsSwitchOnTheirListedLinesWithMarkersAndScopeMode)
{
    auto control = entry (87, "Filter", 3); // "graph_filter"
    control->graphIndexes = { 0, 2, 5, -1 };
    control->markerXParamId = 30;
    control->markerYParamId = 31;
    control->graphOScope = true;
    auto made = factory->make (compressorId, control.get());
    auto* graph = made.as<K3GraphCtrl>();
    ASSERT_NE (graph, nullptr);
    EXPECT_TRUE (graph->areCurvesLinked());
    EXPECT_TRUE (graph->isOscilloscopeMode());
    EXPECT_TRUE (graph->usesCurve (0));
    EXPECT_TRUE (graph->usesCurve (2));
    EXPECT_EQ (graph->getCurveMarkerXParam (0), 30);
    EXPECT_EQ (graph->getCurveMarkerXParam (2), 30);
    EXPECT_NE (graph->getCurveMarkerXParam (1), 30);
    // Markers are shown only where the layout asks for them.
    ASSERT_NE (graph->getDisplay(), nullptr);
    EXPECT_FALSE (graph->getDisplay()->getTrace (0) != nullptr && graph->getDisplay()->getTrace (0)->markerEnabled);

    control->useMarker = true;
    made = factory->make (compressorId, control.get());
    graph = made.as<K3GraphCtrl>();
    for (int line : { 0, 2 })
    {
        auto* trace = graph->getDisplay()->getTrace (line);
        ASSERT_NE (trace, nullptr) << line;
        EXPECT_TRUE (trace->markerEnabled) << line;
    }
    control->useMarker = false;

    control->kind = 82; // "graph_eq"
    control->markerXParamId = EditorControl::noParam;
    control->graphOScope = false;
    made = factory->make (compressorId, control.get());
    graph = made.as<K3GraphCtrl>();
    EXPECT_FALSE (graph->areCurvesLinked());
    EXPECT_FALSE (graph->isOscilloscopeMode());
    EXPECT_NE (graph->getCurveMarkerXParam (0), 30);
}

TEST_F (ControlFactoryTest, MetersTakeTheirRangeAndMarkerButTheHorizontalOneNeither)
{
    auto control = entry (EditorControlKind::meterVuVert, "Level", 3);
    control->minDb = -60.0f;
    control->maxDb = 6.0f;
    control->useMarker = true;
    control->markerColour = 0xffe05050;
    auto made = factory->make (compressorId, control.get());
    auto* meter = made.as<K3MeterCtrl>();
    EXPECT_FLOAT_EQ (meter->getFloorDb(), -60.0f);
    EXPECT_FLOAT_EQ (meter->getCeilingDb(), 6.0f);
    EXPECT_TRUE (meter->isMarkerShown());
    EXPECT_EQ (meter->getMarkerColour(), juce::Colour (0xffe05050));

    control->kind = 70; // "meterRelHorzNoReadout"
    made = factory->make (compressorId, control.get());
    meter = made.as<K3MeterCtrl>();
    EXPECT_FALSE (meter->isMarkerShown());
    EXPECT_NE (meter->getFloorDb(), -60.0f);
    EXPECT_FALSE (meter->getWantsKeyboardFocus());
}

TEST_F (ControlFactoryTest, DropDownsTakeTheDeviceListsWithThePagesPicker)
{
    auto control = entry (EditorControlKind::dropdown1, "Type", 6);
    // No lists: empty, no picker, but made and asked for this address.
    auto made = factory->make (compressorId, control.get());
    ASSERT_TRUE (made);
    EXPECT_EQ (made.as<K3DropDownCtrl>()->getItemCount(), 0);
    EXPECT_EQ (factory->lastItemListAddress, std::make_pair ((int) compressorId, 6));

    factory->listsGiven = true;
    factory->itemLabels = { "1", "2", "3" };
    factory->itemNames = { "Soft", "Medium", "Hard" };
    factory->itemValues = { 0, 1, 2 };
    factory->itemFlags = { 0, 0, 0 };
    made = factory->make (compressorId, control.get());
    auto* dropDown = made.as<K3DropDownCtrl>();
    EXPECT_EQ (dropDown->getItemCount(), 3);
    EXPECT_EQ (dropDown->getSelectedIndex(), 0);
    EXPECT_FALSE (dropDown->isNumberAndNameMode());

    // The cabinet's Orvane type lists show their numbers in the closed box.
    for (int param : { 84, 85, 88, 89 })
    {
        control->parameterId = (uint16_t) param;
        made = factory->make (cabId, control.get());
        EXPECT_EQ (made.as<K3DropDownCtrl>()->isNumberAndNameMode(), param >= 85 && param <= 88) << param;
    }
}

TEST_F (ControlFactoryTest, TheDeviceLayerGivesNoListsUntilItsListsAreWired)
{
    K3ControlManager device (&kindFixtureSkin(), &effects, nullptr, &settings, nullptr, nullptr);
    device.readGenericControls (&kindFixtureSkin());
    auto control = entry (EditorControlKind::dropdown1, "Type", 6);
    std::unique_ptr<juce::Component> owner (dynamic_cast<juce::Component*> (device.createControl (compressorId, control.get(), nullptr, false, nullptr)));
    auto* dropDown = dynamic_cast<K3DropDownCtrl*> (owner.get());
    ASSERT_NE (dropDown, nullptr);
    EXPECT_EQ (dropDown->getItemCount(), 0);
    EXPECT_EQ (dropDown->getPicker(), nullptr);
}

TEST_F (ControlFactoryTest, LabelsOfTheFamilyTakeTheirTextsAndClickReports)
{
    auto made = factory->make (compressorId, entry (EditorControlKind::labelBold, "Input", 3).get());
    auto* label = made.as<QVLLabelComponent>();
    EXPECT_EQ (label->getText(), "Input");
    EXPECT_FALSE (label->isNotifyingOnClick());

    for (int kind : { 75, EditorControlKind::labelExpertHeader })
    {
        made = factory->make (compressorId, entry (kind, "Modifier 3", 3).get());
        label = made.as<QVLLabelComponent>();
        EXPECT_EQ (label->getText(), "Modifier 3");
        EXPECT_TRUE (label->isNotifyingOnClick());
    }

    made = factory->make (compressorId, entry (114, "", 3).get()); // "emptyControl"
    EXPECT_FALSE (made.component->isVisible());

    made = factory->make (compressorId, entry (77, "", 3).get()); // "labelMenuArrow"
    label = made.as<QVLLabelComponent>();
    EXPECT_EQ (label->getText(), juce::String::charToString (201));
    EXPECT_TRUE (label->isAlwaysOnTop());
    EXPECT_TRUE (label->isNotifyingOnClick());

    // A separator of the generation layer keeps its record's place.
    EditorControl generic;
    generic.kind = EditorControlKind::labelSeperator;
    generic.hasPosition = true;
    generic.x = 40;
    made = factory->make (compressorId, &generic);
    EXPECT_EQ (made.component->getBounds(), juce::Rectangle<int> (0, 0, widthOf (76), heightOf (76)));
}

TEST_F (ControlFactoryTest, SliderBarTakesTheDirectionAndDisablesOnAParenthesis)
{
    struct Case
    {
        int direction;
        int fillMode;
    };
    for (const auto& c : { Case { -1, 1 }, Case { 1, 2 }, Case { 0, 0 }, Case { 4, 0 } })
    {
        auto control = entry (EditorControlKind::sliderExpert, "Depth", 3);
        control->knobDirection = c.direction;
        const auto made = factory->make (compressorId, control.get());
        auto* bar = made.as<QVLSliderBar>();
        EXPECT_EQ (bar->getFillMode(), c.fillMode);
        EXPECT_TRUE (bar->isDisablingOnPrefix());
    }
}

//==============================================================================
// Services to other panels.

TEST_F (ControlFactoryTest, CabinetItemsTakeTheBadgeOrTheIconOfTheirKind)
{
    depot.setCabBadge (ImageDepot::CabKind::hyvona, { "H", 0xff4fa3ff, "Hyvona resolution" });
    depot.setCabIcon (ImageDepot::CabKind::plenara, copyDrawable (kindFixtureSkin().getDrawable ("knobs/knob_top.svg", false)));
    depot.setCabIconWidth (18);

    CabKindBadge badge;
    EXPECT_TRUE (factory->getCabKindBadge (1, badge));
    EXPECT_EQ (badge.letter, "H");
    EXPECT_EQ (badge.colour, juce::Colour (0xff4fa3ff));
    EXPECT_EQ (badge.text, "Hyvona resolution");
    EXPECT_EQ (badge.kind, 1);
    for (int kind : { 0, 2, 3, -1 })
    {
        EXPECT_FALSE (factory->getCabKindBadge (kind, badge)) << kind;
        EXPECT_TRUE (badge.letter.isEmpty());
    }

    SLC_ITEM withBadge;
    EXPECT_TRUE (factory->applyCabKindIcon (withBadge, 1));
    EXPECT_TRUE (withBadge.badge.shown);
    EXPECT_EQ (withBadge.badge.text, "H");
    EXPECT_FALSE (withBadge.showIcon);
    EXPECT_EQ (withBadge.icon, nullptr);

    SLC_ITEM withIcon;
    EXPECT_TRUE (factory->applyCabKindIcon (withIcon, 2));
    EXPECT_TRUE (withIcon.showIcon);
    ASSERT_NE (withIcon.icon, nullptr);
    EXPECT_NE (withIcon.icon.get(), depot.getCabIcon (ImageDepot::CabKind::plenara)) << "a copy";
    EXPECT_EQ (withIcon.iconAreaWidth, 18);
    EXPECT_FALSE (withIcon.badge.shown);

    SLC_ITEM standard;
    EXPECT_FALSE (factory->applyCabKindIcon (standard, 0));
    EXPECT_TRUE (standard.noStandardIcon);
    SLC_ITEM other;
    other.noStandardIcon = true;
    EXPECT_FALSE (factory->applyCabKindIcon (other, 7));
    EXPECT_FALSE (other.noStandardIcon);
}

TEST_F (ControlFactoryTest, PageLabelsStackDownFromTheRecord)
{
    for (int index : { 0, 1, 9 })
    {
        const auto label = factory->createPageLabel (index);
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (6, 40 + index * 30, 100, 30)) << index;
    }
}

TEST (ControlFactoryServices, DrawablesComeOutOfTheSkinAtTheirPosition)
{
    const auto skin = loadSkinText (skinWith ({}));
    auto element = parseXmlText ("<Widget image=\"knobs/knob_base.svg\" positionX=\"12\" positionY=\"7\"/>");
    auto drawable = createDrawableFromSkin (skin.get(), element.get());
    ASSERT_NE (drawable, nullptr);
    EXPECT_NE (drawable.get(), skin->getDrawable ("knobs/knob_base.svg", false));
    EXPECT_EQ (drawable->getPosition(), juce::Point<int> (12, 7));
    EXPECT_GT (drawable->getWidth(), 0);

    element = parseXmlText ("<Widget image=\"knobs/none.svg\"/>");
    EXPECT_EQ (createDrawableFromSkin (skin.get(), element.get()), nullptr);
    EXPECT_EQ (createDrawableFromSkin (nullptr, element.get()), nullptr);
}

TEST (ControlFactoryServices, NoteNamesGiveTheirIndex)
{
    const char* const notes[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (findNoteIndex (notes[i]), i) << notes[i];
    for (const auto* text : { "", "c", "H", "Db", "C# ", "B#" })
        EXPECT_EQ (findNoteIndex (text), -1) << text;
}

TEST_F (ControlFactoryTest, TypedTextIsHeldToTheReadoutsRestrictions)
{
    struct Case
    {
        int kind;
        juce::String typed;
        juce::String kept;
    };
    const Case cases[] = {
        { 108, juce::String::repeatedString ("Ab7 ", 10), juce::String::repeatedString ("Ab7 ", 10).substring (0, 31) },
        { 107, "-1.5", "-15" },
        { 106, "-1.5x", "-1.5" },
        { 111, "1a27", "127" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (nameOfKind (c.kind));
        auto control = entry (c.kind, "Name", 3);
        control->hasPosition = true;
        const auto made = factory->make (compressorId, control.get());
        auto* readout = made.as<TarqonReadout>();
        if (auto* owner = made.as<ReadoutControl>())
            readout = owner->getReadout();
        ASSERT_NE (readout, nullptr);

        testsupport::WidgetWindow window (*made.component);
        readout->showEditor();
        auto* editor = readout->getEditor();
        ASSERT_NE (editor, nullptr);
        editor->selectAll();
        window.typeText (c.typed);
        EXPECT_EQ (editor->getText(), c.kept);
    }
}
} // namespace controlfactorytest
