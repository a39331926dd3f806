#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <utility>
#include <vector>

#include "platform/EmbeddedArchives.h"
#include "skin/SkinManager.h"

// Small helpers for the skin tests: archives built in memory, the editor's
// own skin.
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

// The editor's own skin as the application loads it: "__components.xml" of
// the embedded archive with engine version 2.0, then every resource of the
// archive, which the caller may keep.
inline ::testing::AssertionResult loadShippedSkin (SkinManager& skin, std::unique_ptr<juce::ZipFile>* keepArchive = nullptr)
{
    auto archive = EmbeddedArchives::openAppArchive();
    if (archive == nullptr)
        return ::testing::AssertionFailure() << "no embedded archive";
    juce::MemoryBlock text;
    if (! EmbeddedArchives::readEntry (*archive, "__components.xml", text))
        return ::testing::AssertionFailure() << "no __components.xml";
    const auto loaded = skin.loadFromXmlText (text.getData(), static_cast<int> (text.getSize()), 2.0);
    if (! loaded.wasOk())
        return ::testing::AssertionFailure() << loaded.getErrorMessage();
    const auto resources = skin.loadSkinResources (*archive);
    if (! resources.wasOk())
        return ::testing::AssertionFailure() << resources.getErrorMessage();
    if (keepArchive != nullptr)
        *keepArchive = std::move (archive);
    return ::testing::AssertionSuccess();
}
}
