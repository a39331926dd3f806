// Every rule of the block editor that acts on a control of a page (a value
// rule that runs after a value arrived, a graph rule that runs on a curve
// the unit sends, an event rule that runs on a gesture at a control) finds
// that control on at least one page of the shipped layouts for the block
// type the rule belongs to: a rule without its control is a rule nobody
// sees. The rules are listed here as the editor keys them, by block type and
// parameter, with the kind of control each acts on.

#include <gtest/gtest.h>

#include "model/EditorControlKinds.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectLayout.h"
#include "model/EffectPage.h"
#include "model/K3EffectLayoutManager.h"
#include "model/LayoutDocuments.h"
#include "platform/EmbeddedArchives.h"
#include "platform/UserPrompts.h"
#include "base/XmlText.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// The kinds of control a rule acts on, as the editor tells them apart.
enum class Kind
{
    any,              // any control bound to the parameter
    editable,         // one the user changes or types into
    dropDown,
    rotaryKnob,
    slider,           // a fader (the level sliders of a page)
    toggle,
    paintedButton,
    meter,
    label,            // a text label
    cabNameLabel,
    readout,
    cabNumberReadout,
    namModelDropDown,
    namText,
    graph,            // any graph drawing the curve
    looperGraph,
    analyserGraph,
};

const char* describe (Kind kind)
{
    switch (kind)
    {
        case Kind::any: return "a control";
        case Kind::editable: return "an editable control";
        case Kind::dropDown: return "a drop-down";
        case Kind::rotaryKnob: return "a knob";
        case Kind::slider: return "a slider";
        case Kind::toggle: return "a toggle";
        case Kind::paintedButton: return "a button";
        case Kind::meter: return "a meter";
        case Kind::label: return "a label";
        case Kind::cabNameLabel: return "a cabinet name label";
        case Kind::readout: return "a readout";
        case Kind::cabNumberReadout: return "a cabinet number readout";
        case Kind::namModelDropDown: return "a NAM model drop-down";
        case Kind::namText: return "a NAM metadata text";
        case Kind::graph: return "a graph";
        case Kind::looperGraph: return "a looper graph";
        case Kind::analyserGraph: return "an analyser graph";
    }
    return "?";
}

juce::String kindName (int kind)
{
    return kind >= 1 && kind <= EditorControlKind::count ? juce::String (editorControlKindTable[kind - 1].name) : juce::String();
}

bool isOfKind (const EditorControl& control, Kind kind)
{
    const auto name = kindName (control.kind);
    const bool isLabel = name.startsWith ("label") || name == "sectionLabel";
    switch (kind)
    {
        case Kind::any: return true;
        case Kind::editable:
            return ! isLabel && ! name.startsWith ("meter") && ! name.startsWith ("graph") && name != "textNamMetadata"
                   && name != "spacer" && name != "emptyControl";
        case Kind::dropDown: return name.startsWith ("dropdown");
        case Kind::rotaryKnob: return name.startsWith ("knob");
        case Kind::slider: return name == "slider" || name == "sliderMiniA" || name == "sliderMiniB" || name == "hslider";
        case Kind::toggle: return name.startsWith ("toggle");
        case Kind::paintedButton: return name.startsWith ("btn");
        case Kind::meter: return name.startsWith ("meter");
        case Kind::label: return isLabel;
        case Kind::cabNameLabel: return name == "labelCabName";
        case Kind::readout: return name.startsWith ("readout");
        case Kind::cabNumberReadout: return name == "readoutCabNumber";
        case Kind::namModelDropDown: return name == "dropdownNamType";
        case Kind::namText: return name == "textNamMetadata";
        case Kind::graph: return name.startsWith ("graph");
        case Kind::looperGraph: return name == "graph_looper";
        case Kind::analyserGraph: return name == "graph_rta";
    }
    return false;
}

// One control a rule acts on: its kind and the parameter it is bound to
// (none for a graph, which is found by the curve it draws), of the page's
// block or of another block (the Controllers page's modifiers).
struct Wanted
{
    Kind kind;
    int paramId = -1;   // -1: any (a graph)
    int curve = -1;     // a graph: the curve it must draw
    int effectId = -1;  // -1: the shown block; else the block the control names
    bool sceneDependent = false; // rebound with the scene (dynamicParamId)
};

struct Rule
{
    std::string name;
    int blockType;
    std::vector<Wanted> controls;
};

juce::String describe (const Wanted& w)
{
    juce::String text = describe (w.kind);
    if (w.paramId >= 0)
        text << " bound to parameter " << w.paramId;
    if (w.effectId >= 0)
        text << " of block " << w.effectId;
    if (w.curve >= 0)
        text << " drawing curve " << w.curve;
    if (w.sceneDependent)
        text << " that follows the scene";
    return text;
}

std::vector<Wanted> range (Kind kind, int first, int last)
{
    std::vector<Wanted> out;
    for (int p = first; p <= last; ++p)
        out.push_back ({ kind, p });
    return out;
}

std::vector<Wanted> join (std::initializer_list<std::vector<Wanted>> parts)
{
    std::vector<Wanted> out;
    for (const auto& part : parts)
        out.insert (out.end(), part.begin(), part.end());
    return out;
}

// The editor's rules, by block type. Blocks whose settings live in panels
// of their own (the foot controller, the per-preset footswitches, the
// performance view and the tuner) have no editor pages and are not listed.
std::vector<Rule> editorRules()
{
    using namespace BlockType;
    std::vector<Wanted> modifierLabels;
    for (int id = EffectId::firstModifier; id < EffectId::firstModifier + 32; ++id)
        modifierLabels.push_back ({ Kind::label, 0, -1, id });

    return {
        // Value rules.
        { "Global 96: the scale notes follow the chosen scale", global,
          join ({ { { Kind::dropDown, 96 } }, range (Kind::any, 902, 913) }) },
        { "Controllers: a modifier's label names its source and target", controllers, modifierLabels },
        { "Parametric EQ 15: band 1's slope in place of its Q and gain", parametricEq,
          { { Kind::any, 30 }, { Kind::any, 10 }, { Kind::any, 5 } } },
        { "Parametric EQ 19: band 5's slope in place of its Q and gain", parametricEq,
          { { Kind::any, 31 }, { Kind::any, 14 }, { Kind::any, 9 } } },
        { "Amp 20: presence or high cut by parameter 24", amp, { { Kind::rotaryKnob, 20 }, { Kind::any, 133 } } },
        { "Amp 120: the meter's level", amp, { { Kind::meter, 120 } } },
        { "Amp 140: parameter 128 enabled", amp, { { Kind::any, 128 } } },
        { "Amp 128: the drop-down's text", amp, { { Kind::dropDown, 128 } } },
        { "Cab 0-7: the slots' cabinet names", cab, range (Kind::cabNameLabel, 0xFF04, 0xFF07) },
        { "Cab 24-27: the slots' mute and solo buttons", cab,
          join ({ range (Kind::paintedButton, 0xFF0C, 0xFF0F), range (Kind::paintedButton, 0xFF10, 0xFF13) }) },
        { "Cab 24-27: the slots' curves", cab,
          { { Kind::graph, -1, 0 }, { Kind::graph, -1, 1 }, { Kind::graph, -1, 2 }, { Kind::graph, -1, 3 } } },
        { "Cab 42: the slot labels name the sides", cab, range (Kind::label, 0xFF08, 0xFF0B) },
        { "Multi Delay 59, 60: the feedback taps' lists", multiDelay, range (Kind::dropDown, 59, 60) },
        { "Pitch 64-70, 107: the custom scale's note lists", pitch,
          join ({ range (Kind::dropDown, 64, 70), { { Kind::dropDown, 107 } } }) },
        { "Pitch 114, 115: the formant shift while the formant is on", pitch, { { Kind::rotaryKnob, 115 } } },
        { "Input 1 4: the drop-down's text", firstInput, { { Kind::dropDown, 4 } } },
        { "Output 18-25: the current scene's level", firstOutput, range (Kind::slider, 18, 25) },
        { "Looper 9: the play marker", looper, { { Kind::looperGraph, -1, 0 } } },
        { "Looper 10: Undo or Erase", looper, { { Kind::toggle, 10 } } },
        { "Looper 15: the threshold on the level meter", looper, { { Kind::meter, 22 } } },
        { "Looper 16, 17: the trim markers", looper, { { Kind::looperGraph, -1, 0 }, { Kind::looperGraph, -1, 1 } } },
        { "Sonalign 18: the export bank", eqMatch, { { Kind::dropDown, 18 }, { Kind::cabNameLabel, 0xFFF4 } } },
        { "Sonalign 19: the export slot and its cabinet's name", eqMatch,
          { { Kind::cabNumberReadout, 19 }, { Kind::cabNameLabel, 0xFFF4 }, { Kind::readout, 0xFFF1 } } },
        { "Scene MIDI 0-63: the rows' controls enabled by their type", sceneMidi,
          join ({ range (Kind::any, 64, 71), range (Kind::any, 128, 135), range (Kind::any, 192, 199),
                  range (Kind::any, 258, 265) }) },
        { "Scene MIDI 128-255: the number readouts", sceneMidi, range (Kind::readout, 128, 135) },
        { "Scene MIDI: the rows follow the scene", sceneMidi, { { Kind::any, -1, -1, -1, true } } },
        { "IR Player 0, 1, 11, 12: the players' IR names", irPlayer, { { Kind::cabNameLabel, 23 }, { Kind::cabNameLabel, 24 } } },
        { "NAM Player 0: the model slot and its metadata", namPlayer,
          { { Kind::namModelDropDown, 0 }, { Kind::namText, 0xFFF0 } } },

        // Graph rules.
        { "Analyser: the spectrum the unit measures", rta, { { Kind::analyserGraph, -1, 0 } } },

        // Event rules.
        { "Controllers: a modifier's label opens its dialog", controllers, modifierLabels },
        { "Controllers 0xFFF0-0xFFF3: Set All of the scene controllers", controllers,
          range (Kind::paintedButton, 0xFFF0, 0xFFF3) },
        { "Controllers 0xFFF4-0xFFF7: the values Set All spreads", controllers, range (Kind::readout, 0xFFF4, 0xFFF7) },
        { "Global 1334: the unit's name typed", global, { { Kind::readout, 1334 } } },
        { "Global above 14657: the scale buttons", global,
          { { Kind::paintedButton, 0xFFF0 }, { Kind::readout, 0xFFF1 } } },
        { "Ten-Tap Delay 46 and 0xFFF0: tap and reset", tenTapDelay,
          { { Kind::editable, 46 }, { Kind::paintedButton, 0xFFF0 } } },
        { "Graphic EQ above 20: zero the bands", graphicEq, { { Kind::paintedButton, 0xFFF0 } } },
        { "Amp above 142: zero the bands", amp, { { Kind::paintedButton, 0xFFF0 } } },
        { "Cab above 106: the cabinet pickers", cab, range (Kind::paintedButton, 0xFF00, 0xFF03) },
        { "IR Player above 20: the IR pickers", irPlayer, range (Kind::paintedButton, 21, 22) },
        { "Sonalign 22 and above: start, name, export, pick", eqMatch,
          { { Kind::paintedButton, 0xFFF0 }, { Kind::readout, 0xFFF1 }, { Kind::paintedButton, 0xFFF2 },
            { Kind::paintedButton, 0xFFF3 } } },
        { "Scene MIDI 258-265: the test buttons", sceneMidi, range (Kind::paintedButton, 258, 265) },
        { "Pitch 4-7: typed harmonies", pitch, range (Kind::editable, 4, 7) },
        { "Crossover 6-9: typed pans", crossover, range (Kind::editable, 6, 9) },
        { "NAM Player 0: Manage NAM from the model list", namPlayer, { { Kind::namModelDropDown, 0 } } },
    };
}

// Every control of every page (and the variants' own controls) of a
// layout, at any firmware.
void forEveryControl (const EffectLayout& layout, const std::function<void (const EditorControl&)>& visit)
{
    for (auto* variant : layout.variants)
    {
        for (auto* c : variant->variantControls)
            visit (*c);
        for (auto* page : variant->pages)
        {
            for (auto* list : { &page->pageControls, &page->parameterControls, &page->mixerControls })
                for (auto* c : *list)
                    visit (*c);
            for (auto* table : page->tables)
                for (auto* c : table->controls)
                    visit (*c);
        }
    }
}

bool matches (const EditorControl& control, const Wanted& w)
{
    if (! isOfKind (control, w.kind))
        return false;
    const auto* k3 = dynamic_cast<const K3EditorControl*> (&control);
    if (w.sceneDependent && (k3 == nullptr || ! k3->hasDynamicParamId))
        return false;
    // The parameter the control is bound to: the named one, moved by the
    // control's offset (rows of a group, notes of a scale).
    const int bound = control.parameterId + (k3 != nullptr ? k3->parameterOffset : 0);
    if (w.paramId >= 0 && (! control.hasParameter || bound != w.paramId))
        return false;
    if (w.effectId >= 0 ? (! control.hasEffect || control.effectId != w.effectId) : control.hasEffect)
        return false;
    if (w.curve >= 0 && (k3 == nullptr || ! k3->graphIndexes.contains (w.curve)))
        return false;
    return true;
}

// What the layouts lack: one line per rule and control that no page of the
// rule's block type places.
std::set<std::string> missingControls (const EffectLayoutManager& model, const std::vector<Rule>& rules)
{
    std::set<std::string> out;
    for (const auto& rule : rules)
    {
        const auto* layout = model.findLayoutForType (rule.blockType);
        for (const auto& wanted : rule.controls)
        {
            bool found = false;
            if (layout != nullptr)
                forEveryControl (*layout, [&] (const EditorControl& c) { found = found || matches (c, wanted); });
            if (! found)
                out.insert (rule.name + ": no page places " + describe (wanted).toStdString());
        }
    }
    return out;
}

std::string listed (const std::set<std::string>& lines)
{
    std::string out;
    for (const auto& line : lines)
        out += line + "\n";
    return out;
}

std::unique_ptr<K3EffectLayoutManager> shippedLayouts()
{
    auto model = std::make_unique<K3EffectLayoutManager>();
    auto archive = EmbeddedArchives::openAppArchive();
    if (archive == nullptr)
        return nullptr;
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scope (prompts);
    LayoutDocuments::loadInto (*model, *archive);
    return model;
}
} // namespace

TEST (EditorRuleControls, EveryRuleFindsItsControlOnAShippedPage)
{
    const auto model = shippedLayouts();
    ASSERT_NE (model, nullptr);
    const auto rules = editorRules();
    ASSERT_GT (rules.size(), 40u);
    const auto missing = missingControls (*model, rules);
    EXPECT_TRUE (missing.empty()) << listed (missing);
}

// The check names the rule and the control a layout lacks: a Looper whose
// page has its transport but neither the graph nor the level meter.
TEST (EditorRuleControls, AMissingControlIsNamedWithItsRule)
{
    K3EffectLayoutManager model;
    LayoutDocuments::fillNameTables (model);
    auto root = parseXmlText (
        "<CONFIG name=\"Tarqon-Edit III\" version=\"1\"><EffectLayouts><EditorControls name=\"Looper\">"
        "<EffectVariants><EffectVariant name=\"Looper\"><Page name=\"Looper\" layout=\"LAYOUT_LOOPER_MIXER1\">"
        "<Parameters><Row><EditorControl type=\"toggle-looper-undo\" name=\"Undo\" parameterName=\"LOOPER_UNDO\"/>"
        "<EditorControl type=\"knob\" name=\"Level\" parameterName=\"LOOPER_LEVEL\"/>"
        "<EditorControl type=\"graph_eq\" name=\"Loop\" graphIndex=\"0\"/></Row></Parameters>"
        "</Page></EffectVariant></EffectVariants></EditorControls></EffectLayouts></CONFIG>");
    ASSERT_NE (root, nullptr);
    model.parseLayoutXml (*root);

    std::vector<Rule> looperRules;
    for (const auto& rule : editorRules())
        if (rule.blockType == BlockType::looper)
            looperRules.push_back (rule);
    ASSERT_EQ (looperRules.size(), 4u);

    const auto missing = missingControls (model, looperRules);
    EXPECT_EQ (missing, (std::set<std::string> {
                            "Looper 15: the threshold on the level meter: no page places a meter bound to parameter 22",
                            "Looper 16, 17: the trim markers: no page places a looper graph drawing curve 0",
                            "Looper 16, 17: the trim markers: no page places a looper graph drawing curve 1",
                            "Looper 9: the play marker: no page places a looper graph drawing curve 0" }))
        << listed (missing);
}
