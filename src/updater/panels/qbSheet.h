#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class RectTextButton;

// The kinds of text block a sheet stacks on its card.
enum SheetBlockKind
{
    sheetHeading = 0,
    sheetSubjectLine = 1,
    sheetDetailLine = 2,
    sheetBullet = 3,
    sheetParagraph = 4,
    sheetControlRow = 5
};

// One word of a wrapped line: its left edge from the line's start and the
// inline mark-up in force where it started.
struct SheetRun
{
    juce::String text;
    int x = 0;
    bool emphasised = false;
    bool highlighted = false;
};

using SheetLine = std::vector<SheetRun>;

struct SheetBlock
{
    int kind = sheetParagraph;
    juce::uint32 colour = 0;
    std::vector<SheetLine> lines;  // set by qbSheet::layoutBlocks
    juce::String text;             // with its inline mark-up; empty for a control row
    bool action = false;           // paragraph only
    juce::String label;            // control row only
    // Control row only, not owned. The caller's controls may end before the
    // sheet does: the pointers clear themselves then.
    std::vector<juce::Component::SafePointer<juce::Component>> controls;
    int y = 0;                     // from the card's top
    int height = 0;
};

// The updater's message and confirmation box. It covers the whole updater
// window, darkens it and draws a rounded card in the middle with a stack of
// text blocks wrapped to the card's width and one or two buttons under them.
// Run modally it gives 1 for the primary button (or Return) and 0 for the
// cancel button; Escape gives 0 when there is a cancel button, else 1.
//
// Blocks come one by one from the code or from one message in the sheet
// mark-up (setMessage):
//   - paragraphs are separated by an empty line; "[[heading]]" at a
//     paragraph's start makes it a heading, "[[action]]" an action paragraph
//     drawn in the accent colour;
//   - a first line "Warning" or "Important" (with "!" or ":" after it)
//     becomes a bold prefix of the paragraph's text, or of the next
//     paragraph's when nothing follows it;
//   - inside a paragraph, "**" switches bold emphasis and "{{" ... "}}"
//     highlights; a line break starts a new line.
//
// Sheets need the updater host (UpdaterHost.h): without it show fails,
// runModal gives 0 and launchAsync deletes the sheet. Message thread only.
class qbSheet : public juce::Component,
                private juce::Button::Listener
{
public:
    qbSheet();
    ~qbSheet() override;

    void addHeading (const juce::String& text);
    void addSubjectLine (const juce::String& text);
    void addDetailLine (const juce::String& text);
    void addBullet (const juce::String& text);
    void addParagraph (const juce::String& text, bool action = false);
    // The components stay the caller's; the sheet shows them as its children.
    void addControlRow (const juce::String& label, const std::vector<juce::Component*>& components);

    // Heading and paragraph blocks from a title and a message in the mark-up.
    void setMessage (const juce::String& title, const juce::String& message);

    // The primary button and, when cancelText is not empty, a cancel button;
    // earlier ones are deleted. layoutBlocks places them.
    void setButtons (const juce::String& primaryText, const juce::String& cancelText = {});
    void setPrimaryEnabled (bool enabled);

    // Wraps every block, stacks them, places the control rows and the buttons
    // and returns the card's rectangle.
    juce::Rectangle<int> layoutBlocks();

    // Lays the sheet over the whole host, on top, with the keyboard focus;
    // false without a host component.
    static bool show (qbSheet& sheet);
    // Shows the sheet and runs a modal loop on it; afterwards the sheet
    // leaves the host. 0 when it cannot be shown.
    int runModal();
    // Shows the sheet modally without a loop; JUCE deletes it when it is
    // dismissed, after calling the callback (may be empty) with the result.
    // A sheet that cannot be shown is deleted at once.
    static void launchAsync (std::unique_ptr<qbSheet> sheet, std::function<void (int)> callback);

    // The text wrapped to the width in the sheet's regular font (bold for
    // emphasised words) at that height; markers are consumed, never drawn.
    std::vector<SheetLine> wrapText (const juce::String& text, float maxWidth, float fontHeight) const;
    // The vertical space between two consecutive blocks.
    static int blockGap (int previousKind, int nextKind);
    // The colour a run of a block is drawn in.
    static juce::uint32 runColour (const SheetBlock& block, const SheetRun& run);

    juce::Font makeFont (bool bold, float height) const;

    const std::vector<SheetBlock>& getBlocks() const noexcept { return blocks; }
    juce::Rectangle<int> getCardBounds() const noexcept { return cardBounds; }
    int getButtonTop() const noexcept { return buttonTop; }
    RectTextButton* getPrimaryButton() const noexcept { return primaryButton.get(); }
    RectTextButton* getCancelButton() const noexcept { return cancelButton.get(); }

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

    static constexpr int cardWidth = 400;
    static constexpr int textWidth = 352;
    static constexpr int bulletTextWidth = 336;

private:
    struct WrapState;

    void addBlock (int kind, juce::uint32 colour, const juce::String& text, bool action = false);
    void flushWord (WrapState& state) const;
    void buttonClicked (juce::Button* button) override;
    void dropButton (std::unique_ptr<RectTextButton>& button);

    std::vector<SheetBlock> blocks;
    std::unique_ptr<RectTextButton> primaryButton, cancelButton;
    juce::Typeface::Ptr regularTypeface, boldTypeface;
    juce::Rectangle<int> cardBounds;
    int buttonTop = 20;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qbSheet)
};
