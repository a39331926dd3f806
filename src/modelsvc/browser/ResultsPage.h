#pragma once

#include "modelsvc/browser/PillButton.h"
#include "modelsvc/browser/RemoteArt.h"
#include "modelsvc/browser/TextBlock.h"
#include "modelsvc/browser/VerifiedMark.h"
#include "modelsvc/client/ServiceRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The browser's tone list (the search results, and the lists inside the
// discover and "Your tones" pages) with its rows, and the geometry and
// painting that the creator list shares with it: a rounded panel of fixed
// width, a column header that sticks to the top of the visible area, rows
// of fixed height and state bands below the rows.
namespace t3b
{
namespace lists
{
constexpr int panelX = 21;
constexpr int panelY = 16;
constexpr int panelWidth = 1238;
constexpr int headerHeight = 40;
constexpr int defaultPageWidth = 1280;
constexpr float panelCornerRadius = 10.0f;

constexpr juce::uint32 headerFill = 0xff222222;
constexpr juce::uint32 headerLine = 0xff333333;
constexpr juce::uint32 rowHoverFill = 0xff202020;
constexpr juce::uint32 endText = 0xff6f6f6f;

// One column of a list: where it starts, how wide it is, its header label
// and whether that label (and the column's content) is right-aligned.
struct Column
{
    int x;
    int width;
    const char* label;
    bool rightAligned;

    int right() const noexcept { return x + width; }
    // The column less 12 pixels on each side.
    juce::Rectangle<int> textArea (int top, int height) const { return { x + 12, top, width - 24, height }; }
};

// The tone list's eight columns and the creator list's six, left to right.
const std::vector<Column>& toneColumns();
const std::vector<Column>& creatorColumns();

// The header's y inside a panel for a visible top that lies offset pixels
// below the panel's top: it follows the top while the panel goes on, stops
// 40 pixels above the panel's bottom, and stays at 0 above the panel or in a
// panel lower than 41 pixels.
int stickyHeaderY (int offset, int panelHeight) noexcept;

// A list's column header: the labels of its columns over a dark band. While
// pinned (scrolled under the visible top) its top corners are square too.
// It ignores mouse clicks.
class ColumnHeader : public juce::Component
{
public:
    explicit ColumnHeader (const std::vector<Column>& columns);

    // Stores the flag and repaints on a change.
    void setPinned (bool shouldBePinned);
    bool isPinned() const noexcept { return pinned; }

    void paint (juce::Graphics& g) override;

private:
    const std::vector<Column>& columns;
    bool pinned = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColumnHeader)
};

// Places the header of a panel for a visible top (in page coordinates):
// bounds, bring to front, pinned flag.
void placeStickyHeader (ColumnHeader& header, const juce::Component& panel, int visibleTop);

// A row's hover fill (bottom corners rounded on the last row only), its
// divider (on every row but the last) and, when focused, its focus ring.
void paintRowBackground (juce::Graphics& g, juce::Rectangle<int> bounds, bool hot, bool lastRow);
void paintRowFocusRing (juce::Graphics& g, juce::Rectangle<int> bounds);

// The panel's rounded fill and, over its children, its outline.
void paintPanelFill (juce::Graphics& g, juce::Rectangle<int> bounds);
void paintPanelOutline (juce::Graphics& g, juce::Rectangle<int> bounds);
}

//==============================================================================
// One tone of a tone list: cover art, title (up to two lines), the creator
// with avatar and verified mark, gear and format badges and the counts.
// Hovering the cover is reported (for the large preview beside it); a click
// or Return or Space activates the row.
class ResultRow : public juce::Component, public juce::TooltipClient
{
public:
    static constexpr int height = 56;

    // Asks for the cover and the avatar at once and lays the texts out.
    explicit ResultRow (const t3k::Tone& tone);

    std::function<void (ResultRow*)> onClick;
    std::function<void (ResultRow*, bool)> onArtHover;

    // Stores the flag and repaints on a change.
    void setLastRow (bool isLast);
    bool isLastRow() const noexcept { return lastRow; }
    bool isHovered() const noexcept { return hovered; }
    bool isArtHovered() const noexcept { return artHovered; }

    const t3k::Tone tone;
    RemoteArt art { RemoteArt::cover };
    RemoteArt avatar { RemoteArt::avatar };
    VerifiedMark mark;
    TextBlock titleBlock, creatorBlock;

    void mouseMove (const juce::MouseEvent& e) override;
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
    void updateArtHover (juce::Point<int> position);
    void activate();

    bool hovered = false, artHovered = false, lastRow = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResultRow)
};

//==============================================================================
// The tone list. It only displays and reports: its owner appends pages of
// tones, sets the loading, error, empty and end states, tells it where the
// visible area's top is, and handles the callbacks.
class ResultsPage : public juce::Component, public juce::Timer
{
public:
    // The panel of the list: rows, header and Retry are its children; it
    // paints the fill, the state band below the rows and the outline.
    class Panel : public juce::Component
    {
    public:
        explicit Panel (ResultsPage& owner);

        void paint (juce::Graphics& g) override;
        void paintOverChildren (juce::Graphics& g) override;

    private:
        ResultsPage& page;
    };

    class Header : public lists::ColumnHeader
    {
    public:
        Header();
    };

    static constexpr int skeletonRows = 5;
    static constexpr int pulseIntervalMs = 33;
    static constexpr float pulseStep = 0.1308997f;
    static constexpr float fullTurn = 6.2831855f;

    ResultsPage();
    ~ResultsPage() override;

    std::function<void (const t3k::Tone&)> onToneClicked;
    std::function<void (ResultRow*, bool)> onArtHover;
    std::function<void()> onRetry;

    // Appends one row per tone after the existing ones, then lays out.
    void addTones (const std::vector<t3k::Tone>& tones);
    // Deletes the rows and resets every state.
    void clear();
    // On: empties the error text and starts the skeleton's pulse.
    void setLoading (bool isLoading);
    void setErrorText (const juce::String& text);
    void setEmptyText (const juce::String& text);
    void setEndReached();

    // Lays the panel and its rows out and returns the page's height.
    int relayout();
    // The visible area's top in page coordinates; the header sticks to it.
    void setScrollTop (int top);
    // (rows + 1) x 56: the bottom of the last row in page coordinates.
    int rowsBottom() const noexcept;

    int getNumRows() const noexcept { return (int) rows.size(); }
    ResultRow* getRow (int index) const noexcept;
    float getPulsePhase() const noexcept { return phase; }
    int getVisibleTop() const noexcept { return visibleTop; }

    // The skeleton's colour at the current phase.
    juce::Colour skeletonColour() const;

    Panel panel { *this };
    Header header;
    std::vector<std::unique_ptr<ResultRow>> rows;
    PillButton retryButton { "Retry", PillButton::normal, Icon::none };

    bool loading = false;
    bool endReached = false;
    juce::String errorText;
    juce::String emptyText;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // One pulse step: the phase moves on and only the skeleton repaints.
    void timerCallback() override;

private:
    void paintStateBand (juce::Graphics& g);

    float phase = 0.0f;
    int visibleTop = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResultsPage)
};
}
