#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <unordered_map>

// One parameter of one block type as the unit describes it: kind, range,
// display scale, flags and, for list parameters, the texts of its values (and,
// for the cabinet lists, a number per text).
//
// Definitions are filled on the device manager's job thread while pages read
// them on the message thread, so every part of a definition is guarded: the
// numeric fields and the value strings by one lock, the numbers by another,
// and the changed mark is atomic. A definition is reference-counted: a reader
// that holds a Ptr may keep using it after the effect manager has dropped it
// (a reload or a new reading of the definitions).
class ParamDefinition : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<ParamDefinition>;

    // Type word bits 4..7: the display kind the controls use.
    static int displayKindOf (int32_t typeWord) noexcept { return (typeWord >> 4) & 0x0F; }

    static constexpr uint16_t modifiableFlag = 0x0001;
    static constexpr uint16_t markedFlag = 0x8000;

    // The numeric fields, copied as one record.
    struct Fields
    {
        int32_t typeWord = 0;
        float minimum = 0.0f;
        float maximum = 0.0f;
        float displayScale = 0.0f;
        int32_t fifthValue = 0;  // stored and cached, not interpreted
        uint16_t flags = 0;      // bit 0: accepts a modifier; bit 15: marked by the unit
    };

    explicit ParamDefinition (uint16_t paramId) noexcept : paramId (paramId) {}

    uint16_t getParamId() const noexcept { return paramId; }

    Fields getFields() const;
    // Stores all fields and marks the definition changed.
    void setFields (const Fields& fields);
    // Stores all fields but the flags, then the flags; marks it changed.
    void setValues (int32_t typeWord, float minimum, float maximum, float displayScale, int32_t fifthValue,
                    uint16_t flags);

    int32_t getTypeWord() const { return getFields().typeWord; }
    int getDisplayKind() const { return displayKindOf (getTypeWord()); }
    float getMinimum() const { return getFields().minimum; }
    float getMaximum() const { return getFields().maximum; }
    float getDisplayScale() const { return getFields().displayScale; }
    uint16_t getFlags() const { return getFields().flags; }
    bool isModifiable() const { return (getFlags() & modifiableFlag) != 0; }

    //==============================================================================
    // Value strings, by value index. Out-of-range indexes give false and leave
    // out untouched. Every change marks the definition changed.
    bool getValueString (int index, juce::String& out) const;
    bool setValueString (int index, const juce::String& text);
    void appendValueString (const juce::String& text);
    void clearValueStrings();
    int getValueStringCount() const;
    juce::StringArray getValueStrings() const;

    // Numbers that belong to the value strings (the cabinet lists).
    bool getValueNumber (int index, int32_t& out) const;
    bool setValueNumber (int index, int32_t number);
    void appendNumber (int32_t number);
    void clearNumbers();
    int getNumberCount() const;
    juce::Array<int32_t> getNumbers() const;

    //==============================================================================
    // Set by every change; cleared when the definition is read from the cache
    // and by the effect manager's clearChangedFlags().
    bool isChanged() const noexcept { return changed.load (std::memory_order_relaxed); }
    void setChanged (bool on) noexcept { changed.store (on, std::memory_order_relaxed); }

private:
    const uint16_t paramId;

    mutable juce::CriticalSection stringLock; // fields and value strings
    Fields fields;
    juce::StringArray valueStrings;

    mutable juce::CriticalSection numberLock;
    juce::Array<int32_t> numbers;

    std::atomic<bool> changed { false };

    JUCE_DECLARE_NON_COPYABLE (ParamDefinition)
};

//==============================================================================
// The definitions of one block type, in the order they were added. Lookups by
// parameter id go through an index (the first definition of an id wins), so
// that block types with thousands of parameters fill and search quickly.
//
// Not locked by itself: the effect manager guards its lists.
class BlockTypeDefinitions
{
public:
    explicit BlockTypeDefinitions (int32_t blockType) noexcept : blockType (blockType) {}

    int32_t getBlockType() const noexcept { return blockType; }

    int size() const noexcept { return definitions.size(); }
    ParamDefinition* getDefinition (int index) const noexcept { return definitions[index].get(); }

    ParamDefinition* find (uint16_t paramId) const;
    // Appends the definition (the index keeps the first one of an id).
    void add (ParamDefinition::Ptr definition);
    // The definition of the id, appended as a new changed one when missing.
    ParamDefinition* findOrCreate (uint16_t paramId);

    bool hasChangedDefinitions() const;
    void clearChangedFlags();

private:
    const int32_t blockType;
    juce::ReferenceCountedArray<ParamDefinition> definitions;
    std::unordered_map<uint16_t, ParamDefinition*> byParamId;

    JUCE_DECLARE_NON_COPYABLE (BlockTypeDefinitions)
};
