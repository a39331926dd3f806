#pragma once

#include <juce_core/juce_core.h>
#include <memory>

// The two archives linked into the program: the editor's resources (skin,
// layouts, images, typefaces, texts) and the firmware updater's own.
namespace EmbeddedArchives
{
// Raw bytes of the archives.
const void* getAppArchiveData() noexcept;
size_t getAppArchiveSize() noexcept;
const void* getUpdaterArchiveData() noexcept;
size_t getUpdaterArchiveSize() noexcept;

// Opens an archive for reading; nullptr when it cannot be read as a ZIP.
// Every stream of an opened archive has its own view of the bytes, so
// entries of one archive may be read on several threads at once.
std::unique_ptr<juce::ZipFile> openAppArchive();
std::unique_ptr<juce::ZipFile> openUpdaterArchive();

// Reads one entry of an archive as text or bytes; false when absent.
bool readEntry (juce::ZipFile& archive, const juce::String& name, juce::MemoryBlock& out);
bool readEntryAsText (juce::ZipFile& archive, const juce::String& name, juce::String& out);
}
