#include "modelsvc/demo/WrappedLabel.h"

namespace ui
{
void WrappedLabel::paint (juce::Graphics& g)
{
    const auto text = getText();
    const auto area = getBorderSize().subtractedFrom (getLocalBounds()).toFloat();
    if (text.isEmpty() || area.isEmpty())
        return;
    juce::AttributedString attributed;
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.setJustification (getJustificationType());
    attributed.append (text, getFont(), findColour (juce::Label::textColourId));
    juce::TextLayout layout;
    layout.createLayout (attributed, area.getWidth(), 10000000.0f);
    layout.draw (g, area.withHeight (juce::jmax (area.getHeight(), layout.getHeight())));
}
}
