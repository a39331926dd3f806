#pragma once

#include "platform/BoundedFileRead.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// One file of a preset bundle: where the item belongs on the unit, its name,
// its entry name in the archive and its SysEx data.
struct BundleFileEntry
{
    BundleFileEntry() = default;
    BundleFileEntry (const BundleFileEntry&) = default;
    // Copies the bytes with replaceAll: the block's own assignment copies
    // from a null pointer when the source is empty.
    BundleFileEntry& operator= (const BundleFileEntry& other)
    {
        location = other.location;
        name = other.name;
        file = other.file;
        data.replaceAll (other.data.getData(), other.data.getSize());
        return *this;
    }

    uint32_t location = 0;
    juce::String name;
    juce::String file;
    juce::MemoryBlock data;
};

// One cabinet slot used by the bundled preset.
struct BundleItem
{
    uint32_t cabId = 0;      // effect id of the Cab or IR Player block
    int32_t channel = 0;     // 0..3: channel A to D
    int32_t slotIndex = 0;   // IR slot inside the block
    int32_t bank = 0;
    int32_t number = 0;
    uint32_t slotValue = 0;
    juce::MemoryBlock data;  // the IR as a cabinet dump; empty for factory cabinets
    uint8_t duplicate = 0;
    juce::String name;
    juce::String file;
    uint8_t importItem = 0;
};

// One NAM Player channel of the bundled preset.
struct BundleNamItem
{
    uint32_t namId = 0;      // effect id of the NAM Player block
    int32_t channel = 0;
    int32_t slot = 0;
    juce::MemoryBlock data;  // the model as a SysEx dump
    uint8_t duplicate = 0;
    juce::String name;
    juce::String file;
    uint8_t importItem = 0;
};

// A preset together with the user cabinets and NAM models its blocks use.
class PresetBundle
{
public:
    PresetBundle() = default;
    // Deep copies: every cabinet and NAM entry with its data.
    PresetBundle (const PresetBundle& other);
    // Clears this bundle, then copies the source deeply.
    PresetBundle& operator= (const PresetBundle& other);

    // Deletes every cabinet and NAM entry and resets every field as a new
    // bundle has it.
    void clear();

    // The cabinet item of a block's channel and slot, or null.
    BundleItem* findCabItem (uint32_t cabId, int32_t channel, int32_t slotIndex) const;
    // Deletes it; false when there is none.
    bool removeCabItem (uint32_t cabId, int32_t channel, int32_t slotIndex);
    // The NAM item of a block's channel, or null.
    BundleNamItem* findNamItem (uint32_t namId, int32_t channel) const;
    bool removeNamItem (uint32_t namId, int32_t channel);

    // Marks every item with data whose file an earlier item with data of the
    // same kind already carries as a duplicate, and clears the mark on the
    // other items with data; items without data keep theirs.
    void markDuplicateFiles();

    // An archive entry name for an item: folder (empty, "cabs/" or "nam/")
    // + the name made a legal file name + ".syx". While that is one of the
    // names taken, "-" and a random 32-bit hexadecimal number are appended
    // to the name before it is made legal again.
    static juce::String makeEntryName (const juce::String& folder, const juce::String& name,
                                       const juce::StringArray& taken);

    // The bundle map: sets version (1 without NAM items, 2 with some) and
    // writes the map's XML into out.
    bool writeBundleMap (juce::MemoryBlock& out);
    // Fills the bundle's fields and appends its items from a map's root.
    // False with the error text for a version other than 1 or 2.
    bool readBundleMap (const juce::XmlElement& root, juce::String& error);

    // Writes the archive (the map, the preset, and the cabinet and NAM files
    // of items with data that are not duplicates) to the file, through a
    // temporary sibling; false with the file writer's error text. The caller
    // runs markDuplicateFiles first.
    bool writeBundleFile (const juce::File& destination, juce::String& error);
    // Clears the bundle and fills it from the archive, looking entries up by
    // their exact names in memory; each entry is inflated once, however many
    // items name it. False with the error text of the first failure (the
    // bundle is then partly filled: discard it), also for a bundle past
    // maxBundleItems or maxBundleBytes.
    bool readBundleFile (const juce::File& source, juce::String& error);

    // The largest map or entry that readBundleFile inflates.
    static constexpr int64_t maxEntryBytes = 8 * 1024 * 1024;
    // The most bytes the preset and the items of one bundle hold together
    // once read (an entry that several items name counts once per item),
    // and the most cabinet and NAM items one map may list.
    static constexpr int64_t maxBundleBytes = 64 * 1024 * 1024;
    static constexpr int maxBundleItems = 256;
    // No bundle file comes near this size (its entries, packed, hold at most
    // maxBundleBytes): a larger one is refused before it is opened.
    static constexpr FileLimit fileLimit { 128 * 1024 * 1024, "any preset bundle" };
    // Bytes of the empty cabinet that a missing "<EMPTY>" item reads as.
    static constexpr size_t emptyCabBytes = 8192;

    int16_t version = 2;
    uint16_t deviceId = 0;      // model byte of the unit the bundle was made from
    uint32_t deviceMajor = 0;
    uint32_t deviceMinor = 0;
    BundleFileEntry preset;
    uint8_t importPreset = 0;
    juce::OwnedArray<BundleItem> cabItems;
    juce::OwnedArray<BundleNamItem> namItems;
};
