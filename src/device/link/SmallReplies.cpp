#include "device/link/SmallReplies.h"
#include "device/link/SysExRequest.h"
#include "device/link/SysExMessage.h"

namespace
{
bool isFrameOfAtLeastSix (const juce::MidiMessage& message) noexcept
{
    return message.getRawDataSize() > 5 && message.getRawData()[0] == SysEx::start;
}
}

bool parseStatusReply (const juce::MidiMessage& message, StatusReply& out)
{
    const auto* data = message.getRawData();
    if (message.getRawDataSize() <= 7 || data[0] != SysEx::start || data[5] != SmallReply::statusFunction)
        return false;
    out.answeredFunction = data[6];
    out.status = data[7];
    return true;
}

bool isRefusedRequest (const SysExRequest& request, StatusReply& out)
{
    juce::MidiMessage reply;
    return request.getNumReplies() == 1 && request.getReply (0, reply) && parseStatusReply (reply, out)
           && out.answeredFunction == request.getFunctionId() && out.status != 0;
}

bool parseCountHeader32 (const juce::MidiMessage& message, uint32_t& value, uint32_t& count)
{
    if (! isFrameOfAtLeastSix (message) || message.getRawData()[5] != SmallReply::countHeaderFunction)
        return false;
    value = decodeSeptets (&message, 6, 1);
    count = decodeSeptets (&message, 7, 2);
    return true;
}

bool parseSizeHeader (const juce::MidiMessage& message, uint32_t& size)
{
    if (! isFrameOfAtLeastSix (message))
        return false;
    const auto* data = message.getRawData();
    const uint8_t expected = data[4] < SysEx::modelTarqonIII ? SmallReply::legacySizeHeaderFunction
                                                             : SmallReply::sizeHeaderFunction;
    if (data[5] != expected)
        return false;
    size = decodeSeptets (&message, 6, 3);
    return true;
}
