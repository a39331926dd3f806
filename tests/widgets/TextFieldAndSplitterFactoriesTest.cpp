#include <gtest/gtest.h>

#include "widgets/TextFieldAndSplitterFactories.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLWindowSplitter.h"
#include "widgets/WidgetSkinFixture.h"

namespace
{
using widgettest::fixtureSkin;
using widgettest::fixtureWidget;
using widgettest::widgetElement;


TextEditorProperties readFromXml (const juce::String& attributes)
{
    TextEditorProperties record;
    readTextEditorProperties (&fixtureSkin(), widgetElement (attributes).get(), record);
    return record;
}

std::unique_ptr<juce::TextEditor> fieldFromXml (const juce::String& attributes)
{
    return createTextEditorFromSkin (&fixtureSkin(), widgetElement (attributes).get(), "field");
}
}

//==============================================================================
TEST (TextFieldReader, ReadsEveryAttribute)
{
    TextEditorProperties record;
    readTextEditorProperties (&fixtureSkin(), fixtureWidget ("TextFields", "userName"), record);
    EXPECT_EQ (record.bounds, juce::Rectangle<int> (10, 10, 220, 24));
    EXPECT_EQ (record.backgroundColour, "ff34363c");
    EXPECT_EQ (record.textColour, "ffe4e4e4");
    EXPECT_EQ (record.focusedOutlineColour, "ff4fa3ff");
    EXPECT_TRUE (record.shadowColour.isEmpty());
    EXPECT_EQ (record.font.getTypefacePtr(), fixtureSkin().getTypeface ("Fonts/Roboto-Regular.ttf"));
    EXPECT_EQ (record.fontSize, 15.0f);
    EXPECT_EQ (record.font.getHeight(), 15.0f);
    EXPECT_EQ (record.justification, juce::Justification::topLeft) << "top-left unless given";
    EXPECT_EQ (record.tooltip, "Your account name");
    EXPECT_EQ (record.emptyText, "User name");
    EXPECT_TRUE (record.caretVisible);
    EXPECT_FALSE (record.multiline || record.readOnly || record.selectAllWhenFocused);
    EXPECT_EQ (record.passwordCharacter, 0);

    EXPECT_EQ (readFromXml ("textJustify=\"centredLeft\"").justification, 33);
    EXPECT_EQ (readFromXml ("passwordCharacter=\"*#\"").passwordCharacter, '*') << "the first character";
    EXPECT_EQ (readFromXml ("passwordCharacter=\"\"").passwordCharacter, 0);

    // The record is not reset: an empty bounds attribute keeps the bounds.
    record.bounds = { 1, 2, 3, 4 };
    readTextEditorProperties (&fixtureSkin(), widgetElement ("bounds=\"\"").get(), record);
    EXPECT_EQ (record.bounds, juce::Rectangle<int> (1, 2, 3, 4));
    readTextEditorProperties (nullptr, widgetElement ("bounds=\"9,9,9,9\"").get(), record);
    EXPECT_EQ (record.bounds, juce::Rectangle<int> (1, 2, 3, 4));
}

TEST (TextFieldFactory, BuildsTheFieldFromTheRecord)
{
    struct Case
    {
        const char* attributes;
        std::function<bool (juce::TextEditor&)> holds;
    };
    const Case cases[] = {
        { "bounds=\"0,0,200,24\" font=\"Fonts/Roboto-Regular.ttf\" fontSize=\"15\"",
          [] (auto& e) { return e.getLeftIndent() == 4 && e.getTopIndent() == 4; } },
        { "bounds=\"0,0,200,40\" fontSize=\"10\"", [] (auto& e) { return e.getTopIndent() == 15; } },
        { "multiline=\"1\" bounds=\"0,0,200,80\"",
          [] (auto& e) { return e.isMultiLine() && e.getReturnKeyStartsNewLine(); } },
        { "emptyText=\"Search\"", [] (auto& e) { return e.getTextToShowWhenEmpty().isEmpty(); } },
        { "emptyText=\"Search\" emptyTextColor=\"ff8c8c8c\"",
          [] (auto& e) { return e.getTextToShowWhenEmpty() == "Search"; } },
        { "", [] (auto& e) {
              return e.getJustificationType().getFlags() == juce::Justification::topLeft && ! e.isCaretVisible()
                  && ! e.isReadOnly() && ! e.isTabKeyUsedAsCharacter() && e.getPasswordCharacter() == 0;
          } },
        { "caretVisible=\"true\"", [] (auto& e) { return e.isCaretVisible(); } },
        { "readOnly=\"1\" selectAllWhenFocused=\"1\"", [] (auto& e) { return e.isReadOnly(); } },
        { "colorText=\"ff123456\"",
          [] (auto& e) {
              return e.findColour (juce::TextEditor::textColourId) == juce::Colour (0xff123456)
                  && e.findColour (juce::CaretComponent::caretColourId) == juce::Colour (0xff123456)
                  && ! e.isColourSpecified (juce::TextEditor::backgroundColourId);
          } },
        { "colorBackground=\"ff34363c\" colorBoxShadow=\"ff000000\" colorHighlightText=\"ff010101\"",
          [] (auto& e) {
              return e.findColour (juce::TextEditor::backgroundColourId) == juce::Colour (0xff34363c)
                  && e.findColour (juce::TextEditor::shadowColourId) == juce::Colour (0xff000000)
                  && e.findColour (juce::TextEditor::highlightedTextColourId) == juce::Colour (0xff010101)
                  && ! e.isColourSpecified (juce::CaretComponent::caretColourId);
          } },
        { "toolTip=\"Your name\" bounds=\"3,4,100,22\"",
          [] (auto& e) { return e.getTooltip() == "Your name" && e.getBounds() == juce::Rectangle<int> (3, 4, 100, 22); } },
    };
    for (const auto& c : cases)
    {
        auto field = fieldFromXml (c.attributes);
        ASSERT_NE (field, nullptr);
        EXPECT_EQ (field->getName(), "field");
        EXPECT_TRUE (c.holds (*field)) << c.attributes;
    }

    EXPECT_EQ (createTextEditorFromSkin (nullptr, widgetElement ("").get(), "x"), nullptr);
    EXPECT_EQ (createTextEditorFromSkin (&fixtureSkin(), nullptr, "x"), nullptr);
}

TEST (TextFieldFactory, TabMovesOnAndReturnReachesTheDialog)
{
    auto field = createTextEditorFromSkin (&fixtureSkin(), fixtureWidget ("TextFields", "userName"), "user");
    testsupport::WidgetWindow window (*field);
    window.click (*field, { 20.0f, 12.0f });
    window.typeText ("ada");
    EXPECT_EQ (field->getText(), "ada");
    EXPECT_FALSE (window.pressKey (juce::KeyPress (juce::KeyPress::returnKey))) << "not consumed";
    EXPECT_EQ (field->getText(), "ada");

    auto shot = testsupport::takeSnapshot (*field, "text-field-user", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (150, 12, juce::Colour (0xff34363c)));
    EXPECT_GT (shot.countPixels ({ 0, 0, 60, 24 }, juce::Colour (0xffe4e4e4), 40), 5);

    field->clear();
    juce::Component::unfocusAllComponents();   // the placeholder shows without the focus
    auto empty = testsupport::takeSnapshot (*field, "text-field-user-empty", testsupport::darkBackground);
    EXPECT_GT (empty.countPixels ({ 0, 0, 100, 24 }, juce::Colour (0xff8c8c8c), 30), 5) << "the placeholder";
}

TEST (TextFieldFactory, APasswordFieldShowsOnlyItsCharacterAndCopiesNothing)
{
    auto secret = createTextEditorFromSkin (&fixtureSkin(), fixtureWidget ("TextFields", "password"), "password");
    ASSERT_NE (secret, nullptr);
    EXPECT_EQ (secret->getPasswordCharacter(), '*');

    // Drawn exactly as a plain field holding only stars.
    auto stars = createTextEditorFromSkin (&fixtureSkin(), fixtureWidget ("TextFields", "password"), "stars");
    stars->setPasswordCharacter (0);
    secret->setText ("hunter2", false);
    stars->setText ("*******", false);
    auto secretShot = testsupport::takeSnapshot (*secret, "text-field-password", testsupport::darkBackground);
    auto starsShot = testsupport::takeSnapshot (*stars, "text-field-stars", testsupport::darkBackground);
    int differing = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 220; ++x)
            if (! testsupport::coloursMatch (secretShot.pixelAt (x, y), starsShot.pixelAt (x, y), 2))
                ++differing;
    EXPECT_EQ (differing, 0);
    EXPECT_GT (secretShot.countPixels ({ 0, 0, 80, 24 }, juce::Colour (0xffe4e4e4), 40), 5);

    // Copying a selection leaves the clipboard as it was.
    testsupport::WidgetWindow window (*secret);
    juce::SystemClipboard::copyTextToClipboard ("before");
    window.click (*secret, { 20.0f, 12.0f });
    secret->selectAll();
    secret->copy();
    EXPECT_TRUE (window.pressKey (juce::KeyPress ('c', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "before");
    secret->cut();
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "before");
}

//==============================================================================
TEST (SplitterFactory, PlacesTheSplitterAtTheWindowsCorner)
{
    auto splitter = createWindowSplitterFromSkin (fixtureWidget ("Splitters", "panes"));
    ASSERT_NE (splitter, nullptr);
    EXPECT_EQ (splitter->getBounds(), juce::Rectangle<int> (0, 0, 6, 700));
    EXPECT_EQ (splitter->getLimits(), juce::Rectangle<int> (0, 0, 1000, 700));
    EXPECT_TRUE (splitter->isVertical());
    EXPECT_EQ (splitter->getStripeWidth(), 2);
    EXPECT_EQ (splitter->getDotWidth(), 4);
    EXPECT_EQ (splitter->getDotHeight(), 24);
    EXPECT_DOUBLE_EQ (splitter->getDefaultPosition(), 0.28);
    EXPECT_EQ (splitter->getBackgroundColour().getARGB(), 0xff2a2b30u);
    EXPECT_EQ (splitter->getDotHighlightColour().getARGB(), 0xff4fa3ffu);
    splitter->setPosition (0.5, false);
    EXPECT_EQ (splitter->getX(), 497);

    auto rows = createWindowSplitterFromSkin (fixtureWidget ("Splitters", "rows"));
    EXPECT_FALSE (rows->isVertical()) << "horizontal unless said";
    EXPECT_EQ (rows->getBounds(), juce::Rectangle<int> (20, 40, 400, 5));
    EXPECT_EQ (rows->getDotHighlightColour().getARGB(), 0u);

    struct Case
    {
        const char* attributes;
        double expected;
    };
    for (const auto& c : { Case { "defaultPosition=\"1.5\"", 1.0 }, Case { "defaultPosition=\"-0.2\"", 0.0 },
                           Case { "", 0.0 } })
    {
        auto xml = widgetElement (c.attributes);
        EXPECT_DOUBLE_EQ (createWindowSplitterFromSkin (xml.get())->getDefaultPosition(), c.expected) << c.attributes;
    }

    auto bare = createWindowSplitterFromSkin (widgetElement ("").get());
    EXPECT_EQ (bare->getBounds(), juce::Rectangle<int>());
    EXPECT_EQ (bare->getBackgroundColour().getARGB(), 0u) << "absent colours are transparent";
    EXPECT_EQ (bare->getStripeWidth(), 0);
    EXPECT_EQ (createWindowSplitterFromSkin (nullptr), nullptr);

    auto shot = testsupport::takeSnapshot (*splitter, "splitter-from-skin", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (0, 5, juce::Colour (0xff2a2b30)));
    EXPECT_TRUE (shot.hasColourAt (3, 5, juce::Colour (0xff4a4d55)));
    EXPECT_TRUE (shot.hasColourAt (3, 350, juce::Colour (0xff8c8c8c)));
}
