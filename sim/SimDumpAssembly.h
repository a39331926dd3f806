#pragma once

#include "sim/SimFrame.h"

#include <cstdint>
#include <vector>

// A dump being written to the unit: header, data messages, footer (or end),
// each its own message that the unit acknowledges with a status reply. The
// assembly keeps the header's fields and the words received so far.
struct SimDumpAssembly
{
    // The most words any dump may carry; data beyond it is refused.
    static constexpr size_t maxWords = 65536;

    bool active = false;
    uint32_t first = 0, second = 0; // what the header names (bank and slot, block id ...)
    uint32_t expectedWords = 0;
    std::vector<uint32_t> words;

    void start (uint32_t a, uint32_t b, uint32_t count)
    {
        active = true;
        first = a;
        second = b;
        expectedWords = count;
        words.clear();
    }
    void abandon()
    {
        active = false;
        words.clear();
    }

    // Appends the words of a data message: the count in two septets at
    // payload offset 0, then count words of wordWidth septets each. False,
    // and the assembly abandoned, when no header came first, when the words
    // do not fit in the message or when they would exceed what the header
    // announced.
    bool appendData (const SimFrame& frame, int wordWidth)
    {
        if (! active)
            return false;
        const auto count = frame.field (0, 2);
        if (2 + static_cast<size_t> (count) * static_cast<size_t> (wordWidth) > static_cast<size_t> (frame.getPayloadSize())
            || words.size() + count > std::min<size_t> (expectedWords, maxWords))
        {
            abandon();
            return false;
        }
        for (uint32_t i = 0; i < count; ++i)
        {
            const int at = 2 + static_cast<int> (i) * wordWidth;
            uint32_t w = frame.field (at, wordWidth);
            if (wordWidth == 3)
                w = (frame.byteAt (at) & 0x7F) | ((frame.byteAt (at + 1) & 0x7F) << 7) | ((frame.byteAt (at + 2) & 0x03) << 14);
            words.push_back (w);
        }
        return true;
    }

    // Whether the dump is complete and its footer value equals the XOR of
    // its words.
    bool matches (uint32_t footerValue) const
    {
        if (! active || words.size() != expectedWords)
            return false;
        uint32_t x = 0;
        for (auto w : words)
            x ^= w;
        return x == footerValue;
    }
};
