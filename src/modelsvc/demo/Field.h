#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// A caption above one input control. The field does not own the control.
class Field : public juce::Component
{
public:
    Field (const juce::String& caption, juce::Component& control);

    void resized() override;

    juce::Label caption;
    juce::Component* const control;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Field)
};
}
