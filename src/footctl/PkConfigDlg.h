#pragma once

#include "footctl/PkDialogFrame.h"

// The controller configuration dialog: the unit's Global foot-controller
// settings (hold time and function, the master layout switch, per-preset
// overrides, display options, ring brightness, banks, control-switch
// exclusivity). Its controls are not fixed here: they are the Foot
// Controller layout's "Config" page for the unit's firmware, rebuilt at
// every opening and dropped at closing. Every value is read with its text.
//
// The foot-controller layout page opens it (its "btnFSConfig").
//
// Message thread only.
class PkConfigDlg : public PkDialogFrame
{
public:
    static constexpr const char* variantName = "Config";

    PkConfigDlg();
    ~PkConfigDlg() override;

    // Takes the unit's firmware version and model from the device manager,
    // shows the dialog with the keyboard focus and builds its controls.
    void open();
    // Hides the dialog and deletes its controls.
    void close() override;
    // The controls of the layout page for the firmware version taken at
    // opening.
    void buildControls();

    // The firmware version (beta bit cleared) and model taken at opening.
    uint32_t getFirmwareMajor() const noexcept { return firmwareMajor; }
    uint32_t getFirmwareMinor() const noexcept { return firmwareMinor; }

protected:
    void refreshWork() override;

private:
    uint32_t firmwareMajor = 0;
    uint32_t firmwareMinor = 0;
    uint8_t model = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PkConfigDlg)
};
