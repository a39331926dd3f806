#include <gtest/gtest.h>

#include "controls/GridSliderComponent.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/WidgetSkinFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace gridslidercomponenttest
{
namespace
{
juce::Array<juce::Rectangle<int>> rects (std::initializer_list<juce::Rectangle<int>> list)
{
    juce::Array<juce::Rectangle<int>> out;
    for (const auto& r : list)
        out.add (r);
    return out;
}

// What the grid learns of a selector drag; on release it notes the handle's
// index and target index as they are then.
struct SliderLog : public GridSliderComponent::Listener
{
    void gridSliderDragStarted (GridSliderButton* h) override { events.add ("started " + juce::String (h->getIndex())); }
    void gridSliderDragged (GridSliderButton* h) override { events.add ("dragged " + juce::String (h->getTargetIndex())); }
    void gridSliderDragEnded (GridSliderButton* h) override
    {
        events.add ("ended " + juce::String (h->getIndex()) + " onto " + juce::String (h->getTargetIndex()));
        if (onEnded)
            onEnded();
    }

    juce::StringArray events;
    std::function<void()> onEnded;
};

// A column strip of five items 91 apart, each 55 wide, as the grid lays it
// out, with 40 x 12 handles of the shipped skin.
struct ColumnStrip
{
    ColumnStrip()
    {
        auto* handle = widgettest::shippedSkin().getDrawable ("grid/selector_column.svg", false);
        strip = std::make_unique<GridSliderComponent> ("columnSelector", GridSliderComponent::columns, handle,
                                                       juce::Rectangle<int> (0, 0, 40, 12));
        strip->setBounds (10, 10, 470, 14);
        strip->setTooltipText ("Drag to move the whole column.");
        strip->addListener (&log);
        strip->addListener (&log);   // once only
        juce::Array<juce::Rectangle<int>> items;
        for (int j = 0; j < 5; ++j)
            items.add ({ 21 + j * 91, 0, 55, 41 });
        strip->rebuildButtons (items);
        window = std::make_unique<testsupport::WidgetWindow> (*strip);
    }

    GridSliderButton& handle (int i) { return *strip->getButton (i); }
    int handleX (int i) { return strip->getButton (i)->getX(); }

    SliderLog log;
    std::unique_ptr<GridSliderComponent> strip;
    std::unique_ptr<testsupport::WidgetWindow> window;
};
}

TEST (GridSliderComponent, HandlesSitCentredOnTheirItems)
{
    ColumnStrip s;
    ASSERT_EQ (s.strip->getNumButtons(), 5);
    for (int i = 0; i < 5; ++i)
    {
        juce::Point<int> home;
        ASSERT_TRUE (s.strip->getButtonPosition (i, home));
        EXPECT_EQ (home, juce::Point<int> (21 + i * 91 + 27 - 20, 0));
        EXPECT_EQ (s.handle (i).getBounds(), juce::Rectangle<int> (home.x, 0, 40, 12));
        EXPECT_EQ (s.handle (i).getTooltip(), "Drag to move the whole column.");
        EXPECT_EQ (s.handle (i).getName(), "GridSlider");
    }
    juce::Point<int> none;
    EXPECT_FALSE (s.strip->getButtonPosition (5, none));

    // Rows: x 0, centred vertically.
    GridSliderComponent rows ("rowSelector", GridSliderComponent::rows, nullptr, { 0, 0, 12, 30 });
    rows.rebuildButtons (rects ({ { 21, 11, 55, 41 }, { 21, 71, 55, 41 } }));
    EXPECT_EQ (rows.getButton (1)->getBounds(), juce::Rectangle<int> (0, 71 + 20 - 15, 12, 30));
}

TEST (GridSliderComponent, DraggingStopsAtTheStripsEndAndHighlightsTheTarget)
{
    ColumnStrip s;
    const int home1 = s.handleX (1);

    // One item to the right: the handle of item 2 lights up.
    s.window->press (s.handle (1), { 20, 6 });
    s.window->moveTo (s.handle (1), { 20 + 91, 6 }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (s.handle (1).getY(), 0);
    EXPECT_EQ (s.handle (1).getTargetIndex(), 2);
    EXPECT_TRUE (s.handle (2).isHighlighted());
    EXPECT_FALSE (s.handle (3).isHighlighted());

    // Far beyond the end: it stops there, on the last item.
    s.window->moveTo (s.handle (1), { 20 + 2000, 40 }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (s.handle (1).getRight(), s.strip->getWidth());
    EXPECT_EQ (s.handle (1).getY(), 0);
    EXPECT_EQ (s.handle (1).getTargetIndex(), 4);
    EXPECT_TRUE (s.handle (4).isHighlighted());
    EXPECT_FALSE (s.handle (2).isHighlighted());

    // Back onto its own item: every highlight cleared, the listener told all the same.
    const auto before = s.log.events.size();
    s.window->moveTo (s.handle (1), { (float) (20 - (s.handleX (1) - home1)), 6.0f }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (s.handle (1).getTargetIndex(), 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE (s.handle (i).isHighlighted()) << i;
    EXPECT_EQ (s.log.events.size(), before + 1);

    // Beyond the left end it stops at 0.
    s.window->moveTo (s.handle (1), { -1000, 6 }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (s.handleX (1), 0);
    s.window->release (s.handle (1), { 20, 6 });
    EXPECT_EQ (s.log.events[0], "started 1");
}

TEST (GridSliderComponent, ReleaseTellsTheTargetThenReturnsHome)
{
    ColumnStrip s;
    const auto home = s.handle (1).getBounds();
    s.log.onEnded = [&] { s.strip->setHighlightedIndex (-1, true); };   // whatever the grid does

    s.window->press (s.handle (1), { 20, 6 });
    s.window->moveTo (s.handle (1), { 20 + 182, 6 }, juce::ModifierKeys::leftButtonModifier);
    s.window->release (s.handle (1), { 20 + 182, 6 });

    EXPECT_EQ (s.log.events[s.log.events.size() - 1], "ended 1 onto 3");   // the target before it is reset
    EXPECT_EQ (s.handle (1).getTargetIndex(), 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE (s.handle (i).isHighlighted()) << i;
    EXPECT_FALSE (s.handle (1).isDragging());
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return s.handle (1).getBounds() == home; }, 3000));
}

TEST (GridSliderComponent, AHandleOverTwoItemsTargetsTheFirst)
{
    // Items 30 wide and 40 apart; a 40-wide handle spans the gap.
    GridSliderComponent strip ("columnSelector", GridSliderComponent::columns, nullptr, { 0, 0, 40, 12 });
    strip.setSize (200, 12);
    strip.rebuildButtons (rects ({ { 0, 0, 30, 10 }, { 40, 0, 30, 10 }, { 80, 0, 30, 10 } }));
    juce::Component probe;
    probe.setBounds (20, 0, 40, 12);   // leading edge in item 0, trailing edge in item 1
    EXPECT_EQ (strip.findItemIndexAt (probe), 0);
    probe.setBounds (30, 0, 10, 12);   // both ends on item edges: inclusive
    EXPECT_EQ (strip.findItemIndexAt (probe), 0);
    probe.setBounds (71, 0, 8, 12);    // in the gap
    EXPECT_EQ (strip.findItemIndexAt (probe), -1);

    strip.setHighlightedIndex (2, true);
    strip.setHighlightedIndex (1, true);
    EXPECT_FALSE (strip.getButton (2)->isHighlighted());
    EXPECT_TRUE (strip.getButton (1)->isHighlighted());
    strip.setHighlightedIndex (-1, true);
    EXPECT_TRUE (strip.getButton (0)->isHighlighted());
    EXPECT_TRUE (strip.getButton (2)->isHighlighted());
}

TEST (GridSliderComponent, SnapshotOfBothStrips)
{
    juce::Component panel;
    panel.setSize (300, 120);
    auto& skin = widgettest::shippedSkin();
    GridSliderComponent columns ("columnSelector", GridSliderComponent::columns,
                                 skin.getDrawable ("grid/selector_column.svg", false), { 0, 0, 40, 12 });
    GridSliderComponent rows ("rowSelector", GridSliderComponent::rows, skin.getDrawable ("grid/selector_row.svg", false),
                              { 0, 0, 12, 30 });
    columns.setBounds (20, 100, 280, 14);
    rows.setBounds (2, 0, 14, 100);
    columns.rebuildButtons (rects ({ { 0, 0, 55, 41 }, { 91, 0, 55, 41 }, { 182, 0, 55, 41 } }));
    rows.rebuildButtons (rects ({ { 0, 11, 55, 41 }, { 0, 71, 55, 41 } }));
    columns.setHighlightedIndex (1, true);
    panel.addAndMakeVisible (columns);
    panel.addAndMakeVisible (rows);

    const auto shot = testsupport::takeSnapshot (panel, "grid-selectors", testsupport::darkBackground);
    // Column handles at x 27, 118, 209 (40 x 12), row handles at y 16 and 76 (12 x 30).
    EXPECT_TRUE (shot.hasColourAt (37, 100, juce::Colour (0xff4a4d55), 20));             // outline
    EXPECT_TRUE (shot.hasColourAt (37, 106, juce::Colour (0xff34363c), 8));              // grip
    EXPECT_GT (shot.pixelAt (27 + 20, 106).getBrightness(), shot.pixelAt (27 + 10, 106).getBrightness() + 0.1f);   // a ridge
    EXPECT_GT (shot.countPixels ({ 5, 16 + 10, 6, 10 }, juce::Colour (0xff8c8c8c), 30), 6);
    // The highlighted handle is drawn at 0.4: darker than its neighbour.
    EXPECT_LT (shot.pixelAt (118 + 10, 106).getBrightness() + 0.02f, shot.pixelAt (27 + 10, 106).getBrightness());
}
} // namespace gridslidercomponenttest
