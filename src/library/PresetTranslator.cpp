#include "library/PresetTranslator.h"
#include "library/HuffmanCoder.h"

#include "device/link/SysExMessage.h"

#include <vector>

namespace
{
// A run of consecutive words of an empty-preset template.
struct TemplateRun
{
    int firstWord;
    std::initializer_list<uint16_t> words;
};

// Both templates carry a name of 31 blanks in words 2 to 32.
constexpr int templateNameFirstWord = 2;
constexpr int templateNameWords = 31;

// Models 3, 6 and 7: 448 bytes, padded with zeros to 4096.
constexpr size_t model3TemplateBytes = 448;
const TemplateRun model3Template[] = {
    { 0, { 0x020B } },
    { 130, { 0x008B, 0x0007, 0x3333, 0x0000, 0xAAA9, 0x0000, 0x0000, 0x7FFF, 0x0000, 0x008C, 0x0014,
             0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF,
             0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF,
             0xCCCB, 0x7FFF, 0x0000, 0x0000, 0x008D, 0x005E, 0x0000, 0x77E2, 0xFFFE, 0x7FFF, 0xFFFE,
             0x0000, 0x0000, 0x77E2, 0xFFFE, 0x7FFF, 0xFFFE } },
    { 177, { 0x6CBB, 0x6CBB, 0x6CBB, 0x7FFF, 0x6CBB, 0xBFFF, 0x0000, 0x0000,
             0x6CBB, 0x6CBB, 0x6CBB, 0x7FFF, 0x6CBB, 0xBFFF, 0x0000, 0x0000,
             0x6666, 0x0000, 0x0078, 0x0000, 0x7923, 0x0000, 0x0008, 0x1999, 0xCCCB, 0x4CCC, 0x9998, 0x3333,
             0xE665, 0x0000, 0x6666, 0x0000, 0x6666, 0x3333, 0xE665, 0x9998, 0x1999, 0x7FFF, 0xB332 } },
};

// Models 5 and 10: 704 bytes, padded with zeros to 4096.
constexpr size_t model5TemplateBytes = 704;
const TemplateRun model5Template[] = {
    { 0, { 0x0100 } },
    { 68, { 0x0004 } },
    { 166, { 0x0088, 0x0000, 0x0007 } },
    { 174, { 0x7FFF, 0x0000, 0x5040 } },
    { 180, { 0x7FFF } },
    { 184, { 0x0085, 0x0000, 0x000E, 0x0000, 0x7FFF, 0x0000, 0xCCCB, 0x0000, 0x7FFF } },
    { 198, { 0xE665 } },
    { 202, { 0x9998, 0x0000, 0x0003 } },
    { 208, { 0xFFFE } },
    { 212, { 0x0001 } },
    { 216, { 0x0089, 0x0000, 0x000C,
             0x0000, 0x7FFF, 0x0000, 0x7FFF, 0x0000, 0x7FFF, 0x0000, 0x7FFF,
             0x0000, 0x7FFF, 0x0000, 0x7FFF, 0x0000, 0x7FFF, 0x0000, 0x7FFF,
             0x0000, 0xCCCB, 0x0000, 0x7FFF } },
    { 244, { 0x008A, 0x0000, 0x000C,
             0x0000, 0x7FFF, 0x0000, 0x7FFF, 0x0000, 0x7FFF, 0x0000, 0x7FFF,
             0x0000, 0x7FFF, 0x0000, 0x7FFF, 0x0000, 0x7FFF, 0x0000, 0x7FFF,
             0x0000, 0xCCCB, 0x0000, 0x7FFF } },
    { 272, { 0x008B, 0x0000, 0x005C } },
    { 278, { 0x77E2, 0x0000, 0xFFFE, 0x0000, 0x7FFF, 0x0000, 0xFFFE } },
    { 290, { 0x77E2, 0x0000, 0xFFFE, 0x0000, 0x7FFF, 0x0000, 0xFFFE } },
    { 304, { 0x6CBB, 0x0000, 0x6CBB, 0x0000, 0x6CBB, 0x0000, 0x7FFF, 0x0000, 0x6CBB, 0x0000, 0xBFFF } },
    { 320, { 0x6CBB, 0x0000, 0x6CBB, 0x0000, 0x6CBB, 0x0000, 0x7FFF, 0x0000, 0x6CBB, 0x0000, 0xBFFF } },
    { 336, { 0x6666 } },
    { 340, { 0x0078 } },
    { 344, { 0x7923 } },
    { 348, { 0x0008 } },
};

constexpr size_t oldImageBytes = 4096;
constexpr size_t wideImageBytes = 8192;

template <size_t N>
void fillTemplate (juce::MemoryBlock& image, const TemplateRun (&runs)[N], size_t templateBytes)
{
    image.setSize (oldImageBytes);
    image.fillWith (0);
    auto* bytes = static_cast<uint8_t*> (image.getData());
    for (int w = templateNameFirstWord; w < templateNameFirstWord + templateNameWords; ++w)
        bytes[2 * w] = ' ';
    for (const auto& run : runs)
    {
        size_t at = static_cast<size_t> (run.firstWord) * 2;
        for (const auto word : run.words)
        {
            jassert (at + 2 <= templateBytes);
            juce::ignoreUnused (templateBytes);
            bytes[at] = static_cast<uint8_t> (word & 0xFF);
            bytes[at + 1] = static_cast<uint8_t> (word >> 8);
            at += 2;
        }
    }
}

uint16_t wordAt (const juce::MemoryBlock& block, size_t index) noexcept
{
    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    return static_cast<uint16_t> (bytes[2 * index] | (bytes[2 * index + 1] << 8));
}

bool isOldModel (uint8_t model) noexcept
{
    switch (model)
    {
        case 3: case 5: case 6: case 7: case 8: case 10: return true;
        default: return false;
    }
}

void appendFrame (juce::MemoryBlock& out, const juce::MidiMessage& frame)
{
    out.append (frame.getRawData(), static_cast<size_t> (frame.getRawDataSize()));
}
}

//==============================================================================
size_t PresetTranslator::imageSizeOfModel (uint8_t model) noexcept
{
    switch (model)
    {
        case 3: case 5: case 10: return oldImageBytes;
        case 6: case 7: case 8: case 20: case 21: return wideImageBytes;
        case 16: return 32768;
        case 17: case 18: return 16384;
        default: return 0;
    }
}

void PresetTranslator::clear()
{
    image.reset();
    output.reset();
    sourceModel = 0;
    targetModel = 0;
    wordCount = 0;
    location1 = 0;
    location2 = 0;
    errorCode = 0;
    errorPart = 0;
    dataMessageCount = 0;
    footerChecksum = 0;
    headerSeen = false;
    footerSeen = false;
}

//==============================================================================
bool PresetTranslator::loadSysEx (const juce::MemoryBlock& dump, uint8_t model)
{
    // An empty block has no data pointer; it is an empty dump, not a missing one.
    static const uint8_t none = 0;
    return loadSysEx (dump.getSize() > 0 ? dump.getData() : &none, dump.getSize(), model);
}

bool PresetTranslator::loadSysEx (const void* bytes, size_t size, uint8_t model)
{
    clear();
    sourceModel = model;
    if (bytes == nullptr)
        return false;
    if (size == 0)
        return fail (noData, wholeDump);

    if (! splitter.appendMessages (bytes, size, model))
        return false;

    juce::MemoryBlock message;
    for (;;)
    {
        message.reset();
        if (! splitter.findNextMessage (message))
            break;
        if (! readMessage (message, model))
            return false;
    }

    if (image.isEmpty())
        return fail (wrongModel, wholeDump);
    return true;
}

bool PresetTranslator::readMessage (const juce::MemoryBlock& message, uint8_t model)
{
    const size_t size = message.getSize();
    const auto* bytes = static_cast<const uint8_t*> (message.getData());
    if (size < 6)
        return fail (malformedMessage, wholeDump);
    // The checksum byte is the last but one: the XOR of every byte before it.
    if (sysexChecksum (bytes, size - 2) != bytes[size - 2])
        return fail (checksumMismatch, wholeDump);
    if (bytes[4] != model)
        return fail (wrongModel, wholeDump);

    const juce::MidiMessage frame (bytes, static_cast<int> (size));
    switch (bytes[5])
    {
        case PresetDump::headerFunction:
            if (headerSeen)
                return fail (malformedMessage, header);
            headerSeen = true;
            if (! parsePresetDumpHeader (frame, headerRecord))
                return fail (codecFailure, header);
            location1 = headerRecord.bank;
            location2 = headerRecord.slot;
            wordCount = headerRecord.wordCount;
            return true;

        case PresetDump::dataFunction:
        {
            ++dataMessageCount;
            if (! parsePresetDumpData (frame, dataRecord))
                return fail (codecFailure, data);
            image.append (dataRecord.words.getData(), dataRecord.words.getSize());
            return true;
        }

        case PresetDump::footerFunction:
        {
            if (footerSeen)
                return fail (malformedMessage, footer);
            footerSeen = true;
            if (bytes[0] != SysEx::start || ! parsePresetDumpFooter (frame, footerChecksum))
                return fail (codecFailure, footer);
            if (image.getSize() / 2 != wordCount)
                return fail (wordCountMismatch, allWords);
            if (presetImageChecksum (image) != (footerChecksum & 0xFFFFu))
                return fail (checksumMismatch, allWords);
            return true;
        }

        default:
            return fail (malformedMessage, wholeDump);
    }
}

//==============================================================================
void PresetTranslator::getPresetName (juce::String& name) const
{
    // The unit's texts are 8-bit characters: each byte is one character.
    juce::String text;
    const auto* bytes = static_cast<const uint8_t*> (image.getData());
    const size_t size = image.getSize();

    if (sourceModel >= 16)
    {
        if (size >= 4 && wordAt (image, 1) == newImageMark)
            for (size_t i = newNameOffset; i < newNameOffset + newNameBytes && i < size && bytes[i] != 0; ++i)
                text += juce::String::charToString (static_cast<juce::juce_wchar> (bytes[i]));
    }
    else if (size >= static_cast<size_t> (oldNameLastWord + 1) * 2)
    {
        for (int w = oldNameFirstWord; w <= oldNameLastWord; ++w)
        {
            const uint8_t c = bytes[2 * w];
            if (c != 0x00 && c != 0xFF)
                text += juce::String::charToString (static_cast<juce::juce_wchar> (c));
        }
    }

    name = text.isEmpty() ? juce::String ("EMPTY") : text.trim();
}

juce::String PresetTranslator::getPresetName() const
{
    juce::String name;
    getPresetName (name);
    return name;
}

//==============================================================================
bool PresetTranslator::convertTo (uint8_t target)
{
    output.reset();
    if (! isOldModel (target))
        return false;

    const auto copyAs = [this, target]
    {
        // JUCE copies an empty block with a null pointer; nothing to copy then.
        if (! image.isEmpty())
            output = image;
        targetModel = target;
        return true;
    };

    switch (target)
    {
        case 3:
            if (sourceModel == 3)
                return copyAs();
            if (sourceModel == 6 || sourceModel == 7)
            {
                if (image.getSize() != wideImageBytes)
                    return fail (wrongImageSize, allWords);
                // The two halves of the wider image's first half and of its second.
                output.setSize (oldImageBytes);
                const auto* from = static_cast<const uint8_t*> (image.getData());
                auto* to = static_cast<uint8_t*> (output.getData());
                std::memcpy (to, from, 2048);
                std::memcpy (to + 2048, from + 4096, 2048);
                targetModel = target;
                return true;
            }
            break;

        case 5: case 10:
            if (sourceModel == 5 || sourceModel == 10)
                return copyAs();
            break;

        case 6: case 7:
            if (sourceModel == 6 || sourceModel == 7)
                return copyAs();
            if (sourceModel == 3)
                return expandModel3Image (target);
            break;

        case 8:
            if (sourceModel == 8)
                return copyAs();
            break;

        default:
            break;
    }
    return fail (wrongModel, allWords);
}

bool PresetTranslator::expandModel3Image (uint8_t target)
{
    if (image.getSize() != oldImageBytes)
        return fail (wrongImageSize, allWords);

    const auto* source = static_cast<const uint8_t*> (image.getData());
    juce::MemoryBlock expanded;
    const uint16_t codedLength = wordAt (image, 1);
    if (codedLength != 0)
    {
        // The coded bytes are words 34 onward, low byte first: the image's
        // bytes from 68 on, exactly codedLength of them.
        if (model3CodedOffset + codedLength > oldImageBytes)
            return fail (codedStreamBroken, allWords);
        expanded.setSize (wideImageBytes, true);
        auto* to = static_cast<uint8_t*> (expanded.getData());
        std::memcpy (to, source, model3CodedOffset);
        if (! huffmanDecodeModel3Image (source + model3CodedOffset, codedLength, to + model3CodedOffset, codedLength))
            return fail (codedStreamBroken, allWords);
    }
    else
    {
        expanded = image;
    }

    output.setSize (wideImageBytes);
    output.fillWith (0);
    auto* to = static_cast<uint8_t*> (output.getData());
    std::memcpy (to, expanded.getData(), juce::jmin (expanded.getSize(), wideImageBytes));
    std::memcpy (to + 4096, source + 2048, 2048);
    targetModel = target;
    return true;
}

//==============================================================================
bool PresetTranslator::makeEmptyPreset (uint8_t model)
{
    switch (model)
    {
        case 3: case 6: case 7:
            fillTemplate (image, model3Template, model3TemplateBytes);
            sourceModel = 3;
            return true;

        case 5: case 10:
            fillTemplate (image, model5Template, model5TemplateBytes);
            sourceModel = model;
            return true;

        case 8:
            image.setSize (wideImageBytes);
            image.fillWith (0xFF);
            sourceModel = model;
            return true;

        default:
            return fail (wrongModel, wholeDump);
    }
}

bool PresetTranslator::listGridCells (juce::Array<uint32_t>&)
{
    return false;
}

//==============================================================================
bool PresetTranslator::buildSysEx (juce::MemoryBlock& out)
{
    if (output.isEmpty())
        return false;

    const uint8_t model = targetModel;
    const size_t words = output.getSize() / 2;
    // The header counts the words in 14 bits below model 16 and in a 16-bit
    // field from 16 on.
    if (words > (model >= 16 ? 0xFFFFu : 0x3FFFu))
        return fail (codecFailure, header);

    juce::MemoryBlock dump;
    juce::MidiMessage frame;
    headerRecord.bank = location1;
    headerRecord.slot = location2;
    headerRecord.wordCount = static_cast<uint16_t> (words);
    if (! buildPresetDumpHeader (frame, headerRecord, model))
        return fail (codecFailure, header);
    appendFrame (dump, frame);

    const size_t room = static_cast<size_t> (PresetDump::wordsPerMessage (model));
    const auto* bytes = static_cast<const uint8_t*> (output.getData());
    for (size_t first = 0; first < words; first += room)
    {
        const size_t n = juce::jmin (room, words - first);
        dataRecord.wordCount = static_cast<uint16_t> (n);
        dataRecord.words.replaceAll (bytes + 2 * first, n * 2);
        if (! buildPresetDumpData (frame, dataRecord, model))
            return fail (codecFailure, data);
        appendFrame (dump, frame);
    }

    // The checksum reads whole words: an odd last byte is not part of the image.
    if (! buildPresetDumpFooter (frame, presetImageChecksum (output), model))
        return fail (codecFailure, footer);
    appendFrame (dump, frame);

    out.append (dump.getData(), dump.getSize());
    return true;
}
