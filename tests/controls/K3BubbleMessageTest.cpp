#include <gtest/gtest.h>

#include "controls/K3BubbleMessage.h"
#include "platform/ProgramClock.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <functional>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace k3bubblemessagetest
{
// The timed message bubble: its size, its expiry on the program clock and
// the click that closes it. The timer's ticks are driven by the test.
namespace
{
juce::AttributedString textOf (const juce::String& text)
{
    juce::AttributedString attributed;
    attributed.append (text, juce::Font (15.0f), juce::Colour (0xffe4e4e4));
    attributed.setWordWrap (juce::AttributedString::byWord);
    return attributed;
}

struct Shown
{
    Shown()
    {
        parent.setBounds (0, 0, 700, 300);
        parent.addChildComponent (bubble);
        bubble.setMaxWidth (640.0f);
        window.add (parent);
    }

    ManualProgramClock clock { 5000 };
    ScopedProgramClock scoped { clock };
    testsupport::WidgetWindow window { 720, 320 };
    juce::Component parent;
    K3BubbleMessage bubble;
};
}

TEST (K3BubbleMessage, ContentIsTheLayoutPlusItsMargins)
{
    K3BubbleMessage bubble;
    bubble.setMaxWidth (640.0f);
    bubble.showAt ({ 100, 0, 1, 1 }, textOf ("Preset saved to slot 12."), 1000);

    int w = 0, h = 0;
    bubble.getContentSize (w, h);
    const auto& layout = bubble.getLayout();
    EXPECT_GT (layout.getWidth(), 0.0f);
    EXPECT_EQ (w, (int) (layout.getWidth() + 20.0f));
    EXPECT_EQ (h, (int) (layout.getHeight() + 14.0f));
    EXPECT_EQ (layout.getNumLines(), 1) << "a short message fits on one line of 640 pixels";

    // A long text wraps within the maximum width into balanced lines.
    juce::String longText;
    for (int i = 0; i < 40; ++i)
        longText << "word" << i << " ";
    bubble.showAt ({ 100, 0, 1, 1 }, textOf (longText), 1000);
    EXPECT_GT (bubble.getLayout().getNumLines(), 1);
    EXPECT_LE (bubble.getLayout().getWidth(), 640.0f);
}

TEST (K3BubbleMessage, TimedMessageGoesOnceItsTimeHasPassed)
{
    Shown s;
    s.bubble.showAt ({ 350, 0, 1, 1 }, textOf ("Scene copied."), 3000);
    ASSERT_TRUE (s.bubble.isVisible());
    EXPECT_EQ (s.bubble.getExpiryTime(), 8000u);

    s.clock.advance (2999);
    s.bubble.check();
    EXPECT_TRUE (s.bubble.isVisible());
    s.clock.advance (2);
    s.bubble.check();
    EXPECT_FALSE (s.bubble.isVisible());

    // A clock that wraps while the message shows still lets it expire.
    s.clock.set (0xffffff00u);
    s.bubble.showFor (1000);
    s.clock.advance (0x200);
    s.bubble.check();
    EXPECT_TRUE (s.bubble.isVisible());
    s.clock.advance (1000);
    s.bubble.check();
    EXPECT_FALSE (s.bubble.isVisible());
}

TEST (K3BubbleMessage, UntimedMessageStaysUntilTheNextClick)
{
    Shown s;
    s.bubble.showAt ({ 350, 0, 1, 1 }, textOf ("Communications paused"), 0);
    EXPECT_EQ (s.bubble.getExpiryTime(), 0u);
    s.clock.advance (3600000);
    s.bubble.check();
    EXPECT_TRUE (s.bubble.isVisible());

    // A click anywhere, here on the parent away from the bubble.
    s.window.click (s.parent, { 20.0f, 280.0f });
    s.bubble.check();
    EXPECT_FALSE (s.bubble.isVisible());

    // The timer does the checking on its own.
    s.bubble.showFor (0);
    s.window.click (s.parent, { 20.0f, 280.0f });
    testsupport::pumpUntil ([&] { return ! s.bubble.isVisible(); });
    EXPECT_FALSE (s.bubble.isVisible());
}

TEST (K3BubbleMessage, ClicksBeforeItShowsDoNotCloseIt)
{
    Shown s;
    s.parent.setVisible (false);
    s.bubble.showAt ({ 350, 0, 1, 1 }, textOf ("Hidden for now"), 0);
    s.window.click (s.window.getContent(), { 20.0f, 20.0f });
    s.bubble.check();
    EXPECT_TRUE (s.bubble.isVisible());
}

//==============================================================================
// Hiding: the fade on the desktop's animator, or none.

namespace
{
juce::ComponentAnimator& animator()
{
    return juce::Desktop::getInstance().getAnimator();
}

// Lets an animation the test started run out, so that none reaches the
// next test.
void settleAnimations()
{
    testsupport::pumpUntil ([] { return ! animator().isAnimating(); }, 5000);
}
}

TEST (K3BubbleMessage, AnExpiryWhileShowingFadesOutOnTheDesktopsAnimatorAndHidesAtOnce)
{
    Shown s;
    settleAnimations();
    s.bubble.showAt ({ 350, 0, 1, 1 }, textOf ("Scene copied."), 1000);
    ASSERT_TRUE (s.bubble.isShowing());
    s.clock.advance (1001);
    const auto started = juce::Time::getMillisecondCounter();
    s.bubble.check();
    EXPECT_FALSE (s.bubble.isVisible());
    EXPECT_FALSE (s.bubble.isChecking());
    EXPECT_TRUE (animator().isAnimating());
    ASSERT_TRUE (testsupport::pumpUntil ([] { return ! animator().isAnimating(); }, 5000));
    EXPECT_GE (juce::Time::getMillisecondCounter() - started, (juce::uint32) K3BubbleMessage::fadeOutMs - 20);

    // The next notice shows at full opacity.
    s.bubble.showFor (1000);
    EXPECT_TRUE (s.bubble.isVisible());
    EXPECT_EQ (s.bubble.getAlpha(), 1.0f);
    EXPECT_TRUE (s.bubble.isChecking());
}

TEST (K3BubbleMessage, HidesWithoutAnimationAfterAClickWhileHiddenOrWithoutAFadeLength)
{
    struct Case
    {
        const char* name;
        std::function<void (Shown&)> hideIt;
    };
    const std::vector<Case> cases {
        { "a click since the show", [] (Shown& s) {
              s.window.click (s.parent, { 20.0f, 280.0f });
              s.bubble.check();
          } },
        { "a hidden parent", [] (Shown& s) {
              s.parent.setVisible (false);
              s.clock.advance (2000);
              s.bubble.check();
          } },
        { "a fade length of 0", [] (Shown& s) {
              s.bubble.setFadeOutLength (0);
              s.clock.advance (2000);
              s.bubble.check();
          } },
        { "a hidden bubble hidden again", [] (Shown& s) {
              s.bubble.hide (false);
              s.bubble.hide (true);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Shown s;
        settleAnimations();
        s.bubble.showAt ({ 350, 0, 1, 1 }, textOf ("Preset saved."), 1000);
        ASSERT_TRUE (s.bubble.isShowing());
        c.hideIt (s);
        EXPECT_FALSE (s.bubble.isVisible());
        EXPECT_FALSE (s.bubble.isChecking());
        EXPECT_FALSE (animator().isAnimating());

        s.parent.setVisible (true);
        s.bubble.showFor (1000);
        EXPECT_TRUE (s.bubble.isVisible());
        EXPECT_EQ (s.bubble.getAlpha(), 1.0f);
    }
}

TEST (K3BubbleMessage, Snapshot)
{
    Shown s;
    s.bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xff34363c));
    s.bubble.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xff4a4d55));
    s.bubble.showAt ({ 350, 10, 1, 1 }, textOf ("Preset \"Clean Machine\" saved to slot 12."), 0);
    const auto shot = testsupport::takeSnapshot (s.parent, "bubble-message", testsupport::darkBackground);

    // The bubble's body in its background colour, with the text in it.
    EXPECT_GT (shot.countPixels (s.bubble.getBounds(), juce::Colour (0xff34363c), 4), 100);
    EXPECT_GT (shot.countPixels (s.bubble.getBounds(), juce::Colour (0xffe4e4e4), 80), 20) << "the text";
    EXPECT_TRUE (s.bubble.isVisible());
}
} // namespace k3bubblemessagetest
