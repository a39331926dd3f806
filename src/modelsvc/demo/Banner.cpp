#include "modelsvc/demo/Banner.h"

#include "modelsvc/demo/Theme.h"

namespace ui
{
Banner::Banner()
{
    closeButton.setButtonText (juce::String::charToString (0x00D7));
    theme::setStyle (closeButton, 2);
    closeButton.onClick = [this] {
        clear();
        if (onClose)
            onClose();
        else if (auto* parent = getParentComponent())
            parent->resized();
    };
    addAndMakeVisible (closeButton);
}

void Banner::showError (const juce::String& text)
{
    message = text;
    setVisible (message.isNotEmpty());
    repaint();
}

void Banner::clear()
{
    message.clear();
    setVisible (false);
}

int Banner::preferredHeight (int width) const
{
    return juce::jmax (40, theme::textHeight (message, theme::font (13.0f), width - 60) + 20);
}

void Banner::paint (juce::Graphics& g)
{
    const float w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));
    g.setColour (theme::danger.withAlpha (static_cast<juce::uint8> (0x0F)));
    g.fillRoundedRectangle (r, 8.0f);
    g.setColour (theme::danger.withAlpha (static_cast<juce::uint8> (0x59)));
    g.drawRoundedRectangle (r, 8.0f, 1.0f);
    g.setColour (theme::danger);
    g.setFont (theme::font (13.0f));
    g.drawFittedText (message, 14, 8, juce::jmax (0, getWidth() - 62), juce::jmax (0, getHeight() - 16),
                      juce::Justification::centredLeft, 6);
}

void Banner::resized()
{
    const int w = getWidth(), h = getHeight();
    const int s = juce::jmin (w, 36);
    closeButton.setBounds (w - s + 6, 6, juce::jmax (0, s - 12), h < 40 ? juce::jmax (0, h - 12) : 28);
}
}
