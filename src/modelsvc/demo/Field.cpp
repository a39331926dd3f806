#include "modelsvc/demo/Field.h"

#include "modelsvc/demo/Theme.h"

namespace ui
{
Field::Field (const juce::String& text, juce::Component& c) : control (&c)
{
    caption.setText (text, juce::dontSendNotification);
    theme::styleLabel (caption, 12.0f, theme::textSecondary, true, juce::Justification::centredLeft);
    addAndMakeVisible (caption);
    addAndMakeVisible (c);
}

void Field::resized()
{
    auto area = getLocalBounds();
    caption.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), 18)));
    area.removeFromTop (juce::jmin (area.getHeight(), 4));
    control->setBounds (area.removeFromTop (juce::jmin (area.getHeight(), 36)));
}
}
