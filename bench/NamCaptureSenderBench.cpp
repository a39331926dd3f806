#include <benchmark/benchmark.h>

#include "irnam/capture/NamCaptureAudioSender.h"

#include <vector>

namespace
{
// A device that opens nothing and never calls back: the benchmark calls the
// sender's output callback itself, as the device's thread would.
class SilentDevice final : public juce::AudioIODevice
{
public:
    SilentDevice() : juce::AudioIODevice ("Bench Interface", "Bench") {}

    juce::StringArray getOutputChannelNames() override
    {
        juce::StringArray names;
        for (int i = 1; i <= 8; ++i)
            names.add ("Out " + juce::String (i));
        return names;
    }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 2048 }; }
    int getDefaultBufferSize() override { return 2048; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger& outputs, double rate, int) override
    {
        active = outputs;
        sampleRate = rate;
        return {};
    }
    void close() override { playing = false; }
    bool isOpen() override { return true; }
    void start (juce::AudioIODeviceCallback* callback) override
    {
        callback->audioDeviceAboutToStart (this);
        playing = true;
    }
    void stop() override { playing = false; }
    bool isPlaying() override { return playing; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return 2048; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return active; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    juce::BigInteger active;
    double sampleRate = 0.0;
    bool playing = false;
};

class BenchDeviceType final : public juce::AudioIODeviceType
{
public:
    BenchDeviceType() : juce::AudioIODeviceType ("Bench") {}
    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool input) const override { return input ? juce::StringArray() : juce::StringArray ("Bench Interface"); }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice*, bool) const override { return 0; }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override { return new SilentDevice(); }
};

// A stereo signal long enough for many blocks; the sender starts again
// (outside the timing) before it runs out.
constexpr int signalLength = 48000 * 20;
}

// One output block while playing: clearing, the two copies and the position.
static void BM_NamCaptureOutputCallback (benchmark::State& state)
{
    const int frames = (int) state.range (0);
    QVL_NAM::NamCaptureAudioSender sender ([] (juce::OwnedArray<juce::AudioIODeviceType>& types) { types.add (new BenchDeviceType()); });
    sender.signal.setSize (2, signalLength);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < signalLength; ++i)
            sender.signal.setSample (c, i, (float) ((i * (c + 3)) % 101) * 0.01f);
    sender.endPosition = signalLength;
    if (! sender.start())
    {
        state.SkipWithError ("the sender did not start");
        return;
    }

    std::vector<float> out7 ((size_t) frames), out8 ((size_t) frames);
    float* outputs[] = { out7.data(), out8.data() };
    const juce::AudioIODeviceCallbackContext context {};
    for (auto _ : state)
    {
        if (sender.getPosition() + frames >= signalLength)
        {
            state.PauseTiming();
            sender.stop();
            sender.start();
            state.ResumeTiming();
        }
        sender.audioDeviceIOCallbackWithContext (nullptr, 0, outputs, 2, frames, context);
        benchmark::DoNotOptimize (out7.data());
        benchmark::DoNotOptimize (out8.data());
    }
    sender.stop();
}
BENCHMARK (BM_NamCaptureOutputCallback)->Arg (256)->Arg (2048)->Unit (benchmark::kMicrosecond);
