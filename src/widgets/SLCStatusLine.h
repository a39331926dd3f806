#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A one-line text strip that list owners place next to a list: either a
// message, or a status in three parts (left, middle, right). The middle part
// gives way: it is shortened with an ellipsis so that the right part always
// shows whole. Clicks go through it. Message thread only.
class SLCStatusLine : public juce::Component
{
public:
    SLCStatusLine();

    // Shows only the message; the parts are cleared.
    void setMessage (const juce::String& text);
    // Shows the three parts (each trimmed); the message is cleared.
    void setParts (const juce::String& left, const juce::String& middle, const juce::String& right);
    // One font at two heights: left and middle, and right; the colours of the
    // left, middle and right parts and of the message; the gap after each part.
    void setStyle (const juce::Font& font, float leftHeight, float rightHeight, juce::Colour left, juce::Colour middle,
                   juce::Colour right, juce::Colour message, int gap);

    const juce::String& getMessage() const noexcept { return message; }
    const juce::String& getLeft() const noexcept { return left; }
    const juce::String& getMiddle() const noexcept { return middle; }
    const juce::String& getRight() const noexcept { return right; }

    void paint (juce::Graphics& g) override;

private:
    juce::String left, middle, right, message;
    juce::Font font;
    float leftHeight = 16.0f;
    float rightHeight = 13.0f;
    juce::Colour leftColour { 0xff8c8c8c };
    juce::Colour middleColour { 0xffe4e4e4 };
    juce::Colour rightColour { 0xff6f6f6f };
    juce::Colour messageColour { 0xff8c8c8c };
    int gap = 10;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SLCStatusLine)
};
