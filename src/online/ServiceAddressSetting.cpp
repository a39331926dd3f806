#include "online/ServiceAddressSetting.h"

#include "base/ProductPropertiesOptions.h"
#include "base/XmlPropertiesFile.h"

void ServiceAddressSetting::pin (std::optional<juce::String> address)
{
    const juce::ScopedLock sl (lock);
    pinned = std::move (address);
}

juce::String ServiceAddressSetting::resolve (const juce::File& settingsFile) const
{
    {
        const juce::ScopedLock sl (lock);
        if (pinned.has_value())
            return *pinned;
    }
    return read (settingsFile);
}

juce::String ServiceAddressSetting::read (const juce::File& settingsFile) const
{
    if (! settingsFile.existsAsFile())
        return {};
    // Read only: this copy of the file never writes. The settings store keeps
    // keys it does not read itself, so the key stays when it saves.
    auto options = makeProductPropertiesOptions (".settings");
    options.doNotSave = true;
    options.millisecondsBeforeSaving = -1;
    const XmlPropertiesFile file (settingsFile, options);
    return file.isValidFile() ? file.getValue (key).trim() : juce::String();
}
