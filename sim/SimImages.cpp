#include "sim/SimImages.h"

#include <vector>

namespace
{
juce::Colour hueColour (int seed, int step, float saturation, float brightness)
{
    const auto hue = (float) ((seed * 37 + step * 71) % 360) / 360.0f;
    return juce::Colour::fromHSV (hue, saturation, brightness, 1.0f);
}

// Writes LZW codes of growing width into GIF data sub-blocks.
class GifCodeWriter
{
public:
    explicit GifCodeWriter (juce::MemoryOutputStream& s) : out (s) {}

    void write (int code, int width)
    {
        bits |= (juce::uint32) code << count;
        count += width;
        while (count >= 8)
        {
            put ((juce::uint8) (bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    }

    void finish()
    {
        if (count > 0)
            put ((juce::uint8) (bits & 0xff));
        bits = 0;
        count = 0;
        flush();
        out.writeByte (0);   // block terminator
    }

private:
    void put (juce::uint8 b)
    {
        block[blockSize++] = b;
        if (blockSize == 255)
            flush();
    }

    void flush()
    {
        if (blockSize == 0)
            return;
        out.writeByte ((char) blockSize);
        out.write (block, (size_t) blockSize);
        blockSize = 0;
    }

    juce::MemoryOutputStream& out;
    juce::uint32 bits = 0;
    int count = 0;
    juce::uint8 block[255] {};
    int blockSize = 0;
};

int cubeLevel (juce::uint8 v)
{
    return (v * 5 + 127) / 255;
}

void writeLittle16 (juce::MemoryOutputStream& out, int v)
{
    out.writeByte ((char) (v & 0xff));
    out.writeByte ((char) ((v >> 8) & 0xff));
}

void putBig32 (juce::uint8* p, juce::uint32 v)
{
    p[0] = (juce::uint8) (v >> 24);
    p[1] = (juce::uint8) (v >> 16);
    p[2] = (juce::uint8) (v >> 8);
    p[3] = (juce::uint8) v;
}
}

juce::uint32 SimImages::crc32 (const void* data, size_t size)
{
    static const auto table = [] {
        std::vector<juce::uint32> t (256);
        for (juce::uint32 n = 0; n < 256; ++n)
        {
            auto c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    juce::uint32 c = 0xffffffffu;
    const auto* p = static_cast<const juce::uint8*> (data);
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ p[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

juce::Image SimImages::drawCover (int seed, int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    const auto w = (float) width, h = (float) height;
    g.setGradientFill (juce::ColourGradient (hueColour (seed, 0, 0.75f, 0.85f), 0.0f, 0.0f,
                                             hueColour (seed, 1, 0.8f, 0.35f), w, h, false));
    g.fillAll();

    const auto centre = juce::Point<float> (w * (0.3f + (float) (seed % 5) * 0.1f), h * 0.45f);
    const auto unit = juce::jmin (w, h);
    for (int ring = 4; ring >= 1; --ring)
    {
        const auto r = unit * 0.09f * (float) ring;
        g.setColour (hueColour (seed, ring + 2, 0.5f, ring % 2 == 0 ? 0.95f : 0.55f).withAlpha (0.85f));
        g.fillEllipse (centre.x - r, centre.y - r, 2 * r, 2 * r);
    }

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillRect (0.0f, h * 0.78f, w, h * 0.12f);
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    for (int i = 0; i < 6; ++i)
        g.fillRect (w * 0.08f + (float) i * w * 0.14f, h * 0.81f, w * 0.09f, h * 0.06f);
    return image;
}

juce::Image SimImages::drawAvatar (int seed, int side)
{
    juce::Image image (juce::Image::RGB, side, side, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    const auto s = (float) side;
    g.fillAll (hueColour (seed, 3, 0.55f, 0.7f));
    g.setColour (hueColour (seed, 5, 0.3f, 0.95f));
    g.fillEllipse (s * 0.32f, s * 0.16f, s * 0.36f, s * 0.36f);
    g.fillEllipse (s * 0.14f, s * 0.58f, s * 0.72f, s * 0.7f);
    return image;
}

juce::MemoryBlock SimImages::png (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::MemoryBlock SimImages::jpeg (const juce::Image& image, float quality)
{
    juce::MemoryOutputStream out;
    juce::JPEGImageFormat format;
    format.setQuality (quality);
    format.writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::MemoryBlock SimImages::gif (const juce::Image& image)
{
    const int w = image.getWidth(), h = image.getHeight();
    juce::MemoryOutputStream out;
    out.write ("GIF89a", 6);
    writeLittle16 (out, w);
    writeLittle16 (out, h);
    out.writeByte ((char) 0xf7);   // a global table of 256 colours, 8 bits each
    out.writeByte (0);
    out.writeByte (0);
    for (int i = 0; i < 256; ++i)
    {
        const int index = i < 216 ? i : 0;
        out.writeByte ((char) ((index / 36) * 51));
        out.writeByte ((char) (((index / 6) % 6) * 51));
        out.writeByte ((char) ((index % 6) * 51));
    }

    out.writeByte (',');
    writeLittle16 (out, 0);
    writeLittle16 (out, 0);
    writeLittle16 (out, w);
    writeLittle16 (out, h);
    out.writeByte (0);

    constexpr int minCodeSize = 8, clearCode = 256;
    out.writeByte ((char) minCodeSize);
    GifCodeWriter codes (out);

    // The code of (prefix code, next index) in the table; 0 for none.
    std::vector<juce::uint16> table ((size_t) 4096 * 256, 0);
    int codeSize = minCodeSize + 1, maxCode = clearCode + 1;
    codes.write (clearCode, codeSize);

    int current = -1;
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const int index = cubeLevel (c.getRed()) * 36 + cubeLevel (c.getGreen()) * 6 + cubeLevel (c.getBlue());
            if (current < 0)
            {
                current = index;
                continue;
            }
            auto& next = table[(size_t) current * 256 + (size_t) index];
            if (next != 0)
            {
                current = next;
                continue;
            }
            codes.write (current, codeSize);
            next = (juce::uint16) ++maxCode;
            if (maxCode >= (1 << codeSize))
                ++codeSize;
            if (maxCode == 4095)
            {
                codes.write (clearCode, codeSize);
                std::fill (table.begin(), table.end(), (juce::uint16) 0);
                codeSize = minCodeSize + 1;
                maxCode = clearCode + 1;
            }
            current = index;
        }
    }
    if (current >= 0)
        codes.write (current, codeSize);
    codes.write (clearCode, codeSize);
    codes.write (clearCode + 1, minCodeSize + 1);
    codes.finish();
    out.writeByte (';');
    return out.getMemoryBlock();
}

juce::MemoryBlock SimImages::corruptPng()
{
    auto data = png (drawCover (7, 64, 64));
    auto* bytes = static_cast<juce::uint8*> (data.getData());
    juce::Random random (4711);
    for (size_t i = 41; i < data.getSize(); ++i)
        bytes[i] = (juce::uint8) random.nextInt (256);
    return data;
}

juce::MemoryBlock SimImages::fourBytes()
{
    static const juce::uint8 bytes[] = { 0x89, 'P', 'N', 'G' };
    return juce::MemoryBlock (bytes, sizeof (bytes));
}

juce::MemoryBlock SimImages::pngDeclaring (int width, int height)
{
    auto data = png (drawCover (11, 4, 4));
    auto* bytes = static_cast<juce::uint8*> (data.getData());
    putBig32 (bytes + 16, (juce::uint32) width);
    putBig32 (bytes + 20, (juce::uint32) height);
    // The checksum covers the chunk's type and data (13 bytes).
    putBig32 (bytes + 29, crc32 (bytes + 12, 17));
    return data;
}

juce::MemoryBlock SimImages::jpegDeclaring (int width, int height)
{
    auto data = jpeg (drawCover (13, 16, 16));
    auto* bytes = static_cast<juce::uint8*> (data.getData());
    for (size_t i = 2; i + 9 < data.getSize(); ++i)
    {
        if (bytes[i] == 0xff && bytes[i + 1] == 0xc0)
        {
            bytes[i + 5] = (juce::uint8) (height >> 8);
            bytes[i + 6] = (juce::uint8) height;
            bytes[i + 7] = (juce::uint8) (width >> 8);
            bytes[i + 8] = (juce::uint8) width;
            break;
        }
    }
    return data;
}

juce::MemoryBlock SimImages::gifDeclaring (int width, int height)
{
    auto data = gif (drawCover (17, 4, 4));
    auto* bytes = static_cast<juce::uint8*> (data.getData());
    // The header, the screen, the 768-byte table, then the descriptor.
    const size_t descriptor = 13 + 768;
    bytes[descriptor + 5] = (juce::uint8) width;
    bytes[descriptor + 6] = (juce::uint8) (width >> 8);
    bytes[descriptor + 7] = (juce::uint8) height;
    bytes[descriptor + 8] = (juce::uint8) (height >> 8);
    return data;
}

juce::String SimImages::errorPage()
{
    return "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head>\n"
           "<body><h1>Bad Gateway</h1><p>The image could not be fetched from the origin.</p></body></html>\n";
}
