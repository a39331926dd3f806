// NAM models written to and read from the simulated unit through the virtual
// MIDI ports: the messages these tests send are the ones the converter and
// the SysEx builder make, the replies are taken through the editor's reply
// matching, and what comes back is read with the NAM dump reader.

#include "NamTestFiles.h"
#include "device/link/CabDumpMessages.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/SmallReplies.h"
#include "irnam/nam/NamModelConverter.h"
#include "irnam/nam/NamSysExMessages.h"
#include "sim/SimTestLink.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace nammodeltransfertest
{
using namespace namtest;

namespace
{
juce::Array<juce::MidiMessage> framesOf (const juce::MemoryBlock& dump)
{
    juce::Array<juce::MidiMessage> frames;
    const auto* d = static_cast<const uint8_t*> (dump.getData());
    size_t start = 0;
    for (size_t i = 0; i < dump.getSize(); ++i)
        if (d[i] == 0xF7)
        {
            frames.add (juce::MidiMessage (d + start, static_cast<int> (i + 1 - start)));
            start = i + 1;
        }
    return frames;
}

juce::Array<juce::MidiMessage> framesOf (const juce::OwnedArray<juce::MidiMessage>& messages)
{
    juce::Array<juce::MidiMessage> frames;
    for (auto* m : messages)
        frames.add (*m);
    return frames;
}

::testing::AssertionResult allAcknowledged (const std::vector<juce::MidiMessage>& acks, uint8_t footerStatus = 0)
{
    if (acks.size() != 130)
        return ::testing::AssertionFailure() << acks.size() << " acknowledgements";
    for (size_t i = 0; i < acks.size(); ++i)
    {
        StatusReply s;
        const uint8_t function = i == 0 ? 0x54 : (i == 129 ? 0x56 : 0x55);
        const uint8_t status = i == 129 ? footerStatus : 0;
        if (! parseStatusReply (acks[i], s) || s.answeredFunction != function || s.status != status)
            return ::testing::AssertionFailure() << "message " << i << " answered " << int (s.answeredFunction)
                                                 << " with status " << int (s.status);
    }
    return ::testing::AssertionSuccess();
}

std::vector<uint8_t> infoBytes (const QVL_NAM::NAM_METADATA& info)
{
    const auto* p = reinterpret_cast<const uint8_t*> (&info);
    return std::vector<uint8_t> (p, p + sizeof (info));
}

// What the unit reports for a slot without a model: the name "<EMPTY>",
// every other text and the hash zero, the numbers NaN.
QVL_NAM::NAM_METADATA emptySlotInfo()
{
    auto info = NamModelRecord().info;
    toDeviceNamName ("<EMPTY>", info.name);
    return info;
}

std::vector<uint8_t> blockBytes (const juce::MemoryBlock& b)
{
    const auto* p = static_cast<const uint8_t*> (b.getData());
    return std::vector<uint8_t> (p, p + b.getSize());
}

SimulatedUnit::Options unitOptions (bool markII, int firmwareMajor)
{
    SimulatedUnit::Options options;
    options.identity.markII = markII;
    options.identity.firmwareMajor = firmwareMajor;
    return options;
}

class NamModelTransfer : public testsupport::TempHomeTest
{
protected:
    void open (bool markII = true, int firmwareMajor = 33)
    {
        link = std::make_unique<SimTestLink> (unitOptions (markII, firmwareMajor));
        ASSERT_TRUE (link->opened);
    }

    // Reads a slot with the 0x1C request; the request when it completed.
    std::unique_ptr<SysExRequest> readSlot (int bank, int slot)
    {
        auto request = std::make_unique<SysExRequest> (10000);
        buildGetNamModel (*request, bank, slot, 16);
        if (! link->exchange (*request))
            return nullptr;
        return request;
    }

    // A 0x1C request for a slot the unit lacks: the unit answers with a
    // status, which reply matching takes without completing the request (the
    // request would time out). The status, or an empty message.
    StatusReply refusal (int bank, int slot)
    {
        SysExRequest request (10000);
        buildGetNamModel (request, bank, slot, 16);
        link->ports.sendMessage (request.message);
        StatusReply s;
        s.answeredFunction = 0;
        s.status = 0xFF;
        if (testsupport::pumpUntil ([&] {
                link->takeFrames (&request);
                return request.getNumReplies() > 0;
            }))
        {
            juce::MidiMessage reply;
            request.getReply (0, reply);
            parseStatusReply (reply, s);
        }
        return s;
    }

    juce::MemoryBlock dumpOf (const SysExRequest& request)
    {
        juce::MemoryBlock dump;
        request.appendReplyBytes (dump);
        return dump;
    }

    // The command 136 record of a slot (value), or its status.
    uint32_t info (uint32_t value, juce::MemoryBlock& record)
    {
        juce::MidiMessage m;
        codec.buildGetNamModelInfo (m, value);
        const auto reply = link->ask (m);
        return codec.readCommand136Reply (reply, record);
    }

    std::unique_ptr<SimTestLink> link;
    DeviceMessageCodec codec;
};
}

TEST_F (NamModelTransfer, FileInstalledIntoASlotReadsBackAsTheSameModel)
{
    open();
    NamFile file = typicalFile();
    file.metadata->erase ("name");
    const auto path = root().getChildFile ("Bright Lead.nam");
    ASSERT_TRUE (path.replaceWithText (toJson (file)));

    // As the installer does: the file's messages for slot 0, moved to slot 200.
    juce::MemoryBlock converted, forSlot;
    int code = -1;
    ASSERT_TRUE (namFileToSysEx (path.getFullPathName(), 0, 16, converted, &code));
    ASSERT_TRUE (retargetNamSysEx (converted, 0, 200, 16, forSlot));
    EXPECT_TRUE (allAcknowledged (link->transfer (framesOf (forSlot))));

    auto expected = std::make_unique<NamModelRecord>();
    ASSERT_TRUE (convertNamModel (toJson (file), *expected, nullptr));
    toDeviceNamName ("Bright Lead", expected->info.name);

    auto request = readSlot (0, 200);
    ASSERT_NE (request, nullptr);
    auto record = std::make_unique<NamModelRecord>();
    uint8_t bank = 99;
    int16_t slot = -1;
    ASSERT_TRUE (readNamSysEx (dumpOf (*request), *record, &bank, &slot));
    EXPECT_EQ (bank, 0);
    EXPECT_EQ (slot, 200);
    EXPECT_EQ (recordBytes (*record), recordBytes (*expected));

    // The information record is the model's metadata as the record holds it.
    juce::MemoryBlock infoRecord;
    ASSERT_EQ (info (200, infoRecord), 0u);
    EXPECT_EQ (blockBytes (infoRecord), infoBytes (expected->info));

    // Other slots are untouched and read as empty.
    auto empty = readSlot (0, 199);
    ASSERT_NE (empty, nullptr);
    juce::String name;
    ASSERT_TRUE (getNamSysExName (dumpOf (*empty), name));
    EXPECT_EQ (name, "<EMPTY>");
    ASSERT_TRUE (readNamSysEx (dumpOf (*empty), *record, nullptr, nullptr));
    EXPECT_EQ (record->valid, 0);
    ASSERT_EQ (info (199, infoRecord), 0u);
    EXPECT_EQ (blockBytes (infoRecord), infoBytes (emptySlotInfo()));
}

TEST_F (NamModelTransfer, AuditionedModelGoesToTheScratchSlot)
{
    open (false);
    auto model = std::make_unique<NamModelRecord>();
    ASSERT_TRUE (convertNamModel (toJson (typicalFile()), *model, nullptr));

    juce::OwnedArray<juce::MidiMessage> messages;
    packNamModelSysEx (*model, 127, 0, 16, messages);
    EXPECT_TRUE (allAcknowledged (link->transfer (framesOf (messages))));

    // The scratch model's information is the entry after the last slot (128).
    juce::MemoryBlock infoRecord;
    ASSERT_EQ (info (128, infoRecord), 0u);
    EXPECT_EQ (blockBytes (infoRecord), infoBytes (model->info));
    ASSERT_EQ (info (0, infoRecord), 0u);
    EXPECT_EQ (blockBytes (infoRecord), infoBytes (emptySlotInfo()));

    auto request = readSlot (127, 0);
    ASSERT_NE (request, nullptr);
    auto record = std::make_unique<NamModelRecord>();
    uint8_t bank = 0;
    ASSERT_TRUE (readNamSysEx (dumpOf (*request), *record, &bank, nullptr));
    EXPECT_EQ (bank, 127);
    EXPECT_EQ (recordBytes (*record), recordBytes (*model));
}

TEST_F (NamModelTransfer, SlotsTheUnitLacksAreRefused)
{
    open (false); // 128 slots
    auto model = std::make_unique<NamModelRecord>();
    ASSERT_TRUE (convertNamModel (toJson (typicalFile()), *model, nullptr));

    juce::OwnedArray<juce::MidiMessage> messages;
    packNamModelSysEx (*model, 0, 200, 16, messages);
    EXPECT_TRUE (allAcknowledged (link->transfer (framesOf (messages)), 2));

    for (auto [bank, slot] : { std::pair { 0, 200 }, std::pair { 0, 128 }, std::pair { 1, 0 }, std::pair { 127, 1 } })
    {
        const auto s = refusal (bank, slot);
        EXPECT_EQ (s.answeredFunction, 0x1C) << bank << "/" << slot;
        EXPECT_EQ (s.status, 2) << bank << "/" << slot;
    }

    juce::MemoryBlock infoRecord;
    EXPECT_EQ (info (129, infoRecord), 2u);
}

TEST_F (NamModelTransfer, UnitWithoutNamSlotsRefusesEverySlot)
{
    open (true, 32);
    juce::MemoryBlock infoRecord;
    EXPECT_EQ (info (0, infoRecord), 2u);
    for (auto [bank, slot] : { std::pair { 0, 0 }, std::pair { 127, 0 } })
        EXPECT_EQ (refusal (bank, slot).status, 2) << bank << "/" << slot;
}

TEST_F (NamModelTransfer, CorruptedTransferLeavesTheSlotAsItWas)
{
    open();
    auto model = std::make_unique<NamModelRecord>();
    ASSERT_TRUE (convertNamModel (toJson (typicalFile()), *model, nullptr));
    juce::OwnedArray<juce::MidiMessage> messages;
    packNamModelSysEx (*model, 0, 7, 16, messages);
    auto frames = framesOf (messages);

    // One word changed inside a data message whose own checksum is made right.
    const auto original = frames[40];
    std::vector<uint8_t> bytes (original.getRawData(), original.getRawData() + original.getRawDataSize());
    bytes[200] ^= 0x04;
    uint8_t x = 0;
    for (size_t i = 0; i + 2 < bytes.size(); ++i)
        x ^= bytes[i];
    bytes[bytes.size() - 2] = x & 0x7F;
    frames.set (40, juce::MidiMessage (bytes.data(), static_cast<int> (bytes.size())));

    EXPECT_TRUE (allAcknowledged (link->transfer (frames), 3));
    juce::MemoryBlock infoRecord;
    ASSERT_EQ (info (7, infoRecord), 0u);
    EXPECT_EQ (blockBytes (infoRecord), infoBytes (emptySlotInfo()));
}
} // namespace nammodeltransfertest
