#include "footctl/PkConfigDlg.h"

#include "device/engine/Tier3DeviceManager.h"
#include "device/link/IdentificationMessages.h"

PkConfigDlg::PkConfigDlg()
    : PkDialogFrame ("PkConfigDlg", "the foot controller's settings", 0, 0)
{
    buildFromSkin();
}

PkConfigDlg::~PkConfigDlg() = default;

void PkConfigDlg::open()
{
    FirmwareVersion version;
    if (deviceManager != nullptr && deviceManager->getFirmwareInfo (version, false))
    {
        firmwareMajor = version.major & ~(uint32_t) IdentificationMessage::betaBit;
        firmwareMinor = version.minor;
        model = version.model;
    }
    codec.setModel (model);
    lastRefreshTime = 0;
    showInFront();
    buildControls();
}

void PkConfigDlg::close()
{
    PkDialogFrame::close();
    clearControls();
}

void PkConfigDlg::buildControls()
{
    buildControlsFromLayout (variantName, firmwareMajor, firmwareMinor);
}

void PkConfigDlg::refreshWork()
{
    requestControlValues();
}
