#pragma once

#include "widgets/QvlLookAndFeel.h"

// The memory manager's look for what opens over it: popup menus, tooltips,
// alert windows, text buttons and tick boxes in the manager's dark colours
// (the skin's "PopupColours"). The dialog owns it; while the dialog is
// visible the main window uses it too.
//
// Over the application's look it draws two things itself: text-button
// backgrounds (rounded, darker while down, brighter while hovered, half
// transparent when the button or its parent is disabled, outlined in the
// focus colour when the button has or contains the keyboard focus) and tick
// boxes (filled, outlined in the toggle's text colour, with a stroked tick).
//
// Message thread only.
class ManagePopupLookAndFeel : public QvlLookAndFeel
{
public:
    ManagePopupLookAndFeel();
    ~ManagePopupLookAndFeel() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float width, float height,
                      bool ticked, bool enabled, bool highlighted, bool down) override;

    juce::Colour buttonBorderColour { 0xff5a5a5a };
    juce::Colour buttonFocusColour { 0xffa6a6a6 };
    juce::Colour tickBoxFillColour { 0xff1f1f1f };

    // The fill of a button background before it is drawn: darker by 0.4
    // while down, else brighter by 0.2 while highlighted, alpha halved when
    // disabled (exposed for tests).
    static juce::Colour buttonFill (juce::Colour background, bool highlighted, bool down, bool disabled);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ManagePopupLookAndFeel)
};

// The colour of the element's attribute of that name (the first attribute
// with exactly that name): its value through the skin's colour parser when
// it is not empty, else the default.
juce::Colour readColourAttribute (const juce::XmlElement& element, const juce::String& name, juce::Colour fallback);
