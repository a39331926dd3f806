#include <gtest/gtest.h>

#include "widgets/DropDownCtrl.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "widgets/WidgetSkinFixture.h"

namespace
{
using widgettest::fixtureSkin;
using widgettest::fixtureWidget;

ParamControlProperties fixtureRecord (const juce::String& name)
{
    ParamControlProperties record;
    readParamControlProperties (&fixtureSkin(), fixtureWidget ("DropDowns", name), record);
    return record;
}

// Items whose ids pick the entries of the image list.
void addImageItems (DropDownCtrl& control, int selected)
{
    control.setItems ({}, { "Room", "Hall", "Plate", "Spring", "Cave" }, { 0, 1, 2, 3, 7 }, {}, selected);
}

const juce::Drawable* shownImage (const DropDownCtrl& control)
{
    return control.getImageLabel() != nullptr ? control.getImageLabel()->getBackgroundDrawable() : nullptr;
}
}

//==============================================================================
TEST (ParamControlReader, ReadsLabelsBoxesGlyphAndImages)
{
    const auto r = fixtureRecord ("reverbType");
    EXPECT_EQ (r.bounds, juce::Rectangle<int> (10, 10, 200, 64));
    EXPECT_EQ (r.accessibilityLabel, "Reverb type");
    EXPECT_TRUE (r.label.loaded);
    EXPECT_EQ (r.label.text, "TYPE");
    EXPECT_TRUE (r.labelValue.loaded);
    EXPECT_EQ (r.labelValue.bounds, juce::Rectangle<int> (34, 24, 160, 30));
    EXPECT_EQ (r.labelImage.bounds, juce::Rectangle<int> (4, 26, 26, 26));
    EXPECT_EQ (r.field.fillColor.getARGB(), 0xff34363cu);
    EXPECT_EQ (r.field.bounds, juce::Rectangle<float> (0, 22, 200, 34));
    EXPECT_EQ (r.fieldDisabled.fillColor.getARGB(), 0xff2a2b30u);
    EXPECT_EQ (r.modifier.bounds, juce::Rectangle<float> (0, 0, 6, 6));
    EXPECT_TRUE (r.modifier.onFill);
    EXPECT_EQ (r.modifier.offLineThickness, 1.5f);

    // One slot per image child, empty where the name is empty or unknown.
    ASSERT_EQ (r.labelImages.size(), 4);
    EXPECT_EQ (r.labelImages[0], fixtureSkin().getDrawable ("blocks/svg/reverb.svg", false));
    EXPECT_NE (r.labelImages[0], nullptr);
    EXPECT_EQ (r.labelImages[1], nullptr);
    EXPECT_EQ (r.labelImages[2], nullptr);
    EXPECT_EQ (r.labelImages[3], fixtureSkin().getDrawable ("blocks/svg/delay.svg", false));

    const auto plain = fixtureRecord ("noDisabledField");
    EXPECT_FALSE (plain.label.loaded);
    EXPECT_EQ (plain.fieldDisabled.bounds, juce::Rectangle<float>());
    EXPECT_TRUE (plain.labelImages.isEmpty());

    auto reset = fixtureRecord ("reverbType");
    readParamControlProperties (nullptr, fixtureWidget ("DropDowns", "reverbType"), reset);
    EXPECT_EQ (reset.bounds, juce::Rectangle<int>());
    EXPECT_TRUE (reset.labelImages.isEmpty());
    EXPECT_FALSE (reset.label.loaded);
}

//==============================================================================
TEST (DropDownCtrlFactory, AppliesTheRecord)
{
    auto control = createDropDownCtrl (fixtureRecord ("reverbType"));
    ASSERT_NE (control, nullptr);
    EXPECT_EQ (control->getBounds(), juce::Rectangle<int> (10, 10, 200, 64));
    EXPECT_EQ (control->getAccessibilityLabel(), "Reverb type");
    ASSERT_NE (control->getCaptionLabel(), nullptr);
    EXPECT_EQ (control->getCaptionLabel()->getText(), "TYPE");
    ASSERT_NE (control->getValueLabel(), nullptr);
    EXPECT_EQ (control->getValueLabel()->getBounds(), juce::Rectangle<int> (34, 24, 160, 30));
    ASSERT_NE (control->getImageLabel(), nullptr);
    EXPECT_EQ (control->getImageLabel()->getBounds(), juce::Rectangle<int> (4, 26, 26, 26));
    EXPECT_EQ (control->getIndexOfChildComponent (control->getImageLabel()), control->getNumChildComponents() - 1);
    bool clicks = true, childClicks = true;
    control->getImageLabel()->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);

    // The glyph sits centred on the bottom edge of the field (0, 22, 200, 34).
    EXPECT_EQ (control->getModifierGlyphStyle().bounds, juce::Rectangle<float> (97, 53, 6, 6));

    // A record never read still makes a control.
    auto empty = createDropDownCtrl (ParamControlProperties());
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (empty->getBounds(), juce::Rectangle<int>());
}

TEST (DropDownCtrlGlyph, AGlyphAtTheOriginIsPlacedUnderTheBox)
{
    DropDownCtrl control;
    BoxProperties box;
    box.bounds = { 10.0f, 20.0f, 80.0f, 30.0f };
    control.setColours (box, true);

    ModifierGlyphProperties style;
    style.bounds = { 0.0f, 0.0f, 6.0f, 6.0f };
    control.setModifierGlyphStyle (style);
    EXPECT_EQ (control.getModifierGlyphStyle().bounds, juce::Rectangle<float> (47, 47, 6, 6));

    style.bounds = { 0.0f, 5.0f, 6.0f, 6.0f };
    control.setModifierGlyphStyle (style);
    EXPECT_EQ (control.getModifierGlyphStyle().bounds, juce::Rectangle<float> (0, 5, 6, 6)) << "a glyph placed by the skin stays";
}

TEST (DropDownCtrlPainting, BoxesAndTheGlyph)
{
    auto control = createDropDownCtrl (fixtureRecord ("reverbType"));
    addImageItems (*control, 1);

    auto normal = testsupport::takeSnapshot (*control, "dropdown-ctrl-normal", testsupport::darkBackground);
    EXPECT_TRUE (normal.hasColourAt (20, 40, juce::Colour (0xff34363c)));
    EXPECT_TRUE (normal.lacksColourAt (100, 56, juce::Colour (0xfff0a030))) << "no glyph while not modifiable";

    control->setModifiable (true);
    control->setModifierEnabled (true);
    auto on = testsupport::takeSnapshot (*control, "dropdown-ctrl-modifier-on", testsupport::darkBackground);
    EXPECT_TRUE (on.hasColourAt (100, 56, juce::Colour (0xfff0a030)));

    control->setModifierEnabled (false);
    auto off = testsupport::takeSnapshot (*control, "dropdown-ctrl-modifier-off", testsupport::darkBackground);
    EXPECT_TRUE (off.lacksColourAt (100, 56, juce::Colour (0xfff0a030)));
    EXPECT_GT (off.countPixels ({ 96, 52, 8, 8 }, juce::Colour (0xff5a5d66), 40), 0) << "the off ring";

    control->setEnabled (false);
    auto disabled = testsupport::takeSnapshot (*control, "dropdown-ctrl-disabled", testsupport::darkBackground);
    EXPECT_TRUE (disabled.hasColourAt (20, 40, juce::Colour (0xff2a2b30)));

    auto plain = createDropDownCtrl (fixtureRecord ("noDisabledField"));
    plain->setEnabled (false);
    auto plainShot = testsupport::takeSnapshot (*plain, "dropdown-ctrl-no-disabled-field", testsupport::darkBackground);
    EXPECT_TRUE (plainShot.hasColourAt (20, 20, juce::Colour (0xff34363c))) << "no disabled field: the normal one";
}

TEST (DropDownCtrlImageLabel, TheSelectedIdPicksTheImage)
{
    auto control = createDropDownCtrl (fixtureRecord ("reverbType"));
    const auto& images = control->getProperties().labelImages;

    addImageItems (*control, 0);
    ASSERT_NE (shownImage (*control), nullptr);
    EXPECT_EQ (shownImage (*control)->getDrawableBounds(), images[0]->getDrawableBounds());
    EXPECT_EQ (control->getImageLabel()->getBackgroundPlacement(), juce::Rectangle<int> (0, 0, 26, 26));

    control->setSelectedItemIndex (3, false);   // id 3: delay
    ASSERT_NE (shownImage (*control), nullptr);
    EXPECT_EQ (shownImage (*control)->getDrawableBounds(), images[3]->getDrawableBounds());

    const auto* before = shownImage (*control);
    control->setSelectedItemIndex (4, false);   // id 7: beyond the list
    EXPECT_EQ (shownImage (*control), before) << "left as it was";

    control->setSelectedItemIndex (1, false);   // id 1: an empty slot
    EXPECT_EQ (shownImage (*control), nullptr);

    auto shot = testsupport::takeSnapshot (*control, "dropdown-ctrl-hall", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (16, 39, juce::Colour (0xff34363c)));
    control->setSelectedItemIndex (0, false);
    auto withImage = testsupport::takeSnapshot (*control, "dropdown-ctrl-room", testsupport::darkBackground);
    EXPECT_GT (withImage.countPainted ({ 4, 26, 26, 26 }) - withImage.countPixels ({ 4, 26, 26, 26 }, juce::Colour (0xff34363c)),
               20);
}
