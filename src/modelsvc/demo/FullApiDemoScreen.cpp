#include "modelsvc/demo/FullApiDemoScreen.h"

#include "platform/UserPrompts.h"

#include "modelsvc/client/Client.h"
#include "modelsvc/client/PreviewPlayer.h"
#include "modelsvc/demo/FullApiDemoSections.h"
#include "modelsvc/demo/Navigator.h"
#include "modelsvc/demo/Theme.h"
#include "modelsvc/demo/ToneDetailScreen.h"

namespace ui
{
namespace
{
const char* const tabCaptions[FullApiDemoScreen::sectionCount] = { "Your Tones", "Discover", "Search",
                                                                   "Makes & Tags", "Creators", "Profile" };

// A header button's width: its text in the look-and-feel's font for a 30 px
// button (13 px plain) and room on both sides.
int headerButtonWidth (const juce::String& text)
{
    return theme::textWidth (theme::font (13.0f), text) + 28;
}
}

//==============================================================================
FullApiDemoScreen::Section::Section (FullApiDemoScreen& o) : owner (o) {}

FullApiDemoScreen::Section::~Section() = default;

bool FullApiDemoScreen::Section::isWaiting() const
{
    return requests.isWaiting();
}

void FullApiDemoScreen::Section::visibilityChanged()
{
    if (! isVisible())
        withdrawRequests();
}

void FullApiDemoScreen::Section::withdrawRequests()
{
    for (const auto& named : requests.getRequestGroups())
    {
        if (named.group->isWaiting())
        {
            named.group->cancel();
            loaded = false;
        }
    }
}

//==============================================================================
FullApiDemoScreen::SignInPanel::SignInPanel()
{
    theme::styleLabel (titleLabel, 20.0f, theme::textPrimary, true, juce::Justification::centred);
    theme::styleLabel (bodyLabel, 14.0f, theme::textSecondary, false, juce::Justification::centredTop);
    theme::setStyle (signInButton, 0);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (bodyLabel);
    addAndMakeVisible (signInButton);
}

void FullApiDemoScreen::SignInPanel::setTexts (const juce::String& title, const juce::String& body)
{
    titleLabel.setText (title, juce::dontSendNotification);
    bodyLabel.setText (body, juce::dontSendNotification);
    resized();
}

void FullApiDemoScreen::SignInPanel::resized()
{
    const int w = juce::jmin (getWidth(), 420);
    const int x = (getWidth() - w) / 2;
    const int bodyHeight = theme::textHeight (bodyLabel.getText(), bodyLabel.getFont(), w);

    int remaining = signInButton.isVisible() ? bodyHeight + 90 : bodyHeight + 34;
    int y = (getHeight() - remaining) / 2;

    const int titleHeight = juce::jmin (remaining, 26);
    titleLabel.setBounds (x, y, w, titleHeight);
    y += titleHeight;
    remaining -= titleHeight;
    const int gap = juce::jmin (remaining, 8);
    y += gap;
    remaining -= gap;

    const int shownBody = juce::jmin (remaining, bodyHeight);
    bodyLabel.setBounds (x, y, w, shownBody);
    y += shownBody;
    remaining -= shownBody;

    if (signInButton.isVisible())
    {
        const int buttonGap = juce::jmin (remaining, 20);
        y += buttonGap;
        remaining -= buttonGap;
        const int buttonWidth = theme::textWidth (theme::font (14.0f, true), signInButton.getButtonText()) + 36;
        const int row = juce::jmin (remaining, 36);
        signInButton.setBounds (x + (w - buttonWidth) / 2, y + (row - 36) / 2, buttonWidth, 36);
    }
}

//==============================================================================
FullApiDemoScreen::FullApiDemoScreen (Navigator* navigator, const juce::String& name, const juce::String& subtitle)
    : Screen (navigator, name, subtitle, {}),
      applicationName (name),
      applicationSubtitle (subtitle),
      client (t3k::Client::getCurrent())
{
    // The root screen: nothing to go back to.
    backButton.setVisible (false);
    customBannerLayout = true;

    theme::setStyle (cancelButton, 1);
    theme::setStyle (browseButton, 1);
    theme::setStyle (disconnectButton, 1);

    signInPanel.signInButton.onClick = [this] { startSignIn(); };
    cancelButton.onClick = [this] { cancelSignIn(); };
    browseButton.onClick = [this] { openWebSite(); };
    disconnectButton.onClick = [this] { signOut(); };

    addChildComponent (signInPanel);
    addChildComponent (cancelButton);
    addChildComponent (accountBadge);
    addChildComponent (browseButton);
    addChildComponent (disconnectButton);

    for (int i = 0; i < sectionCount; ++i)
    {
        auto tab = std::make_unique<juce::TextButton> (tabCaptions[i]);
        theme::setStyle (*tab, 2);
        tab->onClick = [this, i] { selectSection (i); };
        addChildComponent (*tab);
        tabs.push_back (std::move (tab));
    }

    // From the right: "Disconnect", "Browse TONE3000", the account.
    headerActions = { { &disconnectButton, headerButtonWidth (disconnectButton.getButtonText()) },
                      { &browseButton, headerButtonWidth (browseButton.getButtonText()) },
                      { &accountBadge, accountBadgeWidth } };

    if (client != nullptr)
        client->addChangeListener (this);

    showIntro();
    refreshSignInState();
}

FullApiDemoScreen::~FullApiDemoScreen()
{
    if (client != nullptr)
        client->removeChangeListener (this);
    searchSection = nullptr;
    sections.clear();
    tabs.clear();
    // A flow still waiting stops its listener without calling back.
    authFlow.reset();
}

FullApiDemoScreen::Section* FullApiDemoScreen::getSection (int index) const
{
    return juce::isPositiveAndBelow (index, (int) sections.size()) ? sections[(size_t) index].get() : nullptr;
}

juce::TextButton* FullApiDemoScreen::getTab (int index) const
{
    return juce::isPositiveAndBelow (index, (int) tabs.size()) ? tabs[(size_t) index].get() : nullptr;
}

juce::String FullApiDemoScreen::webSiteAddress()
{
    auto address = t3k::Client::getCurrent() != nullptr ? t3k::Client::getCurrent()->getConfig().webUrl
                                                       : t3k::ServiceConfig::current().webUrl;
    while (address.endsWithChar ('/'))
        address = address.dropLastCharacters (1);
    return address;
}

juce::String FullApiDemoScreen::webSiteDomain (const juce::String& address)
{
    auto domain = address.fromFirstOccurrenceOf ("://", false, false);
    if (domain.isEmpty())
        domain = address;
    domain = domain.upToFirstOccurrenceOf ("/", false, false);
    if (domain.startsWithIgnoreCase ("www."))
        domain = domain.substring (4);
    return domain;
}

juce::String FullApiDemoScreen::introTitle() const
{
    return applicationName + juce::String (juce::CharPointer_UTF8 (" \xc3\x97 ")) + "TONE3000";
}

juce::String FullApiDemoScreen::introBody() const
{
    const auto intro = "Browse TONE3000, a library of Neural Amp Modeler (NAM) captures and IRs of real gear created by a global "
                       "community of musicians, and download models for "
                       + applicationName + ". ";
    // The simulated service on this computer signs in inside the program:
    // no browser window opens for it.
    const auto config = t3k::Client::getCurrent() != nullptr ? t3k::Client::getCurrent()->getConfig() : t3k::ServiceConfig::current();
    if (config.isOnThisComputer())
        return intro + "Sign-in happens inside " + applicationName + ": the simulated service at "
               + webSiteDomain (webSiteAddress()) + " signs you in without opening your browser.";
    return intro + "Sign-in opens " + webSiteDomain (webSiteAddress()) + " in your browser; "
           + applicationName + " receives the sign-in automatically.";
}

//==============================================================================
void FullApiDemoScreen::refreshSignInState()
{
    signedIn = client != nullptr && client->isSignedIn();

    signInPanel.setVisible (! signedIn);
    cancelButton.setVisible (! signedIn && authFlow != nullptr);
    for (auto* c : { static_cast<juce::Component*> (&accountBadge), static_cast<juce::Component*> (&browseButton),
                     static_cast<juce::Component*> (&disconnectButton) })
        c->setVisible (signedIn);
    for (auto& tab : tabs)
        tab->setVisible (signedIn);

    maxContentWidth = signedIn ? 0 : 860;
    margin = signedIn ? 0 : 24;
    customBannerLayout = true;

    if (! signedIn)
    {
        accountToken.cancel();
        if (! sections.empty())
        {
            searchSection = nullptr;
            sections.clear();
            // The tone screens opened over this one belong to the account
            // that signed out: their requests are withdrawn with it
            // (Client::signOut), and they go, back to the sign-in card.
            if (auto* navigator = getNavigator())
                navigator->popToRoot();
        }
    }
    else if (sections.empty())
    {
        createSections();
        selectSection (0);
        askForAccount();
    }

    resized();
    repaint();
}

void FullApiDemoScreen::askForAccount()
{
    accountWithdrawn = false;
    client->getCurrentUser (accountToken, [weak = aliveToken(), this] (const t3k::Result<t3k::User>& result) {
        if (weak.lock() == nullptr || ! result.ok || ! result.value.has_value())
            return;
        accountBadge.setUser (*result.value, false);
    });
}

void FullApiDemoScreen::visibilityChanged()
{
    if (! isVisible())
    {
        if (accountToken.isWaiting())
        {
            accountToken.cancel();
            accountWithdrawn = true;
        }
        for (auto& section : sections)
            section->withdrawRequests();
        return;
    }
    if (! signedIn)
        return;
    if (accountWithdrawn)
        askForAccount();
    if (auto* shown = getSection (currentSection))
        shown->activate();
}

void FullApiDemoScreen::createSections()
{
    sections.push_back (std::make_unique<LibrarySection> (*this));
    sections.push_back (std::make_unique<DiscoverSection> (*this));
    auto search = std::make_unique<SearchSection> (*this);
    searchSection = search.get();
    sections.push_back (std::move (search));
    sections.push_back (std::make_unique<TaxonomySection> (*this));
    sections.push_back (std::make_unique<CreatorsSection> (*this));
    sections.push_back (std::make_unique<ProfileSection> (*this));
    for (auto& section : sections)
        addChildComponent (*section);
}

void FullApiDemoScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (signedIn && (client == nullptr || ! client->isSignedIn()))
        showError (sessionEndedText);
    // Told once, as a sign-in that could not be saved is.
    else if (client != nullptr && client->takeUnsavedRefresh())
        showError (t3k::refreshNotSavedText (client->getConfig()));
    refreshSignInState();
}

void FullApiDemoScreen::selectSection (int index)
{
    currentSection = index;
    for (int i = 0; i < (int) sections.size(); ++i)
        sections[(size_t) i]->setVisible (i == index);
    for (int i = 0; i < (int) tabs.size(); ++i)
        tabs[(size_t) i]->setToggleState (i == index, juce::dontSendNotification);
    if (auto* shown = getSection (index))
        shown->activate();
    resized();
}

void FullApiDemoScreen::openTone (int toneId)
{
    auto* navigator = getNavigator();
    if (navigator == nullptr)
        return;
    ToneDetailOptions options;
    options.showFavorite = true;
    options.allowDownloads = true;
    options.notice = {};
    navigator->push (std::make_unique<ToneDetailScreen> (navigator, applicationName, applicationSubtitle, toneId, options));
}

void FullApiDemoScreen::showSearch (const t3k::ToneSearchQuery& query)
{
    if (searchSection == nullptr)
        return;
    selectSection (2);
    searchSection->applyQuery (query);
}

void FullApiDemoScreen::startSignIn()
{
    if (client == nullptr)
        return;

    banner.clear();
    resized();

    authFlow = t3k::BrowserAuthFlow::create (*client);
    signInPanel.signInButton.setEnabled (false);
    signInPanel.setTexts (waitingTitle, waitingBody);
    cancelButton.setVisible (true);
    resized();

    t3k::AuthFlowOptions options;
    options.promptMode = t3k::AuthFlowOptions::promptNone;
    options.filter.architecture = 2;
    options.menuBar = true;
    // The flow may answer inside start (a port or browser failure), and then
    // it is no longer held here: nothing below may read authFlow.
    auto* flow = authFlow.get();
    flow->start (options, [weak = aliveToken(), this] (const t3k::FlowResult& result) {
        if (weak.lock() != nullptr)
            onSignInFinished (result);
    });
}

void FullApiDemoScreen::cancelSignIn()
{
    if (authFlow != nullptr)
        authFlow->cancel();
}

void FullApiDemoScreen::onSignInFinished (const t3k::FlowResult& result)
{
    // The flow is still running the callback that brought this result: it
    // is deleted from the message loop once the callback has returned.
    std::shared_ptr<t3k::AuthFlow> finished (std::move (authFlow));
    juce::MessageManager::callAsync ([finished] {});

    signInPanel.signInButton.setEnabled (true);
    showIntro();
    cancelButton.setVisible (false);

    if (result.status == t3k::FlowResult::failed)
        showError ("Sign-in failed: " + result.message);

    resized();
}

void FullApiDemoScreen::showIntro()
{
    signInPanel.setTexts (introTitle(), introBody());
}

void FullApiDemoScreen::signOut()
{
    t3k::audio::PreviewPlayer::getInstance().stop();
    if (client != nullptr && ! client->signOut())
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, "Log Out", t3k::signOutNotSavedText (client->getConfig()));
}

void FullApiDemoScreen::openWebSite()
{
    // A refusal is said in the banner, as for every other link the screens
    // open.
    const auto address = webSiteAddress() + "/tones";
    if (! openInBrowser (address))
        showError (linkRefusedText (address));
}

//==============================================================================
void FullApiDemoScreen::layoutContent (juce::Rectangle<int> content)
{
    if (! signedIn)
    {
        rail = {};
        layoutBanner (content);
        const auto panel = content.withSizeKeepingCentre (juce::jmin (content.getWidth(), 480),
                                                          juce::jmin (content.getHeight(), 320));
        signInPanel.setBounds (panel);
        const int cancelY = panel.getHeight() < 30 ? panel.getY() + (panel.getHeight() - 30) / 2 : panel.getBottom() - 30;
        cancelButton.setBounds (panel.getX() + (panel.getWidth() - 90) / 2, cancelY, 90, 30);
        return;
    }

    rail = { content.getX(), content.getY(), juce::jmin (content.getWidth(), 200), content.getHeight() };

    int available = juce::jmax (0, rail.getHeight() - 32);
    int y = rail.getY() + 16;
    for (auto& tab : tabs)
    {
        const int height = juce::jmin (available, 40);
        tab->setBounds (rail.getX() + 16, y, juce::jmax (0, rail.getWidth() - 32), height);
        available -= height;
        const int gap = juce::jmin (available, 4);
        available -= gap;
        y += height + gap;
    }

    juce::Rectangle<int> area (content.getX() + rail.getWidth() + 24, content.getY() + 24,
                               juce::jmax (0, content.getWidth() - rail.getWidth() - 48),
                               juce::jmax (0, content.getHeight() - 48));
    layoutBanner (area);
    for (auto& section : sections)
        section->setBounds (area);
}

void FullApiDemoScreen::paint (juce::Graphics& g)
{
    Screen::paint (g);
    if (signedIn && rail.getWidth() > 0 && rail.getHeight() > 0)
    {
        g.setColour (theme::surface);
        g.fillRect (rail);
        g.setColour (theme::border);
        g.fillRect (rail.getRight() - 1, rail.getY(), 1, rail.getHeight());
    }
}
}
