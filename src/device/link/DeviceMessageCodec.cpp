#include "device/link/DeviceMessageCodec.h"
#include "device/link/SmallReplies.h"
#include "device/link/SysExMessage.h"

namespace
{
constexpr int packedSize (int length) noexcept
{
    return (8 * length + 6) / 7;
}

bool isEnvelopeFrame (const juce::MidiMessage& message, int minimumSize) noexcept
{
    const auto* data = message.getRawData();
    return message.getRawDataSize() >= minimumSize && data[0] == SysEx::start && data[5] == Envelope::function;
}
}

int packBits8to7 (const uint8_t* bytes, int count, uint8_t* septets) noexcept
{
    int written = 0;
    uint8_t carry = 0;
    int shift = 1;
    for (int k = 0; k < count; ++k)
    {
        if (shift == 8)
        {
            septets[written++] = carry;
            carry = 0;
            shift = 1;
        }
        const uint8_t b = bytes[k];
        septets[written++] = static_cast<uint8_t> (carry | (b >> shift));
        carry = static_cast<uint8_t> ((b & ((1 << shift) - 1)) << (7 - shift));
        ++shift;
    }
    septets[written++] = carry;
    return written;
}

int unpackBits7to8 (const uint8_t* septets, int count, uint8_t* bytes) noexcept
{
    uint32_t bits = 0;
    int held = 0;
    int written = 0;
    for (int k = 0; k < count && written < Envelope::maxPayload; ++k)
    {
        bits = (bits << 7) | (septets[k] & 0x7Fu);
        held += 7;
        if (held >= 8)
        {
            held -= 8;
            bytes[written++] = static_cast<uint8_t> (bits >> held);
            bits &= (1u << held) - 1u;
        }
    }
    return written;
}

DeviceMessageCodec::DeviceMessageCodec() : descriptors (new CommandDescriptor[2]())
{
}

DeviceMessageCodec::~DeviceMessageCodec() = default;

bool DeviceMessageCodec::encodeParamRequest (juce::MidiMessage* out, const CommandDescriptor* d) const
{
    if (out == nullptr || d == nullptr)
        return false;

    // A descriptor holds at most 1024 payload bytes.
    const int length = juce::jlimit (0, Envelope::maxPayload, static_cast<int> (d->payloadLength));

    uint8_t body[Envelope::bodyHeaderSize + Envelope::maxPackedPayload + 1];
    encodeSeptets (body + 0, d->command & 0x3FFF, 2);
    encodeSeptets (body + 2, d->firstArg & 0x3FFF, 2);
    encodeSeptets (body + 4, d->secondArg & 0x3FFF, 2);
    encodeSeptets (body + 6, d->value, 5);
    encodeSeptets (body + 11, d->status & 0x3FFF, 2);
    encodeSeptets (body + 13, static_cast<uint32_t> (length) & 0x3FFF, 2);

    int bodySize = Envelope::bodyHeaderSize;
    if (length > 0)
        bodySize += packBits8to7 (d->payload, length, body + Envelope::bodyHeaderSize);

    buildSysExMessage (*out, Envelope::function, body, static_cast<uint32_t> (bodySize), model);
    return true;
}

bool decodeParamReply (const juce::MidiMessage* message, CommandDescriptor* d)
{
    if (message == nullptr || d == nullptr || ! isEnvelopeFrame (*message, Envelope::minReplySize))
        return false;

    d->command = decodeSeptets (message, 6, 2);
    d->firstArg = decodeSeptets (message, 8, 2);
    d->secondArg = decodeSeptets (message, 10, 2);
    d->value = decodeSeptets (message, 12, 5);
    d->status = decodeSeptets (message, 17, 2);
    d->payloadLength = static_cast<int32_t> (decodeSeptets (message, 19, 2));

    const int septets = packedSize (d->payloadLength);
    if (d->payloadLength > Envelope::maxPayload || message->getRawDataSize() < Envelope::payloadOffset + septets)
    {
        d->status = 1;
        d->payloadLength = 0;
        return false;
    }
    if (d->payloadLength == 0)
        return true;

    std::memset (d->payload, 0, sizeof (d->payload));
    unpackBits7to8 (message->getRawData() + Envelope::payloadOffset, septets, d->payload);
    return true;
}

bool readCommandNumber (const juce::MidiMessage& message, uint32_t& command)
{
    if (! isEnvelopeFrame (message, 9))
        return false;
    command = decodeSeptets (&message, 6, 2);
    return true;
}

bool readStatusReply (const juce::MidiMessage& message, uint8_t& function, uint8_t& status)
{
    StatusReply reply;
    if (! parseStatusReply (message, reply))
        return false;
    function = reply.answeredFunction;
    status = reply.status;
    return true;
}
