// Reads arbitrary bytes as a ".syx" cab dump, an ".ir" file image and WAV
// data, and builds every item read in every processing mode and output
// format. Nothing may crash, and every sample of a built block (deciphered
// for the Hyvona format) must be a finite number; a dump passed on unchanged
// holds the unit's enciphered words and is not looked into.
#include "irnam/ir/IrConverter.h"
#include "irnam/ir/IrDataCipher.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
void checkBuilt (const juce::MemoryBlock& built, int format)
{
    juce::MemoryBlock block (built);
    auto* bytes = static_cast<uint8_t*> (block.getData());
    const size_t words = block.getSize() / 4;
    if (format == IrConverter::formatHyvona && words > 8)
        decipherIrData (bytes + 32, static_cast<int> (words - 8));
    for (size_t i = 8; i < words; ++i)
    {
        float f;
        std::memcpy (&f, bytes + 4 * i, 4);
        if (! std::isfinite (f))
            std::abort();
    }
}

void buildEveryWay (IrConverter& converter, ConvertedIr& item, int sourceType)
{
    item.sourceType = sourceType;
    const bool passedOn = ! item.ok && item.errorCode == ConvertedIr::errorHyvonaDump;
    if (! item.ok && ! passedOn)
        return;

    for (int select : { 1, 2 })
    {
        item.channelSelect = select;
        for (int mode = 0; mode <= 3; ++mode)
            for (int format = 1; format <= 3; ++format)
            {
                juce::MemoryBlock out;
                if (converter.buildDeviceIr (item, mode, format, out) && ! passedOn)
                    checkBuilt (out, format);
            }
        if (item.channelCount < 2)
            break;
    }
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static IrConverter converter;
    const juce::MemoryBlock bytes (data, size);

    {
        ConvertedIr item;
        converter.readCabSysEx (bytes, item);
        buildEveryWay (converter, item, ConvertedIr::sysExSource);
    }
    {
        ConvertedIr item;
        converter.readIrFile (bytes, item);
        buildEveryWay (converter, item, ConvertedIr::irFileSource);
    }
    {
        ConvertedIr item;
        converter.readWavStream (std::make_unique<juce::MemoryInputStream> (data, size, false), item);
        buildEveryWay (converter, item, ConvertedIr::wavSource);
    }
    return 0;
}
