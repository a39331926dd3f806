#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

// Images the simulated web services hand out, all made in code: covers and
// avatars in PNG, JPEG and GIF, and the broken files a web server can send
// (damaged bytes, too few bytes, a header that declares a huge picture).
//
// Every function is pure and thread-safe; each call draws anew.
struct SimImages
{
    // A cover: a two-colour gradient with rings and a band, its hues taken
    // from the seed, so that covers of different seeds tell apart.
    static juce::Image drawCover (int seed, int width, int height);
    // An avatar: a disc with a head and shoulders on a coloured ground.
    static juce::Image drawAvatar (int seed, int side);

    static juce::MemoryBlock png (const juce::Image& image);
    static juce::MemoryBlock jpeg (const juce::Image& image, float quality = 0.85f);
    // A GIF89a of one frame: a 6 x 6 x 6 colour cube, LZW-coded.
    static juce::MemoryBlock gif (const juce::Image& image);

    // A PNG of 64 x 64 whose pixel data is overwritten with noise after the
    // header (the header itself stays intact).
    static juce::MemoryBlock corruptPng();
    // The first four bytes of a PNG.
    static juce::MemoryBlock fourBytes();
    // A small, well-formed file of the format whose header declares width x
    // height: the IHDR chunk (with its checksum), the frame header, or the
    // image descriptor are rewritten.
    static juce::MemoryBlock pngDeclaring (int width, int height);
    static juce::MemoryBlock jpegDeclaring (int width, int height);
    static juce::MemoryBlock gifDeclaring (int width, int height);
    // An HTML error page, as a proxy sends it in place of an image.
    static juce::String errorPage();

    // CRC-32 as PNG chunks use it.
    static juce::uint32 crc32 (const void* data, size_t size);
};
