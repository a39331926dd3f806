#include <gtest/gtest.h>

#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/Nav.h"
#include "modelsvc/client/ImageLoader.h"
#include "sim/SimImages.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <optional>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace navbuttonstest
{
using namespace t3b;

// A button's own painting (without children) at its size, hot or not.
template <typename ButtonType>
juce::Image paintOf (ButtonType& button, bool hovered, bool pressed = false)
{
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (theme::topBarFill));
    button.paintButton (g, hovered, pressed);
    return image;
}

int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += testsupport::coloursMatch (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
    return n;
}

// The average row of the brightest pixels of one column of an icon area;
// nothing when the column has none.
std::optional<double> inkRow (const juce::Image& image, int x, juce::Rectangle<int> area)
{
    double sum = 0, weight = 0;
    const float background = juce::Colour (theme::topBarFill).getBrightness();
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const float ink = image.getPixelAt (x, y).getBrightness() - background;
        if (ink > 0.2f)
            sum += ink * (float) y, weight += ink;
    }
    if (weight == 0)
        return std::nullopt;
    return sum / weight;
}

// Whether the chevron in the area points up: its middle column's ink lies
// above its sides'.
bool pointsUp (const juce::Image& image, juce::Rectangle<int> area)
{
    const auto middle = inkRow (image, area.getCentreX(), area);
    const auto side = inkRow (image, area.getX() + area.getWidth() / 4, area);
    EXPECT_TRUE (middle.has_value() && side.has_value());
    return middle.value_or (0) < side.value_or (0);
}

juce::Colour brightest (const juce::Image& image, juce::Rectangle<int> area)
{
    juce::Colour best (theme::topBarFill);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > best.getBrightness())
                best = image.getPixelAt (x, y);
    return best;
}

//==============================================================================
TEST (NavAccountButton, LabelAndChevronByState)
{
    struct Case
    {
        const char* name;
        bool signedIn;
        juce::String user;
        int width;
        juce::String label;
        int budget;
        bool cut, fits;
    };
    const juce::String longWord ("the_longest_username_anyone_ever_registered_here");
    const juce::String longWords ("The Ampwright Studio Collective of Fine Tones");
    const Case cases[] = {
        { "signed out", false, "ignored", 140, "Sign in", 140 - 37, false, true },
        { "signed out, narrow", false, {}, 70, "Sign in", 70 - 37, true, false },
        { "signed out, tiny", false, {}, 20, "Sign in", 1, true, false },
        { "signed in", true, "ampwright", 200, "ampwright", 200 - 61, false, true },
        { "signed in, long name", true, longWords, 220, longWords, 220 - 61, true, true },
        // One word the text block cannot cut: the painting is held to the budget.
        { "signed in, one long word", true, longWord, 220, longWord, 220 - 61, false, false },
    };
    for (const auto& c : cases)
    {
        Nav::AccountButton button;
        button.setState (c.signedIn, c.user, c.signedIn ? "https://example.invalid/avatar.png" : "");
        button.setSize (c.width, 40);
        EXPECT_EQ (button.labelText, c.label) << c.name;
        EXPECT_EQ (button.labelWidthBudget(), c.budget) << c.name;
        EXPECT_EQ (button.label.getLineCount(), 1) << c.name;
        EXPECT_EQ (button.label.isTruncated(), c.cut) << c.name;
        if (c.fits)
        {
            EXPECT_LE (button.label.getWidestLine(), (float) c.budget + 0.5f) << c.name;
        }
        const auto painted = paintOf (button, false);
        const int labelEnd = 37 + c.budget;
        if (labelEnd < c.width)
        {
            EXPECT_EQ (countNear (painted, { labelEnd, 0, c.width - labelEnd - (c.signedIn ? 12 : 0), 40 },
                                  juce::Colour (theme::topBarFill), 0),
                       (c.width - labelEnd - (c.signedIn ? 12 : 0)) * 40) << c.name;
        }
        EXPECT_EQ (button.getTitle(), c.signedIn ? "Account: " + c.user : juce::String ("Sign in to TONE3000")) << c.name;
        EXPECT_EQ (button.avatar.getUrl().isEmpty(), ! c.signedIn) << c.name;
        EXPECT_EQ (button.avatar.getBounds(), juce::Rectangle<int> (0, 6, 28, 28)) << c.name;
        EXPECT_TRUE (button.avatar.round);
        EXPECT_EQ (button.avatar.kind, (int) RemoteArt::avatar);

        const juce::Rectangle<int> chevron (c.width - 12, 14, 12, 12);
        const auto rest = paintOf (button, false);
        if (! c.signedIn)
        {
            if (c.cut)
                continue;
            // No chevron: the label may reach the right edge, but its text
            // is not the chevron's grey.
            EXPECT_EQ (countNear (rest, chevron, juce::Colour (0xffcfcfcf), 10), 0) << c.name;
            continue;
        }
        EXPECT_FALSE (pointsUp (rest, chevron)) << c.name;
        EXPECT_TRUE (testsupport::coloursMatch (brightest (rest, chevron), juce::Colour (0xffcfcfcf), 12)) << c.name;
        button.menuOpen = true;
        const auto open = paintOf (button, false);
        EXPECT_TRUE (pointsUp (open, chevron)) << c.name;
        const auto openHot = paintOf (button, true);
        EXPECT_TRUE (pointsUp (openHot, chevron)) << c.name;
        EXPECT_TRUE (testsupport::coloursMatch (brightest (openHot, chevron), juce::Colours::white, 12)) << c.name;
        EXPECT_TRUE (testsupport::coloursMatch (brightest (paintOf (button, false, true), chevron), juce::Colours::white, 12)) << c.name;
    }
}

TEST (NavSortBox, OutlineAndChevron)
{
    Nav::SortBox box;
    EXPECT_EQ (box.getName(), "Sort By");
    box.setLabel ("Most downloaded");
    EXPECT_EQ (box.getButtonText(), "Most downloaded");
    EXPECT_EQ (box.getTitle(), "Sort By: Most downloaded");
    box.setSize (200, 40);
    const juce::Rectangle<int> chevron (170, 13, 14, 14);

    struct Case
    {
        bool open, hovered, pressed;
        juce::uint32 outline;
    };
    const Case cases[] = {
        { false, false, false, 0xff4a4a4a },
        { false, true, false, 0xff6a6a6a },
        { false, false, true, 0xff6a6a6a },
        { true, false, false, 0xff6a6a6a },
        { true, true, false, 0xff6a6a6a },
    };
    for (const auto& c : cases)
    {
        box.open = c.open;
        const auto image = paintOf (box, c.hovered, c.pressed);
        EXPECT_TRUE (testsupport::coloursMatch (image.getPixelAt (100, 0), juce::Colour (c.outline), 3))
            << c.open << c.hovered << c.pressed << " " << image.getPixelAt (100, 0).toString();
        EXPECT_TRUE (testsupport::coloursMatch (image.getPixelAt (100, 20).withAlpha ((juce::uint8) 255), juce::Colours::black, 3)
                     || countNear (image, { 16, 10, 140, 20 }, juce::Colour (theme::textPrimary), 40) > 0);
        EXPECT_EQ (pointsUp (image, chevron), c.open);
    }
}

TEST (NavTabButton, ActiveStaysBright)
{
    struct Case
    {
        bool active, hovered, pressed, bright;
    };
    const Case cases[] = {
        { true, false, false, true }, { true, true, false, true }, { true, false, true, true },
        { false, false, false, false }, { false, true, false, true }, { false, false, true, true },
    };
    for (const auto& c : cases)
    {
        Nav::TabButton tab ("Discover");
        tab.setSize (120, 44);
        tab.setToggleState (c.active, juce::dontSendNotification);
        const auto image = paintOf (tab, c.hovered, c.pressed);
        const int primary = countNear (image, tab.getLocalBounds(), juce::Colour (theme::textPrimary), 6);
        const int secondary = countNear (image, tab.getLocalBounds(), juce::Colour (theme::textSecondary), 6);
        if (c.bright)
        {
            EXPECT_GT (primary, 5) << c.active << c.hovered << c.pressed;
        }
        else
        {
            EXPECT_EQ (primary, 0);
            EXPECT_GT (secondary, 5);
        }
    }
}

TEST (NavBackButton, RightAlignedAndUnderlinedWhileHot)
{
    Nav::BackButton back;
    EXPECT_EQ (back.getButtonText(), "BACK");
    EXPECT_EQ (back.getTitle(), "Back to search results");
    const int t = Nav::BackButton::textWidthOfLabel();
    back.setSize (t + 23 + 40, 32);
    const int w = back.getWidth();

    const auto underline = [&] (const juce::Image& image, juce::Colour colour) {
        const auto font = Nav::BackButton::labelFont();
        const int y = (int) std::floor (16.0f + font.getAscent() / 2.0f + 2.0f);
        return countNear (image, { w - t - 1, y, t, 1 }, colour, 30);
    };
    const auto rest = paintOf (back, false);
    const auto hot = paintOf (back, true);
    EXPECT_EQ (underline (rest, juce::Colour (theme::accent)), 0);
    EXPECT_GE (underline (hot, juce::Colour (theme::accentHover)), t - 2);
    // Nothing left of the arrow: the content is right-aligned.
    EXPECT_EQ (countNear (rest, { 0, 0, w - t - 24, 32 }, juce::Colour (theme::topBarFill), 0), (w - t - 24) * 32);
    EXPECT_GT (countNear (rest, { w - t - 23, 8, 16, 16 }, juce::Colour (theme::accent), 40), 5);
    EXPECT_GT (countNear (hot, { w - t - 23, 8, 16, 16 }, juce::Colour (theme::accentHover), 40), 5);
}

//==============================================================================
// The four kinds of top-bar button in their states, on the bar's fill.
class NavButtonsGallery : public juce::Component
{
public:
    NavButtonsGallery()
    {
        const char* const labels[] = { "Search", "Discover", "Creators", "Your Tones" };
        for (int i = 0; i < 4; ++i)
        {
            auto* tab = tabs.add (new Nav::TabButton (labels[i]));
            tab->setToggleState (i == 1, juce::dontSendNotification);
            tab->setBounds (16 + 130 * i, 16, 120, 44);
            addAndMakeVisible (tab);
        }
        for (int i = 0; i < 2; ++i)
        {
            auto* back = backs.add (new Nav::BackButton());
            back->setBounds (16 + 120 * i, 76, Nav::BackButton::textWidthOfLabel() + 23, 32);
            addAndMakeVisible (back);
        }
        for (int i = 0; i < 2; ++i)
        {
            auto* box = sorts.add (new Nav::SortBox());
            box->setLabel (i == 0 ? "Most downloaded" : "Newest");
            box->open = i == 1;
            box->setBounds (280 + 220 * i, 72, 200, 40);
            addAndMakeVisible (box);
        }
        for (int i = 0; i < 3; ++i)
        {
            auto* account = accounts.add (new Nav::AccountButton());
            if (i > 0)
            {
                account->setState (true, i == 1 ? "ampwright" : "the_longest_username_anyone_ever_registered", "https://example.invalid/a.png");
                account->avatar.image = ui::ImageLoader::cropToSquare (SimImages::drawCover (7 + i, 200, 200), 64);
            }
            account->menuOpen = i == 2;
            account->setBounds (16 + 200 * i, 128, 180, 40);
            addAndMakeVisible (account);
        }
        setSize (700, 184);
    }

    // Hover, once shown in a window.
    void setStates()
    {
        tabs[2]->setState (juce::Button::buttonOver);
        backs[1]->setState (juce::Button::buttonOver);
        accounts[2]->setState (juce::Button::buttonOver);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (theme::topBarFill));
        // The bar paints the active tab's shape behind its text.
        g.setColour (juce::Colour (theme::topBarField));
        g.fillRoundedRectangle (tabs[1]->getBounds().toFloat(), 8.0f);
    }

    juce::OwnedArray<Nav::TabButton> tabs;
    juce::OwnedArray<Nav::BackButton> backs;
    juce::OwnedArray<Nav::SortBox> sorts;
    juce::OwnedArray<Nav::AccountButton> accounts;
};

TEST (BrowserWidgetGallery, TopBarButtons)
{
    NavButtonsGallery gallery;
    testsupport::WidgetWindow window (gallery);
    gallery.setStates();
    const auto shot = testsupport::takeSnapshot (gallery, "browser-top-bar-buttons");

    const auto closed = gallery.sorts[0]->getBounds(), open = gallery.sorts[1]->getBounds();
    EXPECT_TRUE (shot.hasColourAt (closed.getCentreX(), closed.getY(), juce::Colour (0xff4a4a4a), 3));
    EXPECT_TRUE (shot.hasColourAt (open.getCentreX(), open.getY(), juce::Colour (0xff6a6a6a), 3));
    EXPECT_GT (shot.countPixels (gallery.tabs[1]->getBounds(), juce::Colour (theme::textPrimary), 6), 5);
    EXPECT_GT (shot.countPixels (gallery.tabs[2]->getBounds(), juce::Colour (theme::textPrimary), 6), 5);
    EXPECT_EQ (shot.countPixels (gallery.tabs[3]->getBounds(), juce::Colour (theme::textPrimary), 6), 0);
    // The avatars: the placeholder signed out, the picture signed in, round.
    const auto avatar0 = gallery.accounts[0]->getBounds();
    EXPECT_TRUE (shot.hasColourAt (avatar0.getX() + 14, avatar0.getY() + 6 + 2, juce::Colour (0xff8d8d92), 30));
    EXPECT_TRUE (shot.hasColourAt (avatar0.getX(), avatar0.getY() + 6, juce::Colour (theme::topBarFill), 3));
    const auto account2 = gallery.accounts[2]->getBounds();
    EXPECT_GT (shot.countPixels ({ account2.getRight() - 12, account2.getY() + 14, 12, 12 }, juce::Colours::white, 20), 3);
}
}
