#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// A section title: the text, 20 px bold in the primary text colour, centred
// left.
void styleHeading (juce::Label& label, const juce::String& text);

// The demonstration text field: 14 px plain, the placeholder in the muted
// colour while empty, indents 10 (left) and 8 (top), no select-all on focus.
void styleEditor (juce::TextEditor& editor, const juce::String& placeholder);
}
