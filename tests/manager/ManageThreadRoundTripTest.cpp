#include "manager/ManageThreadFixture.h"

#include "device/link/PresetDumpMessages.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/nam/NamModelRecord.h"
#include "irnam/nam/NamSysExMessages.h"
#include "model/CabBankKind.h"
#include "model/EffectIdentifiers.h"
#include "sim/SimCabinetStore.h"

#include <cstring>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace managethreadroundtriptest
{
namespace
{
using managethreadtest::ManageThreadFixture;
using testsupport::bytesOfWords;

juce::MemoryBlock presetDump (const std::vector<uint16_t>& words, int bank, int slot)
{
    PresetImage image;
    image.bank = bank;
    image.slot = slot;
    image.words.append (words.data(), words.size() * sizeof (uint16_t));
    juce::Array<juce::MidiMessage> frames;
    EXPECT_TRUE (buildPresetDumpFrames (image, frames, 16));
    juce::MemoryBlock bytes;
    for (const auto& f : frames)
        bytes.append (f.getRawData(), (size_t) f.getRawDataSize());
    return bytes;
}

class ManageThreadRoundTripTest : public ManageThreadFixture
{
protected:
    std::vector<uint16_t> storedImage (int preset)
    {
        return unit->withState ([preset] (SimUnitState& s) { return s.getStoredPreset (preset).getImage(); });
    }

    std::vector<uint32_t> storedCab (int bank, int slot)
    {
        return unit->withState ([&] (SimUnitState& s) {
            std::vector<uint32_t> words;
            s.cabinets.read (bank, slot, s.identity, words);
            return words;
        });
    }

    // Cab-name lists of the user banks, eight slots each, for the read-back.
    void seedCabNameLists()
    {
        for (int bank : { 2, 3, 6 })
            for (int i = 0; i < 8; ++i)
            {
                ASSERT_TRUE (effects().addParamValueString (EffectId::firstCab, cabBankInfos[bank].listParam, "old"));
                ASSERT_TRUE (effects().addCabParamValueNumber (EffectId::firstCab, cabBankInfos[bank].listParam, 255));
            }
    }
};
}

//==============================================================================
TEST_F (ManageThreadRoundTripTest, PresetsWrittenByOperation1ReadBackEqualByOperation4)
{
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE (effects().addParamValueString (EffectId::global, 0xFFFF, "old name"));

    // Three presets of the unit's own memory go to slots 0 to 2; two are renamed.
    const std::vector<std::vector<uint16_t>> images { storedImage (20), storedImage (21), storedImage (22) };
    const juce::String keptName = unit->withState ([] (SimUnitState& s) { return s.getStoredPresetName (22); });
    struct Job { int slot; bool writeName; juce::String name; };
    const std::vector<Job> jobs { { 0, true, "Alpha" }, { 1, true, "Beta Lead" }, { 2, false, "ignored" } };

    auto writer = makeThread();
    for (size_t i = 0; i < jobs.size(); ++i)
        writer->addJob ((int) i, jobs[i].slot, presetDump (images[i], 3, 7), jobs[i].writeName, jobs[i].name);
    ASSERT_TRUE (runOperation (*writer, TarqonManageThread::writePresets));

    EXPECT_EQ (unit->countEnvelopeRequests (40), 2);   // only the named jobs
    EXPECT_EQ (unit->countEnvelopeRequests (38), 3);
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        SCOPED_TRACE ((int) i);
        EXPECT_TRUE (writer->isJobDone ((int) i));
        juce::String cached;
        ASSERT_TRUE (manager->getCachedPresetName (jobs[i].slot, cached));
        EXPECT_EQ (cached, jobs[i].writeName ? jobs[i].name : keptName);
    }
    EXPECT_EQ (storedImage (2), images[2]);

    auto reader = makeThread();
    for (size_t i = 0; i < jobs.size(); ++i)
        reader->addJob ((int) i, jobs[i].slot);
    ASSERT_TRUE (runOperation (*reader, TarqonManageThread::exportPresets));

    for (size_t i = 0; i < jobs.size(); ++i)
    {
        SCOPED_TRACE ((int) i);
        ASSERT_TRUE (reader->isJobDone ((int) i));
        juce::MemoryBlock exported;
        ASSERT_TRUE (reader->getJobData ((int) i, exported));
        SysExRequest asked (3000);
        ASSERT_TRUE (buildGetPresetDump (asked, { 0, jobs[i].slot, 0 }, 16));
        PresetImage image;
        ASSERT_TRUE (parsePresetDump (*asReplies (exported, asked.message), image));
        const auto stored = storedImage (jobs[i].slot);
        ASSERT_EQ (image.words.getSize(), stored.size() * 2);
        EXPECT_EQ (std::memcmp (image.words.getData(), stored.data(), image.words.getSize()), 0);
    }
}

TEST_F (ManageThreadRoundTripTest, CabsWrittenByOperation2ReadBackEqualByOperation5)
{
    seedCabNameLists();
    // Something in U1 slot 5 for the clear to empty.
    ASSERT_TRUE (unit->withState ([] (SimUnitState& s) {
        return s.cabinets.write (2, 5, s.identity, SimCabinetStore::makeIr ("Doomed", 0x80, 9));
    }));

    struct Cab { int bank, slot; juce::String name; uint8_t format; int kind; };
    const std::vector<Cab> cabs { { 2, 0, "Crunch 4x12", 0x80, 0 }, { 3, 1, "Open Back 2x12", 0x80, 0 },
                                  { 2, 1, "Room Hyvona", 0xA0, 1 }, { 6, 2, "Plenara Hall", 0xB0, 2 } };

    auto writer = makeThread();
    for (size_t i = 0; i < cabs.size(); ++i)
        writer->addJob ((int) i, cabs[i].bank * 1024 + cabs[i].slot,
                        bytesOfWords (SimCabinetStore::makeIr (cabs[i].name, cabs[i].format, (uint32_t) i + 1)), false, {});
    writer->addJob (9, 2 * 1024 + 5, bytesOfWords (SimCabinetStore::makeIr ("<EMPTY>", 0x80, 0)), false, {});
    ASSERT_TRUE (runOperation (*writer, TarqonManageThread::writeCabs));

    // Firmware 17 and later: the cleared slot is emptied, not written.
    EXPECT_TRUE (writer->isJobDone (9));
    EXPECT_EQ (unit->countReceived (0x1B), 1);
    EXPECT_TRUE (unit->withState ([] (SimUnitState& s) { return s.cabinets.isEmpty (2, 5); }));

    auto reader = makeThread();
    for (size_t i = 0; i < cabs.size(); ++i)
        reader->addJob ((int) i, cabs[i].bank * 1024 + cabs[i].slot);
    ASSERT_TRUE (runOperation (*reader, TarqonManageThread::exportCabs));

    for (size_t i = 0; i < cabs.size(); ++i)
    {
        SCOPED_TRACE (cabs[i].name);
        EXPECT_TRUE (writer->isJobDone ((int) i));
        ASSERT_TRUE (reader->isJobDone ((int) i));
        juce::MemoryBlock exported, decoded;
        ASSERT_TRUE (reader->getJobData ((int) i, exported));
        ASSERT_TRUE (decodeSysExDump (exported, decoded));
        EXPECT_EQ (decoded, bytesOfWords (storedCab (cabs[i].bank, cabs[i].slot)));
        juce::String irName;
        ASSERT_TRUE (readIrName (decoded, irName));
        EXPECT_EQ (irName, cabs[i].name);

        juce::String cachedName;
        int32_t cachedKind = -1;
        ASSERT_TRUE (manager->getCabSlot (cabs[i].bank, cabs[i].slot, cachedName, cachedKind));
        EXPECT_EQ (cachedName, cabs[i].name);
        EXPECT_EQ (cachedKind, cabs[i].kind);
    }
}

TEST_F (ManageThreadRoundTripTest, BeforeFirmware17AClearedCabIsWrittenAsTheEmptyTemplate)
{
    unit->setFirmwareVersion (16, 0, false);
    identifyUnit();
    ASSERT_FALSE (manager->supportsCabSlotClear());

    auto writer = makeThread();
    writer->addJob (0, 2 * 1024 + 3, bytesOfWords (SimCabinetStore::makeIr ("<EMPTY>", 0x80, 0)), false, {});
    ASSERT_TRUE (runOperation (*writer, TarqonManageThread::writeCabs));

    EXPECT_TRUE (writer->isJobDone (0));
    EXPECT_EQ (unit->countReceived (0x1B), 0);
    juce::String name;
    uint32_t kind = 0;
    ASSERT_TRUE (unit->withState ([&] (SimUnitState& s) { return s.cabinets.getName (2, 3, s.identity, name, kind); }));
    EXPECT_EQ (name, "<EMPTY>");
}

TEST_F (ManageThreadRoundTripTest, ACabThatCannotBeBuiltFailsItsJobAndSendsNothing)
{
    auto writer = makeThread();
    // Four bytes are no IR: the build refuses them.
    writer->addJob (0, 2 * 1024 + 6, juce::MemoryBlock (4, true), false, {});
    writer->addJob (1, 2 * 1024 + 4, bytesOfWords (SimCabinetStore::makeIr ("Good One", 0x80, 4)), false, {});
    unit->clearLog();
    ASSERT_TRUE (runOperation (*writer, TarqonManageThread::writeCabs));

    EXPECT_FALSE (writer->isJobDone (0));
    EXPECT_TRUE (writer->isJobDone (1));
    // Only the good job's transfer (one header) went out.
    EXPECT_EQ (unit->countReceived (0x5A) + unit->countReceived (0x7A), 1);
}

TEST_F (ManageThreadRoundTripTest, ARenamedNamModelWrittenByOperation3ReadsBackByOperation6)
{
    ASSERT_TRUE (manager->refreshNamModels());
    ASSERT_TRUE (runUntilIdle (60000));
    juce::Array<NamModelInfo> before;
    manager->getNamModelList (before);
    ASSERT_GT (before.size(), 3);

    auto model = std::make_unique<NamModelRecord>();
    toDeviceNamName ("Original Name", model->info.name);
    toDeviceNamName ("amp", model->info.gearType);
    model->smallModelWeights[5] = 0.25f;
    model->valid = 1;
    const auto dump = namModelDump (*model);

    auto writer = makeThread();
    writer->addJob (0, 3, dump, true, "Renamed Model");
    writer->addJob (1, 4, juce::MemoryBlock (12, true), false, {});   // not a NAM dump: sends nothing
    ASSERT_TRUE (runOperation (*writer, TarqonManageThread::writeNamModels));
    EXPECT_TRUE (writer->isJobDone (0));
    EXPECT_FALSE (writer->isJobDone (1));

    NamModelInfo info;
    ASSERT_TRUE (manager->getNamModelInfo (3, info));
    EXPECT_STREQ (info.name, "Renamed Model");
    EXPECT_STREQ (info.gearType, "amp");

    auto reader = makeThread();
    reader->addJob (0, 3);
    reader->addJob (1, 5 * 1024);   // no such slot: no model, no data
    ASSERT_TRUE (reader->startOperation (TarqonManageThread::exportNamModels));
    // The unit refuses the second slot with a status, not a dump: that
    // request ends only with its time-out.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return reader->isJobDone (0); }, 30000));
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (1000);
        return ! reader->isThreadRunning();
    }, 30000));
    ASSERT_TRUE (reader->isJobDone (0));
    EXPECT_FALSE (reader->isJobDone (1));
    juce::MemoryBlock exported;
    ASSERT_TRUE (reader->getJobData (0, exported));
    auto readBack = std::make_unique<NamModelRecord>();
    ASSERT_TRUE (readNamSysEx (exported, *readBack, nullptr, nullptr));
    EXPECT_STREQ (readBack->info.name, "Renamed Model");
    EXPECT_EQ (readBack->smallModelWeights[5], 0.25f);
}
}
