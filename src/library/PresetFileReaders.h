#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

class PresetBundle;

// What the command target asks of the preset library when a SysEx file holds
// several presets: read one preset dump as a preset of a model and give its
// name, so that the user can choose one preset of the bank. The preset
// library implements it; without one, presets cannot be chosen from a bank.
class PresetDumpReader
{
public:
    virtual ~PresetDumpReader() = default;

    // Reads a preset dump (a run of SysEx messages) made for the model,
    // replacing whatever was read before; false when it cannot be read as a
    // preset of that model.
    virtual bool loadSysEx (const juce::MemoryBlock& dump, uint8_t model) = 0;

    // The name of the preset read last, trimmed ("EMPTY" when blank).
    virtual juce::String getPresetName() const = 0;
};

// What the command target asks of the preset library when the user opens a
// preset bundle: read the bundle's map into a description, then hand the
// description to the bundle import panel, which lists its items. The preset
// library implements it; without one, bundles cannot be opened.
class PresetBundleReader
{
public:
    virtual ~PresetBundleReader() = default;

    // Reads and checks the bundle's map into the description; false with a
    // text that names the problem.
    virtual bool readBundleMap (PresetBundle& bundle, const juce::File& bundleFile, juce::String& error) = 0;

    // Lists the bundle's items for the user to import. The panel copies what
    // it needs: the caller keeps the description.
    virtual void refreshItemList (const PresetBundle& bundle) = 0;
};
