#include <gtest/gtest.h>

#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/GearBadges.h"
#include "modelsvc/browser/Nav.h"
#include "modelsvc/browser/Tone3000View.h"
#include "modelsvc/client/ServiceConfig.h"
#include "platform/Launcher.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <memory>
#include <vector>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace navtest
{
using namespace t3b;
using testsupport::pumpUntil;

const juce::String ellipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);
const juce::String openQuote = juce::String::charToString ((juce::juce_wchar) 0x201c);
const juce::String closeQuote = juce::String::charToString ((juce::juce_wchar) 0x201d);

// The bar as the view holds it: its height follows the tall state, and the
// screen-reader announcements are counted.
class TestNav : public Nav
{
public:
    explicit TestNav (std::unique_ptr<juce::Drawable> logo = nullptr, int logoWidth = 0, int logoHeight = 0)
        : Nav (std::move (logo), logoWidth, logoHeight)
    {
        onHeightChanged = [this] {
            ++heightChanges;
            setSize (1280, isTall() ? 342 : 282);
        };
    }

    void announce (const juce::String& text) override { announcements.add (text); }

    int heightChanges = 0;
    juce::StringArray announcements;
};

// A suggestion request as the bar made it; reply answers it.
struct Request
{
    Nav::MORE_FIELD field;
    juce::String term;
    std::function<void (const std::vector<SUGGESTION>&)> reply;
};

// Records the bar's suggestion requests.
void recordRequests (Nav& nav, std::vector<Request>& requests)
{
    nav.requestSuggestions = [&requests] (Nav::MORE_FIELD field, const juce::String& term,
                                          std::function<void (const std::vector<SUGGESTION>&)> reply) {
        requests.push_back ({ field, term, std::move (reply) });
    };
}

// One keystroke's worth of change in a filter field, as the field reports
// it (its editor's notification arrives through the message loop, which
// these tests leave alone so that the bar's own timer never fires).
void typeInto (Nav& nav, int field, const juce::String& text)
{
    auto& f = nav.filterField (field);
    f.setText (text);
    ASSERT_TRUE (f.onTextChange != nullptr);
    f.onTextChange();
}

// Types the text one character at a time, as fast typing does.
void typeFast (Nav& nav, int field, const juce::String& text)
{
    for (int n = 1; n <= text.length(); ++n)
        typeInto (nav, field, text.substring (0, n));
}

int sumChipWidths (const juce::StringArray& labels, const std::vector<bool>& dots, int gap)
{
    int w = 0;
    for (int i = 0; i < labels.size(); ++i)
        w += textWidth (theme::font (16.0f), labels[i]) + (dots[(size_t) i] ? 54 : 32) + (i > 0 ? gap : 0);
    return w;
}

int expectedSortBoxWidth()
{
    int w = 230;
    for (const char* label : { "Best Match", "Newest", "Oldest", "Trending", "Most Downloads (All Time)" })
        w = juce::jmax (w, textWidth (theme::font (16.0f), label) + 54);
    return w;
}

juce::Component* findMenuIn (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == "menu" && child->isVisible())
            return child;
    return nullptr;
}

//==============================================================================
TEST (NavLayout, BoundsByTabHeightAndAccount)
{
    const juce::String longName ("the_longest_username_anyone_ever_registered_on_the_service");
    struct Case
    {
        int tab;
        bool moreOpen;
        bool signedIn;
        juce::String name;
        int height;   // what the view gives the bar
    };
    const Case cases[] = {
        { 0, false, false, {}, 282 },   { 0, false, true, "ampwright", 282 }, { 0, true, false, {}, 342 },
        { 0, true, true, longName, 342 }, { 2, false, false, {}, 282 },       { 2, false, true, "ampwright", 282 },
        // On "Creators" an open filter row stays recorded but does not show.
        { 2, true, false, {}, 282 },    { 2, true, true, longName, 282 },
    };

    const int helpWidth = textWidth (theme::font (18.0f), "Help") + 2;
    const int captureWidth = sumChipWidths ({ "NAM A2 Captures", "Impulse Responses" }, { true, true }, 11);
    const int searchWidth = textWidth (theme::font (18.0f, true), "Search") + 40;
    const int searchX = 1240 - captureWidth - 24 - searchWidth;
    juce::StringArray gearLabels ("All");
    std::vector<bool> gearDots { false };
    for (const auto& row : gearStyles())
        gearLabels.add (row.label), gearDots.push_back (true);
    const int gearWidth = sumChipWidths (gearLabels, gearDots, 11);
    const int moreWidth = textWidth (theme::font (17.0f), "More") + 20;
    const int creatorWidth = sumChipWidths ({ "Most tones", "Most downloads", "Most favorites", "Most models" },
                                           { false, false, false, false }, 8);
    const int sortWidth = expectedSortBoxWidth();
    const int backWidth = textWidth (theme::font (16.0f, true).withExtraKerningFactor (0.03125f), "BACK") + 23;

    for (const auto& c : cases)
    {
        const auto name = juce::String (c.tab) + (c.moreOpen ? " more" : "") + (c.signedIn ? " in " + c.name : " out");
        TestNav nav;
        nav.setAccount (c.signedIn, c.name, c.signedIn ? "https://example.invalid/a.png" : "");
        nav.setMoreOpen (c.moreOpen);
        nav.setActiveTab (c.tab);
        nav.setBreadcrumbs ({ "Home", "Browse" }, 1000);
        EXPECT_EQ (nav.getHeight(), c.height) << name;
        const int rowY = c.height == 342 ? 308 : 248;
        EXPECT_EQ (nav.infoRowY(), rowY) << name;

        const int accountWidth = juce::jmin (260, textWidth (theme::font (17.0f), c.signedIn ? c.name : "Sign in"))
                                 + (c.signedIn ? 61 : 37);
        EXPECT_EQ (nav.accountButton->getBounds(), juce::Rectangle<int> (1260 - accountWidth, 14, accountWidth, 36)) << name;
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (nav.tabs[(size_t) i]->getBounds(), juce::Rectangle<int> (21 + 157 * i, 64, 148, 36)) << name;
            EXPECT_EQ (nav.tabs[(size_t) i]->getToggleState(), i == c.tab) << name;
        }
        EXPECT_EQ (nav.helpButton.getBounds(), juce::Rectangle<int> (1259 - helpWidth, 64, helpWidth, 36)) << name;
        EXPECT_EQ (nav.captureTypeChips.getBounds(), juce::Rectangle<int> (1240 - captureWidth, 113, captureWidth, 40)) << name;
        EXPECT_EQ (nav.searchButton.getBounds(), juce::Rectangle<int> (searchX, 117, searchWidth, 32)) << name;
        EXPECT_EQ (nav.searchField.getBounds(), juce::Rectangle<int> (40, 115, juce::jmin (searchX - 58, 730), 36)) << name;
        EXPECT_EQ (nav.gearChips.getBounds(),
                   juce::Rectangle<int> (textWidth (theme::font (21.0f, true), "GEAR") + 57, 181, gearWidth, 40)) << name;
        EXPECT_EQ (nav.moreButton.getBounds(), juce::Rectangle<int> (1241 - moreWidth, 186, moreWidth, 30)) << name;
        EXPECT_EQ (nav.creatorSortChips.getBounds(),
                   juce::Rectangle<int> (textWidth (theme::font (21.0f, true), "SORT BY") + 57, 181, creatorWidth, 40)) << name;
        EXPECT_EQ (nav.tagsField.getBounds(), juce::Rectangle<int> (39, 247, 393, 38)) << name;
        EXPECT_EQ (nav.makesField.getBounds(), juce::Rectangle<int> (443, 247, 393, 38)) << name;
        EXPECT_EQ (nav.creatorsField.getBounds(), juce::Rectangle<int> (848, 247, 393, 38)) << name;
        EXPECT_EQ (nav.sortBox->getBounds(), juce::Rectangle<int> (1259 - sortWidth, rowY - 6, sortWidth, 34)) << name;
        EXPECT_EQ (nav.backButton->getBounds(), juce::Rectangle<int> (1000 - backWidth, rowY, backWidth, 22)) << name;
        const int separator = textWidth (theme::font (16.0f), ">") + 14;
        const int homeWidth = textWidth (theme::font (16.0f), "Home") + 2;
        EXPECT_EQ (nav.crumbs[0]->getBounds(), juce::Rectangle<int> (21, rowY, homeWidth, 22)) << name;
        EXPECT_EQ (nav.crumbs[1]->getBounds().getPosition(), juce::Point<int> (21 + homeWidth + separator, rowY)) << name;

        // What shows on the tab.
        const bool creators = c.tab == 2;
        EXPECT_EQ (nav.gearChips.isVisible(), ! creators) << name;
        EXPECT_EQ (nav.moreButton.isVisible(), ! creators) << name;
        EXPECT_EQ (nav.creatorSortChips.isVisible(), creators) << name;
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ (nav.filterField (f).isVisible(), c.height == 342) << name;
        EXPECT_TRUE (nav.searchField.isVisible() && nav.searchButton.isVisible() && nav.captureTypeChips.isVisible()) << name;
    }
}

TEST (NavLayout, AccountChangeLaysTheBarOutAgain)
{
    TestNav nav;
    const int signedOut = nav.accountButton->getWidth();
    nav.setAccount (true, "ampwright", "https://example.invalid/a.png");
    const int w = textWidth (theme::font (17.0f), "ampwright") + 61;
    EXPECT_EQ (nav.accountButton->getBounds(), juce::Rectangle<int> (1260 - w, 14, w, 36));
    EXPECT_NE (nav.accountButton->getWidth(), signedOut);
    // The button laid its label out at its new width: the whole name fits.
    EXPECT_FALSE (nav.accountButton->label.isTruncated());
    EXPECT_EQ (nav.accountButton->getTitle(), "Account: ampwright");
    nav.setAccount (false, {}, {});
    EXPECT_EQ (nav.accountButton->getWidth(), signedOut);
    EXPECT_EQ (nav.accountButton->labelText, "Sign in");
}

//==============================================================================
TEST (NavTallState, HeightChangesOnlyWhenTheFilterRowComesOrGoes)
{
    TestNav nav;
    testsupport::WidgetWindow window (1300, 400);
    window.add (nav);
    std::vector<int> tabsReported;
    nav.onTabChanged = [&] (int tab) {
        EXPECT_EQ (nav.activeTab, tab);   // the bar switched before it reports
        tabsReported.push_back (tab);
    };

    struct Step
    {
        const char* name;
        std::function<void()> act;
        int changes;       // onHeightChanged calls of the step
        int height;
        bool filterRow;
    };
    const Step steps[] = {
        { "More opened on tab 0", [&] { window.click (nav.moreButton, { 5.0f, 15.0f }); }, 1, 342, true },
        { "tab 2 while More is open", [&] { window.click (*nav.tabs[2], { 70.0f, 18.0f }); }, 1, 282, false },
        { "back to tab 0", [&] { window.click (*nav.tabs[0], { 70.0f, 18.0f }); }, 1, 342, true },
        { "tab 0 to tab 1", [&] { window.click (*nav.tabs[1], { 70.0f, 18.0f }); }, 0, 342, true },
        { "tab 1 to tab 0", [&] { window.click (*nav.tabs[0], { 70.0f, 18.0f }); }, 0, 342, true },
        { "More closed", [&] { window.click (nav.moreButton, { 5.0f, 15.0f }); }, 1, 282, false },
        { "tab 0 to tab 1, closed", [&] { nav.setActiveTab (1); }, 0, 282, false },
        { "tab 2 and back, closed", [&] { nav.setActiveTab (2); nav.setActiveTab (1); }, 0, 282, false },
        { "More opened on tab 2", [&] { nav.setActiveTab (2); nav.setMoreOpen (true); }, 0, 282, false },
        { "tab 3 shows the row", [&] { nav.setActiveTab (3); }, 1, 342, true },
        { "a tab above 3 is ignored", [&] { nav.setActiveTab (4); nav.setActiveTab (-1); }, 0, 342, true },
    };
    for (const auto& step : steps)
    {
        const int before = nav.heightChanges;
        step.act();
        EXPECT_EQ (nav.heightChanges - before, step.changes) << step.name;
        EXPECT_EQ (nav.getHeight(), step.height) << step.name;
        EXPECT_EQ (nav.tagsField.isVisible(), step.filterRow) << step.name;
        EXPECT_EQ (nav.infoRowY(), step.filterRow ? 308 : 248) << step.name;
        EXPECT_EQ (nav.moreButton.arrowDown, nav.moreOpen) << step.name;
    }
    EXPECT_EQ (nav.activeTab, 3);
    EXPECT_EQ (tabsReported, (std::vector<int> { 2, 0, 1, 0 }));
    EXPECT_TRUE (nav.setMoreOpen (true));   // unchanged: returns the tall state
    EXPECT_FALSE (nav.setMoreOpen (false));
}

//==============================================================================
TEST (NavSearchScope, EachScopeKeepsItsOwnText)
{
    TestNav nav;
    testsupport::WidgetWindow window (1300, 300);
    window.add (nav);
    int searches = 0;
    nav.onSearch = [&] { ++searches; };

    window.click (nav.searchField, { 30.0f, 18.0f });
    ASSERT_TRUE (nav.searchField.isEditing());
    window.typeText ("brit crunch");
    EXPECT_EQ (nav.searchField.getText(), "brit crunch");
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    // The editor reports Return through the message loop.
    EXPECT_TRUE (pumpUntil ([&] { return searches == 1; }));

    window.click (*nav.tabs[2], { 70.0f, 18.0f });
    EXPECT_EQ (nav.searchField.getText(), "");
    EXPECT_EQ (nav.searchField.placeholder, "Search creators");
    EXPECT_EQ (nav.searchField.getTitle(), "Search creators");

    nav.searchField.setText ("ampwright");
    window.click (*nav.tabs[0], { 70.0f, 18.0f });
    EXPECT_EQ (nav.searchField.getText(), "brit crunch");
    EXPECT_EQ (nav.searchField.placeholder, "Search TONE3000");
    EXPECT_EQ (nav.searchField.getTitle(), "Search");

    // "Discover" shares the text of "Search".
    nav.searchField.setText ("fuzz");
    window.click (*nav.tabs[1], { 70.0f, 18.0f });
    EXPECT_EQ (nav.searchField.getText(), "fuzz");
    EXPECT_EQ (nav.searchField.placeholder, "Search TONE3000");

    window.click (*nav.tabs[3], { 70.0f, 18.0f });
    EXPECT_EQ (nav.searchField.getText(), "");
    EXPECT_EQ (nav.searchField.placeholder, "Search your tones");
    EXPECT_EQ (nav.searchField.getTitle(), "Search your tones");

    window.click (*nav.tabs[2], { 70.0f, 18.0f });
    EXPECT_EQ (nav.searchField.getText(), "ampwright");
    window.click (*nav.tabs[0], { 70.0f, 18.0f });
    EXPECT_EQ (nav.searchField.getText(), "fuzz");

    window.click (nav.searchButton, { 10.0f, 16.0f });
    EXPECT_EQ (searches, 2);
}

//==============================================================================
TEST (NavGearChips, ClickingTheChosenChipChoosesAll)
{
    TestNav nav;
    testsupport::WidgetWindow window (1300, 300);
    window.add (nav);
    int changes = 0;
    nav.onGearChanged = [&] { ++changes; };

    const auto chipNamed = [&] (ChipGroup& group, const juce::String& text) -> Chip& {
        for (auto* chip : group.chips)
            if (chip->getButtonText() == text)
                return *chip;
        ADD_FAILURE() << "no chip " << text;
        return *group.chips[0];
    };
    const auto clickChip = [&] (ChipGroup& group, const juce::String& text) {
        window.click (chipNamed (group, text), { 20.0f, 20.0f });
    };

    EXPECT_EQ (nav.selectedGearId(), "");
    EXPECT_EQ (nav.selectedGearLabel(), "");

    clickChip (nav.gearChips, "Pedal");
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (nav.selectedGearId(), "pedal");
    EXPECT_EQ (nav.selectedGearLabel(), "Pedal");

    clickChip (nav.gearChips, "Pedal");
    EXPECT_EQ (changes, 2);
    EXPECT_EQ (nav.gearChips.selectedIndex, 0);
    EXPECT_EQ (nav.selectedGearId(), "");
    EXPECT_EQ (nav.selectedGearLabel(), "");

    clickChip (nav.gearChips, "Amp & Cab");
    EXPECT_EQ (changes, 3);
    EXPECT_EQ (nav.selectedGearId(), "amp-cab");

    // Not offered yet: nothing changes.
    clickChip (nav.gearChips, "Cab");
    clickChip (nav.gearChips, "Spaces");
    EXPECT_EQ (changes, 3);
    EXPECT_EQ (nav.selectedGearId(), "amp-cab");
    EXPECT_EQ (chipNamed (nav.gearChips, "Cab").getTooltip(), "Not available yet");

    clickChip (nav.captureTypeChips, "Impulse Responses");
    EXPECT_EQ (nav.captureTypeChips.selectedIndex, 0);
    EXPECT_EQ (chipNamed (nav.captureTypeChips, "NAM A2 Captures").getToggleState(), true);
    EXPECT_EQ (changes, 3);
}

TEST (NavCreatorSort, ChipsAndSortOptions)
{
    TestNav nav;
    testsupport::WidgetWindow window (1300, 300);
    window.add (nav);
    int changes = 0;
    nav.onCreatorSortChanged = [&] { ++changes; };
    nav.setActiveTab (2);

    EXPECT_EQ (nav.creatorSortValue(), "tones");
    const juce::StringArray values { "tones", "downloads", "favorites", "models" };
    for (int i : { 2, 3, 1 })
    {
        window.click (*nav.creatorSortChips.chips[i], { 20.0f, 20.0f });
        EXPECT_EQ (nav.creatorSortValue(), values[i]);
    }
    EXPECT_EQ (changes, 3);
    // Clicking the chosen creator sort does not turn it off.
    window.click (*nav.creatorSortChips.chips[1], { 20.0f, 20.0f });
    EXPECT_EQ (nav.creatorSortValue(), "downloads");
    EXPECT_EQ (changes, 3);

    struct Case
    {
        int index;
        juce::String label, value;   // empty label: ignored, the previous choice stays
    };
    const Case cases[] = {
        { 0, "Best Match", "best-match" }, { 4, "Most Downloads (All Time)", "downloads-all-time" },
        { 5, {}, "downloads-all-time" },   { -1, {}, "downloads-all-time" },
        { 1, "Newest", "newest" },         { 2, "Oldest", "oldest" },
        { 3, "Trending", "trending" },
    };
    for (const auto& c : cases)
    {
        nav.setSortIndex (c.index);
        EXPECT_EQ (Nav::sortLabel (c.index), c.label) << c.index;
        EXPECT_EQ (nav.sortValue(), c.value) << c.index;
        EXPECT_EQ (nav.sortBox->getButtonText(), Nav::sortLabel (nav.sortIndex)) << c.index;
    }
    EXPECT_EQ (Nav::sortCount(), 5);

    int sortClicks = 0;
    nav.onSortClicked = [&] { ++sortClicks; };
    nav.setInfoRowMode (1);
    window.click (nav.getSortBox(), { 20.0f, 17.0f });
    EXPECT_EQ (sortClicks, 1);
    nav.setSortOpen (true);
    EXPECT_TRUE (nav.sortBox->open);
    nav.setAccountMenuOpen (true);
    EXPECT_TRUE (nav.accountButton->menuOpen);
}

//==============================================================================
TEST (NavStatusLine, ShortenedQueryEndsInAnEllipsis)
{
    TestNav nav;
    const int available = 1190 - 2 * expectedSortBoxWidth();
    const auto font = theme::font (16.0f);
    const auto compose = [] (const juce::String& prefix, const juce::String& query, const juce::String& suffix) {
        return prefix + openQuote + query + closeQuote + suffix;
    };

    struct Case
    {
        const char* name;
        juce::String prefix, query, suffix;
    };
    juce::String letters, words;
    while (letters.length() < 400)
        letters << "abcdefghijklmnopqrstuvwxyz";
    while (words.length() < 400)
        words << "brit crunch lead ";
    const Case cases[] = {
        { "letters", "Showing results for ", letters, " (120 tones)" },
        { "words", "Results for ", words, "" },
        { "long prefix", juce::String::repeatedString ("Results ", 20), "blues", "" },
        { "two thousand", "Showing results for ", juce::String::repeatedString (letters, 5), " (3 tones)" },
    };
    for (const auto& c : cases)
    {
        nav.setStatus (c.prefix, c.query, c.suffix);
        EXPECT_TRUE (nav.statusTruncated) << c.name;
        EXPECT_EQ (nav.statusQuery, c.query) << c.name;
        const auto& line = nav.statusText;
        ASSERT_TRUE (line.startsWith (c.prefix + openQuote)) << c.name;
        ASSERT_TRUE (line.endsWith (ellipsis + closeQuote + c.suffix)) << c.name;
        const auto shown = line.fromFirstOccurrenceOf (openQuote, false, false).upToLastOccurrenceOf (ellipsis, false, false);
        EXPECT_TRUE (c.query.startsWith (shown)) << c.name;
        EXPECT_EQ (shown, shown.trimEnd()) << c.name;
        if (textWidth (font, compose (c.prefix, ellipsis, c.suffix)) <= available)
        {
            EXPECT_LE (textWidth (font, line), available) << c.name;
            // The longest start that fits: one more character does not.
            const auto longer = c.query.substring (0, shown.length() + 1).trimEnd();
            if (longer.length() > shown.length())
            {
                EXPECT_GT (textWidth (font, compose (c.prefix, longer + ellipsis, c.suffix)), available) << c.name;
            }
        }
        else
        {
            // Not even the ellipsis fits: the query goes entirely.
            EXPECT_EQ (shown, "") << c.name;
        }
    }

    nav.setStatus ("Showing results for ", "blues", " (12 tones)");
    EXPECT_FALSE (nav.statusTruncated);
    EXPECT_EQ (nav.statusText, "Showing results for " + openQuote + "blues" + closeQuote + " (12 tones)");
    nav.setStatus ("Showing the latest tones", "", " (40)");
    EXPECT_FALSE (nav.statusTruncated);
    EXPECT_EQ (nav.statusText, "Showing the latest tones (40)");
}

TEST (NavStatusLine, SameTextsAnnounceOnce)
{
    TestNav nav;
    nav.setStatus ("Results for ", "blues", "");
    nav.setStatus ("Results for ", "blues", "");
    EXPECT_EQ (nav.announcements, juce::StringArray ("Results for " + openQuote + "blues" + closeQuote));
    nav.setStatus ("Results for ", "jazz", "");
    EXPECT_EQ (nav.announcements.size(), 2);
    // An empty line is not read out, and the same line after it is new again.
    nav.setStatus ("", "", "");
    EXPECT_EQ (nav.announcements.size(), 2);
    EXPECT_EQ (nav.statusText, "");
    nav.setStatus ("Results for ", "jazz", "");
    EXPECT_EQ (nav.announcements.size(), 3);
    // A long query shortened the same way twice is read out once.
    const auto longQuery = juce::String::repeatedString ("overdriven ", 200);
    nav.setStatus ("Results for ", longQuery, "");
    nav.setStatus ("Results for ", longQuery, "");
    EXPECT_EQ (nav.announcements.size(), 4);
}

TEST (NavStatusLine, TooltipShowsTheWholeQueryOverAShortenedLine)
{
    t3k::ServiceConfig config;
    config.webUrl = "https://tones.example.test";
    t3k::ScopedServiceConfig pinned (config);
    TestNav nav;
    testsupport::WidgetWindow window (1300, 300);
    window.add (nav);

    const auto longQuery = juce::String::repeatedString ("overdriven brit ", 80).trimEnd();
    nav.setStatus ("Results for ", longQuery, "");
    nav.setInfoRowMode (1);
    ASSERT_TRUE (nav.statusTruncated);

    struct Case
    {
        const char* name;
        juce::Point<float> at;
        juce::String tooltip;
        bool hand;
    };
    const Case cases[] = {
        { "info row", { 640.0f, 259.0f }, longQuery, false },
        { "info row, left end", { 2.0f, 248.0f }, longQuery, false },
        { "below the row", { 640.0f, 272.0f }, {}, false },
        { "logo", { 640.0f, 30.0f }, "https://tones.example.test", true },
        { "logo's left edge", { 544.0f, 17.5f }, "https://tones.example.test", true },
        { "right of the logo", { 736.0f, 30.0f }, {}, false },
    };
    for (const auto& c : cases)
    {
        window.moveTo (nav, c.at);
        EXPECT_EQ (nav.getTooltip(), c.tooltip) << c.name;
        EXPECT_EQ (nav.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor), c.hand) << c.name;
    }

    // A line that fits, or another mode: no tooltip over the row.
    nav.setStatus ("Results for ", "blues", "");
    window.moveTo (nav, { 640.0f, 259.0f });
    EXPECT_EQ (nav.getTooltip(), "");
    nav.setStatus ("Results for ", longQuery, "");
    nav.setInfoRowMode (2);
    window.moveTo (nav, { 640.0f, 259.0f });
    EXPECT_EQ (nav.getTooltip(), "");
}

TEST (NavInfoRow, ModesShowTheirOwnChildren)
{
    TestNav nav;
    testsupport::WidgetWindow window (1300, 300);
    window.add (nav);
    int backs = 0;
    nav.onBack = [&] { ++backs; };
    nav.setBreadcrumbs ({ "Home", "Browse", "NAM", "Pedal" }, 1100);

    struct Case
    {
        int mode;
        bool crumbs, back, sort;
    };
    const Case cases[] = { { 0, false, false, false }, { 1, false, false, true }, { 2, true, true, false }, { 1, false, false, true } };
    for (const auto& c : cases)
    {
        nav.setInfoRowMode (c.mode);
        for (auto* crumb : nav.crumbs)
            EXPECT_EQ (crumb->isVisible(), c.crumbs) << c.mode;
        EXPECT_EQ (nav.backButton->isVisible(), c.back) << c.mode;
        EXPECT_EQ (nav.sortBox->isVisible(), c.sort) << c.mode;
    }

    nav.setInfoRowMode (2);
    window.click (*nav.crumbs[1], { 5.0f, 11.0f });
    window.click (*nav.backButton, { (float) nav.backButton->getWidth() - 5.0f, 11.0f });
    EXPECT_EQ (backs, 2);

    // New crumbs replace the old ones; the back button follows its edge.
    nav.setBreadcrumbs ({ "Home" }, 900);
    EXPECT_EQ (nav.crumbs.size(), 1);
    EXPECT_TRUE (nav.crumbs[0]->isVisible());
    EXPECT_EQ (nav.backButton->getRight(), 900);
    nav.setBackButtonRight (950);
    EXPECT_EQ (nav.backButton->getRight(), 950);
    EXPECT_EQ (nav.crumbs[0]->getTitle(), "Home");
}

//==============================================================================
TEST (NavLogo, OnlyAClickOnTheLogoOpensTheSite)
{
    t3k::ServiceConfig config;
    config.webUrl = "https://tones.example.test";
    t3k::ScopedServiceConfig pinned (config);
    RecordingLauncher launcher;
    ScopedLauncher scoped (launcher);
    TestNav nav;
    testsupport::WidgetWindow window (1300, 300);
    window.add (nav);

    window.click (nav, { 640.0f, 30.0f });
    ASSERT_EQ (launcher.getCalls().size(), 1u);
    EXPECT_EQ (launcher.getCalls()[0].kind, RecordingLauncher::Kind::url);
    EXPECT_EQ (launcher.getCalls()[0].target, "https://tones.example.test");
    launcher.clear();

    // Pressed, dragged away and back, released on the logo: nothing.
    window.advanceTime (1000);
    window.moveTo (nav, { 640.0f, 30.0f });
    window.press (nav, { 640.0f, 30.0f });
    window.moveTo (nav, { 900.0f, 30.0f });
    window.moveTo (nav, { 640.0f, 30.0f });
    window.release (nav, { 640.0f, 30.0f });
    // Next to the logo: nothing either.
    window.click (nav, { 540.0f, 30.0f });
    window.click (nav, { 640.0f, 50.0f });
    EXPECT_TRUE (launcher.getCalls().empty());

    window.click (nav, { 735.0f, 46.0f });
    EXPECT_EQ (launcher.getCalls().size(), 1u);
}

TEST (NavButtons, CallbacksFireOnlyWhenSet)
{
    TestNav nav;
    testsupport::WidgetWindow window (1300, 300);
    window.add (nav);
    // Nothing set: clicks do nothing and nothing breaks.
    window.click (nav.helpButton, { 5.0f, 18.0f });
    window.click (*nav.accountButton, { 10.0f, 18.0f });
    window.click (*nav.tabs[1], { 70.0f, 18.0f });
    EXPECT_EQ (nav.activeTab, 1);

    int help = 0, account = 0;
    nav.onHelp = [&] { ++help; };
    nav.onAccount = [&] { ++account; };
    window.click (nav.helpButton, { 5.0f, 18.0f });
    window.click (*nav.accountButton, { 10.0f, 18.0f });
    EXPECT_EQ (help, 1);
    EXPECT_EQ (account, 1);
    EXPECT_EQ (&nav.getAccountButton(), nav.accountButton.get());
    EXPECT_EQ (nav.moreButton.getTitle(), "More search options");
}

//==============================================================================
TEST (NavFilterTerms, Tables)
{
    struct TermsCase
    {
        juce::String text;
        juce::StringArray terms;
    };
    const TermsCase termCases[] = {
        { "rock, , Rock ,blues", { "rock", "blues" } },
        { "", {} },
        { " , ,", {} },
        { "\"blue, smooth\", rock", { "\"blue, smooth\"", "rock" } },
        { "rock, \"blue, smooth\",\"Blue, Smooth\"", { "rock", "\"blue, smooth\"" } },
        { "\"rock\", rock", { "\"rock\"", "rock" } },
        { "elmstead,ELMSTEAD,Elmstead", { "elmstead" } },
        { "\"open, quote", { "\"open, quote" } },
    };
    for (const auto& c : termCases)
        EXPECT_EQ (Nav::filterTerms (c.text), c.terms) << c.text;

    struct LastCase
    {
        juce::String text, term;
    };
    const LastCase lastCases[] = {
        { "rock, bl", "bl" },
        { "rock, bl ", "bl" },
        { "rock,", "" },
        { "rock", "rock" },
        { "  rock  ", "rock" },
        { "rock, \"blue", "blue" },
        { "rock, \" blue \"", "blue" },
        { "rock, 'blue'", "blue" },
        { "rock, blue'", "blue" },
        { "\"", "" },
        { "a, b, c", "c" },
        { "", "" },
    };
    for (const auto& c : lastCases)
        EXPECT_EQ (Nav::lastFilterTerm (c.text), c.term) << c.text;
}

//==============================================================================
// The bar in a window with the view's look-and-feel, More open, and its
// suggestion requests recorded.
struct SuggestionRig
{
    SuggestionRig()
    {
        // The colours the view gives its look-and-feel.
        lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x001f1f1f));
        lookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colour (0xfff2f2f2));
        lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff2c2c2c));
        lookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));
        nav = std::make_unique<TestNav>();
        nav->setLookAndFeel (&lookAndFeel);
        window.add (*nav);
        nav->setMoreOpen (true);
        recordRequests (*nav, requests);
        nav->onSearch = [this] { ++searches; };
    }

    ~SuggestionRig()
    {
        if (juce::PopupMenu::dismissAllActiveMenus())
            pumpUntil ([this] { return nav == nullptr || ! nav->suggestionMenuOpen; });
        if (nav != nullptr)
            nav->setLookAndFeel (nullptr);
    }

    bool menuShowing() { return findMenuIn (window.getContent()) != nullptr; }

    Tone3000View::BrowserLookAndFeel lookAndFeel;
    testsupport::WidgetWindow window { 1300, 700, juce::Colour (theme::backdropBase) };
    std::unique_ptr<TestNav> nav;
    std::vector<Request> requests;
    int searches = 0;
};

TEST (NavSuggestions, KeystrokesStartTheTimer)
{
    SuggestionRig rig;
    auto& nav = *rig.nav;
    rig.window.click (nav.tagsField, { 30.0f, 19.0f });
    ASSERT_TRUE (nav.tagsField.isEditing());
    rig.window.typeText ("ro");
    // The editor reports its changes through the message loop; each one
    // (re)starts the 250 ms timer, whose lookup may already have run on a
    // slow machine.
    ASSERT_TRUE (pumpUntil ([&] { return nav.pendingField == 0 || ! rig.requests.empty(); }));
    if (rig.requests.empty())
    {
        EXPECT_TRUE (nav.isTimerRunning());
        EXPECT_EQ (nav.getTimerInterval(), 250);
    }
    // The timer runs the lookup on its own, once, for the whole term.
    ASSERT_TRUE (pumpUntil ([&] { return ! rig.requests.empty() && ! nav.isTimerRunning(); }));
    ASSERT_EQ (rig.requests.size(), 1u);
    EXPECT_EQ (rig.requests[0].field, Nav::TAGS);
    EXPECT_EQ (rig.requests[0].term, "ro");
    EXPECT_EQ (nav.pendingField, -1);

    rig.window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (pumpUntil ([&] { return rig.searches == 1; }));

    // The clear button empties the field, schedules a lookup and searches.
    nav.makesField.setText ("x");
    const auto clear = nav.makesField.clearButtonBounds();
    ASSERT_FALSE (clear.isEmpty());
    nav.pendingField = -1;
    rig.window.click (nav.makesField, clear.getCentre().toFloat());
    EXPECT_EQ (nav.makesField.getText(), "");
    EXPECT_EQ (nav.pendingField, 1);
    EXPECT_EQ (rig.searches, 2);
}

TEST (NavSuggestions, FastTypingAsksOnceForTheLastTermOfTheLastField)
{
    SuggestionRig rig;
    auto& nav = *rig.nav;

    typeFast (nav, Nav::TAGS, "rock, bl");
    EXPECT_EQ (nav.pendingField, 0);
    EXPECT_TRUE (nav.isTimerRunning());
    EXPECT_TRUE (rig.requests.empty());
    nav.timerCallback();
    ASSERT_EQ (rig.requests.size(), 1u);
    EXPECT_EQ (rig.requests[0].field, Nav::TAGS);
    EXPECT_EQ (rig.requests[0].term, "bl");
    EXPECT_FALSE (nav.isTimerRunning());
    EXPECT_EQ (nav.pendingField, -1);

    struct Step
    {
        const char* name;
        int field;
        juce::String text;   // typed into the field before the timer runs
        juce::String asked;  // empty: nothing is asked
    };
    const Step steps[] = {
        { "a space after the term", 0, "rock, bl ", {} },
        { "a trailing comma", 0, "rock, bl,", {} },
        { "the same term again", 0, "rock, bl, bl", {} },
        { "a new term", 0, "rock, bl, blu", "blu" },
        { "erased and typed anew", 0, "blu", {} },
        { "another field", 2, "amp", "amp" },
    };
    for (const auto& step : steps)
    {
        const auto before = rig.requests.size();
        typeInto (nav, step.field, step.text);
        nav.timerCallback();
        if (step.asked.isEmpty())
        {
            EXPECT_EQ (rig.requests.size(), before) << step.name;
        }
        else
        {
            ASSERT_EQ (rig.requests.size(), before + 1) << step.name;
            EXPECT_EQ ((int) rig.requests.back().field, step.field) << step.name;
            EXPECT_EQ (rig.requests.back().term, step.asked) << step.name;
        }
    }

    // Typing in two fields in quick succession asks for the last one only.
    const auto before = rig.requests.size();
    typeFast (nav, Nav::TAGS, "jazz");
    typeFast (nav, Nav::MAKES, "fen");
    nav.timerCallback();
    ASSERT_EQ (rig.requests.size(), before + 1);
    EXPECT_EQ (rig.requests.back().field, Nav::MAKES);
    EXPECT_EQ (rig.requests.back().term, "fen");
    // The timer has nothing left to do.
    nav.timerCallback();
    EXPECT_EQ (rig.requests.size(), before + 1);
}

TEST (NavSuggestions, NothingIsAskedForAHiddenFieldOrWithoutAnAsker)
{
    SuggestionRig rig;
    auto& nav = *rig.nav;
    nav.setActiveTab (2);   // the filter row hides on "Creators"
    typeInto (nav, Nav::CREATORS, "amp");
    nav.timerCallback();
    EXPECT_TRUE (rig.requests.empty());

    nav.setActiveTab (0);
    nav.requestSuggestions = nullptr;
    typeInto (nav, Nav::CREATORS, "amp");
    nav.timerCallback();
    EXPECT_TRUE (rig.requests.empty());

    // The term was not asked for, so it is asked once someone asks.
    recordRequests (nav, rig.requests);
    typeInto (nav, Nav::CREATORS, "amp");
    nav.timerCallback();
    ASSERT_EQ (rig.requests.size(), 1u);
    EXPECT_EQ (rig.requests[0].term, "amp");
}

TEST (NavSuggestions, LateRepliesShowNothing)
{
    SuggestionRig rig;
    auto& nav = *rig.nav;
    const std::vector<SUGGESTION> blues { { "blues", "120 tones" }, { "bluegrass", "4 tones" } };

    typeFast (nav, Nav::TAGS, "bl");
    nav.timerCallback();
    ASSERT_EQ (rig.requests.size(), 1u);
    // The user typed on before the reply came.
    typeInto (nav, Nav::TAGS, "blu");
    rig.requests[0].reply (blues);
    EXPECT_FALSE (nav.suggestionMenuOpen);
    EXPECT_FALSE (rig.menuShowing());

    // The filter row closed meanwhile.
    nav.timerCallback();
    ASSERT_EQ (rig.requests.size(), 2u);
    nav.setMoreOpen (false);
    rig.requests[1].reply (blues);
    EXPECT_FALSE (nav.suggestionMenuOpen);
    nav.setMoreOpen (true);

    // An empty reply shows nothing.
    rig.requests[1].reply ({});
    EXPECT_FALSE (nav.suggestionMenuOpen);

    // The bar is gone.
    typeInto (nav, Nav::TAGS, "blue");
    nav.timerCallback();
    ASSERT_EQ (rig.requests.size(), 3u);
    auto reply = rig.requests[2].reply;
    rig.nav->setLookAndFeel (nullptr);
    rig.nav.reset();
    reply (blues);
    EXPECT_FALSE (rig.menuShowing());
}

TEST (NavSuggestions, AReplyForTheCurrentTermShowsAMenuUnderTheField)
{
    SuggestionRig rig;
    auto& nav = *rig.nav;
    typeFast (nav, Nav::MAKES, "Elmstead, Har");
    nav.timerCallback();
    ASSERT_EQ (rig.requests.size(), 1u);
    rig.requests[0].reply ({ { "Harrowgate", "312 tones" }, { "Hartley/Quillon", "" }, { "Elmstead", "80 tones" } });
    EXPECT_TRUE (nav.suggestionMenuOpen);
    auto* menu = findMenuIn (rig.window.getContent());
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (&menu->getLookAndFeel(), &rig.lookAndFeel);
    const auto field = rig.window.getContent().getLocalArea (&nav, nav.makesField.getBounds());
    EXPECT_GE (menu->getWidth(), field.getWidth());
    EXPECT_GE (menu->getY(), field.getBottom());
    EXPECT_NEAR (menu->getX(), field.getX(), 12);
    testsupport::takeSnapshot (rig.window.getContent(), "browser-top-bar-suggestions");

    // While the menu shows, typing asks for nothing.
    typeInto (nav, Nav::MAKES, "Elmstead, Harr");
    nav.timerCallback();
    EXPECT_EQ (rig.requests.size(), 1u);
    // Another reply does not open a second menu.
    nav.showSuggestions (Nav::MAKES, { { "Harrowgate", "" } });
    int menus = 0;
    for (auto* child : rig.window.getContent().getChildren())
        menus += child->getName() == "menu" ? 1 : 0;
    EXPECT_EQ (menus, 1);

    // Dismissed: only the flag clears; the next keystroke's term is asked.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    ASSERT_TRUE (pumpUntil ([&] { return ! nav.suggestionMenuOpen && ! rig.menuShowing(); }));
    EXPECT_EQ (nav.makesField.getText(), "Elmstead, Harr");
    EXPECT_EQ (rig.searches, 0);
    typeInto (nav, Nav::MAKES, "Elmstead, Harro");
    nav.timerCallback();
    ASSERT_EQ (rig.requests.size(), 2u);
    EXPECT_EQ (rig.requests[1].term, "Harro");
}

TEST (NavSuggestions, EnteredTermsAreListedButDisabled)
{
    const std::vector<SUGGESTION> list { { "rock", "900 tones" }, { "Rock", "" }, { "blues", "120 tones" }, { "blue, smooth", "" } };
    struct Case
    {
        juce::String text;
        std::vector<bool> enabled;
    };
    const Case cases[] = {
        { "rock, bl", { false, true, true, true } },
        { "bl", { true, true, true, true } },   // nothing before a comma
        { "\"rock\", bl", { true, true, true, true } },   // quoted does not match unquoted
        { "blues, rock, r", { false, true, false, true } },
        { "\"blue, smooth\", b", { true, true, true, true } },
    };
    for (const auto& c : cases)
    {
        const auto menu = Nav::makeSuggestionMenu (c.text, list);
        std::vector<bool> enabled;
        juce::StringArray texts;
        juce::Array<int> ids;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            enabled.push_back (item.isEnabled);
            texts.add (item.text);
            ids.add (item.itemID);
            EXPECT_FALSE (item.isTicked);
        }
        EXPECT_EQ (enabled, c.enabled) << c.text;
        EXPECT_EQ (texts, juce::StringArray ({ "rock   900 tones", "Rock", "blues   120 tones", "blue, smooth" })) << c.text;
        EXPECT_EQ (ids, juce::Array<int> ({ 1, 2, 3, 4 })) << c.text;
    }
}

TEST (NavSuggestions, AChosenEntryReplacesTheTermAndSearches)
{
    SuggestionRig rig;
    auto& nav = *rig.nav;
    const std::vector<SUGGESTION> list { { "blues", "120 tones" }, { "blue, smooth", "" } };

    struct Case
    {
        const char* name;
        juce::String text;
        int result;
        juce::String after;
        int searches;
    };
    const Case cases[] = {
        { "a value with a comma", "rock, bl", 2, "rock, \"blue, smooth\"", 1 },
        { "the only term", "bl", 1, "blues", 1 },
        { "no space after the comma", "rock,bl", 1, "rock, blues", 1 },
        { "dismissed", "rock, bl", 0, "rock, bl", 0 },
        { "past the list", "rock, bl", 3, "rock, bl", 0 },
    };
    for (const auto& c : cases)
    {
        nav.tagsField.setText (c.text);
        nav.lastQuery[0] = "bl";
        nav.suggestionMenuOpen = true;
        rig.searches = 0;
        Nav::suggestionMenuClosed (nav.aliveToken, &nav, Nav::TAGS, list, c.result);
        EXPECT_FALSE (nav.suggestionMenuOpen) << c.name;
        EXPECT_EQ (nav.tagsField.getText(), c.after) << c.name;
        EXPECT_EQ (rig.searches, c.searches) << c.name;
        EXPECT_EQ (nav.lastQuery[0], c.result == 1 || c.result == 2 ? list[(size_t) c.result - 1].value : juce::String ("bl"))
            << c.name;
        if (c.searches > 0)
        {
            EXPECT_TRUE (nav.tagsField.isEditing()) << c.name;
            EXPECT_EQ (nav.tagsField.editor.getCaretPosition(), c.after.length()) << c.name;
        }
        // No lookup is scheduled by the inserted text.
        testsupport::pumpPending();
        EXPECT_EQ (nav.pendingField, -1) << c.name;
    }

    // The applied value is not asked for again.
    nav.tagsField.setText ("rock, blues");
    nav.lastQuery[0] = "blues";
    typeInto (nav, Nav::TAGS, "rock, blues");
    nav.timerCallback();
    EXPECT_TRUE (rig.requests.empty());

    // A menu result after the bar is gone does nothing.
    std::weak_ptr<int> gone;
    {
        auto token = std::make_shared<int> (0);
        gone = token;
    }
    nav.suggestionMenuOpen = true;
    Nav::suggestionMenuClosed (gone, &nav, Nav::TAGS, list, 1);
    EXPECT_TRUE (nav.suggestionMenuOpen);
    EXPECT_EQ (rig.searches, 0);
    Nav::suggestionMenuClosed (gone, nullptr, Nav::TAGS, list, 1);
    nav.suggestionMenuOpen = false;
}

//==============================================================================
// A stand-in for the skin's logo: a rounded badge with a bar through it.
std::unique_ptr<juce::Drawable> makeSkinLogo()
{
    juce::Path badge;
    badge.addRoundedRectangle (0.0f, 0.0f, 196.0f, 32.0f, 6.0f);
    badge.addRectangle (12.0f, 14.0f, 172.0f, 4.0f);
    badge.setUsingNonZeroWinding (false);
    auto logo = std::make_unique<juce::DrawablePath>();
    logo->setPath (badge);
    logo->setFill (juce::Colour (0xff4fa3ff));
    return logo;
}

TEST (BrowserWidgetGallery, TopBar)
{
    const juce::Colour backdrop (theme::backdropBase);

    {
        TestNav nav (makeSkinLogo(), 196, 32);
        testsupport::WidgetWindow window (1300, 400, backdrop);
        window.add (nav);
        nav.setAccount (true, "ampwright", {});
        nav.setMoreOpen (true);
        nav.tagsField.setText ("rock, blues");
        nav.searchField.setText ("brit crunch");
        nav.setStatus ("Showing results for ", juce::String::repeatedString ("brit crunch lead rhythm ", 10), " (1,204 tones)");
        nav.setInfoRowMode (1);
        ASSERT_TRUE (nav.statusTruncated);
        const auto shot = testsupport::takeSnapshot (nav, "browser-top-bar-more-open", backdrop);

        EXPECT_TRUE (shot.hasColourAt (26, 90, juce::Colour (0xff3a3a3a), 2));      // the active tab
        EXPECT_TRUE (shot.hasColourAt (30, 130, juce::Colour (0xff3a3a3a), 2));     // the upper panel
        EXPECT_TRUE (shot.hasColourAt (182, 90, juce::Colour (0xff262626), 2));     // an inactive tab
        EXPECT_TRUE (shot.hasColourAt (25, 200, juce::Colour (0xff1f1f1f), 2));     // the lower panel
        EXPECT_TRUE (shot.hasColourAt (30, 236, juce::Colour (0xff2a2a2a), 2));     // the divider
        EXPECT_TRUE (shot.hasColourAt (25, 290, juce::Colour (0xff1f1f1f), 2));     // the panel reaches 296
        EXPECT_TRUE (shot.hasColourAt (25, 300, backdrop, 2));
        // The square top-left corner under tab 0; the rounded top-right one.
        EXPECT_TRUE (shot.hasColourAt (21, 100, juce::Colour (0xff3a3a3a), 2));
        EXPECT_TRUE (shot.hasColourAt (1258, 100, backdrop, 2));
        // Between the tabs the backdrop shows.
        EXPECT_TRUE (shot.hasColourAt (173, 80, backdrop, 2));
        // The skin logo, left, centred in the header row.
        EXPECT_TRUE (shot.hasColourAt (22, 32, juce::Colour (0xff4fa3ff), 2));
        // The status line in its colour, between the quotes.
        EXPECT_GT (shot.countPixels ({ 300, 308, 680, 22 }, juce::Colour (theme::textSecondary), 10), 20);
        // "GEAR" in its colour.
        EXPECT_GT (shot.countPixels ({ 39, 190, 80, 24 }, juce::Colour (0xffaaaaaa), 10), 10);
    }
    {
        TestNav nav;
        testsupport::WidgetWindow window (1300, 400, backdrop);
        window.add (nav);
        nav.setActiveTab (2);
        nav.searchField.setText ("amp");
        window.click (*nav.creatorSortChips.chips[1], { 20.0f, 20.0f });
        window.moveAway();
        const auto shot = testsupport::takeSnapshot (nav, "browser-top-bar-creators", backdrop);
        const int activeX = 21 + 157 * 2;
        EXPECT_TRUE (shot.hasColourAt (activeX + 5, 90, juce::Colour (0xff3a3a3a), 2));
        // Not under tab 0: the panel's top-left corner is rounded.
        EXPECT_TRUE (shot.hasColourAt (21, 100, backdrop, 2));
        EXPECT_TRUE (shot.hasColourAt (26, 90, juce::Colour (0xff262626), 2));
        EXPECT_TRUE (shot.hasColourAt (25, 230, juce::Colour (0xff1f1f1f), 2));   // the panel ends at 236
        EXPECT_TRUE (shot.hasColourAt (25, 240, backdrop, 2));
        EXPECT_GT (shot.countPixels ({ 39, 190, nav.creatorSortChips.getX() - 39, 24 }, juce::Colour (0xffaaaaaa), 10), 10);
    }
    {
        TestNav nav;
        testsupport::WidgetWindow window (1300, 400, backdrop);
        window.add (nav);
        nav.setAccount (true, "the_longest_username_anyone_ever_registered_on_the_service", {});
        nav.setActiveTab (1);
        nav.setBreadcrumbs ({ "Home", "Browse", "NAM", "Pedal" }, 1259);
        nav.setInfoRowMode (2);
        const auto shot = testsupport::takeSnapshot (nav, "browser-top-bar-breadcrumbs", backdrop);
        // The separators between the crumbs, none after the last.
        const int separator = textWidth (theme::font (16.0f), ">") + 14;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GT (shot.countPixels ({ nav.crumbs[i]->getRight(), 248, separator, 22 }, juce::Colour (0xff666666), 16), 3) << i;
        }
        EXPECT_EQ (shot.countPixels ({ nav.crumbs[3]->getRight(), 248, separator, 22 }, juce::Colour (0xff666666), 16), 0);
        EXPECT_GT (shot.countPixels (nav.backButton->getBounds(), juce::Colour (theme::accent), 30), 10);
        EXPECT_FALSE (nav.sortBox->isVisible());
    }
}
}
