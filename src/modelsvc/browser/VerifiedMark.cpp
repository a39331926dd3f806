#include "modelsvc/browser/VerifiedMark.h"

#include "modelsvc/browser/BrowserIcons.h"
#include "modelsvc/browser/BrowserTheme.h"

namespace t3b
{
VerifiedMark::VerifiedMark()
{
    setTitle ("Verified creator");
    setTooltip ("Verified");
    setSize (side, side);
}

void VerifiedMark::paint (juce::Graphics& g)
{
    drawAsset (g, "verified", getLocalBounds().toFloat(), juce::Colour (theme::accent));
}
}
