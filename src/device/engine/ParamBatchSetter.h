#pragma once

#include "device/link/ParamAddress.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>

class Tier3DeviceManager;
class K3GlobalConfiguration;
class ListPicker;

// Sets one parameter of a block in several presets at once: shows the
// unit's presets in the shared picker, and hands the chosen ones with the
// parameter and its value to the device manager's batch-set operation.
// When the editor's list of preset names is incomplete it has the names
// refreshed first and opens the picker when they have arrived.
//
// Lives on the message thread.
class ParamBatchSetter : public juce::ChangeListener
{
public:
    // Longest name the picker lets the user type, and the characters it allows.
    static constexpr int maxNameLength = 31;
    static const juce::String nameCharacters;

    // Mode of the picker for choosing presets.
    static constexpr int presetPickerMode = 1;

    // Event of the device manager that ends a refresh of the preset names.
    static constexpr int32_t presetNamesRefreshedEvent = 20;
    static constexpr int32_t abortedEvent = 1;

    explicit ParamBatchSetter (ListPicker* picker);
    ~ParamBatchSetter() override;

    // Keeps the parameter (address with its value) and the channel (-1: all
    // channels), then opens the picker or first has the names refreshed.
    void start (const ParamAddress& parameter, int32_t channel);
    // Opens the picker it is given within the place the value was asked for
    // (the opener's place scope): the picker, opened at start or once the
    // names came, picks only while that place holds.
    void setPickerPlace (std::function<void (const std::function<void()>& openPicker)> withinPlace)
    {
        pickerPlace = std::move (withinPlace);
    }
    void openPicker (bool refreshNames);
    bool closePicker();

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    bool isPickerOpen() const noexcept { return pickerOpen; }
    bool isWaitingForNames() const noexcept { return waitingForNames; }

private:
    std::function<void (const std::function<void()>&)> pickerPlace;

    Tier3DeviceManager* deviceManager = nullptr;
    K3GlobalConfiguration* settings = nullptr;
    ListPicker* picker = nullptr;
    bool pickerOpen = false;
    bool waitingForNames = false;
    juce::StringArray presetNames;
    ParamAddress address;
    float value = 0.0f;
    int32_t channel = 0;

    JUCE_DECLARE_NON_COPYABLE (ParamBatchSetter)
};
