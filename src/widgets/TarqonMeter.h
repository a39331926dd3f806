#pragma once

#include "widgets/QVLResizableComponent.h"

#include <memory>

// A horizontal level meter drawn from two images: a background and a lit
// image of which a part proportional to the level is revealed from the left.
// It polls a level source on its own timer (every 100 ms once started) and
// lets peaks fall back by a decay factor. Message thread only.
class TarqonMeter : public juce::Component,
                    public QVLResizableComponent,
                    public juce::Timer,
                    public juce::SettableTooltipClient
{
public:
    // Where the meter reads its level; owned by the meter.
    struct LevelSource
    {
        virtual ~LevelSource() = default;
        virtual double getLevel() = 0;
    };

    static constexpr int pollIntervalMs = 100;

    TarqonMeter() = default;
    ~TarqonMeter() override;

    // Both images are drawn from (x, y). The lit image is revealed over
    // litLength pixels, taken from its top sourceHeight rows.
    void setImages (const juce::Image& background, const juce::Image& lit, int x, int y);
    void setLitGeometry (int litLength, int sourceHeight);
    // The shown fraction is gain x peak, clamped to 0..1.
    void setGain (int gain);
    // 0: the peak follows the level at once; otherwise the peak falls by
    // this factor per step.
    void setDecay (double factor);
    void setLevelSource (std::unique_ptr<LevelSource> source);
    // With the flag the timer keeps whatever interval it was started with.
    void setKeepInterval (bool keep) noexcept { keepInterval = keep; }

    // One peak step with the level, as the timer does with the source's.
    void setLevel (double level);

    double getPeak() const noexcept { return peak; }
    double getShownFraction() const noexcept { return shownFraction; }

    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void applyScale (bool applyTransform) override;

private:
    void stepPeak (double level);

    double peak = 0.0;
    int imageX = 0;
    int imageY = 0;
    juce::Image backgroundImage;
    juce::Image litImage;
    std::unique_ptr<LevelSource> levelSource;
    double decayFactor = 0.0;
    double shownFraction = 0.0;
    bool keepInterval = false;
    int litSourceHeight = 0;
    int litLength = 0;
    int gain = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarqonMeter)
};
