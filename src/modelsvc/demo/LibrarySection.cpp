#include "modelsvc/demo/FullApiDemoSections.h"

#include "modelsvc/client/Client.h"
#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/demo/TextStyles.h"
#include "modelsvc/demo/Theme.h"

namespace ui
{
FullApiDemoScreen::LibrarySection::LibrarySection (FullApiDemoScreen& o) : Section (o)
{
    gearChoices = makeGearChoices ("All Gear");
    styleHeading (titleLabel, "Your Tones");
    styleEditor (filterEditor, "Filter by title...");
    fillComboBox (gearBox, gearChoices);
    toneGrid.setEmptyText ("Nothing here yet.");

    tabBar.onTabChanged = [this] (int) {
        page = 1;
        reload();
    };
    gearBox.onChange = [this] {
        page = 1;
        reload();
    };
    filterEditor.onTextChange = [this] { startTimer (filterPauseMs); };
    toneGrid.onToneClicked = [this] (const t3k::Tone& tone) { owner.openTone (tone.id); };
    pager.onPageChange = [this] (int n) {
        page = n;
        reload();
    };

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (tabBar);
    addAndMakeVisible (filterEditor);
    addAndMakeVisible (gearBox);
    addAndMakeVisible (toneGrid);
    addAndMakeVisible (pager);
}

FullApiDemoScreen::LibrarySection::~LibrarySection()
{
    stopTimer();
}

void FullApiDemoScreen::LibrarySection::activate()
{
    if (! loaded)
        reload();
}

void FullApiDemoScreen::LibrarySection::timerCallback()
{
    stopTimer();
    page = 1;
    reload();
}

void FullApiDemoScreen::LibrarySection::reload()
{
    loaded = true;
    toneGrid.showLoading();

    t3k::ToneListQuery query;
    query.page = page;
    query.page_size = pageSize;
    query.gear = selectedComboValue (gearBox, gearChoices);
    query.query = filterEditor.getText().trim();

    auto* client = t3k::Client::getCurrent();
    if (client == nullptr)
        return;

    auto done = newestAnswer (aliveToken(), answersArrived, listingToken, [this] (const t3k::Result<t3k::Page<t3k::Tone>>& result) {
        if (result.ok)
        {
            toneGrid.setTones (result.value->data);
            pager.setPage (result.value->page, result.value->total_pages, result.value->total);
        }
        else
        {
            toneGrid.setTones ({});
            owner.showError (t3k::errorMessageForStatus (result.error, "Loading your tones"));
        }
    });

    switch (tabBar.getSelectedIndex())
    {
        case 1: client->getCreatedTones (listingToken, query, std::move (done)); break;
        case 2: client->getDownloadedTones (listingToken, query, std::move (done)); break;
        default: client->getFavoritedTones (listingToken, query, std::move (done)); break;
    }
}

void FullApiDemoScreen::LibrarySection::resized()
{
    auto area = getLocalBounds();
    const auto take = [&area] (int height) { return area.removeFromTop (juce::jmin (height, area.getHeight())); };

    titleLabel.setBounds (take (28));
    take (16);
    tabBar.setBounds (take (36));
    take (16);
    auto row = take (36);
    gearBox.setBounds (row.removeFromRight (juce::jmin (180, row.getWidth())));
    row.removeFromRight (juce::jmin (8, row.getWidth()));
    filterEditor.setBounds (row);
    take (20);
    pager.setBounds (area.removeFromBottom (juce::jmin (44, area.getHeight())));
    toneGrid.setBounds (area);
}
}
