#pragma once

#include "device/link/DeviceMessageCodec.h"
#include "updater/device/BackupSelection.h"
#include "updater/device/qbDevice.h"

#include <cstdint>
#include <deque>
#include <memory>

class TarqonIIIBackupDialog;
class TarqonIIIMultiFirmwarePanel;

// What a Tarqon III can do, derived in one place from its identity records:
// the version record's model number (16 or not; the model byte the updater
// talks to plays no part), its firmware major with the beta bit 0x40
// cleared, and the memory size word of the device information (1024 on a
// Mark II).
struct TarqonIIICapabilities
{
    bool markII = false;
    bool pnBank = false;   // a Plenara user cab bank
    bool pnSingle = false; // single Plenara IRs
    bool orvane = false;   // cab packs
    bool nam = false;
    bool twoUserBanks = true;
    int32_t namCapacity = 0; // 0, 128 or 256
};

TarqonIIICapabilities deriveTarqonIIICapabilities (const FirmwareVersion& version, const DeviceInfo& info) noexcept;

// The updater's device object of the Tarqon III (model 16), Mark I and
// Mark II.
class TarqonIIIDevice : public qbDevice
{
public:
    // Last answer of the slot sheet, kept as its preset between sends.
    struct SlotChoice
    {
        int32_t bankIndex = 0;
        int32_t slot = 0;
        bool userLocation = false; // false: the scratchpad
    };

    TarqonIIIDevice();
    ~TarqonIIIDevice() override;

    void createPanels (SkinManager& skin) override;
    void buildParam114Message (bool on, juce::MidiMessage& out) override;
    void buildNumberingOffsetRequest (juce::MidiMessage& out) override;
    void replyReceived (SysExRequest* request) override;
    void setDeviceInfo (uint8_t model, const FirmwareVersion& version, const DeviceInfo& info) override;
    SyxFileType classifyFile (const juce::MemoryBlock& data, juce::String& message) override;
    bool prepareSend (const juce::String& fileName, const juce::MemoryBlock& data, SendPlan& plan) override;
    void postTransferText (juce::String& out) override;
    TarqonIIIBackupDialog* getBackupPanel() override;
    void buildReceiveList() override;
    qbPanel* getMultiFirmwarePanel() override;
    SysExRequest* buildReceiveRequests (juce::String& prefix, juce::String& fileName, juce::String& description,
                                        double& progress, bool& itemDone) override;

    // The file's preset headers (of the model byte) renumbered from
    // firstNumber on, bank = n / 128 and slot = n % 128; each keeps its word
    // count. The plan's data become the renumbered file.
    static bool readdressPresets (const juce::MemoryBlock& file, int firstNumber, uint8_t modelByte, SendPlan& plan);
    // The file's NAM headers rebuilt for the model byte, the k-th for bank
    // k / namCapacity and slot k % namCapacity. False, with nothing in the
    // plan, on a unit without NAM slots.
    static bool readdressNamBank (const juce::MemoryBlock& file, uint8_t modelByte, int32_t namCapacity, SendPlan& plan);
    // Every IR of a cab bank file rebuilt for the unit's bank, IR j at slot j;
    // IRs that do not convert are left out and counted in one message. False
    // when no IR could be converted.
    static bool convertCabBank (const juce::MemoryBlock& file, int bank, const FirmwareVersion& version,
                                const DeviceInfo& info, SendPlan& plan);

    // The classification on raw bytes (the same as classifyFile).
    SyxFileType classifyBytes (const uint8_t* data, size_t size, juce::String& message);

    const TarqonIIICapabilities& getCapabilities() const noexcept { return caps; }
    // The unit's name as the messages give it: the model's name with
    // " Mark II" or " Mark I".
    juce::String connectedUnitName() const;

    const juce::StringArray& getPresetBankNamesMarkI() const noexcept { return presetBankNamesMarkI; }
    const juce::StringArray& getPresetBankNamesMarkII() const noexcept { return presetBankNamesMarkII; }
    const juce::StringArray& getCabBankShortNames() const noexcept { return cabBankShortNames; }
    const juce::StringArray& getPnBankShortNames() const noexcept { return pnBankShortNames; }
    const juce::StringArray& getNamBankNames() const noexcept { return namBankNames; }
    const juce::StringArray& getCabBankRangeNames() const noexcept { return cabBankRangeNames; }
    const juce::StringArray& getPnBankRangeNames() const noexcept { return pnBankRangeNames; }

    SlotChoice& getSlotChoice() noexcept { return slotChoice; }

    // The choice the next buildReceiveList reads (the backup panel fills it).
    void setBackupSelection (const BackupSelection& selection) { backupJob.selection = selection; }
    const BackupSelection& getBackupSelection() const noexcept { return backupJob.selection; }
    const juce::String& getBackupBaseName() const noexcept { return backupJob.baseName; }
    const std::deque<ReceiveItemKind>& getReceiveQueue() const noexcept { return backupJob.items; }
    // "III-", or "IIIMk2-" when the memory size word is 1024.
    juce::String backupFilePrefix() const;

    static constexpr uint8_t model = 16;
    static constexpr int presetsPerBank = 128;
    static constexpr int cabSlotsPerBank = 1024;
    static constexpr int pnCabSlots = 64;
    static constexpr int receiveTimeoutMs = 3000;
    // The global block, and its parameter that holds the numbering offset.
    static constexpr uint32_t numberingOffsetBlock = 1;
    static constexpr uint32_t numberingOffsetParameter = 72;

private:
    // The single-cab item is queued for this location.
    bool admitsSingleCabLocation (int32_t location) const noexcept;

    juce::StringArray presetBankNamesMarkI;
    juce::StringArray presetBankNamesMarkII;
    juce::StringArray cabBankShortNames;
    juce::StringArray pnBankShortNames;
    juce::StringArray namBankNames;
    juce::StringArray cabBankRangeNames;
    juce::StringArray pnBankRangeNames;
    SlotChoice slotChoice;
    DeviceMessageCodec codec;
    std::unique_ptr<TarqonIIIBackupDialog> backupPanel;
    std::unique_ptr<TarqonIIIMultiFirmwarePanel> multiFirmwarePanel;

    struct BackupJob
    {
        BackupSelection selection;
        juce::String baseName;
        std::deque<ReceiveItemKind> items;
        uint16_t counter = 0;
    };
    BackupJob backupJob;

    TarqonIIICapabilities caps;
};

// The time stamp shared by the files of one backup: the local time of the
// program clock's wall clock as "%y%m%d-%H%M%S".
juce::String makeBackupBaseName();
