#include "device/link/BlockDumpMessages.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExBuffer.h"
#include "device/link/SysExRequest.h"

namespace
{
bool readHeader (const uint8_t* data, int size, BlockDumpHeader& header) noexcept
{
    if (! isRawFrameWithFunction (data, size, BlockDumpMessage::headerFunction))
        return false;
    header = {};
    header.id = static_cast<uint16_t> (decodeSeptets (data, size, 6, 2));
    header.wordCount = static_cast<uint16_t> (decodeSeptets (data, size, 8, 2));
    if (data[4] < 16)
    {
        const auto flags = static_cast<uint8_t> (decodeSeptets (data, size, 10, 1));
        header.flags = flags;
        header.flagBit0 = flags & 1;
        header.flagBit1 = (flags >> 1) & 1;
        header.flagBit2 = (flags >> 2) & 1;
        header.flagHigh = static_cast<uint16_t> ((flags & 0x08) | (flags >> 4));
    }
    return true;
}

// Calls take (index, word) for each word of a 0x75 message; a word that does
// not lie wholly inside the message is 0.
template <typename Take>
void readDataWords (const uint8_t* data, int size, Take&& take)
{
    const uint32_t count = decodeSeptets (data, size, 6, 2);
    for (uint32_t i = 0; i < count; ++i)
    {
        const int64_t at = 8 + 3 * static_cast<int64_t> (i);
        take (at + 3 <= size ? decodeWord16 (data + at) : uint16_t (0));
    }
}

void copyHeaderInto (const BlockDumpHeader& header, BlockDump& dump) noexcept
{
    dump.id = static_cast<int16_t> (header.id);
    dump.flagBit0 = header.flagBit0;
    dump.flagBit1 = header.flagBit1;
    dump.flagBit2 = header.flagBit2;
    dump.flagHigh = static_cast<uint8_t> (header.flagHigh);
}

// One message of a dump: header, data or end. False for anything else.
bool readDumpMessage (const uint8_t* data, int size, BlockDumpHeader& header, BlockDump& dump)
{
    if (data == nullptr || size <= 5 || data[0] != SysEx::start)
        return false;
    switch (data[5])
    {
        case BlockDumpMessage::headerFunction:
            if (! readHeader (data, size, header))
                return false;
            copyHeaderInto (header, dump);
            return true;
        case BlockDumpMessage::dataFunction:
            readDataWords (data, size, [&dump] (uint16_t w) { dump.words.push_back (static_cast<int32_t> (w)); });
            return true;
        case BlockDumpMessage::endFunction:
            return true;
        default:
            return false;
    }
}

bool wordCountMatches (const BlockDumpHeader& header, const BlockDump& dump) noexcept
{
    return header.wordCount == static_cast<uint16_t> (dump.words.size() & 0xFFFF);
}
}

bool buildGetBlockData (SysExRequest& request, uint16_t id, uint8_t model)
{
    uint8_t payload[2];
    encodeSeptets (payload, id, 2);
    buildSysExMessage (request.message, BlockDumpMessage::requestFunction, payload, sizeof (payload), model);
    request.setExpectedReplyCount (3);
    return true;
}

bool buildBlockDumpHeader (juce::MidiMessage& out, const BlockDumpHeader& header, uint8_t model)
{
    uint8_t payload[5] = {};
    encodeSeptets (payload, header.id, 2);
    encodeSeptets (payload + 2, header.wordCount, 2);
    const bool hasFlags = model < 16;
    if (hasFlags)
        payload[4] = header.flags & 0x7F;
    buildSysExMessage (out, BlockDumpMessage::headerFunction, payload, hasFlags ? 5 : 4, model);
    return true;
}

bool parseBlockDumpHeader (const juce::MidiMessage& message, BlockDumpHeader& header)
{
    return readHeader (message.getRawData(), message.getRawDataSize(), header);
}

bool buildBlockDumpData (juce::MidiMessage& out, const BlockDataChunk& chunk, uint8_t model)
{
    std::vector<uint8_t> payload (2 + 3 * static_cast<size_t> (chunk.count), 0);
    encodeSeptets (payload.data(), chunk.count, 2);
    const uint32_t available = static_cast<uint32_t> (chunk.words.size());
    for (uint32_t i = 0; i < chunk.count && i < available; ++i)
        encodeWord16 (payload.data() + 2 + 3 * i, static_cast<uint16_t> (chunk.words.getUnchecked (static_cast<int> (i))));
    buildSysExMessage (out, BlockDumpMessage::dataFunction, payload.data(), static_cast<uint32_t> (payload.size()), model);
    return true;
}

bool parseBlockDumpData (const juce::MidiMessage& message, BlockDataChunk& chunk)
{
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();
    if (! isRawFrameWithFunction (data, size, BlockDumpMessage::dataFunction))
        return false;
    chunk.count = decodeSeptets (data, size, 6, 2);
    chunk.words.clearQuick();
    chunk.words.ensureStorageAllocated (static_cast<int> (chunk.count));
    readDataWords (data, size, [&chunk] (uint16_t w) { chunk.words.add (static_cast<int16_t> (w)); });
    return true;
}

bool buildBlockDumpEnd (juce::MidiMessage& out, uint8_t model)
{
    buildSysExMessage (out, BlockDumpMessage::endFunction, nullptr, 0, model);
    return true;
}

bool isBlockDumpEnd (const juce::MidiMessage& message) noexcept
{
    return isRawFrameWithFunction (message.getRawData(), message.getRawDataSize(), BlockDumpMessage::endFunction);
}

bool parseBlockData (const SysExRequest& request, BlockDump& dump)
{
    if (! isRawFrameWithFunction (request.message.getRawData(), request.message.getRawDataSize(), BlockDumpMessage::requestFunction))
        return false;
    const size_t numReplies = request.getNumReplies();
    if (static_cast<int64_t> (numReplies) != request.getExpectedReplyCount())
        return false;

    BlockDumpHeader header;
    juce::MidiMessage reply;
    for (size_t i = 0; i < numReplies; ++i)
    {
        if (! request.getReply (i, reply))
            return false;
        if (! readDumpMessage (reply.getRawData(), reply.getRawDataSize(), header, dump))
            return false;
    }
    return wordCountMatches (header, dump);
}

bool parseBlockDumpFile (const juce::MemoryBlock& bytes, BlockDump& dump)
{
    if (bytes.isEmpty())
        return false;

    SysExBuffer buffer;
    buffer.appendMessages (bytes.getData(), bytes.getSize(), SysExBuffer::selectAllOfMaker);

    // Bytes without a single message of the maker are not a block dump,
    // although their word count (0) would match the words found (none).
    int messages = 0;
    BlockDumpHeader header;
    juce::MemoryBlock message;
    while (buffer.findNextMessage (message))
    {
        ++messages;
        if (! readDumpMessage (static_cast<const uint8_t*> (message.getData()), static_cast<int> (message.getSize()), header, dump))
            return false;
        message.reset();
    }
    return messages > 0 && wordCountMatches (header, dump);
}

bool buildBlockDumpFrames (const BlockDumpHeader& header, const std::vector<int32_t>& words,
                           juce::Array<juce::MidiMessage>& frames, uint8_t model)
{
    if (words.size() > 0x3FFF)
        return false;

    BlockDumpHeader h = header;
    h.wordCount = static_cast<uint16_t> (words.size());
    juce::MidiMessage m;
    buildBlockDumpHeader (m, h, model);
    frames.add (m);

    for (size_t first = 0; first < words.size(); first += BlockDumpMessage::wordsPerMessage)
    {
        BlockDataChunk chunk;
        const size_t n = juce::jmin (static_cast<size_t> (BlockDumpMessage::wordsPerMessage), words.size() - first);
        chunk.count = static_cast<uint32_t> (n);
        for (size_t i = 0; i < n; ++i)
            chunk.words.add (static_cast<int16_t> (words[first + i]));
        buildBlockDumpData (m, chunk, model);
        frames.add (m);
    }

    buildBlockDumpEnd (m, model);
    frames.add (m);
    return true;
}
