#include "irnam/ir/CabIrSysEx.h"

#include "device/link/CabDumpMessages.h"
#include "device/link/Checksums.h"
#include "device/link/SysExBuffer.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/ir/IrDataCipher.h"

#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Words of capture dump data that are enciphered.
constexpr int captureDataWords = 8192;

void appendFrames (const juce::Array<juce::MidiMessage>& frames, juce::MemoryBlock& out)
{
    size_t total = 0;
    for (auto& f : frames)
        total += static_cast<size_t> (f.getRawDataSize());
    out.setSize (total);
    auto* dest = static_cast<uint8_t*> (out.getData());
    for (auto& f : frames)
    {
        std::memcpy (dest, f.getRawData(), static_cast<size_t> (f.getRawDataSize()));
        dest += f.getRawDataSize();
    }
}

// The messages of one dump form: header, data and footer functions, and how
// a header message gives the dump's word count.
struct DumpForm
{
    uint8_t header, data, footer;
};

constexpr DumpForm userForm { CabDumpFunction::userHeader, CabDumpFunction::userData, CabDumpFunction::userFooter };
constexpr DumpForm plenaraForm { CabDumpFunction::plenaraHeader, CabDumpFunction::plenaraData, CabDumpFunction::plenaraFooter };
constexpr DumpForm captureForm { CabDumpFunction::captureHeader, CabDumpFunction::captureData, CabDumpFunction::captureFooter };

bool headerWordCount (const juce::MidiMessage& m, uint8_t function, uint32_t& count)
{
    switch (function)
    {
        case CabDumpFunction::userHeader:
        {
            CabDumpHeader header;
            if (! parseCabDumpHeader (m, header))
                return false;
            count = header.wordCount;
            return true;
        }
        case CabDumpFunction::plenaraHeader:
            // Bytes 9-11 as three septets, 0 when the message is shorter.
            count = decodeSeptets (&m, 9, 3);
            return true;
        case CabDumpFunction::captureHeader:
        {
            CabDump2Header header;
            if (! parseCabDump2Header (m, header))
                return false;
            count = header.wordCount;
            return true;
        }
        default:
            return false;
    }
}

bool appendDataWords (const juce::MidiMessage& m, uint8_t function, std::vector<uint32_t>& out)
{
    CabDataChunk chunk;
    bool ok = false;
    switch (function)
    {
        case CabDumpFunction::userData:    ok = parseCabDumpData (m, chunk); break;
        case CabDumpFunction::captureData: ok = parseCabDump2Data (m, chunk); break;
        case CabDumpFunction::plenaraData: ok = parsePlenaraCabData (m, chunk.words); break;
        default: break;
    }
    if (ok)
    {
        const size_t n = chunk.words.getSize() / 4;
        const size_t at = out.size();
        out.resize (at + n);
        if (n > 0)
            std::memcpy (out.data() + at, chunk.words.getData(), 4 * n);
    }
    return ok;
}

// Whether the message carries a right frame checksum: at least the six
// header bytes, then the checksum and F7.
bool hasValidChecksum (const juce::MemoryBlock& message) noexcept
{
    const auto* d = static_cast<const uint8_t*> (message.getData());
    const size_t n = message.getSize();
    if (n < static_cast<size_t> (SysEx::frameOverhead) || d[n - 1] != SysEx::end)
        return false;
    return d[n - 2] == sysexChecksum (d, n - 2);
}

// Splits the dump and reads its messages in order, accepting the functions
// of the given forms. Headers and footers are each accepted once, whatever
// their form; a footer must follow a header of its own form and match the
// words decoded so far.
bool decodeDump (const juce::MemoryBlock& dump, std::initializer_list<DumpForm> forms, juce::MemoryBlock& out)
{
    out.reset();
    if (dump.getSize() < static_cast<size_t> (SysEx::headerSize))
        return false;

    const uint8_t model = static_cast<const uint8_t*> (dump.getData())[4];
    SysExBuffer buffer;
    // A selector of 254 or 255 would widen the pattern; no unit has such a model.
    if (model > 0x7F || ! buffer.appendMessages (dump.getData(), dump.getSize(), model))
        return false;

    bool haveHeader = false, haveFooter = false;
    const DumpForm* headerForm = nullptr;
    uint32_t wordCount = 0;
    std::vector<uint32_t> words;

    juce::MemoryBlock bytes;
    while (true)
    {
        bytes.reset();
        if (! buffer.findNextMessage (bytes))
            break;
        if (! hasValidChecksum (bytes))
            return false;

        const juce::MidiMessage m (bytes.getData(), static_cast<int> (bytes.getSize()));
        const uint8_t function = m.getRawData()[5];

        const DumpForm* form = nullptr;
        for (auto& f : forms)
            if (function == f.header || function == f.data || function == f.footer)
                form = &f;
        if (form == nullptr)
            return false;

        if (function == form->header)
        {
            if (haveHeader || ! headerWordCount (m, function, wordCount))
                return false;
            haveHeader = true;
            headerForm = form;
            words.reserve (wordCount);
        }
        else if (function == form->data)
        {
            if (! appendDataWords (m, function, words))
                return false;
        }
        else
        {
            if (haveFooter || headerForm != form)
                return false;
            haveFooter = true;
            const uint32_t checksum = decodeSeptets (&m, 6, 5);
            if (words.size() != wordCount || xorChecksum32 (words.data(), words.size()) != checksum)
                return false;
        }
    }
    if (words.empty())
        return false;
    out.replaceAll (words.data(), 4 * words.size());
    return true;
}

int wordCountOf (const juce::MemoryBlock& block) noexcept
{
    return static_cast<int> (std::min<size_t> (block.getSize() / 4, static_cast<size_t> (std::numeric_limits<int>::max())));
}

// The firmware major without the beta mark of the models that carry one.
uint32_t releaseMajor (const FirmwareVersion& device) noexcept
{
    return device.model >= 16 && device.model <= 21 ? (device.major & ~IdentificationMessage::betaBit) : device.major;
}
}

//==============================================================================
uint16_t cabDumpNumber (const FirmwareVersion& device, const DeviceInfo* info, int bankKind, int slot)
{
    // The base that bank kind 1 adds to the slot: the unit's cabinet slot offset.
    const uint32_t base = cabSlotOffsetForModel (device, info);
    const auto s = static_cast<uint32_t> (slot);
    uint32_t number = 0;
    switch (device.model)
    {
        case 3:
            switch (bankKind)
            {
                case 1: number = base + s; break;
                case 2: number = s & 0xFF; break;
                default: number = 127; break;
            }
            break;
        case 6: case 7: case 8:
            switch (bankKind)
            {
                case 1: number = base + s; break;
                case 2: number = s; break;
                default: number = 16383; break;
            }
            break;
        case 16: case 17: case 18:
            switch (bankKind)
            {
                case 1: number = base + s; break;
                case 2: number = 2048 + s; break;
                case 3: number = s; break;
                default: number = 16383; break;
            }
            break;
        case 20: case 21:
            switch (bankKind)
            {
                case 1: number = base + s; break;
                case 2: case 3: number = s; break;
                default: number = 16383; break;
            }
            break;
        default:
            number = 0;
            break;
    }
    return static_cast<uint16_t> (number & 0xFFFF);
}

bool buildUserCabSysEx (const juce::MemoryBlock& block, int bankKind, int slot, const FirmwareVersion& device,
                        const DeviceInfo* info, juce::MemoryBlock& out)
{
    out.reset();
    if (block.getSize() < 4)
        return false;

    juce::Array<juce::MidiMessage> frames;
    const uint16_t number = cabDumpNumber (device, info, bankKind, slot);
    if (! buildCabDumpFrames (number, block, frames, device.model))
        return false;
    appendFrames (frames, out);
    return true;
}

bool buildHighResCabSysEx (const juce::MemoryBlock& block, uint8_t model, int bank, int index, juce::MemoryBlock& out)
{
    out.reset();
    if (block.getSize() < 4)
        return false;

    juce::Array<juce::MidiMessage> frames;
    if (! buildPlenaraCabDumpFrames (static_cast<uint32_t> (bank), static_cast<uint32_t> (index), block, frames, model))
        return false;
    appendFrames (frames, out);
    return true;
}

bool decodeSysExDump (const juce::MemoryBlock& dump, juce::MemoryBlock& out)
{
    return decodeDump (dump, { userForm, plenaraForm }, out);
}

bool decodeCabDump2 (const juce::MemoryBlock& dump, juce::MemoryBlock& out)
{
    if (! decodeDump (dump, { captureForm }, out))
        return false;
    decipherIrData (out.getData(), std::min (wordCountOf (out), captureDataWords));
    return true;
}

bool retargetCabSysEx (const juce::MemoryBlock& dump, int bankKind, int slot, const FirmwareVersion& device,
                       const DeviceInfo* info, juce::MemoryBlock& out)
{
    juce::MemoryBlock block;
    if (! decodeSysExDump (dump, block))
    {
        out.reset();
        return false;
    }

    const auto s = static_cast<uint32_t> (slot);
    const int bankOfSlot = static_cast<int> ((s >> 10) & 0x3F);
    const int indexInBank = static_cast<int> (s & 0x3FF);

    if (device.model == SysEx::modelTarqonIII && releaseMajor (device) >= 22)
    {
        int bank = 5, index = slot;
        switch (bankKind)
        {
            case 0: bank = 127; index = 16383; break;
            case 1: bank = 5; index = slot; break;
            case 2: bank = 2; index = slot; break;
            case 3: bank = bankOfSlot; index = indexInBank; break;
            default: break;
        }
        return buildHighResCabSysEx (block, SysEx::modelTarqonIII, bank, index, out);
    }

    uint8_t marker = 0;
    const bool isPlenaraBlock = readIrMarker (block, marker) && marker == DeviceIrFormat::plenara;
    if (cabDumpFunctionOf (dump) == CabDumpFunction::plenaraHeader || isPlenaraBlock)
        return buildHighResCabSysEx (block, device.model, bankOfSlot, indexInBank, out);
    return buildUserCabSysEx (block, bankKind, slot, device, info, out);
}

bool readCabSysExName (const juce::MemoryBlock& dump, juce::String& out)
{
    juce::MemoryBlock block;
    return decodeSysExDump (dump, block) && readIrName (block, out);
}

bool isCabSysExEmpty (const juce::MemoryBlock& dump, bool& out)
{
    juce::MemoryBlock block;
    if (! decodeSysExDump (dump, block))
        return false;
    const auto* d = static_cast<const uint8_t*> (block.getData());
    if (block.getSize() >= 2 && d[0] == 0xFF && d[1] == 0xFF)
        out = true;
    return true;
}

bool isPlenaraCab (const juce::MemoryBlock& data, bool& out)
{
    const auto* d = static_cast<const uint8_t*> (data.getData());
    const size_t n = data.getSize();
    if (n >= 6 && d[0] == SysEx::start && d[1] == SysEx::makerId[0] && d[2] == SysEx::makerId[1]
        && d[3] == SysEx::makerId[2])
    {
        if (d[5] == CabDumpFunction::plenaraHeader)
            out = true;
        else if (d[5] == CabDumpFunction::userHeader)
            out = false;
        return true;
    }
    if (n < 17)
        return false;

    // Word 16 is the sample count of an IR file; bytes past the data read as zero.
    uint32_t word16 = 0;
    for (size_t i = 0; i < 4; ++i)
        word16 |= static_cast<uint32_t> (64 + i < n ? d[64 + i] : 0) << (8 * i);
    out = word16 == static_cast<uint32_t> (DeviceIrFormat::plenaraWords);
    return true;
}

uint8_t cabDumpFunctionOf (const juce::MemoryBlock& dump) noexcept
{
    return dump.getSize() > 5 ? static_cast<const uint8_t*> (dump.getData())[5] : uint8_t (0);
}
