#include "device/engine/EngineFixture.h"

#include "sim/SimCabinetStore.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace cabinetnamesrefreshtest
{
namespace
{
using enginetest::EngineTimer;

class CabinetNamesRefreshTest : public enginetest::EngineFixture
{
protected:
    void writeIr (int bank, int slot, const juce::String& name)
    {
        ASSERT_TRUE (unit->withState ([&] (SimUnitState& s) {
            return s.cabinets.write (bank, slot, s.identity, SimCabinetStore::makeIr (name, 0x80, 3));
        }));
    }

    juce::String slotName (int bank, int slot)
    {
        juce::String name;
        int32_t kind = 0;
        return manager->getCabSlot (bank, slot, name, kind) ? name : juce::String ("<no slot>");
    }
};
}

// The whole path with the device layer's own bank answers: "Refresh Cabinet
// Names" on an identified unit starts the worker's cabinet-name job, and the
// names land in the bank lists and the Scratchpad list that the pages read.
TEST_F (CabinetNamesRefreshTest, RefreshingReadsEveryBankOfTheIdentifiedUnit)
{
    unit->setMarkII (true);
    writeIr (2, 0, "Crunch 4x12");
    writeIr (2, 1023, "Last Of User 1");
    writeIr (3, 5, "Room Hyvona");
    writeIr (6, 2, "Plenara Hall");
    writeIr (5, 3, "Scratch Take");

    EngineTimer timer (*manager);
    ASSERT_TRUE (manager->queueVersionQuery());
    ASSERT_TRUE (runUntilIdle());
    ASSERT_TRUE (manager->isDeviceInfoKnown());

    ASSERT_TRUE (manager->queueRefreshCabinetNames (false));
    ASSERT_TRUE (runUntilIdle (120000));
    EXPECT_EQ (manager->getOperation (OperationId::refreshCabinetNames).getResult(), 2);

    EXPECT_EQ (slotName (2, 0), "Crunch 4x12");
    EXPECT_EQ (slotName (2, 1023), "Last Of User 1");
    EXPECT_EQ (slotName (3, 5), "Room Hyvona");
    EXPECT_EQ (slotName (6, 2), "Plenara Hall");
    EXPECT_EQ (slotName (5, 3), "Scratch Take");

    juce::StringArray names;
    juce::Array<int32_t> values, itemIds;
    EXPECT_EQ (manager->listCabBank (2, names, values, itemIds), 1024);
    EXPECT_EQ (manager->listCabBank (3, names, values, itemIds), 1024);
    EXPECT_EQ (manager->listCabBank (6, names, values, itemIds), 64);
    EXPECT_EQ (manager->listCabBank (5, names, values, itemIds), 16);
}
} // namespace cabinetnamesrefreshtest
