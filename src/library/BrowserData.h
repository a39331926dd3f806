#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// One item of the browser pane: a preset, cabinet IR or NAM model found on
// disk by the folder scan. The scan makes it; the chooser dialog owns it
// until it hands it to the browser list, which then owns it.
struct BROWSER_DATA
{
    // Item kinds.
    enum Kind : int32_t
    {
        preset = 1,        // a preset of a preset, preset-bank or preset-bundle .syx file
        userCab = 2,       // a cab of a cab or cab-bank .syx file, or of a preset bundle (0x7A)
        plenaraCab = 3,    // as userCab, from a full-resolution dump (0x5A)
        userIrFile = 4,    // an .ir file of a standard IR
        plenaraIrFile = 5, // an .ir file of a full-resolution IR
        monoWav = 6,       // a one-channel WAV file
        leftWav = 7,       // the left channel of a stereo WAV file
        rightWav = 8,      // the right channel of a stereo WAV file
        namFile = 9,       // a ".nam" model file; data is its converted model record
        namSysEx = 10      // a NAM model dump, alone or out of a NAM bank file
    };

    juce::String path;            // the file the item came from
    juce::String name;            // the name read from the file
    juce::MemoryBlock data;       // the item's bytes; empty for WAV items
    int32_t kind = 0;
    int32_t fromBank = 0;         // 1 for one model out of a NAM bank file
    int32_t id = 0;               // given by the scan, counting per worker
    uint8_t favorite = 0;
    uint8_t highlighted = 0;      // the list selects the row after its next filter pass
    juce::String namGearType;     // read lazily by the browser list
    uint8_t namGearTypeRead = 0;
    uint8_t namGearTypeValid = 0;
    int32_t number = 0;           // row number of the list's filter pass
    uint8_t visible = 1;          // the row passes the list's filter

    JUCE_LEAK_DETECTOR (BROWSER_DATA)
};

// The unit the browser's items are meant for, as the unit memory manager
// describes it. The scan reads only the model id; the details before it are
// carried through unchanged.
struct TargetUnitInfo
{
    juce::String unitName;        // the unit's name as the manager shows it
    int32_t firmwareMajor = 0;
    int32_t firmwareMinor = 0;
    uint32_t modelId = 0;         // the unit's model byte (16 for the Tarqon III)
};
