// The command target's handlers of "Preferences..." (1400) and "IR
// Capture..." (2536).
#include "app/Tier3CommandTarget.h"

#include "app/MainContentComponent.h"
#include "app/PreferencesDialog.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/IdentificationMessages.h"
#include "irnam/capture/IrCaptureDialog.h"

void Tier3CommandTarget::showPreferences()
{
    // The dialog closes the open panels itself, builds its pages on first
    // use, reloads them and takes the keyboard focus.
    if (mainContent != nullptr)
        if (auto* preferences = mainContent->getPreferences())
            preferences->showDialog();
}

void Tier3CommandTarget::openIrCapture()
{
    if (mainContent == nullptr)
        return;
    auto* dialog = mainContent->getIrCaptureDialog();
    if (dialog == nullptr)
        return;
    mainContent->closeDialogs (true, true);

    uint8_t model = 16;
    FirmwareVersion version;
    if (deviceManager != nullptr && deviceManager->getFirmwareInfo (version, false) && version.model != 0)
        model = version.model;
    dialog->open (model, mainContent->getPicker());
}
