#pragma once

#include "updater/panels/qbPanel.h"

#include <memory>
#include <vector>

class RectTextButton;

// A title, one subtitle line, a read-only text box and one or two buttons:
// the updater's release notes and its self-update prompt.
//
// Two ways to use it. Listener mode: the owner sets a listener, shows the
// panel over its window and deletes it when it hears panelAccepted or
// panelDeclined. Modal mode: the owner calls runModal and reads 1 (primary
// button or Return) or 0 (cancel button or Escape).
//
// The typefaces and buttons come from the updater host's skin as it is when
// the panel is made; without a host the panel has default fonts and no
// buttons, and Return and Escape still end it.
class qbTextPanel : public qbPanel,
                    private juce::Button::Listener
{
public:
    struct TextPanelLine
    {
        juce::String text;
        juce::uint32 colour = 0;
        int y = 0;
    };

    qbTextPanel();
    ~qbTextPanel() override;

    void setTitle (const juce::String& text);
    const juce::String& getTitle() const noexcept { return title; }

    // Every line goes to y 58: the panel shows one subtitle line.
    void addLine (const juce::String& text, juce::uint32 colour);
    const std::vector<TextPanelLine>& getLines() const noexcept { return lines; }

    // Makes the text box on first use, then moves it and replaces its text.
    void setBodyText (const juce::String& text, juce::Rectangle<int> bounds);
    juce::TextEditor* getBodyEditor() const noexcept { return bodyEditor.get(); }

    // The primary button ("btnPrimaryGray" when grey, else "btnPrimary") and,
    // when cancelText is not empty, a cancel button beside it; earlier ones
    // are deleted.
    void setButtons (const juce::String& primaryText, const juce::String& cancelText, bool grey);
    RectTextButton* getPrimaryButton() const noexcept { return primaryButton.get(); }
    RectTextButton* getCancelButton() const noexcept { return cancelButton.get(); }

    // Shows the panel over the updater host and runs a modal loop on it: 1
    // for the primary button, 0 for the cancel button. 0 at once, showing
    // nothing, without an active host.
    int runModal();
    bool isRunningModally() const noexcept { return runningModally; }

    // Ends the modal loop with the result; outside one, reports 1 as accepted
    // and anything else as declined to the listener.
    void finish (int result);

    juce::Font makeFont (bool bold, float height) const;

    // The look of the body text box, also for other read-only boxes.
    static void styleBodyEditor (juce::TextEditor& editor, const juce::Font& font);

    bool okPressed() override { return true; }
    bool cancelPressed() override { return true; }

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void buttonClicked (juce::Button* button) override;
    void dropButton (std::unique_ptr<RectTextButton>& button);

    juce::String title;
    std::vector<TextPanelLine> lines;
    std::unique_ptr<juce::TextEditor> bodyEditor;
    std::unique_ptr<RectTextButton> primaryButton, cancelButton;
    juce::Typeface::Ptr regularTypeface, boldTypeface;
    bool runningModally = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qbTextPanel)
};
