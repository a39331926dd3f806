#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "base/SkinValueParsers.h"
#include "widgets/SkinAttributeReaders.h"

class SkinManager;

// Attribute readers that the device-bound controls' skin readers share.

// The font of the typeface the attribute names, when the attribute is not
// empty and the skin holds that typeface; true when the font was set.
// Otherwise the font stays as it was.
bool readKnownSkinFont (const SkinManager& skin, const juce::XmlElement& element, juce::StringRef attribute,
                        juce::Font& font);

// The skin image the attribute names, when the attribute is not empty and
// the skin's image lookup gives an image (the lookup's placeholder for a
// name it does not hold); true when the image was set.
bool readSkinImageIfSet (const SkinManager& skin, const juce::XmlElement& element, juce::StringRef attribute,
                         juce::Image& image);

// A width or height of 0 takes the image's (0 without an image).
template <typename Value>
juce::Rectangle<Value> withImageSize (juce::Rectangle<Value> rectangle, const juce::Image& image)
{
    if (rectangle.getWidth() == Value (0))
        rectangle.setWidth (static_cast<Value> (image.isValid() ? image.getWidth() : 0));
    if (rectangle.getHeight() == Value (0))
        rectangle.setHeight (static_cast<Value> (image.isValid() ? image.getHeight() : 0));
    return rectangle;
}

// "bounds" when it is not empty, else (0, 0, "controlWidth", "controlHeight"),
// each an integer, 0 when absent.
juce::Rectangle<int> readControlBounds (const juce::XmlElement& element);

// The value field's attributes, into a record with the fields of those
// names: "fieldRect", "fieldColor", "fieldFont" (only a typeface the skin
// holds), "fieldFontSize", "fieldTextJustify", "fieldFontColor",
// "fieldMinHorzScaling" (1 when absent) and "fieldTextRect". Absent numbers,
// colours and rectangles read as 0.
template <typename Record>
void readValueFieldAttributes (const SkinManager& skin, const juce::XmlElement& element, Record& record)
{
    record.fieldRect = parseSkinRectangleInt (element.getStringAttribute ("fieldRect"));
    record.fieldColor = getSkinColour (element, "fieldColor");
    readKnownSkinFont (skin, element, "fieldFont", record.fieldFont);
    record.fieldFontSize = getSkinFloat (element, "fieldFontSize");
    record.fieldTextJustify = parseSkinJustification (element.getStringAttribute ("fieldTextJustify"));
    record.fieldFontColor = getSkinColour (element, "fieldFontColor");
    record.fieldMinHorzScaling = getSkinFloat (element, "fieldMinHorzScaling", 1.0f);
    record.fieldTextRect = parseSkinRectangleInt (element.getStringAttribute ("fieldTextRect"));
}

// The caption's attributes, likewise: "labelFont", "labelFontColor",
// "labelFontSize", "labelTextJustify", "labelTextRect".
template <typename Record>
void readCaptionAttributes (const SkinManager& skin, const juce::XmlElement& element, Record& record)
{
    readKnownSkinFont (skin, element, "labelFont", record.labelFont);
    record.labelFontColor = getSkinColour (element, "labelFontColor");
    record.labelFontSize = getSkinFloat (element, "labelFontSize");
    record.labelTextJustify = parseSkinJustification (element.getStringAttribute ("labelTextJustify"));
    record.labelTextRect = parseSkinRectangleInt (element.getStringAttribute ("labelTextRect"));
}
