#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/QVLEffectParam_Impl.h"

#include <cmath>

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

// The angle (radians, 0 straight up, clockwise positive) of a point dx, dy
// from a knob's centre, brought into 0 .. 2 pi and then moved by 2 pi towards
// the reference when it lies more than pi away from it: a circular drag that
// passes below the knob does not jump from one end of its sweep to the other.
inline float circularDragAngle (float dx, float dy, float reference)
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;

    auto candidate = std::atan2 (dx, -dy);
    if (candidate < 0.0f)
        candidate += twoPi;
    if (candidate - reference > pi)
        candidate -= twoPi;
    else if (reference - candidate > pi)
        candidate += twoPi;
    return candidate;
}

// The keys the knobs share: Up and Down give the step event of the binding's
// step mode (5 to 8), M without Ctrl the modifier command (3) while the
// parameter is modifiable; 0 for any other key.
inline int knobKeyEvent (const QVLEffectParam_Impl& binding, const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::upKey))
        return binding.getKnobDragStyle (true);
    if (key.isKeyCode (juce::KeyPress::downKey))
        return binding.getKnobDragStyle (false);
    if (isModifierCommandKey (key) && binding.isModifiable())
        return 3;
    return 0;
}
