#include "widgets/SkinPropertyRecords.h"

juce::String ReadoutProperties::printableAscii()
{
    // Space, the digits, the upper-case letters, the lower-case letters, then
    // the 32 punctuation characters. Built once: readers reset records often.
    static const juce::String characters = [] {
        juce::String text (" 0123456789");
        for (char c = 'A'; c <= 'Z'; ++c)
            text << juce::String::charToString (c);
        for (char c = 'a'; c <= 'z'; ++c)
            text << juce::String::charToString (c);
        text << "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
        return text;
    }();
    return characters;
}

//==============================================================================
namespace
{
std::unique_ptr<juce::Drawable> copyOf (const std::unique_ptr<juce::Drawable>& drawable)
{
    return drawable != nullptr ? drawable->createCopy() : nullptr;
}
}

DrawableButtonProperties::DrawableButtonProperties (const DrawableButtonProperties& other)
    : bounds (other.bounds),
      imageNormal (copyOf (other.imageNormal)),
      imageOver (copyOf (other.imageOver)),
      imageDown (copyOf (other.imageDown)),
      imageNormalOn (copyOf (other.imageNormalOn)),
      imageOverOn (copyOf (other.imageOverOn)),
      imageDownOn (copyOf (other.imageDownOn)),
      style (other.style),
      toolTip (other.toolTip),
      accessibilityLabel (other.accessibilityLabel),
      useOpacity (other.useOpacity),
      opacityNormal (other.opacityNormal),
      opacityDown (other.opacityDown),
      opacityOver (other.opacityOver)
{
}

DrawableButtonProperties& DrawableButtonProperties::operator= (const DrawableButtonProperties& other)
{
    if (this != &other)
        *this = DrawableButtonProperties (other);
    return *this;
}
