#include "device/engine/NamDevice.h"
#include "base/Utf8Text.h"

#include <cstring>

NamModelInfo makeEmptyNamModelInfo() noexcept
{
    NamModelInfo info;
    std::memset (&info, 0, sizeof (info));
    info.loudness = NamModelRecord::notGiven();
    info.gain = NamModelRecord::notGiven();
    info.inputLevelDbu = NamModelRecord::notGiven();
    info.outputLevelDbu = NamModelRecord::notGiven();
    return info;
}

juce::String getNamModelName (const NamModelInfo& info)
{
    constexpr size_t nameBytes = sizeof (info.name) < 32 ? sizeof (info.name) : 32;
    size_t length = 0;
    while (length < nameBytes && info.name[length] != 0)
        ++length;
    return decodeUtf8Text (info.name, length);
}
