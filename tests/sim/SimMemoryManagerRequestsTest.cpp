#include "sim/SimCabinetStore.h"
#include "sim/SimFrame.h"
#include "sim/SimulatedUnit.h"

#include <gtest/gtest.h>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace simmemorymanagerrequeststest
{
// What the memory manager asks of the unit beyond the dumps: emptying a cab
// slot, the NAM information of model 18 and the busy mark in Global
// parameter 114, asked with the unit's own frame writer and reader.
namespace
{
class SimMemoryManagerRequestsTest : public ::testing::Test
{
protected:
    // The 0x64 status byte answering one 0x1B request; -1 for another answer.
    int clearSlot (int bank, int slot)
    {
        const auto replies = unit.respondTo (SimFrameWriter (16, 0x1B).septets ((uint32_t) bank, 1).septets ((uint32_t) slot, 2).finish());
        if (replies.size() != 1)
            return -1;
        const auto frame = SimFrame::read (replies[0]);
        if (frame.getFunction() != 0x64)
            return -1;
        return (int) frame.field (1, 1);
    }

    void writeIr (int bank, int slot)
    {
        ASSERT_TRUE (unit.withState ([&] (SimUnitState& s) {
            return s.cabinets.write (bank, slot, s.identity, SimCabinetStore::makeIr ("Full", 0x80, 5));
        }));
    }

    bool isEmpty (int bank, int slot)
    {
        return unit.withState ([&] (SimUnitState& s) { return s.cabinets.isEmpty (bank, slot); });
    }

    VirtualMidiDevices devices;
    SimulatedUnit unit { devices, [] { SimulatedUnit::Options o; o.plugIn = false; return o; }() };
};
}

TEST_F (SimMemoryManagerRequestsTest, ACabSlotIsEmptiedOnlyInAWritableBank)
{
    unit.setMarkII (true);
    struct Case { int bank, slot, status; };
    const Case cases[] { { 2, 7, 0 }, { 3, 1023, 0 }, { 5, 2, 0 }, { 6, 63, 0 },
                         { 0, 7, 2 }, { 1, 7, 2 }, { 4, 7, 2 }, { 2, 1024, 2 }, { 6, 64, 2 }, { 9, 0, 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.bank) + ":" + juce::String (c.slot));
        if (c.status == 0)
            writeIr (c.bank, c.slot);
        EXPECT_EQ (clearSlot (c.bank, c.slot), c.status);
        if (c.status == 0)
        {
            EXPECT_TRUE (isEmpty (c.bank, c.slot));
        }
    }

    // Without the Mark II hardware from firmware 33 on there is no User 2.
    unit.setMarkII (false);
    EXPECT_EQ (clearSlot (3, 0), 2);
}

TEST_F (SimMemoryManagerRequestsTest, AModel18UnitAnswersNamInformationOn177)
{
    unit.withState ([] (SimUnitState& s) { s.identity.model = 18; });
    const auto replies = unit.respondTo (makeSimEnvelope (18, 177, 0, 0, 0, 0));
    ASSERT_EQ (replies.size(), 1u);
    SimEnvelope reply;
    ASSERT_TRUE (SimEnvelope::read (SimFrame::read (replies[0]), reply));
    EXPECT_EQ (reply.command, 177u);
    EXPECT_EQ (reply.status, 0u);
    EXPECT_EQ (reply.payload.size(), 272u);
}

TEST_F (SimMemoryManagerRequestsTest, TheBusyMarkIsTakenAsAGlobalParameterAndLogged)
{
    for (const float value : { 1.0f, 0.0f })
    {
        const auto replies = unit.respondTo (makeSimEnvelope (16, 9, 1, 114, simFloatBits (value), 0));
        ASSERT_EQ (replies.size(), 1u);
        SimEnvelope reply;
        ASSERT_TRUE (SimEnvelope::read (SimFrame::read (replies[0]), reply));
        EXPECT_EQ (reply.status, 0u);
    }
    int logged = 0;
    for (const auto& entry : unit.getLog())
    {
        SimEnvelope request;
        if (SimEnvelope::read (SimFrame::read (entry.frame), request) && request.command == 9 && request.firstArg == 1
            && request.secondArg == 114)
            ++logged;
    }
    EXPECT_EQ (logged, 2);
}
}
