#pragma once

// A device manager whose cached state, identification and clipboards a test
// can set, with a polling worker that publishes what the test gives it (and
// can hold its publish lock from its own thread, as a busy worker does).

#include "device/engine/DeviceManagerThread.h"
#include "device/engine/K3DeviceManager.h"
#include "library/PresetBundle.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>

namespace enginetest
{
inline void putLe32 (uint8_t* bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = (uint8_t) ((uint32_t) value >> (8 * i));
}

inline void putLe16 (uint8_t* bytes, uint16_t value)
{
    bytes[0] = (uint8_t) value;
    bytes[1] = (uint8_t) (value >> 8);
}

// A current-preset record built field by field.
struct StateBuilder
{
    StateBuilder& preset (int32_t n) { putLe32 (state.bytes.data() + PresetState::presetNumberOffset, n); return *this; }
    StateBuilder& edited (bool on) { putLe32 (state.bytes.data() + PresetState::editedOffset, on ? 1 : 0); return *this; }
    StateBuilder& scene (int32_t n) { putLe32 (state.bytes.data() + PresetState::sceneOffset, n); return *this; }

    StateBuilder& name (std::initializer_list<uint8_t> bytes)
    {
        std::copy (bytes.begin(), bytes.end(), state.bytes.begin() + PresetState::presetNameOffset);
        return *this;
    }

    StateBuilder& name (const char* text)
    {
        for (size_t i = 0; text[i] != 0 && i < 32; ++i)
            state.bytes[PresetState::presetNameOffset + i] = (uint8_t) text[i];
        return *this;
    }

    StateBuilder& cell (int index, uint16_t blockId, uint16_t inputMask = 0)
    {
        auto* bytes = state.bytes.data() + PresetState::gridOffset + (size_t) index * 4;
        putLe16 (bytes, blockId);
        putLe16 (bytes + 2, inputMask);
        return *this;
    }

    PresetState state;
};

// A block record: block id, current channel and number of channels; the
// rest of the bytes carry a marker so that records can be told apart.
inline BlockStatus makeRecord (int32_t blockId, int32_t channel = 0, uint8_t marker = 0x11)
{
    BlockStatus record;
    record.bytes.fill (marker);
    putLe32 (record.bytes.data(), blockId);
    putLe32 (record.bytes.data() + 16, channel);
    putLe32 (record.bytes.data() + 24, 4);
    return record;
}

inline int32_t recordBlockId (const BlockStatus& record)
{
    const auto* b = record.bytes.data();
    return (int32_t) ((uint32_t) b[0] | ((uint32_t) b[1] << 8) | ((uint32_t) b[2] << 16) | ((uint32_t) b[3] << 24));
}

inline bool isZeroRecord (const BlockStatus& record)
{
    return std::all_of (record.bytes.begin(), record.bytes.end(), [] (uint8_t b) { return b == 0; });
}

// The polling worker's publishing side, driven by the test.
class PublishingWorker : public DeviceManagerThread
{
public:
    PublishingWorker (const FirmwareVersion& device, const juce::String& name) : DeviceManagerThread (device, name) {}
    ~PublishingWorker() override { stopThread (4000); }

    void run() override
    {
        while (! threadShouldExit())
        {
            if (holdRequested)
            {
                const juce::ScopedLock sl (publishLock);
                holding.signal();
                while (holdRequested && ! threadShouldExit())
                    wait (20);
            }
            else
            {
                wait (20);
            }
        }
    }

    bool shouldReadParameter (int, int) override { return true; }
    void readAllCabNames (bool, bool) override {}
    void readCabNames (int) override {}

    void publish (const PresetState& state, bool valid, const juce::Array<BlockStatus>& records)
    {
        const juce::ScopedLock sl (publishLock);
        publishedState = state;
        publishedValid = valid;
        publishedRecords = records;
    }

    // Holds the publish lock on the worker's own thread until released.
    bool holdPublishLock()
    {
        holding.reset();
        holdRequested = true;
        notify();
        return holding.wait (5000);
    }

    void releasePublishLock()
    {
        holdRequested = false;
        notify();
    }

private:
    std::atomic<bool> holdRequested { false };
    juce::WaitableEvent holding;
};

class StateTestManager : public K3DeviceManager
{
public:
    std::unique_ptr<DeviceManagerThread> createWorkerThread (const FirmwareVersion& device,
                                                             const juce::String& threadName) override
    {
        auto thread = std::make_unique<PublishingWorker> (device, threadName);
        worker = thread.get();
        return thread;
    }

    bool supportsNamModels() override { return namModels; }

    // The polling worker as the manager starts it, without queueing anything.
    PublishingWorker* startPolling()
    {
        pollingThread = createWorkerThread (firmwareVersion, "PollingThread");
        pollingThread->startOperation (DeviceManagerThread::pollCurrentPreset, 0);
        return worker;
    }

    void setState (const PresetState& state)
    {
        const juce::ScopedLock sl (stateLock);
        presetState = state;
        presetStateValid = true;
    }

    void setAvailable (std::initializer_list<int> ids)
    {
        for (const auto id : ids)
            effectAvailable[(size_t) id] = true;
    }

    void setFirmwareKnown (bool known) { firmwareKnown = known; }
    void setFirmware (const FirmwareVersion& version) { firmwareVersion = version; }
    void setDeviceInfo (const DeviceInfo& info, bool known)
    {
        deviceInfo = info;
        deviceInfoKnown = known;
    }

    BlockData& blockClipboardRef() { return blockClipboard; }
    BlockData& channelClipboardRef() { return channelClipboard; }
    const PresetBundle& presetBundleRef() const { return *presetBundle; }
    juce::OwnedArray<BlockData>& libraryBlocksRef() { return libraryBlocks; }
    juce::MemoryBlock& presetDumpRef() { return presetDumpData; }
    juce::MemoryBlock& cabDumpRef() { return cabDumpData; }
    juce::Array<uint16_t>& failedInsertIdsRef() { return failedInsertIds; }
    int32_t& insertErrorStatusRef() { return insertErrorStatus; }
    uint32_t getLastPollTime() const { return lastPollTime; }

    // Ends every queued operation and takes it off the run queue.
    void clearRunQueue()
    {
        while (! getRunQueue().isEmpty())
        {
            auto* operation = getRunQueue().getFirst();
            operation->finish (5);
            removeFinishedOperation (operation);
        }
    }

    bool namModels = false;
    PublishingWorker* worker = nullptr;
};
}
