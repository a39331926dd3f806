#include "modelsvc/demo/FullApiDemoSections.h"

#include "modelsvc/client/Client.h"
#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/demo/TextStyles.h"
#include "modelsvc/demo/Theme.h"

namespace ui
{
FullApiDemoScreen::DiscoverSection::DiscoverSection (FullApiDemoScreen& o) : Section (o)
{
    gearChoices = makeGearChoices ("All Gear");
    styleHeading (trendingLabel, "Trending");
    styleHeading (latestLabel, "Latest");
    fillComboBox (gearBox, gearChoices);

    gearBox.onChange = [this] { loadTrending(); };
    trendingGrid.onToneClicked = [this] (const t3k::Tone& tone) { owner.openTone (tone.id); };
    latestGrid.onToneClicked = [this] (const t3k::Tone& tone) { owner.openTone (tone.id); };

    viewport.setScrollBarsShown (true, false);
    viewport.setViewedComponent (&content, false);
    content.addAndMakeVisible (trendingLabel);
    content.addAndMakeVisible (latestLabel);
    content.addAndMakeVisible (gearBox);
    content.addAndMakeVisible (trendingGrid);
    content.addAndMakeVisible (latestGrid);
    addAndMakeVisible (viewport);
}

FullApiDemoScreen::DiscoverSection::~DiscoverSection() = default;

void FullApiDemoScreen::DiscoverSection::activate()
{
    if (loaded)
        return;
    loaded = true;
    loadTrending();

    latestGrid.showLoading();
    auto* client = t3k::Client::getCurrent();
    if (client == nullptr)
        return;
    client->getLatestTones (latestToken, newestAnswer (aliveToken(), answersArrived, latestToken, [this] (const t3k::Result<std::vector<t3k::Tone>>& result) {
        latestGrid.setTones (result.ok ? *result.value : std::vector<t3k::Tone>());
        resized();
        if (! result.ok)
            owner.showError (t3k::errorMessageForStatus (result.error, "Loading latest tones"));
    }));
}

void FullApiDemoScreen::DiscoverSection::loadTrending()
{
    trendingGrid.showLoading();
    auto* client = t3k::Client::getCurrent();
    if (client == nullptr)
        return;
    client->getTrendingTones (trendingToken, selectedComboValue (gearBox, gearChoices),
                              newestAnswer (aliveToken(), answersArrived, trendingToken, [this] (const t3k::Result<std::vector<t3k::Tone>>& result) {
                                  trendingGrid.setTones (result.ok ? *result.value : std::vector<t3k::Tone>());
                                  resized();
                                  if (! result.ok)
                                      owner.showError (t3k::errorMessageForStatus (result.error, "Loading trending tones"));
                              }));
}

void FullApiDemoScreen::DiscoverSection::resized()
{
    viewport.setBounds (getLocalBounds());
    const int a = juce::jmax (0, viewport.getWidth() - viewport.getScrollBarThickness() - 4);
    const int box = juce::jmin (a, 180);
    gearBox.setBounds (a - box, 0, box, 36);
    trendingLabel.setBounds (0, 0, a - box, 36);
    const int b = trendingGrid.preferredHeight (a);
    trendingGrid.setBounds (0, 56, a, b);
    latestLabel.setBounds (0, b + 88, a, 36);
    const int c = latestGrid.preferredHeight (a);
    latestGrid.setBounds (0, b + 144, a, c);
    content.setSize (a, b + 144 + c);
}
}
