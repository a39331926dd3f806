#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SkinManager;
class QVLWindowSplitter;

// The look and behaviour of a skinned text field. Colours are kept as their
// skin text and parsed when the field is built; an empty text leaves that
// colour to the look-and-feel.
struct TextEditorProperties
{
    juce::Rectangle<int> bounds;                      // "bounds"
    juce::String backgroundColour;                    // "colorBackground"
    juce::String textColour;                          // "colorText", also the caret's
    juce::String highlightColour;                     // "colorHighlight"
    juce::String highlightedTextColour;               // "colorHighlightText"
    juce::String outlineColour;                       // "colorBoxOutline"
    juce::String focusedOutlineColour;                // "colorFocusOutline"
    juce::String shadowColour;                        // "colorBoxShadow"
    juce::Font font;                                  // "font"
    float fontSize = 0.0f;                            // "fontSize"
    int justification = juce::Justification::topLeft; // "textJustify"
    juce::String tooltip;                             // "toolTip"
    juce::String emptyText;                           // "emptyText"
    juce::String emptyTextColour;                     // "emptyTextColor"
    bool multiline = false;                           // "multiline"
    bool caretVisible = false;                        // "caretVisible"
    bool readOnly = false;                            // "readOnly"
    bool selectAllWhenFocused = false;                // "selectAllWhenFocused"
    // "passwordCharacter": the character a secret field shows for each of
    // its characters (the attribute's first character); 0 shows the text.
    // Such a field copies nothing to the clipboard.
    juce::juce_wchar passwordCharacter = 0;
};

// Fills the record from the element; does nothing for a null skin or
// element. The record is not reset: a bounds attribute that is empty leaves
// the bounds as they were. The font takes the font size in every case;
// "textJustify" defaults to top-left.
void readTextEditorProperties (const SkinManager* skin, const juce::XmlElement* element,
                               TextEditorProperties& record);

// A new unnamed text field built from the record: Tab moves the focus on,
// Return and Escape reach the dialog; the placeholder only with its colour;
// a single line is centred vertically by its top indent.
std::unique_ptr<juce::TextEditor> createTextEditorFromProperties (const TextEditorProperties& record);

// Reads a fresh record and builds the field with that component name; null
// for a null skin or element.
std::unique_ptr<juce::TextEditor> createTextEditorFromSkin (const SkinManager* skin,
                                                            const juce::XmlElement* element,
                                                            const juce::String& name);

// A splitter at the top-left corner of "windowBounds", sized "width" by
// "height", moving within "windowBounds", with its orientation ("vertical"),
// stripe and handle sizes, default position (clamped to 0 .. 1) and colours
// (transparent when absent). Null for a null element.
std::unique_ptr<QVLWindowSplitter> createWindowSplitterFromSkin (const juce::XmlElement* element);
