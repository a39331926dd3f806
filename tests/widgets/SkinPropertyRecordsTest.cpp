#include <gtest/gtest.h>

#include "widgets/ParamControlProperties.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace skinpropertyrecordstest
{
namespace
{
constexpr juce::uint32 transparent = 0x00000000;
constexpr juce::uint32 black = 0xff000000;

template <typename Record, typename First, typename Second>
bool comesBefore (const Record& record, const First& first, const Second& second)
{
    (void) record;
    return reinterpret_cast<const char*> (&first) < reinterpret_cast<const char*> (&second);
}

// A drawable that counts its deletions.
struct CountedDrawable final : juce::DrawableRectangle
{
    explicit CountedDrawable (int& deletionCount) : deletions (deletionCount) {}
    ~CountedDrawable() override { ++deletions; }
    int& deletions;
};

// A label record with something in every kind of field.
LabelProperties usedLabelRecord()
{
    LabelProperties r;
    r.loaded = true;
    r.bounds = { 1, 2, 3, 4 };
    r.text = "Gain";
    r.tooltip = "Input gain";
    r.accessibilityLabel = "Gain knob";
    r.font = juce::Font (22.0f, juce::Font::bold);
    r.fontSize = 22.0f;
    r.fontColor = juce::Colour (0xffe4e4e4);
    r.textJustify = 36;
    r.minHorzScale = 1.0;
    r.maxLineCount = 2;
    r.borderSize = 3;
    r.backgroundImage = juce::Image (juce::Image::ARGB, 4, 4, true);
    r.placement = { 5, 6, 7, 8 };
    r.hasBackgroundColour = true;
    r.groupLinesStyle = 1;
    r.useStateColours = true;
    r.normalTextColor = juce::Colour (0xff112233);
    r.useAlpha = true;
    r.alpha = 0.3f;
    r.emptyText = "empty";
    r.emptyTextAlpha = 0.2f;
    r.useDropshadow = true;
    r.dropshadowRadius = 9;
    return r;
}
}

//==============================================================================
TEST (SkinPropertyRecords, ALabelRecordStartsEmptyAndNotLoaded)
{
    const LabelProperties r;
    EXPECT_FALSE (r.loaded);
    EXPECT_TRUE (r.bounds.isEmpty());
    EXPECT_TRUE (r.text.isEmpty() && r.tooltip.isEmpty() && r.accessibilityLabel.isEmpty() && r.emptyText.isEmpty());
    EXPECT_EQ (r.font, juce::Font());
    EXPECT_EQ (r.fontSize, 0.0f);
    EXPECT_EQ (r.fontColor.getARGB(), transparent);
    EXPECT_EQ (r.textJustify, 0);
    EXPECT_DOUBLE_EQ (r.minHorzScale, 0.7);
    EXPECT_EQ (r.maxLineCount, -1);
    EXPECT_EQ (r.borderSize, -1);
    EXPECT_FALSE (r.backgroundImage.isValid());
    EXPECT_EQ (r.backgroundSvg, nullptr);
    EXPECT_FALSE (r.hasBackgroundColour || r.hasGroupLines || r.useStateColours || r.hasBgField || r.useAlpha
                  || r.useCharMask || r.useDropshadow);
    EXPECT_EQ (r.groupLinesStyle, 0);
    for (auto c : { r.backgroundColour, r.groupLinesColor, r.normalTextColor, r.normalBgColor, r.selectedTextColor,
                    r.selectedBgColor, r.mouseOverTextColor, r.mouseOverBgColor })
        EXPECT_EQ (c.getARGB(), transparent);
    EXPECT_EQ (r.alpha, 1.0f);
    EXPECT_EQ (r.charMaskIndex, 0);
    EXPECT_EQ (r.charMaskAlpha, 1.0f);
    EXPECT_EQ (r.emptyTextAlpha, 1.0f);
    EXPECT_EQ (r.dropshadowColor.getARGB(), black);
    EXPECT_EQ (r.dropshadowOffset, juce::Point<int>());
    EXPECT_EQ (r.dropshadowRadius, 4);
}

TEST (SkinPropertyRecords, TheOtherToolkitRecordsHoldTheirTabledDefaults)
{
    const ReadoutProperties readout;
    EXPECT_TRUE (readout.editable);
    EXPECT_FALSE (readout.useAlpha || readout.useCharMask || readout.hasInputLength);
    EXPECT_EQ (readout.alpha, 1.0f);
    EXPECT_EQ (readout.charMaskAlpha, 1.0f);
    EXPECT_EQ (readout.minHorzScaling, 0.0f);
    EXPECT_EQ (readout.inputRestrictionsLength, 0);
    EXPECT_EQ (readout.strokeColorFocus.getARGB(), transparent);

    const PaintedButtonProperties button;
    EXPECT_FALSE (button.loaded);
    EXPECT_EQ (button.labelJustify, 36);
    EXPECT_EQ (button.labelLineCount, 1);
    EXPECT_TRUE (button.overWhenToggledOn);
    EXPECT_EQ (button.imageNormal, nullptr);
    EXPECT_EQ (button.opacityNormal, 0.0f);
    EXPECT_EQ (button.alphaDisabled, 0.0f);
    EXPECT_EQ (button.fillPressedColor.getARGB(), transparent);

    const CheckBoxProperties box;
    EXPECT_EQ (box.fontSize, 10);
    EXPECT_EQ (box.maxLines, 1);
    EXPECT_EQ (box.textJustify, 33);
    EXPECT_EQ (box.focusedOutlineColor.getARGB(), 0xffd3d3d3u);
    EXPECT_EQ (box.textColor.getARGB(), black);
    EXPECT_EQ (box.buttonColor.getARGB(), 0xffbbbbffu);
    EXPECT_EQ (box.tickColor.getARGB(), black);
    EXPECT_EQ (box.tickDisabledColor.getARGB(), 0xff555555u);
    EXPECT_FALSE (box.squareTickBox);
    EXPECT_TRUE (box.leftTickBox);
    EXPECT_FALSE (box.tickFollowsText);
    EXPECT_EQ (box.disabledOpacity, 0.5f);

    const DrawableButtonProperties drawable;
    EXPECT_EQ (drawable.style, 1);
    EXPECT_EQ (drawable.imageNormal, nullptr);
    EXPECT_EQ (drawable.imageDownOn, nullptr);
    EXPECT_FALSE (drawable.useOpacity);

    const SliderBarProperties slider;
    EXPECT_EQ (slider.borderLineThickness, 1.0f);
    EXPECT_EQ (slider.textJustify, 36);
    EXPECT_EQ (slider.fontSize, 10.0f);
    EXPECT_EQ (slider.trackColour.getARGB(), transparent);
    EXPECT_EQ (slider.fillMode, 0);

    const RectButtonLabelProperties caption;
    EXPECT_EQ (caption.color.getARGB(), black);
    EXPECT_EQ (caption.textJustify, 36);
    EXPECT_EQ (caption.fontSize, 12.0f);
    EXPECT_EQ (caption.dropshadowColor.getARGB(), black);
    EXPECT_EQ (caption.dropshadowRadius, 4);
    EXPECT_FALSE (caption.mouseOver || caption.useDropshadow);

    const RectButtonShapeProperties shape;
    EXPECT_EQ (shape.color.getARGB(), black);
    EXPECT_EQ (shape.opacity, 1.0f);
    EXPECT_EQ (shape.type, RectButtonShapeProperties::rectangleFill);
    EXPECT_EQ (shape.lineThickness, 1.0f);
    EXPECT_EQ (shape.radius, 0.0f);
    EXPECT_FALSE (shape.useGradient || shape.gradient.radial);
    EXPECT_EQ (shape.gradient.colour2.getARGB(), transparent);
    EXPECT_TRUE (shape.path.isEmpty());
    EXPECT_TRUE (shape.path.isUsingNonZeroWinding());
    EXPECT_TRUE (shape.transform.isIdentity());
}

TEST (SkinPropertyRecords, AReadoutAcceptsExactlyThePrintableAsciiCharacters)
{
    const ReadoutProperties readout;
    const auto& allowed = readout.allowedCharacters;
    EXPECT_EQ (allowed.length(), 95);
    for (juce::juce_wchar c = 0; c < 256; ++c)
        EXPECT_EQ (allowed.containsChar (c), c >= 32 && c <= 126) << "character " << static_cast<int> (c);
    EXPECT_TRUE (allowed.startsWith (" 0123456789ABC"));
    EXPECT_TRUE (allowed.contains ("XYZabc"));
}

//==============================================================================
TEST (SkinPropertyRecords, MovingADefaultRecordInResetsAUsedOne)
{
    auto used = usedLabelRecord();
    LabelProperties fresh;
    used = std::move (fresh);

    const LabelProperties defaults;
    EXPECT_FALSE (used.loaded);
    EXPECT_EQ (used.bounds, defaults.bounds);
    EXPECT_TRUE (used.text.isEmpty() && used.tooltip.isEmpty() && used.emptyText.isEmpty());
    EXPECT_EQ (used.font, defaults.font);
    EXPECT_FALSE (used.backgroundImage.isValid());
    EXPECT_EQ (used.maxLineCount, -1);
    EXPECT_EQ (used.borderSize, -1);
    EXPECT_DOUBLE_EQ (used.minHorzScale, 0.7);
    EXPECT_FALSE (used.useAlpha || used.useStateColours || used.useDropshadow || used.hasBackgroundColour);
    EXPECT_EQ (used.alpha, 1.0f);
    EXPECT_EQ (used.dropshadowRadius, 4);
    EXPECT_EQ (used.normalTextColor.getARGB(), transparent);

    // The source is only destroyed; it may hold anything meanwhile.
    fresh = LabelProperties();
    EXPECT_FALSE (fresh.loaded);
}

TEST (SkinPropertyRecords, OtherMovableRecordsResetTheSameWay)
{
    ReadoutProperties readout;
    readout.toolTip = "tip";
    readout.font = juce::Font (30.0f);
    readout.editable = false;
    readout.allowedCharacters = "0123";
    readout = ReadoutProperties();
    EXPECT_TRUE (readout.toolTip.isEmpty());
    EXPECT_EQ (readout.font, juce::Font());
    EXPECT_TRUE (readout.editable);
    EXPECT_EQ (readout.allowedCharacters.length(), 95);

    PaintedButtonProperties button;
    button.loaded = true;
    button.labelText = "Save";
    button.labelFont = juce::Font (30.0f);
    button.overWhenToggledOn = false;
    button = PaintedButtonProperties();
    EXPECT_FALSE (button.loaded);
    EXPECT_TRUE (button.labelText.isEmpty());
    EXPECT_TRUE (button.overWhenToggledOn);

    RectButtonShapeProperties shape;
    shape.path.addEllipse (0.0f, 0.0f, 10.0f, 10.0f);
    shape.type = RectButtonShapeProperties::freePath;
    shape.transform = juce::AffineTransform::scale (2.0f);
    shape = RectButtonShapeProperties();
    EXPECT_TRUE (shape.path.isEmpty());
    EXPECT_EQ (shape.type, RectButtonShapeProperties::rectangleFill);
    EXPECT_TRUE (shape.transform.isIdentity());
}

TEST (SkinPropertyRecords, ADrawableButtonRecordOwnsItsDrawables)
{
    int deletions = 0;
    {
        DrawableButtonProperties used;
        used.imageNormal = std::make_unique<CountedDrawable> (deletions);
        used.imageDownOn = std::make_unique<CountedDrawable> (deletions);
        used.toolTip = "Bypass";

        // A move hands the drawables over and deletes the target's own.
        DrawableButtonProperties source;
        source.imageOver = std::make_unique<CountedDrawable> (deletions);
        used = std::move (source);
        EXPECT_EQ (deletions, 2);
        EXPECT_EQ (used.imageNormal, nullptr);
        EXPECT_NE (used.imageOver, nullptr);
        EXPECT_TRUE (used.toolTip.isEmpty());
        EXPECT_EQ (source.imageOver, nullptr);

        // A copy gets drawables of its own.
        const DrawableButtonProperties copy (used);
        ASSERT_NE (copy.imageOver, nullptr);
        EXPECT_NE (copy.imageOver.get(), used.imageOver.get());

        // A default record moved in resets it.
        used = DrawableButtonProperties();
        EXPECT_EQ (deletions, 3);
        EXPECT_EQ (used.imageOver, nullptr);
    }
    EXPECT_EQ (deletions, 3) << "the copy holds plain drawables, not counted ones";
}

//==============================================================================
TEST (ParamControlRecords, NestedRecordsStartWithTheirOwnDefaults)
{
    const ParamControlProperties control;
    EXPECT_TRUE (control.bounds.isEmpty());
    EXPECT_EQ (control.field.fillColor.getARGB(), transparent);
    EXPECT_EQ (control.fieldDisabled.radius, 0.0f);
    EXPECT_FALSE (control.label.loaded || control.labelValue.loaded || control.labelImage.loaded);
    EXPECT_EQ (control.labelValue.maxLineCount, -1);
    EXPECT_TRUE (control.labelImages.isEmpty());

    const MeterCtrlProperties meter;
    EXPECT_EQ (meter.lineIndicator.color.getARGB(), black);
    EXPECT_EQ (meter.lineIndicator.lineThickness, 1.0f);
    for (auto c : { meter.meter.fillColorOn, meter.meter.fillColorOff, meter.meter.fillColorOnPreClip,
                    meter.meter.fillColorOffPreClip, meter.meter.fillColorOnClip, meter.meter.fillColorOffClip })
        EXPECT_EQ (c.getARGB(), transparent);
    EXPECT_EQ (meter.meter.type, MeterProperties::none);
    EXPECT_FALSE (meter.meter.horizontal);
    EXPECT_EQ (meter.readout.allowedCharacters.length(), 95);

    const PaintedButtonCtrlProperties ctrlButton;
    EXPECT_FALSE (ctrlButton.loaded);
    EXPECT_EQ (ctrlButton.labelJustify, 36);
    EXPECT_EQ (ctrlButton.modifier.onLineThickness, 0.0f);

    const ToggleCtrlProperties toggle;
    EXPECT_EQ (toggle.svgButton.style, 1);

    const SliderCtrlProperties slider;
    EXPECT_EQ (slider.slider.fontSize, 10.0f);
}

TEST (ParamControlRecords, KnobRecordsAreNotLoadedAndHoldTheirTabledDefaults)
{
    const RotaryKnobProperties knob;
    EXPECT_FALSE (knob.loaded);
    EXPECT_EQ (knob.knobBase, nullptr);
    EXPECT_EQ (knob.knobCenter, juce::Point<float>());
    EXPECT_EQ (knob.field.fieldMinHorzScaling, 1.0f);
    EXPECT_FALSE (knob.field.fieldHide);
    EXPECT_EQ (knob.arcAlpha, 1.0f);
    EXPECT_EQ (knob.arcWidth, 0.0f);
    EXPECT_EQ (knob.arcDirection, RotaryKnobProperties::forward);

    const KnobStyleProperties style;
    EXPECT_FALSE (style.loaded);
    EXPECT_FALSE (style.vertical);
    EXPECT_EQ (style.fieldMinHorzScaling, 1.0f);
    EXPECT_EQ (style.indicatorType, KnobStyleProperties::indicatorVertical);
    EXPECT_EQ (style.indicatorRadius, 1.0f);
    EXPECT_EQ (style.indicatorColor.getARGB(), black);
    EXPECT_EQ (style.indicatorAlphaDisabled, 0.6f);
    EXPECT_EQ (style.indicatorCenter, 0.5f);
}

TEST (ParamControlRecords, AGraphRecordAlwaysHoldsTwentyLabels)
{
    GraphCtrlProperties graph;
    EXPECT_EQ (graph.labels.size(), 20u);
    for (const auto& label : graph.labels)
        EXPECT_FALSE (label.loaded);

    EXPECT_TRUE (graph.graph.graphCenterYZero);
    EXPECT_FALSE (graph.graph.graphBar);
    EXPECT_EQ (graph.graph.barGraphSpace, 1);
    EXPECT_TRUE (graph.graph.cursorStrUnits.isEmpty());
    EXPECT_EQ (graph.graph.bgDividerVert, 0);

    graph.labels[19].text = "20 kHz";
    graph = GraphCtrlProperties();
    EXPECT_TRUE (graph.labels[19].text.isEmpty());
}

TEST (ParamControlRecords, ReadoutAndLabelOrderDiffersBetweenTheTwoReadoutRecords)
{
    const CabNumReadoutProperties cabNumber;
    EXPECT_TRUE (comesBefore (cabNumber, cabNumber.bounds, cabNumber.label));
    EXPECT_TRUE (comesBefore (cabNumber, cabNumber.label, cabNumber.readout));

    const ReadoutCtrlProperties readout;
    EXPECT_TRUE (comesBefore (readout, readout.bounds, readout.readout));
    EXPECT_TRUE (comesBefore (readout, readout.readout, readout.label));
}
} // namespace skinpropertyrecordstest
