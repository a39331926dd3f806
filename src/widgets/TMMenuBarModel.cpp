#include "widgets/TMMenuBarModel.h"

juce::StringArray TMMenuBarModel::getMenuBarNames()
{
    return { "Browser " + juce::String::charToString ((juce::juce_wchar) 214) };
}

juce::PopupMenu TMMenuBarModel::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    juce::PopupMenu menu;
    if (topLevelMenuIndex == 0)
        menu.addItem (showHideCommand, "Show / Hide");
    return menu;
}
