#include "library/BundleDialogFrame.h"

void BundleDialogFrame::reset()
{
    *this = BundleDialogFrame();
}

void BundleDialogFrame::place (int width, int height)
{
    dialogBounds = { contentWidth / 2 - width / 2, contentHeight / 2 - height / 2, width, height };
    if (titleBarHeight >= 1)
        contentBounds = { dialogBounds.getX() + 1, dialogBounds.getY() + titleBarHeight - 1, width - 2,
                          height - titleBarHeight };
    else
        contentBounds = dialogBounds;
}

void BundleDialogFrame::paint (juce::Graphics& g, juce::Rectangle<int> componentBounds) const
{
    g.fillAll (juce::Colour (backdropColour));

    if (titleBarHeight >= 1)
    {
        g.setColour (dialogColour);
        g.fillRoundedRectangle (dialogBounds.toFloat(), cornerRadius);
        g.setColour (viewportColour);
        g.fillRoundedRectangle (contentBounds.toFloat(), cornerRadius);
        // The content's top corners are square under the title bar.
        g.fillRect (contentBounds.getX(), contentBounds.getY(), contentBounds.getWidth(),
                    juce::jmin (100, contentBounds.getHeight()));
    }
    else
    {
        g.setColour (viewportColour);
        if (contentBounds.contains (componentBounds))
            g.fillRect (componentBounds);
        else
            g.fillRoundedRectangle (contentBounds.toFloat(), cornerRadius);
    }

    if (footer.bounds.getWidth() > 0 && footer.bounds.getHeight() > 0)
        paintBox (g, footer);
}
