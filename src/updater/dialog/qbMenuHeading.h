#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A heading inside the updater's device menu ("LEGACY"): drawn by the look
// of the menu as a section header with the component's name, 50 pixels wide
// at least and of its ideal height.
class qbMenuHeading final : public juce::PopupMenu::CustomComponent
{
public:
    qbMenuHeading (const juce::String& name, int idealHeight);

    void paint (juce::Graphics& g) override;
    void getIdealSize (int& idealWidth, int& idealHeight) override;

    int getIdealHeight() const noexcept { return idealHeight; }

private:
    int idealHeight = 0;
};
