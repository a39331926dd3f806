#pragma once

#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The draggable divider between two panes: a bar that moves along one axis
// inside a travel rectangle; its owner reads its position as a proportion
// 0 .. 1 and lays the panes out on either side.
//
// Events (the code is stored under the splitter's lock, then a change
// message is posted; listeners read it with getLastEvent): 1 the splitter
// moved during a drag; 2 a drag ended, or a position was set with
// notification.
//
// A travel no longer than the splitter along its axis leaves it nowhere to
// move: the splitter then sits at the travel start and reads as its default
// position.
//
// Message thread only, but for getLastEvent.
class QVLWindowSplitter : public juce::Component,
                          public QVLResizableComponent,
                          public juce::ChangeBroadcaster
{
public:
    QVLWindowSplitter();
    ~QVLWindowSplitter() override;

    // The area the splitter moves in.
    void setLimits (juce::Rectangle<int> travel) noexcept { travelRect = travel; }
    juce::Rectangle<int> getLimits() const noexcept { return travelRect; }

    // Each repaints when it changed something.
    void setVertical (bool vertical);
    bool isVertical() const noexcept { return verticalFlag; }
    void setColours (juce::Colour background, juce::Colour stripe, juce::Colour dot);
    // The handle's colour while hovered or dragged; 0 keeps the dot colour.
    void setDotHighlightColour (juce::Colour colour);
    void setStripeWidth (int width);
    void setDotSize (int width, int height);

    // Stored clamped to 0 .. 1.
    void setDefaultPosition (double position) noexcept;
    double getDefaultPosition() const noexcept { return defaultPosition; }

    // The proportion of the travel that lies before the splitter.
    double getPosition() const;
    // A position outside 0 .. 1 takes the default position; moves the
    // splitter along its axis (rounding half to even) and, with notify,
    // raises event 2.
    void setPosition (double position, bool notify);

    int getLastEvent() const;

    bool isDragging() const noexcept { return dragging; }
    bool isMouseOverSplitter() const noexcept { return mouseOverFlag; }
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }
    juce::Colour getStripeColour() const noexcept { return stripeColour; }
    juce::Colour getDotColour() const noexcept { return dotColour; }
    juce::Colour getDotHighlightColour() const noexcept { return dotHighlightColour; }
    int getStripeWidth() const noexcept { return stripeWidth; }
    int getDotWidth() const noexcept { return dotWidth; }
    int getDotHeight() const noexcept { return dotHeight; }

    void applyScale (bool applyTransform) override;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    // How far the splitter can move along its axis (0 when it cannot).
    int travelSpan() const noexcept;
    void raiseEvent (int code);
    void refreshCursor();

    bool verticalFlag = true;
    juce::Rectangle<int> travelRect;
    juce::Colour backgroundColour { 0xff808080 };
    juce::Colour stripeColour { 0xffffffff };
    juce::Colour dotColour { 0xff808080 };
    juce::Colour dotHighlightColour;
    int stripeWidth = 5;
    int dotWidth = 5;
    int dotHeight = 5;
    double defaultPosition = 0.0;
    bool mouseOverFlag = false;
    bool draggable = true;
    int lastEvent = 0;
    bool dragging = false;
    juce::ComponentDragger dragger;
    juce::CriticalSection eventLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLWindowSplitter)
};
