#pragma once

#include "device/link/IdentificationMessages.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <deque>

class MidiProcessing;
class SysExRequest;

// The firmware updater's channel to the unit: raw SysEx requests to units of
// every model, kept first in, first out. Each call of processReplies turns
// the finished requests at the head of the queue into calls of the three
// callbacks, strictly in sending order (a request still on its way holds
// back every later one), and deletes them. A request that timed out or was
// cancelled gets no callback.
//
// Message thread only; the updater's dialog calls processReplies from its
// timer.
class ComponentComm
{
public:
    ComponentComm();
    virtual ~ComponentComm();

    ComponentComm (const ComponentComm&) = delete;
    ComponentComm& operator= (const ComponentComm&) = delete;

    static constexpr int requestTimeoutMs = 3000;
    // How long destruction waits for requests the transport still holds.
    static constexpr uint32_t teardownWaitMs = 100;

    virtual void processReplies();
    // Called for every completed firmware-version request; parsed is false
    // when it had no reply or the reply did not parse (the record is then
    // zeroed or as far as the parser filled it).
    virtual void firmwareVersionReceived (const FirmwareVersion& /*version*/, bool /*parsed*/) {}
    virtual void deviceInfoReceived (const DeviceInfo& /*info*/, bool /*parsed*/) {}
    // Any other completed request (the request stays this object's).
    virtual void replyReceived (SysExRequest* /*request*/, int /*unused*/) {}

    // A new request holding a copy of the message, queued; null without a
    // transport.
    SysExRequest* sendRequest (const juce::MidiMessage& message);
    // The same for a message that puts the unit back (a busy mark off): it
    // cannot be cancelled, so no pause, quit or closing window withdraws it.
    SysExRequest* sendCleanup (const juce::MidiMessage& message);
private:
    // Queues a new request holding a copy of the message.
    SysExRequest* queueMessage (const juce::MidiMessage& message, bool cancellable);
public:
    // The firmware-version and device-information queries of the current
    // model byte.
    void sendFirmwareVersionRequest();
    void sendDeviceInfoRequest();

protected:
    MidiProcessing* transport = nullptr;
    std::deque<SysExRequest*> pending; // owned, oldest first
};
