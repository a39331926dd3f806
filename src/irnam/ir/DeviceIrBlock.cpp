#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/ir/LittleEndianWords.h"

#include <cstring>

namespace
{
bool holdsHeader (const juce::MemoryBlock& block) noexcept
{
    return block.getSize() >= static_cast<size_t> (DeviceIrFormat::headerBytes);
}
}

bool buildDeviceIrBlock (const double* samples, size_t numSamples, uint8_t marker, const juce::String& name,
                         int wordCount, juce::MemoryBlock& out)
{
    if (samples == nullptr || numSamples == 0 || wordCount < DeviceIrFormat::headerWords)
        return false;

    out.setSize (static_cast<size_t> (wordCount) * 4);
    out.fillWith (0);
    auto* bytes = static_cast<uint8_t*> (out.getData());
    writeIrName (bytes, name);
    bytes[DeviceIrFormat::markerByte] = marker;

    const size_t places = static_cast<size_t> (wordCount - DeviceIrFormat::headerWords);
    const size_t n = std::min (places, numSamples);
    for (size_t i = 0; i < n; ++i)
    {
        const float f = static_cast<float> (samples[i]);
        uint32_t w;
        std::memcpy (&w, &f, 4);
        IrWords::write (bytes + 4 * (DeviceIrFormat::headerWords + i), w);
    }
    return true;
}

bool readDeviceIrSamples (const juce::MemoryBlock& block, std::vector<double>& out)
{
    const size_t n = block.getSize() / 4;
    if (n == 0)
        return false;

    out.assign (n, 0.0);
    if (n <= static_cast<size_t> (DeviceIrFormat::headerWords))
        return true;

    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    const bool isFloat = static_cast<int32_t> (IrWords::read (bytes + 28)) < 0;
    for (size_t i = 0; i + DeviceIrFormat::headerWords < n; ++i)
    {
        const uint32_t w = IrWords::read (bytes + 4 * (DeviceIrFormat::headerWords + i));
        if (isFloat)
        {
            float f;
            std::memcpy (&f, &w, 4);
            out[i] = static_cast<double> (f);
        }
        else
        {
            out[i] = static_cast<double> (static_cast<int32_t> (w)) / 2147483648.0;
        }
    }
    return true;
}

bool readIrName (const uint8_t* header, juce::String& out)
{
    if (header == nullptr)
        return false;

    out.clear();
    const uint8_t first = header[0];
    if (first < 0x20 || first > 0x7E)
        return true;

    juce::String name;
    name.preallocateBytes (DeviceIrFormat::nameBytes * 2);
    for (int i = 0; i < DeviceIrFormat::nameBytes && header[i] != 0; ++i)
        name += juce::String::charToString (static_cast<juce::juce_wchar> (header[i]));
    out = name.trim();
    return true;
}

bool readIrName (const juce::MemoryBlock& block, juce::String& out)
{
    return holdsHeader (block) && readIrName (static_cast<const uint8_t*> (block.getData()), out);
}

bool writeIrName (uint8_t* header, const juce::String& name)
{
    if (header == nullptr)
        return false;
    const auto padded = name.paddedRight (' ', DeviceIrFormat::headerBytes);
    auto chars = padded.getCharPointer();
    for (int i = 0; i < DeviceIrFormat::nameBytes; ++i)
        header[i] = static_cast<uint8_t> (chars.getAndAdvance() & 0xFF);
    return true;
}

bool writeIrName (juce::MemoryBlock& block, const juce::String& name)
{
    return holdsHeader (block) && writeIrName (static_cast<uint8_t*> (block.getData()), name);
}

juce::String padIrName (const juce::String& name, int n)
{
    if (name.isEmpty() || n < 0)
        return name;
    return name.paddedRight (' ', (n + 1) * DeviceIrFormat::headerBytes);
}

bool readIrMarker (const uint8_t* header, uint8_t& out)
{
    if (header == nullptr)
        return false;
    out = header[DeviceIrFormat::markerByte];
    return true;
}

bool readIrMarker (const juce::MemoryBlock& block, uint8_t& out)
{
    return holdsHeader (block) && readIrMarker (static_cast<const uint8_t*> (block.getData()), out);
}
