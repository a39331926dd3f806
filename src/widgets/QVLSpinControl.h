#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SkinManager;

// One step button of a spin control: a rounded (on its outer side) dark
// well with a centred sign.
class QVLSpinButton : public juce::Button
{
public:
    // leftSide: the decrement button, rounded on its left; else rounded on its right.
    QVLSpinButton (const juce::String& name, const juce::String& label, bool leftSide, const juce::Font& font);

    const juce::String& getLabel() const noexcept { return label; }
    bool isLeftSide() const noexcept { return leftSide; }

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::String label;
    bool leftSide = false;
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLSpinButton)
};

//==============================================================================
// A small numeric entry field, 92 by 26: a text editor between a decrement
// button on the left and an increment button on the right.
//
// It starts disabled and dimmed; three transparent overlays catch clicks on
// the disabled parts. A click on the editor part enables the control and
// gives the editor the keyboard focus; a click on a button part enables it
// and steps at once. Up, Down, keypad plus and minus, "+" and "-" step too.
// Steps stay within the minimum and maximum; typed values are not checked
// (the owner validates them).
//
// The owner listens for change messages (sent asynchronously) and reads the
// change reason: 0 activated by a click, 1 editing ended with Return or
// Escape. It reads the value with getValue and disables the control again
// with setControlEnabled (false), which stores the value.
//
// Message thread only.
class QVLSpinControl : public juce::Component,
                       public juce::ChangeBroadcaster,
                       public juce::TextEditor::Listener,
                       public juce::Button::Listener,
                       public juce::KeyListener
{
public:
    static constexpr int controlWidth = 92;
    static constexpr int controlHeight = 26;

    // The fonts come from the skin's "FontsSkin" section ("regular" for the
    // editor, "medium" for the buttons); the width, the interval and the
    // last argument do not change the control.
    QVLSpinControl (const SkinManager* skin, int width, int minimum, int maximum, int interval, int initialValue,
                    const juce::String& allowedCharacters, int unused);
    ~QVLSpinControl() override;

    // 0 no padding, -1 pad to the number of digits of the maximum, n > 0 pad
    // to n characters; shows the value again with the new padding.
    void setNumDigits (int digits);
    int getNumDigits() const noexcept { return digitCount; }

    // Puts the value's text into the editor without a change notification;
    // zero padding applies to values of 0 and above.
    void showValue (int value);

    // The editor's text as an integer; -1 for an empty editor.
    int getValue() const;

    // Enables or disables editor and buttons; disabling stores the value
    // (see the .cpp).
    void setControlEnabled (bool enabled);
    bool isControlEnabled() const;

    void increment();
    void decrement();

    // -1 none yet, 0 activated by a click, 1 editing ended with Return or Escape.
    int getChangeReason() const noexcept { return changeReason; }
    int getStoredValue() const noexcept { return storedValue; }
    int getMinimum() const noexcept { return minimum; }
    // New step limits; the value shown stays as it is (the owner decides what
    // a value outside them becomes).
    void setRange (int newMinimum, int newMaximum) noexcept
    {
        minimum = newMinimum;
        maximum = newMaximum;
    }
    int getMaximum() const noexcept { return maximum; }

    juce::TextEditor& getEditor() noexcept { return *editor; }
    QVLSpinButton& getIncrementButton() noexcept { return *incrementButton; }
    QVLSpinButton& getDecrementButton() noexcept { return *decrementButton; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override {}

    void buttonClicked (juce::Button* button) override;

    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

private:
    void reportChange (int reason);

    std::unique_ptr<QVLSpinButton> incrementButton;
    std::unique_ptr<QVLSpinButton> decrementButton;
    std::unique_ptr<juce::TextEditor> editor;
    std::unique_ptr<juce::Label> editorOverlay;
    std::unique_ptr<juce::Label> incrementOverlay;
    std::unique_ptr<juce::Label> decrementOverlay;
    int minimum = 0;
    int maximum = 0;
    int storedValue = 0;
    int changeReason = -1;
    juce::String allowedCharacters;
    int digitCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLSpinControl)
};
