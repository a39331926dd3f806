// Reads arbitrary text as the stored recent-presets list (the setting
// "PRESET_MRU"). The list must hold at most its limit of entries without
// duplicates, and its written form must read back to the same list.
#include "device/engine/MostRecentPresetList.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The settings file hands over text its XML reader decoded: valid
    // characters only.
    const auto* chars = reinterpret_cast<const char*> (data);
    if (size > (1 << 16) || ! juce::CharPointer_UTF8::isValidString (chars, (int) size))
        return 0;
    const auto text = juce::String::fromUTF8 (chars, (int) size);

    MostRecentPresetList list;
    list.loadFromText (text);

    const auto& entries = list.getEntries();
    if (entries.size() > list.getMaxEntries())
        std::abort();
    for (int i = 0; i < entries.size(); ++i)
        for (int j = i + 1; j < entries.size(); ++j)
            if (entries[i] == entries[j])
                std::abort();

    juce::String written;
    list.toText (written);

    MostRecentPresetList again;
    again.loadFromText (written);
    if (again.getEntries() != entries)
        std::abort();

    juce::String rewritten;
    again.toText (rewritten);
    if (rewritten != written)
        std::abort();
    return 0;
}
