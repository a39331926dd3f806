#include <gtest/gtest.h>

#include "FrameTestBytes.h"
#include "device/link/IdentificationMessages.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace identificationmessagestest
{
using namespace frametest;

namespace
{
FirmwareVersion versionOf (uint8_t model, uint32_t major, uint32_t minor)
{
    FirmwareVersion v;
    v.model = model;
    v.major = major;
    v.minor = minor;
    v.version = static_cast<float> (minor) / 100.0f + static_cast<float> (major);
    return v;
}

DeviceInfo infoWith (uint16_t value2, uint16_t value3, uint16_t presetCount)
{
    DeviceInfo info;
    info.value2 = value2;
    info.value3 = value3;
    info.presetCount = presetCount;
    return info;
}

// A firmware reply of the model: the bytes from 6 on, padded to the size.
juce::MidiMessage firmwareReply (uint8_t model, Bytes fields, size_t totalSize)
{
    fields.resize (totalSize - 8, 0);
    return messageOf (rawFrame (model, 0x08, fields));
}
}

TEST (IdentificationMessages, RequestsAreByteExact)
{
    juce::MidiMessage m;
    ASSERT_TRUE (buildQueryModelId (m));
    EXPECT_EQ (bytesOf (m), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x7F, 0x00, 0x50, 0xF7 }));

    ASSERT_TRUE (buildGetFirmwareVersion (m, 16));
    EXPECT_EQ (bytesOf (m), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x08, 0x37, 0xF7 }));
    ASSERT_TRUE (buildGetDeviceInfo (m, 16));
    EXPECT_EQ (bytesOf (m), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x47, 0x78, 0xF7 }));
    ASSERT_TRUE (buildGetSystemDump (m, 16));
    EXPECT_EQ (bytesOf (m), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x43, 0x7C, 0xF7 }));

    // Without a model argument the current model byte goes out.
    const ScopedCurrentModelByte model (7);
    ASSERT_TRUE (buildGetFirmwareVersion (m));
    EXPECT_EQ (bytesOf (m), rawFrame (7, 0x08));
}

TEST (IdentificationMessages, ModelProbeIsAnsweredByAStatusReply)
{
    uint8_t model = 0;
    EXPECT_TRUE (readModelIdReply (messageOf (rawFrame (16, 0x64, { 0x00, 0x00 })), model));
    EXPECT_EQ (model, 16);

    model = 0;
    EXPECT_FALSE (readModelIdReply (messageOf (rawFrame (17, 0x64, { 0x00, 0x01 })), model));
    EXPECT_FALSE (readModelIdReply (messageOf (rawFrame (17, 0x08, { 0x00, 0x00 })), model));
    EXPECT_FALSE (readModelIdReply (messageOf (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x11, 0x64, 0x00 }), model));
    EXPECT_EQ (model, 0);
}

TEST (IdentificationMessages, FirmwareRepliesAreReadInTheLayoutOfTheirModel)
{
    // Model 16: beta bit in the major number, five info bytes, a text.
    Bytes fields { 0x5C, 0x03, 1, 2, 3, 4, 5 };
    for (char ch : juce::String ("Tarqon III firmware text here!").toStdString())
        fields.push_back (static_cast<uint8_t> (ch));
    FirmwareVersion v;
    ASSERT_TRUE (parseFirmwareVersion (firmwareReply (16, fields, 46), v));
    EXPECT_EQ (v.model, 16);
    EXPECT_EQ (v.major, 0x5Cu);
    EXPECT_EQ (v.minor, 3u);
    EXPECT_FLOAT_EQ (v.version, 92.03f);
    EXPECT_EQ (v.info1, 1u);
    EXPECT_EQ (v.info5, 5u);
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (v.text), 30), "Tarqon III firmware text here!");

    FirmwareVersion shortReply;
    ASSERT_TRUE (parseFirmwareVersion (firmwareReply (16, fields, 45), shortReply));
    EXPECT_EQ (shortReply.text[0], 0);

    // Model 17: two info bytes, the text from byte 10 in a reply of 43 bytes.
    FirmwareVersion nelvar;
    nelvar.info1 = 77;
    ASSERT_TRUE (parseFirmwareVersion (firmwareReply (17, { 10, 5, 8, 9, 'N', 'v' }, 43), nelvar));
    EXPECT_EQ (nelvar.major, 10u);
    EXPECT_EQ (nelvar.info4, 8u);
    EXPECT_EQ (nelvar.info5, 9u);
    EXPECT_EQ (nelvar.info1, 77u);
    EXPECT_EQ (nelvar.text[0], 'N');

    // Older models: six one-septet fields; info3 is not set.
    FirmwareVersion old;
    old.info3 = 99;
    ASSERT_TRUE (parseFirmwareVersion (messageOf (rawFrame (7, 0x08, { 31, 5, 1, 2, 4, 5 })), old));
    EXPECT_EQ (old.major, 31u);
    EXPECT_EQ (old.info2, 2u);
    EXPECT_EQ (old.info4, 4u);
    EXPECT_EQ (old.info3, 99u);
    EXPECT_FLOAT_EQ (old.version, 31.05f);

    // Another function: false, but the model byte is kept.
    FirmwareVersion other;
    EXPECT_FALSE (parseFirmwareVersion (messageOf (rawFrame (18, 0x64, { 0x08, 0x01 })), other));
    EXPECT_EQ (other.model, 18);
    EXPECT_FALSE (parseFirmwareVersion (messageOf (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10 }), other));
}

TEST (IdentificationMessages, DeviceInfoCarriesThePresetCountOnlyWhenLongEnough)
{
    uint8_t answered = 0, status = 0;
    DeviceInfo info;

    // Five 14-bit fields: 16 bytes hold four of them, 18 bytes all five.
    const Bytes fields { 0x7F, 0x03, 0x00, 0x10, 0x00, 0x20, 0x05, 0x00, 0x00, 0x08 };
    Bytes sixteen = rawFrame (16, 0x47, Bytes (fields.begin(), fields.begin() + 8));
    ASSERT_EQ (sixteen.size(), 16u);
    ASSERT_TRUE (parseDeviceInfo (messageOf (sixteen), info, answered, status));
    EXPECT_EQ (info.value1, 0xFF); // 0x1FF, low 8 bits kept
    EXPECT_EQ (info.value2, 2048);
    EXPECT_EQ (info.value3, 4096);
    EXPECT_EQ (info.value4, 5);
    EXPECT_EQ (info.presetCount, 0);

    ASSERT_TRUE (parseDeviceInfo (messageOf (rawFrame (16, 0x47, fields)), info, answered, status));
    EXPECT_EQ (info.presetCount, 1024);

    // The unit refuses: the status is read, the record zeroed.
    EXPECT_FALSE (parseDeviceInfo (messageOf (rawFrame (16, 0x64, { 0x47, 0x02 })), info, answered, status));
    EXPECT_EQ (answered, 0x47);
    EXPECT_EQ (status, 0x02);
    EXPECT_EQ (info.presetCount, 0);
    EXPECT_EQ (info.value2, 0);

    // A status reply too short to hold its status leaves the two bytes alone.
    EXPECT_FALSE (parseDeviceInfo (messageOf (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x64, 0x47 }), info, answered, status));
    EXPECT_EQ (status, 0x02);

    EXPECT_FALSE (parseDeviceInfo (messageOf (rawFrame (16, 0x08, fields)), info, answered, status));
}

TEST (IdentificationMessages, PresetCountsFollowModelFirmwareAndDeviceInfo)
{
    const auto markII = infoWith (0, 0, 1024);
    const auto noCount = infoWith (0, 0, 0);
    struct Case { FirmwareVersion v; const DeviceInfo* info; uint32_t presets; };
    const Case cases[] = {
        { versionOf (3, 10, 0), nullptr, 384 },
        { versionOf (5, 1, 0), nullptr, 128 },
        { versionOf (10, 1, 0), nullptr, 128 },
        { versionOf (6, 15, 3), nullptr, 512 },
        { versionOf (6, 15, 4), nullptr, 768 },
        { versionOf (7, 16, 0), nullptr, 768 },
        { versionOf (7, 14, 99), nullptr, 512 },
        { versionOf (8, 1, 0), &markII, 512 },
        { versionOf (17, 1, 0), nullptr, 512 },
        { versionOf (18, 1, 0), nullptr, 512 },
        { versionOf (16, 28, 3), nullptr, 512 },
        { versionOf (16, 28, 3), &noCount, 512 },
        { versionOf (16, 28, 3), &markII, 1024 },
        { versionOf (20, 1, 0), &noCount, 0 },
        { versionOf (20, 1, 0), &markII, 1024 },
        { versionOf (20, 1, 0), nullptr, 0xFFFFFFFFu },
    };
    for (auto& c : cases)
        EXPECT_EQ (presetCountForModel (c.v, c.info), c.presets) << int (c.v.model) << " " << c.v.major << "." << c.v.minor;
}

TEST (IdentificationMessages, VersionTextsFollowTheFamilyWording)
{
    const auto markII = infoWith (0, 0, 1024);
    struct Case { FirmwareVersion v; const DeviceInfo* info; const char* model; const char* version; bool known; };
    const Case cases[] = {
        { versionOf (16, 0x5C, 3), nullptr, "Tarqon III", "28.03 - beta", true },
        { versionOf (16, 28, 3), &markII, "Tarqon III mk II", "28.03", true },
        { versionOf (17, 5, 10), &markII, "Nelvar", "5.10", true },
        { versionOf (21, 0x41, 0), nullptr, "Brevan", "1.00 - beta", true },
        { versionOf (7, 31, 5), nullptr, "Tarqon II Wide Plus", "Meridon 1.05", true },
        { versionOf (3, 32, 1), nullptr, "Tarqon II Rev A/B", "Meridon 2.01", true },
        { versionOf (7, 25, 0), nullptr, "Tarqon II Wide Plus", "Solvane 5.00", true },
        { versionOf (6, 30, 12), nullptr, "Tarqon II Wide", "Solvane 10.12", true },
        { versionOf (7, 20, 0), nullptr, "Tarqon II Wide Plus", "20.00", true },
        { versionOf (8, 32, 1), nullptr, "Stratino", "32.01", true },
        { versionOf (10, 2, 5), nullptr, "Strato Rev B", "2.05", true },
        { versionOf (42, 3, 7), nullptr, "Device Id 42", "3.07", false },
    };
    for (auto& c : cases)
    {
        juce::String model, version;
        EXPECT_EQ (formatDeviceVersion (c.v, model, version, c.info), c.known);
        EXPECT_EQ (model, juce::String (c.model));
        EXPECT_EQ (version, juce::String (c.version)) << c.model;
    }
}

TEST (IdentificationMessages, ModelNameTableIsInOrderAndEnded)
{
    const auto* names = getDeviceModelNames();
    EXPECT_EQ (names[0].id, 0);
    EXPECT_EQ (names[6].id, 10);
    EXPECT_EQ (names[15].id, -1);
    EXPECT_STREQ (findDeviceModelName (16), "Tarqon III");
    EXPECT_STREQ (findDeviceModelName (20), "Pavrix");
    EXPECT_EQ (findDeviceModelName (19), nullptr);
    EXPECT_EQ (findDeviceModelName (-1), nullptr);
}

TEST (IdentificationMessages, CompatibilityRules)
{
    struct Case { uint8_t a, b; bool ok, convert; };
    for (auto c : { Case { 16, 3, true, true }, Case { 16, 5, false, false }, Case { 5, 5, true, false },
                    Case { 21, 8, true, true }, Case { 19, 16, false, false }, Case { 16, 16, true, false } })
    {
        bool convert = ! c.convert;
        EXPECT_EQ (isModelCompatible (c.a, c.b, convert), c.ok) << int (c.a) << "/" << int (c.b);
        EXPECT_EQ (convert, c.convert) << int (c.a) << "/" << int (c.b);
    }

    for (auto c : { Case { 5, 10, true, true }, Case { 10, 5, true, true }, Case { 6, 3, true, true }, Case { 6, 7, true, true },
                    Case { 7, 6, true, true }, Case { 3, 6, false, false }, Case { 3, 3, true, false },
                    Case { 16, 17, true, true }, Case { 17, 18, true, true }, Case { 18, 16, true, true },
                    Case { 16, 3, false, false }, Case { 16, 20, false, false }, Case { 20, 20, true, false } })
    {
        bool convert = ! c.convert;
        EXPECT_EQ (isModelFamilyMatch (c.a, c.b, convert), c.ok) << int (c.a) << "/" << int (c.b);
        EXPECT_EQ (convert, c.convert) << int (c.a) << "/" << int (c.b);
    }
}

TEST (IdentificationMessages, CabinetCapacityRules)
{
    const auto info = infoWith (1000, 300, 0);
    struct Case { FirmwareVersion v; const DeviceInfo* info; uint16_t count, offset; };
    const Case cases[] = {
        { versionOf (3, 19, 0), &info, 100, 100 },
        { versionOf (3, 20, 0), &info, 300, 300 },
        { versionOf (3, 20, 0), nullptr, 0, 0 },
        { versionOf (6, 19, 99), nullptr, 512, 512 },
        { versionOf (7, 20, 0), &info, 300, 300 },
        { versionOf (7, 20, 0), nullptr, 0, 0 },
        { versionOf (8, 1, 0), &info, 300, 300 },
        { versionOf (8, 1, 0), nullptr, 512, 512 },
        { versionOf (16, 28, 0), &info, 300, 1300 },
        { versionOf (16, 28, 0), nullptr, 0, 4096 },
        { versionOf (18, 1, 0), &info, 300, 1300 },
        { versionOf (19, 1, 0), &info, 0, 1300 },
        { versionOf (20, 1, 0), nullptr, 0, 4096 },
        { versionOf (255, 1, 0), &info, 0, 1300 },
        { versionOf (5, 1, 0), &info, 0, 0 },
        { versionOf (10, 30, 0), nullptr, 0, 0 },
    };
    for (auto& c : cases)
    {
        EXPECT_EQ (cabSlotCountForModel (c.v, c.info), c.count) << int (c.v.model) << " " << c.v.major;
        EXPECT_EQ (cabSlotOffsetForModel (c.v, c.info), c.offset) << int (c.v.model) << " " << c.v.major;
    }
}

TEST (IdentificationMessages, AFirmwareReplyWithoutItsVersionNumbersIsRefused)
{
    FirmwareVersion v;
    EXPECT_FALSE (parseFirmwareVersion (messageOf (rawFrame (16, 0x08)), v));
    EXPECT_EQ (v.model, 16);
    EXPECT_FALSE (parseFirmwareVersion (messageOf (rawFrame (16, 0x08, { 0x03 })), v));

    FirmwareVersion withNumbers;
    ASSERT_TRUE (parseFirmwareVersion (messageOf (rawFrame (16, 0x08, { 0x03, 0x02 })), withNumbers));
    EXPECT_EQ (withNumbers.major, 3u);
    EXPECT_EQ (withNumbers.minor, 2u);
}
} // namespace identificationmessagestest
