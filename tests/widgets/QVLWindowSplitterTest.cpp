#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLWindowSplitter.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlwindowsplittertest
{
namespace
{
// Every event as the listener reads it when the change message arrives.
struct EventLog final : juce::ChangeListener
{
    explicit EventLog (QVLWindowSplitter& s) : splitter (s) { splitter.addChangeListener (this); }
    ~EventLog() override { splitter.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { events.push_back (splitter.getLastEvent()); }

    QVLWindowSplitter& splitter;
    std::vector<int> events;
};

// A vertical splitter 6 wide moving across (0, 0, 1000, 700).
std::unique_ptr<QVLWindowSplitter> panesSplitter()
{
    auto splitter = std::make_unique<QVLWindowSplitter>();
    splitter->setBounds (0, 0, 6, 700);
    splitter->setLimits ({ 0, 0, 1000, 700 });
    splitter->setDefaultPosition (0.28);
    splitter->setColours (juce::Colour (0xff2a2b30), juce::Colour (0xff4a4d55), juce::Colour (0xff8c8c8c));
    splitter->setStripeWidth (2);
    splitter->setDotSize (4, 24);
    return splitter;
}
}

//==============================================================================
TEST (WindowSplitterPosition, ProportionsRoundingAndTheDefault)
{
    auto splitter = panesSplitter();
    splitter->setPosition (0.5, false);
    EXPECT_EQ (splitter->getX(), 497);
    EXPECT_EQ (splitter->getY(), 0);
    EXPECT_DOUBLE_EQ (splitter->getPosition(), 0.5);

    for (const auto outside : { 1.5, -0.1 })
    {
        splitter->setPosition (outside, false);
        EXPECT_EQ (splitter->getX(), 278) << outside << " goes to the default 0.28 of 994";
    }

    // Halves round to even.
    QVLWindowSplitter small;
    small.setBounds (10, 3, 6, 20);
    small.setLimits ({ 10, 3, 11, 20 });   // a travel of 5 pixels
    small.setPosition (0.5, false);
    EXPECT_EQ (small.getX(), 12) << "2.5 rounds to 2";
    small.setPosition (0.7, false);
    EXPECT_EQ (small.getX(), 14) << "3.5 rounds to 4";
    EXPECT_EQ (small.getY(), 3);

    // Horizontal: y moves, x stays.
    QVLWindowSplitter rows;
    rows.setVertical (false);
    rows.setBounds (20, 40, 400, 5);
    rows.setLimits ({ 20, 40, 400, 300 });
    rows.setPosition (1.0, false);
    EXPECT_EQ (rows.getPosition(), 1.0);
    EXPECT_EQ (rows.getBounds(), juce::Rectangle<int> (20, 335, 400, 5));

    splitter->setDefaultPosition (1.5);
    EXPECT_EQ (splitter->getDefaultPosition(), 1.0);
    splitter->setDefaultPosition (-0.2);
    EXPECT_EQ (splitter->getDefaultPosition(), 0.0);
}

TEST (WindowSplitterPosition, ATravelNoLongerThanTheSplitterLeavesItAtTheStart)
{
    QVLWindowSplitter splitter;
    splitter.setBounds (40, 0, 6, 100);
    splitter.setLimits ({ 30, 0, 6, 100 });
    splitter.setDefaultPosition (0.4);
    EXPECT_DOUBLE_EQ (splitter.getPosition(), 0.4) << "no division by a travel of 0";
    splitter.setPosition (0.9, false);
    EXPECT_EQ (splitter.getX(), 30);

    splitter.setLimits ({ 30, 0, 4, 100 });   // shorter than the splitter
    EXPECT_DOUBLE_EQ (splitter.getPosition(), 0.4);
    splitter.setPosition (1.0, false);
    EXPECT_EQ (splitter.getX(), 30);
}

TEST (WindowSplitterPosition, SettingWithNotifyRaisesTwo)
{
    auto splitter = panesSplitter();
    EventLog log (*splitter);
    splitter->setPosition (0.3, false);
    splitter->setPosition (0.4, true);
    EXPECT_EQ (splitter->getLastEvent(), 2);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! log.events.empty(); }));
    EXPECT_EQ (log.events, (std::vector<int> { 2 }));
}

//==============================================================================
TEST (WindowSplitterMouse, ADragStopsAtTheTravelEndAndKeepsItsRow)
{
    auto splitter = panesSplitter();
    testsupport::WidgetWindow window (1010, 710);
    window.add (*splitter);
    EventLog log (*splitter);

    window.press (*splitter, { 3.0f, 300.0f });
    EXPECT_TRUE (splitter->isDragging());
    window.moveTo (*splitter, { 200.0f, 250.0f }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (splitter->getX(), 197);
    EXPECT_EQ (splitter->getY(), 0) << "y stays whatever the mouse does";
    EXPECT_EQ (splitter->getLastEvent(), 1);

    window.moveTo (*splitter, { 2000.0f, 600.0f }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (splitter->getX(), 994) << "travel x + travel width - splitter width";
    EXPECT_EQ (splitter->getY(), 0);
    window.moveTo (*splitter, { -3000.0f, 600.0f }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (splitter->getX(), 0);

    window.release (*splitter, { -3000.0f, 600.0f });
    EXPECT_FALSE (splitter->isDragging());
    EXPECT_EQ (splitter->getLastEvent(), 2);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! log.events.empty() && log.events.back() == 2; }));
}

TEST (WindowSplitterMouse, ClicksAndDoubleClicks)
{
    auto splitter = panesSplitter();
    splitter->setPosition (0.9, false);
    testsupport::WidgetWindow window (1010, 710);
    window.add (*splitter);

    window.click (*splitter, { 3.0f, 300.0f });
    EXPECT_EQ (splitter->getLastEvent(), 2) << "a click without a drag ends a drag";
    EXPECT_EQ (splitter->getX(), 895);

    window.doubleClick (*splitter, { 3.0f, 300.0f });
    EXPECT_EQ (splitter->getX(), 278) << "the default position";
    EXPECT_EQ (splitter->getLastEvent(), 2);
    EXPECT_FALSE (splitter->isDragging());

    // Disabled: nothing moves.
    splitter->setEnabled (false);
    window.drag (*splitter, { 3.0f, 300.0f }, { 400.0f, 300.0f });
    EXPECT_EQ (splitter->getX(), 278);
}

TEST (WindowSplitterMouse, CursorFollowsTheAxis)
{
    auto splitter = panesSplitter();
    testsupport::WidgetWindow window (1010, 710);
    window.add (*splitter);
    window.moveTo (*splitter, { 3.0f, 100.0f });
    EXPECT_TRUE (splitter->isMouseOverSplitter());
    EXPECT_EQ (splitter->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::LeftRightResizeCursor));
    window.moveAway();
    EXPECT_EQ (splitter->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

//==============================================================================
TEST (WindowSplitterPainting, StripeHandleAndHighlight)
{
    QVLWindowSplitter splitter;
    splitter.setBounds (0, 0, 13, 200);
    splitter.setLimits ({ 0, 0, 600, 200 });
    splitter.setColours (juce::Colour (0xff2a2b30), juce::Colour (0xff4a4d55), juce::Colour (0xff8c8c8c));
    splitter.setStripeWidth (3);
    splitter.setDotSize (5, 30);

    auto shot = testsupport::takeSnapshot (splitter, "splitter-vertical", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (1, 10, juce::Colour (0xff2a2b30)));
    EXPECT_TRUE (shot.hasColourAt (6, 10, juce::Colour (0xff4a4d55))) << "the centre stripe";
    EXPECT_TRUE (shot.hasColourAt (6, 100, juce::Colour (0xff8c8c8c))) << "the handle";

    // Hovered: the handle keeps its colour until a highlight is set.
    testsupport::WidgetWindow window (splitter);
    window.moveTo (splitter, { 6.0f, 20.0f });
    EXPECT_TRUE (testsupport::takeSnapshot (splitter, "splitter-hover-plain")
                     .hasColourAt (6, 100, juce::Colour (0xff8c8c8c)));
    splitter.setDotHighlightColour (juce::Colour (0xff4fa3ff));
    EXPECT_TRUE (testsupport::takeSnapshot (splitter, "splitter-hover-highlight")
                     .hasColourAt (6, 100, juce::Colour (0xff4fa3ff)));
    window.moveAway();
    EXPECT_TRUE (testsupport::takeSnapshot (splitter, "splitter-after-hover")
                     .hasColourAt (6, 100, juce::Colour (0xff8c8c8c)));

    // A stripe as wide as the splitter is not drawn.
    splitter.setStripeWidth (13);
    EXPECT_TRUE (testsupport::takeSnapshot (splitter, "splitter-wide-stripe")
                     .hasColourAt (6, 10, juce::Colour (0xff2a2b30)));

    // Horizontal.
    splitter.setVertical (false);
    splitter.setBounds (0, 0, 200, 13);
    splitter.setStripeWidth (3);
    splitter.setDotSize (30, 5);
    auto rows = testsupport::takeSnapshot (splitter, "splitter-horizontal", testsupport::darkBackground);
    EXPECT_TRUE (rows.hasColourAt (10, 6, juce::Colour (0xff4a4d55)));
    EXPECT_TRUE (rows.hasColourAt (100, 6, juce::Colour (0xff8c8c8c)));
    EXPECT_TRUE (rows.hasColourAt (10, 1, juce::Colour (0xff2a2b30)));
}
} // namespace qvlwindowsplittertest
