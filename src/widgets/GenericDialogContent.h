#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/GenericDialogProperties.h"

#include <memory>

class QVLToggleButton;

// The body of the application's simple skinned message dialog: an optional
// logo at the top, an optional icon at the left, a centred multi-line
// message, an optional link and one button that closes the dialog. Its looks
// are a copy of the look-and-feel's "GenericDialog" settings, taken when it
// is made; it sizes itself to its text.
//
// The caller builds it on the stack, fills it, shows it in a modal
// juce::DialogWindow (which only borrows it) and destroys it after the modal
// loop returns. Return, Escape and Space close the dialog, as does a click on
// the button.
//
// The link opens its address with the desktop's opener through Launcher
// (an argument vector, http and https only), never through a shell.
//
// Message thread only.
class GenericDialogContent : public juce::Component,
                             public juce::ChangeListener
{
public:
    // Icon kinds.
    enum Icon { noIcon = 0, stop, stopSmall, question, questionSmall, warning, warningSmall };

    explicit GenericDialogContent (const GenericDialogProperties& look);
    ~GenericDialogContent() override;

    // Stores the text (lines separated by "\n") and lays the content out.
    void setMessage (const juce::String& text);
    // The link's text and address; an empty text keeps the link hidden and
    // takes no room. Lays the content out.
    void setHyperlink (const juce::String& text, const juce::String& url);
    void showLogo();
    void clearIcon();
    // The button's caption ("Close" until set).
    void setButtonText (const juce::String& text);

    // Places the logo, text, link and button and sets the content's size.
    void layoutContent();

    // The icon of the current kind; a null image for none or without a look.
    juce::Image getIconImage() const;
    // The widest message line in the look's text font, each line rounded up
    // to a whole pixel; -1 without a look or with an empty message.
    int getWidestLineWidth() const;

    // Shows this content in a modal dialog window titled so, centred over the
    // component (the screen without one), with the keyboard focus on the
    // content so that its keys work at once; returns when it is closed. The
    // window only borrows the content.
    void runModalDialog (const juce::String& title, juce::Component* centreAround);

    // Closes the dialog window this content is shown in (the first
    // juce::DialogWindow among its parents), which ends its modal loop.
    void closeDialog();

    const juce::String& getMessage() const noexcept { return message; }
    const juce::String& getLinkText() const noexcept { return linkText; }
    const juce::String& getButtonText() const noexcept { return buttonText; }
    bool isLogoShown() const noexcept { return logoShown; }
    int getIconKind() const noexcept { return iconKind; }
    juce::Rectangle<int> getLogoArea() const noexcept { return logoArea; }
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }
    // The children; null without a look.
    QVLToggleButton* getButton() const noexcept { return button.get(); }
    juce::HyperlinkButton* getLink() const noexcept { return link.get(); }

    void visibilityChanged() override {}
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    static constexpr int defaultWidth = 390;
    static constexpr int defaultHeight = 245;
    static constexpr juce::uint32 unskinnedBackground = 0xff828384;

private:
    class Link;

    bool logoShown = false;
    juce::String message;
    juce::String linkText;
    juce::String buttonText { "Close" };
    GenericDialogProperties look;
    int iconKind = noIcon;
    juce::Rectangle<int> logoArea, iconArea, textArea;
    juce::Rectangle<int> linkBounds, buttonBounds;
    std::unique_ptr<QVLToggleButton> button;
    std::unique_ptr<juce::HyperlinkButton> link;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericDialogContent)
};
