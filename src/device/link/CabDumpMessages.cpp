#include "device/link/CabDumpMessages.h"
#include "device/link/Checksums.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"

#include <vector>

namespace
{
bool isOlderWideModel (uint8_t model) noexcept { return model >= 6 && model <= 8; }

uint32_t field (const juce::MidiMessage& m, int position, int width) noexcept
{
    return decodeSeptets (&m, position, width);
}

// Appends the words of a data frame that lie wholly inside it (at most the
// count given).
void appendWords32 (const juce::MidiMessage& m, uint32_t count, juce::MemoryBlock& out)
{
    const auto n = dataFrameWordCount (m, count);
    const size_t start = out.getSize();
    out.setSize (start + static_cast<size_t> (n) * 4, true);
    auto* dest = static_cast<uint8_t*> (out.getData()) + start;
    for (uint32_t i = 0; i < n; ++i)
    {
        const uint32_t w = decodeWord32 (m.getRawData() + 8 + 5 * static_cast<size_t> (i));
        std::memcpy (dest + 4 * static_cast<size_t> (i), &w, 4);
    }
}

bool build (juce::MidiMessage& out, uint8_t function, const std::vector<uint8_t>& payload, uint8_t model)
{
    buildSysExMessage (out, function, payload.data(), static_cast<uint32_t> (payload.size()), model);
    return true;
}

// Bank as one septet, index as 14 bits.
std::vector<uint8_t> bankIndexPayload (uint32_t bank, uint32_t index)
{
    std::vector<uint8_t> payload (3, 0);
    payload[0] = static_cast<uint8_t> (bank & 0x7F);
    encodeSeptets (payload.data() + 1, index, 2);
    return payload;
}

// The footer value is the five-septet field at 6, 0 when the message is too short.
uint32_t footerValue (const juce::MidiMessage& m) noexcept
{
    return field (m, 6, 5);
}

// Common steps of the dump readers over a request's replies: the request
// must be a frame with one of the functions and hold its expected replies;
// `step` reads each reply and answers false to stop. True when the footer
// value read equals the XOR of the samples.
template <typename Step>
bool readDumpReplies (const SysExRequest& request, std::initializer_list<uint8_t> requestFunctions,
                      uint8_t dataFunction, juce::MemoryBlock& samples, Step&& step)
{
    const auto& message = request.message;
    if (! isSysExFrame (message))
        return false;
    const uint8_t function = message.getRawData()[5];
    if (std::find (requestFunctions.begin(), requestFunctions.end(), function) == requestFunctions.end())
        return false;
    const size_t numReplies = request.getNumReplies();
    if (static_cast<int64_t> (numReplies) != request.getExpectedReplyCount())
        return false;

    DumpWords words (request, dataFunction);
    uint32_t footer = 0;
    bool ok = true;
    juce::MidiMessage reply;
    for (size_t i = 0; i < numReplies && ok; ++i)
        ok = request.getReply (i, reply) && isSysExFrame (reply) && step (reply, footer, words);

    words.storeInto (samples);
    return ok && footer == sampleWordsXor (samples);
}
}

uint32_t dataFrameWordCount (const juce::MidiMessage& frame, uint32_t declaredCount) noexcept
{
    const int size = frame.getRawDataSize();
    const auto room = size > 8 ? static_cast<uint32_t> ((size - 8) / 5) : 0u;
    return juce::jmin (declaredCount, room);
}

DumpWords::DumpWords (const SysExRequest& request, uint8_t dataFunction)
{
    size_t total = 0;
    juce::MidiMessage reply;
    for (size_t i = 0; i < request.getNumReplies(); ++i)
        if (request.getReply (i, reply) && isRawFrameWithFunction (reply.getRawData(), reply.getRawDataSize(), dataFunction))
            total += dataFrameWordCount (reply, field (reply, 6, 2));
    words.reserve (total);
}

void DumpWords::append (const juce::MidiMessage& frame, uint32_t declaredCount)
{
    const auto n = dataFrameWordCount (frame, declaredCount);
    for (uint32_t i = 0; i < n; ++i)
        words.push_back (decodeWord32 (frame.getRawData() + 8 + 5 * static_cast<size_t> (i)));
}

void DumpWords::storeInto (juce::MemoryBlock& samples) const
{
    samples.replaceAll (words.data(), words.size() * sizeof (uint32_t));
}

uint32_t sampleWordsXor (const juce::MemoryBlock& samples) noexcept
{
    // MemoryBlock storage is allocated with malloc's alignment.
    return xorChecksum32 (static_cast<const uint32_t*> (samples.getData()), samples.getSize() / 4);
}

//==============================================================================
bool buildGetCab (SysExRequest& request, uint32_t slot, uint8_t model)
{
    std::vector<uint8_t> payload;
    if (model >= 16)
    {
        payload.resize (2);
        encodeSeptets (payload.data(), slot, 2);
    }
    else if (isOlderWideModel (model))
    {
        payload = { static_cast<uint8_t> ((slot >> 7) & 0x7F), static_cast<uint8_t> (slot & 0x7F) };
    }
    else
    {
        payload = { static_cast<uint8_t> (slot & 0x7F) };
    }
    build (request.message, CabDumpFunction::getUserCab, payload, model);
    request.setExpectedReplyCount (model == 16 || model == 17 || model == 18 ? 10 : 66);
    return true;
}

bool buildGetPlenaraCab (SysExRequest& request, uint32_t bank, uint32_t index, uint8_t model)
{
    build (request.message, CabDumpFunction::getPlenaraCab, bankIndexPayload (bank, index), model);
    request.setExpectedReplyCount (3);
    return true;
}

bool buildGetNamModel (SysExRequest& request, int bank, int index, uint8_t model)
{
    build (request.message, CabDumpFunction::getNamModel,
           bankIndexPayload (static_cast<uint32_t> (bank), static_cast<uint32_t> (index)), model);
    request.setExpectedReplyCount (3);
    return true;
}

bool buildSlotRequest1B (juce::MidiMessage& out, int a, int b, uint8_t model)
{
    return build (out, CabDumpFunction::slotRequest1B,
                  bankIndexPayload (static_cast<uint32_t> (a), static_cast<uint32_t> (b)), model);
}

//==============================================================================
bool buildCabDumpHeader (juce::MidiMessage& out, uint32_t slot, uint32_t wordCount, uint8_t model)
{
    std::vector<uint8_t> payload;
    if (model >= 16)
    {
        payload.resize (4);
        encodeSeptets (payload.data(), slot, 2);
        encodeSeptets (payload.data() + 2, wordCount, 2);
    }
    else if (isOlderWideModel (model))
    {
        payload.resize (4);
        payload[0] = static_cast<uint8_t> ((slot >> 7) & 0x7F);
        payload[1] = static_cast<uint8_t> (slot & 0x7F);
        encodeSeptets (payload.data() + 2, wordCount, 2);
    }
    else
    {
        payload.resize (3);
        payload[0] = static_cast<uint8_t> (slot & 0x7F);
        encodeSeptets (payload.data() + 1, wordCount, 2);
    }
    return build (out, CabDumpFunction::userHeader, payload, model);
}

bool parseCabDumpHeader (const juce::MidiMessage& message, CabDumpHeader& header)
{
    if (! isRawFrameWithFunction (message.getRawData(), message.getRawDataSize(), CabDumpFunction::userHeader))
        return false;
    const uint8_t model = message.getRawData()[4];
    if (model >= 16)
    {
        header.slot = field (message, 6, 2);
        header.wordCount = field (message, 8, 2);
    }
    else if (isOlderWideModel (model))
    {
        // The slot's high septet comes first.
        header.slot = field (message, 7, 1) | (field (message, 6, 1) << 7);
        header.wordCount = field (message, 8, 2);
    }
    else
    {
        header.slot = field (message, 6, 1);
        header.wordCount = field (message, 7, 2);
    }
    return true;
}

bool buildCabDumpData (juce::MidiMessage& out, const uint32_t* words, uint32_t count, uint8_t model)
{
    if (words == nullptr && count > 0)
        return false;
    const auto places = static_cast<uint32_t> (CabDumpFunction::wordsPerMessage (model));
    std::vector<uint8_t> payload (2 + 5 * static_cast<size_t> (places), 0);
    encodeSeptets (payload.data(), count, 2);
    for (uint32_t i = 0; i < count && i < places; ++i)
        encodeWord32 (payload.data() + 2 + 5 * i, words[i]);
    return build (out, CabDumpFunction::userData, payload, model);
}

bool parseCabDumpData (const juce::MidiMessage& message, CabDataChunk& chunk)
{
    if (! isRawFrameWithFunction (message.getRawData(), message.getRawDataSize(), CabDumpFunction::userData))
        return false;
    chunk.count = field (message, 6, 2);
    chunk.words.reset();
    appendWords32 (message, chunk.count, chunk.words);
    return true;
}

bool buildCabDumpFooter (juce::MidiMessage& out, uint32_t value, uint8_t model)
{
    std::vector<uint8_t> payload (5, 0);
    encodeWord32 (payload.data(), value);
    return build (out, CabDumpFunction::userFooter, payload, model);
}

bool parseCabDumpFooter (const juce::MidiMessage& message, uint32_t& value)
{
    if (! isRawFrameWithFunction (message.getRawData(), message.getRawDataSize(), CabDumpFunction::userFooter))
        return false;
    value = footerValue (message);
    return true;
}

bool parseCabDump (const SysExRequest& request, CabDump& dump)
{
    // A dump without its header is none: a refusal (a status reply alone)
    // answers in its place.
    bool sawHeader = false;
    const bool read = readDumpReplies (request, { CabDumpFunction::getUserCab, CabDumpFunction::captureRequest },
                                       CabDumpFunction::userData, dump.samples,
                                       [&dump, &sawHeader] (const juce::MidiMessage& reply, uint32_t& footer, DumpWords& words)
                                       {
                                           switch (reply.getRawData()[5])
                                           {
                                               case CabDumpFunction::statusReply:
                                                   return true;
                                               case CabDumpFunction::userHeader:
                                               {
                                                   sawHeader = true;
                                                   CabDumpHeader header;
                                                   parseCabDumpHeader (reply, header);
                                                   dump.slot = static_cast<int32_t> (header.slot);
                                                   words.restart();
                                                   return true;
                                               }
                                               case CabDumpFunction::userData:
                                                   words.append (reply, field (reply, 6, 2));
                                                   return true;
                                               case CabDumpFunction::userFooter:
                                                   footer = footerValue (reply);
                                                   return true;
                                               default:
                                                   return false;
                                           }
                                       });
    return read && sawHeader;
}

//==============================================================================
bool parseCabDump2Header (const juce::MidiMessage& message, CabDump2Header& header)
{
    if (! isRawFrameWithFunction (message.getRawData(), message.getRawDataSize(), CabDumpFunction::captureHeader))
        return false;
    if (message.getRawData()[4] < 16)
    {
        header.slot = static_cast<int16_t> (field (message, 6, 1));
        header.wordCount = field (message, 7, 2);
    }
    else if (message.getRawDataSize() >= 9)
    {
        // 21 bits: byte 6 holds bits 14-20, byte 7 bits 0-6, byte 8 bits 7-13.
        header.wordCount = (field (message, 6, 1) << 14) | field (message, 7, 1) | (field (message, 8, 1) << 7);
    }
    return true;
}

bool parseCabDump2Data (const juce::MidiMessage& message, CabDataChunk& chunk)
{
    if (! isRawFrameWithFunction (message.getRawData(), message.getRawDataSize(), CabDumpFunction::captureData))
        return false;
    chunk.count = field (message, 6, 2) & 0xFFFF;
    chunk.words.reset();
    appendWords32 (message, chunk.count, chunk.words);
    return true;
}

bool parseCabDump2Footer (const juce::MidiMessage& message, uint32_t& value)
{
    if (! isRawFrameWithFunction (message.getRawData(), message.getRawDataSize(), CabDumpFunction::captureFooter))
        return false;
    value = footerValue (message);
    return true;
}

//==============================================================================
bool buildPlenaraCabHeader (juce::MidiMessage& out, const PlenaraCabHeader& header, uint8_t model)
{
    std::vector<uint8_t> payload (6, 0);
    payload[0] = static_cast<uint8_t> (header.slot & 0x7F);
    encodeSeptets (payload.data() + 1, header.index, 2);
    encodeSeptets (payload.data() + 3, header.wordCount, 3);
    return build (out, CabDumpFunction::plenaraHeader, payload, model);
}

bool parsePlenaraCabHeader (const juce::MidiMessage& message, PlenaraCabHeader& header)
{
    if (! isRawFrameWithFunction (message.getRawData(), message.getRawDataSize(), CabDumpFunction::plenaraHeader))
        return false;
    header.slot = field (message, 6, 1);
    header.index = field (message, 7, 2);
    header.wordCount = field (message, 9, 3);
    return true;
}

bool buildPlenaraCabData (juce::MidiMessage& out, const juce::MemoryBlock& words, uint8_t model)
{
    const size_t count = words.getSize() / 4;
    std::vector<uint8_t> payload (2 + 5 * count, 0);
    payload[0] = static_cast<uint8_t> (count & 0x7F);
    payload[1] = static_cast<uint8_t> ((count >> 7) & 0x7F);
    const auto* src = static_cast<const uint8_t*> (words.getData());
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t w;
        std::memcpy (&w, src + 4 * i, 4);
        encodeWord32 (payload.data() + 2 + 5 * i, w);
    }
    return build (out, CabDumpFunction::plenaraData, payload, model);
}

bool parsePlenaraCabData (const juce::MidiMessage& message, juce::MemoryBlock& words)
{
    if (! isRawFrameWithFunction (message.getRawData(), message.getRawDataSize(), CabDumpFunction::plenaraData))
        return false;
    words.reset();
    appendWords32 (message, field (message, 6, 2), words);
    return true;
}

bool buildPlenaraCabFooter (juce::MidiMessage& out, uint32_t value, uint8_t model)
{
    std::vector<uint8_t> payload (5, 0);
    encodeWord32 (payload.data(), value);
    return build (out, CabDumpFunction::plenaraFooter, payload, model);
}

bool parsePlenaraCabFooter (const juce::MidiMessage& message, uint32_t& value)
{
    if (! isRawFrameWithFunction (message.getRawData(), message.getRawDataSize(), CabDumpFunction::plenaraFooter))
        return false;
    value = footerValue (message);
    return true;
}

bool parsePlenaraCabDump (const SysExRequest& request, PlenaraCabDump& dump)
{
    // A dump without its header is none: a refusal (a status reply alone)
    // answers in its place.
    bool sawHeader = false;
    const bool read = readDumpReplies (request, { CabDumpFunction::getPlenaraCab, CabDumpFunction::captureRequest },
                                       CabDumpFunction::plenaraData, dump.samples,
                                       [&dump, &sawHeader] (const juce::MidiMessage& reply, uint32_t& footer, DumpWords& words)
                                       {
                                           switch (reply.getRawData()[5])
                                           {
                                               case CabDumpFunction::statusReply:
                                                   return true;
                                               case CabDumpFunction::plenaraHeader:
                                               {
                                                   sawHeader = true;
                                                   PlenaraCabHeader header;
                                                   parsePlenaraCabHeader (reply, header);
                                                   dump.slot = header.slot;
                                                   dump.index = header.index;
                                                   words.restart();
                                                   return true;
                                               }
                                               case CabDumpFunction::plenaraData:
                                                   words.append (reply, field (reply, 6, 2));
                                                   return true;
                                               case CabDumpFunction::plenaraFooter:
                                                   footer = footerValue (reply);
                                                   return true;
                                               default:
                                                   return false;
                                           }
                                       });
    return read && sawHeader;
}

//==============================================================================
bool buildCabDumpFrames (uint32_t slot, const juce::MemoryBlock& samples, juce::Array<juce::MidiMessage>& frames, uint8_t model)
{
    const size_t total = samples.getSize() / 4;
    if (total > 0x3FFF)
        return false;

    juce::MidiMessage m;
    buildCabDumpHeader (m, slot, static_cast<uint32_t> (total), model);
    frames.add (m);

    const auto places = static_cast<size_t> (CabDumpFunction::wordsPerMessage (model));
    std::vector<uint32_t> chunk (places);
    const auto* src = static_cast<const uint8_t*> (samples.getData());
    for (size_t first = 0; first < total; first += places)
    {
        const size_t n = juce::jmin (places, total - first);
        std::memcpy (chunk.data(), src + 4 * first, 4 * n);
        buildCabDumpData (m, chunk.data(), static_cast<uint32_t> (n), model);
        frames.add (m);
    }

    buildCabDumpFooter (m, sampleWordsXor (samples), model);
    frames.add (m);
    return true;
}

bool buildPlenaraCabDumpFrames (uint32_t bank, uint32_t index, const juce::MemoryBlock& samples,
                                juce::Array<juce::MidiMessage>& frames, uint8_t model)
{
    const size_t total = samples.getSize() / 4;
    if (total > 0x1FFFFF)
        return false;

    juce::MidiMessage m;
    buildPlenaraCabHeader (m, { bank, index, static_cast<uint32_t> (total) }, model);
    frames.add (m);

    const auto* src = static_cast<const uint8_t*> (samples.getData());
    for (size_t first = 0; first < total; first += CabDumpFunction::plenaraWordsPerMessage)
    {
        const size_t n = juce::jmin (static_cast<size_t> (CabDumpFunction::plenaraWordsPerMessage), total - first);
        buildPlenaraCabData (m, juce::MemoryBlock (src + 4 * first, 4 * n), model);
        frames.add (m);
    }

    buildPlenaraCabFooter (m, sampleWordsXor (samples), model);
    frames.add (m);
    return true;
}
