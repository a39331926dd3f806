#include "irnam/nam/NamSysExMessages.h"

#include "device/link/SysExBuffer.h"
#include "device/link/SysExMessage.h"
#include "irnam/nam/NamModelConverter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
uint8_t frameModel (int modelByte) noexcept
{
    return static_cast<uint8_t> (modelByte & 0x7F);
}

uint32_t floatBits (float f) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &f, sizeof (bits));
    return bits;
}

float bitsToFloat (uint32_t bits) noexcept
{
    float f;
    std::memcpy (&f, &bits, sizeof (f));
    return f;
}

void copyFloatsToWords (const float* source, int count, uint32_t* words) noexcept
{
    for (int i = 0; i < count; ++i)
        words[i] = floatBits (source[i]);
}

void copyWordsToFloats (const uint32_t* words, int count, float* dest) noexcept
{
    for (int i = 0; i < count; ++i)
        dest[i] = bitsToFloat (words[i]);
}

// Little-endian bytes to and from words: byte 0 is the low byte of word 0.
void bytesToWords (const uint8_t* bytes, int wordCount, uint32_t* words) noexcept
{
    for (int w = 0; w < wordCount; ++w)
        words[w] = static_cast<uint32_t> (bytes[4 * w]) | (static_cast<uint32_t> (bytes[4 * w + 1]) << 8)
                   | (static_cast<uint32_t> (bytes[4 * w + 2]) << 16) | (static_cast<uint32_t> (bytes[4 * w + 3]) << 24);
}

void wordsToBytes (const uint32_t* words, int wordCount, uint8_t* bytes) noexcept
{
    for (int w = 0; w < wordCount; ++w)
        for (int b = 0; b < 4; ++b)
            bytes[4 * w + b] = static_cast<uint8_t> ((words[w] >> (8 * b)) & 0xFF);
}

uint32_t xorOfWords (const uint32_t* words, int count) noexcept
{
    uint32_t x = 0;
    for (int i = 0; i < count; ++i)
        x ^= words[i];
    return x;
}

char (&textField (QVL_NAM::NAM_METADATA& info, int index))[QVL_NAM::namTextSize]
{
    switch (index)
    {
        case 0: return info.name;
        case 1: return info.modeledBy;
        case 2: return info.gearMake;
        case 3: return info.gearModel;
        case 4: return info.gearType;
        case 5: return info.toneType;
        default: return info.trainer;
    }
}

constexpr int textFieldCount = 7;

// One message of a dump as read: checks its length and checksum and feeds
// its words into the image.
struct NamDumpReader
{
    std::vector<uint32_t> words;
    bool seenHeader = false;
    bool seenFooter = false;
    uint8_t bank = 0;
    int16_t slot = 0;

    NamDumpReader() { words.reserve (NamSysEx::imageWordCount); }

    bool readMessage (const uint8_t* m, int size)
    {
        if (size < 6)
            return false;
        if (m[size - 2] != sysexChecksum (m, static_cast<size_t> (size - 2)))
            return false;

        switch (m[5])
        {
            case NamSysEx::headerFunction:
                if (seenHeader)
                    return true;
                if (size < NamSysEx::headerSize)
                    return false;
                seenHeader = true;
                bank = static_cast<uint8_t> (m[6] & 0x7F);
                slot = static_cast<int16_t> ((m[7] & 0x7F) | ((m[8] & 0x7F) << 7));
                return true;

            case NamSysEx::dataFunction:
            {
                if (size < 8)
                    return false;
                const int n = (m[6] & 0x7F) | ((m[7] & 0x7F) << 7);
                if (size < 10 + 5 * n)
                    return false;
                if (static_cast<int> (words.size()) + n > NamSysEx::imageWordCount)
                    return false;
                for (int i = 0; i < n; ++i)
                    words.push_back (decodeWord32 (m + 8 + 5 * i));
                return true;
            }

            case NamSysEx::footerFunction:
                if (seenFooter)
                    return true;
                if (size < NamSysEx::footerSize)
                    return false;
                seenFooter = true;
                return static_cast<int> (words.size()) == NamSysEx::imageWordCount
                       && decodeWord32 (m + 6) == xorOfWords (words.data(), NamSysEx::imageWordCount);

            default:
                return false;
        }
    }
};

bool readDump (const juce::MemoryBlock& dump, NamModelRecord& out, uint8_t* bank, int16_t* slot)
{
    if (dump.getSize() <= 4)
        return false;

    // Messages start at F0 00 7E 21 and the model byte that byte 4 of the
    // dump gives. A byte that no frame can carry there (the splitter takes
    // 254 and 255 as "any model") reads as no dump at all.
    const uint8_t model = static_cast<const uint8_t*> (dump.getData())[4];
    if (model == SysExBuffer::selectAllSysEx || model == SysExBuffer::selectAllOfMaker)
        return false;

    SysExBuffer buffer;
    buffer.appendMessages (dump.getData(), dump.getSize(), model);

    NamDumpReader reader;
    juce::MemoryBlock message;
    while (buffer.findNextMessage (message))
    {
        if (! reader.readMessage (static_cast<const uint8_t*> (message.getData()), static_cast<int> (message.getSize())))
            return false;
        message.setSize (0);
    }

    if (! reader.seenHeader || ! reader.seenFooter)
        return false;
    // The footer check saw all 16,384 words. Without the format marker the
    // slot holds no model: the values read stay, under the name "<EMPTY>".
    if (! namWordsToRecord (reader.words.data(), static_cast<int> (reader.words.size()), out))
        toDeviceNamName (NamSysEx::emptySlotName, out.info.name);
    if (bank != nullptr)
        *bank = reader.bank;
    if (slot != nullptr)
        *slot = reader.slot;
    return true;
}

// Writes the dump with a new header and every other message moved to the
// model byte; false on anything but a run of whole messages with one header.
bool retargetInto (const juce::MemoryBlock& dump, int bank, int slot, int modelByte, juce::MemoryOutputStream& result)
{
    const auto* d = static_cast<const uint8_t*> (dump.getData());
    const size_t size = dump.getSize();
    const uint8_t model = frameModel (modelByte);
    bool seenHeader = false;

    for (size_t pos = 0; pos < size;)
    {
        if (d[pos] != SysEx::start)
            return false;
        const void* end = std::memchr (d + pos, SysEx::end, size - pos);
        if (end == nullptr)
            return false;
        const size_t length = static_cast<size_t> (static_cast<const uint8_t*> (end) - (d + pos)) + 1;
        if (length <= 7)
            return false;

        if (d[pos + 5] == NamSysEx::headerFunction)
        {
            if (seenHeader)
                return false; // one model per dump
            seenHeader = true;
            juce::MidiMessage header;
            buildNamHeader (header, bank, slot, modelByte);
            result.write (header.getRawData(), static_cast<size_t> (header.getRawDataSize()));
        }
        else if (d[pos + 4] != model)
        {
            std::vector<uint8_t> copy (d + pos, d + pos + length);
            copy[4] = model;
            copy[length - 2] = sysexChecksum (copy.data(), length - 2);
            result.write (copy.data(), length);
        }
        else
        {
            result.write (d + pos, length);
        }
        pos += length;
    }
    return seenHeader;
}
}

void packNamText (const char (&text)[QVL_NAM::namTextSize], uint32_t* words)
{
    uint8_t bytes[QVL_NAM::namTextSize] = {};
    for (int i = 0; i < QVL_NAM::namTextSize - 1 && text[i] != 0; ++i)
        bytes[i] = static_cast<uint8_t> (text[i]);
    bytesToWords (bytes, NamSysEx::textWords, words);
}

void unpackNamText (const uint32_t* words, char (&text)[QVL_NAM::namTextSize])
{
    uint8_t bytes[QVL_NAM::namTextSize];
    wordsToBytes (words, NamSysEx::textWords, bytes);
    bytes[QVL_NAM::namTextSize - 1] = 0;
    std::memcpy (text, bytes, sizeof (bytes));
}

void recordToNamWords (const NamModelRecord& record, uint32_t* words)
{
    std::memset (words, 0, sizeof (uint32_t) * NamSysEx::imageWordCount);

    auto info = record.info;
    for (int t = 0; t < textFieldCount; ++t)
        packNamText (textField (info, t), words + NamSysEx::textWords * t);
    words[7] |= NamSysEx::formatMarker;

    bytesToWords (record.info.weightsHash, 8, words + NamSysEx::hashWord);
    words[NamSysEx::loudnessWord] = floatBits (record.info.loudness);
    words[NamSysEx::loudnessWord + 1] = floatBits (record.info.gain);
    words[NamSysEx::loudnessWord + 2] = floatBits (record.info.inputLevelDbu);
    words[NamSysEx::loudnessWord + 3] = floatBits (record.info.outputLevelDbu);
    copyFloatsToWords (record.smallModelWeights, NamModelRecord::smallWeightCount, words + NamSysEx::smallWeightsWord);
    copyFloatsToWords (record.largeModelWeights, NamModelRecord::largeWeightCount, words + NamSysEx::largeWeightsWord);
    copyFloatsToWords (record.ampControls, NamModelRecord::ampControlCount, words + NamSysEx::ampControlsWord);
}

bool namWordsToRecord (const uint32_t* words, int count, NamModelRecord& out)
{
    out.reset();
    if (words == nullptr || count < NamSysEx::imageWordCount)
        return false;

    for (int t = 0; t < textFieldCount; ++t)
        unpackNamText (words + NamSysEx::textWords * t, textField (out.info, t));
    wordsToBytes (words + NamSysEx::hashWord, 8, out.info.weightsHash);
    out.info.loudness = bitsToFloat (words[NamSysEx::loudnessWord]);
    out.info.gain = bitsToFloat (words[NamSysEx::loudnessWord + 1]);
    out.info.inputLevelDbu = bitsToFloat (words[NamSysEx::loudnessWord + 2]);
    out.info.outputLevelDbu = bitsToFloat (words[NamSysEx::loudnessWord + 3]);
    copyWordsToFloats (words + NamSysEx::smallWeightsWord, NamModelRecord::smallWeightCount, out.smallModelWeights);
    copyWordsToFloats (words + NamSysEx::largeWeightsWord, NamModelRecord::largeWeightCount, out.largeModelWeights);
    copyWordsToFloats (words + NamSysEx::ampControlsWord, NamModelRecord::ampControlCount, out.ampControls);

    if ((words[7] >> 24) != (NamSysEx::formatMarker >> 24))
        return false;
    out.valid = 1;
    return true;
}

void buildNamHeader (juce::MidiMessage& message, int bank, int slot, int modelByte)
{
    // The last three bytes are the image's word count, 16384, as three septets.
    const uint8_t payload[] = { static_cast<uint8_t> (bank & 0x7F), static_cast<uint8_t> (slot & 0x7F),
                                static_cast<uint8_t> ((slot >> 7) & 0x7F), 0x00, 0x00, 0x01 };
    buildSysExMessage (message, NamSysEx::headerFunction, payload, sizeof (payload), frameModel (modelByte));
}

void packNamModelSysEx (const NamModelRecord& record, int bank, int slot, int modelByte, juce::OwnedArray<juce::MidiMessage>& out)
{
    std::vector<uint32_t> words (NamSysEx::imageWordCount);
    recordToNamWords (record, words.data());
    const uint8_t model = frameModel (modelByte);

    auto* header = new juce::MidiMessage();
    buildNamHeader (*header, bank, slot, modelByte);
    out.add (header);

    uint8_t payload[2 + 5 * NamSysEx::wordsPerDataMessage];
    encodeSeptets (payload, NamSysEx::wordsPerDataMessage, 2);
    for (int k = 0; k < NamSysEx::dataMessageCount; ++k)
    {
        for (int i = 0; i < NamSysEx::wordsPerDataMessage; ++i)
            encodeWord32 (payload + 2 + 5 * i, words[static_cast<size_t> (NamSysEx::wordsPerDataMessage * k + i)]);
        auto* data = new juce::MidiMessage();
        buildSysExMessage (*data, NamSysEx::dataFunction, payload, sizeof (payload), model);
        out.add (data);
    }

    uint8_t check[5];
    encodeWord32 (check, xorOfWords (words.data(), NamSysEx::imageWordCount));
    auto* footer = new juce::MidiMessage();
    buildSysExMessage (*footer, NamSysEx::footerFunction, check, sizeof (check), model);
    out.add (footer);
}

bool readNamSysEx (const juce::MemoryBlock& dump, NamModelRecord& out, uint8_t* bank, int16_t* slot)
{
    out.reset();
    if (readDump (dump, out, bank, slot))
        return true;
    out.reset();
    return false;
}

bool getNamSysExName (const juce::MemoryBlock& dump, juce::String& name)
{
    auto record = std::make_unique<NamModelRecord>();
    if (! readNamSysEx (dump, *record, nullptr, nullptr))
        return false;
    name = getNamText (record->info.name);
    return true;
}

bool retargetNamSysEx (const juce::MemoryBlock& dump, int bank, int slot, int modelByte, juce::MemoryBlock& out)
{
    // Built aside and moved into out at the end, so that a caller may pass
    // the same block as dump and out.
    juce::MemoryOutputStream result (dump.getSize());
    if (! retargetInto (dump, bank, slot, modelByte, result))
    {
        out.reset();
        return false;
    }
    out.replaceAll (result.getData(), result.getDataSize());
    return true;
}

juce::String namFileBaseName (const juce::String& path)
{
    const int cut = std::max (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    const int dot = path.lastIndexOfChar ('.');
    if (dot >= cut + 2)
        return path.substring (cut + 1, dot);
    return path.substring (cut + 1);
}

bool namFileToSysEx (const juce::String& path, int bank, int modelByte, juce::MemoryBlock& out, int* resultCode)
{
    juce::String text;
    if (path.isNotEmpty())
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
        // Refused before it is read: no model file comes near this size.
        if (readNamModelFile (file, text).wasTooLarge())
        {
            if (resultCode != nullptr)
                *resultCode = NamConversion::fileTooLarge;
            return false;
        }
    }

    auto record = std::make_unique<NamModelRecord>();
    if (! convertNamModel (text, *record, resultCode))
        return false;

    if (record->info.name[0] == 0)
        toDeviceNamName (namFileBaseName (path), record->info.name);

    juce::OwnedArray<juce::MidiMessage> messages;
    packNamModelSysEx (*record, bank, 0, modelByte, messages);
    juce::MemoryOutputStream stream (out, true);
    stream.preallocate (out.getSize() + NamSysEx::bytesPerModel);
    for (auto* m : messages)
        stream.write (m->getRawData(), static_cast<size_t> (m->getRawDataSize()));
    return true;
}
