#pragma once

// Preset images of models 16 to 21 built for tests: a body of head words,
// grid cells and block records, coded with the preset coder from byte 76,
// sealed with a CRC computed bit by bit here; dumps of them written by the
// simulated unit's own frame writer; and outputs decoded back into cells and
// records.
#include <gtest/gtest.h>

#include "library/HuffmanCoder.h"
#include "library/PresetTranslatorTier3.h"
#include "sim/SimFrame.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace presetimages
{
using Words = std::vector<uint16_t>;

struct Record
{
    uint16_t id = 0;
    int n = 0;
    int c = 0;
    Words values;        // channel-major
    Words carried = Words (20, 0);

    uint16_t at (int channel, int param) const { return values[(size_t) (channel * n + param)]; }
    void set (int channel, int param, uint16_t v) { values[(size_t) (channel * n + param)] = v; }
};

// A record of the effect with the model's counts; every value from fill.
inline Record block (uint8_t model, uint16_t id, const std::function<uint16_t (int, int)>& fill = {})
{
    Record r;
    r.id = id;
    r.n = getParamCountOfEffect (model, id);
    r.c = std::max (1, getChannelCountOfEffect (model, id));
    for (int ch = 0; ch < r.c; ++ch)
        for (int i = 0; i < r.n; ++i)
            r.values.push_back (fill ? fill (ch, i) : (uint16_t) 0);
    return r;
}

struct Preset
{
    uint8_t model = 16;
    uint16_t version = 327;
    std::string name = "Test Preset";
    std::vector<std::pair<uint16_t, uint16_t>> cells; // grid cells {id, routing}, column by column
    std::vector<Record> records;

    explicit Preset (uint8_t m, uint16_t v = 327) : model (m), version (v), cells ((size_t) PresetModel::gridCells (m)) {}

    void place (int column, int row, uint16_t id, uint16_t routing = 0)
    {
        cells[(size_t) (column * PresetModel::gridRows (model) + row)] = { id, routing };
    }
    void placeBlock (int column, int row, const Record& r, uint16_t routing = 0)
    {
        place (column, row, r.id, routing);
        records.push_back (r);
    }
};

inline Words bodyOf (const Preset& p)
{
    Words body { 0x1234, 0x5678 };
    for (int i = 0; i < 128; ++i)
        body.push_back ((uint16_t) (0x100 + i));
    for (auto& [id, routing] : p.cells)
    {
        body.push_back (id);
        body.push_back (routing);
    }
    for (auto& r : p.records)
    {
        body.push_back (r.id);
        body.insert (body.end(), r.carried.begin(), r.carried.end());
        body.push_back ((uint16_t) r.n);
        body.push_back ((uint16_t) r.c);
        body.insert (body.end(), r.values.begin(), r.values.end());
    }
    body.push_back (0);
    return body;
}

inline uint16_t wordOf (const juce::MemoryBlock& image, size_t index)
{
    auto* b = static_cast<const uint8_t*> (image.getData());
    return (uint16_t) (b[2 * index] | (b[2 * index + 1] << 8));
}

inline void putWord (juce::MemoryBlock& image, size_t index, uint16_t value)
{
    auto* b = static_cast<uint8_t*> (image.getData());
    b[2 * index] = (uint8_t) (value & 0xFF);
    b[2 * index + 1] = (uint8_t) (value >> 8);
}

// The CRC of an image computed bit by bit, independent of the translator's.
inline uint16_t referenceCrc (const juce::MemoryBlock& image)
{
    auto* b = static_cast<const uint8_t*> (image.getData());
    uint16_t crc = wordOf (image, 1);
    for (size_t i = 0; i < image.getSize(); ++i)
    {
        const uint8_t byte = (i == 4 || i == 5) ? 0 : b[i];
        crc ^= (uint16_t) (byte << 8);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 0x8000) ? (uint16_t) ((crc << 1) ^ 0x1021) : (uint16_t) (crc << 1);
    }
    return crc;
}

inline void seal (juce::MemoryBlock& image)
{
    putWord (image, 2, referenceCrc (image));
}

inline juce::MemoryBlock imageOfBody (uint8_t model, uint16_t version, const std::string& name, const Words& body)
{
    juce::MemoryBlock image (PresetModel::imageBytes (model), true);
    putWord (image, 0, version);
    putWord (image, 1, 0xAA55);
    std::memcpy (static_cast<uint8_t*> (image.getData()) + 8, name.data(), std::min<size_t> (name.size(), 31));
    std::vector<uint8_t> bytes (body.size() * 2);
    for (size_t i = 0; i < body.size(); ++i)
    {
        bytes[2 * i] = (uint8_t) (body[i] & 0xFF);
        bytes[2 * i + 1] = (uint8_t) (body[i] >> 8);
    }
    const auto coded = huffmanEncode (bytes.data(), bytes.size(), static_cast<uint8_t*> (image.getData()) + 76,
                                      image.getSize() - 76);
    EXPECT_GT (coded, 0) << "the test's source body does not fit its image";
    putWord (image, 36, (uint16_t) bytes.size());
    putWord (image, 37, (uint16_t) coded);
    seal (image);
    return image;
}

inline juce::MemoryBlock imageOf (const Preset& p)
{
    return imageOfBody (p.model, p.version, p.name, bodyOf (p));
}

inline juce::MemoryBlock dumpOf (const juce::MemoryBlock& image, uint8_t model)
{
    const auto words = image.getSize() / 2;
    juce::MemoryBlock dump;
    const auto add = [&dump] (const juce::MidiMessage& m) { dump.append (m.getRawData(), (size_t) m.getRawDataSize()); };
    add (SimFrameWriter (model, 0x77).septets (127, 1).septets (127, 1).septets ((uint32_t) words, 3).finish());
    uint32_t checksum = 0;
    for (size_t first = 0; first < words; first += 1024)
    {
        const size_t n = std::min<size_t> (1024, words - first);
        SimFrameWriter w (model, 0x78);
        w.septets ((uint32_t) n, 2);
        for (size_t i = 0; i < n; ++i)
        {
            w.word16 (wordOf (image, first + i));
            checksum ^= wordOf (image, first + i);
        }
        add (w.finish());
    }
    add (SimFrameWriter (model, 0x79).septets (checksum, 3).finish());
    return dump;
}

struct Decoded
{
    uint16_t version = 0;
    std::string name;
    std::vector<std::pair<uint16_t, uint16_t>> cells;
    std::map<uint16_t, Record> records;
    std::vector<uint16_t> recordOrder;
    Words head;
};

// Reads an output image back: CRC, body decoded, grid and records.
inline ::testing::AssertionResult decode (const juce::MemoryBlock& image, uint8_t model, Decoded& out)
{
    if (image.getSize() != PresetModel::imageBytes (model))
        return ::testing::AssertionFailure() << "image of " << image.getSize() << " bytes";
    if (wordOf (image, 2) != referenceCrc (image))
        return ::testing::AssertionFailure() << "wrong CRC";
    out.version = wordOf (image, 0);
    out.name = std::string (static_cast<const char*> (image.getData()) + 8);
    const size_t bodyBytes = wordOf (image, 36), coded = wordOf (image, 37);
    std::vector<uint8_t> bytes (bodyBytes);
    if (! huffmanDecode (static_cast<const uint8_t*> (image.getData()) + 76, coded, bytes.data(), (uint32_t) coded, bodyBytes))
        return ::testing::AssertionFailure() << "body does not decode";
    Words body (bodyBytes / 2);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = (uint16_t) (bytes[2 * i] | (bytes[2 * i + 1] << 8));
    size_t pos = 0;
    const auto take = [&] { return pos < body.size() ? body[pos++] : (uint16_t) 0xDEAD; };
    for (int i = 0; i < 130; ++i)
        out.head.push_back (take());
    for (int c = 0; c < PresetModel::gridCells (model); ++c)
    {
        const uint16_t id = take();
        out.cells.push_back ({ id, take() });
    }
    for (;;)
    {
        Record r;
        r.id = take();
        if (r.id == 0)
            break;
        if (pos + 22 > body.size())
            return ::testing::AssertionFailure() << "record past the body";
        r.carried.assign (body.begin() + (long) pos, body.begin() + (long) pos + 20);
        pos += 20;
        r.n = take();
        r.c = take();
        if (pos + (size_t) (r.n * r.c) > body.size())
            return ::testing::AssertionFailure() << "values past the body";
        r.values.assign (body.begin() + (long) pos, body.begin() + (long) pos + r.n * r.c);
        pos += (size_t) (r.n * r.c);
        out.recordOrder.push_back (r.id);
        out.records[r.id] = r;
    }
    if (pos != body.size())
        return ::testing::AssertionFailure() << "body longer than its records";
    return ::testing::AssertionSuccess();
}

struct Translation
{
    bool ok = false;
    juce::MemoryBlock output;
    Decoded result;
};

inline Translation translate (const juce::MemoryBlock& image, uint8_t from, uint8_t to, PresetTranslatorTier3& t)
{
    Translation r;
    EXPECT_TRUE (t.loadSysEx (dumpOf (image, from), from));
    r.ok = t.convertTo (to);
    r.output = t.getOutput();
    if (r.ok)
    {
        EXPECT_TRUE (decode (r.output, to, r.result));
    }
    return r;
}

inline Translation translate (const Preset& p, uint8_t to)
{
    PresetTranslatorTier3 t;
    return translate (imageOf (p), p.model, to, t);
}
} // namespace presetimages
