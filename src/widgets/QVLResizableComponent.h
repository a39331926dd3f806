#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The scaling mixin of every skinned widget, panel and dialog.
//
// The user interface is laid out once at its design size and then scaled as
// a whole with component transforms; panels are never laid out again when the
// window is resized. The mixin carries the current scale and the widget's
// skin bounds: its bounds in its parent at design size. It is one more public
// base beside the class's JUCE bases, so code that holds a juce::Component*
// finds it with a dynamic_cast.
//
// How owners use it:
//  - a panel that gives a child its bounds from the skin calls setSkinBounds
//    with exactly those bounds;
//  - a page that creates a control at run time copies its own scaleFactor
//    into the control and calls applyScale (false): the control records its
//    bounds but gets no transform, since it is drawn inside the page's;
//  - the main content, on every resize, copies the window's scale into each
//    top-level panel and calls applyScale (true).
//
// Message thread only.
class QVLResizableComponent
{
public:
    QVLResizableComponent() = default;
    virtual ~QVLResizableComponent() = default;

    // Every class that mixes this in implements it the same way (see
    // applyStandardScale): record the skin bounds once, then, when
    // applyTransform is true, scale the component uniformly by scaleFactor.
    // A composite widget then passes its factor on to the sub-widgets that
    // carry the mixin and calls their applyScale with the same flag.
    virtual void applyScale (bool applyTransform) = 0;

    // Stores the scale, then calls applyScale with the flag.
    void setScaleFactor (double scale, bool applyTransform);

    // Copies the rectangle into skinBounds only while none is recorded (a
    // recorded width or height of 0 or less).
    void rememberSkinBounds (juce::Rectangle<int> bounds);

    // Overwrites skinBounds unconditionally.
    void setSkinBounds (int x, int y, int width, int height);

    // The current scale of the user interface relative to design size.
    double scaleFactor = 1.0;
    // The bounds in the parent at design size; a width or height of 0 or less
    // means that none is recorded yet.
    juce::Rectangle<int> skinBounds;

protected:
    // The body of the standard applyScale override for the component that
    // carries this mixin.
    void applyStandardScale (juce::Component& component, bool applyTransform);

private:
    JUCE_DECLARE_NON_COPYABLE (QVLResizableComponent)
};

// Draws the outline of the rectangle as a dashed line, 3 units on and 3 off
// from its top-left corner clockwise, at the given thickness (mitred joints,
// butt ends). Panels call it from their own paint code to show keyboard focus.
void drawDashedFocusRectangle (juce::Graphics& g, juce::Rectangle<int> rectangle, juce::Colour colour,
                               float thickness);

// Dashes an opaque white outline 2 pixels outside the component's bounds in
// its parent; nothing for a null or hidden component.
void drawComponentFocusOutline (juce::Graphics& g, const juce::Component* component, float thickness);
