#pragma once

#include "modelsvc/browser/Chip.h"
#include "modelsvc/browser/PillButton.h"
#include "modelsvc/browser/RemoteArt.h"
#include "modelsvc/browser/TextBlock.h"
#include "modelsvc/browser/TextButton.h"
#include "modelsvc/browser/TextField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace t3b
{
// One entry of a filter field's suggestion list: the text a choice inserts,
// and a secondary text shown after it in the menu (may be empty).
struct SUGGESTION
{
    juce::String value;
    juce::String detail;
};

// The browser's top bar, 1280 wide and 282 high, or 342 while its filter row
// shows: a header row (a skin logo, the service's logo, the account button),
// the four tabs and "Help", a panel with the search field, the capture-type
// chips and either the gear chips and "More" or the creators' sort chips,
// the filter row, and an info row (a status line with the sort box, or
// breadcrumbs with "BACK"). It keeps no catalogue data: it reports what the
// user does through its callbacks, and the view drives it through a few
// setters. Everything runs on the message thread.
class Nav : public juce::Component, public juce::SettableTooltipClient, public juce::Timer
{
public:
    // The filter field that asks for suggestions.
    enum MORE_FIELD
    {
        TAGS = 0,
        MAKES = 1,
        CREATORS = 2
    };

    struct SortOption
    {
        const char* label;
        const char* value;   // the service's sort key
    };

    // The tone sorts (five) followed by the creator sorts (four).
    static constexpr SortOption sortOptionTable[9] = {
        { "Best Match", "best-match" },
        { "Newest", "newest" },
        { "Oldest", "oldest" },
        { "Trending", "trending" },
        { "Most Downloads (All Time)", "downloads-all-time" },
        { "Most tones", "tones" },
        { "Most downloads", "downloads" },
        { "Most favorites", "favorites" },
        { "Most models", "models" },
    };
    static constexpr const SortOption* toneSortOptions = sortOptionTable;
    static constexpr const SortOption* creatorSortOptions = sortOptionTable + 5;

    // Search scope of a tab: "Search" and "Discover" share scope 0,
    // "Creators" is 1, "Your Tones" 2.
    static int scopeOfTab (int tab) noexcept;

    // A tab: its label, bright while active, hovered or pressed. The bar
    // paints the tab's shape behind it.
    class TabButton : public juce::Button
    {
    public:
        explicit TabButton (const juce::String& label);

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    // "BACK" after a left arrow, right-aligned in the button, underlined
    // while hot.
    class BackButton : public juce::Button
    {
    public:
        BackButton();

        // Width of "BACK" in the button's font; the bar sizes the button to
        // this + 23.
        static int textWidthOfLabel();
        static juce::Font labelFont();

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    // The box that shows the chosen sort option and opens the sort menu.
    class SortBox : public juce::Button
    {
    public:
        SortBox();

        void setLabel (const juce::String& label);

        // The view's sort menu is showing.
        bool open = false;

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    // Avatar and "Sign in" or the user's name; signed in, a chevron that
    // opens the account menu.
    class AccountButton : public juce::Button
    {
    public:
        AccountButton();

        void setState (bool signedIn, const juce::String& name, const juce::String& avatarUrl);
        // The button's own state (normal, over, down) stays reachable.
        using juce::Button::setState;

        // The label's width budget: it starts at x 37 and, signed in, leaves
        // room for the chevron.
        int labelWidthBudget() const;

        RemoteArt avatar { RemoteArt::avatar };
        TextBlock label;
        juce::String labelText;
        bool signedIn = false;
        // The view's account menu is showing.
        bool menuOpen = false;

        void resized() override;
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    //==============================================================================
    // The skin's logo (may be null) is drawn at the size given.
    Nav (std::unique_ptr<juce::Drawable> logo, int logoWidth, int logoHeight);
    ~Nav() override;

    // Switches to the tab (0 to 3; other values are ignored): the tab
    // buttons, the search field's text and placeholder for the tab's scope,
    // the rows shown. Calls onHeightChanged when the tall state changed.
    void setActiveTab (int tab);
    // Opens or closes the filter row; returns the new tall state.
    bool setMoreOpen (bool open);
    // Tall: the filter row shows ("More" open, not on "Creators"). The view
    // then gives the bar a height of 342, else 282.
    bool isTall() const noexcept;

    // Empties the three filter fields without change notifications.
    void clearFilters();

    // The chosen gear row's id and label; empty while "All" is chosen.
    juce::String selectedGearId() const;
    juce::String selectedGearLabel() const;
    juce::String creatorSortValue() const;

    juce::String sortValue() const;
    void setSortIndex (int index);
    static juce::String sortLabel (int index);
    static int sortCount() noexcept { return 5; }

    juce::Component& getSortBox() noexcept { return *sortBox; }
    juce::Component& getAccountButton() noexcept { return *accountButton; }
    void setSortOpen (bool open);
    void setAccountMenuOpen (bool open);
    void setAccount (bool signedIn, const juce::String& name, const juce::String& avatarUrl);

    // The status line of info row mode 1: prefix, the query in curly
    // quotation marks (shortened with "…" to fit), suffix.
    void setStatus (const juce::String& prefix, const juce::String& query, const juce::String& suffix);
    // 0 nothing, 1 status line and sort box, 2 breadcrumbs and "BACK".
    void setInfoRowMode (int mode);
    void setBreadcrumbs (const juce::StringArray& texts, int backButtonRightEdge);
    void setBackButtonRight (int x);
    void layoutInfoRow();

    // The width of the sort box: room for its longest label, at least 230.
    static int sortBoxWidth();
    // The y of the info row: 308 while tall, else 248.
    int infoRowY() const noexcept;

    // The terms of a filter field's text: split at commas outside double
    // quotes (kept), trimmed, empty ones and repeats (ignoring case) dropped.
    static juce::StringArray filterTerms (const juce::String& text);
    // The term being typed: after the last comma, trimmed, without its
    // surrounding quotes.
    static juce::String lastFilterTerm (const juce::String& text);

    // The menu of the suggestions for a field holding the text: item j + 1
    // is entry j, its value followed by its detail; an entry whose value is
    // already entered before the last comma is disabled.
    static juce::PopupMenu makeSuggestionMenu (const juce::String& fieldText, const std::vector<SUGGESTION>& suggestions);
    // Shows the suggestions in a menu under the field; nothing for an empty
    // list or while a menu shows.
    void showSuggestions (int field, const std::vector<SUGGESTION>& suggestions);
    // Puts the chosen entry in place of the term being typed and searches.
    void applySuggestion (int field, const SUGGESTION& suggestion);
    // Where a suggestion menu's result goes (the bar's weak token, the bar,
    // the field and its list, the item id or 0): nothing once the bar is
    // gone; otherwise the menu counts as closed and a chosen item is applied.
    static void suggestionMenuClosed (const std::weak_ptr<int>& alive, Nav* nav, int field,
                                      const std::vector<SUGGESTION>& suggestions, int result);

    // Filter field 0, 1 or 2.
    TextField& filterField (int field);

    // The status line is read to screen readers through this; on Linux JUCE
    // posts nothing.
    virtual void announce (const juce::String& text);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // The area of the service's logo, which opens its web site.
    static juce::Rectangle<float> logoArea() noexcept { return { 544.0f, 17.5f, 192.0f, 29.0f }; }

    //==============================================================================
    std::function<void()> onSearch;
    std::function<void()> onGearChanged;
    std::function<void (int)> onTabChanged;
    std::function<void()> onHeightChanged;
    std::function<void()> onCreatorSortChanged;
    std::function<void (MORE_FIELD, const juce::String&, std::function<void (const std::vector<SUGGESTION>&)>)> requestSuggestions;
    std::function<void()> onBack;
    std::function<void()> onHelp;
    std::function<void()> onAccount;
    std::function<void()> onSortClicked;

    std::unique_ptr<juce::Drawable> skinLogo;
    int skinLogoWidth = 0, skinLogoHeight = 0;
    std::unique_ptr<AccountButton> accountButton;
    std::array<std::unique_ptr<TabButton>, 4> tabs;
    TextButton helpButton { "Help", 18.0f, 0xffcfcfcf, 0xffffffff };
    int activeTab = 0;
    TextField searchField { TextFieldStyle::search(), "Search TONE3000", "Search" };
    PillButton searchButton { "Search", PillButton::normal, Icon::none };
    ChipGroup captureTypeChips { "Capture type" };
    ChipGroup gearChips { "GEAR" };
    TextButton moreButton { "More", 17.0f, 0xffdddddd, 0xffffffff };
    bool moreOpen = false;
    TextField tagsField { TextFieldStyle::defaults(), "Type to find tags...", "Tags" };
    TextField makesField { TextFieldStyle::defaults(), "Type to find makes/models...", "Makes/models" };
    TextField creatorsField { TextFieldStyle::defaults(), "Type to find creators...", "Creators" };
    ChipGroup creatorSortChips { "Sort creators" };
    std::array<juce::String, 3> savedSearchText;
    int pendingField = -1;
    std::array<juce::String, 3> lastQuery;
    bool suggestionMenuOpen = false;
    std::shared_ptr<int> aliveToken;
    int infoRowMode = 0;
    juce::String statusPrefix, statusQuery, statusSuffix;
    juce::String statusText;
    bool statusTruncated = false;
    juce::OwnedArray<TextButton> crumbs;
    std::unique_ptr<BackButton> backButton;
    int backButtonRight = 0;
    std::unique_ptr<SortBox> sortBox;
    int sortIndex = 0;

private:
    void updateVisibility();
    void suggestionsArrived (int field, const juce::String& term, const std::vector<SUGGESTION>& suggestions);
    // The width of the ">" between breadcrumbs, with its margins.
    static int crumbSeparatorWidth();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Nav)
};
}
