#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <cstdint>

// The settings of the generic dialog's "OK" button, read from the "Widget"
// named "okButton" of the skin section "GenericDialog". A plain value: a copy
// shares the images and fonts (they are reference-counted) and copies every
// number.
struct GenericDialogButtonProperties
{
    juce::Image upImage;                      // "imageUp"
    juce::Image downImage;                    // "imageDown"
    juce::Rectangle<int> bounds;              // (0, 0) and the up image's size
    juce::Font labelFont;                     // "labelFont"
    float labelFontSize = 0.0f;               // "labelFontSize"
    juce::Rectangle<int> labelRect;           // "labelTextRect"
    int labelJustification = 0;               // "labelTextJustify"
    uint32_t labelColour = 0;                 // "labelFontColor"
    uint32_t labelColourOver = 0;             // "labelFontColorOver"
    uint32_t labelColourDown = 0;             // "labelFontColorDown"
    uint32_t labelColourActive = 0;           // "labelFontColorActive"
};

// The settings of the generic dialog content, read from the skin section
// "GenericDialog" by the look-and-feel; the dialog keeps its own copy.
struct GenericDialogProperties
{
    bool loaded = false;                      // set when the section was read
    juce::Image logo;                         // "imageLogo"
    juce::Rectangle<int> logoBounds;          // (0, 0) and the logo's size
    juce::Image question, questionSmall;      // "iconQuestion", "iconQuestionSmall"
    juce::Image warning, warningSmall;        // "iconWarning", "iconWarningSmall"
    juce::Image stop, stopSmall;              // "iconStop", "iconStopSmall"
    juce::Font textFont;                      // "textFont"
    float textFontSize = 0.0f;                // "textFontSize"
    uint32_t textColour = 0;                  // "textFontColor"
    uint32_t backgroundColour = 0;            // "backgroundColor"
    int imageOffset = 0;                      // "yOffsetImage"
    GenericDialogButtonProperties button;     // the "okButton" widget
};
