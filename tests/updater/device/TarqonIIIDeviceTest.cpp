// The updater's device object of the Tarqon III: capabilities from the
// identity records, classification of ".syx" files, the receive requests of
// a backup and the closing texts.

#include <gtest/gtest.h>

#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"
#include "platform/ProgramClock.h"
#include "updater/device/TarqonIIIDevice.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarqoniiidevicetest
{
namespace
{
FirmwareVersion versionOf (uint32_t major, uint8_t model = 16)
{
    FirmwareVersion v;
    v.major = major;
    v.minor = 0;
    v.model = model;
    return v;
}

DeviceInfo infoOf (uint16_t memoryWord)
{
    DeviceInfo i;
    i.presetCount = memoryWord;
    return i;
}

// A device object that has seen a Tarqon III of the firmware and memory size.
std::unique_ptr<TarqonIIIDevice> unit (uint32_t major, uint16_t memoryWord, uint8_t versionModel = 16,
                                       uint8_t modelByte = 16)
{
    auto d = std::make_unique<TarqonIIIDevice>();
    d->setDeviceInfo (modelByte, versionOf (major, versionModel), infoOf (memoryWord));
    return d;
}

std::unique_ptr<TarqonIIIDevice> markI (uint32_t major = 33) { return unit (major, 512); }
std::unique_ptr<TarqonIIIDevice> markII (uint32_t major = 33) { return unit (major, 1024); }

//==============================================================================
// Files made up of messages of given model and function bytes.
class SyxFile
{
public:
    explicit SyxFile (uint8_t fileModel = 16) : model (fileModel) {}

    SyxFile& add (uint8_t function, int count = 1, int payloadSize = 12)
    {
        for (int n = 0; n < count; ++n)
        {
            std::vector<uint8_t> payload (static_cast<size_t> (payloadSize));
            for (size_t i = 0; i < payload.size(); ++i)
                payload[i] = static_cast<uint8_t> ((i * 37 + static_cast<size_t> (n)) & 0x7F);
            juce::MidiMessage m;
            buildSysExMessage (m, function, payload.data(), static_cast<uint32_t> (payload.size()), model);
            bytes.append (m.getRawData(), static_cast<size_t> (m.getRawDataSize()));
        }
        return *this;
    }

    SyxFile& raw (std::initializer_list<uint8_t> data)
    {
        for (auto b : data)
            bytes.append (&b, 1);
        return *this;
    }

    juce::MemoryBlock bytes;
    uint8_t model;
};

juce::String classify (TarqonIIIDevice& device, const juce::MemoryBlock& data, SyxFileType& type)
{
    juce::String message ("stale");
    type = device.classifyFile (data, message);
    return message;
}
}

//==============================================================================
TEST (TarqonIIIDeviceTest, ConstructionSetsTheFlagsTheModelAndTheBankNames)
{
    TarqonIIIDevice d;
    EXPECT_TRUE (d.usesInputPort());
    EXPECT_TRUE (d.usesOutputPort());
    EXPECT_TRUE (d.reportsIdentity());
    EXPECT_TRUE (d.queriesDeviceInfo());
    EXPECT_TRUE (d.checksFirmwareCatalogue());
    EXPECT_FALSE (d.usesSerialPort());
    EXPECT_EQ (d.serialBaudRate(), 9600);
    EXPECT_EQ (d.postTransferDelay(), 0);
    EXPECT_EQ (d.getNumberingOffset(), 0);

    std::vector<ModelDescriptor> menu;
    d.copyModelDescriptors (menu);
    ASSERT_EQ (menu.size(), 1u);
    EXPECT_EQ (menu[0].id, 16);
    EXPECT_EQ (menu[0].name, "Tarqon III");
    EXPECT_EQ (menu[0].inputPortName, "Tarqon III");
    EXPECT_EQ (menu[0].outputPortName, "Tarqon III");
    EXPECT_FALSE (menu[0].showsBufferDelay);
    EXPECT_FALSE (menu[0].legacy);

    // A second descriptor of the same model is not listed again.
    ModelDescriptor again;
    again.id = 16;
    again.name = "other";
    d.addModelDescriptor (again);
    EXPECT_EQ (d.getModelDescriptors().size(), 1u);
    EXPECT_TRUE (d.supportsModel (16));
    EXPECT_FALSE (d.supportsModel (6));
    EXPECT_EQ (ModelDescriptor().id, 254);

    // The registered functions count from 0; others are not counted at all.
    for (uint8_t f : { 0x77, 0x7A, 0x5A, 0x7D, 0x51, 0x6D, 0x04, 0x46, 0x5D, 0x54 })
        EXPECT_EQ (d.functionCount (f), 0) << int (f);
    EXPECT_EQ (d.functionCount (0x78), -1);

    EXPECT_EQ (d.getPresetBankNamesMarkI().joinIntoString ("|"),
               "Bank A (Presets 000 - 127)|Bank B (Presets 128 - 255)|Bank C (Presets 256 - 383)|Bank D (Presets 384 - 511)");
    ASSERT_EQ (d.getPresetBankNamesMarkII().size(), 8);
    EXPECT_EQ (d.getPresetBankNamesMarkII()[7], "Bank H (Presets 896 - 1023)");
    EXPECT_EQ (d.getNamBankNames().joinIntoString ("|"), "NAM Bank");
    EXPECT_TRUE (d.getCabBankShortNames().isEmpty());
    EXPECT_TRUE (d.getCabBankRangeNames().isEmpty());
    EXPECT_EQ (d.getBackupPanel(), nullptr);
    EXPECT_EQ (d.getMultiFirmwarePanel(), nullptr);
}

TEST (TarqonIIIDeviceTest, CapabilitiesFollowTheVersionRecordAndTheMemoryWord)
{
    struct Case
    {
        const char* name;
        uint32_t major;
        uint16_t memoryWord;
        uint8_t versionModel;
        uint8_t modelByte;
        bool nam, markII, pnBank, pnSingle, orvane, twoUserBanks;
        int namCapacity;
        const char* cabShort;
        const char* cabRange;
    };
    const char* const two = "User 1|User 2";
    const char* const twoRanges = "User Bank 1 (1-1024)|User Bank 2 (1-1024)";
    const std::vector<Case> cases {
        { "beta 33, Mark I", 0x61, 512, 16, 16, true, false, false, true, true, false, 128, "User 1", "User Bank 1 (1-1024)" },
        { "beta 33, Mark II", 0x61, 1024, 16, 16, true, true, true, true, true, true, 256, two, twoRanges },
        { "firmware 16", 16, 1024, 16, 16, false, true, false, false, false, true, 0, two, twoRanges },
        { "firmware 17", 17, 1024, 16, 16, false, true, true, true, false, true, 0, two, twoRanges },
        { "firmware 17, Mark I", 17, 512, 16, 16, false, false, false, true, false, true, 0, two, twoRanges },
        { "firmware 21", 21, 512, 16, 16, false, false, false, true, false, true, 0, two, twoRanges },
        { "firmware 22", 22, 512, 16, 16, false, false, false, true, true, true, 0, two, twoRanges },
        { "firmware 32, Mark I", 32, 512, 16, 16, false, false, false, true, true, true, 0, two, twoRanges },
        { "record of model 18, byte 16", 33, 1024, 18, 16, false, false, false, false, false, true, 0, two, twoRanges },
        { "record of model 6, byte 6", 33, 512, 6, 6, false, false, false, false, false, true, 0, two, twoRanges },
        { "empty record, byte 16", 0, 0, 0, 16, false, false, false, false, false, true, 0, two, twoRanges },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto d = unit (c.major, c.memoryWord, c.versionModel, c.modelByte);
        const auto& caps = d->getCapabilities();
        EXPECT_EQ (caps.nam, c.nam);
        EXPECT_EQ (caps.markII, c.markII);
        EXPECT_EQ (caps.pnBank, c.pnBank);
        EXPECT_EQ (caps.pnSingle, c.pnSingle);
        EXPECT_EQ (caps.orvane, c.orvane);
        EXPECT_EQ (caps.twoUserBanks, c.twoUserBanks);
        EXPECT_EQ (caps.namCapacity, c.namCapacity);
        EXPECT_EQ (d->getCabBankShortNames().joinIntoString ("|"), juce::String (c.cabShort));
        EXPECT_EQ (d->getCabBankRangeNames().joinIntoString ("|"), juce::String (c.cabRange));
        EXPECT_EQ (d->getPnBankShortNames().joinIntoString ("|"), "User PN");
        EXPECT_EQ (d->getPnBankRangeNames().joinIntoString ("|"), "User Bank PN (1-64)");
        EXPECT_EQ (d->getConnectedModel(), c.modelByte);
    }

    // Every later setDeviceInfo follows the unit now connected.
    auto d = markI();
    d->setDeviceInfo (16, versionOf (33), infoOf (1024));
    EXPECT_TRUE (d->getCapabilities().markII);
    EXPECT_EQ (d->getCabBankShortNames().size(), 2);
}

TEST (TarqonIIIDeviceTest, BulkModeAndNumberingOffsetMessagesAreEnvelopesForModel16)
{
    TarqonIIIDevice d;
    struct Case
    {
        const char* name;
        std::function<void (juce::MidiMessage&)> build;
        uint32_t command, firstArg, secondArg;
        std::optional<float> value;
    };
    const std::vector<Case> cases {
        { "bulk mode on", [&] (juce::MidiMessage& m) { d.buildParam114Message (true, m); }, 9, 1, 114, 1.0f },
        { "bulk mode off", [&] (juce::MidiMessage& m) { d.buildParam114Message (false, m); }, 9, 1, 114, 0.0f },
        { "numbering offset", [&] (juce::MidiMessage& m) { d.buildNumberingOffsetRequest (m); }, 27, 1, 72, std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::MidiMessage m;
        c.build (m);
        ASSERT_GE (m.getRawDataSize(), Envelope::emptyMessageSize);
        const auto* b = m.getRawData();
        EXPECT_EQ (b[0], 0xF0);
        EXPECT_EQ (b[4], 16);
        EXPECT_EQ (b[5], 0x01);
        EXPECT_EQ (b[m.getRawDataSize() - 1], 0xF7);
        EXPECT_EQ (b[m.getRawDataSize() - 2], sysexChecksum (b, static_cast<size_t> (m.getRawDataSize() - 2)));
        EXPECT_EQ (decodeSeptets (&m, 6, 2), c.command);
        EXPECT_EQ (decodeSeptets (&m, 8, 2), c.firstArg);
        EXPECT_EQ (decodeSeptets (&m, 10, 2), c.secondArg);
        EXPECT_EQ (decodeSeptets (&m, 19, 2), 0u); // no payload
        if (c.value.has_value())
        {
            const auto bits = decodeSeptets (&m, 12, 5);
            float v = -1.0f;
            std::memcpy (&v, &bits, sizeof (v));
            EXPECT_EQ (v, *c.value);
        }
    }

    // The generic device object has nothing to send.
    struct Bare : qbDevice
    {
        SyxFileType classifyFile (const juce::MemoryBlock&, juce::String&) override { return syxUnrecognised; }
        bool prepareSend (const juce::String&, const juce::MemoryBlock&, SendPlan&) override { return false; }
        TarqonIIIBackupDialog* getBackupPanel() override { return nullptr; }
        void buildReceiveList() override {}
        SysExRequest* buildReceiveRequests (juce::String&, juce::String&, juce::String&, double&, bool&) override { return nullptr; }
    } bare;
    juce::MidiMessage m;
    bare.buildParam114Message (true, m);
    EXPECT_EQ (m.getRawDataSize(), 2);
    bare.buildNumberingOffsetRequest (m);
    ASSERT_EQ (m.getRawDataSize(), 2);
    EXPECT_EQ (m.getRawData()[0], 0xF0);
    EXPECT_EQ (m.getRawData()[1], 0xF7);
}

//==============================================================================
TEST (TarqonIIIDeviceTest, ClassificationEdgeCases)
{
    const char* const quorvelBot = "The selected file is not supported by Quorvel-Bot. Please use Tarqon-Edit to transfer this file.";
    const char* const bothKinds = "The seleted Cab Bank file contains both standard and Plenara IRs. This file can not be imported.";
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<TarqonIIIDevice>()> device;
        juce::MemoryBlock file;
        SyxFileType type;
        const char* message;
    };
    auto mk2 = [] { return markII(); };
    auto mk1 = [] { return markI(); };
    auto mk1fw17 = [] { return markI (17); };
    const std::vector<Case> cases {
        { "0x46 among presets", mk2, SyxFile().add (0x77, 3).add (0x46).add (0x78, 2).bytes, syxRefused, quorvelBot },
        { "0x46 among IRs and firmware", mk2, SyxFile().add (0x7A, 2).add (0x7D).add (0x46).bytes, syxRefused, quorvelBot },
        { "3 standard and 2 Plenara IRs", mk2, SyxFile().add (0x7A, 3).add (0x5A, 2).bytes, syxRefused, bothKinds },
        { "3 standard and 2 Plenara IRs of another model", mk2, SyxFile (6).add (0x7A, 3).add (0x5A, 2).bytes, syxRefused, bothKinds },
        { "1024 standard IRs", mk2, SyxFile().add (0x7A, 1024, 4).bytes, syxCabBank, "" },
        { "1025 standard IRs", mk2, SyxFile().add (0x7A, 1025, 4).bytes, syxRefused,
          "The Tarqon III Mark II does not support Cab bank files with more than 1024 IRs." },
        { "one Plenara IR on a Mark I with firmware 17", mk1fw17, SyxFile().add (0x5A).add (0x5B, 3).add (0x5C).bytes, syxSingleCab, "" },
        { "two Plenara IRs on a Mark I with firmware 17", mk1fw17, SyxFile().add (0x5A, 2).bytes, syxRefused,
          "The Tarqon III Mark I does not support Plenara(tm) Bank files." },
        { "one Plenara IR on firmware 16", [] { return markII (16); }, SyxFile().add (0x5A).bytes, syxRefused,
          "The Tarqon III Mark II does not support Plenara(tm) IR files. Please install firmware 17.00 or greater." },
        { "64 Plenara IRs on a Mark II", mk2, SyxFile().add (0x5A, 64).bytes, syxCabBank, "" },
        { "65 Plenara IRs on a Mark II", mk2, SyxFile().add (0x5A, 65).bytes, syxRefused,
          "The Tarqon III Mark II does not support Plenara(tm) IR bank files with more than 64 IRs." },
        { "a single IR of another model", mk1, SyxFile (6).add (0x7A).add (0x7B, 8).add (0x7C).bytes, syxSingleCab, "" },
        { "128 presets", mk1, SyxFile().add (0x77, 128).bytes, syxPresetBank, "" },
        { "129 presets", mk1, SyxFile().add (0x77, 129).bytes, syxAllPresetBanks, "" },
        { "256 NAM models on a Mark II", mk2, SyxFile().add (0x54, 256).bytes, syxNamBank, "" },
        { "257 NAM models on a Mark II", mk2, SyxFile().add (0x54, 257).bytes, syxRefused,
          "The Tarqon III Mark II does not support NAM bank files with more than 256 models." },
        { "128 NAM models on a Mark I", mk1, SyxFile().add (0x54, 128).bytes, syxNamBank, "" },
        { "129 NAM models on a Mark I", mk1, SyxFile().add (0x54, 129).bytes, syxRefused,
          "The Tarqon III Mark I does not support NAM bank files with more than 128 models." },
        { "NAM models on firmware 32", [] { return markII (32); }, SyxFile().add (0x54).bytes, syxRefused,
          "The connected Tarqon III Mark II version does not support NAM files. Please install firmware 33.00 or greater." },
        { "a cab pack on firmware 21", [] { return markI (21); }, SyxFile().add (0x5D).bytes, syxRefused,
          "The connected Tarqon III Mark I version does not support Orvane(tm) files. Please install firmware 22.00 or greater." },
        { "unregistered functions", mk1, SyxFile().add (0x10, 4).add (0x78).bytes, syxUnrecognised, "" },
        { "unregistered functions of another model", mk1, SyxFile (6).add (0x10, 4).bytes, syxOtherModel,
          "The selected file is for the Tarqon II Wide and is not valid for the Tarqon III Mark I." },
        { "presets of another model", mk1, SyxFile (6).add (0x77, 2).bytes, syxOtherModel,
          "The selected file is for the Tarqon II Wide and is not valid for the Tarqon III Mark I." },
        { "presets of an unknown model", mk2, SyxFile (40).add (0x77).bytes, syxOtherModel,
          "The selected file is for the  and is not valid for the Tarqon III Mark II." },
        { "5 bytes", mk1, SyxFile().raw ({ 0xF0, 0x00, 0x7E, 0x21, 0x10 }).bytes, syxUnrecognised, "" },
        { "no bytes", mk1, juce::MemoryBlock(), syxUnrecognised, "" },
        { "no start marker", mk1, SyxFile().raw ({ 0x00 }).add (0x77).bytes, syxUnrecognised, "" },
        { "presets and a trailing marker", mk1, SyxFile().add (0x77, 2).raw ({ 0xF0, 0x00, 0x7E, 0x21 }).bytes, syxPresetBank, "" },
        { "a marker not behind F7 does not start a message", mk1,
          SyxFile().raw ({ 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x77, 0x01, 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x77, 0x02, 0xF7 }).bytes,
          syxSinglePreset, "" },
        { "a short message between two presets", mk1,
          SyxFile().add (0x77).raw ({ 0xF0, 0x00, 0x7E, 0x21, 0xF7 }).add (0x77).bytes, syxPresetBank, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto d = c.device();
        SyxFileType type = syxRefused;
        const auto message = classify (*d, c.file, type);
        EXPECT_EQ (type, c.type);
        EXPECT_EQ (message, juce::String (c.message));
        EXPECT_EQ (d->getFileType(), c.type);
    }
}

TEST (TarqonIIIDeviceTest, EveryProducedTypeFromItsFunction)
{
    struct Case
    {
        SyxFile file;
        SyxFileType type;
    };
    const std::vector<Case> cases {
        { SyxFile().add (0x77).add (0x78, 2).add (0x79), syxSinglePreset },
        { SyxFile().add (0x77, 2), syxPresetBank },
        { SyxFile().add (0x77, 512), syxAllPresetBanks },
        { SyxFile().add (0x7A).add (0x7B, 8).add (0x7C), syxSingleCab },
        { SyxFile().add (0x7A, 2), syxCabBank },
        { SyxFile().add (0x51).add (0x52, 3).add (0x53), syxSystemBackup },
        { SyxFile().add (0x7D).add (0x7E, 40).add (0x7F), syxFirmware },
        { SyxFile().add (0x6D).add (0x6E, 2), syxAppliedAfterReboot },
        { SyxFile().add (0x04).add (0x05, 2), syxFootControllerUpdate },
        { SyxFile().add (0x5D).add (0x5E, 2), syxCabPack },
        { SyxFile().add (0x54).add (0x55, 64).add (0x56), syxSingleNamModel },
        { SyxFile().add (0x54, 2), syxNamBank },
        // The order of the checks: a cab pack before a system file, that
        // before firmware, firmware before presets.
        { SyxFile().add (0x51).add (0x5D), syxCabPack },
        { SyxFile().add (0x7D).add (0x51), syxSystemBackup },
        { SyxFile().add (0x77).add (0x7D), syxFirmware },
        { SyxFile().add (0x54).add (0x77), syxSinglePreset },
    };
    for (const auto& c : cases)
    {
        auto d = markII();
        SyxFileType type = syxUnrecognised;
        const auto message = classify (*d, c.file.bytes, type);
        EXPECT_EQ (type, c.type) << int (c.type);
        EXPECT_TRUE (message.isEmpty()) << message;
        EXPECT_EQ (d->getFileType(), c.type);
    }

    // The counts of the last classification stay readable; the next one
    // starts from zero.
    auto d = markII();
    juce::String message;
    d->classifyFile (SyxFile().add (0x77, 3).bytes, message);
    EXPECT_EQ (d->functionCount (0x77), 3);
    d->classifyFile (SyxFile().add (0x7A, 2).bytes, message);
    EXPECT_EQ (d->functionCount (0x77), 0);
    EXPECT_EQ (d->functionCount (0x7A), 2);
    d->resetFunctionCounts();
    EXPECT_EQ (d->functionCount (0x7A), 0);
}

//==============================================================================
namespace
{
struct BuiltRequest
{
    std::unique_ptr<SysExRequest> request;
    juce::String prefix, fileName, description;
    double progress = 0;
    bool itemDone = false;
};

std::vector<BuiltRequest> drain (TarqonIIIDevice& d)
{
    std::vector<BuiltRequest> out;
    for (;;)
    {
        BuiltRequest r;
        r.prefix = r.fileName = r.description = "stale";
        r.request.reset (d.buildReceiveRequests (r.prefix, r.fileName, r.description, r.progress, r.itemDone));
        if (r.request == nullptr)
        {
            EXPECT_TRUE (r.prefix.isEmpty() && r.fileName.isEmpty() && r.description.isEmpty());
            EXPECT_EQ (r.progress, -1.0);
            EXPECT_FALSE (r.itemDone);
            break;
        }
        out.push_back (std::move (r));
    }
    return out;
}

std::vector<uint8_t> payloadOf (const SysExRequest& r)
{
    const auto* b = r.message.getRawData();
    const int n = r.message.getRawDataSize();
    return n > 8 ? std::vector<uint8_t> (b + 6, b + n - 2) : std::vector<uint8_t> {};
}

// Sets the local time zone for the scope.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone (const char* zone)
    {
        if (const char* old = std::getenv ("TZ"))
            previous = old;
        ::setenv ("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (previous.has_value())
            ::setenv ("TZ", previous->c_str(), 1);
        else
            ::unsetenv ("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> previous;
};

class TarqonIIIReceiveRequestsTest : public ::testing::Test
{
protected:
    ManualProgramClock clock;
    ScopedProgramClock scopedClock { clock };
    ScopedTimeZone zone { "UTC0" };
    ScopedCurrentModelByte modelByte { 16 };

    void SetUp() override
    {
        // 2026-03-07 09:05:04 UTC.
        clock.setWallClock (1772874304000);
    }
};
}

TEST_F (TarqonIIIReceiveRequestsTest, TheBaseNameIsTheLocalTimeOfTheProgramClock)
{
    EXPECT_EQ (makeBackupBaseName(), "260307-090504");
    clock.advanceWallClock ((int64_t) 1000 * (3600 * 15 + 60 * 54 + 56));
    EXPECT_EQ (makeBackupBaseName(), "260308-010000");
}

TEST_F (TarqonIIIReceiveRequestsTest, TwoPresetBanksWithNumberingOffsetOne)
{
    auto d = markI();
    d->setNumberingOffset (1);
    BackupSelection s;
    s.banks[0] = s.banks[2] = true;
    d->setBackupSelection (s);
    d->buildReceiveList();
    const auto base = d->getBackupBaseName();
    EXPECT_EQ (base, "260307-090504");

    const auto all = drain (*d);
    ASSERT_EQ (all.size(), 256u);

    const auto& firstA = all[0];
    EXPECT_EQ (firstA.description, "Bank A, patch 1 (1 of 128)");
    EXPECT_EQ (firstA.fileName, "III-" + base + "-bank-A.syx");
    EXPECT_TRUE (firstA.prefix.isEmpty());
    EXPECT_DOUBLE_EQ (firstA.progress, 1.0 / 128);
    EXPECT_FALSE (firstA.itemDone);
    EXPECT_EQ (payloadOf (*firstA.request), (std::vector<uint8_t> { 0, 0, 0 }));
    EXPECT_EQ (firstA.request->getTimeout(), 3000u);
    EXPECT_EQ (firstA.request->getExpectedReplyCount(), presetDumpReplyCount (16));

    const auto& lastA = all[127];
    EXPECT_EQ (lastA.description, "Bank A, patch 128 (128 of 128)");
    EXPECT_DOUBLE_EQ (lastA.progress, 1.0);
    EXPECT_TRUE (lastA.itemDone);
    EXPECT_EQ (payloadOf (*lastA.request), (std::vector<uint8_t> { 0, 127, 0 }));

    const auto& firstC = all[128];
    EXPECT_EQ (firstC.description, "Bank C, patch 257 (1 of 128)");
    EXPECT_EQ (firstC.fileName, "III-" + base + "-bank-C.syx");
    EXPECT_EQ (payloadOf (*firstC.request), (std::vector<uint8_t> { 2, 0, 0 }));
    EXPECT_TRUE (all[255].itemDone);
    EXPECT_EQ (all[255].description, "Bank C, patch 384 (128 of 128)");

    // Every file of the backup shares the time stamp, though the clock moves.
    clock.advanceWallClock (5000);
    s = {};
    s.banks[1] = true;
    d->setBackupSelection (s);
    d->setDeviceInfo (16, versionOf (33), infoOf (1024));
    d->buildReceiveList();
    clock.advanceWallClock (5000);
    const auto mk2 = drain (*d);
    ASSERT_EQ (mk2.size(), 128u);
    EXPECT_EQ (mk2.back().fileName, "IIIMk2-260307-090509-bank-B.syx");
}

TEST_F (TarqonIIIReceiveRequestsTest, TheQueueRunsFromTheSystemItemToTheNamBank)
{
    auto d = markI(); // one user cab bank, 128 NAM slots
    BackupSelection s;
    s.system = s.editBuffer = s.banks[7] = s.cabBank1 = s.cabBank2 = s.cabBankPN = s.namBank = true;
    s.singlePreset = s.singleNam = s.singleCab = true;
    s.presetNumber = 5;
    s.namSlot = 3;
    s.cabLocation = 2049;
    d->setBackupSelection (s);
    d->buildReceiveList();
    // Bank 2 is left out on a unit with one user cab bank.
    const std::vector<ReceiveItemKind> expected { receiveSystem, receiveEditBuffer, receivePresetBankH, receiveUserCabBank1,
                                                  receiveUserCabBankPN, receiveSinglePreset, receiveSingleUserCab,
                                                  receiveSingleNamModel, receiveNamBank };
    EXPECT_EQ (std::vector<ReceiveItemKind> (d->getReceiveQueue().begin(), d->getReceiveQueue().end()), expected);

    const auto all = drain (*d);
    ASSERT_EQ (all.size(), 1u + 1 + 128 + 1024 + 64 + 1 + 1 + 1 + 128);
    const auto base = d->getBackupBaseName();

    EXPECT_EQ (all.front().description, "System + Global Blocks + PK");
    EXPECT_EQ (all.front().fileName, "III-" + base + "-system+gb+pk.syx");
    EXPECT_EQ (all.front().request->message.getRawData()[5], 0x43);
    EXPECT_EQ (all.front().request->message.getRawDataSize(), 8);
    EXPECT_TRUE (all.front().itemDone);

    const auto& cab = all[130];
    EXPECT_EQ (cab.description, "User Cab Bank 1: slot 1 of 1024");
    EXPECT_EQ (cab.fileName, "III-" + base + "-user-cab-bank-1.syx");
    EXPECT_EQ (cab.request->message.getRawData()[5], 0x19);
    EXPECT_EQ (decodeSeptets (&cab.request->message, 6, 2), 2048u);
    EXPECT_EQ (decodeSeptets (&all[130 + 1023].request->message, 6, 2), 3071u);
    EXPECT_TRUE (all[130 + 1023].itemDone);

    const auto& pn = all[1154 + 63];
    EXPECT_EQ (pn.description, "User Cab Bank PN: slot 64 of 64");
    EXPECT_EQ (pn.fileName, "III-" + base + "-user-cab-bank-pn.syx");
    EXPECT_EQ (payloadOf (*pn.request), (std::vector<uint8_t> { 6, 63, 0 }));
    EXPECT_DOUBLE_EQ (pn.progress, 1.0);

    const auto& nam = all.back();
    EXPECT_EQ (nam.description, "NAM Bank: slot 128 of 128");
    EXPECT_EQ (nam.fileName, "III-" + base + "-nam-bank.syx");
    EXPECT_EQ (payloadOf (*nam.request), (std::vector<uint8_t> { 0, 127, 0 }));
    EXPECT_TRUE (nam.itemDone);
    EXPECT_FALSE (all[all.size() - 2].itemDone);
}

TEST_F (TarqonIIIReceiveRequestsTest, SingleItemsAndTheirPrefixes)
{
    struct Case
    {
        const char* name;
        bool markII;
        std::function<void (BackupSelection&)> choose;
        uint8_t function;
        std::vector<uint8_t> payload;
        const char* description;
        const char* prefix;
    };
    const std::vector<Case> cases {
        { "single preset 300", false, [] (auto& s) { s.singlePreset = true; s.presetNumber = 300; }, 0x03, { 2, 43, 1 }, "Preset", "III-" },
        { "edit buffer", true, [] (auto& s) { s.editBuffer = true; }, 0x03, { 127, 0, 0 }, "Preset", "IIIMk2-" },
        { "USER 3 (PN) slot 5", true, [] (auto& s) { s.singleCab = true; s.cabLocation = 6149; }, 0x1A, { 6, 4, 0 },
          "Plenara(tm) User Cab", "IIIMk2-" },
        { "USER 2 slot 1", true, [] (auto& s) { s.singleCab = true; s.cabLocation = 3073; }, 0x19, { 0, 24 }, "User Cab", "IIIMk2-" },
        { "NAM slot 3", false, [] (auto& s) { s.singleNam = true; s.namSlot = 3; }, 0x1C, { 0, 2, 0 }, "NAM Model", "III-nam-" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto d = c.markII ? markII() : markI();
        d->setNumberingOffset (1);
        BackupSelection s;
        c.choose (s);
        d->setBackupSelection (s);
        d->buildReceiveList();
        const auto all = drain (*d);
        ASSERT_EQ (all.size(), 1u);
        EXPECT_EQ (all[0].request->message.getRawData()[5], c.function);
        EXPECT_EQ (payloadOf (*all[0].request), c.payload);
        EXPECT_EQ (all[0].description, juce::String (c.description));
        EXPECT_TRUE (all[0].fileName.isEmpty());
        EXPECT_EQ (all[0].prefix, juce::String (c.prefix));
        EXPECT_EQ (all[0].progress, -1.0);
        EXPECT_TRUE (all[0].itemDone);
    }
}

TEST_F (TarqonIIIReceiveRequestsTest, ASingleCabOfTheOnlyUserBankIsRequestedOnAOneBankUnit)
{
    // On a Mark I with firmware 33 the backup panel codes the slots of its
    // only user bank as 2049 to 3072; they are read like those of the first
    // bank of a two-bank unit.
    struct Case
    {
        int32_t location;
        bool queued;
        uint8_t function;
        std::vector<uint8_t> payload;
    };
    const std::vector<Case> cases {
        { 2049, true, 0x19, { 0, 16 } },     // getCab 2048
        { 3072, true, 0x19, { 127, 23 } },   // getCab 3071
        { 6145, true, 0x1A, { 6, 0, 0 } },
        { 7167, true, 0x1A, { 6, 126, 7 } },
        { 1024, true, 0x19, { 127, 7 } },
        { 3073, false, 0, {} },
        { 5000, false, 0, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.location);
        auto d = markI();
        ASSERT_FALSE (d->getCapabilities().twoUserBanks);
        BackupSelection s;
        s.singleCab = true;
        s.cabLocation = c.location;
        d->setBackupSelection (s);
        d->buildReceiveList();
        const auto all = drain (*d);
        ASSERT_EQ (all.size(), c.queued ? 1u : 0u);
        if (c.queued)
        {
            EXPECT_EQ (all[0].request->message.getRawData()[5], c.function);
            EXPECT_EQ (payloadOf (*all[0].request), c.payload);
        }
    }
}

TEST_F (TarqonIIIReceiveRequestsTest, RequestsAreBuiltForTheModelTheUpdaterTalksTo)
{
    auto d = markII();
    BackupSelection s;
    s.system = true;
    s.singlePreset = true;
    s.presetNumber = 3;
    d->setBackupSelection (s);
    d->buildReceiveList();
    {
        ScopedCurrentModelByte other (18);
        const auto all = drain (*d);
        ASSERT_EQ (all.size(), 2u);
        for (const auto& r : all)
            EXPECT_EQ (r.request->message.getRawData()[4], 18);
    }
    EXPECT_EQ (getCurrentModelByte(), 16);
}

//==============================================================================
TEST (TarqonIIIDeviceTest, ResultCodeTexts)
{
    const char* const texts[] = {
        "Success", "Bad checksum", "Wrong SysEx ID", "Wrong Model Number", "Bad Argument", "Message not recognized",
        "Invalid effect id", "Invalid parameter id", "Effect not in use", "No Modifiers left", "Wrong count",
        "Effect not routable", "Bad grid position", "DSP Overload", "Function failed", "Invalid patch number",
        "Illegal message", "Bad message length", "Image size incorrect", "Bad image checksum",
        "Not ready for firmware update", "Buffer overrun", "Invalid cab number", "Invalid modifier id",
        "Invalid bank number", "Firmware already current", "Command not supported", "Null data", "Flash write failed",
        "IR Capture busy", "This firmware is not compatible with your unit. It was not installed.",
    };
    TarqonIIIDevice d;
    for (int code = 0; code <= 30; ++code)
    {
        juce::String text;
        d.resultCodeText (text, code);
        EXPECT_EQ (text, juce::String (texts[code])) << code;
    }
    for (int code : { 31, -1, 127 })
    {
        juce::String text ("stale");
        d.resultCodeText (text, code);
        EXPECT_EQ (text, "Unkown error " + juce::String (code));
    }
}

TEST (TarqonIIIDeviceTest, ClosingTextsOfEachType)
{
    const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    const juce::String success = "{{The file was sent successfully}}\nbank.syx";
    const juce::String complete = "[[heading]]TRANSFER COMPLETE\n\n" + success;
    const juce::String cancelled = "[[heading]]TRANSFER CANCELLED";
    const juce::String reboot = complete + "\n\n[[action]]When Programming" + ellipsis
                                + " disappears from its screen, reboot your Tarqon III.";
    const juce::String installing = complete + "\n\nYour Tarqon III will continue the installation.\n\n"
                                    + "[[action]]When your Tarqon III shows UPDATE COMPLETE,\nfollow the on-screen instructions.";
    struct Case
    {
        SyxFileType type;
        std::optional<juce::String> completion;
        juce::String cancellation;
        juce::String post;
    };
    const std::vector<Case> cases {
        { syxSinglePreset, complete + "\n\n[[action]]Save the preset on your Tarqon III if you want to keep it.", cancelled, reboot },
        { syxPresetBank, complete, cancelled + "\n\n[[action]]Some presets on your Tarqon III have already been overwritten.", reboot },
        { syxAllPresetBanks, complete, cancelled + "\n\n[[action]]Some presets on your Tarqon III have already been overwritten.", reboot },
        { syxSingleCab, complete, cancelled, reboot },
        { syxCabBank, complete, cancelled + "\n\n[[action]]Some cabs on your Tarqon III have already been overwritten.", reboot },
        { syxSystemBackup, complete + "\n\n[[action]]Reboot your Tarqon III to apply the restored settings.",
          cancelled + "\n\n[[action]]Reboot your Tarqon III before restoring the system file again.", reboot },
        { syxFirmware, std::nullopt, cancelled + "\n\n[[action]]Reboot your Tarqon III before trying the update again.", installing },
        { syxAppliedAfterReboot, complete + "\n\n[[action]]Reboot your Tarqon III to apply the changes.",
          cancelled + "\n\n[[action]]Reboot your Tarqon III before trying the update again.", reboot },
        { syxFootControllerUpdate, complete + "\n\n[[action]]Reboot the connected foot controller.",
          cancelled + "\n\n[[action]]Reboot the connected foot controller before trying the update again.", reboot },
        { syxCabPack, std::nullopt, cancelled + "\n\n[[action]]Reboot your Tarqon III before trying the update again.", installing },
        { syxSingleNamModel, complete, cancelled, reboot },
        { syxNamBank, complete, cancelled + "\n\n[[action]]Some NAM models on your Tarqon III have already been overwritten.", reboot },
    };

    // fileType comes from a classification; files of these types are made up.
    const std::map<SyxFileType, std::function<SyxFile()>> files {
        { syxSinglePreset, [] { return SyxFile().add (0x77); } },
        { syxPresetBank, [] { return SyxFile().add (0x77, 2); } },
        { syxAllPresetBanks, [] { return SyxFile().add (0x77, 200); } },
        { syxSingleCab, [] { return SyxFile().add (0x7A); } },
        { syxCabBank, [] { return SyxFile().add (0x7A, 2); } },
        { syxSystemBackup, [] { return SyxFile().add (0x51); } },
        { syxFirmware, [] { return SyxFile().add (0x7D); } },
        { syxAppliedAfterReboot, [] { return SyxFile().add (0x6D); } },
        { syxFootControllerUpdate, [] { return SyxFile().add (0x04); } },
        { syxCabPack, [] { return SyxFile().add (0x5D); } },
        { syxSingleNamModel, [] { return SyxFile().add (0x54); } },
        { syxNamBank, [] { return SyxFile().add (0x54, 2); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (int (c.type));
        auto d = markII();
        d->setSendFileName ("bank.syx");
        juce::String message;
        ASSERT_EQ (d->classifyFile (files.at (c.type)().bytes, message), c.type);

        juce::String text ("stale");
        EXPECT_EQ (d->completionText (text), c.completion.has_value());
        EXPECT_EQ (text, c.completion.value_or (juce::String()));
        ASSERT_TRUE (d->cancellationText (text));
        EXPECT_EQ (text, c.cancellation);
        d->postTransferText (text);
        EXPECT_EQ (text, c.post);
    }

    // Refused and unrecognised files have no closing texts; without a file
    // name the success line stands alone.
    auto d = markII();
    juce::String message, text ("stale");
    d->classifyFile (SyxFile().add (0x46).bytes, message);
    EXPECT_FALSE (d->completionText (text));
    EXPECT_FALSE (d->cancellationText (text));
    EXPECT_TRUE (text.isEmpty());
    EXPECT_EQ (d->sentSuccessfullyText(), "{{The file was sent successfully}}");

    // The installing text on the units of model 2 and 4, and the base
    // device's post-transfer choice, which also installs types 15 and 16.
    d->setDeviceInfo (4, versionOf (3, 4), infoOf (0));
    EXPECT_TRUE (d->installingText().endsWith ("When your Stompix shows UPDATE COMPLETE,\nreboot the device."));
    d->classifyFile (SyxFile (16).add (0x7D).bytes, message);
    d->qbDevice::postTransferText (text);
    EXPECT_EQ (text, d->installingText());
    d->classifyFile (SyxFile (16).add (0x77).bytes, message);
    d->qbDevice::postTransferText (text);
    EXPECT_EQ (text, d->rebootText());
}
}
