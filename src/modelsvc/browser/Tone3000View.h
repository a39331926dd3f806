#pragma once

#include "modelsvc/browser/PillButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// The model service browser's root view: a fixed canvas of 1280 by 932
// logical pixels. This header holds the view's page and setting numbers and
// the small classes it is built from: its look-and-feel, the scroll area of
// its pages, and the panels it shows over or instead of them.
class Tone3000View : public juce::Component
{
public:
    // The page shown; `message` shows the message panel instead of a page.
    enum Page
    {
        results = 0,
        discover = 1,
        creators = 2,
        tone = 3,
        yourTones = 4,
        message = 5
    };

    // When the audition guidance shows: before every audition, once per run
    // or never.
    enum AUDITION_GUIDANCE
    {
        every = 0,
        session = 1,
        never = 2
    };

    //==============================================================================
    // The browser's scroll bars (a capsule thumb, no track) and its popup
    // menus (a rounded dark card; disabled and ticked items drawn like plain
    // ones).
    class BrowserLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        int getDefaultScrollbarWidth() override;
        void drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height, bool isScrollbarVertical,
                            int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;

        void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
        void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                const juce::Colour* textColour) override;
        juce::Font getPopupMenuFont() override;
        void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                        int& idealWidth, int& idealHeight) override;
        int getPopupMenuBorderSize() override;
    };

    //==============================================================================
    // The viewport that shows the current page; tells its owner when the
    // visible area moves.
    class ScrollArea : public juce::Viewport
    {
    public:
        std::function<void()> onVisibleAreaChanged;

        void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;
    };

    //==============================================================================
    // A centred line with an optional action button, shown instead of the
    // pages while signed out or while a sign-in runs. It has no background.
    class MessagePanel : public juce::Component
    {
    public:
        MessagePanel();

        // Shows the text; the button shows only for a button text that is
        // not empty.
        void show (const juce::String& text, const juce::String& buttonText, std::function<void()> callback);

        juce::String message;
        t3b::PillButton button { {}, t3b::PillButton::primary, t3b::Icon::none };
        std::function<void()> onButton;

        void paint (juce::Graphics& g) override;
        void resized() override;
    };

    //==============================================================================
    // The card over a scrim that shows a running download: status, bar and
    // Cancel. It covers the whole view.
    class DownloadPanel : public juce::Component
    {
    public:
        DownloadPanel();

        // The card's rectangle, centred in the panel.
        juce::Rectangle<int> cardBounds() const;

        std::function<void()> onCancel;
        double progress = -1.0;
        juce::ProgressBar progressBar { progress };
        t3b::PillButton cancelButton { "Cancel", t3b::PillButton::normal, t3b::Icon::none };
        juce::String status;

        void paint (juce::Graphics& g) override;
        void resized() override;
    };

    //==============================================================================
    // The card over a scrim that explains auditioning before the first one:
    // three numbered sections, a note, the choice of when to show it again,
    // and Cancel and Audition. It covers the whole view.
    class GuidancePanel : public juce::Component
    {
    public:
        // One of the three "when to show this" choices, in one radio group.
        class ChoiceButton : public juce::Button
        {
        public:
            explicit ChoiceButton (const juce::String& text);

            void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        };

        struct Section
        {
            juce::String title, body;
            juce::TextLayout layout;
            float height = 0;   // the laid-out body's height

            // The height the section takes in the card (number, title and
            // body), at least 40.
            int blockHeight() const;
        };

        static constexpr int bodyWidth = 556;

        // Lays a body out for the card: "<b>" and "</b>" mark bold runs.
        static Section makeSection (const juce::String& title, const juce::String& body);

        GuidancePanel();

        // The choice that is on (an AUDITION_GUIDANCE value).
        int chosenGuidance() const;

        // The card's rectangle, centred in the panel; its height follows the
        // sections' bodies.
        juce::Rectangle<int> cardBounds() const;

        std::function<void()> onCancel;
        std::function<void()> onAudition;
        t3b::PillButton closeButton { {}, t3b::PillButton::normal, t3b::Icon::close };
        t3b::PillButton cancelButton { "Cancel", t3b::PillButton::normal, t3b::Icon::none };
        t3b::PillButton auditionButton { "Audition", t3b::PillButton::primary, t3b::Icon::headphones };
        std::array<std::unique_ptr<ChoiceButton>, 3> choiceButtons;
        std::array<Section, 3> sections;
        juce::Rectangle<int> choiceRow;

        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        int sectionsHeight() const;
    };
};
