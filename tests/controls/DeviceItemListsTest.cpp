#include "controls/DeviceItemLists.h"

#include "device/engine/DeviceLayerFixture.h"
#include "device/engine/DeviceManagerThread.h"
#include "model/K3EffectManager.h"
#include "model/CabBankKind.h"
#include "model/ParamValue.h"
#include "sim/SimCabinetStore.h"

#include <optional>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace deviceitemliststest
{
// The drop-down item lists of the device layer, with the application's own
// effect manager and device manager; the manager learns its unit's identity
// from the simulated unit's own answers.
namespace
{
using Identity = enginetest::DeviceLayerFixture::Identity;

uint16_t firstOf (int blockType) { return (uint16_t) getFirstEffectIdOfType (blockType); }

struct ItemList
{
    bool ok = false;
    juce::StringArray labels, names;
    juce::Array<int> values;
    juce::Array<uint8_t> flags;
};

// A definition as the unit would describe it.
struct Def
{
    float minimum = 0.0f;
    float maximum = 0.0f;
    float scale = 1.0f;
    std::vector<juce::String> names;
};

class DeviceItemListsTest : public enginetest::DeviceLayerFixture
{
protected:
    void SetUp() override
    {
        DeviceLayerFixture::SetUp();
        lists = std::make_unique<DeviceItemLists> (&effects(), manager);
    }

    void TearDown() override
    {
        lists.reset();
        DeviceLayerFixture::TearDown();
    }

    K3EffectManager& effects() { return *app->get().getEffectManager(); }

    void define (uint16_t effectId, uint16_t paramId, const Def& def)
    {
        EffectManager::ParsedDefinition parsed;
        parsed.effectId = effectId;
        parsed.paramId = paramId;
        parsed.typeWord = (def.names.empty() ? 2 : 1) << 4;
        parsed.minimum = def.minimum;
        parsed.maximum = def.maximum;
        parsed.displayScale = def.scale;
        ASSERT_TRUE (effects().setDefinitionValues (parsed, 0));
        auto held = effects().findParamDefinition (effectId, paramId);
        ASSERT_NE (held, nullptr);
        held->clearValueStrings();
        for (const auto& name : def.names)
            held->appendValueString (name);
    }

    // A cached value of a parameter on channel 0.
    void storeValue (uint16_t effectId, uint16_t paramId, int32_t valueIndex)
    {
        ParamValue value;
        value.effectId = effectId;
        value.paramId = paramId;
        value.valueIndex = valueIndex;
        ASSERT_TRUE (effects().storeParamValue (0, value));
    }

    ItemList get (uint16_t effectId, uint16_t paramId)
    {
        ItemList out;
        out.ok = lists->getItemList (effectId, paramId, out.labels, out.names, out.values, out.flags);
        EXPECT_EQ (out.labels.size(), out.names.size());
        EXPECT_EQ (out.values.size(), out.names.size());
        EXPECT_TRUE (out.flags.isEmpty());
        return out;
    }

    // Runs one job of the engine's worker against the simulated unit.
    void runWorkerJob (int code, int32_t argument)
    {
        FirmwareVersion firmware;
        firmware.model = 16;
        firmware.major = 33;
        auto worker = manager->createWorkerThread (firmware, {});
        ASSERT_TRUE (worker->startOperation (code, argument));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! worker->isThreadRunning(); }, 60000));
        ASSERT_FALSE (worker->hasFailed());
    }

    // The definition of one parameter, read from the unit.
    void readDefinition (uint16_t effectId, uint16_t paramId)
    {
        runWorkerJob (3, (int32_t) (effectId | ((uint32_t) paramId << 16)));
        ASSERT_NE (effects().findParamDefinition (effectId, paramId), nullptr);
    }

    std::unique_ptr<DeviceItemLists> lists;
};

juce::StringArray namesOf (std::initializer_list<const char*> texts)
{
    juce::StringArray out;
    for (auto* text : texts)
        out.add (text);
    return out;
}

juce::Array<int> valuesOf (std::initializer_list<int> numbers) { return juce::Array<int> (numbers); }

juce::StringArray numberTexts (int first, int last)
{
    juce::StringArray out;
    for (int i = first; i <= last; ++i)
        out.add (juce::String (i));
    return out;
}

juce::Array<int> numberRange (int first, int last)
{
    juce::Array<int> out;
    for (int i = first; i <= last; ++i)
        out.add (i);
    return out;
}
}

//==============================================================================
TEST_F (DeviceItemListsTest, EachSpecialRowBuildsItsOwnList)
{
    struct Item
    {
        int index;
        const char* name;
        int value;
    };
    struct Row
    {
        const char* what;
        int blockType;
        uint16_t paramId;
        std::optional<Def> def;
        bool result;
        int count;
        std::vector<Item> items; // probes (every item for short lists)
    };

    const std::vector<Row> rows {
        // Global.
        { "output pad: sorted, own letter case", BlockType::global, 56, Def { 0, 3, 1, { "-6 dB", "0 dB", "+6 dB", "PAD OFF" } },
          true, 4, { { 0, "+6 dB", 2 }, { 1, "-6 dB", 0 }, { 2, "0 dB", 1 }, { 3, "PAD OFF", 3 } } },
        { "clock source: sorted, own case", BlockType::global, 64, Def { 0, 1, 1, { "WORD CLOCK", "INTERNAL" } },
          true, 2, { { 0, "INTERNAL", 1 }, { 1, "WORD CLOCK", 0 } } },
        { "USB mapping: sorted, own case", BlockType::global, 132, Def { 0, 1, 1, { "B MAP", "A MAP" } },
          true, 2, { { 0, "A MAP", 1 }, { 1, "B MAP", 0 } } },
        { "display offset", BlockType::global, 72, std::nullopt, true, 2, { { 0, "0", 0 }, { 1, "1", 1 } } },
        { "custom scale", BlockType::global, 96, std::nullopt, true, 32, { { 0, "1", 0 }, { 31, "32", 31 } } },
        { "controller assignment, first", BlockType::global, 134, std::nullopt, true, 163,
          { { 0, "CC #0", 0 }, { 127, "CC #127", 127 }, { 128, "None", 128 }, { 129, "Pedal 1", 129 },
            { 130, "Pedal 2", 130 }, { 131, "PK 1 Pedal 1", 131 }, { 134, "PK 1 Pedal 4", 134 },
            { 135, "PK 1 Sw 1", 135 }, { 139, "PK 2 Pedal 1", 139 }, { 162, "PK 4 Sw 4", 162 } } },
        { "controller assignment, last", BlockType::global, 645, std::nullopt, true, 163, { { 155, "PK 4 Pedal 1", 155 } } },
        { "controller assignment, late range", BlockType::global, 1317, std::nullopt, true, 163, { { 0, "CC #0", 0 } } },
        { "scene on preset change", BlockType::global, 774, std::nullopt, true, 9,
          { { 0, "As Saved", 0 }, { 1, "1", 1 }, { 8, "8", 8 } } },
        { "foot-controller layout: numbers", BlockType::global, 3602, Def { 1, 4, 1, {} }, true, 4,
          { { 0, "1", 1 }, { 3, "4", 4 } } },
        { "foot-controller window: scaled numbers", BlockType::global, 8468, Def { 0, 0.2f, 10, {} }, true, 3,
          { { 0, "0", 0 }, { 2, "2", 2 } } },
        { "control-switch channel without a definition", BlockType::global, 7010, std::nullopt, true, 0, {} },
        { "output EQ type: unsorted, display case", BlockType::global, 8371, Def { 0, 2, 1, { "LOW SHELF", "BAND", "HIGH SHELF" } },
          true, 3, { { 0, "Low Shelf", 0 }, { 1, "Band", 1 }, { 2, "High Shelf", 2 } } },
        { "any other: sorted, display case", BlockType::global, 10, Def { 0, 1, 1, { "ZED", "ALPHA" } }, true, 2,
          { { 0, "Alpha", 1 }, { 1, "Zed", 0 } } },
        { "any other without a definition", BlockType::global, 1318, std::nullopt, false, 0, {} },
        // Controllers.
        { "sequencer steps", BlockType::controllers, 65530, std::nullopt, true, 16,
          { { 0, "Off", 0 }, { 1, "2", 2 }, { 15, "16", 16 } } },
        { "tempo: keeps the unit's order", BlockType::controllers, 5, Def { 0, 2, 1, { "1/4", "1/8", "1/2" } }, true, 3,
          { { 0, "1/4", 0 }, { 1, "1/8", 1 }, { 2, "1/2", 2 } } },
        // Modifier.
        { "modifier source: unit's order and case", BlockType::modifier, 0, Def { 0, 1, 1, { "NONE", "LFO 1A" } }, true, 2,
          { { 0, "NONE", 0 }, { 1, "LFO 1A", 1 } } },
        { "modifier channel", BlockType::modifier, 17, Def { 0, 4, 1, {} }, true, 5,
          { { 0, "All", 0 }, { 1, "Chan A", 1 }, { 2, "Chan B", 2 }, { 3, "Chan C", 3 }, { 4, "Chan D", 4 } } },
        { "modifier channel without a definition", BlockType::modifier, 17, std::nullopt, false, 0, {} },
        // Amp.
        { "amp type: sorted, own case", BlockType::amp, 0, Def { 0, 1, 1, { "US CLEAN", "BRIT 100" } }, true, 2,
          { { 0, "BRIT 100", 1 }, { 1, "US CLEAN", 0 } } },
        // Reverb.
        { "reverb type: sorted, display case", BlockType::reverb, 0, Def { 0, 2, 1, { "SPRING", "PLATE", "HALL" } }, true, 3,
          { { 0, "Hall", 2 }, { 1, "Plate", 1 }, { 2, "Spring", 0 } } },
        { "reverb tempo: unsorted", BlockType::reverb, 61, Def { 0, 1, 1, { "1/8", "1/4" } }, true, 2,
          { { 0, "1/8", 0 }, { 1, "1/4", 1 } } },
        { "reverb 43: unsorted", BlockType::reverb, 43, Def { 0, 1, 1, { "B", "A" } }, true, 2, { { 0, "B", 0 }, { 1, "A", 1 } } },
        { "reverb 19: scaled texts", BlockType::reverb, 19, Def { 0, 3, 10, {} }, true, 4,
          { { 0, "0", 0 }, { 1, "10", 1 }, { 3, "30", 3 } } },
        { "reverb 23 without a definition", BlockType::reverb, 23, std::nullopt, false, 0, {} },
        // Delay.
        { "delay type: sorted, own case", BlockType::delay, 0, Def { 0, 1, 1, { "TAPE", "ANALOG" } }, true, 2,
          { { 0, "ANALOG", 1 }, { 1, "TAPE", 0 } } },
        { "delay 27: unsorted", BlockType::delay, 27, Def { 0, 1, 1, { "ZZ", "AA" } }, true, 2, { { 0, "Zz", 0 }, { 1, "AA", 1 } } },
        // Multi Delay.
        { "multi delay 59: one-based numbers", BlockType::multiDelay, 59, Def { 0, 3, 1, {} }, true, 4,
          { { 0, "1", 0 }, { 3, "4", 3 } } },
        { "multi delay 60 without a definition", BlockType::multiDelay, 60, std::nullopt, false, 0, {} },
        { "multi delay 114: own case", BlockType::multiDelay, 114, Def { 0, 1, 1, { "B B", "A A" } }, true, 2,
          { { 0, "A A", 1 } } },
        // Plex Delay.
        { "plex delay 1: scaled texts", BlockType::plexDelay, 1, Def { 0, 2, 0.5f, {} }, true, 3,
          { { 0, "0", 0 }, { 1, "0", 1 }, { 2, "1", 2 } } },
        { "plex delay 88: unsorted", BlockType::plexDelay, 88, Def { 0, 1, 1, { "Y", "X" } }, true, 2, { { 0, "Y", 0 } } },
        // Chorus.
        { "chorus type: sorted, own case", BlockType::chorus, 0, Def { 0, 1, 1, { "TRI", "DIM" } }, true, 2,
          { { 0, "DIM", 1 }, { 1, "TRI", 0 } } },
        { "chorus other: sorted, display case", BlockType::chorus, 5, Def { 0, 1, 1, { "TRI", "DIM" } }, true, 2,
          { { 0, "Dim", 1 }, { 1, "Tri", 0 } } },
        { "chorus tempo: unsorted", BlockType::chorus, 27, Def { 0, 1, 1, { "TRI", "DIM" } }, true, 2, { { 0, "Tri", 0 } } },
        // Flanger.
        { "flanger type: sorted, own case", BlockType::flanger, 0, Def { 0, 1, 1, { "JET", "DIGITAL" } }, true, 2,
          { { 0, "DIGITAL", 1 } } },
        { "flanger tempo: unsorted", BlockType::flanger, 2, Def { 0, 1, 1, { "JET", "DIGITAL" } }, true, 2, { { 0, "Jet", 0 } } },
        // Formant.
        { "formant 2: own case", BlockType::formant, 2, Def { 0, 1, 1, { "OO", "AH" } }, true, 2, { { 0, "AH", 1 } } },
        // Pitch.
        { "pitch type: sorted, display case", BlockType::pitch, 0, Def { 0, 1, 1, { "OCTAVE", "DETUNE" } }, true, 2,
          { { 0, "Detune", 1 } } },
        { "pitch 8: unsorted", BlockType::pitch, 8, Def { 0, 1, 1, { "OCTAVE", "DETUNE" } }, true, 2, { { 0, "Octave", 0 } } },
        { "pitch 63: numbers", BlockType::pitch, 63, Def { 1, 3, 1, {} }, true, 3, { { 0, "1", 1 }, { 2, "3", 3 } } },
        { "pitch 76: unit's names from the minimum", BlockType::pitch, 76, Def { 2, 3, 1, { "ONE", "TWO" } }, true, 2,
          { { 0, "One", 2 }, { 1, "Two", 3 } } },
        { "pitch 76 without a definition", BlockType::pitch, 76, std::nullopt, false, 0, {} },
        { "pitch key", BlockType::pitch, 107, std::nullopt, true, 12, { { 0, "C", 0 }, { 1, "C#", 1 }, { 11, "B", 11 } } },
        { "pitch note without a definition", BlockType::pitch, 66, std::nullopt, true, 0, {} },
        // Filter.
        { "filter 22: plain numbers", BlockType::filter, 22, Def { -2, 2, 10, {} }, true, 5,
          { { 0, "-2", -2 }, { 4, "2", 2 } } },
        { "filter 22 without a definition", BlockType::filter, 22, std::nullopt, false, 0, {} },
        { "filter tempo: unsorted", BlockType::filter, 35, Def { 0, 1, 1, { "B", "A" } }, true, 2, { { 0, "B", 0 } } },
        // Drive.
        { "drive type: own case", BlockType::drive, 0, Def { 0, 1, 1, { "OD", "FUZZ" } }, true, 2, { { 0, "FUZZ", 1 } } },
        { "drive 35: plain numbers", BlockType::drive, 35, Def { 0, 3, 1, {} }, true, 4, { { 3, "3", 3 } } },
        { "drive 33 without a definition", BlockType::drive, 33, std::nullopt, false, 0, {} },
        // Scene MIDI.
        { "scene MIDI kind, first", BlockType::sceneMidi, 0, std::nullopt, true, 3,
          { { 0, "--", 0 }, { 1, "CC", 1 }, { 2, "PC", 2 } } },
        { "scene MIDI kind, last", BlockType::sceneMidi, 63, std::nullopt, true, 3, { { 2, "PC", 2 } } },
        { "scene MIDI channel", BlockType::sceneMidi, 70, std::nullopt, true, 16, { { 0, "1", 0 }, { 15, "16", 15 } } },
        { "scene MIDI channel, last", BlockType::sceneMidi, 127, std::nullopt, true, 16, { { 15, "16", 15 } } },
        { "scene MIDI number", BlockType::sceneMidi, 128, std::nullopt, true, 128, { { 0, "0", 0 }, { 127, "127", 127 } } },
        { "scene MIDI value", BlockType::sceneMidi, 255, std::nullopt, true, 128, { { 64, "64", 64 } } },
        { "scene MIDI beyond", BlockType::sceneMidi, 256, std::nullopt, true, 0, {} },
        // Foot controllers.
        { "foot controller 0: unsorted", BlockType::footController, 0, Def { 0, 1, 1, { "OFF", "ALPHA" } }, true, 2,
          { { 0, "Off", 0 }, { 1, "Alpha", 1 } } },
        { "foot controller 2237: numbers", BlockType::footController, 2237, Def { 0, 2, 1, {} }, true, 3, { { 2, "2", 2 } } },
        { "foot controller other: sorted", BlockType::footController, 3000, Def { 0, 1, 1, { "OFF", "ALPHA" } }, true, 2,
          { { 0, "Alpha", 1 } } },
        { "preset PK 216: unsorted", BlockType::presetPk, 216, Def { 0, 1, 1, { "OFF", "ALPHA" } }, true, 2, { { 0, "Off", 0 } } },
        // Any other block.
        { "compressor type: sorted, display case", BlockType::compressor, 12, Def { 0, 1, 1, { "STUDIO", "OPTICAL" } }, true, 2,
          { { 0, "Optical", 1 }, { 1, "Studio", 0 } } },
        { "ten-tap tempo: unsorted", BlockType::tenTapDelay, 4, Def { 0, 1, 1, { "1/4", "1/2" } }, true, 2, { { 0, "1/4", 0 } } },
        { "any without a definition", BlockType::compressor, 12, std::nullopt, false, 0, {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        effects().clearBlockTypeDefinitions();
        const auto effectId = firstOf (row.blockType);
        if (row.def)
            define (effectId, row.paramId, *row.def);

        const auto list = get (effectId, row.paramId);
        EXPECT_EQ (list.ok, row.result);
        EXPECT_EQ (list.names.size(), row.count);
        for (const auto& item : row.items)
        {
            SCOPED_TRACE (item.index);
            EXPECT_EQ (list.names[item.index], item.name);
            EXPECT_EQ (list.values[item.index], item.value);
        }
    }
}

TEST_F (DeviceItemListsTest, LabelsNumberThePlacesZeroPaddedToTheWidthOfTheCount)
{
    struct Row
    {
        int count;
        const char* first;
        const char* last;
    };
    for (const Row& row : { Row { 1, "1  ", "1  " }, Row { 9, "1  ", "9  " }, Row { 10, "01  ", "10  " },
                            Row { 99, "01  ", "99  " }, Row { 100, "001  ", "100  " }, Row { 1000, "0001  ", "1000  " } })
    {
        SCOPED_TRACE (row.count);
        effects().clearBlockTypeDefinitions();
        define (firstOf (BlockType::pitch), 63, { 5, (float) (4 + row.count), 1, {} });
        const auto list = get (firstOf (BlockType::pitch), 63);
        ASSERT_EQ (list.labels.size(), row.count);
        EXPECT_EQ (list.labels[0], row.first);
        EXPECT_EQ (list.labels[row.count - 1], row.last);
        // The label numbers the place, not the value.
        EXPECT_EQ (list.values[0], 5);
    }

    // An empty list has no labels.
    define (firstOf (BlockType::pitch), 63, { 5, 4, 1, {} });
    const auto empty = get (firstOf (BlockType::pitch), 63);
    EXPECT_TRUE (empty.ok);
    EXPECT_TRUE (empty.labels.isEmpty());
}

TEST_F (DeviceItemListsTest, SortedNamesKeepTheValueOfTheirOwnPlaceAlsoWhenTwoReadTheSame)
{
    const auto reverb = firstOf (BlockType::reverb);
    define (reverb, 0, { 2, 5, 1, { "ROOM", "HALL", "ROOM", "Hall" } });
    const auto list = get (reverb, 0);
    ASSERT_TRUE (list.ok);
    // Case-sensitive order: upper case first; every value once.
    EXPECT_EQ (list.names, namesOf ({ "Hall", "Hall", "Room", "Room" }));
    EXPECT_EQ (list.values, valuesOf ({ 3, 5, 2, 4 }));
    EXPECT_EQ (list.labels, namesOf ({ "1  ", "2  ", "3  ", "4  " }));
}

TEST_F (DeviceItemListsTest, PitchNotesFollowTheBlocksKey)
{
    const auto pitch = firstOf (BlockType::pitch);
    define (pitch, 64, { 0, 11, 1, {} });
    storeValue (pitch, 107, 2);

    const auto list = get (pitch, 64);
    ASSERT_TRUE (list.ok);
    EXPECT_EQ (list.names, namesOf ({ "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B", "C", "C#" }));
    EXPECT_EQ (list.values, numberRange (0, 11));
    EXPECT_EQ (list.labels[0], "01  ");

    // Without a cached key the notes start at C; a negative range wraps.
    effects().clearBlockTypeDefinitions();
    define (firstOf (BlockType::pitch) + 1, 70, { -1, 1, 1, {} });
    const auto other = get (firstOf (BlockType::pitch) + 1, 70);
    EXPECT_EQ (other.names, namesOf ({ "B", "C", "C#" }));
    EXPECT_EQ (other.values, valuesOf ({ -1, 0, 1 }));
}

TEST_F (DeviceItemListsTest, IrCaptureProcessingListsItsOwnKindsUnlessTheDefinitionNamesThem)
{
    define (EffectId::global, 127, { 0, 2, 1, {} });
    auto list = get (EffectId::global, 127);
    ASSERT_TRUE (list.ok);
    EXPECT_EQ (list.names, namesOf ({ "None", "Auto-Trim", "Minimum-Phase" }));
    EXPECT_EQ (list.values, valuesOf ({ 0, 1, 2 }));

    // Capture mode 2 has no minimum-phase processing.
    storeValue (EffectId::global, 37, 2);
    list = get (EffectId::global, 127);
    EXPECT_EQ (list.names, namesOf ({ "None", "Auto-Trim" }));
    storeValue (EffectId::global, 37, 1);
    EXPECT_EQ (get (EffectId::global, 127).names.size(), 3);

    // The unit's own names, sorted in display case.
    define (EffectId::global, 127, { 0, 1, 1, { "TRIM", "AUTO" } });
    list = get (EffectId::global, 127);
    EXPECT_EQ (list.names, namesOf ({ "Auto", "Trim" }));
    EXPECT_EQ (list.values, valuesOf ({ 1, 0 }));

    effects().clearBlockTypeDefinitions();
    EXPECT_FALSE (get (EffectId::global, 127).ok);
}

TEST_F (DeviceItemListsTest, CabinetBankListsLoseTheBanksTheUnitLacks)
{
    struct Row
    {
        const char* what;
        Identity identity;
        bool identified;
        juce::Array<int> values; // in list order
    };
    // Sorted: "Factory 1", "Factory 2", "Legacy", "Scratchpad", "User 1", "User 2", "User 3 (PN)".
    const std::vector<Row> rows {
        { "16.x: User 2 exists there, User 3 not yet", { 16, 4, false, false }, true, valuesOf ({ 0, 1, 4, 5, 2, 3 }) },
        { "16.x Mark II", { 16, 4, false, true }, true, valuesOf ({ 0, 1, 4, 5, 2, 3 }) },
        { "17.x Mark II: every bank", { 17, 0, false, true }, true, valuesOf ({ 0, 1, 4, 5, 2, 3, 6 }) },
        { "33.x: no User 2, no User 3", { 33, 0, false, false }, true, valuesOf ({ 0, 1, 4, 5, 2 }) },
        { "33.x Mark II: every bank", { 33, 0, false, true }, true, valuesOf ({ 0, 1, 4, 5, 2, 3, 6 }) },
        { "no unit", {}, false, valuesOf ({ 0, 1, 4, 5, 2 }) },
    };

    const auto cab = firstOf (BlockType::cab);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        if (row.identified)
            identify (row.identity);
        else
            manager->resetDeviceState();

        for (uint16_t bankParam = 0; bankParam <= 4; ++bankParam)
        {
            SCOPED_TRACE (bankParam);
            define (cab, bankParam, { 0, 6, 1, { "Factory 1", "Factory 2", "User 1", "User 2", "Legacy", "Scratchpad",
                                                 "User 3 (PN)" } });
            const auto list = get (cab, bankParam);
            ASSERT_TRUE (list.ok);
            if (bankParam == 4)
            {
                // Not a bank selector: nothing is removed.
                EXPECT_EQ (list.names.size(), 7);
                continue;
            }
            EXPECT_EQ (list.values, row.values);
            // Labels are numbered again after the removal.
            EXPECT_EQ (list.labels[list.labels.size() - 1], juce::String (row.values.size()) + "  ");
            for (int i = 0; i < list.names.size(); ++i)
                EXPECT_EQ (list.names[i].startsWith ("User 2"), list.values[i] == 3);
        }
    }
}

TEST_F (DeviceItemListsTest, NamPlayerSlotsAreLimitedToTheUnitAndEndWithTheScratchpad)
{
    struct Row
    {
        const char* what;
        Identity identity;
        int nameCount;
        int count;
        bool scratchpad;
    };
    const std::vector<Row> rows {
        { "Mark II, 33: 256 slots and TEMP", { 33, 0, false, true }, 300, 257, true },
        { "33: 128 slots and TEMP", { 33, 2, false, false }, 200, 129, true },
        { "Mark II, 33, exactly the slots", { 33, 0, false, true }, 256, 256, false },
        { "Mark II, 33, fewer names than slots", { 33, 0, false, true }, 100, 100, false },
        { "Mark II, 32: no NAM models", { 32, 0, false, true }, 300, 0, false },
    };

    const auto nam = (uint16_t) EffectId::firstNamPlayer;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        identify (row.identity);
        Def def { 0, (float) row.nameCount - 1, 1, {} };
        for (int i = 0; i < row.nameCount; ++i)
            def.names.push_back ("MODEL " + juce::String (i));
        define (nam, 0, def);

        const auto list = get (nam, 0);
        ASSERT_TRUE (list.ok);
        ASSERT_EQ (list.names.size(), row.count);
        if (row.count == 0)
            continue;
        // The unit's order and case.
        EXPECT_EQ (list.names[0], "MODEL 0");
        EXPECT_EQ (list.values[1], 1);
        const int last = row.count - 1;
        if (row.scratchpad)
        {
            EXPECT_EQ (list.labels[last], "TEMP  ");
            EXPECT_EQ (list.names[last], "MODEL " + juce::String (last));
            EXPECT_EQ (list.values[last], last);
            EXPECT_EQ (list.labels[last - 1], juce::String (last).paddedLeft ('0', 3) + "  ");
        }
        else
        {
            EXPECT_NE (list.labels[last], "TEMP  ");
        }
    }
}

TEST_F (DeviceItemListsTest, RangesFromBadDefinitionsStayBounded)
{
    const auto pitch = firstOf (BlockType::pitch);

    // Maximum below minimum: an empty list, still a list.
    define (pitch, 63, { 5, 4, 1, {} });
    auto list = get (pitch, 63);
    EXPECT_TRUE (list.ok);
    EXPECT_TRUE (list.names.isEmpty());

    // A huge range ends after 65,536 items.
    define (pitch, 63, { 0, 1.0e9f, 1, {} });
    list = get (pitch, 63);
    ASSERT_EQ (list.names.size(), DeviceItemLists::maxRangeItems);
    EXPECT_EQ (list.names[DeviceItemLists::maxRangeItems - 1], "65535");
    EXPECT_EQ (list.labels[0], "00001  ");

    // Beyond the int range and at its ends.
    define (pitch, 63, { -1.0e30f, 1.0e30f, 1, {} });
    list = get (pitch, 63);
    EXPECT_EQ (list.names.size(), DeviceItemLists::maxRangeItems);
    EXPECT_EQ (list.values[0], std::numeric_limits<int>::min());
    define (pitch, 63, { 3.0e9f, 4.0e9f, 1, {} });
    list = get (pitch, 63);
    ASSERT_EQ (list.names.size(), 1);
    EXPECT_EQ (list.values[0], std::numeric_limits<int>::max());

    // Not a number: read as 0.
    define (pitch, 63, { std::numeric_limits<float>::quiet_NaN(), 2, 1, {} });
    list = get (pitch, 63);
    EXPECT_EQ (list.names, numberTexts (0, 2));

    // A display scale of 0 counts as 1; one that is not a number shows 0.
    define (pitch, 63, { 1, 3, 0, {} });
    EXPECT_EQ (get (pitch, 63).values, numberRange (1, 3));
    define (firstOf (BlockType::reverb), 19, { 0, 2, std::numeric_limits<float>::quiet_NaN(), {} });
    list = get (firstOf (BlockType::reverb), 19);
    EXPECT_EQ (list.names, namesOf ({ "0", "0", "0" }));
    EXPECT_EQ (list.values, numberRange (0, 2));

    // A modifier channel list with a huge range is bounded too.
    define (firstOf (BlockType::modifier), 17, { 0, 1.0e9f, 1, {} });
    list = get (firstOf (BlockType::modifier), 17);
    EXPECT_LE (list.names.size(), DeviceItemLists::maxRangeItems + 1);
}

TEST_F (DeviceItemListsTest, WithoutAManagerNothingIsListedAndTheListsStayAsTheyWere)
{
    define (firstOf (BlockType::reverb), 0, { 0, 1, 1, { "B", "A" } });

    for (auto* lister : { new DeviceItemLists (nullptr, manager), new DeviceItemLists (&effects(), nullptr),
                          new DeviceItemLists (nullptr, nullptr) })
    {
        std::unique_ptr<DeviceItemLists> owned (lister);
        juce::StringArray labels { "kept" }, names { "kept" };
        juce::Array<int> values { 7 };
        juce::Array<uint8_t> flags { 1 };
        EXPECT_FALSE (owned->getItemList (firstOf (BlockType::reverb), 0, labels, names, values, flags));
        EXPECT_FALSE (owned->getItemList ((uint16_t) EffectId::midiBlock, 70, labels, names, values, flags));
        EXPECT_EQ (labels, namesOf ({ "kept" }));
        EXPECT_EQ (names, namesOf ({ "kept" }));
        EXPECT_EQ (values, valuesOf ({ 7 }));
        EXPECT_EQ (flags.size(), 1);
    }

    // Lists are appended to what the caller holds.
    juce::StringArray labels { "x" }, names { "x" };
    juce::Array<int> values { 9 };
    juce::Array<uint8_t> flags;
    ASSERT_TRUE (lists->getItemList (firstOf (BlockType::reverb), 0, labels, names, values, flags));
    EXPECT_EQ (names, namesOf ({ "x", "A", "B" }));
    EXPECT_EQ (values, valuesOf ({ 9, 1, 0 }));

    // Effect id 0 and the shunts have no definitions.
    EXPECT_FALSE (get (0, 0).ok);
    EXPECT_FALSE (get ((uint16_t) EffectId::firstShunt, 0).ok);
}

//==============================================================================
// Lists made of what the simulated unit describes, read through the engine.

TEST_F (DeviceItemListsTest, UnitDefinitionsGiveSortedTypeListsAndTrimmedBanks)
{
    identify (Identity { 33, 0, false, false });

    // The reverb's types as the unit names them, sorted.
    const auto reverb = (uint16_t) EffectId::firstReverb;
    readDefinition (reverb, 0);
    const auto unitNames = effects().findParamDefinition (reverb, 0)->getValueStrings();
    ASSERT_GT (unitNames.size(), 1);
    auto list = get (reverb, 0);
    ASSERT_TRUE (list.ok);
    auto sorted = unitNames;
    sorted.sort (false);
    EXPECT_EQ (list.names, sorted);
    for (int i = 0; i < list.names.size(); ++i)
        EXPECT_EQ (unitNames[list.values[i]], list.names[i]);

    // The unit's cabinet banks: without "User 2" on this unit.
    const auto cab = (uint16_t) EffectId::firstCab;
    readDefinition (cab, 0);
    const auto bankNames = effects().findParamDefinition (cab, 0)->getValueStrings();
    ASSERT_GT (bankNames.size(), 3);
    list = get (cab, 0);
    ASSERT_TRUE (list.ok);
    EXPECT_EQ (list.names.size(), bankNames.size() - 1);
    EXPECT_FALSE (list.values.contains (3));
    EXPECT_FALSE (list.names.contains (bankNames[3]));

    identify (Identity { 33, 0, false, true });
    EXPECT_EQ (get (cab, 0).names.size(), bankNames.size());

    // A Global parameter whose value names the unit gives: the unit's names,
    // sorted in display case, rather than the built-in ones.
    readDefinition (EffectId::global, 127);
    ASSERT_EQ (effects().findParamDefinition (EffectId::global, 127)->getValueStringCount(), 3);
    list = get (EffectId::global, 127);
    EXPECT_EQ (list.names.joinIntoString ("|"), "Auto-Trim|Minimum-Phase|None");
}

TEST_F (DeviceItemListsTest, NamModelSlotsReadFromTheUnitEndWithItsScratchpad)
{
    identify (Identity { 33, 0, false, true });
    runWorkerJob (34, 0);

    const auto nam = (uint16_t) EffectId::firstNamPlayer;
    const auto held = effects().findParamDefinition (nam, 0);
    ASSERT_NE (held, nullptr);
    ASSERT_EQ (held->getValueStringCount(), 257);

    auto list = get (nam, 0);
    ASSERT_TRUE (list.ok);
    ASSERT_EQ (list.names.size(), 257);
    EXPECT_EQ (list.labels[0], "001  ");
    EXPECT_EQ (list.labels[255], "256  ");
    EXPECT_EQ (list.labels[256], "TEMP  ");
    EXPECT_EQ (list.values[256], 256);

    // The same names on firmware 32: no NAM models there.
    identify (Identity { 32, 0, false, true });
    list = get (nam, 0);
    EXPECT_TRUE (list.ok);
    EXPECT_TRUE (list.names.isEmpty());
}

TEST_F (DeviceItemListsTest, CabinetNamesReadFromTheUnitAreSortedInDisplayCaseWithTheirOwnSlots)
{
    unit->setMarkII (true);
    for (const auto& [slot, name] : { std::pair<int, const char*> { 0, "4X12 KESTREL K30" }, { 1, "1X12 US CLUBHOUSE" },
                                      { 2, "4X12 KESTREL K30" } })
        ASSERT_TRUE (unit->withState ([&, s = slot, n = name] (SimUnitState& state) {
            return state.cabinets.write (cabBankUser1, s, state.identity, SimCabinetStore::makeIr (n, 0x80, 3));
        }));

    enginetest::EngineTimer timer (*manager);
    ASSERT_TRUE (manager->queueVersionQuery());
    ASSERT_TRUE (runUntilIdle());
    ASSERT_TRUE (manager->queueRefreshCabinetNames (false));
    ASSERT_TRUE (runUntilIdle (120000));

    const auto list = get ((uint16_t) EffectId::firstCab, cabBankInfos[cabBankUser1].listParam);
    ASSERT_TRUE (list.ok);
    ASSERT_EQ (list.names.size(), 1024);

    // Both slots of the same name can be chosen, each with its own value.
    juce::Array<int> kestrel, clubhouse;
    for (int i = 0; i < list.names.size(); ++i)
    {
        if (list.names[i] == "4x12 Kestrel K30")
            kestrel.add (list.values[i]);
        if (list.names[i] == "1x12 US Clubhouse")
            clubhouse.add (list.values[i]);
    }
    EXPECT_EQ (kestrel, valuesOf ({ 0, 2 }));
    EXPECT_EQ (clubhouse, valuesOf ({ 1 }));
    EXPECT_EQ (list.labels[0], "0001  ");
    EXPECT_TRUE (list.names.indexOf ("1x12 US Clubhouse") < list.names.indexOf ("4x12 Kestrel K30"));
}

TEST_F (DeviceItemListsTest, SceneMidiChannelsNeedNoDefinitionFromTheUnit)
{
    identify (Identity {});
    const auto list = get ((uint16_t) EffectId::midiBlock, 70);
    ASSERT_TRUE (list.ok);
    EXPECT_EQ (list.names, numberTexts (1, 16));
    EXPECT_EQ (list.values, numberRange (0, 15));
    EXPECT_EQ (list.labels[0], "01  ");
}
} // namespace deviceitemliststest
