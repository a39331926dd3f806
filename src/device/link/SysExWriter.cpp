#include "device/link/SysExWriter.h"
#include "device/link/SysExMessage.h"

void SysExWriter::ensureSize (size_t size)
{
    if (block.getSize() < size)
        block.setSize (size, true);
}

void SysExWriter::writeByte (int position, uint8_t value)
{
    jassert (position >= 0);
    ensureSize (static_cast<size_t> (position) + 1);
    static_cast<uint8_t*> (block.getData())[position] = value;
}

void SysExWriter::writeBytes (int position, const void* data, size_t size)
{
    jassert (position >= 0);
    if (data == nullptr || size == 0)
        return;
    ensureSize (static_cast<size_t> (position) + size);
    std::memcpy (static_cast<uint8_t*> (block.getData()) + position, data, size);
}

void SysExWriter::writeHeader (uint8_t model, uint8_t function)
{
    const uint8_t header[] = { SysEx::start, SysEx::makerId[0], SysEx::makerId[1], SysEx::makerId[2], model, function };
    writeBytes (0, header, sizeof (header));
}

void SysExWriter::writeSeptets (int position, uint32_t value, int count)
{
    if (count <= 0)
        return;
    ensureSize (static_cast<size_t> (position) + static_cast<size_t> (count));
    encodeSeptets (static_cast<uint8_t*> (block.getData()) + position, value, count);
}

int SysExWriter::finishMessage (int length)
{
    jassert (length >= 0);
    ensureSize (static_cast<size_t> (length) + 2);
    auto* data = static_cast<uint8_t*> (block.getData());
    data[length] = sysexChecksum (data, static_cast<size_t> (length));
    data[length + 1] = SysEx::end;
    return length + 2;
}
