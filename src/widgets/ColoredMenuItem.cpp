#include "widgets/ColoredMenuItem.h"

#include "widgets/QVLResizableComponent.h"

ColoredMenuItem::ColoredMenuItem (const juce::String& itemText, juce::Colour itemColour)
    : text (itemText), colour (itemColour)
{
}

ColoredMenuItem::~ColoredMenuItem() = default;

void ColoredMenuItem::setFont (const juce::Font& newFont, float height, juce::Colour newTextColour)
{
    font = newFont;
    font.setHeight (height);
    fontHeight = height;
    textColour = newTextColour;
    repaint();
}

void ColoredMenuItem::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void ColoredMenuItem::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void ColoredMenuItem::paint (juce::Graphics& g)
{
    g.fillAll (colour);

    // The text and the focus outline are placed by the item's bounds within
    // its parent, as the colour menus have always placed them; menus wrap
    // each item in a component of its own, where the item sits at the
    // wrapper's origin.
    const auto area = getBounds();
    g.setColour (textColour);
    g.setFont (font);
    g.drawText (text, area, juce::Justification::centred, false);

    if (hasKeyboardFocus (false))
    {
        const juce::Rectangle<int> outline (area.getX() + 2, area.getY() + 2, juce::jmax (0, area.getWidth() - 4),
                                            juce::jmax (0, area.getHeight() - 4));
        drawDashedFocusRectangle (g, outline, juce::Colour (0xff000000), 1.0f);
    }
}
