// The command target and the device list dialog: opening it (1312 "Show
// Available Devices...") and following its outcomes.
#include "app/Tier3CommandTarget.h"

#include "app/DeviceEnumerator.h"
#include "base/GlobalConfiguration.h"
#include "app/MainAppWindow.h"

void Tier3CommandTarget::attachDeviceList (DeviceEnumerator* dialog)
{
    if (deviceList == dialog)
        return;
    if (deviceList != nullptr)
        deviceList->removeChangeListener (this);
    deviceList = dialog;
    if (deviceList != nullptr)
        deviceList->addChangeListener (this);
}

void Tier3CommandTarget::showAvailableDevices()
{
    if (deviceList == nullptr)
        return;

    // The scan takes the ports: the window asks about the writes under way
    // first, and Keep Running leaves the ports (and the dialog) alone.
    const auto* pass = mainWindow != nullptr ? mainWindow->takePortsForDeviceList() : nullptr;
    if (pass == nullptr)
        return;

    // The names the settings were made with, not the ports last used: the
    // scan looks at every port of that name.
    juce::String inputName { K3GlobalConfiguration::defaultPortName };
    juce::String outputName { K3GlobalConfiguration::defaultPortName };
    if (configuration != nullptr)
        configuration->getDefaultMidiPorts (inputName, outputName);

    deviceList->restartWithPorts (*pass, inputName, outputName);
}

void Tier3CommandTarget::handleDeviceListChange (juce::ChangeBroadcaster* source)
{
    if (deviceList == nullptr || source != static_cast<juce::ChangeBroadcaster*> (deviceList))
        return;

    DeviceListChoice chosen;
    const int outcome = deviceList->getResult();
    if (outcome == DeviceEnumerator::connected)
        deviceList->getChosenPorts (chosen.inputName, chosen.inputIndex, chosen.outputName, chosen.outputIndex);
    applyDeviceListOutcome (outcome, chosen);
}
