#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// What the device engine asks of a preset translator when a preset dump made
// for one model is to go to a unit of another: read the dump, convert the
// preset, write it out again as a dump. The application's preset translator
// implements it; the engine refuses such dumps while it has none.
class PresetConverter
{
public:
    virtual ~PresetConverter() = default;

    // Reads a preset dump (a run of SysEx messages) made for the model; false
    // when it cannot be read as a preset of that model.
    virtual bool loadSysEx (const juce::MemoryBlock& dump, uint8_t model) = 0;

    // Converts the loaded preset for the target model; false when it cannot.
    virtual bool convertTo (uint8_t targetModel) = 0;

    // Appends the converted preset, as a dump framed for the target model, to
    // out; false when there is nothing to write.
    virtual bool buildSysEx (juce::MemoryBlock& out) = 0;
};
