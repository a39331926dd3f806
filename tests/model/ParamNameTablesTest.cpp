#include <gtest/gtest.h>

#include "model/ParamAddressFamilies.h"
#include "model/ParamNameTables.h"

#include <set>
#include "support/TestPaths.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace paramnametablestest
{
namespace
{
struct NameCase
{
    int blockType;
    const char* name;
    int id;
};
}

TEST (ParamNameTables, RowCountOfEveryTable)
{
    const std::pair<int, int> counts[] = {
        { 1, 248 }, { 2, 189 }, { 3, 25 }, { 5, 4 }, { 7, 37 }, { 8, 21 }, { 9, 33 }, { 10, 143 },
        { 11, 126 }, { 12, 71 }, { 13, 89 }, { 14, 121 }, { 15, 96 }, { 16, 32 }, { 17, 63 }, { 18, 21 },
        { 19, 35 }, { 20, 25 }, { 21, 12 }, { 22, 22 }, { 23, 116 }, { 24, 42 }, { 25, 44 }, { 26, 12 },
        { 28, 23 }, { 29, 2 }, { 30, 6 }, { 31, 42 }, { 32, 67 }, { 33, 35 }, { 34, 15 }, { 35, 19 },
        { 36, 13 }, { 37, 37 }, { 38, 49 }, { 39, 40 }, { 40, 15 }, { 41, 10 }, { 42, 10 }, { 43, 10 },
        { 44, 10 }, { 45, 10 }, { 46, 26 }, { 47, 26 }, { 48, 26 }, { 49, 26 }, { 50, 24 }, { 51, 27 },
        { 52, 6 }, { 53, 13 }, { 54, 7 }, { 55, 26 }, { 56, 29 }, { 57, 51 }, { 58, 0 }, { 59, 14 },
        { 60, 17 },
    };

    std::set<const IdNameEntry*> distinctTables;
    int total = 0;

    for (auto& c : counts)
    {
        auto* table = getParamNameTable (c.first);
        ASSERT_NE (table, nullptr) << c.first;
        EXPECT_EQ (countIdNameRows (table), c.second) << c.first;

        if (distinctTables.insert (table).second)
            total += c.second;
    }

    // 50 tables: the inputs share one, the outputs another.
    EXPECT_EQ (distinctTables.size(), 50u);
    EXPECT_EQ (total, 2240);
    EXPECT_EQ (getParamNameTable (41), getParamNameTable (45));
    EXPECT_EQ (getParamNameTable (46), getParamNameTable (49));
    EXPECT_NE (getParamNameTable (45), getParamNameTable (46));

    for (int type : { -1, 0, 4, 6, 27, 61, 666 })
        EXPECT_EQ (getParamNameTable (type), nullptr) << type;
}

TEST (ParamNameTables, SampleRowsOfEveryTable)
{
    const NameCase cases[] = {
        { 1, "GLOBAL_TUNER_SOURCE", 100 }, { 1, "GLOBAL_OUT1_CONFIG", 48 }, { 1, "GLOBAL_METRONOME_CC", 14656 },
        { 2, "CONTROLLERS_LFO1TYPE", 0 }, { 2, "CONTROLLERS_SCENE3_VAL4", 91 }, { 2, "CONTROLLERS_SEQ_GRID_HILITE", 65530 },
        { 3, "MOD_CTRLID", 0 }, { 3, "MOD_OFFVAL", 12 }, { 3, "MOD_DAMPING", 24 },
        { 5, "IRCAPTURE_BANK", 0 }, { 5, "IRCAPTURE_DECONV", 2 }, { 5, "IRCAPTURE_CAB_NAME", 4 },
        { 7, "COMP_THRESH", 0 }, { 7, "COMP_DYNAMICS", 18 }, { 7, "COMP_DRIVE", 36 },
        { 8, "GEQ_GAIN1", 0 }, { 8, "GEQ_MIX", 10 }, { 8, "GEQ_ZEROEQ", 65520 },
        { 9, "PEQ_FREQ1", 0 }, { 9, "PEQ_TYPE2", 16 }, { 9, "PEQ_SCENEIGNORE", 32 },
        { 10, "DISTORT_TYPE", 0 }, { 10, "DISTORT_INEQQ", 71 }, { 10, "DISTORT_ZEROEQ", 65520 },
        { 11, "CABINET_BANK1", 0 }, { 11, "CABINET_LOCUT2", 63 }, { 11, "CABINET_BTN_SOLO4", 65299 },
        { 12, "REVERB_TYPE", 0 }, { 12, "REVERB_SPREAD", 35 }, { 12, "REVERB_HIGHQ", 70 },
        { 13, "DELAY_MODEL", 0 }, { 13, "DELAY_RELEASE", 44 }, { 13, "DELAY_DRYDIFFUSE", 88 },
        { 14, "MULTITAP_BASETYPE", 0 }, { 14, "MULTITAP_FBKRET", 60 }, { 14, "MULTITAP_KILLDRY", 120 },
        { 15, "PLEX_BASETYPE", 0 }, { 15, "PLEX_PAN7", 48 }, { 15, "PLEX_KILLDRY", 95 },
        { 16, "CHORUS_TYPE", 0 }, { 16, "CHORUS_PHASEREV", 16 }, { 16, "CHORUS_TREBLE", 31 },
        { 17, "FLANGER_TYPE", 0 }, { 17, "FLANGER_VCOK", 31 }, { 17, "FLANGER_OLD_DRY_HPF_ORDER", 29 },
        { 18, "ROTARY_RATE", 0 }, { 18, "ROTARY_HFLENGTH", 10 }, { 18, "ROTARY_SCENEIGNORE", 20 },
        { 19, "PHASER_TYPE", 0 }, { 19, "PHASER_MODE", 17 }, { 19, "PHASER_LFOMODE", 34 },
        { 20, "WAH_TYPE", 0 }, { 20, "WAH_BYPASS", 12 }, { 20, "WAH_SCENEIGNORE", 24 },
        { 21, "FORMANT_F1", 0 }, { 21, "FORMANT_LEVEL", 6 }, { 21, "FORMANT_SCENEIGNORE", 11 },
        { 22, "TREMOLO_TYPE", 0 }, { 22, "TREMOLO_PHASE", 11 }, { 22, "TREMOLO_DUCKING", 21 },
        { 23, "PITCH_TYPE", 0 }, { 23, "PITCH_GLIDE", 58 }, { 23, "PITCH_FORMANTSHIFT", 115 },
        { 24, "FILTER_TYPE", 0 }, { 24, "FILTER_QUANTIZE", 21 }, { 24, "FILTER_MLFMODE", 41 },
        { 25, "FUZZ_TYPE", 0 }, { 25, "FUZZ_EQ1", 22 }, { 25, "FUZZ_OVERSAMPLE", 43 },
        { 26, "ENHANCER_WIDTH", 0 }, { 26, "ENHANCER_TYPE", 6 }, { 26, "ENHANCER_SCENEIGNORE", 11 },
        { 28, "MIXER_GAIN1", 0 }, { 28, "MIXER_PAN6", 11 }, { 28, "MIXER_DELAY6", 22 },
        { 29, "FDBKSEND_SENDLEVEL", 0 }, { 29, "FDBKSEND_OUTLEVEL", 1 }, { 30, "FDBKRET_RETLEVEL", 0 },
        { 30, "FDBKRET_BYPASSMODE", 3 }, { 30, "FDBKRET_BYPASS", 5 }, { 31, "SYNTH_TYPE1", 0 },
        { 31, "SYNTH_Q2", 21 }, { 31, "SYNTH_PD_RANGE", 41 }, { 32, "VOCODER_ANSOURCE", 0 },
        { 32, "VOCODER_LEVEL15", 33 }, { 32, "VOCODER_PAN24", 66 }, { 33, "MEGATAP_INGAIN", 0 },
        { 33, "MEGATAP_MIX", 17 }, { 33, "MEGATAP_KILLDRY", 34 }, { 34, "CROSSOVER_FREQ", 0 },
        { 34, "CROSSOVER_HIPANL", 7 }, { 34, "CROSSOVER_BYPASS", 14 }, { 35, "GATE_THRESH", 0 },
        { 35, "GATE_LEVEL", 9 }, { 35, "GATE_KNEE", 18 }, { 36, "RINGMOD_COARSE", 0 },
        { 36, "RINGMOD_PAN", 6 }, { 36, "RINGMOD_PD_RANGE", 12 }, { 37, "MULTICOMP_FREQ1", 0 },
        { 37, "MULTICOMP_ATTACK3", 18 }, { 37, "MULTICOMP_SCENEIGNORE", 36 }, { 38, "TENTAP_TYPE", 0 },
        { 38, "TENTAP_TIME8M", 24 }, { 38, "TENTAP_SCENEIGNORE", 47 }, { 39, "RESONATOR_MODE", 0 },
        { 39, "RESONATOR_LOC4", 20 }, { 39, "RESONATOR_INPUTMODE", 39 }, { 40, "VOLUME_GAIN", 0 },
        { 40, "VOLUME_BYPASSMODE", 7 }, { 40, "VOLUME_METER", 14 }, { 41, "INPUT_THRESH", 0 },
        { 41, "INPUT_LEVEL", 5 }, { 41, "INPUT_MODE", 9 }, { 46, "OUTPUT_LEVEL1", 0 },
        { 46, "OUTPUT_PAN", 13 }, { 46, "OUTPUT_SCENE8", 25 }, { 50, "LOOPER_PLAYLEVEL", 0 },
        { 50, "LOOPER_DUB", 12 }, { 50, "LOOPER_MAXTIME", 23 }, { 51, "SONALIGN_AMOUNT", 0 },
        { 51, "SONALIGN_REFSOLO", 13 }, { 51, "SONALIGN_USER_CAB_NAME", 65524 }, { 52, "RTA_SOURCE", 0 },
        { 52, "RTA_WINDOW", 3 }, { 52, "RTA_FREQ", 5 }, { 53, "MIDIBLOCK_CMD_TYPE_BEGIN", 0 },
        { 53, "MIDIBLOCK_TEST_ROW2", 259 }, { 53, "MIDIBLOCK_TEST_ROW8", 265 }, { 54, "MULTIPLEXER_INPUTSEL", 0 },
        { 54, "MULTIPLEXER_PAN", 3 }, { 54, "MULTIPLEXER_SCENEIGNORE", 6 }, { 55, "IRPLAYER_BANK1", 0 },
        { 55, "IRPLAYER_LENGTH2", 13 }, { 55, "IRPLAYER_LABEL2", 26 }, { 56, "PK_PARAM_TAP_FUNCS_BEGIN", 0 },
        { 56, "PK_VERSION_PK3", 5596 }, { 56, "PK_PARAM_CUR_WINDOW_PK4", 5651 }, { 57, "PRESET_PK_SCENE1_CS1_MODE", 1285 },
        { 57, "PRESET_PK_SCENE2_CS4_MODE", 1310 }, { 57, "PRESET_PK_SCENE_CS_ALL_OFF", 65522 }, { 59, "DYNDIST_BQTYPE", 0 },
        { 59, "DYNDIST_DRIVE", 7 }, { 59, "DYNDIST_TYPE", 13 }, { 60, "NAMPLAYER_TYPE", 0 },
        { 60, "NAMPLAYER_TONELOC", 8 }, { 60, "NAMPLAYER_METADATA", 65520 },
        // Irregular rows: runs that restart, editor-side ids, ids shared by two names.
        { 1, "GLOBAL_TUNERMUTE", 6 }, { 1, "GLOBAL_PK_BANKSIZE", 67 }, { 1, "GLOBAL_DEVICE_NAME_BEGIN", 1334 },
        { 1, "GLOBAL_OVERSAMPLE_MODE", 8469 }, { 1, "GLOBAL_SCALE_CONTEXT_MENU", 65522 },
        { 1, "GLOBAL_EQ4_GAIN5", 8455 }, { 1, "GLOBAL_GAP_FILL", 14650 },
        { 2, "CONTROLLERS_SEQRUN", 37 }, { 2, "CONTROLLERS_SEQ_STEP", 175 }, { 2, "CONTROLLERS_SEQ1", 38 },
        { 2, "CONTROLLERS_ADSR2_YMARK", 174 },
        { 10, "DISTORT_DRIVE", 1 }, { 10, "DISTORT_NFBCOMP", 141 },
        { 11, "CABINET_AUTO_ALIGN", 105 }, { 11, "CABINET_PICKER1", 65280 },
        { 17, "FLANGER_OLD_TYPE", 0 }, { 17, "FLANGER_SCENEIGNORE", 32 },
        { 38, "TENTAP_LEARN_RESET", 65520 }, { 38, "TENTAP_LEARN", 46 },
        { 42, "INPUT_MODE", 9 }, { 45, "INPUT_MODE", 9 }, { 49, "OUTPUT_VUR", 17 },
        { 53, "MIDIBLOCK_SEND_MSG", 256 }, { 53, "MIDIBLOCK_CMD_VAL_BEGIN", 192 },
        { 55, "IRPLAYER_PICKER1", 21 },
        { 56, "PK_PARAM_EDIT_LAYOUT8", 65527 }, { 56, "PK_LAYOUT_NAME_BEGIN", 1944 },
    };

    for (auto& c : cases)
        EXPECT_EQ (getParamIdByName (c.blockType, c.name), c.id) << c.blockType << " " << c.name;
}

TEST (ParamNameTables, LookupEdgeCases)
{
    EXPECT_EQ (getParamIdByName (10, "DISTORT_DRIVE"), 1);
    EXPECT_EQ (getParamIdByName (10, "distort_drive"), -1);
    EXPECT_EQ (getParamIdByName (10, "DISTORT_DRIVE "), -1);
    EXPECT_EQ (getParamIdByName (10, ""), -1);
    EXPECT_EQ (getParamIdByName (10, "DISTORT_ZEROEQ"), 65520);
    EXPECT_EQ (getParamIdByName (11, "DISTORT_DRIVE"), -1);

    EXPECT_EQ (getParamIdByName (0, "DISTORT_DRIVE"), 666);
    EXPECT_EQ (getParamIdByName (61, "NAMPLAYER_TYPE"), 666);
    EXPECT_EQ (getParamIdByName (-3, "X"), 666);

    for (int type : { 4, 6, 27 })
        EXPECT_EQ (getParamIdByName (type, "TUNER_MUTE"), -1) << type;

    EXPECT_EQ (getParamIdByName (42, "INPUT_MODE"), 9);
    EXPECT_EQ (getParamIdByName (45, "INPUT_MODE"), 9);

    for (auto* name : { "PERFORMANCE_NAME", "", "GLOBAL_TUNERMUTE" })
        EXPECT_EQ (getParamIdByName (58, name), -1);
}

TEST (ParamNameTables, TablesAreWellFormed)
{
    for (int type = 1; type <= 60; ++type)
    {
        auto* table = getParamNameTable (type);

        if (table == nullptr)
            continue;

        std::set<std::string> names;
        for (auto* row = table; row->id != -1; ++row)
        {
            EXPECT_TRUE (names.insert (row->name).second) << type << " " << row->name;
            EXPECT_GE (row->id, 0);
            EXPECT_LE (row->id, 0xFFFF);
            // Every name resolves to its own row: no earlier row shadows it.
            EXPECT_EQ (getParamIdByName (type, row->name), row->id) << row->name;
        }
    }
}

// The foot-controller tables name the first parameter of several address
// families; the two must agree.
TEST (ParamNameTables, FootControllerNamesMatchTheAddressFamilies)
{
    uint16_t effect = 0, param = 0;

    auto id = [] (const char* name) { return getParamIdByName (56, name); };

    encodeLayoutSwitchCategoryParam (true, 0, 0, effect, param);
    EXPECT_EQ (id ("PK_PARAM_TAP_FUNCS_BEGIN"), param);
    encodeLayoutSwitchFunctionParam (true, 0, 0, effect, param);
    EXPECT_EQ (id ("PK_PARAM_TAP_SUBFUNCS_BEGIN"), param);
    encodeLayoutSwitchDisplayFuncParam (true, 0, 0, effect, param);
    EXPECT_EQ (id ("PK_PARAM_TAP_DISPFUNCS_BEGIN"), param);
    encodeLayoutSwitchValueParam (true, 0, 0, 0, effect, param);
    EXPECT_EQ (id ("PK_PARAM_TAP_PARAMS_BEGIN"), param);
    encodeLayoutSwitchCategoryParam (false, 0, 0, effect, param);
    EXPECT_EQ (id ("PK_PARAM_HOLD_FUNCS_BEGIN"), param);
    encodeLayoutSwitchFunctionParam (false, 0, 0, effect, param);
    EXPECT_EQ (id ("PK_PARAM_HOLD_SUBFUNCS_BEGIN"), param);
    encodeLayoutSwitchDisplayFuncParam (false, 0, 0, effect, param);
    EXPECT_EQ (id ("PK_PARAM_HOLD_DISPFUNCS_BEGIN"), param);
    encodeLayoutSwitchValueParam (false, 0, 0, 0, effect, param);
    EXPECT_EQ (id ("PK_PARAM_HOLD_PARAMS_BEGIN"), param);
    encodeLayoutNameParam (0, effect, param);
    EXPECT_EQ (id ("PK_LAYOUT_NAME_BEGIN"), param);
}

// The committed table source is generated from tools/data/param_names.tsv;
// this catches a hand edit of either that the other does not follow.
TEST (ParamNameTables, MatchTheDataFile)
{
    const auto dataFile = juce::File (TARQON_SOURCE_DIR).getChildFile ("tools/data/param_names.tsv");
    ASSERT_TRUE (dataFile.existsAsFile());

    juce::StringArray lines;
    dataFile.readLines (lines);

    juce::Array<int> types;
    int row = 0, tables = 0;

    // Every table of the block types just read holds exactly the rows read.
    auto finishTable = [&]
    {
        for (int t : types)
            EXPECT_EQ (countIdNameRows (getParamNameTable (t)), row) << t;
    };

    for (auto& line : lines)
    {
        if (line.isEmpty() || line.startsWith ("#"))
            continue;

        auto cols = juce::StringArray::fromTokens (line, "\t", "");

        if (cols[0] == "table")
        {
            finishTable();
            types.clear();

            for (auto& t : juce::StringArray::fromTokens (cols[1], ",", ""))
                types.add (t.getIntValue());

            row = 0;
            ++tables;

            for (int t : types)
                ASSERT_NE (getParamNameTable (t), nullptr) << t;

            continue;
        }

        ASSERT_EQ (cols.size(), 2) << line;

        for (int t : types)
        {
            auto* table = getParamNameTable (t);
            ASSERT_LT (row, countIdNameRows (table)) << t;
            EXPECT_EQ (table[row].id, cols[0].getIntValue()) << line;
            EXPECT_STREQ (table[row].name, cols[1].toRawUTF8()) << line;
        }

        ++row;
    }

    finishTable();
    EXPECT_EQ (tables, 50);
}
} // namespace paramnametablestest
