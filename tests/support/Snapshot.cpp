#include "support/Snapshot.h"

#include "support/TestSupport.h"

#include <cstdlib>

namespace testsupport
{
namespace
{
juce::String describe (juce::Colour c)
{
    return "0x" + c.toDisplayString (true).toLowerCase();
}

template <typename Predicate>
int countWhere (const juce::Image& image, juce::Rectangle<int> area, Predicate matches)
{
    int count = 0;
    const auto clipped = area.getIntersection (image.getBounds());
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
            if (matches (image.getPixelAt (x, y)))
                ++count;
    return count;
}
}

bool coloursMatch (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance && std::abs (a.getRed() - b.getRed()) <= tolerance
        && std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

juce::Colour Snapshot::pixelAt (int x, int y) const
{
    if (! image.isValid() || ! image.getBounds().contains (x, y))
        return {};
    return image.getPixelAt (x, y);
}

::testing::AssertionResult Snapshot::hasColourAt (int x, int y, juce::Colour expected, int tolerance) const
{
    const auto actual = pixelAt (x, y);
    if (coloursMatch (actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") of " << file.getFileName() << " is "
                                         << describe (actual) << ", expected " << describe (expected)
                                         << " within " << tolerance;
}

::testing::AssertionResult Snapshot::lacksColourAt (int x, int y, juce::Colour unexpected, int tolerance) const
{
    const auto actual = pixelAt (x, y);
    if (! coloursMatch (actual, unexpected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") of " << file.getFileName() << " is "
                                         << describe (actual) << ", which is within " << tolerance << " of "
                                         << describe (unexpected);
}

int Snapshot::countPixels (juce::Rectangle<int> area, juce::Colour colour, int tolerance) const
{
    return countWhere (image, area, [&] (juce::Colour c) { return coloursMatch (c, colour, tolerance); });
}

int Snapshot::countPainted (juce::Rectangle<int> area) const
{
    return countWhere (image, area, [] (juce::Colour c) { return c.getAlpha() > 0; });
}

int Snapshot::maxAlpha (juce::Rectangle<int> area) const
{
    int highest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            highest = juce::jmax (highest, static_cast<int> (pixelAt (x, y).getAlpha()));
    return highest;
}

Snapshot takeSnapshot (juce::Component& component, const juce::String& name, juce::Colour backdrop)
{
    const auto bounds = component.getLocalBounds();
    Snapshot shot;
    shot.image = juce::Image (juce::Image::ARGB, juce::jmax (1, bounds.getWidth()), juce::jmax (1, bounds.getHeight()),
                              true);
    {
        juce::Graphics g (shot.image);
        if (! backdrop.isTransparent())
            g.fillAll (backdrop);
        component.paintEntireComponent (g, true);
    }

    shot.file = getTestOutputFolder().getChildFile ("snapshots")
                    .getChildFile (juce::File::createLegalFileName (name) + ".png");
    shot.file.getParentDirectory().createDirectory();
    shot.file.deleteFile();
    juce::FileOutputStream out (shot.file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (shot.image, out);
    return shot;
}
}
