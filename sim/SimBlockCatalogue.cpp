#include "sim/SimBlockCatalogue.h"

#include "model/EffectIdentifiers.h"
#include "model/ParamNameTables.h"

#include <cmath>
#include <cstring>

namespace
{
// What a parameter's definition holds beyond its name. Lists take their
// range from their strings.
struct ParamSpec
{
    const char* name;
    int kind;
    float minimum, maximum, defaultValue, displayScale;
    const char* unit;
    std::vector<const char*> strings;
};

ParamSpec list (const char* name, std::vector<const char*> strings, float def = 0.0f)
{
    return { name, SimParamKind::list, 0.0f, 0.0f, def, 1.0f, "", std::move (strings) };
}
ParamSpec knob (const char* name, float lo, float hi, float def, const char* unit = "", float scale = 1.0f)
{
    return { name, SimParamKind::knob, lo, hi, def, scale, unit, {} };
}
ParamSpec decibel (const char* name, float lo, float hi, float def)
{
    return { name, SimParamKind::decibel, lo, hi, def, 1.0f, "dB", {} };
}
ParamSpec integer (const char* name, float lo, float hi, float def, const char* unit = "")
{
    return { name, SimParamKind::integer, lo, hi, def, 1.0f, unit, {} };
}
ParamSpec onOff (const char* name, float def = 0.0f)
{
    return { name, SimParamKind::onOff, 0.0f, 1.0f, def, 1.0f, "", {} };
}

const std::vector<const char*> bypassModes { "THRU", "MUTE FX OUT", "MUTE OUT", "MUTE FX IN", "MUTE IN" };
const std::vector<const char*> tempoDivisions { "NONE", "1/64", "1/32", "1/16", "1/8", "1/4", "1/2", "1", "2", "4" };

// The parameters each offered block type defines specifically; every other
// parameter of the type gets a plain 0..10 knob.
std::vector<ParamSpec> specsOfType (int type)
{
    switch (type)
    {
        case BlockType::global:
            return { knob ("GLOBAL_REVERBMIX", -50, 50, 0, "%"), knob ("GLOBAL_EFFECTSMIX", -50, 50, 0, "%"),
                     onOff ("GLOBAL_CABINETBYP"), onOff ("GLOBAL_PWRAMPBYP"),
                     knob ("GLOBAL_TUNINGREF", 420, 460, 440, "Hz"), onOff ("GLOBAL_TUNERMUTE", 1),
                     integer ("GLOBAL_DISPLAY_OFFSET", 0, 1, 0),
                     list ("GLOBAL_DEFAULT_SCENE", { "LAST USED", "1", "2", "3", "4", "5", "6", "7", "8" }),
                     list ("GLOBAL_LINEFREQ", { "50 Hz", "60 Hz" }) };
        case BlockType::controllers:
            return { list ("CONTROLLERS_LFO1TYPE", { "SINE", "TRIANGLE", "SQUARE", "SAW UP", "SAW DOWN", "RANDOM" }),
                     knob ("CONTROLLERS_LFO1FREQ", 0.05f, 20, 1, "Hz"), knob ("CONTROLLERS_LFO1DEPTH", 0, 100, 100, "%"),
                     list ("CONTROLLERS_LFO1TEMPO", tempoDivisions), integer ("CONTROLLERS_TEMPO", 24, 250, 120, "BPM"),
                     list ("CONTROLLERS_TEMPOTOUSE", { "PRESET", "GLOBAL" }) };
        case BlockType::compressor:
            return { decibel ("COMP_THRESH", -60, 0, -20), knob ("COMP_RATIO", 1, 20, 4, ":1"),
                     knob ("COMP_ATTACK", 0.1f, 100, 10, "ms"), knob ("COMP_RELEASE", 2, 2000, 100, "ms"),
                     decibel ("COMP_LEVEL", -20, 20, 0), knob ("COMP_MIX", 0, 100, 100, "%"),
                     list ("COMP_TYPE", { "STUDIO COMP", "PEDAL COMP 1", "PEDAL COMP 2", "OPTICAL COMP", "DYNAMICS PROC" }),
                     list ("COMP_BYPASSMODE", bypassModes), onOff ("COMP_BYPASS") };
        case BlockType::amp:
            return { list ("DISTORT_TYPE", { "Brit Crunch", "Class A 30", "Brit 100", "US Clean", "Modern Hi-Gain",
                                             "Tweed 5W", "Euro Lead", "Boutique OD" }),
                     knob ("DISTORT_DRIVE", 0, 10, 5), knob ("DISTORT_BASS", 0, 10, 5), knob ("DISTORT_MID", 0, 10, 5),
                     knob ("DISTORT_TREBLE", 0, 10, 5), knob ("DISTORT_MASTER", 0, 10, 5),
                     knob ("DISTORT_PRESENCE", 0, 10, 5), decibel ("DISTORT_LEVEL", -80, 20, 0),
                     knob ("DISTORT_PAN", -1, 1, 0, "%", 100), list ("DISTORT_BYPASSMODE", bypassModes),
                     onOff ("DISTORT_BYPASS") };
        case BlockType::cab:
            return { list ("CABINET_BANK1", { "Factory 1", "Factory 2", "User 1", "User 2", "Legacy" }),
                     integer ("CABINET_TYPE1", 0, 1023, 0), decibel ("CABINET_LEVEL1", -80, 20, 0),
                     knob ("CABINET_PAN1", -1, 1, 0, "%", 100), decibel ("CABINET_LEVEL", -80, 20, 0),
                     knob ("CABINET_PAN", -1, 1, 0, "%", 100), list ("CABINET_BYPASSMODE", bypassModes),
                     onOff ("CABINET_BYPASS") };
        case BlockType::reverb:
            return { list ("REVERB_TYPE", { "Small Room", "Large Room", "Small Hall", "Large Hall", "Plate", "Spring",
                                            "Cathedral" }),
                     knob ("REVERB_TIME", 0.1f, 100, 2, "s"), knob ("REVERB_HICUT", 200, 20000, 8000, "Hz"),
                     knob ("REVERB_LOWCUT", 20, 2000, 20, "Hz"), knob ("REVERB_PREDELAY", 0, 250, 0, "ms"),
                     knob ("REVERB_MIX", 0, 100, 25, "%"), decibel ("REVERB_LEVEL", -80, 20, 0),
                     knob ("REVERB_PAN", -1, 1, 0, "%", 100), list ("REVERB_BYPASSMODE", bypassModes),
                     onOff ("REVERB_GLOBALMIX"), onOff ("REVERB_BYPASS") };
        case BlockType::delay:
            return { list ("DELAY_TYPE", { "Digital Mono", "Digital Stereo", "Analog Mono", "Tape", "Ping-Pong",
                                           "Reverse" }),
                     knob ("DELAY_TIME", 1, 8000, 500, "ms"), knob ("DELAY_FEED", -100, 100, 30, "%"),
                     list ("DELAY_TEMPO", tempoDivisions), knob ("DELAY_HICUT", 200, 20000, 10000, "Hz"),
                     knob ("DELAY_MIX", 0, 100, 30, "%"), decibel ("DELAY_LEVEL", -80, 20, 0),
                     knob ("DELAY_PAN", -1, 1, 0, "%", 100), list ("DELAY_BYPASSMODE", bypassModes),
                     onOff ("DELAY_GLOBALMIX"), onOff ("DELAY_BYPASS") };
        case BlockType::chorus:
            return { list ("CHORUS_TYPE", { "Digital Mono", "Digital Stereo", "Analog Mono", "Analog Stereo",
                                            "Dimension", "Tri-Chorus" }),
                     list ("CHORUS_VOICES", { "2", "4", "6", "8" }), knob ("CHORUS_RATE", 0.05f, 10, 0.8f, "Hz"),
                     knob ("CHORUS_DEPTH", 0, 100, 50, "%"), list ("CHORUS_TEMPO", tempoDivisions),
                     knob ("CHORUS_MIX", 0, 100, 50, "%"), decibel ("CHORUS_LEVEL", -80, 20, 0),
                     knob ("CHORUS_PAN", -1, 1, 0, "%", 100), list ("CHORUS_BYPASSMODE", bypassModes),
                     onOff ("CHORUS_BYPASS") };
        case BlockType::flanger:
            return { list ("FLANGER_TYPE", { "Digital Mono", "Digital Stereo", "Analog Mono", "Thru-Zero",
                                             "Jet" }),
                     knob ("FLANGER_RATE", 0.05f, 10, 0.3f, "Hz"), knob ("FLANGER_DEPTH", 0, 100, 60, "%"),
                     knob ("FLANGER_FEEDBACK", -100, 100, 40, "%"), knob ("FLANGER_MIX", 0, 100, 50, "%"),
                     decibel ("FLANGER_LEVEL", -80, 20, 0), knob ("FLANGER_PAN", -1, 1, 0, "%", 100),
                     list ("FLANGER_BYPASSMODE", bypassModes), onOff ("FLANGER_BYPASS") };
        case BlockType::drive:
            return { list ("FUZZ_TYPE", { "Green OD", "Clear Boost", "Hard Clip Dist", "Round Fuzz", "Treble Boost",
                                          "Blues OD" }),
                     knob ("FUZZ_DRIVE", 0, 10, 3), knob ("FUZZ_TONE", 0, 10, 5), decibel ("FUZZ_LEVEL", -80, 20, 0),
                     knob ("FUZZ_MIX", 0, 100, 100, "%"), list ("FUZZ_BYPASSMODE", bypassModes),
                     onOff ("FUZZ_BYPASS") };
        case BlockType::firstInput: case BlockType::firstInput + 1: case BlockType::firstInput + 2:
        case BlockType::firstInput + 3: case BlockType::lastInput:
            return { decibel ("INPUT_THRESH", -80, 0, -60), decibel ("INPUT_LEVEL", -20, 20, 0),
                     list ("INPUT_TYPE", { "CLASSIC", "INTELLIGENT" }), onOff ("INPUT_BYPASS"),
                     list ("INPUT_MODE", { "STEREO", "LEFT ONLY", "RIGHT ONLY", "SUM L+R" }) };
        case BlockType::firstOutput: case BlockType::firstOutput + 1: case BlockType::firstOutput + 2:
        case BlockType::lastOutput:
            return { decibel ("OUTPUT_LEVEL", -80, 20, 0), knob ("OUTPUT_PAN", -1, 1, 0, "%", 100),
                     list ("OUTPUT_BYPASSMODE", bypassModes), onOff ("OUTPUT_BYPASS") };
        default:
            return {};
    }
}

// The types the unit offers.
constexpr int offeredTypes[] = {
    BlockType::global, BlockType::controllers, BlockType::compressor, BlockType::amp, BlockType::cab,
    BlockType::reverb, BlockType::delay, BlockType::chorus, BlockType::flanger, BlockType::drive,
    BlockType::firstInput, BlockType::firstInput + 1, BlockType::firstInput + 2, BlockType::firstInput + 3,
    BlockType::lastInput, BlockType::firstOutput, BlockType::firstOutput + 1, BlockType::firstOutput + 2,
    BlockType::lastOutput
};

void putLe32 (std::vector<uint8_t>& out, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[offset + static_cast<size_t> (i)] = static_cast<uint8_t> (v >> (8 * i));
}

uint32_t floatBits (float f)
{
    uint32_t bits;
    std::memcpy (&bits, &f, sizeof bits);
    return bits;
}

juce::String formatNumber (float value)
{
    const float magnitude = std::abs (value);
    const int decimals = magnitude >= 100.0f ? 0 : (magnitude >= 10.0f ? 1 : 2);
    return juce::String (value, decimals);
}
}

//==============================================================================
bool SimParamDef::isDiscrete() const noexcept
{
    return kind == SimParamKind::list || kind == SimParamKind::integer || kind == SimParamKind::onOff;
}

float SimParamDef::plainFromNormalised (float normalised) const noexcept
{
    return minimum + juce::jlimit (0.0f, 1.0f, normalised) * (maximum - minimum);
}

float SimParamDef::normalisedFromPlain (float plain) const noexcept
{
    if (maximum <= minimum)
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, (plain - minimum) / (maximum - minimum));
}

uint16_t SimParamDef::wordFromNormalised (float normalised) const noexcept
{
    if (std::isnan (normalised))
        normalised = 0.0f;
    normalised = juce::jlimit (0.0f, 1.0f, normalised);
    if (isDiscrete())
        return wordFromPlain (plainFromNormalised (normalised));
    return static_cast<uint16_t> (std::lround (normalised * 65535.0f));
}

uint16_t SimParamDef::wordFromPlain (float plain) const noexcept
{
    if (std::isnan (plain))
        plain = minimum;
    plain = juce::jlimit (minimum, std::max (minimum, maximum), plain);
    if (isDiscrete())
        plain = std::round (plain);
    return static_cast<uint16_t> (std::lround (normalisedFromPlain (plain) * 65535.0f));
}

float SimParamDef::normalisedFromWord (uint16_t word) const noexcept
{
    return static_cast<float> (word) / 65535.0f;
}

float SimParamDef::plainFromWord (uint16_t word) const noexcept
{
    const float plain = plainFromNormalised (normalisedFromWord (word));
    return isDiscrete() ? std::round (plain) : plain;
}

float SimParamDef::stepSize() const noexcept
{
    return isDiscrete() ? 1.0f : (maximum - minimum) / 100.0f;
}

juce::String SimParamDef::displayText (uint16_t word) const
{
    const float plain = plainFromWord (word);
    switch (kind)
    {
        case SimParamKind::list:
        {
            const int index = static_cast<int> (plain);
            return juce::isPositiveAndBelow (index, valueStrings.size()) ? valueStrings[index] : juce::String (index);
        }
        case SimParamKind::onOff:
            return plain >= 0.5f ? "ON" : "OFF";
        case SimParamKind::integer:
            return juce::String (static_cast<int> (plain)) + (unit.isEmpty() ? "" : " " + unit);
        case SimParamKind::decibel:
            return juce::String (plain, 1) + " dB";
        default:
            return formatNumber (plain * displayScale) + (unit.isEmpty() ? "" : " " + unit);
    }
}

std::vector<uint8_t> SimParamDef::definitionRecord() const
{
    std::vector<uint8_t> out (36, 0);
    putLe32 (out, 0, id);
    putLe32 (out, 4, static_cast<uint32_t> (kind) << 4);
    putLe32 (out, 8, floatBits (minimum));
    putLe32 (out, 12, floatBits (maximum));
    putLe32 (out, 20, floatBits (displayScale));
    putLe32 (out, 24, defaultWord());
    putLe32 (out, 28, (flags & flagHasStrings) != 0 ? 1u : 0u);
    out[32] = static_cast<uint8_t> (flags & 0xFF);
    out[33] = static_cast<uint8_t> (flags >> 8);
    return out;
}

//==============================================================================
const SimBlockCatalogue& SimBlockCatalogue::get()
{
    static const SimBlockCatalogue catalogue;
    return catalogue;
}

SimBlockCatalogue::SimBlockCatalogue()
{
    for (const int typeNumber : offeredTypes)
    {
        const auto* info = getBlockTypeInfo (typeNumber);
        if (info == nullptr)
            continue;

        SimBlockType type;
        type.type = typeNumber;
        type.displayName = info->displayName != nullptr ? info->displayName : "";
        type.paramCount = info->paramCount;
        type.channelCount = std::max (1, info->channelCount);
        type.bypassParam = info->bypassParam;
        type.inPreset = typeNumber != BlockType::global;

        juce::Array<uint16_t> ids;
        collectEffectIdsOfType (typeNumber, ids);
        for (auto id : ids)
            if (isEffectInstanceSupported (id))
                type.effectIds.push_back (id);

        // Every parameter gets the name its type's table gives it (the first
        // name for an id) and a plain knob definition ...
        type.params.resize (static_cast<size_t> (type.paramCount));
        for (int i = 0; i < type.paramCount; ++i)
        {
            auto& def = type.params[static_cast<size_t> (i)];
            def.id = static_cast<uint16_t> (i);
            def.name = "PARAM_" + juce::String (i);
        }
        if (const auto* names = getParamNameTable (typeNumber))
        {
            std::vector<bool> named (type.params.size(), false);
            for (const auto* row = names; row->id != -1; ++row)
            {
                if (juce::isPositiveAndBelow (row->id, type.paramCount) && ! named[static_cast<size_t> (row->id)])
                {
                    type.params[static_cast<size_t> (row->id)].name = row->name;
                    named[static_cast<size_t> (row->id)] = true;
                }
            }
        }

        // ... and the specific definitions replace them by name.
        for (const auto& spec : specsOfType (typeNumber))
        {
            const int id = getParamIdByName (typeNumber, spec.name);
            if (! juce::isPositiveAndBelow (id, type.paramCount))
            {
                unresolved.add (spec.name);
                continue;
            }
            auto& def = type.params[static_cast<size_t> (id)];
            def.kind = spec.kind;
            def.minimum = spec.minimum;
            def.maximum = spec.maximum;
            def.defaultValue = spec.defaultValue;
            def.displayScale = spec.displayScale;
            def.unit = spec.unit;
            def.flags = 0;
            for (auto* s : spec.strings)
                def.valueStrings.add (s);
            if (spec.kind == SimParamKind::list)
            {
                def.maximum = static_cast<float> (std::max (0, def.valueStrings.size() - 1));
                def.flags |= SimParamDef::flagHasStrings;
            }
            if (spec.kind == SimParamKind::knob || spec.kind == SimParamKind::decibel)
                def.flags |= SimParamDef::flagModifiable;
        }
        types.push_back (std::move (type));
    }
}

const SimBlockType* SimBlockCatalogue::findType (int blockType) const noexcept
{
    for (const auto& t : types)
        if (t.type == blockType)
            return &t;
    return nullptr;
}

const SimBlockType* SimBlockCatalogue::findTypeOfEffect (int effectId) const noexcept
{
    if (effectId <= 0 || effectId > 0xFFFF)
        return nullptr;
    for (const auto& t : types)
        for (auto id : t.effectIds)
            if (id == effectId)
                return &t;
    return nullptr;
}

const SimParamDef* SimBlockCatalogue::findParam (int effectId, int paramId) const noexcept
{
    const auto* type = findTypeOfEffect (effectId);
    if (type == nullptr || ! juce::isPositiveAndBelow (paramId, type->paramCount))
        return nullptr;
    return &type->params[static_cast<size_t> (paramId)];
}
