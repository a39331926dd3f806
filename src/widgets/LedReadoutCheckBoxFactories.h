#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QVLCheckBox;
class QVLLedComponent;
class SkinManager;
class TarqonReadout;

// Factories that build small display widgets straight from a skin "Widget"
// element. Common rules: bounds come from "bounds" or, when that is empty,
// from "positionX", "positionY", "width" and "height"; images are skin images
// by the hash of their name (the skin's placeholder image when the archive
// has none of that name); a named font is the skin typeface of that name at
// height 14. Each returns a new widget owned by the caller, or null when the
// skin or the element is null.

// An image LED when "imageOn" names an image (it takes that image's size),
// otherwise a painted LED from "strokeWidth", "strokeColor", "fillColorOn"
// and "fillColorOff". "toolTip" becomes its tooltip.
std::unique_ptr<QVLLedComponent> createLedFromSkin (const SkinManager* skin, const juce::XmlElement* element,
                                                    const juce::String& name);

// A readout with a "background" image, an optional "overlay" image at
// "overlayBounds", and its text style ("font", "fontSize", "fontColor",
// "textRect", "textJustify", "minHorzScaling"). The listener, when given,
// receives the readout's edit events.
std::unique_ptr<TarqonReadout> createReadoutFromSkin (const SkinManager* skin, const juce::XmlElement* element,
                                                      const juce::String& name, juce::ChangeListener* listener);

// A check box with "text", "font", "fontSize" and "disabledOpacity"; the
// colours "fontColor", "focusedOutlineColor", "buttonColor" and "tickColor"
// become its own colours when given, the others stay the look-and-feel's.
std::unique_ptr<QVLCheckBox> createCheckBoxFromSkin (const SkinManager* skin, const juce::XmlElement* element);
