#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "widgets/QVLProgressBar.h"

namespace
{
// Records what the bar asks to be drawn.
class RecordingLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress,
                          const juce::String& text) override
    {
        drawnProgress = progress;
        drawnText = text;
        juce::LookAndFeel_V4::drawProgressBar (g, bar, width, height, progress, text);
    }

    double drawnProgress = -1.0;
    juce::String drawnText { "<not drawn>" };
};

class QVLProgressBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bar.setLookAndFeel (&lookAndFeel);
        bar.setSize (200, 20);
    }

    void TearDown() override { bar.setLookAndFeel (nullptr); }

    void draw() { bar.createComponentSnapshot (bar.getLocalBounds()); }

    RecordingLookAndFeel lookAndFeel;
    QVLProgressBar bar;
};
}

TEST_F (QVLProgressBarTest, ANewBarShowsNoProgressAsAPercentage)
{
    EXPECT_EQ (bar.progressValue, 0.0);
    draw();
    EXPECT_EQ (lookAndFeel.drawnText, "0%");
    EXPECT_EQ (lookAndFeel.drawnProgress, 0.0);
}

TEST_F (QVLProgressBarTest, TheBarFollowsTheValueItsOwnerWrites)
{
    bar.setVisible (true);   // a shown bar watches its value
    bar.progressValue = 1.0;
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        draw();
        return lookAndFeel.drawnProgress == 1.0;
    }, 5000));
    EXPECT_EQ (lookAndFeel.drawnText, "100%");
}

TEST_F (QVLProgressBarTest, AStatusTextReplacesThePercentage)
{
    bar.progressValue = 0.4;
    bar.setStatusText ("Scanning...");
    EXPECT_EQ (bar.getStatusText(), "Scanning...");
    draw();
    EXPECT_EQ (lookAndFeel.drawnText, "Scanning...");

    // The percentage does not come back, not even for an empty text.
    bar.setStatusText ({});
    draw();
    EXPECT_EQ (lookAndFeel.drawnText, "");
}
