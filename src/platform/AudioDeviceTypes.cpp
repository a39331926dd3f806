#include "platform/AudioDeviceTypes.h"

void createPlatformAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types)
{
    // The manager only lends its list of the platform's types; it opens
    // nothing and is gone again before the types are used.
    juce::AudioDeviceManager manager;
    manager.createAudioDeviceTypes (types);
}
