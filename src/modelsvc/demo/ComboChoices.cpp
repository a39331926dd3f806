#include "modelsvc/demo/ComboChoices.h"

#include "modelsvc/client/ServiceTexts.h"

namespace ui
{
ComboChoices makeGearChoices (const juce::String& firstLabel)
{
    ComboChoices choices;
    choices.emplace_back (firstLabel, juce::String());
    for (const auto& gear : theme::gearTypes)
        choices.emplace_back (t3k::gearLabel (gear), gear);
    return choices;
}

juce::String selectedComboValue (const juce::ComboBox& box, const ComboChoices& choices)
{
    const int index = box.getSelectedId() - 1;
    if (index < 0 || index >= static_cast<int> (choices.size()))
        return {};
    return choices[static_cast<size_t> (index)].second;
}

void selectComboValue (juce::ComboBox& box, const ComboChoices& choices, const juce::String& value)
{
    int found = 0;
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].first.isNotEmpty() && choices[i].second == value)
            found = static_cast<int> (i) + 1;
    if (found > 0)
        box.setSelectedId (found, juce::dontSendNotification);
}
}
