#include "updater/panels/UpdaterTexts.h"

juce::String updaterFamilyName (int modelId, const juce::String& fallbackName)
{
    switch (modelId)
    {
        case 2:
        case 4:
            return "Stompix";
        case 3:
        case 6:
        case 7:
            return "Tarqon II";
        case 5:
        case 10:
            return "Strato";
        default:
            return fallbackName;
    }
}

juce::String programmingWaitText (const juce::String& name)
{
    // An em dash between spaces; the text ends in the ellipsis character.
    return juce::String (juce::CharPointer_UTF8 ("Please wait \xe2\x80\x94 the ")) + name
           + juce::String (juce::CharPointer_UTF8 (" is programming the new firmware\xe2\x80\xa6"));
}
