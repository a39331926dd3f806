#include "device/link/PresetDumpMessages.h"
#include "device/link/Checksums.h"
#include "device/link/SysExLayout.h"
#include "device/link/SysExRequest.h"
#include "device/link/SysExWriter.h"

#include <vector>

namespace
{
// Writes a layout's number fields back to back from the first payload byte.
std::vector<uint8_t> payloadFromLayout (const SysExLayoutField* layout, std::initializer_list<uint32_t> values)
{
    std::vector<uint8_t> payload (static_cast<size_t> (layoutPayloadLength (layout)), 0);
    auto value = values.begin();
    for (auto* f = layout; f->id != -1 && value != values.end(); ++f, ++value)
        encodeSeptets (payload.data() + (f->position - SysEx::headerSize), *value, f->width);
    return payload;
}

uint32_t layoutField (const juce::MidiMessage& message, const SysExLayoutField* layout, int id) noexcept
{
    return decodeSeptets (&message, layoutFieldPosition (layout, id), layoutFieldWidth (layout, id));
}

void appendDataWords (const juce::MidiMessage& message, juce::MemoryBlock& words)
{
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();
    const int count = static_cast<int> (decodeSeptets (&message, 6, 2));
    const size_t start = words.getSize();
    words.setSize (start + static_cast<size_t> (count) * 2, true);
    auto* out = static_cast<uint8_t*> (words.getData()) + start;
    for (int i = 0; i < count; ++i)
    {
        const int at = 8 + 3 * i;
        const uint16_t w = at + 3 <= size ? decodeWord16 (data + at) : 0;
        std::memcpy (out + 2 * i, &w, 2);
    }
}
}

bool splitPresetNumber (int n, int& bank, int& slot) noexcept
{
    if (n < 0)
        return false;
    bank = n >> 7;
    slot = n & 0x7F;
    return true;
}

int32_t presetDumpReplyCount (uint8_t model) noexcept
{
    switch (model)
    {
        case 3: case 5: case 10: return 34;
        case 6: case 7: case 8: return 66;
        case 16: return 18;
        case 17: case 18: return 10;
        case 20: case 21: return 6;
        default: return -1;
    }
}

uint32_t presetImageChecksum (const juce::MemoryBlock& words) noexcept
{
    // MemoryBlock storage is allocated with malloc's alignment.
    return xorChecksum16 (static_cast<const uint16_t*> (words.getData()), words.getSize() / 2);
}

bool buildGetPresetDump (SysExRequest& request, const PresetLocation& location, uint8_t model)
{
    const auto payload = payloadFromLayout (getSysExLayout (PresetDump::requestFunction, model),
                                            { location.bank & 0x7F, static_cast<uint32_t> (location.slot) & 0x7F,
                                              static_cast<uint32_t> (location.flag) & 0x7F });
    buildSysExMessage (request.message, PresetDump::requestFunction, payload.data(), static_cast<uint32_t> (payload.size()), model);
    request.setExpectedReplyCount (presetDumpReplyCount (model));
    return true;
}

bool buildPresetDumpHeader (juce::MidiMessage& out, const PresetDumpHeader& header, uint8_t model)
{
    const auto payload = payloadFromLayout (getSysExLayout (PresetDump::headerFunction, model),
                                            { header.bank, header.slot, header.wordCount });
    buildSysExMessage (out, PresetDump::headerFunction, payload.data(), static_cast<uint32_t> (payload.size()), model);
    return true;
}

bool buildPresetDumpData (juce::MidiMessage& out, const PresetDataChunk& chunk, uint8_t model)
{
    const auto* layout = getSysExLayout (PresetDump::dataFunction, model);
    std::vector<uint8_t> payload (static_cast<size_t> (layoutPayloadLength (layout)), 0);
    encodeSeptets (payload.data(), chunk.wordCount, 2);

    const int room = PresetDump::wordsPerMessage (model);
    const int available = static_cast<int> (chunk.words.getSize() / 2);
    const int n = juce::jmin (static_cast<int> (chunk.wordCount), room, available);
    const auto* words = static_cast<const uint8_t*> (chunk.words.getData());
    for (int i = 0; i < n; ++i)
    {
        uint16_t w;
        std::memcpy (&w, words + 2 * i, 2);
        encodeWord16 (payload.data() + 2 + 3 * i, w);
    }
    buildSysExMessage (out, PresetDump::dataFunction, payload.data(), static_cast<uint32_t> (payload.size()), model);
    return true;
}

bool buildPresetDumpFooter (juce::MidiMessage& out, uint32_t checksum, uint8_t model)
{
    const auto payload = payloadFromLayout (getSysExLayout (PresetDump::footerFunction, model), { checksum });
    buildSysExMessage (out, PresetDump::footerFunction, payload.data(), static_cast<uint32_t> (payload.size()), model);
    return true;
}

bool parsePresetDumpHeader (const juce::MidiMessage& message, PresetDumpHeader& header)
{
    if (! isFrameWithFunction (message, PresetDump::headerFunction))
        return false;
    const auto* layout = getSysExLayout (PresetDump::headerFunction, message.getRawData()[4]);
    header.bank = static_cast<uint16_t> (layoutField (message, layout, 0));
    header.slot = static_cast<uint16_t> (layoutField (message, layout, 1));
    header.wordCount = static_cast<uint16_t> (layoutField (message, layout, 2));
    return true;
}

bool parsePresetDumpData (const juce::MidiMessage& message, PresetDataChunk& chunk)
{
    if (! isFrameWithFunction (message, PresetDump::dataFunction))
        return false;
    chunk.wordCount = static_cast<uint16_t> (decodeSeptets (&message, 6, 2));
    chunk.words.reset();
    appendDataWords (message, chunk.words);
    return true;
}

bool parsePresetDumpFooter (const juce::MidiMessage& message, uint32_t& checksum)
{
    if (! isFrameWithFunction (message, PresetDump::footerFunction))
        return false;
    checksum = decodeSeptets (&message, 6, 3);
    return true;
}

bool parsePresetDump (const SysExRequest& request, PresetImage& image)
{
    if (! isFrameWithFunction (request.message, PresetDump::requestFunction))
        return false;
    const size_t numReplies = request.getNumReplies();
    if (static_cast<int64_t> (numReplies) != request.getExpectedReplyCount())
        return false;

    uint32_t footer = 0;
    juce::MidiMessage reply;
    for (size_t i = 0; i < numReplies; ++i)
    {
        if (! request.getReply (i, reply))
            return false;
        const auto* data = reply.getRawData();
        if (reply.getRawDataSize() <= 5 || data[0] != SysEx::start)
            return false;

        switch (data[5])
        {
            case PresetDump::headerFunction:
            {
                PresetDumpHeader header;
                parsePresetDumpHeader (reply, header);
                image.bank = header.bank;
                image.slot = header.slot;
                image.words.reset();
                break;
            }
            case PresetDump::dataFunction:
                appendDataWords (reply, image.words);
                break;
            case PresetDump::footerFunction:
                parsePresetDumpFooter (reply, footer);
                break;
            default:
                return false;
        }
    }
    return footer == presetImageChecksum (image.words);
}

bool buildPresetDumpFrames (const PresetImage& image, juce::Array<juce::MidiMessage>& frames, uint8_t model)
{
    // The header's word count is 14 bits below model 16 and a 16-bit record
    // field from 16: a larger image cannot be described by one dump.
    const int total = image.getNumWords();
    if (total > (model >= 16 ? 0xFFFF : 0x3FFF))
        return false;
    PresetDumpHeader header;
    header.bank = static_cast<uint16_t> (image.bank);
    header.slot = static_cast<uint16_t> (image.slot);
    header.wordCount = static_cast<uint16_t> (total);

    juce::MidiMessage m;
    buildPresetDumpHeader (m, header, model);
    frames.add (m);

    const int room = PresetDump::wordsPerMessage (model);
    const auto* words = static_cast<const uint8_t*> (image.words.getData());
    for (int first = 0; first < total; first += room)
    {
        PresetDataChunk chunk;
        chunk.wordCount = static_cast<uint16_t> (juce::jmin (room, total - first));
        chunk.words.append (words + 2 * first, static_cast<size_t> (chunk.wordCount) * 2);
        buildPresetDumpData (m, chunk, model);
        frames.add (m);
    }

    buildPresetDumpFooter (m, presetImageChecksum (image.words), model);
    frames.add (m);
    return true;
}

void redirectPresetHeaderToEditBuffer (SysExWriter& writer)
{
    // The bank byte sits at offset 6; the model byte at 4 chooses the layout.
    if (writer.getSize() <= 6)
        return;
    const uint8_t model = writer.getData()[4];
    writer.writeByte (6, 0x7F);
    writer.finishMessage (model < 16 ? 10 : 11);
}
