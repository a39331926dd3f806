#include "support/TestAudioDeviceType.h"

#include "support/CountingAllocator.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <thread>

namespace testsupport
{
struct TestAudioDeviceProbe::Request
{
    enum class Kind { blocks, error, stopped };
    Kind kind = Kind::blocks;
    std::vector<int> blockSizes;
    juce::String message;
    std::atomic<bool> finished { false }; // ran, or dropped because the device stopped
    std::atomic<bool> ran { false };
};

//==============================================================================
// A device that opens no hardware. While it plays, its own thread waits for
// the probe's requests and calls the callback for them.
class TestAudioDevice final : public juce::AudioIODevice
{
public:
    TestAudioDevice (const TestAudioDeviceSettings& s, std::shared_ptr<TestAudioDeviceProbe> p, const juce::String& typeName)
        : juce::AudioIODevice (s.name, typeName), settings (s), probe (std::move (p))
    {
        ++probe->liveDevices;
    }

    ~TestAudioDevice() override
    {
        close();
        --probe->liveDevices;
    }

    juce::StringArray getOutputChannelNames() override
    {
        juce::StringArray names;
        for (int i = 1; i <= settings.outputCount; ++i)
            names.add ("Output " + juce::String (i));
        return names;
    }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return settings.availableBufferSizes; }
    int getDefaultBufferSize() override { return settings.defaultBufferSize; }

    juce::String open (const juce::BigInteger&, const juce::BigInteger& outputs, double sampleRate, int bufferSize) override
    {
        close();
        ++probe->openCount;
        probe->requestedSampleRate = sampleRate;
        probe->openedBufferSize = bufferSize;
        {
            const std::lock_guard<std::mutex> guard (probe->mutex);
            probe->requestedOutputs = outputs;
        }
        if (settings.openError.isNotEmpty())
            return settings.openError;

        currentRate = settings.sampleRateAfterOpen > 0.0 ? settings.sampleRateAfterOpen : sampleRate;
        currentBufferSize = bufferSize;
        active = settings.activeOutputsAfterOpen.value_or (outputs);
        active.setRange (settings.outputCount, juce::jmax (0, active.getHighestBit() + 1 - settings.outputCount), false);
        isOpenNow = true;
        probe->open = true;
        return {};
    }

    void close() override
    {
        stop();
        if (! isOpenNow)
            return;
        isOpenNow = false;
        probe->open = false;
        probe->closingThread = juce::Thread::getCurrentThreadId();
    }

    bool isOpen() override { return isOpenNow; }

    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        if (! isOpenNow || newCallback == nullptr || playingNow)
            return;
        newCallback->audioDeviceAboutToStart (this);
        if (! settings.playsAfterStart)
            return;

        callback = newCallback;
        {
            const std::lock_guard<std::mutex> guard (probe->mutex);
            probe->recordedOutput.assign ((size_t) settings.outputCount, {});
            probe->playingDevice = this;
        }
        quit = false;
        playingNow = true;
        probe->playing = true;
        thread = std::thread ([this] { run(); });
    }

    void stop() override
    {
        if (! playingNow)
            return;
        {
            const std::lock_guard<std::mutex> guard (probe->mutex);
            probe->playingDevice = nullptr;
        }
        {
            const std::lock_guard<std::mutex> guard (queueMutex);
            quit = true;
        }
        wake.notify_all();
        thread.join();
        // Requests the thread did not take are dropped.
        for (auto& request : queue)
            request->finished = true;
        queue.clear();

        playingNow = false;
        probe->playing = false;
        auto* stopping = callback;
        callback = nullptr;
        stopping->audioDeviceStopped();
    }

    bool isPlaying() override { return playingNow; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return currentBufferSize; }
    double getCurrentSampleRate() override { return currentRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return active; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }
    int getXRunCount() const noexcept override { return probe->xruns.load(); }

    // Called by the probe, under its mutex, while the device plays.
    void post (std::shared_ptr<TestAudioDeviceProbe::Request> request)
    {
        {
            const std::lock_guard<std::mutex> guard (queueMutex);
            queue.push_back (std::move (request));
        }
        wake.notify_all();
    }

private:
    void run()
    {
        for (;;)
        {
            std::shared_ptr<TestAudioDeviceProbe::Request> request;
            {
                std::unique_lock<std::mutex> guard (queueMutex);
                wake.wait (guard, [this] { return quit || ! queue.empty(); });
                if (quit)
                    return;
                request = queue.front();
                queue.pop_front();
            }
            using Kind = TestAudioDeviceProbe::Request::Kind;
            if (request->kind == Kind::blocks)
                for (const int size : request->blockSizes)
                    runBlock (size);
            else if (request->kind == Kind::error)
                callback->audioDeviceError (request->message);
            else
                callback->audioDeviceStopped();
            request->ran = true;
            request->finished = true;
        }
    }

    void runBlock (int size)
    {
        std::vector<int> channels;
        for (int i = 0; i < settings.outputCount; ++i)
            if (active[i])
                channels.push_back (i);

        std::vector<std::vector<float>> buffers (channels.size(), std::vector<float> ((size_t) size, TestAudioDeviceProbe::garbageSample));
        std::vector<float*> pointers;
        for (auto& buffer : buffers)
            pointers.push_back (buffer.data());

        {
            const ScopedAllocationCounter counter;
            callback->audioDeviceIOCallbackWithContext (nullptr, 0, pointers.data(), (int) pointers.size(), size, {});
            probe->allocationsInCallbacks += counter.getCount();
        }
        ++probe->callbacks;

        const std::lock_guard<std::mutex> guard (probe->mutex);
        for (int output = 0; output < settings.outputCount; ++output)
        {
            auto& record = probe->recordedOutput[(size_t) output];
            const auto found = std::find (channels.begin(), channels.end(), output);
            if (found == channels.end())
                record.insert (record.end(), (size_t) size, 0.0f);
            else
            {
                const auto& buffer = buffers[(size_t) (found - channels.begin())];
                record.insert (record.end(), buffer.begin(), buffer.end());
            }
        }
    }

    TestAudioDeviceSettings settings;
    std::shared_ptr<TestAudioDeviceProbe> probe;
    double currentRate = 0.0;
    int currentBufferSize = 0;
    juce::BigInteger active;
    bool isOpenNow = false;
    bool playingNow = false;
    juce::AudioIODeviceCallback* callback = nullptr;

    std::thread thread;
    std::mutex queueMutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<TestAudioDeviceProbe::Request>> queue; // guarded by queueMutex
    bool quit = false;                                               // guarded by queueMutex
};

//==============================================================================
bool TestAudioDeviceProbe::runRequest (std::shared_ptr<Request> request)
{
    {
        const std::lock_guard<std::mutex> guard (mutex);
        if (playingDevice == nullptr)
            return false;
        playingDevice->post (request);
    }
    return pumpUntil ([&request] { return request->finished.load(); }) && request->ran.load();
}

bool TestAudioDeviceProbe::runBlocks (const std::vector<int>& blockSizes)
{
    auto request = std::make_shared<Request>();
    request->blockSizes = blockSizes;
    return runRequest (request);
}

bool TestAudioDeviceProbe::reportError (const juce::String& message)
{
    auto request = std::make_shared<Request>();
    request->kind = Request::Kind::error;
    request->message = message;
    return runRequest (request);
}

bool TestAudioDeviceProbe::reportStopped()
{
    auto request = std::make_shared<Request>();
    request->kind = Request::Kind::stopped;
    return runRequest (request);
}

std::vector<float> TestAudioDeviceProbe::getOutput (int outputIndex) const
{
    const std::lock_guard<std::mutex> guard (mutex);
    if (outputIndex < 0 || outputIndex >= (int) recordedOutput.size())
        return {};
    return recordedOutput[(size_t) outputIndex];
}

juce::BigInteger TestAudioDeviceProbe::getRequestedOutputs() const
{
    const std::lock_guard<std::mutex> guard (mutex);
    return requestedOutputs;
}

//==============================================================================
TestAudioDeviceType::TestAudioDeviceType (const juce::String& typeName)
    : juce::AudioIODeviceType (typeName)
{
}

TestAudioDeviceType::~TestAudioDeviceType() = default;

std::shared_ptr<TestAudioDeviceProbe> TestAudioDeviceType::addDevice (const TestAudioDeviceSettings& settings)
{
    listed.push_back ({ settings, std::make_shared<TestAudioDeviceProbe>() });
    return listed.back().probe;
}

juce::StringArray TestAudioDeviceType::getDeviceNames (bool wantInputNames) const
{
    juce::StringArray names;
    if (! wantInputNames)
        for (const auto& device : listed)
            names.add (device.settings.name);
    return names;
}

int TestAudioDeviceType::getDefaultDeviceIndex (bool) const { return 0; }

int TestAudioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    return device == nullptr || asInput ? -1 : getDeviceNames (false).indexOf (device->getName());
}

juce::AudioIODevice* TestAudioDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String&)
{
    for (const auto& device : listed)
        if (device.settings.name == outputDeviceName)
            return new TestAudioDevice (device.settings, device.probe, getTypeName());
    return nullptr;
}
}
