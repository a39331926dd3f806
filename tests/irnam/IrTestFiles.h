#pragma once

// Source files of IR imports as the tests write them: WAV files built byte by
// byte (so that any channel count, rate and sample kind can be had), capture
// dumps as the unit sends them, and decaying noise bursts to fill them.

#include "device/link/FrameTestBytes.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace irtest
{
// A WAV image of 32-bit float samples (format 3), or of 16-bit integers when
// bits is 16; sample (channel, frame) gives the values.
inline juce::MemoryBlock makeWav (int channels, int rate, int frames, const std::function<float (int, int)>& sample,
                                  int bits = 32)
{
    juce::MemoryOutputStream out;
    const int bytesPerSample = bits / 8;
    const auto dataBytes = static_cast<uint32_t> (frames * channels * bytesPerSample);
    out.write ("RIFF", 4);
    out.writeInt (static_cast<int> (36 + dataBytes));
    out.write ("WAVE", 4);
    out.write ("fmt ", 4);
    out.writeInt (16);
    out.writeShort (static_cast<short> (bits == 32 ? 3 : 1));
    out.writeShort (static_cast<short> (channels));
    out.writeInt (rate);
    out.writeInt (rate * channels * bytesPerSample);
    out.writeShort (static_cast<short> (channels * bytesPerSample));
    out.writeShort (static_cast<short> (bits));
    out.write ("data", 4);
    out.writeInt (static_cast<int> (dataBytes));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
        {
            const float v = sample (c, f);
            if (bits == 32)
                out.writeFloat (v);
            else
                out.writeShort (static_cast<short> (juce::jlimit (-32768.0f, 32767.0f, std::round (v * 32768.0f))));
        }
    return out.getMemoryBlock();
}

// A decaying noise burst after `delay` zero samples, the same for a seed.
inline std::vector<float> noiseBurst (int frames, int delay, uint32_t seed = 7, double decay = 0.0015)
{
    std::vector<float> s (static_cast<size_t> (frames), 0.0f);
    juce::Random random (static_cast<juce::int64> (seed));
    for (int i = delay; i < frames; ++i)
        s[static_cast<size_t> (i)] = static_cast<float> ((random.nextDouble() * 2.0 - 1.0)
                                                         * std::exp (-decay * static_cast<double> (i - delay)) * 0.8);
    return s;
}

inline bool writeFile (const juce::File& file, const juce::MemoryBlock& data)
{
    return file.getParentDirectory().createDirectory() && file.replaceWithData (data.getData(), data.getSize());
}

// A capture dump (0x67/0x68/0x69) of the words as sent, from a model-16 unit.
inline juce::MemoryBlock captureDump (const std::vector<uint32_t>& sent)
{
    using namespace frametest;
    juce::Array<juce::MidiMessage> frames;
    const auto n = static_cast<uint32_t> (sent.size());
    frames.add (messageOf (rawFrame (16, 0x67, { uint8_t ((n >> 14) & 0x7F), uint8_t (n & 0x7F), uint8_t ((n >> 7) & 0x7F) })));
    uint32_t sum = 0;
    for (size_t first = 0; first < sent.size(); first += 256)
    {
        const size_t count = std::min<size_t> (256, sent.size() - first);
        Bytes payload { uint8_t (count & 0x7F), uint8_t ((count >> 7) & 0x7F) };
        for (size_t i = 0; i < 256; ++i)
        {
            const uint32_t w = i < count ? sent[first + i] : 0;
            for (int k = 0; k < 5; ++k)
                payload.push_back (uint8_t ((w >> (7 * k)) & 0x7F));
        }
        frames.add (messageOf (rawFrame (16, 0x68, payload)));
    }
    for (auto w : sent)
        sum ^= w;
    Bytes footer;
    for (int k = 0; k < 5; ++k)
        footer.push_back (uint8_t ((sum >> (7 * k)) & 0x7F));
    frames.add (messageOf (rawFrame (16, 0x69, footer)));
    return concatenate (frames);
}

inline uint32_t floatWord (float f)
{
    uint32_t w;
    std::memcpy (&w, &f, 4);
    return w;
}

inline float wordFloat (uint32_t w)
{
    float f;
    std::memcpy (&f, &w, 4);
    return f;
}

// Word i of a block of little-endian words.
inline uint32_t wordAt (const juce::MemoryBlock& block, size_t i)
{
    const auto* b = static_cast<const uint8_t*> (block.getData()) + 4 * i;
    return static_cast<uint32_t> (b[0]) | static_cast<uint32_t> (b[1]) << 8 | static_cast<uint32_t> (b[2]) << 16
           | static_cast<uint32_t> (b[3]) << 24;
}

// The samples of a device IR block (words 8 on) as floats.
inline std::vector<float> blockSamples (const juce::MemoryBlock& block)
{
    std::vector<float> s;
    for (size_t i = 8; i < block.getSize() / 4; ++i)
        s.push_back (wordFloat (wordAt (block, i)));
    return s;
}
}
