#pragma once

#include "modelsvc/client/ServiceRecords.h"
#include "modelsvc/demo/CreatorBadge.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace ui
{
// A scrolling list of creator cards: each card shows the creator's badge and
// a line of counts, and reports a click. Without cards it says "Loading..."
// while loading, else "No creators found.".
class CreatorList : public juce::Component
{
public:
    class Row : public juce::Component
    {
    public:
        explicit Row (const t3k::PublicUser& creator);

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics& g) override;
        void resized() override;

        // "3 tones  ·  12 models  ·  1 download"
        juce::String statisticsLine() const;

        std::function<void (const t3k::PublicUser&)> onClick;
        const t3k::PublicUser creator;
        CreatorBadge badge;
        bool hovered = false;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Row)
    };

    static constexpr int rowHeight = 60;
    static constexpr int rowPitch = 68;

    CreatorList();
    ~CreatorList() override;

    // Drops the rows and shows "Loading..." until filled.
    void setLoading();
    // One row per creator, in order; an empty array shows "No creators found.".
    void setCreators (const std::vector<t3k::PublicUser>& creators);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The text shown without rows.
    juce::String emptyText() const { return loading ? "Loading..." : "No creators found."; }

    std::function<void (const t3k::PublicUser&)> onCreatorClicked;

    juce::Viewport viewport;
    juce::Component content;
    std::vector<std::unique_ptr<Row>> rows;
    bool loading = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreatorList)
};
}
