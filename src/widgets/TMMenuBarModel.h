#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The menu-bar model of the unit memory manager's window: one menu,
// "Browser " followed by the symbol font's arrow (character 214), with the
// item "Show / Hide". The look-and-feel draws every menu bar on a model of
// this class with the "TM-MenuBarSkin" settings.
class TMMenuBarModel : public juce::MenuBarModel
{
public:
    static constexpr int showHideCommand = 2200;

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    // The window that installs the model carries out the command.
    void menuItemSelected (int, int) override {}
};
