#pragma once

#include "modelsvc/browser/Flyout.h"
#include "modelsvc/browser/PillButton.h"
#include "modelsvc/client/Client.h"
#include "modelsvc/client/ImageLoader.h"
#include "modelsvc/client/ServiceRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class SkinManager;

namespace t3k
{
class AuthFlow;
}

namespace t3b
{
struct SUGGESTION;
class AssetPage;
class Nav;
class ResultsPage;
class ResultRow;
class DiscoverPage;
class CreatorsPage;
class YourTonesPage;
}

// The model service browser's root view: a fixed canvas of 1280 by 932
// logical pixels with the top bar, one page at a time in a scroll area (the
// four list pages, a tone's page, or the message panel), the hover preview
// and the download and guidance panels. It owns its own service client and
// image loader, keeps the browsing state, follows the client's sign-in state
// and hands downloaded models to its listener. Everything runs on the
// message thread; each request to the service is sent in one of the view's
// request groups (its request tokens), which the view cancels when the
// request is superseded, when it closes or hides and when the user signs
// out: the exchange then ends, and its result is dropped.
class Tone3000View : public juce::Component,
                     public juce::ChangeListener,
                     public juce::Timer
{
public:
    // The page shown; `message` shows the message panel instead of a page.
    enum Page
    {
        results = 0,
        discover = 1,
        creators = 2,
        tone = 3,
        yourTones = 4,
        message = 5
    };

    // When the audition guidance shows: before every audition, once per run
    // or never.
    enum AUDITION_GUIDANCE
    {
        every = 0,
        session = 1,
        never = 2
    };

    //==============================================================================
    // The browser's scroll bars (a capsule thumb, no track) and its popup
    // menus (a rounded dark card; disabled and ticked items drawn like plain
    // ones).
    class BrowserLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        int getDefaultScrollbarWidth() override;
        void drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height, bool isScrollbarVertical,
                            int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;

        void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
        void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                const juce::Colour* textColour) override;
        juce::Font getPopupMenuFont() override;
        void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                        int& idealWidth, int& idealHeight) override;
        int getPopupMenuBorderSize() override;
        // Menu windows are not opaque and draw no frame of their own, so the
        // rounded card shows alone over the browser.
        void preparePopupMenuWindow (juce::Component& window) override;
        void drawResizableFrame (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border) override;
    };

    //==============================================================================
    // The viewport that shows the current page; tells its owner when the
    // visible area moves.
    class ScrollArea : public juce::Viewport
    {
    public:
        std::function<void()> onVisibleAreaChanged;

        void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;
    };

    //==============================================================================
    // A centred line with an optional action button, shown instead of the
    // pages while signed out or while a sign-in runs. It has no background.
    class MessagePanel : public juce::Component
    {
    public:
        MessagePanel();

        // Shows the text; the button shows only for a button text that is
        // not empty.
        void show (const juce::String& text, const juce::String& buttonText, std::function<void()> callback);

        juce::String message;
        t3b::PillButton button { {}, t3b::PillButton::primary, t3b::Icon::none };
        std::function<void()> onButton;

        void paint (juce::Graphics& g) override;
        void resized() override;
    };

    //==============================================================================
    // The card over a scrim that shows a running download: status, bar and
    // Cancel. It covers the whole view.
    class DownloadPanel : public juce::Component
    {
    public:
        DownloadPanel();

        // The card's rectangle, centred in the panel.
        juce::Rectangle<int> cardBounds() const;

        std::function<void()> onCancel;
        double progress = -1.0;
        juce::ProgressBar progressBar { progress };
        t3b::PillButton cancelButton { "Cancel", t3b::PillButton::normal, t3b::Icon::none };
        juce::String status;

        void paint (juce::Graphics& g) override;
        void resized() override;
    };

    //==============================================================================
    // The card over a scrim that explains auditioning before the first one:
    // three numbered sections, a note, the choice of when to show it again,
    // and Cancel and Audition. It covers the whole view.
    class GuidancePanel : public juce::Component
    {
    public:
        // One of the three "when to show this" choices, in one radio group.
        class ChoiceButton : public juce::Button
        {
        public:
            explicit ChoiceButton (const juce::String& text);

            void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        };

        struct Section
        {
            juce::String title, body;
            juce::TextLayout layout;
            float height = 0;   // the laid-out body's height

            // The height the section takes in the card (number, title and
            // body), at least 40.
            int blockHeight() const;
        };

        static constexpr int bodyWidth = 556;

        // Lays a body out for the card: "<b>" and "</b>" mark bold runs.
        static Section makeSection (const juce::String& title, const juce::String& body);

        GuidancePanel();

        // The choice that is on (an AUDITION_GUIDANCE value).
        int chosenGuidance() const;

        // The card's rectangle, centred in the panel; its height follows the
        // sections' bodies.
        juce::Rectangle<int> cardBounds() const;

        std::function<void()> onCancel;
        std::function<void()> onAudition;
        t3b::PillButton closeButton { {}, t3b::PillButton::normal, t3b::Icon::close };
        t3b::PillButton cancelButton { "Cancel", t3b::PillButton::normal, t3b::Icon::none };
        t3b::PillButton auditionButton { "Audition", t3b::PillButton::primary, t3b::Icon::headphones };
        std::array<std::unique_ptr<ChoiceButton>, 3> choiceButtons;
        std::array<Section, 3> sections;
        juce::Rectangle<int> choiceRow;

        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        int sectionsHeight() const;
    };

    //==============================================================================
    // What the application does with the models the view downloaded.
    class Listener
    {
    public:
        virtual ~Listener() = default;

        // The view closed.
        virtual void reset (Tone3000View& view) = 0;
        // The models to install (names and file contents, same order); false
        // when the application could not take them.
        virtual bool installModels (Tone3000View& view, const juce::StringArray& names, const juce::Array<juce::MemoryBlock>& data) = 0;
        // One model to audition on the unit.
        virtual void auditionModel (Tone3000View& view, const juce::String& name, const juce::MemoryBlock& data);
    };

    //==============================================================================
    // The skin (may be null) gives the top bar its logo.
    Tone3000View (const juce::String& applicationName, SkinManager* skin);
    ~Tone3000View() override;

    static constexpr int canvasWidth = 1280;
    static constexpr int canvasHeight = 932;
    static constexpr int footerTop = 900;
    static constexpr int pageSize = 25;
    // The next page is asked for once the rows end this close below the
    // visible bottom.
    static constexpr int loadMoreDistance = 300;
    static constexpr int previewDelayMs = 150;

    // Switches the visible page and keeps the scroll position of the list
    // page it leaves.
    void setPage (Page newPage);
    void close();
    void hide();
    void show();
    // Cancels the group's requests; the next request starts it afresh.
    static void renewToken (t3k::RequestGroup& token);
    // The view's request groups, by the kind of request each carries: those
    // enrolled with the view's owner. Every request of the view goes in one
    // of them.
    std::vector<t3k::NamedRequestGroup> getRequestGroups() const { return requests.getRequestGroups(); }
    // Withdraws every request of the view at once.
    void cancelAllRequests();
    // Closing or hiding: every request of the view is withdrawn, and what
    // was still loading loads again when the view shows.
    void abandonRequests();
    static juce::Rectangle<int> gripArea() noexcept { return { 1248, 900, 32, 32 }; }

    // Navigation.
    void showResults();
    void showDiscover();
    void showCreators();
    void showYourTones();
    void showBackPage();
    void openTone (const t3k::Tone& tone);
    void closeAssetPage();
    void searchFor (const juce::String& text);
    void searchCreator (const juce::String& username);
    void updateVisibleArea();
    void loadMoreIfNeeded();
    void rowHovered (t3b::ResultRow* row, bool inside);
    void hidePreview();
    void showSortMenu();
    void sortChosen (int result);

    // Listings.
    void startSearch();
    void loadSearchPage();
    void onSearchPage (const t3k::Result<t3k::Page<t3k::Tone>>& result);
    void updateSearchSummary();
    void reloadYourTones();
    void loadYourTonesPage();
    void onYourTonesPage (const t3k::Result<t3k::Page<t3k::Tone>>& result, int kind, const juce::String& text,
                          const juce::String& gearLabel);
    void updateYourTonesSummary();
    void loadCreators();
    void onCreatorsPage (const t3k::Result<t3k::Page<t3k::PublicUser>>& result);
    void loadTrending();
    void onTrendingTones (const t3k::Result<std::vector<t3k::Tone>>& result, const juce::String& gearLabel);
    void loadLatest();
    void onLatestTones (const t3k::Result<std::vector<t3k::Tone>>& result);
    void onToneWithModels (const t3k::Result<t3k::ToneWithModels>& result);
    static std::vector<t3k::Tone> keepNamTones (const std::vector<t3k::Tone>& tones);
    void lookUpSuggestions (int field, const juce::String& text, std::function<void (const std::vector<t3b::SUGGESTION>&)> reply);

    // Sign-in and account.
    void refreshSignInState();
    void onCurrentUser (const t3k::Result<t3k::User>& result);
    void startSignIn();
    void cancelSignIn();
    void signInFinished (const t3k::FlowResult& outcome);
    void showMessage (const juce::String& text, const juce::String& buttonText, std::function<void()> action);
    void showAccountMenu();
    void accountMenuChosen (int result);
    // The account menu as it shows for the user now.
    juce::PopupMenu makeAccountMenu() const;

    // Model download, install and audition.
    // The state of one install batch, shared by the batch's download
    // callbacks: names and blocks in model order, which downloads arrived,
    // one line per failure in arrival order, and how many are outstanding.
    struct DOWNLOADS
    {
        juce::StringArray names;
        juce::Array<juce::MemoryBlock> blocks;
        juce::Array<bool> downloaded;
        juce::StringArray errors;
        int remaining = 0;
    };
    void InstallModels (const juce::Array<t3k::Model>& models);
    void requestAudition (const t3k::Model& model);
    void finishGuidance (bool proceed);
    void cancelDownload();
    void showDownloadProgress (int done, int total, const juce::String& name);
    void installDownloadFinished (DOWNLOADS& batch, int index, const t3k::Result<juce::MemoryBlock>& result);
    void showAuditionGuidance (const t3k::Model& model);
    void startAudition (const t3k::Model& model);
    void auditionDownloadFinished (const juce::String& name, const t3k::Result<juce::MemoryBlock>& result);
    // Offers a file (one model) or a folder (several) and writes the models
    // there once the user has chosen; runs after the current message.
    void saveModelsAsFiles (const juce::StringArray& names, const juce::Array<juce::MemoryBlock>& blocks);
    // Writes the models to the chosen file or folder (nothing for an empty
    // one); one box names the target when any model could not be saved.
    void writeChosenFiles (const juce::File& target, const juce::StringArray& names, const juce::Array<juce::MemoryBlock>& blocks);
    // The folder the save choosers start in: Downloads when it exists, else
    // Documents.
    static juce::File saveStartFolder();
    // A model name made one legal file name (without extension): the
    // characters no file system takes and control characters removed, cut
    // to 128 characters, trimmed; names of only dots or blanks become
    // "model" and names reserved on Windows get a "_".
    static juce::String legalModelFileName (const juce::String& name);

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;

    //==============================================================================
    t3k::Client client;
    ui::ImageLoader imageLoader;
    std::unique_ptr<BrowserLookAndFeel> lookAndFeel;
    juce::String appName;
    Listener* listener = nullptr;
    std::function<void()> onClose;
    std::unique_ptr<t3b::Nav> nav;
    std::unique_ptr<ScrollArea> scrollArea;
    std::unique_ptr<t3b::ResultsPage> resultsPage;
    std::unique_ptr<t3b::DiscoverPage> discoverPage;
    std::unique_ptr<t3b::CreatorsPage> creatorsPage;
    std::unique_ptr<t3b::YourTonesPage> yourTonesPage;
    std::unique_ptr<t3b::AssetPage> assetPage;
    std::unique_ptr<MessagePanel> messagePanel;
    std::unique_ptr<t3b::Flyout> previewFlyout;
    Page page = message;
    Page backPage = results;
    bool signedIn = false;
    t3k::User user;
    std::unique_ptr<t3k::AuthFlow> authFlow;
    bool accountMenuOpen = false, sortMenuOpen = false;
    t3k::ToneSearchQuery searchQuery;
    juce::String searchText, searchGearLabel;
    int searchPageNumber = 1, searchShown = 0, searchTotal = 0;
    bool searchHasMore = false, searchLoading = false, searchStarted = false;
    int resultsScrollY = 0;
    bool discoverLoaded = false;
    int discoverScrollY = 0;
    bool creatorsLoaded = false;
    int creatorsScrollY = 0;
    bool yourTonesLoaded = false;
    int yourTonesScrollY = 0;
    int yourTonesPageNumber = 1, yourTonesShown = 0, yourTonesTotal = 0;
    bool yourTonesHasMore = false, yourTonesLoading = false;
    juce::Component::SafePointer<t3b::ResultRow> hoveredRow;
    bool busy = false;
    std::unique_ptr<DownloadPanel> downloadPanel;
    std::unique_ptr<GuidancePanel> guidancePanel;
    t3k::Model pendingAuditionModel;
    AUDITION_GUIDANCE auditionGuidance = session;
    bool guidanceShownThisSession = false;
    std::function<void (AUDITION_GUIDANCE)> onAuditionGuidanceChanged;
    std::shared_ptr<int> aliveToken;
    // The owner of the view's request groups and the groups, each enrolled
    // with it as it is made; declared after the client, so they go first.
    t3k::RequestOwner requests;
    t3k::RequestGroup toneToken { requests, "tone page" };
    t3k::RequestGroup searchToken { requests, "search" };
    t3k::RequestGroup yourTonesToken { requests, "list page: your tones" };
    t3k::RequestGroup creatorsToken { requests, "list page: creators" };
    t3k::RequestGroup trendingToken { requests, "list page: trending" };
    t3k::RequestGroup latestToken { requests, "list page: latest" };
    t3k::RequestGroup suggestionToken { requests, "suggestion" };
    t3k::RequestGroup downloadToken { requests, "download, audition" };
    t3k::RequestGroup accountToken { requests, "account" };
    // The requests that closing or hiding withdrew, sent again on show.
    struct Resume
    {
        bool account = false, searchPage = false, yourTonesPage = false, trending = false, latest = false, creators = false,
             toneModels = false;
    } resume;

private:
    // Shows a list page's tab; switches to it and loads it the first time
    // when signed in.
    void showListPage (int tab, Page listPage);
    // Steps of showListPage once the tab shows: the switch, the saved scroll
    // position, the tone page's end and the first load.
    void enterListPage (Page listPage);
    void scrollTo (int y);
    int savedScrollOf (Page listPage) const;
    // Deletes a component after the current message has been handled.
    static void deleteLater (std::unique_ptr<juce::Component> component);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tone3000View)
};
