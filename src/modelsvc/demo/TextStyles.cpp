#include "modelsvc/demo/TextStyles.h"

#include "modelsvc/demo/Theme.h"

namespace ui
{
void styleHeading (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    theme::styleLabel (label, 20.0f, theme::textPrimary, true, juce::Justification::centredLeft);
}

void styleEditor (juce::TextEditor& editor, const juce::String& placeholder)
{
    editor.setFont (theme::font (14.0f));
    editor.applyFontToAllText (theme::font (14.0f));
    editor.setTextToShowWhenEmpty (placeholder, theme::textMuted);
    editor.setIndents (10, 8);
    editor.setSelectAllWhenFocused (false);
}
}
