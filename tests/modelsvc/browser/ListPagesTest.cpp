#include <gtest/gtest.h>

#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/CreatorsPage.h"
#include "modelsvc/browser/DiscoverPage.h"
#include "modelsvc/browser/ResultsPage.h"
#include "modelsvc/browser/YourTonesPage.h"
#include "modelsvc/client/ImageLoader.h"
#include "modelsvc/client/ModelServiceFixture.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <memory>
#include <vector>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace listpagestest
{
using namespace t3b;
using testsupport::pumpUntil;

// The service's tones and creators, read by the client from the simulated
// service, with the image loader the rows ask for their art.
class ListPagesTest : public testsupport::ModelServiceTest
{
protected:
    void SetUp() override
    {
        ModelServiceTest::SetUp();
        loader = std::make_unique<ui::ImageLoader>();
    }

    void TearDown() override
    {
        loader.reset();
        testsupport::drainMessages();
        ModelServiceTest::TearDown();
    }

    std::vector<t3k::Tone> tones (int page, int pageSize)
    {
        t3k::ToneSearchQuery query;
        query.page = page;
        query.page_size = pageSize;
        const auto result = testsupport::awaitResult<t3k::Page<t3k::Tone>> (
            [&] (auto callback) { client->searchTones (testsupport::groupFor (*client), query, callback); });
        EXPECT_TRUE (result.ok);
        return result.ok ? result.value->data : std::vector<t3k::Tone>();
    }

    std::vector<t3k::PublicUser> creators()
    {
        t3k::ListQuery query;
        query.page = 1;
        query.page_size = 25;
        const auto result = testsupport::awaitResult<t3k::Page<t3k::PublicUser>> (
            [&] (auto callback) { client->getUsers (testsupport::groupFor (*client), query, callback); });
        EXPECT_TRUE (result.ok);
        return result.ok ? result.value->data : std::vector<t3k::PublicUser>();
    }

    // The first tone of the service that the predicate takes.
    t3k::Tone findTone (const std::function<bool (const t3k::Tone&)>& wanted)
    {
        for (const auto& tone : tones (1, 60))
            if (wanted (tone))
                return tone;
        ADD_FAILURE() << "no such tone";
        return {};
    }

    std::unique_ptr<ui::ImageLoader> loader;
};

// Every row's art and avatar has arrived (or failed) and been painted in.
bool imagesArrived (const ResultsPage& page)
{
    for (const auto& row : page.rows)
        if (row->art.loading || row->avatar.loading)
            return false;
    return true;
}

//==============================================================================
TEST_F (ListPagesTest, ToneListHeights)
{
    const auto three = tones (1, 3);
    ASSERT_EQ (three.size(), 3u);

    ResultsPage page;
    EXPECT_EQ (page.getWidth(), 1280);

    struct Case
    {
        const char* name;
        std::function<void()> setUp;
        int height;
        bool panelShown, retryShown;
    };
    const Case cases[] = {
        { "no rows, idle", [&] { page.clear(); }, 200, false, false },
        { "3 rows", [&] { page.clear(); page.addTones (three); }, 248, true, false },
        { "3 rows, loading", [&] { page.clear(); page.addTones (three); page.setLoading (true); }, 528, true, false },
        { "3 rows, error", [&] { page.clear(); page.addTones (three); page.setErrorText ("Search failed (HTTP 500)"); }, 344, true, true },
        { "3 rows, end reached", [&] { page.clear(); page.addTones (three); page.setEndReached(); }, 296, true, false },
        { "loading, no rows", [&] { page.clear(); page.setLoading (true); }, 40 + 280 + 40, true, false },
        { "error, no rows", [&] { page.clear(); page.setErrorText ("Could not reach TONE3000."); }, 40 + 96 + 40, true, true },
        { "error, then loading", [&] { page.clear(); page.addTones (three); page.setErrorText ("x"); page.setLoading (true); }, 528, true, false },
        { "loading written directly, then relayout", [&] { page.clear(); page.addTones (three); page.loading = true; page.relayout(); }, 528, true, false },
    };
    for (const auto& c : cases)
    {
        c.setUp();
        EXPECT_EQ (page.getHeight(), c.height) << c.name;
        EXPECT_EQ (page.relayout(), c.height) << c.name;
        EXPECT_EQ (page.getWidth(), 1280) << c.name;
        EXPECT_EQ (page.panel.isVisible(), c.panelShown) << c.name;
        EXPECT_EQ (page.retryButton.isVisible(), c.retryShown) << c.name;
        EXPECT_EQ (page.panel.getBounds(), juce::Rectangle<int> (21, 16, 1238, c.panelShown ? c.height - 40 : 40)) << c.name;
        EXPECT_EQ (page.rowsBottom(), (page.getNumRows() + 1) * 56) << c.name;
        for (int i = 0; i < page.getNumRows(); ++i)
            EXPECT_EQ (page.getRow (i)->getBounds(), juce::Rectangle<int> (0, 40 + 56 * i, 1238, 56)) << c.name;
    }

    // The error: the text gone once loading starts, the Retry centred 40
    // below the rows, and its click reaches the owner.
    page.clear();
    page.addTones (three);
    page.setErrorText ("Search failed (HTTP 500)");
    const int w = page.retryButton.getPreferredWidth();
    EXPECT_EQ (page.retryButton.getBounds(), juce::Rectangle<int> ((1238 - w) / 2, 208 + 40, w, 36));
    EXPECT_EQ (page.retryButton.getButtonText(), "Retry");
    int retries = 0;
    page.onRetry = [&] { ++retries; };
    page.retryButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return retries == 1; }));
    page.setLoading (true);
    EXPECT_TRUE (page.errorText.isEmpty());
    EXPECT_FALSE (page.retryButton.isVisible());
    EXPECT_TRUE (page.isTimerRunning());
    page.setLoading (false);
    EXPECT_FALSE (page.isTimerRunning());

    // A page with its own width and position keeps them.
    page.setBounds (0, 300, 1100, 10);
    page.relayout();
    EXPECT_EQ (page.getBounds(), juce::Rectangle<int> (0, 300, 1100, 248));

    // clear: every state goes, the timer stops.
    page.setLoading (true);
    page.setEmptyText ("No tones found.");
    page.setEndReached();
    page.clear();
    EXPECT_EQ (page.getNumRows(), 0);
    EXPECT_FALSE (page.loading);
    EXPECT_FALSE (page.endReached);
    EXPECT_TRUE (page.emptyText.isEmpty());
    EXPECT_FALSE (page.isTimerRunning());
}

TEST_F (ListPagesTest, IdleListShowsTheEmptyTextInsteadOfThePanel)
{
    ResultsPage page;
    page.setEmptyText ("No tones match your search.");
    const auto shot = testsupport::takeSnapshot (page, "browser-results-empty", testsupport::darkBackground);
    const juce::Colour text (theme::textSecondary);
    EXPECT_GT (shot.countPixels ({ 21, 56, 1238, 24 }, text, 40), 30);
    EXPECT_EQ (shot.countPixels ({ 0, 0, 1280, 56 }, text, 40), 0);
    EXPECT_EQ (shot.countPixels ({ 0, 0, 1280, 200 }, juce::Colour (theme::panel), 0), 0);

    // With rows the panel covers it.
    page.addTones (tones (1, 2));
    const auto covered = testsupport::takeSnapshot (page, "browser-results-empty-covered", testsupport::darkBackground);
    EXPECT_TRUE (covered.hasColourAt (300, 16 + 40 + 56 + 20, juce::Colour (theme::panel), 0));
}

TEST_F (ListPagesTest, LastRowRules)
{
    ResultsPage page;
    page.addTones (tones (1, 4));
    const auto lastFlags = [&] {
        juce::String flags;
        for (int i = 0; i < page.getNumRows(); ++i)
            flags << (page.getRow (i)->isLastRow() ? "L" : "-");
        return flags;
    };
    EXPECT_EQ (lastFlags(), "---L");

    // A second page: the flag moves to the new last row.
    page.addTones (tones (2, 4));
    EXPECT_EQ (page.getNumRows(), 8);
    EXPECT_EQ (lastFlags(), "-------L");
    EXPECT_EQ (page.getRow (0)->tone.id, tones (1, 4).front().id);

    page.setLoading (true);
    EXPECT_EQ (lastFlags(), "--------");
    page.setLoading (false);
    EXPECT_EQ (lastFlags(), "-------L");
    page.setErrorText ("Search failed");
    EXPECT_EQ (lastFlags(), "--------");
    page.setErrorText ({});
    page.setEndReached();
    EXPECT_EQ (lastFlags(), "--------");

    // What the flag paints: the hovered last row's bottom corners are
    // rounded and it has no divider; any other row has its divider and a
    // square hover fill.
    auto& row = *page.getRow (7);
    page.endReached = false;
    page.relayout();
    testsupport::WidgetWindow window (page);
    window.moveTo (row, { 300.0f, 10.0f });
    ASSERT_TRUE (row.isHovered());
    auto shot = testsupport::takeSnapshot (row, "browser-result-row-last-hovered");
    EXPECT_TRUE (shot.hasColourAt (440, 28, juce::Colour (lists::rowHoverFill), 0));
    EXPECT_TRUE (shot.hasColourAt (440, 55, juce::Colour (lists::rowHoverFill), 0));
    EXPECT_EQ (shot.pixelAt (0, 55).getAlpha(), 0);
    EXPECT_EQ (shot.pixelAt (1237, 55).getAlpha(), 0);
    EXPECT_TRUE (shot.hasColourAt (0, 0, juce::Colour (lists::rowHoverFill), 0));

    page.setLoading (true);
    shot = testsupport::takeSnapshot (row, "browser-result-row-hovered-divider");
    EXPECT_TRUE (shot.hasColourAt (440, 55, juce::Colour (theme::rowDivider), 0));
    EXPECT_TRUE (shot.hasColourAt (440, 54, juce::Colour (lists::rowHoverFill), 0));
    EXPECT_TRUE (shot.hasColourAt (0, 54, juce::Colour (lists::rowHoverFill), 0));

    window.moveAway();
    ASSERT_FALSE (row.isHovered());
    shot = testsupport::takeSnapshot (row, "browser-result-row-divider");
    EXPECT_EQ (shot.pixelAt (440, 28).getAlpha(), 0);
    EXPECT_TRUE (shot.hasColourAt (440, 55, juce::Colour (theme::rowDivider), 0));
}

//==============================================================================
TEST (ListStickyHeader, Placement)
{
    struct Case
    {
        int offset, panelHeight, y;
    };
    const Case cases[] = {
        { -16, 208, 0 },     // the visible top above the panel
        { -1, 208, 0 },
        { 0, 208, 0 },       // at the panel's top
        { 50, 208, 50 },     // within the panel: follows the top
        { 168, 208, 168 },   // the lowest it goes: 40 above the bottom
        { 400, 208, 168 },
        { 10, 41, 1 },
        { 0, 41, 0 },
        { 10, 40, 0 },       // a panel lower than 41 keeps it at 0
        { 500, 12, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (lists::stickyHeaderY (c.offset, c.panelHeight), c.y) << c.offset << " in " << c.panelHeight;
}

TEST_F (ListPagesTest, StickyHeaderOfBothLists)
{
    ResultsPage toneList;
    toneList.addTones (tones (1, 3));
    CreatorsPage creatorList;
    auto users = creators();
    users.resize (3);
    creatorList.setCreators (users);
    ASSERT_EQ (toneList.panel.getHeight(), 208);
    ASSERT_EQ (creatorList.panel.getHeight(), 40 + 192);

    struct Case
    {
        int top, toneY, creatorY;
    };
    const Case cases[] = {
        { 0, 0, 0 },  { 16, 0, 0 }, { 66, 50, 50 }, { 184, 168, 168 }, { 200, 168, 184 }, { 1000, 168, 192 }, { 3, 0, 0 },
    };
    for (const auto& c : cases)
    {
        toneList.setScrollTop (c.top);
        creatorList.setScrollTop (c.top);
        EXPECT_EQ (toneList.header.getBounds(), juce::Rectangle<int> (0, c.toneY, 1238, 40)) << c.top;
        EXPECT_EQ (creatorList.header.getBounds(), juce::Rectangle<int> (0, c.creatorY, 1238, 40)) << c.top;
        EXPECT_EQ (toneList.header.isPinned(), c.toneY > 0) << c.top;
        EXPECT_EQ (creatorList.header.isPinned(), c.creatorY > 0) << c.top;
        // In front of the rows it covers.
        EXPECT_EQ (toneList.panel.getChildren().getLast(), &toneList.header) << c.top;
        EXPECT_EQ (creatorList.panel.getChildren().getLast(), &creatorList.header) << c.top;
    }

    // A layout applies the stored top again: more rows let it go lower.
    toneList.setScrollTop (400);
    toneList.addTones (tones (2, 10));
    EXPECT_EQ (toneList.header.getY(), 400 - 16);
    EXPECT_EQ (toneList.panel.getChildren().getLast(), &toneList.header);
    // A panel lower than 41 (no rows, idle) keeps it at 0.
    toneList.clear();
    EXPECT_EQ (toneList.header.getY(), 0);
    EXPECT_FALSE (toneList.header.isPinned());
    creatorList.clear();
    EXPECT_EQ (creatorList.panel.getHeight(), 40);
    EXPECT_EQ (creatorList.header.getY(), 0);

    bool clicks = true, childClicks = true;
    toneList.header.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    creatorList.header.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
}

TEST_F (ListPagesTest, PinnedHeaderHasSquareCorners)
{
    ResultsPage page;
    page.addTones (tones (1, 6));
    const auto headerCorner = [&] (const char* name) {
        const auto shot = testsupport::takeSnapshot (page, name, testsupport::darkBackground);
        return shot.pixelAt (21 + 1, 16 + page.header.getY() + 1);
    };
    page.setScrollTop (0);
    // Unpinned: the rounded corner shows the backdrop (and the outline).
    EXPECT_FALSE (testsupport::coloursMatch (headerCorner ("browser-results-header"), juce::Colour (lists::headerFill), 0));
    page.setScrollTop (16 + 100);
    ASSERT_TRUE (page.header.isPinned());
    EXPECT_TRUE (testsupport::coloursMatch (headerCorner ("browser-results-header-pinned"), juce::Colour (lists::headerFill), 0));
}

//==============================================================================
// Activates a row each way and counts its onClick calls; returns whether the
// key was consumed for key cases.
template <typename Row>
void checkActivation (Row& row, juce::Component& page, const char* kind)
{
    testsupport::WidgetWindow window (page);
    int clicks = 0;
    row.onClick = [&] (Row* r) {
        EXPECT_EQ (r, &row);
        ++clicks;
    };
    const juce::Point<float> middle (300.0f, 30.0f);

    struct MouseCase
    {
        const char* name;
        std::function<void()> act;
        int clicks;
    };
    const MouseCase mouseCases[] = {
        { "left click", [&] { window.click (row, middle); }, 1 },
        { "click after a drag", [&] { window.drag (row, middle, middle + juce::Point<float> (60.0f, 10.0f)); }, 0 },
        { "right click", [&] { window.click (row, middle, juce::ModifierKeys::rightButtonModifier); }, 0 },
        { "shift click", [&] { window.click (row, middle, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier); }, 1 },
    };
    for (const auto& c : mouseCases)
    {
        clicks = 0;
        c.act();
        EXPECT_EQ (clicks, c.clicks) << kind << ": " << c.name;
    }

    row.grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([&] { return row.hasKeyboardFocus (false); })) << kind;
    struct KeyCase
    {
        const char* name;
        juce::KeyPress key;
        int clicks;
        bool consumed;
    };
    const KeyCase keyCases[] = {
        { "Return", juce::KeyPress (juce::KeyPress::returnKey), 1, true },
        { "Space", juce::KeyPress (juce::KeyPress::spaceKey, {}, ' '), 1, true },
        { "Shift+Return", juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0), 0, false },
        { "Ctrl+Space", juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::ctrlModifier, ' '), 0, false },
        { "Alt+Return", juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::altModifier, 0), 0, false },
        { "a", juce::KeyPress ('a', {}, 'a'), 0, false },
    };
    for (const auto& c : keyCases)
    {
        clicks = 0;
        EXPECT_EQ (window.pressKey (c.key), c.consumed) << kind << ": " << c.name;
        EXPECT_EQ (clicks, c.clicks) << kind << ": " << c.name;
    }
    EXPECT_TRUE (row.getWantsKeyboardFocus());
    EXPECT_EQ (row.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST_F (ListPagesTest, RowActivation)
{
    ResultsPage toneList;
    toneList.addTones (tones (1, 2));
    juce::Array<int> clicked;
    toneList.onToneClicked = [&] (const t3k::Tone& tone) { clicked.add (tone.id); };
    checkActivation (*toneList.getRow (1), toneList, "tone row");

    // The page's own callback: the row's tone.
    toneList.clear();
    toneList.addTones (tones (1, 2));
    {
        testsupport::WidgetWindow window (toneList);
        window.click (*toneList.getRow (1), { 300.0f, 30.0f });
    }
    EXPECT_EQ (clicked, juce::Array<int> (toneList.getRow (1)->tone.id));
    EXPECT_EQ (toneList.getRow (1)->getTitle(), toneList.getRow (1)->tone.title);

    CreatorsPage creatorList;
    auto users = creators();
    users.resize (2);
    creatorList.setCreators (users);
    juce::StringArray clickedCreators;
    creatorList.onCreatorClicked = [&] (const t3k::PublicUser& user) { clickedCreators.add (user.username); };
    {
        testsupport::WidgetWindow window (creatorList);
        window.click (*creatorList.getRow (0), { 300.0f, 30.0f });
    }
    EXPECT_EQ (clickedCreators, juce::StringArray (users[0].username));
    checkActivation (*creatorList.getRow (0), creatorList, "creator row");
    EXPECT_EQ (creatorList.getRow (0)->getTitle(), users[0].display_name);
    EXPECT_EQ (creatorList.getRow (0)->getTooltip(), users[0].bio);
}

TEST_F (ListPagesTest, ArtHoverAndTooltip)
{
    ResultsPage page;
    page.addTones (tones (1, 2));
    auto& row = *page.getRow (0);
    ASSERT_EQ (row.art.getBounds(), juce::Rectangle<int> (12, 4, 53, 48));

    std::vector<std::pair<ResultRow*, bool>> reports;
    page.onArtHover = [&] (ResultRow* r, bool inside) { reports.emplace_back (r, inside); };
    testsupport::WidgetWindow window (page);

    struct Step
    {
        const char* name;
        std::function<void()> act;
        int reportsAfter;
        bool lastFlag;
    };
    const Step steps[] = {
        { "enter the row on the cover", [&] { window.moveTo (row, { 30.0f, 28.0f }); }, 1, true },
        { "move within the cover", [&] { window.moveTo (row, { 50.0f, 40.0f }); }, 1, true },
        { "leave the cover", [&] { window.moveTo (row, { 200.0f, 28.0f }); }, 2, false },
        { "move outside the cover", [&] { window.moveTo (row, { 700.0f, 28.0f }); }, 2, false },
        { "back onto the cover", [&] { window.moveTo (row, { 64.0f, 51.0f }); }, 3, true },
        { "leave the row from inside the cover", [&] { window.moveAway(); }, 4, false },
        { "enter the row outside the cover", [&] { window.moveTo (row, { 600.0f, 28.0f }); }, 4, false },
    };
    for (const auto& s : steps)
    {
        s.act();
        ASSERT_EQ ((int) reports.size(), s.reportsAfter) << s.name;
        EXPECT_EQ (reports.back().first, &row) << s.name;
        EXPECT_EQ (reports.back().second, s.lastFlag) << s.name;
        EXPECT_EQ (row.isArtHovered(), s.lastFlag) << s.name;
    }

    struct TipCase
    {
        float x;
        bool title;
    };
    const TipCase tips[] = { { 89.0f, false }, { 90.0f, true }, { 300.0f, true }, { 431.0f, true }, { 432.0f, false },
                             { 30.0f, false }, { 1000.0f, false } };
    for (const auto& t : tips)
    {
        window.moveTo (row, { t.x, 20.0f });
        EXPECT_EQ (row.getTooltip(), t.title ? row.tone.title : juce::String()) << t.x;
    }
    EXPECT_FALSE (row.tone.title.isEmpty());
}

TEST_F (ListPagesTest, RowContentIrCountAndVerifiedMark)
{
    const auto irTone = findTone ([] (const t3k::Tone& t) { return t.format == "ir"; });
    const auto verifiedTone = findTone ([] (const t3k::Tone& t) { return t.format != "ir" && t.user.is_verified; });
    const auto plainTone = findTone ([] (const t3k::Tone& t) { return t.format != "ir" && ! t.user.is_verified; });
    ASSERT_GT (irTone.irs_count, 0);
    ASSERT_NE (irTone.irs_count, irTone.models_count);

    ResultsPage page;
    page.addTones ({ irTone, verifiedTone, plainTone });
    ASSERT_TRUE (pumpUntil ([&] { return imagesArrived (page); }, 15000));

    // The "Models" column: the IR count for the IR tone. The column's text
    // area holds the number drawn; compare it with a drawing of each count.
    const auto countPicture = [] (int count, int width = 76) {
        juce::Image image (juce::Image::ARGB, width, 56, true);
        juce::Graphics g (image);
        drawText (g, formatThousands (count), theme::font (15.0f), juce::Colour (theme::textSecondary), { 0, 0, width, 56 },
                  juce::Justification::centredRight);
        return image;
    };
    const auto sameAs = [] (const testsupport::Snapshot& shot, juce::Rectangle<int> area, const juce::Image& picture) {
        // Above the divider.
        int differing = 0;
        for (int y = 0; y < area.getHeight() - 1; ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto a = shot.pixelAt (area.getX() + x, area.getY() + y);
                const auto b = picture.getPixelAt (x, y);
                differing += (a.getAlpha() > 100) != (b.getAlpha() > 100) ? 1 : 0;
            }
        return differing;
    };
    auto& irRow = *page.getRow (0);
    const auto irShot = testsupport::takeSnapshot (irRow, "browser-result-row-ir");
    EXPECT_EQ (sameAs (irShot, { 1150, 0, 76, 56 }, countPicture (irTone.irs_count)), 0);
    EXPECT_GT (sameAs (irShot, { 1150, 0, 76, 56 }, countPicture (irTone.models_count)), 0);
    auto& plainRow = *page.getRow (2);
    const auto plainShot = testsupport::takeSnapshot (plainRow, "browser-result-row-plain");
    EXPECT_EQ (sameAs (plainShot, { 1150, 0, 76, 56 }, countPicture (plainTone.models_count)), 0);
    EXPECT_EQ (sameAs (plainShot, { 906, 0, 104, 56 }, countPicture (plainTone.downloads_count, 104)), 0);
    EXPECT_EQ (sameAs (plainShot, { 1034, 0, 92, 56 }, countPicture (plainTone.favorites_count, 92)), 0);

    // The mark after the widest line of the verified creator's name.
    auto& verifiedRow = *page.getRow (1);
    ASSERT_TRUE (verifiedRow.mark.isVisible());
    EXPECT_FALSE (plainRow.mark.isVisible());
    const int widest = (int) std::ceil (verifiedRow.creatorBlock.getWidestLine());
    EXPECT_GT (widest, 10);
    EXPECT_LE (widest, 118);
    EXPECT_EQ (verifiedRow.mark.getBounds(), juce::Rectangle<int> (506 + widest, 19, 18, 18));
    const auto name = verifiedTone.user.display_name.isNotEmpty() ? verifiedTone.user.display_name : verifiedTone.user.username;
    EXPECT_EQ (verifiedRow.creatorBlock.getText(), name);

    // Cover and avatar from the tone's record, the avatar round.
    EXPECT_EQ (verifiedRow.art.getUrl(), verifiedTone.images[0]);
    EXPECT_EQ (verifiedRow.avatar.getUrl(), verifiedTone.user.avatar_url);
    EXPECT_TRUE (verifiedRow.avatar.round);
    EXPECT_EQ (verifiedRow.avatar.getBounds(), juce::Rectangle<int> (456, 11, 34, 34));
    EXPECT_EQ (verifiedRow.art.cornerRadius, 6.0f);
    EXPECT_TRUE (verifiedRow.art.image.isValid());

    // A title too long for two lines ends in an ellipsis on the second.
    auto longTone = plainTone;
    longTone.title = juce::String::repeatedString ("Stack Eight Hundred Crunch ", 10);
    ResultRow longRow (longTone);
    EXPECT_EQ (longRow.titleBlock.getLineCount(), 2);
    EXPECT_TRUE (longRow.titleBlock.isTruncated());
    EXPECT_LE (longRow.titleBlock.getWidestLine(), 342.0f);
}

TEST (ResultRowImages, NoImagesGiveEmptyAddresses)
{
    t3k::Tone tone;
    tone.title = "Untitled";
    tone.user.username = "nobody";
    ResultRow row (tone);
    EXPECT_TRUE (row.art.getUrl().isEmpty());
    EXPECT_TRUE (row.avatar.getUrl().isEmpty());
    EXPECT_EQ (row.creatorBlock.getText(), "nobody");
    EXPECT_FALSE (row.mark.isVisible());
}

//==============================================================================
// Counts the paints of a small transparent probe placed over part of a panel.
struct PaintProbe : public juce::Component
{
    PaintProbe() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics&) override { ++paints; }
    int paints = 0;
};

TEST_F (ListPagesTest, SkeletonPulse)
{
    ResultsPage page;
    page.addTones (tones (1, 3));
    page.setLoading (true);
    page.stopTimer();   // the test ticks the pulse itself

    // The alpha: between 55 % and 100 % of the skeleton colour.
    float low = 1.0f, high = 0.0f;
    float previous = page.getPulsePhase();
    for (int tick = 0; tick < 200; ++tick)
    {
        page.timerCallback();
        const auto phase = page.getPulsePhase();
        EXPECT_GE (phase, 0.0f);
        EXPECT_LE (phase, 6.2831855f);
        // One step on, or one step on less a full turn.
        EXPECT_NEAR (phase > previous ? phase - previous : phase + 6.2831855f - previous, 0.1308997f, 1e-4f) << tick;
        previous = phase;
        const auto alpha = page.skeletonColour().getFloatAlpha();
        low = juce::jmin (low, alpha);
        high = juce::jmax (high, alpha);
        EXPECT_EQ (page.skeletonColour().withAlpha (1.0f), juce::Colour (theme::skeleton));
    }
    EXPECT_NEAR (low, 0.55f, 0.01f);
    EXPECT_NEAR (high, 1.0f, 0.005f);

    // Only the band below the rows repaints: a probe inside the band is
    // painted again, one over the rows and one over the header are not.
    PaintProbe inBand, overRows, overHeader;
    inBand.setBounds (600, 40 + 3 * 56 + 100, 20, 20);
    overRows.setBounds (600, 40 + 56, 20, 20);
    overHeader.setBounds (600, 10, 20, 20);
    for (auto* probe : { &inBand, &overRows, &overHeader })
        page.panel.addAndMakeVisible (probe);
    testsupport::WidgetWindow window (page);
    // The rows' art and avatars repaint their rows when they arrive: they
    // must all be in before the rounds count paints over the rows.
    ASSERT_TRUE (pumpUntil ([&] { return imagesArrived (page); }, 15000));
    ASSERT_TRUE (pumpUntil ([&] { return inBand.paints > 0 && overRows.paints > 0 && overHeader.paints > 0; }));
    // A tick that repainted more than the band would paint the probes over
    // the rows and the header in every round; the window system may repaint
    // the whole window now and then on its own (a loaded machine's late
    // expose), so a round that saw such a repaint is tried again.
    int cleanRounds = 0;
    for (int round = 0; round < 8 && cleanRounds < 3; ++round)
    {
        // A full repaint first: whatever the window still had to paint goes
        // with it.
        inBand.paints = overRows.paints = overHeader.paints = 0;
        page.panel.repaint();
        ASSERT_TRUE (pumpUntil ([&] { return inBand.paints > 0 && overRows.paints > 0 && overHeader.paints > 0; })) << round;

        inBand.paints = overRows.paints = overHeader.paints = 0;
        page.timerCallback();
        ASSERT_TRUE (pumpUntil ([&] { return inBand.paints > 0; })) << round;
        testsupport::drainMessages();
        if (overRows.paints == 0 && overHeader.paints == 0)
            ++cleanRounds;
    }
    EXPECT_EQ (cleanRounds, 3) << "the pulse repainted more than its band";
    for (auto* probe : { &inBand, &overRows, &overHeader })
        page.panel.removeChildComponent (probe);
}

TEST_F (ListPagesTest, StateBandsPainted)
{
    ResultsPage page;
    page.addTones (tones (1, 3));
    const int d = 16 + 40 + 3 * 56;
    const juce::Colour secondary (theme::textSecondary);

    page.setEndReached();
    auto shot = testsupport::takeSnapshot (page, "browser-results-end", testsupport::darkBackground);
    EXPECT_GT (shot.countPixels ({ 21, d, 1238, 48 }, juce::Colour (lists::endText), 40), 20);

    page.setErrorText ("Search failed (HTTP 500): Internal error");
    shot = testsupport::takeSnapshot (page, "browser-results-error", testsupport::darkBackground);
    EXPECT_GT (shot.countPixels ({ 21, d + 8, 1238, 28 }, secondary, 40), 30);
    EXPECT_TRUE (page.retryButton.isVisible());

    // Loading, at the pulse's brightest: column 0's block and a bar of each
    // other column in the first skeleton row.
    page.setLoading (true);
    page.stopTimer();
    while (std::abs (page.skeletonColour().getFloatAlpha() - 1.0f) > 0.01f)
        page.timerCallback();
    shot = testsupport::takeSnapshot (page, "browser-results-loading", testsupport::darkBackground);
    const juce::Colour skeleton (theme::skeleton);
    const int c = d + 28;
    EXPECT_TRUE (shot.hasColourAt (21 + 12 + 26, c, skeleton, 2));
    for (const auto& column : lists::toneColumns())
    {
        if (column.x == 0)
            continue;
        const int x = column.rightAligned ? column.right() - 60 + 24 : column.x + 12 + 10;
        EXPECT_TRUE (shot.hasColourAt (21 + x, c, skeleton, 2)) << column.label;
        EXPECT_TRUE (shot.hasColourAt (21 + x, c + 56 * 4, skeleton, 2)) << column.label;
        EXPECT_FALSE (shot.hasColourAt (21 + x, c + 12, skeleton, 2)) << column.label;
    }
    EXPECT_EQ (shot.countPixels ({ 21, d + 8, 1238, 28 }, secondary, 40), 0);
}

//==============================================================================
TEST_F (ListPagesTest, CreatorsPageStates)
{
    auto users = creators();
    ASSERT_GE (users.size(), 4u);
    users.resize (4);

    CreatorsPage page;
    int retries = 0;
    page.onRetry = [&] { ++retries; };

    struct Case
    {
        const char* name;
        std::function<void()> act;
        int rows, height;
        bool retry;
    };
    const Case cases[] = {
        { "idle", [&] { page.clear(); }, 0, 80, false },
        { "loading", [&] { page.showLoading(); }, 0, 40 + 320 + 40, false },
        { "rows", [&] { page.setCreators (users); }, 4, 40 + 4 * 64 + 40, false },
        { "empty error keeps the rows", [&] { page.setErrorText ({}); }, 4, 40 + 4 * 64 + 40, false },
        { "error", [&] { page.setErrorText ("Could not reach TONE3000."); }, 0, 40 + 96 + 40, true },
        { "loading again", [&] { page.showLoading(); }, 0, 400, false },
        { "error while loading", [&] { page.setErrorText ("Request failed (HTTP 500)"); }, 0, 176, true },
        { "empty", [&] { page.setCreators ({}); }, 0, 40 + 96 + 40, false },
    };
    for (const auto& c : cases)
    {
        c.act();
        EXPECT_EQ (page.getNumRows(), c.rows) << c.name;
        EXPECT_EQ (page.getHeight(), c.height) << c.name;
        EXPECT_EQ (page.relayout(), c.height) << c.name;
        EXPECT_EQ (page.getWidth(), 1280) << c.name;
        EXPECT_TRUE (page.panel.isVisible()) << c.name;
        EXPECT_EQ (page.panel.getBounds(), juce::Rectangle<int> (21, 16, 1238, c.height - 40)) << c.name;
        EXPECT_EQ (page.retryButton.isVisible(), c.retry) << c.name;
        for (int i = 0; i < page.getNumRows(); ++i)
        {
            EXPECT_EQ (page.getRow (i)->getBounds(), juce::Rectangle<int> (0, 40 + 64 * i, 1238, 64)) << c.name;
            EXPECT_EQ (page.getRow (i)->isLastRow(), i == page.getNumRows() - 1) << c.name;
        }
        if (c.retry)
        {
            const int w = page.retryButton.getPreferredWidth();
            EXPECT_EQ (page.retryButton.getBounds(), juce::Rectangle<int> ((1238 - w) / 2, 80, w, 36)) << c.name;
        }
    }
    page.retryButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return retries == 1; }));

    // What each state paints below the header.
    const juce::Colour secondary (theme::textSecondary), skeleton (theme::skeleton);
    page.setCreators ({});
    auto shot = testsupport::takeSnapshot (page, "browser-creators-empty", testsupport::darkBackground);
    EXPECT_GT (shot.countPixels ({ 21, 56, 1238, 96 }, secondary, 40), 30);
    page.showLoading();
    shot = testsupport::takeSnapshot (page, "browser-creators-loading", testsupport::darkBackground);
    for (int k = 0; k < 5; ++k)
    {
        const int c = 56 + 32 + 64 * k;
        EXPECT_TRUE (shot.hasColourAt (21 + 32, c, skeleton, 0)) << k;         // the avatar circle
        EXPECT_TRUE (shot.hasColourAt (21 + 84 + 100, c, skeleton, 0)) << k;   // the name bar
        EXPECT_TRUE (shot.hasColourAt (21 + 1238 - 30, c, skeleton, 0)) << k;  // the last count's bar
        EXPECT_FALSE (shot.hasColourAt (21 + 84 + 240, c, skeleton, 0)) << k;  // the bar is 40 % of the column
    }
    // Static: nothing pulses.
    EXPECT_EQ (shot.pixelAt (21 + 32, 56 + 32), testsupport::takeSnapshot (page, "browser-creators-loading-2").pixelAt (21 + 32, 56 + 32));
}

TEST_F (ListPagesTest, CreatorRowContent)
{
    auto users = creators();
    const t3k::PublicUser* verified = nullptr;
    for (const auto& u : users)
        if (u.is_verified)
            verified = &u;
    ASSERT_NE (verified, nullptr);
    CreatorsPage page;
    page.setCreators ({ *verified });
    auto& row = *page.getRow (0);
    EXPECT_EQ (row.avatar.getBounds(), juce::Rectangle<int> (12, 12, 40, 40));
    EXPECT_TRUE (row.avatar.round);
    EXPECT_EQ (row.avatar.getUrl(), verified->avatar_url);
    ASSERT_TRUE (row.mark.isVisible());
    const int widest = (int) std::ceil (row.nameBlock.getWidestLine());
    EXPECT_EQ (row.mark.getBounds(), juce::Rectangle<int> (widest + 91, 13, 18, 18));

    ASSERT_TRUE (pumpUntil ([&] { return ! row.avatar.loading; }, 15000));
    const auto shot = testsupport::takeSnapshot (row, "browser-creator-row");
    // "@" and the user name under the name, in the muted colour.
    EXPECT_GT (shot.countPixels ({ 84, 34, 300, 18 }, juce::Colour (theme::textMuted), 40), 10);
    EXPECT_GT (shot.countPixels ({ 84, 12, 300, 20 }, juce::Colour (theme::textPrimary), 40), 10);
    // Each count in its column's text area.
    for (int i = 2; i < 6; ++i)
        EXPECT_GT (shot.countPixels (lists::creatorColumns()[(size_t) i].textArea (0, 64), juce::Colour (theme::textSecondary), 40), 5) << i;
}

//==============================================================================
TEST_F (ListPagesTest, DiscoverPageLayoutAndCallbacks)
{
    DiscoverPage page;
    EXPECT_EQ (page.getWidth(), 1280);
    EXPECT_EQ (page.trendingList.getY(), 52);
    EXPECT_EQ (page.getHeight(), 2 * (52 + 200));

    int layouts = 0;
    struct Counter : public juce::ComponentListener
    {
        explicit Counter (int& n) : count (n) {}
        void componentMovedOrResized (juce::Component&, bool, bool) override { ++count; }
        int& count;
    } counter (layouts);
    page.latestList.addComponentListener (&counter);

    // A list that changes size lays the page out again, once: the latest
    // list moves down once.
    page.trendingList.addTones (tones (1, 5));
    EXPECT_EQ (layouts, 1);
    EXPECT_EQ (page.trendingList.getBounds(), juce::Rectangle<int> (0, 52, 1280, 40 + 5 * 56 + 40));
    const int latestY = 52 + page.trendingList.getHeight() + 52;
    EXPECT_EQ (page.latestList.getY(), latestY);
    EXPECT_EQ (page.getHeight(), latestY + 200);

    layouts = 0;
    page.latestList.addTones (tones (2, 3));
    EXPECT_EQ (page.getHeight(), latestY + 248);
    EXPECT_EQ (page.relayout(), latestY + 248);
    page.latestList.removeComponentListener (&counter);

    // The visible top reaches each list in its own coordinates.
    page.setScrollTop (latestY + 100);
    EXPECT_EQ (page.latestList.getVisibleTop(), 100);
    EXPECT_EQ (page.trendingList.getVisibleTop(), latestY + 100 - 52);
    EXPECT_EQ (page.latestList.header.getY(), 100 - 16);
    EXPECT_EQ (page.trendingList.header.getY(), page.trendingList.panel.getHeight() - 40);

    // Callbacks, the retry with its feed.
    juce::Array<int> clicked, retried;
    int hovers = 0;
    page.onToneClicked = [&] (const t3k::Tone& tone) { clicked.add (tone.id); };
    page.onRetry = [&] (DiscoverPage::FEED feed) { retried.add ((int) feed); };
    page.onArtHover = [&] (ResultRow*, bool) { ++hovers; };
    page.latestList.setErrorText ("Request failed");
    page.latestList.retryButton.triggerClick();
    page.trendingList.setErrorText ("Request failed");
    page.trendingList.retryButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return retried.size() == 2; }));
    EXPECT_EQ (retried, juce::Array<int> (DiscoverPage::LATEST, DiscoverPage::TRENDING));
    page.trendingList.getRow (2)->onClick (page.trendingList.getRow (2));
    EXPECT_EQ (clicked, juce::Array<int> (page.trendingList.getRow (2)->tone.id));
    page.latestList.getRow (0)->onArtHover (page.latestList.getRow (0), true);
    EXPECT_EQ (hovers, 1);

    page.clearLists();
    EXPECT_EQ (page.trendingList.getNumRows(), 0);
    EXPECT_EQ (page.latestList.getNumRows(), 0);
    EXPECT_EQ (page.getHeight(), 2 * (52 + 200));
}

TEST_F (ListPagesTest, DiscoverGearTextFollowsTrendingOnly)
{
    DiscoverPage page;
    page.trendingList.addTones (tones (1, 2));
    page.latestList.addTones (tones (2, 2));
    const auto titleFont = theme::font (22.0f, true);
    const int x = textWidth (titleFont, "Trending") + 31;
    const int latestTitleX = 21 + textWidth (titleFont, "Latest");
    const juce::Colour secondary (theme::textSecondary);
    const auto trendingBand = juce::Rectangle<int> (x, page.trendingList.getY() - 28, 1259 - x, 28);
    const auto latestBand = juce::Rectangle<int> (latestTitleX + 2, page.latestList.getY() - 28, 600, 28);

    auto shot = testsupport::takeSnapshot (page, "browser-discover-no-gear", testsupport::darkBackground);
    EXPECT_EQ (shot.countPixels (trendingBand, secondary, 40), 0);
    EXPECT_GT (shot.countPixels ({ 21, page.trendingList.getY() - 28, 100, 28 }, juce::Colour (theme::textPrimary), 40), 20);

    page.setGearText ("Amp Head");
    shot = testsupport::takeSnapshot (page, "browser-discover-gear", testsupport::darkBackground);
    EXPECT_GT (shot.countPixels (trendingBand, secondary, 40), 20);
    EXPECT_EQ (shot.countPixels (latestBand, secondary, 40), 0);
}

//==============================================================================
TEST_F (ListPagesTest, YourTonesPage)
{
    YourTonesPage page;
    EXPECT_EQ (page.kindChips.getTitle(), "Your tones");
    ASSERT_EQ (page.kindChips.chips.size(), 3);
    EXPECT_EQ (page.kindChips.chips[0]->getButtonText(), "Favorites");
    EXPECT_EQ (page.kindChips.chips[1]->getButtonText(), "Created");
    EXPECT_EQ (page.kindChips.chips[2]->getButtonText(), "Downloaded");
    EXPECT_EQ (page.getKind(), 0);

    int total = 0;
    for (auto* chip : page.kindChips.chips)
        total += chip->preferredWidth();
    EXPECT_EQ (page.kindChips.getBounds(), juce::Rectangle<int> (21, 16, total + 16, 40));
    EXPECT_EQ (page.list.getBounds(), juce::Rectangle<int> (0, 56, 1280, 200));
    EXPECT_EQ (page.getHeight(), 256);

    int changes = 0;
    page.onKindChanged = [&] { ++changes; };
    page.kindChips.setSelectedIndex (2);
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (page.getKind(), YourTonesPage::downloaded);

    page.list.addTones (tones (1, 3));
    EXPECT_EQ (page.getHeight(), 56 + 248);
    EXPECT_EQ (page.rowsBottom(), 56 + 4 * 56);
    page.setScrollTop (56 + 16 + 60);
    EXPECT_EQ (page.list.header.getY(), 60);

    // The summary ends at x 1259.
    page.setSummary ("3 favorites");
    const auto shot = testsupport::takeSnapshot (page, "browser-your-tones", testsupport::darkBackground);
    const juce::Colour secondary (theme::textSecondary);
    int rightmost = -1, leftmost = 99999;
    for (int x = page.kindChips.getRight(); x < 1280; ++x)
        if (shot.countPixels ({ x, 16, 1, 40 }, secondary, 10) > 0)
        {
            rightmost = x;
            leftmost = juce::jmin (leftmost, x);
        }
    EXPECT_LE (rightmost, 1259);
    EXPECT_GE (rightmost, 1250);
    EXPECT_GT (leftmost, page.kindChips.getRight() + 24);
}

//==============================================================================
// The results page with 30 rows in the view's scroll area: images from the
// simulated service, a row hovered, the header pinned after a scroll and the
// skeleton band below the rows.
TEST_F (ListPagesTest, ResultsPageGallery)
{
    juce::Viewport area;
    area.setSize (1280, 812);
    area.setScrollBarsShown (true, false);
    ResultsPage page;
    area.setViewedComponent (&page, false);
    page.addTones (tones (1, 25));
    page.addTones (tones (2, 5));
    ASSERT_EQ (page.getNumRows(), 30);
    page.setLoading (true);
    page.stopTimer();
    ASSERT_TRUE (pumpUntil ([&] { return imagesArrived (page); }, 30000));
    int withImages = 0;
    for (const auto& row : page.rows)
        withImages += row->art.image.isValid() && row->avatar.image.isValid() ? 1 : 0;
    EXPECT_EQ (withImages, 30);

    const int top = page.rowsBottom() - 600;
    area.setViewPosition (0, top);
    page.setScrollTop (area.getViewPositionY());
    ASSERT_TRUE (page.header.isPinned());
    testsupport::WidgetWindow window (area);
    auto& hovered = *page.getRow (25);
    window.moveTo (hovered, { 700.0f, 20.0f });
    ASSERT_TRUE (hovered.isHovered());

    const auto shot = testsupport::takeSnapshot (area, "browser-results-page", testsupport::darkBackground);
    const auto toArea = [&] (juce::Component& c, juce::Point<int> p) { return area.getLocalPoint (&c, p); };

    // The panel's fill beside a row's content, a divider, the hover fill.
    const auto fillAt = toArea (*page.getRow (24), { 700, 10 });
    EXPECT_TRUE (shot.hasColourAt (fillAt.x, fillAt.y, juce::Colour (theme::panel), 0));
    const auto dividerAt = toArea (*page.getRow (24), { 700, 55 });
    EXPECT_TRUE (shot.hasColourAt (dividerAt.x, dividerAt.y, juce::Colour (theme::rowDivider), 0));
    const auto hoverAt = toArea (hovered, { 700, 10 });
    EXPECT_TRUE (shot.hasColourAt (hoverAt.x, hoverAt.y, juce::Colour (lists::rowHoverFill), 0));
    // The pinned header at the top of the visible area, its corner square.
    const auto headerAt = toArea (page.header, { 0, 0 });
    EXPECT_EQ (headerAt.y, 0);
    EXPECT_TRUE (shot.hasColourAt (headerAt.x + 1, 1, juce::Colour (lists::headerFill), 0));
    EXPECT_GT (shot.countPixels ({ headerAt.x + 90, 0, 300, 40 }, juce::Colour (theme::textSecondary), 40), 10);
    // The skeleton below the last row.
    const auto bandAt = toArea (page.panel, { 12 + 26, 40 + 30 * 56 + 28 });
    const auto skeletonOverPanel = juce::Colour (theme::panel).interpolatedWith (juce::Colour (theme::skeleton),
                                                                                page.skeletonColour().getFloatAlpha());
    EXPECT_TRUE (shot.hasColourAt (bandAt.x, bandAt.y, skeletonOverPanel, 3));
    // A cover in its rounded frame.
    const auto coverAt = toArea (*page.getRow (24), { 12 + 26, 28 });
    EXPECT_TRUE (shot.lacksColourAt (coverAt.x, coverAt.y, juce::Colour (theme::artPlaceholder), 2));

    area.setViewedComponent (nullptr, false);
}

TEST_F (ListPagesTest, OtherPagesGallery)
{
    {
        CreatorsPage page;
        page.setCreators (creators());
        ASSERT_TRUE (pumpUntil ([&] {
            for (const auto& row : page.rows)
                if (row->avatar.loading)
                    return false;
            return true;
        }, 30000));
        testsupport::WidgetWindow window (page);
        window.moveTo (*page.getRow (1), { 700.0f, 30.0f });
        const auto shot = testsupport::takeSnapshot (page, "browser-creators-page", testsupport::darkBackground);
        EXPECT_TRUE (shot.hasColourAt (21 + 700, 16 + 40 + 64 + 10, juce::Colour (lists::rowHoverFill), 0));
    }
    {
        DiscoverPage page;
        page.trendingList.addTones (tones (1, 4));
        page.latestList.addTones (tones (2, 4));
        page.latestList.setEndReached();
        page.setGearText ("Amp Head");
        ASSERT_TRUE (pumpUntil ([&] { return imagesArrived (page.trendingList) && imagesArrived (page.latestList); }, 30000));
        testsupport::takeSnapshot (page, "browser-discover-page", testsupport::darkBackground);
    }
    {
        YourTonesPage page;
        page.list.addTones (tones (1, 6));
        page.setSummary ("6 favorites");
        ASSERT_TRUE (pumpUntil ([&] { return imagesArrived (page.list); }, 30000));
        testsupport::takeSnapshot (page, "browser-your-tones-page", testsupport::darkBackground);
    }
}
}
