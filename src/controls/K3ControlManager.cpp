#include "controls/K3ControlManager.h"

#include "controls/DeviceItemLists.h"

K3ControlManager::K3ControlManager() = default;

K3ControlManager::K3ControlManager (const SkinManager* skinDocument, K3EffectManager* effects,
                                    K3EffectLayoutManager* layouts, K3GlobalConfiguration* configuration,
                                    K3DeviceManager* device, ImageDepot* depot)
    : Tier3ControlManager (skinDocument, effects, layouts, configuration, device, depot)
{
}

K3ControlManager::~K3ControlManager() = default;

bool K3ControlManager::getItemList (juce::uint16 effectId, juce::uint16 parameterId, juce::StringArray& labels,
                                    juce::StringArray& names, juce::Array<int>& values,
                                    juce::Array<uint8_t>& flags) const
{
    // The lists come from the unit's definitions and data as they stand now.
    return DeviceItemLists (getEffectManager(), getDeviceManager())
        .getItemList (effectId, parameterId, labels, names, values, flags);
}
