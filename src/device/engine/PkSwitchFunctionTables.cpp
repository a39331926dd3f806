#include "device/engine/PkSwitchFunctionTables.h"

#include <algorithm>
#include <optional>

// The newest group (E) is written out in full; each older group is derived
// from the next newer one by the differences its firmware has, so that what
// the groups share is written once.
namespace
{
using Table = std::array<std::optional<PkSwitchCategory>, PkSwitchFunctionTables::numCategories>;

struct FunctionSpec
{
    const char* name;
    juce::StringArray displayOptions;
    std::vector<PkSwitchValue> values;
};

//==============================================================================
// Value definitions.

PkSwitchValue numeric (const char* label, int minimum, int maximum)
{
    return { label, minimum, maximum, {} };
}

PkSwitchValue named (const char* label, int minimum, int maximum, const juce::StringArray& names)
{
    jassert (names.size() == maximum - minimum + 1);
    return { label, minimum, maximum, names };
}

// Values named by their number, with an optional prefix: "1" .. "12",
// "PP# 1" .. "PP# 24".
PkSwitchValue numbered (const char* label, int minimum, int maximum, const juce::String& prefix = {})
{
    juce::StringArray names;
    for (int v = minimum; v <= maximum; ++v)
        names.add (prefix + juce::String (v));
    return { label, minimum, maximum, names };
}

// An increment of -range .. +range: "-10" .. "-1", no name for 0 (it cannot
// be chosen), "+1" .. "+10".
PkSwitchValue steps (const char* label, int range)
{
    juce::StringArray names;
    for (int v = -range; v <= range; ++v)
        names.add (v < 0 ? juce::String (v) : (v == 0 ? juce::String() : "+" + juce::String (v)));
    return { label, -range, range, names };
}

PkSwitchValue wrap()
{
    return named ("Wrap", 0, 1, { "Wrap", "No Wrap" });
}

PkSwitchValue offOn (const char* label)
{
    return named (label, 0, 1, { "Off", "On" });
}

PkSwitchValue presetLoad()
{
    return named ("Preset Load", 0, 2, { "None", "Current", "First" });
}

PkSwitchValue channels (const char* label)
{
    return named (label, 0, 5, { "A", "B", "C", "D", "E", "F" });
}

PkSwitchValue levelSteps()
{
    return named ("Increment/Decrement", 0, 4, { "-2 dB", "-1 dB", "+1 dB", "+2 dB", "0 dB" });
}

PkSwitchValue view()
{
    return named ("View", 1, 2, { "View 1", "View 2" });
}

PkSwitchValue songLoad()
{
    return named ("Song Load", 0, 1, { "None", "First" });
}

//==============================================================================
// The blocks that category 4 switches, in the order of the firmware's list
// of effect instance ids. The group adds and hides names below.
const char* const effectNames[] = {
    "Amp 1", "Amp 2", "Cab 1", "Cab 2", "Chorus 1", "Chorus 2", "Comp 1", "Comp 2", "Comp 3", "Comp 4",
    "Controllers", "Delay 1", "Delay 2", "Delay 3", "Delay 4", "Drive 1", "Drive 2", "Drive 3", "Drive 4",
    "Dyn Dist 1", "Dyn Dist 2", "Enhance 1", "Enhance 2", "FB Rtn 1", "FB Rtn 2", "FB Send 1", "FB Send 2",
    "Filter 1", "Filter 2", "Filter 3", "Filter 4", "Flanger 1", "Flanger 2", "Formant 1", "Formant 2",
    "Gate 1", "Gate 2", "Gate 3", "Gate 4", "GEQ 1", "GEQ 2", "GEQ 3", "GEQ 4", "In 1", "In 2", "In 3", "In 4",
    "In USB", "IR Player 1", "IR Player 2", "Looper", "Megatap 1", "Megatap 2", "Mixer 1", "Mixer 2", "Mixer 3",
    "Mixer 4", "MultCmp 1", "MultCmp 2", "MultDly 1", "MultDly 2", "MultPlx 1", "MultPlx 2", "NAM 1", "NAM 2",
    "Out 1", "Out 2", "Out 3", "Out 4", "PEQ 1", "PEQ 2", "PEQ 3", "PEQ 4", "Phaser 1", "Phaser 2", "Pitch 1",
    "Pitch 2", "Plex 1", "Plex 2", "Realtime Analyzer 1", "Reso 1", "Reso 2", "Reverb 1", "Reverb 2",
    "RingMod 1", "Rotary 1", "Rotary 2", "Scene MIDI", "Synth 1", "Synth 2", "Ten-Tap 1", "Ten-Tap 2", "Sonalign",
    "TremPan 1", "TremPan 2", "Vocoder", "Vol/Pan 1", "Vol/Pan 2", "Vol/Pan 3", "Vol/Pan 4", "Wah 1", "Wah 2",
    "X-Over 1", "X-Over 2"
};

// Blocks "Bypass" cannot switch (their names are empty there), newest
// firmware; older firmware hides fewer.
const juce::StringArray bypassHiddenNewer { "Controllers", "FB Send 1", "FB Send 2", "Mixer 1", "Mixer 2",
                                            "Mixer 3", "Mixer 4", "MultPlx 1", "MultPlx 2",
                                            "Realtime Analyzer 1", "Scene MIDI" };
const juce::StringArray bypassHiddenOlder { "Controllers", "Mixer 1", "Mixer 2", "Mixer 3", "Mixer 4",
                                            "MultPlx 1", "MultPlx 2" };

// The effect value of category 4: the list without the blocks the firmware
// lacks, with the hidden names emptied.
PkSwitchValue effectValue (const juce::StringArray& missing, const juce::StringArray& hidden)
{
    juce::StringArray names;
    for (const auto* name : effectNames)
        if (! missing.contains (name))
            names.add (hidden.contains (name) ? juce::String() : juce::String (name));
    return { "Effect", 0, names.size() - 1, names };
}

//==============================================================================
PkSwitchCategory makeCategory (int number, const std::vector<FunctionSpec>& specs)
{
    PkSwitchCategory c;
    c.category = number;
    for (const auto& spec : specs)
    {
        PkSwitchFunction f;
        f.displayOptions = spec.displayOptions;
        f.detail.values = spec.values;
        c.functions.push_back (std::move (f));
        c.functionNames.add (spec.name);
    }
    return c;
}

// The counts follow the arrays, so that they agree in every group.
void settleCounts (PkSwitchCategory& c)
{
    jassert (c.functions.size() == static_cast<size_t> (c.functionNames.size()));
    jassert (c.functions.size() <= static_cast<size_t> (PkSwitchFunctionTables::maxFunctions));
    c.functionCount = c.functionNames.size();
    for (auto& f : c.functions)
    {
        jassert (f.detail.values.size() <= static_cast<size_t> (PkSwitchFunctionTables::maxLabels));
        f.displayOptionCount = f.displayOptions.size();
        f.valueCount = static_cast<int32_t> (f.detail.values.size());
    }
}

Table makeGroupE()
{
    const juce::StringArray toggleOptions { "Destination Name", "Both #", "Destination #", "Current Name", "Current #",
                                            "Custom" };
    const juce::StringArray incDecOptions { "Destination Name", "Action", "Destination #", "Current Name",
                                            "Current #", "Custom" };
    const juce::StringArray selectOptions { "Name", "Number", "Custom" };
    const juce::StringArray functionOptions { "Function", "Custom" };
    const auto effect = effectValue ({}, {});

    Table t;
    t[0] = makeCategory (0, { { "--", { "--" }, {} } });

    t[1] = makeCategory (1, {
        { "Select", { "Number", "Custom" },
          { numeric ("Bank", 0, 51), presetLoad(), offOn ("2nd Press = Prev. Bank") } },
        { "Toggle", { "Both", "Destination", "Current", "Custom" },
          { numeric ("Primary Bank", 0, 51), numeric ("Secondary Bank", 0, 51), presetLoad() } },
        { "Inc / Dec", { "Action", "Destination", "Current", "Custom" },
          { steps ("Increment/Decrement", 10), wrap(), numeric ("Lower Limit", 0, 51), numeric ("Upper Limit", 0, 51),
            presetLoad() } } });

    t[2] = makeCategory (2, {
        { "Select by #", selectOptions, { numeric ("Preset", 0, 511), offOn ("2nd Press = Prev. Preset") } },
        { "Select in Bank", { "Name", "P#", "Number", "Custom" },
          { numbered ("Preset", 1, 12), offOn ("2nd Press = Prev. Preset") } },
        { "Toggle by #", toggleOptions, { numeric ("Primary Preset", 0, 511), numeric ("Secondary Preset", 0, 511) } },
        { "Toggle in Bank",
          { "Destination Name", "Both P#", "Both #", "Destination #", "Current Name", "Current #", "Custom" },
          { numbered ("Primary Preset", 1, 12), numbered ("Secondary Preset", 1, 12) } },
        { "Inc / Dec", incDecOptions,
          { steps ("Increment/Decrement", 10), wrap(), numeric ("Lower Limit", 0, 511),
            numeric ("Upper Limit", 0, 511) } } });

    t[3] = makeCategory (3, {
        { "Select", selectOptions, { numbered ("Scene", 1, 8), offOn ("2nd Press = Prev. Scene") } },
        { "Toggle", toggleOptions, { numbered ("Primary Scene", 1, 8), numbered ("Secondary Scene", 1, 8) } },
        { "Inc / Dec", incDecOptions,
          { steps ("Increment/Decrement", 4), wrap(), numbered ("Lower Limit", 1, 8), numbered ("Upper Limit", 1, 8) } } });

    t[4] = makeCategory (4, {
        { "Bypass", { "Long Name", "Short Name", "Long Name +Channel", "Short Name +Channel", "Custom" },
          { effectValue ({}, bypassHiddenNewer) } },
        { "Chan Select", { "Short Name +Channel", "Long Name +Channel", "Custom" },
          { effect, channels ("Channel Select"),
            named ("2nd Press", 0, 2, { "Off", "Smart Bypass", "Previous Channel" }) } },
        { "Chan Toggle", { "Both Channels", "Destination Channel", "Current Channel", "Custom" },
          { effect, channels ("Primary Channel"), channels ("Secondary Channel") } },
        { "Chan Inc / Dec", { "Action", "Destination Channel", "Current Channel", "Custom" },
          { effect, steps ("Increment/Decrement", 2), wrap(),
            named ("Lower Limit", 0, 4, { "A", "B", "C", "D", "E" }),
            named ("Upper Limit", 1, 3, { "B", "C", "D" }) } } });

    t[5] = makeCategory (5, {
        { "Tuner", functionOptions, {} },
        { "Tap Tempo", { "Function", "BPM", "Custom" }, {} },
        { "Amp Level+Save", functionOptions,
          { named ("Target Amp Block(s)", 0, 2, { "1", "2", "1 AND 2" }), levelSteps() } },
        { "Reveal Hold", functionOptions,
          { named ("Mode", 0, 1, { "Momentary", "Toggle" }), offOn ("Sticky Function") } },
        { "Scene Level+Save", functionOptions,
          { named ("Target Output Block(s)", 0, 4, { "Out 1", "Out 2", "Out 3", "Out 4", "All Outs" }),
            levelSteps() } } });

    t[6] = makeCategory (6, {
        { "Select", selectOptions, { numbered ("Layout", 1, 9, "Layout "), view() } },
        { "Master Layout", functionOptions, { view() } },
        { "Inc / Dec", { "Action", "Destination #", "Destination Name", "Custom" },
          { steps ("Increment/Decrement", 4), wrap(), numeric ("Lower Limit", 1, 9), numeric ("Upper Limit", 1, 9),
            view() } } });

    const auto controlSwitch = named ("Control Switch", 0, 5, { "CS1", "CS2", "CS3", "CS4", "CS5", "CS6" });
    t[7] = makeCategory (7, { { "Momentary", functionOptions, { controlSwitch } },
                              { "Latching", functionOptions, { controlSwitch } } });

    t[8] = makeCategory (8, { { "Record", functionOptions, {} }, { "Play/Stop", functionOptions, {} },
                              { "Reverse", functionOptions, {} }, { "Once", functionOptions, {} },
                              { "Undo/Erase", functionOptions, {} }, { "Half Speed", functionOptions, {} } });

    t[9] = makeCategory (9, { { "Placeholder", { "--" }, { numbered ("Per-Preset Switch", 1, 24, "PP# ") } } });

    t[10] = makeCategory (10, {
        { "Select", { "Destination", "Custom" }, { view() } },
        { "Inc / Dec", { "Action", "Destination #", "Custom" },
          { steps ("Increment/Decrement", 1), wrap(), numeric ("Lower Limit", 1, 2), numeric ("Upper Limit", 1, 2) } } });

    t[11] = makeCategory (11, {
        { "Select", selectOptions, { numbered ("Setlist", 1, 4), songLoad() } },
        { "Toggle", toggleOptions, { numbered ("Primary Setlist", 1, 4), numbered ("Secondary Setlist", 1, 4), songLoad() } },
        { "Inc / Dec", incDecOptions,
          { steps ("Increment/Decrement", 1), wrap(), numbered ("Lower Limit", 1, 4), numbered ("Upper Limit", 1, 4),
            songLoad() } } });

    t[12] = makeCategory (12, {
        { "Select in Set", selectOptions, { numbered ("Song", 1, 32) } },
        { "Toggle in Set", toggleOptions, { numbered ("Primary Song", 1, 32), numbered ("Secondary Song", 1, 32) } },
        { "Inc / Dec in Set", incDecOptions,
          { steps ("Increment/Decrement", 10), wrap(), numbered ("Lower Limit", 1, 32),
            numbered ("Upper Limit", 1, 32) } } });

    t[13] = makeCategory (13, {
        { "Select", selectOptions, { numbered ("Song Section", 1, 6) } },
        { "Toggle", toggleOptions, { numbered ("Primary Section", 1, 6), numbered ("Secondary Section", 1, 6) } },
        { "Inc / Dec", incDecOptions,
          { steps ("Increment/Decrement", 1), wrap(), numbered ("Lower Limit", 1, 6), numbered ("Upper Limit", 1, 6) } } });

    return t;
}

//==============================================================================
// Editing a copy of a group into an older one.

PkSwitchFunction& functionOf (Table& t, int category, const char* name)
{
    auto& c = *t[static_cast<size_t> (category)];
    const int index = c.functionNames.indexOf (name);
    jassert (index >= 0);
    return c.functions[static_cast<size_t> (juce::jmax (0, index))];
}

void removeFunction (Table& t, int category, const char* name)
{
    auto& c = *t[static_cast<size_t> (category)];
    const int index = c.functionNames.indexOf (name);
    jassert (index >= 0);
    if (index < 0)
        return;
    c.functions.erase (c.functions.begin() + index);
    c.functionNames.remove (index);
}

void removeOptions (PkSwitchFunction& f, const juce::StringArray& options)
{
    for (const auto& option : options)
    {
        jassert (f.displayOptions.contains (option));
        f.displayOptions.removeString (option);
    }
}

void removeValue (PkSwitchFunction& f, const char* label)
{
    auto& values = f.detail.values;
    const auto it = std::find_if (values.begin(), values.end(), [label] (const PkSwitchValue& v) { return v.label == label; });
    jassert (it != values.end());
    if (it != values.end())
        values.erase (it);
}

PkSwitchValue& valueOf (PkSwitchFunction& f, const char* label)
{
    auto& values = f.detail.values;
    const auto it = std::find_if (values.begin(), values.end(), [label] (const PkSwitchValue& v) { return v.label == label; });
    jassert (it != values.end());
    return it != values.end() ? *it : values.front();
}

// The effect value of every category-4 function.
void setEffectLists (Table& t, const juce::StringArray& missing, const juce::StringArray& bypassHidden)
{
    auto& c = *t[4];
    for (size_t i = 0; i < c.functions.size(); ++i)
        c.functions[i].detail.values.front() =
            effectValue (missing, c.functionNames[static_cast<int> (i)] == "Bypass" ? bypassHidden : juce::StringArray());
}

// 19.09 to 32.06: no NAM player blocks.
Table makeGroupD (Table t)
{
    setEffectLists (t, { "NAM 1", "NAM 2" }, bypassHiddenNewer);
    return t;
}

// 19.02 to 19.08: no dynamic distortion blocks either.
Table makeGroupC (Table t)
{
    setEffectLists (t, { "NAM 1", "NAM 2", "Dyn Dist 1", "Dyn Dist 2" }, bypassHiddenNewer);
    return t;
}

// 12.04 to 19.01: no setlists and songs, no scene level, no second-press
// recall, no "current" display options of the increment functions, and
// "Bypass" hides fewer blocks.
Table makeGroupB (Table t)
{
    for (int c : { 11, 12, 13 })
        t[static_cast<size_t> (c)].reset();

    removeValue (functionOf (t, 1, "Select"), "2nd Press = Prev. Bank");
    removeValue (functionOf (t, 2, "Select by #"), "2nd Press = Prev. Preset");
    removeValue (functionOf (t, 2, "Select in Bank"), "2nd Press = Prev. Preset");
    removeValue (functionOf (t, 3, "Select"), "2nd Press = Prev. Scene");

    removeOptions (functionOf (t, 1, "Inc / Dec"), { "Current" });
    removeOptions (functionOf (t, 2, "Inc / Dec"), { "Current Name", "Current #" });
    removeOptions (functionOf (t, 3, "Inc / Dec"), { "Current Name", "Current #" });
    removeOptions (functionOf (t, 4, "Chan Inc / Dec"), { "Current Channel" });

    valueOf (functionOf (t, 4, "Chan Select"), "2nd Press") = named ("Smart Bypass", 0, 1, { "ON", "OFF" });
    auto& chanIncDec = functionOf (t, 4, "Chan Inc / Dec");
    valueOf (chanIncDec, "Lower Limit") = named ("Lower Limit", 0, 5, { "A", "B", "C", "D", "E", "F" });
    valueOf (chanIncDec, "Upper Limit") = named ("Upper Limit", 1, 4, { "B", "C", "D", "E" });

    removeFunction (t, 5, "Scene Level+Save");
    setEffectLists (t, { "NAM 1", "NAM 2", "Dyn Dist 1", "Dyn Dist 2" }, bypassHiddenOlder);
    return t;
}

// Below 12.04: no views, no "current" display options of the toggle
// functions, a shorter amp level list.
Table makeGroupA (Table t)
{
    t[10].reset();

    removeOptions (functionOf (t, 1, "Toggle"), { "Current" });
    removeOptions (functionOf (t, 2, "Toggle by #"), { "Current Name", "Current #" });
    removeOptions (functionOf (t, 2, "Toggle in Bank"), { "Current Name", "Current #" });
    removeOptions (functionOf (t, 3, "Toggle"), { "Current Name", "Current #" });
    removeOptions (functionOf (t, 4, "Chan Toggle"), { "Current Channel" });

    valueOf (functionOf (t, 5, "Amp Level+Save"), "Increment/Decrement") =
        named ("Increment/Decrement", 0, 3, { "-2 dB", "-1 dB", "+1 dB", "+2 dB" });

    removeValue (functionOf (t, 6, "Select"), "View");
    removeValue (functionOf (t, 6, "Master Layout"), "View");
    removeValue (functionOf (t, 6, "Inc / Dec"), "View");
    return t;
}

bool atLeast (uint32_t major, uint32_t minor, uint32_t wantMajor, uint32_t wantMinor) noexcept
{
    return major > wantMajor || (major == wantMajor && minor >= wantMinor);
}
}

//==============================================================================
PkSwitchFunctionTables::PkSwitchFunctionTables()
{
    std::array<Table, numGroups> tables;
    tables[groupE] = makeGroupE();
    tables[groupD] = makeGroupD (tables[groupE]);
    tables[groupC] = makeGroupC (tables[groupD]);
    tables[groupB] = makeGroupB (tables[groupC]);
    tables[groupA] = makeGroupA (tables[groupB]);

    for (size_t g = 0; g < tables.size(); ++g)
        for (size_t c = 0; c < tables[g].size(); ++c)
            if (tables[g][c].has_value())
            {
                settleCounts (*tables[g][c]);
                categories[g][c] = std::make_unique<PkSwitchCategory> (std::move (*tables[g][c]));
            }
}

const PkSwitchFunctionTables& PkSwitchFunctionTables::get()
{
    static const PkSwitchFunctionTables tables;
    return tables;
}

PkSwitchFunctionTables::Group PkSwitchFunctionTables::groupForFirmware (const FirmwareVersion& firmware) noexcept
{
    const uint32_t major = firmware.major & ~0x40u;
    const uint32_t minor = firmware.minor;
    if (atLeast (major, minor, 32, 7))
        return groupE;
    if (atLeast (major, minor, 19, 9))
        return groupD;
    if (atLeast (major, minor, 19, 2))
        return groupC;
    if (atLeast (major, minor, 12, 4))
        return groupB;
    return groupA;
}

const PkSwitchCategory* PkSwitchFunctionTables::getCategory (Group group, int category)
{
    // Negative numbers are refused like numbers past the end, so that no
    // caller can read outside the tables.
    if (! juce::isPositiveAndBelow (static_cast<int> (group), numGroups) || ! juce::isPositiveAndBelow (category, numCategories))
        return nullptr;
    return get().categories[static_cast<size_t> (group)][static_cast<size_t> (category)].get();
}

bool PkSwitchFunctionTables::getFunctionLabel (Group group, int category, int function, int labelIndex, juce::String& out)
{
    out = {};
    if (! juce::isPositiveAndBelow (category, numCategories) || ! juce::isPositiveAndBelow (function, maxFunctions)
        || ! juce::isPositiveAndBelow (labelIndex, maxLabels))
        return false;

    const auto* record = getCategory (group, category);
    if (record == nullptr || function >= record->functionCount)
        return true;
    const auto& f = record->functions[static_cast<size_t> (function)];
    if (labelIndex < f.valueCount)
        out = f.detail.values[static_cast<size_t> (labelIndex)].label;
    return true;
}

const PkSwitchCategory* PkSwitchFunctionTables::getCategoryForUnit (bool identified, const FirmwareVersion& firmware,
                                                                    int category)
{
    if (! identified)
        return nullptr;
    return getCategory (groupForFirmware (firmware), category);
}

bool PkSwitchFunctionTables::getFunctionLabelForUnit (bool identified, const FirmwareVersion& firmware, int category,
                                                      int function, int labelIndex, juce::String& out)
{
    out = {};
    if (! identified)
        return false;
    return getFunctionLabel (groupForFirmware (firmware), category, function, labelIndex, out);
}
