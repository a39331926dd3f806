#include <benchmark/benchmark.h>

#include "controls/DeviceItemLists.h"
#include "device/engine/K3DeviceManager.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"

namespace
{
void defineParam (K3EffectManager& effects, uint16_t effectId, uint16_t paramId, float minimum, float maximum)
{
    EffectManager::ParsedDefinition parsed;
    parsed.effectId = effectId;
    parsed.paramId = paramId;
    parsed.typeWord = 0x20;
    parsed.minimum = minimum;
    parsed.maximum = maximum;
    parsed.displayScale = 1.0f;
    effects.setDefinitionValues (parsed, 0);
}

void runList (benchmark::State& state, K3EffectManager& effects, uint16_t effectId, uint16_t paramId)
{
    K3DeviceManager device;
    DeviceItemLists lists (&effects, &device);
    int items = 0;
    for (auto _ : state)
    {
        juce::StringArray labels, names;
        juce::Array<int> values;
        juce::Array<uint8_t> flags;
        lists.getItemList (effectId, paramId, labels, names, values, flags);
        items = names.size();
        benchmark::DoNotOptimize (names);
    }
    state.counters["items"] = items;
}

// The largest list of names a page shows: a user cabinet bank of 1024
// capitalised names, sorted in display case.
void BM_ItemListCabinetNames (benchmark::State& state)
{
    K3EffectManager effects;
    const auto cab = static_cast<uint16_t> (EffectId::firstCab);
    defineParam (effects, cab, 0xFFF3, 0.0f, 0.0f);
    for (int i = 0; i < 1024; ++i)
        effects.addParamValueString (cab, 0xFFF3, "4X12 CAB " + juce::String ((i * 7919) % 1024) + " V30");
    runList (state, effects, cab, 0xFFF3);
}
BENCHMARK (BM_ItemListCabinetNames)->Unit (benchmark::kMillisecond);

// A numeric list at its cap: what a corrupt range costs a page at most.
void BM_ItemListCappedRange (benchmark::State& state)
{
    K3EffectManager effects;
    const auto pitch = static_cast<uint16_t> (getFirstEffectIdOfType (BlockType::pitch));
    defineParam (effects, pitch, 63, 0.0f, 1.0e9f);
    runList (state, effects, pitch, 63);
}
BENCHMARK (BM_ItemListCappedRange)->Unit (benchmark::kMillisecond);
}
