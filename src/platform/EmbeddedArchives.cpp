#include "platform/EmbeddedArchives.h"

#include <TarqonArchives.h>

namespace
{
std::unique_ptr<juce::ZipFile> openZip (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return nullptr;
    // The stream reads the linked bytes in place; the ZipFile owns the stream.
    auto zip = std::make_unique<juce::ZipFile> (new juce::MemoryInputStream (data, size, false), true);
    if (zip->getNumEntries() == 0)
        return nullptr;
    return zip;
}
}

namespace EmbeddedArchives
{
const void* getAppArchiveData() noexcept       { return TarqonArchives::app_zip; }
size_t getAppArchiveSize() noexcept            { return static_cast<size_t> (TarqonArchives::app_zipSize); }
const void* getUpdaterArchiveData() noexcept   { return TarqonArchives::updater_zip; }
size_t getUpdaterArchiveSize() noexcept        { return static_cast<size_t> (TarqonArchives::updater_zipSize); }

std::unique_ptr<juce::ZipFile> openAppArchive()     { return openZip (getAppArchiveData(), getAppArchiveSize()); }
std::unique_ptr<juce::ZipFile> openUpdaterArchive() { return openZip (getUpdaterArchiveData(), getUpdaterArchiveSize()); }

bool readEntry (juce::ZipFile& archive, const juce::String& name, juce::MemoryBlock& out)
{
    const auto* entry = archive.getEntry (name, true);
    if (entry == nullptr)
        return false;
    std::unique_ptr<juce::InputStream> stream (archive.createStreamForEntry (*entry));
    if (stream == nullptr)
        return false;
    out.reset();
    stream->readIntoMemoryBlock (out);
    return true;
}

bool readEntryAsText (juce::ZipFile& archive, const juce::String& name, juce::String& out)
{
    juce::MemoryBlock bytes;
    if (! readEntry (archive, name, bytes))
        return false;
    out = juce::String::createStringFromData (bytes.getData(), static_cast<int> (bytes.getSize()));
    return true;
}
}
