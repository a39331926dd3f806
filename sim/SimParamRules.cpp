#include "sim/SimParamRules.h"
#include "sim/SimFootController.h"

#include "model/EffectIdentifiers.h"
#include "sim/SimGlobalScales.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
SimParamTraits make (int kind, float lo, float hi, float def, const char* unit = "", float scale = 1.0f)
{
    SimParamTraits s;
    s.kind = kind;
    s.minimum = lo;
    s.maximum = hi;
    s.defaultValue = def;
    s.displayScale = scale;
    s.unit = unit;
    return s;
}

SimParamTraits list (std::initializer_list<const char*> strings, float def = 0.0f)
{
    auto s = make (SimParamKind::list, 0.0f, 0.0f, def);
    for (auto* text : strings)
        s.strings.add (text);
    s.maximum = static_cast<float> (std::max (0, s.strings.size() - 1));
    return s;
}

// A list of count neutral values: "Type 1", "Type 2" ...
SimParamTraits neutralList (const juce::String& word, int count)
{
    auto s = make (SimParamKind::list, 0.0f, static_cast<float> (count - 1), 0.0f);
    for (int i = 1; i <= count; ++i)
        s.strings.add (word + " " + juce::String (i));
    return s;
}

SimParamTraits knob (float lo, float hi, float def, const char* unit = "", float scale = 1.0f)
{
    return make (SimParamKind::knob, lo, hi, def, unit, scale);
}
SimParamTraits decibel (float lo, float hi, float def) { return make (SimParamKind::decibel, lo, hi, def, "dB"); }
SimParamTraits milliseconds (float lo, float hi, float def) { return make (SimParamKind::time, lo, hi, def, "ms"); }
SimParamTraits hertz (float lo, float hi, float def) { return make (SimParamKind::frequency, lo, hi, def, "Hz"); }
SimParamTraits integer (float lo, float hi, float def, const char* unit = "") { return make (SimParamKind::integer, lo, hi, def, unit); }
// A cabinet slot: the unit counts its slots from 1 in the text.
SimParamTraits cabSlot()
{
    auto traits = integer (0, 1023, 0);
    traits.textOffset = 1;
    return traits;
}
// The cabinets a slot without a bank plays.
SimParamTraits orvaneCabinets()
{
    return list ({ "Orvane 1x12 Open", "Orvane 2x12 Closed", "Orvane 4x12 Vintage", "Orvane 4x12 Modern",
                   "Orvane 1x15 Bass", "Orvane 2x10 Tweed", "Orvane 4x10 Bass", "Orvane 1x10 Small" });
}
SimParamTraits onOff (float def = 0.0f) { return make (SimParamKind::onOff, 0.0f, 1.0f, def); }
SimParamTraits percent (float lo, float def) { return knob (lo, 100.0f, def, "%"); }

SimParamTraits bypassModes() { return list ({ "THRU", "MUTE FX OUT", "MUTE OUT", "MUTE FX IN", "MUTE IN" }); }
SimParamTraits tempoDivisions() { return list ({ "NONE", "1/64", "1/32", "1/16", "1/8", "1/4", "1/2", "1", "2", "4" }); }
SimParamTraits slopes() { return list ({ "6 dB/OCT", "12 dB/OCT", "18 dB/OCT", "24 dB/OCT" }); }
SimParamTraits noteNames() { return list ({ "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" }); }
// The last of the pitch shifter's scales: the custom one.
constexpr int customScaleIndex = 9;
// The long lists below are built once and shared, not copied: the Global
// block gives them to hundreds of parameters.
SimParamTraits sharedList (const juce::StringArray& values)
{
    auto s = make (SimParamKind::list, 0.0f, static_cast<float> (std::max (0, values.size() - 1)), 0.0f);
    s.sharedStrings = &values;
    return s;
}
// A MIDI controller number, or none: "NONE", "CC #001" .. "CC #127".
SimParamTraits controllerNumbers()
{
    static const juce::StringArray values = [] {
        juce::StringArray v ("NONE");
        for (int cc = 1; cc <= 127; ++cc)
            v.add ("CC #" + juce::String (cc).paddedLeft ('0', 3));
        return v;
    }();
    return sharedList (values);
}
// A remote-control assignment: none, or a MIDI controller "CC #1" .. "CC #127".
SimParamTraits controllerAssignment()
{
    static const juce::StringArray values = [] {
        juce::StringArray v ("NONE");
        for (int cc = 1; cc <= 127; ++cc)
            v.add ("CC #" + juce::String (cc));
        return v;
    }();
    return sharedList (values);
}
// The preset a program change recalls: none, or 0 .. 1023.
SimParamTraits presetNumbers()
{
    static const juce::StringArray values = [] {
        juce::StringArray v ("NONE");
        for (int n = 0; n <= 1023; ++n)
            v.add (juce::String (n));
        return v;
    }();
    return sharedList (values);
}
// The scene a program change recalls: none, or 1 .. 8.
SimParamTraits sceneNumbers()
{
    return list ({ "NONE", "1", "2", "3", "4", "5", "6", "7", "8" });
}
SimParamTraits lfoShapes() { return list ({ "SINE", "TRIANGLE", "SQUARE", "SAW UP", "SAW DOWN", "RANDOM" }); }
// A tap of the multi delay, 0 to 3: the unit counts its taps from 1 in the text.
SimParamTraits tapNumber()
{
    auto traits = integer (0, 3, 0);
    traits.textOffset = 1;
    return traits;
}

//==============================================================================
// The rule table over names. A name is matched without its table prefix
// (DISTORT_, FUZZ_ ...) and without trailing digits (LEVEL1 is a LEVEL); the
// first rule whose word ends the name wins.
enum class Rule
{
    onOff, bypassMode, selector, inputSelect, integer, channel, level, gain, threshold,
    time, attack, release, decay, shortDelay, lowCut, highCut, frequency, rate,
    mix, depth, feedback, pan
};

struct NameRule
{
    const char* ending;
    Rule rule;
};

constexpr NameRule nameRules[] = {
    // Switches. BYPASSMODE must come before BYPASS, GLOBALMIX before MIX.
    { "BYPASSMODE", Rule::bypassMode },
    { "BYPASS", Rule::onOff }, { "BYP", Rule::onOff }, { "GLOBALMIX", Rule::onOff },
    { "SCENEIGNORE", Rule::onOff }, { "KILLDRY", Rule::onOff }, { "MUTE", Rule::onOff }, { "SOLO", Rule::onOff },
    { "ENABLE", Rule::onOff }, { "ONOFF", Rule::onOff }, { "EQON", Rule::onOff }, { "FREEZE", Rule::onOff },
    { "REVERSE", Rule::onOff }, { "RUN", Rule::onOff }, { "RETRIG", Rule::onOff }, { "BRIGHT", Rule::onOff },
    { "BOOST", Rule::onOff }, { "FAT", Rule::onOff }, { "INVERT", Rule::onOff }, { "EXCLUSIVE", Rule::onOff },
    { "DISABLED", Rule::onOff }, { "SATSWITCH", Rule::onOff }, { "THRUZERO", Rule::onOff },
    { "PHASEREV", Rule::onOff }, { "POLARITY", Rule::onOff }, { "LEARN", Rule::onOff }, { "ONCE", Rule::onOff },
    { "HALF", Rule::onOff }, { "USETUNEOFFSETS", Rule::onOff }, { "_PHASE", Rule::onOff }, { "_PAD", Rule::onOff },
    // Selectors.
    { "INPUTSELECT", Rule::inputSelect }, { "INPUTSEL", Rule::inputSelect },
    { "TYPE", Rule::selector }, { "MODEL", Rule::selector }, { "MODE", Rule::selector },
    { "SOURCE", Rule::selector }, { "CONFIG", Rule::selector }, { "ORDER", Rule::selector },
    { "TAPER", Rule::selector }, { "DETECT", Rule::selector }, { "SHAPE", Rule::selector },
    { "PEAKRMS", Rule::selector }, { "SUBDIV", Rule::selector }, { "DIRECTION", Rule::selector },
    // Integers.
    { "NUMTAPS", Rule::integer }, { "NUMBANDS", Rule::integer }, { "VOICES", Rule::integer },
    { "STAGES", Rule::integer }, { "SLOT", Rule::integer }, { "BANK", Rule::integer }, { "NOTE", Rule::integer },
    { "CC", Rule::integer }, { "VERSION", Rule::integer }, { "NUM", Rule::integer },
    { "CHAN", Rule::channel }, { "CHANNEL", Rule::channel },
    // Levels in dB.
    { "LEVEL", Rule::level }, { "LVL", Rule::level }, { "VOL", Rule::level }, { "GAIN", Rule::gain },
    { "TRIM", Rule::gain }, { "THRESH", Rule::threshold }, { "THRESHOLD", Rule::threshold },
    // Times in ms.
    { "PREDELAY", Rule::shortDelay }, { "DELAY", Rule::shortDelay }, { "XFADE", Rule::shortDelay },
    { "TIME", Rule::time }, { "TIMEOUT", Rule::time }, { "ATTACK", Rule::attack }, { "RELEASE", Rule::release },
    { "DECAY", Rule::decay }, { "HOLD", Rule::attack },
    // Frequencies in Hz.
    { "LOWCUT", Rule::lowCut }, { "LOCUT", Rule::lowCut }, { "HPF", Rule::lowCut }, { "HPFREQ", Rule::lowCut },
    { "HICUT", Rule::highCut }, { "HIGHCUT", Rule::highCut }, { "LPF", Rule::highCut }, { "LPFREQ", Rule::highCut },
    { "FREQ", Rule::frequency }, { "XOVER", Rule::frequency }, { "RATE", Rule::rate }, { "SPEED", Rule::rate },
    // Percentages.
    { "MIX", Rule::mix }, { "DEPTH", Rule::depth }, { "FEEDBACK", Rule::feedback }, { "FDBK", Rule::feedback },
    { "FEED", Rule::feedback }, { "PAN", Rule::pan }, { "PANL", Rule::pan }, { "PANR", Rule::pan },
    { "BAL", Rule::pan }, { "BALANCE", Rule::pan },
};

// The last word of a selector's name, as its neutral values are called:
// SOURCE gives "Source 1", "Source 2" ...
juce::String selectorWord (const juce::String& stem)
{
    const auto word = stem.fromLastOccurrenceOf ("_", false, false);
    for (const auto& rule : nameRules)
        if (rule.rule == Rule::selector && word.endsWith (rule.ending))
            return juce::String (rule.ending).substring (0, 1) + juce::String (rule.ending).substring (1).toLowerCase();
    return "Value";
}

SimParamTraits traitsOfRule (Rule rule, const juce::String& stem)
{
    switch (rule)
    {
        case Rule::onOff: return onOff();
        case Rule::bypassMode: return bypassModes();
        case Rule::selector: return neutralList (selectorWord (stem), 4);
        case Rule::inputSelect: return list ({ "LEFT", "RIGHT", "SUM L+R", "STEREO" }, 3.0f);
        case Rule::integer: return integer (0, 127, 0);
        case Rule::channel: return integer (1, 16, 1);
        case Rule::level: return decibel (-80, 20, 0);
        case Rule::gain: return decibel (-20, 20, 0);
        case Rule::threshold: return decibel (-80, 0, -40);
        case Rule::time: return milliseconds (1, 2000, 350);
        case Rule::attack: return milliseconds (0.1f, 500, 10);
        case Rule::release: return milliseconds (1, 5000, 200);
        case Rule::decay: return milliseconds (10, 10000, 1000);
        case Rule::shortDelay: return milliseconds (0, 250, 0);
        case Rule::lowCut: return hertz (10, 2000, 20);
        case Rule::highCut: return hertz (200, 20000, 20000);
        case Rule::frequency: return hertz (20, 20000, 1000);
        case Rule::rate: return hertz (0.05f, 20, 1);
        case Rule::mix: return percent (0, 50);
        case Rule::depth: return percent (0, 50);
        case Rule::feedback: return percent (-100, 0);
        case Rule::pan: return percent (-100, 0);
    }
    return knob (0, 10, 5);
}

// The name without its table prefix and trailing digits, as a part of the
// name's text: matched against the rules' endings without a string made
// (names without a prefix have no stem).
struct Stem
{
    const char* start = nullptr;
    size_t length = 0;

    bool endsWith (const char* ending) const noexcept
    {
        const auto n = std::strlen (ending);
        return n > 0 && n <= length && std::memcmp (start + length - n, ending, n) == 0;
    }
    juce::String toString() const { return juce::String (juce::CharPointer_UTF8 (start), length); }
};

Stem stemOf (const char* symbol)
{
    const char* start = std::strchr (symbol, '_');
    if (start == nullptr)
        return {};
    ++start;
    const char* end = start + std::strlen (start);
    while (end > start && juce::CharacterFunctions::isDigit (end[-1]))
        --end;
    return { start, static_cast<size_t> (end - start) };
}

SimParamTraits traitsOfName (const char* symbol)
{
    if (symbol == nullptr)
        return knob (0, 10, 5);
    const auto stem = stemOf (symbol);
    for (const auto& rule : nameRules)
        if (stem.endsWith (rule.ending))
            return traitsOfRule (rule.rule, stem.toString());
    return knob (0, 10, 5);
}

// One of the model's (block type, parameter) tables, as sorted keys: each of
// the catalogue's definitions asks several of them.
class ParamTable
{
public:
    explicit ParamTable (const BlockTypeParamEntry* table)
    {
        for (const auto* row = table; row->blockType != -1; ++row)
            keys.push_back (key (row->blockType, row->paramId));
        std::sort (keys.begin (), keys.end ());
    }

    bool contains (int blockType, int paramId) const
    {
        return std::binary_search (keys.begin (), keys.end (), key (blockType, paramId));
    }

private:
    static int64_t key (int blockType, int paramId) noexcept
    {
        return (static_cast<int64_t> (blockType) << 32) | static_cast<uint32_t> (paramId);
    }

    std::vector<int64_t> keys;
};

// The model's tables the rules ask, each made into an index once.
const ParamTable& tempoParams()      { static const ParamTable t { tempoParamTable };      return t; }
const ParamTable& highCutParams()    { static const ParamTable t { highCutParamTable };    return t; }
const ParamTable& spreadParams()     { static const ParamTable t { spreadParamTable };     return t; }
const ParamTable& panBalanceParams() { static const ParamTable t { panBalanceParamTable }; return t; }
const ParamTable& signedParams()     { static const ParamTable t { signedParamTable };     return t; }

//==============================================================================
// The values of the types' variant selectors (their type or model). Types
// without an entry here and without hand-written data get neutral values.
SimParamTraits selectorOfType (int blockType)
{
    switch (blockType)
    {
        case BlockType::modifier:
            // The modifier's source: "None" first (no source).
            return list ({ "None", "LFO 1A", "LFO 1B", "LFO 2A", "LFO 2B", "ADSR 1", "ADSR 2", "Envelope", "Pitch",
                           "Sequencer", "Scene 1", "Scene 2", "Scene 3", "Scene 4", "Manual A", "Manual B",
                           "Manual C", "Manual D", "Manual E", "Pedal 1", "Pedal 2" });
        case BlockType::graphicEq:
            return list ({ "10 BAND CONST Q", "10 BAND VAR Q", "8 BAND", "7 BAND", "5 BAND", "5 BAND PASSIVE",
                           "3 BAND CONSOLE" });
        case BlockType::cab:
            return list ({ "STANDARD", "HIGH RESOLUTION", "ULTRA RESOLUTION" });
        case BlockType::delay:
            return list ({ "DIGITAL", "ANALOG", "TAPE", "LO-FI", "DUCKING", "DUAL", "REVERSE", "SWEEP" });
        case BlockType::multiDelay:
            return list ({ "QUAD TAP", "RHYTHM TAP", "DIFFUSER", "BAND DELAY", "QUAD SERIES", "PLEX" });
        case BlockType::plexDelay:
            return list ({ "PLEX DELAY", "PLEX DETUNE", "PLEX SHIFT", "SHIMMER" });
        case BlockType::phaser:
            return list ({ "DIGITAL MONO", "DIGITAL STEREO", "VINTAGE 4-STAGE", "VINTAGE 6-STAGE", "BARBERPOLE",
                           "VIBE", "STEREO 8-STAGE" });
        case BlockType::wah:
            return list ({ "CLASSIC", "VOCAL", "FULL RANGE", "MODERN", "BASS" });
        case BlockType::tremolo:
            return list ({ "TREMOLO", "PANNER", "HARMONIC", "BIAS", "OPTO" });
        case BlockType::pitch:
            return list ({ "DETUNE", "PITCH BEND", "OCTAVE DIVIDER", "HARMONY", "VIRTUAL CAPO", "CRYSTALS",
                           "ARPEGGIATOR", "FLEX HARMONY" });
        case BlockType::filter:
            return list ({ "LOWPASS", "HIGHPASS", "BANDPASS", "NOTCH", "PEAKING", "LOW SHELF", "HIGH SHELF", "TILT EQ" });
        case BlockType::enhancer:
            return list ({ "MODERN", "CLASSIC", "STEREOIZER" });
        case BlockType::megaTap:
            return list ({ "LINEAR", "EXPONENTIAL", "RANDOM", "REVERSE" });
        case BlockType::gateExpander:
            return list ({ "CLASSIC", "MODERN", "DOWNWARD EXPANDER", "INTELLIGENT" });
        case BlockType::ringMod:
            return list ({ "SINE", "SQUARE", "TRIANGLE" });
        case BlockType::tenTapDelay:
            return list ({ "MANUAL", "RHYTHM", "SHUFFLE", "REVERSE" });
        case BlockType::resonator:
            return list ({ "COMB", "ALL-PASS", "CHORD" });
        case BlockType::volPan:
            return list ({ "VOLUME", "AUTO-SWELL", "PANNER" });
        case BlockType::dynamicDistortion:
            return list ({ "SOFT CLIP", "HARD CLIP", "FOLDBACK", "RECTIFIER" });
        case BlockType::namPlayer:
        {
            // The model slots the player can play: the 256 of the larger
            // unit, then the scratch slot, which plays the model being
            // auditioned. The editor lists only as many slots as the
            // connected unit reports.
            auto s = neutralList ("Slot", 257);
            for (int i = 0; i < s.strings.size(); ++i)
                s.strings.set (i, "Slot " + juce::String (i + 1).paddedLeft ('0', 3));
            s.strings.set (256, "TEMP");
            return s;
        }
        default:
            return neutralList ("Type", 8);
    }
}
}

//==============================================================================
SimParamTraits SimParamRules::describe (const SimBlockType& type, int paramId, const char* symbol)
{
    const int t = type.type;

    // The unit's foot-controller blocks hold plain signed numbers; the
    // switch categories are lists of the category names.
    if (t == BlockType::footController || t == BlockType::presetPk)
    {
        if (SimFootController::isCategoryParam (t == BlockType::footController ? 199 : 200, paramId))
        {
            return sharedList (SimFootController::categoryNames());
        }
        // The layout links of the switches (0 no link, else the layout 1 to
        // 9) and their view links (view 1 or 2).
        using FC = SimFootController;
        const bool foot = t == BlockType::footController;
        if ((foot && paramId >= FC::layoutLinkBase && paramId < FC::layoutLinkEnd)
            || (! foot && paramId >= FC::presetLayoutLinkBase && paramId < FC::presetLayoutLinkEnd))
            return integer (0, 9, 0);
        if ((foot && paramId >= FC::viewLinkBase && paramId < FC::viewLinkEnd)
            || (! foot && paramId >= FC::presetViewLinkBase && paramId < FC::presetViewLinkEnd))
            return integer (1, 2, 1);
        return integer (-32768, 32767, 0);
    }

    // The control switches' external MIDI commands (SimPkGlobals holds
    // their values): enable, the switch the unit's screen edits, and per
    // command its type, channel, number, on and off value (128: off).
    if (t == BlockType::global && paramId >= 6979 && paramId <= 7105)
    {
        if (paramId <= 6984)
            return list ({ "OFF", "ON" });
        if (paramId == 6985)
            return list ({ "CS1", "CS2", "CS3", "CS4", "CS5", "CS6" });
        if (paramId <= 7009)
            return list ({ "NONE", "CC", "PC", "NOTE" });
        if (paramId <= 7033)
            return integer (1, 16, 1);
        if (paramId <= 7057)
            return integer (0, 127, 0);
        return integer (0, 128, paramId <= 7081 ? 127.0f : 0.0f);
    }

    // The performance controls (the Performance block's, and the Global
    // block's from 7148 on) hold plain numbers: kinds, ids and characters.
    if (t == BlockType::performance || (t == BlockType::global && paramId >= 7148 && paramId < 7148 + 350))
        return integer (0, 65535, 0);
    // The Global flag that tells the editor its saved definitions no longer
    // fit: clear on this unit.
    if (t == BlockType::global && paramId == 14654)
        return integer (0, 1, 0);

    // The Scene MIDI block's four groups of 64 (eight messages of eight
    // scenes): the message type, its channel, number and value.
    if (t == BlockType::sceneMidi && paramId < 256)
    {
        if (paramId < 64)
            return list ({ "--", "CC", "PC" });
        if (paramId < 128)
        {
            // The channel 0 to 15, counted from 1 in the text.
            auto channel = integer (0, 15, 0);
            channel.textOffset = 1;
            return channel;
        }
        return integer (0, 127, 0);
    }

    // The Global block's remote-control settings: which MIDI controller
    // drives a block's bypass or channel, an external controller, the
    // looper and the other functions; the program-change table; the
    // external controllers' initial values.
    if (t == BlockType::global)
    {
        const auto assignment = [] (int id) {
            return (id >= 80 && id <= 92) || id == 94 || id == 95 || id == 115 || id == 116 || (id >= 134 && id <= 645)
                   || (id >= 1286 && id <= 1292) || (id >= 1302 && id <= 1317) || id == 7113 || id == 7114 || id == 8456;
        };
        if (assignment (paramId))
            return controllerAssignment();
        // The program-change mapping: a choice of two, which the MIDI/Remote
        // panel shows as a drop-down.
        if (paramId == 97)
            return list ({ "OFF", "ON" });
        if (paramId == 117 || paramId == 118)
            return integer (0, 1023, 0);
        if (paramId >= 646 && paramId <= 773)
            return presetNumbers();
        if (paramId >= 774 && paramId <= 901)
            return sceneNumbers();
        if (paramId >= 1318 && paramId <= 1333)
            return integer (0, 127, 0);
    }

    // The notes of the Global block's custom scales.
    if (t == BlockType::global && SimGlobalScales::isNoteParam (paramId))
        return SimGlobalScales::noteShift();

    if (paramId == type.bypassParam || paramId == type.globalMixParam)
        return onOff();
    if (paramId == type.bypassModeParam)
        return bypassModes();
    if (paramId == type.variantParam)
        return selectorOfType (t);
    if (paramId == type.mixParam)
        return percent (0, 50);
    if (tempoParams().contains (t, paramId))
        return tempoDivisions();
    if (highCutParams().contains (t, paramId))
        return hertz (200, 20000, 20000);
    if (spreadParams().contains (t, paramId) || panBalanceParams().contains (t, paramId))
        return percent (-100, 0);

    auto traits = traitsOfName (symbol);
    if (signedParams().contains (t, paramId) && traits.kind != SimParamKind::list && traits.kind != SimParamKind::onOff)
    {
        // Centred: as far below zero as above it, zero by default.
        traits.maximum = std::max (std::abs (traits.minimum), traits.maximum);
        traits.minimum = -traits.maximum;
        if (traits.kind == SimParamKind::decibel)
            traits.minimum = -(traits.maximum = 20.0f);
        traits.defaultValue = 0.0f;
    }
    return traits;
}

//==============================================================================
juce::String SimParamRules::textOf (int blockType, int paramId, const juce::String& text,
                                    const std::function<float (int)>& plainOf)
{
    switch (blockType)
    {
        case BlockType::pitch:
        {
            // The custom scale's tonic and its notes 2 to 8 count only with
            // the custom scale, the notes only up to the scale's note count.
            // A note is a number of semitones above the tonic, named as the
            // note it gives.
            static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
            const bool custom = std::lround (plainOf (9)) == customScaleIndex;
            const auto tonic = std::lround (plainOf (107));
            if (paramId == 107)
                return custom ? juce::String (names[(tonic % 12 + 12) % 12]) : juce::String();
            if (paramId >= 64 && paramId <= 70)
            {
                if (! custom || paramId - 62 > std::lround (plainOf (63)))
                    return {};
                return names[((std::lround (plainOf (paramId)) + tonic) % 12 + 12) % 12];
            }
            return text;
        }
        case BlockType::multiDelay:
            // The feedback send and return taps: the diffuser and the plex
            // types have no taps.
            if (paramId == 59 || paramId == 60)
            {
                const auto base = std::lround (plainOf (0));
                return base == 2 || base == 5 ? juce::String() : text;
            }
            return text;
        default:
            return text;
    }
}

//==============================================================================
namespace
{
// The Global block's foot-controller settings (the controller configuration
// and connected controllers dialogs). Bank size and the PK-6 order keep the
// ranges the unit's layout page reads (SimPkGlobals).
// A continuous setting no modifier drives.
SimParamTraits fixed (SimParamTraits traits)
{
    traits.modifiable = false;
    return traits;
}

// The bank size the layout page bounds its value lists with: 0 to 1023,
// each value named by its number.
SimParamTraits bankSizes()
{
    static const juce::StringArray values = [] {
        juce::StringArray v;
        for (int i = 0; i <= 1023; ++i)
            v.add (juce::String (i));
        return v;
    }();
    auto s = sharedList (values);
    s.defaultValue = 511.0f;
    s.modifiable = false;
    return s;
}

std::vector<SimParamRules::NamedTraits> footControllerSettings()
{
    const auto offOn = [] { return list ({ "OFF", "ON" }); };
    const auto enabled = [] { return list ({ "ENABLED", "DISABLED" }); };
    std::vector<SimParamRules::NamedTraits> out {
        { "GLOBAL_PK_HOLD_TIMEOUT", list ({ "0.3 SEC", "0.4 SEC", "0.5 SEC", "0.6 SEC", "0.75 SEC", "1 SEC", "1.5 SEC" }, 2) },
        { "GLOBAL_PK_HOLD_FUNCTION_MODE", list ({ "ON HOLD", "ON RELEASE" }) },
        { "GLOBAL_PK_MLM_DISABLED", enabled() },
        { "GLOBAL_PK_PERPRESETS_DISABLED", enabled() },
        { "GLOBAL_PK_FS_INVERT", offOn() },
        { "GLOBAL_PK_SHOW_PRESET_NUM", list ({ "OFF", "ON" }, 1) },
        { "GLOBAL_PK_SHOW_SCENE_NUM", list ({ "OFF", "ON" }, 1) },
        { "GLOBAL_PK_RING_BRIGHT_LEVEL", fixed (knob (0, 100, 100, "%")) },
        { "GLOBAL_PK_RING_DIM_LEVEL", fixed (knob (0, 100, 30, "%")) },
        { "GLOBAL_PK_MAINLCD_NOTIF_TIMEOUT", list ({ "OFF", "1 SEC", "2 SEC", "3 SEC", "5 SEC" }, 2) },
        { "GLOBAL_PK_BANKSIZE", bankSizes() },
        { "GLOBAL_PK_BANK_LIMITS", list ({ "WRAP", "STOP" }) },
        { "GLOBAL_PK_PK6_PK12_MODE", list ({ "PK12", "PK6" }) },
    };
    for (int i = 1; i <= 6; ++i)
        out.push_back ({ nullptr, offOn() });
    for (int i = 1; i <= 4; ++i)
    {
        // The editor lists the startup layouts and views as the numbers of
        // their range.
        out.push_back ({ nullptr, integer (1, 9, 1) });
        out.push_back ({ nullptr, integer (1, 2, 1) });
        out.push_back ({ nullptr, list ({ "OFF", "PK #1", "PK #2", "PK #3", "PK #4" }) });
        out.push_back ({ nullptr, list ({ "NONE", "PK6", "PK12" }) });
    }
    // The names of the numbered ones, kept alive for the records.
    static const juce::StringArray numbered = [] {
        juce::StringArray names;
        for (int i = 1; i <= 6; ++i)
            names.add ("GLOBAL_CS" + juce::String (i) + "_EXCLUSIVE");
        for (int i = 1; i <= 4; ++i)
        {
            names.add ("GLOBAL_PK_DEFAULT_LAYOUT_PPK" + juce::String (i));
            names.add ("GLOBAL_PK_STARTUP_WINDOW_PK" + juce::String (i));
            names.add ("GLOBAL_PK_CLONE_PPK" + juce::String (i));
            names.add ("GLOBAL_PK_TYPE_PPK" + juce::String (i));
        }
        return names;
    }();
    const size_t first = out.size() - (size_t) numbered.size();
    for (int i = 0; i < numbered.size(); ++i)
        out[first + (size_t) i].name = numbered[i].toRawUTF8();
    return out;
}

// The Foot Controller block's values the connected controllers dialog
// shows: each controller's layout (1 to 9) and view (1 and 2), and its
// firmware version word (bits 8..13 major, 0..7 minor, bit 14 beta; 0 none).
std::vector<SimParamRules::NamedTraits> footControllerDialogValues()
{
    static const char* const layouts[] = { "PK_PARAM_CUR_LAYOUT_PK1", "PK_PARAM_CUR_LAYOUT_PK2",
                                           "PK_PARAM_CUR_LAYOUT_PK3", "PK_PARAM_CUR_LAYOUT_PK4" };
    static const char* const views[] = { "PK_PARAM_CUR_WINDOW_PK1", "PK_PARAM_CUR_WINDOW_PK2",
                                         "PK_PARAM_CUR_WINDOW_PK3", "PK_PARAM_CUR_WINDOW_PK4" };
    static const char* const versions[] = { "PK_VERSION_PK1", "PK_VERSION_PK2", "PK_VERSION_PK3", "PK_VERSION_PK4" };
    std::vector<SimParamRules::NamedTraits> out;
    for (int i = 0; i < 4; ++i)
    {
        out.push_back ({ layouts[i], integer (1, 9, 1) });
        out.push_back ({ views[i], integer (1, 2, 1) });
        out.push_back ({ versions[i], integer (0, 32767, 0) });
    }
    return out;
}
} // namespace

//==============================================================================
std::vector<SimParamRules::NamedTraits> SimParamRules::handWritten (int blockType)
{
    switch (blockType)
    {
        case BlockType::global:
        {
            std::vector<NamedTraits> all {
                     { "GLOBAL_REVERBMIX", knob (-50, 50, 0, "%") }, { "GLOBAL_EFFECTSMIX", knob (-50, 50, 0, "%") },
                     { "GLOBAL_CABINETBYP", onOff() }, { "GLOBAL_PWRAMPBYP", onOff() },
                     { "GLOBAL_TUNINGREF", knob (420, 460, 440, "Hz") }, { "GLOBAL_TUNERMUTE", onOff (1) },
                     { "GLOBAL_DISPLAY_OFFSET", integer (0, 1, 0) },
                     { "GLOBAL_DEFAULT_SCENE", list ({ "LAST USED", "1", "2", "3", "4", "5", "6", "7", "8" }) },
                     { "GLOBAL_LINEFREQ", list ({ "50 Hz", "60 Hz" }) },
                     { "GLOBAL_MIDI_CHAN", list ({ "OMNI", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11",
                                                   "12", "13", "14", "15", "16" }, 1) },
                     { "GLOBAL_OFFSET1", knob (-50, 50, 0, "ct") }, { "GLOBAL_OFFSET2", knob (-50, 50, 0, "ct") },
                     { "GLOBAL_OFFSET3", knob (-50, 50, 0, "ct") }, { "GLOBAL_OFFSET4", knob (-50, 50, 0, "ct") },
                     { "GLOBAL_OFFSET5", knob (-50, 50, 0, "ct") }, { "GLOBAL_OFFSET6", knob (-50, 50, 0, "ct") },
                     { "GLOBAL_COPY_OUTPUT", list ({ "NONE", "1 TO 2", "1 TO 3", "1 TO 4" }) },
                     { "GLOBAL_CUSTOM_SCALE", SimGlobalScales::scaleChoice() },
                     { "GLOBAL_DOWNTUNE", list ({ "0", "-1", "-2", "-3", "-4", "-5", "-6" }) },
                     // The IR capture's setup: the two ways of connecting,
                     // the three IR types (2 the full-resolution one), the
                     // processing after a capture, the two deconvolutions and
                     // the latency it trims.
                     { "GLOBAL_IRCAPTURE_DECONV", list ({ "CONVENTIONAL", "REVERSE FILTER" }) },
                     { "GLOBAL_IRCAPTURE_METHOD", list ({ "MIC ONLY", "MIC + DI" }) },
                     { "GLOBAL_IRCAPTURE_MODE", list ({ "STANDARD", "HYVONA", "PLENARA" }) },
                     { "GLOBAL_IRCAPTURE_PROCESS", list ({ "NONE", "AUTO-TRIM", "MINIMUM-PHASE" }, 2) },
                     { "GLOBAL_IRCAPTURE_DELAY", milliseconds (0, 20, 0) },
                     { "GLOBAL_LOGO", list ({ "OFF", "ON", "DIM" }) },
                     { "GLOBAL_METRONOME_CC", controllerNumbers() },
                     { "GLOBAL_LOGO_COLOR", neutralList ("Colour", 8) },
                     { "GLOBAL_PC_OFFSET", list ({ "0", "1" }) },
                     { "GLOBAL_TUNERACCIDENTALS", list ({ "MIXED", "FLATS", "SHARPS" }) },
                     { "GLOBAL_USB_MAPPING", neutralList ("Mapping", 4) },
                     { "GLOBAL_USB_OUTEP_BUFF_SIZE", list ({ "SMALL", "MEDIUM", "LARGE" }) },
                     { "GLOBAL_VALUE_PUSH_FUNC", neutralList ("Function", 4) } };
            for (auto& named : footControllerSettings())
                all.push_back (std::move (named));
            return all;
        }
        case BlockType::footController:
            return footControllerDialogValues();
        case BlockType::modifier:
            // The channel a modifier acts on: all, or A to D.
            return { { "MOD_CHANNEL", integer (0, 4, 0) },
                     // The curve: the target's range, the source's points
                     // and the shape between them; the marker follows the
                     // source.
                     { "MOD_MIN", percent (0, 0) }, { "MOD_MAX", percent (0, 100) },
                     { "MOD_STARTPT", percent (0, 0) }, { "MOD_MIDPT", percent (0, 50) },
                     { "MOD_ENDPT", percent (0, 100) }, { "MOD_SLOPE", knob (-10, 10, 0) },
                     { "MOD_DAMPING", milliseconds (0, 1000, 0) }, { "MOD_XMARK", knob (0, 1, 0.25f) },
                     { "MOD_YMARK", knob (0, 1, 0) } };
        case BlockType::controllers:
        {
            std::vector<NamedTraits> traits { { "CONTROLLERS_LFO1TYPE", list ({ "SINE", "TRIANGLE", "SQUARE", "SAW UP", "SAW DOWN", "RANDOM" }) },
                     { "CONTROLLERS_LFO1FREQ", knob (0.05f, 20, 1, "Hz") },
                     { "CONTROLLERS_LFO1DEPTH", knob (0, 100, 100, "%") },
                     { "CONTROLLERS_LFO1TEMPO", tempoDivisions() },
                     { "CONTROLLERS_TEMPO", integer (24, 250, 120, "BPM") },
                     { "CONTROLLERS_TEMPOTOUSE", list ({ "PRESET", "GLOBAL" }) },
                     // The step sequencer: its rate, tempo division, number
                     // of steps played, run mode (a list from firmware
                     // 16.04, a switch before), step mode and damping, and
                     // the 32 steps' values from 0 to 100 %.
                     { "CONTROLLERS_SEQFREQ", knob (0.05f, 20, 2, "Hz") },
                     { "CONTROLLERS_SEQTEMPO", tempoDivisions() },
                     { "CONTROLLERS_SEQSTAGES", integer (1, 32, 16) },
                     { "CONTROLLERS_SEQRUN", list ({ "OFF", "ON", "ONCE" }) },
                     { "CONTROLLERS_SEQ_STEP", onOff() },
                     { "CONTROLLERS_SEQ_DAMPING", milliseconds (0, 1000, 0) } };
            static const char* const stepNames[] = {
                "CONTROLLERS_SEQ1", "CONTROLLERS_SEQ2", "CONTROLLERS_SEQ3", "CONTROLLERS_SEQ4", "CONTROLLERS_SEQ5",
                "CONTROLLERS_SEQ6", "CONTROLLERS_SEQ7", "CONTROLLERS_SEQ8", "CONTROLLERS_SEQ9", "CONTROLLERS_SEQ10",
                "CONTROLLERS_SEQ11", "CONTROLLERS_SEQ12", "CONTROLLERS_SEQ13", "CONTROLLERS_SEQ14", "CONTROLLERS_SEQ15",
                "CONTROLLERS_SEQ16", "CONTROLLERS_SEQ17", "CONTROLLERS_SEQ18", "CONTROLLERS_SEQ19", "CONTROLLERS_SEQ20",
                "CONTROLLERS_SEQ21", "CONTROLLERS_SEQ22", "CONTROLLERS_SEQ23", "CONTROLLERS_SEQ24", "CONTROLLERS_SEQ25",
                "CONTROLLERS_SEQ26", "CONTROLLERS_SEQ27", "CONTROLLERS_SEQ28", "CONTROLLERS_SEQ29", "CONTROLLERS_SEQ30",
                "CONTROLLERS_SEQ31", "CONTROLLERS_SEQ32" };
            for (auto* name : stepNames)
                traits.push_back ({ name, knob (0, 1, 0.5f, "%", 100) });
            return traits;
        }
        case BlockType::compressor:
            return { { "COMP_THRESH", decibel (-60, 0, -20) }, { "COMP_RATIO", knob (1, 20, 4, ":1") },
                     { "COMP_ATTACK", knob (0.1f, 100, 10, "ms") }, { "COMP_RELEASE", knob (2, 2000, 100, "ms") },
                     { "COMP_LEVEL", decibel (-20, 20, 0) }, { "COMP_MIX", knob (0, 100, 100, "%") },
                     { "COMP_TYPE", list ({ "STUDIO COMP", "PEDAL COMP 1", "PEDAL COMP 2", "OPTICAL COMP",
                                            "DYNAMICS PROC" }) },
                     { "COMP_BYPASSMODE", bypassModes() }, { "COMP_BYPASS", onOff() },
                     { "COMP_INPUTSWITCH", list ({ "LEFT", "RIGHT", "SUM L+R", "STEREO" }) },
                     { "COMP_SIDECHAIN", list ({ "BLOCK INPUT", "INPUT 1", "INPUT 2", "INPUT 3" }) } };
        case BlockType::amp:
            return { { "DISTORT_TYPE", list ({ "Brit Crunch", "Class A 30", "Brit 100", "US Clean", "Modern Hi-Gain",
                                               "Tweed 5W", "Euro Lead", "Boutique OD" }) },
                     { "DISTORT_DRIVE", knob (0, 10, 5) }, { "DISTORT_BASS", knob (0, 10, 5) },
                     { "DISTORT_MID", knob (0, 10, 5) }, { "DISTORT_TREBLE", knob (0, 10, 5) },
                     { "DISTORT_MASTER", knob (0, 10, 5) }, { "DISTORT_PRESENCE", knob (0, 10, 5) },
                     { "DISTORT_LEVEL", decibel (-80, 20, 0) }, { "DISTORT_PAN", knob (-1, 1, 0, "%", 100) },
                     { "DISTORT_BYPASSMODE", bypassModes() }, { "DISTORT_BYPASS", onOff() },
                     // Selectors whose names the rules do not tell from numbers.
                     { "DISTORT_EQPOSITION", list ({ "PRE", "POST" }) },
                     { "DISTORT_TONELOC", list ({ "PRE", "MID", "POST", "END" }) },
                     { "DISTORT_LINEFREQ", list ({ "50 Hz", "60 Hz" }) },
                     { "DISTORT_MVPOSITION", list ({ "PRE PI", "POST PI" }) },
                     { "DISTORT_PLATEDIODE", list ({ "OFF", "SILICON", "GERMANIUM" }) },
                     { "DISTORT_VERSION", list ({ "ORIGINAL", "REVISED" }, 1.0f) } };
        case BlockType::cab:
            // Each of the four cabinet slots picks a bank and a number in it.
            return { { "CABINET_BANK1", list ({ "Factory 1", "Factory 2", "User 1", "User 2", "Legacy" }) },
                     { "CABINET_BANK2", list ({ "Factory 1", "Factory 2", "User 1", "User 2", "Legacy" }) },
                     { "CABINET_BANK3", list ({ "Factory 1", "Factory 2", "User 1", "User 2", "Legacy" }) },
                     { "CABINET_BANK4", list ({ "Factory 1", "Factory 2", "User 1", "User 2", "Legacy" }) },
                     { "CABINET_TYPE1", cabSlot() }, { "CABINET_TYPE2", cabSlot() },
                     { "CABINET_TYPE3", cabSlot() }, { "CABINET_TYPE4", cabSlot() },
                     // A slot addressed without a bank (the high resolution
                     // modes) picks one of the unit's own cabinets by name.
                     { "CABINET_ORVANE_TYPE1", orvaneCabinets() }, { "CABINET_ORVANE_TYPE2", orvaneCabinets() },
                     { "CABINET_ORVANE_TYPE3", orvaneCabinets() }, { "CABINET_ORVANE_TYPE4", orvaneCabinets() },
                     { "CABINET_LEVEL1", decibel (-80, 20, 0) },
                     { "CABINET_LOSLOPE1", slopes() }, { "CABINET_LOSLOPE2", slopes() }, { "CABINET_LOSLOPE3", slopes() },
                     { "CABINET_LOSLOPE4", slopes() }, { "CABINET_HISLOPE1", slopes() }, { "CABINET_HISLOPE2", slopes() },
                     { "CABINET_HISLOPE3", slopes() }, { "CABINET_HISLOPE4", slopes() },
                     { "CABINET_PRELOSLOPE", slopes() }, { "CABINET_PREHISLOPE", slopes() },
                     { "CABINET_LENGTH1", list ({ "1K", "2K", "4K", "8K" }) }, { "CABINET_LENGTH2", list ({ "1K", "2K", "4K", "8K" }) },
                     { "CABINET_LENGTH3", list ({ "1K", "2K", "4K", "8K" }) }, { "CABINET_LENGTH4", list ({ "1K", "2K", "4K", "8K" }) },
                     { "CABINET_PAN1", knob (-1, 1, 0, "%", 100) }, { "CABINET_LEVEL", decibel (-80, 20, 0) },
                     { "CABINET_PAN", knob (-1, 1, 0, "%", 100) }, { "CABINET_BYPASSMODE", bypassModes() },
                     { "CABINET_BYPASS", onOff() },
                     // A slot plays, is muted or is the one soloed.
                     { "CABINET_MUTE1", list ({ "NORMAL", "MUTE", "SOLO" }) },
                     { "CABINET_MUTE2", list ({ "NORMAL", "MUTE", "SOLO" }) },
                     { "CABINET_MUTE3", list ({ "NORMAL", "MUTE", "SOLO" }) },
                     { "CABINET_MUTE4", list ({ "NORMAL", "MUTE", "SOLO" }) } };
        case BlockType::irPlayer:
            // Like the cabinet's slots: a bank and a number in it per player.
            return { { "IRPLAYER_BANK1", list ({ "Factory 1", "Factory 2", "User 1", "User 2", "Legacy" }) },
                     { "IRPLAYER_BANK2", list ({ "Factory 1", "Factory 2", "User 1", "User 2", "Legacy" }) },
                     { "IRPLAYER_TYPE1", integer (0, 1023, 0) }, { "IRPLAYER_TYPE2", integer (0, 1023, 0) } };
        case BlockType::namPlayer:
            return { { "NAMPLAYER_TONELOC", list ({ "PRE", "POST" }) } };
        case BlockType::parametricEq:
            // Five bands; the outer two can also be a low or a high cut,
            // whose slope replaces their gain and Q.
            return { { "PEQ_TYPE1", list ({ "SHELVING", "PEAKING", "LOW CUT" }) },
                     { "PEQ_TYPE2", list ({ "PEAKING", "LOW SHELF", "HIGH SHELF", "BAND PASS", "NOTCH" }) },
                     { "PEQ_TYPE3", list ({ "PEAKING", "LOW SHELF", "HIGH SHELF", "BAND PASS", "NOTCH" }) },
                     { "PEQ_TYPE4", list ({ "PEAKING", "LOW SHELF", "HIGH SHELF", "BAND PASS", "NOTCH" }) },
                     { "PEQ_TYPE5", list ({ "SHELVING", "PEAKING", "HIGH CUT" }) },
                     { "PEQ_FREQ1", hertz (20, 20000, 100) }, { "PEQ_FREQ2", hertz (20, 20000, 400) },
                     { "PEQ_FREQ3", hertz (20, 20000, 1000) }, { "PEQ_FREQ4", hertz (20, 20000, 3000) },
                     { "PEQ_FREQ5", hertz (20, 20000, 8000) },
                     { "PEQ_Q1", knob (0.1f, 10, 0.7f) }, { "PEQ_Q2", knob (0.1f, 10, 0.7f) },
                     { "PEQ_Q3", knob (0.1f, 10, 0.7f) }, { "PEQ_Q4", knob (0.1f, 10, 0.7f) },
                     { "PEQ_Q5", knob (0.1f, 10, 0.7f) },
                     { "PEQ_LOWSLOPE", slopes() }, { "PEQ_HIGHSLOPE", slopes() } };
        case BlockType::multiDelay:
            return { { "MULTITAP_FBKSEND", tapNumber() }, { "MULTITAP_FBKRET", tapNumber() },
                     { "MULTITAP_LFOTYPE1", lfoShapes() }, { "MULTITAP_LFOTYPE2", lfoShapes() },
                     { "MULTITAP_FLTTYPE", lfoShapes() },
                     { "MULTITAP_FILTER_TYPE", list ({ "LOWPASS", "BANDPASS", "HIGHPASS", "PEAKING" }) },
                     { "MULTITAP_COMBTYPE", list ({ "POSITIVE", "NEGATIVE" }) },
                     { "MULTITAP_PRESETS", list ({ "QUAD TAP", "RHYTHM TAP", "DIFFUSER", "BAND DELAY", "QUAD SERIES",
                                                   "PLEX" }) },
                     { "MULTITAP_LFOPHASE1", knob (0, 180, 90, "deg") }, { "MULTITAP_LFOPHASE2", knob (0, 180, 90, "deg") },
                     { "MULTITAP_LOWSLOPE", slopes() }, { "MULTITAP_HIGHSLOPE", slopes() } };
        case BlockType::pitch:
            // The four harmonies, in semitones; the formant shift works
            // only while the formant is above 0. The custom scale (the last
            // scale) has a tonic and up to seven more notes, each a number
            // of semitones above the tonic.
            return { { "PITCH_PITCHMODE", list ({ "CLASSIC", "POLYPHONIC" }) },
                     { "PITCH_KEY", noteNames() }, { "PITCH_TONIC", integer (0, 11, 0) },
                     { "PITCH_SCALE", list ({ "MAJOR", "DORIAN", "PHRYGIAN", "LYDIAN", "MIXOLYDIAN", "MINOR",
                                              "LOCRIAN", "HARMONIC MINOR", "MELODIC MINOR", "CUSTOM" }) },
                     { "PITCH_TEMPERAMENT", list ({ "EQUAL", "JUST MAJOR", "JUST MINOR", "PYTHAGOREAN" }) },
                     { "PITCH_CUSTOMNOTES", integer (1, 8, 7) },
                     { "PITCH_NOTE2", integer (0, 11, 2) }, { "PITCH_NOTE3", integer (0, 11, 4) },
                     { "PITCH_NOTE4", integer (0, 11, 5) }, { "PITCH_NOTE5", integer (0, 11, 7) },
                     { "PITCH_NOTE6", integer (0, 11, 9) }, { "PITCH_NOTE7", integer (0, 11, 11) },
                     { "PITCH_NOTE8", integer (0, 11, 0) },
                     { "PITCH_QUANTIZE", onOff() },
                     { "PITCH_SHIFT1", knob (-24, 24, 0) }, { "PITCH_SHIFT2", knob (-24, 24, 0) },
                     { "PITCH_SHIFT3", knob (-24, 24, 0) }, { "PITCH_SHIFT4", knob (-24, 24, 0) },
                     { "PITCH_DETUNE1", knob (-50, 50, 0, "ct") }, { "PITCH_DETUNE2", knob (-50, 50, 0, "ct") },
                     { "PITCH_DETUNE3", knob (-50, 50, 0, "ct") }, { "PITCH_DETUNE4", knob (-50, 50, 0, "ct") },
                     { "PITCH_NUMSTEPS", integer (1, 16, 8) }, { "PITCH_NUMREPEATS", integer (0, 16, 0) },
                     { "PITCH_FORMANTSHIFT", knob (-12, 12, 0) },
                     { "PITCH_FORMANT", integer (0, 10, 0) },
                     { "PITCH_HARM1", list ({ "-12", "-11", "-10", "-9", "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4", "+5", "+6", "+7", "+8", "+9", "+10", "+11", "+12" }, 12) },
                     { "PITCH_HARM2", list ({ "-12", "-11", "-10", "-9", "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4", "+5", "+6", "+7", "+8", "+9", "+10", "+11", "+12" }, 12) },
                     { "PITCH_HARM3", list ({ "-12", "-11", "-10", "-9", "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4", "+5", "+6", "+7", "+8", "+9", "+10", "+11", "+12" }, 12) },
                     { "PITCH_HARM4", list ({ "-12", "-11", "-10", "-9", "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4", "+5", "+6", "+7", "+8", "+9", "+10", "+11", "+12" }, 12) } };
        case BlockType::eqMatch:
            // The user cabinet the matched result is exported to: the bank
            // by its kind (the picker's bank numbers) and the slot in it.
            return { { "SONALIGN_BANK", list ({ "Factory 1", "Factory 2", "User 1", "User 2", "Legacy", "Scratchpad",
                                                "User 3 (PN)" }, 2) },
                     { "SONALIGN_SLOT", integer (0, 1023, 0) } };
        case BlockType::tenTapDelay:
            // The ten tap times, in seconds (learned by tapping).
            return { { "TENTAP_TIME1M", knob (0, 10, 0, "s") }, { "TENTAP_TIME2M", knob (0, 10, 0, "s") },
                     { "TENTAP_TIME3M", knob (0, 10, 0, "s") }, { "TENTAP_TIME4M", knob (0, 10, 0, "s") },
                     { "TENTAP_TIME5M", knob (0, 10, 0, "s") }, { "TENTAP_TIME6M", knob (0, 10, 0, "s") },
                     { "TENTAP_TIME7M", knob (0, 10, 0, "s") }, { "TENTAP_TIME8M", knob (0, 10, 0, "s") },
                     { "TENTAP_TIME9M", knob (0, 10, 0, "s") }, { "TENTAP_TIME10M", knob (0, 10, 0, "s") } };
        case BlockType::looper:
            // The transport buttons are switches; the trims are where the
            // loop starts and ends, as parts of the recorded loop.
            return { { "LOOPER_RECORD", onOff() }, { "LOOPER_PLAY", onOff() }, { "LOOPER_DUB", onOff() },
                     { "LOOPER_STOP", onOff() }, { "LOOPER_UNDO", onOff() },
                     { "LOOPER_START_TRIM", percent (0, 0) }, { "LOOPER_END_TRIM", percent (0, 100) } };
        case BlockType::rta:
            // The analyser listens to one of the unit's inputs or outputs and
            // splits the spectrum into 32, 64 or 128 bands.
            return { { "RTA_SOURCE", list ({ "INPUT 1", "INPUT 2", "INPUT 3", "OUTPUT 1", "OUTPUT 2", "OUTPUT 3" }) },
                     { "RTA_NUMBANDS", list ({ "32", "64", "128" }) } };
        case BlockType::reverb:
            return { { "REVERB_TYPE", list ({ "Small Room", "Large Room", "Small Hall", "Large Hall", "Plate", "Spring",
                                              "Cathedral" }) },
                     { "REVERB_TIME", knob (0.1f, 100, 2, "s") }, { "REVERB_HICUT", knob (200, 20000, 8000, "Hz") },
                     { "REVERB_LOWCUT", knob (20, 2000, 20, "Hz") }, { "REVERB_PREDELAY", knob (0, 250, 0, "ms") },
                     { "REVERB_MIX", knob (0, 100, 25, "%") }, { "REVERB_LEVEL", decibel (-80, 20, 0) },
                     { "REVERB_PAN", knob (-1, 1, 0, "%", 100) }, { "REVERB_BYPASSMODE", bypassModes() },
                     { "REVERB_GLOBALMIX", onOff() }, { "REVERB_BYPASS", onOff() },
                     { "REVERB_LOWSLOPE", slopes() }, { "REVERB_HIGHSLOPE", slopes() },
                     { "REVERB_NUMSPRINGS", list ({ "2", "3", "4", "5", "6" }) },
                     { "REVERB_PITCHDIR", list ({ "FORWARD", "REVERSE" }) },
                     { "REVERB_PITCHPOS", list ({ "PRE", "POST" }) },
                     { "REVERB_PREDLYTAP", list ({ "1", "2", "3", "4" }) },
                     { "REVERB_QUALITY", list ({ "ECONOMY", "NORMAL", "HIGH", "ULTRA-HIGH" }) } };
        case BlockType::delay:
            return { { "DELAY_TYPE", list ({ "Digital Mono", "Digital Stereo", "Analog Mono", "Tape", "Ping-Pong",
                                             "Reverse" }) },
                     { "DELAY_TIME", knob (1, 8000, 500, "ms") }, { "DELAY_FEED", knob (-100, 100, 30, "%") },
                     { "DELAY_TEMPO", tempoDivisions() }, { "DELAY_HICUT", knob (200, 20000, 10000, "Hz") },
                     { "DELAY_MIX", knob (0, 100, 30, "%") }, { "DELAY_LEVEL", decibel (-80, 20, 0) },
                     { "DELAY_PAN", knob (-1, 1, 0, "%", 100) }, { "DELAY_BYPASSMODE", bypassModes() },
                     { "DELAY_GLOBALMIX", onOff() }, { "DELAY_BYPASS", onOff() },
                     { "DELAY_LFO1TARGET", list ({ "TIME", "LEVEL", "PAN" }) },
                     { "DELAY_LFO2TARGET", list ({ "TIME", "LEVEL", "PAN" }) } };
        case BlockType::chorus:
            return { { "CHORUS_TYPE", list ({ "Digital Mono", "Digital Stereo", "Analog Mono", "Analog Stereo",
                                              "Dimension", "Tri-Chorus" }) },
                     { "CHORUS_VOICES", list ({ "2", "4", "6", "8" }) }, { "CHORUS_RATE", knob (0.05f, 10, 0.8f, "Hz") },
                     { "CHORUS_DEPTH", knob (0, 100, 50, "%") }, { "CHORUS_TEMPO", tempoDivisions() },
                     { "CHORUS_MIX", knob (0, 100, 50, "%") }, { "CHORUS_LEVEL", decibel (-80, 20, 0) },
                     { "CHORUS_PAN", knob (-1, 1, 0, "%", 100) }, { "CHORUS_BYPASSMODE", bypassModes() },
                     { "CHORUS_BYPASS", onOff() } };
        case BlockType::flanger:
            return { { "FLANGER_TYPE", list ({ "Digital Mono", "Digital Stereo", "Analog Mono", "Thru-Zero", "Jet" }) },
                     { "FLANGER_RATE", knob (0.05f, 10, 0.3f, "Hz") }, { "FLANGER_DEPTH", knob (0, 100, 60, "%") },
                     { "FLANGER_FEEDBACK", knob (-100, 100, 40, "%") }, { "FLANGER_MIX", knob (0, 100, 50, "%") },
                     { "FLANGER_LEVEL", decibel (-80, 20, 0) }, { "FLANGER_PAN", knob (-1, 1, 0, "%", 100) },
                     { "FLANGER_BYPASSMODE", bypassModes() }, { "FLANGER_BYPASS", onOff() } };
        case BlockType::drive:
            return { { "FUZZ_TYPE", list ({ "Green OD", "Clear Boost", "Hard Clip Dist", "Round Fuzz", "Treble Boost",
                                            "Blues OD" }) },
                     { "FUZZ_DRIVE", knob (0, 10, 3) }, { "FUZZ_TONE", knob (0, 10, 5) },
                     { "FUZZ_LEVEL", decibel (-80, 20, 0) }, { "FUZZ_MIX", knob (0, 100, 100, "%") },
                     { "FUZZ_BYPASSMODE", bypassModes() }, { "FUZZ_BYPASS", onOff() } };
        case BlockType::firstInput: case BlockType::firstInput + 1: case BlockType::firstInput + 2:
        case BlockType::firstInput + 3: case BlockType::lastInput:
            return { { "INPUT_THRESH", decibel (-80, 0, -60) }, { "INPUT_LEVEL", decibel (-20, 20, 0) },
                     { "INPUT_TYPE", list ({ "CLASSIC", "INTELLIGENT" }) }, { "INPUT_BYPASS", onOff() },
                     { "INPUT_MODE", list ({ "STEREO", "LEFT ONLY", "RIGHT ONLY", "SUM L+R" }) },
                     // The input's impedance: chosen by the unit, or fixed.
                     { "INPUT_Z", list ({ "AUTO", "1M", "230K", "70K", "22K" }) } };
        case BlockType::firstOutput: case BlockType::firstOutput + 1: case BlockType::firstOutput + 2:
        case BlockType::lastOutput:
            return { { "OUTPUT_LEVEL", decibel (-80, 20, 0) }, { "OUTPUT_PAN", knob (-1, 1, 0, "%", 100) },
                     { "OUTPUT_BYPASSMODE", bypassModes() }, { "OUTPUT_BYPASS", onOff() } };
        default:
            return {};
    }
}

std::vector<SimParamRules::EarlierTraits> SimParamRules::earlierFirmware()
{
    // Before 16.04 the sequencer only runs or stops.
    return { { BlockType::controllers, "CONTROLLERS_SEQRUN", 16, 4, onOff() } };
}
