#include <gtest/gtest.h>

#include "modelsvc/demo/Banner.h"
#include "modelsvc/demo/Theme.h"
#include "modelsvc/demo/ThemeLookAndFeel.h"
#include "modelsvc/demo/DemoTestSupport.h"
#include "platform/Launcher.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <cmath>
#include <functional>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace demoframetest
{
using demotest::RecordingNavigator;
using demotest::RecordingScreen;
using testsupport::pumpUntil;

void drainPosted()
{
    auto marker = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([marker] { *marker = true; });
    pumpUntil ([marker] { return *marker; }, 10000);
}

juce::String rect (juce::Rectangle<int> r)
{
    return juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + "x"
           + juce::String (r.getHeight());
}

//==============================================================================
// The figures of the frame and the theme helpers, each case measured on
// plain components: what the case produces against what it should.
TEST (DemoFrameFigures, Table)
{
    const juce::String e000 = juce::String::charToString (0xE000);
    const auto f13 = ui::theme::font (13.0f);

    struct Case
    {
        juce::String name;
        std::function<juce::String()> actual;
        std::function<juce::String()> expected;
    };

    const std::vector<Case> cases = {
        { "text of three glyphs, 20 px font",
          [] {
              const juce::String glyphs = juce::String::charToString (0xE000) + juce::String::charToString (0xE002)
                                          + juce::String::charToString (0xE004);
              return juce::String (ui::theme::textWidth (ui::theme::font (20.0f), glyphs));
          },
          [] { return juce::String (45); } },
        { "text without glyphs",
          [] { return juce::String (ui::theme::textWidth (ui::theme::font (15.0f, true), "Brit crunch 1959")); },
          [] {
              return juce::String ((int) std::ceil (ui::theme::font (15.0f, true).getStringWidthFloat ("Brit crunch 1959")));
          } },
        { "glyph between words",
          [] { return juce::String (ui::theme::textWidth (ui::theme::font (12.0f), ui::theme::glyphStar + "12 stars")); },
          [] {
              const auto f = ui::theme::font (12.0f);
              return juce::String ((int) std::ceil (12.0f * 0.68f * 1.1f + f.getStringWidthFloat (" 12 stars")));
          } },
        { "textHeight of an empty text, at width 0 and below",
          [] {
              const auto f = ui::theme::font (13.0f);
              return juce::String (ui::theme::textHeight ({}, f, 300)) + " "
                     + juce::String (ui::theme::textHeight ("Amp", f, 0)) + " "
                     + juce::String (ui::theme::textHeight ("Amp", f, -4));
          },
          [] { return juce::String ("0 0 0"); } },
        { "screen 1000 x 50: header, content, painted band",
          [] {
              RecordingScreen screen (nullptr, "Tones", "All of them");
              screen.setBounds (0, 0, 1000, 50);
              juce::Image image (juce::Image::ARGB, 1000, 80, true);
              {
                  juce::Graphics g (image);
                  screen.paint (g);
              }
              return "title y " + juce::String (screen.titleLabel.getY()) + ", content "
                     + juce::String (screen.lastContent.getHeight()) + " high, band "
                     + juce::String (image.getPixelAt (500, 60).toDisplayString (true)) + ", below "
                     + juce::String (image.getPixelAt (500, 70).toDisplayString (true));
          },
          [] {
              return "title y 5, content 0 high, band " + ui::theme::surface.toDisplayString (true) + ", below "
                     + ui::theme::background.toDisplayString (true);
          } },
        { "navigator inset 100, width 1000",
          [] {
              RecordingNavigator navigator;
              navigator.inset = 100;
              RecordingScreen screen (&navigator, "Tones", {});
              screen.setBounds (0, 0, 1000, 700);
              const int freeWidth = screen.titleLabel.getWidth();
              juce::TextButton first ("Sign out"), second ("Help");
              screen.addAndMakeVisible (first);
              screen.addAndMakeVisible (second);
              screen.headerActions = { { &first, 120 }, { &second, 70 } };
              screen.resized();
              return "free " + juce::String (freeWidth) + ", first " + rect (first.getBounds()) + ", second "
                     + rect (second.getBounds()) + ", title " + juce::String (screen.titleLabel.getWidth());
          },
          [] {
              // 1000 - 48 - 100 - 12 = 840; the first action ends at 24 + 840,
              // the second 8 px to its left.
              return juce::String ("free 840, first 744 17 120x30, second 666 17 70x30, title ")
                     + juce::String (840 - 120 - 8 - 70 - 8);
          } },
        { "content 900 wide with the maximum 860",
          [] {
              RecordingScreen screen (nullptr, "Tones", {});
              screen.setBounds (0, 0, 948, 600);
              return rect (screen.lastContent);
          },
          [] { return rect ({ 44, 88, 860, 600 - 64 - 48 - 48 }); } },
        { "content 860 wide is left as it is",
          [] {
              RecordingScreen screen (nullptr, "Tones", {});
              screen.setBounds (0, 0, 908, 600);
              return rect (screen.lastContent);
          },
          [] { return rect ({ 24, 88, 860, 440 }); } },
        { "no maximum, no back button",
          [] {
              RecordingScreen screen (nullptr, "Tones", {});
              screen.maxContentWidth = 0;
              screen.margin = 10;
              screen.backButton.setVisible (false);
              screen.setBounds (0, 0, 1400, 600);
              return rect (screen.lastContent);
          },
          [] { return rect ({ 10, 74, 1380, 600 - 64 - 20 }); } },
        { "short banner message",
          [] {
              RecordingScreen screen (nullptr, "Tones", {});
              screen.setBounds (0, 0, 908, 600);
              screen.showError ("Search failed");
              return rect (screen.banner.getBounds()) + ", content at " + juce::String (screen.lastContent.getY())
                     + ", banner shown " + juce::String ((int) screen.banner.isVisible());
          },
          [&] {
              const int textHeight = ui::theme::textHeight ("Search failed", f13, 860 - 60);
              EXPECT_LE (textHeight + 20, 40) << "a one-line message stays under the minimum";
              return rect ({ 24, 88, 860, 40 }) + ", content at " + juce::String (88 + 40 + 12) + ", banner shown 1";
          } },
        { "long banner message grows, within the content",
          [] {
              RecordingScreen screen (nullptr, "Tones", {});
              screen.setBounds (0, 0, 500, 400);
              screen.showError (juce::String::repeatedString ("The service did not answer. ", 12));
              return juce::String (screen.banner.getHeight()) + " " + juce::String (screen.lastContent.getY());
          },
          [] {
              const juce::String message = juce::String::repeatedString ("The service did not answer. ", 12);
              const int content = 400 - 64 - 48 - 48;
              const int height = juce::jmin (content, juce::jmax (40, ui::theme::textHeight (message, ui::theme::font (13.0f), 452 - 60) + 20));
              return juce::String (height) + " " + juce::String (88 + height + juce::jmin (12, content - height));
          } },
        { "back text empty",
          [] {
              RecordingScreen screen (nullptr, "Tone", {}, {});
              screen.setBounds (0, 0, 800, 600);
              return screen.backButton.getButtonText() + " " + rect (screen.backButton.getBounds());
          },
          [&] {
              const int w = (int) std::ceil (ui::theme::glyphAdvance (f13) + f13.getStringWidthFloat (" Back")) + 24;
              return e000 + " Back " + rect ({ 24, 600 - 48 + 9, w, 30 });
          } },
        { "back text Back",
          [] { return RecordingScreen (nullptr, "Tone", {}, "Back").backButton.getButtonText(); },
          [&] { return e000 + " Back"; } },
        { "back text of its own",
          [] { return RecordingScreen (nullptr, "Tone", {}, "All tones").backButton.getButtonText(); },
          [&] { return e000 + " All tones"; } },
        { "getStyle without and with a style",
          [] {
              juce::TextButton button;
              const int before = ui::theme::getStyle (button);
              ui::theme::setStyle (button, 2);
              return juce::String (before) + " " + juce::String (ui::theme::getStyle (button));
          },
          [] { return juce::String ("1 2"); } },
        { "fillComboBox with an empty second label",
          [] {
              juce::ComboBox box;
              box.addItem ("Old", 7);
              box.setSelectedId (7, juce::dontSendNotification);
              int changes = 0;
              box.onChange = [&] { ++changes; };
              ui::fillComboBox (box, { { "All gear", "" }, { "", "amp" }, { "Pedal", "pedal" } });
              drainPosted();
              juce::String ids;
              for (int i = 0; i < box.getNumItems(); ++i)
                  ids << box.getItemId (i) << ":" << box.getItemText (i) << " ";
              return ids + "selected " + juce::String (box.getSelectedId()) + ", changes " + juce::String (changes);
          },
          [] { return juce::String ("1:All gear 3:Pedal selected 1, changes 0"); } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.actual(), c.expected()) << c.name;
}

//==============================================================================
TEST (DemoFrameButtons, BackPopsAndTheBannerClosesThroughItsOwner)
{
    RecordingNavigator navigator;
    RecordingScreen screen (&navigator, "Tone", "Details");
    screen.setBounds (0, 0, 900, 600);
    testsupport::WidgetWindow window (screen);

    window.click (screen.backButton, { 10.0f, 15.0f });
    EXPECT_EQ (navigator.pops, 1);

    // Closed without onClose: the banner goes and the screen lays out again.
    screen.showError ("Could not load the tone.");
    ASSERT_TRUE (screen.banner.isVisible());
    const int withBanner = screen.lastContent.getY();
    const int layouts = screen.layouts;
    window.click (screen.banner.closeButton, { 12.0f, 14.0f });
    EXPECT_FALSE (screen.banner.isVisible());
    EXPECT_TRUE (screen.banner.getMessage().isEmpty());
    EXPECT_EQ (screen.layouts, layouts + 1);
    EXPECT_EQ (screen.lastContent.getY(), 64 + 24);
    EXPECT_GT (withBanner, screen.lastContent.getY());

    // With onClose set, the owner decides.
    int closes = 0;
    screen.banner.onClose = [&] { ++closes; };
    screen.showError ("Still failing.");
    const int layoutsBefore = screen.layouts;
    window.click (screen.banner.closeButton, { 12.0f, 14.0f });
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (screen.layouts, layoutsBefore);
    EXPECT_FALSE (screen.banner.isVisible());
}

TEST (DemoFrameBanner, RequestErrorsReadAsTheServiceTexts)
{
    RecordingScreen screen (nullptr, "Tones", {});
    screen.setBounds (0, 0, 900, 600);
    const struct
    {
        t3k::Error error;
        juce::String what, shown;
    } cases[] = {
        { { 429, "slow down" }, "Search", "Too many requests. Wait a moment and try again." },
        { { 500, "" }, "Search", "Search failed (HTTP 500)" },
        { { 0, "" }, "Search", "Could not reach TONE3000." },
    };
    for (const auto& c : cases)
    {
        screen.showRequestError (c.error, c.what);
        EXPECT_EQ (screen.banner.getMessage(), c.shown);
        EXPECT_TRUE (screen.banner.isVisible());
    }
    screen.showError ({});
    EXPECT_FALSE (screen.banner.isVisible());
    EXPECT_EQ (screen.lastContent.getY(), 88);
}

//==============================================================================
// Addresses from the service reach the browser only when they are web
// addresses.
TEST (DemoOpenInBrowser, OpensOnlyWebAddresses)
{
    RecordingLauncher launcher;
    ScopedLauncher scoped (launcher);
    const struct
    {
        juce::String address;
        bool opened;
    } cases[] = {
        { "https://www.tone3000.com/tones/42", true },
        { "http://127.0.0.1:8080/zip/42.zip", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "/tones/42", false },
        { "", false },
        { "https://example.com/a b", false },
    };
    for (const auto& c : cases)
    {
        launcher.clear();
        EXPECT_EQ (ui::openInBrowser (c.address), c.opened) << c.address;
        const auto calls = launcher.getCalls();
        ASSERT_LE (calls.size(), 1u);
        EXPECT_EQ (! calls.empty() && calls.front().accepted, c.opened) << c.address;
    }
}

//==============================================================================
// Glyphs are painted as icons in the current colour; ordinary text around
// them keeps its place.
TEST (DemoThemeDrawing, GlyphsChipsAndCards)
{
    juce::Image image (juce::Image::ARGB, 240, 60, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        g.setFont (ui::theme::font (20.0f));
        g.setColour (ui::theme::accent);
        ui::theme::drawText (g, ui::theme::glyphStar + "12", { 0, 0, 100, 40 }, juce::Justification::centredLeft);
        ui::theme::drawGlyph (g, 'A', { 150.0f, 0.0f, 40.0f, 40.0f });
    }
    const auto f = ui::theme::font (20.0f);
    const float side = ui::theme::glyphSize (f);
    const float baseline = 20.0f - f.getHeight() / 2.0f + f.getAscent();
    const int cx = (int) (ui::theme::glyphAdvance (f) / 2.0f);
    const int cy = (int) (baseline - 0.36f * f.getAscent());
    EXPECT_TRUE (testsupport::coloursMatch (image.getPixelAt (cx, cy), ui::theme::accent, 16))
        << "the star's centre " << cx << "," << cy << " side " << side;
    int painted = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 150; x < 190; ++x)
            painted += image.getPixelAt (x, y) != juce::Colours::white ? 1 : 0;
    EXPECT_EQ (painted, 0) << "a character outside the glyph range draws nothing";

    // Chips: the width the painter returns is the one measured; upper case.
    juce::Image chips (juce::Image::ARGB, 300, 30, true);
    {
        juce::Graphics g (chips);
        g.fillAll (juce::Colours::white);
        const int w = ui::theme::drawChip (g, 4, 4, "crunch", ui::theme::chipNeutral);
        EXPECT_EQ (w, ui::theme::chipWidth ("crunch"));
        EXPECT_EQ (w, ui::theme::textWidth (ui::theme::chipFont(), "CRUNCH") + 16);
        ui::theme::drawChip (g, 150, 4, "nam", ui::theme::chipViolet);
    }
    EXPECT_TRUE (testsupport::coloursMatch (chips.getPixelAt (7, 14), ui::theme::surfaceMuted, 4));
    EXPECT_TRUE (testsupport::coloursMatch (chips.getPixelAt (153, 14),
                                            juce::Colours::white.overlaidWith (juce::Colour (0x126D28D9)), 4));
}
}
