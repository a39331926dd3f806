#include "device/link/IrCaptureMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SmallReplies.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"

namespace
{
// The request's message is a frame of the function and the request holds
// exactly its expected number of replies.
bool isCompletedRequestOf (const SysExRequest& request, uint8_t function)
{
    return isFrameWithFunction (request.message, function)
           && static_cast<int64_t> (request.getNumReplies()) == request.getExpectedReplyCount();
}

bool parseTwoValues (const juce::MidiMessage& message, uint8_t function, uint8_t& first, uint8_t& second)
{
    if (! isFrameWithFunction (message, function))
        return false;
    first = static_cast<uint8_t> (decodeSeptets (&message, 6, 1));
    second = static_cast<uint8_t> (decodeSeptets (&message, 7, 1));
    return true;
}
}

bool buildCaptureTarget (juce::MidiMessage& out, const CaptureTarget& target, uint8_t model)
{
    uint8_t payload[2 + IrCapture::targetNameBytes];
    encodeSeptets (payload, target.slot, 2);
    // A byte with its top bit set would end or break the frame on the wire.
    for (int i = 0; i < IrCapture::targetNameBytes; ++i)
        payload[2 + i] = static_cast<uint8_t> (static_cast<uint8_t> (target.name[i]) & 0x7F);
    buildSysExMessage (out, IrCapture::targetFunction, payload, sizeof (payload), model);
    return true;
}

bool buildIrCaptureRequest (SysExRequest& request, const CaptureRequestParams& params, uint8_t model)
{
    const uint8_t payload[] = { static_cast<uint8_t> (params.command & 0x7F),
                                static_cast<uint8_t> (params.argument & 0x7F) };
    buildSysExMessage (request.message, IrCapture::requestFunction, payload, sizeof (payload), model);

    const bool newModel = model > 15;
    switch (params.command)
    {
        case 4: request.setExpectedReplyCount (newModel ? 3 : 67); break;
        case 5:
        case 8: request.setExpectedReplyCount (newModel ? 3 : 259); break;
        default: break;
    }
    return true;
}

bool parseIrCaptureStatus (const juce::MidiMessage& message, uint8_t& first, uint8_t& second)
{
    return parseTwoValues (message, IrCapture::requestFunction, first, second);
}

bool parseIrCaptureReply (const SysExRequest& request, IrCaptureReply& out)
{
    if (! isCompletedRequestOf (request, IrCapture::requestFunction))
        return false;

    out.command = static_cast<uint8_t> (decodeSeptets (&request.message, 6, 1));
    out.argument = static_cast<uint8_t> (decodeSeptets (&request.message, 7, 1));

    // Each dump reader walks all the replies, so each runs once, however many
    // header frames of its format there are; a later header frame takes the
    // result of the first.
    enum { notRead, readOk, readFailed };
    int plenara = notRead, capture = notRead, cab = notRead;
    const auto readOnce = [] (int& state, auto&& read)
    {
        if (state == notRead)
            state = read() ? readOk : readFailed;
        return state == readOk;
    };

    const size_t n = request.getNumReplies();
    for (size_t i = 0; i < n; ++i)
    {
        juce::MidiMessage reply;
        if (! request.getReply (i, reply) || reply.getRawDataSize() < 1 || reply.getRawData()[0] != SysEx::start)
            return false;
        if (reply.getRawDataSize() < 6)
            continue;

        bool result = true;
        switch (reply.getRawData()[5])
        {
            case CabDumpFunction::plenaraHeader:
                result = readOnce (plenara, [&] { return parsePlenaraCabDump (request, out.plenara); });
                break;
            case CabDumpFunction::captureHeader:
                result = readOnce (capture, [&] { return parseCaptureDump (request, out.capture); });
                break;
            case CabDumpFunction::userHeader:
                result = readOnce (cab, [&] { return parseCabDump (request, out.cab); });
                break;
            case SmallReply::statusFunction:
            {
                StatusReply status;
                result = parseStatusReply (reply, status);
                if (result)
                {
                    out.answeredFunction = status.answeredFunction;
                    out.status = status.status;
                }
                break;
            }
            default: break;
        }
        if (! result)
            return false;
    }
    return true;
}

bool parseCaptureDump (const SysExRequest& request, CaptureDump& out)
{
    if (! isCompletedRequestOf (request, IrCapture::requestFunction))
        return false;

    DumpWords words (request, CabDumpFunction::captureData);
    uint32_t footer = 0;
    bool ok = true;
    const size_t n = request.getNumReplies();
    for (size_t i = 0; i < n && ok; ++i)
    {
        juce::MidiMessage reply;
        if (! request.getReply (i, reply) || ! isSysExFrame (reply))
        {
            ok = false;
            break;
        }
        switch (reply.getRawData()[5])
        {
            case SmallReply::statusFunction: break;
            case CabDumpFunction::captureHeader:
                if (reply.getRawData()[4] < SysEx::modelTarqonIII)
                    out.slot = static_cast<int16_t> (decodeSeptets (&reply, 6, 1));
                words.restart();
                break;
            case CabDumpFunction::captureData: words.append (reply, decodeSeptets (&reply, 6, 2)); break;
            case CabDumpFunction::captureFooter: footer = decodeSeptets (&reply, 6, 5); break;
            default: ok = false; break;
        }
    }

    words.storeInto (out.samples);
    return ok && footer == sampleWordsXor (out.samples);
}

bool buildFileCheckRequest (SysExRequest& request, uint8_t model)
{
    const uint8_t payload[] = { 0x7F, 0x7F };
    buildSysExMessage (request.message, IrCapture::fileCheckFunction, payload, sizeof (payload), model);
    return true;
}

bool parseFileCheckReply (const juce::MidiMessage& message, uint8_t& first, uint8_t& second)
{
    return parseTwoValues (message, IrCapture::fileCheckFunction, first, second);
}

bool splitFileCheckDumps (const SysExRequest& request, uint8_t& first, uint8_t& second,
                          juce::OwnedArray<juce::MemoryBlock>& dumps)
{
    if (! isCompletedRequestOf (request, IrCapture::fileCheckFunction))
        return false;

    juce::MemoryBlock* current = nullptr;
    const size_t n = request.getNumReplies();
    for (size_t i = 0; i < n; ++i)
    {
        juce::MidiMessage reply;
        if (! request.getReply (i, reply) || ! isSysExFrame (reply))
            return false;
        const auto* bytes = reply.getRawData();
        const auto size = static_cast<size_t> (reply.getRawDataSize());
        switch (bytes[5])
        {
            case IrCapture::fileCheckFunction:
                parseFileCheckReply (reply, first, second);
                break;
            case PresetDump::headerFunction:
                current = dumps.add (new juce::MemoryBlock());
                current->append (bytes, size);
                break;
            case CabDumpFunction::userHeader:
            {
                CabDumpHeader header;
                if (! parseCabDumpHeader (reply, header))
                    return false;
                current = dumps.add (new juce::MemoryBlock());
                current->append (bytes, size);
                break;
            }
            case PresetDump::dataFunction:
            case PresetDump::footerFunction:
            case CabDumpFunction::userData:
            case CabDumpFunction::userFooter:
                if (current != nullptr)
                    current->append (bytes, size);
                break;
            default: return false;
        }
    }
    return true;
}
