#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>
#include <vector>

// The block types the simulated unit offers, with every parameter's
// definition, as data. Type numbers, effect instance ids, parameter counts,
// channel counts and parameter names are those of the editor's model tables
// (src/model), so that what the unit reports agrees with what the editor's
// layouts name.
//
// A parameter's value is kept as a 16-bit word: the normalised position 0.0
// to 1.0 scaled to 0..65535. The plain value is minimum + position x
// (maximum - minimum); parameters of the list, integer and on/off kinds
// only take whole plain values.

// Display kinds (bits 4 to 7 of a definition's type word).
namespace SimParamKind
{
constexpr int list = 1;     // value strings, set by index
constexpr int integer = 2;  // whole numbers
constexpr int knob = 5;     // continuous, normalised
constexpr int decibel = 6;  // continuous, in dB
constexpr int onOff = 13;   // 0 or 1
}

struct SimParamDef
{
    uint16_t id = 0;
    juce::String name;
    int kind = SimParamKind::knob;
    float minimum = 0.0f;
    float maximum = 10.0f;
    float displayScale = 1.0f;
    float defaultValue = 0.0f; // plain
    uint16_t flags = 0;        // bit 0: can carry a modifier; bit 15: has value strings
    juce::StringArray valueStrings;
    juce::String unit;

    static constexpr uint16_t flagModifiable = 1u << 0;
    static constexpr uint16_t flagHasStrings = 1u << 15;

    bool isDiscrete() const noexcept;
    float plainFromNormalised (float normalised) const noexcept;
    float normalisedFromPlain (float plain) const noexcept;
    // Clamps, rounds discrete kinds to whole plain values, and scales.
    uint16_t wordFromNormalised (float normalised) const noexcept;
    uint16_t wordFromPlain (float plain) const noexcept;
    float normalisedFromWord (uint16_t word) const noexcept;
    float plainFromWord (uint16_t word) const noexcept;
    uint16_t defaultWord() const noexcept { return wordFromPlain (defaultValue); }
    // The step of one unit (discrete kinds) or one hundredth of the range.
    float stepSize() const noexcept;

    juce::String displayText (uint16_t word) const;
    // The 36-byte definition record (little-endian): id, type word, minimum,
    // maximum, unused, display scale, fifth value (the default word), string
    // marker, flags, unused.
    std::vector<uint8_t> definitionRecord() const;
};

struct SimBlockType
{
    int type = 0;
    juce::String displayName;
    int paramCount = 0;
    int channelCount = 1;
    int bypassParam = -1;          // the parameter that mirrors the scene's bypass state
    bool inPreset = true;          // false for the Global block, whose values are the unit's own
    std::vector<uint16_t> effectIds; // the instances the unit offers, in table order
    std::vector<SimParamDef> params; // index = parameter id
};

class SimBlockCatalogue
{
public:
    // The one catalogue, built on first use; read-only afterwards, so any
    // thread may read it.
    static const SimBlockCatalogue& get();

    const std::vector<SimBlockType>& getTypes() const noexcept { return types; }
    const SimBlockType* findType (int blockType) const noexcept;
    const SimBlockType* findTypeOfEffect (int effectId) const noexcept;
    const SimParamDef* findParam (int effectId, int paramId) const noexcept;
    bool offersEffect (int effectId) const noexcept { return findTypeOfEffect (effectId) != nullptr; }

    // Names of specific definitions that the model's name tables do not
    // know (empty while the two agree).
    const juce::StringArray& getUnresolvedNames() const noexcept { return unresolved; }

private:
    SimBlockCatalogue();
    std::vector<SimBlockType> types;
    juce::StringArray unresolved;
};
