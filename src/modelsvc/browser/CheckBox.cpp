#include "modelsvc/browser/CheckBox.h"

#include "modelsvc/browser/BrowserTheme.h"

namespace t3b
{
CheckBox::CheckBox (const juce::String& text) : juce::Button (text)
{
    setTitle (text);
    setToggleable (true);
    setClickingTogglesState (false);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void CheckBox::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const float left = (float) (getWidth() - 16) / 2.0f;
    const float top = (float) (getHeight() - 16) / 2.0f;
    const juce::Rectangle<float> box (left, top, 16.0f, 16.0f);

    if (getToggleState() || indeterminate)
    {
        g.setColour (juce::Colour (0xff3b82d6));
        g.fillRoundedRectangle (box, 3.0f);
        g.setColour (juce::Colour (theme::white));
        if (indeterminate)
        {
            g.fillRoundedRectangle ({ left + 4.0f, top + 7.0f, 8.0f, 2.0f }, 1.0f);
        }
        else
        {
            juce::Path tick;
            tick.startNewSubPath (box.getX() + 3.5f, box.getY() + 8.0f);
            tick.lineTo (box.getX() + 6.5f, box.getY() + 11.0f);
            tick.lineTo (box.getX() + 12.5f, box.getY() + 4.5f);
            g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }
    else
    {
        g.setColour (juce::Colour (theme::controlFill));
        g.fillRoundedRectangle (box, 3.0f);
        g.setColour (juce::Colour (highlighted ? 0xff8a8a8a : 0xff6b6b6b));
        g.drawRoundedRectangle ({ box.getX() + 0.5f, box.getY() + 0.5f, 15.0f, 15.0f }, 3.0f, 1.0f);
    }

    if (hasKeyboardFocus (false))
    {
        g.setColour (juce::Colour (theme::focusRing));
        g.drawRoundedRectangle ({ box.getX() - 2.0f, box.getY() - 2.0f, 20.0f, 20.0f }, 4.0f, 1.0f);
    }
}
}
