#include "updater/panels/qbPanel.h"

qbPanel::qbPanel()
{
    setOpaque (false);
    setBounds (panelX, panelY, panelWidth, panelHeight);
}

qbPanelText::qbPanelText (const juce::String& text, const juce::Font& textFont, juce::uint32 textColour)
    : lines (splitIntoLines (text)), font (textFont), colour (textColour)
{
    setInterceptsMouseClicks (false, false);
    repaint();
}

void qbPanelText::setText (const juce::String& text)
{
    lines = splitIntoLines (text);
    repaint();
}

juce::StringArray qbPanelText::splitIntoLines (const juce::String& text)
{
    // CR LF and lone CR become LF; then one entry per line, empty ones kept.
    const auto unified = text.replace ("\r\n", "\n").replaceCharacter ('\r', '\n');
    juce::StringArray result;
    result.addTokens (unified, "\n", {});
    return result;
}

void qbPanelText::paint (juce::Graphics& g)
{
    g.setFont (font);
    g.setColour (juce::Colour (colour));
    for (int i = 0; i < lines.size(); ++i)
        g.drawText (lines[i], 0, i * lineHeight, getWidth(), lineHeight, juce::Justification::centredLeft, false);
}
