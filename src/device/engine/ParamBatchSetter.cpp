#include "device/engine/ParamBatchSetter.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "device/engine/K3DeviceManager.h"
#include "base/SharedUtilities.h"
#include "device/engine/ListPicker.h"

namespace
{
// The colour-assignment list of preset names.
constexpr int32_t presetColourKind = 0;

juce::String printableNameCharacters()
{
    juce::String chars;
    for (juce::juce_wchar c = 0x20; c < 0x7F; ++c)
        chars += juce::String::charToString (c);
    return chars;
}
}

const juce::String ParamBatchSetter::nameCharacters = printableNameCharacters();

ParamBatchSetter::ParamBatchSetter (ListPicker* owner) : picker (owner)
{
    if (auto* services = ServiceRegistry::getInstance())
    {
        deviceManager = services->getDeviceManager();
        settings = services->getConfiguration();
    }

    if (deviceManager != nullptr)
        deviceManager->addChangeListener (this);
}

ParamBatchSetter::~ParamBatchSetter()
{
    if (deviceManager != nullptr)
        deviceManager->removeChangeListener (this);
    closePicker();
}

void ParamBatchSetter::start (const ParamAddress& parameter, int32_t channelToSet)
{
    address = parameter;
    value = parameter.value;
    channel = channelToSet;

    if (deviceManager == nullptr)
        return;

    FirmwareVersion version;
    DeviceInfo info;
    deviceManager->getFirmwareInfo (version, false);
    const bool haveInfo = deviceManager->getDeviceInfo (info);
    deviceManager->getPresetNames (presetNames, false);

    const auto expected = static_cast<int> (presetCountForModel (version, haveInfo ? &info : nullptr));
    if (Tier3DeviceManager::isCompletePresetNameList (presetNames, expected))
    {
        openPicker (false);
        return;
    }

    // The picker opens when the refreshed names arrive; a refresh the
    // manager refuses leaves the setter waiting for the next one.
    waitingForNames = true;
    deviceManager->queueRefreshPresetNames();
}

void ParamBatchSetter::openPicker (bool refreshNames)
{
    if (refreshNames && deviceManager != nullptr)
        deviceManager->getPresetNames (presetNames, false);

    int current = 0;
    if (deviceManager == nullptr || ! deviceManager->getCurrentPresetNumber (current))
        current = 0;

    juce::StringArray labels;
    buildNumberedNameList (settings != nullptr ? settings->presetNumberOffset : 0, presetNames.size(), {}, " ", labels);

    juce::Array<PickerListItem> items;
    items.ensureStorageAllocated (presetNames.size());
    for (int i = 0; i < presetNames.size(); ++i)
    {
        PickerListItem item;
        item.firstText = labels[i];
        item.secondText = presetNames[i].trim();
        item.id = i;
        item.maxNameLength = maxNameLength;
        item.nameCharacters = nameCharacters;
        if (settings != nullptr)
            item.colourId = settings->colourAssignments.findIdByName (presetColourKind, item.secondText);
        items.add (item);
    }

    if (picker == nullptr)
        return;

    const auto open = [&] { picker->openPicker (this, items, current, presetPickerMode); };
    if (pickerPlace)
        pickerPlace (open);
    else
        open();
    picker->setMultipleSelection (true);
    pickerOpen = true;
}

bool ParamBatchSetter::closePicker()
{
    if (! pickerOpen)
        return false;

    pickerOpen = false;
    if (picker != nullptr)
        picker->closePicker();
    return true;
}

void ParamBatchSetter::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (deviceManager != nullptr && source == deviceManager)
    {
        const auto event = deviceManager->getEvent (nullptr, nullptr);
        if (event == presetNamesRefreshedEvent && waitingForNames)
        {
            waitingForNames = false;
            openPicker (true);
        }
        else if (event == abortedEvent && waitingForNames
                 && ! deviceManager->getOperation (OperationId::refreshPresetNames).isRunning())
        {
            // The refresh failed: the picker would open on a later one that
            // nobody asked it for.
            waitingForNames = false;
        }
        return;
    }

    if (picker == nullptr || source != &picker->getChangeBroadcaster())
        return;

    // Closing the picker notifies again; only an open picker's answer counts.
    if (! pickerOpen)
        return;

    juce::Array<int32_t> chosen;
    const int result = picker->getResult (chosen);

    // The choice is dropped while an earlier batch set is still running.
    if (result == ListPicker::resultItemsChosen && deviceManager != nullptr)
        deviceManager->queueBatchSetBlockParameter (chosen, channel, address, value);

    closePicker();
}
