#include "updater/look/qbDrawableImage.h"

void qbDrawableImage::paint (juce::Graphics& g)
{
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    // As the drawable image draws itself: the picture at the drawable's
    // opacity unless the overlay covers it, then the overlay through the
    // picture's alpha.
    const auto& picture = getImage();
    if (! picture.isValid())
        return;

    const auto opacity = getOpacity();
    const auto overlay = getOverlayColour();
    if (opacity > 0.0f && ! overlay.isOpaque())
    {
        g.setOpacity (opacity);
        g.drawImageAt (picture, 0, 0, false);
    }

    if (! overlay.isTransparent())
    {
        g.setColour (overlay.withMultipliedAlpha (opacity));
        g.drawImageAt (picture, 0, 0, true);
    }
}
