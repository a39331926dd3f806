#pragma once

#include "library/PresetFileReaders.h"

// Reads the names of a bank file's presets for the command target: each read
// loads the dump into a translator of its own, made for that read and gone
// after it, so that no reader of names shares the translator that converts
// dumps for the unit.
class PresetDumpNameReader final : public PresetDumpReader
{
public:
    bool loadSysEx (const juce::MemoryBlock& dump, uint8_t model) override;
    juce::String getPresetName() const override { return name; }

private:
    juce::String name;
};
