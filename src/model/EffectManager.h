#pragma once

#include <juce_core/juce_core.h>

#include "model/ModifierRecord.h"
#include "model/ParamDefinition.h"
#include "model/ParamValue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class ParamLabelSource;

// The effect and parameter definitions of the connected unit, and what the
// editor knows of the current preset's values:
//
// - the parameter definitions of every block type (range, scale, flags, value
//   texts), read from the unit by the device manager's definition job and
//   kept in a cache file per model and firmware version;
// - the last known value of every parameter of every effect instance, per
//   channel 0..3;
// - the 32 modifier slots and the names of the modifier sources;
// - texts made from these: value texts, parameter labels, modifier lines.
//
// EffectManager is the generic part; K3EffectManager, the one the program
// makes, supplies the device's reply format and lookups.
//
// Threads: the definition job fills definitions on its worker thread while
// pages read them on the message thread, and values may be stored from either.
// The lists of definitions and of values each sit behind their own lock; a
// definition's contents behind the definition's locks (ParamDefinition). A
// found definition is handed out as a reference-counted pointer, so it stays
// valid while its holder uses it, even when the definitions are cleared or
// replaced meanwhile. Loading and saving the cache run on the message thread.
class EffectManager
{
public:
    static constexpr int firmwareTextSize = 32;
    using FirmwareText = std::array<uint8_t, firmwareTextSize>;

    static constexpr int numChannels = 4;
    static constexpr uint16_t firstModifierId = 3;
    static constexpr int modifierCount = 32;

    // The cache file format written; 1 to 4 are read.
    static constexpr uint16_t cacheFormatVersion = 4;

    // Pseudo parameters of the Cab block type that hold the cabinet name
    // lists: each name as a value string, its number in the number list.
    static constexpr uint16_t firstCabListParamId = 0xFFF0;

    // A definition as decoded from a reply of the unit.
    struct ParsedDefinition
    {
        uint16_t effectId = 0;
        uint16_t paramId = 0;
        int32_t typeWord = 0;
        float minimum = 0.0f;
        float maximum = 0.0f;
        float displayScale = 0.0f;
        int32_t fifthValue = 0;
    };

    EffectManager();
    virtual ~EffectManager();

    //==============================================================================
    // Virtual operations, in slot order (the destructor is the first).

    // [1] Decodes one definition reply of the unit into the definition of the
    // effect's block type and that parameter, creating it when missing.
    virtual bool parseParamDefinitionReply (uint16_t effectId, uint16_t paramId, const uint8_t* payload,
                                            int payloadSize) = 0;

    // [2] The definition of the parameter in the effect's block type, or null
    // (for effect id 0, the shunts and unknown block types). Creates nothing.
    virtual ParamDefinition::Ptr findParamDefinition (uint16_t effectId, uint16_t paramId) const;

    // [3] One line describing a modifier slot: its number "01".."32", " : ",
    // then "Not Used" or the source name, " : ", the assigned effect instance
    // and " (" its parameter label ")". False for an id outside 3..34.
    virtual bool getModifierText (uint16_t modifierId, const ParamLabelSource* labels, juce::String& out) const;

    // [4] A yes-or-no query that each device layer answers for itself; this
    // device's answer is no.
    virtual bool query() const = 0;

    // [5] Writes the modifier records as comma-separated lines. The file is
    // replaced through a temporary sibling; true when it was written.
    virtual bool exportModifierTableCsv (const juce::File& file) const;

    //==============================================================================
    // Definitions.

    // The definition of a block type's parameter, without folding; null for
    // block types 0 and 6.
    ParamDefinition::Ptr findDefinitionOfType (int blockType, uint16_t paramId) const;

    // Stores decoded values (steps after decoding a reply): the effect's block
    // type must not be 0; creates the type record and the definition when
    // missing, copies the values and flags and marks it changed.
    bool setDefinitionValues (const ParsedDefinition& parsed, uint16_t flags);

    // Appends a value string to the definition (creating records when
    // missing); false when the effect has no block type.
    bool addParamValueString (uint16_t effectId, uint16_t paramId, const juce::String& text);

    // Appends a number to the definition of the Cab block type, whatever
    // effect id is given.
    bool addCabParamValueNumber (uint16_t effectId, uint16_t paramId, int32_t number);

    // The value string of the index, through the effect's block type.
    bool getValueStringOf (uint16_t effectId, uint16_t paramId, int index, juce::String& out) const;

    bool hasDefinitions() const;
    bool hasChangedDefinitions() const;
    void clearChangedFlags();
    void clearBlockTypeDefinitions();

    // The block types that have definitions, in order, and a snapshot of the
    // definitions of one of them.
    juce::Array<int32_t> getBlockTypes() const;
    juce::Array<ParamDefinition::Ptr> getDefinitionsOfType (int32_t blockType) const;
    int getTotalDefinitionCount() const;

    //==============================================================================
    // The firmware the held definitions belong to. Storing a different version
    // or text clears the definitions; a null text zeroes it and clears them.
    void setFirmwareVersion (int32_t major, int32_t minor);
    int32_t getFirmwareMajor() const;
    int32_t getFirmwareMinor() const;
    void setFirmwareText (const uint8_t* text);
    FirmwareText getFirmwareText() const;

    //==============================================================================
    // Values of the current preset.

    // Copies the stored value of that channel (0..3). When its display text is
    // empty, the value string of its value index is taken from the definition
    // of the effect's block type. False (out untouched) when nothing is stored.
    bool getParamValue (uint16_t effectId, uint16_t paramId, int channel, ParamValue& out) const;

    // Stores the value in that channel's list of its effect instance (created
    // on first use), replacing the value of the same parameter. False for
    // effect id 0, the shunts and a channel outside 0..3; those store nothing.
    bool storeParamValue (int channel, const ParamValue& value);

    bool hasInstanceValues (uint16_t effectId) const;

    // The display text of the stored value (channel 0) of the effect's
    // variant parameter (parameter 1 for the Delay type); empty when none.
    void getVariantText (uint16_t effectId, juce::String& out) const;

    // The label of a parameter from the layout documents, line feeds turned
    // into blanks. Parameters 38..69 of the Control block are "Sequencer n"
    // (n = 1..32), with a false result.
    bool getParamLabel (uint16_t effectId, uint16_t paramId, bool preferLongName, const ParamLabelSource* labels,
                        juce::String& out) const;

    //==============================================================================
    // Modifier slots (message thread).
    ModifierRecord* findModifierRecord (uint16_t modifierId);
    const ModifierRecord* findModifierRecord (uint16_t modifierId) const;
    // Makes sure there are exactly 32 records with ids 3..34, resetting all of
    // them when the count differs.
    void rebuildModifierRecords();
    void addModifierSourceName (int32_t id, const juce::String& name);
    bool findModifierSourceName (int32_t id, juce::String& out) const;

    //==============================================================================
    // Definition cache files.

    // "effectDefinitions_10_32p2.cache": the model in two hex digits, the
    // version when major or minor is not 0.
    static juce::String getDefinitionCacheFileName (uint8_t model, int32_t major, int32_t minor);

    // Writes every definition to the cache file of the model (named with the
    // held version when major or minor is not 0) in the folder, creating the
    // folder first; the old file is replaced only by a complete new one. A
    // folder that cannot be made is reported to the user.
    bool saveDefinitionCache (const juce::File& folder, uint8_t model, int32_t major, int32_t minor);

    // Reads the cache file of that model and version. A missing file changes
    // nothing. A file with an unknown format keeps only its version. A file
    // that fails after its header leaves no definitions; one that loads
    // replaces them all at once.
    bool loadDefinitionCache (const juce::File& folder, uint8_t model, int32_t major, int32_t minor);

    // The file's contents, as the two operations above write and read them.
    void writeDefinitionCache (juce::OutputStream& out) const;
    bool readDefinitionCache (const void* data, size_t size);

protected:
    using DefinitionList = juce::OwnedArray<BlockTypeDefinitions>;

    // Under the definitions lock: the type's record, created when missing.
    BlockTypeDefinitions* findOrCreateTypeLocked (int32_t blockType);
    BlockTypeDefinitions* findTypeLocked (int32_t blockType) const;

    mutable juce::CriticalSection definitionsLock;

private:
    struct ChannelValues;
    struct EffectInstanceValues;

    // Under the definitions lock.
    int32_t firmwareMajor = 0;
    int32_t firmwareMinor = 0;
    FirmwareText firmwareText {};
    DefinitionList blockTypes;
    std::unordered_map<int32_t, BlockTypeDefinitions*> blockTypeIndex;

    // Takes the definitions out of the manager (under the lock); the caller
    // lets them go outside it.
    void swapDefinitions (DefinitionList& replacement,
                          std::unordered_map<int32_t, BlockTypeDefinitions*>& replacementIndex);

    mutable juce::CriticalSection valuesLock;
    std::vector<std::unique_ptr<EffectInstanceValues>> instances;
    std::unordered_map<uint16_t, EffectInstanceValues*> instanceIndex;

    juce::OwnedArray<ModifierRecord> modifierRecords;
    mutable juce::CriticalSection sourceNamesLock;
    juce::Array<ModifierSourceName> modifierSourceNames;

    JUCE_DECLARE_NON_COPYABLE (EffectManager)
};
