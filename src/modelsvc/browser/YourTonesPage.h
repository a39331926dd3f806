#pragma once

#include "modelsvc/browser/Chip.h"
#include "modelsvc/browser/ResultsPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace t3b
{
// The signed-in user's own tones: chips for the kind (favourites, created,
// downloaded), a summary at the right of the chips, and a tone list that the
// owner fills directly. The chosen chip's index is the kind.
class YourTonesPage : public juce::Component
{
public:
    enum Kind
    {
        favorites = 0,
        created = 1,
        downloaded = 2
    };

    static constexpr int listTop = 56;

    YourTonesPage();

    std::function<void()> onKindChanged;

    ChipGroup kindChips { "Your tones" };
    ResultsPage list;
    juce::String summary;

    int getKind() const noexcept { return kindChips.selectedIndex; }

    // Stores the text and repaints the band it is drawn in.
    void setSummary (const juce::String& text);

    int relayout();
    void setScrollTop (int top);
    // The list's rowsBottom in page coordinates.
    int rowsBottom() const noexcept;
    int getVisibleTop() const noexcept { return visibleTop; }

    void paint (juce::Graphics& g) override;
    void childBoundsChanged (juce::Component* child) override;

private:
    int visibleTop = 0;
    bool layingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (YourTonesPage)
};
}
