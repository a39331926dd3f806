#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// What the cabinet name label needs of the IR import: a converter that turns
// the files of its file list, one at a time, into converted items, and builds
// the unit's IR data from an item. The label owns one converter and asks it
// for one file per import.
//
// A label without a converter offers no import (its menu item is disabled
// and it refuses dragged files); the export works without one.

// One converted file.
struct IrConvertedItem
{
    enum FileKind
    {
        unknownFile = 0,
        sysExFile = 1,   // ".syx"
        irFile = 2,      // ".ir"
        wavFile = 3
    };

    // The SysEx file already holds an IR in the unit's own format.
    static constexpr int errorAlreadyDeviceFormat = 4;

    juce::String path;
    juce::String name;            // the IR's name, empty when it has none
    int fileKind = unknownFile;
    bool success = false;
    int errorCode = 0;
    int numSamples = 0;
    // Which block of samples the IR data are built from (1: the first).
    int sampleBlock = 0;
};

class IrConverter
{
public:
    // Output kinds of buildDeviceIr: 3 gives a full-resolution IR of 65536
    // samples, every other kind one of 8192.
    static constexpr int outputFullResolution = 3;

    virtual ~IrConverter() = default;

    // Replaces the file list; the next convertFile starts at its first file.
    virtual void setFileList (const juce::StringArray& paths) = 0;

    // Converts the next file of the list (chosen by its extension) into a new
    // item owned by the converter and hands it out, true whatever the outcome
    // (recorded in the item); false when the list is exhausted.
    virtual bool convertFile (IrConvertedItem*& newItem) = 0;

    // The unit's IR data of an item, processed by the mode (1 none, 2 trim,
    // 3 minimum phase), named from the item ("EMPTY" for an empty name).
    virtual bool buildDeviceIr (const IrConvertedItem& item, int processingMode, int outputKind,
                                juce::MemoryBlock& out) = 0;

    // Deletes every converted item.
    virtual void clearItems() = 0;
};
