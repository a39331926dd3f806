#include "device/link/CabDumpMessages.h"
#include "device/link/SmallReplies.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"

namespace
{
bool isFrame (const juce::MidiMessage& m) noexcept
{
    return m.getRawDataSize() > 5 && m.getRawData()[0] == SysEx::start;
}

bool isRequestFor (const SysExRequest& request, uint8_t a, uint8_t b) noexcept
{
    const auto& m = request.message;
    if (! isFrame (m))
        return false;
    const uint8_t f = m.getRawData()[5];
    return f == a || f == b;
}

bool holdsExpectedReplies (const SysExRequest& request)
{
    return static_cast<int64_t> (request.getNumReplies()) == request.getExpectedReplyCount();
}

// Appends count words of five septets from offset 8; a word whose five
// bytes are not all inside the message is 0.
void appendWords (const juce::MidiMessage& m, uint32_t count, juce::MemoryBlock& samples)
{
    const int size = m.getRawDataSize();
    const auto* data = m.getRawData();
    for (uint32_t i = 0; i < count; ++i)
    {
        const int64_t position = 8 + 5 * static_cast<int64_t> (i);
        const uint32_t word = position + 5 <= size ? decodeWord32 (data + position) : 0u;
        samples.append (&word, sizeof (word));
    }
}

// Walks the replies of a dump with the given header, data and footer
// functions; onHeader reads the header into the dump and empties its samples.
template <typename OnHeader>
bool readDump (const SysExRequest& request, uint8_t headerFunction, uint8_t dataFunction, uint8_t footerFunction,
               juce::MemoryBlock& samples, OnHeader&& onHeader)
{
    uint32_t footer = 0;
    const size_t n = request.getNumReplies();
    for (size_t i = 0; i < n; ++i)
    {
        juce::MidiMessage reply;
        if (! request.getReply (i, reply) || ! isFrame (reply))
            return false;
        const uint8_t f = reply.getRawData()[5];
        if (f == SmallReply::statusFunction)
            continue;
        if (f == headerFunction)
        {
            if (! onHeader (reply))
                return false;
        }
        else if (f == dataFunction)
            appendWords (reply, decodeSeptets (&reply, 6, 2), samples);
        else if (f == footerFunction)
            footer = decodeSeptets (&reply, 6, 5);
        else
            return false;
    }
    return footer == sampleWordsXor (samples);
}
}

uint32_t sampleWordsXor (const juce::MemoryBlock& samples) noexcept
{
    uint32_t x = 0;
    const size_t words = samples.getSize() / 4;
    const auto* bytes = static_cast<const uint8_t*> (samples.getData());
    for (size_t i = 0; i < words; ++i)
    {
        uint32_t w;
        std::memcpy (&w, bytes + 4 * i, sizeof (w));
        x ^= w;
    }
    return x;
}

bool parseCabDumpHeader (const juce::MidiMessage& message, CabDumpHeader& header)
{
    if (! isFrameWithFunction (message, CabDumpFunction::userHeader))
        return false;
    const uint8_t model = message.getRawData()[4];
    if (model >= SysEx::modelTarqonIII)
    {
        header.slot = decodeSeptets (&message, 6, 2);
        header.wordCount = decodeSeptets (&message, 8, 2);
    }
    else if (model >= 6 && model <= 8)
    {
        header.slot = decodeSeptets (&message, 7, 1) | (decodeSeptets (&message, 6, 1) << 7);
        header.wordCount = decodeSeptets (&message, 8, 2);
    }
    else
    {
        header.slot = decodeSeptets (&message, 6, 1);
        header.wordCount = decodeSeptets (&message, 7, 2);
    }
    return true;
}

bool parseCabDump2Header (const juce::MidiMessage& message, CabDump2Header& header)
{
    if (! isFrameWithFunction (message, CabDumpFunction::captureHeader))
        return false;
    if (message.getRawData()[4] < SysEx::modelTarqonIII)
    {
        header.slot = static_cast<int16_t> (decodeSeptets (&message, 6, 1));
        header.wordCount = decodeSeptets (&message, 7, 2);
    }
    else if (message.getRawDataSize() >= 9)
    {
        const auto* d = message.getRawData();
        header.wordCount = (static_cast<uint32_t> (d[6] & 0x7F) << 14) | static_cast<uint32_t> (d[7] & 0x7F)
                           | (static_cast<uint32_t> (d[8] & 0x7F) << 7);
    }
    return true;
}

bool parsePlenaraCabHeader (const juce::MidiMessage& message, PlenaraCabHeader& header)
{
    if (! isFrameWithFunction (message, CabDumpFunction::plenaraHeader))
        return false;
    header.slot = decodeSeptets (&message, 6, 1);
    header.index = decodeSeptets (&message, 7, 2);
    header.wordCount = message.getRawDataSize() > 11 ? decodeSeptets (&message, 9, 3) : 0u;
    return true;
}

bool parseCabDump (const SysExRequest& request, CabDump& dump)
{
    if (! isRequestFor (request, CabDumpFunction::getUserCab, CabDumpFunction::captureRequest)
        || ! holdsExpectedReplies (request))
        return false;
    return readDump (request, CabDumpFunction::userHeader, CabDumpFunction::userData, CabDumpFunction::userFooter,
                     dump.samples, [&] (const juce::MidiMessage& m)
                     {
                         CabDumpHeader header;
                         if (! parseCabDumpHeader (m, header))
                             return false;
                         dump.slot = static_cast<int32_t> (header.slot);
                         dump.samples.reset();
                         return true;
                     });
}

bool parsePlenaraCabDump (const SysExRequest& request, PlenaraCabDump& dump)
{
    if (! isRequestFor (request, CabDumpFunction::getPlenaraCab, CabDumpFunction::captureRequest)
        || ! holdsExpectedReplies (request))
        return false;
    return readDump (request, CabDumpFunction::plenaraHeader, CabDumpFunction::plenaraData,
                     CabDumpFunction::plenaraFooter, dump.samples, [&] (const juce::MidiMessage& m)
                     {
                         PlenaraCabHeader header;
                         if (! parsePlenaraCabHeader (m, header))
                             return false;
                         dump.slot = header.slot;
                         dump.index = header.index;
                         dump.samples.reset();
                         return true;
                     });
}
