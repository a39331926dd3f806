#include "modelsvc/demo/TabBar.h"

#include "modelsvc/demo/Theme.h"

namespace ui
{
TabBar::TabBar (const juce::StringArray& texts) : tabs (texts)
{
}

int TabBar::tabWidth (int index) const
{
    return theme::textWidth (theme::font (14.0f, true), tabs[index]) + 28;
}

int TabBar::tabX (int index) const
{
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += tabWidth (i) + tabGap;
    return x;
}

void TabBar::mouseUp (const juce::MouseEvent& e)
{
    const int mouseX = e.getPosition().x;
    int x = 0;
    for (int i = 0; i < tabs.size(); ++i)
    {
        const int w = tabWidth (i);
        if (mouseX >= x && mouseX < x + w)
        {
            if (i == selected)
                return;
            selected = i;
            repaint();
            if (onTabChanged)
                onTabChanged (i);
            return;
        }
        x += w + tabGap;
    }
}

void TabBar::paint (juce::Graphics& g)
{
    const int h = getHeight();
    g.setColour (theme::border);
    g.fillRect (0, h - 1, getWidth(), 1);

    int x = 0;
    for (int i = 0; i < tabs.size(); ++i)
    {
        const int w = tabWidth (i);
        const bool isSelected = i == selected;
        g.setFont (theme::font (14.0f, isSelected));
        g.setColour (isSelected ? theme::accent : theme::textSecondary);
        g.drawText (tabs[i], juce::Rectangle<int> (x, 0, w, h - 2), juce::Justification::centred, false);
        if (isSelected)
        {
            g.setColour (theme::accent);
            g.fillRect (x, h - 2, w, 2);
        }
        x += w + tabGap;
    }
}
}
