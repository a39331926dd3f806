#include "support/TransportCheck.h"

#include "device/link/DeviceMessageCodec.h"
#include "device/link/SysExMessage.h"

#include <mutex>

namespace transportcheck
{
namespace
{
constexpr uint8_t envelopeFunction = 0x01;
constexpr uint8_t statusFunction = 0x64;

std::mutex& reporterLock()
{
    static std::mutex lock;
    return lock;
}

Reporter& currentReporter()
{
    static Reporter reporter;
    return reporter;
}

void report (const juce::String& fault)
{
    Reporter reporter;
    {
        const std::lock_guard<std::mutex> lock (reporterLock());
        reporter = currentReporter();
    }
    if (reporter)
        reporter (fault);
}

juce::String describe (const SysExRequest& request)
{
    const auto& message = request.message;
    juce::String bytes;
    for (int i = 0; i < juce::jmin (12, message.getRawDataSize()); ++i)
        bytes << juce::String::toHexString (message.getRawData()[i]).paddedLeft ('0', 2) << " ";
    const auto& owner = request.getOwner();
    return "request " + bytes.trimEnd() + (message.getRawDataSize() > 12 ? " ..." : "")
           + (owner.isKnown() ? " of \"" + owner.name + "\"" : juce::String());
}

class Listener : public TransportListener
{
public:
    void requestQueued (const SysExRequest& request) override
    {
        if (! request.getOwner().isKnown())
            report ("a " + describe (request) + " was sent without the job or gesture it belongs to");
    }

    void requestSettled (const SysExRequest& request) override
    {
        if (request.wasQueued() && ! request.hasRefusalLanded() && wasRefusedOrUnanswered (request))
            report ("the unit " + juce::String (request.getRawState() == SysExRequest::timedOut ? "did not answer" : "refused")
                    + " a " + describe (request) + ", and nobody counted or told it");
    }
};
}

bool wasRefusedOrUnanswered (const SysExRequest& request)
{
    const auto state = request.getRawState();
    if (state == SysExRequest::timedOut)
        return true;
    if (state != SysExRequest::complete || request.getNumReplies() == 0)
        return false;
    juce::MidiMessage reply;
    if (! request.getReply (0, reply))
        return false;
    const auto* bytes = reply.getRawData();
    const int size = reply.getRawDataSize();
    if (size > 7 && bytes[0] == SysEx::start && bytes[5] == statusFunction)
        return bytes[7] != 0;
    if (size > 8 && bytes[0] == SysEx::start && bytes[5] == envelopeFunction)
    {
        CommandDescriptor descriptor;
        return decodeParamReply (&reply, &descriptor) && descriptor.status != 0;
    }
    return false;
}

void install (Reporter reporter)
{
    static Listener listener;
    swapReporter (std::move (reporter));
    TransportListener::set (&listener);
}

Reporter swapReporter (Reporter reporter)
{
    const std::lock_guard<std::mutex> lock (reporterLock());
    std::swap (currentReporter(), reporter);
    return reporter;
}
}
