#pragma once

#include "modelsvc/browser/ResultsPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace t3b
{
// The discover page: the trending and the latest tones, each a tone list
// under its title; the trending title may name the gear it is filtered by.
// The owner fills the two lists through their own interfaces.
class DiscoverPage : public juce::Component
{
public:
    enum FEED
    {
        TRENDING = 0,
        LATEST = 1
    };

    static constexpr int titleBand = 52;

    DiscoverPage();

    std::function<void (const t3k::Tone&)> onToneClicked;
    std::function<void (ResultRow*, bool)> onArtHover;
    std::function<void (FEED)> onRetry;

    ResultsPage trendingList;
    ResultsPage latestList;
    juce::String gearText;

    void clearLists();
    // Shown after the trending title as "in " and the text.
    void setGearText (const juce::String& text);

    // Stacks the two lists under their titles; returns the page's height.
    int relayout();
    void setScrollTop (int top);
    int getVisibleTop() const noexcept { return visibleTop; }

    void paint (juce::Graphics& g) override;
    void childBoundsChanged (juce::Component* child) override;

private:
    void connect (ResultsPage& list, FEED feed);

    int visibleTop = 0;
    bool layingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiscoverPage)
};
}
