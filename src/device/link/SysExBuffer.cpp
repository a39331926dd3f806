#include "device/link/SysExBuffer.h"
#include "device/link/SysExMessage.h"

#include <vector>

int SysExBuffer::setHeaderPattern (uint8_t function, uint8_t model)
{
    const uint8_t header[] = { SysEx::start, SysEx::makerId[0], SysEx::makerId[1], SysEx::makerId[2], model, function };
    pattern.replaceAll (header, sizeof (header));
    return 6;
}

bool SysExBuffer::patternAt (size_t offset) const noexcept
{
    const size_t n = pattern.getSize();
    if (n == 0 || offset + n > data.getSize())
        return false;
    return std::memcmp (static_cast<const uint8_t*> (data.getData()) + offset, pattern.getData(), n) == 0;
}

bool SysExBuffer::appendMessages (const void* bytes, size_t size, uint8_t modelSelector)
{
    if (bytes == nullptr)
        return false;

    setHeaderPattern (0, modelSelector);
    if (modelSelector == selectAllSysEx)
        pattern.setSize (1);
    else if (modelSelector == selectAllOfMaker)
        pattern.setSize (4);
    else
        pattern.setSize (5);

    data.replaceAll (bytes, size);

    // Count non-overlapping occurrences that do not end at the last byte.
    count = 0;
    const size_t n = pattern.getSize();
    const size_t dataSize = data.getSize();
    if (n < dataSize)
    {
        const auto* d = static_cast<const uint8_t*> (data.getData());
        const auto* p = static_cast<const uint8_t*> (pattern.getData());
        size_t pos = 0;
        while (pos + n < dataSize)
        {
            // Skip quickly to the next candidate first byte.
            const void* hit = std::memchr (d + pos, p[0], dataSize - n - pos);
            if (hit == nullptr)
                break;
            pos = static_cast<size_t> (static_cast<const uint8_t*> (hit) - d);
            if (std::memcmp (d + pos, p, n) == 0)
            {
                ++count;
                pos += n;
            }
            else
            {
                ++pos;
            }
        }
    }

    readPosition = 0;
    return true;
}

bool SysExBuffer::findNextMessage (juce::MemoryBlock& out)
{
    const size_t dataSize = data.getSize();
    if (dataSize == 0 || readPosition >= dataSize)
        return false;

    const auto* d = static_cast<const uint8_t*> (data.getData());
    const auto* p = static_cast<const uint8_t*> (pattern.getData());
    const int n = static_cast<int> (pattern.getSize());
    if (n == 0)
        return false;

    const int found = findBytePattern (d + readPosition, static_cast<int> (dataSize - readPosition), p, n);
    if (found < 0)
        return false;
    const size_t i = readPosition + static_cast<size_t> (found);
    if (i + static_cast<size_t> (n) >= dataSize) // the pattern ends at the last byte
        return false;

    size_t j = i + static_cast<size_t> (n);
    while (j < dataSize - 1)
    {
        if (d[j] == SysEx::end && patternAt (j + 1))
            break;
        // Jump to the next F7 rather than stepping byte by byte.
        const void* next = std::memchr (d + j + 1, SysEx::end, dataSize - (j + 1));
        j = next == nullptr ? dataSize - 1 : static_cast<size_t> (static_cast<const uint8_t*> (next) - d);
    }

    out.append (d + i, j - i + 1);
    readPosition = static_cast<uint32_t> (j + 1);
    return true;
}

void buildKmpTable (const uint8_t* pattern, int* table, int length)
{
    if (pattern == nullptr || table == nullptr || length <= 0)
        return;
    table[0] = 0;
    int k = 0;
    for (int q = 1; q < length; ++q)
    {
        while (k > 0 && pattern[k] != pattern[q])
            k = table[k - 1];
        if (pattern[k] == pattern[q])
            ++k;
        table[q] = k;
    }
}

int findBytePattern (const uint8_t* haystack, int haystackLength, const uint8_t* pattern, int patternLength)
{
    if (haystack == nullptr || pattern == nullptr || patternLength <= 0 || haystackLength < patternLength)
        return -1;

    std::vector<int> table (static_cast<size_t> (patternLength));
    buildKmpTable (pattern, table.data(), patternLength);

    int a = 0;
    int b = 0;
    while (b < haystackLength)
    {
        if (haystack[b] == pattern[a])
        {
            if (a == patternLength - 1)
                return b - a;
            ++a;
            ++b;
        }
        else if (a > 0)
        {
            a = table[static_cast<size_t> (a - 1)];
        }
        else
        {
            ++b;
        }
    }
    return -1;
}

