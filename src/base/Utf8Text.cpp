#include "base/Utf8Text.h"

#include <string>

namespace
{
void appendReplacement (std::string& out)
{
    out.append ("\xEF\xBF\xBD");
}
}

juce::String decodeUtf8Text (const void* bytes, size_t size)
{
    if (bytes == nullptr || size == 0)
        return {};

    const auto* s = static_cast<const uint8_t*> (bytes);
    std::string out;
    out.reserve (size);

    size_t i = 0;
    while (i < size)
    {
        const uint8_t lead = s[i];

        if (lead == 0)
        {
            appendReplacement (out);
            ++i;
            continue;
        }

        if (lead < 0x80)
        {
            out.push_back (static_cast<char> (lead));
            ++i;
            continue;
        }

        // The number of continuation bytes and the range the first of them
        // must lie in; the ranges leave out overlong forms, surrogates and
        // values above U+10FFFF.
        int needed = 0;
        uint8_t low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)       needed = 1;
        else if (lead == 0xE0)                  { needed = 2; low = 0xA0; }
        else if (lead >= 0xE1 && lead <= 0xEC)  needed = 2;
        else if (lead == 0xED)                  { needed = 2; high = 0x9F; }
        else if (lead >= 0xEE && lead <= 0xEF)  needed = 2;
        else if (lead == 0xF0)                  { needed = 3; low = 0x90; }
        else if (lead >= 0xF1 && lead <= 0xF3)  needed = 3;
        else if (lead == 0xF4)                  { needed = 3; high = 0x8F; }

        if (needed == 0)
        {
            appendReplacement (out);
            ++i;
            continue;
        }

        // The longest well-formed start of a sequence is replaced as one
        // piece; the byte that broke it starts the next one.
        size_t j = i + 1;
        int taken = 0;
        while (taken < needed && j < size && s[j] >= low && s[j] <= high)
        {
            ++taken;
            ++j;
            low = 0x80;
            high = 0xBF;
        }

        if (taken == needed)
            out.append (reinterpret_cast<const char*> (s + i), j - i);
        else
            appendReplacement (out);
        i = j;
    }

    return juce::String::fromUTF8 (out.data(), static_cast<int> (out.size()));
}
