#include "device/link/BlockDumpMessages.h"
#include "device/link/SysExMessage.h"

bool parseBlockDumpHeader (const juce::MidiMessage& message, BlockDumpHeader& header)
{
    if (! isFrameWithFunction (message, BlockDumpMessage::headerFunction))
        return false;
    header = BlockDumpHeader();
    header.id = static_cast<uint16_t> (decodeSeptets (&message, 6, 2));
    header.wordCount = static_cast<uint16_t> (decodeSeptets (&message, 8, 2));
    if (message.getRawData()[4] < SysEx::modelTarqonIII)
    {
        const auto flags = static_cast<uint8_t> (decodeSeptets (&message, 10, 1));
        header.flags = flags;
        header.flagBit0 = flags & 1;
        header.flagBit1 = (flags >> 1) & 1;
        header.flagBit2 = (flags >> 2) & 1;
        header.flagHigh = static_cast<uint16_t> ((flags & 0x08) | (flags >> 4));
    }
    return true;
}
