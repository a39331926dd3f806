#include "device/engine/DeviceEnumeratorThread.h"
#include "platform/WorkerStop.h"

#include "base/ServiceRegistry.h"
#include "device/link/MidiPortPair.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExRequest.h"

namespace
{
constexpr int identifyAttempts = 3;
constexpr int identifyPauseMs = 500;
constexpr int waitSliceMs = 100;
// Longer than the longest request the scan waits for.
constexpr int stopWaitMs = DeviceEnumeratorThread::versionQueryTimeoutMs + 2000;
constexpr int nameFieldBytes = 32;


bool passes (const MidiPortEntry& entry, const juce::String& filter)
{
    return filter.isEmpty() || entry.name.contains (filter) || entry.altName.contains (filter);
}
}

juce::String FoundDevice::describe() const
{
    juce::String model, versionText;
    formatDeviceVersion (version, model, versionText, nullptr);

    juce::String text;
    if (name.isNotEmpty())
        text << name << " - ";
    text << model << " (" << versionText << ") Ports[ " << inputName << ", " << outputName << " ]";
    return text;
}

//==============================================================================
DeviceEnumeratorThread::DeviceEnumeratorThread() : juce::Thread ("DeviceEnumeratorThread") {}

DeviceEnumeratorThread::~DeviceEnumeratorThread()
{
    // Its waits end on the exit flag: a queued request is withdrawn, the
    // one in flight ends within its time-out (versionQueryTimeoutMs).
    workerstop::stop (*this, stopWaitMs);
}

bool DeviceEnumeratorThread::startScan (int32_t scanMode, const juce::String& inputText, const juce::String& outputText,
                                        const PortPass& portPass)
{
    if (isThreadRunning() || ! portPass)
        return false;

    pass = &portPass;
    mode = scanMode;
    inputFilter = inputText;
    outputFilter = outputText;
    clearResults();
    startThread();
    return true;
}

bool DeviceEnumeratorThread::copyResults (juce::Array<FoundDevice>& out) const
{
    if (isThreadRunning())
        return false;

    for (const auto* found : results)
        out.add (*found);
    return true;
}

double DeviceEnumeratorThread::getProgress() const
{
    if (! isThreadRunning())
        return 0.0;

    const juce::ScopedLock sl (progressLock);
    return progress;
}

void DeviceEnumeratorThread::setProgress (double value)
{
    const juce::ScopedLock sl (progressLock);
    progress = value;
}

void DeviceEnumeratorThread::clearResults()
{
    results.clear();
}

void DeviceEnumeratorThread::queryDeviceName (uint8_t, juce::String& name)
{
    name.clear();
}

//==============================================================================
void DeviceEnumeratorThread::run()
{
    transport = MidiProcessing::getInstanceWithoutCreating();
    if (transport == nullptr)
        return;

    if (mode == identifyPair)
        identifyOnePair();
    else if (mode == scanPairs)
        scanAllPairs();
}

void DeviceEnumeratorThread::identifyOnePair()
{
    if (transport->openPortsByName (inputFilter, outputFilter, true, *pass))
    {
        for (int attempt = 0; attempt < identifyAttempts && ! threadShouldExit(); ++attempt)
        {
            OwnedSysExRequest request (sendModelProbe());
            waitForRequest (request.get());
            uint8_t model = 0;
            readModelProbe (request.get(), model);
            request.reset();
            wait (identifyPauseMs);
        }
    }

    transport->closePorts (*pass);
}

void DeviceEnumeratorThread::scanAllPairs()
{
    juce::Array<MidiPortEntry> inputs, outputs;
    transport->getInputList (inputs);
    transport->getOutputList (outputs);

    const double pairs = static_cast<double> (inputs.size()) * static_cast<double> (outputs.size());
    setProgress (0.0);
    int counter = 0;

    for (int i = 0; i < inputs.size() && ! threadShouldExit(); ++i)
    {
        if (! passes (inputs.getReference (i), inputFilter))
            continue;

        for (int j = 0; j < outputs.size() && ! threadShouldExit(); ++j)
        {
            ++counter;
            setProgress (static_cast<double> (counter) / pairs);

            if (! passes (outputs.getReference (j), outputFilter))
                continue;

            transport->closePorts (*pass);
            transport->openPortsByIndex (i, j, *pass);

            uint8_t model = 0;
            {
                OwnedSysExRequest probe (sendModelProbe());
                waitForRequest (probe.get());
                if (! readModelProbe (probe.get(), model))
                    continue;
            }

            FirmwareVersion version;
            {
                OwnedSysExRequest query (sendVersionQuery (model));
                waitForRequest (query.get());
                if (! readVersionReply (query.get(), version))
                    continue;
            }

            juce::String name;
            queryDeviceName (version.model, name);

            auto* found = results.add (new FoundDevice());
            found->version = version;
            found->name = name;
            found->inputName = inputs.getReference (i).name;
            found->inputIndex = i;
            found->outputName = outputs.getReference (j).name;
            found->outputIndex = j;
        }
    }

    transport->closePorts (*pass);
}

//==============================================================================
SysExRequest* DeviceEnumeratorThread::enqueue (const juce::MidiMessage& message, int timeoutMs, MidiProcessing* target)
{
    if (target == nullptr)
        return nullptr;

    auto* request = new SysExRequest (message);
    request->setTimeout (timeoutMs);
    request->setExpectedReplyCount (1);
    // The scan's answers are the identification itself: a refusal or silence
    // is what the scan reports of the port (no unit, or one unidentified).
    request->setOwner (RequestOwner::job ("The search for the unit"));
    request->markRefusalLanded();
    if (! target->enqueue (request))
    {
        deleteSysExRequest (request);
        return nullptr;
    }
    return request;
}

SysExRequest* DeviceEnumeratorThread::sendModelProbe()
{
    juce::MidiMessage message;
    if (! buildQueryModelId (message))
        return nullptr;
    return enqueue (message, modelProbeTimeoutMs, transport);
}

bool DeviceEnumeratorThread::readModelProbe (SysExRequest* request, uint8_t& model)
{
    juce::MidiMessage reply;
    return request != nullptr && request->getState() == SysExRequest::complete && request->getReply (0, reply)
           && readModelIdReply (reply, model);
}

SysExRequest* DeviceEnumeratorThread::sendVersionQuery (uint8_t model)
{
    setCurrentModelByte (model);
    juce::MidiMessage message;
    if (! buildGetFirmwareVersion (message, model))
        return nullptr;
    return enqueue (message, versionQueryTimeoutMs, transport);
}

bool DeviceEnumeratorThread::readVersionReply (SysExRequest* request, FirmwareVersion& version)
{
    juce::MidiMessage reply;
    return request != nullptr && request->getReply (0, reply) && parseFirmwareVersion (reply, version);
}

int32_t DeviceEnumeratorThread::waitForRequest (SysExRequest* request)
{
    if (request == nullptr)
        return 0;

    for (;;)
    {
        const auto state = request->getState();
        if (state == SysExRequest::complete || state == SysExRequest::timedOut || state == SysExRequest::cancelled)
            return state;

        request->waitForChange (waitSliceMs);

        if (threadShouldExit() && request->getState() == SysExRequest::pending)
        {
            auto* owner = transport;
            if (owner != nullptr && ! owner->cancel (request))
            {
                request->requestCancel();
                owner->requestPurge();
            }
        }
    }
}

//==============================================================================
Tier3DeviceEnumeratorThread::Tier3DeviceEnumeratorThread() : K3ComponentComm ("the search for the unit")
{
    if (auto* services = ServiceRegistry::getInstance())
        ownTransport = services->getMidiProcessing();
}

Tier3DeviceEnumeratorThread::~Tier3DeviceEnumeratorThread()
{
    workerstop::stop (*this, stopWaitMs);
}

void Tier3DeviceEnumeratorThread::queryDeviceName (uint8_t model, juce::String& name)
{
    codec.setModel (model);
    juce::MidiMessage message;
    if (! codec.buildGetParameterValue (message, globalBlock, deviceNameParam))
        return;

    OwnedSysExRequest request (enqueue (message, SysExRequest::defaultTimeoutMs, ownTransport));
    if (waitForRequest (request.get()) != SysExRequest::complete)
        return;

    juce::MidiMessage reply;
    if (! request->getReply (0, reply))
        return;

    CommandDescriptor& descriptor = codec.getReply();
    if (! decodeParamReply (&reply, &descriptor) || descriptor.status != 0)
    {
        name.clear();
        return;
    }

    // At most 31 characters; bytes with the top bit set read as blanks.
    char field[nameFieldBytes] = {};
    const int length = juce::jlimit (0, nameFieldBytes, descriptor.payloadLength);
    for (int i = 0; i < length; ++i)
        field[i] = static_cast<char> ((descriptor.payload[i] & 0x80) != 0 ? ' ' : descriptor.payload[i]);
    field[nameFieldBytes - 1] = 0;
    name = juce::String (juce::CharPointer_ASCII (field));
}
