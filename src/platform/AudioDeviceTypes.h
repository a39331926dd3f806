#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <functional>

// The audio device types of the platform. Code that opens an audio device
// takes its types from a factory of this kind, so that tests can hand it
// device types of their own; no real device is needed to test it.
using AudioDeviceTypeFactory = std::function<void (juce::OwnedArray<juce::AudioIODeviceType>& types)>;

// Fills the list with the device types an audio device manager creates for
// this platform (on Linux ALSA and, when built in, JACK). Nothing is scanned
// or opened here.
void createPlatformAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types);
