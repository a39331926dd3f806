#include "irnam/capture/NamCaptureAudioSender.h"

#include <algorithm>

namespace QVL_NAM
{
NamCaptureAudioSender::NamCaptureAudioSender()
    : NamCaptureAudioSender (createPlatformAudioDeviceTypes)
{
}

NamCaptureAudioSender::NamCaptureAudioSender (AudioDeviceTypeFactory deviceTypeFactory)
    : typeFactory (std::move (deviceTypeFactory))
{
}

NamCaptureAudioSender::~NamCaptureAudioSender()
{
    stop();
    // stop() closed the device; nothing calls back into this object any more.
    device.reset();
    deviceTypes.clear();
    signal.setSize (0, 0);
}

//==============================================================================
juce::String NamCaptureAudioSender::getLastError() const
{
    const juce::ScopedLock sl (lock);
    return lastError;
}

juce::String NamCaptureAudioSender::getDeviceDescription() const
{
    const juce::ScopedLock sl (lock);
    return deviceDescription;
}

bool NamCaptureAudioSender::leavePlaying (int newState) noexcept
{
    int expected = statePlaying;
    return state.compare_exchange_strong (expected, newState);
}

//==============================================================================
bool NamCaptureAudioSender::start()
{
    if (state.load() == statePlaying)
    {
        error = errorAlreadyPlaying;
        return false;
    }
    if (signal.getNumChannels() == 0 || signal.getNumSamples() == 0)
    {
        error = errorEmptySignal;
        state = stateFailed;
        return false;
    }

    closeDevice();
    {
        const juce::ScopedLock sl (lock);
        lastError.clear();
        deviceDescription.clear();
    }

    if (! openDevice())
        return false;

    position = 0;
    xrunsAtStart = device->getXRunCount();
    xrunsAtEnd = -1;
    error = errorNone;
    state = statePlaying;
    device->start (this);

    if (device->isPlaying())
        return true;

    if (leavePlaying (stateFailed))
        error = errorDeviceStopped;
    closeDevice();
    return false;
}

std::unique_ptr<juce::AudioIODevice> NamCaptureAudioSender::findDevice()
{
    if (deviceTypes.isEmpty() && typeFactory != nullptr)
        typeFactory (deviceTypes);

    // First the preferred type, then every other one.
    for (const bool preferredPass : { true, false })
    {
        for (auto* type : deviceTypes)
        {
            if ((type->getTypeName() == preferredDeviceTypeName) != preferredPass)
                continue;

            type->scanForDevices();
            for (const auto& name : type->getDeviceNames (false))
            {
                if (deviceNameFilter.isNotEmpty() && ! name.containsIgnoreCase (deviceNameFilter))
                    continue;

                std::unique_ptr<juce::AudioIODevice> candidate (type->createDevice (name, {}));
                if (candidate != nullptr && candidate->getOutputChannelNames().size() >= minimumOutputChannels)
                    return candidate;
            }
        }
    }
    return {};
}

bool NamCaptureAudioSender::openDevice()
{
    auto found = findDevice();
    if (found == nullptr)
    {
        error = errorNoDevice;
        state = stateFailed;
        return false;
    }

    // The default buffer size, raised to the largest available size that
    // does not exceed largestBufferSize.
    int bufferSize = found->getDefaultBufferSize();
    for (const int size : found->getAvailableBufferSizes())
        if (size <= largestBufferSize && size > bufferSize)
            bufferSize = size;

    // Outputs 7 and 8 only, no inputs.
    juce::BigInteger outputs;
    outputs.setRange (6, 2, true);
    const auto openError = found->open ({}, outputs, requiredSampleRate, bufferSize);
    if (openError.isNotEmpty())
    {
        {
            const juce::ScopedLock sl (lock);
            lastError = openError;
        }
        error = errorOpenFailed;
        state = stateFailed;
        return false;
    }

    int failure = errorNone;
    if (juce::roundToInt (found->getCurrentSampleRate()) != juce::roundToInt (requiredSampleRate))
        failure = errorSampleRate;
    else
    {
        const auto active = found->getActiveOutputChannels();
        if (! active[6] || ! active[7])
            failure = errorOutputsInactive;
    }
    if (failure != errorNone)
    {
        error = failure;
        state = stateFailed;
        found->close();
        return false;
    }

    {
        const juce::ScopedLock sl (lock);
        deviceDescription = found->getName() + " (" + found->getTypeName() + ")";
    }
    device = std::move (found);
    return true;
}

void NamCaptureAudioSender::closeDevice()
{
    if (device == nullptr)
        return;

    const int atStart = xrunsAtStart.load();
    const int atEnd = xrunsAtEnd.load();
    if (device->isPlaying())
        device->stop();
    device->close();
    device.reset();
    runningDevice = nullptr;

    // Dropouts between the start and the end of a finished playback fail it.
    if (state.load() == stateFinished && atStart >= 0 && atStart < atEnd)
    {
        error = errorDropouts;
        state = stateFailed;
    }
}

//==============================================================================
void NamCaptureAudioSender::stop()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread() || messageManager->hasStopMessageBeenSent())
    {
        stopOnThisThread();
        return;
    }

    // The device is closed where the message thread is; this thread waits.
    // The caller must not hold the message manager's lock.
    messageManager->callFunctionOnMessageThread ([] (void* sender) -> void*
                                                 {
                                                     static_cast<NamCaptureAudioSender*> (sender)->stopOnThisThread();
                                                     return nullptr;
                                                 },
                                                 this);
}

void NamCaptureAudioSender::stopOnThisThread()
{
    leavePlaying (stateStopped);
    closeDevice();
}

//==============================================================================
void NamCaptureAudioSender::audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputChannelData,
                                                              int numOutputChannels, int numSamples,
                                                              const juce::AudioIODeviceCallbackContext&)
{
    if (numSamples <= 0)
        return;

    for (int channel = 0; channel < numOutputChannels; ++channel)
        if (outputChannelData[channel] != nullptr)
            juce::FloatVectorOperations::clear (outputChannelData[channel], numSamples);

    if (state.load() != statePlaying)
        return;

    const int64_t playedSoFar = position.load();
    const int64_t length = signal.getNumSamples();
    if (playedSoFar < length)
    {
        const int count = (int) std::min<int64_t> (length - playedSoFar, numSamples);
        const int lastSignalChannel = signal.getNumChannels() - 1;
        // A mono signal goes to both outputs.
        for (int output = 0; output < std::min (2, numOutputChannels); ++output)
            if (outputChannelData[output] != nullptr)
                juce::FloatVectorOperations::copy (outputChannelData[output],
                                                   signal.getReadPointer (std::min (output, lastSignalChannel), (int) playedSoFar),
                                                   count);
    }

    const int64_t now = playedSoFar + numSamples;
    position = now;
    if (now >= endPosition)
    {
        if (auto* running = runningDevice.load())
            xrunsAtEnd = running->getXRunCount();
        leavePlaying (stateFinished);
    }
}

void NamCaptureAudioSender::audioDeviceAboutToStart (juce::AudioIODevice* startingDevice)
{
    runningDevice = startingDevice;
}

void NamCaptureAudioSender::audioDeviceStopped()
{
    if (leavePlaying (stateFailed))
        error = errorDeviceStopped;
}

void NamCaptureAudioSender::audioDeviceError (const juce::String& errorMessage)
{
    {
        const juce::ScopedLock sl (lock);
        lastError = errorMessage;
    }
    if (leavePlaying (stateFailed))
        error = errorDeviceStopped;
}
}
