#pragma once

// Names of the cases of a parameterised test, made from the case's own text,
// for INSTANTIATE_TEST_SUITE_P. CTest lists each case under this name, so it
// stays readable and the same from build to build (the value of a case
// holding pointers would otherwise be printed as its raw bytes).

#include <cstdio>
#include <string>

namespace testsupport
{
// Letters and digits stay, a blank becomes '_', any other byte '_' and its
// two hexadecimal digits; an empty text is "empty".
inline std::string caseName (const std::string& text)
{
    if (text.empty())
        return "empty";
    std::string out;
    for (const unsigned char c : text)
    {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            out += (char) c;
        else if (c == ' ')
            out += '_';
        else
        {
            char code[4];
            std::snprintf (code, sizeof (code), "_%02X", (unsigned) c);
            out += code;
        }
    }
    return out;
}
}
