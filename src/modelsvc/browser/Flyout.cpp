#include "modelsvc/browser/Flyout.h"

#include "modelsvc/browser/BrowserIcons.h"
#include "modelsvc/browser/BrowserTheme.h"

namespace t3b
{
Flyout::Flyout()
{
    art.setCornerRadius (10.0f);
    addAndMakeVisible (art);
    setInterceptsMouseClicks (false, false);
    setSize (imageWidth + 2 * margin, imageHeight + 2 * margin);
}

void Flyout::resized()
{
    art.setBounds (margin, margin, imageWidth, imageHeight);
}

void Flyout::paint (juce::Graphics& g)
{
    juce::Path body;
    body.addRoundedRectangle ((float) margin, (float) margin, (float) imageWidth, (float) imageHeight, 10.0f);
    juce::DropShadow (juce::Colour (theme::black).withAlpha ((juce::uint8) 0xb2), 24, { 0, 8 }).drawForPath (g, body);
}

void Flyout::paintOverChildren (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff4a4a4a));
    g.drawRoundedRectangle ((float) margin + 0.5f, (float) margin + 0.5f, (float) imageWidth - 1.0f,
                            (float) imageHeight - 1.0f, 10.0f, 1.0f);
}

void Flyout::placeBeside (juce::Rectangle<int> anchor, juce::Rectangle<int> area)
{
    const int minimum = area.getY() + 8;
    const int maximum = area.getBottom() - (imageHeight + 8);
    int top = anchor.getY() + anchor.getHeight() / 2 - imageHeight / 2;
    top = juce::jmin (top, maximum);
    top = juce::jmax (top, minimum);
    setTopLeftPosition (anchor.getRight() - 12, top - margin);
}
}
