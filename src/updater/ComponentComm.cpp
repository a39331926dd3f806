#include "updater/ComponentComm.h"

#include "device/link/MidiProcessing.h"
#include "device/link/SysExRequest.h"

#include <vector>

namespace
{
constexpr uint8_t firmwareVersionFunction = 0x08;
constexpr uint8_t deviceInfoFunction = 0x47;

void deleteUnlessKept (SysExRequest* request)
{
    if ((request->getFlags() & SysExRequest::flagKept) == 0)
        deleteSysExRequest (request);
}
}

ComponentComm::ComponentComm() : transport (MidiProcessing::getInstanceWithoutCreating())
{
}

ComponentComm::~ComponentComm()
{
    std::vector<SysExRequest*> left;
    for (auto* request : pending)
        if (request != nullptr)
            left.push_back (request);
    pending.clear();

    if (transport != nullptr && transport->isThreadRunning() && ! left.empty())
    {
        juce::Array<SysExRequest*> marked;
        for (auto* request : left)
            marked.add (request);
        transport->markCancelRequested (marked);
        transport->requestPurge();
    }

    // Requests the transport still holds are withdrawn or waited for a short
    // while (real time); what is left after that belongs to the transport.
    const auto start = juce::Time::getMillisecondCounter();
    for (;;)
    {
        for (size_t i = left.size(); i-- > 0;)
        {
            auto* request = left[i];
            if (request->getState() != SysExRequest::pending
                || (transport != nullptr && transport->cancel (request)))
            {
                left.erase (left.begin() + static_cast<std::ptrdiff_t> (i));
                deleteUnlessKept (request);
            }
        }

        if (left.empty() || juce::Time::getMillisecondCounter() - start > teardownWaitMs)
            break;
        juce::Thread::sleep (1);
    }
}

SysExRequest* ComponentComm::sendRequest (const juce::MidiMessage& message)
{
    return queueMessage (message, true);
}

SysExRequest* ComponentComm::sendCleanup (const juce::MidiMessage& message)
{
    return queueMessage (message, false);
}

SysExRequest* ComponentComm::queueMessage (const juce::MidiMessage& message, bool cancellable)
{
    if (transport == nullptr)
        return nullptr;
    auto* request = new SysExRequest (message);
    request->setTimeout (requestTimeoutMs);
    request->setFlags (0);
    request->setCancellable (cancellable);
    request->setOwner (RequestOwner::job ("The firmware updater's exchange with the unit"));
    pending.push_back (request);
    transport->enqueue (request);
    return request;
}

void ComponentComm::sendFirmwareVersionRequest()
{
    juce::MidiMessage message;
    if (buildGetFirmwareVersion (message) && transport != nullptr)
        sendRequest (message);
}

void ComponentComm::sendDeviceInfoRequest()
{
    juce::MidiMessage message;
    if (buildGetDeviceInfo (message) && transport != nullptr)
        sendRequest (message);
}

void ComponentComm::processReplies()
{
    while (! pending.empty())
    {
        auto* request = pending.front();
        if (request == nullptr)
        {
            pending.pop_front();
            continue;
        }

        const auto state = request->getState();
        if (state == SysExRequest::pending)
            break;

        // Off the queue before its callback runs, so that a callback may
        // send (or process) again. Its outcome is the callback's to read.
        pending.pop_front();
        request->markRefusalLanded();

        if (state == SysExRequest::complete)
        {
            const auto function = request->getFunctionId();
            juce::MidiMessage reply;
            const bool haveReply = request->getNumReplies() > 0 && request->getReply (0, reply);

            if (function == firmwareVersionFunction)
            {
                FirmwareVersion version {};
                const bool parsed = haveReply && parseFirmwareVersion (reply, version);
                firmwareVersionReceived (version, parsed);
            }
            else if (function == deviceInfoFunction)
            {
                DeviceInfo info {};
                uint8_t answeredFunction = 0, status = 0;
                const bool parsed = haveReply && parseDeviceInfo (reply, info, answeredFunction, status);
                deviceInfoReceived (info, parsed);
            }
            else if (function != 0)
            {
                replyReceived (request, 0);
            }
        }

        request->setFlags (request->getFlags() | SysExRequest::flagProcessed);
        deleteUnlessKept (request);
    }
}
