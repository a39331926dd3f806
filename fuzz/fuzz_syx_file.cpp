// Feeds arbitrary bytes to the .syx file analysis and to the dump readers:
// the bytes as a whole file, each message of them as a frame, and all of them
// as the replies of preset, block and cabinet requests.
#include "device/link/BlockDumpMessages.h"
#include "device/link/CabDumpMessages.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SyxFileInfo.h"
#include "device/link/SysExBuffer.h"
#include "device/link/SysExRequest.h"

namespace
{
void parseFrame (const juce::MidiMessage& m)
{
    PresetDumpHeader presetHeader;
    PresetDataChunk presetChunk;
    uint32_t value = 0;
    parsePresetDumpHeader (m, presetHeader);
    parsePresetDumpData (m, presetChunk);
    parsePresetDumpFooter (m, value);

    BlockDumpHeader blockHeader;
    BlockDataChunk blockChunk;
    parseBlockDumpHeader (m, blockHeader);
    parseBlockDumpData (m, blockChunk);
    isBlockDumpEnd (m);

    CabDumpHeader cabHeader;
    CabDump2Header captureHeader;
    PlenaraCabHeader plenaraHeader;
    CabDataChunk cabChunk;
    juce::MemoryBlock words;
    parseCabDumpHeader (m, cabHeader);
    parseCabDumpData (m, cabChunk);
    parseCabDumpFooter (m, value);
    parseCabDump2Header (m, captureHeader);
    parseCabDump2Data (m, cabChunk);
    parseCabDump2Footer (m, value);
    parsePlenaraCabHeader (m, plenaraHeader);
    parsePlenaraCabData (m, words);
    parsePlenaraCabFooter (m, value);

    FirmwareVersion version;
    DeviceInfo info;
    uint8_t a = 0, b = 0;
    parseFirmwareVersion (m, version);
    parseDeviceInfo (m, info, a, b);
    readModelIdReply (m, a);
    juce::String modelText, versionText;
    formatDeviceVersion (version, modelText, versionText, &info);
}

// A request of the function whose replies are the frames.
void readAsReplies (uint8_t function, const juce::Array<juce::MidiMessage>& frames)
{
    const uint8_t request[] = { 0xF0, 0x00, 0x7E, 0x21, 0x10, function, 0x00, 0x00, 0x00, 0xF7 };
    SysExRequest r (juce::MidiMessage (request, sizeof (request)));
    r.setExpectedReplyCount (frames.size());
    for (auto& f : frames)
        r.addReply (f);

    PresetImage image;
    BlockDump block;
    CabDump cab;
    PlenaraCabDump plenara;
    parsePresetDump (r, image);
    parseBlockData (r, block);
    parseCabDump (r, cab);
    parsePlenaraCabDump (r, plenara);
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const juce::MemoryBlock bytes (data, size);
    SyxFileInfo file (bytes);
    file.analyse();
    juce::String text;
    file.describe (text);

    const uint8_t model = size > 4 ? data[4] : 16;
    juce::OwnedArray<juce::MemoryBlock> pieces;
    file.extractMessages (0xFF, model, pieces);
    file.extractMessages (size > 5 ? data[5] : 0x77, model, pieces);

    uint8_t a = 0, b = 0;
    juce::OwnedArray<juce::MemoryBlock> dumps;
    file.readDumpMessages (model, a, b, dumps);

    BlockDump block;
    parseBlockDumpFile (bytes, block);

    // Every message of the bytes as a frame of its own, then all as replies.
    SysExBuffer buffer;
    buffer.appendMessages (data, size, SysExBuffer::selectAllSysEx);
    juce::Array<juce::MidiMessage> frames;
    juce::MemoryBlock message;
    while (frames.size() < 4096 && buffer.findNextMessage (message))
    {
        frames.add (juce::MidiMessage (message.getData(), static_cast<int> (message.getSize())));
        parseFrame (frames.getReference (frames.size() - 1));
        message.reset();
    }
    for (uint8_t function : { uint8_t (0x03), uint8_t (0x1F), uint8_t (0x19), uint8_t (0x1A), uint8_t (0x40) })
        readAsReplies (function, frames);
    return 0;
}
