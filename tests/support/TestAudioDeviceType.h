#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace testsupport
{
// One device that a TestAudioDeviceType lists.
struct TestAudioDeviceSettings
{
    juce::String name;
    int outputCount = 8;
    // The current sample rate after opening; 0 means the rate asked for.
    double sampleRateAfterOpen = 0.0;
    int defaultBufferSize = 512;
    juce::Array<int> availableBufferSizes { 512 };
    // Returned by open() when not empty (the device then stays closed).
    juce::String openError;
    // False: start() neither calls back nor reports playing.
    bool playsAfterStart = true;
    // The outputs active after opening; by default the outputs asked for.
    std::optional<juce::BigInteger> activeOutputsAfterOpen;
};

// The test's side of one listed device: what its user did to it, and the
// device's own thread, which calls the callback when the test asks it to.
// It outlives the device objects created for it.
class TestAudioDeviceProbe
{
public:
    // Runs blocks of these sizes through the callback, one after the other,
    // on the device's thread, and returns once they ran (pumping the message
    // loop meanwhile). False when the device is not playing or the blocks
    // did not run before the deadline.
    bool runBlocks (const std::vector<int>& blockSizes);
    // The device reports an error, or that it stopped, on its own thread.
    bool reportError (const juce::String& message);
    bool reportStopped();

    void raiseXRunCount (int by) { xruns += by; }

    // Every sample written to one output (0 is output 1) since the device
    // was last started; outputs that were not active read as silence. Before
    // each callback the device fills its buffers with garbageSample, so a
    // sample the callback did not write shows.
    std::vector<float> getOutput (int outputIndex) const;
    static constexpr float garbageSample = 9.0f;

    int getCallbackCount() const { return callbacks.load(); }
    // Heap allocations made inside the callback (when the test program can
    // count them: support/CountingAllocator.h).
    int getAllocationsInCallbacks() const { return allocationsInCallbacks.load(); }

    bool isOpen() const { return open.load(); }
    bool isPlaying() const { return playing.load(); }
    bool deviceExists() const { return liveDevices.load() > 0; }
    int getOpenCount() const { return openCount.load(); }
    int getOpenedBufferSize() const { return openedBufferSize.load(); }
    double getRequestedSampleRate() const { return requestedSampleRate.load(); }
    juce::BigInteger getRequestedOutputs() const;
    // The thread that last closed the device.
    juce::Thread::ThreadID getClosingThread() const { return closingThread.load(); }

private:
    friend class TestAudioDevice;
    struct Request;
    bool runRequest (std::shared_ptr<Request> request);

    std::atomic<int> xruns { 0 };
    std::atomic<int> callbacks { 0 };
    std::atomic<int> allocationsInCallbacks { 0 };
    std::atomic<bool> open { false };
    std::atomic<bool> playing { false };
    std::atomic<int> liveDevices { 0 };
    std::atomic<int> openCount { 0 };
    std::atomic<int> openedBufferSize { 0 };
    std::atomic<double> requestedSampleRate { 0.0 };
    std::atomic<juce::Thread::ThreadID> closingThread { nullptr };

    mutable std::mutex mutex;
    juce::BigInteger requestedOutputs;              // guarded by mutex
    std::vector<std::vector<float>> recordedOutput; // guarded by mutex
    class TestAudioDevice* playingDevice = nullptr; // guarded by mutex
};

// An audio device type for tests: it lists the devices it was given and
// creates devices that open no hardware. Its type name is free, so a test
// can give it the name of the type the code under test prefers.
class TestAudioDeviceType : public juce::AudioIODeviceType
{
public:
    explicit TestAudioDeviceType (const juce::String& typeName);
    ~TestAudioDeviceType() override;

    // Lists one more device; the probe stays valid for the test's length.
    std::shared_ptr<TestAudioDeviceProbe> addDevice (const TestAudioDeviceSettings& settings);

    int getScanCount() const { return scans; }

    void scanForDevices() override { ++scans; }
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

private:
    struct Listed
    {
        TestAudioDeviceSettings settings;
        std::shared_ptr<TestAudioDeviceProbe> probe;
    };
    std::vector<Listed> listed;
    int scans = 0;
};
}
