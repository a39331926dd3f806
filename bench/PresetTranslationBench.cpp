// Translating a model-16 preset whose grid is full to model 17: the grid
// rebuilt, every block's parameters mapped, the body coded again.
#include <benchmark/benchmark.h>

#include "library/HuffmanCoder.h"
#include "library/PresetTranslatorTier3.h"
#include "model/EffectIdentifiers.h"

#include <vector>

namespace
{
class BenchTranslator : public PresetTranslatorTier3
{
public:
    void setImage (const juce::MemoryBlock& newImage, uint8_t model)
    {
        image = newImage;
        sourceModel = model;
    }
};

void put (std::vector<uint8_t>& bytes, size_t index, uint16_t value)
{
    bytes[2 * index] = static_cast<uint8_t> (value & 0xFF);
    bytes[2 * index + 1] = static_cast<uint8_t> (value >> 8);
}

// 84 cells: every grid block model 16 has (its supported instances of types
// 7 and above), then shunts; each block with a record of preset-like values.
// With fixedRecords the Preset PK, Performance and all 32 modifier records
// follow Control's; formatVersion is the image's own.
juce::MemoryBlock fullGridPreset (uint16_t formatVersion = 327, bool fixedRecords = false)
{
    std::vector<uint16_t> ids;
    for (int id = 46; id < 210 && ids.size() < 84; ++id)
    {
        const int type = getBlockTypeOfEffect (static_cast<uint16_t> (id));
        if (type >= 7 && type != BlockType::footController && type != BlockType::presetPk
            && type != BlockType::performance && isEffectInstanceSupported (static_cast<uint16_t> (id)))
            ids.push_back (static_cast<uint16_t> (id));
    }
    for (uint16_t shunt = 1024; ids.size() < 84; ++shunt)
        ids.push_back (shunt);

    std::vector<uint16_t> body (130, 0);
    for (auto id : ids)
    {
        body.push_back (id);
        body.push_back (1);
    }
    const auto record = [&body] (uint16_t id)
    {
        const int n = getParamCountOfEffect (16, id);
        const int c = std::max (1, getChannelCountOfEffect (16, id));
        body.push_back (id);
        body.insert (body.end(), 20, 0);
        body.push_back (static_cast<uint16_t> (n));
        body.push_back (static_cast<uint16_t> (c));
        for (int i = 0; i < n * c; ++i)
            body.push_back (static_cast<uint16_t> (i % 7 == 0 ? 0x7FFF : i % 5));
    };
    record (EffectId::control);
    if (fixedRecords)
    {
        record (EffectId::presetPk);
        record (EffectId::performance);
        for (int m = 0; m < 32; ++m)
            record (static_cast<uint16_t> (EffectId::firstModifier + m));
    }
    for (auto id : ids)
        if (! isShuntId (id))
            record (id);
    body.push_back (0);

    std::vector<uint8_t> bytes (32768, 0);
    put (bytes, 0, formatVersion);
    put (bytes, 1, 0xAA55);
    std::memcpy (bytes.data() + 8, "Full Grid", 9);
    std::vector<uint8_t> plain (body.size() * 2);
    for (size_t i = 0; i < body.size(); ++i)
        put (plain, i, body[i]);
    const auto coded = huffmanEncode (plain.data(), plain.size(), bytes.data() + 76, bytes.size() - 76);
    put (bytes, 36, static_cast<uint16_t> (plain.size()));
    put (bytes, 37, static_cast<uint16_t> (coded));
    put (bytes, 2, PresetTranslatorTier3::imageCrc (bytes.data(), bytes.size()));
    return { bytes.data(), bytes.size() };
}

void BM_TranslateFullGrid16To17 (benchmark::State& state)
{
    BenchTranslator translator;
    translator.setImage (fullGridPreset(), 16);
    bool ok = true;
    for (auto _ : state)
    {
        ok = translator.convertTo (17) && ok;
        benchmark::DoNotOptimize (translator.getOutput().getData());
    }
    if (! ok)
        state.SkipWithError ("the translation failed");
}
BENCHMARK (BM_TranslateFullGrid16To17)->Unit (benchmark::kMillisecond);

// The whole path a preset of another model takes on its way to the unit, as
// the device engine runs it: the dump read, the image translated (with its
// log written), the dump of the result built. A full grid with every fixed
// record, of model 16 or (translated there first) of model 17; the source of
// the current format (327) or of an old one (290), whose translation crosses
// the parameter maps' firmware steps.
void BM_ConvertPresetDumpForDevice (benchmark::State& state)
{
    const auto sourceModel = static_cast<uint8_t> (state.range (0));
    const auto target = static_cast<uint8_t> (state.range (1));
    const auto version = static_cast<uint16_t> (state.range (2));
    const auto logFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("tarqon-bench-translation-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    logFolder.createDirectory();

    // The source dump, as a file or the unit hands it over.
    juce::MemoryBlock dump;
    {
        BenchTranslator source;
        source.setImage (fullGridPreset (version, true), 16);
        if (! source.convertTo (sourceModel) || ! source.buildSysEx (dump))
        {
            state.SkipWithError ("the source dump could not be built");
            return;
        }
    }

    bool ok = true;
    {
        PresetTranslatorTier3 translator (logFolder);
        for (auto _ : state)
        {
            juce::MemoryBlock rebuilt;
            ok = translator.loadSysEx (dump, sourceModel) && translator.convertTo (target) && translator.buildSysEx (rebuilt)
                 && ! rebuilt.isEmpty() && ok;
            benchmark::DoNotOptimize (rebuilt.getData());
        }
    }
    logFolder.deleteRecursively();
    if (! ok)
        state.SkipWithError ("the conversion failed");
}
BENCHMARK (BM_ConvertPresetDumpForDevice)
    ->ArgNames ({ "source", "target", "format" })
    ->Args ({ 16, 17, 327 })
    ->Args ({ 16, 18, 327 })
    ->Args ({ 16, 17, 290 })
    ->Args ({ 16, 18, 290 })
    ->Args ({ 17, 16, 327 })
    ->Args ({ 17, 18, 327 })
    ->Args ({ 17, 16, 290 })
    ->Args ({ 17, 18, 290 })
    ->Unit (benchmark::kMillisecond);
}
