#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The address of a web service, read from one key of the settings file. The
// simulated program and the tests pin it to their own server for the whole
// process; a pinned address wins over the file.
class ServiceAddressSetting
{
public:
    explicit ServiceAddressSetting (const char* settingKey) noexcept : key (settingKey) {}

    void pin (std::optional<juce::String> address);

    // The pinned address, else the file's value (empty when the file or the
    // key is missing).
    juce::String resolve (const juce::File& settingsFile) const;

    // The file's value alone, trimmed. The file is read, never written.
    juce::String read (const juce::File& settingsFile) const;

private:
    const char* key;
    juce::CriticalSection lock;
    std::optional<juce::String> pinned;
};
