#pragma once

#include "grid/ControlUnitContent.h"

// The control strip the main window actually creates: the device layer over
// ControlUnitContent. On every tick it takes the device manager's cached
// preset state, re-reads the amps and the tempo when the preset, the scene
// or the amps' places change, polls the values the cache does not hold (the
// two amp names, the tempo, the preset number display offset and the foot
// controller's bank size) at the refresh interval, and updates the displays.
// It switches the preset and scene fields to the Mark II layout (a
// four-digit preset number), warns from 85 % CPU load, and carries the main
// window's menu bar.
//
// Message thread only.
class K3ControlUnitContent : public ControlUnitContent
{
public:
    explicit K3ControlUnitContent (PanelHost* window);
    ~K3ControlUnitContent() override;

    void refreshFromDevice() override;
    bool isCpuWarning (float loadFraction) override;
    void updateDeviceInfo() override;
    void showCpuInfo() override;
    void updatePresetNumber() override;

    // Takes the plain or the Mark II preset and scene fields from the skin.
    void rebuildNameFields();

    bool isMarkII() const noexcept { return markII; }
    // A valid model information with device information, model 16 and the
    // device-information word 1024.
    bool isMarkIIUnit() const noexcept;

private:
    // Marks the object's first watched entry unseen, so that the next poll
    // asks for it at once.
    void resetWatchedObject (int16_t objectId);
    void pollValues (uint32_t now);

    bool markII = false;
    uint32_t lastPoll = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (K3ControlUnitContent)
};
