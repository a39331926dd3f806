#pragma once

#include "device/engine/PresetBundleThread.h"

#include <memory>
#include <vector>

class IrConverter;
struct ConvertedIr;
class SysExRequest;

// The bundle thread of the Tarqon III and its siblings. Exporting, it reads
// the unit's current preset, every user cabinet that the preset's Cab and IR
// Player blocks point at and every NAM model its NAM Player blocks play into
// its bundle. Importing, it writes the bundle's NAM models into their slots,
// the preset into its location, points the preset's blocks at the cabinets
// and models, stores the preset and writes the IRs into the user banks.
//
// The bundle to import is outside input: only items that name a block of
// the right type, a channel, slot, bank, number and model slot that the unit
// has, and a preset location below the unit's preset count are written; the
// rest are skipped and named in the status text. A request or transfer that
// fails ends the export or the import stage with a status text that says
// what failed, and the job is marked failed so that the operation fails.
class PresetCabBundleThread : public PresetBundleThread
{
public:
    // owner: the device manager that runs the thread (null: the
    // application's).
    PresetCabBundleThread (const FirmwareVersion& device, Tier3DeviceManager* owner);
    ~PresetCabBundleThread() override;

    void run() override;

    // The Cab block slots read per block on a model (4, 2 or 0).
    static int cabSlotsForModel (int model) noexcept;

    // The status texts published so far, in order (tests and the lead's
    // logs read them once the thread has ended).
    juce::StringArray getStatusHistory() const;

    // Milliseconds a dump read waits for its replies.
    static constexpr int dumpTimeoutMs = 10000;

private:
    struct BlockValues
    {
        uint16_t effectId = 0;
        int blockType = 0;
        int channelCount = 0;
        int stride = 0;
        std::vector<int32_t> words;

        // The value of a parameter id within the block's dump; -1 outside it.
        int32_t valueAt (int index) const noexcept;
    };

    void runExport();
    void runImport();

    // Export helpers; false when a request failed (the export ends).
    bool readPresetDump();
    bool readBlock (uint16_t effectId, int blockType, BlockValues& out);
    bool readCabSlot (const BlockValues& block, int channel, int slot, bool extended);
    bool readNamSlot (const BlockValues& block, int channel);
    bool readDump (SysExRequest& request, juce::MemoryBlock& replies);
    juce::StringArray takenFiles (bool cabinets) const;

    // Import stages.
    void importNamModels();
    bool importPreset();
    bool updateCabinetLocations();
    bool updateNamLocations();
    void importIrs();

    // The checks of an item of the bundle against the unit.
    bool isCabItemWritable (const BundleItem& item, juce::String& why);
    bool isNamItemWritable (const BundleNamItem& item, juce::String& why);
    bool isUserBank (int bank);
    int cabBankSize (int bank);
    int blockTypeOf (uint16_t effectId) const noexcept;

    // Reads a cabinet dump as the unit would take it back: it parses and its
    // checksum holds (ir.ok), or it is an enciphered Hyvona dump, which is
    // carried as it is (hyvona). The export checks what it bundles and the
    // import what it writes with the same reading.
    bool readCabIr (const juce::MemoryBlock& dump, ConvertedIr& ir, bool& hyvona);

    void publish (const juce::String& text);
    // Publishes what failed and marks the job failed.
    void fail (const juce::String& text);

    // "User 1 slot 5", as the user knows the slot.
    juce::String cabSlotLabel (int bank, int number);

    bool extendedAddressing = false;
    juce::StringArray skipped;
    // The user slots a preset uses that the export carries nothing of.
    juce::StringArray leftOut;
    std::unique_ptr<IrConverter> irConverter;
    int irProcessingMode = 1;
    int irOutputFormat = 1;

    mutable juce::CriticalSection historyLock;
    juce::StringArray history;

    JUCE_DECLARE_NON_COPYABLE (PresetCabBundleThread)
};
