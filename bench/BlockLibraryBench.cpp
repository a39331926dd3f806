// The block library: a Library Load of 1,000 ".blk" files (the files in the
// disk cache after the first run), and listing the entries of one block type
// in name order over 1,000 entries.
#include <benchmark/benchmark.h>

#include "base/GlobalConfiguration.h"
#include "device/link/BlockDumpMessages.h"
#include "library/K3BlockLibraryManager.h"
#include "model/EffectIdentifiers.h"

namespace
{
constexpr int blockTypesOfTheFolder[] = { BlockType::amp, BlockType::cab, BlockType::reverb, BlockType::delay,
                                          BlockType::chorus, BlockType::drive, BlockType::compressor,
                                          BlockType::phaser, BlockType::flanger, BlockType::pitch };

// A library folder of 1,000 model-16 blocks of 31.04 over ten block types,
// each with a block dump of 600 values, as saved blocks of the unit are.
class BlockLibraryFolder
{
public:
    BlockLibraryFolder()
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
            block.addMessage (dump, false);
            block.writeToFile (folder.getChildFile (BlockLibraryManager::getFolderNameOfType (type))
                                   .getChildFile (block.name + ".blk").getFullPathName());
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
