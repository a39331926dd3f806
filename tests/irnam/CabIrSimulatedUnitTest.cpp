// Cabinet IRs end to end: blocks built by the editor, sent through the
// virtual ports to the simulated unit, read back and compared bit for bit.
#include "../sim/SimTestLink.h"

#include "device/link/CabDumpMessages.h"
#include "device/link/FrameTestBytes.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/IrCaptureMessages.h"
#include "device/link/SmallReplies.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/ir/IrDataCipher.h"
#include "sim/SimIrData.h"

#include <cmath>
#include <cstring>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace cabirsimulatedunittest
{
using namespace frametest;

namespace
{
juce::MemoryBlock standardBlock (const juce::String& name, double frequency)
{
    std::vector<double> samples (2040);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::exp (-0.004 * static_cast<double> (i)) * std::sin (frequency * static_cast<double> (i));
    juce::MemoryBlock block;
    buildDeviceIrBlock (samples.data(), samples.size(), DeviceIrFormat::standard, name, DeviceIrFormat::standardWords, block);
    return block;
}

std::vector<uint32_t> wordsOf (const juce::MemoryBlock& block)
{
    std::vector<uint32_t> w (block.getSize() / 4);
    std::memcpy (w.data(), block.getData(), w.size() * 4);
    return w;
}

class CabIrSimulatedUnitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (link.opened);
        // What the editor knows of the unit: its firmware and device information.
        juce::MidiMessage m;
        buildGetFirmwareVersion (m, 16);
        ASSERT_TRUE (parseFirmwareVersion (link.ask (m), version));
        buildGetDeviceInfo (m, 16);
        uint8_t answered = 0, status = 0;
        ASSERT_TRUE (parseDeviceInfo (link.ask (m), info, answered, status));
    }

    // Sends a dump message by message, as a transfer does; true when the unit
    // acknowledged every message with status 0.
    ::testing::AssertionResult write (const juce::MemoryBlock& dump)
    {
        const auto frames = splitFrames (dump);
        const auto acks = link.transfer (frames);
        for (size_t i = 0; i < acks.size(); ++i)
        {
            StatusReply s;
            if (! parseStatusReply (acks[i], s) || s.answeredFunction != frames[static_cast<int> (i)].getRawData()[5]
                || s.status != 0)
                return ::testing::AssertionFailure() << "message " << i << " answered with status " << int (s.status);
        }
        return ::testing::AssertionSuccess();
    }

    // The status the unit gave the last message of a dump.
    int lastStatus (const juce::MemoryBlock& dump)
    {
        StatusReply s;
        return parseStatusReply (link.transfer (splitFrames (dump)).back(), s) ? s.status : -1;
    }

    // Reads a user cabinet (0x19) or Plenara slot (0x1A) and decodes the dump.
    juce::MemoryBlock readUserCab (uint32_t slot)
    {
        SysExRequest request (SysExRequest::defaultTimeoutMs);
        buildGetCab (request, slot, 16);
        return readDump (request);
    }

    juce::MemoryBlock readPlenaraSlot (uint32_t bank, uint32_t index)
    {
        SysExRequest request (SysExRequest::defaultTimeoutMs);
        buildGetPlenaraCab (request, bank, index, 16);
        return readDump (request);
    }

    juce::MemoryBlock readDump (SysExRequest& request)
    {
        EXPECT_TRUE (link.exchange (request));
        juce::MemoryBlock dump, block;
        request.appendReplyBytes (dump);
        EXPECT_TRUE (decodeSysExDump (dump, block));
        return block;
    }

    SimTestLink link;
    FirmwareVersion version;
    DeviceInfo info;
};
}

TEST_F (CabIrSimulatedUnitTest, StandardBlockWrittenToUserBankOneSlotFiveReadsBackBitForBit)
{
    // User 1, slot 5 (index 4): bank kind 3 at 2 x 1024 + 4, or kind 2 at slot 4.
    const auto block = standardBlock ("Studio 2x12", 0.05);
    juce::MemoryBlock dump;
    ASSERT_TRUE (buildUserCabSysEx (block, 3, 2 * 1024 + 4, version, &info, dump));
    EXPECT_EQ (splitFrames (dump).size(), 10);
    ASSERT_TRUE (write (dump));

    EXPECT_EQ (bytesOf (readUserCab (4)), bytesOf (block));

    // The editor's own request reader agrees, slot included.
    SysExRequest request (SysExRequest::defaultTimeoutMs);
    buildGetCab (request, 4, 16);
    ASSERT_TRUE (link.exchange (request));
    CabDump cab;
    ASSERT_TRUE (parseCabDump (request, cab));
    EXPECT_EQ (cab.slot, 4);
    EXPECT_EQ (bytesOf (cab.samples), bytesOf (block));
    juce::MemoryBlock replies;
    request.appendReplyBytes (replies);
    juce::String name;
    ASSERT_TRUE (readCabSysExName (replies, name));
    EXPECT_EQ (name, "Studio 2x12");

    const auto other = standardBlock ("Kind 2", 0.11);
    ASSERT_TRUE (buildUserCabSysEx (other, 2, 4, version, &info, dump));
    ASSERT_TRUE (write (dump));
    EXPECT_EQ (bytesOf (readUserCab (4)), bytesOf (other));
}

TEST_F (CabIrSimulatedUnitTest, ScratchpadsAreNumberedFromTheUnitsDeviceInformation)
{
    const auto block = standardBlock ("Pad 3", 0.07);
    juce::MemoryBlock dump;
    ASSERT_TRUE (buildUserCabSysEx (block, 1, 3, version, &info, dump));
    ASSERT_TRUE (write (dump));
    EXPECT_EQ (bytesOf (readPlenaraSlot (5, 3)), bytesOf (block));

    // A number the unit has no slot for is refused at the footer.
    ASSERT_TRUE (buildUserCabSysEx (block, 0, 3, version, &info, dump));
    EXPECT_EQ (lastStatus (dump), 2);
}

TEST_F (CabIrSimulatedUnitTest, HyvonaBlockIsStoredAsSentAndDeciphersToItsSamples)
{
    const auto plain = standardBlock ("Hyvona Room", 0.09);
    auto hyvona = plain;
    ASSERT_TRUE (encipherHyvonaBlock (hyvona));

    juce::MemoryBlock dump;
    ASSERT_TRUE (buildUserCabSysEx (hyvona, 2, 6, version, &info, dump));
    ASSERT_TRUE (write (dump));

    const auto back = readUserCab (6);
    ASSERT_EQ (bytesOf (back), bytesOf (hyvona));
    uint8_t marker = 0;
    ASSERT_TRUE (readIrMarker (back, marker));
    EXPECT_EQ (marker, DeviceIrFormat::hyvona);

    // The unit's cipher and the editor's agree on the tail words.
    const auto words = wordsOf (back);
    auto tail = std::vector<uint32_t> (words.begin() + 8, words.end());
    simDecipherIrWords (tail);
    const auto expected = wordsOf (plain);
    EXPECT_TRUE (std::equal (tail.begin(), tail.end(), expected.begin() + 8));
}

TEST_F (CabIrSimulatedUnitTest, RetargetedDumpsReachTheirSlots)
{
    // A dump saved from an older unit, sent to this one (firmware 33): the
    // full-resolution form, into User 1 slot 10.
    const auto block = standardBlock ("Old Unit", 0.03);
    juce::MemoryBlock oldDump, dump;
    FirmwareVersion older;
    older.model = 7;
    older.major = 10;
    ASSERT_TRUE (buildUserCabSysEx (block, 1, 2, older, nullptr, oldDump));
    ASSERT_TRUE (retargetCabSysEx (oldDump, 3, 2 * 1024 + 9, version, &info, dump));
    EXPECT_EQ (splitFrames (dump)[0].getRawData()[5], 0x5A);
    ASSERT_TRUE (write (dump));
    EXPECT_EQ (bytesOf (readUserCab (9)), bytesOf (block));

    // On firmware 21 the same choice travels as a user cabinet dump.
    FirmwareVersion firmware21 = version;
    firmware21.major = 21;
    const auto second = standardBlock ("Firmware 21", 0.13);
    ASSERT_TRUE (buildUserCabSysEx (second, 1, 2, older, nullptr, oldDump));
    ASSERT_TRUE (retargetCabSysEx (oldDump, 3, 2 * 1024 + 11, firmware21, &info, dump));
    EXPECT_EQ (splitFrames (dump)[0].getRawData()[5], 0x7A);
    ASSERT_TRUE (write (dump));
    EXPECT_EQ (bytesOf (readUserCab (11)), bytesOf (second));
}

TEST_F (CabIrSimulatedUnitTest, CaptureResultsArriveEncipheredAndDecipherToTheUnitsSamples)
{
    // Someone captured a cabinet at the unit.
    std::vector<float> captured (SimIrCapture::plenaraSamples);
    for (size_t i = 0; i < captured.size(); ++i)
        captured[i] = static_cast<float> (std::cos (0.001 * static_cast<double> (i)) / (1.0 + 0.01 * static_cast<double> (i)));
    link.unit->withState ([&] (SimUnitState& s) { s.extension<SimIrCapture>().samples = captured; });

    std::vector<uint32_t> expected (captured.size());
    std::memcpy (expected.data(), captured.data(), expected.size() * 4);

    // Standard capture: 8192 words, deciphered by the capture dump reader.
    SysExRequest request (SysExRequest::defaultTimeoutMs);
    ASSERT_TRUE (buildIrCaptureRequest (request, { 5, 0 }, 16));
    ASSERT_TRUE (link.exchange (request));
    EXPECT_EQ (request.getNumReplies(), 34u);
    juce::MemoryBlock dump, block;
    request.appendReplyBytes (dump);
    ASSERT_TRUE (decodeCabDump2 (dump, block));
    EXPECT_EQ (wordsOf (block), std::vector<uint32_t> (expected.begin(), expected.begin() + 8192));

    // Full resolution: all 65536 words come enciphered.
    SysExRequest full (SysExRequest::defaultTimeoutMs);
    ASSERT_TRUE (buildIrCaptureRequest (full, { 8, 0 }, 16));
    ASSERT_TRUE (link.exchange (full));
    CaptureDump capture;
    ASSERT_TRUE (parseCaptureDump (full, capture));
    ASSERT_EQ (capture.samples.getSize(), 65536u * 4);
    EXPECT_NE (wordsOf (capture.samples), expected);
    decipherIrData (capture.samples.getData(), 65536);
    EXPECT_EQ (wordsOf (capture.samples), expected);
}
} // namespace cabirsimulatedunittest
