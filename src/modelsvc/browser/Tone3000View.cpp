#include "modelsvc/browser/Tone3000View.h"

#include "platform/UserPrompts.h"

#include "modelsvc/browser/AssetPage.h"
#include "modelsvc/browser/BrowserTexts.h"
#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/CreatorsPage.h"
#include "modelsvc/browser/DiscoverPage.h"
#include "modelsvc/browser/GearBadges.h"
#include "modelsvc/browser/Nav.h"
#include "modelsvc/browser/ResultsPage.h"
#include "modelsvc/browser/TextBlock.h"
#include "modelsvc/browser/YourTonesPage.h"
#include "modelsvc/client/AuthFlow.h"
#include "modelsvc/client/ServiceTexts.h"
#include "skin/SkinManager.h"

#include <utility>

using namespace t3b;

namespace
{
// A callback that runs the function only while the token still exists.
template <typename Function>
auto whileAlive (const std::shared_ptr<int>& token, Function function)
{
    return [weak = std::weak_ptr<int> (token), function] (const auto&... args) {
        if (weak.lock() != nullptr)
            function (args...);
    };
}

// The first "Widget" element below the root (depth-first, tag compared
// without regard to case) named "labelLogo" that has a "backgroundSvg".
const juce::XmlElement* findLogoWidget (const juce::XmlElement& parent)
{
    for (auto* child : parent.getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase ("Widget") && child->getStringAttribute ("name") == "labelLogo"
            && child->hasAttribute ("backgroundSvg"))
            return child;
        if (auto* found = findLogoWidget (*child))
            return found;
    }
    return nullptr;
}

struct SkinLogo
{
    std::unique_ptr<juce::Drawable> drawable;
    int width = 0, height = 0;
};

SkinLogo readSkinLogo (SkinManager* skin)
{
    SkinLogo logo;
    if (skin == nullptr || skin->getRootElement() == nullptr)
        return logo;
    const auto* widget = findLogoWidget (*skin->getRootElement());
    if (widget == nullptr)
        return logo;
    logo.drawable.reset (skin->getDrawable (widget->getStringAttribute ("backgroundSvg"), true));
    const auto bounds = juce::StringArray::fromTokens (widget->getStringAttribute ("bounds"), ",", {});
    if (bounds.size() == 4)
    {
        logo.width = bounds[2].trim().getIntValue();
        logo.height = bounds[3].trim().getIntValue();
    }
    return logo;
}

const char* const yourTonesWords[] = { "favorite", "created", "downloaded" };
} // namespace

//==============================================================================
void Tone3000View::Listener::auditionModel (Tone3000View&, const juce::String&, const juce::MemoryBlock&) {}

//==============================================================================
Tone3000View::Tone3000View (const juce::String& applicationName, SkinManager* skin)
    : appName (applicationName)
{
    aliveToken = std::make_shared<int> (0);

    lookAndFeel = std::make_unique<BrowserLookAndFeel>();
    // A background with alpha zero keeps the menu windows from being opaque.
    lookAndFeel->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x001f1f1f));
    lookAndFeel->setColour (juce::PopupMenu::textColourId, juce::Colour (theme::textPrimary));
    lookAndFeel->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff2c2c2c));
    lookAndFeel->setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (theme::white));
    setLookAndFeel (lookAndFeel.get());
    setWantsKeyboardFocus (true);
    setOpaque (true);

    auto logo = readSkinLogo (skin);
    nav = std::make_unique<Nav> (std::move (logo.drawable), logo.width, logo.height);
    nav->onSearch = [this] {
        if (nav->activeTab == 2)
            loadCreators();
        else if (nav->activeTab == 3)
        {
            showYourTones();
            reloadYourTones();
        }
        else
            startSearch();
    };
    nav->onGearChanged = [this] {
        if (nav->activeTab == 1)
        {
            showDiscover();
            loadTrending();
        }
        else if (nav->activeTab == 3)
        {
            showYourTones();
            reloadYourTones();
        }
        else
            startSearch();
    };
    nav->onTabChanged = [this] (int tab) {
        hidePreview();
        if (! signedIn)
        {
            refreshSignInState();
            return;
        }
        if (tab == 0)
            showResults();
        else if (tab == 1)
            showDiscover();
        else if (tab == 2)
            showCreators();
        else
            showYourTones();
    };
    nav->onHeightChanged = [this] { resized(); };
    nav->onCreatorSortChanged = [this] { loadCreators(); };
    nav->requestSuggestions = [this] (Nav::MORE_FIELD field, const juce::String& text,
                                      std::function<void (const std::vector<SUGGESTION>&)> reply) {
        lookUpSuggestions ((int) field, text, std::move (reply));
    };
    nav->onBack = [this] { showBackPage(); };
    nav->onHelp = [this] { openLink (client.getConfig().webUrl); };
    nav->onAccount = [this] { showAccountMenu(); };
    nav->onSortClicked = [this] { showSortMenu(); };
    addAndMakeVisible (*nav);

    scrollArea = std::make_unique<ScrollArea>();
    scrollArea->setScrollBarsShown (true, false, false, false);
    scrollArea->setScrollBarThickness (14);
    scrollArea->onVisibleAreaChanged = [this] { updateVisibleArea(); };
    addChildComponent (*scrollArea);

    resultsPage = std::make_unique<ResultsPage>();
    resultsPage->onToneClicked = [this] (const t3k::Tone& t) { openTone (t); };
    resultsPage->onArtHover = [this] (ResultRow* row, bool inside) { rowHovered (row, inside); };
    resultsPage->onRetry = [this] {
        resultsPage->setLoading (true);
        loadSearchPage();
    };

    discoverPage = std::make_unique<DiscoverPage>();
    discoverPage->onToneClicked = [this] (const t3k::Tone& t) { openTone (t); };
    discoverPage->onArtHover = [this] (ResultRow* row, bool inside) { rowHovered (row, inside); };
    discoverPage->onRetry = [this] (DiscoverPage::FEED feed) {
        if (feed == DiscoverPage::LATEST)
            loadLatest();
        else
            loadTrending();
    };

    creatorsPage = std::make_unique<CreatorsPage>();
    creatorsPage->onRetry = [this] { loadCreators(); };
    creatorsPage->onCreatorClicked = [this] (const t3k::PublicUser& creator) { searchCreator (creator.username); };

    yourTonesPage = std::make_unique<YourTonesPage>();
    yourTonesPage->onKindChanged = [this] { reloadYourTones(); };
    yourTonesPage->list.onToneClicked = [this] (const t3k::Tone& t) { openTone (t); };
    yourTonesPage->list.onArtHover = [this] (ResultRow* row, bool inside) { rowHovered (row, inside); };
    yourTonesPage->list.onRetry = [this] {
        yourTonesPage->list.setLoading (true);
        loadYourTonesPage();
    };

    messagePanel = std::make_unique<MessagePanel>();
    addChildComponent (*messagePanel);

    previewFlyout = std::make_unique<Flyout>();
    previewFlyout->art.setCornerRadius (10.0f);
    previewFlyout->setInterceptsMouseClicks (false, false);
    previewFlyout->setSize (326, 298);
    addChildComponent (*previewFlyout);

    client.addChangeListener (this);
    setSize (canvasWidth, canvasHeight);
    refreshSignInState();
}

Tone3000View::~Tone3000View()
{
    stopTimer();
    client.removeChangeListener (this);
    cancelAllRequests();
    if (authFlow != nullptr)
    {
        authFlow->cancel();
        authFlow.reset();
    }
    scrollArea->setViewedComponent (nullptr, false);
    previewFlyout.reset();
    guidancePanel.reset();
    downloadPanel.reset();
    messagePanel.reset();
    assetPage.reset();
    yourTonesPage.reset();
    creatorsPage.reset();
    discoverPage.reset();
    resultsPage.reset();
    scrollArea.reset();
    nav.reset();
    setLookAndFeel (nullptr);
}

void Tone3000View::renewToken (t3k::RequestGroup& token)
{
    token.cancel();
}

void Tone3000View::cancelAllRequests()
{
    // Every group the view owns, walked as enrolled, in one step.
    requests.cancelAll();
}

void Tone3000View::deleteLater (std::unique_ptr<juce::Component> component)
{
    if (component == nullptr)
        return;
    component->setVisible (false);
    if (auto* parent = component->getParentComponent())
        parent->removeChildComponent (component.get());
    juce::MessageManager::callAsync ([doomed = std::shared_ptr<juce::Component> (std::move (component))] {});
}

//==============================================================================
void Tone3000View::setPage (Page newPage)
{
    if (page != newPage)
    {
        const int y = scrollArea->getViewPositionY();
        if (page == results)
            resultsScrollY = y;
        else if (page == discover)
            discoverScrollY = y;
        else if (page == creators)
            creatorsScrollY = y;
        else if (page == yourTones)
            yourTonesScrollY = y;
    }

    page = newPage;
    hidePreview();

    juce::Component* content = nullptr;
    switch (page)
    {
        case results: content = resultsPage.get(); break;
        case discover: content = discoverPage.get(); break;
        case creators: content = creatorsPage.get(); break;
        case yourTones: content = yourTonesPage.get(); break;
        case tone: content = assetPage.get(); break;
        case message:
        default: break;
    }

    if (content != nullptr)
    {
        if (scrollArea->getViewedComponent() != content)
            scrollArea->setViewedComponent (content, false);
        scrollArea->setVisible (true);
        messagePanel->setVisible (false);
        nav->setInfoRowMode (page == results ? (searchStarted ? 1 : 0) : page == tone ? 2 : 0);
    }
    else
    {
        scrollArea->setVisible (false);
        messagePanel->setVisible (true);
        nav->setInfoRowMode (0);
    }
    updateVisibleArea();
}

void Tone3000View::close()
{
    hidePreview();
    if (guidancePanel != nullptr)
        finishGuidance (false);
    abandonRequests();
    if (busy)
        cancelDownload();
    setVisible (false);
    if (onClose)
        onClose();
    if (listener != nullptr)
        listener->reset (*this);
}

void Tone3000View::hide()
{
    hidePreview();
    if (guidancePanel != nullptr)
        finishGuidance (false);
    abandonRequests();
    if (busy)
        cancelDownload();
    setVisible (false);
}

void Tone3000View::abandonRequests()
{
    // A group still waiting is marked to be sent again; then all are
    // cancelled.
    const auto withdraw = [] (t3k::RequestGroup& group, bool& again) {
        if (! group.isWaiting())
            return false;
        again = true;
        return true;
    };
    withdraw (accountToken, resume.account);
    if (withdraw (searchToken, resume.searchPage))
        searchLoading = false;
    if (withdraw (yourTonesToken, resume.yourTonesPage))
        yourTonesLoading = false;
    withdraw (trendingToken, resume.trending);
    withdraw (latestToken, resume.latest);
    withdraw (creatorsToken, resume.creators);
    withdraw (toneToken, resume.toneModels);
    cancelAllRequests();
}

void Tone3000View::show()
{
    setVisible (true);
    grabKeyboardFocus();
    const auto resumed = std::exchange (resume, {});
    if (! signedIn)
        return;
    if (! searchStarted)
        startSearch();
    // What closing or hiding withdrew loads again, page numbers unchanged.
    if (resumed.account)
        client.getCurrentUser (accountToken, [this] (const t3k::Result<t3k::User>& r) { onCurrentUser (r); });
    if (resumed.searchPage && searchStarted)
        loadSearchPage();
    if (resumed.yourTonesPage && yourTonesLoaded)
        loadYourTonesPage();
    if (resumed.trending)
        loadTrending();
    if (resumed.latest)
        loadLatest();
    if (resumed.creators)
        loadCreators();
    if (resumed.toneModels && assetPage != nullptr)
        client.getToneWithModels (toneToken, assetPage->tone.id, [this] (const t3k::Result<t3k::ToneWithModels>& r) { onToneWithModels (r); });
}

//==============================================================================
void Tone3000View::resized()
{
    const int barHeight = nav->moreOpen && nav->activeTab != 2 ? 342 : 282;
    nav->setBounds (0, 0, canvasWidth, barHeight);
    const juce::Rectangle<int> area (0, barHeight, 1278, footerTop - barHeight);
    scrollArea->setBounds (area);
    messagePanel->setBounds (area);

    const int pageWidth = 1278 - 14;
    for (juce::Component* p : { (juce::Component*) resultsPage.get(), (juce::Component*) discoverPage.get(),
                                (juce::Component*) creatorsPage.get(), (juce::Component*) yourTonesPage.get(), (juce::Component*) assetPage.get() })
        if (p != nullptr)
            p->setBounds (p->getX(), p->getY(), pageWidth, juce::jmax (1, p->getHeight()));
    resultsPage->relayout();
    discoverPage->relayout();
    creatorsPage->relayout();
    yourTonesPage->relayout();
    if (assetPage != nullptr)
        assetPage->layout();

    if (downloadPanel != nullptr)
        downloadPanel->setBounds (getLocalBounds());
    if (guidancePanel != nullptr)
        guidancePanel->setBounds (getLocalBounds());

    hidePreview();
    updateVisibleArea();
}

void Tone3000View::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (theme::black));
    {
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::scale (1.0f, 1.0888889f));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff26053a), 640.0f, 0.0f, juce::Colour (theme::black), 1090.0f, 0.0f, true));
        g.fillRect (190, 0, 900, 450);
    }
    g.setColour (juce::Colour (0xff2b2b2b));
    g.fillRect (0, footerTop, canvasWidth, 32);
    g.setColour (juce::Colour (0xff1a1a1a));
    g.fillRect (0, footerTop, canvasWidth, 1);
    g.setColour (juce::Colour (0xff6a6a6a));
    for (int i = 1; i <= 3; ++i)
        g.drawLine ((float) (1276 - 4 * i), 928.0f, 1276.0f, (float) (928 - 4 * i), 1.0f);
}

bool Tone3000View::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (key.getKeyCode() != juce::KeyPress::escapeKey || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    if (guidancePanel != nullptr)
        finishGuidance (false);
    else if (busy)
        cancelDownload();
    else if (page == tone)
        showBackPage();
    else
        close();
    return true;
}

void Tone3000View::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &client)
        return;
    // Told once, as a sign-in that could not be saved is.
    if (client.takeUnsavedRefresh())
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, appName, t3k::refreshNotSavedText (client.getConfig()));
    refreshSignInState();
}

void Tone3000View::lookUpSuggestions (int field, const juce::String& text, std::function<void (const std::vector<SUGGESTION>&)> reply)
{
    // A newer term supersedes the suggestions still on their way.
    renewToken (suggestionToken);
    t3k::ListQuery query;
    query.page = 1;
    query.page_size = 8;
    query.sort = "tones";
    query.query = text;

    if (field == Nav::CREATORS)
    {
        client.getUsers (suggestionToken, query, [reply] (const t3k::Result<t3k::Page<t3k::PublicUser>>& result) {
            std::vector<SUGGESTION> list;
            if (result.ok)
                for (const auto& u : result.value->data)
                    list.push_back ({ u.username, u.display_name });
            if (reply)
                reply (list);
        });
        return;
    }

    auto done = [reply] (const t3k::Result<t3k::Page<t3k::Taxonomy>>& result) {
        std::vector<SUGGESTION> list;
        if (result.ok)
            for (const auto& t : result.value->data)
                list.push_back ({ t.name, t3k::formatCount (t.tones_count, "tone") });
        if (reply)
            reply (list);
    };
    if (field == Nav::TAGS)
        client.getTags (suggestionToken, query, done);
    else
        client.getMakes (suggestionToken, query, done);
}

//==============================================================================
// Navigation

void Tone3000View::showResults() { showListPage (0, results); }
void Tone3000View::showDiscover() { showListPage (1, discover); }
void Tone3000View::showCreators() { showListPage (2, creators); }
void Tone3000View::showYourTones() { showListPage (3, yourTones); }

void Tone3000View::showListPage (int tab, Page listPage)
{
    nav->setActiveTab (tab);
    if (! signedIn || page == listPage)
        return;
    enterListPage (listPage);
}

void Tone3000View::enterListPage (Page listPage)
{
    setPage (listPage);
    scrollTo (savedScrollOf (listPage));
    closeAssetPage();

    if (listPage == results && ! searchStarted)
        startSearch();
    else if (listPage == discover && ! discoverLoaded)
    {
        discoverLoaded = true;
        loadTrending();
        loadLatest();
    }
    else if (listPage == creators && ! creatorsLoaded)
    {
        creatorsLoaded = true;
        loadCreators();
    }
    else if (listPage == yourTones && ! yourTonesLoaded)
        reloadYourTones();
}

int Tone3000View::savedScrollOf (Page listPage) const
{
    switch (listPage)
    {
        case results: return resultsScrollY;
        case discover: return discoverScrollY;
        case creators: return creatorsScrollY;
        case yourTones: return yourTonesScrollY;
        case tone:
        case message:
        default: return 0;
    }
}

void Tone3000View::scrollTo (int y)
{
    scrollArea->setViewPosition (0, y);
}

void Tone3000View::showBackPage()
{
    if (backPage == discover)
        showDiscover();
    else if (backPage == yourTones)
        showYourTones();
    else
        showResults();
}

void Tone3000View::openTone (const t3k::Tone& toneToOpen)
{
    const int width = scrollArea->getWidth();
    hidePreview();
    backPage = page == discover || page == yourTones ? page : results;
    renewToken (toneToken);

    if (assetPage != nullptr)
    {
        if (scrollArea->getViewedComponent() == assetPage.get())
            scrollArea->setViewedComponent (nullptr, false);
        assetPage.reset();
    }
    assetPage = std::make_unique<AssetPage>();
    assetPage->onTagClicked = [this] (const juce::String& text) { searchFor (text); };
    assetPage->onHeightChanged = [this] { updateVisibleArea(); };
    assetPage->onInstall = [this] (const juce::Array<t3k::Model>& models) { InstallModels (models); };
    assetPage->onAudition = [this] (const t3k::Model& model) { requestAudition (model); };
    assetPage->setBounds (0, 0, width - 14, 100);
    assetPage->setTone (toneToOpen);

    nav->setBreadcrumbs ({ "Home", "Browse", t3k::architectureLabel (toneToOpen.format), gearChipLabel (toneToOpen.gear) },
                         assetPage->modelsPanelRight());
    setPage (tone);
    scrollTo (0);

    client.getToneWithModels (toneToken, toneToOpen.id, [this] (const t3k::Result<t3k::ToneWithModels>& r) { onToneWithModels (r); });
}

void Tone3000View::closeAssetPage()
{
    if (assetPage == nullptr)
        return;
    renewToken (toneToken);
    if (scrollArea->getViewedComponent() == assetPage.get())
        scrollArea->setViewedComponent (nullptr, false);
    deleteLater (std::move (assetPage));
}

void Tone3000View::onToneWithModels (const t3k::Result<t3k::ToneWithModels>& result)
{
    if (assetPage == nullptr)
        return;
    if (result.ok)
    {
        assetPage->setTone (result.value->tone);
        assetPage->showModels (result.value->models);
    }
    else
        assetPage->showModelsMessage (t3k::errorMessageForStatus (result.error, "Loading the models"));
    nav->setBackButtonRight (assetPage->modelsPanelRight());
    updateVisibleArea();
}

void Tone3000View::searchFor (const juce::String& text)
{
    nav->setActiveTab (0);
    nav->searchField.setText (text);
    resultsScrollY = 0;
    nav->setActiveTab (0);
    if (signedIn && page != results)
        enterListPage (results);
    startSearch();
}

void Tone3000View::searchCreator (const juce::String& username)
{
    nav->setActiveTab (0);
    nav->searchField.setText ({});
    nav->clearFilters();
    nav->creatorsField.setText (username);
    nav->setMoreOpen (true);
    searchFor ({});
}

void Tone3000View::updateVisibleArea()
{
    const int y = scrollArea->getViewPositionY();
    hidePreview();
    switch (page)
    {
        case results:
            resultsPage->setScrollTop (y);
            loadMoreIfNeeded();
            break;
        case discover: discoverPage->setScrollTop (y); break;
        case creators: creatorsPage->setScrollTop (y); break;
        case yourTones:
            yourTonesPage->setScrollTop (y);
            loadMoreIfNeeded();
            break;
        case tone:
            if (assetPage != nullptr)
                assetPage->pinModelsToolbar (y);
            break;
        case message:
        default: break;
    }
}

void Tone3000View::loadMoreIfNeeded()
{
    const int bottom = scrollArea->getViewPositionY() + scrollArea->getViewHeight();
    if (page == results)
    {
        if (searchHasMore && ! searchLoading && ! resultsPage->loading && resultsPage->rowsBottom() - bottom <= loadMoreDistance)
        {
            resultsPage->setLoading (true);
            loadSearchPage();
        }
    }
    else if (page == yourTones)
    {
        if (yourTonesHasMore && ! yourTonesLoading && ! yourTonesPage->list.loading
            && yourTonesPage->rowsBottom() - bottom <= loadMoreDistance)
        {
            yourTonesPage->list.setLoading (true);
            loadYourTonesPage();
        }
    }
}

void Tone3000View::rowHovered (ResultRow* row, bool inside)
{
    if (inside)
    {
        hoveredRow = row;
        startTimer (previewDelayMs);
    }
    else if (row != nullptr && hoveredRow.getComponent() == row)
        hidePreview();
}

void Tone3000View::timerCallback()
{
    stopTimer();
    auto* row = hoveredRow.getComponent();
    if (row == nullptr || (page != results && page != discover && page != yourTones) || ! row->isShowing())
        return;

    const auto art = getLocalArea (&row->art, row->art.getLocalBounds());
    previewFlyout->art.setUrl (row->art.getUrl());
    previewFlyout->setSize (326, 298);
    previewFlyout->placeBeside (art, scrollArea->getBounds());
    previewFlyout->setVisible (true);
    previewFlyout->toFront (false);
}

void Tone3000View::hidePreview()
{
    stopTimer();
    hoveredRow = nullptr;
    if (previewFlyout != nullptr)
        previewFlyout->setVisible (false);
}

void Tone3000View::showSortMenu()
{
    if (sortMenuOpen)
        return;
    juce::PopupMenu menu;
    menu.setLookAndFeel (lookAndFeel.get());
    for (int i = 0; i < Nav::sortCount(); ++i)
        menu.addItem (i + 1, Nav::sortLabel (i), true, i == nav->sortIndex);

    auto& box = nav->getSortBox();
    const auto area = box.getScreenBounds();
    const auto target = juce::Rectangle<int> (area.getX(), area.getBottom() + 4, area.getWidth(), 1);
    sortMenuOpen = true;
    nav->setSortOpen (true);
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetScreenArea (target)
                            .withMinimumWidth (area.getWidth())
                            .withMaximumNumColumns (1),
                        whileAlive (aliveToken, [this] (int result) { sortChosen (result); }));
}

void Tone3000View::sortChosen (int result)
{
    sortMenuOpen = false;
    nav->setSortOpen (false);
    if (result < 1 || result == nav->sortIndex + 1)
        return;
    nav->setSortIndex (result - 1);
    startSearch();
}

//==============================================================================
// Listings

void Tone3000View::startSearch()
{
    if (! signedIn)
        return;
    hidePreview();
    renewToken (searchToken);
    nav->setActiveTab (0);

    searchText = nav->searchField.getText().trim();
    searchGearLabel = nav->selectedGearLabel();

    t3k::ToneSearchQuery query;
    query.page = 1;
    query.page_size = pageSize;
    query.query = searchText;
    query.sort = nav->sortValue();
    query.format = "nam";
    const auto gearId = nav->selectedGearId();
    query.gears = gearId.isNotEmpty() ? juce::StringArray (gearId) : selectableGearIds();
    query.tags = Nav::filterTerms (nav->tagsField.getText());
    query.makes = Nav::filterTerms (nav->makesField.getText());
    query.creators = Nav::filterTerms (nav->creatorsField.getText());
    query.architecture = 2;
    query.hasArchitecture = true;
    query.calibratedOnly = false;
    query.verifiedOnly = false;
    searchQuery = query;

    searchPageNumber = 1;
    searchShown = 0;
    searchTotal = 0;
    searchHasMore = false;
    searchLoading = false;
    searchStarted = true;

    resultsPage->clear();
    resultsPage->setLoading (true);
    setPage (results);
    scrollTo (0);
    updateSearchSummary();
    loadSearchPage();
}

void Tone3000View::loadSearchPage()
{
    if (searchLoading)
        return;
    searchLoading = true;
    auto query = searchQuery;
    query.page = searchPageNumber;
    client.searchTones (searchToken, query, [this] (const t3k::Result<t3k::Page<t3k::Tone>>& r) { onSearchPage (r); });
}

void Tone3000View::onSearchPage (const t3k::Result<t3k::Page<t3k::Tone>>& result)
{
    if (! result.ok)
    {
        searchLoading = false;
        resultsPage->setLoading (false);
        resultsPage->setErrorText (t3k::errorMessageForStatus (result.error, "Search"));
        return;
    }

    const auto& received = result.value->data;
    if (searchPageNumber == 1)
        searchTotal = result.value->total;
    searchShown += (int) received.size();
    searchPageNumber += 1;
    searchHasMore = ! received.empty() && searchShown < searchTotal;

    resultsPage->setLoading (false);
    resultsPage->addTones (received);

    if (searchShown == 0)
    {
        juce::String text = "No ";
        if (searchGearLabel.isNotEmpty())
            text << searchGearLabel << " ";
        text << "NAM captures";
        if (searchText.isNotEmpty())
            text << " for " << juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9c")) << searchText
                 << juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9d"));
        text << ".";
        if (searchGearLabel.isNotEmpty())
            text << " Choose All to see every gear type.";
        resultsPage->setEmptyText (text);
    }
    else if (! searchHasMore)
        resultsPage->setEndReached();

    updateSearchSummary();
    searchLoading = false;
    loadMoreIfNeeded();
}

void Tone3000View::updateSearchSummary()
{
    if (searchShown <= 0)
    {
        nav->setStatus ({}, {}, {});
        return;
    }
    juce::String prefix;
    if (searchHasMore)
        prefix << "Showing " << formatThousands (searchShown) << " of ";
    prefix << formatThousands (searchTotal) << (searchTotal == 1 ? " NAM capture" : " NAM captures");
    if (searchText.isNotEmpty())
        prefix << " for ";
    nav->setStatus (prefix, searchText, searchGearLabel.isNotEmpty() ? " in " + searchGearLabel : juce::String());
}

void Tone3000View::reloadYourTones()
{
    if (! signedIn)
        return;
    hidePreview();
    renewToken (yourTonesToken);
    yourTonesLoaded = true;
    yourTonesTotal = 0;
    yourTonesHasMore = false;
    yourTonesLoading = false;
    yourTonesPageNumber = 1;
    yourTonesShown = 0;
    yourTonesPage->list.clear();
    yourTonesPage->list.setLoading (true);
    if (page == yourTones)
        scrollTo (0);
    else
        yourTonesScrollY = 0;
    updateYourTonesSummary();
    loadYourTonesPage();
}

void Tone3000View::loadYourTonesPage()
{
    const int kind = juce::jlimit (0, 2, yourTonesPage->getKind());
    const auto text = nav->searchField.getText().trim();
    const auto gearLabel = nav->selectedGearLabel();
    if (yourTonesLoading)
        return;
    yourTonesLoading = true;

    t3k::ToneListQuery query;
    query.page = yourTonesPageNumber;
    query.page_size = pageSize;
    query.gear = nav->selectedGearId();
    query.query = text;
    auto done = [this, kind, text, gearLabel] (const t3k::Result<t3k::Page<t3k::Tone>>& r) {
        onYourTonesPage (r, kind, text, gearLabel);
    };
    if (kind == 0)
        client.getFavoritedTones (yourTonesToken, query, done);
    else if (kind == 1)
        client.getCreatedTones (yourTonesToken, query, done);
    else
        client.getDownloadedTones (yourTonesToken, query, done);
}

void Tone3000View::onYourTonesPage (const t3k::Result<t3k::Page<t3k::Tone>>& result, int kind, const juce::String& text,
                                    const juce::String& gearLabel)
{
    auto& list = yourTonesPage->list;
    if (! result.ok)
    {
        yourTonesLoading = false;
        list.setLoading (false);
        list.setErrorText (t3k::errorMessageForStatus (result.error, "Loading your tones"));
        return;
    }

    const auto& received = result.value->data;
    if (yourTonesPageNumber == 1)
        yourTonesTotal = result.value->total;
    const auto kept = keepNamTones (received);
    yourTonesTotal = juce::jmax (0, yourTonesTotal + (int) kept.size() - (int) received.size());
    yourTonesShown += (int) kept.size();
    yourTonesPageNumber += 1;
    yourTonesHasMore = ! received.empty() && yourTonesShown < yourTonesTotal;

    list.setLoading (false);
    list.addTones (kept);

    const juce::String word = yourTonesWords[juce::jlimit (0, 2, kind)];
    if (yourTonesShown == 0 && ! yourTonesHasMore)
        list.setEmptyText (text.isNotEmpty() || gearLabel.isNotEmpty() ? "No " + word + " tones match these filters."
                                                                       : "No " + word + " tones yet.");
    else if (yourTonesShown > 0 && ! yourTonesHasMore)
        list.setEndReached();

    updateYourTonesSummary();
    yourTonesLoading = false;
    loadMoreIfNeeded();
}

void Tone3000View::updateYourTonesSummary()
{
    if (yourTonesShown <= 0)
    {
        yourTonesPage->setSummary ({});
        return;
    }
    juce::String text;
    if (yourTonesHasMore)
        text << "Showing " << formatThousands (yourTonesShown) << " of ";
    text << formatThousands (yourTonesTotal) << (yourTonesTotal == 1 ? " tone" : " tones");
    const auto gearLabel = nav->selectedGearLabel();
    if (gearLabel.isNotEmpty())
        text << " in " << gearLabel;
    yourTonesPage->setSummary (text);
}

void Tone3000View::loadCreators()
{
    if (! signedIn)
        return;
    renewToken (creatorsToken);
    creatorsPage->showLoading();
    t3k::ListQuery query;
    query.page = 1;
    query.page_size = pageSize;
    query.sort = nav->creatorSortValue();
    query.query = nav->searchField.getText().trim();
    client.getUsers (creatorsToken, query, [this] (const t3k::Result<t3k::Page<t3k::PublicUser>>& r) { onCreatorsPage (r); });
}

void Tone3000View::onCreatorsPage (const t3k::Result<t3k::Page<t3k::PublicUser>>& result)
{
    if (result.ok)
        creatorsPage->setCreators (result.value->data);
    else
        creatorsPage->setErrorText (t3k::errorMessageForStatus (result.error, "Loading creators"));
    updateVisibleArea();
}

void Tone3000View::loadTrending()
{
    if (! signedIn)
        return;
    const auto gearLabel = nav->selectedGearLabel();
    hidePreview();
    renewToken (trendingToken);
    discoverPage->setGearText (gearLabel);
    discoverPage->trendingList.clear();
    discoverPage->trendingList.setLoading (true);
    client.getTrendingTones (trendingToken, nav->selectedGearId(), [this, gearLabel] (const t3k::Result<std::vector<t3k::Tone>>& r) {
        onTrendingTones (r, gearLabel);
    });
}

void Tone3000View::onTrendingTones (const t3k::Result<std::vector<t3k::Tone>>& result, const juce::String& gearLabel)
{
    auto& list = discoverPage->trendingList;
    list.setLoading (false);
    if (result.ok)
    {
        const auto kept = keepNamTones (*result.value);
        if (! kept.empty())
            list.addTones (kept);
        else
            list.setEmptyText (gearLabel.isNotEmpty() ? "No trending " + gearLabel + " tones." : juce::String ("No trending tones."));
    }
    else
        list.setErrorText (t3k::errorMessageForStatus (result.error, "Loading trending tones"));
    updateVisibleArea();
}

void Tone3000View::loadLatest()
{
    if (! signedIn)
        return;
    hidePreview();
    renewToken (latestToken);
    discoverPage->latestList.clear();
    discoverPage->latestList.setLoading (true);
    client.getLatestTones (latestToken, [this] (const t3k::Result<std::vector<t3k::Tone>>& r) { onLatestTones (r); });
}

void Tone3000View::onLatestTones (const t3k::Result<std::vector<t3k::Tone>>& result)
{
    auto& list = discoverPage->latestList;
    list.setLoading (false);
    if (result.ok)
    {
        const auto kept = keepNamTones (*result.value);
        if (! kept.empty())
            list.addTones (kept);
        else
            list.setEmptyText ("No new tones.");
    }
    else
        list.setErrorText (t3k::errorMessageForStatus (result.error, "Loading latest tones"));
    updateVisibleArea();
}

std::vector<t3k::Tone> Tone3000View::keepNamTones (const std::vector<t3k::Tone>& tones)
{
    std::vector<t3k::Tone> kept;
    for (const auto& t : tones)
        if (t.format == "nam")
            kept.push_back (t);
    return kept;
}

//==============================================================================
// Sign-in and account

void Tone3000View::refreshSignInState()
{
    const bool wasSignedIn = signedIn;
    signedIn = client.isSignedIn();

    if (signedIn)
    {
        nav->setAccount (true, user.username, user.avatar_url);
        if (! wasSignedIn)
            client.getCurrentUser (accountToken, [this] (const t3k::Result<t3k::User>& r) { onCurrentUser (r); });
        if (page == message)
        {
            nav->setActiveTab (0);
            setPage (results);
            if (! searchStarted && isShowing())
                startSearch();
        }
        return;
    }

    user = {};
    nav->setAccount (false, {}, {});

    // Every request of the signed-out account is withdrawn.
    resume = {};
    cancelAllRequests();
    if (busy)
        cancelDownload();
    searchLoading = false;
    searchStarted = false;
    resultsPage->clear();

    discoverLoaded = false;
    discoverPage->clearLists();

    creatorsLoaded = false;
    creatorsPage->clear();

    yourTonesLoaded = false;
    yourTonesHasMore = false;
    yourTonesLoading = false;
    yourTonesPage->list.clear();
    yourTonesPage->setSummary ({});

    setPage (message);
    discoverScrollY = 0;
    creatorsScrollY = 0;
    yourTonesScrollY = 0;

    if (assetPage != nullptr)
    {
        if (scrollArea->getViewedComponent() == assetPage.get())
            scrollArea->setViewedComponent (nullptr, false);
        deleteLater (std::move (assetPage));
    }

    if (authFlow == nullptr)
    {
        showMessage (wasSignedIn ? "Your TONE3000 session has ended. Sign in again to search and install NAM captures."
                                 : "Sign in to TONE3000 to search and install NAM captures.",
                     "Sign in", [this] { startSignIn(); });
    }
}

void Tone3000View::onCurrentUser (const t3k::Result<t3k::User>& result)
{
    if (! result.ok)
        return;
    user = *result.value;
    nav->setAccount (true, user.username.isNotEmpty() ? user.username : user.display_name, user.avatar_url);
}

void Tone3000View::startSignIn()
{
    if (authFlow != nullptr)
        return;
    authFlow = t3k::BrowserAuthFlow::create (client);
    showMessage ("Finish signing in in your browser. You'll be brought back here automatically.", "Cancel", [this] { cancelSignIn(); });
    // The flow may report at once (a port or browser failure), before start
    // returns: the outcome then finds the flow still in place.
    auto* flow = authFlow.get();
    flow->start ({}, whileAlive (aliveToken, [this] (const t3k::FlowResult& outcome) { signInFinished (outcome); }));
}

void Tone3000View::cancelSignIn()
{
    if (authFlow != nullptr)
        authFlow->cancel();
}

void Tone3000View::signInFinished (const t3k::FlowResult& outcome)
{
    // The outcome comes from inside the flow: it goes after this message.
    if (authFlow != nullptr)
        juce::MessageManager::callAsync ([doomed = std::shared_ptr<t3k::AuthFlow> (std::move (authFlow))] {});

    if (outcome.status == t3k::FlowResult::failed)
        showMessage ("Sign-in failed: " + outcome.message, "Sign in", [this] { startSignIn(); });
    else if (outcome.status == t3k::FlowResult::cancelled)
        refreshSignInState();
}

void Tone3000View::showMessage (const juce::String& text, const juce::String& buttonText, std::function<void()> action)
{
    messagePanel->show (text, buttonText, std::move (action));
    setPage (message);
}

juce::PopupMenu Tone3000View::makeAccountMenu() const
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (lookAndFeel.get());
    menu.addItem (1, "Profile", user.url.isNotEmpty());
    menu.addSeparator();
    juce::PopupMenu::Item logOut ("Log Out");
    logOut.itemID = 2;
    logOut.colour = juce::Colour (0xffff8a8a);
    menu.addItem (logOut);
    return menu;
}

void Tone3000View::showAccountMenu()
{
    if (! signedIn)
    {
        startSignIn();
        return;
    }
    if (accountMenuOpen)
        return;

    auto menu = makeAccountMenu();
    const auto button = nav->getAccountButton().getScreenBounds();
    const juce::Rectangle<int> target (button.getRight() - 180, button.getBottom() + 6, 180, 1);
    accountMenuOpen = true;
    nav->setAccountMenuOpen (true);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (target).withMinimumWidth (180),
                        whileAlive (aliveToken, [this] (int result) { accountMenuChosen (result); }));
}

void Tone3000View::accountMenuChosen (int result)
{
    accountMenuOpen = false;
    nav->setAccountMenuOpen (false);
    if (result == 1)
        openLink (user.url);
    else if (result == 2 && ! client.signOut())
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, "Log Out", t3k::signOutNotSavedText (client.getConfig()));
}
