#include <gtest/gtest.h>

#include "widgets/RectTextButtonFromSkin.h"
#include "base/XmlText.h"
#include "support/Snapshot.h"
#include "support/WidgetWindow.h"
#include "widgets/RectTextButton.h"
#include "widgets/WidgetSkinFixture.h"

namespace
{
using widgettest::fixtureSkin;
using widgettest::fixtureWidget;
using Look = RectTextButton::Look;

std::unique_ptr<RectTextButton> fromXml (const juce::String& xml)
{
    auto element = parseXmlText (xml);
    EXPECT_NE (element, nullptr) << xml;
    return createRectTextButtonFromSkin (&fixtureSkin(), element.get());
}

// How many shapes each of the six looks holds.
std::array<size_t, 6> shapeCounts (const RectTextButton& button)
{
    std::array<size_t, 6> counts {};
    for (int i = 0; i < 6; ++i)
        counts[static_cast<size_t> (i)] = button.getLook (i).shapes.size();
    return counts;
}
}

TEST (RectTextButtonFromSkin, NullInputsMakeNoButton)
{
    auto element = parseXmlText ("<Widget name=\"b\"/>");
    EXPECT_EQ (createRectTextButtonFromSkin (nullptr, element.get()), nullptr);
    EXPECT_EQ (createRectTextButtonFromSkin (&fixtureSkin(), nullptr), nullptr);
}

TEST (RectTextButtonFromSkin, NameBoundsAndAccessibility)
{
    struct Case
    {
        const char* bounds;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        { "bounds=\"10,12,30,30\"", { 10, 12, 30, 30 } },
        { "bounds=\"0.5,0.5,83,31\"", { 0, 0, 83, 31 } },
        { "bounds=\"1.5,2.6,9.4,9.5\"", { 2, 3, 9, 10 } },
        { "", {} },
    };
    for (const auto& c : cases)
    {
        auto button = fromXml ("<Widget name=\"btnHelp\" " + juce::String (c.bounds) + "/>");
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getBounds(), c.expected) << c.bounds;
        EXPECT_EQ (button->getName(), "btnHelp");
        for (int look = 0; look < 6; ++look)
            EXPECT_TRUE (button->getLook (look).shapes.empty() && button->getLook (look).images.empty()
                         && button->getLook (look).label.text.isEmpty());
    }

    auto described = fromXml ("<Widget name=\"b\" toolTip=\"Opens help\" accessibilityLabel=\"Help\" isToggle=\"1\"/>");
    EXPECT_EQ (described->getTooltip(), "Opens help");
    EXPECT_EQ (described->getDescription(), "Opens help");
    EXPECT_EQ (described->getTitle(), "Help");
    EXPECT_TRUE (described->isToggleable());
    EXPECT_FALSE (described->getClickingTogglesState());

    auto replaced = fromXml ("<Widget name=\"b\" toolTip=\"Tip\" accessibility_description=\"Longer\"/>");
    EXPECT_EQ (replaced->getDescription(), "Longer");
    EXPECT_FALSE (replaced->isToggleable());
}

TEST (RectTextButtonFromSkin, ShapesGoToTheLooksTheirStateNames)
{
    struct Case
    {
        const char* attributes;
        std::array<size_t, 6> counts;
    };
    const Case cases[] = {
        { "btnState=\"buttonNormal\"", { 1, 0, 0, 0, 0, 0 } },
        { "btnState=\"buttonNormal\" mouseOver=\"true\"", { 0, 1, 0, 0, 0, 0 } },
        { "btnState=\"BUTTONOVER\"", { 0, 0, 1, 0, 0, 0 } },
        { "btnState=\"buttonOver\" mouseOver=\"1\"", { 0, 0, 1, 0, 0, 0 } },
        { "btnState=\"buttonDown\"", { 0, 0, 0, 1, 0, 0 } },
        { "btnState=\"buttondown\" mouseOver=\"yes\"", { 0, 0, 0, 0, 1, 0 } },
        { "btnState=\"buttonOvr\"", { 1, 0, 1, 1, 0, 0 } },
        { "", { 1, 0, 1, 1, 0, 0 } },
        { "mouseOver=\"1\"", { 0, 1, 1, 0, 1, 0 } },
    };
    for (const auto& c : cases)
    {
        auto button = fromXml ("<Widget name=\"b\"><shape type=\"rect_fill\" " + juce::String (c.attributes) + "/></Widget>");
        EXPECT_EQ (shapeCounts (*button), c.counts) << c.attributes;
    }
}

TEST (RectTextButtonFromSkin, ShapeAttributes)
{
    auto button = fromXml ("<Widget name=\"b\" bounds=\"0,0,90,30\">"
                           "<shape type=\"rect_line\" bounds=\"1,2,3,4\" color=\"ff4a4d55\" opacity=\"0.5\" radius=\"3\" "
                           "lineThickness=\"1.5\" btnState=\"buttonOver\"/>"
                           "<shape type=\"rect_fill\" btnState=\"buttonOver\"/>"
                           "<SHAPE type=\"Down_Arrow\" btnState=\"buttonOver\"/>"
                           "<shape type=\"free_path\" btnState=\"buttonOver\"/>"
                           "</Widget>");
    const auto& shapes = button->getLook (Look::overLook).shapes;
    ASSERT_EQ (shapes.size(), 4u) << "both shapes of one state are kept, in document order";
    EXPECT_EQ (shapes[0].type, RectButtonShapeProperties::rectangleOutline);
    EXPECT_EQ (shapes[0].bounds, juce::Rectangle<float> (1, 2, 3, 4));
    EXPECT_EQ (shapes[0].color.getARGB(), 0xff4a4d55u);
    EXPECT_EQ (shapes[0].opacity, 0.5f);
    EXPECT_EQ (shapes[0].radius, 3.0f);
    EXPECT_EQ (shapes[0].lineThickness, 1.5f);
    EXPECT_EQ (shapes[1].type, RectButtonShapeProperties::rectangleFill);
    EXPECT_EQ (shapes[1].lineThickness, 0.0f) << "no thickness given";
    EXPECT_EQ (shapes[1].color.getARGB(), 0u) << "no colour given";
    EXPECT_EQ (shapes[1].opacity, 1.0f);
    EXPECT_EQ (shapes[2].type, RectButtonShapeProperties::downArrow);
    EXPECT_EQ (shapes[3].type, RectButtonShapeProperties::rectangleFill) << "the skin cannot name a free path";
}

TEST (RectTextButtonFromSkin, LabelsAndTheCaption)
{
    auto button = fromXml ("<Widget name=\"b\" bounds=\"5,5,90,30\">"
                           "<label text=\"first\" btnState=\"buttonOver\"/>"
                           "<label text=\"second\" btnState=\"buttonOver\" bounds=\"0,0,0,0\" font=\"_fdn_demi.stf\" "
                           "color=\"ffe4e4e4\" useDropshadow=\"1\" dropshadowColor=\"ff010203\" dropshadowOffset=\"2,3\"/>"
                           "<label text=\"sized\" btnState=\"buttonNormal\" bounds=\"4,4,40,20\" fontSize=\"16\" "
                           "textJustify=\"centredLeft\"/>"
                           "<master_label text=\"MENU\" font=\"_fdn_bold.stf\" fontSize=\"15\" color=\"ffe4e4e4\" "
                           "useDropshadow=\"1\" dropshadowRadius=\"9\"/>"
                           "</Widget>");

    const auto over = button->getStateLabel (1);
    EXPECT_EQ (over.text, "second") << "a later label replaces an earlier one";
    EXPECT_EQ (over.bounds, juce::Rectangle<float> (0, 0, 90, 30)) << "no area: the whole button";
    EXPECT_EQ (over.fontSize, 12.0f);
    EXPECT_EQ (over.font.getHeight(), 12.0f);
    EXPECT_EQ (over.font.getTypefacePtr(), fixtureSkin().getTypeface ("_fdn_demi.stf"));
    EXPECT_EQ (over.textJustify, 0) << "no justification given";
    EXPECT_TRUE (over.useDropshadow);
    EXPECT_EQ (over.dropshadowRadius, 0) << "the reader's default, not the record's 4";
    EXPECT_EQ (over.dropshadowColor.getARGB(), 0xff010203u);
    EXPECT_EQ (over.dropshadowOffset, juce::Point<int> (2, 3));

    const auto normal = button->getStateLabel (0);
    EXPECT_EQ (normal.text, "sized");
    EXPECT_EQ (normal.bounds, juce::Rectangle<float> (4, 4, 40, 20));
    EXPECT_EQ (normal.font.getHeight(), 16.0f);
    EXPECT_EQ (normal.textJustify, 33);
    EXPECT_TRUE (button->getStateLabel (2).text.isEmpty());

    const auto caption = button->getCaption();
    EXPECT_EQ (caption.text, "MENU");
    EXPECT_EQ (caption.bounds, juce::Rectangle<float> (0, 0, 90, 30));
    EXPECT_EQ (caption.font.getHeight(), 15.0f);
    EXPECT_FALSE (caption.useDropshadow) << "the caption reads no shadow";
    EXPECT_EQ (caption.dropshadowRadius, 4);
}

TEST (RectTextButtonFromSkin, Images)
{
    auto button = fromXml ("<Widget name=\"b\" bounds=\"5,5,90,30\">"
                           "<image image=\"blocks/svg/amp.svg\" imageBounds=\"2,2,20,15\" opacityNormal=\"0.4\" btnState=\"buttonDown\"/>"
                           "<image image=\"blocks/svg/amp.svg\" imageBounds=\"2,2,20,15\" mouseOver=\"1\" btnState=\"buttonNormal\"/>"
                           "<image image=\"nothing.svg\" imageBounds=\"2,2,20,15\"/>"
                           "<image image=\"blocks/svg/reverb.svg\" btnState=\"buttonOver\"/>"
                           "<image imageBounds=\"1,1,5,5\" btnState=\"buttonOver\"/>"
                           "</Widget>");
    ASSERT_EQ (button->getLook (Look::downLook).images.size(), 1u);
    EXPECT_EQ (button->getLook (Look::downLook).images[0].opacity, 0.4f);
    EXPECT_EQ (button->getLook (Look::downLook).images[0].bounds, juce::Rectangle<float> (2, 2, 20, 15));
    EXPECT_NE (button->getLook (Look::downLook).images[0].drawable.get(),
               fixtureSkin().getDrawable ("blocks/svg/amp.svg", false))
        << "the button keeps a copy";
    EXPECT_EQ (button->getLook (Look::normalHoverLook).images.size(), 1u);
    EXPECT_TRUE (button->getLook (Look::normalLook).images.empty()) << "a missing drawable adds nothing";
    ASSERT_EQ (button->getLook (Look::overLook).images.size(), 1u) << "an element without a picture adds none";
    EXPECT_EQ (button->getLook (Look::overLook).images[0].bounds, juce::Rectangle<float> (0, 0, 90, 30))
        << "without bounds, the whole button";
}

TEST (RectTextButtonFromSkin, FixtureButtonsLookRight)
{
    auto refresh = createRectTextButtonFromSkin (&fixtureSkin(), fixtureWidget ("RectButtons", "btnRefresh"));
    auto menu = createRectTextButtonFromSkin (&fixtureSkin(), fixtureWidget ("RectButtons", "btnMenu"));
    ASSERT_NE (refresh, nullptr);
    ASSERT_NE (menu, nullptr);

    testsupport::WidgetWindow window (240, 50);
    window.add (*refresh);
    window.add (*menu);

    auto normal = testsupport::takeSnapshot (*refresh, "rect-button-refresh", testsupport::darkBackground);
    EXPECT_TRUE (normal.hasColourAt (60, 4, juce::Colour (0xff34363c)));
    EXPECT_GT (normal.countPixels ({ 30, 0, 90, 30 }, juce::Colour (0xffe4e4e4), 40), 10);
    EXPECT_EQ (refresh->getTitle(), "Refresh list") << "the skin's title stays";
    EXPECT_EQ (refresh->getName(), "REFRESH");

    window.moveTo (*refresh, { 60.0f, 15.0f });
    auto over = testsupport::takeSnapshot (*refresh, "rect-button-refresh-over", testsupport::darkBackground);
    EXPECT_TRUE (over.hasColourAt (60, 4, juce::Colour (0xff4a4d55)));
    window.press (*refresh, { 60.0f, 15.0f });
    auto down = testsupport::takeSnapshot (*refresh, "rect-button-refresh-down", testsupport::darkBackground);
    EXPECT_TRUE (down.hasColourAt (60, 4, juce::Colour (0xff4fa3ff)));
    EXPECT_GT (down.countPixels ({ 30, 0, 90, 30 }, juce::Colour (0xff1e1f23), 40), 10) << "the down label";
    window.release (*refresh, { 60.0f, 15.0f });
    window.moveAway();

    auto menuShot = testsupport::takeSnapshot (*menu, "rect-button-menu", testsupport::darkBackground);
    EXPECT_TRUE (menuShot.hasColourAt (77, 13, juce::Colour (0xffe4e4e4), 12)) << "the down arrow";
    menu->setToggleState (true, juce::dontSendNotification);
    auto menuOn = testsupport::takeSnapshot (*menu, "rect-button-menu-on", testsupport::darkBackground);
    EXPECT_TRUE (menuOn.hasColourAt (10, 4, juce::Colour (0xfff0a030))) << "the on look is the down look";
}
