#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace ui
{
// A scrolling set of taxonomy chips (a name and a detail such as a count)
// that wrap into rows; a click reports the chip's index. Without chips it
// says "Loading..." while loading, else "No matches.".
class ChipList : public juce::Component
{
public:
    static constexpr int chipHeight = 30;
    static constexpr int rowPitch = 36;
    static constexpr int chipGap = 6;

    ChipList();
    ~ChipList() override;

    void setLoading();
    // Chip i reads names[i], two blanks and details[i] (empty when the
    // details are fewer).
    void setItems (const juce::StringArray& names, const juce::StringArray& details);

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::String emptyText() const { return loading ? "Loading..." : "No matches."; }

    std::function<void (int)> onChipClicked;

    juce::Viewport viewport;
    juce::Component content;
    std::vector<std::unique_ptr<juce::TextButton>> chips;
    bool loading = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChipList)
};
}
