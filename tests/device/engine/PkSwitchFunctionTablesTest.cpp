#include <gtest/gtest.h>

#include "device/engine/PkSwitchFunctionTables.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace pkswitchfunctiontablestest
{
namespace
{
using Tables = PkSwitchFunctionTables;

FirmwareVersion firmware (uint32_t major, uint32_t minor, bool beta = false)
{
    FirmwareVersion f;
    f.major = major | (beta ? 0x40u : 0u);
    f.minor = minor;
    f.model = 16;
    return f;
}

const char* groupName (Tables::Group g)
{
    static const char* const names[] = { "A", "B", "C", "D", "E" };
    return names[g];
}

const PkSwitchFunction* findFunction (Tables::Group group, int category, const char* name)
{
    const auto* c = Tables::getCategory (group, category);
    if (c == nullptr)
        return nullptr;
    const int index = c->functionNames.indexOf (name);
    return index >= 0 ? &c->functions[(size_t) index] : nullptr;
}

juce::StringArray labelsOf (Tables::Group group, int category, int function)
{
    juce::StringArray labels;
    for (int i = 0; i < Tables::maxLabels; ++i)
    {
        juce::String text;
        EXPECT_TRUE (Tables::getFunctionLabel (group, category, function, i, text));
        if (text.isNotEmpty())
            labels.add (text);
    }
    return labels;
}

const Tables::Group allGroups[] = { Tables::groupA, Tables::groupB, Tables::groupC, Tables::groupD, Tables::groupE };
}

//==============================================================================
// Choosing the group by firmware

struct FirmwareBand
{
    uint32_t major, minor;
    bool beta;
    Tables::Group group;
};

void PrintTo (const FirmwareBand& band, std::ostream* os)
{
    *os << band.major << "." << band.minor << (band.beta ? " beta" : "");
}

class PkFunctionGroupByFirmware : public ::testing::TestWithParam<FirmwareBand> {};

TEST_P (PkFunctionGroupByFirmware, PicksTheGroupOfTheBand)
{
    const auto band = GetParam();
    EXPECT_EQ (groupName (Tables::groupForFirmware (firmware (band.major, band.minor, band.beta))), groupName (band.group))
        << band.major << "." << band.minor << (band.beta ? " beta" : "");
}

INSTANTIATE_TEST_SUITE_P (Bands, PkFunctionGroupByFirmware,
    ::testing::Values (FirmwareBand { 0, 0, false, Tables::groupA },
                       FirmwareBand { 11, 99, false, Tables::groupA },
                       FirmwareBand { 12, 3, false, Tables::groupA },
                       FirmwareBand { 12, 4, false, Tables::groupB },
                       FirmwareBand { 13, 0, false, Tables::groupB },
                       FirmwareBand { 19, 1, false, Tables::groupB },
                       FirmwareBand { 19, 2, false, Tables::groupC },
                       FirmwareBand { 19, 8, false, Tables::groupC },
                       FirmwareBand { 19, 9, false, Tables::groupD },
                       FirmwareBand { 20, 0, false, Tables::groupD },
                       FirmwareBand { 32, 6, false, Tables::groupD },
                       FirmwareBand { 32, 7, false, Tables::groupE },
                       FirmwareBand { 33, 0, false, Tables::groupE },
                       // A beta firmware is placed by its number.
                       FirmwareBand { 12, 3, true, Tables::groupA },
                       FirmwareBand { 12, 4, true, Tables::groupB },
                       FirmwareBand { 19, 2, true, Tables::groupC },
                       FirmwareBand { 32, 6, true, Tables::groupD },
                       FirmwareBand { 32, 7, true, Tables::groupE }),
    [] (const auto& info) {
        const auto& band = info.param;
        return std::to_string (band.major) + "_" + std::to_string (band.minor) + (band.beta ? "_beta" : "");
    });

//==============================================================================
// Categories of each group

TEST (PkSwitchFunctionTables, EachGroupOffersItsCategories)
{
    struct Row { Tables::Group group; int firstMissing; };
    for (auto row : { Row { Tables::groupA, 10 }, Row { Tables::groupB, 11 }, Row { Tables::groupC, 14 },
                      Row { Tables::groupD, 14 }, Row { Tables::groupE, 14 } })
    {
        SCOPED_TRACE (groupName (row.group));
        for (int c = 0; c < Tables::numCategories; ++c)
        {
            const auto* record = Tables::getCategory (row.group, c);
            if (c < row.firstMissing)
            {
                ASSERT_NE (record, nullptr) << c;
                EXPECT_EQ (record->category, c);
            }
            else
            {
                EXPECT_EQ (record, nullptr) << c;
            }
        }
    }
}

TEST (PkSwitchFunctionTables, CategoryNumbersOutsideTheTableGiveNothing)
{
    for (int c : { -1, -1000, 14, 15, 1 << 30 })
        EXPECT_EQ (Tables::getCategory (Tables::groupE, c), nullptr) << c;
}

TEST (PkSwitchFunctionTables, SetlistCategoryArrivesWithFirmware1902)
{
    EXPECT_EQ (Tables::getCategoryForUnit (true, firmware (19, 1), 11), nullptr);

    const auto* setlist = Tables::getCategoryForUnit (true, firmware (19, 2), 11);
    ASSERT_NE (setlist, nullptr);
    EXPECT_EQ (setlist->functionNames, juce::StringArray ({ "Select", "Toggle", "Inc / Dec" }));
    EXPECT_EQ (setlist->functionCount, 3);
    juce::String label;
    ASSERT_TRUE (Tables::getFunctionLabelForUnit (true, firmware (19, 2), 11, 0, 0, label));
    EXPECT_EQ (label, "Setlist");
}

// What the unit's firmware offers, asked as the device layer asks: 19.05
// has the set-list, song and section categories and 100 blocks to switch;
// 12.00 has none of the view, set-list, song and section categories.
TEST (PkSwitchFunctionTables, CategoriesAndBlocksOfFirmware1905And1200)
{
    for (int c = 11; c <= 13; ++c)
        EXPECT_NE (Tables::getCategoryForUnit (true, firmware (19, 5), c), nullptr) << c;
    const auto* blocks = Tables::getCategoryForUnit (true, firmware (19, 5), 4);
    ASSERT_NE (blocks, nullptr);
    for (const auto& f : blocks->functions)
        EXPECT_EQ (f.detail.values.front().names.size(), 100);

    for (int c = 10; c <= 13; ++c)
        EXPECT_EQ (Tables::getCategoryForUnit (true, firmware (12, 0), c), nullptr) << c;
    EXPECT_NE (Tables::getCategoryForUnit (true, firmware (12, 0), 9), nullptr);
}

TEST (PkSwitchFunctionTables, FunctionNamesOfTheNewestGroup)
{
    const std::vector<std::pair<int, juce::StringArray>> expected {
        { 0, { "--" } },
        { 1, { "Select", "Toggle", "Inc / Dec" } },
        { 2, { "Select by #", "Select in Bank", "Toggle by #", "Toggle in Bank", "Inc / Dec" } },
        { 3, { "Select", "Toggle", "Inc / Dec" } },
        { 4, { "Bypass", "Chan Select", "Chan Toggle", "Chan Inc / Dec" } },
        { 5, { "Tuner", "Tap Tempo", "Amp Level+Save", "Reveal Hold", "Scene Level+Save" } },
        { 6, { "Select", "Master Layout", "Inc / Dec" } },
        { 7, { "Momentary", "Latching" } },
        { 8, { "Record", "Play/Stop", "Reverse", "Once", "Undo/Erase", "Half Speed" } },
        { 9, { "Placeholder" } },
        { 10, { "Select", "Inc / Dec" } },
        { 11, { "Select", "Toggle", "Inc / Dec" } },
        { 12, { "Select in Set", "Toggle in Set", "Inc / Dec in Set" } },
        { 13, { "Select", "Toggle", "Inc / Dec" } },
    };
    for (const auto& [category, names] : expected)
    {
        const auto* record = Tables::getCategory (Tables::groupE, category);
        ASSERT_NE (record, nullptr);
        EXPECT_EQ (record->functionNames, names) << category;
        EXPECT_EQ (record->functionCount, names.size()) << category;
        EXPECT_EQ (record->functions.size(), (size_t) names.size()) << category;
    }

    // The older groups lack the scene level function.
    EXPECT_EQ (Tables::getCategory (Tables::groupB, 5)->functionCount, 4);
    EXPECT_EQ (Tables::getCategory (Tables::groupC, 5)->functionCount, 5);
}

//==============================================================================
// Display options

TEST (PkSwitchFunctionTables, DisplayOptionsFollowTheFirmware)
{
    struct Row
    {
        Tables::Group group;
        int category;
        const char* function;
        juce::StringArray options;
    };
    const Row rows[] = {
        { Tables::groupE, 1, "Inc / Dec", { "Action", "Destination", "Current", "Custom" } },
        { Tables::groupB, 1, "Inc / Dec", { "Action", "Destination", "Custom" } },
        { Tables::groupB, 1, "Toggle", { "Both", "Destination", "Current", "Custom" } },
        { Tables::groupA, 1, "Toggle", { "Both", "Destination", "Custom" } },
        { Tables::groupC, 2, "Inc / Dec",
          { "Destination Name", "Action", "Destination #", "Current Name", "Current #", "Custom" } },
        { Tables::groupB, 2, "Inc / Dec", { "Destination Name", "Action", "Destination #", "Custom" } },
        { Tables::groupB, 2, "Toggle in Bank",
          { "Destination Name", "Both P#", "Both #", "Destination #", "Current Name", "Current #", "Custom" } },
        { Tables::groupA, 2, "Toggle in Bank", { "Destination Name", "Both P#", "Both #", "Destination #", "Custom" } },
        { Tables::groupA, 2, "Toggle by #", { "Destination Name", "Both #", "Destination #", "Custom" } },
        { Tables::groupA, 3, "Toggle", { "Destination Name", "Both #", "Destination #", "Custom" } },
        { Tables::groupB, 3, "Inc / Dec", { "Destination Name", "Action", "Destination #", "Custom" } },
        { Tables::groupD, 4, "Chan Inc / Dec", { "Action", "Destination Channel", "Current Channel", "Custom" } },
        { Tables::groupB, 4, "Chan Inc / Dec", { "Action", "Destination Channel", "Custom" } },
        { Tables::groupA, 4, "Chan Toggle", { "Both Channels", "Destination Channel", "Custom" } },
        { Tables::groupE, 5, "Tap Tempo", { "Function", "BPM", "Custom" } },
        { Tables::groupE, 6, "Inc / Dec", { "Action", "Destination #", "Destination Name", "Custom" } },
        { Tables::groupE, 9, "Placeholder", { "--" } },
        { Tables::groupE, 12, "Toggle in Set",
          { "Destination Name", "Both #", "Destination #", "Current Name", "Current #", "Custom" } },
    };
    for (const auto& row : rows)
    {
        const auto* f = findFunction (row.group, row.category, row.function);
        ASSERT_NE (f, nullptr) << groupName (row.group) << " " << row.category << " " << row.function;
        EXPECT_EQ (f->displayOptions, row.options) << groupName (row.group) << " " << row.category << " " << row.function;
        EXPECT_EQ (f->displayOptionCount, row.options.size());
    }
}

//==============================================================================
// Labels

struct LabelCase
{
    Tables::Group group;
    int category, function, label;
    bool result;
    const char* text;
};

void PrintTo (const LabelCase& c, std::ostream* os)
{
    *os << groupName (c.group) << " (" << c.category << ", " << c.function << ", " << c.label << ")";
}

class PkSwitchFunctionLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P (PkSwitchFunctionLabel, AnswersTheCaptionOrNothing)
{
    const auto c = GetParam();
    juce::String text ("left over");
    EXPECT_EQ (Tables::getFunctionLabel (c.group, c.category, c.function, c.label, text), c.result);
    EXPECT_EQ (text, juce::String (c.text));
}

INSTANTIATE_TEST_SUITE_P (Table, PkSwitchFunctionLabel, ::testing::Values (
    LabelCase { Tables::groupE, 1, 0, 0, true, "Bank" },
    LabelCase { Tables::groupE, 1, 0, 2, true, "2nd Press = Prev. Bank" },
    LabelCase { Tables::groupB, 1, 0, 2, true, "" },
    LabelCase { Tables::groupE, 2, 1, 1, true, "2nd Press = Prev. Preset" },
    LabelCase { Tables::groupB, 2, 1, 1, true, "" },
    LabelCase { Tables::groupE, 2, 3, 1, true, "Secondary Preset" },
    LabelCase { Tables::groupE, 2, 4, 3, true, "Upper Limit" },
    LabelCase { Tables::groupE, 3, 0, 1, true, "2nd Press = Prev. Scene" },
    LabelCase { Tables::groupE, 4, 1, 2, true, "2nd Press" },
    LabelCase { Tables::groupB, 4, 1, 2, true, "Smart Bypass" },
    LabelCase { Tables::groupE, 4, 3, 4, true, "Upper Limit" },
    LabelCase { Tables::groupE, 5, 2, 0, true, "Target Amp Block(s)" },
    LabelCase { Tables::groupE, 5, 4, 0, true, "Target Output Block(s)" },
    LabelCase { Tables::groupB, 5, 4, 0, true, "" },            // no such function in the group
    LabelCase { Tables::groupE, 6, 0, 1, true, "View" },
    LabelCase { Tables::groupB, 6, 1, 0, true, "View" },
    LabelCase { Tables::groupA, 6, 0, 0, true, "Layout" },
    LabelCase { Tables::groupA, 6, 0, 1, true, "" },
    LabelCase { Tables::groupA, 6, 1, 0, true, "" },
    LabelCase { Tables::groupA, 6, 2, 3, true, "Upper Limit" },
    LabelCase { Tables::groupA, 6, 2, 4, true, "" },
    LabelCase { Tables::groupE, 6, 2, 4, true, "View" },
    LabelCase { Tables::groupE, 7, 1, 0, true, "Control Switch" },
    LabelCase { Tables::groupE, 8, 5, 0, true, "" },            // functions without values
    LabelCase { Tables::groupE, 9, 0, 0, true, "Per-Preset Switch" },
    LabelCase { Tables::groupE, 10, 1, 0, true, "Increment/Decrement" },
    LabelCase { Tables::groupA, 10, 0, 0, true, "" },           // no such category in the group
    LabelCase { Tables::groupE, 11, 2, 4, true, "Song Load" },
    LabelCase { Tables::groupE, 12, 0, 0, true, "Song" },
    LabelCase { Tables::groupE, 13, 1, 1, true, "Secondary Section" },
    LabelCase { Tables::groupE, 0, 0, 0, true, "" },
    LabelCase { Tables::groupE, 0, 5, 5, true, "" },
    // Indexes outside the table.
    LabelCase { Tables::groupE, 14, 0, 0, false, "" },
    LabelCase { Tables::groupE, 1, 6, 0, false, "" },
    LabelCase { Tables::groupE, 1, 0, 6, false, "" },
    LabelCase { Tables::groupE, -1, 0, 0, false, "" },
    LabelCase { Tables::groupE, 1, -1, 0, false, "" },
    LabelCase { Tables::groupE, 1, 0, -1, false, "" }),
    [] (const auto& info) {
        // Group, category, function and label; a minus sign as "m".
        const auto number = [] (int n) { return n < 0 ? "m" + std::to_string (-n) : std::to_string (n); };
        const auto& c = info.param;
        return std::string (groupName (c.group)) + "_" + number (c.category) + "_" + number (c.function) + "_"
               + number (c.label);
    });

TEST (PkSwitchFunctionTables, LabelsOfWholeFunctions)
{
    EXPECT_EQ (labelsOf (Tables::groupE, 4, 3),
               juce::StringArray ({ "Effect", "Increment/Decrement", "Wrap", "Lower Limit", "Upper Limit" }));
    EXPECT_EQ (labelsOf (Tables::groupE, 1, 2),
               juce::StringArray ({ "Increment/Decrement", "Wrap", "Lower Limit", "Upper Limit", "Preset Load" }));
    EXPECT_EQ (labelsOf (Tables::groupE, 11, 1),
               juce::StringArray ({ "Primary Setlist", "Secondary Setlist", "Song Load" }));
    EXPECT_EQ (labelsOf (Tables::groupA, 6, 2),
               juce::StringArray ({ "Increment/Decrement", "Wrap", "Lower Limit", "Upper Limit" }));
    EXPECT_EQ (labelsOf (Tables::groupE, 5, 3), juce::StringArray ({ "Mode", "Sticky Function" }));
}

TEST (PkSwitchFunctionTables, NothingBeforeTheUnitIsIdentified)
{
    juce::String text ("stale");
    EXPECT_FALSE (Tables::getFunctionLabelForUnit (false, firmware (33, 0), 1, 0, 0, text));
    EXPECT_TRUE (text.isEmpty());
    EXPECT_EQ (Tables::getCategoryForUnit (false, firmware (33, 0), 1), nullptr);

    text = "stale";
    EXPECT_TRUE (Tables::getFunctionLabelForUnit (true, firmware (33, 0), 1, 0, 0, text));
    EXPECT_EQ (text, "Bank");

    text = "stale";
    EXPECT_FALSE (Tables::getFunctionLabelForUnit (true, firmware (33, 0), 1, 0, 6, text));
    EXPECT_TRUE (text.isEmpty());
}

//==============================================================================
// Values

TEST (PkSwitchFunctionTables, EffectListsGrowWithTheFirmware)
{
    struct Row { Tables::Group group; int count; bool dynDist; bool nam; };
    for (auto row : { Row { Tables::groupA, 100, false, false }, Row { Tables::groupB, 100, false, false },
                      Row { Tables::groupC, 100, false, false }, Row { Tables::groupD, 102, true, false },
                      Row { Tables::groupE, 104, true, true } })
    {
        SCOPED_TRACE (groupName (row.group));
        const auto* c = Tables::getCategory (row.group, 4);
        ASSERT_NE (c, nullptr);
        for (const auto& f : c->functions)
        {
            const auto& effect = f.detail.values.front();
            EXPECT_EQ (effect.label, "Effect");
            EXPECT_EQ (effect.minimum, 0);
            EXPECT_EQ (effect.maximum, row.count - 1);
            ASSERT_EQ (effect.names.size(), row.count);
            EXPECT_EQ (effect.names[0], "Amp 1");
            EXPECT_EQ (effect.names[row.count - 1], "X-Over 2");
        }
        const auto& channelNames = c->functions[1].detail.values.front().names;
        EXPECT_EQ (channelNames.contains ("Dyn Dist 1"), row.dynDist);
        EXPECT_EQ (channelNames.contains ("NAM 2"), row.nam);
        EXPECT_TRUE (channelNames.contains ("Controllers"));
    }
}

TEST (PkSwitchFunctionTables, BypassCannotChooseTheBlocksItCannotSwitch)
{
    auto bypassNames = [] (Tables::Group g) { return findFunction (g, 4, "Bypass")->detail.values.front().names; };

    const auto newest = bypassNames (Tables::groupE);
    for (const char* hidden : { "Controllers", "FB Send 1", "FB Send 2", "Mixer 1", "Mixer 4", "MultPlx 2",
                                 "Realtime Analyzer 1", "Scene MIDI" })
        EXPECT_FALSE (newest.contains (hidden)) << hidden;
    EXPECT_EQ (newest[10], ""); // Controllers keeps its place, with no name
    EXPECT_EQ (newest[11], "Delay 1");
    EXPECT_TRUE (newest.contains ("NAM 1"));

    const auto older = bypassNames (Tables::groupB);
    for (const char* shown : { "FB Send 1", "FB Send 2", "Realtime Analyzer 1", "Scene MIDI" })
        EXPECT_TRUE (older.contains (shown)) << shown;
    for (const char* hidden : { "Controllers", "Mixer 2", "MultPlx 1" })
        EXPECT_FALSE (older.contains (hidden)) << hidden;
}

TEST (PkSwitchFunctionTables, ValueRangesAndNames)
{
    const auto& incDec = findFunction (Tables::groupE, 10, "Inc / Dec")->detail.values[0];
    EXPECT_EQ (incDec.minimum, -1);
    EXPECT_EQ (incDec.maximum, 1);
    EXPECT_EQ (incDec.names, juce::StringArray ({ "-1", "", "+1" }));

    const auto& bankStep = findFunction (Tables::groupE, 1, "Inc / Dec")->detail.values[0];
    EXPECT_EQ (bankStep.names.size(), 21);
    EXPECT_EQ (bankStep.names[0], "-10");
    EXPECT_EQ (bankStep.names[10], "");
    EXPECT_EQ (bankStep.names[20], "+10");

    const auto& bank = findFunction (Tables::groupE, 1, "Select")->detail.values[0];
    EXPECT_EQ (bank.maximum, 51);
    EXPECT_TRUE (bank.names.isEmpty()); // entered as a number

    const auto& placeholder = findFunction (Tables::groupE, 9, "Placeholder")->detail.values[0];
    EXPECT_EQ (placeholder.minimum, 1);
    EXPECT_EQ (placeholder.maximum, 24);
    EXPECT_EQ (placeholder.names[0], "PP# 1");
    EXPECT_EQ (placeholder.names[23], "PP# 24");

    const auto& layout = findFunction (Tables::groupA, 6, "Select")->detail.values[0];
    EXPECT_EQ (layout.names[8], "Layout 9");

    EXPECT_EQ (findFunction (Tables::groupE, 5, "Amp Level+Save")->detail.values[1].names.size(), 5);
    EXPECT_EQ (findFunction (Tables::groupA, 5, "Amp Level+Save")->detail.values[1].names,
               juce::StringArray ({ "-2 dB", "-1 dB", "+1 dB", "+2 dB" }));

    const auto& secondPress = findFunction (Tables::groupB, 4, "Chan Select")->detail.values[2];
    EXPECT_EQ (secondPress.names, juce::StringArray ({ "ON", "OFF" }));
    const auto& lower = findFunction (Tables::groupB, 4, "Chan Inc / Dec")->detail.values[3];
    EXPECT_EQ (lower.maximum, 5);
    const auto& upper = findFunction (Tables::groupE, 4, "Chan Inc / Dec")->detail.values[4];
    EXPECT_EQ (upper.names, juce::StringArray ({ "B", "C", "D" }));
}

// Every named value has one name per value of its range, and no record
// holds more functions or values than a switch can show.
TEST (PkSwitchFunctionTables, EveryRecordIsConsistent)
{
    for (auto group : allGroups)
        for (int c = 0; c < Tables::numCategories; ++c)
            if (const auto* record = Tables::getCategory (group, c))
            {
                ASSERT_LE (record->functionCount, Tables::maxFunctions);
                ASSERT_EQ (record->functionNames.size(), record->functionCount);
                ASSERT_EQ ((int) record->functions.size(), record->functionCount);
                for (int i = 0; i < record->functionCount; ++i)
                {
                    const auto& f = record->functions[(size_t) i];
                    SCOPED_TRACE (juce::String (groupName (group)) + " " + juce::String (c) + " "
                                  + record->functionNames[i]);
                    EXPECT_GE (f.displayOptionCount, 1);
                    EXPECT_EQ (f.displayOptions.size(), f.displayOptionCount);
                    EXPECT_LE (f.valueCount, Tables::maxLabels);
                    EXPECT_EQ ((int) f.detail.values.size(), f.valueCount);
                    for (const auto& v : f.detail.values)
                    {
                        EXPECT_TRUE (v.label.isNotEmpty());
                        EXPECT_LE (v.minimum, v.maximum);
                        if (! v.names.isEmpty())
                        {
                            EXPECT_EQ (v.names.size(), v.maximum - v.minimum + 1) << v.label;
                        }
                    }
                }
            }
}
} // namespace pkswitchfunctiontablestest
