#include "SimTestLink.h"

#include "device/link/BlockDumpMessages.h"
#include "device/link/CabDumpMessages.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SmallReplies.h"
#include "model/EffectIdentifiers.h"
#include "model/ParamNameTables.h"
#include "sim/SimulatedSetup.h"

#include <cstring>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace simulatedunittest
{
namespace
{
constexpr uint16_t amp1 = 58;
constexpr uint16_t reverb1 = 66;

// Copy-assigns: JUCE 7.0.5's move assignment of a MidiMessage leaks the
// large message it overwrites.
void replace (juce::MidiMessage& target, const juce::MidiMessage& source)
{
    target = source;
}

int paramId (int blockType, const char* name)
{
    return getParamIdByName (blockType, name);
}

uint32_t floatBits (float f)
{
    uint32_t b;
    std::memcpy (&b, &f, sizeof b);
    return b;
}

juce::MidiMessage setParameterMessage (DeviceMessageCodec& codec, uint32_t command, uint32_t block, uint32_t param, float value)
{
    CommandDescriptor d;
    d.command = command;
    d.firstArg = block;
    d.secondArg = param;
    d.value = floatBits (value);
    juce::MidiMessage m;
    codec.encodeParamRequest (&m, &d);
    return m;
}

uint32_t le32 (const juce::MemoryBlock& block, size_t offset)
{
    auto* p = static_cast<const uint8_t*> (block.getData()) + offset;
    return static_cast<uint32_t> (p[0] | (p[1] << 8) | (p[2] << 16) | (p[3] << 24));
}

float leFloat (const juce::MemoryBlock& block, size_t offset)
{
    const auto bits = le32 (block, offset);
    float f;
    std::memcpy (&f, &bits, sizeof f);
    return f;
}

juce::String textAt (const juce::MemoryBlock& block, size_t offset)
{
    const auto* text = static_cast<const char*> (block.getData()) + offset;
    return juce::String (text, strnlen (text, 32));
}

std::vector<uint16_t> wordsOf (const juce::MemoryBlock& block)
{
    std::vector<uint16_t> w (block.getSize() / 2);
    std::memcpy (w.data(), block.getData(), w.size() * 2);
    return w;
}

// The 0x64 acknowledgement of a written message.
::testing::AssertionResult isAck (const juce::MidiMessage& reply, uint8_t function, uint8_t status = 0)
{
    StatusReply s;
    if (! parseStatusReply (reply, s))
        return ::testing::AssertionFailure() << "no status reply for function " << int (function);
    if (s.answeredFunction != function || s.status != status)
        return ::testing::AssertionFailure() << "answered " << int (s.answeredFunction) << " with status " << int (s.status)
                                             << ", expected " << int (function) << " with " << int (status);
    return ::testing::AssertionSuccess();
}

class SimulatedUnitTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (link.opened); }

    juce::MidiMessage envelope (const std::function<bool (DeviceMessageCodec&, juce::MidiMessage&)>& build)
    {
        juce::MidiMessage m;
        build (codec, m);
        return link.ask (m);
    }

    // The current-preset record (command 46).
    juce::MemoryBlock presetState()
    {
        juce::MemoryBlock payload;
        const auto reply = envelope ([] (auto& c, auto& m) { return c.buildCommand46 (m); });
        EXPECT_EQ (codec.readCommand46Reply (reply, payload), 0u);
        EXPECT_EQ (payload.getSize(), 640u);
        return payload;
    }

    juce::String presetName (uint32_t n)
    {
        juce::String name;
        uint32_t preset = 0;
        const auto reply = envelope ([n] (auto& c, auto& m) { return c.buildGetPresetName (m, n); });
        EXPECT_EQ (codec.readCommand42Reply (reply, preset, name), 0u);
        return name;
    }

    bool readParameter (uint16_t block, int param, float& value, juce::String& text)
    {
        uint32_t b = 0, p = 0;
        char buffer[32] = {};
        const auto reply = envelope ([&] (auto& c, auto& m) { return c.buildGetParameterValue (m, block, static_cast<uint32_t> (param)); });
        if (codec.readCommand26Reply (reply, b, p, value, buffer) != 0)
            return false;
        text = buffer;
        return b == block && p == static_cast<uint32_t> (param);
    }

    PresetImage readPreset (uint32_t bank, int32_t slot)
    {
        SysExRequest request (SysExRequest::defaultTimeoutMs);
        PresetLocation location;
        location.bank = bank;
        location.slot = slot;
        buildGetPresetDump (request, location, 16);
        EXPECT_TRUE (link.exchange (request));
        PresetImage image;
        EXPECT_TRUE (parsePresetDump (request, image));
        return image;
    }

    SimTestLink link;
    DeviceMessageCodec codec;
};
}

//==============================================================================
TEST_F (SimulatedUnitTest, AnswersIdentification)
{
    juce::MidiMessage probe;
    buildQueryModelId (probe);
    uint8_t model = 0;
    ASSERT_TRUE (readModelIdReply (link.ask (probe), model));
    EXPECT_EQ (model, 16);

    juce::MidiMessage versionRequest;
    buildGetFirmwareVersion (versionRequest, 16);
    FirmwareVersion version;
    ASSERT_TRUE (parseFirmwareVersion (link.ask (versionRequest), version));
    EXPECT_EQ (version.model, 16);
    EXPECT_EQ (version.major, 33u);
    EXPECT_EQ (version.minor, 0u);
    EXPECT_NE (version.text[0], 0);

    juce::MidiMessage infoRequest;
    buildGetDeviceInfo (infoRequest, 16);
    DeviceInfo info;
    uint8_t f = 0, s = 0;
    ASSERT_TRUE (parseDeviceInfo (link.ask (infoRequest), info, f, s));
    EXPECT_EQ (info.presetCount, 512);
    EXPECT_EQ (presetCountForModel (version, &info), 512u);
}

TEST_F (SimulatedUnitTest, FirmwareVersionBetaBitAndMarkIIAreSwitches)
{
    link.unit->setFirmwareVersion (28, 3, true);
    link.unit->setMarkII (true);

    juce::MidiMessage versionRequest, infoRequest;
    buildGetFirmwareVersion (versionRequest, 16);
    buildGetDeviceInfo (infoRequest, 16);
    FirmwareVersion version;
    DeviceInfo info;
    uint8_t f = 0, s = 0;
    ASSERT_TRUE (parseFirmwareVersion (link.ask (versionRequest), version));
    ASSERT_TRUE (parseDeviceInfo (link.ask (infoRequest), info, f, s));

    juce::String modelText, versionText;
    EXPECT_TRUE (formatDeviceVersion (version, modelText, versionText, &info));
    EXPECT_EQ (modelText, "Tarqon III mk II");
    EXPECT_EQ (versionText, "28.03 - beta");
    EXPECT_EQ (info.presetCount, 1024);

    // A Mark II holds presets up to 1023.
    const auto reply = envelope ([] (auto& c, auto& m) { return c.buildChangePreset (m, 1000); });
    EXPECT_EQ (codec.readStatus (reply), 0u);
    EXPECT_EQ (le32 (presetState(), 0), 1000u);
}

TEST_F (SimulatedUnitTest, IgnoresRequestsForAnotherModel)
{
    juce::MidiMessage other, own;
    buildGetFirmwareVersion (other, 3);
    buildGetFirmwareVersion (own, 16);
    link.ports.sendMessage (other);
    FirmwareVersion version;
    ASSERT_TRUE (parseFirmwareVersion (link.ask (own), version));
    EXPECT_EQ (version.model, 16);
    const auto log = link.unit->getLog();
    ASSERT_EQ (log.size(), 2u);
    EXPECT_FALSE (log[0].answered);
    EXPECT_TRUE (log[1].answered);
    EXPECT_TRUE (link.refused.empty());
}

//==============================================================================
TEST_F (SimulatedUnitTest, ParameterSetIsReadBackWithItsDisplayText)
{
    const int drive = paramId (BlockType::amp, "DISTORT_DRIVE");
    const int type = paramId (BlockType::amp, "DISTORT_TYPE");

    // 82 sets the normalised position; the reply carries the new value and text.
    uint32_t b = 0, p = 0;
    float value = -1.0f;
    char text[32] = {};
    auto reply = link.ask (setParameterMessage (codec, 82, amp1, static_cast<uint32_t> (drive), 0.75f));
    ASSERT_EQ (codec.readCommand26Reply (reply, b, p, value, text), 0u);
    EXPECT_EQ (b, amp1);
    EXPECT_NEAR (value, 0.75f, 1.0e-4f);
    EXPECT_STREQ (text, "7.50");

    juce::String shown;
    ASSERT_TRUE (readParameter (amp1, drive, value, shown));
    EXPECT_NEAR (value, 0.75f, 1.0e-4f);
    EXPECT_EQ (shown, "7.50");

    // 9 sets a plain value: a list parameter's index, shown as its string.
    replace (reply, link.ask (setParameterMessage (codec, 9, amp1, static_cast<uint32_t> (type), 3.0f)));
    ASSERT_EQ (codec.readCommand26Reply (reply, b, p, value, text), 0u);
    EXPECT_STREQ (text, "US Clean");
    uint32_t index = 0;
    replace (reply, envelope ([&] (auto& c, auto& m) { return c.buildGetParameter (m, amp1, static_cast<uint32_t> (type)); }));
    ASSERT_EQ (codec.readCommand27Reply (reply, b, p, index), 0u);
    EXPECT_EQ (index, 3u);

    // Steps and the default.
    replace (reply, link.ask (setParameterMessage (codec, 10, amp1, static_cast<uint32_t> (type), 0.0f)));
    ASSERT_EQ (codec.readCommand26Reply (reply, b, p, value, text), 0u);
    EXPECT_STREQ (text, "Modern Hi-Gain");
    replace (reply, link.ask (setParameterMessage (codec, 15, amp1, static_cast<uint32_t> (drive), 0.0f)));
    ASSERT_EQ (codec.readCommand26Reply (reply, b, p, value, text), 0u);
    EXPECT_STREQ (text, "5.00");

    // An edit marks the preset edited.
    EXPECT_EQ (le32 (presetState(), 4), 1u);
}

TEST_F (SimulatedUnitTest, UnknownBlocksAndParametersAnswerWithAStatus)
{
    float value = 0;
    juce::String text;
    EXPECT_FALSE (readParameter (94, 0, value, text));  // Wah 1: not offered
    EXPECT_FALSE (readParameter (78, 0, value, text));  // Chorus 1: not in preset 0
    EXPECT_FALSE (readParameter (amp1, 5000, value, text));

    const auto reply = link.ask (setParameterMessage (codec, 82, 94, 0, 0.5f));
    uint32_t b, p;
    char buffer[32];
    EXPECT_EQ (codec.readCommand26Reply (reply, b, p, value, buffer), 2u);
}

TEST_F (SimulatedUnitTest, DefinitionsAndValueStringsDescribeTheParameters)
{
    const int type = paramId (BlockType::amp, "DISTORT_TYPE");
    uint32_t b = 0, p = 0;
    juce::MemoryBlock definition;
    auto reply = envelope ([&] (auto& c, auto& m) { return c.buildGetParamInfo (m, amp1, static_cast<uint32_t> (type)); });
    ASSERT_EQ (codec.readCommand28Reply (reply, b, p, definition), 0u);
    ASSERT_EQ (definition.getSize(), 36u);
    EXPECT_EQ ((le32 (definition, 4) >> 4) & 0xF, 1u); // a list
    EXPECT_EQ (leFloat (definition, 8), 0.0f);
    EXPECT_EQ (leFloat (definition, 12), 7.0f);
    EXPECT_NE (le32 (definition, 28), 0u);                // has value strings
    EXPECT_NE (static_cast<const uint8_t*> (definition.getData())[33] & 0x80, 0);

    juce::StringArray strings;
    for (uint32_t k = 0; k <= 7; ++k)
    {
        juce::String s;
        replace (reply, envelope ([&] (auto& c, auto& m) { return c.buildGetBlockString (m, amp1, static_cast<uint32_t> (type), k); }));
        ASSERT_EQ (codec.readBlockStringReply (reply, b, p, s), 0u);
        strings.add (s);
    }
    EXPECT_EQ (strings[0], "Brit Crunch");
    EXPECT_EQ (strings[7], "Boutique OD");

    // Past the last string, and a parameter without strings.
    juce::String s;
    replace (reply, envelope ([&] (auto& c, auto& m) { return c.buildGetBlockString (m, amp1, static_cast<uint32_t> (type), 8); }));
    EXPECT_EQ (codec.readBlockStringReply (reply, b, p, s), 2u);

    // The Global block's definitions are read through the same command.
    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildGetParamInfo (m, 1, 72); }));
    ASSERT_EQ (codec.readCommand28Reply (reply, b, p, definition), 0u);
    EXPECT_EQ ((le32 (definition, 4) >> 4) & 0xF, 2u);
}

TEST_F (SimulatedUnitTest, BlockRecordsReportChannelsAndParameterCounts)
{
    juce::MemoryBlock record;
    auto reply = envelope ([] (auto& c, auto& m) { return c.buildCommand1 (m, amp1); });
    ASSERT_EQ (codec.readCommand1Reply (reply, record), 0u);
    ASSERT_EQ (record.getSize(), 80u);
    EXPECT_EQ (le32 (record, 0), amp1);
    EXPECT_EQ (le32 (record, 24), 4u);
    EXPECT_EQ (le32 (record, 28), static_cast<uint32_t> (getBlockTypeInfo (BlockType::amp)->paramCount));

    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildSetBlockChannel (m, amp1, 2); }));
    EXPECT_EQ (codec.readStatus (reply), 0u);
    uint32_t channel = 0;
    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildGetBlockChannel (m, amp1); }));
    ASSERT_EQ (codec.readCommand23Reply (reply, channel), 0u);
    EXPECT_EQ (channel, 2u);
    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildCommand1 (m, amp1); }));
    ASSERT_EQ (codec.readCommand1Reply (reply, record), 0u);
    EXPECT_EQ (le32 (record, 16), 2u);

    // A channel the block does not have.
    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildSetBlockChannel (m, amp1, 4); }));
    EXPECT_NE (codec.readStatus (reply), 0u);

    // Bypass follows the scene and shows in the bypass parameter.
    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildCommand18 (m, amp1, 1); }));
    EXPECT_EQ (codec.readStatus (reply), 0u);
    float value = 0;
    juce::String text;
    ASSERT_TRUE (readParameter (amp1, paramId (BlockType::amp, "DISTORT_BYPASS"), value, text));
    EXPECT_EQ (text, "ON");
    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildChangeScene (m, 1); }));
    EXPECT_EQ (codec.readStatus (reply), 0u);
    ASSERT_TRUE (readParameter (amp1, paramId (BlockType::amp, "DISTORT_BYPASS"), value, text));
    EXPECT_EQ (text, "OFF");
    uint32_t scene = 0;
    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildGetCurrentScene (m); }));
    ASSERT_EQ (codec.readCommand37Reply (reply, scene), 0u);
    EXPECT_EQ (scene, 1u);
}

//==============================================================================
TEST_F (SimulatedUnitTest, PresetChangeRenameAndStore)
{
    auto reply = envelope ([] (auto& c, auto& m) { return c.buildChangePreset (m, 5); });
    EXPECT_EQ (codec.readStatus (reply), 0u);
    auto state = presetState();
    EXPECT_EQ (le32 (state, 0), 5u);
    EXPECT_EQ (le32 (state, 4), 0u);
    const auto factoryName = textAt (state, 16);
    EXPECT_EQ (factoryName, presetName (5));

    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildSetPresetName (m, "Clean"); }));
    EXPECT_EQ (codec.readStatus (reply), 0u);
    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildSetSceneName (m, 2, "Solo"); }));
    EXPECT_EQ (codec.readStatus (reply), 0u);
    state = presetState();
    EXPECT_EQ (textAt (state, 16), "Clean");
    EXPECT_EQ (textAt (state, 48 + 2 * 32), "Solo");
    EXPECT_EQ (le32 (state, 4), 1u);
    EXPECT_EQ (presetName (5), factoryName); // not stored yet

    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildStorePreset (m, 7); }));
    EXPECT_EQ (codec.readStatus (reply), 0u);
    state = presetState();
    EXPECT_EQ (le32 (state, 0), 7u);
    EXPECT_EQ (le32 (state, 4), 0u);
    EXPECT_EQ (presetName (7), "Clean");

    // Changing away and back loads the stored copy.
    envelope ([] (auto& c, auto& m) { return c.buildChangePreset (m, 0); });
    envelope ([] (auto& c, auto& m) { return c.buildChangePreset (m, 7); });
    EXPECT_EQ (textAt (presetState(), 48 + 2 * 32), "Solo");

    // Out of range.
    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildChangePreset (m, 512); }));
    EXPECT_NE (codec.readStatus (reply), 0u);
    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildChangeScene (m, 8); }));
    EXPECT_NE (codec.readStatus (reply), 0u);
}

TEST_F (SimulatedUnitTest, GridInsertMoveAndDelete)
{
    auto cellBlock = [] (const juce::MemoryBlock& state, int cell) { return le32 (state, 304 + 4 * static_cast<size_t> (cell)) & 0xFFFF; };

    // Insert check: the free instance of the Delay type.
    int64_t free = -1;
    auto reply = envelope ([] (auto& c, auto& m) { return c.buildCommand56 (m, BlockType::chorus); });
    ASSERT_EQ (codec.readCommand56Reply (reply, free), 0u);
    EXPECT_EQ (free, 78);

    const int cell = 10 * 6 + 4;
    EXPECT_EQ (codec.readStatus (envelope ([] (auto& c, auto& m) { return c.buildCommand48 (m, 64); })), 0u);
    ASSERT_EQ (cell, 64);
    EXPECT_EQ (codec.readStatus (envelope ([] (auto& c, auto& m) { return c.buildCommand50 (m, 78); })), 0u);
    EXPECT_EQ (cellBlock (presetState(), cell), 78u);

    // A second insert of the same block, an instance the unit does not
    // support (Amp 3) and a block that sits in no cell (Control) fail.
    EXPECT_EQ (codec.readStatus (envelope ([] (auto& c, auto& m) { return c.buildCommand48 (m, 65); })), 0u);
    EXPECT_EQ (codec.readStatus (envelope ([] (auto& c, auto& m) { return c.buildCommand50 (m, 78); })), 2u);
    EXPECT_EQ (codec.readStatus (envelope ([] (auto& c, auto& m) { return c.buildCommand50 (m, 60); })), 2u);
    EXPECT_EQ (codec.readStatus (envelope ([] (auto& c, auto& m) { return c.buildCommand50 (m, 2); })), 2u);

    // Move it one column right, then delete it there.
    EXPECT_EQ (codec.readStatus (envelope ([] (auto& c, auto& m) { return c.buildCommand48 (m, 64); })), 0u);
    EXPECT_EQ (codec.readStatus (envelope ([] (auto& c, auto& m) { return c.buildMoveBlock (m, 1); })), 0u);
    auto state = presetState();
    EXPECT_EQ (cellBlock (state, cell), 0u);
    EXPECT_EQ (cellBlock (state, cell + 6), 78u);
    EXPECT_EQ (codec.readStatus (envelope ([] (auto& c, auto& m) { return c.buildCommand51 (m); })), 0u);
    EXPECT_EQ (cellBlock (presetState(), cell + 6), 0u);

    // Every Amp instance in use: the insert check answers status 2 (-1).
    EXPECT_EQ (codec.readStatus (envelope ([] (auto& c, auto& m) { return c.buildCommand48 (m, 70); })), 0u);
    EXPECT_EQ (codec.readStatus (envelope ([] (auto& c, auto& m) { return c.buildCommand50 (m, 59); })), 0u);
    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildCommand56 (m, BlockType::amp); }));
    EXPECT_EQ (codec.readCommand56Reply (reply, free), 2u);
    EXPECT_EQ (free, -1);
}

//==============================================================================
TEST_F (SimulatedUnitTest, PresetDumpIsReadAndWrittenBackByteForByte)
{
    const auto original = readPreset (0, 3);
    ASSERT_EQ (original.getNumWords(), 16384);
    EXPECT_EQ (wordsOf (original.words)[1], 0xAA55);

    // Written into preset 130 (bank 1, slot 2), every message acknowledged.
    PresetImage copy = original;
    copy.bank = 1;
    copy.slot = 2;
    juce::Array<juce::MidiMessage> frames;
    ASSERT_TRUE (buildPresetDumpFrames (copy, frames, 16));
    const auto acks = link.transfer (frames);
    ASSERT_EQ (acks.size(), 18u);
    for (int i = 0; i < frames.size(); ++i)
        EXPECT_TRUE (isAck (acks[static_cast<size_t> (i)], frames[i].getRawData()[5]));

    const auto readBack = readPreset (1, 2);
    EXPECT_EQ (wordsOf (readBack.words), wordsOf (original.words));
    EXPECT_EQ (presetName (130), presetName (3));

    // An image this unit cannot read (another unit's) comes back unchanged too.
    PresetImage foreign;
    foreign.bank = 2;
    foreign.slot = 0;
    std::vector<uint16_t> words (5000);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint16_t> (i * 7919u + 13u);
    foreign.words.append (words.data(), words.size() * 2);
    frames.clear();
    ASSERT_TRUE (buildPresetDumpFrames (foreign, frames, 16));
    for (const auto& ack : link.transfer (frames))
        EXPECT_TRUE (isAck (ack, ack.getRawData()[6]));
    EXPECT_EQ (wordsOf (readPreset (2, 0).words), words);
}

TEST_F (SimulatedUnitTest, PresetDumpToBank127LoadsTheEditBuffer)
{
    auto image = readPreset (0, 6);
    image.bank = 127;
    image.slot = 127;
    juce::Array<juce::MidiMessage> frames;
    ASSERT_TRUE (buildPresetDumpFrames (image, frames, 16));
    const auto acks = link.transfer (frames);
    EXPECT_TRUE (isAck (acks.back(), 0x79));

    const auto state = presetState();
    EXPECT_EQ (le32 (state, 0), 0u);             // still preset 0 ...
    EXPECT_EQ (le32 (state, 4), 1u);             // ... edited ...
    EXPECT_EQ (textAt (state, 16), presetName (6)); // ... with preset 6's content
    EXPECT_EQ (wordsOf (readPreset (127, 0).words), wordsOf (image.words));
}

TEST_F (SimulatedUnitTest, DumpWithABadFooterIsRefused)
{
    auto image = readPreset (0, 1);
    image.bank = 0;
    image.slot = 9;
    const auto nameBefore = presetName (9);
    juce::Array<juce::MidiMessage> frames;
    ASSERT_TRUE (buildPresetDumpFrames (image, frames, 16));
    juce::MidiMessage badFooter;
    buildPresetDumpFooter (badFooter, presetImageChecksum (image.words) ^ 1u, 16);
    frames.set (frames.size() - 1, badFooter);

    const auto acks = link.transfer (frames);
    EXPECT_TRUE (isAck (acks[0], 0x77));
    EXPECT_TRUE (isAck (acks.back(), 0x79, 3));
    EXPECT_EQ (presetName (9), nameBefore);

    // Data without a header, and a footer alone.
    juce::MidiMessage data;
    PresetDataChunk chunk;
    chunk.wordCount = 1;
    uint16_t w = 7;
    chunk.words.append (&w, 2);
    buildPresetDumpData (data, chunk, 16);
    EXPECT_TRUE (isAck (link.ask (data), 0x78, 1));
    juce::MidiMessage footer;
    buildPresetDumpFooter (footer, 0, 16);
    EXPECT_TRUE (isAck (link.ask (footer), 0x79, 3));
}

TEST_F (SimulatedUnitTest, BlockDumpIsReadAndWrittenBack)
{
    SysExRequest request (SysExRequest::defaultTimeoutMs);
    buildGetBlockData (request, amp1, 16);
    ASSERT_TRUE (link.exchange (request));
    BlockDump dump;
    ASSERT_TRUE (parseBlockData (request, dump));
    const auto* info = getBlockTypeInfo (BlockType::amp);
    ASSERT_EQ (dump.words.size(), static_cast<size_t> (info->channelCount * info->paramCount));

    // Change the drive of channel 0 and write the dump back.
    const int drive = paramId (BlockType::amp, "DISTORT_DRIVE");
    dump.words[static_cast<size_t> (drive)] = 0xFFFF;
    BlockDumpHeader header;
    header.id = amp1;
    juce::Array<juce::MidiMessage> frames;
    ASSERT_TRUE (buildBlockDumpFrames (header, dump.words, frames, 16));
    const auto acks = link.transfer (frames);
    for (int i = 0; i < frames.size(); ++i)
        EXPECT_TRUE (isAck (acks[static_cast<size_t> (i)], frames[i].getRawData()[5]));

    float value = 0;
    juce::String text;
    ASSERT_TRUE (readParameter (amp1, drive, value, text));
    EXPECT_EQ (text, "10.0");

    // A dump for a block the preset does not hold, and one of the wrong size.
    header.id = 78;
    frames.clear();
    buildBlockDumpFrames (header, dump.words, frames, 16);
    EXPECT_TRUE (isAck (link.transfer (frames).back(), 0x76, 2));
    header.id = amp1;
    frames.clear();
    buildBlockDumpFrames (header, std::vector<int32_t> (10, 1), frames, 16);
    EXPECT_TRUE (isAck (link.transfer (frames).back(), 0x76, 3));
}

TEST_F (SimulatedUnitTest, UserCabinetDumpIsWrittenNamedAndReadBack)
{
    // An IR named in its header, format standard (0x80).
    std::vector<uint32_t> ir (2048);
    const char name[] = "My Cab 4x12";
    uint8_t header[32] = {};
    std::memcpy (header, name, sizeof name - 1);
    header[31] = 0x80;
    std::memcpy (ir.data(), header, sizeof header);
    for (size_t i = 8; i < ir.size(); ++i)
        ir[i] = static_cast<uint32_t> (i * 2654435761u);
    juce::MemoryBlock samples (ir.data(), ir.size() * 4);

    juce::Array<juce::MidiMessage> frames;
    ASSERT_TRUE (buildCabDumpFrames (5, samples, frames, 16));
    const auto acks = link.transfer (frames);
    ASSERT_EQ (acks.size(), 10u);
    for (int i = 0; i < frames.size(); ++i)
        EXPECT_TRUE (isAck (acks[static_cast<size_t> (i)], frames[i].getRawData()[5]));

    SysExRequest request (SysExRequest::defaultTimeoutMs);
    buildGetCab (request, 5, 16);
    ASSERT_TRUE (link.exchange (request));
    CabDump dump;
    ASSERT_TRUE (parseCabDump (request, dump));
    EXPECT_EQ (dump.slot, 5);
    EXPECT_TRUE (dump.samples == samples);

    juce::String cabName;
    uint32_t kind = 99;
    auto reply = envelope ([] (auto& c, auto& m) { return c.buildGetCabName (m, 2 * 1024 + 5); });
    ASSERT_EQ (codec.readNameReply (reply, cabName, kind), 0u);
    EXPECT_EQ (cabName, "My Cab 4x12");
    EXPECT_EQ (kind, 0u);

    // Factory slots have names; empty user slots none; slots past a bank fail.
    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildGetCabName (m, 3); }));
    ASSERT_EQ (codec.readNameReply (reply, cabName, kind), 0u);
    EXPECT_TRUE (cabName.startsWith ("F1 0004"));
    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildGetCabName (m, 2 * 1024 + 6); }));
    ASSERT_EQ (codec.readNameReply (reply, cabName, kind), 0u);
    EXPECT_TRUE (cabName.isEmpty());
    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildGetCabName (m, 5 * 1024 + 16); }));
    EXPECT_EQ (codec.readNameReply (reply, cabName, kind), 2u);

    // "User 2" needs a Mark II on firmware 33.
    frames.clear();
    buildCabDumpFrames (1024 + 5, samples, frames, 16);
    EXPECT_TRUE (isAck (link.transfer (frames).back(), 0x7C, 2));
}

TEST_F (SimulatedUnitTest, PlenaraCabinetDumpIsWrittenAndReadBack)
{
    std::vector<uint32_t> ir (600);
    for (size_t i = 0; i < ir.size(); ++i)
        ir[i] = static_cast<uint32_t> (0xB0000000u + i);
    juce::MemoryBlock samples (ir.data(), ir.size() * 4);

    juce::Array<juce::MidiMessage> frames;
    ASSERT_TRUE (buildPlenaraCabDumpFrames (5, 3, samples, frames, 16)); // Scratchpad, slot 3
    for (const auto& ack : link.transfer (frames))
        EXPECT_TRUE (isAck (ack, ack.getRawData()[6]));

    SysExRequest request (SysExRequest::defaultTimeoutMs);
    buildGetPlenaraCab (request, 5, 3, 16);
    ASSERT_TRUE (link.exchange (request));
    PlenaraCabDump dump;
    ASSERT_TRUE (parsePlenaraCabDump (request, dump));
    EXPECT_EQ (dump.slot, 5u);
    EXPECT_EQ (dump.index, 3u);
    EXPECT_TRUE (dump.samples == samples);

    // The factory banks cannot be written.
    frames.clear();
    buildPlenaraCabDumpFrames (0, 3, samples, frames, 16);
    EXPECT_TRUE (isAck (link.transfer (frames).back(), 0x5C, 2));
}

TEST_F (SimulatedUnitTest, NamSlotsAnswerTheirRecords)
{
    juce::MemoryBlock record;
    auto reply = envelope ([] (auto& c, auto& m) { return c.buildGetNamModelInfo (m, 3); });
    ASSERT_EQ (codec.readCommand136Reply (reply, record), 0u);
    EXPECT_EQ (record.getSize(), 272u);
    EXPECT_TRUE (std::isnan (leFloat (record, 264)));

    // 128 slots; the value after the last names the scratch slot.
    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildGetNamModelInfo (m, 128); }));
    EXPECT_EQ (codec.readCommand136Reply (reply, record), 0u);
    replace (reply, envelope ([] (auto& c, auto& m) { return c.buildGetNamModelInfo (m, 129); }));
    EXPECT_EQ (codec.readCommand136Reply (reply, record), 2u);
}

//==============================================================================
TEST_F (SimulatedUnitTest, FramesWithABadChecksumAreDropped)
{
    juce::MidiMessage good;
    buildGetFirmwareVersion (good, 16);
    std::vector<uint8_t> bad (good.getRawData(), good.getRawData() + good.getRawDataSize());
    bad[bad.size() - 2] ^= 0x01;
    link.ports.sendMessage (juce::MidiMessage (bad.data(), static_cast<int> (bad.size())));

    FirmwareVersion version;
    ASSERT_TRUE (parseFirmwareVersion (link.ask (good), version));
    EXPECT_TRUE (link.refused.empty()); // nothing answered the bad frame

    const auto log = link.unit->getLog();
    ASSERT_EQ (log.size(), 2u);
    EXPECT_FALSE (log[0].checksumOk);
    EXPECT_FALSE (log[0].answered);
    EXPECT_EQ (link.unit->getRepliesSent(), 1);
}

TEST_F (SimulatedUnitTest, SilenceByFunctionAndByCommand)
{
    link.unit->setSilentFunction (0x08, true);
    link.unit->setSilentCommand (26, true);

    juce::MidiMessage version, info;
    buildGetFirmwareVersion (version, 16);
    buildGetDeviceInfo (info, 16);
    link.ports.sendMessage (version);
    DeviceInfo di;
    uint8_t f, s;
    ASSERT_TRUE (parseDeviceInfo (link.ask (info), di, f, s));

    juce::MidiMessage get26, get27;
    codec.buildGetParameterValue (get26, amp1, 1);
    codec.buildGetParameter (get27, amp1, 1);
    link.ports.sendMessage (get26);
    uint32_t b, p, v;
    ASSERT_EQ (codec.readCommand27Reply (link.ask (get27), b, p, v), 0u);

    EXPECT_EQ (link.unit->getRepliesSent(), 2);
    EXPECT_EQ (link.unit->countReceived (0x08), 1);
    EXPECT_EQ (link.unit->countEnvelopeRequests (26), 1);

    link.unit->setSilentFunction (0x08, false);
    FirmwareVersion fv;
    EXPECT_TRUE (parseFirmwareVersion (link.ask (version), fv));
}

TEST_F (SimulatedUnitTest, ForcedStatusReplacesTheAnswer)
{
    link.unit->setForcedFunctionStatus (0x1F, 5);
    link.unit->setForcedCommandStatus (39, 7);

    SysExRequest request (SysExRequest::defaultTimeoutMs);
    buildGetBlockData (request, amp1, 16);
    link.ports.sendMessage (request.message);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { link.takeFrames (&request); return request.getNumReplies() == 1; }));
    juce::MidiMessage reply;
    request.getReply (0, reply);
    EXPECT_TRUE (isAck (reply, 0x1F, 5));

    auto status = codec.readStatus (envelope ([] (auto& c, auto& m) { return c.buildChangePreset (m, 2); }));
    EXPECT_EQ (status, 7u);
    EXPECT_EQ (le32 (presetState(), 0), 0u); // nothing was done

    link.unit->setForcedCommandStatus (39, -1);
    status = codec.readStatus (envelope ([] (auto& c, auto& m) { return c.buildChangePreset (m, 2); }));
    EXPECT_EQ (status, 0u);
}

TEST_F (SimulatedUnitTest, RepliesWithABadChecksumAreRefusedByTheEditor)
{
    link.unit->setBadReplyChecksum (true);
    juce::MidiMessage version;
    buildGetFirmwareVersion (version, 16);
    auto request = std::make_unique<SysExRequest> (version);
    link.ports.sendMessage (request->message);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { link.takeFrames (request.get()); return ! link.refused.empty(); }));
    EXPECT_EQ (request->getNumReplies(), 0u);
    EXPECT_FALSE (hasValidChecksum (link.refused[0]));
}

TEST_F (SimulatedUnitTest, UnsolicitedFramesAreRefusedWhileTheAnswerIsTaken)
{
    link.unit->setUnsolicitedFrames (true);
    juce::MidiMessage get26;
    codec.buildGetParameterValue (get26, amp1, 1);
    auto request = link.send (get26);
    EXPECT_EQ (request->getRawState(), SysExRequest::complete);
    EXPECT_EQ (link.refused.size(), 2u);

    // A frame sent on the unit's own arrives with no request in flight.
    link.unit->sendUnsolicited (makeSimStatusReply (16, 0x08, 0));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { link.takeFrames (nullptr); return link.refused.size() == 3; }));
}

TEST_F (SimulatedUnitTest, ReplyDelayHoldsTheAnswerBack)
{
    link.unit->setReplyDelay (150);
    juce::MidiMessage version;
    buildGetFirmwareVersion (version, 16);
    const auto start = juce::Time::getMillisecondCounter();
    auto request = link.send (version);
    ASSERT_EQ (request->getRawState(), SysExRequest::complete);
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 149u);
}

TEST_F (SimulatedUnitTest, ABusyAnswerWaitsAndFramesSentMeanwhileAreAnsweredAfterIt)
{
    // The unit is busy for 150 ms after answering a firmware version request,
    // as while it programs its memory.
    link.unit->addHandlers ([] (SimHandlerTable& table) {
        const auto answerVersion = *table.findRaw (0x08);
        table.setRawHandler (0x08, [answerVersion] (SimContext& ctx, const SimFrame& frame) {
            answerVersion (ctx, frame);
            ctx.delayMs = 150;
        });
    });
    juce::MidiMessage version, info;
    buildGetFirmwareVersion (version, 16);
    buildGetDeviceInfo (info, 16);

    const auto start = juce::Time::getMillisecondCounter();
    link.ports.sendMessage (version);
    link.ports.sendMessage (info);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { link.takeFrames (nullptr); return link.refused.size() == 2; }));
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 149u);
    ASSERT_EQ (link.refused.size(), 2u);
    EXPECT_EQ (link.refused[0].getRawData()[5], 0x08);
    EXPECT_EQ (link.refused[1].getRawData()[5], 0x47);

    // Then it answers as before.
    EXPECT_EQ (link.send (info)->getRawState(), SysExRequest::complete);
}

TEST_F (SimulatedUnitTest, ReplyReorderingSwapsTheAnswersOfTwoFrames)
{
    link.unit->setReplyReordering (true);
    juce::MidiMessage version, info;
    buildGetFirmwareVersion (version, 16);
    buildGetDeviceInfo (info, 16);

    // Every frame is taken as it arrives (no request matches any of them).
    auto functionsReceived = [&] {
        std::vector<uint8_t> out;
        for (const auto& frame : link.refused)
            out.push_back (frame.getRawData()[5]);
        return out;
    };

    link.ports.sendMessage (version);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return link.unit->countReceived (0x08) == 1; }));
    link.takeFrames (nullptr);
    EXPECT_TRUE (link.refused.empty()); // held until the next frame is answered
    link.ports.sendMessage (info);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { link.takeFrames (nullptr); return link.refused.size() == 2; }));
    EXPECT_EQ (functionsReceived(), (std::vector<uint8_t> { 0x47, 0x08 }));

    // A held answer goes out when the switch is turned off.
    link.ports.sendMessage (version);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return link.unit->countReceived (0x08) == 2; }));
    link.unit->setReplyReordering (false);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { link.takeFrames (nullptr); return link.refused.size() == 3; }));
    EXPECT_EQ (functionsReceived(), (std::vector<uint8_t> { 0x47, 0x08, 0x08 }));
}

TEST_F (SimulatedUnitTest, UnplugAndReplug)
{
    link.unit->unplug();
    link.refreshLists();
    EXPECT_FALSE (link.ports.isCurrentOutputListed());
    EXPECT_FALSE (link.ports.isInputListed ("Tarqon III"));

    juce::MidiMessage version;
    buildGetFirmwareVersion (version, 16);
    link.ports.sendMessage (version); // goes nowhere
    EXPECT_EQ (link.unit->countReceived (0x08), 0);

    ASSERT_TRUE (link.unit->plugIn());
    link.refreshLists();
    EXPECT_TRUE (link.ports.isInputListed ("Tarqon III"));
    link.ports.closeInput();
    link.ports.closeOutput();
    ASSERT_TRUE (link.ports.openInputByName ("Tarqon III", true));
    ASSERT_TRUE (link.ports.openOutputByName ("Tarqon III", true));
    FirmwareVersion fv;
    EXPECT_TRUE (parseFirmwareVersion (link.ask (version), fv));
}

TEST_F (SimulatedUnitTest, FrontPanelChangesAreSeenByTheEditor)
{
    const int drive = paramId (BlockType::amp, "DISTORT_DRIVE");
    uint32_t b = 0, before = 0, after = 0;
    ASSERT_EQ (codec.readCommand132Reply (envelope ([] (auto& c, auto& m) { return c.buildCommand132 (m, amp1); }), b, before), 0u);

    ASSERT_TRUE (link.unit->setParameter (amp1, drive, 0.2f));
    ASSERT_EQ (codec.readCommand132Reply (envelope ([] (auto& c, auto& m) { return c.buildCommand132 (m, amp1); }), b, after), 0u);
    EXPECT_EQ (b, amp1);
    EXPECT_GT (after, before);

    float value = 0;
    juce::String text;
    ASSERT_TRUE (readParameter (amp1, drive, value, text));
    EXPECT_EQ (text, "2.00");

    ASSERT_TRUE (link.unit->changePreset (9));
    ASSERT_TRUE (link.unit->changeScene (3));
    const auto state = presetState();
    EXPECT_EQ (le32 (state, 0), 9u);
    EXPECT_EQ (le32 (state, 8), 3u);
    EXPECT_FALSE (link.unit->changePreset (512));
}

TEST_F (SimulatedUnitTest, DeviceNameIsTheGlobalNameParameter)
{
    link.unit->setDeviceName ("Stage Rig");
    float value = 0;
    juce::String text;
    ASSERT_TRUE (readParameter (1, 1334, value, text));
    EXPECT_EQ (text, "Stage Rig");
}

TEST_F (SimulatedUnitTest, MalformedFramesNeverStopTheUnit)
{
    const std::vector<std::vector<uint8_t>> frames {
        {},
        { 0xF0 },
        { 0xF0, 0xF7 },
        { 0x90, 0x40, 0x7F },
        { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x01, 0x5E, 0xF7 },                   // envelope without a body
        { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x01, 0x1A, 0x00, 0x00 },             // no F7
        { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x77, 0x00, 0x00, 0x7F, 0x7F, 0x7F, 0x00, 0xF7 },
    };
    for (auto bytes : frames)
    {
        if (bytes.size() >= 8 && bytes.back() == 0xF7)
        {
            uint8_t x = 0;
            for (size_t i = 0; i + 2 < bytes.size(); ++i)
                x ^= bytes[i];
            bytes[bytes.size() - 2] = x & 0x7F;
        }
        if (! bytes.empty())
            link.unit->respondTo (juce::MidiMessage (bytes.data(), static_cast<int> (bytes.size())));
    }

    // Envelope bodies that lie about their payload.
    DeviceMessageCodec c;
    CommandDescriptor d;
    d.command = 40;
    d.payloadLength = 32;
    juce::MidiMessage m;
    c.encodeParamRequest (&m, &d);
    std::vector<uint8_t> bytes (m.getRawData(), m.getRawData() + m.getRawDataSize());
    bytes[19] = 0x7F; // payload length 0x3F7F, far past 1024
    bytes[20] = 0x7F;
    uint8_t x = 0;
    for (size_t i = 0; i + 2 < bytes.size(); ++i)
        x ^= bytes[i];
    bytes[bytes.size() - 2] = x & 0x7F;
    const auto replies = link.unit->respondTo (juce::MidiMessage (bytes.data(), static_cast<int> (bytes.size())));
    ASSERT_EQ (replies.size(), 1u);
    EXPECT_EQ (codec.readStatus (replies[0]), 1u);

    // A header that announces a huge dump, then data that overruns it.
    juce::MidiMessage header;
    BlockDumpHeader h;
    h.id = amp1;
    h.wordCount = 2;
    buildBlockDumpHeader (header, h, 16);
    link.unit->respondTo (header);
    BlockDataChunk chunk;
    chunk.count = 300;
    juce::MidiMessage data;
    buildBlockDumpData (data, chunk, 16);
    const auto dataReply = link.unit->respondTo (data);
    ASSERT_EQ (dataReply.size(), 1u);
    EXPECT_TRUE (isAck (dataReply[0], 0x75, 1));

    FirmwareVersion fv;
    juce::MidiMessage version;
    buildGetFirmwareVersion (version, 16);
    EXPECT_TRUE (parseFirmwareVersion (link.ask (version), fv));
}

//==============================================================================
TEST (SimulatedUnits, TwoUnitsAnswerOnTheirOwnPorts)
{
    VirtualMidiDevices devices;
    ScopedMidiDevices scoped (devices);
    SimulatedUnit::Options first, second;
    first.portName = "Tarqon III";
    second.portName = "Tarqon III (2)";
    second.identity.markII = true;
    SimulatedUnit a (devices, first), b (devices, second);
    ASSERT_TRUE (a.isPluggedIn());
    ASSERT_TRUE (b.isPluggedIn());

    // A third unit under a name already listed does not plug in.
    SimulatedUnit clash (devices, first);
    EXPECT_FALSE (clash.isPluggedIn());

    for (auto* unit : { &a, &b })
    {
        MidiPortPair ports;
        ports.setInputList (listMidiInputEntries());
        ports.setOutputList (listMidiOutputEntries());
        ASSERT_TRUE (ports.openInputByName (unit->getPortName(), true));
        ASSERT_TRUE (ports.openOutputByName (unit->getPortName(), true));

        juce::MidiMessage infoRequest;
        buildGetDeviceInfo (infoRequest, 16);
        SysExRequest request (infoRequest);
        ports.sendMessage (request.message);
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            juce::MidiBuffer buffer;
            ports.takeInput (buffer);
            for (const auto metadata : buffer)
                if (matchReply (&request, metadata.getMessage()))
                    request.addReply (metadata.getMessage());
            return request.getRawState() == SysExRequest::complete;
        }));
        juce::MidiMessage reply;
        request.getReply (0, reply);
        DeviceInfo info;
        uint8_t f, s;
        ASSERT_TRUE (parseDeviceInfo (reply, info, f, s));
        EXPECT_EQ (info.presetCount, unit == &a ? 512 : 1024);
        EXPECT_EQ (unit->countReceived (0x47), 1);
    }
}

TEST (SimulatedUnits, SetupRegistersOneUnitNamedTarqonIII)
{
    VirtualMidiDevices devices;
    EXPECT_EQ (registerSimulatedUnits (devices), 1);
    ASSERT_EQ (devices.getInputs().size(), 1);
    EXPECT_TRUE (devices.getInputs()[0].name.contains ("Tarqon III"));
    unregisterSimulatedUnits (devices);
    EXPECT_TRUE (devices.getInputs().isEmpty());
}
} // namespace simulatedunittest
