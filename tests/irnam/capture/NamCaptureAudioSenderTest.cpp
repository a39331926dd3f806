// The NAM capture audio sender against test audio device types: which device
// it takes and how it opens it, why a start fails, what it plays on which
// outputs block by block, the end of a playback and its xrun check, the
// device's own reports, stop from another thread and the destructor, and a
// callback that allocates nothing.

#include "irnam/capture/NamCaptureAudioSender.h"
#include "support/CountingAllocator.h"
#include "support/TestAudioDeviceType.h"
#include "support/TestSupport.h"

#include <atomic>
#include <functional>
#include <thread>

namespace irnamtest::namcaptureaudiosendertest
{
namespace
{
using QVL_NAM::NamCaptureAudioSender;
using testsupport::TestAudioDeviceProbe;
using testsupport::TestAudioDeviceSettings;
using testsupport::TestAudioDeviceType;

constexpr const char* preferredType = NamCaptureAudioSender::preferredDeviceTypeName;

TestAudioDeviceSettings device (const juce::String& name, int outputs = 8)
{
    TestAudioDeviceSettings settings;
    settings.name = name;
    settings.outputCount = outputs;
    return settings;
}

// A signal whose every sample tells its channel and index apart.
juce::AudioBuffer<float> rampSignal (int channels, int length)
{
    juce::AudioBuffer<float> buffer (channels, length);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            buffer.setSample (c, i, (float) (c + 1) * 0.25f + (float) i * 1.0e-4f);
    return buffer;
}

std::vector<float> samplesOf (const juce::AudioBuffer<float>& buffer, int channel, int from, int count)
{
    const auto* p = buffer.getReadPointer (channel, from);
    return std::vector<float> (p, p + count);
}

std::vector<float> slice (const std::vector<float>& v, size_t from, size_t count)
{
    if (from + count > v.size())
        return {};
    return std::vector<float> (v.begin() + (long) from, v.begin() + (long) (from + count));
}

class NamCaptureAudioSenderTest : public ::testing::Test
{
protected:
    // A device type handed to the next sender made.
    TestAudioDeviceType& addType (const juce::String& name)
    {
        pendingTypes.push_back (std::make_unique<TestAudioDeviceType> (name));
        return *pendingTypes.back();
    }

    // A sender whose device types are the ones added so far, with a signal
    // of `length` samples ending at endPosition.
    std::unique_ptr<NamCaptureAudioSender> makeSender (int channels = 1, int length = 1000, int64_t endPosition = 1000)
    {
        auto sender = std::make_unique<NamCaptureAudioSender> ([this] (juce::OwnedArray<juce::AudioIODeviceType>& types)
                                                               {
                                                                   for (auto& type : pendingTypes)
                                                                       types.add (type.release());
                                                                   pendingTypes.clear();
                                                               });
        sender->signal = rampSignal (channels, length);
        sender->endPosition = endPosition;
        return sender;
    }

    // One 8-output device of the preferred type, started playing.
    std::pair<std::unique_ptr<NamCaptureAudioSender>, std::shared_ptr<TestAudioDeviceProbe>>
        startPlaying (int channels = 1, int length = 1000, int64_t endPosition = 1000)
    {
        auto probe = addType (preferredType).addDevice (device ("Interface"));
        auto sender = makeSender (channels, length, endPosition);
        EXPECT_TRUE (sender->start());
        EXPECT_EQ (sender->getState(), NamCaptureAudioSender::statePlaying);
        return { std::move (sender), probe };
    }

    std::vector<std::unique_ptr<TestAudioDeviceType>> pendingTypes;
};

//==============================================================================
TEST_F (NamCaptureAudioSenderTest, TheDeviceOfThePreferredTypeIsOpenedAtOutputs7And8At48kHz)
{
    auto& other = addType ("ALSA");
    auto otherProbe = other.addDevice (device ("Other Interface"));
    auto& preferred = addType (preferredType);
    auto preferredProbe = preferred.addDevice (device ("Main Interface"));

    auto sender = makeSender();
    ASSERT_TRUE (sender->start());
    EXPECT_EQ (sender->getState(), NamCaptureAudioSender::statePlaying);
    EXPECT_EQ (sender->getError(), NamCaptureAudioSender::errorNone);
    EXPECT_EQ (sender->getDeviceDescription(), juce::String ("Main Interface (") + preferredType + ")");
    EXPECT_TRUE (preferredProbe->isOpen());
    EXPECT_TRUE (preferredProbe->isPlaying());
    EXPECT_EQ (otherProbe->getOpenCount(), 0);
    EXPECT_GE (preferred.getScanCount(), 1);

    juce::BigInteger outputs7And8;
    outputs7And8.setRange (6, 2, true);
    EXPECT_EQ (preferredProbe->getRequestedOutputs(), outputs7And8);
    EXPECT_EQ (preferredProbe->getRequestedSampleRate(), 48000.0);
}

TEST_F (NamCaptureAudioSenderTest, DevicesWithFewerThan8OutputsAreSkippedInEitherPass)
{
    auto small = addType (preferredType).addDevice (device ("Stereo Interface", 2));
    auto& other = addType ("ALSA");
    auto secondSmall = other.addDevice (device ("Small Interface", 6));
    auto big = other.addDevice (device ("Big Interface", 10));

    auto sender = makeSender();
    ASSERT_TRUE (sender->start());
    EXPECT_EQ (sender->getDeviceDescription(), "Big Interface (ALSA)");
    EXPECT_TRUE (big->isOpen());
    EXPECT_EQ (small->getOpenCount(), 0);
    EXPECT_EQ (secondSmall->getOpenCount(), 0);
    // The skipped devices were created to be looked at, and deleted again.
    EXPECT_FALSE (small->deviceExists());
    EXPECT_FALSE (secondSmall->deviceExists());
}

TEST_F (NamCaptureAudioSenderTest, TheNameFilterIgnoresLetterCase)
{
    auto& preferred = addType (preferredType);
    auto first = preferred.addDevice (device ("Desk Interface"));
    auto second = preferred.addDevice (device ("Rack Interface"));

    auto sender = makeSender();
    sender->deviceNameFilter = "rACK";
    ASSERT_TRUE (sender->start());
    EXPECT_EQ (sender->getDeviceDescription(), juce::String ("Rack Interface (") + preferredType + ")");
    EXPECT_TRUE (second->isOpen());
    EXPECT_EQ (first->getOpenCount(), 0);
}

TEST_F (NamCaptureAudioSenderTest, TheBufferSizeIsTheDefaultRaisedToTheLargestAvailableUpTo2048)
{
    struct Case
    {
        int defaultSize;
        juce::Array<int> available;
        int expected;
    };
    const Case cases[] = {
        { 512, { 256, 1024, 4096 }, 1024 },
        { 512, { 2048, 4096 }, 2048 },
        { 1024, { 128, 256 }, 1024 },  // never lowered
        { 4096, { 256, 512 }, 4096 },  // a default above the cap stays
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.defaultSize);
        auto settings = device ("Interface");
        settings.defaultBufferSize = c.defaultSize;
        settings.availableBufferSizes = c.available;
        auto probe = addType (preferredType).addDevice (settings);
        auto sender = makeSender();
        ASSERT_TRUE (sender->start());
        EXPECT_EQ (probe->getOpenedBufferSize(), c.expected);
    }
}

TEST_F (NamCaptureAudioSenderTest, AFailedStartSaysWhyAndLeavesNoDeviceOpen)
{
    struct Case
    {
        const char* what;
        std::function<void (TestAudioDeviceSettings&)> setUp;
        juce::String filter;
        int signalLength;
        int expectedError;
        juce::String expectedLastError;
    };
    const Case cases[] = {
        { "only a 2-output device", [] (auto& s) { s.outputCount = 2; }, {}, 1000, NamCaptureAudioSender::errorNoDevice, {} },
        { "a filter matching no device", [] (auto&) {}, "Studio", 1000, NamCaptureAudioSender::errorNoDevice, {} },
        { "opened at 44100 Hz", [] (auto& s) { s.sampleRateAfterOpen = 44100.0; }, {}, 1000,
          NamCaptureAudioSender::errorSampleRate, {} },
        { "outputs 7 and 8 not active", [] (auto& s) { s.activeOutputsAfterOpen = juce::BigInteger (3); }, {}, 1000,
          NamCaptureAudioSender::errorOutputsInactive, {} },
        { "open returns busy", [] (auto& s) { s.openError = "busy"; }, {}, 1000, NamCaptureAudioSender::errorOpenFailed, "busy" },
        { "not playing after start", [] (auto& s) { s.playsAfterStart = false; }, {}, 1000,
          NamCaptureAudioSender::errorDeviceStopped, {} },
        { "an empty signal", [] (auto&) {}, {}, 0, NamCaptureAudioSender::errorEmptySignal, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto settings = device ("Interface");
        c.setUp (settings);
        auto probe = addType (preferredType).addDevice (settings);
        auto sender = makeSender (1, c.signalLength);
        sender->deviceNameFilter = c.filter;

        EXPECT_FALSE (sender->start());
        EXPECT_EQ (sender->getState(), NamCaptureAudioSender::stateFailed);
        EXPECT_EQ (sender->getError(), c.expectedError);
        EXPECT_EQ (sender->getLastError(), c.expectedLastError);
        // A device that opened but did not play is still named.
        const bool opened = c.expectedError == NamCaptureAudioSender::errorDeviceStopped;
        EXPECT_EQ (sender->getDeviceDescription(), opened ? juce::String ("Interface (") + preferredType + ")" : juce::String());
        EXPECT_FALSE (probe->isOpen());
        EXPECT_FALSE (probe->isPlaying());
        EXPECT_FALSE (probe->deviceExists());
    }
}

//==============================================================================
TEST_F (NamCaptureAudioSenderTest, AMonoSignalPlaysOnOutputs7And8AndEveryOtherOutputIsSilent)
{
    auto [sender, probe] = startPlaying (1, 300, 1000);
    ASSERT_TRUE (probe->runBlocks ({ 256, 256 }));

    const auto expected = samplesOf (sender->signal, 0, 0, 300);
    for (const int output : { 6, 7 })
    {
        SCOPED_TRACE (output + 1);
        const auto played = probe->getOutput (output);
        ASSERT_EQ (played.size(), 512u);
        EXPECT_EQ (slice (played, 0, 300), expected);
        EXPECT_EQ (slice (played, 300, 212), std::vector<float> (212, 0.0f));
    }
    for (int output = 0; output < 6; ++output)
        EXPECT_EQ (probe->getOutput (output), std::vector<float> (512, 0.0f)) << "output " << output + 1;
}

TEST_F (NamCaptureAudioSenderTest, AStereoSignalPlaysItsFirstChannelOnOutput7AndItsSecondOnOutput8)
{
    auto [sender, probe] = startPlaying (2, 500, 1000);
    ASSERT_TRUE (probe->runBlocks ({ 128, 128 }));

    EXPECT_EQ (probe->getOutput (6), samplesOf (sender->signal, 0, 0, 256));
    EXPECT_EQ (probe->getOutput (7), samplesOf (sender->signal, 1, 0, 256));
}

TEST_F (NamCaptureAudioSenderTest, TheLastBlockCarriesTheRestOfTheSignalThenSilenceAndFinishesThePlayback)
{
    auto [sender, probe] = startPlaying (1, 1000, 1000);

    ASSERT_TRUE (probe->runBlocks ({ 256, 256, 256 }));
    EXPECT_EQ (sender->getState(), NamCaptureAudioSender::statePlaying);
    EXPECT_EQ (sender->getPosition(), 768);

    ASSERT_TRUE (probe->runBlocks ({ 256 }));
    EXPECT_EQ (sender->getState(), NamCaptureAudioSender::stateFinished);
    EXPECT_EQ (sender->getError(), NamCaptureAudioSender::errorNone);
    const auto played = probe->getOutput (6);
    ASSERT_EQ (played.size(), 1024u);
    EXPECT_EQ (slice (played, 768, 232), samplesOf (sender->signal, 0, 768, 232));
    EXPECT_EQ (slice (played, 1000, 24), std::vector<float> (24, 0.0f));

    // After the end the device still calls back and hears silence.
    ASSERT_TRUE (probe->runBlocks ({ 256 }));
    EXPECT_EQ (slice (probe->getOutput (7), 1024, 256), std::vector<float> (256, 0.0f));
    EXPECT_EQ (sender->getState(), NamCaptureAudioSender::stateFinished);
}

TEST_F (NamCaptureAudioSenderTest, AnEndPositionPastTheSignalPlaysSilenceUntilIt)
{
    auto [sender, probe] = startPlaying (1, 100, 600);
    ASSERT_TRUE (probe->runBlocks ({ 256, 256 }));
    EXPECT_EQ (sender->getState(), NamCaptureAudioSender::statePlaying);
    ASSERT_TRUE (probe->runBlocks ({ 256 }));
    EXPECT_EQ (sender->getState(), NamCaptureAudioSender::stateFinished);
    EXPECT_EQ (slice (probe->getOutput (6), 100, 668), std::vector<float> (668, 0.0f));
}

TEST_F (NamCaptureAudioSenderTest, StartWhilePlayingIsRefusedAndThePlaybackRunsOn)
{
    auto [sender, probe] = startPlaying (1, 1000, 1000);
    ASSERT_TRUE (probe->runBlocks ({ 256 }));

    EXPECT_FALSE (sender->start());
    EXPECT_EQ (sender->getError(), NamCaptureAudioSender::errorAlreadyPlaying);
    EXPECT_EQ (sender->getState(), NamCaptureAudioSender::statePlaying);
    EXPECT_EQ (probe->getOpenCount(), 1);
    EXPECT_TRUE (probe->isPlaying());

    ASSERT_TRUE (probe->runBlocks ({ 256 }));
    EXPECT_EQ (sender->getPosition(), 512);
    EXPECT_EQ (slice (probe->getOutput (6), 256, 256), samplesOf (sender->signal, 0, 256, 256));
}

TEST_F (NamCaptureAudioSenderTest, XrunsCountedDuringThePlaybackFailItWhenTheDeviceCloses)
{
    struct Case
    {
        const char* what;
        bool raiseWhilePlaying;
        bool raiseAfterFinishing;
        int expectedState;
        int expectedError;
    };
    const Case cases[] = {
        { "raised while playing", true, false, NamCaptureAudioSender::stateFailed, NamCaptureAudioSender::errorDropouts },
        { "none", false, false, NamCaptureAudioSender::stateFinished, NamCaptureAudioSender::errorNone },
        { "raised after the end", false, true, NamCaptureAudioSender::stateFinished, NamCaptureAudioSender::errorNone },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto [sender, probe] = startPlaying (1, 512, 512);
        ASSERT_TRUE (probe->runBlocks ({ 256 }));
        if (c.raiseWhilePlaying)
            probe->raiseXRunCount (2);
        ASSERT_TRUE (probe->runBlocks ({ 256 }));
        ASSERT_EQ (sender->getState(), NamCaptureAudioSender::stateFinished);
        if (c.raiseAfterFinishing)
            probe->raiseXRunCount (1);

        sender->stop();
        EXPECT_EQ (sender->getState(), c.expectedState);
        EXPECT_EQ (sender->getError(), c.expectedError);
        EXPECT_FALSE (probe->isOpen());
    }
}

TEST_F (NamCaptureAudioSenderTest, TheDevicesErrorOrStopWhilePlayingFailsThePlayback)
{
    for (const bool error : { true, false })
    {
        SCOPED_TRACE (error ? "error" : "stopped");
        auto [sender, probe] = startPlaying();
        ASSERT_TRUE (probe->runBlocks ({ 256 }));
        ASSERT_TRUE (error ? probe->reportError ("The interface was unplugged") : probe->reportStopped());

        EXPECT_EQ (sender->getState(), NamCaptureAudioSender::stateFailed);
        EXPECT_EQ (sender->getError(), NamCaptureAudioSender::errorDeviceStopped);
        EXPECT_EQ (sender->getLastError(), error ? "The interface was unplugged" : "");

        // Nothing more is played after the failure.
        ASSERT_TRUE (probe->runBlocks ({ 256 }));
        EXPECT_EQ (slice (probe->getOutput (6), 256, 256), std::vector<float> (256, 0.0f));
    }
}

TEST_F (NamCaptureAudioSenderTest, AnErrorReportAfterTheEndKeepsTheFinishedStateButItsText)
{
    auto [sender, probe] = startPlaying (1, 256, 256);
    ASSERT_TRUE (probe->runBlocks ({ 256 }));
    ASSERT_TRUE (probe->reportError ("late"));
    EXPECT_EQ (sender->getState(), NamCaptureAudioSender::stateFinished);
    EXPECT_EQ (sender->getError(), NamCaptureAudioSender::errorNone);
    EXPECT_EQ (sender->getLastError(), "late");
}

//==============================================================================
TEST_F (NamCaptureAudioSenderTest, StopOnTheMessageThreadStopsAndClosesAndAllowsANewStart)
{
    auto [sender, probe] = startPlaying (1, 1000, 1000);
    ASSERT_TRUE (probe->runBlocks ({ 256, 256 }));

    sender->stop();
    EXPECT_EQ (sender->getState(), NamCaptureAudioSender::stateStopped);
    EXPECT_EQ (sender->getError(), NamCaptureAudioSender::errorNone);
    EXPECT_FALSE (probe->isPlaying());
    EXPECT_FALSE (probe->isOpen());
    EXPECT_FALSE (probe->deviceExists());

    // A new start opens the device again and plays from the beginning.
    ASSERT_TRUE (sender->start());
    EXPECT_EQ (probe->getOpenCount(), 2);
    ASSERT_TRUE (probe->runBlocks ({ 100 }));
    EXPECT_EQ (probe->getOutput (6), samplesOf (sender->signal, 0, 0, 100));
}

TEST_F (NamCaptureAudioSenderTest, StopFromAWorkerThreadRunsOnTheMessageThreadAndWaitsForIt)
{
    auto [sender, probe] = startPlaying();
    ASSERT_TRUE (probe->runBlocks ({ 256 }));

    std::atomic<bool> returned { false };
    std::atomic<int> stateWhenReturned { -1 };
    std::atomic<bool> openWhenReturned { true };
    std::thread worker ([&, s = sender.get(), p = probe.get()]
                        {
                            s->stop();
                            stateWhenReturned = s->getState();
                            openWhenReturned = p->isOpen();
                            returned = true;
                        });
    const bool done = testsupport::pumpUntil ([&] { return returned.load(); });
    worker.join();
    ASSERT_TRUE (done);

    EXPECT_EQ (stateWhenReturned.load(), NamCaptureAudioSender::stateStopped);
    EXPECT_FALSE (openWhenReturned.load());
    EXPECT_EQ (probe->getClosingThread(), juce::MessageManager::getInstance()->getCurrentMessageThread());
}

TEST_F (NamCaptureAudioSenderTest, TheDestructorStopsAndClosesThePlayingDevice)
{
    auto [sender, probe] = startPlaying();
    ASSERT_TRUE (probe->runBlocks ({ 256 }));
    const int callbacks = probe->getCallbackCount();

    sender.reset();
    EXPECT_FALSE (probe->isPlaying());
    EXPECT_FALSE (probe->isOpen());
    EXPECT_FALSE (probe->deviceExists());
    EXPECT_FALSE (probe->runBlocks ({ 256 }));
    EXPECT_EQ (probe->getCallbackCount(), callbacks);
}

//==============================================================================
TEST_F (NamCaptureAudioSenderTest, TheOutputCallbackMakesNoHeapAllocation)
{
    if (! testsupport::ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "a sanitizer owns the allocation functions in this build";

    // The counter itself sees an allocation.
    {
        const testsupport::ScopedAllocationCounter counter;
        auto block = std::make_unique<std::vector<int>> (16);
        EXPECT_GE (counter.getCount(), 2);
    }

    for (const int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        auto [sender, probe] = startPlaying (channels, 3000, 3000);
        // Playing, the last samples of the signal, the end, and after it.
        ASSERT_TRUE (probe->runBlocks ({ 64, 2048, 1000, 512 }));
        EXPECT_EQ (sender->getState(), NamCaptureAudioSender::stateFinished);
        EXPECT_EQ (probe->getCallbackCount(), 4);
        EXPECT_EQ (probe->getAllocationsInCallbacks(), 0);
    }
}
}
}
