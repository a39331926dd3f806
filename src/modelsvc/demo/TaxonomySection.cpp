#include "modelsvc/demo/FullApiDemoSections.h"

#include "modelsvc/client/Client.h"
#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/demo/TextStyles.h"
#include "modelsvc/demo/Theme.h"

namespace ui
{
FullApiDemoScreen::TaxonomySection::TaxonomySection (FullApiDemoScreen& o) : Section (o)
{
    styleHeading (makesLabel, "Makes");
    styleHeading (tagsLabel, "Tags");
    styleEditor (makesFilter, "Search makes...");
    styleEditor (tagsFilter, "Search tags...");

    makesFilter.onTextChange = [this] { startTimer (filterPauseMs); };
    tagsFilter.onTextChange = [this] { startTimer (filterPauseMs); };
    makesList.onChipClicked = [this] (int index) {
        if (index < 0 || index >= makesNames.size())
            return;
        t3k::ToneSearchQuery query;
        query.makes.add (makesNames[index]);
        SearchSection::showIn (owner, query);
    };
    tagsList.onChipClicked = [this] (int index) {
        if (index < 0 || index >= tagsNames.size())
            return;
        t3k::ToneSearchQuery query;
        query.tags.add (tagsNames[index]);
        SearchSection::showIn (owner, query);
    };

    for (juce::Component* c : std::initializer_list<juce::Component*> { &makesLabel, &tagsLabel, &makesFilter, &tagsFilter, &makesList, &tagsList })
        addAndMakeVisible (c);
}

FullApiDemoScreen::TaxonomySection::~TaxonomySection()
{
    stopTimer();
}

void FullApiDemoScreen::TaxonomySection::activate()
{
    if (loaded)
        return;
    loaded = true;
    loadMakes();
    loadTags();
}

void FullApiDemoScreen::TaxonomySection::timerCallback()
{
    stopTimer();
    loadMakes();
    loadTags();
}

void FullApiDemoScreen::TaxonomySection::loadMakes()
{
    load (false);
}

void FullApiDemoScreen::TaxonomySection::loadTags()
{
    load (true);
}

void FullApiDemoScreen::TaxonomySection::load (bool tags)
{
    auto& list = tags ? tagsList : makesList;
    list.setLoading();

    t3k::ListQuery query;
    query.page = 1;
    query.page_size = pageSize;
    query.sort = "tones";
    query.query = (tags ? tagsFilter : makesFilter).getText().trim();

    auto* client = t3k::Client::getCurrent();
    if (client == nullptr)
        return;
    auto done = newestAnswer (aliveToken(), answersArrived, tags ? tagsToken : makesToken, [this, tags] (const t3k::Result<t3k::Page<t3k::Taxonomy>>& result) {
        auto& names = tags ? tagsNames : makesNames;
        auto& chips = tags ? tagsList : makesList;
        names.clear();
        if (! result.ok)
        {
            chips.setItems ({}, {});
            owner.showError (t3k::errorMessageForStatus (result.error, tags ? "Loading tags" : "Loading makes"));
            return;
        }
        juce::StringArray details;
        for (const auto& item : result.value->data)
        {
            names.add (item.name);
            details.add (juce::String (item.tones_count));
        }
        chips.setItems (names, details);
    });
    if (tags)
        client->getTags (tagsToken, query, std::move (done));
    else
        client->getMakes (makesToken, query, std::move (done));
}

void FullApiDemoScreen::TaxonomySection::resized()
{
    auto area = getLocalBounds();
    const int W = area.getWidth();
    auto left = area.removeFromLeft (juce::jlimit (0, W, W / 2 - 16));
    area.removeFromLeft (juce::jmin (32, area.getWidth()));
    auto right = area;

    const auto column = [] (juce::Rectangle<int> c, juce::Label& title, juce::TextEditor& filter, ChipList& list) {
        const auto take = [&c] (int height) { return c.removeFromTop (juce::jmin (height, c.getHeight())); };
        title.setBounds (take (28));
        take (12);
        filter.setBounds (take (36));
        take (16);
        list.setBounds (c);
    };
    column (left, makesLabel, makesFilter, makesList);
    column (right, tagsLabel, tagsFilter, tagsList);
}
}
