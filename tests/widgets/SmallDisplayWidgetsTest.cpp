#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLBorderedImageComponent.h"
#include "widgets/QVLMultiLineLabelComponent.h"
#include "widgets/QVLOverlay.h"
#include "widgets/TarqonMeter.h"
#include "widgets/WidgetSkinFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace smalldisplaywidgetstest
{
namespace
{
const juce::Colour note (0xffd3d3d3), ink (0xff000000), accent (0xff4fa3ff), engaged (0xfff0a030);

juce::Image plainImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}
}

//==============================================================================
TEST (QVLMultiLineLabelComponent, ShowsWrappedTextThatKeysCannotChange)
{
    const juce::String text ("Do not disconnect the unit while the update runs. It restarts by itself when done.");
    QVLMultiLineLabelComponent label (nullptr, 0, 0, 220, 80, "note", text, note, ink, {});
    EXPECT_EQ (label.getName(), "note");
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 0, 220, 80));
    EXPECT_TRUE (label.isMultiLine());
    EXPECT_TRUE (label.isReadOnly());
    EXPECT_FALSE (label.isCaretVisible());
    EXPECT_EQ (label.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    EXPECT_EQ (label.getText(), text);

    testsupport::WidgetWindow window (label);
    window.click (label, { 30.0f, 10.0f });
    window.typeText ("xyz");
    window.pressKey (juce::KeyPress (juce::KeyPress::backspaceKey));
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (label.getText(), text);

    // A selection shows no highlight: the selected text looks as before.
    const auto before = testsupport::takeSnapshot (label, "multi-line-label");
    label.selectAll();
    ASSERT_FALSE (label.getHighlightedRegion().isEmpty());
    const auto selected = testsupport::takeSnapshot (label, "multi-line-label-selected");
    int differing = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 220; ++x)
            if (! testsupport::coloursMatch (before.pixelAt (x, y), selected.pixelAt (x, y), 4))
                ++differing;
    EXPECT_EQ (differing, 0);
    EXPECT_TRUE (selected.hasColourAt (215, 75, note));

    // No caret component is showing anywhere.
    for (auto* child : label.getChildren())
        for (auto* grandChild : child->getChildren())
            EXPECT_EQ (dynamic_cast<juce::CaretComponent*> (grandChild) != nullptr && grandChild->isVisible(), false);
}

TEST (QVLMultiLineLabelComponent, ATypefaceNameGivesAFontOfHeightFourteen)
{
    QVLMultiLineLabelComponent plain (nullptr, 0, 0, 100, 40, "plain", "Text", note, ink, "_fdn_regular.stf");
    EXPECT_EQ (plain.getLabelFont().getHeight(), 14.0f);
    EXPECT_EQ (plain.getLabelFont().getTypefaceName(), juce::Font().getTypefaceName()) << "the default font";

    auto& skin = widgettest::fixtureSkin();
    QVLMultiLineLabelComponent skinned (&skin, 0, 0, 100, 40, "skinned", "Text", note, ink, "_fdn_regular.stf");
    EXPECT_EQ (skinned.getLabelFont().getTypefacePtr(), skin.getTypeface ("_fdn_regular.stf"));
    EXPECT_EQ (skinned.getLabelFont().getHeight(), 14.0f);
}

//==============================================================================
TEST (QVLOverlay, AnImageWithItsCaptionOrAPlainFill)
{
    QVLOverlay overlay;
    overlay.setSize (60, 40);
    overlay.setFillColour (accent);
    overlay.setText ("OVER", juce::Font (12.0f), juce::Colours::white, { 0, 20, 60, 20 }, juce::Justification::centred);
    auto shot = testsupport::takeSnapshot (overlay, "overlay-fill");
    EXPECT_EQ (shot.countPixels ({ 0, 0, 60, 40 }, accent, 2), 60 * 40) << "no text without an image";

    overlay.setImage (plainImage (30, 20, engaged));
    shot = testsupport::takeSnapshot (overlay, "overlay-image");
    EXPECT_TRUE (shot.hasColourAt (10, 10, engaged));
    EXPECT_EQ (shot.countPainted ({ 31, 0, 29, 19 }), 0) << "the image untransformed at the origin";
    EXPECT_GT (shot.countPainted ({ 0, 20, 60, 20 }), 10) << "the caption";
}

//==============================================================================
TEST (QVLBorderedImageComponent, BorderBackgroundAndImageInside)
{
    QVLBorderedImageComponent view;
    view.setSize (40, 30);
    view.setImage (plainImage (8, 8, engaged));
    view.setBorder (3, accent);
    auto shot = testsupport::takeSnapshot (view, "bordered-image");
    EXPECT_TRUE (shot.hasColourAt (1, 15, accent));
    EXPECT_TRUE (shot.hasColourAt (20, 15, engaged)) << "the image stretched inside the border";
    EXPECT_TRUE (shot.hasColourAt (38, 28, accent));

    view.setImage (juce::Image());
    view.setBackground (true, note);
    shot = testsupport::takeSnapshot (view, "bordered-image-background");
    EXPECT_TRUE (shot.hasColourAt (20, 15, note));

    view.setParamName ("Cab");
    EXPECT_EQ (view.getTitle(), "Cab");
}

//==============================================================================
TEST (TarqonMeter, PeaksRiseAtOnceAndFallByTheDecay)
{
    struct Source final : TarqonMeter::LevelSource
    {
        double getLevel() override { return level; }
        double level = 0.0;
    };

    TarqonMeter meter;
    auto source = std::make_unique<Source>();
    auto* levels = source.get();
    meter.setLevelSource (std::move (source));
    meter.setGain (2);
    meter.setDecay (0.5);

    levels->level = 0.3;
    meter.timerCallback();
    EXPECT_DOUBLE_EQ (meter.getPeak(), 0.3);
    EXPECT_DOUBLE_EQ (meter.getShownFraction(), 0.6);
    EXPECT_TRUE (meter.isTimerRunning()) << "the poll goes on every 100 ms";
    EXPECT_EQ (meter.getTimerInterval(), TarqonMeter::pollIntervalMs);

    levels->level = 0.0;
    meter.timerCallback();
    EXPECT_DOUBLE_EQ (meter.getPeak(), 0.15);
    meter.timerCallback();
    EXPECT_DOUBLE_EQ (meter.getPeak(), 0.075);

    levels->level = 0.8;
    meter.timerCallback();
    EXPECT_DOUBLE_EQ (meter.getPeak(), 0.8);
    EXPECT_DOUBLE_EQ (meter.getShownFraction(), 1.0) << "clamped";

    // A small peak drops to 0.
    meter.setDecay (0.0);
    meter.setLevel (0.0009);
    meter.setDecay (0.5);
    meter.setLevel (0.0);
    EXPECT_EQ (meter.getPeak(), 0.0);

    // Without decay the peak follows the level.
    meter.setDecay (0.0);
    meter.setLevel (0.5);
    meter.setLevel (0.1);
    EXPECT_DOUBLE_EQ (meter.getPeak(), 0.1);

    // With the keep-interval flag the timer keeps its own interval.
    meter.startTimer (40);
    meter.setKeepInterval (true);
    meter.timerCallback();
    EXPECT_EQ (meter.getTimerInterval(), 40);
    meter.stopTimer();
}

TEST (TarqonMeter, RevealsThePartOfTheLitImageForTheLevel)
{
    TarqonMeter meter;
    meter.setSize (100, 10);
    meter.setImages (plainImage (100, 10, note), plainImage (100, 10, engaged), 0, 0);
    meter.setLitGeometry (100, 10);
    meter.setGain (1);
    meter.setLevel (0.4);

    const auto shot = testsupport::takeSnapshot (meter, "tarqon-meter");
    EXPECT_TRUE (shot.hasColourAt (39, 5, engaged));
    EXPECT_TRUE (shot.hasColourAt (41, 5, note));

    meter.setScaleFactor (1.5, true);
    EXPECT_TRUE (meter.isTransformed());
}
} // namespace smalldisplaywidgetstest
