// Runs the text readers that take names and value texts from the unit over
// arbitrary text: cabinet-name capitalisation and its word splitter, the
// unit finder of value texts, scene numbers and parameter-name lookups.
#include "model/ParamNameTables.h"
#include "model/ParamUnits.h"
#include "model/SceneAndGridNumbers.h"
#include "skin/CabinetNameFormat.h"

#include <cstdlib>

namespace
{
juce::String textFromBytes (const uint8_t* data, size_t size)
{
    auto* chars = reinterpret_cast<const char*> (data);

    if (juce::CharPointer_UTF8::isValidString (chars, (int) size))
        return juce::String::fromUTF8 (chars, (int) size);

    // Not UTF-8: take each byte as one character.
    juce::String text;
    for (size_t i = 0; i < size; ++i)
        if (data[i] != 0)
            text += (juce::juce_wchar) data[i];
    return text;
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;

    const auto text = textFromBytes (data, size);

    juce::StringArray words;
    splitIntoWords (text, words);

    if (words.joinIntoString ("") != text)
        std::abort();

    auto name = text;
    capitaliseCabName (name);

    const int unit = findUnitInText (text);
    if (unit < 0 || unit > 14)
        std::abort();

    int scene = -1;
    if (parseSceneNumber (text, scene) && (scene < 0 || scene > 7))
        std::abort();

    const int blockType = size > 0 ? (int) data[0] - 64 : 0;
    getParamIdByName (blockType, text);

    return 0;
}
