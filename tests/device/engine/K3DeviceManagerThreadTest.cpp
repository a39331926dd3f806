#include "device/engine/WorkerFixture.h"

#include "model/K3EffectManager.h"

#include <numeric>

namespace
{
using enginetest::simulatedFirmware;

constexpr int readCabNamesJob = 5;
constexpr uint16_t user1List = 0xFFF3, user2List = 0xFFF4, user3List = 0xFFF5;

// The device layer's answers about the unit's cabinet banks, set by the
// test; the worker reads the banks these answers give the unit. Kinds pass
// through its normalisation marked (+100), so that the test sees which
// kinds went through it.
class BankAnswers : public K3DeviceManager
{
public:
    bool user2 = false, user3 = false, largeLegacy = false;

    bool isRegularUserCabBank (int bank) override { return bank == 2 || (bank == 3 && user2); }
    bool hasUser3CabBank() override { return user3; }
    bool hasLargeLegacyCabBank() override { return largeLegacy; }
    int32_t normalizeCabKind (int32_t rawKind) override { return rawKind + 100; }

    void adoptWorker (std::unique_ptr<DeviceManagerThread> worker) { workerThread = std::move (worker); }
    juce::Array<CabNameEntry> getScratchpadList() const { return cabNames; }
};

// The unit's worker, asking the given manager about the banks.
class CabWorker : public K3DeviceManagerThread
{
public:
    explicit CabWorker (Tier3DeviceManager& answers) : K3DeviceManagerThread (simulatedFirmware(), {})
    {
        deviceManager = &answers;
    }
};

class K3DeviceManagerThreadTest : public enginetest::WorkerFixture
{
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        answersHolder = std::make_unique<BankAnswers>();
    }

    void TearDown() override
    {
        answersHolder.reset();
        WorkerFixture::TearDown();
    }

    void writeIr (int bank, int slot, const juce::String& name, uint8_t formatCode)
    {
        ASSERT_TRUE (unit->withState ([&] (SimUnitState& s) {
            return s.cabinets.write (bank, slot, s.identity, SimCabinetStore::makeIr (name, formatCode, 7));
        }));
    }

    K3EffectManager& effects() { return *app->get().getEffectManager(); }

    ParamDefinition::Ptr list (uint16_t id) { return effects().findParamDefinition (EffectId::firstCab, id); }

    void fillList (uint16_t id, const juce::String& name, int32_t kind)
    {
        effects().addParamValueString (EffectId::firstCab, id, name);
        effects().addCabParamValueNumber (EffectId::firstCab, id, kind);
    }

    static std::vector<uint32_t> range (uint32_t first, uint32_t count)
    {
        std::vector<uint32_t> values (count);
        std::iota (values.begin(), values.end(), first);
        return values;
    }

    static std::vector<uint32_t> concat (std::initializer_list<std::vector<uint32_t>> parts)
    {
        std::vector<uint32_t> all;
        for (const auto& p : parts)
            all.insert (all.end(), p.begin(), p.end());
        return all;
    }

    bool runJob (DeviceManagerThread& worker, int32_t argument)
    {
        return worker.startOperation (readCabNamesJob, argument) && waitForEnd (worker, 120000);
    }

    std::unique_ptr<BankAnswers> answersHolder;
    BankAnswers& answers() { return *answersHolder; }
};
}

//==============================================================================
TEST_F (K3DeviceManagerThreadTest, UserBanksAndTheScratchpadLandInTheirLists)
{
    unit->setMarkII (true);
    answers().user2 = true;
    answers().user3 = true;
    writeIr (2, 0, "Crunch 4x12", 0x80);
    writeIr (2, 1023, "Last Of User 1", 0xA0);
    writeIr (3, 5, "Room Hyvona", 0xA0);
    writeIr (6, 2, "Plenara Hall", 0xB0);
    writeIr (5, 3, "Scratch Take", 0x80);
    fillList (user1List, "Stale", 9);

    auto worker = std::make_unique<CabWorker> (answers());
    ASSERT_TRUE (worker->startOperation (readCabNamesJob, -1));
    bool progressSeen = false;
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        juce::String status;
        worker->getStatusText (status);
        progressSeen = progressSeen || (status.startsWith ("Reading cabinet names (User 1, slot ") && status.endsWith (")..."));
        return ! worker->isThreadRunning();
    }, 120000));
    EXPECT_TRUE (progressSeen);
    EXPECT_FALSE (worker->hasFailed());

    // User 1, User 2 and User 3 (PN) slot by slot, then the Scratchpad.
    EXPECT_EQ (requestedValues (75), concat ({ range (2048, 1024), range (3072, 1024), range (6144, 64), range (5120, 16) }));

    struct Expect
    {
        uint16_t list;
        int size;
        int slot;
        const char* name;
        int32_t kind;
    };
    for (const auto& e : { Expect { user1List, 1024, 0, "Crunch 4x12", 100 }, Expect { user1List, 1024, 1023, "Last Of User 1", 101 },
                           Expect { user1List, 1024, 1, "", 255 }, Expect { user2List, 1024, 5, "Room Hyvona", 101 },
                           Expect { user3List, 64, 2, "Plenara Hall", 102 } })
    {
        SCOPED_TRACE (juce::String::toHexString (e.list) + " slot " + juce::String (e.slot));
        auto definition = list (e.list);
        ASSERT_NE (definition, nullptr);
        EXPECT_EQ (definition->getValueStringCount(), e.size);
        EXPECT_EQ (definition->getNumberCount(), e.size);
        juce::String name;
        int32_t kind = -1;
        EXPECT_TRUE (definition->getValueString (e.slot, name));
        EXPECT_TRUE (definition->getValueNumber (e.slot, kind));
        EXPECT_EQ (name, e.name);
        EXPECT_EQ (kind, e.kind) << "an empty slot is of no kind";
        EXPECT_TRUE (definition->isChanged());
    }

    // The Scratchpad's names go to the manager's own list.
    answers().adoptWorker (std::move (worker));
    answers().takeCabNameList();
    const auto scratchpad = answers().getScratchpadList();
    ASSERT_EQ (scratchpad.size(), 16);
    EXPECT_EQ (scratchpad[3].name, "Scratch Take");
    EXPECT_EQ (scratchpad[3].value, 100);
    EXPECT_EQ (scratchpad[0].name, "");
}

TEST_F (K3DeviceManagerThreadTest, WithoutUser2ItsListIsEmptiedAndThePlenaraListKept)
{
    fillList (user2List, "Old U2", 0);
    fillList (user3List, "Old PN", 2);

    CabWorker worker (answers());
    ASSERT_TRUE (runJob (worker, -1));

    EXPECT_EQ (requestedValues (75), concat ({ range (2048, 1024), range (5120, 16) }));
    ASSERT_NE (list (user2List), nullptr);
    EXPECT_EQ (list (user2List)->getValueStringCount(), 0);
    EXPECT_EQ (list (user2List)->getNumberCount(), 0);
    ASSERT_NE (list (user3List), nullptr);
    EXPECT_EQ (list (user3List)->getValueStrings(), juce::StringArray ("Old PN"));
    EXPECT_EQ (list (user1List)->getValueStringCount(), 1024);
}

TEST_F (K3DeviceManagerThreadTest, OneBankReadsTheSlotsTheUnitHas)
{
    struct Case
    {
        const char* name;
        int bank;
        int firmwareMinor;
        bool largeLegacy, user2;
        std::vector<uint32_t> values;
        const char* firstName;
    };
    const Case cases[] = {
        { "Legacy on 17.00", 4, 0, false, false, range (4096, 189), "Legacy 001" },
        { "Legacy on 17.01", 4, 1, true, false, range (4096, 199), "Legacy 001" },
        { "User 3 (PN)", 6, 1, false, false, range (6144, 64), nullptr },
        { "User 2 that the unit lacks", 3, 1, false, false, {}, nullptr },
        { "a bank that does not exist", 7, 1, false, false, {}, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        unit->setFirmwareVersion (17, c.firmwareMinor, false);
        answers().largeLegacy = c.largeLegacy;
        answers().user2 = c.user2;
        unit->clearLog();

        CabWorker worker (answers());
        ASSERT_TRUE (runJob (worker, c.bank));
        EXPECT_EQ (requestedValues (75), c.values);

        juce::Array<CabNameEntry> names;
        worker.getCabNames (names);
        EXPECT_EQ (names.size(), c.values.size() >= 16 ? 16 : 0);
        if (c.firstName != nullptr)
        {
            EXPECT_EQ (names[0].name, c.firstName);
        }
    }
}

TEST_F (K3DeviceManagerThreadTest, SlotsThatCannotBeNamedKeepTheirDefaults)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        const char* slotName;
    };
    const Case cases[] = {
        { "refused by the unit", [this] { unit->setForcedCommandStatus (75, 5); }, "<UNKNOWN>" },
        { "a name of 8-bit bytes",
          [this] {
              unit->setForcedCommandStatus (75, -1);
              unit->addHandlers ([] (SimHandlerTable& table) {
                  table.setEnvelopeHandler (75, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
                      const std::vector<uint8_t> name { 0xC1, 'a', 'b', 0 };
                      ctx.replyEnvelope (r, 0, 0, 1, 0, name);
                  });
              });
          },
          "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.arrange();
        CabWorker worker (answers());
        ASSERT_TRUE (runJob (worker, -2));

        juce::Array<CabNameEntry> names;
        worker.getCabNames (names);
        ASSERT_EQ (names.size(), 16);
        for (const auto& entry : names)
        {
            EXPECT_EQ (entry.name, c.slotName);
            EXPECT_EQ (entry.value, 255);
        }
        EXPECT_FALSE (worker.hasFailed()) << "an unnamed slot is a result, not a failure";
    }
}

TEST_F (K3DeviceManagerThreadTest, AStoppedReadEndsAsFailedAndReadsNoFurtherBank)
{
    fillList (user2List, "Old U2", 0);
    answers().user2 = true;
    unit->setMarkII (true);

    CabWorker worker (answers());
    ASSERT_TRUE (worker.startOperation (readCabNamesJob, -1));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (75) >= 20; }, 10000));
    worker.signalThreadShouldExit();
    ASSERT_TRUE (waitForEnd (worker));

    EXPECT_TRUE (worker.hasFailed());
    const auto values = requestedValues (75);
    ASSERT_FALSE (values.empty());
    EXPECT_LT (values.back(), 3072u) << "nothing past the bank being read";
    EXPECT_EQ (list (user2List)->getValueStringCount(), 0) << "a bank not read stays cleared";
}

TEST_F (K3DeviceManagerThreadTest, TheDeviceLayersWorkerReadsTheScratchpad)
{
    writeIr (5, 15, "Last Scratch", 0x80);
    auto worker = manager->createWorkerThread (simulatedFirmware(), {});
    ASSERT_NE (dynamic_cast<K3DeviceManagerThread*> (worker.get()), nullptr);
    ASSERT_TRUE (runJob (*worker, -2));

    juce::Array<CabNameEntry> names;
    worker->getCabNames (names);
    ASSERT_EQ (names.size(), 16);
    EXPECT_EQ (names[15].name, "Last Scratch");
    EXPECT_EQ (requestedValues (75), range (5120, 16));
}

TEST_F (K3DeviceManagerThreadTest, DefinitionReadersSkipGlobalAndSwitchParametersOutsideTheirTables)
{
    struct Case
    {
        int blockType, paramId;
        bool read;
    };
    const Case cases[] = {
        { 1, 0, false },     { 1, 1, true },      { 1, 64, true },      { 1, 65, false },    { 1, 97, true },
        { 1, 98, false },    { 1, 3598, true },   { 1, 3619, false },   { 1, 8464, false },  { 1, 8469, true },
        { 1, 14653, false }, { 1, 14656, true },  { 1, 14657, false },  { 56, 0, true },     { 56, 1, false },
        { 56, 2240, true },  { 56, 5652, false }, { 57, 0, true },      { 57, 216, true },   { 57, 1284, false },
        { 57, 1332, true },  { 57, 1333, false }, { 10, 0, true },      { 10, 60000, true },
        // The named Global parameters and the first of each control-switch
        // group; not the rest of a group.
        { 1, 96, true },     { 1, 114, true },    { 1, 902, true },     { 1, 903, false },   { 1, 1334, true },
        { 1, 1335, false },  { 1, 7034, true },   { 1, 7035, false },   { 1, 7058, true },   { 1, 7082, true },
        { 1, 7083, false },  { 1, 8368, true },   { 1, 8369, true },    { 1, 14649, true },  { 1, 14648, false },
    };

    CabWorker worker (answers());
    for (const auto& c : cases)
        EXPECT_EQ (worker.shouldReadParameter (c.blockType, c.paramId), c.read)
            << "block type " << c.blockType << ", parameter " << c.paramId;
}
