#include "device/engine/EngineFixture.h"

#include "device/link/CabDumpMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExRequest.h"
#include "irnam/ir/CabIrSysEx.h"
#include "sim/SimCabinetStore.h"

#include <cstring>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace dumpstepstest
{
namespace
{
using enginetest::EngineTimer;

// A device manager of its own on the application's transport, whose stored
// dumps the test can read.
class DumpManager : public K3DeviceManager
{
public:
    std::vector<uint8_t> presetDump() const { return bytesOf (presetDumpData); }
    std::vector<uint8_t> cabDump() const { return bytesOf (cabDumpData); }
    const juce::MemoryBlock& cabDumpBlock() const { return cabDumpData; }

    static std::vector<uint8_t> bytesOf (const juce::MemoryBlock& block)
    {
        const auto* data = static_cast<const uint8_t*> (block.getData());
        return { data, data + block.getSize() };
    }
};

class DumpStepsTest : public enginetest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        dumps = std::make_unique<DumpManager>();
        ASSERT_NE (dumps->getTransport(), nullptr);

        // The unit is identified first, as on every connection: the raw
        // requests go to the model learnt.
        dumps->addSupportedModel ({ 16, 0, 0, 0 });
        EngineTimer timer (*dumps);
        ASSERT_TRUE (dumps->queueVersionQuery());
        ASSERT_TRUE (runUntilIdle (*dumps));
        ASSERT_TRUE (dumps->isFirmwareKnown());
        ASSERT_EQ (getCurrentModelByte(), 16);
    }

    void TearDown() override
    {
        dumps.reset();
        EngineFixture::TearDown();
    }

    bool runUntilIdle (Tier3DeviceManager& m)
    {
        return testsupport::pumpUntil ([&] { return m.getRunQueue().isEmpty(); }, 20000);
    }

    // The dump the unit sends of an image at (bank, slot).
    static std::vector<uint8_t> presetDumpOf (const std::vector<uint16_t>& words, int bank, int slot)
    {
        PresetImage image;
        image.bank = bank;
        image.slot = slot;
        image.words.append (words.data(), words.size() * sizeof (uint16_t));
        juce::Array<juce::MidiMessage> frames;
        EXPECT_TRUE (buildPresetDumpFrames (image, frames, 16));
        std::vector<uint8_t> bytes;
        for (const auto& f : frames)
            bytes.insert (bytes.end(), f.getRawData(), f.getRawData() + f.getRawDataSize());
        return bytes;
    }

    // Puts an IR into the unit's "User 1" bank.
    std::vector<uint32_t> putUserCab (int index, const juce::String& name)
    {
        const auto ir = SimCabinetStore::makeIr (name, 0x80, (uint32_t) index + 7);
        EXPECT_TRUE (unit->withState ([&] (SimUnitState& s) {
            return s.cabinets.write (SimCabinetStore::user1, index, s.identity, ir);
        }));
        return ir;
    }

    std::unique_ptr<DumpManager> dumps;
};
}

TEST_F (DumpStepsTest, GetPresetDataReadsTheEditBufferIntoThePresetDump)
{
    unit->withState ([] (SimUnitState& s) { return s.changePreset (4); });
    const auto words = unit->withState ([] (SimUnitState& s) { return s.getEditBuffer().getImage(); });
    ASSERT_FALSE (words.empty());

    EngineTimer timer (*dumps);
    auto& operation = dumps->getOperation (OperationId::getPresetData);
    dumps->queueOperation (&operation);
    operation.dumpLocationA = 127;
    operation.dumpLocationB = 127;
    ASSERT_TRUE (runUntilIdle (*dumps));

    EXPECT_EQ (operation.getResult(), 2);
    EXPECT_EQ (unit->countReceived (PresetDump::requestFunction), 1);
    EXPECT_EQ (dumps->presetDump(), presetDumpOf (words, 127, 127));
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (DumpStepsTest, TheFileOperationsReadTheStoredPresetTheyName)
{
    const auto stored = unit->withState ([] (SimUnitState& s) { return s.getStoredPreset (130).getImage(); });

    EngineTimer timer (*dumps);
    for (auto id : { OperationId::fileSnapshot, OperationId::fileExportToSysex, OperationId::fileExportToTemplates })
    {
        auto& operation = dumps->getOperation (id);
        dumps->queueOperation (&operation);
        operation.dumpLocationA = 1;
        operation.dumpLocationB = 2;
        ASSERT_TRUE (runUntilIdle (*dumps)) << operation.getName();
        EXPECT_EQ (operation.getResult(), 2) << operation.getName();
        EXPECT_EQ (dumps->presetDump(), presetDumpOf (stored, 1, 2)) << operation.getName();
    }
}

TEST_F (DumpStepsTest, APresetDumpThatDoesNotAddUpStoresNothing)
{
    EngineTimer timer (*dumps);
    auto& operation = dumps->getOperation (OperationId::getPresetData);
    dumps->queueOperation (&operation);
    operation.dumpLocationA = 127;
    operation.dumpLocationB = 127;
    ASSERT_TRUE (runUntilIdle (*dumps));
    const auto good = dumps->presetDump();
    ASSERT_FALSE (good.empty());

    // From now on the unit's footer disagrees with the words it sent.
    unit->addHandlers ([] (SimHandlerTable& table) {
        table.setRawHandler (PresetDump::requestFunction, [] (SimContext& ctx, const SimFrame&) {
            ctx.reply (SimFrameWriter (ctx.model(), PresetDump::headerFunction).septets (127, 1).septets (127, 1).septets (2, 3).finish());
            SimFrameWriter data (ctx.model(), PresetDump::dataFunction);
            data.septets (2, 2).word16 (0x1234).word16 (0x4321).zeros (3 * 1022);
            ctx.reply (data.finish());
            ctx.reply (SimFrameWriter (ctx.model(), PresetDump::footerFunction).septets (0x0BAD, 3).finish());
        });
    });

    dumps->queueOperation (&operation);
    operation.dumpLocationA = 127;
    operation.dumpLocationB = 127;
    ASSERT_TRUE (runUntilIdle (*dumps));

    // The request was answered, but with nothing usable: the operation
    // fails with its reason, and the dump of the earlier read is not taken
    // for this one's.
    EXPECT_EQ (operation.getResult(), 4);
    EXPECT_EQ (dumps->presetDump(), good);
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].text, "Unable to read the preset from the unit: the data received is damaged.");
}

TEST_F (DumpStepsTest, ExportUserCabReadsTheSlotIntoTheCabDump)
{
    const auto ir = putUserCab (4, "Studio 2x12");

    EngineTimer timer (*dumps);
    auto& operation = dumps->getOperation (OperationId::exportUserCab);
    dumps->queueOperation (&operation);
    operation.number = 4;
    ASSERT_TRUE (runUntilIdle (*dumps));

    EXPECT_EQ (operation.getResult(), 2);
    EXPECT_EQ (unit->countReceived (CabDumpFunction::getUserCab), 1);

    juce::String name;
    ASSERT_TRUE (readCabSysExName (dumps->cabDumpBlock(), name));
    EXPECT_EQ (name, "Studio 2x12");
    juce::MemoryBlock samples;
    ASSERT_TRUE (decodeSysExDump (dumps->cabDumpBlock(), samples));
    ASSERT_EQ (samples.getSize(), ir.size() * sizeof (uint32_t));
    EXPECT_EQ (std::memcmp (samples.getData(), ir.data(), samples.getSize()), 0);
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (DumpStepsTest, ARequestedDumpIsStoredOnceTheDispatcherHandledIt)
{
    putUserCab (9, "Room");
    const auto words = unit->withState ([] (SimUnitState& s) { return s.getEditBuffer().getImage(); });

    auto* preset = dumps->requestPresetDump (127, 127);
    auto* cab = dumps->requestCabDump (9);
    ASSERT_NE (preset, nullptr);
    ASSERT_NE (cab, nullptr);

    // Handled in the order sent; each kept for its requester.
    auto handled = [] (SysExRequest* r) { return (r->getFlags() & SysExRequest::flagProcessed) != 0; };
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        dumps->handleReply();
        return handled (preset) && handled (cab);
    }, 10000));
    EXPECT_EQ (preset->getState(), SysExRequest::complete);
    EXPECT_EQ (cab->getState(), SysExRequest::complete);
    EXPECT_EQ (preset->getFlags() & SysExRequest::flagKept, SysExRequest::flagKept);

    EXPECT_EQ (dumps->presetDump(), presetDumpOf (words, 127, 127));
    juce::String name;
    ASSERT_TRUE (readCabSysExName (dumps->cabDumpBlock(), name));
    EXPECT_EQ (name, "Room");

    delete preset;
    delete cab;
}

TEST (DumpRequestsTest, WithoutATransportNoDumpIsRequested)
{
    K3DeviceManager lonely;
    ASSERT_EQ (lonely.getTransport(), nullptr);
    EXPECT_EQ (lonely.requestPresetDump (127, 127), nullptr);
    EXPECT_EQ (lonely.requestCabDump (0), nullptr);
}
} // namespace dumpstepstest
