#include "modelsvc/demo/IconLabel.h"

#include "modelsvc/demo/Theme.h"

namespace ui
{
void IconLabel::paint (juce::Graphics& g)
{
    auto colour = findColour (juce::Label::textColourId);
    if (! isEnabled())
        colour = colour.withAlpha (colour.getFloatAlpha() * 0.5f);
    g.setColour (colour);
    g.setFont (getFont());
    theme::drawText (g, getText(), getBorderSize().subtractedFrom (getLocalBounds()), getJustificationType());
}
}
