#include "widgets/SLCStatusLine.h"

#include "base/SharedUtilities.h"
#include "widgets/SlcItem.h"

SLCStatusLine::SLCStatusLine()
{
    setInterceptsMouseClicks (false, false);
}

void SLCStatusLine::setMessage (const juce::String& text)
{
    if (text == message && left.isEmpty() && middle.isEmpty() && right.isEmpty())
        return;

    left.clear();
    middle.clear();
    right.clear();
    message = text;
    repaint();
}

void SLCStatusLine::setParts (const juce::String& newLeft, const juce::String& newMiddle, const juce::String& newRight)
{
    const auto l = newLeft.trim();
    const auto m = newMiddle.trim();
    const auto r = newRight.trim();
    if (l == left && m == middle && r == right && message.isEmpty())
        return;

    left = l;
    middle = m;
    right = r;
    message.clear();
    repaint();
}

void SLCStatusLine::setStyle (const juce::Font& newFont, float newLeftHeight, float newRightHeight, juce::Colour l,
                              juce::Colour m, juce::Colour r, juce::Colour msg, int newGap)
{
    font = newFont;
    leftHeight = newLeftHeight;
    rightHeight = newRightHeight;
    leftColour = l;
    middleColour = m;
    rightColour = r;
    messageColour = msg;
    gap = newGap;
    repaint();
}

void SLCStatusLine::paint (juce::Graphics& g)
{
    const auto mainFont = font.withHeight (juce::jlimit (0.1f, 10000.0f, leftHeight));
    const auto rightFont = font.withHeight (juce::jlimit (0.1f, 10000.0f, rightHeight));
    const auto baseline = juce::roundToInt ((static_cast<float> (getHeight()) - mainFont.getHeight()) / 2.0f
                                            + mainFont.getAscent());

    g.setFont (mainFont);
    if (message.isNotEmpty())
    {
        g.setColour (messageColour);
        g.drawSingleLineText (message, 0, baseline);
        return;
    }

    int x = 0;
    if (left.isNotEmpty())
    {
        g.setColour (leftColour);
        g.drawSingleLineText (left, x, baseline);
        x = measureTextWidthCeil (mainFont, left) + gap;
    }

    const auto rightWidth = right.isNotEmpty() ? measureTextWidthCeil (rightFont, right) + gap : 0;
    if (middle.isNotEmpty())
    {
        const auto w = juce::jmin (measureTextWidthCeil (mainFont, middle), juce::jmax (0, getWidth() - rightWidth - x));
        const auto top = baseline - juce::roundToInt (mainFont.getAscent());
        g.setColour (middleColour);
        g.drawText (middle, juce::Rectangle<int> (x, top, w + 1, juce::roundToInt (mainFont.getHeight())),
                    juce::Justification::centredLeft, true);
        x += w + gap;
    }

    if (right.isNotEmpty())
    {
        g.setFont (rightFont);
        g.setColour (rightColour);
        g.drawSingleLineText (right, x, baseline);
    }
}
