#include <gtest/gtest.h>

#include "BindingEventLog.h"
#include "ControlRecords.h"
#include "controls/K3PaintedButton.h"
#include "base/XmlText.h"
#include "support/Snapshot.h"
#include "support/WidgetWindow.h"
#include "widgets/WidgetSkinFixture.h"

namespace
{
using controltest::BindingEventLog;

PaintedButtonCtrlProperties readButton (const juce::String& xml)
{
    return controltest::readFromXml (readK3PaintedButtonProperties, xml);
}

PaintedButtonCtrlProperties shippedButtonRecord (const juce::String& kind)
{
    return controltest::readShippedKind (readK3PaintedButtonProperties, kind);
}
}

TEST (PaintedButtonCtrlReader, ReadsTheButtonAndTheGlyphChildren)
{
    const auto record = readButton ("<Widget name=\"btnBypass\" bounds=\"9,9,9,9\">"
                                    "<Widget name=\"modifier\" bounds=\"74,10,6,6\" onFill=\"1\"/>"
                                    "<Widget name=\"label\" bounds=\"1,1,1,1\"/>"
                                    "<Widget name=\"btn\" bounds=\"0,0,84,26\" labelText=\"Bypass\" toggleMode=\"1\"/>"
                                    "</Widget>");
    EXPECT_TRUE (record.loaded);
    EXPECT_EQ (record.bounds, juce::Rectangle<int> (0, 0, 84, 26)) << "the button's own bounds, not the kind's";
    EXPECT_EQ (record.labelText, "Bypass");
    EXPECT_TRUE (record.toggleMode);
    EXPECT_EQ (record.modifier.bounds, juce::Rectangle<float> (74.0f, 10.0f, 6.0f, 6.0f))
        << "the glyph read before the button survives it";
    EXPECT_TRUE (record.modifier.onFill);

    // A kind without its "btn" child makes no button.
    const auto noButton = readButton ("<Widget name=\"btnBypass\" bounds=\"0,0,84,26\" labelText=\"Bypass\">"
                                      "<Widget name=\"modifier\" bounds=\"74,10,6,6\"/></Widget>");
    EXPECT_FALSE (noButton.loaded);
    EXPECT_EQ (createK3PaintedButton (noButton), nullptr);

    auto reset = record;
    auto element = parseXmlText ("<Widget name=\"btnBypass\"><Widget name=\"btn\" labelText=\"x\"/></Widget>");
    readK3PaintedButtonProperties (nullptr, element.get(), reset);
    EXPECT_FALSE (reset.loaded);
    EXPECT_EQ (reset.modifier.bounds, juce::Rectangle<float>());
}

TEST (PaintedButtonCtrlFactory, AppliesTheRecord)
{
    const auto record = shippedButtonRecord ("btnIgnoreScene");
    auto button = createK3PaintedButton (record);
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getBounds(), record.bounds);
    EXPECT_EQ (button->getParamName(), "Ignore Scene");
    EXPECT_TRUE (button->isToggleable());
    EXPECT_TRUE (button->getWantsKeyboardFocus());
    EXPECT_EQ (button->getModifierGlyphStyle().bounds, record.modifier.bounds);
}

TEST (PaintedButtonCtrlPainting, TheGlyphOverTheButtonByModifierState)
{
    auto button = createK3PaintedButton (shippedButtonRecord ("btnBypass"));
    ASSERT_NE (button, nullptr);
    const auto glyph = button->getModifierGlyphStyle();
    const auto centre = glyph.bounds.getCentre().toInt();
    const auto area = glyph.bounds.expanded (1.0f).getSmallestIntegerContainer();
    const juce::Colour fill (0xff34363c);

    const auto none = testsupport::takeSnapshot (*button, "k3-button-glyph-none", testsupport::darkBackground);
    EXPECT_TRUE (none.hasColourAt (centre.x, centre.y, fill, 6));
    EXPECT_EQ (none.countPixels (area, glyph.offColor, 40), 0);

    button->setModifiable (true);
    const auto off = testsupport::takeSnapshot (*button, "k3-button-glyph-off", testsupport::darkBackground);
    EXPECT_TRUE (off.hasColourAt (centre.x, centre.y, fill, 6));
    EXPECT_GT (off.countPixels (area, glyph.offColor, 40), 0);

    button->setModifierEnabled (true);
    button->setToggleState (true, juce::dontSendNotification);
    const auto on = testsupport::takeSnapshot (*button, "k3-button-glyph-on", testsupport::darkBackground);
    EXPECT_TRUE (on.hasColourAt (centre.x, centre.y, glyph.onColor, 8)) << "seen on the engaged fill";
}

TEST (PaintedButtonCtrlEvents, AClickAndARightClickThroughTheBinding)
{
    auto button = createK3PaintedButton (shippedButtonRecord ("btnBypass"));
    ASSERT_NE (button, nullptr);
    button->setTopLeftPosition (10, 10);
    button->clearRightClickModifier();
    testsupport::WidgetWindow window (*button);
    button->grabKeyboardFocus();
    BindingEventLog events (*button);

    window.click (*button, { 30.0f, 13.0f });
    EXPECT_EQ (events.take(), (std::vector<int> { 2 }));
    window.click (*button, { 30.0f, 13.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (events.take(), (std::vector<int> { 13 }));
}
