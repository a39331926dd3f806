// Feeds arbitrary preset dumps (as read from files or bundles) to the device
// manager's preparation of a dump for the unit: the header rewrite and the
// model conversion. The first two bytes are the new location; the rest is
// the dump. A refused rewrite or conversion must leave the dump untouched,
// a rewrite must keep its size.
#include "device/engine/K3DeviceManager.h"
#include "library/PresetConverter.h"

#include <cstring>
#include <vector>

namespace
{
// A translator that cannot read anything: conversion is refused without an
// alert box.
class RefusingConverter : public PresetConverter
{
public:
    bool loadSysEx (const juce::MemoryBlock&, uint8_t) override { return false; }
    bool convertTo (uint8_t) override { return false; }
    bool buildSysEx (juce::MemoryBlock&) override { return false; }
};

class PrepManager : public K3DeviceManager
{
public:
    PrepManager()
    {
        firmwareVersion.model = 16;
        setPresetConverter (&converter);
    }

private:
    RefusingConverter converter;
};

bool same (const juce::MemoryBlock& block, const std::vector<uint8_t>& bytes)
{
    return block.getSize() == bytes.size()
           && (bytes.empty() || std::memcmp (block.getData(), bytes.data(), bytes.size()) == 0);
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static PrepManager manager;
    if (size < 2)
        return 0;

    const int bank = (int8_t) data[0];
    const int index = (int8_t) data[1];
    const std::vector<uint8_t> original (data + 2, data + size);

    juce::MemoryBlock dump (original.data(), original.size());
    if (! manager.rewritePresetDumpHeader (bank, index, dump))
    {
        if (! same (dump, original))
            __builtin_trap();
    }
    else if (dump.getSize() != original.size())
    {
        __builtin_trap();
    }

    juce::MemoryBlock converted (original.data(), original.size());
    const bool ok = manager.convertPresetForDevice (converted);
    if (! same (converted, original))
        __builtin_trap();   // the refusing translator never changes a dump
    (void) ok;
    return 0;
}
