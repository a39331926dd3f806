#include <gtest/gtest.h>

#include "model/EffectIdentifiers.h"
#include "model/ParamNameTables.h"

#include <set>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace effectidentifierstest
{
namespace
{
juce::String nameOf (const IdNameEntry* table, int id)
{
    auto* row = findIdNameRowById (table, id);
    return row != nullptr ? juce::String (row->name) : juce::String ("<none>");
}
}

//==============================================================================
TEST (EffectIdTables, RowCounts)
{
    EXPECT_EQ (countIdNameRows (effectIdSymbolTable), 211);
    EXPECT_EQ (countIdNameRows (effectIdDisplayNameTable), 211);
    EXPECT_EQ (countIdNameRows (blockTypeSymbolTable), 60);
    EXPECT_EQ (countIdNameRows (layoutNameTable), 14);

    EXPECT_EQ (countEffectTypeRows (effectTypeMapModel16), 211);
    EXPECT_EQ (countEffectTypeRows (effectTypeMapModel17), 203);
    EXPECT_EQ (countEffectTypeRows (effectTypeMapModel18), 205);
    EXPECT_EQ (countEffectTypeRows (effectTypeMapModel20), 210);
    EXPECT_EQ (countEffectTypeRows (effectTypeMapModel21), 212);

    EXPECT_EQ (countBlockTypeParamRows (highCutParamTable), 29);
    EXPECT_EQ (countBlockTypeParamRows (spreadParamTable), 8);
    EXPECT_EQ (countBlockTypeParamRows (panBalanceParamTable), 68);
    EXPECT_EQ (countBlockTypeParamRows (signedParamTable), 55);
    EXPECT_EQ (countBlockTypeParamRows (tempoParamTable), 45);

    // 62 rows: types 0..60, then the end row.
    for (int i = 0; i <= 60; ++i)
        EXPECT_EQ (blockTypeInfoTable[i].typeId, i);

    EXPECT_EQ (blockTypeInfoTable[61].typeId, -1);
}

TEST (EffectIdTables, EndRows)
{
    EXPECT_EQ (layoutNameTable[14].id, -1);
    EXPECT_STREQ (layoutNameTable[14].name, "");
    EXPECT_EQ (effectTypeMapModel16[211].blockType, -1);
    EXPECT_EQ (effectTypeMapModel21[212].blockType, -1);
}

TEST (EffectIdTables, SymbolAndDisplayNameSamples)
{
    struct Case { int id; const char* symbol; const char* display; };
    const Case cases[] = {
        { 0, "ID_NULL", "NULL" },
        { 1, "ID_GLOBAL", "Global" },
        { 2, "ID_CONTROL", "Control" },
        { 3, "ID_MODIFIER1", "Modifier 1" },
        { 34, "ID_MODIFIER32", "Modifier 32" },
        { 35, "ID_TUNER", "Tuner" },
        { 36, "ID_IRCAPTURE", "Ircapture" },
        { 37, "ID_INPUT1", "Input 1" },
        { 40, "ID_INPUT4", "Input 4" },
        { 41, "ID_INPUT5", "Input USB" },
        { 42, "ID_OUTPUT1", "Output 1" },
        { 45, "ID_OUTPUT4", "Output 4" },
        { 46, "ID_COMP1", "Compressor 1" },
        { 58, "ID_DISTORT1", "Amp 1" },
        { 65, "ID_CAB4", "Cab 4" },
        { 102, "ID_VOLUME1", "Volume/Pan 1" },
        { 109, "ID_TREMOLO4", "Tremolo/Panner 4" },
        { 157, "ID_MULTICOMP4", "Multiband Comp. 4" },
        { 161, "ID_TENTAP4", "Ten-Tap Delay 4" },
        { 174, "ID_RTA1", "Realtime Analyzer 1" },
        { 189, "ID_FBRETURN4", "Feedback Return 4" },
        { 190, "ID_MIDIBLOCK", "MIDI Block" },
        { 191, "ID_MULTIPLEXER1", "Multiplexer 1" },
        { 199, "ID_FOOTCONTROLLER", "Foot Controller" },
        { 200, "ID_PRESET_PK", "Preset PK" },
        { 201, "ID_PERFORM", "Performance" },
        { 205, "ID_DYNDIST4", "Dynamic Distortion 4" },
        { 209, "ID_NAMPLAYER4", "NAM Player 4" },
        { 1024, "ID_SHUNT", "Shunt" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (nameOf (effectIdSymbolTable, c.id), c.symbol);
        EXPECT_EQ (nameOf (effectIdDisplayNameTable, c.id), c.display);
        EXPECT_EQ (findIdByName (effectIdSymbolTable, c.symbol), c.id);
    }

    // Ids 0..209 and 1024: nothing between 209 and 1024, nothing twice.
    std::set<int> ids;
    for (auto* row = effectIdSymbolTable; row->id != -1; ++row)
        EXPECT_TRUE (ids.insert (row->id).second) << row->id;

    EXPECT_EQ (*ids.rbegin(), 1024);
    EXPECT_EQ (ids.count (210), 0u);
    EXPECT_EQ (ids.size(), 211u);
}

TEST (EffectIdTables, BlockTypeSymbols)
{
    const std::pair<int, const char*> cases[] = {
        { 1, "Global" }, { 2, "Controllers" }, { 5, "IRCapture" }, { 6, "Shunt" }, { 10, "Amp" },
        { 14, "MultiDelay" }, { 27, "EffectsLoop" }, { 35, "GateExpander" }, { 40, "VolPan" },
        { 41, "Input1/Instr" }, { 42, "Input" }, { 45, "Input" }, { 46, "Output" }, { 49, "Output" },
        { 51, "EQMatch" }, { 53, "MidiBlock" }, { 56, "FootController" }, { 57, "PresetPK" },
        { 59, "DynamicDistortion" }, { 60, "NAMPlayer" },
    };

    for (auto& c : cases)
        EXPECT_EQ (nameOf (blockTypeSymbolTable, c.first), c.second) << c.first;

    // Rows are ids 1..60 in order; a repeated name resolves to its first row.
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ (blockTypeSymbolTable[i].id, i + 1);

    EXPECT_EQ (findIdByName (blockTypeSymbolTable, "Input"), 42);
    EXPECT_EQ (findIdByName (blockTypeSymbolTable, "Output"), 46);
    EXPECT_EQ (findIdByName (blockTypeSymbolTable, "amp"), -1);
}

TEST (EffectIdTables, LayoutNames)
{
    const char* const names[] = {
        "LAYOUT_MIXER0", "LAYOUT_MIXER1", "LAYOUT_MIXER2", "LAYOUT_MIXER2_XTRA", "LAYOUT_MIXER3",
        "LAYOUT_MIXER3_XTRA", "LAYOUT_GEQ", "LAYOUT_GEQ_MIXER1", "LAYOUT_AMP_GEQ", "LAYOUT_AMP_MIXER2",
        "LAYOUT_MBC", "LAYOUT_LOOPER_MIXER1", "MODIFIER_DIALOG", "SEQUENCER_DIALOG",
    };

    for (int i = 0; i < 14; ++i)
    {
        EXPECT_EQ (layoutNameTable[i].id, i + 1);
        EXPECT_STREQ (layoutNameTable[i].name, names[i]);
    }
}

TEST (EffectIdTables, BlockTypeInfoSamples)
{
    struct Case { int type, max, channels, params, variant, bypassMode, bypass, mix, globalMix; const char* name; };
    const Case cases[] = {
        { 0, 1, 1, 0, -1, -1, -1, -1, -1, "NULL" },
        { 1, 1, 1, 14657, -1, -1, -1, -1, -1, "Global" },
        { 2, 1, 4, 178, -1, -1, -1, -1, -1, "Controllers" },
        { 3, 32, 1, 25, 0, -1, -1, -1, -1, "Modifier" },
        { 6, 64, 0, 0, -1, -1, -1, -1, -1, "Shunt" },
        { 7, 4, 4, 37, 12, 14, 9, 11, -1, "Compressor" },
        { 9, 4, 4, 33, -1, 22, 24, -1, 23, "Parametric EQ" },
        { 10, 2, 4, 142, 0, 23, 28, -1, -1, "Amplifier" },
        { 11, 2, 4, 106, 31, 30, 32, -1, -1, "Cabinet" },
        { 15, 2, 4, 96, 0, 76, 78, 73, 77, "Plex Delay" },
        { 21, 2, 4, 12, -1, 9, 8, 5, 10, "Formant" },
        { 26, 2, 4, 12, 6, -1, 5, -1, -1, "Enhancer" },
        { 32, 1, 1, 67, -1, 16, 18, 13, 17, "Vocoder" },
        { 36, 1, 2, 13, 10, 7, 9, 4, 8, "Ring Modulator" },
        { 40, 4, 4, 15, 9, 7, 3, -1, -1, "Volume / Pan" },
        { 41, 1, 4, 10, -1, -1, 6, -1, -1, "Input 1" },
        { 44, 1, 4, 10, -1, -1, 6, -1, -1, "Input 4" },
        { 45, 1, 4, 10, -1, -1, 6, -1, -1, "Input USB" },
        { 46, 1, 4, 26, -1, 14, 15, -1, -1, "Output 1" },
        { 49, 1, 4, 26, -1, 14, 15, -1, -1, "Output 4" },
        { 53, 1, 1, 257, -1, -1, -1, -1, -1, "Scene MIDI" },
        { 54, 2, 6, 7, -1, 4, 5, -1, -1, "Multiplexer" },
        { 56, 1, 1, 6517, -1, -1, -1, -1, -1, "Foot Controller" },
        { 57, 1, 1, 1525, -1, -1, -1, -1, -1, "Preset PK" },
        { 58, 1, 1, 350, -1, -1, -1, -1, -1, "Performance" },
        { 59, 2, 4, 14, 13, 10, 11, -1, -1, "Dynamic Distortion" },
        { 60, 2, 4, 18, 0, 3, 4, -1, -1, "NAM Player" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        auto& row = blockTypeInfoTable[c.type];
        EXPECT_EQ (row.maxInstances, c.max);
        EXPECT_EQ (row.channelCount, c.channels);
        EXPECT_EQ (row.paramCount, c.params);
        EXPECT_EQ (row.variantParam, c.variant);
        EXPECT_EQ (row.bypassModeParam, c.bypassMode);
        EXPECT_EQ (row.bypassParam, c.bypass);
        EXPECT_EQ (row.mixParam, c.mix);
        EXPECT_EQ (row.globalMixParam, c.globalMix);
        EXPECT_STREQ (row.displayName, c.name);
    }

    auto& loop = blockTypeInfoTable[27];
    EXPECT_EQ (loop.maxInstances, 0);
    EXPECT_EQ (loop.bypassParam, -1);
    EXPECT_EQ (loop.displayName, nullptr);

    for (int i = 0; i <= 60; ++i)
        EXPECT_EQ (blockTypeInfoTable[i].reserved, 0);
}

// The common-control columns and the parameter name tables come from
// different places; where a type has both, the names must agree.
TEST (EffectIdTables, CommonControlColumnsAgreeWithParameterNames)
{
    int checked = 0;

    for (int type = 1; type <= 60; ++type)
    {
        auto* table = getParamNameTable (type);
        auto& info = blockTypeInfoTable[type];

        auto expectNameEnds = [&] (int paramId, const char* ending)
        {
            if (paramId < 0)
                return;

            SCOPED_TRACE (juce::String (type) + " " + ending);
            auto* row = findIdNameRowById (table, paramId);
            ASSERT_NE (row, nullptr);
            EXPECT_TRUE (juce::String (row->name).endsWith (ending)) << row->name;
            ++checked;
        };

        expectNameEnds (info.bypassParam, "_BYPASS");
        expectNameEnds (info.bypassModeParam, "_BYPASSMODE");
        expectNameEnds (info.mixParam, "_MIX");
        expectNameEnds (info.globalMixParam, "_GLOBALMIX");
    }

    EXPECT_GT (checked, 100);
}

TEST (EffectIdTables, Model16MapFollowsTheIdTable)
{
    // Same rows, same order: the map is the id table with each id's type.
    int i = 0;
    for (auto* row = effectIdSymbolTable; row->id != -1; ++row, ++i)
        EXPECT_EQ (effectTypeMapModel16[i].effectId, row->id);

    const std::pair<int, EffectTypeEntry> samples[] = {
        { 0, { 0, 0 } }, { 3, { 3, 3 } }, { 34, { 3, 34 } }, { 37, { 41, 37 } }, { 41, { 45, 41 } },
        { 42, { 46, 42 } }, { 45, { 49, 45 } }, { 46, { 7, 46 } }, { 190, { 53, 190 } },
        { 201, { 58, 201 } }, { 202, { 59, 202 } }, { 209, { 60, 209 } }, { 210, { 6, 1024 } },
    };

    for (auto& s : samples)
    {
        EXPECT_EQ (effectTypeMapModel16[s.first].blockType, s.second.blockType) << s.first;
        EXPECT_EQ (effectTypeMapModel16[s.first].effectId, s.second.effectId) << s.first;
    }
}

TEST (EffectIdTables, SiblingMapsShareTheRowsUpToPerformance)
{
    const EffectTypeEntry* siblings[] = { effectTypeMapModel17, effectTypeMapModel18, effectTypeMapModel20, effectTypeMapModel21 };

    for (auto* map : siblings)
        for (int i = 0; i < 202; ++i)
        {
            EXPECT_EQ (map[i].blockType, effectTypeMapModel16[i].blockType) << i;
            EXPECT_EQ (map[i].effectId, effectTypeMapModel16[i].effectId) << i;
        }

    auto tail = [] (const EffectTypeEntry* map)
    {
        juce::StringArray rows;
        for (int i = 202; map[i].blockType != -1; ++i)
            rows.add (juce::String (map[i].blockType) + ":" + juce::String (map[i].effectId));
        return rows.joinIntoString (" ");
    };

    EXPECT_EQ (tail (effectTypeMapModel16), "59:202 59:203 59:204 59:205 60:206 60:207 60:208 60:209 6:1024");
    EXPECT_EQ (tail (effectTypeMapModel17), "6:1024");
    EXPECT_EQ (tail (effectTypeMapModel18), "60:206 60:207 6:1024");
    EXPECT_EQ (tail (effectTypeMapModel20), "59:202 59:203 59:204 59:205 60:206 61:207 6:210 62:208");
    EXPECT_EQ (tail (effectTypeMapModel21), "59:202 59:203 59:204 59:205 60:206 61:207 6:212 62:208 63:209 63:210");
}

TEST (EffectIdTables, ParameterListSamples)
{
    EXPECT_EQ (highCutParamTable[0].blockType, 2);
    EXPECT_EQ (highCutParamTable[0].paramId, 169);
    EXPECT_EQ (highCutParamTable[28].blockType, 33);
    EXPECT_EQ (highCutParamTable[28].paramId, 27);
    EXPECT_EQ (spreadParamTable[7].blockType, 38);
    EXPECT_EQ (spreadParamTable[7].paramId, 10);
    EXPECT_EQ (panBalanceParamTable[67].blockType, 60);
    EXPECT_EQ (panBalanceParamTable[67].paramId, 2);
    EXPECT_EQ (signedParamTable[49].blockType, 23);
    EXPECT_EQ (signedParamTable[49].paramId, 92);
    EXPECT_EQ (signedParamTable[54].blockType, 60);
    EXPECT_EQ (signedParamTable[54].paramId, 14);
    EXPECT_EQ (tempoParamTable[40].blockType, 23);
    EXPECT_EQ (tempoParamTable[40].paramId, 105);
    EXPECT_EQ (tempoParamTable[44].blockType, 24);
    EXPECT_EQ (tempoParamTable[44].paramId, 35);
}

//==============================================================================
TEST (EffectIdLookups, BlockTypeOfEffect)
{
    const std::pair<int, int> cases[] = {
        { 0, 0 }, { 1, 1 }, { 2, 2 }, { 34, 3 }, { 37, 41 }, { 41, 45 }, { 45, 49 }, { 58, 10 }, { 60, 10 },
        { 178, 15 }, { 190, 53 }, { 209, 60 }, { 210, 0 }, { 500, 0 }, { 1023, 0 },
        { 1024, 6 }, { 1087, 6 }, { 5000, 6 }, { 65535, 6 },
    };

    for (auto& c : cases)
        EXPECT_EQ (getBlockTypeOfEffect ((uint16_t) c.first), c.second) << c.first;
}

TEST (EffectIdLookups, BlockTypeOfEffectOnSiblingModels)
{
    struct Case { int (*lookup) (uint16_t) noexcept; int id; int type; };
    const Case cases[] = {
        { getBlockTypeOfEffectModel17, 201, 58 }, { getBlockTypeOfEffectModel17, 202, 0 },
        { getBlockTypeOfEffectModel17, 1023, 0 }, { getBlockTypeOfEffectModel17, 1024, 6 },
        { getBlockTypeOfEffectModel18, 207, 60 }, { getBlockTypeOfEffectModel18, 208, 0 },
        { getBlockTypeOfEffectModel18, 1024, 6 },
        { getBlockTypeOfEffectModel20, 205, 59 }, { getBlockTypeOfEffectModel20, 207, 61 },
        { getBlockTypeOfEffectModel20, 208, 62 }, { getBlockTypeOfEffectModel20, 209, 0 },
        { getBlockTypeOfEffectModel20, 210, 6 }, { getBlockTypeOfEffectModel20, 1024, 6 },
        { getBlockTypeOfEffectModel21, 208, 62 }, { getBlockTypeOfEffectModel21, 210, 63 },
        { getBlockTypeOfEffectModel21, 211, 0 }, { getBlockTypeOfEffectModel21, 212, 6 },
        { getBlockTypeOfEffectModel21, 0, 0 }, { getBlockTypeOfEffectModel21, 58, 10 },
    };

    for (auto& c : cases)
        EXPECT_EQ (c.lookup ((uint16_t) c.id), c.type) << c.id;
}

TEST (EffectIdLookups, TypeColumnsAndFirstIds)
{
    EXPECT_EQ (getFirstEffectIdOfType (10), 58);
    EXPECT_EQ (getFirstEffectIdOfType (0), 0);
    EXPECT_EQ (getFirstEffectIdOfType (6), 1024);
    EXPECT_EQ (getFirstEffectIdOfType (45), 41);
    EXPECT_EQ (getFirstEffectIdOfType (27), -1);
    EXPECT_EQ (getFirstEffectIdOfType (61), -1);

    EXPECT_EQ (getBlockTypeChannelCount (54), 6);
    EXPECT_EQ (getBlockTypeChannelCount (6), 0);
    EXPECT_EQ (getBlockTypeChannelCount (-1), 0);
    EXPECT_EQ (getBlockTypeChannelCount (61), 0);
    EXPECT_EQ (getBlockTypeMaxInstances (3), 32);
    EXPECT_EQ (getBlockTypeMaxInstances (6), 64);
    EXPECT_EQ (getBlockTypeMaxInstances (-5), 0);
    EXPECT_EQ (getBlockTypeMaxInstances (100), 0);

    EXPECT_EQ (getEffectParamCount (1), 14657);
    EXPECT_EQ (getEffectParamCount (199), 6517);
    EXPECT_EQ (getEffectParamCount (200), 1525);
    EXPECT_EQ (getEffectParamCount (58), 142);
    EXPECT_EQ (getEffectParamCount (1030), 0);
    EXPECT_EQ (getEffectParamCount (500), 0);
}

TEST (EffectIdLookups, SupportedInstances)
{
    const std::pair<int, bool> cases[] = {
        { 0, true }, { 1, true }, { 3, true }, { 34, true }, { 41, true }, { 58, true }, { 59, true },
        { 60, false }, { 61, false }, { 134, true }, { 135, false }, { 206, true }, { 207, true },
        { 208, false }, { 500, false }, { 1024, true }, { 1087, true }, { 1088, false }, { 5000, false },
    };

    for (auto& c : cases)
        EXPECT_EQ (isEffectInstanceSupported ((uint16_t) c.first), c.second) << c.first;
}

TEST (EffectIdLookups, InstanceAndTypeNames)
{
    juce::String out ("previous");
    EXPECT_TRUE (getEffectInstanceName (1030, out));
    EXPECT_EQ (out, "Shunt");
    EXPECT_FALSE (getEffectInstanceName (300, out));
    EXPECT_EQ (out, "");
    EXPECT_TRUE (getEffectInstanceName (58, out));
    EXPECT_EQ (out, "Amp 1");
    EXPECT_TRUE (getEffectInstanceName (41, out));
    EXPECT_EQ (out, "Input USB");
    EXPECT_TRUE (getEffectInstanceName (1024, out));
    EXPECT_EQ (out, "Shunt");

    juce::String type ("untouched");
    EXPECT_FALSE (getBlockTypeDisplayName (27, type));
    EXPECT_EQ (type, "untouched");
    EXPECT_FALSE (getBlockTypeDisplayName (-1, type));
    EXPECT_FALSE (getBlockTypeDisplayName (61, type));
    EXPECT_EQ (type, "untouched");
    EXPECT_TRUE (getBlockTypeDisplayName (10, type));
    EXPECT_EQ (type, "Amplifier");
    EXPECT_TRUE (getBlockTypeDisplayName (0, type));
    EXPECT_EQ (type, "NULL");
}

TEST (EffectIdLookups, CommonControlParameters)
{
    EXPECT_EQ (getBypassParamId (66), 22);
    EXPECT_EQ (getVariantParamId (62), 31);
    EXPECT_EQ (getMixParamId (58), -1);
    EXPECT_EQ (getMixParamId (66), 13);
    EXPECT_EQ (getGlobalMixParamId (66), 17);

    for (uint16_t id : { (uint16_t) 0, (uint16_t) 1024, (uint16_t) 1087, (uint16_t) 500 })
    {
        EXPECT_EQ (getVariantParamId (id), -1) << id;
        EXPECT_EQ (getBypassParamId (id), -1) << id;
        EXPECT_EQ (getMixParamId (id), -1) << id;
        EXPECT_EQ (getGlobalMixParamId (id), -1) << id;
    }

    EXPECT_TRUE (isBypassParam (66, 22));
    EXPECT_FALSE (isBypassParam (66, 21));
    EXPECT_FALSE (isBypassParam (1, 65535)); // Global has no bypass: -1 must not match 0xFFFF
    EXPECT_TRUE (isMixParam (66, 13));
    EXPECT_FALSE (isMixParam (58, 65535));
    EXPECT_FALSE (isMixParam (0, 0));
}

TEST (EffectIdLookups, KnobParameterLists)
{
    EXPECT_TRUE (isHighCutParam (2, 169));    // Control
    EXPECT_TRUE (isHighCutParam (63, 69));    // Cab 2
    EXPECT_TRUE (isHighCutParam (138, 27));   // Megatap 1
    EXPECT_FALSE (isHighCutParam (66, 3));
    EXPECT_FALSE (isHighCutParam (0, 0));

    EXPECT_TRUE (isCentredParam (66, 35));    // spread list
    EXPECT_TRUE (isCentredParam (62, 29));    // pan and balance list
    EXPECT_TRUE (isCentredParam (110, 92));   // signed list
    EXPECT_TRUE (isCentredParam (206, 14));
    EXPECT_FALSE (isCentredParam (110, 93));
    EXPECT_FALSE (isCentredParam (1024, 12));

    EXPECT_TRUE (isTempoParam (70, 9));
    EXPECT_TRUE (isTempoParam (114, 35));
    EXPECT_FALSE (isTempoParam (70, 10));
    EXPECT_FALSE (isTempoParam (1030, 9));
}

TEST (EffectIdLookups, CollectEffectIdsAppendsInMapOrder)
{
    juce::Array<uint16_t> ids;
    ids.add (999);
    collectEffectIdsOfType (10, ids);
    EXPECT_EQ (ids, juce::Array<uint16_t> ({ 999, 58, 59, 60, 61 }));

    ids.clear();
    collectEffectIdsOfType (3, ids);
    EXPECT_EQ (ids.size(), 32);
    EXPECT_EQ (ids.getFirst(), 3);
    EXPECT_EQ (ids.getLast(), 34);

    ids.clear();
    collectEffectIdsOfType (6, ids);
    EXPECT_EQ (ids, juce::Array<uint16_t> ({ 1024 }));

    ids.clear();
    collectEffectIdsOfType (27, ids);
    EXPECT_TRUE (ids.isEmpty());
}

TEST (EffectIdLookups, ShuntBypassAndChannelRules)
{
    EXPECT_FALSE (isShuntId (1023));
    EXPECT_TRUE (isShuntId (1024));
    EXPECT_TRUE (isShuntId (1087));
    EXPECT_FALSE (isShuntId (1088));

    const std::pair<int, bool> bypassable[] = {
        { 0, false }, { 1, true }, { 2, false }, { 3, true }, { 125, true }, { 126, false }, { 129, false },
        { 130, true }, { 173, true }, { 174, false }, { 177, false }, { 181, true }, { 182, false },
        { 185, false }, { 186, true }, { 190, false }, { 191, true }, { 209, true }, { 1024, false },
        { 1087, false }, { 1088, true },
    };

    for (auto& c : bypassable)
    {
        EXPECT_EQ (isBypassableEffect ((uint16_t) c.first, 16), c.second) << c.first;
        EXPECT_FALSE (isBypassableEffect ((uint16_t) c.first, 17)) << c.first;
    }

    const std::pair<int, bool> channels[] = {
        { 0, false }, { 1, false }, { 2, true }, { 36, false }, { 37, true }, { 133, true }, { 134, false },
        { 137, false }, { 138, true }, { 165, true }, { 166, false }, { 177, false }, { 178, true },
        { 181, true }, { 182, false }, { 190, false }, { 191, true }, { 198, true }, { 199, false },
        { 201, false }, { 202, true }, { 209, true }, { 210, false }, { 1024, false },
    };

    for (auto& c : channels)
    {
        EXPECT_EQ (effectHasChannels ((uint16_t) c.first, 16), c.second) << c.first;
        EXPECT_FALSE (effectHasChannels ((uint16_t) c.first, 18)) << c.first;
    }
}
} // namespace effectidentifierstest
