#pragma once

#include "modelsvc/client/ServiceRecords.h"
#include "modelsvc/demo/ToneCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace ui
{
// A vertically scrolling grid of interactive tone cards, with a loading and
// an empty state. Columns are at least 220 px wide with 12 px between them.
class ToneGrid : public juce::Component
{
public:
    ToneGrid();
    ~ToneGrid() override;

    // Called with the tone of the card the user clicked.
    std::function<void (const t3k::Tone&)> onToneClicked;

    // Replaces the cards by cards of these tones, in order; ends the loading
    // state and scrolls back to the top.
    void setTones (const std::vector<t3k::Tone>& tones);
    // Removes the cards and shows "Loading...".
    void showLoading();
    // The text shown when there are no cards ("No tones found." at first).
    void setEmptyText (const juce::String& text);

    // The height the cards need in a grid of that width (they are laid out
    // at the width less the scroll bar and its gap); 120 with no cards.
    int preferredHeight (int width) const;
    // The width the cards are laid out at in a grid of that width.
    int cardsWidth (int width) const;
    // Places the cards at the content width (when apply is set) and returns
    // the content height they need.
    int layoutCards (int contentWidth, bool apply) const;

    bool isLoading() const noexcept { return loading; }
    const juce::String& getEmptyText() const noexcept { return emptyText; }
    const std::vector<std::unique_ptr<ToneCard>>& getCards() const noexcept { return cards; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int gap = 12;
    static constexpr int minColumnPitch = 232;
    static constexpr int emptyHeight = 120;

    juce::Viewport viewport;
    juce::Component content;

private:
    void removeCards();

    std::vector<std::unique_ptr<ToneCard>> cards;
    bool loading = false;
    juce::String emptyText { "No tones found." };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToneGrid)
};
}
