#pragma once

#include "modelsvc/demo/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The choice lists behind the demonstration sections' combo boxes: {label,
// value} pairs whose label the box shows and whose value goes to the service.
// The box's item ids are the pairs' 1-based positions (fillComboBox).
namespace ui
{
// {first label, empty value}, then one pair per id of theme::gearTypes in
// its order, labelled with t3k::gearLabel.
ComboChoices makeGearChoices (const juce::String& firstLabel);

// The value of the selected item's pair; empty when nothing is selected or
// the id lies outside the list.
juce::String selectedComboValue (const juce::ComboBox& box, const ComboChoices& choices);

// Selects, without notification, the item whose pair has exactly this value
// (the last such pair when several have it); leaves the selection as it is
// when none has.
void selectComboValue (juce::ComboBox& box, const ComboChoices& choices, const juce::String& value);
}
