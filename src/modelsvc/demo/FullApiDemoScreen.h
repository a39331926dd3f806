#pragma once

#include "modelsvc/client/AuthFlow.h"
#include "modelsvc/client/Client.h"
#include "modelsvc/client/ServiceRecords.h"
#include "modelsvc/demo/CreatorBadge.h"
#include "modelsvc/demo/Screen.h"
#include "modelsvc/demo/WrappedLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace ui
{
// The root of the demonstration screens: the whole model service client in
// one place. Signed out, it shows a centred card that starts the browser
// sign-in; signed in, a side rail of six tabs, one section per tab, the
// account badge and the "Browse TONE3000" and "Disconnect" buttons in the
// header. It follows the sign-in state of the process-wide client through
// the client's change messages: the sections exist only while signed in,
// so every new sign-in starts with fresh sections.
class FullApiDemoScreen : public Screen, private juce::ChangeListener
{
public:
    static constexpr int sectionCount = 6;

    // Every section of the rail derives from this. The screen shows one at
    // a time and calls activate each time it becomes the visible one.
    class Section : public juce::Component
    {
    public:
        explicit Section (FullApiDemoScreen& owner);
        ~Section() override;

        // Called every time the section becomes the visible one; the base
        // does nothing.
        virtual void activate() {}

        FullApiDemoScreen& getOwner() const noexcept { return owner; }
        // Hidden (another section shows): what the section's requests still
        // wait for is withdrawn, and the section loads again when it shows.
        void visibilityChanged() override;
        // Withdraws what the section's requests still wait for; the section
        // loads again the next time it is activated.
        void withdrawRequests();
        // Whether a request of the section is still on its way.
        bool isWaiting() const;
        // The section's request groups, by the kind of request each carries:
        // those enrolled with the section.
        std::vector<t3k::NamedRequestGroup> getRequestGroups() const { return requests.getRequestGroups(); }
        // Request callbacks hold this weakly and do nothing once the section
        // is gone.
        std::weak_ptr<int> aliveToken() const { return alive; }

    protected:
        FullApiDemoScreen& owner;
        std::shared_ptr<int> alive = std::make_shared<int> (0);
        // Set by the section's load; cleared when hiding the section withdrew
        // a request of it.
        bool loaded = false;
        // The owner of the section's request groups: each group of a
        // subclass is made with it and enrols.
        t3k::RequestOwner requests;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Section)
    };

    // The six sections, by index (FullApiDemoSections.h defines them).
    class LibrarySection;
    class DiscoverSection;
    class SearchSection;
    class TaxonomySection;
    class CreatorsSection;
    class ProfileSection;

    // The card shown while signed out: a title, a body and the sign-in
    // button, as one centred column.
    class SignInPanel : public juce::Component
    {
    public:
        // A label whose text wraps by words exactly as theme::textHeight
        // measures it, so that the body the panel makes room for is drawn
        // whole (a plain label fits its lines differently and would cut
        // the last words off).
        using WrappedLabel = ui::WrappedLabel;

        SignInPanel();

        void setTexts (const juce::String& title, const juce::String& body);
        void resized() override;

        juce::TextButton signInButton { "Continue with TONE3000" };
        juce::Label titleLabel;
        WrappedLabel bodyLabel;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SignInPanel)
    };

    // The application's name appears in the intro texts; the name and the
    // subtitle head every tone detail screen opened from here.
    FullApiDemoScreen (Navigator* navigator, const juce::String& applicationName,
                       const juce::String& applicationSubtitle);
    ~FullApiDemoScreen() override;

    // Reads the client's sign-in state and rebuilds the screen for it.
    void refreshSignInState();
    // Shows section index (0 to 5) and toggles its tab on.
    void selectSection (int index);
    // Opens the tone on a new tone detail screen.
    void openTone (int toneId);
    // Switches to the search section and runs the query there; nothing while
    // signed out.
    void showSearch (const t3k::ToneSearchQuery& query);
    void startSignIn();
    void cancelSignIn();
    void onSignInFinished (const t3k::FlowResult& result);
    void showIntro();
    // Stops any model preview and signs out.
    void signOut();
    // Opens the service's tone catalogue in the browser.
    void openWebSite();

    void layoutContent (juce::Rectangle<int> content) override;
    void paint (juce::Graphics& g) override;
    // Hidden (a tone screen shows over it): what the screen and its
    // sections still wait for is withdrawn; shown again, it is asked for
    // again.
    void visibilityChanged() override;

    // The service's web site, and its bare domain for the intro text (no
    // scheme, no "www." prefix).
    static juce::String webSiteAddress();
    static juce::String webSiteDomain (const juce::String& address);

    // The intro and waiting texts of the sign-in panel.
    juce::String introTitle() const;
    juce::String introBody() const;
    static constexpr const char* waitingTitle = "Waiting for TONE3000...";
    static constexpr const char* waitingBody = "Finish signing in in your browser. You'll be brought back here automatically.";
    static constexpr const char* sessionEndedText = "Your TONE3000 session has ended. Connect again.";

    bool isSignedIn() const noexcept { return signedIn; }
    bool isSigningIn() const noexcept { return authFlow != nullptr; }
    int getCurrentSection() const noexcept { return currentSection; }
    int getSectionCount() const noexcept { return (int) sections.size(); }
    Section* getSection (int index) const;
    SearchSection* getSearchSection() const noexcept { return searchSection; }
    juce::Rectangle<int> getRail() const noexcept { return rail; }
    juce::TextButton* getTab (int index) const;
    // The screen's own request groups (the sections list theirs).
    std::vector<t3k::NamedRequestGroup> getRequestGroups() const { return requests.getRequestGroups(); }

    const juce::String applicationName, applicationSubtitle;
    SignInPanel signInPanel;
    juce::TextButton cancelButton { "Cancel" };
    CreatorBadge accountBadge;
    juce::TextButton browseButton { "Browse TONE3000" };
    juce::TextButton disconnectButton { "Disconnect" };

    static constexpr int accountBadgeWidth = 200;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void createSections();
    void askForAccount();

    std::unique_ptr<t3k::AuthFlow> authFlow;
    std::vector<std::unique_ptr<juce::TextButton>> tabs;
    std::vector<std::unique_ptr<Section>> sections;
    int currentSection = 0;
    SearchSection* searchSection = nullptr;
    bool signedIn = false;
    juce::Rectangle<int> rail;
    // The client this screen listens to (the process-wide one when it was
    // made).
    t3k::Client* client = nullptr;
    // The account badge's request, withdrawn on sign-out with the sections.
    t3k::RequestOwner requests;
    t3k::RequestGroup accountToken { requests, "account" };
    // The account's request was withdrawn by hiding the screen.
    bool accountWithdrawn = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FullApiDemoScreen)
};
}
