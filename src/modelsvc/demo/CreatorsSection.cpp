#include "modelsvc/demo/FullApiDemoSections.h"

#include "modelsvc/client/Client.h"
#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/demo/TextStyles.h"
#include "modelsvc/demo/Theme.h"

namespace ui
{
FullApiDemoScreen::CreatorsSection::CreatorsSection (FullApiDemoScreen& o) : Section (o)
{
    sortChoices = { { "Most tones", "tones" }, { "Most downloads", "downloads" }, { "Most favorites", "favorites" }, { "Most models", "models" } };
    styleHeading (titleLabel, "Creators");
    styleEditor (filterEditor, "Search usernames...");
    fillComboBox (sortBox, sortChoices);

    filterEditor.onTextChange = [this] { startTimer (filterPauseMs); };
    sortBox.onChange = [this] { reload(); };
    creatorList.onCreatorClicked = [this] (const t3k::PublicUser& creator) {
        t3k::ToneSearchQuery query;
        query.creators.add (creator.username);
        SearchSection::showIn (owner, query);
    };

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (filterEditor);
    addAndMakeVisible (sortBox);
    addAndMakeVisible (creatorList);
}

FullApiDemoScreen::CreatorsSection::~CreatorsSection()
{
    stopTimer();
}

void FullApiDemoScreen::CreatorsSection::activate()
{
    if (! loaded)
        reload();
}

void FullApiDemoScreen::CreatorsSection::timerCallback()
{
    stopTimer();
    reload();
}

void FullApiDemoScreen::CreatorsSection::reload()
{
    loaded = true;
    creatorList.setLoading();

    t3k::ListQuery query;
    query.page = 1;
    query.page_size = pageSize;
    query.sort = selectedComboValue (sortBox, sortChoices);
    query.query = filterEditor.getText().trim();

    auto* client = t3k::Client::getCurrent();
    if (client == nullptr)
        return;
    client->getUsers (listingToken, query, newestAnswer (aliveToken(), answersArrived, listingToken, [this] (const t3k::Result<t3k::Page<t3k::PublicUser>>& result) {
        if (result.ok)
        {
            creatorList.setCreators (result.value->data);
            return;
        }
        creatorList.setCreators ({});
        owner.showError (t3k::errorMessageForStatus (result.error, "Loading creators"));
    }));
}

void FullApiDemoScreen::CreatorsSection::resized()
{
    auto area = getLocalBounds();
    const auto take = [&area] (int height) { return area.removeFromTop (juce::jmin (height, area.getHeight())); };
    titleLabel.setBounds (take (28));
    take (16);
    auto row = take (36);
    sortBox.setBounds (row.removeFromRight (juce::jmin (180, row.getWidth())));
    row.removeFromRight (juce::jmin (8, row.getWidth()));
    filterEditor.setBounds (row);
    take (20);
    creatorList.setBounds (area);
}
}
