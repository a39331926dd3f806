#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SkinManager;
class QVLDrawableButton;
class QVLPaintedButton;
class QVLToggleButton;

// Buttons made straight from a skin "Widget" element. Images are the skin's
// images by name (the placeholder image for a missing one), fonts the skin's
// typefaces by name at the default height (the default font for an unknown
// one). Bounds come from "bounds", else from "positionX", "positionY",
// "width" and "height". Each factory returns a new widget the caller owns,
// or null for a null skin or element.

// An image button from up to eight state images ("upImage", "overImage",
// "downImage", "disabledImage" and their "...On" forms): the disabled image
// falls back to the down image, each on image to its plain one. "style"
// names a juce::DrawableButton style (ImageStretched when empty, ImageRaw
// when unknown). A width or height of 0 takes the up image's. With
// "labelTextRect", a caption from "labelTextJustify", "labelFont",
// "labelFontSize", "labelFontColor", "labelFontColorOver" and
// "labelFontColorDown". The left mouse button always counts, the others only
// with anyMouseButton. The listener, when given, is added.
std::unique_ptr<QVLDrawableButton> createDrawableButtonFromSkin (const SkinManager* skin,
                                                                 const juce::XmlElement* element,
                                                                 const juce::String& name,
                                                                 juce::Button::Listener* listener,
                                                                 bool anyMouseButton);

// A painted button: over and down colours fall back to the normal ones, the
// over colours count as given when any over colour is; "buttonCornerSize"
// is the corner radius; "labelFont" and "labelFontSecondary" are its two
// alternative label fonts. It wants keyboard focus.
std::unique_ptr<QVLPaintedButton> createPaintedButtonFromSkin (const SkinManager* skin,
                                                               const juce::XmlElement* element);

// A two-image toggle ("ctrlBounds", "positionBtnX", "positionBtnY",
// "imageOff", "imageOn"). Its label is set only when "labelFont" is given;
// its state colours only when one of "labelFontColorOn", "labelFontColorOff",
// "labelFontColorOver" and "labelFontColorDown" is (the last three default
// to the on colour). It wants keyboard focus.
std::unique_ptr<QVLToggleButton> createImageToggleFromSkin (const SkinManager* skin,
                                                            const juce::XmlElement* element);

// The skin font of the attribute's name at the default height into font;
// false (font untouched) when the attribute is empty or the skin holds no
// such typeface.
bool readSkinFont (const SkinManager& skin, const juce::XmlElement& element, juce::StringRef attribute,
                   juce::Font& font);
