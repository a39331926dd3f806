#include "controls/K3ControlManager.h"

K3ControlManager::K3ControlManager() = default;

K3ControlManager::K3ControlManager (const SkinManager* skinDocument, K3EffectManager* effects,
                                    K3EffectLayoutManager* layouts, K3GlobalConfiguration* configuration,
                                    K3DeviceManager* device, ImageDepot* depot)
    : Tier3ControlManager (skinDocument, effects, layouts, configuration, device, depot)
{
}

K3ControlManager::~K3ControlManager() = default;

bool K3ControlManager::getItemList (juce::uint16, juce::uint16, juce::StringArray&, juce::StringArray&,
                                    juce::Array<int>&, juce::Array<uint8_t>&) const
{
    return false; // the device layer's item lists are wired in here
}
