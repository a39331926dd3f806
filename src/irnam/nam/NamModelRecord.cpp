#include "irnam/nam/NamModelRecord.h"

#include <cstring>

const char* const namAmpControlKeys[NamModelRecord::ampControlCount] = {
    "drive1", "drive2", "bass", "mid", "treble", "depth", "presence", "master", "bright", "sens"
};

float NamModelRecord::notGiven() noexcept
{
    float f;
    const uint32_t bits = notGivenBits;
    std::memcpy (&f, &bits, sizeof (f));
    return f;
}

void NamModelRecord::reset() noexcept
{
    std::memset (&info, 0, sizeof (info));
    std::memset (smallModelWeights, 0, sizeof (smallModelWeights));
    std::memset (largeModelWeights, 0, sizeof (largeModelWeights));
    const float nan = notGiven();
    info.loudness = nan;
    info.gain = nan;
    info.inputLevelDbu = nan;
    info.outputLevelDbu = nan;
    for (auto& f : ampControls)
        f = nan;
    valid = 0;
}

void toDeviceNamName (const juce::String& text, char (&out)[QVL_NAM::namTextSize])
{
    std::memset (out, 0, sizeof (out));
    auto p = text.getCharPointer();
    for (int i = 0; i < QVL_NAM::namTextSize - 1; ++i)
    {
        const juce::juce_wchar c = p.getAndAdvance();
        if (c == 0)
            break;
        out[i] = (c >= 1 && c <= 127) ? static_cast<char> (c) : '?';
    }
}

juce::String getNamText (const char (&field)[QVL_NAM::namTextSize])
{
    juce::String text;
    text.preallocateBytes (QVL_NAM::namTextSize);
    for (char c : field)
    {
        if (c == 0)
            break;
        text += juce::String::charToString (static_cast<juce::juce_wchar> (static_cast<uint8_t> (c)));
    }
    return text;
}
