#include "device/engine/EngineFixture.h"

#include "device/engine/PresetCabBundleThread.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/nam/NamSysExMessages.h"
#include "library/PresetBundle.h"
#include "library/PresetTranslatorTier3.h"
#include "model/CabBankKind.h"
#include "model/K3EffectManager.h"
#include "sim/SimBlockCatalogue.h"
#include "support/SimDefinitions.h"
#include "support/UnitJobStarters.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

// The bundle thread end to end: the engine's "Export Preset Bundle" and
// "Import Preset Bundle" operations run the real thread against the
// simulated unit, through the real transport.
namespace presetcabbundlethreadtest
{
namespace
{
using enginetest::EngineTimer;

constexpr int resultDone = 2;
constexpr int resultFailed = 4;
constexpr uint16_t cab1 = 62, irPlayer1 = 195, namPlayer1 = 206;

uint32_t bitsOf (float value)
{
    uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// Keeps the status texts of every bundle thread it made once the thread goes.
class RecordingThread : public PresetCabBundleThread
{
public:
    RecordingThread (const FirmwareVersion& device, Tier3DeviceManager* owner, juce::StringArray& sink)
        : PresetCabBundleThread (device, owner), out (sink)
    {
    }
    ~RecordingThread() override
    {
        stopThread (Tier3DeviceManager::bundleThreadStopWaitMs);
        out = getStatusHistory();
    }

private:
    juce::StringArray& out;
};

class RecordingManager : public K3DeviceManager
{
public:
    std::unique_ptr<PresetBundleThread> createBundleThread (const FirmwareVersion& device) override
    {
        return std::make_unique<RecordingThread> (device, this, statusTexts);
    }

    PresetBundle& bundleRef()
    {
        if (presetBundle == nullptr)
            presetBundle = std::make_unique<PresetBundle>();
        return *presetBundle;
    }

    juce::StringArray statusTexts;
};

class PresetCabBundleThreadTest : public enginetest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        unit->setMarkII (true);
        effects = app->get().getEffectManager();
        ASSERT_NE (effects, nullptr);
        ASSERT_TRUE (testsupport::loadSimDefinitionsOf (*effects, BlockType::cab));
    }

    void TearDown() override
    {
        timer.reset();
        bundleManager.reset();
        EngineFixture::TearDown();
    }

    // The manager, identified, with the NAM model list read. The worker
    // that reads the list asks the application's manager for the unit's
    // slot count: it is identified first.
    void connect (bool readNamList = true)
    {
        {
            EngineTimer programTimer (*manager);
            ASSERT_TRUE (manager->queueVersionQuery());
            ASSERT_TRUE (EngineFixture::runUntilIdle());
        }
        bundleManager = std::make_unique<RecordingManager>();
        timer = std::make_unique<EngineTimer> (*bundleManager);
        ASSERT_TRUE (bundleManager->queueVersionQuery());
        ASSERT_TRUE (runIdle());
        ASSERT_TRUE (bundleManager->isDeviceInfoKnown());
        if (! readNamList)
            return;
        ASSERT_TRUE (bundleManager->queueRefreshNamModels());
        ASSERT_TRUE (runIdle (60000));
    }

    bool runIdle (int deadlineMs = 60000)
    {
        return testsupport::pumpUntil ([&] { return bundleManager->getRunQueue().isEmpty(); }, deadlineMs);
    }

    // The names the editor knows of a bank's slots (the rest are blank).
    void nameCabSlots (int bank, const std::map<int, juce::String>& names)
    {
        const auto list = cabBankInfos[bank].listParam;
        const int last = names.rbegin()->first;
        for (int slot = 0; slot <= last; ++slot)
        {
            const auto it = names.find (slot);
            effects->addParamValueString (cab1, list, it != names.end() ? it->second : juce::String());
            effects->addCabParamValueNumber (cab1, list, 0);
        }
    }

    void writeIr (int bank, int slot, const juce::String& name)
    {
        ASSERT_TRUE (unit->withState ([&] (SimUnitState& s) {
            return s.cabinets.write (bank, slot, s.identity, SimCabinetStore::makeIr (name, 0x80, (uint32_t) (bank * 1024 + slot)));
        }));
    }

    void writeNamModel (int slot, const juce::String& name)
    {
        auto record = std::make_unique<NamModelRecord>();
        name.copyToUTF8 (record->info.name, sizeof (record->info.name));
        record->valid = 1;
        std::vector<uint32_t> words ((size_t) NamSysEx::imageWordCount);
        recordToNamWords (*record, words.data());
        ASSERT_TRUE (unit->withState ([&] (SimUnitState& s) { return s.nam.write (0, slot, s.identity, words); }));
    }

    juce::String namNameOnUnit (int slot)
    {
        return unit->withState ([&] (SimUnitState& s) {
            std::vector<uint32_t> words;
            if (! s.nam.read (0, slot, s.identity, words) || (words[7] & 0xFF000000u) == 0)
                return juce::String();
            auto record = std::make_unique<NamModelRecord>();
            namWordsToRecord (words.data(), (int) words.size(), *record);
            return juce::String (juce::CharPointer_UTF8 (record->info.name));
        });
    }

    juce::String irNameOnUnit (int bank, int slot)
    {
        return unit->withState ([&] (SimUnitState& s) {
            juce::String name;
            uint32_t kind = 0;
            if (s.cabinets.isEmpty (bank, slot) || ! s.cabinets.getName (bank, slot, s.identity, name, kind))
                return juce::String();
            return name;
        });
    }

    void setParam (uint16_t effectId, int paramId, float value)
    {
        ASSERT_EQ (unit->withState ([&] (SimUnitState& s) {
            SimParamReading reading;
            return s.setParameter (effectId, paramId, 9, bitsOf (value), reading);
        }), SimStatus::ok) << effectId << "/" << paramId;
    }

    // A parameter of a stored preset's block (channel 0) as a plain value.
    int storedParam (int preset, uint16_t effectId, int paramId, int channel = 0)
    {
        return unit->withState ([&] (SimUnitState& s) {
            const auto& p = s.getStoredPreset (preset);
            auto it = p.blocks.find (effectId);
            if (it == p.blocks.end())
                return -1;
            const auto& def = it->second.type->params[(size_t) paramId];
            return (int) std::lround (def.plainFromWord (it->second.getWord (channel, paramId)));
        });
    }

    // Preset 17 in the edit buffer, named "Glass Lead", holding a Cab with
    // two slots on one User 1 cabinet and a factory slot, an IR Player on
    // User 2 and a NAM Player on slot 5.
    void buildPreset()
    {
        writeIr (cabBankUser1, 7, "Room 4x12");
        writeIr (cabBankUser2, 3, "Hall 2x12");
        writeNamModel (5, "Crunch Model");
        nameCabSlots (cabBankFactory1, { { 12, "Factory Green" } });
        nameCabSlots (cabBankUser1, { { 7, "Room 4x12" } });
        nameCabSlots (cabBankUser2, { { 3, "Hall 2x12" } });

        unit->withState ([] (SimUnitState& s) {
            s.changePreset (17);
            auto& p = s.getEditBuffer();
            p.grid = {};
            p.blocks.clear();
            p.addPresetBlocks();
            p.name = "Glass Lead";
            p.touch();
            return true;
        });
        ASSERT_TRUE (unit->placeBlock (0, cab1));
        ASSERT_TRUE (unit->placeBlock (6, irPlayer1));
        ASSERT_TRUE (unit->placeBlock (12, namPlayer1));

        setParam (cab1, 0, 2);      // slot 1: User 1, number 7
        setParam (cab1, 4, 7);
        setParam (cab1, 1, 2);      // slot 2: the same cabinet
        setParam (cab1, 5, 7);
        setParam (cab1, 2, 0);      // slot 3: Factory 1, number 12
        setParam (cab1, 6, 12);
        setParam (irPlayer1, 0, 3); // IR slot 1: User 2, number 3
        setParam (irPlayer1, 1, 3);
        setParam (namPlayer1, 0, 5);
    }

    PresetBundle exportBundle()
    {
        bundleManager->statusTexts.clear();
        EXPECT_TRUE (bundleManager->queueFileOperation (5));
        EXPECT_TRUE (runIdle (120000));
        EXPECT_EQ (bundleManager->getOperation (OperationId::exportPresetBundle).getResult(), resultDone);
        return bundleManager->bundleRef();
    }

    int importBundle (const PresetBundle& bundle)
    {
        bundleManager->statusTexts.clear();
        EXPECT_TRUE (bundleManager->queueImportPresetBundle (&bundle));
        EXPECT_TRUE (runIdle (180000));
        return bundleManager->getOperation (OperationId::importPresetBundle).getResult();
    }

    EffectManager* effects = nullptr;
    std::unique_ptr<RecordingManager> bundleManager;
    std::unique_ptr<EngineTimer> timer;
};

juce::String nameInDump (const juce::MemoryBlock& dump)
{
    juce::String name;
    readCabSysExName (dump, name);
    return name.trim();
}
} // namespace

TEST_F (PresetCabBundleThreadTest, ExportReadsThePresetItsCabinetsAndItsModel)
{
    buildPreset();
    connect();
    const auto bundle = exportBundle();

    EXPECT_EQ (bundle.deviceId, 16);
    EXPECT_EQ (bundle.deviceMajor, 33u);
    EXPECT_EQ (bundle.preset.location, 17u);
    EXPECT_EQ (bundle.preset.name, "Glass Lead");
    EXPECT_EQ (bundle.preset.file, "Glass Lead.syx");
    EXPECT_FALSE (bundle.preset.data.isEmpty());

    struct Expected
    {
        uint32_t cabId;
        int channel, slot, bank, number;
        const char* name;
        const char* file;
        bool withData;
        int duplicate;
    };
    const Expected expected[] = {
        { cab1, 0, 0, 2, 7, "Room 4x12", "cabs/Room 4x12.syx", true, 0 },
        { cab1, 0, 1, 2, 7, "Room 4x12", "cabs/Room 4x12.syx", true, 1 },
        { cab1, 0, 2, 0, 12, "Factory Green", "", false, 0 },
        { irPlayer1, 0, 0, 3, 3, "Hall 2x12", "cabs/Hall 2x12.syx", true, 0 },
    };
    ASSERT_EQ (bundle.cabItems.size(), (int) std::size (expected));
    for (int i = 0; i < bundle.cabItems.size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& item = *bundle.cabItems[i];
        const auto& e = expected[i];
        EXPECT_EQ (item.cabId, e.cabId);
        EXPECT_EQ (item.channel, e.channel);
        EXPECT_EQ (item.slotIndex, e.slot);
        EXPECT_EQ (item.bank, e.bank);
        EXPECT_EQ (item.number, e.number);
        EXPECT_EQ (item.name, e.name);
        EXPECT_EQ (item.file, e.file);
        EXPECT_EQ (item.duplicate, e.duplicate);
        EXPECT_EQ (! item.data.isEmpty(), e.withData);
        if (e.withData)
        {
            EXPECT_EQ (nameInDump (item.data), e.name);
        }
    }

    ASSERT_EQ (bundle.namItems.size(), 1);
    const auto& nam = *bundle.namItems[0];
    EXPECT_EQ (nam.namId, namPlayer1);
    EXPECT_EQ (nam.channel, 0);
    EXPECT_EQ (nam.slot, 5);
    EXPECT_EQ (nam.name, "Crunch Model");
    EXPECT_EQ (nam.file, "nam/Crunch Model.syx");
    juce::String dumpName;
    ASSERT_TRUE (getNamSysExName (nam.data, dumpName));
    EXPECT_EQ (dumpName, "Crunch Model");

    juce::StringArray texts { "Preset Bundle: initializing", "Preset Bundle: Reading current preset data" };
    for (const auto* block : { "Cab", "IR Player", "NAM Player" })
        for (const auto* channel : { "A", "B", "C", "D" })
            texts.add (juce::String ("Preset Bundle: Read ") + block + " channel " + channel);
    EXPECT_EQ (bundleManager->statusTexts, texts);

    // Written and read back, the bundle is the same.
    auto written = bundle;
    written.markDuplicateFiles();
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("tarqon-export-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + ".qvlBundle");
    juce::String error;
    ASSERT_TRUE (written.writeBundleFile (file, error)) << error;
    PresetBundle read;
    const bool readOk = read.readBundleFile (file, error);
    file.deleteFile();
    ASSERT_TRUE (readOk) << error;
    EXPECT_EQ (read.preset.data, bundle.preset.data);
    ASSERT_EQ (read.cabItems.size(), bundle.cabItems.size());
    for (int i = 0; i < read.cabItems.size(); ++i)
    {
        EXPECT_EQ (read.cabItems[i]->name, bundle.cabItems[i]->name);
        EXPECT_EQ (read.cabItems[i]->bank, bundle.cabItems[i]->bank);
        EXPECT_EQ (read.cabItems[i]->number, bundle.cabItems[i]->number);
        EXPECT_EQ (read.cabItems[i]->data, bundle.cabItems[i]->data);
    }
    ASSERT_EQ (read.namItems.size(), 1);
    EXPECT_EQ (read.namItems[0]->data, nam.data);
}

// The user banks' names were never read (the lists are read at start-up only
// when asked to): the IRs the preset uses are asked of the unit and carried
// all the same; a slot the unit holds nothing in is named as left out.
TEST_F (PresetCabBundleThreadTest, UserIrsWhoseNamesAreNotCachedAreReadFromTheUnit)
{
    buildPreset();
    // Only the factory bank's names are held.
    effects->findParamDefinition (cab1, (uint16_t) cabBankInfos[cabBankUser1].listParam)->clearValueStrings();
    effects->findParamDefinition (cab1, (uint16_t) cabBankInfos[cabBankUser2].listParam)->clearValueStrings();
    // Slot 4 of the Cab: an empty User 1 slot.
    setParam (cab1, 3, 2);
    setParam (cab1, 7, 9);
    connect();
    const auto bundle = exportBundle();

    juce::StringArray carried;
    for (const auto* item : bundle.cabItems)
    {
        if (item->bank == cabBankUser1 || item->bank == cabBankUser2)
        {
            EXPECT_FALSE (item->data.isEmpty()) << item->name;
            EXPECT_EQ (nameInDump (item->data), item->name);
        }
        carried.addIfNotAlreadyThere (item->name);
    }
    EXPECT_TRUE (carried.contains ("Room 4x12")) << carried.joinIntoString (", ");
    EXPECT_TRUE (carried.contains ("Hall 2x12")) << carried.joinIntoString (", ");
    EXPECT_TRUE (bundleManager->statusTexts.contains ("Preset Bundle: left out User 1 slot 10 (empty on the unit)"))
        << bundleManager->statusTexts.joinIntoString (" | ");
}

// Extended cabinet addressing (firmware above 21) with the channel's
// addressing parameter set: the slot is named by the unit's own list and has
// neither file nor data.
TEST_F (PresetCabBundleThreadTest, AnUnbankedCabSlotHasANameButNoData)
{
    unit->withState ([] (SimUnitState& s) {
        auto& p = s.getEditBuffer();
        p.grid = {};
        p.blocks.clear();
        p.addPresetBlocks();
        p.name = "Orvane";
        p.touch();
        return true;
    });
    ASSERT_TRUE (unit->placeBlock (0, cab1));
    setParam (cab1, 31, 1);  // addressing
    for (int slot = 0; slot < 4; ++slot)
        setParam (cab1, 85 + slot, 2);
    connect();

    const auto bundle = exportBundle();
    // Four slots on one cabinet: one item and three duplicates.
    ASSERT_EQ (bundle.cabItems.size(), 4);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        const auto& item = *bundle.cabItems[i];
        EXPECT_EQ (item.name, "Orvane 4x12 Vintage");
        EXPECT_EQ (item.number, 2);
        EXPECT_EQ (item.bank, -1);
        EXPECT_TRUE (item.file.isEmpty());
        EXPECT_TRUE (item.data.isEmpty());
        EXPECT_EQ (item.duplicate, i == 0 ? 0 : 1);
    }
}

// On model 17 a Cab block has two slots: the third and fourth are not read.
TEST_F (PresetCabBundleThreadTest, OnModel17TheThirdAndFourthCabSlotsAreNotRead)
{
    buildPreset();
    setParam (cab1, 3, 2);  // slot 4: the User 1 cabinet as well
    setParam (cab1, 7, 7);
    unit->withState ([] (SimUnitState& s) { s.identity.model = 17; return true; });
    {
        EngineTimer programTimer (*manager);
        manager->addSupportedModel ({ 17, 0, 0, 0 });
        ASSERT_TRUE (manager->queueVersionQuery());
        ASSERT_TRUE (EngineFixture::runUntilIdle());
    }
    bundleManager = std::make_unique<RecordingManager>();
    bundleManager->addSupportedModel ({ 17, 0, 0, 0 });
    timer = std::make_unique<EngineTimer> (*bundleManager);
    ASSERT_TRUE (bundleManager->queueVersionQuery());
    ASSERT_TRUE (runIdle());
    FirmwareVersion firmware;
    ASSERT_TRUE (bundleManager->getFirmwareInfo (firmware, false));
    ASSERT_EQ (firmware.model, 17);

    const auto bundle = exportBundle();
    EXPECT_EQ (bundle.deviceId, 17);
    juce::StringArray read;
    for (const auto* item : bundle.cabItems)
        read.add (juce::String (item->cabId) + "/" + juce::String (item->slotIndex));
    EXPECT_EQ (read, juce::StringArray ({ "62/0", "62/1", "195/0" }));
}

TEST (PresetCabBundleThreadSlots, CabSlotsReadPerBlockByModel)
{
    EXPECT_EQ (PresetCabBundleThread::cabSlotsForModel (16), 4);
    for (int model : { 8, 17, 18, 20 })
        EXPECT_EQ (PresetCabBundleThread::cabSlotsForModel (model), 2) << model;
    for (int model : { 0, 3, 7, 10, 21 })
        EXPECT_EQ (PresetCabBundleThread::cabSlotsForModel (model), 0) << model;
}

// The exported bundle goes into a unit that holds none of it, at other
// locations: the NAM model, the preset with its cabinet and model settings,
// and the IRs arrive, and the preset is stored.
TEST_F (PresetCabBundleThreadTest, ImportWritesModelsPresetLocationsAndIrs)
{
    buildPreset();
    connect();
    auto bundle = exportBundle();

    // The unit now holds nothing of the bundle (another unit's memory).
    unit->withState ([] (SimUnitState& s) {
        s.cabinets = SimCabinetStore();
        s.nam = SimNamStore();
        s.setPresetMemory (99);
        return true;
    });

    // The places the import dialog chose.
    bundle.importPreset = 1;
    bundle.preset.location = 40;
    for (auto* item : bundle.cabItems)
    {
        item->importItem = 1;
        if (item->bank == cabBankUser1)
            item->number = 20;
        if (item->bank == cabBankUser2)
            item->number = 11;
    }
    ASSERT_EQ (bundle.namItems.size(), 1);
    bundle.namItems[0]->importItem = 1;
    bundle.namItems[0]->slot = 9;
    // A second model beyond the unit's 256 slots is skipped, without failing.
    auto* beyond = new BundleNamItem (*bundle.namItems[0]);
    beyond->namId = 207;
    beyond->slot = 300;
    beyond->file = "nam/Beyond.syx";
    beyond->name = "Beyond";
    bundle.namItems.add (beyond);

    EXPECT_EQ (importBundle (bundle), resultDone);

    EXPECT_EQ (namNameOnUnit (9), "Crunch Model");
    EXPECT_EQ (irNameOnUnit (cabBankUser1, 20), "Room 4x12");
    EXPECT_EQ (irNameOnUnit (cabBankUser2, 11), "Hall 2x12");
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.getStoredPresetName (40); }), "Glass Lead");
    EXPECT_EQ (storedParam (40, cab1, 0), 2);
    EXPECT_EQ (storedParam (40, cab1, 4), 20);
    EXPECT_EQ (storedParam (40, cab1, 5), 20);
    EXPECT_EQ (storedParam (40, cab1, 2), 0);
    EXPECT_EQ (storedParam (40, cab1, 6), 12);
    EXPECT_EQ (storedParam (40, irPlayer1, 0), 3);
    EXPECT_EQ (storedParam (40, irPlayer1, 1), 11);
    EXPECT_EQ (storedParam (40, namPlayer1, 0), 9);

    NamModelInfo info;
    ASSERT_TRUE (bundleManager->getNamModelInfo (9, info));
    EXPECT_EQ (getNamModelName (info), "Crunch Model");

    EXPECT_TRUE (bundleManager->statusTexts.contains ("Writing NAM model \"Crunch Model\""));
    EXPECT_TRUE (bundleManager->statusTexts.contains ("Writing preset 40"));
    EXPECT_TRUE (bundleManager->statusTexts.contains ("Writing IR \"Room 4x12\""));
    EXPECT_TRUE (bundleManager->statusTexts[bundleManager->statusTexts.size() - 1].contains ("\"Beyond\" (NAM slot 300)"));
}

// A bundle made on model 18 carries a preset of that model: it arrives
// translated for the connected unit; without a translator it is refused.
TEST_F (PresetCabBundleThreadTest, APresetOfAnotherModelArrivesTranslated)
{
    buildPreset();
    connect();
    auto bundle = exportBundle();

    PresetTranslatorTier3 toModel18;
    ASSERT_TRUE (toModel18.loadSysEx (bundle.preset.data, 16));
    ASSERT_TRUE (toModel18.convertTo (18));
    juce::MemoryBlock model18;
    ASSERT_TRUE (toModel18.buildSysEx (model18));
    ASSERT_GT (model18.getSize(), 5u);
    ASSERT_EQ ((uint8_t) model18[4], 18);

    bundle.deviceId = 18;
    bundle.preset.data = model18;
    bundle.preset.location = 41;
    bundle.importPreset = 1;
    bundle.cabItems.clear();
    bundle.namItems.clear();

    EXPECT_EQ (importBundle (bundle), resultFailed);
    EXPECT_TRUE (bundleManager->statusTexts.contains ("Preset Bundle: The preset cannot be converted for this unit"));
    EXPECT_NE (unit->withState ([] (SimUnitState& s) { return s.getStoredPresetName (41); }), "Glass Lead");

    PresetTranslatorTier3 converter;
    bundleManager->setPresetConverter (&converter);
    EXPECT_EQ (importBundle (bundle), resultDone);
    bundleManager->setPresetConverter (nullptr);

    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.getStoredPresetName (41); }), "Glass Lead");
    EXPECT_EQ (storedParam (41, cab1, 4), 7);
}

// An IR for the full-resolution bank is rebuilt at its full length (output
// format 3) before it is written there.
TEST_F (PresetCabBundleThreadTest, AnIrForTheFullResolutionBankIsWrittenAtFullLength)
{
    buildPreset();
    connect();
    auto bundle = exportBundle();
    ASSERT_FALSE (bundle.cabItems.isEmpty());

    PresetBundle irOnly;
    irOnly = bundle;
    irOnly.importPreset = 0;
    irOnly.namItems.clear();
    while (irOnly.cabItems.size() > 1)
        irOnly.cabItems.removeLast();
    irOnly.cabItems[0]->bank = cabBankUser3;
    irOnly.cabItems[0]->number = 2;
    irOnly.cabItems[0]->importItem = 1;

    EXPECT_EQ (importBundle (irOnly), resultDone);
    EXPECT_EQ (irNameOnUnit (cabBankUser3, 2), "Room 4x12");
    const auto words = unit->withState ([] (SimUnitState& s) {
        std::vector<uint32_t> w;
        s.cabinets.read (cabBankUser3, 2, s.identity, w);
        return w;
    });
    EXPECT_GT (words.size(), (size_t) 60000);
    // Nothing of the preset was touched.
    EXPECT_EQ (unit->countEnvelopeRequests (38), 0);
}

// An enciphered Hyvona IR cannot be read, only passed on as it is: a
// standard bank takes it unchanged, the Plenara bank refuses it with a word.
TEST_F (PresetCabBundleThreadTest, AHyvonaIrGoesToAStandardBankUnchangedAndNotToThePlenaraBank)
{
    buildPreset();
    ASSERT_TRUE (unit->withState ([] (SimUnitState& s) {
        return s.cabinets.write (cabBankUser1, 7, s.identity, SimCabinetStore::makeIr ("Room 4x12", 0xA0, 77));
    }));
    connect();
    auto bundle = exportBundle();
    ASSERT_FALSE (bundle.cabItems.isEmpty());
    const auto wordsOf = [this] (int bank, int slot) {
        return unit->withState ([&] (SimUnitState& s) {
            std::vector<uint32_t> w;
            s.cabinets.read (bank, slot, s.identity, w);
            return w;
        });
    };
    const auto original = wordsOf (cabBankUser1, 7);
    ASSERT_FALSE (original.empty());

    PresetBundle irOnly;
    irOnly = bundle;
    irOnly.importPreset = 0;
    irOnly.namItems.clear();
    while (irOnly.cabItems.size() > 1)
        irOnly.cabItems.removeLast();
    irOnly.cabItems[0]->importItem = 1;
    irOnly.cabItems[0]->number = 30;
    ASSERT_EQ (irOnly.cabItems[0]->bank, cabBankUser1);

    EXPECT_EQ (importBundle (irOnly), resultDone) << bundleManager->statusTexts.joinIntoString (" | ");
    EXPECT_EQ (irNameOnUnit (cabBankUser1, 30), "Room 4x12");
    EXPECT_EQ (wordsOf (cabBankUser1, 30), original);

    irOnly.cabItems[0]->bank = cabBankUser3;
    irOnly.cabItems[0]->number = 2;
    EXPECT_NE (importBundle (irOnly), resultDone);
    EXPECT_EQ (irNameOnUnit (cabBankUser3, 2), "");
    EXPECT_TRUE (bundleManager->statusTexts.joinIntoString ("|").contains ("\"Room 4x12\" is a Hyvona IR"))
        << bundleManager->statusTexts.joinIntoString (" | ");
}

// The map is outside input: an item that names what the unit does not have
// changes nothing and is named in the status text.
TEST_F (PresetCabBundleThreadTest, UntrustedItemsChangeNothingAndAreReported)
{
    buildPreset();
    connect();
    const auto exported = exportBundle();

    struct Case
    {
        const char* what;
        std::function<void (BundleItem&)> change;
        const char* reported;
    };
    const Case cases[] = {
        { "Global block", [] (BundleItem& i) { i.cabId = 1; }, "is no Cab or IR Player block" },
        { "channel 9", [] (BundleItem& i) { i.channel = 9; }, "channel 9" },
        { "bank 9", [] (BundleItem& i) { i.bank = 9; }, "bank 9" },
        { "number 5000", [] (BundleItem& i) { i.number = 5000; }, "number 5000" },
    };

    // With the preset, and with the IRs alone.
    for (const bool withPreset : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            SCOPED_TRACE (withPreset ? "with the preset" : "IRs alone");
            unit->withState ([] (SimUnitState& s) { s.cabinets = SimCabinetStore(); return true; });

            PresetBundle bundle;
            bundle = exported;
            bundle.namItems.clear();
            bundle.importPreset = withPreset ? 1 : 0;
            bundle.preset.location = 40;
            while (bundle.cabItems.size() > 1)
                bundle.cabItems.removeLast();
            bundle.cabItems[0]->importItem = 1;
            c.change (*bundle.cabItems[0]);

            EXPECT_EQ (importBundle (bundle), resultDone);
            if (withPreset)
            {
                // The preset arrives as it was exported; the item changed nothing.
                EXPECT_EQ (storedParam (40, cab1, 0), 2);
                EXPECT_EQ (storedParam (40, cab1, 4), 7);
            }
            EXPECT_EQ (irNameOnUnit (cabBankUser1, 7), "");
            ASSERT_FALSE (bundleManager->statusTexts.isEmpty());
            const auto last = bundleManager->statusTexts[bundleManager->statusTexts.size() - 1];
            EXPECT_TRUE (last.contains (c.reported)) << bundleManager->statusTexts.joinIntoString (" | ");
            // Named once.
            EXPECT_EQ (last.indexOf (c.reported), last.lastIndexOf (c.reported)) << last;
        }

    // A preset location the unit does not have: nothing is written, and the
    // operation fails with what failed.
    auto bundle = exported;
    bundle.namItems.clear();
    bundle.cabItems.clear();
    bundle.importPreset = 1;
    bundle.preset.location = 5000;
    const auto editedBefore = unit->withState ([] (SimUnitState& s) { return s.getEditBuffer().name; });
    unit->clearLog();
    EXPECT_EQ (importBundle (bundle), resultFailed);
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.getEditBuffer().name; }), editedBefore);
    EXPECT_EQ (unit->countEnvelopeRequests (38), 0);
    EXPECT_TRUE (bundleManager->statusTexts.joinIntoString ("|").contains ("preset location 5000"));
}

// A failed read (left unanswered or refused) ends the export as failed,
// with what failed as its status: a refusal is no data to bundle.
TEST_F (PresetCabBundleThreadTest, AFailedReadFailsTheExport)
{
    buildPreset();
    connect();

    struct Case
    {
        const char* what;
        uint8_t function;
        bool refused;
        const char* status;
    };
    const Case cases[] = {
        { "preset dump", 0x03, false, "Preset Bundle: Unable to read the current preset data" },
        { "cabinet dump", 0x19, false, "Preset Bundle: Unable to read the cabinet \"Room 4x12\"" },
        { "preset dump refused", 0x03, true, "Preset Bundle: Unable to read the current preset data" },
        { "cabinet dump refused", 0x19, true, "Preset Bundle: Unable to read the cabinet \"Room 4x12\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto fail = [&] (bool on) {
            if (c.refused)
                unit->setForcedFunctionStatus (c.function, on ? SimStatus::notAvailable : -1);
            else
                unit->setSilentFunction (c.function, on);
        };
        fail (true);
        bundleManager->statusTexts.clear();
        ASSERT_TRUE (bundleManager->queueFileOperation (5));
        ASSERT_TRUE (runIdle (120000));
        fail (false);
        EXPECT_EQ (bundleManager->getOperation (OperationId::exportPresetBundle).getResult(), resultFailed);
        ASSERT_FALSE (bundleManager->statusTexts.isEmpty());
        EXPECT_EQ (bundleManager->statusTexts[bundleManager->statusTexts.size() - 1], c.status);
    }

    // A dump that arrives whole but does not reassemble (its footer's
    // checksum is wrong) would give a bundle whose preset no unit takes.
    unit->addHandlers ([] (SimHandlerTable& table) {
        table.setRawHandler (0x03, [] (SimContext& ctx, const SimFrame&) {
            const auto words = ctx.state.getEditBuffer().getImage();
            ctx.reply (SimFrameWriter (ctx.model(), 0x77).septets (127, 1).septets (0, 1).septets ((uint32_t) words.size(), 3).finish());
            uint32_t checksum = 0;
            for (size_t start = 0; start < words.size(); start += 1024)
            {
                const size_t count = std::min (words.size() - start, (size_t) 1024);
                SimFrameWriter w (ctx.model(), 0x78);
                w.septets ((uint32_t) count, 2);
                for (size_t i = 0; i < count; ++i)
                {
                    w.word16 (words[start + i]);
                    checksum ^= words[start + i];
                }
                w.zeros (3 * (1024 - count));
                ctx.reply (w.finish());
            }
            ctx.reply (SimFrameWriter (ctx.model(), 0x79).septets (checksum ^ 1u, 3).finish());
        });
    });
    bundleManager->statusTexts.clear();
    ASSERT_TRUE (bundleManager->queueFileOperation (5));
    ASSERT_TRUE (runIdle (120000));
    EXPECT_EQ (bundleManager->getOperation (OperationId::exportPresetBundle).getResult(), resultFailed);
    EXPECT_EQ (bundleManager->statusTexts.joinIntoString ("|"),
               "Preset Bundle: initializing|Preset Bundle: Reading current preset data|"
               "Preset Bundle: The current preset data could not be reassembled");
}
// The NAM model a preset plays is never left out without a word: one the
// editor's list does not hold is read from the unit, and one the list names
// but the unit no longer holds is named among the items left out.
TEST_F (PresetCabBundleThreadTest, AModelTheEditorHasNoNameOfIsCarriedAndAGoneOneIsNamed)
{
    buildPreset();
    connect (false);
    auto bundle = exportBundle();
    ASSERT_EQ (bundle.namItems.size(), 1);
    EXPECT_EQ (bundle.namItems[0]->slot, 5);
    EXPECT_EQ (bundle.namItems[0]->name, "Crunch Model");
    EXPECT_EQ (bundle.namItems[0]->file, "nam/Crunch Model.syx");

    // The list names the model; then the unit's slot is emptied.
    ASSERT_TRUE (bundleManager->queueRefreshNamModels());
    ASSERT_TRUE (runIdle (60000));
    writeNamModel (5, "");
    bundle = exportBundle();
    EXPECT_EQ (bundle.namItems.size(), 0);
    EXPECT_TRUE (bundleManager->statusTexts.contains ("Preset Bundle: left out \"Crunch Model\" in NAM slot 6 (empty on the unit)"))
        << bundleManager->statusTexts.joinIntoString ("|");
}

// A unit that refused its device information (0x47) connects with its
// capacity unknown: the model its preset plays is still read and carried
// (or named as left out), never dropped without a word. With the device
// information (the plain path) it is carried as well.
TEST_F (PresetCabBundleThreadTest, AModelIsCarriedWhenTheUnitRefusedItsDeviceInformation)
{
    for (const bool refused : { false, true })
    {
        SCOPED_TRACE (refused ? "0x47 refused" : "0x47 answered");
        buildPreset();
        unit->setForcedFunctionStatus (0x47, refused ? 5 : -1);
        {
            EngineTimer programTimer (*manager);
            ASSERT_TRUE (manager->queueVersionQuery());
            ASSERT_TRUE (EngineFixture::runUntilIdle());
        }
        timer.reset();
        bundleManager = std::make_unique<RecordingManager>();
        timer = std::make_unique<EngineTimer> (*bundleManager);
        ASSERT_TRUE (bundleManager->queueVersionQuery());
        ASSERT_TRUE (runIdle());
        ASSERT_EQ (bundleManager->isDeviceInfoKnown(), ! refused);
        ASSERT_TRUE (bundleManager->isFirmwareKnown());

        const auto bundle = exportBundle();
        unit->setForcedFunctionStatus (0x47, -1);
        ASSERT_EQ (bundle.namItems.size(), 1) << bundleManager->statusTexts.joinIntoString ("|");
        EXPECT_EQ (bundle.namItems[0]->slot, 5);
        EXPECT_EQ (bundle.namItems[0]->name, "Crunch Model");
        EXPECT_FALSE (bundle.namItems[0]->data.isEmpty());
    }
}

// A cabinet dump that arrives whole but whose data does not check out (a
// sample changed on the way, the dump's checksum no longer holds) fails the
// export: the bundle would carry an IR no unit takes back.
TEST_F (PresetCabBundleThreadTest, ADamagedCabinetDumpFailsTheExport)
{
    buildPreset();
    connect();
    unit->addHandlers ([] (SimHandlerTable& table) {
        auto previous = *table.findRaw (0x19);
        table.setRawHandler (0x19, [previous] (SimContext& ctx, const SimFrame& frame) {
            previous (ctx, frame);
            if (ctx.replies.size() < 3)
                return;
            // One byte of the first data frame changes; the frame's own
            // checksum is made right again, so that the link takes it.
            auto& data = ctx.replies[1];
            std::vector<uint8_t> bytes (data.getRawData(), data.getRawData() + data.getRawDataSize());
            const size_t at = bytes.size() / 2;
            bytes[at] = (uint8_t) (bytes[at] ^ 0x01);
            uint8_t sum = 0;
            for (size_t i = 0; i + 2 < bytes.size(); ++i)
                sum ^= bytes[i];
            bytes[bytes.size() - 2] = (uint8_t) (sum & 0x7F);
            data = juce::MidiMessage (bytes.data(), (int) bytes.size());
        });
    });
    bundleManager->statusTexts.clear();
    ASSERT_TRUE (bundleManager->queueFileOperation (5));
    ASSERT_TRUE (runIdle (120000));
    EXPECT_EQ (bundleManager->getOperation (OperationId::exportPresetBundle).getResult(), resultFailed);
    ASSERT_FALSE (bundleManager->statusTexts.isEmpty());
    EXPECT_EQ (bundleManager->statusTexts[bundleManager->statusTexts.size() - 1],
               "Preset Bundle: The cabinet \"Room 4x12\" read from the unit is damaged (its data does not check out)");
}
//==============================================================================
// The bundle export's items, walked from their rows of the table of unit
// jobs: each read of a cabinet (its name, when the editor has none, and its
// dump) and of a NAM model refused and left unanswered in turn. The export
// fails, saying which item it could not read, and hands over no bundle.
namespace
{
using testsupport::UnitJobFault;

const std::vector<UnitJobId> bundleRows { UnitJobId::bundleExportCab, UnitJobId::bundleExportNamModel };
const testsupport::UnitJobWalk walk { "BundleExportItems", bundleRows };

class BundleExportItems : public PresetCabBundleThreadTest, public ::testing::WithParamInterface<UnitJobFault>
{
};
} // namespace

TEST_P (BundleExportItems, AnItemThatCannotBeReadFailsTheExportInItsOwnWords)
{
    const auto& fault = GetParam();
    buildPreset();
    // The user banks' names are not held: the cabinets' names are asked of
    // the unit.
    effects->findParamDefinition (cab1, (uint16_t) cabBankInfos[cabBankUser1].listParam)->clearValueStrings();
    effects->findParamDefinition (cab1, (uint16_t) cabBankInfos[cabBankUser2].listParam)->clearValueStrings();
    auto& clock = useManualClock();
    connect();
    bundleManager->bundleRef().clear();

    const auto fail = [&] (bool on) {
        const auto& r = fault.request;
        if (r.envelope)
            unit->setCommandFaultOnNth (r.number, on ? 1 : 0, fault.silent ? -1 : (int) SimStatus::notAvailable);
        else if (fault.silent)
            unit->setSilentFunction ((uint8_t) r.number, on);
        else
            unit->setForcedFunctionStatus ((uint8_t) r.number, on ? (int) SimStatus::notAvailable : -1);
    };
    fail (true);
    bundleManager->statusTexts.clear();
    ASSERT_TRUE (bundleManager->queueFileOperation (5));
    // A request left unanswered ends with its time-out, which passes with
    // the clock.
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        if (fault.silent)
            clock.advance (500);
        return bundleManager->getRunQueue().isEmpty();
    }, 120000));
    fail (false);

    EXPECT_EQ (bundleManager->getOperation (OperationId::exportPresetBundle).getResult(), resultFailed);
    ASSERT_FALSE (bundleManager->statusTexts.isEmpty());
    const auto told = bundleManager->statusTexts[bundleManager->statusTexts.size() - 1];
    EXPECT_TRUE (told.startsWith ("Preset Bundle: Unable to read the ")) << told;
    EXPECT_TRUE (bundleManager->bundleRef().cabItems.isEmpty());
    EXPECT_TRUE (bundleManager->bundleRef().namItems.isEmpty());
}

INSTANTIATE_TEST_SUITE_P (Rows, BundleExportItems, ::testing::ValuesIn (testsupport::unitJobFaults (bundleRows)),
                          [] (const auto& info) { return testsupport::unitJobFaultName (info.param); });
} // namespace presetcabbundlethreadtest
