#pragma once

#include "platform/AudioDeviceTypes.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <atomic>
#include <cstdint>
#include <memory>

namespace QVL_NAM
{
// Plays one prepared signal (one or two channels) out of an audio interface,
// on its outputs 7 and 8 at exactly 48 kHz, and reports whether the playback
// ran through without dropouts: the playback half of capturing a neural amp
// model. The sender finds and opens the device itself (devices of the type
// named preferredDeviceTypeName first, then the others) and reports its
// progress through a state and an error code that its caller polls. Nothing
// in the editor creates a sender yet; whoever does fills the signal, sets
// endPosition and the filter, and polls the state.
//
// Threads: start() opens the device on its caller's thread; stop() (and the
// destructor's stop) always runs on the message thread, forwarding itself
// there from another thread and waiting for it. The output callback runs on
// the device's thread; it allocates nothing and takes no lock. The signal,
// endPosition and deviceNameFilter must not change while playing.
class NamCaptureAudioSender : public juce::AudioIODeviceCallback
{
public:
    // States.
    static constexpr int stateIdle = 0;     // before the first start
    static constexpr int statePlaying = 2;
    static constexpr int stateFinished = 3; // position reached endPosition
    static constexpr int stateStopped = 4;  // stop() ended the playback
    static constexpr int stateFailed = 5;

    // Error codes.
    static constexpr int errorNone = 0;
    static constexpr int errorSampleRate = 5;      // the device does not run at 48000 Hz
    static constexpr int errorEmptySignal = 6;
    static constexpr int errorAlreadyPlaying = 7;
    static constexpr int errorNoDevice = 8;        // none matching the filter with at least 8 outputs
    static constexpr int errorOpenFailed = 9;      // lastError holds the device's text
    static constexpr int errorOutputsInactive = 10; // outputs 7 and 8 not active after opening
    static constexpr int errorDeviceStopped = 11;  // stopped, reported an error or did not start
    static constexpr int errorDropouts = 12;       // the device counted xruns during the playback

    // The device type searched first.
    static constexpr const char* preferredDeviceTypeName = "ASIO";
    static constexpr double requiredSampleRate = 48000.0;
    static constexpr int minimumOutputChannels = 8;
    static constexpr int largestBufferSize = 2048;

    // The device types come from the platform unless a factory is given.
    NamCaptureAudioSender();
    explicit NamCaptureAudioSender (AudioDeviceTypeFactory deviceTypeFactory);
    ~NamCaptureAudioSender() override;

    // Opens a device and starts playback. False on failure, with the state
    // and error code telling why (a refusal while playing leaves the state).
    bool start();
    // Ends playback (playing becomes stopped) and closes the device.
    void stop();
    int getState() const noexcept { return state.load(); }
    int getError() const noexcept { return error.load(); }
    int64_t getPosition() const noexcept { return position.load(); }

    juce::String getLastError() const;
    juce::String getDeviceDescription() const;

    // Set before start() by whoever prepares the playback.
    juce::String deviceNameFilter;
    juce::AudioBuffer<float> signal;
    int64_t endPosition = 0;

    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels,
                                           int numSamples, const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;
    void audioDeviceError (const juce::String& errorMessage) override;

private:
    bool openDevice();
    std::unique_ptr<juce::AudioIODevice> findDevice();
    void closeDevice();
    void stopOnThisThread();
    // Changes the state from playing to `newState`; true when it was playing.
    bool leavePlaying (int newState) noexcept;

    AudioDeviceTypeFactory typeFactory;

    juce::String lastError;         // guarded by lock
    juce::String deviceDescription; // guarded by lock
    juce::CriticalSection lock;

    juce::OwnedArray<juce::AudioIODeviceType> deviceTypes; // filled on first use
    std::unique_ptr<juce::AudioIODevice> device;
    std::atomic<juce::AudioIODevice*> runningDevice { nullptr };

    std::atomic<int> state { stateIdle };
    std::atomic<int> error { errorNone };
    std::atomic<int64_t> position { 0 };
    std::atomic<int> xrunsAtStart { 0 };
    std::atomic<int> xrunsAtEnd { -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NamCaptureAudioSender)
};
}
