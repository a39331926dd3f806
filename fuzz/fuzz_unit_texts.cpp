// Runs the text readers that take names and value texts from the unit over
// arbitrary text: cabinet-name capitalisation and its word splitter, the
// unit finder of value texts, scene numbers and parameter-name lookups.
#include "model/ParamNameTables.h"
#include "model/ParamUnits.h"
#include "model/SceneAndGridNumbers.h"
#include "skin/CabinetNameFormat.h"
#include "base/Utf8Text.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;

    // Texts from the unit are decoded as the program decodes them: bad bytes
    // become U+FFFD, never a character 0 or nothing.
    const auto text = decodeUtf8Text (data, size);
    if (decodeUtf8Text (text.toRawUTF8(), text.getNumBytesAsUTF8()) != text)
        std::abort();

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
