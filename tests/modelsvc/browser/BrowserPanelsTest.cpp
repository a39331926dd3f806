#include <gtest/gtest.h>

#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/Tone3000View.h"
#include "support/OpenMenus.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <cmath>
#include <memory>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace browserpanelstest
{
using namespace t3b;
using testsupport::pumpUntil;
using LookAndFeel = Tone3000View::BrowserLookAndFeel;

juce::Image blankImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

bool sameImages (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

int paintedPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return count;
}

//==============================================================================
TEST (BrowserLookAndFeelScrollBar, ThumbOnly)
{
    LookAndFeel laf;
    juce::ScrollBar bar (true);
    EXPECT_EQ (laf.getDefaultScrollbarWidth(), 14);

    struct Case
    {
        const char* name;
        bool vertical;
        int thumbStart, thumbSize;
        juce::Rectangle<int> thumb;   // empty: nothing at all is drawn
    };
    const Case cases[] = {
        { "size 0", true, 40, 0, {} },
        { "negative size", true, 40, -5, {} },
        { "vertical", true, 40, 100, { 3, 43, 8, 94 } },
        { "horizontal", false, 40, 100, { 43, 3, 94, 8 } },
    };
    for (const auto& c : cases)
    {
        for (const bool over : { false, true })
        {
            auto image = blankImage (c.vertical ? 14 : 200, c.vertical ? 200 : 14);
            {
                juce::Graphics g (image);
                laf.drawScrollbar (g, bar, 0, 0, image.getWidth(), image.getHeight(), c.vertical, c.thumbStart, c.thumbSize, over, over);
            }
            if (c.thumb.isEmpty())
            {
                EXPECT_EQ (paintedPixels (image), 0) << c.name;
                continue;
            }
            const auto centre = c.thumb.getCentre();
            EXPECT_EQ (image.getPixelAt (centre.x, centre.y), juce::Colour (0xff3a3a3a)) << c.name;
            // The track stays empty; the capsule's ends are rounded.
            EXPECT_EQ (image.getPixelAt (c.vertical ? 7 : 20, c.vertical ? 20 : 7).getAlpha(), 0) << c.name;
            EXPECT_EQ (image.getPixelAt (c.thumb.getX(), c.thumb.getY()).getAlpha() < 255, true) << c.name;
        }
    }
}

TEST (BrowserLookAndFeelMenu, ItemSizes)
{
    LookAndFeel laf;
    EXPECT_EQ (laf.getPopupMenuBorderSize(), 6);
    EXPECT_EQ (laf.getPopupMenuFont().getHeightInPoints(), theme::font (15.0f).getHeightInPoints());

    struct Case
    {
        const char* text;
        bool separator;
    };
    const Case cases[] = { { "", true }, { "Sign out", true }, { "Sign out", false }, { "Most downloaded", false }, { "", false } };
    for (const auto& c : cases)
    {
        int w = -1, h = -1;
        laf.getIdealPopupMenuItemSize (c.text, c.separator, 20, w, h);
        if (c.separator)
        {
            EXPECT_EQ (w, 50) << c.text;
            EXPECT_EQ (h, 9) << c.text;
        }
        else
        {
            EXPECT_EQ (w, textWidth (theme::font (15.0f), c.text) + 24) << c.text;
            EXPECT_EQ (h, 36) << c.text;
        }
    }
}

TEST (BrowserLookAndFeelMenu, ItemPainting)
{
    LookAndFeel laf;
    const juce::Rectangle<int> area (0, 0, 200, 36);
    const auto draw = [&] (bool separator, bool active, bool highlighted, bool ticked, bool submenu, const juce::Colour* colour,
                           const juce::String& shortcut = {}) {
        auto image = blankImage (200, 36);
        juce::Graphics g (image);
        laf.drawPopupMenuItem (g, area, separator, active, highlighted, ticked, submenu, "Your profile", shortcut, nullptr, colour);
        return image;
    };

    const auto plain = draw (false, true, false, false, false, nullptr);
    EXPECT_GT (paintedPixels (plain), 20);
    // Disabled, ticked, with a submenu or a shortcut: the same picture.
    EXPECT_TRUE (sameImages (plain, draw (false, false, false, false, false, nullptr)));
    EXPECT_TRUE (sameImages (plain, draw (false, true, false, true, false, nullptr)));
    EXPECT_TRUE (sameImages (plain, draw (false, false, false, true, true, nullptr, "Ctrl+S")));

    // The theme's text colour unless one is given; text starts 12 in.
    const auto countColour = [] (const juce::Image& image, juce::Colour colour) {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y) == colour ? 1 : 0;
        return n;
    };
    EXPECT_GT (countColour (plain, juce::Colour (theme::textPrimary)), 5);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ (plain.getPixelAt (x, y).getAlpha(), 0);
    const juce::Colour red (0xffff2020);
    const auto coloured = draw (false, true, false, false, false, &red);
    EXPECT_GT (countColour (coloured, red), 5);
    EXPECT_EQ (countColour (coloured, juce::Colour (theme::textPrimary)), 0);

    // Highlighted: the fill behind.
    const auto hot = draw (false, true, true, false, false, nullptr);
    EXPECT_EQ (hot.getPixelAt (190, 18), juce::Colour (0xff2c2c2c));

    // A separator: its middle line only.
    auto separator = blankImage (200, 9);
    {
        juce::Graphics g (separator);
        laf.drawPopupMenuItem (g, { 0, 0, 200, 9 }, true, true, true, true, true, "ignored", {}, nullptr, &red);
    }
    EXPECT_EQ (separator.getPixelAt (100, 4), juce::Colour (0xff2e2e2e));
    EXPECT_EQ (paintedPixels (separator), 200);
}

TEST (BrowserLookAndFeelMenu, Background)
{
    LookAndFeel laf;
    auto image = blankImage (180, 120);
    {
        juce::Graphics g (image);
        laf.drawPopupMenuBackground (g, 180, 120);
    }
    EXPECT_EQ (image.getPixelAt (90, 60), juce::Colour (0xff1f1f1f));
    EXPECT_EQ (image.getPixelAt (90, 0), juce::Colour (0xff333333));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);   // the rounded corner
}

// A real menu window drawn by the look-and-feel, with the colours the view
// gives it: the rounded card, items without ticks, the separator line.
TEST (BrowserLookAndFeelMenu, AnOpenMenu)
{
    LookAndFeel laf;
    laf.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x001f1f1f));
    laf.setColour (juce::PopupMenu::textColourId, juce::Colour (0xfff2f2f2));
    laf.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff2c2c2c));
    laf.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));

    juce::Component anchor;
    anchor.setBounds (20, 20, 200, 30);
    testsupport::WidgetWindow window (anchor);
    juce::PopupMenu menu;
    menu.setLookAndFeel (&laf);
    menu.addItem (1, "Your profile");
    menu.addItem (2, "Most downloaded", true, true);
    menu.addSeparator();
    menu.addItem (3, "Sign out", false);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&anchor).withMinimumWidth (180));
    ASSERT_TRUE (pumpUntil ([] { return testsupport::findOpenMenuWindow() != nullptr; }));
    auto* menuWindow = testsupport::findOpenMenuWindow();
    const auto shot = testsupport::takeSnapshot (*menuWindow, "browser-popup-menu", testsupport::darkBackground);
    juce::PopupMenu::dismissAllActiveMenus();
    menu.setLookAndFeel (nullptr);

    const int w = shot.image.getWidth(), h = shot.image.getHeight();
    EXPECT_GE (w, 180);
    EXPECT_EQ (h, 6 + 36 * 3 + 9 + 6);
    EXPECT_TRUE (shot.hasColourAt (w / 2, 0, juce::Colour (0xff333333), 4));
    EXPECT_TRUE (shot.hasColourAt (w - 10, h / 2, juce::Colour (0xff1f1f1f), 2));
    EXPECT_TRUE (shot.hasColourAt (w / 2, 6 + 72 + 4, juce::Colour (0xff2e2e2e), 2));
    // No tick before the ticked item: its text starts where the plain one's
    // does; and the disabled item is drawn in full colour.
    const auto firstTextColumn = [&] (int top) {
        for (int x = 0; x < w; ++x)
            if (shot.countPixels ({ x, top, 1, 36 }, juce::Colour (0xfff2f2f2), 60) > 0)
                return x;
        return -1;
    };
    const int plainStart = firstTextColumn (6), tickedStart = firstTextColumn (6 + 36);
    EXPECT_GE (plainStart, 12);
    EXPECT_LE (plainStart, 20);
    EXPECT_NEAR (tickedStart, plainStart, 1);
    EXPECT_GT (shot.countPixels ({ 18, 6 + 72 + 9, 100, 36 }, juce::Colour (0xfff2f2f2), 8), 5);
}

TEST (BrowserScrollArea, ReportsVisibleAreaChanges)
{
    Tone3000View::ScrollArea area;
    juce::Component content;
    content.setSize (300, 2000);
    area.setViewedComponent (&content, false);
    area.setSize (300, 400);
    int calls = 0;
    area.onVisibleAreaChanged = [&] { ++calls; };
    area.setViewPosition (0, 500);
    EXPECT_GE (calls, 1);
    const int before = calls;
    area.onVisibleAreaChanged = nullptr;
    area.setViewPosition (0, 700);
    EXPECT_EQ (calls, before);
    area.setViewedComponent (nullptr, false);
}

//==============================================================================
TEST (BrowserMessagePanel, TheButtonFollowsItsText)
{
    Tone3000View::MessagePanel panel;
    panel.setSize (1280, 650);
    EXPECT_FALSE (panel.button.isVisible());
    int clicks = 0;

    struct Step
    {
        const char* text;
        const char* button;
    };
    const Step steps[] = {
        { "Sign in to browse TONE3000.", "Sign in" },
        { "Waiting for sign-in in your browser", "" },
        { "", "Cancel" },
        { "Your session has ended.", "Sign in again" },
    };
    for (const auto& s : steps)
    {
        panel.show (s.text, s.button, [&] { ++clicks; });
        EXPECT_EQ (panel.message, s.text);
        EXPECT_EQ (panel.button.isVisible(), juce::String (s.button).isNotEmpty()) << s.button;
        EXPECT_EQ (panel.button.getButtonText(), s.button);
        EXPECT_EQ (panel.button.getTitle(), s.button);
        const int w = panel.button.getPreferredWidth();
        EXPECT_EQ (panel.button.getBounds(), juce::Rectangle<int> ((1280 - w) / 2, 108, w, 36)) << s.button;
    }
    panel.button.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return clicks == 1; }));
}

TEST (BrowserDownloadPanel, StatusFitsTwoLines)
{
    Tone3000View::DownloadPanel panel;
    panel.setSize (1280, 932);
    const int cx = 640, cy = 466;
    EXPECT_EQ (panel.cardBounds(), juce::Rectangle<int> (cx - 260, cy - 86, 520, 172));
    EXPECT_EQ (panel.progressBar.getBounds(), juce::Rectangle<int> (cx - 240, cy - 12, 480, 22));
    EXPECT_EQ (panel.cancelButton.getY(), cy + 30);
    EXPECT_EQ (panel.progress, -1.0);

    for (const auto& status : { juce::String ("Downloading 3 models"),
                                juce::String ("Downloading Plexi Crunch\nDownloading Stack Lead\nDownloading Clean Twin\nDownloading Bass") })
    {
        panel.status = status;
        const auto shot = testsupport::takeSnapshot (panel, "browser-download-status-" + juce::String (status.length()));
        const juce::Colour text (theme::textPrimary);
        EXPECT_GT (shot.countPixels ({ cx - 240, cy - 70, 480, 48 }, text, 60), 20);
        // Above the status box and between it and the bar: card only.
        EXPECT_EQ (shot.countPixels ({ cx - 259, cy - 85, 518, 15 }, text, 120), 0);
        EXPECT_EQ (shot.countPixels ({ cx - 259, cy - 22, 518, 10 }, text, 120), 0);
    }
}

TEST (BrowserGuidancePanel, CardGrowsWithTheBodyAndStaysCentred)
{
    Tone3000View::GuidancePanel panel;
    panel.setSize (1280, 932);

    const auto checkGeometry = [&] (const char* name) {
        int b = 0;
        for (const auto& s : panel.sections)
        {
            EXPECT_EQ (s.blockHeight(), juce::jmax (40, (int) std::ceil (s.height) + 28)) << name;
            b += s.blockHeight();
        }
        const int h = b + 467;
        const auto card = panel.cardBounds();
        EXPECT_EQ (card, juce::Rectangle<int> (640 - 340, 466 - h / 2, 680, h)) << name;
        EXPECT_EQ (panel.choiceRow, juce::Rectangle<int> (card.getX() + 32, card.getY() + 329 + b, 616, 44)) << name;
        EXPECT_EQ (panel.auditionButton.getRight(), card.getX() + 648) << name;
        EXPECT_EQ (panel.auditionButton.getY(), card.getBottom() - 66) << name;
        EXPECT_EQ (panel.cancelButton.getRight(), panel.auditionButton.getX() - 14) << name;
        EXPECT_GE (panel.auditionButton.getWidth(), 150) << name;
        EXPECT_GE (panel.cancelButton.getWidth(), 110) << name;
        EXPECT_EQ (panel.closeButton.getBounds(), juce::Rectangle<int> (card.getX() + 634, card.getY() + 14, 32, 32)) << name;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (panel.choiceButtons[(size_t) i]->getBounds(),
                       juce::Rectangle<int> (panel.choiceRow.getX() + 2 + 204 * i, panel.choiceRow.getY() + 2, 204, 40)) << name;
        return card;
    };

    const auto standard = checkGeometry ("standard");
    // The bodies of the first two sections wrap to two lines, the third
    // also; the bold run of the third is one of its runs.
    EXPECT_GT (panel.sections[0].layout.getNumLines(), 1);
    EXPECT_EQ (panel.sections[2].body.contains ("<b>"), true);

    // A longer body: a taller card around the same centre.
    panel.sections[1] = Tone3000View::GuidancePanel::makeSection (
        "About the Scratch Pad", juce::String::repeatedString ("Each new audition replaces the previous capture. ", 8));
    panel.resized();
    const auto taller = checkGeometry ("longer body");
    EXPECT_GT (taller.getHeight(), standard.getHeight() + 40);
    EXPECT_NEAR (taller.getCentreY(), standard.getCentreY(), 1);

    // A one-line body and an empty one: at least the 40-pixel block.
    const auto oneLine = Tone3000View::GuidancePanel::makeSection ("Title", "Short.");
    EXPECT_EQ (oneLine.layout.getNumLines(), 1);
    EXPECT_GE (oneLine.blockHeight(), 40);
    const auto empty = Tone3000View::GuidancePanel::makeSection ("Title", "");
    EXPECT_EQ (empty.blockHeight(), 40);
    panel.sections[0] = empty;
    panel.sections[1] = empty;
    panel.sections[2] = empty;
    panel.resized();
    const auto smallest = checkGeometry ("empty bodies");
    EXPECT_EQ (smallest.getHeight(), 3 * 40 + 467);
}

TEST (BrowserGuidancePanel, BoldRunsFromMarkers)
{
    const auto section = Tone3000View::GuidancePanel::makeSection ("T", "For permanent storage, <b>Install</b> the capture.");
    juce::String shown;
    int boldGlyphs = 0;
    for (int l = 0; l < section.layout.getNumLines(); ++l)
        for (auto* run : section.layout.getLine (l).runs)
        {
            if (run->font.isBold())
            {
                boldGlyphs += run->glyphs.size();
                EXPECT_EQ (run->colour, juce::Colour (theme::textPrimary));
            }
            else
            {
                EXPECT_EQ (run->colour, juce::Colour (theme::textSecondary));
            }
        }
    EXPECT_EQ (boldGlyphs, 7);   // "Install"
    // The markers take no room: the same width as the text without them.
    const auto without = Tone3000View::GuidancePanel::makeSection ("T", "For permanent storage, Install the capture.");
    EXPECT_EQ (section.layout.getNumLines(), without.layout.getNumLines());
}

TEST (BrowserGuidancePanel, ChoicesAndCallbacks)
{
    Tone3000View::GuidancePanel panel;
    panel.setSize (1280, 932);
    testsupport::WidgetWindow window (panel);
    EXPECT_EQ (panel.chosenGuidance(), Tone3000View::session);
    EXPECT_EQ (panel.choiceButtons[0]->getTitle(), "Every time");
    EXPECT_EQ (panel.choiceButtons[2]->getButtonText(), "Never again");

    struct Case
    {
        int click, chosen;
    };
    const Case cases[] = { { 0, 0 }, { 0, 0 }, { 2, 2 }, { 1, 1 }, { 1, 1 } };
    for (const auto& c : cases)
    {
        auto& button = *panel.choiceButtons[(size_t) c.click];
        window.click (button, button.getLocalBounds().toFloat().getCentre());
        EXPECT_EQ (panel.chosenGuidance(), c.chosen) << c.click;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (panel.choiceButtons[(size_t) i]->getToggleState(), i == c.chosen) << c.click;
    }

    juce::StringArray calls;
    panel.onCancel = [&] { calls.add ("cancel"); };
    panel.onAudition = [&] { calls.add ("audition"); };
    window.click (panel.closeButton, { 16.0f, 16.0f });
    window.click (panel.cancelButton, panel.cancelButton.getLocalBounds().toFloat().getCentre());
    window.click (panel.auditionButton, panel.auditionButton.getLocalBounds().toFloat().getCentre());
    EXPECT_EQ (calls, juce::StringArray ("cancel", "cancel", "audition"));
    EXPECT_EQ (panel.closeButton.getTitle(), "Close");
}

//==============================================================================
// The three panels over the browser's backdrop, as the view shows them.
class Backdrop : public juce::Component
{
public:
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (theme::backdropBase));
        g.setGradientFill (juce::ColourGradient (juce::Colour (theme::backdropGlow), 640, 0, juce::Colour (theme::backdropMid),
                                                 640, 500, false));
        g.fillRect (0, 0, 1280, 500);
        g.setColour (juce::Colour (theme::topBarFill));
        g.fillRect (0, 0, 1280, 120);
        for (int row = 0; rows && row < 8; ++row)
        {
            g.setColour (juce::Colour (theme::panel));
            g.fillRoundedRectangle (40.0f, 300.0f + 76.0f * (float) row, 1200.0f, 64.0f, 6.0f);
        }
    }

    // The list rows of a page behind the panel (none behind the message
    // panel, which shows instead of a page).
    bool rows = true;
};

TEST (BrowserPanelGallery, MessagePanelOverTheBackdrop)
{
    Backdrop backdrop;
    backdrop.rows = false;
    backdrop.setSize (1280, 932);
    Tone3000View::MessagePanel panel;
    panel.setBounds (0, 282, 1280, 650);
    backdrop.addAndMakeVisible (panel);
    panel.show ("Sign in to browse, download and audition models.", "Sign in", {});
    const auto shot = testsupport::takeSnapshot (backdrop, "browser-message-panel");
    const auto button = panel.button.getBounds() + panel.getPosition();
    EXPECT_TRUE (shot.hasColourAt (button.getX() + 6, button.getBottom() - 5, juce::Colour (theme::accentFill), 4));
    EXPECT_GT (shot.countPixels ({ 0, 282 + 60, 1280, 28 }, juce::Colour (theme::textSecondary), 40), 20);
}

TEST (BrowserPanelGallery, DownloadPanelOverTheBackdrop)
{
    Backdrop backdrop;
    backdrop.setSize (1280, 932);
    Tone3000View::DownloadPanel panel;
    panel.setBounds (backdrop.getLocalBounds());
    backdrop.addAndMakeVisible (panel);
    panel.status = "Downloading 2 of 3: Plexi Crunch (Stack 800, bright switch on)";
    panel.progress = 0.45;
    // The bar follows its value on its own timer.
    const auto bar = panel.progressBar.getBounds();
    ASSERT_TRUE (pumpUntil ([&] {
        return testsupport::takeSnapshot (panel.progressBar, "browser-download-bar").countPixels ({ 20, 8, 40, 6 }, juce::Colour (0xff3b82d6), 40) > 100;
    }));
    const auto shot = testsupport::takeSnapshot (backdrop, "browser-download-panel");

    // The scrim: black at 0x8c over the backdrop (alone, its own alpha).
    const auto alone = testsupport::takeSnapshot (panel, "browser-download-panel-alone");
    EXPECT_EQ (alone.pixelAt (5, 5).getAlpha(), 0x8c);
    EXPECT_TRUE (alone.hasColourAt (5, 5, juce::Colours::black.withAlpha ((juce::uint8) 0x8c), 1));
    EXPECT_TRUE (shot.hasColourAt (5, 200, juce::Colour (theme::topBarFill).interpolatedWith (juce::Colours::black, 0x8c / 255.0f), 3)
                 || shot.hasColourAt (5, 200, juce::Colour (theme::backdropMid).interpolatedWith (juce::Colours::black, 0x8c / 255.0f), 20));
    // The card's fill and outline.
    const auto card = panel.cardBounds();
    EXPECT_TRUE (shot.hasColourAt (card.getX() + 10, card.getBottom() - 6, juce::Colour (0xff1f1f1f), 1));
    EXPECT_TRUE (shot.hasColourAt (card.getCentreX(), card.getY(), juce::Colour (0xff333333), 4));
    EXPECT_TRUE (shot.hasColourAt (bar.getX() + 20, bar.getCentreY(), juce::Colour (0xff3b82d6), 40));
}

TEST (BrowserPanelGallery, GuidancePanelOverTheBackdrop)
{
    Backdrop backdrop;
    backdrop.setSize (1280, 932);
    Tone3000View::GuidancePanel panel;
    panel.setBounds (backdrop.getLocalBounds());
    backdrop.addAndMakeVisible (panel);
    testsupport::WidgetWindow window (backdrop);
    window.moveTo (*panel.choiceButtons[2], { 100.0f, 20.0f });   // the hovered "Never again"
    const auto shot = testsupport::takeSnapshot (backdrop, "browser-guidance-panel");

    const auto card = panel.cardBounds();
    EXPECT_TRUE (shot.hasColourAt (card.getX() + 10, card.getY() + 150, juce::Colour (0xff1f1f1f), 1));
    EXPECT_EQ (testsupport::takeSnapshot (panel, "browser-guidance-panel-alone").pixelAt (5, 5).getAlpha(), 0x8c);

    // The accent rings of the numbered sections: the ring's left side, the
    // inside of the ring is the card.
    int y = card.getY() + 174;
    for (const auto& section : panel.sections)
    {
        EXPECT_TRUE (shot.hasColourAt (card.getX() + 33, y + 20, juce::Colour (theme::accent), 60)) << y;
        EXPECT_TRUE (shot.hasColourAt (card.getX() + 52, y + 1, juce::Colour (theme::accent), 60)) << y;
        EXPECT_TRUE (shot.hasColourAt (card.getX() + 43, y + 31, juce::Colour (0xff1f1f1f), 4)) << y;
        y += section.blockHeight() + 18;
    }
    // The info box with its "i" in the box's fill on the accent dot.
    const int boxTop = y - 6;
    EXPECT_TRUE (shot.hasColourAt (card.getX() + 40, boxTop + 23, juce::Colour (theme::accentFill), 4));
    EXPECT_GT (shot.countPixels ({ card.getX() + 48, boxTop + 13, 20, 20 }, juce::Colour (theme::accentFill), 30), 3);
    EXPECT_GT (shot.countPixels ({ card.getX() + 48, boxTop + 13, 20, 20 }, juce::Colour (theme::accent), 4), 150);

    // The chosen choice's fill, the hovered one's, and the plain row.
    const auto chosen = panel.choiceButtons[1]->getBounds();
    EXPECT_TRUE (shot.hasColourAt (chosen.getX() + 8, chosen.getBottom() - 8, juce::Colour (theme::accentFill), 2));
    EXPECT_TRUE (shot.hasColourAt (chosen.getCentreX(), chosen.getY(), juce::Colour (theme::accentOutline), 8));
    const auto hovered = panel.choiceButtons[2]->getBounds();
    EXPECT_TRUE (shot.hasColourAt (hovered.getX() + 8, hovered.getBottom() - 8, juce::Colour (theme::controlFillHover), 2));
    const auto plain = panel.choiceButtons[0]->getBounds();
    EXPECT_TRUE (shot.hasColourAt (plain.getX() + 8, plain.getBottom() - 8, juce::Colour (theme::controlFill), 2));
    // The close button shows its icon only.
    const auto close = panel.closeButton.getBounds();
    EXPECT_TRUE (shot.hasColourAt (close.getX() + 3, close.getY() + 16, juce::Colour (0xff1f1f1f), 1));
}
}
