#pragma once

#include "base/SingletonHolder.h"
#include "device/engine/Tier3DeviceManager.h"

#include <atomic>

// The device manager of the Tarqon III: the generation layer with this
// unit's answers (firmware gates, cabinet banks, NAM capacities, the
// unit's own commands) and its worker thread. The singleton container makes
// it as the application's device manager.
//
// Before the unit is identified (firmware version and device information
// both parsed) every feature query answers false and leaves a caller's
// message as it was.
class K3DeviceManager : public Tier3DeviceManager
{
public:
    K3DeviceManager();
    ~K3DeviceManager() override;

    // Whether the "User 2" cabinet bank exists on the connected unit.
    bool hasExtendedCabBank();

    //==============================================================================
    // The unit's own commands.
    void sendCommand86ForEffect (uint16_t effectId) override;
    void softResetAmpChannel (uint16_t effectId, int32_t first, int32_t second) override;

    //==============================================================================
    // Firmware features. The ones with a reason write it for the user when
    // the firmware is too old.
    bool supportsBlockSetCounters() override;
    bool getParamAddressSince1000 (uint16_t& effectId, uint16_t& paramId) override;
    bool getParamAddressesSince0605 (uint16_t& firstEffectId, uint16_t& firstParamId,
                                     uint16_t& secondEffectId, uint16_t& secondParamId) override;
    bool supportsLayoutViewLinks (juce::String& reason) override;
    bool getPkSwitchFunctionLabel (int category, int function, int labelIndex, juce::String& out) override;
    const PkSwitchCategory* getPkSwitchCategory (int category) override;
    bool supportsSceneManager (juce::String& reason) override;
    bool supportsSceneSwap (juce::String& reason) override;
    bool supportsPerformanceView (juce::String& reason) override;
    bool hasUser3CabBank() override;
    bool supportsPlenaraIrs() override;
    bool hasLargeLegacyCabBank() override;
    bool supportsDeviceNameQuery() override;
    bool supportsCabSlotClear() override;
    bool supportsPresetBundle (juce::String& reason) override;
    bool supportsSetlistsSongs (juce::String& reason) override;
    bool isFirmwareAtLeast20() override;
    bool usesHighResCabTransfer() override;
    bool supportsAmpChannelSoftReset (int32_t first, int32_t second) override;
    bool getGlobalFlagParamAddress (uint16_t& effectId, uint16_t& paramId) override;
    bool usesFirmware31ValueScaling() override;
    bool supportsMetronome() override;
    bool getParamIdSince1204 (uint16_t& paramId) override;

    //==============================================================================
    // The cabinet banks: 0 "Factory 1", 1 "Factory 2", 2 "User 1", 3 "User 2"
    // (only while hasExtendedCabBank holds), 4 "Legacy", 5 "Scratchpad",
    // 6 "User 3 (PN)". The Scratchpad's names are the manager's cab name
    // list; the other banks' are value strings (and kinds the numbers) of
    // Cab definitions in the effect manager.
    bool hasUserCabNameLists() override;
    bool getCabSlot (int bank, int index, juce::String& name, int32_t& value) override;
    int listCabBank (int bank, juce::StringArray& names, juce::Array<int32_t>& values, juce::Array<int32_t>& itemIds) override;
    bool getCabBankName (int bank, bool shortName, juce::String& out) override;
    bool isWritableCabBank (int bank) override;
    bool isRegularUserCabBank (int bank) override;
    bool isScratchpadCabBank (int bank) override;
    bool isPlenaraCabBank (int bank) override;
    void listUserCabBanks (bool userBanks, bool plenaraBank, bool scratchpad, juce::Array<int32_t>& banks) override;
    // Also called from worker threads.
    void setCabSlot (int bank, int index, const juce::String& name, int32_t value) override;
    int findEmptyCabSlot (int bank, int firstIndex) override;
    int32_t normalizeCabKind (int32_t rawKind) override;
    // The resolution kind of a value the unit reports with a cab name (as
    // normalizeCabKind: 255 before the unit is identified).
    int32_t resolutionKindOfValue (int32_t value) { return normalizeCabKind (value); }
    // Stores a slot's name and resolution kind in the cab-name cache, under
    // the cache's lock (setCabSlot).
    void setCabName (int bankKind, int slot, const juce::String& name, int32_t resolutionKind)
    {
        setCabSlot (bankKind, slot, name, resolutionKind);
    }

    bool buildCabWrite (int bank, int slot, const juce::MemoryBlock& ir, bool updateCachedSlot,
                        juce::MemoryBlock& out) override;
    bool queueExportUserCab (int bank, int slot) override;
    std::unique_ptr<DeviceManagerThread> createWorkerThread (const FirmwareVersion& device,
                                                             const juce::String& threadName) override;
    // The bundle thread of this unit ("PresetCabBundleThread").
    std::unique_ptr<PresetBundleThread> createBundleThread (const FirmwareVersion& device) override;

    //==============================================================================
    // Identification.
    void markAvailableEffects() override;
    bool deviceInfoReceived (SysExRequest* request) override;

    //==============================================================================
    // NAM models.
    bool supportsNamModels() override;
    int getNamModelSlotCount() override;
    bool hasNamScratchpad (int* unused) override;

protected:
    // The larger unit (model 16 reporting 1024 presets); set on a device
    // information reply of an identified unit. Worker threads read it.
    std::atomic<bool> largeMemoryUnit { false };

private:
    // Both the firmware version and the device information are known.
    bool isIdentified() const noexcept;
    // The firmware major without the beta bit.
    uint32_t getReleaseMajor() const noexcept;
    // The firmware (beta bit cleared) is at least major.minor.
    bool isFirmwareAtLeast (uint32_t major, uint32_t minor) const noexcept;
    // A feature gate with a message: false (reason untouched) before the
    // unit is identified; false with the message when the firmware is older.
    bool passesGate (uint32_t major, uint32_t minor, const char* message, juce::String& reason) const;

    // A bank index 0..6 that exists here ("User 2" only with the bank).
    bool isKnownCabBank (int bank);
    // The Cab definition holding a bank's names; none for the Scratchpad.
    ParamDefinition::Ptr findCabBankList (int bank) const;
    // Whether the editor holds the slot's name as the unit last gave it
    // (the bank's names are read at start-up only when asked to).
    bool isCabSlotNameCached (int bank, int index) const override;
    // The slots of a bank an IR may be written to or exported from.
    static int getWritableSlotCount (int bank) noexcept;

    TARQON_DECLARE_SINGLETON (K3DeviceManager)
};
