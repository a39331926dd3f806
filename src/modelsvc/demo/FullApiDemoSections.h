#pragma once

#include "modelsvc/client/Client.h"
#include "modelsvc/client/ServiceRecords.h"
#include "modelsvc/demo/Canvas.h"
#include "modelsvc/demo/ChipList.h"
#include "modelsvc/demo/ComboChoices.h"
#include "modelsvc/demo/CreatorList.h"
#include "modelsvc/demo/Field.h"
#include "modelsvc/demo/FullApiDemoScreen.h"
#include "modelsvc/demo/Pager.h"
#include "modelsvc/demo/RemoteImage.h"
#include "modelsvc/demo/SuggestPicker.h"
#include "modelsvc/demo/TabBar.h"
#include "modelsvc/demo/ToneGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// The six sections of the full API demonstration screen. Each listing a
// section shows has a request group of its own (its request token), cancelled
// with every new request: a request superseded while on its way (the user
// changed a tab, gear, page, filter or sort) ends there and its answer is
// dropped, so the grid or list always shows the answer to the newest request
// and no worker waits for an answer nobody reads. The groups go with the
// section, cancelling what they still wait for.
namespace ui
{
// The callback for a listing's request: cancels what the listing still waits
// for, counts every answer that reaches the section, and hands it on.
template <typename Handler>
auto newestAnswer (std::weak_ptr<int> section, int& answersArrived, t3k::RequestGroup& token, Handler handle)
{
    token.cancel();
    return [section = std::move (section), counter = &answersArrived, handle = std::move (handle)] (const auto& result) {
        if (section.expired())
            return;
        ++*counter;
        handle (result);
    };
}

//==============================================================================
// "Your Tones": the account's favourite, created and downloaded tones,
// filtered by title and gear, twelve to a page.
class FullApiDemoScreen::LibrarySection : public FullApiDemoScreen::Section, private juce::Timer
{
public:
    static constexpr int pageSize = 12;
    static constexpr int filterPauseMs = 300;

    explicit LibrarySection (FullApiDemoScreen& owner);
    ~LibrarySection() override;

    void activate() override;
    // Asks for the selected tab's listing at the section's page.
    void reload();

    void resized() override;

    ComboChoices gearChoices;
    juce::Label titleLabel;
    TabBar tabBar { juce::StringArray { "Favorites", "Created", "Downloaded" } };
    juce::TextEditor filterEditor;
    juce::ComboBox gearBox;
    ToneGrid toneGrid;
    Pager pager;
    int page = 1;

    // For tests: the answers that arrived while the section lived, those
    // dropped for a newer request included.
    int answersArrived = 0;

private:
    void timerCallback() override;

    t3k::RequestGroup listingToken { requests, "your tones" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibrarySection)
};

//==============================================================================
// The "Trending" feed, filtered by gear, above the "Latest" feed, in one
// vertically scrolling page.
class FullApiDemoScreen::DiscoverSection : public FullApiDemoScreen::Section
{
public:
    explicit DiscoverSection (FullApiDemoScreen& owner);
    ~DiscoverSection() override;

    // Loads both feeds the first time only.
    void activate() override;
    // Reloads the trending feed with the selected gear.
    void loadTrending();

    void resized() override;

    ComboChoices gearChoices;
    juce::Viewport viewport;
    juce::Component content;
    juce::Label trendingLabel, latestLabel;
    juce::ComboBox gearBox;
    ToneGrid trendingGrid, latestGrid;

    // For tests: the answers that arrived while the section lived, those
    // dropped for a newer request included.
    int answersArrived = 0;

private:
    t3k::RequestGroup trendingToken { requests, "trending" };
    t3k::RequestGroup latestToken { requests, "latest" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiscoverSection)
};

//==============================================================================
// "Search": the tone search form (text, gear, format, sort, two switches,
// tag, make and creator pickers) over a paged result grid.
class FullApiDemoScreen::SearchSection : public FullApiDemoScreen::Section
{
public:
    static constexpr int pageSize = 12;
    static constexpr int suggestionCount = 8;
    static constexpr int architecture = 2;

    explicit SearchSection (FullApiDemoScreen& owner);
    ~SearchSection() override;

    void activate() override;
    // Sends the search the form describes, at the section's page.
    void runSearch();
    // Puts the query's text, gear, format (when it names one) and picker
    // values into the form and searches from page 1; sort and the two
    // switches stay as they are.
    void applyQuery (const t3k::ToneSearchQuery& query);
    // The query the form describes.
    t3k::ToneSearchQuery buildQuery() const;
    // What a click on a make, tag or creator does: switches the owner to its
    // search section and applies the query there; nothing when the owner
    // has no search section.
    static void showIn (FullApiDemoScreen& owner, const t3k::ToneSearchQuery& query);

    // The pickers' suggestion sources: tags or makes (by the flag), and
    // creators. They answer through the picker's own completion, which
    // guards the picker's lifetime.
    void fetchTaxonomySuggestions (bool tags, const juce::String& text, SuggestPicker::Completion done);
    void fetchCreatorSuggestions (const juce::String& text, SuggestPicker::Completion done);

    // The panel's height for the section's width: the tallest picker, the
    // help text and the fixed rows.
    int panelHeight (int width) const;

    void resized() override;

    ComboChoices gearChoices, formatChoices, sortChoices;
    juce::Label titleLabel;
    WrappedLabel helpLabel;
    juce::TextEditor queryEditor;
    juce::TextButton searchButton { "Search" };
    Canvas panel;
    juce::ComboBox gearBox, formatBox, sortBox;
    Field gearField { "Gear", gearBox };
    Field formatField { "Format", formatBox };
    Field sortField { "Sort", sortBox };
    juce::ToggleButton calibratedToggle { "Calibrated only" };
    juce::ToggleButton verifiedToggle { "Verified creators" };
    SuggestPicker tagsPicker, makesPicker, creatorsPicker;
    ToneGrid toneGrid;
    Pager pager;
    int page = 1;

    // For tests: the answers that arrived while the section lived, those
    // dropped for a newer request included.
    int answersArrived = 0;

private:
    void searchFromFirstPage();

    t3k::RequestGroup searchToken { requests, "search" };
    t3k::RequestGroup tagSuggestionToken { requests, "tag suggestion" };
    t3k::RequestGroup makeSuggestionToken { requests, "make suggestion" };
    t3k::RequestGroup creatorSuggestionToken { requests, "creator suggestion" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchSection)
};

//==============================================================================
// The service's makes and tags side by side, each filterable by name; a
// click on one opens the search section with it as the only filter.
class FullApiDemoScreen::TaxonomySection : public FullApiDemoScreen::Section, private juce::Timer
{
public:
    static constexpr int pageSize = 40;
    static constexpr int filterPauseMs = 300;

    explicit TaxonomySection (FullApiDemoScreen& owner);
    ~TaxonomySection() override;

    void activate() override;
    void loadMakes();
    void loadTags();

    void resized() override;

    juce::Label makesLabel, tagsLabel;
    juce::TextEditor makesFilter, tagsFilter;
    ChipList makesList, tagsList;
    juce::StringArray makesNames, tagsNames;

    // For tests: the answers that arrived while the section lived, those
    // dropped for a newer request included.
    int answersArrived = 0;

private:
    void timerCallback() override;
    void load (bool tags);

    t3k::RequestGroup makesToken { requests, "makes" };
    t3k::RequestGroup tagsToken { requests, "tags" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TaxonomySection)
};

//==============================================================================
// "Creators": the first 25 creators by a chosen measure, filtered by
// username; a click on one opens the search section with that creator.
class FullApiDemoScreen::CreatorsSection : public FullApiDemoScreen::Section, private juce::Timer
{
public:
    static constexpr int pageSize = 25;
    static constexpr int filterPauseMs = 300;

    explicit CreatorsSection (FullApiDemoScreen& owner);
    ~CreatorsSection() override;

    void activate() override;
    void reload();

    void resized() override;

    ComboChoices sortChoices;
    juce::Label titleLabel;
    juce::TextEditor filterEditor;
    juce::ComboBox sortBox;
    CreatorList creatorList;

    // For tests: the answers that arrived while the section lived, those
    // dropped for a newer request included.
    int answersArrived = 0;

private:
    void timerCallback() override;

    t3k::RequestGroup listingToken { requests, "creators" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreatorsSection)
};

//==============================================================================
// "Profile": the signed-in account with its avatar, names, bio, links, the
// date it was created and a button to its page on the service.
class FullApiDemoScreen::ProfileSection : public FullApiDemoScreen::Section
{
public:
    static constexpr int columnWidth = 480;

    // A link of the account. It opens its address through openInBrowser
    // (http and https only) rather than juce::URL's own launch.
    class LinkButton : public juce::HyperlinkButton
    {
    public:
        explicit LinkButton (const juce::String& link);
        void clicked() override;
        const juce::String link;
    };

    explicit ProfileSection (FullApiDemoScreen& owner);
    ~ProfileSection() override;

    void activate() override;
    void showUser (const t3k::Result<t3k::User>& result);

    void resized() override;

    juce::Label titleLabel, nameLabel, handleLabel, memberSinceLabel;
    WrappedLabel bioLabel;
    RemoteImage avatar { true };
    std::vector<std::unique_ptr<LinkButton>> linkButtons;
    juce::TextButton viewButton { "View on TONE3000" };
    juce::String profileUrl;

    // For tests: the answers that arrived while the section lived, those
    // dropped for a newer request included.
    int answersArrived = 0;
    t3k::RequestGroup profileToken { requests, "profile" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfileSection)
};
}
