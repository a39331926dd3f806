// Feeds the preset bundle reader. An input whose first byte is even is a
// whole archive; an odd one is the bundle map (the rest of the input) inside
// a valid archive that holds a preset, two cabinets and a NAM model. A
// bundle that reads is written again (which must succeed) and read back.
#include "library/PresetBundle.h"

#include <unistd.h>

namespace
{
juce::File tempFile (const char* role)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory)
        .getChildFile ("tarqon-fuzz-bundle-" + juce::String ((int) ::getpid()) + "-" + role + ".qvlBundle");
}

void writeArchive (const juce::File& file, const juce::MemoryBlock& map)
{
    const juce::MemoryBlock preset ("preset", 6), cab ("cabinet", 7), nam ("model", 5);
    juce::ZipFile::Builder builder;
    const auto add = [&builder] (const juce::MemoryBlock& data, const char* name) {
        builder.addEntry (new juce::MemoryInputStream (data, true), 0, name, juce::Time (2020, 0, 1, 0, 0));
    };
    add (map, ".bundle");
    add (preset, "p.syx");
    add (cab, "cabs/A.syx");
    add (cab, "cabs/B.syx");
    add (nam, "nam/M.syx");
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    file.replaceWithData (out.getData(), out.getDataSize());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const auto input = tempFile ("in");
    if ((data[0] & 1) == 0)
        input.replaceWithData (data + 1, size - 1);
    else
        writeArchive (input, juce::MemoryBlock (data + 1, size - 1));

    PresetBundle bundle;
    juce::String error;
    const bool ok = bundle.readBundleFile (input, error);
    if (ok != error.isEmpty())
        __builtin_trap();
    if (! ok)
        return 0;

    bundle.markDuplicateFiles();
    const auto output = tempFile ("out");
    if (! bundle.writeBundleFile (output, error))
        __builtin_trap();

    // Entry names the archive format itself rewrites (separators) may not
    // be found again: reading back must only be safe.
    PresetBundle back;
    if (back.readBundleFile (output, error) && back.cabItems.size() != bundle.cabItems.size())
        __builtin_trap();
    return 0;
}
