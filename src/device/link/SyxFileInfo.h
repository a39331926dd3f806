#pragma once

#include "platform/BoundedFileRead.h"

#include <juce_core/juce_core.h>
#include <cstdint>

// What a .syx file holds, as SyxFileInfo::analyse tells it.
enum SyxFileKind : int
{
    syxUnknown = 0,            // not a file of this maker, or not recognised
    syxCab = 1,                // one cabinet
    syxCabBank = 2,            // several cabinets
    syxPreset = 3,             // one preset
    syxPresetBank = 4,         // several presets
    syxSystem = 5,             // system settings
    syxPresetBundle = 6,       // one preset with its bundle
    syxPresetBundleBank = 7,   // several presets, each with its bundle
    syxFirmware = 8,           // firmware
    syxNamModel = 9,           // one NAM model
    syxNamModelBank = 10       // several NAM models
};

// The bytes of one loaded .syx file (concatenated SysEx messages) and what
// the file tools ask of them: its kind, the two-line description the file
// dialogs show, its messages, and its preset and cabinet dumps. The bytes are
// only read, never changed.
class SyxFileInfo
{
public:
    SyxFileInfo() = default;
    explicit SyxFileInfo (juce::MemoryBlock bytes) : data (std::move (bytes)) {}

    // No .syx file of the unit (a firmware image the largest) comes near
    // this size: a larger file is refused before anything of it is read.
    static constexpr juce::int64 maxFileBytes = 128 * 1024 * 1024;
    static constexpr FileLimit fileLimit { maxFileBytes, "any SysEx file of the unit" };

    // Replaces the bytes with the whole file; false (and no bytes) when the
    // file cannot be read or is larger than maxFileBytes (wasTooLarge tells).
    bool loadFile (const juce::File& file);
    // Whether the last loadFile refused the file for its size.
    bool wasTooLarge() const noexcept { return tooLarge; }
    // The text that tells a user why a file was refused for its size.
    static juce::String tooLargeText (const juce::File& file);

    juce::MemoryBlock& getData() noexcept { return data; }
    const juce::MemoryBlock& getData() const noexcept { return data; }

    // The kind code (SyxFileKind).
    int analyse() const;

    // "Device:        <model name>\nFile Type:    <kind text>".
    void describe (juce::String& out) const;

    // The description text of a kind code ("<unknown file type>" for 0, 9, 10
    // and any value outside the table).
    static juce::String getKindText (int kind);

    // Cuts the file at every occurrence of F0 00 7E 21 model function (of
    // F0 00 7E 21 model when function is 0xFF) and appends the pieces in file
    // order; bytes before the first occurrence form a piece of their own.
    void extractMessages (uint8_t function, uint8_t model, juce::OwnedArray<juce::MemoryBlock>& out) const;

    // Cuts the file into its preset and cabinet dumps, as the unit's replies
    // to a file check would be cut; the two bytes receive the values of a
    // 0x46 message of the file. On failure the list is left empty.
    bool readDumpMessages (uint8_t model, uint8_t& value1, uint8_t& value2, juce::OwnedArray<juce::MemoryBlock>& out) const;

private:
    juce::MemoryBlock data;
    bool tooLarge = false;
};
