#include <gtest/gtest.h>

#include "modelsvc/browser/AssetPage.h"
#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/GearBadges.h"
#include "modelsvc/client/ImageLoader.h"
#include "modelsvc/client/ModelServiceFixture.h"
#include "platform/Launcher.h"
#include "platform/ProgramClock.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <memory>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace assetpagetest
{
using namespace t3b;
using testsupport::pumpUntil;

t3k::Taxonomy named (const juce::String& name)
{
    return { name, 0 };
}

t3k::Tone plainTone()
{
    t3k::Tone tone;
    tone.id = 77;
    tone.title = "Brit";
    tone.gear = "amp";
    tone.format = "nam";
    tone.license = "t3k";
    tone.url = "https://tones.example/tones/77";
    tone.user.username = "ampfolk";
    tone.user.display_name = "Amp Folk";
    tone.user.url = "https://tones.example/ampfolk";
    return tone;
}

// A title of so many lines, one word each.
juce::String titleOfLines (int lines)
{
    juce::StringArray words;
    for (int i = 0; i < lines; ++i)
        words.add ("Line" + juce::String (i + 1));
    return words.joinIntoString ("\n");
}

//==============================================================================
// The cover is as tall as the header beside it: the title's lines of 28,
// the makes block (at least 32) and 153.
TEST (AssetPageHeader, CoverFitsTheHeader)
{
    const auto titleFont = theme::font (22.0f);
    // One-line texts: each fits the narrowest column the page can have.
    ASSERT_LT (textWidth (titleFont, "Brit"), 738 - 380);
    ASSERT_LT (textWidth (theme::font (15.0f), "Harrowgate"), 738 - 380 - 124);

    struct Case
    {
        const char* name;
        juce::String title;
        juce::StringArray makes;
        int cover;
        bool withinSixPasses;
    };
    const auto oneLine = 28, makesBlock = juce::jmax (32, 20 + 18);
    const Case cases[] = {
        { "one line, no makes", "Brit", {}, oneLine + 32 + 153, true },
        { "blank makes count as none", "Brit", { "  ", "" }, oneLine + 32 + 153, true },
        { "two lines", titleOfLines (2), {}, 2 * oneLine + 32 + 153, true },
        { "four lines", titleOfLines (4), {}, 4 * oneLine + 32 + 153, true },
        { "six lines", titleOfLines (6), {}, 6 * oneLine + 32 + 153, true },
        { "seven lines reach the largest cover", titleOfLines (7), {}, 380, true },
        { "nine lines stay at the largest", titleOfLines (9), {}, 380, false },
        { "one make", "Brit", { "Harrowgate" }, oneLine + makesBlock + 153, true },
        { "makes and two lines", titleOfLines (2), { " Harrowgate ", "Quillon" }, 2 * oneLine + makesBlock + 153, true },
    };

    for (const auto& c : cases)
    {
        AssetPage page;
        page.setSize (1280, 10);
        auto tone = plainTone();
        tone.title = c.title;
        for (const auto& m : c.makes)
            tone.makes.push_back (named (m));
        page.setTone (tone);

        const int a = page.artSize;
        EXPECT_EQ (a, c.cover) << c.name;
        EXPECT_LE (page.fitPasses, 6) << c.name;
        if (! c.withinSixPasses)
        {
            EXPECT_EQ (page.fitPasses, 6) << c.name;
        }
        EXPECT_EQ (page.art.getBounds(), juce::Rectangle<int> (262, 16, a, a)) << c.name;
        EXPECT_EQ (page.textColumnX, a + 284) << c.name;
        const int x = a + 284, width = 738 - a;
        // Three buttons under the title's rule; the view button shows for a
        // tone with an address.
        const int f = 16 + page.titleText.getLineCount() * 28 + 19;
        EXPECT_EQ (page.titleRuleY, f - 13) << c.name;
        EXPECT_EQ (page.favoriteButton.getBounds(), juce::Rectangle<int> (x + width - 112, f, 32, 32)) << c.name;
        EXPECT_EQ (page.viewButton.getBounds(), juce::Rectangle<int> (x + width - 32, f, 32, 32)) << c.name;
        const int m = c.makes.joinIntoString ("").trim().isEmpty() ? 32 : makesBlock;
        EXPECT_EQ (page.badgeCentreY, f + m + 23) << c.name;
        EXPECT_EQ (page.avatar.getBounds(), juce::Rectangle<int> (x, f + m + 48, 34, 34)) << c.name;
        EXPECT_EQ (page.countsY, f + m + 94) << c.name;
        EXPECT_EQ (page.licenceY, f + m + 116) << c.name;
        EXPECT_EQ (page.makesLabelBounds.isEmpty(), m == 32) << c.name;
    }
}

// A long title wraps more as the cover grows; the fit gives up after six
// passes at the largest cover.
TEST (AssetPageHeader, AWrappingTitleStopsAfterSixPasses)
{
    AssetPage page;
    page.setSize (1280, 10);
    auto tone = plainTone();
    tone.title = juce::String::repeatedString ("Overdriven British stack with a boosted front end ", 8).trim();
    page.setTone (tone);
    EXPECT_EQ (page.fitPasses, 6);
    EXPECT_EQ (page.artSize, 380);
    EXPECT_GT (page.titleText.getLineCount(), 8);

    // A title that needs a second line once the cover grows, and settles.
    const auto font = theme::font (22.0f);
    juce::String settling;
    while (textWidth (font, settling + " Word") <= 738 - 213)
        settling << " Word";
    settling = settling.trim() + " Wordy";
    tone.title = settling;
    page.setTone (tone);
    EXPECT_LT (page.fitPasses, 6);
    EXPECT_EQ (page.artSize, page.titleText.getLineCount() * 28 + 185);
    EXPECT_GE (page.titleText.getLineCount(), 2);
}

TEST (AssetPageHeader, TheViewButtonFollowsTheAddress)
{
    AssetPage page;
    page.setSize (1280, 10);
    auto tone = plainTone();
    page.setTone (tone);
    EXPECT_TRUE (page.viewButton.isVisible());
    tone.url = {};
    page.setTone (tone);
    EXPECT_FALSE (page.viewButton.isVisible());
    // Without it the two other buttons move to the column's right.
    const int x = page.textColumnX, width = 738 - page.artSize;
    EXPECT_EQ (page.shareButton.getRight(), x + width - 80 + 8 + 72);
    EXPECT_EQ (page.shareButton.getTitle(), "Share");
    EXPECT_EQ (page.shareButton.getTooltip(), "Copy link");
    EXPECT_EQ (page.viewButton.getTitle(), "View on TONE3000");
}

//==============================================================================
TEST (AssetPageTags, OneChipPerDistinctTag)
{
    AssetPage page;
    page.setSize (1280, 10);
    auto tone = plainTone();
    for (const auto* name : { "rock", "Rock ", "ROCK", "", "   " })
        tone.tags.push_back (named (name));
    page.setTone (tone);

    ASSERT_EQ (page.tagChips.size(), 1u);
    auto& chip = *page.tagChips[0];
    EXPECT_EQ (chip.text, "ROCK");
    EXPECT_EQ (chip.getName(), "rock");
    EXPECT_EQ (chip.getTitle(), "Search tag ROCK");
    EXPECT_EQ (chip.getWidth(), textWidth (theme::font (13.0f), "ROCK") + 12);
    EXPECT_EQ (chip.getHeight(), 22);

    juce::StringArray clicked;
    page.onTagClicked = [&] (const juce::String& name) { clicked.add (name); };
    chip.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return clicked.size() == 1; }));
    EXPECT_EQ (clicked[0], "rock");

    // From the keyboard: Return and Space without modifier keys.
    testsupport::WidgetWindow window (page);
    chip.grabKeyboardFocus();
    ASSERT_TRUE (chip.hasKeyboardFocus (false));
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (window.pressKey (juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, 0)));
    ASSERT_TRUE (pumpUntil ([&] { return clicked.size() == 3; }));
    testsupport::pumpPending();
    EXPECT_EQ (clicked.size(), 3);
    const auto focused = testsupport::takeSnapshot (chip, "asset-page-tag-focused");
    EXPECT_TRUE (focused.hasColourAt (chip.getWidth() / 2, 0, juce::Colour (0xff3a4044), 30));

    // Blank tags only: no chips and no rule.
    tone.tags = { named (" "), named ("") };
    page.setTone (tone);
    EXPECT_TRUE (page.tagChips.empty());
    EXPECT_EQ (page.tagsRuleY, -1);
}

TEST (AssetPageTags, ChipsWrapBeforeTheColumnEnd)
{
    AssetPage page;
    page.setSize (1280, 10);
    auto tone = plainTone();
    for (int i = 0; i < 40; ++i)
        tone.tags.push_back (named ("tag number " + juce::String (i * 37)));
    tone.tags.push_back (named (juce::String::repeatedString ("very long tag ", 80)));
    page.setTone (tone);
    ASSERT_EQ (page.tagChips.size(), 41u);

    const int c = juce::jmax (page.artSize, page.titleText.getLineCount() * 28 + 32 + 153);
    EXPECT_EQ (page.tagsRuleY, c + 36);
    int x = 262, y = c + 51, rowsSeen = 1;
    for (auto& chip : page.tagChips)
    {
        if (x != 262 && x + chip->getWidth() > 1022)
        {
            x = 262;
            y += 26;
            ++rowsSeen;
        }
        EXPECT_EQ (chip->getPosition(), juce::Point<int> (x, y)) << chip->text;
        EXPECT_LE (chip->getRight(), 1022) << chip->text;
        x += chip->getWidth() + 4;
    }
    EXPECT_GT (rowsSeen, 3);
    // The long one is held to the column's width.
    EXPECT_EQ (page.tagChips.back()->getWidth(), 760);
    // The description (none) and the models rule follow the last row.
    EXPECT_EQ (page.descriptionHeadingY, -1);
    EXPECT_EQ (page.modelsRuleY, y + 22 + 24);
}

//==============================================================================
// A box whose natural height the test chooses (text heights come in steps
// of 24 and link rows in steps of 26).
class FixedHeightBox : public AssetPage::DescriptionBox
{
public:
    int naturalHeight() const override { return height; }
    int height = 121;
};

TEST (AssetPageDescription, FoldsAbove120)
{
    struct Case
    {
        const char* name;
        juce::String text;
        int fixedHeight;   // 0: the text's own
        int natural;
        bool folds;
    };
    const Case cases[] = {
        { "exactly 120", "one\ntwo\nthree\nfour\nfive", 0, 120, false },
        { "121", "short", 121, 121, true },
        { "six lines", "one\ntwo\nthree\nfour\nfive\nsix", 0, 144, true },
    };

    for (const auto& c : cases)
    {
        AssetPage page;
        page.setSize (1280, 10);
        if (c.fixedHeight > 0)
        {
            page.removeChildComponent (page.description.get());
            auto box = std::make_unique<FixedHeightBox>();
            box->height = c.fixedHeight;
            page.description = std::move (box);
            page.addAndMakeVisible (*page.description);
        }
        auto tone = plainTone();
        tone.description = c.text;
        page.setTone (tone);
        int heightCalls = 0;
        page.onHeightChanged = [&] { ++heightCalls; };

        auto& box = *page.description;
        EXPECT_EQ (box.naturalHeight(), c.natural) << c.name;
        EXPECT_TRUE (box.isVisible()) << c.name;
        EXPECT_GE (page.descriptionHeadingY, 0) << c.name;
        EXPECT_EQ (box.getY(), page.descriptionHeadingY + 28) << c.name;
        EXPECT_EQ (box.getHeight(), juce::jmin (120, c.natural)) << c.name;
        EXPECT_EQ (page.showMoreButton.isVisible(), c.folds) << c.name;

        // The fade: black at the box's bottom, only while folded.
        const auto shot = testsupport::takeSnapshot (box, "asset-page-description-" + juce::String (c.natural));
        EXPECT_EQ (shot.maxAlpha ({ 700, box.getHeight() - 3, 50, 3 }) > 200, c.folds) << c.name;
        if (! c.folds)
            continue;

        EXPECT_EQ (page.showMoreButton.getButtonText(), "SHOW MORE");
        EXPECT_EQ (page.showMoreButton.getBounds(),
                   juce::Rectangle<int> (262, box.getBottom() + 12, page.showMoreButton.preferredWidth(), 22));
        const int folded = page.getHeight();
        page.showMoreButton.triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return heightCalls > 0; })) << c.name;
        testsupport::pumpPending();
        EXPECT_EQ (heightCalls, 1) << c.name;
        EXPECT_EQ (page.showMoreButton.getButtonText(), "SHOW LESS");
        EXPECT_EQ (page.showMoreButton.getTitle(), "SHOW LESS");
        EXPECT_EQ (box.getHeight(), c.natural) << c.name;
        EXPECT_EQ (page.getHeight(), folded + c.natural - 120) << c.name;
        EXPECT_TRUE (page.showMoreButton.isVisible());
        const auto open = testsupport::takeSnapshot (box, "asset-page-description-open");
        EXPECT_LT (open.maxAlpha ({ 700, box.getHeight() - 3, 50, 3 }), 200) << c.name;

        // A new tone folds it again.
        page.setTone (tone);
        EXPECT_FALSE (box.expanded);
        EXPECT_EQ (page.showMoreButton.getButtonText(), "SHOW MORE");
    }
}

TEST (AssetPageDescription, NoTextAndNoLinksShowNothing)
{
    AssetPage page;
    page.setSize (1280, 10);
    auto tone = plainTone();
    tone.description = "  \n ";
    tone.links = { "", "   " };
    page.setTone (tone);
    EXPECT_FALSE (page.description->isVisible());
    EXPECT_FALSE (page.showMoreButton.isVisible());
    EXPECT_EQ (page.descriptionHeadingY, -1);
    const int c = juce::jmax (page.artSize, 28 + 32 + 153) + 16;
    EXPECT_EQ (page.modelsRuleY, c + 24);
    EXPECT_EQ (page.modelsPanel->getY(), c + 47);
    EXPECT_EQ (page.getHeight(), c + page.modelsPanel->getHeight() + 71);
}

TEST (AssetPageDescription, LinkRowsAndTheirClicks)
{
    RecordingLauncher launcher;
    ScopedLauncher scope (launcher);

    AssetPage page;
    page.setSize (1280, 10);
    auto tone = plainTone();
    tone.description = "Notes at https://tones.example/notes for this rig.";
    tone.links = { "https://tones.example/a", "  ", "", " https://tones.example/b " };
    auto* raw = new juce::DynamicObject();
    raw->setProperty ("video_url", "https://video.example/watch?v=1");
    tone.raw = juce::var (raw);
    page.setTone (tone);

    auto& box = *page.description;
    ASSERT_EQ (box.linkRows.size(), 3u);
    EXPECT_EQ (box.linkRows[0]->url, "https://tones.example/a");
    EXPECT_EQ (box.linkRows[1]->label, "https://tones.example/b");
    EXPECT_EQ (box.linkRows[1]->icon, Icon::link);
    EXPECT_EQ (box.linkRows[2]->label, "Watch the demo on YouTube");
    EXPECT_EQ (box.linkRows[2]->url, "https://video.example/watch?v=1");
    EXPECT_EQ (box.linkRows[2]->icon, Icon::video);
    EXPECT_EQ (box.textHeight(), 24);
    EXPECT_EQ (box.naturalHeight(), 24 + 16 + 3 * 26);
    EXPECT_EQ (box.getHeight(), 118);   // not folded: 118 is not above 120
    EXPECT_FALSE (page.showMoreButton.isVisible());

    testsupport::WidgetWindow window (page);
    // The second row: hovered, its tooltip, a click opens it.
    const float rowY = 40.0f + 26.0f + 13.0f;
    window.moveTo (box, { 60.0f, rowY });
    EXPECT_EQ (box.hoveredRow, 1);
    EXPECT_EQ (box.getTooltip(), "https://tones.example/b");
    window.click (box, { 60.0f, rowY });
    // Beyond the label's end: no row.
    window.moveTo (box, { 700.0f, rowY });
    EXPECT_EQ (box.hoveredRow, -1);
    EXPECT_EQ (box.getTooltip(), "");
    window.click (box, { 700.0f, rowY });
    // The video row and the inline link.
    window.click (box, { 40.0f, 40.0f + 52.0f + 13.0f });
    ASSERT_FALSE (box.text.getLinkBoxes().empty());
    const auto& link = box.text.getLinkBoxes().front();
    window.click (box, { link.x + link.width / 2.0f, link.y + link.height / 2.0f });
    EXPECT_EQ (box.hoveredLink, 0);
    window.moveAway();
    EXPECT_EQ (box.hoveredLink, -1);

    // The creator's name and the view button.
    window.click (page, page.creatorNameBounds.getCentre().toFloat());
    window.click (page.viewButton, { 16.0f, 16.0f });

    juce::StringArray opened;
    for (const auto& call : launcher.getCalls())
        opened.add (call.target);
    EXPECT_EQ (opened, juce::StringArray ({ "https://tones.example/b", "https://video.example/watch?v=1",
                                            "https://tones.example/notes", "https://tones.example/ampfolk",
                                            "https://tones.example/tones/77" }));
}

TEST (AssetPageCreator, TheNameIsALinkOnlyWithAnAddress)
{
    RecordingLauncher launcher;
    ScopedLauncher scope (launcher);
    AssetPage page;
    page.setSize (1280, 10);
    auto tone = plainTone();
    page.setTone (tone);
    testsupport::WidgetWindow window (page);

    const auto name = page.creatorNameBounds;
    EXPECT_EQ (name.getWidth(), (int) std::ceil (page.creatorText.getWidestLine()));
    EXPECT_EQ (page.ageBounds.getX(), name.getX() - 43 + name.getWidth() + 50);
    window.moveTo (page, name.getCentre().toFloat());
    EXPECT_TRUE (page.creatorHovered);
    const auto shot = testsupport::takeSnapshot (page, "asset-page-creator-hovered");
    EXPECT_EQ (shot.countPixels ({ name.getX(), name.getY() + 17 + 9, name.getWidth(), 1 }, juce::Colour (theme::textPrimary), 2),
               name.getWidth());
    window.moveTo (page, { 5.0f, 5.0f });
    EXPECT_FALSE (page.creatorHovered);

    tone.user.url = {};
    tone.user.display_name = {};
    page.setTone (tone);
    EXPECT_EQ (page.creatorText.getText(), "ampfolk");
    window.moveTo (page, page.creatorNameBounds.getCentre().toFloat());
    EXPECT_FALSE (page.creatorHovered);
    window.click (page, page.creatorNameBounds.getCentre().toFloat());
    EXPECT_TRUE (launcher.getCalls().empty());
}

//==============================================================================
TEST (AssetPageTexts, LicenceAndDate)
{
    struct Case
    {
        const char* licence;
        const char* published;
        const char* expected;
    };
    const juce::String dot = juce::String ("  ") + juce::String::charToString ((juce::juce_wchar) 0x00b7) + "  ";
    const Case cases[] = {
        { "t3k", "", "License: TONE3000" },
        { "cco", "", "License: CC0" },
        { "cc-by", "", "License: CC-BY" },
        { "cc-by-nc", "2024-03-05T10:20:30Z", "License: CC-BY-NC|Published 2024-03-05" },
        { "t3k", "2023-11-30", "License: TONE3000|Published 2023-11-30" },
        { "", "2023", "License: " },
    };
    for (const auto& c : cases)
    {
        AssetPage page;
        auto tone = plainTone();
        tone.license = c.licence;
        tone.published_at = c.published;
        page.setTone (tone);
        EXPECT_EQ (page.licenceText(), juce::String (c.expected).replace ("|", dot)) << c.licence;
    }
}

TEST (AssetPageTexts, CountsLine)
{
    AssetPage page;
    auto tone = plainTone();
    tone.downloads_count = 1234567;
    tone.favorites_count = 1;
    page.setTone (tone);
    EXPECT_EQ (page.downloadsText(), "1,234,567 downloads");
    EXPECT_EQ (page.favoritesText(), "1 favorites");
    EXPECT_EQ (page.captureCountText(), "");

    struct Case
    {
        const char* key;
        int value;
        const char* expected;
    };
    const Case cases[] = { { "captures_count", 1, "1 capture" },
                           { "capture_count", 12, "12 captures" },
                           { "captures_count", 0, "0 captures" },
                           { "captures_count", -1, "" } };
    for (const auto& [key, value, expected] : cases)
    {
        auto* raw = new juce::DynamicObject();
        raw->setProperty (key, value);
        tone.raw = juce::var (raw);
        page.setTone (tone);
        EXPECT_EQ (page.captureCountText(), expected) << key << " " << value;
    }
}

//==============================================================================
// Favourites through the process's client against the simulated service.
class AssetPageFavourite : public testsupport::ModelServiceTest
{
protected:
    t3k::Tone serviceTone()
    {
        const auto result = testsupport::awaitResult<t3k::ToneWithModels> (
            [&] (auto cb) { client->getToneWithModels (testsupport::groupFor (*client), service->getToneIds()[6], cb); });
        EXPECT_TRUE (result.ok);
        return result.value.has_value() ? result.value->tone : t3k::Tone();
    }

    // The favourite requests the service has seen.
    int favouriteRequests() const
    {
        int n = 0;
        for (const auto& r : service->getServer().getLog())
            n += r.path.endsWith ("/favorite") ? 1 : 0;
        return n;
    }
};

TEST_F (AssetPageFavourite, OptimisticAndRestoredOnFailure)
{
    struct Case
    {
        const char* name;
        bool startFavourite;
        int startCount;
        bool serverFails;
        bool shownFavourite;
        int shownCount;
        bool endFavourite;
        int endCount;
        const char* method;
    };
    const Case cases[] = {
        { "add", false, 0, false, true, 1, true, 1, "PUT" },
        { "add refused", false, 0, true, true, 1, false, 0, "PUT" },
        { "remove", true, 5, false, false, 4, false, 4, "DELETE" },
        { "remove refused", true, 5, true, false, 4, true, 5, "DELETE" },
        { "remove at zero", true, 0, false, false, 0, false, 0, "DELETE" },
    };
    for (const auto& c : cases)
    {
        service->setFailing (false);
        auto tone = serviceTone();
        service->setFailing (c.serverFails);
        server().clearLog();
        AssetPage page;
        page.setSize (1280, 10);
        tone.is_favorite = c.startFavourite;
        tone.favorites_count = c.startCount;
        page.setTone (tone);
        EXPECT_EQ (page.favoriteButton.getTitle(), c.startFavourite ? "Remove from favorites" : "Favorite") << c.name;

        // The button's own click, run at once: the state it shows before any
        // reply can arrive.
        page.favoriteButton.onClick();
        ASSERT_TRUE (page.favoriteBusy) << c.name;
        EXPECT_EQ (page.tone.is_favorite, c.shownFavourite) << c.name;
        EXPECT_EQ (page.tone.favorites_count, c.shownCount) << c.name;
        EXPECT_EQ (page.favoriteButton.iconFilled, c.shownFavourite) << c.name;
        EXPECT_EQ (page.favoriteButton.getTitle(), c.shownFavourite ? "Remove from favorites" : "Favorite") << c.name;

        ASSERT_TRUE (pumpUntil ([&] { return ! page.favoriteBusy; }, 15000)) << c.name;
        EXPECT_EQ (page.tone.is_favorite, c.endFavourite) << c.name;
        EXPECT_EQ (page.tone.favorites_count, c.endCount) << c.name;
        EXPECT_EQ (page.favoriteButton.fillColour, c.endFavourite ? 0xff1f1a0bu : theme::controlFill) << c.name;
        EXPECT_EQ (page.favoriteButton.iconColour, c.endFavourite ? 0xfff2c94cu : 0xffcfcfcfu) << c.name;
        const auto log = server().getLog();
        ASSERT_EQ (favouriteRequests(), 1) << c.name;
        for (const auto& r : log)
            if (r.path.endsWith ("/favorite"))
            {
                EXPECT_EQ (r.method, c.method) << c.name;
                EXPECT_EQ (r.path, "/api/v1/tones/" + juce::String (tone.id) + "/favorite") << c.name;
            }
        if (! c.serverFails)
        {
            EXPECT_EQ (service->isFavorite (tone.id), c.endFavourite) << c.name;
        }
    }
}

TEST_F (AssetPageFavourite, ASecondClickWhileBusyIsIgnored)
{
    AssetPage page;
    page.setSize (1280, 10);
    auto tone = serviceTone();
    tone.is_favorite = false;
    tone.favorites_count = 3;
    page.setTone (tone);

    auto gate = std::make_shared<juce::WaitableEvent>();
    auto reply = SimWebServer::Reply::json (200, "{}");
    reply.gate = gate;
    const auto path = "/api/v1/tones/" + juce::String (tone.id) + "/favorite";
    server().script ("PUT", path, reply);
    server().clearLog();

    page.favoriteButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return page.favoriteBusy; }));
    ASSERT_TRUE (server().waitForRequests (1, 10000));
    page.favoriteButton.triggerClick();
    page.toggleFavorite();
    testsupport::pumpPending();
    EXPECT_TRUE (page.tone.is_favorite);
    EXPECT_EQ (page.tone.favorites_count, 4);

    gate->signal();
    ASSERT_TRUE (pumpUntil ([&] { return ! page.favoriteBusy; }, 15000));
    testsupport::drainMessages();
    EXPECT_EQ (favouriteRequests(), 1);
    EXPECT_TRUE (page.tone.is_favorite);
    EXPECT_EQ (page.tone.favorites_count, 4);
}

TEST_F (AssetPageFavourite, APageDeletedBeforeTheReplyIsNotTouched)
{
    auto page = std::make_unique<AssetPage>();
    page->setSize (1280, 10);
    auto tone = serviceTone();
    tone.is_favorite = false;
    page->setTone (tone);

    auto gate = std::make_shared<juce::WaitableEvent>();
    auto reply = SimWebServer::Reply::json (200, "{}");
    reply.gate = gate;
    server().script ("PUT", "/api/v1/tones/" + juce::String (tone.id) + "/favorite", reply);
    server().clearLog();

    page->favoriteButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return page->favoriteBusy; }));
    ASSERT_TRUE (server().waitForRequests (1, 10000));
    std::weak_ptr<int> token = page->aliveToken;
    page.reset();
    EXPECT_TRUE (token.expired());

    gate->signal();
    ASSERT_TRUE (server().waitForReplies (1, 10000));
    // The reply arrives on the message thread and finds the page gone (the
    // address sanitizer reports any touch of the freed page).
    testsupport::drainMessages();
    testsupport::drainMessages();
}

//==============================================================================
TEST (AssetPageShare, CopiesTheAddressAndShowsTheNote)
{
    ManualProgramClock clock;
    ScopedProgramClock scope (clock);
    AssetPage page;
    page.setSize (1280, 10);
    auto tone = plainTone();
    page.setTone (tone);

    juce::SystemClipboard::copyTextToClipboard ("before");
    EXPECT_FALSE (page.isLinkCopiedShowing());
    page.shareButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return page.isLinkCopiedShowing(); }));
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), tone.url);
    EXPECT_EQ (page.linkCopiedUntil, clock.wallClockMs() + 1600);

    const int noteWidth = textWidth (theme::font (13.0f), "Link copied") + 16;
    const juce::Rectangle<int> note (page.shareButton.getRight() - noteWidth, page.shareButton.getBottom() + 6, noteWidth, 24);
    const auto shot = testsupport::takeSnapshot (page, "asset-page-link-copied");
    EXPECT_TRUE (shot.hasColourAt (note.getX() + 3, note.getBottom() - 6, juce::Colour (theme::accentFill), 2));
    EXPECT_TRUE (shot.hasColourAt (note.getCentreX(), note.getY(), juce::Colour (theme::accentOutline), 6));
    EXPECT_GT (shot.countPixels (note.reduced (4), juce::Colour (theme::accentText), 40), 10);

    // A second share within the time extends the note.
    clock.advanceWallClock (1000);
    page.copyLink();
    clock.advanceWallClock (1000);
    EXPECT_TRUE (page.isLinkCopiedShowing());
    clock.advanceWallClock (599);
    EXPECT_TRUE (page.isLinkCopiedShowing());
    clock.advanceWallClock (1);
    EXPECT_FALSE (page.isLinkCopiedShowing());
    const auto after = testsupport::takeSnapshot (page, "asset-page-link-copied-gone");
    EXPECT_EQ (after.countPixels (note, juce::Colour (theme::accentFill), 2), 0);
}

TEST (AssetPageShare, AnEmptyAddressDoesNothing)
{
    ManualProgramClock clock;
    ScopedProgramClock scope (clock);
    AssetPage page;
    page.setSize (1280, 10);
    auto tone = plainTone();
    tone.url = {};
    page.setTone (tone);
    juce::SystemClipboard::copyTextToClipboard ("kept");
    page.shareButton.triggerClick();
    testsupport::pumpPending();
    page.copyLink();
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "kept");
    EXPECT_EQ (page.linkCopiedUntil, 0);
    EXPECT_FALSE (page.isLinkCopiedShowing());
    EXPECT_FALSE (page.viewButton.isVisible());
}
//==============================================================================
// The page as the browser shows it: a tone of the simulated service with its
// cover, avatar, makes, tags, a folded description with links, and three
// models (the first expanded, the second ticked).
class AssetPageGallery : public testsupport::ModelServiceTest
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
        ModelServiceTest::TearDown();
    }

    std::unique_ptr<ui::ImageLoader> loader;
};

TEST_F (AssetPageGallery, AToneWithModels)
{
    int toneId = 0;
    for (const int id : service->getToneIds())
        if (id != service->getToneWithManyModels() && service->getModelIds (id).size() >= 3)
        {
            toneId = id;
            break;
        }
    ASSERT_NE (toneId, 0);
    const auto result = testsupport::awaitResult<t3k::ToneWithModels> ([&] (auto cb) { client->getToneWithModels (testsupport::groupFor (*client), toneId, cb); });
    ASSERT_TRUE (result.ok);
    auto tone = result.value->tone;
    tone.description << "\n\nThe captures follow the amp from edge of break-up to full saturation, with the bright switch on "
                        "and the presence at noon. Each was trained for the A2 architecture and checked against the "
                        "reference recordings.\nThe cabinet is a closed back 2x12 with vintage speakers, miked close on the "
                        "cap edge.";
    tone.tags.push_back (named ("british"));
    tone.tags.push_back (named ("high gain"));
    tone.makes.push_back (named ("Korvane Greenleaf"));
    std::vector<t3k::Model> models (result.value->models.begin(), result.value->models.begin() + 3);

    AssetPage page;
    page.setSize (1280, 10);
    page.setTone (tone);
    page.showModels (models);
    auto& panel = *page.modelsPanel;
    panel.rows[0]->nameBox.onClick();
    panel.rows[1]->selectBox.onClick();
    ASSERT_TRUE (pumpUntil ([&] { return ! page.art.loading && ! page.avatar.loading; }, 15000));
    EXPECT_TRUE (page.art.image.isValid());

    EXPECT_TRUE (page.showMoreButton.isVisible());
    EXPECT_GE (page.tagChips.size(), 3u);
    EXPECT_FALSE (page.makesLabelBounds.isEmpty());
    const juce::Colour backdrop (theme::backdropBase);
    const auto shot = testsupport::takeSnapshot (page, "asset-page", backdrop);

    // The gear badge's fill.
    const auto* gear = findGearStyle (tone.gear);
    ASSERT_NE (gear, nullptr);
    EXPECT_TRUE (shot.hasColourAt (page.textColumnX + 3, page.badgeCentreY, juce::Colour (gear->fill), 2));
    // The ticked row's fill, left of its check box.
    const auto rowOrigin = panel.getPosition() + panel.box.getPosition();
    const auto ticked = panel.rows[1]->getBounds() + rowOrigin;
    EXPECT_TRUE (shot.hasColourAt (ticked.getX() + 6, ticked.getY() + 42, juce::Colour (theme::accentFill), 2));
    EXPECT_TRUE (shot.lacksColourAt (ticked.getX() + 6, ticked.getY() - 5, juce::Colour (theme::accentFill), 2));
    // The cover's picture, not its placeholder.
    EXPECT_TRUE (shot.lacksColourAt (262 + page.artSize / 2, 16 + page.artSize / 2, juce::Colour (0xff161616), 2));

    // Scrolled so that the toolbar sticks over the rows: its side lines.
    page.pinModelsToolbar (rowOrigin.y + 30);
    ASSERT_TRUE (panel.toolbar.stuck);
    const auto scrolled = testsupport::takeSnapshot (page, "asset-page-toolbar-pinned", backdrop);
    EXPECT_TRUE (scrolled.hasColourAt (rowOrigin.x, rowOrigin.y + 30 + 20, juce::Colour (0xff2e2e2e), 2));
    EXPECT_TRUE (scrolled.hasColourAt (rowOrigin.x + panel.panelWidth - 1, rowOrigin.y + 30 + 20, juce::Colour (0xff2e2e2e), 2));
}
}
