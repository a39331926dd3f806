// Translation of presets between the unit (model 16) and its siblings 17 and
// 18. Source images are built here, their bodies coded with the preset coder,
// and loaded as dumps written by the simulated unit's own frame writer; the
// outputs are decoded here and read record by record.
#include <gtest/gtest.h>

#include "device/link/Checksums.h"
#include "library/HuffmanCoder.h"
#include "library/PresetTranslatorTier3.h"
#include "support/PresetImages.h"
#include "model/BlockChoiceLists.h"
#include "model/EffectIdentifiers.h"
#include "sim/SimFrame.h"

#include <functional>
#include <map>
#include <random>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace presettranslatortier3test
{

namespace
{
using namespace presetimages;

uint16_t sequence (int ch, int i) { return (uint16_t) (1000 + ch * 300 + i); }

// A temporary folder for the log.
struct TempFolder
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("tarqon-translator-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    juce::File log() const { return folder.getChildFile ("preset_translator.log"); }
};

juce::StringArray logLines (const juce::File& log)
{
    juce::StringArray lines;
    lines.addLines (log.loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}
} // namespace

//==============================================================================
TEST (PresetFormatVersion, FirmwareRowsAndCorrespondence)
{
    EXPECT_EQ (getPresetFormatVersion (17, 1, 16), 296);
    EXPECT_EQ (getPresetFormatVersion (17 | 0x40, 1, 16), 296) << "the beta bit is not part of the major";
    EXPECT_EQ (getTargetFormatVersion (16, 17, 296), 269);
    EXPECT_EQ (getPresetFormatVersion (1, 1, 16), 0) << "below model 16's first row (1.02)";
    EXPECT_EQ (getPresetFormatVersion (0, 99, 18), 0);
    EXPECT_EQ (getPresetFormatVersion (99, 0, 17), 326);
    EXPECT_EQ (getPresetFormatVersion (8, 2, 18), 318);
    EXPECT_EQ (getPresetFormatVersion (5, 0, 9), 0) << "unknown model";
    // A source version below every row of the correspondence.
    EXPECT_EQ (getTargetFormatVersion (16, 18, 200), 327);
    EXPECT_EQ (getTargetFormatVersion (18, 16, 200), 327);
    EXPECT_EQ (getTargetFormatVersion (16, 17, 200), 326);
    EXPECT_EQ (getTargetFormatVersion (18, 16, 296), 296);
}

TEST (PresetTranslatorTier3Test, CrcAndSoundSourcesOnly)
{
    const char* check = "123456789";
    EXPECT_EQ (crc16Ccitt (0xFFFF, reinterpret_cast<const uint8_t*> (check), 9), 0x29B1);

    Preset p (17);
    p.placeBlock (0, 0, block (17, 58, sequence));
    auto image = imageOf (p);
    EXPECT_EQ (PresetTranslatorTier3::imageCrc (static_cast<const uint8_t*> (image.getData()), image.getSize()),
               referenceCrc (image));
    {
        PresetTranslatorTier3 t;
        EXPECT_TRUE (translate (image, 17, 16, t).ok);
    }

    auto wrongCrc = image;
    putWord (wrongCrc, 2, (uint16_t) (wordOf (image, 2) ^ 1));
    auto shorter = image;
    shorter.setSize (image.getSize() - 2);
    for (auto* source : { &wrongCrc, &shorter })
    {
        PresetTranslatorTier3 t;
        const auto r = translate (*source, 17, 16, t);
        EXPECT_FALSE (r.ok);
        EXPECT_TRUE (r.output.isEmpty());
        EXPECT_EQ (t.getErrorCode(), 0);
        juce::Array<uint32_t> cells;
        EXPECT_TRUE (t.listGridCells (cells));
        EXPECT_TRUE (cells.isEmpty());
    }
}

//==============================================================================
// The grid rules of each pair.

TEST (PresetTranslatorTier3Test, Model18To17CarriesTheSmallerGridAndMovesOrDropsTheRest)
{
    TempFolder temp;
    Preset p (18);
    // Inside the 12 x 4 area: big blocks that use most of model 17's space;
    // the cells (0, 3), (1, 3) and (5, 2) stay empty.
    p.placeBlock (0, 0, block (18, 58, sequence), 0x11);
    p.placeBlock (0, 1, block (18, 59, sequence), 0x12);
    p.placeBlock (0, 2, block (18, 110, sequence), 0x13);
    p.placeBlock (1, 0, block (18, 111, sequence), 0x14);
    p.placeBlock (1, 1, block (18, 74, sequence), 0x15);
    p.placeBlock (1, 2, block (18, 75, sequence), 0x16);
    for (int column = 2; column < 12; ++column)
        for (int row = 0; row < 4; ++row)
            if (! (column == 5 && row == 2))
                p.place (column, row, (uint16_t) (1024 + column * 4 + row), 0x21);
    // Outside: a reverb and a delay that fit, a reverb that no longer fits,
    // a NAM player model 17 lacks, a shunt.
    p.placeBlock (12, 0, block (18, 66, sequence), 0x31);
    p.placeBlock (3, 4, block (18, 206, sequence), 0x32);
    p.placeBlock (3, 5, block (18, 70, sequence), 0x33);
    p.placeBlock (13, 5, block (18, 67, sequence), 0x34);
    p.place (12, 1, 1087, 0x35);

    PresetTranslatorTier3 t (temp.folder);
    const auto r = translate (imageOf (p), 18, 17, t);
    ASSERT_TRUE (r.ok);
    const auto& cells = r.result.cells;
    ASSERT_EQ (cells.size(), 48u);
    const auto cell = [&] (int column, int row) { return cells[(size_t) (column * 4 + row)]; };

    EXPECT_EQ (cell (0, 0), std::make_pair ((uint16_t) 58, (uint16_t) 0x11));
    EXPECT_EQ (cell (1, 2), std::make_pair ((uint16_t) 75, (uint16_t) 0x16));
    // Source shunts take new shunt ids in order, routing kept.
    EXPECT_EQ (cell (2, 0), std::make_pair ((uint16_t) 1024, (uint16_t) 0x21));
    EXPECT_EQ (cell (2, 1), std::make_pair ((uint16_t) 1025, (uint16_t) 0x21));
    // The blocks that fit take the first empty cells in source order, with routing 0.
    EXPECT_EQ (cell (0, 3), std::make_pair ((uint16_t) 70, (uint16_t) 0));   // (3, 5) comes before (12, 0)
    EXPECT_EQ (cell (1, 3), std::make_pair ((uint16_t) 66, (uint16_t) 0));
    for (uint16_t gone : { 206, 67 })
        for (auto& c : cells)
            EXPECT_NE (c.first, gone);
    EXPECT_EQ (r.result.records.count (206), 0u);
    EXPECT_EQ (r.result.records.count (67), 0u);
    EXPECT_EQ (r.result.records.count (66), 1u);

    EXPECT_EQ (logLines (temp.log()).joinIntoString ("|").fromFirstOccurrenceOf ("Log started", false, false)
                   .fromFirstOccurrenceOf ("|", false, false),
               "Translating Nelmax preset: Test Preset|- Removing NAM Player 1: not compatible with device.|"
               "- Removing Reverb 2: effect exceeds parameter space.");
}

TEST (PresetTranslatorTier3Test, Model18To17WithNoEmptyCellDropsTheBlocksOutsideAndLogsThem)
{
    TempFolder temp;
    Preset p (18);
    for (int column = 0; column < 12; ++column)
        for (int row = 0; row < 4; ++row)
            p.place (column, row, (uint16_t) (1024 + column * 4 + row), 1);
    p.placeBlock (13, 0, block (18, 78, sequence), 5);
    p.placeBlock (12, 2, block (18, 66, sequence), 6);
    PresetTranslatorTier3 t (temp.folder);
    const auto r = translate (imageOf (p), 18, 17, t);
    ASSERT_TRUE (r.ok);
    for (auto& c : r.result.cells)
        EXPECT_TRUE (isShuntId (c.first));
    EXPECT_EQ (r.result.records.count (78), 0u);
    EXPECT_EQ (r.result.records.count (66), 0u);

    // Each dropped block has its line, in source order.
    juce::String reverb, other;
    getEffectInstanceName (66, reverb);
    getEffectInstanceName (78, other);
    EXPECT_EQ (logLines (temp.log()).joinIntoString ("|").fromFirstOccurrenceOf ("Log started", false, false)
                   .fromFirstOccurrenceOf ("|", false, false),
               "Translating Nelmax preset: Test Preset|- Removing " + reverb + ": no empty cell in the grid.|"
               "- Removing " + other + ": no empty cell in the grid.");
}

TEST (PresetTranslatorTier3Test, Model17To16WidensTheGrid)
{
    Preset p (17);
    p.placeBlock (11, 3, block (17, 78, sequence), 0x0F);
    p.placeBlock (0, 0, block (17, 46, sequence), 0x01);
    p.place (5, 2, 1030, 0x07);
    const auto r = translate (p, 16);
    ASSERT_TRUE (r.ok);
    ASSERT_EQ (r.result.cells.size(), 84u);
    EXPECT_EQ (r.result.cells[11 * 6 + 3], std::make_pair ((uint16_t) 78, (uint16_t) 0x0F));
    EXPECT_EQ (r.result.cells[0], std::make_pair ((uint16_t) 46, (uint16_t) 0x01));
    EXPECT_EQ (r.result.cells[5 * 6 + 2], std::make_pair ((uint16_t) 1024, (uint16_t) 0x07));
    int used = 0;
    for (auto& c : r.result.cells)
        used += c.first != 0;
    EXPECT_EQ (used, 3);
}

TEST (PresetTranslatorTier3Test, Model18To16ChecksSupportOnlyAndEmptiesCellsWhenNoShuntIsFree)
{
    {
        // Amp 3 (id 60) is no instance model 16 has: a shunt takes its cell.
        Preset p (18);
        p.placeBlock (0, 0, block (18, 207, sequence), 3);
        p.placeBlock (4, 5, block (18, 60, sequence), 9);
        const auto r = translate (p, 16);
        ASSERT_TRUE (r.ok);
        EXPECT_EQ (r.result.cells[0], std::make_pair ((uint16_t) 207, (uint16_t) 3));
        EXPECT_EQ (r.result.cells[4 * 6 + 5], std::make_pair ((uint16_t) 1024, (uint16_t) 9));
        EXPECT_EQ (r.result.records.count (60), 0u);
    }
    {
        Preset p (18);
        for (int i = 0; i < 64; ++i)
            p.cells[(size_t) i] = { (uint16_t) (1087 - i), 1 };
        p.placeBlock (13, 5, block (18, 60, sequence), 9);
        const auto r = translate (p, 16);
        ASSERT_TRUE (r.ok);
        EXPECT_EQ (r.result.cells[83], std::make_pair ((uint16_t) 0, (uint16_t) 9));
        EXPECT_EQ (r.result.cells[0].first, 1024);
        EXPECT_EQ (r.result.cells[63].first, 1087);
    }
}

//==============================================================================
// Parameters.

TEST (PresetTranslatorTier3Test, AmpOfModel18MapsThroughTheColumnOfItsFormatVersion)
{
    for (const auto& [version, expected] : { std::make_pair (296, 111), std::make_pair (298, 222) })
    {
        Preset p (18, (uint16_t) version);
        auto amp = block (18, 58, [] (int, int i) { return (uint16_t) (i == 6 ? 111 : i == 10 ? 222 : 7); });
        p.placeBlock (0, 0, amp);
        const auto r = translate (p, 16);
        ASSERT_TRUE (r.ok);
        ASSERT_EQ (r.result.records.count (58), 1u);
        const auto& out = r.result.records.at (58);
        EXPECT_EQ (out.at (0, 0), expected) << "version " << version;
        EXPECT_EQ (out.n, 142);
        EXPECT_EQ (r.result.version, getTargetFormatVersion (18, 16, version));
    }
}

struct FixUpCase
{
    const char* name;
    uint8_t from;
    uint16_t version;
    uint8_t to;
    std::function<Record()> source;
    std::function<void (const Record&)> check;
};

class FixUps : public ::testing::TestWithParam<FixUpCase> {};

TEST_P (FixUps, ValuesComeOutAsTheTableSays)
{
    const auto& c = GetParam();
    Preset p (c.from, c.version);
    const auto record = c.source();
    if (record.id < 37 || record.id == 200 || record.id == 201)
        p.records.push_back (record);
    else
        p.placeBlock (0, 0, record);
    const auto r = translate (p, c.to);
    ASSERT_TRUE (r.ok);
    ASSERT_EQ (r.result.records.count (record.id), 1u);
    c.check (r.result.records.at (record.id));
}

const uint16_t presetPkValueIn16And17 = []
{
    // A block both lists hold, and one only model 16's list holds.
    const auto full16 = getBlockChoiceList (33, false);
    const auto full17 = getBlockChoiceListModel17 (false);
    for (int i = 0; i < full16.length; ++i)
        for (int k = 0; k < full17.length; ++k)
            if (full16.entries[i] != 0 && full16.entries[i] == full17.entries[k])
                return (uint16_t) i;
    return (uint16_t) 0;
}();

const uint16_t presetPkValueOnlyIn16 = []
{
    const auto full16 = getBlockChoiceList (33, false);
    const auto full17 = getBlockChoiceListModel17 (false);
    for (int i = 0; i < full16.length; ++i)
    {
        bool found = false;
        for (int k = 0; k < full17.length; ++k)
            found = found || full16.entries[i] == full17.entries[k];
        if (! found && full16.entries[i] != 0)
            return (uint16_t) i;
    }
    return (uint16_t) 0;
}();

// A block that model 16's switch pages do not offer to the block bypass (0 in
// its reduced list) but offer to the channel functions, and that model 17
// has too.
const uint16_t presetPkBlockTheBypassCannotSwitch = []
{
    const auto full16 = getBlockChoiceList (33, false);
    const auto reduced16 = getBlockChoiceList (33, true);
    const auto full17 = getBlockChoiceListModel17 (false);
    for (int i = 0; i < full16.length; ++i)
        if (full16.entries[i] != 0 && reduced16.entries[i] == 0)
            for (int k = 0; k < full17.length; ++k)
                if (full17.entries[k] == full16.entries[i])
                    return (uint16_t) i;
    return (uint16_t) 0;
}();

int indexIn17 (uint16_t index16)
{
    const auto full16 = getBlockChoiceList (33, false);
    const auto full17 = getBlockChoiceListModel17 (false);
    for (int k = 0; k < full17.length; ++k)
        if (full17.entries[k] == full16.entries[index16])
            return k;
    return -1;
}

INSTANTIATE_TEST_SUITE_P (PresetTranslatorTier3Test, FixUps, ::testing::Values (
    FixUpCase { "CompressorAndGateTable", 16, 327, 17,
                [] { return block (16, 46, [] (int ch, int i) { return (uint16_t) (i == 10 ? (ch == 0 ? 7 : 10) : 3); }); },
                [] (const Record& r) { EXPECT_EQ (r.at (0, 10), 5); EXPECT_EQ (r.at (1, 10), 0) << "no model-17 value"; } },
    FixUpCase { "CabTimesTenAndTableFrom16", 16, 327, 18,
                [] { return block (16, 62, [] (int, int i) { return (uint16_t) (i == 0 ? 3 : i == 16 ? 600 : i == 17 ? 9000 : i == 70 ? 5 : 1); }); },
                [] (const Record& r) {
                    EXPECT_EQ (r.at (0, 0), 2);
                    EXPECT_EQ (r.at (0, 16), 6000);
                    EXPECT_EQ (r.at (0, 17), 65530);
                    EXPECT_EQ (r.at (0, 70), 0);
                    EXPECT_EQ (r.at (0, 71), 0);
                } },
    FixUpCase { "CabDividedByTenInto16", 18, 327, 16,
                [] { return block (18, 62, [] (int, int i) { return (uint16_t) (i == 16 ? 6000 : i == 17 ? 65530 : 4); }); },
                [] (const Record& r) {
                    EXPECT_EQ (r.at (0, 16), 600);
                    EXPECT_EQ (r.at (0, 17), 6553);
                    EXPECT_EQ (r.at (0, 70), 0);
                    EXPECT_EQ (r.at (0, 26), 1);
                    EXPECT_EQ (r.at (3, 27), 1);
                } },
    FixUpCase { "CabRenumberedFromAnOldFormat", 16, 270, 18,
                [] { return block (16, 62, [] (int, int i) { return (uint16_t) (i == 85 ? 20 : i == 86 ? 4 : i == 87 ? 42 : i == 88 ? 50 : 0); }); },
                [] (const Record& r) {
                    // 39 entries then 43: 20 -> 21 -> 23; 4 -> 4 -> 5; 42 (not below 39) -> 42 -> 44; 50 stays.
                    EXPECT_EQ (r.at (0, 85), 23);
                    EXPECT_EQ (r.at (0, 86), 5);
                    EXPECT_EQ (r.at (0, 87), 44);
                    EXPECT_EQ (r.at (0, 88), 50);
                } },
    FixUpCase { "DelayDoubledForOld17", 16, 280, 17,
                [] { return block (16, 70, [] (int, int i) { return (uint16_t) (i == 2 ? 100 : i == 26 ? 0xFFF0 : 9); }); },
                [] (const Record& r) {
                    EXPECT_EQ (r.at (0, 2), 200);
                    EXPECT_EQ (r.at (0, 26), 0xFFFF) << "a negative value becomes -1";
                    EXPECT_EQ (r.at (0, 3), 9);
                } },
    FixUpCase { "DelayHalvedFromOld17", 17, 259, 18,
                [] { return block (17, 70, [] (int, int i) { return (uint16_t) (i == 8 ? 300 : i == 26 ? 41 : 9); }); },
                [] (const Record& r) { EXPECT_EQ (r.at (0, 8), 150); EXPECT_EQ (r.at (0, 26), 20); } },
    FixUpCase { "ModifierClearedWhenItsSourceIsNotFound", 16, 327, 17,
                [] { return block (16, 3, [] (int, int i) { return (uint16_t) (i == 0 ? 48 : i == 8 ? 58 : i == 9 ? 4 : 77); }); },
                [] (const Record& r) {
                    EXPECT_EQ (r.at (0, 0), 0);
                    EXPECT_EQ (r.at (0, 8), 0);
                    EXPECT_EQ (r.at (0, 9), 0);
                    EXPECT_EQ (r.at (0, 1), 77);
                } },
    FixUpCase { "ModifierSourceMappedAndUnsetWordsInto16", 18, 327, 16,
                [] { return block (18, 3, [] (int, int i) { return (uint16_t) (i == 0 ? 29 : i == 8 ? 0 : 77); }); },
                [] (const Record& r) {
                    EXPECT_EQ (r.at (0, 0), 28);
                    EXPECT_EQ (r.at (0, 21), 0xFFFE);
                    EXPECT_EQ (r.at (0, 22), 0xFFFE);
                } },
    FixUpCase { "AmpFiftyGivesTwentyFiveAcrossTheVersionStep", 18, 200, 16,
                [] { return block (18, 58, [] (int, int i) { return (uint16_t) (i == 6 ? 50 : i == 74 ? 3 : 1); }); },
                [] (const Record& r) {
                    EXPECT_EQ (r.at (0, 0), 50);
                    EXPECT_EQ (r.at (0, 68), 25);
                    EXPECT_EQ (r.at (0, 139), 1) << "not 0, so not unset";
                } },
    FixUpCase { "AmpUnsetWordWhenZero", 16, 327, 18,
                [] { return block (16, 58, [] (int, int i) { return (uint16_t) (i == 134 ? 0 : 2); }); },
                [] (const Record& r) { EXPECT_EQ (r.at (0, 144), 0xFFFE); EXPECT_EQ (r.at (0, 10), 2); } },
    FixUpCase { "GateRescaledAcrossTheVersionStep", 18, 200, 16,
                [] { return block (18, 146, [] (int ch, int i) { return (uint16_t) (i == 1 ? (ch == 0 ? 0 : ch == 1 ? 32767 : 65534) : 0); }); },
                [] (const Record& r) {
                    EXPECT_EQ (r.at (0, 1), 16384);
                    EXPECT_EQ (r.at (1, 1), 40959);
                    EXPECT_EQ (r.at (2, 1), 65534);
                } },
    FixUpCase { "PresetPkIndexRemappedOrItsKindCleared", 16, 327, 17,
                [] {
                    auto r = block (16, 200);
                    r.set (0, 0, 4);
                    r.set (0, 72, presetPkValueIn16And17);
                    r.set (0, 1, 4);
                    r.set (0, 78, presetPkValueOnlyIn16);
                    r.set (0, 216 + 2, 4);
                    r.set (0, 288 + 12, 200); // an index beyond the list
                    return r;
                },
                [] (const Record& r) {
                    EXPECT_EQ (r.at (0, 0), 4);
                    EXPECT_EQ (r.at (0, 72), indexIn17 (presetPkValueIn16And17));
                    EXPECT_EQ (r.at (0, 1), 0);
                    EXPECT_EQ (r.at (0, 218), 0);
                } },
    // The list follows the switch's function as the switch pages offer it:
    // the bypass (function 0) the reduced list, a channel function (here 1)
    // the full one.
    FixUpCase { "PresetPkListFollowsTheFunctionAsThePagesOfferIt", 16, 327, 17,
                [] {
                    auto r = block (16, 200);
                    r.set (0, 0, 4);
                    r.set (0, 24, 0);
                    r.set (0, 72, presetPkBlockTheBypassCannotSwitch);
                    r.set (0, 1, 4);
                    r.set (0, 25, 1);
                    r.set (0, 78, presetPkBlockTheBypassCannotSwitch);
                    r.set (0, 2, 4);
                    r.set (0, 26, 0);
                    r.set (0, 84, presetPkValueIn16And17);
                    return r;
                },
                [] (const Record& r) {
                    ASSERT_NE (presetPkBlockTheBypassCannotSwitch, 0);
                    EXPECT_EQ (r.at (0, 0), 0) << "the bypass is not offered this block";
                    EXPECT_EQ (r.at (0, 1), 4);
                    EXPECT_EQ (r.at (0, 78), indexIn17 (presetPkBlockTheBypassCannotSwitch));
                    EXPECT_EQ (r.at (0, 2), 4);
                    EXPECT_EQ (r.at (0, 84), indexIn17 (presetPkValueIn16And17));
                } },
    FixUpCase { "PerformanceControlClearedForAnEffectTheTargetLacks", 18, 327, 17,
                [] {
                    auto r = block (18, 201);
                    r.set (0, 0, 1); r.set (0, 10, 206); r.set (0, 20, 3);  // NAM player: model 17 has none
                    r.set (0, 1, 1); r.set (0, 11, 58); r.set (0, 21, 20);  // Amp 1, late column id 20
                    return r;
                },
                [] (const Record& r) {
                    EXPECT_EQ (r.at (0, 0), 0);
                    EXPECT_EQ (r.at (0, 10), 0);
                    EXPECT_EQ (r.at (0, 20), 0);
                    EXPECT_EQ (r.at (0, 1), 1);
                    EXPECT_EQ (r.at (0, 11), 58);
                    EXPECT_EQ (r.at (0, 21), 16);
                } }),
    [] (const ::testing::TestParamInfo<FixUpCase>& info) { return std::string (info.param.name); });

TEST (PresetTranslatorTier3Test, SingleChannelTranslationIsUsableOnItsOwn)
{
    // The block library translates one channel at a time: Controllers
    // parameter 158 of model 16 is 110 on model 18 and goes through its table.
    std::vector<uint16_t> source (178, 0), target (130, 0);
    source[158] = 2;
    source[5] = 44;
    translateChannelParams (nullptr, 18, 16, 327, 327, 2, 178, source.data(), target.data(), 130, nullptr);
    EXPECT_EQ (target[110], 2);
    EXPECT_EQ (target[5], 44);
    EXPECT_EQ (mapParamId (17, 16, 326, 327, BlockType::amp, 0), 6);
    EXPECT_EQ (mapParamId (16, 18, 327, 298, BlockType::amp, 10), 0);
    EXPECT_EQ (mapParamId (16, 18, 327, 296, BlockType::amp, 3), -1);
    EXPECT_EQ (mapParamId (17, 16, 326, 327, BlockType::looper, 17), 17) << "a type without a map";
    EXPECT_EQ (getParamCountOfEffect (17, 58), 148);
    EXPECT_EQ (getChannelCountOfEffect (18, 58), 4);
    EXPECT_EQ (getParamCountOfEffect (99, 58), 0);
    EXPECT_FALSE (isEffectSupportedOnModel (17, 206));
    EXPECT_TRUE (isEffectSupportedOnModel (18, 207));
    EXPECT_FALSE (isEffectSupportedOnModel (18, 208));
    EXPECT_FALSE (isEffectSupportedOnModel (17, 60));
    EXPECT_TRUE (isEffectSupportedOnModel (17, 1087));
    EXPECT_FALSE (isEffectSupportedOnModel (9, 58));
}

TEST (PresetTranslatorTier3Test, RoundTrip16To18To16KeepsWhatBothModelsHave)
{
    Preset p (16, 327);
    const auto fill = [] (int ch, int i) { return (uint16_t) (1 + (ch * 131 + i * 7) % 5000); };
    p.placeBlock (0, 0, block (16, 58, fill), 0x3);
    p.placeBlock (1, 0, block (16, 78, fill), 0x1);
    p.placeBlock (2, 0, block (16, 66, fill), 0x1);
    p.placeBlock (3, 0, block (16, 70, fill), 0x1);
    p.placeBlock (4, 1, block (16, 110, fill), 0x1);
    auto comp = block (16, 46, fill);
    for (int ch = 0; ch < comp.c; ++ch)
        comp.set (ch, 10, 3);
    p.placeBlock (5, 2, comp, 0x2);
    p.place (6, 0, 1040, 0x1);
    auto control = block (16, 2, fill);
    for (int ch = 0; ch < control.c; ++ch)
        control.set (ch, 158, 1);
    p.records.push_back (control);

    PresetTranslatorTier3 first;
    const auto to18 = translate (imageOf (p), 16, 18, first);
    ASSERT_TRUE (to18.ok);
    PresetTranslatorTier3 second;
    const auto back = translate (to18.output, 18, 16, second);
    ASSERT_TRUE (back.ok);

    // Reloaded through a dump, the output is sound.
    juce::MemoryBlock dump;
    ASSERT_TRUE (second.buildSysEx (dump));
    PresetTranslatorTier3 third;
    ASSERT_TRUE (third.loadSysEx (dump, 16));
    juce::Array<uint32_t> cells;
    ASSERT_TRUE (third.listGridCells (cells));
    ASSERT_EQ (cells.size(), 84);
    EXPECT_EQ (cells[0], 58u | (3u << 16));
    EXPECT_EQ (cells[36], 1024u | (1u << 16));
    EXPECT_EQ (third.getPresetName(), "Test Preset");

    const auto sourceBody = bodyOf (p);
    EXPECT_EQ (back.result.head, (Words { sourceBody.begin(), sourceBody.begin() + 130 }));
    for (const auto& r : p.records)
    {
        ASSERT_EQ (back.result.records.count (r.id), 1u) << r.id;
        const auto& out = back.result.records.at (r.id);
        EXPECT_EQ (out.c, r.c);
        EXPECT_EQ (out.carried, r.carried);
        const int type = getBlockTypeOfEffect (r.id);
        for (int ch = 0; ch < r.c; ++ch)
            for (int i = 0; i < r.n; ++i)
                if (mapParamId (18, 16, 327, 327, type, i) >= 0)
                {
                    ASSERT_EQ (out.at (ch, i), r.at (ch, i)) << "effect " << r.id << " channel " << ch << " parameter " << i;
                }
    }
}

//==============================================================================
TEST (PresetTranslatorTier3Test, LogLinesAndBannerOnlyWhenARunLogs)
{
    TempFolder temp;
    Preset p (17);
    p.name = "  Lead  ";
    {
        PresetTranslatorTier3 quiet (temp.folder);
        juce::Array<uint32_t> cells;
        EXPECT_TRUE (quiet.loadSysEx (dumpOf (imageOf (p), 17), 17));
        EXPECT_TRUE (quiet.listGridCells (cells));
        EXPECT_TRUE (quiet.convertTo (17)) << "the same model: a copy, nothing logged";
    }
    EXPECT_FALSE (temp.log().exists()) << "a run that logs nothing touches no file";

    {
        PresetTranslatorTier3 t (temp.folder);
        EXPECT_TRUE (translate (imageOf (p), 17, 16, t).ok);
        EXPECT_TRUE (translate (imageOf (p), 17, 18, t).ok);
    }
    {
        PresetTranslatorTier3 t (temp.folder);
        EXPECT_TRUE (translate (imageOf (p), 17, 16, t).ok);
    }
    const auto lines = logLines (temp.log());
    const juce::String stars = juce::String::repeatedString ("*", 58);
    ASSERT_EQ (lines.size(), 7) << lines.joinIntoString ("\n");
    EXPECT_EQ (lines[0], stars);
    EXPECT_TRUE (lines[1].startsWith ("Log started: "));
    EXPECT_EQ (lines[2], "Translating Nelvar preset: Lead");
    EXPECT_EQ (lines[3], "Translating Nelvar preset: Lead");
    EXPECT_EQ (lines[4], stars);
    EXPECT_TRUE (lines[5].startsWith ("Log started: "));
    EXPECT_EQ (lines[6], "Translating Nelvar preset: Lead");
}

//==============================================================================
// Faults mended: the lengths an image gives are checked against the buffers,
// and a coded body that does not fit the target image fails the translation.

TEST (PresetTranslatorTier3Test, CodedBodyThatDoesNotFitTheTargetImageFailsWithNoOutput)
{
    // Model 16 holds twice the body of model 18: a preset of many blocks of
    // noise codes into model 16's image but not into model 18's.
    std::mt19937 random (7);
    const auto noise = [&random] (int, int) { return (uint16_t) random(); };
    Preset p (16);
    const uint16_t ids[] = { 58, 59, 110, 111, 74, 75, 178, 179, 70, 71, 72, 73, 66, 67 };
    int column = 0;
    for (auto id : ids)
        p.placeBlock (column++, 0, block (16, id, noise));
    p.records.push_back (block (16, 2, noise));
    p.records.push_back (block (16, 200, noise));
    p.records.push_back (block (16, 201, noise));
    for (uint16_t m = 3; m < 35; ++m)
        p.records.push_back (block (16, m, noise));

    PresetTranslatorTier3 t;
    const auto r = translate (imageOf (p), 16, 18, t);
    EXPECT_FALSE (r.ok);
    EXPECT_TRUE (r.output.isEmpty());
    juce::MemoryBlock dump;
    EXPECT_FALSE (t.buildSysEx (dump));

    // The same preset of quiet values fits.
    for (auto& record : p.records)
        std::fill (record.values.begin(), record.values.end(), (uint16_t) 1);
    EXPECT_TRUE (translate (p, 18).ok);
}

TEST (PresetTranslatorTier3Test, LengthsBeyondTheirBuffersAreRefused)
{
    Preset p (17);
    p.placeBlock (0, 0, block (17, 78, sequence));
    const auto sound = imageOf (p);

    struct Case
    {
        const char* what;
        std::function<juce::MemoryBlock()> make;
    };
    const Case cases[] = {
        { "word 36 beyond the body work buffer",
          [&] { auto image = sound; putWord (image, 36, 16386); seal (image); return image; } },
        { "word 37 beyond the image after byte 76",
          [&] { auto image = sound; putWord (image, 37, 16384 - 76 + 1); seal (image); return image; } },
        { "word 36 shorter than the grid",
          [&] { auto image = sound; putWord (image, 36, 200); seal (image); return image; } },
        { "a record running past the body",
          [&] {
              auto body = bodyOf (p);
              body.pop_back();             // no end word
              body.resize (body.size() - 50); // the values run past the end
              return imageOfBody (17, 327, "Cut", body);
          } },
        { "a record whose n x c runs past the body",
          [&] {
              auto body = bodyOf (p);
              body[130 + 96 + 21] = 0x7FFF; // n of the first record
              return imageOfBody (17, 327, "Large", body);
          } },
        { "a corrupt code",
          [&] {
              auto image = sound;
              putWord (image, 37, 2);
              seal (image);
              return image;
          } },
    };
    for (const auto& c : cases)
    {
        PresetTranslatorTier3 t;
        const auto r = translate (c.make(), 17, 16, t);
        EXPECT_FALSE (r.ok) << c.what;
        EXPECT_TRUE (r.output.isEmpty()) << c.what;
        juce::Array<uint32_t> cells;
        t.listGridCells (cells);
        EXPECT_TRUE (cells.size() == 0 || cells.size() == 48) << c.what;
    }
}

//==============================================================================
TEST (PresetTranslatorTier3Test, SmallModelsCopyAmongThemselvesAndListTheirFourCells)
{
    // Model 20: the record of effect 206 holds the four cells at words 15-18.
    Words body (130 + 8, 0);
    Words other (7, 0);
    other[0] = 46; other[5] = 3; other[6] = 2;
    body.insert (body.end(), other.begin(), other.end());
    body.insert (body.end(), 6, 5);
    Words nam (19, 0);
    nam[0] = 206;
    nam[15] = 46; nam[16] = 206; nam[17] = 0; nam[18] = 1024;
    body.insert (body.end(), nam.begin(), nam.end());
    body.push_back (0);
    const auto image = imageOfBody (20, 260, "Small", body);

    PresetTranslatorTier3 t;
    ASSERT_TRUE (t.loadSysEx (dumpOf (image, 20), 20));
    juce::Array<uint32_t> cells;
    ASSERT_TRUE (t.listGridCells (cells));
    EXPECT_EQ (cells, (juce::Array<uint32_t> { 46, 206, 0, 1024 }));

    EXPECT_TRUE (t.convertTo (21));
    EXPECT_EQ (t.getTargetModel(), 20) << "the output keeps the source's model";
    EXPECT_EQ (t.getOutput(), image);
    EXPECT_FALSE (t.convertTo (16)) << "small models are not translated up";
    EXPECT_TRUE (t.getOutput().isEmpty());

    PresetTranslatorTier3 other16;
    ASSERT_TRUE (other16.makeEmptyPreset (16));
    EXPECT_EQ (other16.getImage().getSize(), 32768u);
    EXPECT_EQ (other16.getPresetName(), "EMPTY");
    EXPECT_FALSE (other16.convertTo (20));
    EXPECT_EQ (other16.getErrorCode(), 4);
    EXPECT_EQ (other16.getErrorPart(), 4);
    EXPECT_FALSE (other16.convertTo (17)) << "an empty image has no CRC";
}

TEST (PresetTranslatorTier3Test, TranslatedBodyBeyondTheTargetsBodyBufferFails)
{
    // Records of fixed objects are carried without a space check; a Global
    // record (14657 words) does not fit model 17's body of 8192 words.
    Preset p (16);
    p.records.push_back (block (16, 1, [] (int, int i) { return (uint16_t) (i & 3); }));
    PresetTranslatorTier3 t;
    const auto r = translate (imageOf (p), 16, 17, t);
    EXPECT_FALSE (r.ok);
    EXPECT_TRUE (r.output.isEmpty());
    // Model 18's body holds it.
    EXPECT_TRUE (translate (p, 18).ok);
}
} // namespace presettranslatortier3test
