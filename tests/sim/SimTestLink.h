#pragma once

#include "device/link/MidiPortPair.h"
#include "device/link/ReplyMatching.h"
#include "device/link/SysExRequest.h"
#include "platform/MidiDevices.h"
#include "sim/SimulatedUnit.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The editor's side of a simulated unit for tests: the virtual MIDI devices
// with one unit registered, and a MidiPortPair opened on the unit's ports.
// Requests go out through the pair; replies are taken from the pair's input
// buffer and kept only when the editor's reply matching accepts them for the
// request, so every reply a test sees is one the editor would take.
class SimTestLink
{
public:
    explicit SimTestLink (SimulatedUnit::Options options = {})
    {
        unit = std::make_unique<SimulatedUnit> (devices, options);
        refreshLists();
        opened = ports.openInputByName (options.portName, true) && ports.openOutputByName (options.portName, true);
    }

    ~SimTestLink()
    {
        ports.closeInput();
        ports.closeOutput();
    }

    void refreshLists()
    {
        ports.setInputList (listMidiInputEntries());
        ports.setOutputList (listMidiOutputEntries());
    }

    // Sends the request's message and feeds every incoming frame to reply
    // matching until the request holds its expected replies or the deadline
    // passes. True when it completed.
    bool exchange (SysExRequest& request, int deadlineMs = 4000)
    {
        ports.sendMessage (request.message);
        return testsupport::pumpUntil ([&] {
            takeFrames (&request);
            return request.getRawState() == SysExRequest::complete;
        }, deadlineMs);
    }

    // A request of one message expecting one reply.
    std::unique_ptr<SysExRequest> send (const juce::MidiMessage& message, int deadlineMs = 4000)
    {
        auto request = std::make_unique<SysExRequest> (message);
        exchange (*request, deadlineMs);
        return request;
    }

    // The first reply of a completed one-reply request, or an empty message.
    juce::MidiMessage ask (const juce::MidiMessage& message)
    {
        auto request = send (message);
        juce::MidiMessage reply;
        if (request->getNumReplies() > 0)
            request->getReply (0, reply);
        return reply;
    }

    // Sends each frame as its own request expecting one reply (as a
    // multi-message transfer does) and returns the replies in order; a frame
    // that gets no accepted reply in time gives an empty message.
    std::vector<juce::MidiMessage> transfer (const juce::Array<juce::MidiMessage>& frames)
    {
        std::vector<juce::MidiMessage> replies;
        for (const auto& frame : frames)
            replies.push_back (ask (frame));
        return replies;
    }

    // Takes whatever arrived: frames that matching refuses for the request
    // (or with no request) go to `refused`.
    void takeFrames (SysExRequest* request)
    {
        juce::MidiBuffer buffer;
        ports.takeInput (buffer);
        for (const auto metadata : buffer)
        {
            const auto frame = metadata.getMessage();
            if (request != nullptr && matchReply (request, frame))
                request->addReply (frame);
            else
                refused.push_back (frame);
        }
    }

    VirtualMidiDevices devices;
    ScopedMidiDevices scoped { devices };
    std::unique_ptr<SimulatedUnit> unit;
    MidiPortPair ports;
    bool opened = false;
    std::vector<juce::MidiMessage> refused;
};

inline std::vector<uint8_t> simBytes (const juce::MidiMessage& m)
{
    return std::vector<uint8_t> (m.getRawData(), m.getRawData() + m.getRawDataSize());
}
