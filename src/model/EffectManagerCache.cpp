// The definition cache files of the effect manager.
//
// Layout (little-endian, no padding):
//   int32 firmware major, int32 firmware minor, uint16 format version (4 when
//   written; 1..4 read), 32 bytes firmware text (format 4 only),
//   int32 block type count, then per block type:
//     int32 block type, int32 definition count, then per definition:
//       uint16 parameter id, int32 type word, float minimum, float maximum,
//       float display scale, int32 fifth value,
//       int32 value string count, each: int32 byte length + UTF-8 bytes,
//       uint16 flags (format 2 on),
//       int32 number count + int32 numbers (format 3 on).

#include "model/EffectManager.h"

#include "platform/UserMessages.h"
#include "base/SharedUtilities.h"
#include "base/Utf8Text.h"

#include <cstring>

namespace
{
// Reads little-endian fields from a block of bytes; every read fails once the
// block is used up, and counts are checked against what is left, so that a
// damaged file can neither overrun the block nor make us allocate for data
// that is not there.
class CacheReader
{
public:
    CacheReader (const void* data, size_t size) noexcept
        : bytes (static_cast<const uint8_t*> (data)), remaining (data != nullptr ? size : 0) {}

    size_t getRemaining() const noexcept { return remaining; }

    bool readBytes (void* out, size_t count) noexcept
    {
        if (count > remaining)
            return false;
        if (count > 0)
            std::memcpy (out, bytes, count);
        bytes += count;
        remaining -= count;
        return true;
    }

    bool readInt32 (int32_t& out) noexcept
    {
        uint8_t b[4];
        if (! readBytes (b, sizeof (b)))
            return false;
        out = static_cast<int32_t> (juce::ByteOrder::littleEndianInt (b));
        return true;
    }

    bool readUInt16 (uint16_t& out) noexcept
    {
        uint8_t b[2];
        if (! readBytes (b, sizeof (b)))
            return false;
        out = juce::ByteOrder::littleEndianShort (b);
        return true;
    }

    bool readFloat (float& out) noexcept
    {
        int32_t bits = 0;
        if (! readInt32 (bits))
            return false;
        std::memcpy (&out, &bits, sizeof (out));
        return true;
    }

    // A count of items of at least minItemSize bytes each: false when it is
    // negative or more than the rest of the block could hold.
    bool readCount (int32_t& out, size_t minItemSize) noexcept
    {
        if (! readInt32 (out))
            return false;
        return out >= 0 && static_cast<size_t> (out) <= remaining / minItemSize;
    }

    bool readText (juce::String& out)
    {
        int32_t length = 0;
        if (! readCount (length, 1))
            return false;
        out = decodeUtf8Text (bytes, static_cast<size_t> (length));
        bytes += length;
        remaining -= static_cast<size_t> (length);
        return true;
    }

private:
    const uint8_t* bytes;
    size_t remaining;
};

// The smallest stored definition of each format version.
size_t minimumDefinitionSize (uint16_t format) noexcept
{
    size_t size = 2 + 4 + 4 + 4 + 4 + 4 + 4; // id, type word, three floats, fifth value, string count
    if (format >= 2)
        size += 2; // flags
    if (format >= 3)
        size += 4; // number count
    return size;
}

constexpr size_t blockTypeHeaderSize = 8; // block type, definition count

// One definition as the format version stores it; null when the data ends.
ParamDefinition::Ptr readDefinition (CacheReader& in, uint16_t format)
{
    uint16_t paramId = 0;
    ParamDefinition::Fields fields;
    int32_t stringCount = 0;

    if (! in.readUInt16 (paramId) || ! in.readInt32 (fields.typeWord) || ! in.readFloat (fields.minimum)
        || ! in.readFloat (fields.maximum) || ! in.readFloat (fields.displayScale) || ! in.readInt32 (fields.fifthValue)
        || ! in.readCount (stringCount, 4))
        return nullptr;

    ParamDefinition::Ptr definition (new ParamDefinition (paramId));
    for (int32_t i = 0; i < stringCount; ++i)
    {
        juce::String text;
        if (! in.readText (text))
            return nullptr;
        definition->appendValueString (text);
    }

    if (format >= 2 && ! in.readUInt16 (fields.flags))
        return nullptr;

    if (format >= 3)
    {
        int32_t numberCount = 0;
        if (! in.readCount (numberCount, 4))
            return nullptr;
        for (int32_t i = 0; i < numberCount; ++i)
        {
            int32_t number = 0;
            if (! in.readInt32 (number))
                return nullptr;
            definition->appendNumber (number);
        }
    }

    definition->setFields (fields);
    definition->setChanged (false);
    return definition;
}

void writeDefinition (juce::OutputStream& out, const ParamDefinition& definition)
{
    const auto fields = definition.getFields();
    out.writeShort (static_cast<short> (definition.getParamId()));
    out.writeInt (fields.typeWord);
    out.writeFloat (fields.minimum);
    out.writeFloat (fields.maximum);
    out.writeFloat (fields.displayScale);
    out.writeInt (fields.fifthValue);

    const auto strings = definition.getValueStrings();
    out.writeInt (strings.size());
    for (const auto& text : strings)
    {
        const auto length = text.getNumBytesAsUTF8();
        out.writeInt (static_cast<int> (length));
        out.write (text.toRawUTF8(), length);
    }

    out.writeShort (static_cast<short> (fields.flags));

    const auto numbers = definition.getNumbers();
    out.writeInt (numbers.size());
    for (auto number : numbers)
        out.writeInt (number);
}
}

//==============================================================================
juce::String EffectManager::getDefinitionCacheFileName (uint8_t model, int32_t major, int32_t minor)
{
    auto name = juce::String ("effectDefinitions") + juce::String::formatted ("_%.2x", static_cast<unsigned> (model));
    if (major != 0 || minor != 0)
        name << juce::String::formatted ("_%dp%d", static_cast<int> (major), static_cast<int> (minor));
    return name + ".cache";
}

void EffectManager::writeDefinitionCache (juce::OutputStream& out) const
{
    const juce::ScopedLock sl (definitionsLock);

    out.writeInt (firmwareMajor);
    out.writeInt (firmwareMinor);
    out.writeShort (static_cast<short> (cacheFormatVersion));
    out.write (firmwareText.data(), firmwareText.size());

    out.writeInt (blockTypes.size());
    for (auto* type : blockTypes)
    {
        out.writeInt (type->getBlockType());
        out.writeInt (type->size());
        for (int i = 0; i < type->size(); ++i)
            writeDefinition (out, *type->getDefinition (i));
    }
}

bool EffectManager::readDefinitionCache (const void* data, size_t size)
{
    CacheReader in (data, size);

    int32_t major = 0, minor = 0;
    uint16_t format = 0;
    if (! in.readInt32 (major) || ! in.readInt32 (minor))
        return false;

    {
        const juce::ScopedLock sl (definitionsLock);
        firmwareMajor = major;
        firmwareMinor = minor;
    }

    if (! in.readUInt16 (format) || format < 1 || format > cacheFormatVersion)
        return false;

    if (format >= 4)
    {
        FirmwareText text {};
        if (! in.readBytes (text.data(), text.size()))
            return false;
        const juce::ScopedLock sl (definitionsLock);
        firmwareText = text;
    }

    // From here on the held definitions are replaced: by the file's when all
    // of it reads, by none when it does not, never by a part of it.
    DefinitionList loaded;
    std::unordered_map<int32_t, BlockTypeDefinitions*> loadedIndex;

    const auto readAll = [&]
    {
        int32_t typeCount = 0;
        if (! in.readCount (typeCount, blockTypeHeaderSize))
            return false;

        const size_t definitionSize = minimumDefinitionSize (format);
        for (int32_t t = 0; t < typeCount; ++t)
        {
            int32_t blockType = 0, definitionCount = 0;
            if (! in.readInt32 (blockType) || ! in.readCount (definitionCount, definitionSize))
                return false;

            auto* type = loaded.add (new BlockTypeDefinitions (blockType));
            loadedIndex.emplace (blockType, type);

            for (int32_t d = 0; d < definitionCount; ++d)
            {
                auto definition = readDefinition (in, format);
                if (definition == nullptr)
                    return false;
                type->add (std::move (definition));
            }
        }
        return true;
    };

    const bool ok = readAll();
    if (! ok)
    {
        loaded.clear();
        loadedIndex.clear();
    }

    swapDefinitions (loaded, loadedIndex);
    return ok;
}

//==============================================================================
bool EffectManager::saveDefinitionCache (const juce::File& folder, uint8_t model, int32_t major, int32_t minor)
{
    if (! folder.isDirectory())
    {
        const auto made = folder.createDirectory();
        if (made.failed() || ! folder.isDirectory())
        {
            const auto reason = made.failed() ? made.getErrorMessage() : juce::String ("Not a folder");
            UserMessages::get().showMessageAsync (UserMessages::Icon::warning, "Effect Definitions",
                                                 "Unable to create default directory: " + folder.getFullPathName()
                                                     + "\n" + reason);
            return false;
        }
    }

    int32_t nameMajor = 0, nameMinor = 0;
    if (major != 0 || minor != 0)
    {
        nameMajor = getFirmwareMajor();
        nameMinor = getFirmwareMinor();
    }
    const auto file = folder.getChildFile (getDefinitionCacheFileName (model, nameMajor, nameMinor));

    juce::MemoryOutputStream data;
    writeDefinitionCache (data);
    return writeMemoryBlockToFile (file, data.getMemoryBlock()).isEmpty();
}

bool EffectManager::loadDefinitionCache (const juce::File& folder, uint8_t model, int32_t major, int32_t minor)
{
    const auto file = folder.getChildFile (getDefinitionCacheFileName (model, major, minor));
    if (file.isDirectory())
        return false;

    // The cache is read inside the main window's tick: a damaged or replaced
    // file far larger than any cache is refused unread (the definitions are
    // then read from the unit).
    constexpr FileLimit cacheLimit { 32 * 1024 * 1024, "any definitions cache" };
    juce::MemoryBlock data;
    if (! readFileWithin (file, cacheLimit, data).ok())
        return false;

    return readDefinitionCache (data.getData(), data.getSize());
}
