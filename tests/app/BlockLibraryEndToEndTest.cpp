// The block library in the running application against the simulated unit
// at firmware 31.04: Library Load reads the library folder (translating the
// blocks of older firmware and of a sibling model, logging a broken file and
// telling of it in the bubble), and a block file dropped on a grid block is
// pasted into the unit translated.
#include "../grid/GridUnitFixture.h"

#include "base/TextStore.h"
#include "device/link/BlockDumpMessages.h"
#include "library/K3BlockLibraryManager.h"
#include "library/PresetTranslatorTier3.h"
#include "model/EffectIdentifiers.h"
#include "model/ModelBlockTypes.h"
#include "platform/Folders.h"
#include "sim/SimBlockCatalogue.h"
#include "sim/SimHandlers.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace blocklibraryendtoendtest
{
using namespace gridtest;

namespace
{
const auto amp1 = (uint16_t) getFirstEffectIdOfType (BlockType::amp);

juce::MemoryBlock dumpOf (uint8_t model, uint16_t effectId, const std::vector<int32_t>& values)
{
    BlockDumpHeader header;
    header.id = effectId;
    juce::Array<juce::MidiMessage> frames;
    EXPECT_TRUE (buildBlockDumpFrames (header, values, frames, model));
    juce::MemoryBlock bytes;
    for (const auto& f : frames)
        bytes.append (f.getRawData(), (size_t) f.getRawDataSize());
    return bytes;
}

// Amp 1's values as the file holds them: channel 0 has parameter 0 at 50
// (which the 31.04 step answers with parameter 68 at 25), channel 1 has
// parameter 139 at 0 (which becomes "not set").
std::vector<int32_t> ampValues()
{
    const int h = getChannelCountOfEffect (16, amp1);
    const int m = getParamCountOfEffect (16, amp1);
    std::vector<int32_t> values ((size_t) (h * m));
    for (int i = 0; i < h * m; ++i)
        values[(size_t) i] = 300 + i;
    values[0] = 50;
    values[68] = 7;
    values[(size_t) m + 139] = 0;
    return values;
}

class BlockLibraryEndToEndTest : public GridUnitFixture
{
protected:
    static juce::File libraryFolder() { return Folders::get().getWorkspaceFolder().getChildFile ("blocks"); }

    static juce::File write (const juce::String& relativePath, uint16_t model, uint8_t major, uint8_t minor,
                             int32_t type, const juce::String& name, const juce::MemoryBlock& dump = {})
    {
        BlockData block (type);
        block.deviceId = model;
        block.firmwareMajor = major;
        block.firmwareMinor = minor;
        block.name = name;
        if (! dump.isEmpty())
            block.addMessage (dump, false);
        const auto file = libraryFolder().getChildFile (relativePath);
        EXPECT_TRUE (block.writeToFile (file.getFullPathName()));
        return file;
    }

    // Ten files: one broken, an Amplifier of 31.03, a Delay of model 17,
    // and seven blocks of the unit's own firmware.
    static void writeLibrary()
    {
        ASSERT_TRUE (libraryFolder().getChildFile ("Amplifier").createDirectory());
        ASSERT_TRUE (libraryFolder().getChildFile ("Amplifier/Broken.blk").replaceWithText ("not a block"));
        write ("Amplifier/Old Lead.blk", 16, 31, 3, BlockType::amp, "Old Lead", dumpOf (16, amp1, ampValues()));

        const auto delay17 = (uint16_t) getFirstEffectIdOfTypeOnModel (17, BlockType::delay);
        const int h = getChannelCountOfEffect (17, delay17);
        const int n = getParamCountOfEffect (17, delay17);
        write ("Delay/Sibling Echo.blk", 17, 12, 0, BlockType::delay, "Sibling Echo",
               dumpOf (17, delay17, std::vector<int32_t> ((size_t) (h * n), 1234)));

        const std::pair<int32_t, const char*> others[] = {
            { BlockType::reverb, "Hall" }, { BlockType::chorus, "Wide" }, { BlockType::drive, "Fuzz" },
            { BlockType::compressor, "Squash" }, { BlockType::phaser, "Swirl" }, { BlockType::flanger, "Jet" },
            { BlockType::cab, "Closed Back" },
        };
        for (const auto& [type, name] : others)
            write (BlockLibraryManager::getFolderNameOfType (type) + "/" + name + ".blk", 16, 31, 4, type, name);
    }

    K3BlockLibraryManager& library() { return *app->get().getBlockLibrary(); }

    void startAt3104()
    {
        start ([] (SimulatedUnit& u) {
            u.setFirmwareVersion (31, 4, false);
            loadEmptyPreset (u);
            u.placeBlock (pos (2, 3), amp1);
            writeLibrary();
        });
    }
};
}

TEST_F (BlockLibraryEndToEndTest, LibraryLoadTranslatesLogsAndTellsOfTheBrokenFile)
{
    startAt3104();

    // Connecting made the library follow the unit and load once already.
    EXPECT_TRUE (library().isDevice (16, 31, 4));
    EXPECT_EQ (library().getNumEntries(), 9);

    auto& content = *window().getContent();
    content.showBubbleMessage ("Something else", 500);
    target().performFromMenu (1705);
    runUntilIdle();
    ASSERT_TRUE (tickUntil ([&] { return content.getLastBubble().text != "Something else"; }));

    juce::String expected;
    ASSERT_TRUE (app->get().getTextStore()->getText (16, expected));
    EXPECT_EQ (content.getLastBubble().text, expected);

    EXPECT_EQ (library().getNumEntries(), 9);
    const auto log = libraryFolder().getChildFile ("block_library.log").loadFileAsString();
    EXPECT_TRUE (log.contains (libraryFolder().getChildFile ("Amplifier/Broken.blk").getFullPathName() + ": "))
        << log;
    EXPECT_FALSE (log.contains ("Old Lead"));

    // Both blocks that needed it hold a dump for the unit.
    for (const auto& [type, name] : { std::pair<int32_t, const char*> { BlockType::amp, "Old Lead" },
                                      std::pair<int32_t, const char*> { BlockType::delay, "Sibling Echo" } })
    {
        auto* entry = library().findByName (type, name);
        ASSERT_NE (entry, nullptr) << name;
        ASSERT_EQ (entry->messages.size(), 1) << name;
        EXPECT_EQ (static_cast<const uint8_t*> (entry->messages[0]->getData())[4], 16) << name;
        BlockDump dump;
        ASSERT_TRUE (parseBlockDumpFile (*entry->messages[0], dump)) << name;
    }
    BlockDump amp;
    ASSERT_TRUE (parseBlockDumpFile (*library().findByName (BlockType::amp, "Old Lead")->messages[0], amp));
    EXPECT_EQ (amp.words[68], 25);
}

TEST_F (BlockLibraryEndToEndTest, AnAmplifierFileDroppedOnAmpOneIsPastedTranslated)
{
    startAt3104();
    const auto file = libraryFolder().getChildFile ("Amplifier/Old Lead.blk");

    auto* cell = grid().getCell (2, 3);
    ASSERT_NE (cell, nullptr);
    ASSERT_EQ (grid().getCellEffectId (2, 3), amp1);
    prompts.clearShown();
    cell->filesDropped ({ file.getFullPathName() }, 20, 20);
    runUntilIdle();
    EXPECT_TRUE (prompts.getShown().empty());

    // The unit holds the translated dump (as it stores dump values), not the
    // file's: parameter 68 of channel 0 moved to 25 with the 31.04 step.
    auto* entry = library().findByPath (file.getFullPathName());
    ASSERT_NE (entry, nullptr);
    BlockDump translated;
    ASSERT_TRUE (parseBlockDumpFile (*entry->messages[0], translated));
    ASSERT_EQ (translated.words[68], 25);
    const auto* type = SimBlockCatalogue::get().findTypeOfEffect (amp1);
    ASSERT_NE (type, nullptr);
    std::vector<uint16_t> expected (translated.words.begin(), translated.words.end());
    simWordsFromDump (*type, expected);
    const auto raw = ampValues();
    std::vector<uint16_t> untranslated (raw.begin(), raw.end());
    simWordsFromDump (*type, untranslated);

    const auto held = onUnit ([] (SimUnitState& s) {
        std::vector<uint16_t> words;
        s.getBlockWords (amp1, words);
        return words;
    });
    EXPECT_EQ (held, expected);
    EXPECT_NE (held, untranslated);

    // The library records the entry as chosen for the block.
    EXPECT_EQ (library().getSelection (amp1, -1), entry->entryId);
}
} // namespace blocklibraryendtoendtest
