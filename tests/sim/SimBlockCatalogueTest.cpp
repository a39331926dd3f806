#include <gtest/gtest.h>

#include "model/BlockChoiceLists.h"
#include "model/EffectIdentifiers.h"
#include "model/ParamNameTables.h"
#include "sim/SimBlockCatalogue.h"
#include "sim/SimModifiers.h"

#include <map>
#include <set>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace simblockcataloguetest
{
// The simulated unit's catalogue against the editor's model tables: which
// block types it offers, their counts and columns, the names and kinds of
// their parameters.
namespace
{
const SimParamDef& paramNamed (int blockType, const char* name)
{
    const auto* type = SimBlockCatalogue::get().findType (blockType);
    const int id = getParamIdByName (blockType, name);
    EXPECT_NE (type, nullptr) << blockType;
    EXPECT_TRUE (juce::isPositiveAndBelow (id, type != nullptr ? type->paramCount : 0)) << name;
    static const SimParamDef none;
    return type != nullptr && juce::isPositiveAndBelow (id, type->paramCount) ? type->params[(size_t) id] : none;
}

int column (int32_t value) { return value >= 0 ? value : -1; }
}

TEST (SimBlockCatalogue, AgreesWithTheModelTables)
{
    const auto& catalogue = SimBlockCatalogue::get();
    EXPECT_TRUE (catalogue.getUnresolvedNames().isEmpty()) << catalogue.getUnresolvedNames().joinIntoString (", ").toStdString();

    int definitions = 0;
    for (const auto& type : catalogue.getTypes())
    {
        SCOPED_TRACE (type.displayName.toStdString());
        const auto* info = getBlockTypeInfo (type.type);
        ASSERT_NE (info, nullptr);
        EXPECT_EQ (type.paramCount, info->paramCount);
        EXPECT_EQ ((int) type.params.size(), info->paramCount);
        EXPECT_EQ (type.channelCount, std::max (1, info->channelCount));
        EXPECT_EQ (type.maxInstances, info->maxInstances);
        EXPECT_EQ (type.variantParam, column (info->variantParam));
        EXPECT_EQ (type.bypassModeParam, column (info->bypassModeParam));
        EXPECT_EQ (type.bypassParam, column (info->bypassParam));
        EXPECT_EQ (type.mixParam, column (info->mixParam));
        EXPECT_EQ (type.globalMixParam, column (info->globalMixParam));
        EXPECT_LE ((int) type.effectIds.size(), info->maxInstances);
        ASSERT_FALSE (type.effectIds.empty());
        for (auto id : type.effectIds)
        {
            EXPECT_EQ (getBlockTypeOfEffect (id), type.type);
            EXPECT_TRUE (isEffectInstanceSupported (id));
            EXPECT_EQ (catalogue.findTypeOfEffect (id), &type);
        }

        for (const auto& def : type.params)
        {
            // A parameter's name is the first one its type's table gives
            // its id; an id without one has a neutral name.
            if (def.symbol != nullptr)
            {
                EXPECT_EQ (getParamIdByName (type.type, def.name()), def.id) << def.name();
            }
            else
            {
                EXPECT_EQ (def.name(), "PARAM_" + juce::String (def.id));
            }
            // Lists carry their strings, every other kind none.
            EXPECT_EQ (def.kind == SimParamKind::list, def.valueStrings().size() > 0) << def.name();
            EXPECT_LE (def.minimum, def.maximum) << def.name();
            EXPECT_GE (def.defaultValue, def.minimum) << def.name();
            EXPECT_LE (def.defaultValue, def.maximum) << def.name();
        }
        definitions += (int) type.params.size();
    }

    // Every block type with parameters and instances, every parameter: the
    // Global block alone with 14,657.
    EXPECT_EQ (catalogue.getDefinitionCount(), definitions);
    EXPECT_GT (definitions, 25000);
    for (const auto& [type, count] : std::map<int, int> { { BlockType::global, 14657 }, { BlockType::footController, 6517 },
                                                          { BlockType::presetPk, 1525 }, { BlockType::performance, 350 } })
    {
        ASSERT_NE (catalogue.findType (type), nullptr) << type;
        EXPECT_EQ (catalogue.findType (type)->paramCount, count) << type;
    }
    EXPECT_EQ (catalogue.findType (BlockType::shunt), nullptr);
    EXPECT_EQ (catalogue.findTypeOfEffect (60), nullptr) << "Amp 3 is no instance of this unit";
    EXPECT_EQ (catalogue.findTypeOfEffect (1030), nullptr) << "a shunt has no parameters";
}

TEST (SimBlockCatalogue, OffersEveryBlockOfTheNewestChoiceListInItsGrid)
{
    const auto& catalogue = SimBlockCatalogue::get();

    // The instances of each type that the newest list names.
    std::map<int, std::vector<uint16_t>> listed;
    const auto list = getBlockChoiceList (33, false);
    for (int i = 0; i < list.length; ++i)
        listed[getBlockTypeOfEffect ((uint16_t) list.entries[i])].push_back ((uint16_t) list.entries[i]);

    for (const auto& [typeNumber, ids] : listed)
    {
        const auto* type = catalogue.findType (typeNumber);
        ASSERT_NE (type, nullptr) << typeNumber;
        SCOPED_TRACE (type->displayName.toStdString());
        EXPECT_EQ (type->effectIds, ids);
        EXPECT_EQ (type->placeable(), typeNumber != BlockType::controllers);
        EXPECT_TRUE (type->inPreset());
    }

    // Nothing else sits in a grid.
    std::set<int> homes[4];
    for (const auto& type : catalogue.getTypes())
    {
        homes[(int) type.home].insert (type.type);
        if (type.placeable())
        {
            EXPECT_EQ (listed.count (type.type), 1u) << type.type;
        }
    }
    EXPECT_EQ (homes[(int) SimBlockHome::unit], (std::set<int> { BlockType::global, BlockType::footController, BlockType::presetPk }));
    EXPECT_EQ (homes[(int) SimBlockHome::preset], (std::set<int> { BlockType::controllers, BlockType::performance }));
    EXPECT_EQ (homes[(int) SimBlockHome::none], (std::set<int> { BlockType::modifier, BlockType::tuner, BlockType::irCapture }));
}

TEST (SimBlockCatalogue, DefinitionsFollowTheTypeColumnsTheModelListsAndTheNameRules)
{
    // Every type's columns: bypass and global mix switch, bypass mode and
    // variant selector are lists, mix is a percentage.
    for (const auto& type : SimBlockCatalogue::get().getTypes())
    {
        SCOPED_TRACE (type.displayName.toStdString());
        auto kindOf = [&] (int id) { return id >= 0 ? (int) type.params[(size_t) id].kind : -1; };
        auto unitOf = [&] (int id) { return id >= 0 ? juce::String (type.params[(size_t) id].unit) : juce::String ("%"); };
        EXPECT_EQ (kindOf (type.bypassParam), type.bypassParam >= 0 ? SimParamKind::onOff : -1);
        EXPECT_EQ (kindOf (type.globalMixParam), type.globalMixParam >= 0 ? SimParamKind::onOff : -1);
        EXPECT_EQ (kindOf (type.bypassModeParam), type.bypassModeParam >= 0 ? SimParamKind::list : -1);
        EXPECT_EQ (kindOf (type.variantParam), type.variantParam >= 0 ? SimParamKind::list : -1);
        EXPECT_EQ (unitOf (type.mixParam), "%");
    }

    struct Case
    {
        int type;
        const char* name;
        int kind;
        const char* defaultText;
    };
    const Case cases[] = {
        // The model's lists: tempo divisions, high cuts, centred parameters.
        { BlockType::phaser, "PHASER_TEMPO", SimParamKind::list, "NONE" },
        { BlockType::gateExpander, "GATE_HICUT", SimParamKind::frequency, "20000 Hz" },
        { BlockType::megaTap, "MEGATAP_PAN", SimParamKind::knob, "0.00 %" },
        { BlockType::pitch, "PITCH_SHIFT1", SimParamKind::knob, "0.00" },
        // The name rules.
        { BlockType::mixer, "MIXER_GAIN3", SimParamKind::decibel, "0.0 dB" },
        { BlockType::looper, "LOOPER_DUBLEVEL", SimParamKind::decibel, "0.0 dB" },
        { BlockType::gateExpander, "GATE_THRESH", SimParamKind::decibel, "-40.0 dB" },
        { BlockType::gateExpander, "GATE_ATTACK", SimParamKind::time, "10.0 ms" },
        { BlockType::multibandComp, "MULTICOMP_RELEASE2", SimParamKind::time, "200 ms" },
        { BlockType::synth, "SYNTH_FREQ2", SimParamKind::frequency, "1000 Hz" },
        { BlockType::phaser, "PHASER_RATE", SimParamKind::frequency, "1.00 Hz" },
        { BlockType::looper, "LOOPER_REVERSE", SimParamKind::onOff, "OFF" },
        { BlockType::synth, "SYNTH_SCENEIGNORE", SimParamKind::onOff, "OFF" },
        { BlockType::rotary, "ROTARY_GLOBALMIX", SimParamKind::onOff, "OFF" },
        { BlockType::vocoder, "VOCODER_NUMBANDS", SimParamKind::integer, "0" },
        { BlockType::global, "GLOBAL_MIDI_CHAN", SimParamKind::list, "1" },
        { BlockType::synth, "SYNTH_TYPE2", SimParamKind::list, "Type 1" },
        { BlockType::global, "GLOBAL_TUNER_SOURCE", SimParamKind::list, "Source 1" },
        { BlockType::resonator, "RESONATOR_MODE", SimParamKind::list, "COMB" },
        { BlockType::tremolo, "TREMOLO_DEPTH", SimParamKind::knob, "50.0 %" },
        { BlockType::enhancer, "ENHANCER_WIDTH", SimParamKind::knob, "5.00" },
        // Hand-written where a rich page wants more.
        { BlockType::amp, "DISTORT_TYPE", SimParamKind::list, "Brit Crunch" },
        { BlockType::reverb, "REVERB_TIME", SimParamKind::knob, "2.00 s" },
        { BlockType::modifier, "MOD_CHANNEL", SimParamKind::integer, "0" },
    };
    for (const auto& c : cases)
    {
        const auto& def = paramNamed (c.type, c.name);
        EXPECT_EQ ((int) def.kind, c.kind) << c.name;
        EXPECT_EQ (def.displayText (def.defaultWord()), c.defaultText) << c.name;
    }

    // A modifier's dump holds one value per parameter of the Modifier type,
    // its target block and parameter where the type names them.
    EXPECT_EQ (SimModifiers::valueCount, SimBlockCatalogue::get().findType (BlockType::modifier)->paramCount);
    EXPECT_EQ (getParamIdByName (BlockType::modifier, "MOD_EFFECTID"), (int) SimModifiers::targetPosition);
    EXPECT_EQ (getParamIdByName (BlockType::modifier, "MOD_PARAM"), (int) SimModifiers::paramPosition);

    // The modifier's channel fits the editor's own bound for it (4).
    EXPECT_EQ (paramNamed (BlockType::modifier, "MOD_CHANNEL").maximum, 4.0f);

    // A parameter without a name: a plain 0-10 knob.
    const auto* global = SimBlockCatalogue::get().findType (BlockType::global);
    const auto& unnamed = global->params[10000];
    EXPECT_EQ (unnamed.symbol, nullptr);
    EXPECT_EQ ((int) unnamed.kind, SimParamKind::knob);
    EXPECT_EQ (unnamed.minimum, 0.0f);
    EXPECT_EQ (unnamed.maximum, 10.0f);

    // The foot-controller blocks hold signed numbers, without modifiers;
    // a switch's function category is a list of the category names.
    const auto* footController = SimBlockCatalogue::get().findType (BlockType::footController);
    const auto& category = footController->params[0];
    EXPECT_EQ ((int) category.kind, SimParamKind::list);
    EXPECT_EQ (category.flags & SimParamDef::flagModifiable, 0);
    const auto& function = footController->params[108];
    EXPECT_EQ ((int) function.kind, SimParamKind::integer);
    EXPECT_EQ (function.minimum, -32768.0f);
    EXPECT_EQ (function.flags & SimParamDef::flagModifiable, 0);
}

TEST (SimBlockCatalogue, ValuesConvertBetweenWordsPlainValuesAndTexts)
{
    const auto* type = SimBlockCatalogue::get().findParam (58, getParamIdByName (BlockType::amp, "DISTORT_TYPE"));
    ASSERT_NE (type, nullptr);
    EXPECT_EQ (type->displayText (type->wordFromPlain (3.4f)), "US Clean");
    EXPECT_EQ (type->plainFromWord (type->wordFromNormalised (1.0f)), 7.0f);
    EXPECT_EQ (type->wordFromPlain (99.0f), type->wordFromPlain (7.0f)); // clamped
    EXPECT_EQ (type->wordFromNormalised (std::nanf ("")), 0);

    const auto* level = SimBlockCatalogue::get().findParam (58, getParamIdByName (BlockType::amp, "DISTORT_LEVEL"));
    ASSERT_NE (level, nullptr);
    EXPECT_EQ (level->displayText (level->defaultWord()), "0.0 dB");
    EXPECT_EQ (level->displayText (level->wordFromNormalised (0.0f)), "-80.0 dB");

    // Three-digit values show no decimals, whatever the word rounds to.
    const auto& freq = paramNamed (BlockType::synth, "SYNTH_FREQ1");
    EXPECT_EQ (freq.displayText (freq.wordFromPlain (440.0f)), "440 Hz");
    const auto& time = paramNamed (BlockType::amp, "DISTORT_EXCURSIONTIME");
    EXPECT_EQ (time.displayText (time.wordFromPlain (1999.0f)), "1999 ms");
    EXPECT_EQ (time.displayText (time.wordFromPlain (12.5f)), "12.5 ms");

    const auto record = type->definitionRecord();
    ASSERT_EQ (record.size(), 36u);
    EXPECT_EQ (record[4], 0x10); // kind 1 in bits 4 to 7
    EXPECT_EQ (record[33] & 0x80, 0x80);
}
} // namespace simblockcataloguetest
