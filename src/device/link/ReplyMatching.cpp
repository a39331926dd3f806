#include "device/link/ReplyMatching.h"
#include "device/link/BlockDumpMessages.h"
#include "device/link/CabDumpMessages.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/IrCaptureMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SmallReplies.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"

#include <optional>

namespace
{
constexpr int32_t noCountCompletes = -1;

// Header, ceil(units / perMessage) data messages, footer.
constexpr int32_t runLength (uint32_t units, uint32_t perMessage) noexcept
{
    return static_cast<int32_t> ((units + perMessage - 1) / perMessage) + 2;
}

bool isOneOf (uint8_t c, std::initializer_list<uint8_t> functions) noexcept
{
    for (auto f : functions)
        if (c == f)
            return true;
    return false;
}

bool sameEnvelopeCommand (const juce::MidiMessage& frame, const juce::MidiMessage& request)
{
    uint32_t a = 0, b = 0;
    return readCommandNumber (frame, a) && readCommandNumber (request, b) && a == b;
}

bool hasTier3Header (const juce::MidiMessage& frame) noexcept
{
    uint8_t model = 0;
    return getMessageModel (frame, model) && model >= SysEx::modelTarqonIII;
}

// A frame's acceptance and, when it opens a run, the count it sets.
struct Verdict
{
    bool accepted = false;
    std::optional<int32_t> count;
};

Verdict judgeTier3 (const SysExRequest& request, const juce::MidiMessage& frame)
{
    const auto* d = frame.getRawData();
    const int size = frame.getRawDataSize();
    const uint8_t f = d[5];
    const uint8_t c = request.getFunctionId();
    Verdict v;

    switch (f)
    {
        case 0x01:
            v.accepted = c == 0x01 && sameEnvelopeCommand (frame, request.message);
            break;
        case 0x04: case 0x08: case 0x47:
            v.accepted = c == f;
            break;
        case 0x51:
            v.accepted = c == 0x43;
            if (uint32_t bytes = 0; v.accepted && parseSizeHeader (frame, bytes))
                v.count = runLength (bytes, 1024);
            break;
        case 0x52: case 0x53:
            v.accepted = c == 0x43;
            break;
        case 0x54:
            v.accepted = c == 0x1C;
            v.count = noCountCompletes;
            break;
        case 0x55:
            v.accepted = c == 0x1C;
            break;
        case 0x56:
            v.accepted = c == 0x1C;
            v.count = static_cast<int32_t> (request.getNumReplies()) + 1;
            break;
        case 0x5A:
        {
            v.accepted = c == 0x1A || c == 0x40;
            const uint32_t words = size > 11 ? decodeSeptets (&frame, 9, 3) : 0u;
            v.count = runLength (words, 256);
            break;
        }
        case 0x5B: case 0x5C:
            v.accepted = c == 0x1A || c == 0x40;
            break;
        case 0x64:
            v.accepted = size > 7 && d[6] == c;
            // A success status opens the reply (a dump follows it); a refusal
            // is the whole answer, so the request ends with it rather than
            // waiting for a run that will not come and timing out. (The IR
            // capture's status is the capture's state, which a dump may
            // follow.)
            if (StatusReply status; v.accepted && c != IrCapture::requestFunction && parseStatusReply (frame, status)
                                    && status.status != 0)
                v.count = static_cast<int32_t> (request.getNumReplies()) + 1;
            break;
        case 0x67:
            v.accepted = c == 0x40;
            if (CabDump2Header h; parseCabDump2Header (frame, h))
                v.count = runLength (h.wordCount, 256);
            break;
        case 0x68: case 0x69:
            v.accepted = c == 0x40;
            break;
        case 0x74:
            v.accepted = c == 0x1F;
            if (BlockDumpHeader h; parseBlockDumpHeader (frame, h))
                v.count = runLength (h.wordCount, 256);
            break;
        case 0x75: case 0x76:
            v.accepted = c == 0x1F;
            break;
        case 0x77:
            v.accepted = c == 0x03;
            if (PresetDumpHeader h; parsePresetDumpHeader (frame, h))
                v.count = runLength (h.wordCount, 1024);
            break;
        case 0x78: case 0x79:
            v.accepted = c == 0x03;
            break;
        case 0x7A:
            v.accepted = isOneOf (c, { 0x19, 0x40, 0x44 });
            if (CabDumpHeader h; parseCabDumpHeader (frame, h))
                v.count = runLength (h.wordCount, 256);
            break;
        case 0x7B: case 0x7C:
            v.accepted = isOneOf (c, { 0x19, 0x40, 0x44 });
            break;
        default:
            break;
    }
    return v;
}

Verdict judgeLegacy (const SysExRequest& request, const juce::MidiMessage& frame)
{
    const uint8_t f = frame.getRawData()[5];
    const uint8_t c = request.getFunctionId();
    Verdict v;

    switch (f)
    {
        case 0x01: case 0x08: case 0x0F: case 0x11: case 0x12: case 0x13: case 0x15: case 0x16: case 0x17:
        case 0x18: case 0x1A: case 0x1C: case 0x20: case 0x28: case 0x2A: case 0x2F: case 0x30: case 0x31:
        case 0x35: case 0x36: case 0x3A: case 0x44: case 0x45: case 0x47: case 0x48:
        case 0x0E: case 0x14: case 0x23: case 0x38: case 0x39:
            v.accepted = c == f;
            break;
        case 0x02:
            v.accepted = c == 0x02 || c == 0x2E;
            break;
        case 0x07:
            v.accepted = c == 0x07 || c == 0x3B;
            break;
        case 0x29:
            v.accepted = c == 0x29 || c == 0x0E;
            break;
        case 0x2C:
            v.accepted = c == 0x2B || c == 0x2C;
            break;
        case 0x32:
            v.accepted = isOneOf (c, { 0x01, 0x12, 0x2B });
            if (uint32_t value = 0, count = 0; parseCountHeader32 (frame, value, count))
                v.count = static_cast<int32_t> (count) + 2;
            break;
        case 0x33:
            v.accepted = isOneOf (c, { 0x01, 0x12, 0x2B });
            break;
        case 0x46:
            v.accepted = c == 0x46;
            if (uint8_t sections = 0, second = 0; parseFileCheckReply (frame, sections, second))
            {
                const uint8_t model = getCurrentModelByte();
                const int32_t perSection = (model >= 16 && model <= 18) ? 10 : 66;
                const int32_t k = ((sections >> 0) & 1) + ((sections >> 1) & 1) + ((sections >> 2) & 1) + ((sections >> 3) & 1);
                v.count = presetDumpReplyCount (model) + 1 + k * perSection;
            }
            break;
        case 0x61:
            v.accepted = c == 0x43;
            if (uint32_t bytes = 0; parseSizeHeader (frame, bytes))
                v.count = static_cast<int32_t> (bytes >> 6) + 2;
            break;
        case 0x62: case 0x63:
            v.accepted = c == 0x43;
            break;
        case 0x64:
            if (StatusReply status; parseStatusReply (frame, status) && status.answeredFunction == c)
            {
                v.accepted = true;
                if (c == 0x1F) // the status replaces the block dump
                    v.count = 1;
            }
            break;
        case 0x67: case 0x68: case 0x69:
            v.accepted = c == 0x40;
            break;
        case 0x74:
            v.accepted = c == 0x1F;
            if (BlockDumpHeader h; parseBlockDumpHeader (frame, h))
                v.count = static_cast<int32_t> (h.wordCount >> 6) + 3;
            break;
        case 0x75: case 0x76:
            v.accepted = c == 0x1F;
            break;
        case 0x77: case 0x78: case 0x79:
            v.accepted = isOneOf (c, { 0x03, 0x1C, 0x46 });
            break;
        case 0x7A: case 0x7B: case 0x7C:
            v.accepted = isOneOf (c, { 0x19, 0x40, 0x44, 0x46 });
            break;
        default: // 0x0D, 0x10, 0x21 are notifications of the unit; the rest is unknown
            break;
    }
    return v;
}

bool apply (SysExRequest& request, const Verdict& v)
{
    if (v.accepted && v.count.has_value())
        request.setExpectedReplyCount (*v.count);
    return v.accepted;
}
}

bool hasValidChecksum (const juce::MidiMessage& frame) noexcept
{
    const int size = frame.getRawDataSize();
    if (size < 6)
        return false;
    const auto* d = frame.getRawData();
    return sysexChecksum (d, static_cast<size_t> (size - 2)) == d[size - 2];
}

bool matchReplyTier3 (SysExRequest& request, const juce::MidiMessage& frame)
{
    if (frame.getRawDataSize() < 6 || ! hasValidChecksum (frame))
        return false;
    return apply (request, judgeTier3 (request, frame));
}

bool matchReplyTier3 (SysExRequest* request, const juce::MidiMessage& frame)
{
    return request != nullptr && matchReplyTier3 (*request, frame);
}

bool matchReplyLegacy (SysExRequest& request, const juce::MidiMessage& frame)
{
    if (frame.getRawDataSize() < 6)
        return false;
    if (frame.getRawData()[5] != 0x0E && ! hasValidChecksum (frame))
        return false;
    return apply (request, judgeLegacy (request, frame));
}

bool matchReplyLegacy (SysExRequest* request, const juce::MidiMessage& frame)
{
    // With nothing in flight no row of the table can accept a frame.
    return request != nullptr && matchReplyLegacy (*request, frame);
}

bool matchReply (SysExRequest* request, const juce::MidiMessage& frame)
{
    return hasTier3Header (frame) ? matchReplyTier3 (request, frame) : matchReplyLegacy (request, frame);
}
