#include "device/engine/PkSwitchFunctionTables.h"
#include "device/engine/DeviceLayerFixture.h"

#include <array>
#include <functional>
#include <tuple>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace k3firmwaregatestest
{
namespace
{
using Identity = enginetest::DeviceLayerFixture::Identity;
class K3FirmwareGatesTest : public enginetest::DeviceLayerFixture {};

const juce::String untouched ("(caller's text)");

// The five gates that explain themselves.
struct MessageGate
{
    const char* name;
    std::function<bool (K3DeviceManager&, juce::String&)> ask;
    const char* message;
};

const std::vector<MessageGate>& messageGates()
{
    static const std::vector<MessageGate> gates {
        { "Scene Swap", [] (K3DeviceManager& m, juce::String& r) { return m.supportsSceneSwap (r); },
          "Please install Tarqon III firmware 8.00 or greater for Scene Swap support." },
        { "Scene Manager", [] (K3DeviceManager& m, juce::String& r) { return m.supportsSceneManager (r); },
          "Please install Tarqon III firmware 12.03 or greater for Scene Manager support." },
        { "Layout Link View", [] (K3DeviceManager& m, juce::String& r) { return m.supportsLayoutViewLinks (r); },
          "Please install Tarqon III firmware 12.06 or greater for Layout Link View support." },
        { "Preset Bundle", [] (K3DeviceManager& m, juce::String& r) { return m.supportsPresetBundle (r); },
          "Please install Tarqon III firmware 17.00 or greater for Preset Bundle support." },
        { "Setlists/Songs", [] (K3DeviceManager& m, juce::String& r) { return m.supportsSetlistsSongs (r); },
          "Please install Tarqon III firmware 19.06 or greater for Setlists/Songs support." },
    };
    return gates;
}

// Features without a message, each with the first firmware that has it.
struct SilentGate
{
    const char* name;
    int major, minor;
    std::function<bool (K3DeviceManager&)> ask;
};

const std::vector<SilentGate>& silentGates()
{
    static const std::vector<SilentGate> gates {
        { "block set counters", 14, 5, [] (K3DeviceManager& m) { return m.supportsBlockSetCounters(); } },
        { "device name query", 14, 5, [] (K3DeviceManager& m) { return m.supportsDeviceNameQuery(); } },
        { "address since 10.00", 10, 0, [] (K3DeviceManager& m) { uint16_t e, p; return m.getParamAddressSince1000 (e, p); } },
        { "addresses since 6.05", 6, 5, [] (K3DeviceManager& m) { uint16_t a, b, c, d; return m.getParamAddressesSince0605 (a, b, c, d); } },
        { "parameter since 12.04", 12, 4, [] (K3DeviceManager& m) { uint16_t p; return m.getParamIdSince1204 (p); } },
        { "Plenara IRs", 17, 0, [] (K3DeviceManager& m) { return m.supportsPlenaraIrs(); } },
        { "cab slot clear", 17, 0, [] (K3DeviceManager& m) { return m.supportsCabSlotClear(); } },
        { "large Legacy bank", 17, 1, [] (K3DeviceManager& m) { return m.hasLargeLegacyCabBank(); } },
        { "firmware 20", 20, 0, [] (K3DeviceManager& m) { return m.isFirmwareAtLeast20(); } },
        { "high-resolution cab transfer", 22, 0, [] (K3DeviceManager& m) { return m.usesHighResCabTransfer(); } },
        { "amp channel soft reset", 28, 6, [] (K3DeviceManager& m) { return m.supportsAmpChannelSoftReset (0, 0); } },
        { "global flag address", 28, 8, [] (K3DeviceManager& m) { uint16_t e, p; return m.getGlobalFlagParamAddress (e, p); } },
        { "firmware 31 value scaling", 31, 0, [] (K3DeviceManager& m) { return m.usesFirmware31ValueScaling(); } },
        { "metronome", 31, 0, [] (K3DeviceManager& m) { return m.supportsMetronome(); } },
        { "NAM models", 33, 0, [] (K3DeviceManager& m) { return m.supportsNamModels(); } },
        { "NAM scratchpad", 33, 0, [] (K3DeviceManager& m) { return m.hasNamScratchpad (nullptr); } },
    };
    return gates;
}
}

TEST_F (K3FirmwareGatesTest, GatesWithAMessageFollowTheFirmwareAndExplainARefusal)
{
    // Firmware, beta mark, and which of the five gates pass (in table order).
    struct Row
    {
        int major, minor;
        bool beta;
        std::array<bool, 5> passes;
    };
    const Row rows[] = {
        { 7, 99, false, { false, false, false, false, false } },
        { 8, 0, false, { true, false, false, false, false } },
        { 12, 2, false, { true, false, false, false, false } },
        { 12, 3, false, { true, true, false, false, false } },
        { 12, 5, false, { true, true, false, false, false } },
        { 12, 6, false, { true, true, true, false, false } },
        { 16, 99, false, { true, true, true, false, false } },
        { 17, 0, false, { true, true, true, true, false } },
        { 19, 5, false, { true, true, true, true, false } },
        { 19, 6, false, { true, true, true, true, true } },
        // Beta firmware: major byte 0x53 is 19, 0x54 is 20.
        { 19, 5, true, { true, true, true, true, false } },
        { 20, 0, true, { true, true, true, true, true } },
        { 33, 0, false, { true, true, true, true, true } },
    };

    for (const auto& row : rows)
    {
        identify ({ row.major, row.minor, row.beta });
        for (size_t g = 0; g < messageGates().size(); ++g)
        {
            const auto& gate = messageGates()[g];
            juce::String reason = untouched;
            const bool passes = gate.ask (*manager, reason);
            const auto where = juce::String (row.major) + "." + juce::String (row.minor).paddedLeft ('0', 2)
                               + (row.beta ? " beta " : " ") + gate.name;
            EXPECT_EQ (passes, row.passes[g]) << where;
            EXPECT_EQ (reason, row.passes[g] ? untouched : juce::String (gate.message)) << where;
        }
    }
}

TEST_F (K3FirmwareGatesTest, SilentGatesOpenAtTheirFirmware)
{
    for (const auto& gate : silentGates())
    {
        const int belowMajor = gate.minor == 0 ? gate.major - 1 : gate.major;
        const int belowMinor = gate.minor == 0 ? 99 : gate.minor - 1;

        identify ({ belowMajor, belowMinor });
        EXPECT_FALSE (gate.ask (*manager)) << gate.name << " below";
        identify ({ gate.major, gate.minor });
        EXPECT_TRUE (gate.ask (*manager)) << gate.name << " at";
        // The beta mark is not part of the version.
        identify ({ gate.major, gate.minor, true });
        EXPECT_TRUE (gate.ask (*manager)) << gate.name << " beta";
        identify ({ belowMajor, belowMinor, true });
        EXPECT_FALSE (gate.ask (*manager)) << gate.name << " beta below";
    }
}

TEST_F (K3FirmwareGatesTest, BeforeTheDeviceInformationEveryGateIsClosedAndLeavesTheTextAlone)
{
    identify ({ 33, 10, false, true }, false);
    ASSERT_TRUE (manager->isFirmwareKnown());
    ASSERT_FALSE (manager->isDeviceInfoKnown());

    for (const auto& gate : messageGates())
    {
        juce::String reason = untouched;
        EXPECT_FALSE (gate.ask (*manager, reason)) << gate.name;
        EXPECT_EQ (reason, untouched) << gate.name;
    }
    for (const auto& gate : silentGates())
        EXPECT_FALSE (gate.ask (*manager)) << gate.name;
    EXPECT_FALSE (manager->hasUser3CabBank());
    EXPECT_EQ (manager->getNamModelSlotCount(), 0);

    // The performance view is there on every firmware, even now.
    juce::String reason = untouched;
    EXPECT_TRUE (manager->supportsPerformanceView (reason));
    EXPECT_EQ (reason, untouched);
    manager->resetDeviceState();
    EXPECT_TRUE (manager->supportsPerformanceView (reason));
}

TEST_F (K3FirmwareGatesTest, AddressesOfNewerParametersAreGivenFromTheirFirmware)
{
    identify ({ 9, 99 });
    uint16_t effectId = 77, paramId = 77;
    EXPECT_FALSE (manager->getParamAddressSince1000 (effectId, paramId));
    EXPECT_EQ (effectId, 0);   // cleared even when refused
    EXPECT_EQ (paramId, 0);

    uint16_t a = 9, b = 9, c = 9, d = 9;
    identify ({ 6, 4 });
    EXPECT_FALSE (manager->getParamAddressesSince0605 (a, b, c, d));
    EXPECT_EQ (std::vector<int> ({ a, b, c, d }), std::vector<int> ({ 9, 9, 9, 9 }));

    uint16_t flagEffect = 9, flagParam = 9, since1204 = 9;
    identify ({ 28, 7 });
    EXPECT_FALSE (manager->getGlobalFlagParamAddress (flagEffect, flagParam));
    EXPECT_EQ (flagEffect, 9);

    identify ({ 28, 8 });
    ASSERT_TRUE (manager->getParamAddressSince1000 (effectId, paramId));
    EXPECT_EQ (std::vector<int> ({ effectId, paramId }), std::vector<int> ({ 1, 7500 }));
    ASSERT_TRUE (manager->getParamAddressesSince0605 (a, b, c, d));
    EXPECT_EQ (std::vector<int> ({ a, b, c, d }), std::vector<int> ({ 1, 7499, 199, 2235 }));
    ASSERT_TRUE (manager->getGlobalFlagParamAddress (flagEffect, flagParam));
    EXPECT_EQ (std::vector<int> ({ flagEffect, flagParam }), std::vector<int> ({ 1, 14654 }));
    ASSERT_TRUE (manager->getParamIdSince1204 (since1204));
    EXPECT_EQ (since1204, 5648);
}

TEST_F (K3FirmwareGatesTest, TheLargerUnitGetsMoreNamSlotsAndItsOwnCabBanks)
{
    struct Row
    {
        Identity identity;
        bool user2, user3;
        int namSlots;
    };
    const Row rows[] = {
        { { 33, 0, false, false }, false, false, 128 },
        { { 33, 0, false, true }, true, true, 256 },
        { { 32, 99, false, false }, true, false, 0 },
        { { 32, 99, false, true }, true, true, 0 },
        { { 16, 99, false, true }, true, false, 0 },
        { { 17, 0, false, true }, true, true, 0 },
        { { 0x21, 0, true, false }, false, false, 128 },   // beta 33
        // Another model: "User 2" always, never the larger unit's banks or NAM.
        { { 33, 0, false, true, 17 }, true, false, 0 },
    };

    for (const auto& row : rows)
    {
        identify (row.identity);
        const auto where = juce::String (row.identity.major) + (row.identity.markII ? " larger" : " smaller")
                           + " model " + juce::String (row.identity.model);
        EXPECT_EQ (manager->hasExtendedCabBank(), row.user2) << where;
        EXPECT_EQ (manager->hasUser3CabBank(), row.user3) << where;
        EXPECT_EQ (manager->getNamModelSlotCount(), row.namSlots) << where;
        EXPECT_EQ (manager->supportsNamModels(), row.namSlots > 0) << where;

        juce::Array<int32_t> banks;
        manager->listUserCabBanks (true, true, true, banks);
        EXPECT_EQ (banks, row.user2 ? juce::Array<int32_t> ({ 2, 3, 6, 5 }) : juce::Array<int32_t> ({ 2, 6, 5 })) << where;
    }
}

TEST_F (K3FirmwareGatesTest, UserTwoOnNewFirmwareWaitsForTheDeviceInformation)
{
    EXPECT_FALSE (manager->hasExtendedCabBank());   // nothing known

    identify ({ 33, 0, false, true }, false);
    EXPECT_FALSE (manager->hasExtendedCabBank());
    identify ({ 32, 0, false, false }, false);
    EXPECT_TRUE (manager->hasExtendedCabBank());
}

TEST_F (K3FirmwareGatesTest, IdentifyingThroughTheEngineOpensTheGatesOfTheUnit)
{
    unit->setFirmwareVersion (33, 2, false);
    unit->setMarkII (true);

    enginetest::EngineTimer timer (*manager);
    ASSERT_TRUE (manager->queueVersionQuery());
    ASSERT_TRUE (runUntilIdle());
    ASSERT_EQ (manager->getOperation (OperationId::queryDeviceVersion).getResult(), 2);

    juce::String reason = untouched;
    EXPECT_TRUE (manager->supportsSetlistsSongs (reason));
    EXPECT_EQ (reason, untouched);
    EXPECT_TRUE (manager->hasExtendedCabBank());
    EXPECT_TRUE (manager->hasUser3CabBank());
    EXPECT_EQ (manager->getNamModelSlotCount(), 256);
    EXPECT_TRUE (manager->usesHighResCabTransfer());

    // The IR players of firmware past 1.14, the distortion pair of 20 and
    // the NAM players of 33 join the available effects.
    manager->clearAvailableEffects();
    manager->markAvailableEffects();
    for (int id : { 195, 196, 202, 203, 206, 207 })
        EXPECT_TRUE (manager->isEffectAvailable ((uint16_t) id)) << id;
}

TEST_F (K3FirmwareGatesTest, IrPlayersNeedFirmwarePastOneFourteen)
{
    for (auto [major, minor, expected] : { std::tuple { 1, 14, false }, std::tuple { 1, 15, true }, std::tuple { 2, 0, true } })
    {
        identify ({ major, minor });
        manager->clearAvailableEffects();
        manager->markAvailableEffects();
        EXPECT_EQ (manager->isEffectAvailable (195), expected) << major << "." << minor;
        EXPECT_EQ (manager->isEffectAvailable (196), expected) << major << "." << minor;
        EXPECT_FALSE (manager->isEffectAvailable (202));
    }
}

TEST_F (K3FirmwareGatesTest, FootControllerTablesFollowTheIdentifiedFirmware)
{
    // Not identified: no category and no label, the text emptied.
    juce::String label = untouched;
    EXPECT_EQ (manager->getPkSwitchCategory (0), nullptr);
    EXPECT_FALSE (manager->getPkSwitchFunctionLabel (0, 0, 0, label));
    EXPECT_TRUE (label.isEmpty());

    struct Case { int major, minor; PkSwitchFunctionTables::Group group; };
    for (const auto& c : { Case { 12, 3, PkSwitchFunctionTables::groupA }, Case { 19, 5, PkSwitchFunctionTables::groupC },
                           Case { 33, 0, PkSwitchFunctionTables::groupE } })
    {
        identify ({ c.major, c.minor });
        for (int category = 0; category < PkSwitchFunctionTables::numCategories; ++category)
            EXPECT_EQ (manager->getPkSwitchCategory (category), PkSwitchFunctionTables::getCategory (c.group, category))
                << c.major << "." << c.minor << " category " << category;
    }
    EXPECT_EQ (manager->getPkSwitchCategory (PkSwitchFunctionTables::numCategories), nullptr);
}
} // namespace k3firmwaregatestest
