#include "device/link/SyxFileInfo.h"
#include "base/SharedUtilities.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/IrCaptureMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExBuffer.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"

namespace
{
// The model byte of bytes that begin with a maker header, -1 otherwise.
int makerModelOf (const juce::MemoryBlock& bytes) noexcept
{
    uint8_t model = 0;
    return getModelByte (bytes, model) ? model : -1;
}

// Counts of the messages that tell a file's kind.
struct MessageCounts
{
    int fileChecks = 0;     // 0x46
    int presetHeaders = 0;  // 0x77
    int presetFooters = 0;  // 0x79
    int cabHeaders = 0;     // 0x5A, 0x7A
    int cabFooters = 0;     // 0x5C, 0x7C
    int firmwareHeaders = 0; // 0x7D
    int firmwareFooters = 0; // 0x7F
    int namHeaders = 0;     // 0x54
    int namFooters = 0;     // 0x56
    bool system = false;    // a 0x61 message, or a preset header in a system bank
};

void countMessage (const juce::MemoryBlock& message, uint8_t fileModel, MessageCounts& c)
{
    if (message.getSize() < 6)
        return;
    const auto* d = static_cast<const uint8_t*> (message.getData());
    switch (d[5])
    {
        case 0x46: ++c.fileChecks; break;
        case 0x77:
        {
            ++c.presetHeaders;
            // Bank 3 of model 3 and bank 6 of models 6 and 7 hold the system settings.
            PresetDumpHeader header;
            if (parsePresetDumpHeader (juce::MidiMessage (d, static_cast<int> (message.getSize())), header)
                && ((fileModel == 3 && header.bank == 3) || ((fileModel == 6 || fileModel == 7) && header.bank == 6)))
                c.system = true;
            break;
        }
        case 0x79: ++c.presetFooters; break;
        case 0x5A: case 0x7A: ++c.cabHeaders; break;
        case 0x5C: case 0x7C: ++c.cabFooters; break;
        case 0x7D: ++c.firmwareHeaders; break;
        case 0x7F: ++c.firmwareFooters; break;
        case 0x54: ++c.namHeaders; break;
        case 0x56: ++c.namFooters; break;
        case 0x61: c.system = true; break;
        default: break;
    }
}

int kindOf (const MessageCounts& c) noexcept
{
    const int H = c.presetHeaders, F = c.presetFooters, B = c.fileChecks;
    const int CH = c.cabHeaders, CF = c.cabFooters;
    if (c.system)
        return syxSystem;
    if (B == 1 && H == 1 && F == 1)
        return syxPresetBundle;
    if (B >= 2 && H == F && H >= 1)
        return syxPresetBundleBank;
    if (H == 1 && F == 1 && CH == 0 && CF == 0)
        return syxPreset;
    if (H == F && H >= 2 && CH == 0 && CF == 0)
        return syxPresetBank;
    if (H == 0 && F == 0 && CH == 1 && CF == 1)
        return syxCab;
    if (H == 0 && F == 0 && CH == CF && CH >= 2)
        return syxCabBank;
    if (c.firmwareHeaders == 1 && c.firmwareFooters == 1 && H == 0 && CH == 0)
        return syxFirmware;
    if (c.namHeaders == 1)
        return c.namFooters == 1 && c.firmwareHeaders == 0 && H == 0 && CH == 0 ? syxNamModel : syxUnknown;
    if (c.namHeaders >= 2 && c.namFooters == c.namHeaders && CH == 0 && CF == 0 && H == 0 && F == 0)
        return syxNamModelBank;
    return syxUnknown;
}
}

bool SyxFileInfo::loadFile (const juce::File& file)
{
    const auto read = readFileWithin (file, fileLimit, data);
    tooLarge = read.wasTooLarge();
    return read.ok();
}

juce::String SyxFileInfo::tooLargeText (const juce::File& file)
{
    return fileTooLargeText (file, fileLimit.bytes, fileLimit.largerThanAny);
}

int SyxFileInfo::analyse() const
{
    const int fileModel = makerModelOf (data);
    if (fileModel < 0)
        return syxUnknown;

    // The model byte chooses the search pattern as the stream reader chooses
    // it: messages of other models do not start a message of their own.
    SysExBuffer buffer;
    buffer.appendMessages (data.getData(), data.getSize(), static_cast<uint8_t> (fileModel));

    MessageCounts counts;
    juce::MemoryBlock message;
    while (buffer.findNextMessage (message))
    {
        countMessage (message, static_cast<uint8_t> (fileModel), counts);
        message.reset();
    }
    return kindOf (counts);
}

juce::String SyxFileInfo::getKindText (int kind)
{
    switch (kind)
    {
        case syxCab: return "Cab File";
        case syxCabBank: return "Cab-Bank File";
        case syxPreset: return "Preset File";
        case syxPresetBank: return "Preset-Bank File";
        case syxSystem: return "System File";
        case syxPresetBundle: return "Preset Bundle File";
        case syxPresetBundleBank: return "Preset Bundle Bank File";
        case syxFirmware: return "Firmware File";
        default: return "<unknown file type>";
    }
}

void SyxFileInfo::describe (juce::String& out) const
{
    const char* name = nullptr;
    const int model = makerModelOf (data);
    if (model >= 0)
        name = findDeviceModelName (model);

    out = "Device:        ";
    out << (name != nullptr ? juce::String (name) : juce::String ("<unknown device>")) << "\n"
        << "File Type:    " << getKindText (analyse());
}

void SyxFileInfo::extractMessages (uint8_t function, uint8_t model, juce::OwnedArray<juce::MemoryBlock>& out) const
{
    const auto* bytes = static_cast<const uint8_t*> (data.getData());
    const int size = static_cast<int> (data.getSize());
    if (size <= 0)
        return;

    const uint8_t pattern[] = { SysEx::start, SysEx::makerId[0], SysEx::makerId[1], SysEx::makerId[2], model, function };
    const int patternLength = function == 0xFF ? 5 : 6;

    // The file is cut at every occurrence; each piece runs to the next one.
    int pieceStart = 0;
    int searchFrom = 0;
    while (searchFrom < size)
    {
        const int found = findBytePattern (bytes + searchFrom, size - searchFrom, pattern, patternLength);
        if (found < 0)
            break;
        const int at = searchFrom + found;
        if (at > pieceStart)
            out.add (new juce::MemoryBlock (bytes + pieceStart, static_cast<size_t> (at - pieceStart)));
        pieceStart = at;
        searchFrom = at + patternLength;
    }
    out.add (new juce::MemoryBlock (bytes + pieceStart, static_cast<size_t> (size - pieceStart)));
}

bool SyxFileInfo::readDumpMessages (uint8_t model, uint8_t& value1, uint8_t& value2,
                                    juce::OwnedArray<juce::MemoryBlock>& out) const
{
    // The file's messages become the replies of a file check that is never
    // sent, so that they are cut exactly as the unit's own replies would be.
    juce::OwnedArray<juce::MemoryBlock> pieces;
    extractMessages (0xFF, model, pieces);

    SysExRequest request (SysExRequest::defaultTimeoutMs);
    if (buildFileCheckRequest (request, model))
    {
        request.setExpectedReplyCount (pieces.size());
        for (auto* piece : pieces)
            request.addReply (juce::MidiMessage (piece->getData(), static_cast<int> (piece->getSize())));
    }
    pieces.clear();

    const bool ok = splitFileCheckDumps (request, value1, value2, out);
    if (! ok)
        out.clear(); // partial results never reach the caller
    return ok;
}
