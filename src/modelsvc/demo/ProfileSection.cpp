#include "modelsvc/demo/FullApiDemoSections.h"

#include "modelsvc/client/Client.h"
#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/demo/TextStyles.h"
#include "modelsvc/demo/Theme.h"

namespace ui
{
namespace
{
juce::Font profileBioFont()
{
    return theme::font (14.0f);
}
}

FullApiDemoScreen::ProfileSection::LinkButton::LinkButton (const juce::String& address)
    : juce::HyperlinkButton (address, juce::URL()), link (address)
{
    setFont (theme::font (13.0f), false, juce::Justification::centredLeft);
    setColour (juce::HyperlinkButton::textColourId, theme::accent);
    setTooltip (address);
}

void FullApiDemoScreen::ProfileSection::LinkButton::clicked()
{
    // The address comes from the service: only http and https ones are
    // handed to the web browser; a refused one is said in the banner.
    if (! openInBrowser (link))
        if (auto* screen = findParentComponentOfClass<Screen>())
            screen->showError (linkRefusedText (link));
}

FullApiDemoScreen::ProfileSection::ProfileSection (FullApiDemoScreen& o) : Section (o)
{
    styleHeading (titleLabel, "Profile");
    theme::styleLabel (nameLabel, 20.0f, theme::textPrimary, true, juce::Justification::centredLeft);
    theme::styleLabel (handleLabel, 13.0f, theme::textSecondary, false, juce::Justification::centredLeft);
    theme::styleLabel (bioLabel, 14.0f, theme::textSecondary, false, juce::Justification::topLeft);
    theme::styleLabel (memberSinceLabel, 12.0f, theme::textMuted, false, juce::Justification::centredLeft);
    avatar.circular = true;
    theme::setStyle (viewButton, 1);
    viewButton.onClick = [this] {
        if (profileUrl.isNotEmpty() && ! openInBrowser (profileUrl))
            getOwner().showError (linkRefusedText (profileUrl));
    };

    for (juce::Component* c : std::initializer_list<juce::Component*> { &titleLabel, &nameLabel, &handleLabel, &bioLabel, &memberSinceLabel, &avatar })
        addAndMakeVisible (c);
    addChildComponent (viewButton);
}

FullApiDemoScreen::ProfileSection::~ProfileSection()
{
    linkButtons.clear();
}

void FullApiDemoScreen::ProfileSection::activate()
{
    if (loaded)
        return;
    loaded = true;
    nameLabel.setText ("Loading...", juce::dontSendNotification);
    auto* client = t3k::Client::getCurrent();
    if (client == nullptr)
        return;
    auto section = aliveToken();
    client->getCurrentUser (profileToken, [this, section] (const t3k::Result<t3k::User>& result) {
        if (section.expired())
            return;
        ++answersArrived;
        showUser (result);
    });
}

void FullApiDemoScreen::ProfileSection::showUser (const t3k::Result<t3k::User>& result)
{
    if (! result.ok)
    {
        owner.showError (t3k::errorMessageForStatus (result.error, "Loading your profile"));
        return;
    }
    const auto& u = *result.value;
    avatar.setUrl (u.avatar_url);
    nameLabel.setText (u.display_name.isNotEmpty() ? u.display_name : u.username, juce::dontSendNotification);
    handleLabel.setText ("@" + u.username + (u.is_verified ? theme::separator + "Verified" : juce::String()), juce::dontSendNotification);
    bioLabel.setText (u.bio, juce::dontSendNotification);
    memberSinceLabel.setText ("Member since " + u.created_at.substring (0, 10), juce::dontSendNotification);

    linkButtons.clear();
    for (const auto& link : u.links)
    {
        auto button = std::make_unique<LinkButton> (link);
        addAndMakeVisible (*button);
        linkButtons.push_back (std::move (button));
    }

    profileUrl = u.url;
    viewButton.setVisible (profileUrl.isNotEmpty());
    resized();
}

void FullApiDemoScreen::ProfileSection::resized()
{
    const int C = juce::jlimit (0, columnWidth, getWidth());
    auto area = juce::Rectangle<int> (0, 0, C, getHeight());
    const auto take = [&area] (int height) { return area.removeFromTop (juce::jmin (height, area.getHeight())); };

    titleLabel.setBounds (take (28));
    take (20);
    avatar.setBounds (take (64).withWidth (juce::jmin (C, 64)));
    take (12);
    nameLabel.setBounds (take (26));
    handleLabel.setBounds (take (20));
    take (12);
    bioLabel.setBounds (take (juce::jmax (0, theme::textHeight (bioLabel.getText(), profileBioFont(), C))));
    take (12);
    for (auto& button : linkButtons)
        button->setBounds (take (22));
    take (4);
    memberSinceLabel.setBounds (take (18));
    take (16);
    viewButton.setBounds (take (36).withWidth (juce::jmin (C, 160)));
}
}
