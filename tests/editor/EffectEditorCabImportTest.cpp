// Cabinet files dropped on the Cab page's name labels of the application
// connected to the simulated unit: converted by the label's own converter
// with the cab import settings, written through the real transport and
// engine, and read back from the unit.

#include "EditorActionFixture.h"

#include "controls/CabNameLabel.h"
#include "irnam/IrTestFiles.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/ir/IrConverter.h"
#include "irnam/ir/IrDataCipher.h"
#include "sim/SimCabinetStore.h"

#include <cmath>

namespace apptest::effecteditorcabimporttest
{
namespace
{
constexpr uint16_t cab1 = EffectId::firstCab;
constexpr uint16_t cabOneLabel = 65284;
constexpr uint16_t cabThreeLabel = 65286;

class EffectEditorCabImportTest : public EditorActionFixture
{
protected:
    // Firmware 18 on the larger unit, a Cab block whose cab 1 points at
    // User 1 slot 5 and cab 3 at slot 4 of User 1; the page shown once it
    // has read both from the unit.
    void showCabPage()
    {
        makeUnit (SimIdentity { 16, 18, 0, false, true });
        ASSERT_TRUE (putInPreset (cab1));
        setOnUnit (cab1, 0, (float) SimCabinetStore::user1);
        setOnUnit (cab1, 4, 4.0f);
        setOnUnit (cab1, 2, (float) SimCabinetStore::user1);
        setOnUnit (cab1, 6, 3.0f);
        connectIdle();
        ASSERT_TRUE (waitForRecord (cab1));
        ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
        waitIdle();
        editor().selectBlock (cab1, true);
        ASSERT_TRUE (pollUntil ([&] {
            auto* one = label (cabOneLabel);
            auto* three = label (cabThreeLabel);
            return one != nullptr && three != nullptr && one->getCabBank() == SimCabinetStore::user1
                   && one->getCabSlot() == 4 && three->getCabBank() == SimCabinetStore::user1 && three->getCabSlot() == 3;
        }));

        auto& settings = *app->get().getConfiguration();
        settings.irProcessingMode = IrConverter::modeMinimumPhase;   // "Min Phase"
        settings.irOutputFormat = IrConverter::formatHyvona;         // "Hyvona"
    }

    CabNameLabel* label (uint16_t id) { return dynamic_cast<CabNameLabel*> (controlFor (id)); }

    // A file dropped on the label, as the window hands it over.
    void dropOn (uint16_t id, const juce::String& path)
    {
        auto* target = label (id);
        ASSERT_NE (target, nullptr);
        const juce::StringArray files (path);
        prompts.clearShown();
        ASSERT_TRUE (target->isInterestedInFileDrag (files));
        target->fileDragEnter (files, 5, 5);
        target->filesDropped (files, 5, 5);
        waitIdle();
        EXPECT_EQ (lastShown(), nullptr) << "no message: " << (lastShown() != nullptr ? lastShown()->text : juce::String());
    }

    juce::String writeSource (const juce::String& name, const juce::MemoryBlock& data)
    {
        const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("irs").getChildFile (name);
        EXPECT_TRUE (irtest::writeFile (file, data));
        return file.getFullPathName();
    }

    // The mono 44.1 kHz WAV of the imports: a decaying noise burst after 20
    // zero samples.
    juce::String writeBurst()
    {
        const auto burst = irtest::noiseBurst (12000, 20, 42, 0.0008);
        return writeSource ("Burst Room.wav", irtest::makeWav (1, 44100, 12000, [burst] (int, int i) {
                                return burst[(size_t) i];
                            }));
    }

    // What buildDeviceIr makes of the file with the mode and format, the
    // channel chosen as the label chooses it for a WAV.
    static juce::MemoryBlock built (const juce::String& path, int mode, int format)
    {
        IrConverter converter;
        converter.setFileList (path);
        ConvertedIr item;
        converter.convertFile (item);
        item.channelSelect = 1;
        juce::MemoryBlock out;
        EXPECT_TRUE (converter.buildDeviceIr (item, mode, format, out));
        return out;
    }

    juce::MemoryBlock storedOnUnit (int bank, int slot)
    {
        const auto words = onUnit ([&] (SimUnitState& s) {
            std::vector<uint32_t> w;
            s.cabinets.read (bank, slot, s.identity, w);
            return w;
        });
        return juce::MemoryBlock (words.data(), words.size() * 4);
    }
};
} // namespace

TEST_F (EffectEditorCabImportTest, AWavOnCabOneLandsAsAMinimumPhaseHyvonaBlockAndReadsBack)
{
    showCabPage();
    const auto path = writeBurst();
    auto mark = logMark();
    dropOn (cabOneLabel, path);
    EXPECT_EQ (countFunctionSince (mark, 0x7A), 1) << "a user cab dump";
    EXPECT_EQ (countFunctionSince (mark, 0x5A), 0);
    EXPECT_EQ (manager()->getOperation (OperationId::importUserCab).isRunning(), false);

    // Read back with 0x19, as the unit stored it: enciphered, named after
    // the file.
    mark = logMark();
    ASSERT_TRUE (manager()->queueExportUserCab (SimCabinetStore::user1, 4));
    waitIdle();
    EXPECT_GE (countFunctionSince (mark, 0x19), 1);
    juce::MemoryBlock dump, block;
    manager()->getCabDumpData (dump);
    ASSERT_TRUE (decodeSysExDump (dump, block));
    ASSERT_EQ (block.getSize(), 2048u * 4);
    EXPECT_EQ (static_cast<const uint8_t*> (block.getData())[31], DeviceIrFormat::hyvona);
    EXPECT_EQ (block, built (path, IrConverter::modeMinimumPhase, IrConverter::formatHyvona));
    juce::String name;
    readIrName (block, name);
    EXPECT_EQ (name, "Burst Room");

    decipherIrData (static_cast<uint8_t*> (block.getData()) + 32, 2040);
    const auto samples = irtest::blockSamples (block);
    int peak = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if (std::abs (samples[i]) > std::abs (samples[(size_t) peak]))
            peak = (int) i;
    EXPECT_LT (peak, 8) << "minimum phase: the largest sample comes first";
    EXPECT_GT (std::abs (samples[(size_t) peak]), 0.01f);

    label (cabOneLabel)->updateResolutionBadge();
    EXPECT_EQ (label (cabOneLabel)->getText(), "Burst Room");
}

TEST_F (EffectEditorCabImportTest, TheSameWavOnThePlenaraBankLandsAsAFullResolutionBlock)
{
    showCabPage();
    // The cab 3 label, on its slot parameter (the Plenara slots are cab 3's
    // and cab 4's), showing slot 4 of the Plenara bank: the simulated unit's
    // bank parameters list no Plenara bank, so the label is pointed there
    // as the page does when the unit names it.
    auto* three = label (cabThreeLabel);
    ASSERT_EQ (three->getCompanionParamId(), 6);
    three->setCabBank (SimCabinetStore::user3);
    const auto path = writeBurst();
    const auto mark = logMark();
    dropOn (cabThreeLabel, path);
    EXPECT_EQ (countFunctionSince (mark, 0x5A), 1);
    EXPECT_EQ (countFunctionSince (mark, 0x5B), 256);
    EXPECT_EQ (countFunctionSince (mark, 0x7A), 0);

    const auto stored = storedOnUnit (6, 3);
    ASSERT_EQ (stored.getSize(), 65536u * 4);
    EXPECT_EQ (static_cast<const uint8_t*> (stored.getData())[31], DeviceIrFormat::plenara);
    // Minimum phase becomes auto trim on the Plenara bank.
    EXPECT_EQ (stored, built (path, IrConverter::modeAutoTrim, IrConverter::formatPlenara));
}

TEST_F (EffectEditorCabImportTest, AHyvonaSysExGoesThroughUnchanged)
{
    showCabPage();
    std::vector<double> samples (2040);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.4 * std::cos (0.07 * (double) i) * std::exp (-0.004 * (double) i);
    juce::MemoryBlock block;
    ASSERT_TRUE (buildDeviceIrBlock (samples.data(), samples.size(), DeviceIrFormat::standard, "Sealed Hall", 2048, block));
    ASSERT_TRUE (encipherHyvonaBlock (block));
    FirmwareVersion device;
    device.model = 16;
    device.major = 18;
    juce::MemoryBlock dump;
    ASSERT_TRUE (buildUserCabSysEx (block, 2, 100, device, nullptr, dump));

    dropOn (cabOneLabel, writeSource ("sealed.syx", dump));
    EXPECT_EQ (storedOnUnit (SimCabinetStore::user1, 4), block);
}
}

namespace apptest::effecteditorcabimporttest
{
// The name labels of the Cab page carry their cab's slot parameter: an
// arrow key on cab 3's label steps cab 3's slot on the unit.
TEST_F (EffectEditorCabImportTest, AnArrowKeyOnANameLabelStepsItsCabsSlot)
{
    showCabPage();
    for (auto [id, slotParam] : { std::pair<uint16_t, uint16_t> { cabOneLabel, 4 }, { cabThreeLabel, 6 } })
    {
        auto* target = label (id);
        ASSERT_EQ (target->getCompanionParamId(), slotParam);
        const auto mark = logMark();
        EXPECT_TRUE (target->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
        ASSERT_TRUE (waitForSets (mark, 1)) << id;
        const auto sets = setsSince (mark);
        EXPECT_EQ (sets[0].effectId, cab1);
        EXPECT_EQ (sets[0].paramId, slotParam);
        EXPECT_GE (sets[0].command, 10u);
        EXPECT_LE (sets[0].command, 13u);
    }
}
}
