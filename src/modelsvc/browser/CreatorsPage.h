#pragma once

#include "modelsvc/browser/ResultsPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace t3b
{
// One creator of the creator list: avatar, name with "@" and user name,
// verified mark and the four counts. A click or Return or Space activates
// the row; its tooltip is the creator's bio.
class CreatorRow : public juce::Component, public juce::TooltipClient
{
public:
    static constexpr int height = 64;

    // Asks for the avatar at once and lays the name out.
    explicit CreatorRow (const t3k::PublicUser& user);

    std::function<void (CreatorRow*)> onClick;

    // Stores the flag and repaints on a change.
    void setLastRow (bool isLast);
    bool isLastRow() const noexcept { return lastRow; }
    bool isHovered() const noexcept { return hovered; }

    const t3k::PublicUser user;
    RemoteArt avatar { RemoteArt::avatar };
    VerifiedMark mark;
    TextBlock nameBlock;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void resized() override;
    juce::String getTooltip() override;

private:
    bool hovered = false, lastRow = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreatorRow)
};

//==============================================================================
// The creator list: replaced as a whole, with a static skeleton while
// loading, an error with Retry, and "No creators found." when empty. Like
// the tone list it only displays and reports.
class CreatorsPage : public juce::Component
{
public:
    class Panel : public juce::Component
    {
    public:
        explicit Panel (CreatorsPage& owner);

        void paint (juce::Graphics& g) override;
        void paintOverChildren (juce::Graphics& g) override;

    private:
        CreatorsPage& page;
    };

    class Header : public lists::ColumnHeader
    {
    public:
        Header();
    };

    static constexpr int skeletonRows = 5;

    CreatorsPage();

    std::function<void()> onRetry;
    std::function<void (const t3k::PublicUser&)> onCreatorClicked;

    // Replaces every row with one per creator; an empty array shows "No
    // creators found.".
    void setCreators (const std::vector<t3k::PublicUser>& creators);
    void showLoading();
    // A text that is not empty replaces the rows; an empty one keeps them.
    void setErrorText (const juce::String& text);
    void clear();

    int relayout();
    void setScrollTop (int top);

    int getNumRows() const noexcept { return (int) rows.size(); }
    CreatorRow* getRow (int index) const noexcept;
    int getVisibleTop() const noexcept { return visibleTop; }

    Panel panel { *this };
    Header header;
    std::vector<std::unique_ptr<CreatorRow>> rows;
    PillButton retryButton { "Retry", PillButton::normal, Icon::none };

    bool loading = false;
    bool empty = false;
    juce::String errorText;

    void resized() override;

private:
    void paintStateBand (juce::Graphics& g);

    int visibleTop = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreatorsPage)
};
}
