#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>

// One entry of the shared list picker: two texts (a label and a name), the
// id reported back when it is chosen, the limits of editing its name, and a
// colour id (0: none).
struct PickerListItem
{
    juce::String firstText;
    juce::String secondText;
    int32_t id = 0;
    int maxNameLength = 0;
    juce::String nameCharacters;
    int32_t colourId = 0;
};

// What the engine needs of the shared popup list picker: open it with a
// listener, items, the current value and a mode; switch it to choosing
// several items; read its result under its lock; close it. The picker tells
// its listener of a result through its change broadcaster.
//
// Why it is declared here: the batch setter of the engine drives the picker,
// but the engine sits below the widgets and links without any window; the
// picker window (widgets/PickerWindow) implements this interface.
class ListPicker
{
public:
    static constexpr int resultItemsChosen = 2;

    virtual ~ListPicker() = default;

    // The items are copied.
    virtual void openPicker (juce::ChangeListener* listener, const juce::Array<PickerListItem>& items,
                             int currentValue, int mode) = 0;
    virtual void setMultipleSelection (bool multiple) = 0;
    // The result code, and the ids of the chosen items in picker order.
    virtual int getResult (juce::Array<int32_t>& chosenIds) const = 0;
    // Hides the picker. It sends no change message: listeners hear only of
    // results.
    virtual void closePicker() = 0;
    // The broadcaster through which the picker notifies its listener.
    virtual juce::ChangeBroadcaster& getChangeBroadcaster() = 0;
};
