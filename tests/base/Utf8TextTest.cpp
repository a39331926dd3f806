#include "base/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

// Strict decoding of outside UTF-8: well-formed sequences as they are, every
// bad piece and every zero byte as one U+FFFD.
TEST (Utf8Text, BadBytesBecomeReplacementCharacters)
{
    const std::string fffd = "\xef\xbf\xbd";
    struct Case { std::string in, out; };
    const Case cases[] = {
        { "", "" },
        { "plain", "plain" },
        { "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8" },
        { std::string ("a\xc0\x80" "b", 4), "a" + fffd + fffd + "b" },      // overlong zero
        { std::string ("a\0b", 3), "a" + fffd + "b" },                     // a zero byte
        { "\xe0\xac\x02", fffd + "\x02" },                                 // cut short
        { "\xe0\x80\x80", fffd + fffd + fffd },                            // overlong three-byte form
        { "\xed\xa0\x80", fffd + fffd + fffd },                            // a surrogate
        { "\xf4\x90\x80\x80", fffd + fffd + fffd + fffd },                 // above U+10FFFF
        { "\x80x", fffd + "x" },                                           // stray continuation byte
        { "\xf0\x9f\x8e", fffd },                                          // cut at the end
        { "\xff\xfe", fffd + fffd },
    };

    for (auto& c : cases)
    {
        const auto text = decodeUtf8Text (c.in.data(), c.in.size());
        EXPECT_EQ (std::string (text.toRawUTF8()), c.out) << c.in;
        // Decoding the result's own bytes gives it back.
        EXPECT_EQ (decodeUtf8Text (text.toRawUTF8(), text.getNumBytesAsUTF8()), text) << c.in;
    }
}
