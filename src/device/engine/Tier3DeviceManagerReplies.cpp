// The device manager's requests and its reply dispatcher: every request the
// manager queues in the transport waits in outstandingRequests until the
// dispatcher, one request per engine tick and strictly in order, has stored
// what its replies carry.
#include "device/engine/Tier3DeviceManager.h"

#include "device/link/CabDumpMessages.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/MidiProcessing.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExRequest.h"

namespace
{
namespace Function
{
constexpr uint8_t model = 0x00;
constexpr uint8_t envelope = 0x01;
constexpr uint8_t presetDump = 0x03;
constexpr uint8_t firmwareVersion = 0x08;
constexpr uint8_t cabDump = 0x19;
constexpr uint8_t deviceInfo = 0x47;
constexpr uint8_t statusReply = 0x64;
}

uint8_t functionOf (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    return message.getRawDataSize() > 5 && data[0] == 0xF0 ? data[5] : 0;
}

// The device manager's own requests: the steps of the connection and its
// commands, whose outcome the step that asked reads.
RequestOwner connectionJob()
{
    return RequestOwner::job ("The connection to the unit");
}

bool firstReply (const SysExRequest& request, juce::MidiMessage& out)
{
    return request.getNumReplies() > 0 && request.getReply (0, out);
}
}

SysExRequest* Tier3DeviceManager::sendRequest (const juce::MidiMessage& message, int32_t flags, int32_t timeoutMs)
{
    if (transport == nullptr)
        return nullptr;

    auto* request = new SysExRequest (message);
    request->setTimeout (timeoutMs);
    request->setFlags (flags);
    // An edit cannot be cancelled: set before it is queued.
    if ((flags & SysExRequest::flagEdit) != 0)
        request->setCancellable (false);
    request->setOwner (connectionJob());
    outstandingRequests.push_back (request);
    transport->enqueue (request);
    return request;
}

SysExRequest* Tier3DeviceManager::sendCleanup (const juce::MidiMessage& message, int32_t timeoutMs)
{
    return sendRequest (message, SysExRequest::flagEdit, timeoutMs);
}

SysExRequest* Tier3DeviceManager::queueRequest (SysExRequest* request)
{
    if (transport == nullptr || request == nullptr)
        return request;

    request->setFlags (SysExRequest::flagKept);
    request->setOwner (connectionJob());
    outstandingRequests.push_back (request);
    transport->enqueue (request);
    return request;
}

void Tier3DeviceManager::handleReply()
{
    if (outstandingRequests.empty())
        return;

    auto* request = outstandingRequests.front();
    const auto state = request->getState();
    if (state == SysExRequest::pending)
        return;   // nothing behind the first request is looked at

    bool usable = true;
    if (state == SysExRequest::complete)
    {
        switch (functionOf (request->message))
        {
            case Function::model:           storeModelReply (request); break;
            case Function::envelope:        envelopeReplyReceived (request); break;
            case Function::presetDump:      usable = storePresetDump (request); break;
            case Function::firmwareVersion: storeFirmwareVersion (request); break;
            case Function::cabDump:         usable = storeCabDump (request); break;
            case Function::deviceInfo:      deviceInfoReceived (request); break;
            default:                        break;
        }
    }

    outstandingRequests.pop_front();
    // The step or command that asked reads its outcome.
    request->markRefusalLanded();
    // A dump that did not parse is marked, so that the step that asked for
    // it fails instead of going on with the dump held before.
    request->setFlags (request->getFlags() | SysExRequest::flagProcessed | (usable ? 0 : SysExRequest::flagUnusable));
    if ((request->getFlags() & SysExRequest::flagKept) == 0)
        deleteRequestSafely (request);
}

bool Tier3DeviceManager::storeModelReply (SysExRequest* request)
{
    juce::MidiMessage reply;
    if (request == nullptr || ! firstReply (*request, reply))
        return false;

    // Any unit answers the model query with a status reply: answered
    // function at byte 6, status at byte 7, its model at byte 4.
    const auto* data = reply.getRawData();
    if (reply.getRawDataSize() <= 7 || data[0] != 0xF0 || data[5] != Function::statusReply || data[7] != 0)
        return false;

    modelId = data[4];
    modelKnown = true;
    return true;
}

bool Tier3DeviceManager::storeFirmwareVersion (SysExRequest* request)
{
    juce::MidiMessage reply;
    FirmwareVersion version;
    if (request == nullptr || ! firstReply (*request, reply) || ! parseFirmwareVersion (reply, version))
        return false;   // what was known stays

    firmwareVersion = version;
    firmwareKnown = true;
    return true;
}

bool Tier3DeviceManager::storePresetDump (SysExRequest* request)
{
    PresetImage image;
    if (request == nullptr || ! parsePresetDump (*request, image))
        return false;

    presetDumpData.reset();
    request->appendReplyBytes (presetDumpData);
    return true;
}

bool Tier3DeviceManager::storeCabDump (SysExRequest* request)
{
    CabDump dump;
    if (request == nullptr || ! parseCabDump (*request, dump))
        return false;

    cabDumpData.reset();
    request->appendReplyBytes (cabDumpData);
    return true;
}

bool Tier3DeviceManager::deviceInfoReceived (SysExRequest* request)
{
    juce::MidiMessage reply;
    if (request == nullptr || ! firstReply (*request, reply))
        return false;

    DeviceInfo info;
    uint8_t answeredFunction = 0, status = 0;
    const bool parsed = parseDeviceInfo (reply, info, answeredFunction, status);
    deviceInfo = parsed ? info : DeviceInfo {};
    deviceInfoKnown = parsed;
    return parsed;
}

bool Tier3DeviceManager::envelopeReplyReceived (SysExRequest* request)
{
    juce::MidiMessage reply;
    if (request == nullptr || ! firstReply (*request, reply))
        return false;

    uint32_t command = 0;
    if (reply.getRawDataSize() <= 8 || reply.getRawData()[0] != 0xF0 || functionOf (reply) != Function::envelope
        || ! readCommandNumber (reply, command))
        return false;

    switch (command)
    {
        case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 82:
            storeParameterReply (reply);
            break;
        case 26: storeParameterValueReply (reply); break;
        case 27: storeParameterIndexReply (reply); break;
        case 39: lastPollTime = 0; break;   // a new preset: collect the polled state at the next tick
        case 50: readInsertStatus (reply); break;
        case 56: readInsertAvailability (reply); break;
        default: break;
    }
    return true;
}
