#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLProgressBar.h"
#include "widgets/QVLProgressDialog.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlprogressbartest
{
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

    // Whatever the value.
    for (auto value : { 0.0, 0.99, 1.0 })
    {
        bar.progressValue = value;
        draw();
        EXPECT_EQ (lookAndFeel.drawnText, "Scanning...") << value;
    }

    // The percentage does not come back, not even for an empty text.
    bar.setStatusText ({});
    draw();
    EXPECT_EQ (lookAndFeel.drawnText, "");
}

TEST_F (QVLProgressBarTest, ScalesLikeEveryWidget)
{
    bar.setBounds (10, 20, 200, 20);
    bar.setScaleFactor (1.5, false);
    EXPECT_EQ (bar.skinBounds, juce::Rectangle<int> (10, 20, 200, 20));
    EXPECT_FALSE (bar.isTransformed());

    bar.setScaleFactor (1.5, true);
    EXPECT_TRUE (bar.isTransformed());
    EXPECT_EQ (bar.getBoundsInParent(), juce::Rectangle<int> (15, 30, 300, 30));

    bar.setBounds (0, 0, 50, 10);
    bar.setScaleFactor (1.0, true);
    EXPECT_EQ (bar.skinBounds, juce::Rectangle<int> (10, 20, 200, 20)) << "the design bounds are kept once recorded";
    EXPECT_FALSE (bar.isTransformed());
}

TEST (QVLProgressDialog, ItsThreadPassesEachNewValueToTheWindow)
{
    testsupport::WidgetWindow focusGuard (40, 40);   // the window's focus stays in this process
    QVLProgressDialog dialog ("Importing", true);
    dialog.launchThread();
    ASSERT_TRUE (dialog.isThreadRunning());
    EXPECT_EQ (dialog.getShownProgress(), 0.0);

    for (auto value : { 0.25, 0.75, 1.0 })
    {
        dialog.setProgressSource (value);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return dialog.getShownProgress() == value; })) << value;
    }

    // The thread runs until it is asked to stop.
    EXPECT_TRUE (dialog.isThreadRunning());
    EXPECT_TRUE (dialog.stopThread (5000));
}
} // namespace qvlprogressbartest
