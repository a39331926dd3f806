#include "irnam/ir/IrFile.h"

#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/ir/IrDataCipher.h"
#include "base/SharedUtilities.h"

#include <cstring>
#include <limits>

namespace
{
// Byte i of the image, zero past its end.
uint8_t byteAt (const juce::MemoryBlock& image, size_t i) noexcept
{
    return i < image.getSize() ? static_cast<const uint8_t*> (image.getData())[i] : uint8_t (0);
}

juce::String readName (const juce::MemoryBlock& image)
{
    juce::String name;
    name.preallocateBytes (IrFileLayout::nameBytes * 2);
    for (size_t i = 0; i < static_cast<size_t> (IrFileLayout::nameBytes); ++i)
    {
        const uint8_t b = byteAt (image, IrFileLayout::nameOffset + i);
        if (b == 0)
            break;
        name += juce::String::charToString (static_cast<juce::juce_wchar> (b));
    }
    return name.trimEnd();
}

int32_t readCount (const juce::MemoryBlock& image) noexcept
{
    uint32_t n = 0;
    for (size_t i = 0; i < 4; ++i)
        n |= static_cast<uint32_t> (byteAt (image, IrFileLayout::countOffset + i)) << (8 * i);
    return static_cast<int32_t> (n);
}

void writeLittleEndian32 (uint8_t* p, uint32_t value) noexcept
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t> (value >> (8 * i));
}
}

bool readIrFileData (const juce::MemoryBlock& image, std::vector<double>& samples, int& numSamples, bool& processed,
                     juce::String& name)
{
    if (image.getSize() <= 16)
        return false;

    name = readName (image);
    const int32_t n = readCount (image);
    numSamples = n;
    if (image.getSize() > static_cast<size_t> (IrFileLayout::flagsOffset))
        processed = (byteAt (image, IrFileLayout::flagsOffset) & IrFileLayout::processedFlag) != 0;

    if (n < 0)
        return false;
    const uint64_t needed = static_cast<uint64_t> (IrFileLayout::samplesOffset) + 4 * static_cast<uint64_t> (n);
    if (static_cast<uint64_t> (image.getSize()) < needed)
        return false;

    std::vector<uint8_t> words (static_cast<size_t> (n) * 4);
    if (n > 0)
        std::memcpy (words.data(), static_cast<const uint8_t*> (image.getData()) + IrFileLayout::samplesOffset, words.size());
    decipherIrData (words.data(), n);

    samples.assign (static_cast<size_t> (n), 0.0);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        uint32_t w = 0;
        for (size_t b = 0; b < 4; ++b)
            w |= static_cast<uint32_t> (words[4 * i + b]) << (8 * b);
        float f;
        std::memcpy (&f, &w, 4);
        samples[i] = static_cast<double> (f);
    }
    return true;
}

bool readIrFileName (const juce::MemoryBlock& image, juce::String& name)
{
    if (image.getSize() < 17)
        return false;
    name = readName (image);
    return true;
}

bool buildIrFileImage (const double* samples, size_t numSamples, const juce::String& name, juce::MemoryBlock& out)
{
    if ((samples == nullptr && numSamples > 0)
        || numSamples > static_cast<size_t> ((std::numeric_limits<int32_t>::max() - IrFileLayout::samplesOffset) / 4))
        return false;

    const size_t size = static_cast<size_t> (IrFileLayout::samplesOffset) + 4 * numSamples;
    out.setSize (size);
    out.fillWith (0);
    auto* bytes = static_cast<uint8_t*> (out.getData());

    const auto padded = padIrName (name, 1);
    auto chars = padded.getCharPointer();
    for (int i = 0; i < IrFileLayout::nameBytes && ! chars.isEmpty(); ++i)
        bytes[IrFileLayout::nameOffset + i] = static_cast<uint8_t> (chars.getAndAdvance() & 0xFF);

    writeLittleEndian32 (bytes + IrFileLayout::countOffset, static_cast<uint32_t> (numSamples));
    std::memcpy (bytes + IrFileLayout::textOffset, IrFileLayout::kindText, IrFileLayout::textBytes);

    uint8_t* data = bytes + IrFileLayout::samplesOffset;
    for (size_t i = 0; i < numSamples; ++i)
    {
        const float f = static_cast<float> (samples[i]);
        uint32_t w;
        std::memcpy (&w, &f, 4);
        writeLittleEndian32 (data + 4 * i, w);
    }
    encipherIrData (data, static_cast<int> (numSamples));
    return true;
}

juce::String writeIrFile (const juce::File& file, const double* samples, size_t numSamples, const juce::String& name)
{
    if (samples == nullptr && numSamples > 0)
        return "The impulse response has no sample data.";
    juce::MemoryBlock image;
    if (! buildIrFileImage (samples, numSamples, name, image))
        return "The impulse response has too many samples for an IR file.";
    return writeMemoryBlockToFile (file, image);
}
