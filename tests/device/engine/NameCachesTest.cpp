#include <gtest/gtest.h>

#include "device/engine/K3DeviceManager.h"
#include "device/link/DeviceMessageCodec.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "model/ParamValue.h"
#include "support/TestApplication.h"
#include "support/TestSupport.h"

#include <cstring>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace namecachestest
{
namespace
{
// The device manager with its cached unit state reachable.
class CacheTestManager : public K3DeviceManager
{
public:
    bool usesHighResCabTransfer() override { return highResCabs; }

    void setPresetState (int32_t preset, int32_t edited, const char* name)
    {
        const juce::ScopedLock sl (stateLock);
        presetStateValid = true;
        presetState.bytes.fill (0);
        writeInt32 (presetState.bytes.data() + PresetState::presetNumberOffset, preset);
        writeInt32 (presetState.bytes.data() + PresetState::editedOffset, edited);
        std::memcpy (presetState.bytes.data() + PresetState::presetNameOffset, name, std::strlen (name));
    }

    // Puts the block into a grid cell with its current channel.
    void placeBlock (int cell, int32_t blockId, int32_t channel)
    {
        const juce::ScopedLock sl (gridLock);
        writeInt32 (gridRecords[(size_t) cell].bytes.data(), blockId);
        writeInt32 (gridRecords[(size_t) cell].bytes.data() + 16, channel);
    }

    static void writeInt32 (uint8_t* p, int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            p[i] = (uint8_t) ((uint32_t) v >> (8 * i));
    }

    bool highResCabs = false;
    using Tier3DeviceManager::insertAvailable;
    using Tier3DeviceManager::insertErrorStatus;
    using Tier3DeviceManager::insertStatus;
};

struct Reply
{
    uint32_t command = 26;
    uint32_t effect = 0;
    uint32_t param = 0;
    uint32_t value = 0;
    uint32_t status = 0;
    std::vector<uint8_t> payload;
};

juce::MidiMessage envelope (const Reply& r)
{
    CommandDescriptor d;
    d.command = r.command;
    d.firstArg = r.effect;
    d.secondArg = r.param;
    d.value = r.value;
    d.status = r.status;
    d.payloadLength = (int32_t) r.payload.size();
    if (! r.payload.empty())
        std::memcpy (d.payload, r.payload.data(), r.payload.size());
    DeviceMessageCodec codec;
    juce::MidiMessage message;
    EXPECT_TRUE (codec.encodeParamRequest (&message, &d));
    return message;
}

uint32_t floatBits (float f)
{
    uint32_t bits = 0;
    std::memcpy (&bits, &f, sizeof (bits));
    return bits;
}

std::vector<uint8_t> textBytes (const char* text)
{
    return std::vector<uint8_t> (text, text + std::strlen (text));
}

class NameCachesTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        app = std::make_unique<testsupport::TestApplication>();
        effects = app->get().getEffectManager();
        ASSERT_NE (effects, nullptr);
        manager = std::make_unique<CacheTestManager>();
    }

    void TearDown() override
    {
        manager.reset();
        app.reset();
        TempHomeTest::TearDown();
    }

    void addPresetNames (std::initializer_list<const char*> names)
    {
        for (auto* name : names)
            ASSERT_TRUE (effects->addParamValueString (EffectId::global, 0xFFFF, name));
    }

    std::unique_ptr<testsupport::TestApplication> app;
    EffectManager* effects = nullptr;
    std::unique_ptr<CacheTestManager> manager;
};
}

TEST_F (NameCachesTest, PresetNamesAreListedTrimmedAtTheEndWithBlanksAsEmpty)
{
    juce::StringArray names;
    manager->getPresetNames (names, true);
    EXPECT_TRUE (names.isEmpty());                      // no list yet

    addPresetNames ({ "Clean  ", "   ", "  Lead", "" });
    manager->getPresetNames (names, false);
    EXPECT_EQ (names, juce::StringArray ({ "Clean", "<EMPTY>", "  Lead", "<EMPTY>" }));
}

TEST_F (NameCachesTest, TheEditedPresetShowsItsUnsavedName)
{
    addPresetNames ({ "A", "B", "C" });
    juce::StringArray names;

    manager->setPresetState (1, 1, "Unsaved");
    manager->getPresetNames (names, true);
    EXPECT_EQ (names, juce::StringArray ({ "A", "Unsaved", "C" }));
    manager->getPresetNames (names, false);
    EXPECT_EQ (names, juce::StringArray ({ "A", "B", "C" }));

    // Beyond the known names: in its own slot, the slots between unread.
    manager->setPresetState (5, 1, "Far");
    manager->getPresetNames (names, true);
    EXPECT_EQ (names, juce::StringArray ({ "A", "B", "C", "<NOT READ>", "<NOT READ>", "Far" }));
    manager->setPresetState (3, 1, "Next");
    manager->getPresetNames (names, true);
    EXPECT_EQ (names, juce::StringArray ({ "A", "B", "C", "Next" }));

    // Not edited: the unit's names.
    manager->setPresetState (1, 0, "Unsaved");
    manager->getPresetNames (names, true);
    EXPECT_EQ (names, juce::StringArray ({ "A", "B", "C" }));
}

TEST_F (NameCachesTest, CachedPresetNamesAreReadReplacedAndCleared)
{
    juce::String name;
    EXPECT_FALSE (manager->getCachedPresetName (0, name));
    EXPECT_EQ (manager->clearPresetNames(), nullptr);
    manager->setCachedPresetName (0, "Nowhere");       // no list: nothing happens

    addPresetNames ({ "A", "B" });
    effects->clearChangedFlags();

    manager->setCachedPresetName (2, "Out of range");
    manager->setCachedPresetName (-1, "Out of range");
    auto list = effects->findParamDefinition (EffectId::global, 0xFFFF);
    ASSERT_NE (list, nullptr);
    EXPECT_FALSE (list->isChanged());
    EXPECT_EQ (list->getValueStringCount(), 2);

    manager->setCachedPresetName (1, "Renamed");
    EXPECT_TRUE (list->isChanged());
    ASSERT_TRUE (manager->getCachedPresetName (1, name));
    EXPECT_EQ (name, "Renamed");
    EXPECT_FALSE (manager->getCachedPresetName (2, name));

    effects->clearChangedFlags();
    EXPECT_EQ (manager->clearPresetNames(), list);
    EXPECT_EQ (list->getValueStringCount(), 0);
    EXPECT_TRUE (list->isChanged());
}

TEST_F (NameCachesTest, CabinetNamesAreAnsweredOnlyForHighResolutionUnits)
{
    ASSERT_TRUE (effects->addParamValueString (EffectId::firstCab, 86, "Slot zero"));
    ASSERT_TRUE (effects->addParamValueString (EffectId::firstCab, 86, "Slot one"));
    juce::String name = "old";

    EXPECT_FALSE (manager->getCachedCabName (1, 1, name));
    EXPECT_TRUE (name.isEmpty());

    manager->highResCabs = true;
    EXPECT_TRUE (manager->getCachedCabName (1, 1, name));
    EXPECT_EQ (name, "Slot one");
    EXPECT_TRUE (manager->getCachedCabName (1, 7, name));     // no such slot
    EXPECT_TRUE (name.isEmpty());
    EXPECT_TRUE (manager->getCachedCabName (0, 0, name));     // no list for kind 0
    EXPECT_TRUE (name.isEmpty());
    EXPECT_FALSE (manager->getCachedCabName (4, 0, name));
    EXPECT_FALSE (manager->getCachedCabName (-1, 0, name));
}

TEST_F (NameCachesTest, ClearingTheCabinetBankListsEmptiesBoth)
{
    for (auto param : { 0xFFF3, 0xFFF4 })
    {
        ASSERT_TRUE (effects->addParamValueString (EffectId::firstCab, (uint16_t) param, "IR"));
        ASSERT_TRUE (effects->addCabParamValueNumber (EffectId::firstCab, (uint16_t) param, 7));
    }
    effects->clearChangedFlags();

    auto returned = manager->clearCabBankNames();
    EXPECT_EQ (returned, effects->findParamDefinition (EffectId::firstCab, 0xFFF4));
    for (auto param : { 0xFFF3, 0xFFF4 })
    {
        auto list = effects->findParamDefinition (EffectId::firstCab, (uint16_t) param);
        ASSERT_NE (list, nullptr);
        EXPECT_EQ (list->getValueStringCount(), 0);
        EXPECT_EQ (list->getNumberCount(), 0);
        EXPECT_TRUE (list->isChanged());
    }
}

TEST_F (NameCachesTest, ParameterRepliesAreStoredInTheBlocksCurrentChannel)
{
    constexpr uint16_t amp = EffectId::firstAmp;
    manager->setPresetState (0, 0, "");
    manager->placeBlock (10, amp, 2);

    manager->storeParameterReply (envelope ({ 9, amp, 11, floatBits (0.25f), 0, textBytes ("Drive 3.0\0junk") }));
    ParamValue stored;
    ASSERT_TRUE (effects->getParamValue (amp, 11, 2, stored));
    EXPECT_EQ (stored.displayText, "Drive 3.0");
    EXPECT_FLOAT_EQ (stored.value, 0.25f);
    EXPECT_FALSE (effects->getParamValue (amp, 11, 0, stored));

    // Bit 7 on the first byte: no display text.
    manager->storeParameterReply (envelope ({ 82, amp, 12, floatBits (0.5f), 0, { 0x80, 'x', 'y' } }));
    ASSERT_TRUE (effects->getParamValue (amp, 12, 2, stored));
    EXPECT_TRUE (stored.displayText.isEmpty());

    // The index reply stores the value index.
    manager->storeParameterIndexReply (envelope ({ 27, amp, 13, 6, 0, {} }));
    ASSERT_TRUE (effects->getParamValue (amp, 13, 2, stored));
    EXPECT_EQ (stored.valueIndex, 6);

    // A block the grid does not hold goes to channel 0.
    manager->storeParameterValueReply (envelope ({ 26, EffectId::firstReverb, 3, floatBits (1.0f), 0, textBytes ("Hall") }));
    ASSERT_TRUE (effects->getParamValue (EffectId::firstReverb, 3, 0, stored));
    EXPECT_EQ (stored.displayText, "Hall");
}

TEST_F (NameCachesTest, RepliesThatFailOrNameNoBlockStoreNothing)
{
    constexpr uint16_t amp = EffectId::firstAmp;
    ParamValue stored;

    manager->storeParameterReply (envelope ({ 9, amp, 20, floatBits (0.5f), 4, textBytes ("Failed") }));
    EXPECT_FALSE (effects->getParamValue (amp, 20, 0, stored));

    manager->storeParameterValueReply (envelope ({ 26, EffectId::firstShunt + 3, 1, 0, 0, textBytes ("Shunt") }));
    EXPECT_FALSE (effects->hasInstanceValues (EffectId::firstShunt + 3));

    // A good reply, then a message that is no envelope reply: the second must
    // not store the first one's values again under any name.
    manager->storeParameterValueReply (envelope ({ 26, amp, 21, floatBits (0.5f), 0, textBytes ("First") }));
    ParamValue cleared;
    cleared.effectId = amp;
    cleared.paramId = 21;
    effects->storeParamValue (0, cleared);
    const uint8_t notEnvelope[] = { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x08, 0x00, 0x00 };
    manager->storeParameterValueReply (juce::MidiMessage::createSysExMessage (notEnvelope + 1, (int) sizeof (notEnvelope) - 1));
    manager->storeParameterReply (juce::MidiMessage::createSysExMessage (notEnvelope + 1, (int) sizeof (notEnvelope) - 1));
    ASSERT_TRUE (effects->getParamValue (amp, 21, 0, stored));
    EXPECT_TRUE (stored.displayText.isEmpty());
}

TEST_F (NameCachesTest, ReplyTextsAreCutAt31CharactersAndKeep8BitCharacters)
{
    constexpr uint16_t amp = EffectId::firstAmp;
    manager->storeParameterValueReply (envelope ({ 26, amp, 1, 0, 0, textBytes ("0123456789012345678901234567890123456789") }));
    ParamValue stored;
    ASSERT_TRUE (effects->getParamValue (amp, 1, 0, stored));
    EXPECT_EQ (stored.displayText, "0123456789012345678901234567890");

    manager->storeParameterValueReply (envelope ({ 26, amp, 2, 0, 0, { 'G', 0xE9, 'n', 0xFF } }));
    ASSERT_TRUE (effects->getParamValue (amp, 2, 0, stored));
    EXPECT_EQ (stored.displayText, juce::String (juce::CharPointer_UTF8 ("G\xc3\xa9n\xc3\xbf")));
}

TEST_F (NameCachesTest, GlobalRepliesKeepTheDeviceNameAndTheEditorRefreshFlag)
{
    juce::String name;
    manager->storeParameterValueReply (envelope ({ 26, EffectId::global, 1334, 0, 0, textBytes ("Stage rig") }));
    manager->getDeviceName (name);
    EXPECT_EQ (name, "Stage rig");

    // A failed reply keeps the name.
    manager->storeParameterValueReply (envelope ({ 26, EffectId::global, 1334, 0, 3, textBytes ("Other") }));
    manager->getDeviceName (name);
    EXPECT_EQ (name, "Stage rig");

    EXPECT_FALSE (manager->isEditorRefreshFlagSet());
    manager->storeParameterValueReply (envelope ({ 26, EffectId::global, 14654, floatBits (1.0f), 0, {} }));
    EXPECT_TRUE (manager->isEditorRefreshFlagSet());
    manager->storeParameterValueReply (envelope ({ 26, EffectId::global, 14654, floatBits (0.0f), 0, {} }));
    EXPECT_FALSE (manager->isEditorRefreshFlagSet());
}

TEST_F (NameCachesTest, InsertRepliesGiveAvailabilityAndTheFirstFailure)
{
    struct Case { uint32_t status; uint32_t value; int answer; bool available; int statusAfter; };
    const Case cases[] = {
        { 0, 5, 5, true, 0 },
        { 3, 5, 3, false, 3 },
        { 0, 0xFFFFFFFFu, 2, false, 2 },     // a negative count
        { 0, 0, 0, true, 0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (manager->readInsertAvailability (envelope ({ 56, 0, 0, c.value, c.status, {} })), c.answer);
        EXPECT_EQ (manager->insertAvailable, c.available);
        EXPECT_EQ (manager->insertStatus, c.statusAfter);
    }

    manager->readInsertStatus (envelope ({ 50, 0, 0, 0, 3, {} }));
    manager->readInsertStatus (envelope ({ 50, 0, 0, 0, 5, {} }));
    EXPECT_EQ (manager->insertErrorStatus, 3);
}
} // namespace namecachestest
