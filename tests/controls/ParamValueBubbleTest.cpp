#include <gtest/gtest.h>

#include "ControlRecords.h"
#include "RepaintCounter.h"
#include "controls/ParamValueBubble.h"
#include "platform/ProgramClock.h"
#include "skin/SkinManager.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace paramvaluebubbletest
{
// The value bubble: its skin record, its delayed show and hide (the timer's
// ticks driven by the test), a click and its look.
namespace
{
BubbleProperties shippedBubble()
{
    BubbleProperties record;
    readBubbleProperties (&widgettest::shippedSkin(),
                          widgettest::shippedSkin().getRootElement()->getChildByName ("ParamValueBubble"), record);
    return record;
}

struct InWindow
{
    InWindow() : bubble (createParamValueBubble (shippedBubble()))
    {
        bubble->setTopLeftPosition (40, 40);
        window.getContent().addChildComponent (*bubble);
    }

    ManualProgramClock clock { 7000 };
    ScopedProgramClock scoped { clock };
    testsupport::WidgetWindow window { 200, 140 };
    std::unique_ptr<ParamValueBubble> bubble;
};
}

TEST (BubbleReader, ReadsTheShippedSectionAndItsDefaults)
{
    const auto record = shippedBubble();
    EXPECT_EQ (record.bounds, juce::Rectangle<int> (0, 0, 81, 48));
    EXPECT_NE (record.background, nullptr);
    EXPECT_EQ (record.valueFontSize, 16.0f);
    EXPECT_EQ (record.valueFontColor, juce::Colour (0xffe4e4e4));
    EXPECT_EQ (record.valueJustify, juce::Justification::centred);
    EXPECT_TRUE (record.fade);
    EXPECT_EQ (record.fadeInTime, 150);
    EXPECT_TRUE (record.alwaysOnTop);

    // "fade" only for the exact text; always on top unless it says otherwise;
    // empty attributes count as absent; no skin: the fresh record.
    struct Case { const char* xml; bool fade; bool onTop; };
    for (const auto& c : { Case { "<B fade=\"True\"/>", false, true }, Case { "<B fade=\"1\" alwaysOnTop=\"0\"/>", false, false },
                           Case { "<B fade=\"true\" alwaysOnTop=\"\"/>", true, true } })
    {
        const auto read = controltest::readFromXml (readBubbleProperties, c.xml);
        EXPECT_EQ (read.fade, c.fade) << c.xml;
        EXPECT_EQ (read.alwaysOnTop, c.onTop) << c.xml;
        EXPECT_EQ (read.background, nullptr);
    }
    auto element = parseXmlText ("<B bounds=\"1,2,3,4\"/>");
    auto reset = record;
    readBubbleProperties (nullptr, element.get(), reset);
    EXPECT_TRUE (reset.bounds.isEmpty());
    EXPECT_FALSE (reset.alwaysOnTop);
}

TEST (ParamValueBubble, OnlyTheLastRequestWithinTheDelayCounts)
{
    InWindow w;
    auto& b = *w.bubble;
    EXPECT_FALSE (b.isVisible());
    EXPECT_EQ (b.paramId, 0xffff);

    // Show, then hide before the delay is over: it never shows.
    b.startFade (true);
    EXPECT_TRUE (b.isChangePending());
    EXPECT_FALSE (b.isVisible());
    b.startFade (false);
    b.timerCallback();
    EXPECT_FALSE (b.isVisible());
    EXPECT_FALSE (b.isChangePending());

    // A show that is not overtaken shows, and notes the time.
    b.startFade (true);
    b.timerCallback();
    EXPECT_TRUE (b.isVisible());
    EXPECT_EQ (b.getTimeShown(), 7000u);
    // A tick with nothing waiting changes nothing.
    b.timerCallback();
    EXPECT_TRUE (b.isVisible());

    b.startFade (false);
    b.timerCallback();
    EXPECT_FALSE (b.isVisible());
    EXPECT_EQ (b.getTimeShown(), 0u);

    // The real timer does the same on its own.
    b.startFade (true);
    testsupport::pumpUntil ([&] { return b.isVisible(); });
    EXPECT_TRUE (b.isVisible());
}

TEST (ParamValueBubble, AClickHidesAtOnceEvenWithAShowWaiting)
{
    InWindow w;
    auto& b = *w.bubble;
    b.showOrHide (true);
    ASSERT_TRUE (b.isVisible());
    b.startFade (true);
    w.window.click (b, { 20.0f, 20.0f });
    EXPECT_FALSE (b.isVisible());
    EXPECT_FALSE (b.isChangePending());
    EXPECT_EQ (b.getTimeShown(), 0u);
}

TEST (ParamValueBubble, TextsRepaintOnlyWhenTheyChange)
{
    ParamValueBubble b;
    b.setSize (96, 48);
    auto& repaints = controltest::RepaintCounter::attachTo (b);
    b.setValueText ("3.50");
    b.setParamName ("Drive");
    EXPECT_EQ (repaints.count, 2);
    b.setValueText ("3.50");
    b.setParamName ("Drive");
    EXPECT_EQ (repaints.count, 2);
    EXPECT_EQ (b.getValueText(), "3.50");
}

TEST (ParamValueBubble, Snapshot)
{
    auto bubble = createParamValueBubble (shippedBubble());
    bubble->setParamName ("Drive");
    bubble->setValueText ("6.25 dB");
    bubble->setVisible (true);
    const auto shot = testsupport::takeSnapshot (*bubble, "value-bubble", testsupport::darkBackground);

    EXPECT_TRUE (shot.hasColourAt (4, 30, juce::Colour (0xff34363c), 6)) << "the panel";
    EXPECT_TRUE (shot.hasColourAt (4, 44, testsupport::darkBackground, 6)) << "beside the pointer";
    EXPECT_TRUE (shot.hasColourAt (shot.image.getWidth() / 2, 43, juce::Colour (0xff34363c), 10)) << "the pointer";
    EXPECT_GT (shot.countPixels ({ 6, 15, 84, 22 }, juce::Colour (0xffe4e4e4), 60), 10) << "the value";
    EXPECT_GT (shot.countPixels ({ 6, 3, 84, 12 }, juce::Colour (0xff8c8c8c), 40), 3) << "the name";
}
} // namespace paramvaluebubbletest
