#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

struct SimParamTraits;

// The block types the simulated unit offers, with every parameter's
// definition, as data built from the editor's model tables (src/model):
// type numbers, effect instance ids, instance, parameter and channel counts,
// the bypass, bypass-mode, mix and variant parameters, and the parameter
// names. The unit offers every type of the newest block-choice list, the
// Global block, the foot-controller blocks, the Performance block and the
// fixed blocks the editor reads definitions of (modifier, tuner, IR capture). What a
// definition holds beyond its name comes from a small rule table
// (SimParamRules), hand-written where a rich page wants more.
//
// A parameter's value is kept as a 16-bit word: the normalised position 0.0
// to 1.0 scaled to 0..65535. The plain value is minimum + position x
// (maximum - minimum); parameters of the list, integer and on/off kinds
// only take whole plain values.

// Display kinds (bits 4 to 7 of a definition's type word).
namespace SimParamKind
{
constexpr int list = 1;       // value strings, set by index
constexpr int integer = 2;    // whole numbers
constexpr int knob = 5;       // continuous, normalised
constexpr int decibel = 6;    // continuous, in dB
constexpr int time = 7;       // continuous, in ms
constexpr int frequency = 8;  // continuous, in Hz
constexpr int onOff = 13;     // 0 or 1
}

struct SimParamDef
{
    uint16_t id = 0;
    uint8_t kind = SimParamKind::knob;
    uint16_t flags = 0; // bit 0: can carry a modifier; bit 15: has value strings
    float minimum = 0.0f;
    float maximum = 10.0f;
    float displayScale = 1.0f;
    float defaultValue = 0.0f; // plain
    const char* symbol = nullptr;           // the name table's name; null: none
    const char* unit = "";
    const juce::StringArray* strings = nullptr; // shared by the catalogue; null: none
    int textOffset = 0; // added to an integer's value in its text

    static constexpr uint16_t flagModifiable = 1u << 0;
    static constexpr uint16_t flagHasStrings = 1u << 15;

    // The name table's name, or a neutral "PARAM_<id>" for an id without one.
    juce::String name() const;
    const juce::StringArray& valueStrings() const noexcept;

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

// Where a block type's values live.
enum class SimBlockHome
{
    grid,    // an instance sits in a cell of a preset's grid
    preset,  // one per preset, in no cell (the Control and Performance blocks)
    unit,    // the unit's own (Global, foot controller, per-preset switches)
    none     // the unit only describes it (modifier, tuner, IR capture)
};

struct SimBlockType
{
    int type = 0;
    juce::String displayName;
    int maxInstances = 1;
    int paramCount = 0;
    int channelCount = 1;          // at least 1
    int variantParam = -1;         // -1 where the type has none
    int bypassModeParam = -1;
    int bypassParam = -1;          // the parameter that mirrors the scene's bypass state
    int mixParam = -1;
    int globalMixParam = -1;
    SimBlockHome home = SimBlockHome::grid;
    std::vector<uint16_t> effectIds; // the instances the unit offers, in table order
    std::vector<SimParamDef> params; // index = parameter id

    bool inPreset() const noexcept { return home == SimBlockHome::grid || home == SimBlockHome::preset; }
    bool placeable() const noexcept { return home == SimBlockHome::grid; }
};

class SimBlockCatalogue
{
public:
    // The one catalogue, built on first use; read-only afterwards, so any
    // thread may read it.
    static const SimBlockCatalogue& get();
    // A catalogue of its own, built as the shared one is: what measurements
    // of the catalogue's cost build.
    static std::unique_ptr<const SimBlockCatalogue> buildSeparate();

    const std::vector<SimBlockType>& getTypes() const noexcept { return types; }
    const SimBlockType* findType (int blockType) const noexcept;
    const SimBlockType* findTypeOfEffect (int effectId) const noexcept;
    const SimParamDef* findParam (int effectId, int paramId) const noexcept;
    // The definition a unit of that firmware gives: the catalogue's, or the
    // one older firmware gives in its place.
    const SimParamDef* findParam (int effectId, int paramId, int firmwareMajor, int firmwareMinor) const noexcept;
    bool offersEffect (int effectId) const noexcept { return findTypeOfEffect (effectId) != nullptr; }

    // Every definition the unit describes, over all types.
    int getDefinitionCount() const noexcept;

    // Names of hand-written definitions that the model's name tables do not
    // know (empty while the two agree).
    const juce::StringArray& getUnresolvedNames() const noexcept { return unresolved; }

private:
    SimBlockCatalogue();
    const juce::StringArray* internList (const juce::StringArray& strings);
    // The list the traits give, interned; a shared list is found again by
    // where it lives, without comparing its texts.
    const juce::StringArray* internList (const SimParamTraits& traits);

    std::vector<SimBlockType> types;
    std::vector<int16_t> typeIndexOfEffect; // by effect id below 256; -1 for none
    std::deque<juce::StringArray> lists;    // the value lists the definitions share
    std::map<const juce::StringArray*, const juce::StringArray*> internedShared;
    struct EarlierDef
    {
        int blockType = 0;
        int beforeMajor = 0;
        int beforeMinor = 0;
        SimParamDef def;
    };
    std::vector<EarlierDef> earlier;
    juce::StringArray unresolved;
};
