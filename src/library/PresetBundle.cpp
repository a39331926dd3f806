#include "library/PresetBundle.h"

#include "base/SharedUtilities.h"
#include "base/XmlText.h"

#include <charconv>
#include <limits>
#include <map>
#include <memory>

namespace presetbundlefile
{
const char* const mapEntryName = ".bundle";
const char* const emptyCabName = "<EMPTY>";
constexpr int zipCompressionLevel = 9;

// A decimal number of the map. Absent or not a number: the fallback; a
// number outside the field's range: outOfRange, which no check accepts.
template <typename T>
T readNumber (const juce::XmlElement& element, const char* name, T outOfRange)
{
    const auto text = element.getStringAttribute (name).trim().toStdString();
    if (text.empty())
        return T {};

    long long value = 0;
    const auto* first = text.data();
    const auto* last = text.data() + text.size();
    const auto parsed = std::from_chars (first, last, value);
    if (parsed.ec == std::errc::result_out_of_range)
        return outOfRange;
    if (parsed.ec != std::errc() || parsed.ptr == first)
        return T {};
    if (value < (long long) std::numeric_limits<T>::min() || value > (long long) std::numeric_limits<T>::max())
        return outOfRange;
    return (T) value;
}

uint32_t readUnsigned (const juce::XmlElement& e, const char* name)
{
    return readNumber<uint32_t> (e, name, std::numeric_limits<uint32_t>::max());
}

int32_t readSigned (const juce::XmlElement& e, const char* name)
{
    return readNumber<int32_t> (e, name, -1);
}

// What reading one entry came to.
enum class EntryRead
{
    ok,
    missing,
    unreadable,
    empty
};

// The entry of that exact name, read whole into out; an entry larger than
// maxEntryBytes is refused before anything of it is inflated.
EntryRead readEntry (juce::ZipFile& zip, const juce::String& name, juce::MemoryBlock& out)
{
    out.reset();
    const int index = zip.getIndexOfFileName (name, false);
    if (index < 0)
        return EntryRead::missing;

    const auto* entry = zip.getEntry (index);
    if (entry == nullptr || entry->uncompressedSize < 0 || entry->uncompressedSize > PresetBundle::maxEntryBytes)
        return EntryRead::unreadable;
    if (entry->uncompressedSize == 0)
        return EntryRead::empty;

    std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (index));
    if (stream == nullptr)
        return EntryRead::unreadable;

    const auto size = (size_t) entry->uncompressedSize;
    out.setSize (size);
    if (stream->read (out.getData(), (int) size) != (int) size)
    {
        out.reset();
        return EntryRead::unreadable;
    }
    return EntryRead::ok;
}

// The cabinet that an item of an empty slot reads as: 8192 bytes of 0xFF
// with "<EMPTY>" and blanks in bytes 0 to 30.
juce::MemoryBlock makeEmptyCab()
{
    juce::MemoryBlock block (PresetBundle::emptyCabBytes);
    block.fillWith (0xFF);
    auto* bytes = static_cast<char*> (block.getData());
    const juce::String name (emptyCabName);
    for (int i = 0; i < 31; ++i)
        bytes[i] = i < name.length() ? (char) name[i] : ' ';
    return block;
}

void addEntry (juce::ZipFile::Builder& builder, const juce::MemoryBlock& data, const juce::String& name,
               juce::Time stamp)
{
    builder.addEntry (new juce::MemoryInputStream (data, true), zipCompressionLevel, name, stamp);
}
} // namespace presetbundlefile

//==============================================================================
PresetBundle::PresetBundle (const PresetBundle& other)
{
    *this = other;
}

PresetBundle& PresetBundle::operator= (const PresetBundle& other)
{
    if (this == &other)
        return *this;

    clear();
    version = other.version;
    deviceId = other.deviceId;
    deviceMajor = other.deviceMajor;
    deviceMinor = other.deviceMinor;
    preset = other.preset;
    importPreset = other.importPreset;

    for (const auto* item : other.cabItems)
        if (item != nullptr)
            cabItems.add (new BundleItem (*item));
    for (const auto* item : other.namItems)
        if (item != nullptr)
            namItems.add (new BundleNamItem (*item));
    return *this;
}

void PresetBundle::clear()
{
    cabItems.clear();
    namItems.clear();
    version = 2;
    deviceId = 0;
    deviceMajor = 0;
    deviceMinor = 0;
    preset = BundleFileEntry();
    importPreset = 0;
}

//==============================================================================
BundleItem* PresetBundle::findCabItem (uint32_t cabId, int32_t channel, int32_t slotIndex) const
{
    for (auto* item : cabItems)
        if (item != nullptr && item->cabId == cabId && item->channel == channel && item->slotIndex == slotIndex)
            return item;
    return nullptr;
}

bool PresetBundle::removeCabItem (uint32_t cabId, int32_t channel, int32_t slotIndex)
{
    if (auto* item = findCabItem (cabId, channel, slotIndex))
    {
        cabItems.removeObject (item);
        return true;
    }
    return false;
}

BundleNamItem* PresetBundle::findNamItem (uint32_t namId, int32_t channel) const
{
    for (auto* item : namItems)
        if (item != nullptr && item->namId == namId && item->channel == channel)
            return item;
    return nullptr;
}

bool PresetBundle::removeNamItem (uint32_t namId, int32_t channel)
{
    if (auto* item = findNamItem (namId, channel))
    {
        namItems.removeObject (item);
        return true;
    }
    return false;
}

void PresetBundle::markDuplicateFiles()
{
    juce::StringArray seen;
    for (auto* item : cabItems)
    {
        if (item == nullptr || item->data.isEmpty())
            continue;
        item->duplicate = seen.contains (item->file) ? 1 : 0;
        seen.add (item->file);
    }

    seen.clear();
    for (auto* item : namItems)
    {
        if (item == nullptr || item->data.isEmpty())
            continue;
        item->duplicate = seen.contains (item->file) ? 1 : 0;
        seen.add (item->file);
    }
}

juce::String PresetBundle::makeEntryName (const juce::String& folder, const juce::String& name,
                                          const juce::StringArray& taken)
{
    const auto nameOf = [&folder] (const juce::String& base) {
        return folder + makeLegalFileName (base) + ".syx";
    };

    auto entry = nameOf (name);
    auto& random = juce::Random::getSystemRandom();
    while (taken.contains (entry))
        entry = nameOf (name + "-" + juce::String::toHexString ((juce::uint32) random.nextInt()));
    return entry;
}

//==============================================================================
bool PresetBundle::writeBundleMap (juce::MemoryBlock& out)
{
    version = namItems.isEmpty() ? 1 : 2;

    juce::XmlElement root ("Bundle-Map");
    root.setAttribute ("version", (int) version);

    auto* deviceElement = root.createNewChildElement ("Device");
    deviceElement->setAttribute ("deviceId", (int) deviceId);
    deviceElement->setAttribute ("deviceMajor", juce::String (deviceMajor));
    deviceElement->setAttribute ("deviceMinor", juce::String (deviceMinor));

    auto* presetElement = root.createNewChildElement ("Preset");
    presetElement->setAttribute ("Location", juce::String (preset.location));
    presetElement->setAttribute ("Name", preset.name);
    presetElement->setAttribute ("File", preset.file);

    for (const auto* item : cabItems)
    {
        if (item == nullptr)
            continue;
        auto* e = root.createNewChildElement ("CabData");
        e->setAttribute ("CabID", juce::String (item->cabId));
        e->setAttribute ("Channel", (int) item->channel);
        e->setAttribute ("SlotIndex", (int) item->slotIndex);
        e->setAttribute ("Bank", (int) item->bank);
        e->setAttribute ("Number", (int) item->number);
        e->setAttribute ("Name", item->name);
        e->setAttribute ("File", item->file);
    }

    for (const auto* item : namItems)
    {
        if (item == nullptr)
            continue;
        auto* e = root.createNewChildElement ("NamData");
        e->setAttribute ("NamID", juce::String (item->namId));
        e->setAttribute ("Channel", (int) item->channel);
        e->setAttribute ("Slot", (int) item->slot);
        e->setAttribute ("Name", item->name);
        e->setAttribute ("File", item->file);
    }

    // The writer's default format: UTF-8 declaration, CR LF, wrapped at 60.
    const auto text = root.toString();
    out.reset();
    out.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return true;
}

bool PresetBundle::readBundleMap (const juce::XmlElement& root, juce::String& error)
{
    using namespace presetbundlefile;

    const auto mapVersion = readSigned (root, "version");
    if (mapVersion != 1 && mapVersion != 2)
    {
        error = "Bundle map contains invalid version number";
        return false;
    }
    version = (int16_t) mapVersion;

    // No preset uses more cabinets and models than this: a longer list is
    // no bundle this program could have written.
    int listed = 0;
    for (const auto* e : root.getChildIterator())
        if (e->hasTagName ("CabData") || e->hasTagName ("NamData"))
            ++listed;
    if (listed > maxBundleItems)
    {
        error = "Bundle map lists " + juce::String (listed) + " cab and NAM files, more than the "
                + juce::String (maxBundleItems) + " a bundle may hold";
        return false;
    }

    if (const auto* e = root.getChildByName ("Device"))
    {
        deviceId = readNumber<uint16_t> (*e, "deviceId", std::numeric_limits<uint16_t>::max());
        deviceMajor = readUnsigned (*e, "deviceMajor");
        deviceMinor = readUnsigned (*e, "deviceMinor");
    }

    if (const auto* e = root.getChildByName ("Preset"))
    {
        preset.location = readUnsigned (*e, "Location");
        preset.name = e->getStringAttribute ("Name");
        preset.file = e->getStringAttribute ("File");
    }

    for (const auto* e : root.getChildWithTagNameIterator ("CabData"))
    {
        auto* item = new BundleItem();
        item->cabId = readUnsigned (*e, "CabID");
        item->channel = readSigned (*e, "Channel");
        item->slotIndex = readSigned (*e, "SlotIndex");
        item->bank = readSigned (*e, "Bank");
        item->number = readSigned (*e, "Number");
        item->name = e->getStringAttribute ("Name");
        item->file = e->getStringAttribute ("File");
        cabItems.add (item);
    }

    juce::StringArray namFiles;
    for (const auto* e : root.getChildWithTagNameIterator ("NamData"))
    {
        auto* item = new BundleNamItem();
        item->namId = readUnsigned (*e, "NamID");
        item->channel = readSigned (*e, "Channel");
        item->slot = readSigned (*e, "Slot");
        item->name = e->getStringAttribute ("Name");
        item->file = e->getStringAttribute ("File");
        item->duplicate = namFiles.contains (item->file) ? 1 : 0;
        namFiles.add (item->file);
        namItems.add (item);
    }
    return true;
}

//==============================================================================
bool PresetBundle::writeBundleFile (const juce::File& destination, juce::String& error)
{
    using namespace presetbundlefile;

    juce::MemoryBlock map;
    writeBundleMap (map);

    const auto stamp = juce::Time::getCurrentTime();
    juce::ZipFile::Builder builder;
    addEntry (builder, map, mapEntryName, stamp);
    addEntry (builder, preset.data, preset.file, stamp);

    for (const auto* item : cabItems)
        if (item != nullptr && ! item->data.isEmpty() && item->duplicate == 0)
            addEntry (builder, item->data, item->file, stamp);

    for (const auto* item : namItems)
        if (item != nullptr && ! item->data.isEmpty() && item->duplicate == 0)
            addEntry (builder, item->data, item->file, stamp);

    juce::MemoryOutputStream archive;
    if (! builder.writeToStream (archive, nullptr))
    {
        error = "Unable to build the bundle archive";
        return false;
    }
    archive.flush();

    error = writeMemoryBlockToFile (destination, archive.getMemoryBlock());
    return error.isEmpty();
}

bool PresetBundle::readBundleFile (const juce::File& source, juce::String& error)
{
    using namespace presetbundlefile;

    clear();
    if (source.getFullPathName().isEmpty() || ! source.existsAsFile())
    {
        error = "File does not exist";
        return false;
    }

    // Opened within the limit: JUCE reads the whole file into memory when it
    // finds no directory at its end.
    FileRead read;
    const auto archive = openZipFileWithin (source, fileLimit, read);
    if (archive == nullptr)
    {
        error = read.wasTooLarge() ? read.error : juce::String ("Unable to read bundle file");
        return false;
    }
    auto& zip = *archive;
    juce::MemoryBlock bytes;

    // Every entry is inflated once; the bytes the bundle holds in all are
    // kept under maxBundleBytes, so that a small archive naming one large
    // entry many times cannot fill the memory.
    std::map<juce::String, juce::MemoryBlock> inflated;
    int64_t heldBytes = 0;
    const auto tooLarge = [&error] {
        error = "The bundle's files unpack to more than " + juce::String (maxBundleBytes / (1024 * 1024))
                + " MB, more than a bundle may hold";
        return false;
    };
    const auto readShared = [&] (const juce::String& name, juce::MemoryBlock& out) {
        if (auto found = inflated.find (name); found != inflated.end())
        {
            out = found->second;
            return EntryRead::ok;
        }
        const auto result = readEntry (zip, name, out);
        if (result == EntryRead::ok)
            inflated.emplace (name, out);
        return result;
    };
    const auto take = [&] (juce::MemoryBlock& target, const juce::MemoryBlock& data) {
        heldBytes += (int64_t) data.getSize();
        if (heldBytes > maxBundleBytes)
            return false;
        target = data;
        return true;
    };

    switch (readEntry (zip, mapEntryName, bytes))
    {
        case EntryRead::missing:    error = "Bundle map file not found"; return false;
        case EntryRead::unreadable: error = "Unable to read bundle map file"; return false;
        case EntryRead::empty:      error = "Unable to read bundle map file - file contained zero bytes"; return false;
        case EntryRead::ok:         break;
    }

    // A map that is no XML leaves the bundle empty: the preset lookup fails.
    if (auto root = parseXmlData (bytes.getData(), bytes.getSize()))
        if (! readBundleMap (*root, error))
            return false;

    switch (readEntry (zip, preset.file, bytes))
    {
        case EntryRead::missing:    error = "Preset file not found"; return false;
        case EntryRead::unreadable: error = "Unable to read preset file"; return false;
        case EntryRead::empty:      error = "Unable to read preset file - file contained zero bytes"; return false;
        case EntryRead::ok:
            if (! take (preset.data, bytes))
                return tooLarge();
            break;
    }

    for (auto* item : cabItems)
    {
        // A factory or unbanked cabinet has no file: the unit has it already.
        if (item->file.isEmpty() && item->name != "EMPTY" && item->name != emptyCabName)
            continue;

        switch (readShared (item->file, bytes))
        {
            case EntryRead::empty:
                error = "Unable to read cab file - file contained zero bytes: " + item->file;
                return false;
            case EntryRead::unreadable:
                error = "Unable to read cab file: " + item->file;
                return false;
            case EntryRead::missing:
                if (item->name != "EMPTY" && item->name != emptyCabName)
                {
                    error = "Cab file not found: " + item->file;
                    return false;
                }
                if (! take (item->data, makeEmptyCab()))
                    return tooLarge();
                break;
            case EntryRead::ok:
                if (! take (item->data, bytes))
                    return tooLarge();
                break;
        }
    }

    for (auto* item : namItems)
    {
        switch (readShared (item->file, bytes))
        {
            case EntryRead::empty:
                error = "Unable to read NAM file - file contained zero bytes: " + item->file;
                return false;
            case EntryRead::unreadable:
                error = "Unable to read NAM file: " + item->file;
                return false;
            case EntryRead::missing:
                error = "NAM file not found: " + item->file;
                return false;
            case EntryRead::ok:
                if (! take (item->data, bytes))
                    return tooLarge();
                break;
        }
    }

    error.clear();
    return true;
}
