#pragma once

#include "modelsvc/browser/CheckBox.h"
#include "modelsvc/browser/PillButton.h"
#include "modelsvc/browser/RemoteArt.h"
#include "modelsvc/browser/TextBlock.h"
#include "modelsvc/browser/TextButton.h"
#include "modelsvc/client/ServiceRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace t3b
{
// The page of one tone: cover, title, makes, badges, creator, counts,
// licence, the favourite, share and web buttons, the tags, the description
// with its links, and the panel of the tone's models. It lays its content
// out in a fixed column from x 262 to 1022 whatever its own width, and draws
// no background of its own. The view that owns it sets the callbacks, gives
// it the tone, later the models (or an error text), and keeps its toolbar
// pinned while it scrolls.
class AssetPage : public juce::Component,
                  private juce::Timer
{
public:
    static constexpr int columnX = 262;
    static constexpr int columnWidth = 760;
    static constexpr int columnRight = columnX + columnWidth;
    // The description shows at most this much until it is unfolded.
    static constexpr int foldedDescriptionHeight = 120;
    static constexpr int descriptionFadeHeight = 56;
    static constexpr int linkCopiedMs = 1600;
    static constexpr int linkCopiedTimerMs = 1650;

    //==============================================================================
    // One tag of the tone: a small chip that searches for the tag.
    class TagChip : public juce::Button
    {
    public:
        TagChip (const juce::String& name, const juce::String& text);

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        bool keyPressed (const juce::KeyPress& key) override;

        const juce::String text;
        TextBlock restText, hoverText;
    };

    //==============================================================================
    // The description text with its detected links, followed by one row per
    // link of the tone (and the video's row). While folded and taller than
    // the fold, its bottom fades to black.
    class DescriptionBox : public juce::Component,
                           public juce::TooltipClient
    {
    public:
        struct LinkRow
        {
            Icon icon = Icon::link;
            juce::String label, url;
            TextBlock labelText;
        };

        DescriptionBox();

        void setTone (const t3k::Tone& tone);

        // The text's height, 0 without text.
        int textHeight() const;
        // The text, 16 between it and the link rows, and 26 per row.
        virtual int naturalHeight() const;
        bool hasContent() const;
        // Where the link rows start.
        int rowsTop() const;

        void updateHover (juce::Point<int> position);

        void paint (juce::Graphics& g) override;
        void mouseMove (const juce::MouseEvent& e) override;
        void mouseExit (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        juce::String getTooltip() override;

        TextBlock text;
        std::vector<std::unique_ptr<LinkRow>> linkRows;
        bool expanded = false;
        int hoveredLink = -1;
        int hoveredRow = -1;
    };

    class ModelsPanel;

    // Return or Space without modifier keys clicks the page's own buttons
    // while they have the keyboard focus.
    static bool clickOnKey (juce::Button& button, const juce::KeyPress& key);

    //==============================================================================
    // One model of the tone: its tick, its name (which unfolds the training
    // details), Audition and Install.
    class ModelRow : public juce::Component
    {
    public:
        static constexpr int collapsedHeight = 47;
        static constexpr int expandedHeight = 83;

        class NameBox : public juce::Button
        {
        public:
            explicit NameBox (ModelRow& row);
            void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
            bool keyPressed (const juce::KeyPress& key) override;

            ModelRow& row;
        };

        // Repaints the row when the pointer enters or leaves it or a child.
        class HoverWatcher : public juce::MouseListener
        {
        public:
            explicit HoverWatcher (ModelRow& row);
            void mouseEnter (const juce::MouseEvent&) override;
            void mouseExit (const juce::MouseEvent&) override;

            ModelRow& row;
        };

        explicit ModelRow (const t3k::Model& model);
        ~ModelRow() override;

        void setExpanded (bool shouldBeExpanded);
        int preferredWidth() const;
        bool isTicked() const { return selectBox.getToggleState(); }

        void resized() override;
        void paint (juce::Graphics& g) override;
        void mouseMove (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;

        std::function<void()> onSelectionChanged, onExpandToggled, onAuditionClicked, onInstallClicked;
        const t3k::Model model;
        CheckBox selectBox;
        NameBox nameBox { *this };
        TextBlock nameText;
        PillButton auditionButton;
        PillButton installButton;
        HoverWatcher hoverWatcher { *this };
        bool expanded = false;
        bool isLast = false;
        juce::Rectangle<int> logsArea;

    private:
        void paintDetails (juce::Graphics& g);
    };

    //==============================================================================
    // The models of the tone: a heading and a rounded box holding a toolbar
    // (select all, expand or collapse all, install the ticked ones) and one
    // row per model; or a message instead of the box.
    class ModelsPanel : public juce::Component
    {
    public:
        static constexpr int toolbarHeight = 57;
        static constexpr int boxTop = 48;
        static constexpr int defaultWidth = 760;
        static constexpr int widestPanel = 960;

        class Box : public juce::Component
        {
        public:
            void paint (juce::Graphics& g) override;
            void paintOverChildren (juce::Graphics& g) override;
        };

        class Toolbar : public juce::Component
        {
        public:
            void paint (juce::Graphics& g) override;
            bool stuck = false;
        };

        explicit ModelsPanel (AssetPage& owner);

        void setModels (const juce::Array<t3k::Model>& models);
        void setMessage (const juce::String& text);
        int layoutRows (int width);
        void updateToolbar();
        void selectAll (bool state);
        void layoutToolbar (int width);

        // The models of the ticked rows, in row order.
        juce::Array<t3k::Model> tickedModels() const;

        void paint (juce::Graphics& g) override;

        AssetPage* page;
        Box box;
        Toolbar toolbar;
        CheckBox selectAllBox { "Select all" };
        TextButton selectAllLabel;
        PillButton expandAllButton { "Expand all", PillButton::normal, Icon::none };
        PillButton installSelectedButton { "Install selected", PillButton::disabled, Icon::chip };
        std::vector<std::unique_ptr<ModelRow>> rows;
        juce::String message;
        int panelWidth = defaultWidth;
        int panelHeight = 0;

    private:
        void toggleExpandAll();
        void rowsChangedHeight();
    };

    //==============================================================================
    AssetPage();
    ~AssetPage() override;

    void setTone (const t3k::Tone& newTone);
    void showModels (const std::vector<t3k::Model>& models);
    void showModelsMessage (const juce::String& text);

    // Lays everything out, sets the page's size and returns its height.
    int layout();

    // Keeps the models toolbar at the visible top (page coordinates) while
    // the rows scroll under it, down to the bottom of the box.
    void pinModelsToolbar (int visibleTop);

    int modelsPanelRight() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    void toggleFavorite();
    void updateFavoriteButton();
    void copyLink();
    void toggleDescription();

    // "License: ..." with the publishing date when there is one.
    juce::String licenceText() const;
    // "1,234 downloads", "5 favorites" and the capture count (or empty).
    juce::String downloadsText() const;
    juce::String favoritesText() const;
    juce::String captureCountText() const;
    // The makes joined by ", ", each with no-break spaces.
    juce::String makesLine() const;
    // Whether the "Link copied" note shows now.
    bool isLinkCopiedShowing() const;

    std::function<void (const juce::String&)> onTagClicked;
    std::function<void (const t3k::Model&)> onAudition;
    std::function<void (const juce::Array<t3k::Model>&)> onInstall;
    std::function<void()> onHeightChanged;

    t3k::Tone tone;
    std::shared_ptr<int> aliveToken = std::make_shared<int> (0);
    RemoteArt art { RemoteArt::toneCover };
    TextBlock titleText;
    TextBlock makesText;
    RemoteArt avatar { RemoteArt::avatar };
    TextBlock creatorText;
    PillButton favoriteButton { {}, PillButton::normal, Icon::star };
    PillButton shareButton { {}, PillButton::normal, Icon::share };
    PillButton viewButton { {}, PillButton::normal, Icon::externalLink };
    bool favoriteBusy = false;
    int64_t linkCopiedUntil = 0;

    // Layout results (page coordinates); -1 where absent.
    juce::Rectangle<int> titleBounds;
    int titleRuleY = 0;
    juce::Rectangle<int> makesLabelBounds;
    juce::Rectangle<int> makesTextBounds;
    int badgeCentreY = 0;
    juce::Rectangle<int> creatorNameBounds;
    juce::Rectangle<int> ageBounds;
    int countsY = 0;
    int licenceY = 0;
    int textColumnX = 0;
    int tagsRuleY = -1;
    int descriptionHeadingY = -1;
    int modelsRuleY = -1;

    bool creatorHovered = false;
    std::vector<std::unique_ptr<TagChip>> tagChips;
    std::unique_ptr<DescriptionBox> description;
    TextButton showMoreButton;
    std::unique_ptr<ModelsPanel> modelsPanel;

    // The side of the square cover the header fits to, and the passes the
    // last fit took.
    int artSize = 0;
    int fitPasses = 0;

private:
    // Lays the header out at (x, y) for the width and returns its height;
    // moves the buttons and keeps the rectangles only when applying.
    int layoutHeader (int x, int y, int width, bool apply);
    juce::Rectangle<int> linkCopiedBounds() const;
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AssetPage)
};
}
