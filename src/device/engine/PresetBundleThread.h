#pragma once

#include "device/engine/DeviceManagerThread.h"
#include "library/PresetBundle.h"

// The worker that moves a preset bundle between the program and the unit:
// a DeviceManagerThread whose one job (operation 0) exports the unit's
// current preset with the cabinets and NAM models it uses into its bundle,
// or imports its bundle into the unit, as its mode says. The engine's bundle
// steps create it through Tier3DeviceManager::createBundleThread, hand it
// the mode and the bundle, start it, copy its status text while it runs and
// take the bundle back after an export.
//
// The class that does the transfer provides run(). Mode and bundle are set
// and read only while the thread is not running; calls while it runs do
// nothing (and the getter leaves its output alone).
class PresetBundleThread : public DeviceManagerThread
{
public:
    // The one operation code of the bundle job.
    static constexpr int32_t bundleOperation = 0;

    PresetBundleThread (const FirmwareVersion& device, const juce::String& threadName);
    ~PresetBundleThread() override;

    // Exports or imports, by the mode; calls markFailed() when it could not
    // finish.
    void run() override = 0;

    // A bundle job reads no parameter definitions and no cabinet name banks.
    bool shouldReadParameter (int blockType, int paramId) override;
    void readAllCabNames (bool userBanks, bool scratchpad) override;
    void readCabNames (int bank) override;

    //==============================================================================
    // Inputs and results (message thread, while the thread is not running).

    // true: export from the unit; false: import into it.
    void setExportMode (bool exportToFile);
    bool isExportMode() const noexcept { return exportMode; }

    // The bundle to import: a deep copy of the source.
    void setBundle (const PresetBundle& source);
    // Before an export: clears the bundle and tags it with this thread's
    // model byte and firmware major and minor numbers.
    void prepareExportBundle();
    // After an export: a deep copy of the bundle read from the unit.
    void getBundle (PresetBundle& out) const;

    // After the job: what failed, in the job's own words (empty when it
    // named nothing), and the items it skipped or left out, each with why.
    juce::StringArray getFailures() const;
    juce::StringArray getItemsLeftOut() const;

protected:
    // The job keeps what failed and what it left out (cleared at its start).
    void noteFailure (const juce::String& reason);
    void noteLeftOut (const juce::String& item);
    void clearOutcome();

    bool exportMode = false;
    PresetBundle bundle;

private:
    mutable juce::CriticalSection outcomeLock;
    juce::StringArray failures, itemsLeftOut;

    JUCE_DECLARE_NON_COPYABLE (PresetBundleThread)
};
