#pragma once

#include "model/IdNameEntry.h"

#include <juce_core/juce_core.h>
#include <cstdint>

// The identifier vocabulary of the unit: device models, effect instance ids,
// block types, the block-type information rows and the effect-id-to-type maps
// of this unit and its sibling models. Everything here is constant data and
// pure functions over it; no state, no locking, callable from any thread.
//
// Three numbers must not be confused: the device model (a byte of every SysEx
// frame), the effect instance id (one per block instance of a preset, plus
// fixed ids; 1024..1087 are shunts) and the block type (the kind of block an
// instance belongs to, 1..60 on the Tarqon III).

namespace DeviceModel
{
constexpr uint8_t tarqonIII = 16;
constexpr uint8_t nelvar = 17;
constexpr uint8_t nelmax = 18;
constexpr uint8_t pavrix = 20;
constexpr uint8_t brevan = 21;
}

namespace EffectId
{
constexpr int none = 0;
constexpr int global = 1;
constexpr int control = 2;
constexpr int firstModifier = 3;
constexpr int tuner = 35;
constexpr int irCapture = 36;
constexpr int firstInput = 37;
constexpr int firstOutput = 42;
constexpr int firstAmp = 58;
constexpr int firstCab = 62;
constexpr int firstReverb = 66;
constexpr int midiBlock = 190;
constexpr int footController = 199;
constexpr int presetPk = 200;
constexpr int performance = 201;
constexpr int firstNamPlayer = 206;
constexpr int firstShunt = 1024;
constexpr int lastShunt = 1087;
}

// Block types of model 16 (the values of the block type symbol table).
namespace BlockType
{
constexpr int none = 0;
constexpr int global = 1;
constexpr int controllers = 2;
constexpr int modifier = 3;
constexpr int tuner = 4;
constexpr int irCapture = 5;
constexpr int shunt = 6;
constexpr int compressor = 7;
constexpr int graphicEq = 8;
constexpr int parametricEq = 9;
constexpr int amp = 10;
constexpr int cab = 11;
constexpr int reverb = 12;
constexpr int delay = 13;
constexpr int multiDelay = 14;
constexpr int plexDelay = 15;
constexpr int chorus = 16;
constexpr int flanger = 17;
constexpr int rotary = 18;
constexpr int phaser = 19;
constexpr int wah = 20;
constexpr int formant = 21;
constexpr int tremolo = 22;
constexpr int pitch = 23;
constexpr int filter = 24;
constexpr int drive = 25;
constexpr int enhancer = 26;
constexpr int effectsLoop = 27;
constexpr int mixer = 28;
constexpr int feedbackSend = 29;
constexpr int feedbackReturn = 30;
constexpr int synth = 31;
constexpr int vocoder = 32;
constexpr int megaTap = 33;
constexpr int crossover = 34;
constexpr int gateExpander = 35;
constexpr int ringMod = 36;
constexpr int multibandComp = 37;
constexpr int tenTapDelay = 38;
constexpr int resonator = 39;
constexpr int volPan = 40;
constexpr int firstInput = 41;   // 41..45, one type per input
constexpr int lastInput = 45;
constexpr int firstOutput = 46;  // 46..49, one type per output
constexpr int lastOutput = 49;
constexpr int looper = 50;
constexpr int eqMatch = 51;
constexpr int rta = 52;
constexpr int sceneMidi = 53;
constexpr int multiplexer = 54;
constexpr int irPlayer = 55;
constexpr int footController = 56;
constexpr int presetPk = 57;
constexpr int performance = 58;
constexpr int dynamicDistortion = 59;
constexpr int namPlayer = 60;
constexpr int last = 60;
}

// A block-type information row. Parameter ids are -1 where the type has none.
struct BlockTypeInfo
{
    int32_t typeId;          // -1 ends the table
    int32_t maxInstances;    // instance n (0-based) is supported when n < maxInstances
    int32_t channelCount;
    int32_t paramCount;
    int32_t variantParam;    // selects the editor variant (type or model selector)
    int32_t bypassModeParam;
    int32_t bypassParam;
    int32_t mixParam;
    int32_t globalMixParam;
    int32_t reserved;        // always 0
    const char* displayName; // null for type 27
};

// A row of an effect-id-to-block-type map; blockType -1 ends the map.
struct EffectTypeEntry
{
    int32_t blockType;
    int32_t effectId;
};

// A row of a per-block-type parameter list; blockType -1 ends the list.
struct BlockTypeParamEntry
{
    int32_t blockType;
    int32_t paramId;
};

//==============================================================================
// Tables. Each ends with its end row.

extern const IdNameEntry effectIdSymbolTable[];      // 211 rows: "ID_NULL" ... "ID_SHUNT"
extern const IdNameEntry effectIdDisplayNameTable[]; // 211 rows: "NULL" ... "Shunt"
extern const IdNameEntry blockTypeSymbolTable[];     // 60 rows, types 1..60, as the layout documents name them
extern const IdNameEntry layoutNameTable[];          // 14 rows of shared page layouts
extern const BlockTypeInfo blockTypeInfoTable[];     // types 0..60 in order, then the end row

extern const EffectTypeEntry effectTypeMapModel16[]; // 211 rows
extern const EffectTypeEntry effectTypeMapModel17[]; // 203 rows
extern const EffectTypeEntry effectTypeMapModel18[]; // 205 rows
extern const EffectTypeEntry effectTypeMapModel20[]; // 210 rows
extern const EffectTypeEntry effectTypeMapModel21[]; // 212 rows

// Parameter lists of model 16. The control factory consults the high-cut and
// centred lists when it sets up a knob, the value formatter the tempo list.
extern const BlockTypeParamEntry highCutParamTable[];     // 29 rows
extern const BlockTypeParamEntry spreadParamTable[];      // 8 rows, first centred list
extern const BlockTypeParamEntry panBalanceParamTable[];  // 68 rows, second centred list
extern const BlockTypeParamEntry signedParamTable[];      // 55 rows, third centred list
extern const BlockTypeParamEntry tempoParamTable[];       // 45 rows

int countEffectTypeRows (const EffectTypeEntry* map) noexcept;
int countBlockTypeParamRows (const BlockTypeParamEntry* list) noexcept;

//==============================================================================
// Model-16 lookups.

// Ids 1024 and above give 6 (shunt); otherwise the type of the first map row
// with that id; no row, or a type outside 0..60, gives 0.
int getBlockTypeOfEffect (uint16_t effectId) noexcept;

// The same over the sibling models' maps: 17 and 18 treat ids from 1024 as
// shunts and accept types up to 60; 20 treats ids from 210 as shunts and
// accepts types up to 62; 21 from 212 and up to 63.
int getBlockTypeOfEffectModel17 (uint16_t effectId) noexcept;
int getBlockTypeOfEffectModel18 (uint16_t effectId) noexcept;
int getBlockTypeOfEffectModel20 (uint16_t effectId) noexcept;
int getBlockTypeOfEffectModel21 (uint16_t effectId) noexcept;

// The effect id of the first model-16 map row of the type; -1 when none.
int getFirstEffectIdOfType (int blockType) noexcept;

// The information row of a type 0..60, or null.
const BlockTypeInfo* getBlockTypeInfo (int blockType) noexcept;

// Columns of the type's row; 0 for a negative type or one beyond the table.
int getBlockTypeChannelCount (int blockType) noexcept;
int getBlockTypeMaxInstances (int blockType) noexcept;
// paramCount of the effect's block type.
int getEffectParamCount (uint16_t effectId) noexcept;

// True when the instance number of the id within its type is below the
// type's maximum instance count: id 0 and the shunts 1024..1087 are
// supported, Amp 3 (60) is not.
bool isEffectInstanceSupported (uint16_t effectId) noexcept;

// 1024..1087 give "Shunt" and true; otherwise the display name of the id
// (empty when the id has none) and whether it is non-empty.
bool getEffectInstanceName (uint16_t effectId, juce::String& out);

// False (out untouched) for a type outside 0..60 or one without a display
// name; otherwise out = the display name and true.
bool getBlockTypeDisplayName (int blockType, juce::String& out);

// The column of the effect's type; -1 for id 0, the shunts and unknown types.
int getVariantParamId (uint16_t effectId) noexcept;
int getBypassParamId (uint16_t effectId) noexcept;
int getMixParamId (uint16_t effectId) noexcept;
int getGlobalMixParamId (uint16_t effectId) noexcept;

// False for id 0 and the shunts; true when the column exists and equals paramId.
bool isBypassParam (uint16_t effectId, uint16_t paramId) noexcept;
bool isMixParam (uint16_t effectId, uint16_t paramId) noexcept;

// False for id 0 and the shunts; otherwise whether (type of the effect,
// paramId) is a row of the list (for centred: of any of the three lists).
bool isHighCutParam (uint16_t effectId, uint16_t paramId) noexcept;
bool isCentredParam (uint16_t effectId, uint16_t paramId) noexcept;
bool isTempoParam (uint16_t effectId, uint16_t paramId) noexcept;

// Appends every effect id of the type, in map order.
void collectEffectIdsOfType (int blockType, juce::Array<uint16_t>& ids);

// 1024 <= id <= 1087.
bool isShuntId (uint16_t effectId) noexcept;

// Model 16 only (false for any other model): whether a block can be bypassed
// (every id but 0, Control, the mixers, RTAs, feedback sends, the MIDI block
// and the shunts), and whether it has channels.
bool isBypassableEffect (uint16_t effectId, uint8_t model) noexcept;
bool effectHasChannels (uint16_t effectId, uint8_t model) noexcept;

// The display name of every effect instance id, sorted naturally ignoring
// case, appended to the list.
void buildSortedEffectNameList (juce::StringArray& list);
