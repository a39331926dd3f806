#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
// A row of text tabs with an underline under the selected one. Tab 0 starts
// selected; a click on another tab selects it and reports its index.
class TabBar : public juce::Component
{
public:
    static constexpr int tabGap = 4;

    explicit TabBar (const juce::StringArray& tabs);

    // The tab's width: its text in 14 px bold plus 28.
    int tabWidth (int index) const;
    // The left edge of the tab.
    int tabX (int index) const;
    int getSelectedIndex() const noexcept { return selected; }

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

    std::function<void (int)> onTabChanged;

private:
    int selected = 0;
    const juce::StringArray tabs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabBar)
};
}
