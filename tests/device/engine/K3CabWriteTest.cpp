#include "device/engine/DeviceLayerFixture.h"
#include "support/TransportCheck.h"

#include "device/link/CabDumpMessages.h"
#include "device/link/SysExMultiMsgTimer.h"
#include "model/K3EffectManager.h"

#include <cstring>
#include <utility>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace k3cabwritetest
{
namespace
{
using Identity = enginetest::DeviceLayerFixture::Identity;

class K3CabWriteTest : public enginetest::DeviceLayerFixture
{
protected:
    // An IR of 2048 words as the unit stores it: name and format code in the
    // header, samples after it.
    static std::vector<uint32_t> irWords (const juce::String& name, uint8_t formatCode, uint32_t seed)
    {
        return SimCabinetStore::makeIr (name, formatCode, seed);
    }

    static juce::MemoryBlock bytesOf (const std::vector<uint32_t>& words)
    {
        juce::MemoryBlock block (words.size() * 4);
        for (size_t i = 0; i < words.size(); ++i)
            for (int b = 0; b < 4; ++b)
                static_cast<uint8_t*> (block.getData())[4 * i + (size_t) b] = (uint8_t) (words[i] >> (8 * b));
        return block;
    }

    // Every bank list filled with empty slots, as read from a unit.
    void fillEmptyLists()
    {
        auto& effects = *app->get().getEffectManager();
        for (auto [list, slots] : { std::pair<uint16_t, int> { 0xFFF3, 1024 }, { 0xFFF4, 1024 }, { 0xFFF5, 64 } })
            for (int i = 0; i < slots; ++i)
            {
                ASSERT_TRUE (effects.addParamValueString (62, list, "<EMPTY>"));
                ASSERT_TRUE (effects.addCabParamValueNumber (62, list, 255));
            }
    }

    // Sends the built messages to the unit through the manager's transport,
    // one request per message. True when every message was acknowledged.
    bool sendToUnit (const juce::MemoryBlock& messages)
    {
        auto* transfer = manager->getTransferTimer();
        if (transfer == nullptr || ! transfer->loadMessages (messages.getData(), messages.getSize(), 16, testsupport::testTransfer())
            || ! transfer->startTransfer (1))
            return false;
        testsupport::pumpUntil ([&] { return transfer->getState() >= SysExMultiMsgTimer::cancelled; }, 20000);
        return transfer->getState() == SysExMultiMsgTimer::done;
    }

    std::vector<uint32_t> unitSlot (int bank, int index)
    {
        return unit->withState ([&] (SimUnitState& s) {
            std::vector<uint32_t> words;
            s.cabinets.read (bank, index, s.identity, words);
            return words;
        });
    }

    static uint8_t firstFunction (const juce::MemoryBlock& messages)
    {
        return messages.getSize() > 5 ? static_cast<const uint8_t*> (messages.getData())[5] : 0;
    }
};
}

TEST_F (K3CabWriteTest, BuiltWritesLandInTheirSlotOfTheUnitAndInTheCachedList)
{
    struct Case
    {
        Identity identity;
        int bank, slot;
        uint8_t formatCode;
        uint8_t dumpHeader;   // 0x7A user cabinet dump, 0x5A high resolution
        int32_t cachedKind;
    };
    const Case cases[] = {
        { { 21, 5, false, true }, 2, 7, 0x80, 0x7A, 0 },
        { { 21, 5, false, true }, 2, 8, 0xA0, 0x7A, 1 },
        { { 21, 5, false, true }, 2, 1023, 0x80, 0x7A, 0 },
        { { 21, 5, false, true }, 3, 5, 0x80, 0x7A, 0 },
        { { 21, 5, false, true }, 5, 3, 0x80, 0x7A, 255 },   // the Scratchpad list is the manager's
        // A Plenara IR takes the high-resolution dump on any firmware, and
        // the "User 3 (PN)" bank holds only Plenara IRs, whatever the data say.
        { { 21, 5, false, true }, 2, 9, 0xB0, 0x5A, 2 },
        { { 21, 5, false, true }, 6, 2, 0x80, 0x5A, 2 },
        // From firmware 22 every write is high resolution.
        { { 33, 0, false, true }, 3, 6, 0x80, 0x5A, 0 },
        { { 33, 0, false, true }, 5, 1, 0xA0, 0x5A, 255 },
        { { 22, 0, false, false }, 2, 11, 0x80, 0x5A, 0 },
        // Up to firmware 32 the smaller unit has "User 2" as well.
        { { 32, 0, false, false }, 3, 7, 0x80, 0x5A, 0 },
    };

    fillEmptyLists();
    uint32_t seed = 1;
    for (const auto& c : cases)
    {
        identify (c.identity);
        const auto where = juce::String (c.identity.major) + " bank " + juce::String (c.bank) + " slot "
                           + juce::String (c.slot);
        const auto name = "IR " + juce::String (c.bank) + "-" + juce::String (c.slot);
        const auto words = irWords (name, c.formatCode, seed++);

        juce::MemoryBlock messages;
        ASSERT_TRUE (manager->buildCabWrite (c.bank, c.slot, bytesOf (words), true, messages)) << where;
        EXPECT_EQ (firstFunction (messages), c.dumpHeader) << where;

        // The cached list shows the new IR at once.
        juce::String cachedName;
        int32_t cachedKind = -1;
        ASSERT_TRUE (manager->getCabSlot (c.bank, c.slot, cachedName, cachedKind)) << where;
        EXPECT_EQ (cachedName, c.bank == 5 ? juce::String ("<EMPTY>") : name) << where;
        EXPECT_EQ (cachedKind, c.cachedKind) << where;

        ASSERT_TRUE (sendToUnit (messages)) << where;
        EXPECT_EQ (unitSlot (c.bank, c.slot), words) << where;
        const auto stored = unit->withState ([&] (SimUnitState& s) {
            juce::String n;
            uint32_t kind = 0;
            s.cabinets.getName (c.bank, c.slot, s.identity, n, kind);
            return n;
        });
        EXPECT_EQ (stored, name) << where;
    }
}

TEST_F (K3CabWriteTest, WritesTheUnitCannotTakeAreNotBuilt)
{
    fillEmptyLists();
    const auto ir = bytesOf (irWords ("Refused", 0x80, 7));
    juce::MemoryBlock shortIr (ir.getData(), 2047);

    struct Case
    {
        Identity identity;
        int bank, slot;
        const juce::MemoryBlock* data;
    };
    const Case cases[] = {
        { { 21, 0, false, true }, 0, 1, &ir },        // Factory 1
        { { 21, 0, false, true }, 4, 1, &ir },        // Legacy
        { { 21, 0, false, true }, 2, 1, &shortIr },   // under 2048 bytes
        { { 33, 0, false, false }, 3, 1, &ir },       // no "User 2" on this unit
        // A slot past its bank would be a slot of another one.
        { { 21, 0, false, true }, 2, 1024, &ir },
        { { 21, 0, false, true }, 2, -1, &ir },
        { { 21, 0, false, true }, 5, 16, &ir },
        { { 21, 0, false, true }, 6, 64, &ir },
        { { 33, 0, false, true }, 3, 1024, &ir },
    };
    for (const auto& c : cases)
    {
        identify (c.identity);
        juce::MemoryBlock messages;
        EXPECT_FALSE (manager->buildCabWrite (c.bank, c.slot, *c.data, true, messages))
            << c.identity.major << " bank " << c.bank << " slot " << c.slot;
    }

    // Nothing was cached.
    juce::StringArray names;
    juce::Array<int32_t> values, itemIds;
    manager->listCabBank (2, names, values, itemIds);
    EXPECT_EQ (names.indexOf ("Refused"), -1);
}

TEST_F (K3CabWriteTest, WithoutTheUpdateFlagTheCachedListStaysAsItWas)
{
    fillEmptyLists();
    identify ({ 33, 0, false, true });
    juce::MemoryBlock messages;
    ASSERT_TRUE (manager->buildCabWrite (2, 4, bytesOf (irWords ("Not cached", 0x80, 3)), false, messages));

    juce::String name;
    int32_t kind = 0;
    ASSERT_TRUE (manager->getCabSlot (2, 4, name, kind));
    EXPECT_EQ (name, "<EMPTY>");
    EXPECT_EQ (kind, 255);
}

TEST_F (K3CabWriteTest, AScratchpadWriteBeforeTheDeviceInformationStillGoesToTheScratchpad)
{
    // Without the device information the scratch pads' base is not read
    // from the unit; the write must not fall into a User 1 slot.
    identify ({ 21, 0, false, true }, false);
    const auto userSlot = unitSlot (2, 3);
    const auto words = irWords ("Scratch early", 0x80, 11);

    juce::MemoryBlock messages;
    ASSERT_TRUE (manager->buildCabWrite (5, 3, bytesOf (words), false, messages));
    ASSERT_TRUE (sendToUnit (messages));
    EXPECT_EQ (unitSlot (5, 3), words);
    EXPECT_EQ (unitSlot (2, 3), userSlot);
}
} // namespace k3cabwritetest
