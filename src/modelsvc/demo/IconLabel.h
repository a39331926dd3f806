#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// A label whose text may hold icon glyphs: it draws only its text, with the
// glyphs painted as icons, in its text colour (half alpha when disabled).
class IconLabel : public juce::Label
{
public:
    using juce::Label::Label;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconLabel)
};
}
