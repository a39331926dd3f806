#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class RectTextButton;

// The buttons of the updater's sheets and text panels, built from the
// "Widget" children of the host skin's "qbSheet" section.
//
// A skinned button's component is larger than the face it draws; each button
// made here carries the integer properties "faceX" and "faceY", the distance
// from the component's top-left corner to the face's, so that callers can
// place faces rather than components.
namespace sheetbuttons
{
inline constexpr const char* faceXProperty = "faceX";
inline constexpr const char* faceYProperty = "faceY";
}

// The widget of that name (case-sensitive) with its caption set to the text;
// it takes no keyboard focus. Null without a loaded host skin, without the
// section or without the widget.
std::unique_ptr<RectTextButton> makeSheetButton (const juce::String& widgetName, const juce::String& text);

// Moves the button, keeping its size, so that its face's top-left corner
// lands on (x, y). Nothing for a null button.
void placeButtonFace (juce::Component* button, int x, int y);
