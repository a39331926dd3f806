// Feeds arbitrary frames to reply matching, the envelope reply readers and
// the readers of small replies and capture dumps. The first two bytes choose
// the request in flight (function, model); the rest is cut into frames at
// every F0.
#include "device/link/BlockDumpMessages.h"
#include "device/link/CabDumpMessages.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/IrCaptureMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/ReplyMatching.h"
#include "device/link/SmallReplies.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"

#include <vector>

namespace
{
void readOneFrame (DeviceMessageCodec& codec, const juce::MidiMessage& m)
{
    CommandDescriptor d;
    decodeParamReply (&m, &d);
    uint32_t a = 0, b = 0, v = 0, command = 0;
    readCommandNumber (m, command);
    uint8_t f = 0, s = 0;
    readStatusReply (m, f, s);

    juce::String text;
    juce::MemoryBlock block;
    float value = 0;
    char buffer[32];
    uint8_t big[512];
    int length = 0;
    int64_t maybe = 0;
    codec.readCommand26Reply (m, a, b, value, buffer);
    codec.readBlockStringReply (m, a, b, text);
    codec.readCommand31Reply (m, a, b, v, text);
    codec.readCommand35Reply (m, a, b, big, length);
    codec.readCommand42Reply (m, v, text);
    codec.readCommand56Reply (m, maybe);
    codec.readNameReply (m, text, v);
    codec.readCommand28Reply (m, a, b, block);
    codec.readCommand76Reply (m, b, v);

    StatusReply status;
    parseStatusReply (m, status);
    parseCountHeader32 (m, a, b);
    parseSizeHeader (m, v);
    parseIrCaptureStatus (m, f, s);
    parseFileCheckReply (m, f, s);
    PresetDumpHeader preset;
    parsePresetDumpHeader (m, preset);
    BlockDumpHeader blockHeader;
    parseBlockDumpHeader (m, blockHeader);
    CabDumpHeader cab;
    parseCabDumpHeader (m, cab);
    CabDump2Header cab2;
    parseCabDump2Header (m, cab2);
    PlenaraCabHeader plenara;
    parsePlenaraCabHeader (m, plenara);
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;

    const uint8_t requestPayload[] = { 0x05, 0x02, 0x00 };
    juce::MidiMessage requestMessage;
    buildSysExMessage (requestMessage, data[0], requestPayload, sizeof (requestPayload), data[1]);
    SysExRequest request (requestMessage);
    request.setExpectedReplyCount (-1);
    // A second request that holds every frame, matched or not.
    SysExRequest everything (requestMessage);
    everything.setExpectedReplyCount (-1);

    // The 7-to-8 unpacker on the raw bytes.
    std::vector<uint8_t> unpacked (1024);
    unpackBits7to8 (data + 2, static_cast<int> (size - 2), unpacked.data());

    DeviceMessageCodec codec;
    size_t start = 2;
    int frames = 0;
    while (start < size && frames < 512)
    {
        size_t end = start + 1;
        while (end < size && data[end] != 0xF0)
            ++end;
        const juce::MidiMessage frame (data + start, static_cast<int> (end - start));
        ++frames;

        readOneFrame (codec, frame);
        matchReply (nullptr, frame);
        if (matchReply (&request, frame))
            request.addReply (frame);
        everything.addReply (frame);
        start = end;
    }

    // The readers of whole runs over the accepted frames and over all of them.
    for (auto* r : { &request, &everything })
    {
        r->setExpectedReplyCount (static_cast<int32_t> (r->getNumReplies()));
        IrCaptureReply reply;
        parseIrCaptureReply (*r, reply);
        CaptureDump capture;
        parseCaptureDump (*r, capture);
        CabDump cab;
        parseCabDump (*r, cab);
        PlenaraCabDump plenara;
        parsePlenaraCabDump (*r, plenara);
        uint8_t a = 0, b = 0;
        juce::OwnedArray<juce::MemoryBlock> dumps;
        splitFileCheckDumps (*r, a, b, dumps);
    }
    return 0;
}
