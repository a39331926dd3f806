// Feeds arbitrary bytes through the image fetch job's decode path: the header
// check that reads the declared size, the PNG, JPEG or GIF decoder, the cut
// to the centred square and the scaling; then the cover resampling of a
// decoded image. The first byte picks the size limit.
#include "modelsvc/client/ImageLoader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int limit = 1 + data[0] * 2;
    ++data;
    --size;

    const auto declared = ui::ImageLoader::readDeclaredSize (data, size);
    ui::ImageLoader::Decode outcome;
    const auto image = ui::ImageLoader::decodeImage (data, size, limit, &outcome);

    if (image.isValid())
    {
        // Only an image whose header passed the check was decoded, and the
        // result is a square within the limit.
        if (outcome != ui::ImageLoader::Decode::decoded || declared.width > ui::ImageLoader::maxDeclaredSide
            || declared.height > ui::ImageLoader::maxDeclaredSide || declared.width <= 0 || declared.height <= 0)
            std::abort();
        if (image.getWidth() != image.getHeight() || image.getWidth() > limit || image.getWidth() < 1
            || image.getFormat() != juce::Image::ARGB)
            std::abort();
        const auto cover = ui::makeCoverImage (image, 3 + data[size / 2] % 40, 2 + data[size - 1] % 30, 1.5f);
        if (! cover.isValid())
            std::abort();
    }
    else if (outcome == ui::ImageLoader::Decode::decoded)
    {
        std::abort();
    }
    return 0;
}
