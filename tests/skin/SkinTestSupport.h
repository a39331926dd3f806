#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <utility>
#include <vector>

// Small helpers for the skin tests: archives built in memory.
namespace skintest
{
using Entry = std::pair<juce::String, juce::MemoryBlock>;

inline juce::MemoryBlock textBytes (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

inline juce::MemoryBlock pngBytes (juce::Colour colour, int width = 4, int height = 4)
{
    juce::Image image (juce::Image::ARGB, width, height, false);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock zipBytes (const std::vector<Entry>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& [name, data] : entries)
        // A date after 1980: the ZIP format cannot hold earlier ones.
        builder.addEntry (new juce::MemoryInputStream (data, true), 6, name, juce::Time (2024, 0, 1, 12, 0));

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

// An archive that owns its bytes.
struct MemoryArchive
{
    explicit MemoryArchive (const std::vector<Entry>& entries)
        : bytes (zipBytes (entries)),
          zip (std::make_unique<juce::ZipFile> (new juce::MemoryInputStream (bytes, false), true))
    {
    }

    juce::MemoryBlock bytes;
    std::unique_ptr<juce::ZipFile> zip;
};

inline juce::String skinText (const juce::String& rootAttributes, const juce::String& body = {})
{
    return "<?xml version=\"1.0\"?>\n<SKIN " + rootAttributes + ">" + body + "</SKIN>";
}
}
