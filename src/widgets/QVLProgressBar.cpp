#include "widgets/QVLProgressBar.h"

QVLProgressBar::QVLProgressBar()
    : juce::ProgressBar (progressValue)
{
}

void QVLProgressBar::setStatusText (const juce::String& text)
{
    // Owners set the text on every tick of a long operation: repaint only
    // when it changed.
    if (textShown && text == statusText)
        return;
    textShown = true;
    statusText = text;
    setTextToDisplay (text);
    repaint();
}

void QVLProgressBar::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}
