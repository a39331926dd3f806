#include "modelsvc/browser/TextField.h"

#include "modelsvc/browser/BrowserIcons.h"
#include "modelsvc/browser/BrowserTheme.h"

namespace t3b
{
TextFieldStyle TextFieldStyle::defaults()
{
    return {};
}

TextFieldStyle TextFieldStyle::search()
{
    TextFieldStyle s;
    s.background = theme::black;
    s.border = 0xff111111;
    s.focusedBorder = 0xff4a5056;
    s.text = 0xffeeeeee;
    s.placeholder = 0xff8b9196;
    s.fontSize = 17.0f;
    s.cornerRadius = 18.0f;
    s.padLeft = 20;
    s.padRight = 20;
    s.clearButton = false;
    return s;
}

TextField::TextField (const TextFieldStyle& fieldStyle, const juce::String& placeholderText, const juce::String& title)
    : style (fieldStyle), placeholder (placeholderText)
{
    setTitle (title);
    setWantsKeyboardFocus (true);
    // A press takes the focus only where mouseDown says so: on the clear
    // button it must not start editing.
    setMouseClickGrabsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::IBeamCursor);

    editor.setTitle (title);
    editor.setMultiLine (false);
    editor.setJustification (juce::Justification::centredLeft);
    editor.setIndents (0, 0);
    editor.setBorder ({});
    editor.setFont (theme::font (style.fontSize));
    const auto clear = juce::Colours::transparentBlack;
    editor.setColour (juce::TextEditor::backgroundColourId, clear);
    editor.setColour (juce::TextEditor::outlineColourId, clear);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, clear);
    editor.setColour (juce::TextEditor::shadowColourId, clear);
    editor.setColour (juce::TextEditor::textColourId, juce::Colour (style.text));
    editor.setColour (juce::CaretComponent::caretColourId, juce::Colour (style.text));
    editor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff24426a));
    editor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (theme::white));
    editor.setTextToShowWhenEmpty (placeholder, juce::Colour (style.placeholder));

    editor.addListener (this);
    addChildComponent (editor);
}

TextField::~TextField()
{
    editor.removeListener (this);
}

void TextField::setPlaceholder (const juce::String& placeholderText, const juce::String& title)
{
    placeholder = placeholderText;
    editor.setTextToShowWhenEmpty (placeholder, juce::Colour (style.placeholder));
    setTitle (title);
    repaint();
}

void TextField::setText (const juce::String& text)
{
    editor.setText (text, false);
    repaint();
}

juce::Rectangle<int> TextField::textArea() const
{
    int w = juce::jmax (0, getWidth() - style.padLeft - style.padRight);
    if (style.clearButton)
        w = w <= 24 ? 0 : w - 24;
    return { style.padLeft, 0, w, getHeight() };
}

juce::Rectangle<int> TextField::clearButtonBounds() const
{
    if (! style.clearButton || editor.getText().isEmpty())
        return {};
    return { getWidth() - style.padRight - 24, 0, 24, getHeight() };
}

void TextField::setEditing (bool on)
{
    if (on == editing)
        return;
    editing = on;
    editor.setVisible (on);
    setWantsKeyboardFocus (! on);
    if (on)
    {
        editor.grabKeyboardFocus();
        editor.moveCaretToEnd();
    }
    repaint();
}

void TextField::updateCursor (juce::Point<int> position)
{
    // Left and top edges count as inside, as for every rectangle here.
    setMouseCursor (clearButtonBounds().contains (position) ? juce::MouseCursor::NormalCursor
                                                             : juce::MouseCursor::IBeamCursor);
}

void TextField::mouseMove (const juce::MouseEvent& e)
{
    updateCursor (e.getPosition());
}

void TextField::mouseEnter (const juce::MouseEvent& e)
{
    updateCursor (e.getPosition());
}

void TextField::mouseDown (const juce::MouseEvent& e)
{
    if (clearButtonBounds().contains (e.getPosition()))
    {
        // The change is reported once, by the callback below, not by the
        // editor's own notification.
        editor.setText ({}, false);
        repaint();
        if (onTextChange)
            onTextChange();
        if (onClear)
            onClear();
        updateCursor (e.getPosition());
        return;
    }
    setEditing (true);
}

void TextField::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (0.0f, (float) getWidth() - 1.0f),
                                    juce::jmax (0.0f, (float) getHeight() - 1.0f));
    g.setColour (juce::Colour (style.background));
    g.fillRoundedRectangle (r, style.cornerRadius);
    g.setColour (juce::Colour (editing ? style.focusedBorder : style.border));
    g.drawRoundedRectangle (r, style.cornerRadius, 1.0f);

    if (! editing)
    {
        const auto text = editor.getText();
        const bool empty = text.isEmpty();
        drawText (g, empty ? placeholder : text, theme::font (style.fontSize),
                  juce::Colour (empty ? style.placeholder : style.text), textArea(), juce::Justification::centredLeft);
    }

    const auto clear = clearButtonBounds();
    if (! clear.isEmpty())
        drawIcon (g, Icon::close, juce::Colour (style.placeholder),
                  juce::Rectangle<float> (14.0f, 14.0f).withCentre (clear.toFloat().getCentre()), false);
}

void TextField::focusGained (FocusChangeType)
{
    setEditing (true);
}

void TextField::resized()
{
    editor.setBounds (textArea());
}

void TextField::textEditorTextChanged (juce::TextEditor&)
{
    repaint();
    if (onTextChange)
        onTextChange();
}

void TextField::textEditorReturnKeyPressed (juce::TextEditor&)
{
    if (onReturn)
        onReturn();
}

void TextField::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    editor.giveAwayKeyboardFocus();
}

void TextField::textEditorFocusLost (juce::TextEditor&)
{
    if (! editing)
        return;
    editing = false;
    editor.setVisible (false);
    setWantsKeyboardFocus (true);
    repaint();
}
}
