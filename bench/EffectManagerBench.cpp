#include <benchmark/benchmark.h>

#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"

#include <cstring>
#include <vector>

namespace
{
std::vector<uint8_t> definitionReply (uint16_t paramId)
{
    std::vector<uint8_t> bytes (32, 0);
    const float maximum = static_cast<float> (paramId % 100);
    uint32_t bits;
    std::memcpy (&bits, &maximum, sizeof (bits));
    bytes[4] = 0x20;
    for (int i = 0; i < 4; ++i)
        bytes[12 + static_cast<size_t> (i)] = static_cast<uint8_t> (bits >> (8 * i));
    bytes[16 + 3] = 0x3F; // display scale 0.5
    return bytes;
}

// Fills a manager with `count` definitions the way the definition job does:
// the Foot Controller type takes its 6517 parameters, the rest is spread over
// the other block types; every fourth definition is a list with four value
// texts.
void fillDefinitions (EffectManager& manager, int count)
{
    juce::Array<uint16_t> effects;
    effects.add (EffectId::footController);
    for (int type = BlockType::compressor; type <= BlockType::last && effects.size() < 40; ++type)
        if (auto first = getFirstEffectIdOfType (type); first > 0)
            effects.add (static_cast<uint16_t> (first));

    int made = 0;
    for (int e = 0; e < effects.size() && made < count; ++e)
    {
        const int perType = e == 0 ? 6517 : (count - 6517) / (effects.size() - 1) + 1;
        for (int p = 0; p < perType && made < count; ++p, ++made)
        {
            const auto paramId = static_cast<uint16_t> (p);
            const auto reply = definitionReply (paramId);
            manager.parseParamDefinitionReply (effects[e], paramId, reply.data(), 32);
            if (p % 4 == 0)
                for (int s = 0; s < 4; ++s)
                    manager.addParamValueString (effects[e], paramId, "Value text " + juce::String (s));
        }
    }
}

// A scratch folder for the cache files, removed again with the object.
struct ScratchFolder
{
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("tarqon_bench_defs", {}, false);
};

constexpr int cacheDefinitions = 25000;

// Loading the cache file of 25,000 definitions into a manager (read, parse,
// swap in).
void BM_LoadDefinitionCache (benchmark::State& state)
{
    ScratchFolder scratch;
    {
        K3EffectManager source;
        source.setFirmwareVersion (32, 2);
        fillDefinitions (source, cacheDefinitions);
        if (! source.saveDefinitionCache (scratch.folder, 16, 32, 2))
        {
            state.SkipWithError ("cache not written");
            return;
        }
    }
    const auto size = scratch.folder.getChildFile (EffectManager::getDefinitionCacheFileName (16, 32, 2)).getSize();

    K3EffectManager manager;
    for (auto _ : state)
    {
        if (! manager.loadDefinitionCache (scratch.folder, 16, 32, 2))
            state.SkipWithError ("cache not read");
        benchmark::DoNotOptimize (manager.getTotalDefinitionCount());
    }
    state.counters["definitions"] = manager.getTotalDefinitionCount();
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * size);
}
BENCHMARK (BM_LoadDefinitionCache)->Unit (benchmark::kMillisecond);

// Writing the same cache.
void BM_SaveDefinitionCache (benchmark::State& state)
{
    ScratchFolder scratch;
    K3EffectManager manager;
    manager.setFirmwareVersion (32, 3);
    fillDefinitions (manager, cacheDefinitions);
    for (auto _ : state)
        if (! manager.saveDefinitionCache (scratch.folder, 16, 32, 3))
            state.SkipWithError ("cache not written");
}
BENCHMARK (BM_SaveDefinitionCache)->Unit (benchmark::kMillisecond);

// The definition job's side: n definitions parsed from replies into an empty
// manager (lookups by id must keep this linear).
void BM_FillDefinitionsFromReplies (benchmark::State& state)
{
    const auto n = static_cast<int> (state.range (0));
    for (auto _ : state)
    {
        K3EffectManager manager;
        fillDefinitions (manager, n);
        benchmark::DoNotOptimize (manager.getTotalDefinitionCount());
    }
    state.SetComplexityN (n);
}
BENCHMARK (BM_FillDefinitionsFromReplies)->Arg (6517)->Arg (12500)->Arg (25000)->Complexity()->Unit (benchmark::kMillisecond);

// Storing n values of one block instance and channel (each parameter twice,
// the second store replacing the first), then looking every one up.
void BM_StoreAndLookupValues (benchmark::State& state)
{
    const auto n = static_cast<int> (state.range (0));
    for (auto _ : state)
    {
        K3EffectManager manager;
        ParamValue value;
        value.effectId = EffectId::footController;
        for (int round = 0; round < 2; ++round)
        {
            for (int p = 0; p < n; ++p)
            {
                value.paramId = static_cast<uint16_t> (p);
                value.valueIndex = round;
                manager.storeParamValue (0, value);
            }
        }
        ParamValue out;
        int64_t sum = 0;
        for (int p = 0; p < n; ++p)
            if (manager.getParamValue (EffectId::footController, static_cast<uint16_t> (p), 0, out))
                sum += out.valueIndex;
        benchmark::DoNotOptimize (sum);
    }
    state.SetComplexityN (n);
    state.SetItemsProcessed (static_cast<int64_t> (state.iterations()) * n * 3);
}
BENCHMARK (BM_StoreAndLookupValues)->Arg (1000)->Arg (2000)->Arg (4000)->Arg (8000)->Arg (15000)->Complexity();
}
