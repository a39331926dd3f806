#pragma once

#include "footctl/PkDialogFrame.h"

// The connected controllers dialog: one row per foot controller "PK #1" to
// "PK #4" with its current and startup layout, current and startup view,
// mirroring, status and firmware version. Its controls are the Foot
// Controller layout's "Devices" page for the unit's firmware, rebuilt at
// every opening and dropped at closing; the page mixes Foot Controller
// (199) and Global (1) parameters, each control sending and showing its
// own binding's.
//
// The controllers' versions (Foot Controller 5594 to 5597) are read as
// integers and shown as "Version 1.05", "Version 2.03 beta" or "(not
// connected)"; every other value is read with its text.
//
// The foot-controller layout page opens it (its "btnDevices").
//
// Message thread only.
class PkDevicesDlg : public PkDialogFrame
{
public:
    static constexpr const char* variantName = "Devices";
    // The panel's size when the skin gives none.
    static constexpr int defaultPanelWidth = 573;
    static constexpr int defaultPanelHeight = 240;
    static constexpr uint16_t firstVersionParam = 5594; // PK_VERSION_PK1 .. PK4

    PkDevicesDlg();
    ~PkDevicesDlg() override;

    // Shows the dialog for a unit of the model with the keyboard focus and
    // builds its controls.
    void open (uint8_t deviceModel);
    // Hides the dialog and deletes its controls.
    void close() override;
    // The controls of the layout page for the unit's firmware version now.
    void buildControls();

    // The text a controller's version word shows: bits 8 to 13 the major,
    // 0 to 7 the minor version, bit 14 a beta; 0 for no controller.
    static juce::String versionText (int32_t word);
    static bool isVersionParam (uint16_t effectId, uint16_t paramId) noexcept;

    // Integer replies take the road of the value replies.
    void parameterReceived (ParamValue& value) override;
    // A controller's version reply shows its version text.
    void parameterValueReceived (ParamValue& value) override;

protected:
    void refreshWork() override;
    void requestValue (QVLEffectParam& control) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PkDevicesDlg)
};
