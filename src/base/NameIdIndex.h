#pragma once

#include <juce_core/juce_core.h>

// Colour assignments of list items by name. For each list kind (presets, user
// cabs, ...) every colour id owns a set of names. The index and its file
// "color-assignments_iii.dat" are kept by the settings store.
//
// File layout (integers little-endian, int32 signed):
//   version (16 bits), list count N (int32),
//   N blocks of { length L (int32), L bytes of a list block },
//   file checksum (1 byte).
// List block:
//   kind (int32), entry count E (int32),
//   E entries of { id (int32), name count M (int32),
//                  M names of { character count C (int32), C bytes } },
//   block checksum (1 byte).
// Each checksum is the exclusive OR of every byte before it, masked with 0x7F.

// The names given one colour id in one list.
struct NameIdEntry
{
    juce::int32 id = 0;
    juce::StringArray names;
};

// The names of one list kind.
class NameIdList
{
public:
    explicit NameIdList (juce::int32 listKind = 0) : kind (listKind) {}

    juce::int32 getKind() const noexcept { return kind; }

    // Gives the name the id: with id 0 only removes it; otherwise moves it to
    // the end of the entry of the id, creating that entry when missing.
    void assign (juce::int32 id, const juce::String& name);
    // Removes the first occurrence of the name from the first entry holding
    // it; false when no entry holds it.
    bool removeName (const juce::String& name);
    // The id of the first entry holding the name, else 0.
    juce::int32 findIdByName (const juce::String& name) const;
    // The first entry with the id, or nullptr.
    NameIdEntry* findEntry (juce::int32 id) const;
    void clear() { entries.clear(); }

    int size() const noexcept { return entries.size(); }
    // The entry at the index, or nullptr when out of range.
    NameIdEntry* getEntry (int index) const noexcept { return entries[index]; }

    // Parses one list block (checksum byte included). False when the checksum
    // fails or a count runs past the block's end; what was read before the
    // fault stays in the list.
    bool readFrom (const juce::MemoryBlock& block);
    // Appends the list block, checksum included.
    void writeTo (juce::MemoryBlock& out) const;

private:
    NameIdEntry& findOrAddEntry (juce::int32 id);

    juce::int32 kind = 0;
    juce::OwnedArray<NameIdEntry> entries;

    JUCE_DECLARE_NON_COPYABLE (NameIdList)
};

class NameIdIndex
{
public:
    NameIdIndex() = default;

    int getVersion() const noexcept { return version; }

    // Gives the name the id in the list of the kind (the list is created when
    // missing). Empty names are ignored, as is "EMPTY" in kind 11 (the name of
    // an empty user cab slot).
    void addName (juce::int32 kind, const juce::String& name, juce::int32 id);
    // The id of the name in the list of the kind, 0 when there is none.
    juce::int32 findIdByName (juce::int32 kind, const juce::String& name) const;
    // The first entry of the old id in the list of the kind takes the new id;
    // false when the list or the entry is missing.
    bool changeId (juce::int32 kind, juce::int32 oldId, juce::int32 newId);
    void clear() { lists.clear(); }

    int size() const noexcept { return lists.size(); }
    // The list at the index, or nullptr when out of range.
    NameIdList* getList (int index) const noexcept { return lists[index]; }
    // The first list of the kind, or nullptr.
    NameIdList* findList (juce::int32 kind) const;

    // Reads a whole file's bytes. The index is cleared first. False when the
    // file checksum fails (the index stays empty), or when a list block fails
    // its checksum or runs past its end: the lists read before that block
    // stay, the failing block leaves nothing behind, and reading stops.
    bool readFrom (const juce::MemoryBlock& data);
    // Appends the whole file's bytes.
    void writeTo (juce::MemoryBlock& out) const;

    // The checksum rule of the file and of each block: the exclusive OR of
    // the bytes, masked with 0x7F.
    static juce::uint8 checksum (const void* data, size_t numBytes) noexcept;

private:
    int version = 1;
    juce::OwnedArray<NameIdList> lists;

    JUCE_DECLARE_NON_COPYABLE (NameIdIndex)
};
