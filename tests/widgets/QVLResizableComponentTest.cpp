#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "widgets/QVLResizableComponent.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlresizablecomponenttest
{
namespace
{
struct ScaledWidget final : juce::Component, QVLResizableComponent
{
    void applyScale (bool applyTransform) override { applyStandardScale (*this, applyTransform); }
};

// Paints what a panel paints to outline its focused child.
struct OutlineCanvas final : juce::Component
{
    void paint (juce::Graphics& g) override { drawComponentFocusOutline (g, child, 2.0f); }
    const juce::Component* child = nullptr;
};
}

TEST (QVLResizableComponent, SkinBoundsAreRecordedOnceTheWidgetHasASize)
{
    ScaledWidget widget;
    EXPECT_EQ (widget.scaleFactor, 1.0);
    EXPECT_TRUE (widget.skinBounds.isEmpty());

    widget.setBounds (5, 6, 0, 20);
    widget.applyScale (false);
    EXPECT_EQ (widget.skinBounds, juce::Rectangle<int> (5, 6, 0, 20)) << "a zero width counts as nothing recorded";

    widget.setBounds (7, 8, 30, 20);
    widget.applyScale (false);
    EXPECT_EQ (widget.skinBounds, juce::Rectangle<int> (7, 8, 30, 20));

    widget.setBounds (100, 100, 60, 60);
    widget.applyScale (false);
    EXPECT_EQ (widget.skinBounds, juce::Rectangle<int> (7, 8, 30, 20)) << "later measures change nothing";
}

TEST (QVLResizableComponent, ExplicitSkinBoundsSurviveAMoveAndAScaleWithoutTransform)
{
    ScaledWidget widget;
    widget.setBounds (0, 0, 50, 50);
    widget.setSkinBounds (10, 20, 30, 40);

    widget.setTopLeftPosition (200, 300);
    widget.applyScale (false);
    EXPECT_EQ (widget.skinBounds, juce::Rectangle<int> (10, 20, 30, 40));

    widget.rememberSkinBounds ({ 1, 2, 3, 4 });
    EXPECT_EQ (widget.skinBounds, juce::Rectangle<int> (10, 20, 30, 40));
}

TEST (QVLResizableComponent, TheScaleBecomesAUniformTransformOnlyWhenApplied)
{
    ScaledWidget widget;
    widget.setBounds (10, 10, 40, 20);

    widget.setScaleFactor (1.5, false);
    EXPECT_EQ (widget.scaleFactor, 1.5);
    EXPECT_FALSE (widget.isTransformed());

    widget.setScaleFactor (1.5, true);
    const auto t = widget.getTransform();
    EXPECT_FLOAT_EQ (t.mat00, 1.5f);
    EXPECT_FLOAT_EQ (t.mat11, 1.5f);
    EXPECT_FLOAT_EQ (t.mat01, 0.0f);
    EXPECT_FLOAT_EQ (t.mat02, 0.0f);
    EXPECT_FLOAT_EQ (t.mat12, 0.0f);
    EXPECT_EQ (widget.getBounds(), juce::Rectangle<int> (10, 10, 40, 20)) << "children keep design-size bounds";

    widget.setScaleFactor (1.0, true);
    EXPECT_FALSE (widget.isTransformed()) << "factor 1 leaves no transform";
}

TEST (QVLResizableComponent, CodeHoldingAComponentFindsTheMixin)
{
    ScaledWidget widget;
    juce::Component* component = &widget;
    auto* mixin = dynamic_cast<QVLResizableComponent*> (component);
    ASSERT_NE (mixin, nullptr);
    mixin->setSkinBounds (1, 2, 3, 4);
    EXPECT_EQ (widget.skinBounds, juce::Rectangle<int> (1, 2, 3, 4));
}

TEST (QVLResizableComponent, FocusOutlineDashesTwoPixelsOutsideAVisibleComponent)
{
    juce::Component child;
    child.setBounds (5, 5, 10, 10);
    child.setVisible (true);

    OutlineCanvas canvas;
    canvas.setSize (30, 30);
    canvas.child = &child;
    auto shot = testsupport::takeSnapshot (canvas, "focus-outline");

    // The rectangle (3, 3, 14, 14): along its top edge, 3 on from x = 3, 3 off, 3 on ...
    const auto white = juce::Colours::white;
    EXPECT_TRUE (shot.hasColourAt (3, 3, white));
    EXPECT_TRUE (shot.hasColourAt (5, 2, white));
    EXPECT_TRUE (shot.lacksColourAt (7, 3, white));
    EXPECT_TRUE (shot.hasColourAt (10, 3, white));
    EXPECT_TRUE (shot.lacksColourAt (13, 3, white));
    EXPECT_TRUE (shot.hasColourAt (16, 3, white));
    // The right edge lies at x = 17, the bottom at y = 17.
    EXPECT_GT (shot.countPixels ({ 16, 4, 2, 13 }, white), 0);
    EXPECT_GT (shot.countPixels ({ 3, 16, 14, 2 }, white), 0);
    // Nothing inside the component, nothing beyond the outline.
    EXPECT_EQ (shot.countPainted ({ 5, 5, 10, 10 }), 0);
    EXPECT_EQ (shot.countPainted ({ 19, 0, 11, 30 }), 0);

    child.setVisible (false);
    auto hidden = testsupport::takeSnapshot (canvas, "focus-outline-hidden");
    EXPECT_EQ (hidden.countPainted ({ 0, 0, 30, 30 }), 0);

    canvas.child = nullptr;
    auto none = testsupport::takeSnapshot (canvas, "focus-outline-none");
    EXPECT_EQ (none.countPainted ({ 0, 0, 30, 30 }), 0);
}

TEST (QVLResizableComponent, ADashedRectangleOfNoSizeDrawsNothing)
{
    juce::Image image (juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g (image);
        drawDashedFocusRectangle (g, { 10, 10, 0, 0 }, juce::Colours::white, 1.0f);
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}
} // namespace qvlresizablecomponenttest
