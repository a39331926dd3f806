#include "platform/EmbeddedArchives.h"

#include <TarqonArchives.h>

namespace
{
// The linked bytes as a source of streams: each stream an archive opens
// reads them through a stream of its own, so one archive can be read on
// several threads at once.
class LinkedBytes final : public juce::InputSource
{
public:
    LinkedBytes (const void* dataToUse, size_t sizeToUse) : data (dataToUse), size (sizeToUse) {}

    juce::InputStream* createInputStream() override { return new juce::MemoryInputStream (data, size, false); }
    juce::InputStream* createInputStreamFor (const juce::String&) override { return nullptr; }
    juce::int64 hashCode() const override { return static_cast<juce::int64> (reinterpret_cast<juce::pointer_sized_int> (data)); }

private:
    const void* data;
    size_t size;
};

std::unique_ptr<juce::ZipFile> openZip (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return nullptr;
    // The archive owns the source; the linked bytes are read in place.
    auto zip = std::make_unique<juce::ZipFile> (new LinkedBytes (data, size));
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
