#pragma once

#include "controls/Tier3ControlManager.h"

// The device layer of the control factory: the Tarqon III's drop-down item
// lists. The application's singleton container makes one at start-up; pages
// reach it through Tier3Application::getControlManager().
class K3ControlManager : public Tier3ControlManager
{
public:
    // Takes its dependencies from the application's container.
    K3ControlManager();
    // The same with the six given explicitly (any may be null).
    K3ControlManager (const SkinManager* skin, K3EffectManager* effects, K3EffectLayoutManager* layouts,
                      K3GlobalConfiguration* settings, K3DeviceManager* device, ImageDepot* depot);
    ~K3ControlManager() override;

    // The drop-down item lists of the parameter: labels, names, values and
    // flags; true when it produced them.
    bool getItemList (juce::uint16 effectId, juce::uint16 parameterId, juce::StringArray& labels,
                      juce::StringArray& names, juce::Array<int>& values,
                      juce::Array<uint8_t>& flags) const override;

private:
    JUCE_DECLARE_NON_COPYABLE (K3ControlManager)
};
