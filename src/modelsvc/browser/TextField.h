#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace t3b
{
// The look of a text field: the top bar's filter fields use the defaults,
// its search field the search style.
struct TextFieldStyle
{
    juce::uint32 background = 0xff121417;
    juce::uint32 border = 0xff2a2e33;
    juce::uint32 focusedBorder = 0xff4a5056;
    juce::uint32 text = 0xffe6e6e6;
    juce::uint32 placeholder = 0xff8b9196;
    float fontSize = 15.0f;
    float cornerRadius = 8.0f;
    int padLeft = 14;
    int padRight = 8;
    bool clearButton = true;

    static TextFieldStyle defaults();
    static TextFieldStyle search();
};

// A rounded single-line input. In display mode it paints its text (or the
// placeholder) itself and takes the keyboard focus; a press or arriving
// focus swaps in its text editor (edit mode) until the editor loses the
// focus. With the style's clear button, a cross at the right empties it.
class TextField : public juce::Component, public juce::TextEditor::Listener
{
public:
    TextField (const TextFieldStyle& style, const juce::String& placeholder, const juce::String& title);
    ~TextField() override;

    void setPlaceholder (const juce::String& placeholder, const juce::String& title);
    // Sets the text without calling onTextChange.
    void setText (const juce::String& text);
    juce::String getText() const { return editor.getText(); }

    // Where the text goes: between the paddings, less the clear button's
    // room when the style has one.
    juce::Rectangle<int> textArea() const;
    // The clear button's area while it shows (the style has one and there
    // is text); empty otherwise.
    juce::Rectangle<int> clearButtonBounds() const;

    void setEditing (bool on);
    bool isEditing() const noexcept { return editing; }

    std::function<void()> onReturn;
    std::function<void()> onTextChange;
    std::function<void()> onClear;

    const TextFieldStyle style;
    juce::String placeholder;
    juce::TextEditor editor;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void focusGained (FocusChangeType cause) override;
    void resized() override;

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

private:
    void updateCursor (juce::Point<int> position);

    bool editing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextField)
};
}
