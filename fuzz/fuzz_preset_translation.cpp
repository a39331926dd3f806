// Feeds arbitrary images of models 16 to 21 (the first byte picks the model,
// the second whether the image is sealed with its right CRC first, so that
// the body decoder and the translation are reached) to the translator: lists
// its grid cells and translates it to models 16, 17 and 18. A translation
// that succeeds must give an image of the target's size with a right CRC,
// whose grid lists the target's cell count.
#include "library/PresetTranslatorTier3.h"

#include <cstring>

namespace
{
class FuzzTranslator : public PresetTranslatorTier3
{
public:
    void setImage (const uint8_t* bytes, size_t size, uint8_t model)
    {
        clear();
        image.replaceAll (bytes, size);
        sourceModel = model;
    }
};

uint16_t wordAt (const juce::MemoryBlock& block, size_t index)
{
    auto* b = static_cast<const uint8_t*> (block.getData());
    return static_cast<uint16_t> (b[2 * index] | (b[2 * index + 1] << 8));
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static FuzzTranslator translator;
    static FuzzTranslator reader;
    if (size < 2)
        return 0;

    const uint8_t model = static_cast<uint8_t> (16 + data[0] % 6);
    const bool seal = (data[1] & 1) != 0;
    std::vector<uint8_t> image (data + 2, data + size);
    const size_t full = PresetModel::imageBytes (model);
    if (full == 0)
        return 0; // model 19: none
    // A sealed image is padded to its model's size and given its CRC.
    if (seal && image.size() < full)
        image.resize (full, 0);
    if (seal && image.size() >= 6)
    {
        const uint16_t crc = PresetTranslatorTier3::imageCrc (image.data(), full);
        image[4] = static_cast<uint8_t> (crc & 0xFF);
        image[5] = static_cast<uint8_t> (crc >> 8);
    }

    translator.setImage (image.data(), image.size(), model);
    juce::Array<uint32_t> cells;
    if (! translator.listGridCells (cells))
        __builtin_trap();
    if (cells.size() != 0 && cells.size() != PresetModel::gridCells (model) && cells.size() != 4)
        __builtin_trap();

    for (const uint8_t target : { 16, 17, 18 })
    {
        translator.setImage (image.data(), image.size(), model);
        if (! translator.convertTo (target))
        {
            if (! translator.getOutput().isEmpty())
                __builtin_trap();
            continue;
        }
        const auto& output = translator.getOutput();
        if (target == model)
            continue; // a plain copy
        if (output.getSize() != PresetModel::imageBytes (target))
            __builtin_trap();
        const auto* bytes = static_cast<const uint8_t*> (output.getData());
        if (PresetTranslatorTier3::imageCrc (bytes, output.getSize()) != wordAt (output, 2))
            __builtin_trap();
        reader.setImage (bytes, output.getSize(), target);
        cells.clearQuick();
        if (! reader.listGridCells (cells) || cells.size() != PresetModel::gridCells (target))
            __builtin_trap();
    }
    return 0;
}
