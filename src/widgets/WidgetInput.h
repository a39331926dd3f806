#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Input rules the skinned widgets share.

// The modifier command's key: M in either case, without Ctrl.
inline bool isModifierCommandKey (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    return (code == 'M' || code == 'm') && ! key.getModifiers().isCtrlDown();
}

// Whether the user moved the keyboard focus, by a click or the Tab key (not
// code setting it directly).
inline bool isFocusFromUser (juce::Component::FocusChangeType cause)
{
    return cause == juce::Component::focusChangedByMouseClick || cause == juce::Component::focusChangedByTabKey;
}
