#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// A label whose text is wrapped by word and drawn whole, the way
// theme::textHeight measures it. A plain juce::Label fits its text with
// another wrap and ends it with an ellipsis, so that the last words of a
// text measured here would be lost.
class WrappedLabel : public juce::Label
{
public:
    void paint (juce::Graphics& g) override;
};
}
