#include "library/BlockData.h"

#include "base/SharedUtilities.h"
#include "device/link/IdentificationMessages.h"
#include "platform/UserMessages.h"

namespace blockdatafile
{
constexpr uint16_t firstVersion = 1;
constexpr uint16_t lastVersion = 5;
constexpr int version1ChunkBytes = 68;
constexpr uint16_t version1ChunkId = 0xFFFF;

uint8_t checksumOf (const uint8_t* bytes, size_t count) noexcept
{
    uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum ^= bytes[i];
    return static_cast<uint8_t> (sum & 0x7F);
}

// Whether the bytes are well-formed UTF-8: no stray or missing continuation
// byte, no overlong form, no surrogate, nothing above U+10FFFF.
bool isWellFormedUtf8 (const uint8_t* bytes, size_t count) noexcept
{
    size_t i = 0;
    while (i < count)
    {
        const uint8_t lead = bytes[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        int more = 0;
        uint32_t value = 0, lowest = 0;
        if ((lead & 0xE0) == 0xC0)      { more = 1; value = lead & 0x1Fu; lowest = 0x80; }
        else if ((lead & 0xF0) == 0xE0) { more = 2; value = lead & 0x0Fu; lowest = 0x800; }
        else if ((lead & 0xF8) == 0xF0) { more = 3; value = lead & 0x07u; lowest = 0x10000; }
        else return false;
        if (count - i <= static_cast<size_t> (more))
            return false;
        for (int k = 1; k <= more; ++k)
        {
            const uint8_t next = bytes[i + static_cast<size_t> (k)];
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3Fu);
        }
        if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += static_cast<size_t> (more) + 1;
    }
    return true;
}

// A stored text: the bytes up to the first zero byte, as UTF-8 when they are
// well-formed UTF-8 (what the writer stores), else one character per byte.
juce::String decodeStoredText (const uint8_t* bytes, size_t count)
{
    size_t length = 0;
    while (length < count && bytes[length] != 0)
        ++length;
    if (length == 0)
        return {};
    if (isWellFormedUtf8 (bytes, length))
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), static_cast<int> (length));
    juce::String text;
    text.preallocateBytes (length * 2);
    for (size_t i = 0; i < length; ++i)
        text += juce::String::charToString (static_cast<juce::juce_wchar> (bytes[i]));
    return text;
}

// Walks the payload of an image. A field is taken only when it ends before
// the checksum byte; one that does not fit leaves the position where it was.
// Positions and sizes are 64-bit, so no count of the file can overflow them.
class ImageReader
{
public:
    ImageReader (const uint8_t* image, size_t size) noexcept
        : bytes (image), end (static_cast<int64_t> (size) - 1), total (static_cast<int64_t> (size)) {}

    bool fits (int64_t count) const noexcept { return count >= 0 && position + count <= end; }
    int64_t getPosition() const noexcept { return position; }
    bool atChecksum() const noexcept { return position == end; }
    // The bytes left from the position, the checksum byte among them.
    int64_t bytesLeftWithChecksum() const noexcept { return total - position; }

    bool readU8 (uint8_t& out) noexcept
    {
        if (! fits (1))
            return false;
        out = bytes[position++];
        return true;
    }

    bool readU16 (uint16_t& out) noexcept
    {
        if (! fits (2))
            return false;
        out = static_cast<uint16_t> (bytes[position] | (bytes[position + 1] << 8));
        position += 2;
        return true;
    }

    bool readI32 (int32_t& out) noexcept
    {
        if (! fits (4))
            return false;
        out = static_cast<int32_t> (static_cast<uint32_t> (bytes[position])
                                    | (static_cast<uint32_t> (bytes[position + 1]) << 8)
                                    | (static_cast<uint32_t> (bytes[position + 2]) << 16)
                                    | (static_cast<uint32_t> (bytes[position + 3]) << 24));
        position += 4;
        return true;
    }

    // A count or size: not taken (0, position kept) when it does not fit or
    // is negative.
    int32_t readCount() noexcept
    {
        const auto start = position;
        int32_t value = 0;
        if (! readI32 (value) || value < 0)
        {
            position = start;
            return 0;
        }
        return value;
    }

    bool readRaw (int64_t count, juce::MemoryBlock& out)
    {
        if (! fits (count))
            return false;
        out.replaceAll (bytes + position, static_cast<size_t> (count));
        position += count;
        return true;
    }

    bool readRaw (int64_t count, uint8_t* out) noexcept
    {
        if (! fits (count))
            return false;
        if (count > 0)
            std::memcpy (out, bytes + position, static_cast<size_t> (count));
        position += count;
        return true;
    }

    // A text field: its count, then its bytes; the member keeps its value
    // when the bytes do not fit.
    void readText (juce::String& text)
    {
        const int32_t count = readCount();
        if (fits (count))
        {
            text = decodeStoredText (bytes + position, static_cast<size_t> (count));
            position += count;
        }
    }

    // A byte block: its size, then its bytes; empty when the bytes do not fit.
    juce::MemoryBlock readBlock()
    {
        juce::MemoryBlock block;
        const int32_t size = readCount();
        readRaw (size, block);
        return block;
    }

    // A byte block taken whole or not at all (an element of a list).
    bool readWholeBlock (juce::MemoryBlock& block)
    {
        const auto start = position;
        int32_t size = 0;
        if (readI32 (size) && size >= 0 && readRaw (size, block))
            return true;
        position = start;
        return false;
    }

    void rewind (int64_t to) noexcept { position = to; }

private:
    const uint8_t* bytes;
    const int64_t end;
    const int64_t total;
    int64_t position = 2;
};

class ImageWriter
{
public:
    void u8 (uint8_t value) { bytes.push_back (value); }
    void u16 (uint16_t value)
    {
        u8 (static_cast<uint8_t> (value & 0xFF));
        u8 (static_cast<uint8_t> (value >> 8));
    }
    void i32 (int32_t value)
    {
        const auto bits = static_cast<uint32_t> (value);
        for (int shift = 0; shift < 32; shift += 8)
            u8 (static_cast<uint8_t> ((bits >> shift) & 0xFF));
    }
    void raw (const void* data, size_t count)
    {
        const auto* b = static_cast<const uint8_t*> (data);
        bytes.insert (bytes.end(), b, b + count);
    }
    void block (const juce::MemoryBlock& data)
    {
        i32 (static_cast<int32_t> (data.getSize()));
        raw (data.getData(), data.getSize());
    }
    void text (const juce::String& value)
    {
        const auto count = value.getNumBytesAsUTF8();
        i32 (static_cast<int32_t> (count));
        raw (value.toRawUTF8(), count);
    }

    void finish (juce::MemoryBlock& out)
    {
        const uint8_t sum = checksumOf (bytes.data(), bytes.size());
        bytes.push_back (sum);
        out.replaceAll (bytes.data(), bytes.size());
    }

private:
    std::vector<uint8_t> bytes;
};
} // namespace blockdatafile

//==============================================================================
BlockData::BlockData() = default;

BlockData::BlockData (int32_t type) : blockType (type) {}

BlockData::~BlockData()
{
    messages.clear();
    chunks.clear();
}

BlockData::BlockData (const BlockData& other)
{
    *this = other;
}

BlockData& BlockData::operator= (const BlockData& other)
{
    if (this == &other)
        return *this;

    deviceId = other.deviceId;
    firmwareMajor = other.firmwareMajor;
    firmwareMinor = other.firmwareMinor;
    uuid = other.uuid;
    entryId = other.entryId;
    appendTimestamp = other.appendTimestamp;
    filePath = other.filePath;
    blockType = other.blockType;
    effectId = other.effectId;
    values = other.values;
    currentChannelOnly = other.currentChannelOnly;
    channel = other.channel;
    name = other.name;
    extraText = other.extraText;
    folderName = other.folderName;

    messages.clear();
    for (const auto* message : other.messages)
        messages.add (new juce::MemoryBlock (*message));

    chunks.clear();
    for (const auto* chunk : other.chunks)
        chunks.add (new BlockChunk (*chunk));

    modified = true;
    return *this;
}

void BlockData::copyMessagesFrom (const BlockData* other)
{
    if (other == nullptr || other == this)
        return;
    clearMessages (false);
    clearChunks();
    for (const auto* message : other->messages)
        messages.add (new juce::MemoryBlock (*message));
    for (const auto* chunk : other->chunks)
        addChunk (chunk->id, chunk->data);
}

//==============================================================================
void BlockData::clearMessages (bool markModified)
{
    messages.clear();
    if (markModified)
        modified = true;
}

void BlockData::addMessage (const juce::MemoryBlock& message, bool markModified)
{
    messages.add (new juce::MemoryBlock (message));
    if (markModified)
        modified = true;
}

void BlockData::setMessage (const juce::MemoryBlock& message, bool markModified)
{
    clearMessages (markModified);
    addMessage (message, markModified);
}

bool BlockData::getMessage (int index, juce::MemoryBlock& out) const
{
    const auto* message = messages[index];
    if (message == nullptr || message->isEmpty())
        return false;
    out = *message;
    return true;
}

void BlockData::addChunk (uint16_t id, const juce::MemoryBlock& data)
{
    chunks.add (new BlockChunk { 0, id, data });
}

void BlockData::clearChunks()
{
    chunks.clear();
}

//==============================================================================
void BlockData::getDevice (uint16_t& model, uint8_t& major, uint8_t& minor) const noexcept
{
    model = deviceId;
    major = firmwareMajor;
    minor = firmwareMinor;
}

void BlockData::setDevice (uint16_t model, uint8_t major, uint8_t minor) noexcept
{
    deviceId = model;
    firmwareMajor = major;
    firmwareMinor = minor;
    modified = true;
}

bool BlockData::getChannelState (int32_t& channelIndex) const noexcept
{
    channelIndex = channel;
    return currentChannelOnly;
}

void BlockData::setChannelState (bool oneChannelOnly, int32_t channelIndex) noexcept
{
    currentChannelOnly = oneChannelOnly;
    channel = channelIndex;
    modified = true;
}

void BlockData::setName (const juce::String& newName)
{
    name = newName;
    modified = true;
}

bool BlockData::isOlderModel (uint16_t model) noexcept
{
    switch (model)
    {
        case 3: case 5: case 6: case 7: case 8: case 10: return true;
        default: return false;
    }
}

//==============================================================================
int BlockData::readFromFile (const juce::String& path)
{
    filePath = path;
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return resultInvalidFormat;
    const juce::File file (path);
    if (! file.existsAsFile())
        return resultInvalidFormat;

    juce::MemoryBlock image;
    const auto read = readFileWithin (file, fileLimit, image);
    if (read.wasTooLarge())
        return resultTooLarge;
    if (! read.ok())
        return resultCannotOpen;
    return readFromData (image);
}

int BlockData::readFromData (const juce::MemoryBlock& image)
{
    using namespace blockdatafile;
    const size_t size = image.getSize();
    if (size == 0)
        return resultInvalidFormat;
    const auto* bytes = static_cast<const uint8_t*> (image.getData());

    if (checksumOf (bytes, size - 1) != bytes[size - 1])
        return resultBadChecksum;

    const uint16_t version = size >= 3 ? static_cast<uint16_t> (bytes[0] | (bytes[1] << 8)) : 0;
    if (version < firstVersion || version > lastVersion)
        return resultIncompatibleVersion;

    ImageReader reader (bytes, size);

    // The fixed start.
    reader.readU16 (deviceId);
    reader.readU8 (firmwareMajor);
    reader.readU8 (firmwareMinor);
    uint8_t uuidBytes[16] {};
    if (reader.readRaw (16, uuidBytes))
        uuid = juce::Uuid (uuidBytes);
    reader.readI32 (blockType);
    int32_t word = 0;
    if (reader.readI32 (word) && version >= 3)
        currentChannelOnly = word != 0;
    if (version >= 3)
        reader.readI32 (channel);

    reader.readText (name);
    reader.readText (extraText);

    if (version <= 3)
    {
        messages.add (new juce::MemoryBlock (reader.readBlock()));
    }
    else
    {
        const int32_t count = reader.readCount();
        for (int32_t i = 0; i < count; ++i)
        {
            juce::MemoryBlock message;
            if (! reader.readWholeBlock (message))
                break;
            messages.add (new juce::MemoryBlock (std::move (message)));
        }
    }

    if (version == 1)
    {
        // Chunks of 68 bytes without ids; a negative count never fits.
        const auto start = reader.getPosition();
        int32_t count = 0;
        if (reader.readI32 (count) && count < 0)
            return resultInvalidFormat;
        if (reader.getPosition() == start)
            count = 0;
        if (static_cast<int64_t> (count) * version1ChunkBytes > reader.bytesLeftWithChecksum())
            return resultInvalidFormat;
        // Every chunk lies inside the image: the check above counted the
        // checksum byte among the bytes left.
        const auto* at = bytes + reader.getPosition();
        for (int32_t i = 0; i < count; ++i)
            chunks.add (new BlockChunk { 0, version1ChunkId,
                                         juce::MemoryBlock (at + static_cast<size_t> (i) * version1ChunkBytes,
                                                            version1ChunkBytes) });
        return resultOk;
    }

    const int32_t chunkCount = reader.readCount();
    for (int32_t i = 0; i < chunkCount; ++i)
    {
        const auto start = reader.getPosition();
        uint16_t reserved = 0, id = 0;
        juce::MemoryBlock data;
        const bool taken = (version < 4 || reader.readU16 (reserved)) && reader.readU16 (id)
                           && reader.readWholeBlock (data);
        if (! taken)
        {
            reader.rewind (start);
            break;
        }
        chunks.add (new BlockChunk { reserved, id, std::move (data) });
    }

    if (version == 5)
    {
        const int32_t valueCount = reader.readCount();
        for (int32_t i = 0; i < valueCount; ++i)
        {
            int32_t value = 0;
            if (! reader.readI32 (value))
                break;
            values.add (value);
        }
    }

    return reader.atChecksum() ? resultOk : resultInvalidFormat;
}

//==============================================================================
void BlockData::writeToData (juce::MemoryBlock& image) const
{
    blockdatafile::ImageWriter w;
    const bool older = isOlderModel (deviceId);
    w.u16 (older ? 1 : 5);
    w.u16 (deviceId);
    w.u8 (firmwareMajor);
    w.u8 (firmwareMinor);
    w.raw (uuid.getRawData(), 16);
    w.i32 (blockType);

    if (older)
    {
        w.i32 (0);
        w.text (name);
        w.text (extraText);
        w.block (messages.isEmpty() ? juce::MemoryBlock() : *messages.getFirst());
        w.i32 (chunks.size());
        // Each chunk as exactly 68 bytes: a shorter one padded with zeros,
        // a longer one cut.
        for (const auto* chunk : chunks)
        {
            uint8_t fixed[blockdatafile::version1ChunkBytes] {};
            // An empty chunk has no data pointer to copy from.
            if (! chunk->data.isEmpty())
                std::memcpy (fixed, chunk->data.getData(),
                             juce::jmin (chunk->data.getSize(), sizeof (fixed)));
            w.raw (fixed, sizeof (fixed));
        }
    }
    else
    {
        w.i32 (currentChannelOnly ? 1 : 0);
        w.i32 (channel);
        w.text (name);
        w.text (extraText);
        w.i32 (messages.size());
        for (const auto* message : messages)
            w.block (*message);
        w.i32 (chunks.size());
        for (const auto* chunk : chunks)
        {
            w.u16 (chunk->reserved);
            w.u16 (chunk->id);
            w.block (chunk->data);
        }
        w.i32 (values.size());
        for (const auto value : values)
            w.i32 (value);
    }
    w.finish (image);
}

bool BlockData::writeToFile (const juce::String& path)
{
    juce::MemoryBlock image;
    writeToData (image);

    const juce::String error = juce::File::isAbsolutePath (path) ? writeMemoryBlockToFile (juce::File (path), image)
                                                                 : juce::String ("No file was given");
    if (error.isNotEmpty())
    {
        UserMessages::get().showMessageAsync (UserMessages::Icon::warning, "Library Write", error);
        return false;
    }
    filePath = path;
    return true;
}

juce::String BlockData::getResultText (int code) const
{
    switch (code)
    {
        case resultOk: return "Okay";
        case resultCannotOpen: return "Unable to open file";
        case resultInvalidFormat: return "Invalid file format";
        case resultIncompatibleVersion: return "Incompatible file version";
        case resultBadChecksum: return "Not a valid block file (bad checksum)";
        case resultInvalidEffectType: return "Invalid effect type Id";
        case resultInvalidXyState: return "Invalid XY state value";
        case resultDeviceMismatch: return "The block's device Id did not match the connected device's Id.";
        case resultFirmwareMismatch:
        {
            FirmwareVersion version;
            version.major = firmwareMajor;
            version.minor = firmwareMinor;
            version.version = static_cast<float> (firmwareMajor) + static_cast<float> (firmwareMinor) / 100.0f;
            version.model = static_cast<uint8_t> (deviceId);
            juce::String modelText, versionText;
            formatDeviceVersion (version, modelText, versionText, nullptr);
            return "The block was saved using " + modelText + " firmware version " + versionText
                   + " and is not compatible with the connected device's firmware.";
        }
        case resultIncompatibleEffectType: return "Effect type is incompatible with the connected device.";
        case resultTooLarge: return fileTooLargeText (juce::File (filePath), fileLimit.bytes, fileLimit.largerThanAny);
        default: return juce::String::formatted ("Unknown error (0x%x)", code);
    }
}
