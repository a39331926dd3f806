#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The window of the release notes that travel in the resource archive: a
// read-only text in a dialog window of its own, not modal. The content
// component and its text editor belong to this record and are made on first
// use; the dialog window only shows them and deletes itself when closed.
//
// One window at a time: asking again while it is open brings that window to
// the front. close() (and the destructor) delete an open window before the
// content it shows goes. Message thread only.
class ReleaseNotesWindow
{
public:
    static constexpr int width = 800;
    static constexpr int height = 500;

    ReleaseNotesWindow();
    ~ReleaseNotesWindow();

    // Opens the window with the text (which only the first call uses: later
    // calls show the same editor and text), or brings the open one to the
    // front.
    void show (const juce::String& text);
    // Deletes the open window, if any.
    void close();

    bool isOpen() const noexcept { return window != nullptr; }
    juce::DialogWindow* getWindow() const noexcept { return window.getComponent(); }
    juce::Component* getContent() const noexcept { return content.get(); }
    juce::TextEditor* getEditor() const noexcept { return editor.get(); }
    const juce::DialogWindow::LaunchOptions& getOptions() const noexcept { return options; }

private:
    juce::DialogWindow::LaunchOptions options;
    std::unique_ptr<juce::Component> content;
    std::unique_ptr<juce::TextEditor> editor;
    juce::Component::SafePointer<juce::DialogWindow> window;

    JUCE_DECLARE_NON_COPYABLE (ReleaseNotesWindow)
};
