#pragma once

#include "modelsvc/browser/RemoteArt.h"
#include "modelsvc/browser/TextBlock.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace t3b
{
// The browser's top bar. This header holds the buttons the bar is made of:
// its tabs, "BACK", the "Sort By" box and the account button. Each only
// draws itself and keeps the little state it shows; the bar places and
// wires them.
class Nav : public juce::Component
{
public:
    // A tab: its label, bright while active, hovered or pressed. The bar
    // paints the tab's shape behind it.
    class TabButton : public juce::Button
    {
    public:
        explicit TabButton (const juce::String& label);

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    // "BACK" after a left arrow, right-aligned in the button, underlined
    // while hot.
    class BackButton : public juce::Button
    {
    public:
        BackButton();

        // Width of "BACK" in the button's font; the bar sizes the button to
        // this + 23.
        static int textWidthOfLabel();
        static juce::Font labelFont();

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    // The box that shows the chosen sort option and opens the sort menu.
    class SortBox : public juce::Button
    {
    public:
        SortBox();

        void setLabel (const juce::String& label);

        // The view's sort menu is showing.
        bool open = false;

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    // Avatar and "Sign in" or the user's name; signed in, a chevron that
    // opens the account menu.
    class AccountButton : public juce::Button
    {
    public:
        AccountButton();

        void setState (bool signedIn, const juce::String& name, const juce::String& avatarUrl);
        // The button's own state (normal, over, down) stays reachable.
        using juce::Button::setState;

        // The label's width budget: it starts at x 37 and, signed in, leaves
        // room for the chevron.
        int labelWidthBudget() const;

        RemoteArt avatar { RemoteArt::avatar };
        TextBlock label;
        juce::String labelText;
        bool signedIn = false;
        // The view's account menu is showing.
        bool menuOpen = false;

        void resized() override;
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };
};
}
