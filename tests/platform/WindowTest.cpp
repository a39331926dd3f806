#include <gtest/gtest.h>

#include "support/TestSupport.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace windowtest
{
// A real window on the (virtual) display: tests of panels rely on this.
TEST (RealWindow, OpensPaintsAndCloses)
{
    struct Content final : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            ++paints;
            g.fillAll (juce::Colours::darkslategrey);
        }
        int paints = 0;
    };

    auto* content = new Content();
    content->setSize (320, 200);
    juce::DocumentWindow window ("Tarqon-Edit III", juce::Colours::black, juce::DocumentWindow::allButtons);
    window.setUsingNativeTitleBar (true);
    window.setContentOwned (content, true);
    window.setVisible (true);
    window.toFront (false);

    EXPECT_TRUE (testsupport::pumpUntil ([&] { return window.isOnDesktop() && content->paints > 0; }, 5000));
    EXPECT_TRUE (testsupport::writeSnapshot (*content, "real-window").existsAsFile());
    window.setVisible (false);
}
} // namespace windowtest
