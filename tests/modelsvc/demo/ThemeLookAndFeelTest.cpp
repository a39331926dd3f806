#include <gtest/gtest.h>

#include "modelsvc/demo/Theme.h"
#include "modelsvc/demo/ThemeLookAndFeel.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <functional>
#include <vector>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace demolookandfeeltest
{
using testsupport::pumpUntil;

struct Drawn
{
    juce::Image image;

    juce::Colour at (int x, int y) const { return image.getPixelAt (x, y); }

    // The highest alpha and whether a pixel of the colour is found in the area.
    int maxAlpha (juce::Rectangle<int> area) const
    {
        int m = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                m = juce::jmax (m, (int) image.getPixelAt (x, y).getAlpha());
        return m;
    }

    int count (juce::Rectangle<int> area, juce::Colour colour, int tolerance) const
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += testsupport::coloursMatch (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
        return n;
    }
};

// A button drawn by the look-and-feel alone, over a transparent image, in
// the state asked for.
Drawn drawButton (ui::ThemeLookAndFeel& lf, juce::TextButton& button, bool over, bool down)
{
    Drawn d { juce::Image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true) };
    juce::Graphics g (d.image);
    lf.drawButtonBackground (g, button, juce::Colours::red, over, down);
    lf.drawButtonText (g, button, over, down);
    return d;
}

juce::Colour halfAlpha (juce::Colour c)
{
    return c.withAlpha ((juce::uint8) juce::roundToInt (c.getAlpha() * 0.5f));
}

// Pixel samples of every button look: the fill inside, the outline on the
// top edge, and the text colour found in the text's middle.
TEST (DemoLookAndFeel, ButtonStylesAndStates)
{
    ui::ThemeLookAndFeel lf;
    const auto pressedPrimary = ui::theme::accentHover.darker (0.1f);
    // The darkening is a truncating division of each channel by 1.1.
    EXPECT_EQ (pressedPrimary.getRed(), (juce::uint8) (ui::theme::accentHover.getRed() / 1.1f));

    struct Case
    {
        juce::String name;
        int style;   // -1: no property
        bool toggled, enabled, over, down;
        juce::Colour fill, outline, text;
    };
    const juce::Colour none = ui::theme::transparent;
    const std::vector<Case> cases = {
        { "primary", 0, false, true, false, false, ui::theme::accent, ui::theme::accent, juce::Colours::white },
        { "primary over", 0, false, true, true, false, ui::theme::accentHover, ui::theme::accentHover, juce::Colours::white },
        { "primary pressed", 0, false, true, true, true, pressedPrimary, pressedPrimary, juce::Colours::white },
        { "secondary", 1, false, true, false, false, ui::theme::surface, ui::theme::border, ui::theme::textPrimary },
        { "secondary over", 1, false, true, true, false, ui::theme::surfaceMuted, ui::theme::borderStrong, ui::theme::textPrimary },
        { "secondary pressed, over", 1, false, true, true, true, ui::theme::surfaceMuted.darker (0.05f),
          ui::theme::borderStrong, ui::theme::textPrimary },
        { "secondary pressed, not over", 1, false, true, false, true, ui::theme::surfaceMuted.darker (0.05f),
          ui::theme::border, ui::theme::textPrimary },
        { "no style property", -1, false, true, false, false, ui::theme::surface, ui::theme::border, ui::theme::textPrimary },
        { "ghost", 2, false, true, false, false, none, none, ui::theme::textSecondary },
        { "ghost over", 2, false, true, true, false, ui::theme::surfaceMuted.withAlpha ((juce::uint8) 0xB2), none,
          ui::theme::textSecondary },
        { "ghost pressed", 2, false, true, true, true, ui::theme::surfaceMuted, none, ui::theme::textSecondary },
        { "ghost toggled on", 2, true, true, false, false, ui::theme::accent, ui::theme::accent, juce::Colours::white },
        { "secondary toggled on", 1, true, true, false, false, ui::theme::accent, ui::theme::accent, juce::Colours::white },
        { "primary disabled", 0, false, false, false, false, halfAlpha (ui::theme::accent), halfAlpha (ui::theme::accent),
          halfAlpha (juce::Colours::white) },
        { "secondary disabled", 1, false, false, false, false, halfAlpha (ui::theme::surface),
          halfAlpha (ui::theme::border), halfAlpha (ui::theme::textPrimary) },
        { "ghost disabled, over", 2, false, false, true, false,
          halfAlpha (ui::theme::surfaceMuted.withAlpha ((juce::uint8) 0xB2)), none, halfAlpha (ui::theme::textSecondary) },
    };

    for (const auto& c : cases)
    {
        juce::TextButton button ("IIIIIIIIII");
        button.setSize (120, 31);
        if (c.style >= 0)
            ui::theme::setStyle (button, c.style);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        const auto d = drawButton (lf, button, c.over, c.down);
        EXPECT_TRUE (testsupport::coloursMatch (d.at (6, 15), c.fill, 3)) << c.name << " fill " << d.at (6, 15).toDisplayString (true);
        if (c.outline.getAlpha() > 0)
        {
            // The outline covers the top row, over the fill's half-covered edge.
            EXPECT_TRUE (testsupport::coloursMatch (d.at (60, 0), c.fill.withMultipliedAlpha (0.5f).overlaidWith (c.outline), 6))
                << c.name << " outline " << d.at (60, 0).toDisplayString (true);
        }
        else
        {
            EXPECT_TRUE (testsupport::coloursMatch (d.at (60, 0), c.fill.withMultipliedAlpha (0.5f), 6))
                << c.name << " no outline " << d.at (60, 0).toDisplayString (true);
        }

        const bool bold = c.style == 0 || c.toggled;
        EXPECT_EQ (lf.getTextButtonFont (button, 31).isBold(), bold) << c.name;

        // The text alone: one colour over nothing, so its most opaque pixel
        // shows the colour and (at most) the alpha it is drawn with.
        Drawn text { juce::Image (juce::Image::ARGB, 120, 31, true) };
        {
            juce::Graphics g (text.image);
            lf.drawButtonText (g, button, c.over, c.down);
        }
        juce::Colour strongest = juce::Colours::transparentBlack;
        for (int y = 0; y < 31; ++y)
            for (int x = 0; x < 120; ++x)
                if (text.at (x, y).getAlpha() > strongest.getAlpha())
                    strongest = text.at (x, y);
        EXPECT_TRUE (testsupport::coloursMatch (strongest.withAlpha ((juce::uint8) 255), c.text.withAlpha ((juce::uint8) 255), 12))
            << c.name << " text " << strongest.toDisplayString (true);
        EXPECT_LE (strongest.getAlpha(), c.text.getAlpha() + 1) << c.name;
        EXPECT_GT (strongest.getAlpha(), c.text.getAlpha() / 2) << c.name;
    }
}

TEST (DemoLookAndFeel, FontsTogglesEditorsCombosAndScrollBars)
{
    ui::ThemeLookAndFeel lf;
    juce::TextButton button ("Go");
    EXPECT_EQ (lf.getTextButtonFont (button, 31).getHeight(), 13.0f);
    EXPECT_EQ (lf.getTextButtonFont (button, 32).getHeight(), 14.0f);
    EXPECT_FALSE (lf.getTextButtonFont (button, 32).isBold());

    // Toggle buttons: the box, its tick, the text colour.
    juce::ToggleButton toggle ("Verified only");
    toggle.setSize (160, 24);
    const auto drawToggle = [&] (bool on, bool over) {
        toggle.setToggleState (on, juce::dontSendNotification);
        Drawn d { juce::Image (juce::Image::ARGB, 160, 24, true) };
        juce::Graphics g (d.image);
        lf.drawToggleButton (g, toggle, over, false);
        return d;
    };
    const auto off = drawToggle (false, false);
    EXPECT_TRUE (testsupport::coloursMatch (off.at (8, 12), ui::theme::surface, 2));
    EXPECT_TRUE (testsupport::coloursMatch (off.at (8, 4), ui::theme::border, 8));
    EXPECT_GT (off.count ({ 24, 4, 100, 16 }, ui::theme::textPrimary, 40), 0);
    EXPECT_TRUE (testsupport::coloursMatch (drawToggle (false, true).at (8, 4), ui::theme::borderStrong, 8));
    const auto on = drawToggle (true, false);
    EXPECT_TRUE (testsupport::coloursMatch (on.at (2, 12), ui::theme::accent, 4));
    EXPECT_GT (on.count ({ 3, 6, 11, 11 }, juce::Colours::white, 30), 3);
    toggle.setEnabled (false);
    const auto disabled = drawToggle (false, false);
    EXPECT_GT (disabled.count ({ 24, 4, 100, 16 }, ui::theme::textMuted, 40), 0);
    EXPECT_EQ (disabled.count ({ 24, 4, 100, 16 }, ui::theme::textPrimary, 20), 0);

    // Combo box: fill, outline, arrow and the text's place.
    juce::ComboBox box;
    box.setSize (200, 36);
    Drawn combo { juce::Image (juce::Image::ARGB, 200, 36, true) };
    {
        juce::Graphics g (combo.image);
        lf.drawComboBox (g, 200, 36, false, 0, 0, 200, 36, box);
    }
    EXPECT_TRUE (testsupport::coloursMatch (combo.at (100, 18), ui::theme::surface, 2));
    EXPECT_TRUE (testsupport::coloursMatch (combo.at (100, 0), ui::theme::border, 10));
    EXPECT_TRUE (testsupport::coloursMatch (combo.at (186, 17), ui::theme::textSecondary, 10));
    juce::Label label;
    lf.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (10, 1, 166, 34));
    EXPECT_EQ (label.getFont().getHeight(), 14.0f);

    // Scroll bars: the thumb only, inset by 2.
    juce::ScrollBar bar (true);
    Drawn vertical { juce::Image (juce::Image::ARGB, 12, 200, true) };
    Drawn horizontal { juce::Image (juce::Image::ARGB, 200, 12, true) };
    {
        juce::Graphics g (vertical.image);
        lf.drawScrollbar (g, bar, 0, 0, 12, 200, true, 50, 60, true, false);
        juce::Graphics h (horizontal.image);
        lf.drawScrollbar (h, bar, 0, 0, 200, 12, false, 50, 60, false, false);
    }
    const auto thumb = ui::theme::borderStrong.withAlpha ((juce::uint8) 0x99);
    EXPECT_TRUE (testsupport::coloursMatch (vertical.at (6, 80), thumb, 3));
    EXPECT_EQ (vertical.maxAlpha ({ 0, 0, 12, 48 }), 0);
    EXPECT_EQ (vertical.maxAlpha ({ 0, 120, 12, 80 }), 0);
    EXPECT_EQ (vertical.maxAlpha ({ 0, 60, 1, 40 }), 0);
    EXPECT_TRUE (testsupport::coloursMatch (horizontal.at (80, 6), thumb, 3));
    EXPECT_EQ (horizontal.maxAlpha ({ 0, 0, 48, 12 }), 0);
}

// The editor's outline is the accent only while it has the focus.
TEST (DemoLookAndFeel, TextEditorOutlineFollowsTheFocus)
{
    ui::ThemeLookAndFeel lf;
    juce::Component holder;
    holder.setBounds (0, 0, 260, 100);
    juce::TextEditor editor, other;
    editor.setBounds (10, 10, 240, 36);
    other.setBounds (10, 56, 240, 36);
    for (auto* e : { &editor, &other })
    {
        e->setLookAndFeel (&lf);
        holder.addAndMakeVisible (*e);
    }
    testsupport::WidgetWindow window (holder, ui::theme::background);

    window.click (other, { 20.0f, 18.0f });
    ASSERT_TRUE (pumpUntil ([&] { return other.hasKeyboardFocus (true); }));
    const auto blurred = testsupport::takeSnapshot (editor, "demo-editor-unfocused", ui::theme::background);
    EXPECT_TRUE (blurred.hasColourAt (120, 0, ui::theme::border, 10));
    EXPECT_TRUE (blurred.hasColourAt (120, 18, ui::theme::surface, 2));

    window.click (editor, { 20.0f, 18.0f });
    ASSERT_TRUE (pumpUntil ([&] { return editor.hasKeyboardFocus (true); }));
    const auto focused = testsupport::takeSnapshot (editor, "demo-editor-focused", ui::theme::background);
    EXPECT_TRUE (focused.hasColourAt (120, 0, ui::theme::accent, 10));
    EXPECT_TRUE (focused.hasColourAt (120, 35, ui::theme::accent, 10));

    for (auto* e : { &editor, &other })
        e->setLookAndFeel (nullptr);
}
}
