#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The base of the panels the updater lays over its window (backup, firmware,
// multi-file firmware, text panels). A panel reports to its owner, the
// updater dialog, through its listener. It sits at (229, 8) in the updater
// window, 610 x 502, and is not opaque: the window shows around its content.
//
// A panel owns the buttons and widgets it builds; before it deletes one of
// its buttons it stops listening to it.
class qbPanel : public juce::Component
{
public:
    // What a panel tells its owner.
    class Listener
    {
    public:
        virtual ~Listener() = default;

        // The primary button (OK, Download, Close) or Return.
        virtual void panelAccepted() = 0;
        // The cancel button or Escape.
        virtual void panelDeclined() = 0;
        // The bytes of the file to send now.
        virtual void panelFileChosen (const juce::MemoryBlock& data) { juce::ignoreUnused (data); }
        // A row's Cancel button.
        virtual void panelCancelTransfer() {}
        virtual void panelSendModeRequested() {}
        // The user declined a notice that needs the receive mode.
        virtual void panelReceiveModeRequested() {}
    };

    qbPanel();
    ~qbPanel() override = default;

    // The panel's own check before it reports acceptance or declining; true
    // lets the report go out.
    virtual bool okPressed() = 0;
    virtual bool cancelPressed() = 0;

    // Null clears it.
    void setListener (Listener* newListener) noexcept { listener = newListener; }
    Listener* getListener() const noexcept { return listener; }

    void paint (juce::Graphics&) override {}

    static constexpr int panelX = 229;
    static constexpr int panelY = 8;
    static constexpr int panelWidth = 610;
    static constexpr int panelHeight = 502;

protected:
    Listener* listener = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qbPanel)
};

// A label of several lines: line i is drawn at y = i x lineHeight across the
// label's width, left-aligned and centred in its line. The text is split at
// LF, CR LF or CR. It takes no mouse clicks, nor do its children; the owner
// gives it its bounds.
class qbPanelText : public juce::Component
{
public:
    qbPanelText (const juce::String& text, const juce::Font& font, juce::uint32 colour);

    void setText (const juce::String& text);
    const juce::StringArray& getLines() const noexcept { return lines; }
    int getLineHeight() const noexcept { return lineHeight; }

    void paint (juce::Graphics& g) override;

    static juce::StringArray splitIntoLines (const juce::String& text);

private:
    juce::StringArray lines;
    juce::Font font;
    juce::uint32 colour = 0;
    int lineHeight = 16;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qbPanelText)
};
