// The device manager's list of recently active presets: fed by the polled
// state take-over, kept by the main window in the setting "PRESET_MRU".
#include "device/engine/Tier3DeviceManager.h"

void Tier3DeviceManager::clearRecentPresets()
{
    recentPresets.clear();
}

void Tier3DeviceManager::loadRecentPresets (const juce::String& text)
{
    recentPresets.loadFromText (text);
}

void Tier3DeviceManager::saveRecentPresets (juce::String& out) const
{
    recentPresets.toText (out);
}
