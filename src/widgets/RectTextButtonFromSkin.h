#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class SkinManager;
class RectTextButton;

// A rectangle text button from a skin "Widget" element: its "name",
// "bounds" (a real rectangle, rounded), "toolTip" (also the accessible
// description, which "accessibility_description" replaces),
// "accessibilityLabel", "isToggle", and its children "shape", "label",
// "image" and one "master_label" (the caption). Each child goes to the looks
// its "btnState" names (rectButtonLooksFor). Null for a null skin or
// element; the caller owns the button.
std::unique_ptr<RectTextButton> createRectTextButtonFromSkin (const SkinManager* skin,
                                                              const juce::XmlElement* element);

// The looks (RectTextButton::Look) that a child with this "btnState" text
// and "mouseOver" flag goes to, compared ignoring case: "buttonNormal" the
// normal look, or its hover variant with mouseOver; "buttonOver" the over
// look; "buttonDown" the down look, or its hover variant; any other text,
// or none, all three by the same rule.
std::vector<int> rectButtonLooksFor (const juce::String& buttonState, bool mouseOver);
