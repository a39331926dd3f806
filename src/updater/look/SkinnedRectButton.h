#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SkinManager;
class RectTextButton;

// The updater's flat text button, built from the attributes of one skin
// "Widget" element rather than from shape children:
//
//   bounds     the face (x, y, width, height); the component is 3 pixels
//              larger on every side, for the dark halo around the face
//   text       caption and button name; toolTip; toggleType ("basic"
//              anywhere in it makes a button that toggles when clicked)
//   font, fontSize                     caption typeface and height (17.6)
//   fontColor, fontColorOver, fontColorDown, fontColorDownOver,
//   fontColorPressed                   caption colour per state
//   clrBtnFace*, clrBtnMiddle*         face and ring colour per state
//
// Each state gets its layers: the halo, the face, a light strip at the top
// and a dark one at the bottom, and the one-pixel ring; a plain button held
// down and a toggle's pressed state draw the ring as a filled rectangle
// instead of the face. A disabled button is drawn whole at alpha 0.35.
//
// Without a skin or element the button has the default captions and no
// layers. The caller owns the button.
std::unique_ptr<RectTextButton> createSkinnedRectButton (const SkinManager* skin, const juce::XmlElement* element);
