#pragma once

// Shows components in a real window on the test display (Xvfb) and drives
// them the way a person would: every mouse and key event goes through the
// window's peer, so JUCE's own dispatch (enter and exit, the component under
// the mouse, drags, double clicks, keyboard focus) runs as in the program.
//
//     QVLLabelComponent label;                      // bounds (10, 10, 120, 20)
//     testsupport::WidgetWindow window (label);     // shown, content 140 x 40
//     window.moveTo (label, { 5, 5 });              // enter, mouse-over
//     window.click (label, { 5, 5 });               // press and release, left button
//     window.click (label, { 5, 5 }, juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::shiftModifier);
//     window.doubleClick (label, { 5, 5 });
//     window.drag (knob, { 10, 30 }, { 10, 5 });    // press, four moves, release
//     window.wheel (knob, { 10, 10 }, 0.25f);       // one wheel step up
//     label.showEditor();
//     window.typeText ("Crunch");
//     window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
//     window.moveAway();                            // exit
//     window.dragFilesOver (list, { 20, 30 }, files);  // files from outside, as the window system reports them
//     window.dropFiles (list, { 20, 30 }, files);      // the drop itself arrives when the message loop runs
//     testsupport::pumpUntil ([&] { return listener.events > 0; });   // posted change messages
//
// Positions are in the coordinates of the component named (any component
// on the desktop, a popup menu's too), transforms included. Mouse modifiers
// are juce::ModifierKeys flags: a mouse button flag picks the button (left
// when none is given), shift, ctrl and alt flags are held during the event.
//
// The pointer and the keyboard focus are virtual, per test process: while a
// WidgetWindow exists, JUCE's queries of the live pointer position, of the
// held buttons and of the focused window answer from the events this helper
// sent, not from the X server, whose one pointer and focus all test processes
// share. Windows are placed away from the real pointer, so that it sends
// them no events. Each click starts well after the previous one, so two
// clicks never count as a double click; doubleClick sends one.
//
// Events are delivered synchronously; change messages that widgets post
// arrive when the message loop runs (testsupport::pumpUntil).

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/Snapshot.h"

#include <memory>

namespace testsupport
{
class WidgetWindow
{
public:
    // An empty window whose content is width x height, filled with the backdrop.
    WidgetWindow (int width, int height, juce::Colour backdrop = darkBackground);

    // A window whose content holds the component at its own bounds, with a
    // margin of 10 to the right and below.
    explicit WidgetWindow (juce::Component& component, juce::Colour backdrop = darkBackground);

    // Releases held buttons, moves the pointer away and closes the window;
    // the components added stay with their owners.
    ~WidgetWindow();

    // The window's content component; add components to it, or with add().
    juce::Component& getContent() noexcept;
    juce::ComponentPeer& getPeer();

    // Adds the component to the content at its own bounds and shows it.
    void add (juce::Component& component);

    //==============================================================================
    void moveTo (juce::Component& target, juce::Point<float> position, juce::ModifierKeys keys = {});
    void press (juce::Component& target, juce::Point<float> position,
                juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    void release (juce::Component& target, juce::Point<float> position, juce::ModifierKeys keys = {});

    // Move, press and release at one position.
    void click (juce::Component& target, juce::Point<float> position,
                juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    void doubleClick (juce::Component& target, juce::Point<float> position,
                      juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);

    // Press at from, move in equal steps to to with the button held, release there.
    void drag (juce::Component& target, juce::Point<float> from, juce::Point<float> to, int steps = 4,
               juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);

    // Wheel deltas as JUCE reports them (one notch of a mouse wheel is about
    // 0.25 up or -0.25 down).
    void wheel (juce::Component& target, juce::Point<float> position, float deltaY, float deltaX = 0.0f,
                juce::ModifierKeys keys = {});

    // Moves the pointer out of every window (the components under it get
    // their exit).
    void moveAway();

    // Files dragged in from another program, through the window's file-drag
    // entry points: they move over the position (the file-drop target under
    // it gets its enter and moves), leave the window, or are dropped at the
    // position. The window system delivers a drop as a posted message, so
    // the target sees it when the message loop runs. Each returns whether a
    // target under the position is interested.
    bool dragFilesOver (juce::Component& target, juce::Point<float> position, const juce::StringArray& files);
    bool dragFilesAway (const juce::StringArray& files);
    bool dropFiles (juce::Component& target, juce::Point<float> position, const juce::StringArray& files);

    // A key press (down, press, up) for the component with keyboard focus,
    // else the window's content; the key's modifiers are held meanwhile.
    // Returns whether some component used the key.
    bool pressKey (const juce::KeyPress& key);

    // One key press per character.
    void typeText (const juce::String& text);

    // Moves the events' clock on (long presses, double-click timeouts).
    void advanceTime (int milliseconds);

private:
    class Content;
    void open (int width, int height, juce::Colour backdrop);
    void send (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods);
    static juce::ComponentPeer::DragInfo fileDragAt (juce::Component& target, juce::Point<float> position,
                                                     const juce::StringArray& files);

    std::unique_ptr<Content> content;
    juce::ModifierKeys heldButtons;
    juce::Component::SafePointer<juce::Component> lastTarget;
    juce::Point<float> lastPosition;

    JUCE_DECLARE_NON_COPYABLE (WidgetWindow)
};
}
