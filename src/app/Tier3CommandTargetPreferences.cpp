// The command target's handlers of "Preferences..." (1400), "IR Capture..."
// (2536) and "Tuner" (1301).
#include "app/Tier3CommandTarget.h"

#include "app/MainContentComponent.h"
#include "app/PreferencesDialog.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/IdentificationMessages.h"
#include "irnam/capture/IrCaptureDialog.h"
#include "device/link/SysExMessage.h"
#include "perform/PresetLevelingWindow.h"
#include "perform/SongSetListDlg.h"
#include "perform/TunerContent.h"
#include "platform/UserPrompts.h"

void Tier3CommandTarget::showTuner()
{
    if (mainContent == nullptr)
        return;
    // A window that refuses to close (the memory manager's running job)
    // keeps this one from opening.
    if (mainContent->getOpenDialog() != nullptr && ! mainContent->closeDialogs (true, true))
        return;
    if (auto* tuner = mainContent->getTuner())
        tuner->showTuner (deviceManager != nullptr ? getCurrentModelByte() : (uint8_t) 0);
}

void Tier3CommandTarget::openSongsAndSetLists()
{
    if (mainContent == nullptr)
        return;
    juce::String reason;
    if (deviceManager == nullptr || ! deviceManager->supportsSetlistsSongs (reason))
    {
        UserPrompts::get().showMessage (UserPrompts::Icon::info, "Tarqon-Edit III", reason);
        return;
    }
    // A window that refuses to close (the memory manager's running job)
    // keeps this one from opening.
    if (mainContent->getOpenDialog() != nullptr && ! mainContent->closeDialogs (true, true))
        return;
    if (auto* dialog = mainContent->getSongSetListDlg())
        dialog->show (getCurrentModelByte());
}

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
    if (! mainContent->closeDialogs (true, true))
        return;

    uint8_t model = 16;
    FirmwareVersion version;
    if (deviceManager != nullptr && deviceManager->getFirmwareInfo (version, false) && version.model != 0)
        model = version.model;
    dialog->open (model, mainContent->getPicker());
}

void Tier3CommandTarget::showLevelingPanel()
{
    if (mainContent == nullptr)
        return;
    auto* window = mainContent->getLevelingWindow();
    if (window == nullptr)
        return;
    // The command toggles the window, as its close button closes it.
    if (window->isVisible())
        window->closeButtonPressed();
    else
        window->showForDevice (getCurrentModelByte());
}

void Tier3CommandTarget::postModelBrowserCommand()
{
    if (mainContent != nullptr)
        mainContent->postCommandMessage (2551);
}

void Tier3CommandTarget::postMetersCommand()
{
    if (mainContent != nullptr)
        mainContent->postCommandMessage (2552);
}
