#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
// The window of the popup menu that is open (JUCE names it "menu"), or null
// while none is.
inline juce::Component* findOpenMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i))
            if (c->getName() == "menu" && c->isVisible())
                return c;
    return nullptr;
}
}
