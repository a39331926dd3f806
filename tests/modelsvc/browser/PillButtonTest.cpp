#include <gtest/gtest.h>

#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/PillButton.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace pillbuttontest
{
using namespace t3b;

TEST (PillButton, PreferredWidth)
{
    struct Case
    {
        const char* name;
        juce::String text;
        Icon icon;
        int margin, iconSize;
        float fontSize;
        bool bold;
    };
    const Case cases[] = {
        { "icon alone", {}, Icon::refresh, 14, 16, 15.0f, false },
        { "icon alone, other metrics", {}, Icon::close, 8, 20, 13.0f, true },
        { "text alone", "Retry", Icon::none, 14, 16, 15.0f, false },
        { "text and icon", "Install selected", Icon::download, 14, 16, 15.0f, false },
        { "bold text and icon", "Audition", Icon::headphones, 10, 14, 13.0f, true },
        { "nothing", {}, Icon::none, 14, 16, 15.0f, false },
    };
    for (const auto& c : cases)
    {
        PillButton button (c.text, PillButton::normal, c.icon);
        button.setMetrics (c.fontSize, c.bold, c.margin, 7.0f, c.iconSize);
        const int tw = textWidth (theme::font (c.fontSize, c.bold), c.text);
        int expected = 2 * c.margin + tw;
        if (c.icon != Icon::none)
            expected += c.iconSize + (tw > 0 ? 6 : 0);
        EXPECT_EQ (button.getPreferredWidth(), expected) << c.name;
        if (c.text.isEmpty() && c.icon != Icon::none)
        {
            EXPECT_EQ (button.getPreferredWidth(), 2 * c.margin + c.iconSize) << c.name;
        }
        if (c.text.isNotEmpty())
        {
            EXPECT_GT (tw, 10) << c.name;
        }
    }
}

TEST (PillButton, ConstructionAndStyles)
{
    PillButton button ("Install", PillButton::primary, Icon::download);
    EXPECT_EQ (button.getTitle(), "Install");
    EXPECT_TRUE (button.getWantsKeyboardFocus());
    EXPECT_TRUE (button.isEnabled());
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    button.setStyle (PillButton::disabled);
    EXPECT_FALSE (button.isEnabled());
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    button.setStyle (PillButton::quiet);
    EXPECT_TRUE (button.isEnabled());
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // Return and Space without modifiers click; with one they do not.
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    EXPECT_TRUE (button.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (button.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (button.keyPressed (juce::KeyPress ('a')));
    // A click is delivered through the message loop.
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return clicks == 2; }, 5000));
    testsupport::pumpPending();
    EXPECT_EQ (clicks, 2);
    button.setStyle (PillButton::disabled);
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    testsupport::pumpPending();
    EXPECT_EQ (clicks, 2);
}

// Fill just inside the left end, below the text; the outline on the top
// edge's middle; text and icon colours counted over the content.
struct Look
{
    juce::Colour fill, outline;
};

testsupport::Snapshot shoot (PillButton& button, const juce::String& name)
{
    return testsupport::takeSnapshot (button, name, testsupport::darkBackground);
}

TEST (PillButton, ColoursOfEachStyleAtRestAndHot)
{
    struct Case
    {
        int style;
        Look rest, hot;
        juce::uint32 text, icon;   // at rest
    };
    const Case cases[] = {
        { PillButton::normal, { juce::Colour (theme::controlFill), juce::Colour (theme::controlOutline) },
          { juce::Colour (theme::controlFillHover), juce::Colour (theme::controlOutlineHover) }, theme::controlText, theme::controlText },
        { PillButton::primary, { juce::Colour (theme::accentFill), juce::Colour (theme::accentOutline) },
          { juce::Colour (theme::accentFillHover), juce::Colour (theme::accentOutlineHover) }, theme::accentText, theme::accentText },
        { PillButton::disabled, { juce::Colour (theme::controlFill), juce::Colour (0xff333333) },
          { juce::Colour (theme::controlFill), juce::Colour (0xff333333) }, 0xff7a7a7a, 0xff7a7a7a },
        { PillButton::quiet, { juce::Colour (0xff1a1a1a), juce::Colour (theme::controlOutline) },
          { juce::Colour (0xff232323), juce::Colour (0xff5a5a5a) }, theme::textPrimary, theme::accent },
    };
    for (const auto& c : cases)
    {
        PillButton button ("Retry", c.style, Icon::refresh);
        button.setSize (button.getPreferredWidth() + 20, 32);
        const auto name = "pill-style-" + juce::String (c.style);

        for (const bool hot : { false, true })
        {
            // The disabled style cannot become hot: hovering it changes nothing.
            button.setState (hot ? juce::Button::buttonOver : juce::Button::buttonNormal);
            const auto shot = shoot (button, name + (hot ? "-hot" : "-rest"));
            const auto& look = hot ? c.hot : c.rest;
            const int w = button.getWidth();
            EXPECT_TRUE (shot.hasColourAt (5, 28, look.fill, 2)) << name << (hot ? " hot" : "");
            EXPECT_TRUE (shot.hasColourAt (w / 2, 0, look.outline, 2)) << name << (hot ? " hot" : "");
            EXPECT_TRUE (shot.hasColourAt (w / 2, 31, look.outline, 2)) << name << (hot ? " hot" : "");
            if (! hot)
            {
                const juce::Rectangle<int> content (4, 4, w - 8, 24);
                EXPECT_GT (shot.countPixels (content, juce::Colour (c.text), 24), 10) << name;
                EXPECT_GT (shot.countPixels (content, juce::Colour (c.icon), 24), 5) << name;
            }
        }
    }

    // Hot text: white for normal and quiet.
    for (const int style : { (int) PillButton::normal, (int) PillButton::quiet })
    {
        PillButton button ("Retry", style);
        button.setSize (120, 32);
        button.setState (juce::Button::buttonOver);
        EXPECT_EQ (button.coloursFor (true).text, juce::Colour (theme::white));
        const auto shot = shoot (button, "pill-hot-text-" + juce::String (style));
        EXPECT_GT (shot.countPixels ({ 20, 6, 80, 20 }, juce::Colours::white, 16), 10);
    }
}

TEST (PillButton, OptionalColoursReplaceTheStyles)
{
    PillButton button ("Save", PillButton::normal, Icon::download);
    button.hasCustomColours = true;
    button.fillColour = 0xff102030;
    button.outlineColour = 0xff405060;
    button.hasTextColour = true;
    button.textColour = 0xffa0b0c0;
    auto colours = button.coloursFor (false);
    EXPECT_EQ (colours.fill, juce::Colour (0xff102030));
    EXPECT_EQ (colours.outline, juce::Colour (0xff405060));
    EXPECT_EQ (colours.text, juce::Colour (0xffa0b0c0));
    EXPECT_EQ (colours.icon, juce::Colour (0xffa0b0c0));   // the icon follows the text
    button.hasIconColour = true;
    button.iconColour = 0xff00ff00;
    EXPECT_EQ (button.coloursFor (true).icon, juce::Colour (0xff00ff00));
    EXPECT_EQ (button.coloursFor (true).fill, juce::Colour (0xff102030));
}

// An icon without text sits in the middle of the button; text and a
// trailing icon sit side by side, the icon 6 pixels after the text.
TEST (PillButton, ContentPlacement)
{
    PillButton iconOnly ({}, PillButton::normal, Icon::close);
    iconOnly.hasIconColour = true;
    iconOnly.iconColour = 0xffff00ff;
    iconOnly.setSize (iconOnly.getPreferredWidth(), 30);
    EXPECT_EQ (iconOnly.getWidth(), 44);
    const auto shot = shoot (iconOnly, "pill-icon-only");
    int minX = 1000, maxX = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 44; ++x)
            if (testsupport::coloursMatch (shot.pixelAt (x, y), juce::Colour (0xffff00ff), 40))
            {
                minX = juce::jmin (minX, x);
                maxX = juce::jmax (maxX, x);
            }
    ASSERT_LE (minX, maxX);
    EXPECT_NEAR ((minX + maxX) / 2.0, 21.5, 1.5);
    EXPECT_GE (minX, 14);
    EXPECT_LE (maxX, 29);

    PillButton trailing ("Next", PillButton::normal, Icon::chevronRight);
    trailing.iconAfterText = true;
    trailing.hasIconColour = true;
    trailing.iconColour = 0xffff00ff;
    trailing.setSize (trailing.getPreferredWidth(), 30);
    const auto tshot = shoot (trailing, "pill-trailing-icon");
    const int tw = textWidth (theme::font (15.0f), "Next");
    int iconMin = 1000;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < trailing.getWidth(); ++x)
            if (testsupport::coloursMatch (tshot.pixelAt (x, y), juce::Colour (0xffff00ff), 40))
                iconMin = juce::jmin (iconMin, x);
    EXPECT_GE (iconMin, 14 + tw + 6);
    EXPECT_LE (iconMin, 14 + tw + 6 + 8);
}

// A primary button with the keyboard focus: the focus ring outlines it and
// the primary fill stays.
TEST (PillButton, FocusRingOverThePrimaryFill)
{
    juce::Component window;
    window.setOpaque (true);
    PillButton button ("Install", PillButton::primary, Icon::download);
    button.setBounds (10, 10, button.getPreferredWidth(), 32);
    window.addAndMakeVisible (button);
    window.setBounds (100, 100, 200, 60);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    window.toFront (true);

    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        if (! button.hasKeyboardFocus (false))
            button.grabKeyboardFocus();
        return button.hasKeyboardFocus (false);
    }, 10000));

    const auto shot = shoot (button, "pill-primary-focused");
    EXPECT_TRUE (shot.hasColourAt (button.getWidth() / 2, 0, juce::Colour (theme::focusRing), 2));
    EXPECT_TRUE (shot.hasColourAt (button.getWidth() / 2, 31, juce::Colour (theme::focusRing), 2));
    EXPECT_TRUE (shot.hasColourAt (5, 28, juce::Colour (theme::accentFill), 2));
    window.removeFromDesktop();
}
}
