#include "device/engine/DeviceLayerFixture.h"

#include "model/K3EffectManager.h"

#include <array>
#include <atomic>
#include <thread>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace k3cabbankstest
{
namespace
{
using Identity = enginetest::DeviceLayerFixture::Identity;

// The device layer with its Scratchpad list filled by the test, as the
// engine fills it from a worker's reading of the unit.
class ScratchpadManager : public K3DeviceManager
{
public:
    void setScratchpad (const juce::Array<CabNameEntry>& entries)
    {
        const juce::ScopedLock sl (scratchpadLock);
        cabNames = entries;
    }

    int getScratchpadSize()
    {
        const juce::ScopedLock sl (scratchpadLock);
        return cabNames.size();
    }
};

juce::Array<CabNameEntry> scratchpadOf (std::initializer_list<const char*> names, int32_t value = 0)
{
    juce::Array<CabNameEntry> entries;
    for (auto* name : names)
        entries.add ({ name, value });
    return entries;
}

class K3CabBanksTest : public enginetest::DeviceLayerFixture
{
protected:
    EffectManager& effects() { return *app->get().getEffectManager(); }

    // Fills the Cab definition of a bank's names: one value string per
    // name and the given numbers.
    void fillList (uint16_t listParam, const juce::StringArray& names, const juce::Array<int32_t>& numbers)
    {
        for (const auto& name : names)
            ASSERT_TRUE (effects().addParamValueString (62, listParam, name));
        for (auto number : numbers)
            ASSERT_TRUE (effects().addCabParamValueNumber (62, listParam, number));
    }

    // A bank list of `count` empty slots of unknown kind.
    void fillEmptyList (uint16_t listParam, int count)
    {
        juce::StringArray names;
        juce::Array<int32_t> numbers;
        for (int i = 0; i < count; ++i)
        {
            names.add ("<EMPTY>");
            numbers.add (255);
        }
        fillList (listParam, names, numbers);
    }

    struct Slot
    {
        juce::String name;
        int32_t value = -1;
        bool found = false;
        bool operator== (const Slot& o) const { return name == o.name && value == o.value && found == o.found; }
        friend void PrintTo (const Slot& s, std::ostream* os)
        {
            *os << (s.found ? "" : "(not found) ") << '"' << s.name << "\" " << s.value;
        }
    };

    Slot slot (K3DeviceManager& m, int bank, int index)
    {
        Slot s;
        s.found = m.getCabSlot (bank, index, s.name, s.value);
        return s;
    }
    Slot slot (int bank, int index) { return slot (*manager, bank, index); }
};

}

//==============================================================================
TEST_F (K3CabBanksTest, BankNamesAndWritabilityFollowTheUnit)
{
    struct Bank
    {
        const char* longName;
        const char* shortName;
        bool writable, regularUser;
    };
    const Bank banks[] = {
        { "Factory 1", "F1", false, false },   { "Factory 2", "F2", false, false },
        { "User 1", "U1", true, true },        { "User 2", "U2", true, true },
        { "Legacy", "L", false, false },       { "Scratchpad", "S", true, false },
        { "User 3 (PN)", "U3PN", true, false },
    };

    // Units with and without "User 2", and which size of Legacy bank each has.
    struct Unit
    {
        Identity identity;
        bool user2, largeLegacy, user3;
    };
    const Unit units[] = {
        { { 17, 0, false, true }, true, false, true },
        { { 17, 1, false, false }, true, true, false },
        { { 32, 10, false, false }, true, true, false },
        { { 33, 0, false, false }, false, true, false },
        { { 33, 0, false, true }, true, true, true },
    };

    for (const auto& u : units)
    {
        identify (u.identity);
        const auto where = juce::String (u.identity.major) + "." + juce::String (u.identity.minor)
                           + (u.identity.markII ? " larger" : " smaller");
        EXPECT_EQ (manager->hasLargeLegacyCabBank(), u.largeLegacy) << where;
        EXPECT_EQ (manager->hasUser3CabBank(), u.user3) << where;

        for (int b = 0; b < 7; ++b)
        {
            const bool exists = b != 3 || u.user2;
            juce::String longName = "x", shortName = "x";
            EXPECT_EQ (manager->getCabBankName (b, false, longName), exists) << where << " bank " << b;
            EXPECT_EQ (manager->getCabBankName (b, true, shortName), exists) << where << " bank " << b;
            EXPECT_EQ (longName, exists ? juce::String (banks[b].longName) : "x") << where << " bank " << b;
            EXPECT_EQ (shortName, exists ? juce::String (banks[b].shortName) : "x") << where << " bank " << b;
            EXPECT_EQ (manager->isWritableCabBank (b), exists && banks[b].writable) << where << " bank " << b;
            EXPECT_EQ (manager->isRegularUserCabBank (b), exists && banks[b].regularUser) << where << " bank " << b;
            EXPECT_EQ (manager->isScratchpadCabBank (b), b == 5);
            EXPECT_EQ (manager->isPlenaraCabBank (b), b == 6);
        }

        for (int b : { -1, 7, 1024 })
        {
            juce::String name = "x";
            EXPECT_FALSE (manager->getCabBankName (b, false, name));
            EXPECT_EQ (name, "x");
            EXPECT_FALSE (manager->isWritableCabBank (b));
        }
    }
}

TEST_F (K3CabBanksTest, ListedBanksShowTrimmedNamesItemIdsAndKinds)
{
    identify ({ 33, 0, false, true });
    fillList (0xFFF3, { "  Clean 1x12 ", "", "   ", "Boom" }, { 0, 255, 2 });
    fillList (0xFFF2, { "Legacy A" }, { 0 });

    // The arrays are appended to.
    juce::StringArray names { "kept" };
    juce::Array<int32_t> values { -7 }, itemIds { -7 };
    EXPECT_EQ (manager->listCabBank (2, names, values, itemIds), 3);   // the count of kinds
    EXPECT_EQ (names, juce::StringArray ({ "kept", "Clean 1x12", "<EMPTY>", "<EMPTY>", "Boom" }));
    EXPECT_EQ (itemIds, juce::Array<int32_t> ({ -7, 2048, 2049, 2050, 2051 }));
    EXPECT_EQ (values, juce::Array<int32_t> ({ -7, 0, 255, 2 }));

    EXPECT_EQ (slot (2, 0), (Slot { "Clean 1x12", 0, true }));
    EXPECT_EQ (slot (2, 2), (Slot { "<EMPTY>", 2, true }));
    EXPECT_EQ (slot (2, 3), (Slot { "Boom", 0, true }));      // a name without a kind
    EXPECT_EQ (slot (2, 40), (Slot { "<EMPTY>", 0, true }));  // past the list
    EXPECT_EQ (slot (4, 0), (Slot { "Legacy A", 0, true }));  // the Legacy list is 0xFFF2
    EXPECT_EQ (slot (0, 5), (Slot { "<EMPTY>", 255, true })); // no list read yet
    EXPECT_EQ (slot (9, 0), (Slot { "", 255, false }));

    names.clear();
    values.clear();
    itemIds.clear();
    EXPECT_EQ (manager->listCabBank (0, names, values, itemIds), 0);
    EXPECT_EQ (manager->listCabBank (-1, names, values, itemIds), 0);
    EXPECT_EQ (manager->listCabBank (4, names, values, itemIds), 1);
    EXPECT_EQ (itemIds, juce::Array<int32_t> ({ 4096 }));
}

TEST_F (K3CabBanksTest, WithoutUserTwoItsListIsNeitherReadNorWritten)
{
    fillList (0xFFF4, { "Second bank IR" }, { 0 });
    identify ({ 33, 0, false, false });

    juce::StringArray names;
    juce::Array<int32_t> values, itemIds;
    EXPECT_EQ (manager->listCabBank (3, names, values, itemIds), 0);
    EXPECT_TRUE (names.isEmpty());
    EXPECT_EQ (slot (3, 0), (Slot { "", 255, false }));
    manager->setCabSlot (3, 0, "Overwritten", 1);
    EXPECT_EQ (manager->findEmptyCabSlot (3, 0), -1);
    EXPECT_FALSE (manager->queueExportUserCab (3, 0));

    identify ({ 33, 0, false, true });
    EXPECT_EQ (slot (3, 0), (Slot { "Second bank IR", 0, true }));
}

TEST_F (K3CabBanksTest, SettingASlotReplacesItsCachedNameAndKindInPlace)
{
    identify ({ 33, 0, false, true });
    fillEmptyList (0xFFF3, 4);
    fillEmptyList (0xFFF5, 2);
    auto list = effects().findParamDefinition (62, 0xFFF3);
    ASSERT_NE (list, nullptr);
    list->setChanged (false);

    manager->setCabSlot (2, 1, "Fresh IR", 0);
    EXPECT_EQ (slot (2, 1), (Slot { "Fresh IR", 0, true }));
    EXPECT_TRUE (list->isChanged());

    manager->setCabSlot (2, 4, "Past the end", 1);
    manager->setCabSlot (2, -1, "Before the start", 1);
    EXPECT_EQ (list->getValueStringCount(), 4);
    EXPECT_EQ (list->getNumberCount(), 4);

    manager->setCabSlot (6, 1, "Plenara IR", 2);
    EXPECT_EQ (slot (6, 1), (Slot { "Plenara IR", 2, true }));
    manager->setCabSlot (12, 0, "Nowhere", 0);   // nothing, no failure

    // The Scratchpad list never grows here.
    ScratchpadManager scratch;
    identify (scratch, { 33, 0, false, true });
    scratch.setScratchpad (scratchpadOf ({ "A", "", "C" }, 255));
    scratch.setCabSlot (5, 1, "B", 1);
    scratch.setCabSlot (5, 3, "D", 1);
    EXPECT_EQ (slot (scratch, 5, 1), (Slot { "B", 1, true }));
    EXPECT_EQ (scratch.getScratchpadSize(), 3);

    juce::StringArray names;
    juce::Array<int32_t> values, itemIds;
    EXPECT_EQ (scratch.listCabBank (5, names, values, itemIds), 3);
    EXPECT_EQ (names, juce::StringArray ({ "A", "B", "C" }));
    EXPECT_EQ (values, juce::Array<int32_t> ({ 255, 1, 255 }));
    EXPECT_EQ (itemIds, juce::Array<int32_t> ({ 5120, 5121, 5122 }));
    EXPECT_EQ (slot (scratch, 5, 3), (Slot { "<EMPTY>", 255, true }));
}

TEST_F (K3CabBanksTest, AnEmptySlotIsFoundOnlyInWritableBanks)
{
    identify ({ 33, 0, false, true });
    fillList (0xFFF0, { "<EMPTY>", "EMPTY" }, {});
    fillList (0xFFF3, { "One", "Two", "empty", "  EMPTY  ", "Five", "" }, {});

    ScratchpadManager scratch;
    identify (scratch, { 33, 0, false, true });
    scratch.setScratchpad (scratchpadOf ({ "A", "B", " ", "D" }));

    struct Case
    {
        int bank, first, expected;
    };
    const Case cases[] = {
        { 0, 0, -1 },   // Factory 1 is never searched
        { 2, 0, 3 },    // blanks around EMPTY; lower case is a name
        { 2, 4, 5 },    // an empty name
        { 2, 6, -1 },   // at the end
        { 2, 60, -1 },
        { 2, -5, 3 },   // searched from the first slot
        { 6, 0, -1 },   // no list read
        { 5, 0, 2 },
        { 5, 3, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (scratch.findEmptyCabSlot (c.bank, c.first), c.expected) << c.bank << " from " << c.first;
}

TEST_F (K3CabBanksTest, UserNameListsAreCompleteWhenEveryBankOfTheUnitHasOne)
{
    identify ({ 32, 0, false, false });   // User 1 and User 2
    EXPECT_FALSE (manager->hasUserCabNameLists());
    fillList (0xFFF3, { "a" }, { 0 });
    EXPECT_FALSE (manager->hasUserCabNameLists());
    fillList (0xFFF4, { "b" }, { 0 });
    EXPECT_TRUE (manager->hasUserCabNameLists());

    identify ({ 33, 0, false, true });   // also User 3 (PN)
    EXPECT_FALSE (manager->hasUserCabNameLists());
    fillList (0xFFF5, { "c" }, { 2 });
    EXPECT_TRUE (manager->hasUserCabNameLists());
}

TEST_F (K3CabBanksTest, CabKindsAreNormalizedByFirmware)
{
    struct Case
    {
        int major;
        int32_t raw, expected;
    };
    const Case cases[] = {
        { 16, 0, 0 }, { 16, 0x10, 1 }, { 16, 0x20, 1 }, { 16, 0x31, 1 }, { 16, 1, 255 }, { 16, 2, 255 },
        { 17, 0, 0 }, { 17, 1, 1 }, { 17, 2, 2 }, { 17, 3, 255 }, { 17, 0x10, 255 }, { 17, -1, 255 }, { 17, 255, 255 },
    };
    for (const auto& c : cases)
    {
        identify ({ c.major, 0 });
        EXPECT_EQ (manager->normalizeCabKind (c.raw), c.expected) << c.major << " raw " << c.raw;
    }

    identify ({ 33, 0 }, false);
    EXPECT_EQ (manager->normalizeCabKind (0), 255);
}

TEST_F (K3CabBanksTest, ExportingAUserSlotQueuesTheExportWithItsItemId)
{
    identify ({ 33, 0, false, true });
    auto& operation = manager->getOperation (OperationId::exportUserCab);

    struct Case
    {
        int bank, slot;
        bool queued;
        int32_t itemId;
    };
    const Case cases[] = {
        { 2, 0, true, 2048 }, { 2, 1023, true, 3071 }, { 3, 5, true, 3077 }, { 5, 15, true, 4111 },
        { 2, 1024, false, 0 }, { 2, -1, false, 0 }, { 5, 16, false, 0 }, { 0, 1, false, 0 }, { 6, 1, false, 0 },
    };
    for (const auto& c : cases)
    {
        manager->removeFinishedOperation (&manager->getOperation (OperationId::exportUserCab));
        manager->getOperation (OperationId::exportUserCab).finish (2);
        EXPECT_EQ (manager->queueExportUserCab (c.bank, c.slot), c.queued) << c.bank << " " << c.slot;
        if (c.queued)
        {
            EXPECT_TRUE (manager->getRunQueue().contains (&operation));
            EXPECT_EQ (operation.number, c.itemId);
            // Refused while it is still running.
            EXPECT_FALSE (manager->queueExportUserCab (2, 0));
            EXPECT_EQ (operation.number, c.itemId);
        }
    }
    manager->removeFinishedOperation (&manager->getOperation (OperationId::exportUserCab));
}

TEST_F (K3CabBanksTest, AScratchpadEntryIsNeverReadHalfReplaced)
{
    // A worker thread replaces Scratchpad entries (as an import does) while
    // the message thread reads them: every entry read must be one that was
    // written whole, name and kind together.
    ScratchpadManager scratch;
    identify (scratch, { 33, 0, false, true });
    juce::Array<CabNameEntry> entries;
    for (int i = 0; i < 16; ++i)
        entries.add ({ "IR " + juce::String (i), i });
    scratch.setScratchpad (entries);

    std::atomic<bool> writing { true };
    std::thread writer ([&] {
        for (int n = 16; n < 20000; ++n)
            scratch.setCabSlot (5, n % 16, n % 7 == 0 ? juce::String ("EMPTY") : "IR " + juce::String (n),
                                n % 7 == 0 ? -n : n);
        writing = false;
    });

    const auto consistent = [] (const juce::String& name, int32_t value) {
        return value < 0 ? name == "EMPTY" : name == "IR " + juce::String (value);
    };

    int reads = 0, torn = 0;
    while (writing || reads == 0)
    {
        const int index = reads % 16;
        juce::String name;
        int32_t value = 0;
        ASSERT_TRUE (scratch.getCabSlot (5, index, name, value));
        torn += consistent (name, value) ? 0 : 1;

        juce::StringArray names;
        juce::Array<int32_t> values, itemIds;
        ASSERT_EQ (scratch.listCabBank (5, names, values, itemIds), 16);
        for (int i = 0; i < 16; ++i)
            torn += consistent (names[i], values[i]) ? 0 : 1;

        const int empty = scratch.findEmptyCabSlot (5, 0);
        EXPECT_GE (empty, -1);
        EXPECT_LT (empty, 16);
        ++reads;
    }
    writer.join();

    EXPECT_EQ (torn, 0);
    EXPECT_EQ (scratch.getScratchpadSize(), 16);
}
} // namespace k3cabbankstest
