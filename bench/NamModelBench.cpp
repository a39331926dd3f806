#include <benchmark/benchmark.h>

#include "irnam/nam/NamModelConverter.h"
#include "irnam/nam/NamSysExMessages.h"

#include <cstdio>
#include <string>

namespace
{
// A ".nam" container of about the given size: a small sub-model of 2000
// weights and a large one that takes the rest, every weight written with
// full precision as the trainer does, with full metadata.
juce::String makeNamText (size_t totalBytes)
{
    std::string json = "{\"version\": \"0.7.0\", \"architecture\": \"SlimmableContainer\", \"config\": {\"submodels\": [";
    json.reserve (totalBytes + 4096);
    char number[40];
    const auto addModel = [&] (double maxValue, size_t weights, size_t untilBytes)
    {
        std::snprintf (number, sizeof (number), "%.3g", maxValue);
        json += std::string ("{\"max_value\": ") + number + ", \"model\": {\"architecture\": \"WaveNet\", \"config\": {}, \"weights\": [";
        for (size_t i = 0; i < weights || json.size() < untilBytes; ++i)
        {
            std::snprintf (number, sizeof (number), "%s%.17g", i == 0 ? "" : ", ",
                           static_cast<double> (static_cast<int> ((i * 7919) % 20001) - 10000) / 7777.0);
            json += number;
        }
        json += "]}}";
    };
    addModel (0.25, 2000, 0);
    json += ", ";
    addModel (1.0, 13000, totalBytes - 1024);
    json += "]}, \"metadata\": {\"name\": \"Bench Amp\", \"modeled_by\": \"Bench\", \"gear_make\": \"Maker\", "
            "\"gear_model\": \"Model\", \"gear_type\": \"amp\", \"tone_type\": \"hi_gain\", \"loudness\": -20.5, "
            "\"gain\": 0.7, \"input_level_dbu\": 12, \"output_level_dbu\": 4, \"drive1\": 0.5}, \"weights\": [], "
            "\"sample_rate\": 48000}";
    return juce::String::fromUTF8 (json.data(), static_cast<int> (json.size()));
}

void BM_ConvertNamModel (benchmark::State& state)
{
    const auto text = makeNamText (static_cast<size_t> (state.range (0)));
    auto record = std::make_unique<NamModelRecord>();
    for (auto _ : state)
    {
        int code = -1;
        benchmark::DoNotOptimize (convertNamModel (text, *record, &code));
        if (code != 0)
            state.SkipWithError ("conversion failed");
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (text.getNumBytesAsUTF8()));
}
BENCHMARK (BM_ConvertNamModel)->Arg (5 << 20)->Arg (1 << 20)->Unit (benchmark::kMillisecond);

// Reading the file and packing the model into its messages, as the installer
// and the memory manager do for every ".nam" file.
void BM_NamFileToSysEx (benchmark::State& state)
{
    const auto file = juce::File::createTempFile (".nam");
    file.replaceWithText (makeNamText (static_cast<size_t> (state.range (0))));
    for (auto _ : state)
    {
        juce::MemoryBlock out;
        if (! namFileToSysEx (file.getFullPathName(), 0, 16, out, nullptr))
            state.SkipWithError ("conversion failed");
        benchmark::DoNotOptimize (out.getSize());
    }
    file.deleteFile();
}
BENCHMARK (BM_NamFileToSysEx)->Arg (5 << 20)->Unit (benchmark::kMillisecond);

void BM_PackNamModel (benchmark::State& state)
{
    auto record = std::make_unique<NamModelRecord>();
    convertNamModel (makeNamText (200000), *record, nullptr);
    for (auto _ : state)
    {
        juce::OwnedArray<juce::MidiMessage> messages;
        packNamModelSysEx (*record, 0, 200, 16, messages);
        benchmark::DoNotOptimize (messages.size());
    }
}
BENCHMARK (BM_PackNamModel)->Unit (benchmark::kMicrosecond);

void BM_ReadNamSysEx (benchmark::State& state)
{
    auto record = std::make_unique<NamModelRecord>();
    convertNamModel (makeNamText (200000), *record, nullptr);
    juce::OwnedArray<juce::MidiMessage> messages;
    packNamModelSysEx (*record, 0, 200, 16, messages);
    juce::MemoryBlock dump;
    for (auto* m : messages)
        dump.append (m->getRawData(), static_cast<size_t> (m->getRawDataSize()));

    auto out = std::make_unique<NamModelRecord>();
    for (auto _ : state)
        benchmark::DoNotOptimize (readNamSysEx (dump, *out, nullptr, nullptr));
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (dump.getSize()));
}
BENCHMARK (BM_ReadNamSysEx)->Unit (benchmark::kMicrosecond);
}
