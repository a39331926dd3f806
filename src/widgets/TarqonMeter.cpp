#include "widgets/TarqonMeter.h"

#include <cmath>

TarqonMeter::~TarqonMeter()
{
    stopTimer();
}

void TarqonMeter::setImages (const juce::Image& background, const juce::Image& lit, int x, int y)
{
    backgroundImage = background;
    litImage = lit;
    imageX = x;
    imageY = y;
    repaint();
}

void TarqonMeter::setLitGeometry (int length, int sourceHeight)
{
    litLength = length;
    litSourceHeight = sourceHeight;
    repaint();
}

void TarqonMeter::setGain (int newGain)
{
    gain = newGain;
}

void TarqonMeter::setDecay (double factor)
{
    decayFactor = factor;
}

void TarqonMeter::setLevelSource (std::unique_ptr<LevelSource> source)
{
    levelSource = std::move (source);
}

void TarqonMeter::stepPeak (double level)
{
    if (level > peak || decayFactor == 0.0)
        peak = level;
    else
        peak = peak > 0.001 ? peak * decayFactor : 0.0;

    shownFraction = juce::jlimit (0.0, 1.0, static_cast<double> (gain) * peak);
    if (std::isnan (shownFraction))
        shownFraction = 0.0;
}

void TarqonMeter::setLevel (double level)
{
    stepPeak (level);
    repaint();
}

void TarqonMeter::timerCallback()
{
    if (levelSource != nullptr)
    {
        stepPeak (levelSource->getLevel());
        repaint();
    }
    if (! keepInterval)
        startTimer (pollIntervalMs);
}

void TarqonMeter::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
        g.drawImageWithin (backgroundImage, imageX, imageY, getWidth(), getHeight(),
                           juce::RectanglePlacement::centred);

    const auto width = static_cast<int> (litLength * shownFraction);
    if (litImage.isValid() && width > 0)
        g.drawImage (litImage, imageX, imageY, width, getHeight(), 0, 0, width, litSourceHeight);
}

void TarqonMeter::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}
