#pragma once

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

    // Deletes every cabinet and NAM entry.
    void clear();

    int16_t version = 2;
    uint16_t deviceId = 0;      // model byte of the unit the bundle was made from
    uint32_t deviceMajor = 0;
    uint32_t deviceMinor = 0;
    BundleFileEntry preset;
    uint8_t importPreset = 0;
    juce::OwnedArray<BundleItem> cabItems;
    juce::OwnedArray<BundleNamItem> namItems;
};
