#include "support/Snapshot.h"

#include "support/TestSupport.h"

#include <png.h>

#include <cstdlib>
#include <vector>

namespace testsupport
{
namespace
{
juce::String describe (juce::Colour c)
{
    return "0x" + c.toDisplayString (true).toLowerCase();
}

template <typename Predicate>
int countWhere (const juce::Image& image, juce::Rectangle<int> area, Predicate matches)
{
    int count = 0;
    const auto clipped = area.getIntersection (image.getBounds());
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
            if (matches (image.getPixelAt (x, y)))
                ++count;
    return count;
}

// Writes an ARGB image as an RGBA PNG with the fastest settings: one cheap
// row filter and the lowest compression. The snapshots are for people to
// look at; JUCE's writer tries every filter on every row and compresses
// harder, which took more processor time than many of the cases that take
// snapshots.
bool writePng (const juce::Image& image, juce::OutputStream& out)
{
    const auto argb = image.convertedToFormat (juce::Image::ARGB);
    const int width = argb.getWidth(), height = argb.getHeight();
    const juce::Image::BitmapData pixels (argb, juce::Image::BitmapData::readOnly);
    std::vector<png_byte> bytes (static_cast<size_t> (width) * 4 * static_cast<size_t> (height));
    std::vector<png_bytep> rows (static_cast<size_t> (height));
    for (int y = 0; y < height; ++y)
    {
        auto* row = bytes.data() + static_cast<size_t> (y) * static_cast<size_t> (width) * 4;
        rows[static_cast<size_t> (y)] = row;
        for (int x = 0; x < width; ++x, row += 4)
        {
            auto pixel = *reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            pixel.unpremultiply();
            row[0] = pixel.getRed();
            row[1] = pixel.getGreen();
            row[2] = pixel.getBlue();
            row[3] = pixel.getAlpha();
        }
    }

    png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct (png);
    // libpng reports its errors by jumping back here; nothing made after
    // this point needs destroying but the two structures.
    if (info == nullptr || setjmp (png_jmpbuf (png)))
    {
        png_destroy_write_struct (&png, &info);
        return false;
    }
    png_set_write_fn (
        png, &out,
        [] (png_structp p, png_bytep data, png_size_t size) {
            static_cast<juce::OutputStream*> (png_get_io_ptr (p))->write (data, size);
        },
        [] (png_structp) {});
    png_set_IHDR (png, info, static_cast<png_uint_32> (width), static_cast<png_uint_32> (height), 8,
                  PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter (png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level (png, 1);
    png_write_info (png, info);
    png_write_image (png, rows.data());
    png_write_end (png, info);
    png_destroy_write_struct (&png, &info);
    return true;
}
}

bool coloursMatch (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance && std::abs (a.getRed() - b.getRed()) <= tolerance
        && std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

juce::Colour Snapshot::pixelAt (int x, int y) const
{
    if (! image.isValid() || ! image.getBounds().contains (x, y))
        return {};
    return image.getPixelAt (x, y);
}

::testing::AssertionResult Snapshot::hasColourAt (int x, int y, juce::Colour expected, int tolerance) const
{
    const auto actual = pixelAt (x, y);
    if (coloursMatch (actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") of " << file.getFileName() << " is "
                                         << describe (actual) << ", expected " << describe (expected)
                                         << " within " << tolerance;
}

::testing::AssertionResult Snapshot::lacksColourAt (int x, int y, juce::Colour unexpected, int tolerance) const
{
    const auto actual = pixelAt (x, y);
    if (! coloursMatch (actual, unexpected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") of " << file.getFileName() << " is "
                                         << describe (actual) << ", which is within " << tolerance << " of "
                                         << describe (unexpected);
}

int Snapshot::countPixels (juce::Rectangle<int> area, juce::Colour colour, int tolerance) const
{
    return countWhere (image, area, [&] (juce::Colour c) { return coloursMatch (c, colour, tolerance); });
}

int Snapshot::countPainted (juce::Rectangle<int> area) const
{
    return countWhere (image, area, [] (juce::Colour c) { return c.getAlpha() > 0; });
}

int Snapshot::maxAlpha (juce::Rectangle<int> area) const
{
    int highest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            highest = juce::jmax (highest, static_cast<int> (pixelAt (x, y).getAlpha()));
    return highest;
}

Snapshot takeSnapshot (juce::Component& component, const juce::String& name, juce::Colour backdrop)
{
    const auto bounds = component.getLocalBounds();
    Snapshot shot;
    shot.image = juce::Image (juce::Image::ARGB, juce::jmax (1, bounds.getWidth()), juce::jmax (1, bounds.getHeight()),
                              true);
    {
        juce::Graphics g (shot.image);
        if (! backdrop.isTransparent())
            g.fillAll (backdrop);
        component.paintEntireComponent (g, true);
    }

    shot.file = getTestOutputFolder().getChildFile ("snapshots")
                    .getChildFile (juce::File::createLegalFileName (name) + ".png");
    shot.file.getParentDirectory().createDirectory();
    shot.file.deleteFile();
    juce::FileOutputStream out (shot.file);
    if (out.openedOk())
        writePng (shot.image, out);
    return shot;
}
}
