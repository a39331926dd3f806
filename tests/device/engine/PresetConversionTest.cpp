#include <gtest/gtest.h>

#include "device/engine/K3DeviceManager.h"
#include "device/link/PresetDumpMessages.h"
#include "library/PresetConverter.h"
#include "platform/UserPrompts.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <thread>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace presetconversiontest
{
namespace
{
// The device manager with the connected unit's model settable.
class ConversionManager : public K3DeviceManager
{
public:
    void setConnectedModel (uint8_t model) { firmwareVersion.model = model; }
};

// A translator that answers as told and records what it was asked.
class FakeConverter : public PresetConverter
{
public:
    bool loadSysEx (const juce::MemoryBlock& dump, uint8_t model) override
    {
        loaded.assign (static_cast<const uint8_t*> (dump.getData()),
                       static_cast<const uint8_t*> (dump.getData()) + dump.getSize());
        loadedModel = model;
        return loads;
    }

    bool convertTo (uint8_t target) override
    {
        targetModel = target;
        return converts;
    }

    bool buildSysEx (juce::MemoryBlock& out) override
    {
        if (! builds)
            return false;
        out.append (built.data(), built.size());
        return true;
    }

    bool loads = true, converts = true, builds = true;
    std::vector<uint8_t> built;
    std::vector<uint8_t> loaded;
    uint8_t loadedModel = 0, targetModel = 0;
};

std::vector<uint8_t> bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}

std::vector<uint8_t> bytesOf (const juce::MidiMessage& message)
{
    return { message.getRawData(), message.getRawData() + message.getRawDataSize() };
}

// A whole preset dump of the model: header at (bank, slot), data, footer.
juce::MemoryBlock makeDump (uint8_t model, int bank, int slot, int words = 300)
{
    PresetImage image;
    image.bank = bank;
    image.slot = slot;
    for (int i = 0; i < words; ++i)
    {
        const auto w = (uint16_t) (i * 977 + 13);
        image.words.append (&w, sizeof (w));
    }
    juce::Array<juce::MidiMessage> frames;
    EXPECT_TRUE (buildPresetDumpFrames (image, frames, model));
    juce::MemoryBlock dump;
    for (const auto& f : frames)
        dump.append (f.getRawData(), (size_t) f.getRawDataSize());
    return dump;
}

class PresetConversionTest : public ::testing::Test
{
protected:
    void SetUp() override { manager.setConnectedModel (16); }

    ScriptedUserPrompts prompts;
    ScopedUserPrompts scopedPrompts { prompts };
    ConversionManager manager;
};
}

//==============================================================================
// Conversion for the connected unit.

TEST_F (PresetConversionTest, ADumpOfTheUnitsOwnModelPassesUnchanged)
{
    auto dump = makeDump (16, 3, 5);
    const auto before = bytesOf (dump);

    EXPECT_TRUE (manager.convertPresetForDevice (dump));
    EXPECT_EQ (bytesOf (dump), before);
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (PresetConversionTest, ADumpOfAnotherFamilyModelIsRefusedWhileThereIsNoTranslator)
{
    // Refused, untouched and silent: the caller tells the user (a paste
    // shows its own alert), so the user is not told twice.
    for (uint8_t model : { uint8_t (17), uint8_t (18) })
    {
        auto dump = makeDump (model, 127, 127);
        const auto before = bytesOf (dump);

        EXPECT_FALSE (manager.convertPresetForDevice (dump)) << int (model);
        EXPECT_EQ (bytesOf (dump), before) << int (model);
    }
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (PresetConversionTest, AWorkerThreadsRefusalAnswersFalseAndShowsNothing)
{
    auto dump = makeDump (17, 127, 127);
    bool result = true;
    std::thread worker ([&] { result = manager.convertPresetForDevice (dump); });
    worker.join();

    EXPECT_FALSE (result);
    testsupport::pumpPending();
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (PresetConversionTest, DumpsThatCannotBeForTheUnitAreRefusedWithoutAlert)
{
    struct Case
    {
        const char* what;
        uint8_t connected;
        std::vector<uint8_t> dump;
    };
    const auto own16 = bytesOf (makeDump (16, 0, 0));
    auto ofModel = [&] (uint8_t model) { auto d = own16; d[4] = model; return d; };
    auto otherMaker = own16;
    otherMaker[3] = 0x22;

    const std::vector<Case> cases {
        { "model 8 offered to 16", 16, ofModel (8) },
        { "model 16 offered to 5", 5, own16 },
        { "model 10 offered to 6", 6, ofModel (10) },
        { "another maker's frame", 16, otherMaker },
        { "not SysEx", 16, { 0x90, 0x00, 0x7E, 0x21, 0x10, 0x77 } },
        { "five bytes", 16, { 0xF0, 0x00, 0x7E, 0x21, 0x10 } },
        { "empty", 16, {} },
    };

    for (const auto& c : cases)
    {
        manager.setConnectedModel (c.connected);
        juce::MemoryBlock dump (c.dump.data(), c.dump.size());
        EXPECT_FALSE (manager.convertPresetForDevice (dump)) << c.what;
        EXPECT_EQ (bytesOf (dump), c.dump) << c.what;
    }
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (PresetConversionTest, TheTranslatorConvertsDumpsOfConvertibleModels)
{
    FakeConverter converter;
    converter.built = { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x77, 0x01, 0xF7 };
    manager.setPresetConverter (&converter);

    const std::vector<std::pair<uint8_t, uint8_t>> pairs { { 16, 17 }, { 16, 18 }, { 17, 16 }, { 18, 17 },
                                                           { 5, 10 },  { 10, 5 },  { 6, 3 },   { 7, 6 } };
    for (const auto& [connected, model] : pairs)
    {
        manager.setConnectedModel (connected);
        auto dump = makeDump (model, 127, 127);
        const auto original = bytesOf (dump);

        EXPECT_TRUE (manager.convertPresetForDevice (dump)) << int (model) << " to " << int (connected);
        EXPECT_EQ (converter.loaded, original);
        EXPECT_EQ (converter.loadedModel, model);
        EXPECT_EQ (converter.targetModel, connected);
        EXPECT_EQ (bytesOf (dump), converter.built);
    }
    EXPECT_TRUE (prompts.getShown().empty());
    manager.setPresetConverter (nullptr);
}

TEST_F (PresetConversionTest, AFailedTranslationLeavesTheDumpAsItWas)
{
    FakeConverter converter;
    converter.built = { 0xF0, 0x01, 0xF7 };
    manager.setPresetConverter (&converter);

    struct Case
    {
        const char* what;
        bool loads, converts, builds;
        std::vector<uint8_t> built;
    };
    const std::vector<Case> cases {
        { "unreadable dump", false, true, true, { 0xF0, 0x01, 0xF7 } },
        { "conversion refused", true, false, true, { 0xF0, 0x01, 0xF7 } },
        { "build failed", true, true, false, { 0xF0, 0x01, 0xF7 } },
        { "nothing built", true, true, true, {} },
    };
    for (const auto& c : cases)
    {
        converter.loads = c.loads;
        converter.converts = c.converts;
        converter.builds = c.builds;
        converter.built = c.built;
        auto dump = makeDump (17, 127, 127);
        const auto before = bytesOf (dump);

        EXPECT_FALSE (manager.convertPresetForDevice (dump)) << c.what;
        EXPECT_EQ (bytesOf (dump), before) << c.what;
    }
    EXPECT_TRUE (prompts.getShown().empty());
    manager.setPresetConverter (nullptr);
}

//==============================================================================
// The dump's location.

TEST_F (PresetConversionTest, TheHeaderIsPointedAtTheNewLocationAndTheRestStays)
{
    for (uint8_t model : { uint8_t (16), uint8_t (18), uint8_t (6) })
    {
        auto dump = makeDump (model, 3, 5, 300);
        const auto before = bytesOf (dump);
        const auto headerSize = (size_t) (std::find (before.begin(), before.end(), 0xF7) - before.begin()) + 1;

        ASSERT_TRUE (manager.rewritePresetDumpHeader (127, 126, dump)) << int (model);

        juce::MidiMessage expected;
        buildPresetDumpHeader (expected, { 127, 126, 300 }, model);
        const auto after = bytesOf (dump);
        ASSERT_EQ (after.size(), before.size());
        EXPECT_EQ (std::vector<uint8_t> (after.begin(), after.begin() + (long) headerSize), bytesOf (expected))
            << int (model);
        EXPECT_TRUE (std::equal (after.begin() + (long) headerSize, after.end(), before.begin() + (long) headerSize))
            << int (model);
    }
}

TEST_F (PresetConversionTest, HeadersThatCannotBeRewrittenAreLeftAlone)
{
    const auto good = bytesOf (makeDump (16, 3, 5));
    const auto headerEnd = (long) (std::find (good.begin(), good.end(), 0xF7) - good.begin());

    auto dataFirst = good;
    dataFirst[5] = PresetDump::dataFunction;
    std::vector<uint8_t> unterminated (good.begin(), good.begin() + headerEnd);
    // A header without the last septet of its word count.
    std::vector<uint8_t> shortHeader (good.begin(), good.begin() + headerEnd - 2);
    shortHeader.push_back (0x00);
    shortHeader.push_back (0xF7);
    // A word count too large for the header record to carry back.
    auto hugeCount = good;
    hugeCount[10] = 0x7F;

    struct Case
    {
        const char* what;
        int bank, index;
        std::vector<uint8_t> dump;
    };
    const std::vector<Case> cases {
        { "not a header first", 127, 127, dataFirst },
        { "five bytes", 127, 127, { 0xF0, 0x00, 0x7E, 0x21, 0x10 } },
        { "empty", 127, 127, {} },
        { "no end of message", 127, 127, unterminated },
        { "header shorter than its layout", 127, 127, shortHeader },
        { "word count out of reach", 127, 127, hugeCount },
        { "bank past one septet", 128, 0, good },
        { "negative index", 0, -1, good },
    };
    for (const auto& c : cases)
    {
        juce::MemoryBlock dump (c.dump.data(), c.dump.size());
        EXPECT_FALSE (manager.rewritePresetDumpHeader (c.bank, c.index, dump)) << c.what;
        EXPECT_EQ (bytesOf (dump), c.dump) << c.what;
    }
}
} // namespace presetconversiontest
