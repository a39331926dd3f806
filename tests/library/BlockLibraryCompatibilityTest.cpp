// The device layers of the block library: which blocks fit the connected
// unit, which are translated on the way in, and the translation of a block
// dump into one for the unit.
#include <gtest/gtest.h>

#include "device/link/BlockDumpMessages.h"
#include "device/link/IdentificationMessages.h"
#include "library/K3BlockLibraryManager.h"
#include "library/PresetTranslatorTier3.h"
#include "model/EffectIdentifiers.h"
#include "model/ModelBlockTypes.h"

#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace blocklibrarycompatibilitytest
{
namespace
{
constexpr int beta = 0x40;

std::unique_ptr<K3BlockLibraryManager> makeLibrary (uint16_t model, uint8_t major, uint8_t minor)
{
    auto library = std::make_unique<K3BlockLibraryManager>();
    library->setAcceptedModels (K3BlockLibraryManager::ownModelRows);
    library->setAcceptedModels (K3BlockLibraryManager::siblingModelRows);
    library->setDevice (model, major, minor);
    return library;
}

// The frames of a block dump of the effect for the model.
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

// The function bytes of the frames in the bytes, in order.
std::vector<uint8_t> functionsOf (const juce::MemoryBlock& bytes)
{
    std::vector<uint8_t> functions;
    const auto* b = static_cast<const uint8_t*> (bytes.getData());
    for (size_t i = 0; i + 5 < bytes.getSize(); ++i)
        if (b[i] == 0xF0)
            functions.push_back (b[i + 5]);
    return functions;
}

FirmwareVersion firmware (uint8_t model, uint32_t major, uint32_t minor)
{
    FirmwareVersion v;
    v.model = model;
    v.major = major;
    v.minor = minor;
    return v;
}
}

//==============================================================================
TEST (BlockLibraryCompatibility, TheUnitsFirmwareAndEachBlockTypesStepsDecide)
{
    struct Case
    {
        const char* name;
        uint16_t unitModel;
        int unitMajor, unitMinor;
        int blockModel, blockMajor, blockMinor;
        int32_t type;
        int code;
        bool translated;
    };
    const Case cases[] = {
        { "32.01: newer minor", 16, 32, 1, 16, 32, 2, BlockType::amp, 8, false },
        { "32.01: newer major", 16, 32, 1, 16, 33, 0, BlockType::reverb, 8, false },
        { "32.01: older", 16, 32, 1, 16, 31, 5, BlockType::reverb, 0, false },
        // The 31.04 step lies between 31.03 and 32.01.
        { "32.01: Amplifier from 31.03", 16, 32, 1, 16, 31, 3, BlockType::amp, 0, true },
        { "32.01: Amplifier from 31.05", 16, 32, 1, 16, 31, 5, BlockType::amp, 0, false },
        { "31.04: Amplifier from 31.03", 16, 31, 4, 16, 31, 3, BlockType::amp, 0, true },
        { "31.04: Amplifier from 31.04", 16, 31, 4, 16, 31, 4, BlockType::amp, 0, false },
        { "31.04: Pitch Shifter from 31.03", 16, 31, 4, 16, 31, 3, BlockType::pitch, 0, false },
        { "31.04: Pitch Shifter from 31.02", 16, 31, 4, 16, 31, 2, BlockType::pitch, 0, true },
        { "31.04: Gate-Expander from 31.03", 16, 31, 4, 16, 31, 3, BlockType::gateExpander, 0, true },
        { "32.00: Input USB from 30.09", 16, 32, 0, 16, 30, 9, BlockType::lastInput, 0, true },
        { "31.04: Output 1 from 20.00", 16, 31, 4, 16, 20, 0, BlockType::firstOutput, 0, false },
        { "28.00: Cabinet from 25.07", 16, 28, 0, 16, 25, 7, BlockType::cab, 0, true },
        { "28.00: Amplifier from 20.00", 16, 28, 0, 16, 20, 0, BlockType::amp, 0, true },
        { "28.00: Reverb from 20.00", 16, 28, 0, 16, 20, 0, BlockType::reverb, 0, false },
        // A beta firmware counts as its release number.
        { "beta 31.04: Amplifier from 31.04", 16, beta | 31, 4, 16, 31, 4, BlockType::amp, 0, false },
        { "beta 31.04: from 31.05", 16, beta | 31, 4, 16, 31, 5, BlockType::amp, 8, false },
        { "31.04: from beta 31.04", 16, 31, 4, 16, beta | 31, 4, BlockType::amp, 0, false },
        { "beta 31.04: Amplifier from beta 31.03", 16, beta | 31, 4, 16, beta | 31, 3, BlockType::amp, 0, true },
        // No unit known yet: the accepted-model rows decide.
        { "no unit: 3.01", 0, 0, 0, 16, 3, 1, BlockType::amp, 8, false },
        { "no unit: 3.02", 0, 0, 0, 16, 3, 2, BlockType::amp, 0, false },
        // Siblings are always translated; unknown models are refused.
        { "model 17 Reverb", 16, 31, 4, 17, 12, 0, BlockType::reverb, 0, true },
        { "model 18 Delay", 16, 31, 4, 18, 1, 0, BlockType::delay, 0, true },
        { "model 17 below its lowest firmware", 16, 31, 4, 17, 0, 99, BlockType::reverb, 8, true },
        { "model 7", 16, 31, 4, 7, 9, 0, BlockType::reverb, 7, false },
    };

    for (const auto& c : cases)
    {
        auto library = makeLibrary (c.unitModel, (uint8_t) c.unitMajor, (uint8_t) c.unitMinor);
        const int32_t device[3] = { c.blockModel, c.blockMajor, c.blockMinor };
        bool translated = false;
        EXPECT_EQ (library->checkCompatibility (device, c.type, translated), c.code) << c.name;
        if (c.code == 0)
        {
            EXPECT_EQ (translated, c.translated) << c.name;
        }
    }

    auto library = makeLibrary (16, 31, 4);
    bool translated = false;
    EXPECT_EQ (library->checkCompatibility (nullptr, BlockType::amp, translated), 7);
}

//==============================================================================
TEST (BlockLibraryTranslation, AnAmplifierFrom3103GetsTheFixUpsOfThe3104Step)
{
    auto library = makeLibrary (16, 31, 4);
    const auto amp1 = (uint16_t) getFirstEffectIdOfType (BlockType::amp);
    const int h = getChannelCountOfEffect (16, amp1);
    const int m = getParamCountOfEffect (16, amp1);
    ASSERT_GT (h, 0);
    ASSERT_GT (m, 139);

    std::vector<int32_t> values ((size_t) (h * m));
    for (int i = 0; i < h * m; ++i)
        values[(size_t) i] = 1000 + i;
    values[0] = 50;              // channel 0, parameter 0: 50 moves parameter 68 to 25
    values[(size_t) m + 139] = 0; // channel 1, parameter 139: 0 becomes "not set"
    auto data = dumpOf (16, amp1, values);

    ASSERT_EQ (library->translateBlockData (firmware (16, 31, 3), data), 0);
    BlockDump dump;
    ASSERT_TRUE (parseBlockDumpFile (data, dump));
    EXPECT_EQ (dump.id, amp1);
    ASSERT_EQ (dump.words.size(), (size_t) (h * m));
    EXPECT_EQ (dump.words[0], 50);
    EXPECT_EQ (dump.words[68], 25);
    EXPECT_EQ (dump.words[(size_t) m + 68], 1000 + m + 68);
    EXPECT_EQ (dump.words[(size_t) m + 139], 0xFFFE);
    EXPECT_EQ (dump.words[5], 1005);
    EXPECT_EQ (static_cast<const uint8_t*> (data.getData())[4], 16);
}

TEST (BlockLibraryTranslation, AModel17BlockBecomesAModel16DumpWithItsValuesMapped)
{
    auto library = makeLibrary (16, 31, 4);
    const auto effect = (uint16_t) getFirstEffectIdOfTypeOnModel (17, BlockType::reverb);
    const int h = getChannelCountOfEffect (17, effect);
    const int n = getParamCountOfEffect (17, effect);
    const int m = getParamCountOfEffect (16, effect);
    ASSERT_GT (h, 0);
    ASSERT_GT (n, 0);
    ASSERT_GT (m, 0);

    std::vector<int32_t> values ((size_t) (h * n));
    for (int i = 0; i < h * n; ++i)
        values[(size_t) i] = 7 + i % 4000;
    auto data = dumpOf (17, effect, values);
    ASSERT_EQ (library->translateBlockData (firmware (17, 12, 0), data), 0);

    // h x m values in ceil (h x m / 256) data messages.
    const auto functions = functionsOf (data);
    const size_t dataMessages = (size_t) ((h * m + 255) / 256);
    ASSERT_EQ (functions.size(), dataMessages + 2);
    EXPECT_EQ (functions.front(), BlockDumpMessage::headerFunction);
    EXPECT_EQ (functions.back(), BlockDumpMessage::endFunction);
    EXPECT_EQ (std::count (functions.begin(), functions.end(), BlockDumpMessage::dataFunction), (long) dataMessages);
    EXPECT_EQ (static_cast<const uint8_t*> (data.getData())[4], 16);

    BlockDump dump;
    ASSERT_TRUE (parseBlockDumpFile (data, dump));
    ASSERT_EQ (dump.words.size(), (size_t) (h * m));

    // Each source parameter that the maps carry lands on its target id.
    const int vT = getPresetFormatVersion (31, 4, 16);
    const int vS = getPresetFormatVersion (12, 0, 17);
    int carried = 0;
    for (int c = 0; c < h; ++c)
        for (int i = 0; i < n; ++i)
        {
            const int j = mapParamId (16, 17, vT, vS, BlockType::reverb, i);
            if (j < 0 || j >= m)
                continue;
            bool single = true;
            for (int k = 0; k < n; ++k)
                if (k != i && mapParamId (16, 17, vT, vS, BlockType::reverb, k) == j)
                    single = false;
            if (! single)
                continue;
            EXPECT_EQ (dump.words[(size_t) (c * m + j)], values[(size_t) (c * n + i)]) << c << " " << i;
            ++carried;
        }
    EXPECT_GT (carried, 10);
}

TEST (BlockLibraryTranslation, DataThatIsNoDumpOfTheMakerIsRefusedAndLeftAlone)
{
    auto library = makeLibrary (16, 31, 4);
    const auto amp1 = (uint16_t) getFirstEffectIdOfType (BlockType::amp);
    const int h = getChannelCountOfEffect (16, amp1);

    auto wrongMaker = dumpOf (16, amp1, std::vector<int32_t> ((size_t) h, 1));
    static_cast<uint8_t*> (wrongMaker.getData())[2] = 0x7D;
    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
        { "empty", juce::MemoryBlock() },
        { "five bytes", juce::MemoryBlock ("\xF0\x00\x7E\x21\x10", 5) },
        { "another maker", wrongMaker },
        { "not whole channels", dumpOf (16, amp1, std::vector<int32_t> ((size_t) h + 1, 1)) },
        { "an effect of no channels", dumpOf (16, 0, { 1, 2 }) },
        { "a torn dump", juce::MemoryBlock ("\xF0\x00\x7E\x21\x10\x74\x01\x02", 8) },
    };
    // A sibling's effect that the unit has no parameters for.
    for (uint16_t id = 1; id < 1024; ++id)
        if (getChannelCountOfEffect (17, id) > 0 && getParamCountOfEffect (16, id) == 0)
        {
            auto data = dumpOf (17, id, std::vector<int32_t> ((size_t) getChannelCountOfEffect (17, id), 1));
            const auto before = data;
            EXPECT_EQ (library->translateBlockData (firmware (17, 12, 0), data), 9) << id;
            EXPECT_EQ (data, before);
            break;
        }

    for (const auto& [name, bytes] : cases)
    {
        auto data = bytes;
        EXPECT_EQ (library->translateBlockData (firmware (16, 31, 3), data), 9) << name;
        EXPECT_EQ (data, bytes) << name;
    }
}

TEST (BlockLibraryTranslation, AddingABlockTranslatesItsDumpAndChunksOrRefusesItWithNine)
{
    auto library = makeLibrary (16, 31, 4);
    const auto effect = (uint16_t) getFirstEffectIdOfTypeOnModel (17, BlockType::reverb);
    const int h = getChannelCountOfEffect (17, effect);
    const int n = getParamCountOfEffect (17, effect);
    const auto dump = dumpOf (17, effect, std::vector<int32_t> ((size_t) (h * n), 3));

    auto* good = new BlockData (BlockType::reverb);
    good->deviceId = 17;
    good->firmwareMajor = 12;
    good->addMessage (dump, false);
    good->addMessage (juce::MemoryBlock ("extra", 5), false);
    good->addChunk (4, dump);
    int code = -1;
    const auto id = library->addBlock (good, code);
    ASSERT_NE (id, 0);
    EXPECT_EQ (code, 0);
    auto* entry = library->findByEntryId (id);
    ASSERT_EQ (entry->messages.size(), 1);   // the translation alone
    EXPECT_EQ (static_cast<const uint8_t*> (entry->messages[0]->getData())[4], 16);
    EXPECT_EQ (static_cast<const uint8_t*> (entry->chunks[0]->data.getData())[4], 16);
    // The entry carries the unit's model and firmware, so that when it is
    // written and read again (after a rename, say) its data, already the
    // unit's, is not translated a second time.
    EXPECT_EQ (entry->deviceId, 16);
    EXPECT_EQ (entry->firmwareMajor, 31);
    EXPECT_EQ (entry->firmwareMinor, 4);
    EXPECT_FALSE (entry->modified);
    auto* again = new BlockData (BlockType::reverb);
    again->deviceId = entry->deviceId;
    again->firmwareMajor = entry->firmwareMajor;
    again->firmwareMinor = entry->firmwareMinor;
    again->addMessage (*entry->messages[0], false);
    again->addChunk (4, entry->chunks[0]->data);
    const auto againId = library->addBlock (again, code);
    ASSERT_NE (againId, 0);
    EXPECT_EQ (*library->findByEntryId (againId)->messages[0], *entry->messages[0]);
    EXPECT_EQ (library->findByEntryId (againId)->chunks[0]->data, entry->chunks[0]->data);
    ASSERT_TRUE (library->removeEntryById (againId));

    // A chunk that is no dump: the whole block is refused.
    auto* bad = new BlockData (BlockType::reverb);
    bad->deviceId = 17;
    bad->firmwareMajor = 12;
    bad->addMessage (dump, false);
    bad->addChunk (4, juce::MemoryBlock ("not a dump", 10));
    EXPECT_EQ (library->addBlock (bad, code), 0);
    EXPECT_EQ (code, 9);
    EXPECT_EQ (library->getNumEntries(), 1);

    // A block type without an instance on the unit.
    auto* loop = new BlockData (BlockType::effectsLoop);
    loop->deviceId = 16;
    loop->firmwareMajor = 31;
    loop->firmwareMinor = 4;
    EXPECT_EQ (library->addBlock (loop, code), 0);
    EXPECT_EQ (code, 9);
    EXPECT_EQ (library->addBlock (nullptr, code), 0);
    EXPECT_EQ (code, 2);
}
} // namespace blocklibrarycompatibilitytest
