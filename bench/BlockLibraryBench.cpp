// The block library: a Library Load of 1,000 ".blk" files (the files in the
// disk cache after the first run), and listing the entries of one block type
// in name order over 1,000 entries.
#include <benchmark/benchmark.h>

#include "base/GlobalConfiguration.h"
#include "device/link/BlockDumpMessages.h"
#include "library/K3BlockLibraryManager.h"
#include "library/PresetTranslatorTier3.h"
#include "model/EffectIdentifiers.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr int blockTypesOfTheFolder[] = { BlockType::amp, BlockType::cab, BlockType::reverb, BlockType::delay,
                                          BlockType::chorus, BlockType::drive, BlockType::compressor,
                                          BlockType::phaser, BlockType::flanger, BlockType::pitch };

// The block dump of a block type's first effect as the model's unit saves
// it: every parameter of every channel (600 values when the model has no
// count for it).
juce::MemoryBlock blockDumpOf (int type, uint8_t model)
{
    const auto id = static_cast<uint16_t> (getFirstEffectIdOfType (type));
    const int params = getParamCountOfEffect (model, id);
    const int channels = std::max (1, getChannelCountOfEffect (model, id));
    const int count = params > 0 ? params * channels : 600;
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back (i % 7 == 0 ? 1234 : i % 5);
    juce::Array<juce::MidiMessage> frames;
    BlockDumpHeader header;
    header.id = id;
    buildBlockDumpFrames (header, values, frames, model);
    juce::MemoryBlock dump;
    for (const auto& f : frames)
        dump.append (f.getRawData(), static_cast<size_t> (f.getRawDataSize()));
    return dump;
}

// A library folder of 1,000 blocks over ten block types, each with a block
// dump as saved blocks of the unit are. Plain: all of model 16 and 31.04.
// Mixed: every third block of a sibling model (17 or 18, in turn), which the
// load translates, and every 40th file damaged (no block file at all).
class BlockLibraryFolder
{
public:
    explicit BlockLibraryFolder (bool mixed = false)
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("tarqon-bench-blocks-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        juce::Array<juce::MidiMessage> frames;
        BlockDumpHeader header;
        header.id = 58;
        buildBlockDumpFrames (header, std::vector<int32_t> (600, 1234), frames, 16);
        juce::MemoryBlock dump;
        for (const auto& f : frames)
            dump.append (f.getRawData(), static_cast<size_t> (f.getRawDataSize()));

        for (int i = 0; i < 1000; ++i)
        {
            const int type = blockTypesOfTheFolder[i % 10];
            BlockData block (type);
            block.deviceId = 16;
            block.firmwareMajor = 31;
            block.firmwareMinor = 4;
            block.name = "Block " + juce::String (i);
            const auto file = folder.getChildFile (BlockLibraryManager::getFolderNameOfType (type)).getChildFile (block.name + ".blk");
            if (mixed && i % 40 == 39)
            {
                file.getParentDirectory().createDirectory();
                file.replaceWithText ("not a block file " + juce::String (i));
                ++damaged;
                continue;
            }
            if (mixed && i % 3 == 2)
            {
                const auto model = static_cast<uint8_t> (i % 2 == 0 ? 17 : 18);
                block.deviceId = model;
                block.firmwareMajor = 13;
                block.firmwareMinor = 0;
                block.addMessage (blockDumpOf (type, model), false);
                ++translated;
            }
            else
            {
                block.addMessage (dump, false);
            }
            block.writeToFile (file.getFullPathName());
        }
        settings.blocksDefsDir = folder.getFullPathName();
        library.setSettings (&settings);
        library.setAcceptedModels (K3BlockLibraryManager::ownModelRows);
        library.setAcceptedModels (K3BlockLibraryManager::siblingModelRows);
        library.setDevice (16, 31, 4);
    }

    ~BlockLibraryFolder() { folder.deleteRecursively(); }

    void load()
    {
        library.deleteAllBlocks();
        library.setEntryCounter (1);
        library.clearSelections();
        library.startFolderWalk();
        while (library.readNextBlockFile())
        {
        }
        library.endFolderWalk();
    }

    juce::File folder;
    Tier3GlobalConfiguration settings { "in", "out", "" };
    K3BlockLibraryManager library;
    int translated = 0;
    int damaged = 0;
};

void BM_BlockLibraryLoadOfAThousandFiles (benchmark::State& state)
{
    BlockLibraryFolder library;
    library.load(); // the files in the disk cache
    for (auto _ : state)
    {
        library.load();
        benchmark::DoNotOptimize (library.library.getNumEntries());
    }
    state.counters["entries"] = library.library.getNumEntries();
}
BENCHMARK (BM_BlockLibraryLoadOfAThousandFiles)->Unit (benchmark::kMillisecond);

// A third of the files of sibling models, translated as they load, and one
// in forty damaged: every good file becomes an entry, no damaged one does.
void BM_BlockLibraryLoadOfAThousandMixedFiles (benchmark::State& state)
{
    BlockLibraryFolder library (true);
    library.load();
    for (auto _ : state)
    {
        library.load();
        benchmark::DoNotOptimize (library.library.getNumEntries());
    }
    const int entries = library.library.getNumEntries();
    state.counters["entries"] = entries;
    state.counters["translated"] = library.translated;
    state.counters["damaged"] = library.damaged;
    if (entries != 1000 - library.damaged)
        state.SkipWithError ("the load did not take every good file, or took a damaged one");
}
BENCHMARK (BM_BlockLibraryLoadOfAThousandMixedFiles)->Unit (benchmark::kMillisecond);

// Worst case: every entry of the one type listed, names with numbers.
void BM_BlockLibraryEntriesOfATypeOverAThousand (benchmark::State& state)
{
    K3BlockLibraryManager library;
    for (int i = 0; i < 1000; ++i)
    {
        auto* block = new BlockData (BlockType::amp);
        block->name = (i % 2 == 0 ? "Lead " : "lead ") + juce::String ((i * 7919) % 1000);
        library.addEntry (block, false, false);
    }
    for (auto _ : state)
    {
        juce::Array<juce::Uuid> uuids;
        library.getEntriesForType (BlockType::amp, uuids);
        benchmark::DoNotOptimize (uuids.size());
    }
}
BENCHMARK (BM_BlockLibraryEntriesOfATypeOverAThousand)->Unit (benchmark::kMicrosecond);
}
