#pragma once

#include "device/engine/DeviceStateRecords.h"
#include "device/engine/UnitRoundTrip.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/IdentificationMessages.h"

#include <juce_core/juce_core.h>
#include <atomic>
#include <functional>
#include <cstdint>
#include <memory>

class BlockData;
class EffectLayoutManager;
class EffectManager;
class GlobalConfiguration;
class K3BlockLibraryManager;
class MidiProcessing;
class SysExRequest;
class Tier3DeviceManager;
struct UnitJob;

// One job of the memory manager's worker thread: one slot of the unit.
struct ManageJob
{
    int32_t id = 0;      // the dialog's key: the slot's row index
    int32_t number = 0;  // the preset number, or bank x 1024 + slot
    juce::MemoryBlock data;
    int32_t writeName = 0;
    juce::String name;
    bool done = false;
};

// Whether the memory manager tells the unit through Global parameter 114
// that it is busy: a unit of model 16 from firmware 1.14 on (the beta bit
// 0x40 of the major masked) and every unit of model 18.
bool usesManagerBusyParameter (const FirmwareVersion& identity) noexcept;

// The memory manager's worker thread: every transfer between the memory
// manager and the unit runs here, one request at a time, as one operation
// over a list of jobs (one per slot). The dialog fills the jobs, starts an
// operation, reads progress and status on its timer, and once the thread
// has ended collects each job's done flag and data.
//
// Operation codes: 1 write presets, 2 write cabinet IRs, 3 write NAM models,
// 4 export presets, 5 export cabinet IRs, 6 export NAM models, 7 update the
// amp channels of presets, 8 soft-reset the amp channels of presets (device
// layer only), 9 export the blocks of presets to the block library.
//
// Threads: the jobs are built and their data read only while the thread is
// not running; while it runs only the done flags change, under the job lock.
// Progress and status text sit behind the progress lock, the paused flag
// behind the pause lock. The thread never calls the dialog.
class TarqonManageThread : public juce::Thread
{
public:
    enum Operation : int32_t
    {
        writePresets = 1,
        writeCabs = 2,
        writeNamModels = 3,
        exportPresets = 4,
        exportCabs = 5,
        exportNamModels = 6,
        updateAmpChannels = 7,
        softResetAmps = 8,
        exportPresetBlocks = 9
    };

    static constexpr int requestTimeoutMs = 3000;
    static constexpr int dumpTimeoutMs = 10000;
    // Longer than the longest request in flight, which a job told to exit
    // still waits out (queued ones are withdrawn at once).
    static constexpr int stopWaitMs = dumpTimeoutMs + 2000;
    static constexpr int pausePollMs = 100;

    explicit TarqonManageThread (const FirmwareVersion& identity);
    // Stops the thread (at most 4000 ms) before the jobs go.
    ~TarqonManageThread() override;

    void run() override;

    // Operation 8; nothing here (the device layer overrides it).
    virtual void softResetAmpChannels();

    //==============================================================================
    // The dialog's side (message thread).

    // Each does nothing while the thread runs.
    void addJob (int32_t id, int32_t number, const juce::MemoryBlock& data, bool writeName, const juce::String& name);
    void addJob (int32_t id, int32_t number);
    void clearJobs();
    int getNumJobs() const;

    // What the quit's question calls an operation that writes to the unit
    // (its saves and amp-channel work); empty for one that only reads.
    static juce::String getWriteName (int32_t code);

    // False while the thread runs; otherwise stores the code and starts it.
    bool startOperation (int32_t code);
    int32_t getOperation() const noexcept { return operation; }

    bool isJobDone (int32_t id) const;
    // Only while not running: the ids of the jobs that are not done, in job
    // order.
    juce::Array<int> getFailedJobIds() const;
    // Only while not running: the data of the first done job with the id.
    bool getJobData (int32_t id, juce::MemoryBlock& out) const;

    // While running: the progress, with the status text copied out; 0.0 and
    // the text left alone otherwise.
    double getProgress (juce::String& text) const;

    bool isPaused() const;
    void setPaused (bool on);

    // Only while not running: why jobs of the last operation failed, in the
    // operation's own words: what the unit refused or left unanswered
    // (values not written, what could not be read), then a reason of the
    // operation's own (the block library could not take the blocks); empty
    // when nothing failed.
    juce::String getFailureText() const;

    // The row of the table of unit jobs of an operation code; null for a
    // code that is no operation.
    static const UnitJob* getUnitJobRow (int32_t code) noexcept;

    // The preset-number display offset used in status texts (taken from the
    // settings at construction).
    int32_t getPresetNumberOffset() const noexcept { return presetNumberOffset; }

protected:
    //==============================================================================
    // The operations (worker thread).
    void runWritePresets();
    void runWriteCabs();
    void runWriteNamModels();
    void runExport (int32_t code);
    void runUpdateAmpChannels();
    void runExportPresetBlocks();

    // The pause wait of the job loop: true when it ended because a stop was
    // requested.
    bool waitWhilePaused();
    // Sets the job's done flag under the job lock.
    void setJobDone (ManageJob& job, bool done);
    void setProgress (double progress, const juce::String& text);

    //==============================================================================
    // Requests (worker thread), each one round trip of roundTrips.
    // A write: true when the unit answered it with status 0.
    bool write (const juce::MidiMessage& message, int timeoutMs = requestTimeoutMs);
    // How a block and a parameter are named in the list of what a job could
    // not read.
    static juce::String blockLabel (uint16_t block);
    static juce::String parameterLabel (uint16_t block, uint16_t parameter);

    bool changePreset (int32_t preset);
    bool storePreset (int32_t preset, int timeoutMs = requestTimeoutMs);
    bool setBlockChannel (uint16_t block, int32_t channel);
    bool resetBlock (uint16_t block);
    bool getBlockInfo (uint16_t block, BlockStatus& info);
    bool getParameterValue (uint16_t block, uint16_t parameter, uint32_t& value, juce::String& text);
    bool getParameter (uint16_t block, uint16_t parameter, int32_t& value);
    bool queryDataId (uint16_t block, uint16_t parameter, uint32_t& value);
    bool sendCommand (uint32_t command, uint32_t firstArg, uint32_t secondArg, uint32_t value);
    bool clearCabSlot (int bank, int slot);
    bool transferMessages (const juce::MemoryBlock& block);

    // Operation 7's work on one channel of an amp; false when a step failed.
    bool updateAmpChannel (uint16_t amp);
    // Operations 7 and 8: perChannel on every channel of both amps of every
    // job's preset, then the store (TarqonManageThreadAmps.cpp).
    void runOnEveryAmpChannel (const char* statusFormat, const std::function<bool (uint16_t amp)>& perChannel);
    // Operation 9: the preset state, a preset's blocks and one block.
    bool readPresetState();
    // The blocks that could not be read are named in unread.
    bool exportPresetBlocksOf (const ManageJob& job, int jobIndex, int jobCount, const juce::String& runFolder,
                               juce::OwnedArray<BlockData>& exported, juce::StringArray& unread);
    bool readBlockData (BlockData& block, uint16_t effectId);
    // The dump of a block (or of a modifier); what names it when it cannot be read.
    bool readRawBlockData (uint16_t id, juce::MemoryBlock& out, const juce::String& what);

    // A snapshot of the jobs taken when an operation starts.
    int getJobCountForRun() const;
    ManageJob* getJob (int index) const;

    //==============================================================================
    MidiProcessing* transport = nullptr;
    GlobalConfiguration* settings = nullptr;
    Tier3DeviceManager* deviceManager = nullptr;
    EffectLayoutManager* layoutModel = nullptr;
    EffectManager* effectManager = nullptr;
    K3BlockLibraryManager* blockLibrary = nullptr;

    FirmwareVersion identity;
    DeviceMessageCodec codec;
    // Every request of the operations goes through these round trips.
    UnitRoundTrip roundTrips { *this, codec };
    int32_t operation = 0;
    int32_t presetNumberOffset = 0;

    juce::OwnedArray<ManageJob> jobs;
    mutable juce::CriticalSection jobLock;

    PresetState presetState;
    bool presetStateValid = false;

    double progress = 0.0;
    juce::String statusText;
    mutable juce::CriticalSection progressLock;

    bool paused = false;
    mutable juce::CriticalSection pauseLock;

    // Written by the worker, read once it has ended.
    juce::String failureText;
    // Why a job failed where no request was refused or left unanswered (an
    // amp whose channel could not be reworked), one line per job; added to
    // the failure text.
    juce::StringArray jobProblems;
    juce::String channelProblem;   // the last channel step's, for its job

private:
    JUCE_DECLARE_NON_COPYABLE (TarqonManageThread)
};

// The Tarqon III's worker thread: operation 8 sends the unit's soft reset
// to every channel of both amps.
class K3TarqonManageThread : public TarqonManageThread
{
public:
    explicit K3TarqonManageThread (const FirmwareVersion& identity);
    ~K3TarqonManageThread() override;

    void softResetAmpChannels() override;
};
