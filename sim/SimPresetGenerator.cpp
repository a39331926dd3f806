#include "sim/SimPresetGenerator.h"

#include "model/EffectIdentifiers.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace
{
// Names: an adjective and a noun. Slot n takes pair (n x stride + offset)
// modulo the number of pairs; the stride has no factor in common with that
// number, so no two of the first 1280 slots share a name.
const char* const adjectives[] = {
    "Glassy", "Warm", "Smooth", "Dark", "Bright", "Vintage", "Modern", "Liquid", "Crisp", "Fat", "Thick",
    "Tight", "Wide", "Deep", "Dirty", "Smoky", "Heavy", "Sweet", "Wild", "Lush", "Hollow", "Silky",
    "Gritty", "Velvet", "Punchy", "Dreamy", "Raw", "Golden", "Icy", "Dusty", "Molten", "Stellar"
};
const char* const nouns[] = {
    "Crunch", "Lead", "Rhythm", "Clean", "Chords", "Solo", "Ambience", "Drive", "Tone", "Stack", "Combo",
    "Swell", "Echo", "Verb", "Chorus", "Blues", "Rock", "Metal", "Funk", "Country", "Jazz", "Shoegaze",
    "Riff", "Strum", "Picking", "Arpeggio", "Pad", "Wall", "Boost", "Fuzz", "Twang", "Drone", "Slide",
    "Groove", "Anthem", "Ballad", "Texture", "Haze", "Sparkle", "Snarl"
};
constexpr int adjectiveCount = static_cast<int> (std::size (adjectives));
constexpr int nounCount = static_cast<int> (std::size (nouns));
constexpr int namePairs = adjectiveCount * nounCount;
constexpr int nameStride = 797; // prime, and no factor of 1280

constexpr int emptyPercent = 6;

const std::vector<std::vector<const char*>> sceneNameSets {
    { "Clean", "Crunch", "Lead", "Solo" }, { "Intro", "Verse", "Chorus", "Bridge", "Outro" },
    { "Rhythm", "Lead" }, { "Dry", "Wet", "Ambient" }, { "Main", "Boost", "Swell", "FX" },
    { "Verse", "Chorus", "Solo" }, { "Quiet", "Loud", "Huge", "Ambient", "Clean", "Crunch" }
};

// Blocks before the amp and after the cab, in the order they sit in a chain.
const int preTypes[] = { BlockType::gateExpander, BlockType::wah, BlockType::compressor, BlockType::filter,
                         BlockType::pitch, BlockType::drive, BlockType::volPan, BlockType::graphicEq };
const int postTypes[] = { BlockType::parametricEq, BlockType::graphicEq, BlockType::multibandComp,
                          BlockType::enhancer, BlockType::formant, BlockType::ringMod, BlockType::synth,
                          BlockType::phaser, BlockType::chorus, BlockType::flanger, BlockType::rotary,
                          BlockType::tremolo, BlockType::resonator, BlockType::delay, BlockType::multiDelay,
                          BlockType::plexDelay, BlockType::tenTapDelay, BlockType::megaTap, BlockType::reverb,
                          BlockType::irPlayer, BlockType::looper };

// splitmix64 over the seed and the slot number.
class Random
{
public:
    Random (uint32_t seed, int number) noexcept
        : state ((static_cast<uint64_t> (seed) << 32) ^ static_cast<uint32_t> (number) ^ 0x9E3779B97F4A7C15ull)
    {
    }

    uint32_t next() noexcept
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t> ((z ^ (z >> 31)) >> 16);
    }

    int below (int n) noexcept { return n > 0 ? static_cast<int> (next() % static_cast<uint32_t> (n)) : 0; }
    bool chance (int percent) noexcept { return below (100) < percent; }

private:
    uint64_t state;
};

// The instances of a type the chain takes, one after the other.
class Instances
{
public:
    // The next free instance of the type; 0 when all are taken.
    uint16_t take (int blockType)
    {
        const auto* type = SimBlockCatalogue::get().findType (blockType);
        if (type == nullptr || ! type->placeable())
            return 0;
        auto& used = taken[blockType];
        if (used >= type->effectIds.size())
            return 0;
        return type->effectIds[used++];
    }

private:
    std::map<int, size_t> taken;
};

// A column of the chain: one block, or two side by side on parallel rows.
using Stage = std::vector<uint16_t>;

void place (SimPreset& preset, const std::vector<Stage>& stages, Random& rng)
{
    int row = 1 + rng.below (4);
    uint16_t previousRows = 0;
    for (size_t column = 0; column < stages.size() && column < static_cast<size_t> (SimGrid::columns); ++column)
    {
        const auto& stage = stages[column];
        if (stage.size() == 1 && column > 0 && rng.chance (20))
            row = juce::jlimit (0, SimGrid::rows - 1, row + (rng.chance (50) ? 1 : -1));

        uint16_t rows = 0;
        for (size_t i = 0; i < stage.size(); ++i)
        {
            const int r = i == 0 ? row : (row < SimGrid::rows - 1 ? row + 1 : row - 1);
            auto& cell = preset.grid[column * SimGrid::rows + static_cast<size_t> (r)];
            cell.blockId = stage[i];
            cell.inputMask = previousRows;
            rows = static_cast<uint16_t> (rows | (1u << r));
            if (! isShuntId (stage[i]))
                preset.blocks.emplace (stage[i], SimBlock::make (stage[i]));
        }
        previousRows = rows;
    }
}

// Type selectors at a random value per channel, and a few knobs turned.
void varyValues (SimBlock& block, Random& rng)
{
    const auto& params = block.type->params;
    for (int channel = 0; channel < block.channelCount(); ++channel)
    {
        const int variant = block.type->variantParam;
        if (juce::isPositiveAndBelow (variant, block.paramCount()))
        {
            const auto& def = params[static_cast<size_t> (variant)];
            block.setWord (channel, variant, def.wordFromPlain (static_cast<float> (rng.below (static_cast<int> (def.maximum) + 1))));
        }
        for (int turn = 0; turn < 3; ++turn)
        {
            const int id = rng.below (block.paramCount());
            const auto& def = params[static_cast<size_t> (id)];
            if (id == block.type->bypassParam || ! (def.flags & SimParamDef::flagModifiable))
                continue;
            block.setWord (channel, id, def.wordFromNormalised (static_cast<float> (rng.below (1001)) / 1000.0f));
        }
    }
}

bool isEndpoint (uint16_t id) noexcept
{
    return id == EffectId::firstInput || id == EffectId::firstOutput;
}

bool scenesDiffer (const SimPreset& preset, int a, int b)
{
    for (const auto& [id, block] : preset.blocks)
        if (((block.bypassMask >> a) & 1) != ((block.bypassMask >> b) & 1)
            || block.channelOfScene[static_cast<size_t> (a)] != block.channelOfScene[static_cast<size_t> (b)])
            return true;
    return false;
}

// Names the first scenes and makes each named scene after the first differ
// from it: other bypass states, and other channels of the blocks that have
// channels.
void makeScenes (SimPreset& preset, Random& rng)
{
    if (! rng.chance (70))
        return;
    const auto& names = sceneNameSets[static_cast<size_t> (rng.below (static_cast<int> (sceneNameSets.size())))];
    for (size_t s = 0; s < names.size(); ++s)
        preset.sceneNames[s] = names[s];

    for (auto& [id, block] : preset.blocks)
    {
        if (isEndpoint (id) || ! block.type->placeable())
            continue;
        const bool bypassable = block.type->bypassParam >= 0;
        const bool startsBypassed = bypassable && rng.chance (15);
        for (size_t s = 0; s < names.size(); ++s)
        {
            bool bypassed = startsBypassed;
            int channel = 0;
            if (s > 0)
            {
                bypassed = bypassable && (startsBypassed != rng.chance (40));
                channel = rng.below (block.channelCount());
            }
            block.bypassMask = static_cast<uint8_t> (bypassed ? (block.bypassMask | (1u << s)) : (block.bypassMask & ~(1u << s)));
            block.channelOfScene[s] = static_cast<uint8_t> (channel);
        }
    }

    // However the dice fell, the second scene is not the first: the first
    // block with channels takes another channel there, or, without one, the
    // first block with a bypass parameter changes its bypass state.
    if (names.size() > 1 && ! scenesDiffer (preset, 0, 1))
    {
        for (auto& [id, block] : preset.blocks)
            if (! isEndpoint (id) && block.type->placeable() && block.channelCount() > 1)
            {
                block.channelOfScene[1] = static_cast<uint8_t> (block.channelOfScene[0] == 0 ? 1 : 0);
                return;
            }
        for (auto& [id, block] : preset.blocks)
            if (! isEndpoint (id) && block.type->placeable() && block.type->bypassParam >= 0)
            {
                block.bypassMask = static_cast<uint8_t> (block.bypassMask ^ 2u);
                return;
            }
    }
}
}

//==============================================================================
int SimPresetGenerator::distinctNames() noexcept
{
    return namePairs;
}

bool SimPresetGenerator::isEmptySlot (int number) const noexcept
{
    if (number <= 0)
        return false;
    Random rng (seed ^ 0xE3F1u, number);
    return rng.below (100) < emptyPercent;
}

juce::String SimPresetGenerator::nameOf (int number) const
{
    if (isEmptySlot (number))
        return emptyName;
    const int pair = static_cast<int> ((static_cast<int64_t> (std::max (0, number)) * nameStride + seed % namePairs) % namePairs);
    return juce::String (adjectives[pair / nounCount]) + " " + nouns[pair % nounCount];
}

SimPreset SimPresetGenerator::makeBasic() const
{
    SimPreset p;
    const std::vector<Stage> chain { { EffectId::firstInput }, { EffectId::firstAmp }, { EffectId::firstCab },
                                     { static_cast<uint16_t> (getFirstEffectIdOfType (BlockType::delay)) },
                                     { EffectId::firstReverb }, { EffectId::firstOutput } };
    const int row = 2;
    for (size_t column = 0; column < chain.size(); ++column)
    {
        auto& cell = p.grid[column * SimGrid::rows + row];
        cell.blockId = chain[column].front();
        cell.inputMask = column == 0 ? 0 : static_cast<uint16_t> (1u << row);
        p.blocks.emplace (cell.blockId, SimBlock::make (cell.blockId));
    }
    return p;
}

SimPreset SimPresetGenerator::make (int number) const
{
    SimPreset p;
    Random rng (seed, number);

    if (number == 0)
    {
        p = makeBasic();
    }
    else if (! isEmptySlot (number))
    {
        Instances instances;
        std::vector<Stage> stages { { instances.take (BlockType::firstInput) } };

        // Between Input 1 and Output 1: 1 to 10 blocks, most chains built
        // around an amp and its cab.
        const int effects = 1 + rng.below (10);
        std::vector<uint16_t> core;
        const int kind = rng.below (100);
        if (kind < 80)
            core = { instances.take (BlockType::amp), instances.take (BlockType::cab) };
        else if (kind < 90)
            core = { instances.take (BlockType::namPlayer), instances.take (BlockType::cab) };
        else
            core = { instances.take (BlockType::dynamicDistortion) };
        core.resize (std::min (core.size(), static_cast<size_t> (effects)));

        const int rest = effects - static_cast<int> (core.size());
        const int preCount = rng.below (std::min (rest, 3) + 1);
        auto pick = [&] (const int* pool, int poolSize, int count)
        {
            std::vector<int> positions;
            for (int i = 0; i < count; ++i)
                positions.push_back (rng.below (poolSize));
            std::sort (positions.begin(), positions.end());
            std::vector<uint16_t> ids;
            for (int position : positions)
                if (const auto id = instances.take (pool[position]); id != 0)
                    ids.push_back (id);
            return ids;
        };
        const auto pre = pick (preTypes, static_cast<int> (std::size (preTypes)), preCount);
        const auto post = pick (postTypes, static_cast<int> (std::size (postTypes)), rest - preCount);

        for (auto id : pre)
            stages.push_back ({ id });
        for (auto id : core)
            stages.push_back ({ id });

        // Some chains split into two parallel blocks after the amp.
        const bool parallel = post.size() >= 2 && rng.chance (30);
        const size_t split = parallel ? static_cast<size_t> (rng.below (static_cast<int> (post.size()) - 1)) : post.size();
        for (size_t i = 0; i < post.size(); ++i)
        {
            if (i == split)
                stages.push_back ({ post[i], post[i + 1] });
            else if (i != split + 1 || ! parallel)
                stages.push_back ({ post[i] });
        }
        stages.push_back ({ instances.take (BlockType::firstOutput) });

        // Shunts carry the signal through some of the columns left over.
        const int room = SimGrid::columns - static_cast<int> (stages.size());
        const int shunts = rng.below (std::min (room, 3) + 1);
        for (int i = 0; i < shunts; ++i)
        {
            const auto at = static_cast<size_t> (1 + rng.below (static_cast<int> (stages.size()) - 1));
            stages.insert (stages.begin() + static_cast<std::ptrdiff_t> (at), Stage { static_cast<uint16_t> (EffectId::firstShunt + i) });
        }

        place (p, stages, rng);
        for (auto& [id, block] : p.blocks)
            varyValues (block, rng);
        makeScenes (p, rng);
    }

    p.name = nameOf (number);
    p.addPresetBlocks();
    return p;
}
