#include <gtest/gtest.h>

#include "base/XmlText.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/WidgetSkinFixture.h"

#include <cmath>

namespace
{
using widgettest::fixtureSkin;
using widgettest::fixtureWidget;

LabelProperties readFromXml (const juce::String& attributes)
{
    auto xml = parseXmlText ("<Widget name=\"test\" " + attributes + "/>");
    EXPECT_NE (xml, nullptr) << attributes;
    LabelProperties record;
    readLabelProperties (&fixtureSkin(), xml.get(), record);
    return record;
}

LabelProperties fixtureLabel (const juce::String& name)
{
    LabelProperties record;
    readLabelProperties (&fixtureSkin(), fixtureWidget ("Labels", name), record);
    return record;
}

juce::Font skinFont (const juce::String& typeface, float height)
{
    return juce::Font (fixtureSkin().getTypeface (typeface)).withHeight (height);
}

// The highest alpha painted in the area.
int maxAlpha (const testsupport::Snapshot& shot, juce::Rectangle<int> area)
{
    int highest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            highest = juce::jmax (highest, static_cast<int> (shot.pixelAt (x, y).getAlpha()));
    return highest;
}

// A record for a white one-line text on nothing, so that the alpha the
// label paints with can be read from the snapshot.
LabelProperties whiteText (const juce::String& text)
{
    LabelProperties record;
    record.loaded = true;
    record.bounds = { 0, 0, 200, 30 };
    record.text = text;
    record.font = skinFont ("_fdn_bold.stf", 24.0f);
    record.fontColor = juce::Colours::white;
    record.textJustify = juce::Justification::centredLeft;
    record.borderSize = 0;
    return record;
}

struct EventListener final : juce::ChangeListener
{
    explicit EventListener (QVLLabelComponent& l) : label (l) { label.addChangeListener (this); }
    ~EventListener() override { label.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { events.add (label.getValue()); }

    QVLLabelComponent& label;
    juce::Array<int> events;
};
}

//==============================================================================
TEST (LabelReader, AbsentAttributesKeepTheDefaults)
{
    const auto r = readFromXml ("");
    EXPECT_TRUE (r.loaded);
    EXPECT_EQ (r.bounds, juce::Rectangle<int>());
    EXPECT_TRUE (r.text.isEmpty());
    EXPECT_EQ (r.font, juce::Font());
    EXPECT_EQ (r.fontSize, 0.0f);
    EXPECT_EQ (r.fontColor.getARGB(), 0u);
    EXPECT_EQ (r.textJustify, 0);
    EXPECT_DOUBLE_EQ (r.minHorzScale, 0.7);
    EXPECT_FALSE (r.hasGroupLines);
    EXPECT_EQ (r.maxLineCount, -1);
    EXPECT_EQ (r.borderSize, -1);
    EXPECT_FALSE (r.useStateColours || r.hasBackgroundColour || r.hasBgField || r.useAlpha || r.useCharMask
                  || r.useDropshadow);
    EXPECT_EQ (r.alpha, 1.0f);
    EXPECT_EQ (r.charMaskAlpha, 1.0f);
    EXPECT_EQ (r.emptyTextAlpha, 1.0f);
    EXPECT_EQ (r.backgroundSvg, nullptr);
    EXPECT_FALSE (r.backgroundImage.isValid());
    EXPECT_EQ (r.dropshadowRadius, 0) << "the reader's default, not the record's 4";
    EXPECT_EQ (r.dropshadowColor.getARGB(), 0xff000000u);
}

TEST (LabelReader, WithoutSkinOrElementTheRecordStaysUnloaded)
{
    auto record = fixtureLabel ("caption");
    readLabelProperties (nullptr, fixtureWidget ("Labels", "caption"), record);
    EXPECT_FALSE (record.loaded);
    EXPECT_TRUE (record.text.isEmpty());
    EXPECT_EQ (record.dropshadowRadius, 4);

    record = fixtureLabel ("caption");
    readLabelProperties (&fixtureSkin(), nullptr, record);
    EXPECT_FALSE (record.loaded);
    EXPECT_TRUE (record.text.isEmpty());
}

TEST (LabelReader, BoundsComeFromTheRectangleElseFromPositionAndSize)
{
    EXPECT_EQ (readFromXml ("bounds=\"1,2,3,4\"").bounds, juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_EQ (readFromXml ("positionX=\"5\" positionY=\"6\" width=\"7\" height=\"8\"").bounds,
               juce::Rectangle<int> (5, 6, 7, 8));
    EXPECT_EQ (readFromXml ("bounds=\"1,2,3,4\" positionX=\"5\" width=\"7\"").bounds, juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_EQ (readFromXml ("positionX=\"5\"").bounds, juce::Rectangle<int> (5, 0, 0, 0));
}

TEST (LabelReader, TextAttributesFontAndSize)
{
    const auto r = readFromXml ("text=\"Gain\" tooltip=\"Input gain\" accessibilityLabel=\"Gain knob\" "
                                "font=\"_fdn_demi.stf\" fontSize=\"20.5\" textJustify=\"centredRight\" "
                                "minHorzScale=\"1.0\" maxLineCount=\"2\" borderSize=\"3\"");
    EXPECT_EQ (r.text, "Gain");
    EXPECT_EQ (r.tooltip, "Input gain");
    EXPECT_EQ (r.accessibilityLabel, "Gain knob");
    EXPECT_EQ (r.font.getTypefacePtr(), fixtureSkin().getTypeface ("_fdn_demi.stf"));
    EXPECT_EQ (r.font.getHeight(), 20.5f);
    EXPECT_EQ (r.fontSize, 20.5f);
    EXPECT_EQ (r.textJustify, 34);
    EXPECT_DOUBLE_EQ (r.minHorzScale, 1.0);
    EXPECT_EQ (r.maxLineCount, 2);
    EXPECT_EQ (r.borderSize, 3);

    EXPECT_EQ (readFromXml ("font=\"_fdn_demi.stf\"").font.getHeight(), 14.0f) << "a skin font starts at 14";
    EXPECT_EQ (readFromXml ("textJustify=\"36\"").textJustify, 36);

    // An unknown typeface falls back to the archive's placeholder face.
    EXPECT_EQ (readFromXml ("font=\"nothing.stf\"").font.getTypefacePtr(),
               fixtureSkin().getTypeface ("_missing_font.stf"));
}

TEST (LabelReader, ColoursFillTheirFieldsAndSwitchStateColours)
{
    const auto plain = readFromXml ("fontColor=\"ffe4e4e4\"");
    EXPECT_EQ (plain.fontColor.getARGB(), 0xffe4e4e4u);
    EXPECT_EQ (plain.normalTextColor.getARGB(), 0xffe4e4e4u);
    EXPECT_EQ (plain.selectedTextColor.getARGB(), 0xffe4e4e4u);
    EXPECT_EQ (plain.mouseOverTextColor.getARGB(), 0xffe4e4e4u);
    EXPECT_FALSE (plain.useStateColours);

    const auto normal = readFromXml ("fontColor=\"ff111111\" normalTextColor=\"ff222222\" normalBgColor=\"ff333333\"");
    EXPECT_EQ (normal.fontColor.getARGB(), 0xff222222u);
    EXPECT_EQ (normal.selectedTextColor.getARGB(), 0xff222222u);
    EXPECT_EQ (normal.mouseOverTextColor.getARGB(), 0xff222222u);
    EXPECT_EQ (normal.selectedBgColor.getARGB(), 0xff333333u);
    EXPECT_EQ (normal.mouseOverBgColor.getARGB(), 0xff333333u);
    EXPECT_TRUE (normal.useStateColours);

    for (auto attribute : { "selectedTextColor", "mouseOverTextColor", "selectedBgColor", "mouseOverBgColor" })
    {
        const auto r = readFromXml (juce::String (attribute) + "=\"ff445566\"");
        EXPECT_TRUE (r.useStateColours) << attribute;
    }
    const auto single = readFromXml ("normalBgColor=\"ff333333\" selectedBgColor=\"ff4fa3ff\"");
    EXPECT_EQ (single.selectedBgColor.getARGB(), 0xff4fa3ffu);
    EXPECT_EQ (single.mouseOverBgColor.getARGB(), 0xff333333u);

    const auto background = readFromXml ("backgroundColor=\"ff34363c\"");
    EXPECT_TRUE (background.hasBackgroundColour);
    EXPECT_EQ (background.backgroundColour.getARGB(), 0xff34363cu);
    EXPECT_FALSE (background.useStateColours);
}

TEST (LabelReader, GroupLinesStyleTakesWordsOrNumbers)
{
    struct Case
    {
        const char* style;
        int expected;
    };
    const Case cases[] = {
        { "none", 2 }, { "up", 1 }, { "down", 0 }, { "NONE", 2 }, { "Up", 1 }, { "DOWN", 0 },
        { "2", 2 }, { "1", 1 }, { "7", 7 }, { "sideways", 0 }, { "", 0 },
    };
    for (const auto& c : cases)
    {
        const auto r = readFromXml ("groupLinesColor=\"ff4a4d55\" groupLinesWidth=\"1.5\" groupLinesStyle=\""
                                    + juce::String (c.style) + "\"");
        EXPECT_TRUE (r.hasGroupLines) << c.style;
        EXPECT_EQ (r.groupLinesStyle, c.expected) << c.style;
        EXPECT_EQ (r.groupLinesWidth, 1.5f);
        EXPECT_EQ (r.groupLinesColor.getARGB(), 0xff4a4d55u);
    }

    const auto noColour = readFromXml ("groupLinesStyle=\"up\" groupLinesWidth=\"2\"");
    EXPECT_FALSE (noColour.hasGroupLines) << "without a colour the lines stay off";
}

TEST (LabelReader, FieldAlphaMaskPlaceholderAndShadow)
{
    const auto r = readFromXml ("bgField=\"1,2,30,20\" bgFieldRadius=\"4\" useAlpha=\"yes\" alpha=\"0.3\" "
                                "useCharMask=\"true\" charMaskIndex=\"5\" charMaskAlpha=\"0.35\" "
                                "emptyText=\"Preset name\" emptyTextAlpha=\"0.4\" useDropshadow=\"1\" "
                                "dropshadowColor=\"80102030\" dropshadowOffset=\"2,3\" dropshadowRadius=\"6\"");
    EXPECT_TRUE (r.hasBgField);
    EXPECT_EQ (r.bgField, juce::Rectangle<int> (1, 2, 30, 20));
    EXPECT_EQ (r.bgFieldRadius, 4.0f);
    EXPECT_TRUE (r.useAlpha);
    EXPECT_FLOAT_EQ (r.alpha, 0.3f);
    EXPECT_TRUE (r.useCharMask);
    EXPECT_EQ (r.charMaskIndex, 5);
    EXPECT_FLOAT_EQ (r.charMaskAlpha, 0.35f);
    EXPECT_EQ (r.emptyText, "Preset name");
    EXPECT_FLOAT_EQ (r.emptyTextAlpha, 0.4f);
    EXPECT_TRUE (r.useDropshadow);
    EXPECT_EQ (r.dropshadowColor.getARGB(), 0x80102030u);
    EXPECT_EQ (r.dropshadowOffset, juce::Point<int> (2, 3));
    EXPECT_EQ (r.dropshadowRadius, 6);

    const auto shadowed = fixtureLabel ("shadowed");
    EXPECT_TRUE (shadowed.useDropshadow);
    EXPECT_EQ (shadowed.dropshadowRadius, 0) << "an absent radius gives a shadow of radius 0";

    EXPECT_FALSE (readFromXml ("useAlpha=\"no\"").useAlpha);
    EXPECT_FALSE (readFromXml ("useAlpha=\"\"").useAlpha);
}

TEST (LabelReader, BackgroundImagesAndDrawablesByName)
{
    const auto svg = readFromXml ("backgroundSvg=\"blocks/svg/amp.svg\" backgroundSvgPlacement=\"1,2,3,4\"");
    EXPECT_EQ (svg.backgroundSvg, fixtureSkin().getDrawable ("blocks/svg/amp.svg", false));
    EXPECT_NE (svg.backgroundSvg, nullptr);
    EXPECT_EQ (svg.placement, juce::Rectangle<int> (1, 2, 3, 4));

    EXPECT_EQ (readFromXml ("backgroundSvg=\"blocks/svg/AMP.svg\"").backgroundSvg, nullptr) << "names are exact";

    const auto image = readFromXml ("backgroundImage=\"blocks/bg/amp.png\" backgroundImagePlacement=\"5,6,0,0\"");
    EXPECT_TRUE (image.backgroundImage.isValid());
    EXPECT_EQ (image.backgroundImage.getWidth(), 110);
    EXPECT_EQ (image.placement, juce::Rectangle<int> (5, 6, 0, 0));

    const auto missing = readFromXml ("backgroundImage=\"blocks/bg/nothing.png\"");
    EXPECT_EQ (missing.backgroundImage.getWidth(), 48) << "the archive's placeholder image";

    const auto both = readFromXml ("backgroundSvgPlacement=\"1,1,1,1\" backgroundImagePlacement=\"2,2,2,2\"");
    EXPECT_EQ (both.placement, juce::Rectangle<int> (2, 2, 2, 2)) << "one placement for both";
}

//==============================================================================
TEST (QVLLabelComponent, AnUnloadedRecordLeavesTheLabelAlone)
{
    QVLLabelComponent label (1, 2, 50, 20, "name", "Text", juce::Font (12.0f), 12.0f, juce::Colours::red,
                             juce::Justification::centred);
    LabelProperties record;
    record.text = "Other";
    label.applyProperties (record);
    EXPECT_EQ (label.getText(), "Text");
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, 2, 50, 20));
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::red);

    juce::Colour normalText, normalBg, selectedText, selectedBg, overText, overBg;
    EXPECT_FALSE (label.getStateColours (normalText, normalBg, selectedText, selectedBg, overText, overBg));
    EXPECT_EQ (normalText, juce::Colours::red);
    EXPECT_EQ (selectedText, juce::Colours::red);
}

TEST (QVLLabelComponent, ApplyTakesTextNameFontAndSizesFromTheText)
{
    auto record = fixtureLabel ("caption");
    record.bounds.setSize (0, 0);
    record.tooltip = "Amp settings";
    record.accessibilityLabel = "Amp section";
    auto label = createQVLLabel (record);

    const auto font = skinFont ("_fdn_demi.stf", 15.0f);
    EXPECT_EQ (label->getText(), "AMP SETTINGS");
    EXPECT_EQ (label->getName(), "AMP SETTINGS");
    EXPECT_EQ (label->getParamName(), "AMP SETTINGS");
    EXPECT_EQ (label->getFont(), font);
    EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (label->getBounds(),
               juce::Rectangle<int> (10, 10, static_cast<int> (std::ceil (font.getStringWidthFloat ("AMP SETTINGS"))) + 4,
                                     juce::roundToInt (font.getHeight()) + 4));
    EXPECT_EQ (label->getTooltip(), "Amp settings");
    EXPECT_EQ (label->getTitle(), "Amp section");

    // A background image gives its size instead.
    auto withImage = fixtureLabel ("withImage");
    withImage.bounds.setSize (0, 0);
    EXPECT_EQ (createQVLLabel (withImage)->getBounds(), juce::Rectangle<int> (220, 44, 110, 82));

    label->fitWidthToText();
    EXPECT_EQ (label->getWidth(), static_cast<int> (std::ceil (font.getStringWidthFloat ("AMP SETTINGS   "))));
    EXPECT_EQ (label->getPosition(), juce::Point<int> (10, 10));
}

TEST (QVLLabelComponent, ARecordWithoutFontColourMakesTheTextTransparent)
{
    auto record = whiteText ("Invisible");
    record.fontColor = {};
    auto label = createQVLLabel (record);
    EXPECT_EQ (label->findColour (juce::Label::textColourId).getARGB(), 0u);
    EXPECT_EQ (testsupport::takeSnapshot (*label, "label-no-font-colour").countPainted ({ 0, 0, 200, 30 }), 0);
}

TEST (QVLLabelComponent, TheDropShadowIsInstalledOnlyWhileTheRecordAsksForIt)
{
    auto record = fixtureLabel ("shadowed");
    QVLLabelComponent label;
    label.applyProperties (record);
    EXPECT_NE (label.getComponentEffect(), nullptr);
    testsupport::takeSnapshot (label, "label-shadowed", testsupport::darkBackground);

    record.useDropshadow = false;
    label.applyProperties (record);
    EXPECT_EQ (label.getComponentEffect(), nullptr);
}

TEST (QVLLabelComponent, BackgroundDrawablesAreCopiesPlacedAsGiven)
{
    auto record = fixtureLabel ("withSvg");
    auto label = createQVLLabel (record);
    ASSERT_NE (label->getBackgroundDrawable(), nullptr);
    EXPECT_NE (label->getBackgroundDrawable(), record.backgroundSvg);
    EXPECT_EQ (label->getBackgroundPlacement(), juce::Rectangle<int> (0, 0, 110, 82));

    // A zero size in the placement takes the image's.
    label->setBackgroundImage (fixtureSkin().getImage (SkinManager::hashName ("blocks/menu/amp.png")), { 3, 4, 0, 0 });
    EXPECT_EQ (label->getBackgroundPlacement(), juce::Rectangle<int> (3, 4, 24, 24));

    label->setBackgroundDrawable (nullptr, { 0, 0, 0, 5 });
    EXPECT_EQ (label->getBackgroundDrawable(), nullptr);
    EXPECT_EQ (label->getBackgroundPlacement(), juce::Rectangle<int> (0, 0, 0, 5));
}

//==============================================================================
TEST (QVLLabelComponent, SelectedColoursWinOverMouseOver)
{
    const auto record = fixtureLabel ("stateful");
    QVLLabelComponent label;
    label.applyProperties (record);
    testsupport::WidgetWindow window (label);

    const juce::Colour normalBg (0xff2a2b30), overBg (0xff4a4d55), selectedBg (0xff4fa3ff);
    const auto background = [&] (const char* name) {
        return testsupport::takeSnapshot (label, juce::String ("label-state-") + name).pixelAt (3, 3);
    };

    EXPECT_EQ (background ("normal"), normalBg);

    window.moveTo (label, { 20.0f, 10.0f });
    EXPECT_TRUE (label.isMouseOverState());
    EXPECT_EQ (background ("over"), overBg);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::white);

    label.setSelected (true);
    EXPECT_EQ (background ("selected-over"), selectedBg);

    window.moveAway();
    EXPECT_EQ (background ("selected-away"), selectedBg);
    window.moveTo (label, { 30.0f, 12.0f });
    EXPECT_EQ (background ("selected-over-again"), selectedBg);

    label.setSelected (false);
    EXPECT_EQ (background ("deselected-over"), overBg);
    window.moveAway();
    EXPECT_EQ (background ("deselected-away"), normalBg);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xffe4e4e4));
}

TEST (QVLLabelComponent, APressKeepsTheMouseOverStateAndADisabledLabelHasNone)
{
    QVLLabelComponent label;
    label.applyProperties (fixtureLabel ("stateful"));
    testsupport::WidgetWindow window (label);

    window.click (label, { 10.0f, 10.0f });
    EXPECT_TRUE (label.isMouseOverState()) << "released over the label";

    window.drag (label, { 10.0f, 10.0f }, { 10.0f, 60.0f });
    EXPECT_FALSE (label.isMouseOverState()) << "released outside";

    window.moveTo (label, { 10.0f, 10.0f });
    label.setEnabled (false);
    EXPECT_FALSE (label.isMouseOverState());
    window.moveTo (label, { 12.0f, 10.0f });
    EXPECT_FALSE (label.isMouseOverState());
    label.setEnabled (true);
    EXPECT_TRUE (label.isMouseOverState()) << "enabling looks where the pointer is";
}

//==============================================================================
TEST (QVLLabelComponent, GroupLinesRunFromTheTextToTheEdges)
{
    // A font in which the text and two blanks measure 40 pixels.
    const juce::String text ("Gain");
    auto font = skinFont ("_fdn_regular.stf", 100.0f);
    const auto perPixelHeight = font.getStringWidthFloat (text + "  ") / 100.0f;
    font.setHeight (39.5f / perPixelHeight);
    ASSERT_EQ (static_cast<int> (std::ceil (font.getStringWidthFloat (text + "  "))), 40);

    const juce::Colour lineColour (0xffe05050);
    QVLLabelComponent label (0, 0, 200, 40, "group", text, font, font.getHeight(), juce::Colour (0xffe4e4e4),
                             juce::Justification::centred);
    label.setGroupLines (true, QVLLabelComponent::groupLinesDown, lineColour, 2.0f);

    auto centred = testsupport::takeSnapshot (label, "label-group-lines-centred", testsupport::darkBackground);
    const int mid = 20;
    for (int x : { 1, 40, 79, 121, 160, 199 })
        EXPECT_TRUE (centred.hasColourAt (x, mid, lineColour)) << "line at " << x;
    for (int x : { 82, 118 })
        EXPECT_TRUE (centred.hasColourAt (x, mid, testsupport::darkBackground)) << "gap at " << x;
    EXPECT_TRUE (centred.hasColourAt (0, 35, lineColour)) << "down tick on the left";
    EXPECT_TRUE (centred.hasColourAt (199, 35, lineColour)) << "down tick on the right";
    EXPECT_TRUE (centred.hasColourAt (0, 5, testsupport::darkBackground));

    label.setJustificationType (juce::Justification::centredLeft);
    label.setGroupLines (true, QVLLabelComponent::groupLinesUp, lineColour, 2.0f);
    auto left = testsupport::takeSnapshot (label, "label-group-lines-left", testsupport::darkBackground);
    for (int x : { 41, 100, 199 })
        EXPECT_TRUE (left.hasColourAt (x, mid, lineColour)) << "line at " << x;
    EXPECT_TRUE (left.hasColourAt (38, mid, testsupport::darkBackground));
    EXPECT_TRUE (left.hasColourAt (199, 5, lineColour)) << "up tick on the right";
    EXPECT_TRUE (left.hasColourAt (199, 35, testsupport::darkBackground));
    EXPECT_TRUE (left.hasColourAt (0, 5, testsupport::darkBackground)) << "no left part";

    label.setJustificationType (juce::Justification::centredRight);
    label.setGroupLines (true, QVLLabelComponent::groupLinesNone, lineColour, 2.0f);
    auto right = testsupport::takeSnapshot (label, "label-group-lines-right", testsupport::darkBackground);
    for (int x : { 1, 100, 159 })
        EXPECT_TRUE (right.hasColourAt (x, mid, lineColour)) << "line at " << x;
    EXPECT_TRUE (right.hasColourAt (162, mid, testsupport::darkBackground));
    EXPECT_TRUE (right.hasColourAt (0, 35, testsupport::darkBackground)) << "no ticks";
    EXPECT_TRUE (right.hasColourAt (0, 5, testsupport::darkBackground)) << "no ticks";
}

TEST (QVLLabelComponent, ThePlaceholderShowsAtItsOwnAlpha)
{
    auto record = whiteText ({});
    record.emptyText = "Preset name";
    record.emptyTextAlpha = 0.4f;
    QVLLabelComponent label;
    label.applyProperties (record);

    const auto enabled = testsupport::takeSnapshot (label, "label-placeholder");
    EXPECT_NEAR (maxAlpha (enabled, { 0, 0, 200, 30 }), 102, 3);

    label.setEnabled (false);
    const auto disabled = testsupport::takeSnapshot (label, "label-placeholder-disabled");
    EXPECT_NEAR (maxAlpha (disabled, { 0, 0, 200, 30 }), 102, 3) << "the placeholder alpha replaces the dimming";

    label.setEnabled (true);
    label.setText ("X", juce::dontSendNotification);
    EXPECT_EQ (maxAlpha (testsupport::takeSnapshot (label, "label-placeholder-replaced"), { 0, 0, 200, 30 }), 255);

    QVLLabelComponent fixture;
    fixture.applyProperties (fixtureLabel ("placeholder"));
    testsupport::takeSnapshot (fixture, "label-placeholder-fixture", testsupport::darkBackground);
}

TEST (QVLLabelComponent, TheCharacterMaskDimsTheTailOfAOneLineText)
{
    auto record = whiteText ("Plexi 100W High");
    record.useCharMask = true;
    record.charMaskIndex = 5;
    record.charMaskAlpha = 0.35f;
    QVLLabelComponent label;
    label.applyProperties (record);

    const auto headWidth = juce::roundToInt (record.font.getStringWidthFloat ("Plexi"));
    const auto masked = testsupport::takeSnapshot (label, "label-char-mask");
    EXPECT_EQ (maxAlpha (masked, { 0, 0, headWidth, 30 }), 255);
    EXPECT_NEAR (maxAlpha (masked, { headWidth + 1, 0, 200 - headWidth - 1, 30 }), 89, 3);

    // Index 0: the whole text at the mask's alpha, from the left edge.
    label.setCharMask (true, 0, 0.35f);
    const auto whole = testsupport::takeSnapshot (label, "label-char-mask-index-0");
    EXPECT_NEAR (maxAlpha (whole, { 0, 0, 200, 30 }), 89, 3);

    // Two lines: the mask is ignored.
    label.setCharMask (true, 5, 0.35f);
    label.setMaxLineCount (2);
    const auto twoLines = testsupport::takeSnapshot (label, "label-char-mask-two-lines");
    EXPECT_EQ (maxAlpha (twoLines, { headWidth + 1, 0, 200 - headWidth - 1, 30 }), 255);

    QVLLabelComponent fixture;
    fixture.applyProperties (fixtureLabel ("masked"));
    testsupport::takeSnapshot (fixture, "label-char-mask-fixture", testsupport::darkBackground);
}

TEST (QVLLabelComponent, ADisabledLabelIsDimmedUnlessUseAlphaComesWithoutAnAlpha)
{
    struct Case
    {
        const char* name;
        bool useAlpha;
        float alpha;
        int expected;
    };
    const Case cases[] = {
        { "label-disabled-default", false, 1.0f, 128 },   // the label's own half opacity
        { "label-disabled-use-alpha", true, 1.0f, 255 },  // "useAlpha" without "alpha"
        { "label-disabled-alpha-0.3", true, 0.3f, 77 },
    };
    for (const auto& c : cases)
    {
        auto record = whiteText ("Bypassed");
        record.useAlpha = c.useAlpha;
        record.alpha = c.alpha;
        QVLLabelComponent label;
        label.applyProperties (record);
        EXPECT_EQ (maxAlpha (testsupport::takeSnapshot (label, juce::String (c.name) + "-enabled"), { 0, 0, 200, 30 }),
                   255)
            << c.name;

        label.setEnabled (false);
        EXPECT_NEAR (maxAlpha (testsupport::takeSnapshot (label, c.name), { 0, 0, 200, 30 }), c.expected, 3) << c.name;
    }

    QVLLabelComponent fixture;
    fixture.applyProperties (fixtureLabel ("dimmed"));
    fixture.setEnabled (false);
    EXPECT_EQ (maxAlpha (testsupport::takeSnapshot (fixture, "label-dimmed-fixture"), { 0, 0, 120, 22 }), 255);
}

TEST (QVLLabelComponent, TheFixtureLabels)
{
    // For a person to look at: every fixture label on the window background.
    juce::Component holder;
    holder.setSize (340, 270);
    std::vector<std::unique_ptr<QVLLabelComponent>> labels;
    for (auto name : { "caption", "value", "stateful", "placeholder", "masked", "dimmed", "withImage", "withSvg",
                       "shadowed", "twoLines" })
    {
        labels.push_back (createQVLLabel (fixtureLabel (name)));
        holder.addAndMakeVisible (*labels.back());
    }
    labels[5]->setEnabled (false);
    const auto shot = testsupport::takeSnapshot (holder, "labels", testsupport::darkBackground);

    EXPECT_TRUE (shot.hasColourAt (12, 55, juce::Colour (0xff34363c), 4)) << "the value's rounded field";
    EXPECT_TRUE (shot.hasColourAt (10, 44, testsupport::darkBackground, 30)) << "its rounded corner";
    EXPECT_TRUE (shot.hasColourAt (12, 22, juce::Colour (0xff4a4d55), 30)) << "the caption's group line";
    EXPECT_GT (shot.countPixels ({ 220, 44, 110, 82 }, testsupport::darkBackground, 4), 0);
    EXPECT_LT (shot.countPixels ({ 220, 44, 110, 82 }, testsupport::darkBackground, 4), 110 * 82)
        << "the background image";
}

//==============================================================================
TEST (QVLLabelComponent, APressNotifiesEventOneWhileNotifyOnClickIsOn)
{
    QVLLabelComponent label;
    label.applyProperties (fixtureLabel ("stateful"));
    testsupport::WidgetWindow window (label);
    EventListener listener (label);

    window.click (label, { 10.0f, 10.0f });
    testsupport::pumpPending();
    EXPECT_TRUE (listener.events.isEmpty()) << "notify-on-click is off";

    label.enableChangeNotification (false);
    window.click (label, { 10.0f, 10.0f });
    EXPECT_TRUE (listener.events.isEmpty()) << "posted, not yet delivered";
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! listener.events.isEmpty(); }));
    EXPECT_EQ (listener.events, juce::Array<int> ({ 1 }));
    EXPECT_EQ (label.getAuxValue(), 0);

    label.enableChangeNotification (true);
    window.click (label, { 10.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (listener.events, juce::Array<int> ({ 1, 1 })) << "synchronous";

    label.setEnabled (false);
    window.click (label, { 10.0f, 10.0f });
    EXPECT_EQ (listener.events.size(), 2) << "a disabled label stays quiet";
}

TEST (QVLLabelComponent, AnEditNotifiesEventTenAndRenamesTheParameter)
{
    auto record = fixtureLabel ("value");
    QVLLabelComponent label;
    label.applyProperties (record);
    label.setEditable (true, false);
    label.enableChangeNotification (true);
    testsupport::WidgetWindow window (label);
    EventListener listener (label);

    window.click (label, { 10.0f, 10.0f });
    ASSERT_TRUE (label.isBeingEdited());
    EXPECT_EQ (listener.events, juce::Array<int> ({ 1 }));

    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->selectAll();
    window.typeText ("Crunch");
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));

    // The editor reports Return through a posted message.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! label.isBeingEdited(); }));
    EXPECT_EQ (label.getText(), "Crunch");
    EXPECT_EQ (label.getParamName(), "Crunch");
    EXPECT_EQ (listener.events, juce::Array<int> ({ 1, 10 }));

    // A text set by the program renames the parameter without an event.
    label.setText ("Clean", juce::sendNotificationSync);
    EXPECT_EQ (label.getParamName(), "Clean");
    EXPECT_EQ (listener.events.size(), 2);
}

TEST (QVLLabelComponent, InputRestrictionsApplyToTheNextEditorUntilRemoved)
{
    QVLLabelComponent label;
    label.applyProperties (fixtureLabel ("value"));
    label.setEditable (true, false);
    testsupport::WidgetWindow window (label);

    const auto edit = [&] (const juce::String& typed) {
        label.setText ({}, juce::dontSendNotification);
        label.showEditor();
        window.typeText (typed);
        window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        testsupport::pumpUntil ([&] { return ! label.isBeingEdited(); });
        return label.getText();
    };

    label.setInputRestrictions (4, "0123456789.-");
    EXPECT_TRUE (label.hasInputRestriction());
    EXPECT_EQ (edit ("-1x2.55"), "-12.");

    label.setInputRestrictions (0, "0123456789");
    EXPECT_FALSE (label.hasInputRestriction());
    EXPECT_EQ (edit ("-1x2.55"), "-1x2.55");
}

//==============================================================================
TEST (QVLLabelComponent, StateColourSettersSwitchThemOnAndApplyTheCurrentPair)
{
    QVLLabelComponent label;
    juce::Colour normalText, normalBg, selectedText, selectedBg, overText, overBg;
    EXPECT_FALSE (label.getStateColours (normalText, normalBg, selectedText, selectedBg, overText, overBg));
    EXPECT_EQ (normalText.getARGB(), 0xff000000u);
    EXPECT_EQ (normalBg.getARGB(), 0u);
    EXPECT_EQ (overText, normalText);

    // Without state colours, selecting changes no colour.
    label.setColour (juce::Label::textColourId, juce::Colours::red);
    label.setSelected (true);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::red);

    label.setStateColours (juce::Colours::white, juce::Colours::black, juce::Colours::blue, juce::Colours::yellow,
                           juce::Colours::green, juce::Colours::grey);
    EXPECT_TRUE (label.getStateColours (normalText, normalBg, selectedText, selectedBg, overText, overBg));
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::blue);
    EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), juce::Colours::yellow);

    label.setSelected (false);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::white);

    label.setNormalTextColour (juce::Colours::orange);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::orange);
    EXPECT_TRUE (label.getStateColours (normalText, normalBg, selectedText, selectedBg, overText, overBg));
    EXPECT_EQ (normalText, juce::Colours::orange);
}

TEST (QVLLabelComponent, ScalesLikeEveryWidget)
{
    QVLLabelComponent label;
    label.applyProperties (fixtureLabel ("caption"));
    label.setScaleFactor (1.5, false);
    EXPECT_EQ (label.skinBounds, juce::Rectangle<int> (10, 10, 200, 24));
    EXPECT_FALSE (label.isTransformed());

    label.setScaleFactor (1.5, true);
    EXPECT_TRUE (label.isTransformed());
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (10, 10, 200, 24));
}
