#pragma once

#include "widgets/ChoicePlaceOwner.h"
#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/QVLResizableComponent.h"
#include "widgets/SkinPropertyRecords.h"

#include <memory>


class SkinManager;

// The toolkit's one-line text readout, which doubles as an in-place text
// entry field.
//
// It paints a text (as a rule a parameter's value with its unit) over an
// optional background colour, background image and rounded outline, with
// an optional overlay image on top. A click opens a juce::Label editor over
// it; what the user commits is validated (numeric rules, clamping), shown
// and announced through the parameter binding:
//   1  a click opened the editor,
//   10 a text was committed (Return, focus loss, or closing unchanged),
//   0  Escape cancelled the edit.
// getEnteredText() and getEnteredValue() give the committed text and its
// number. The readout never talks to the unit.
//
// The shown text lives in the binding's parameter name, so the accessible
// title follows it. While the editor is open, texts pushed by refreshes are
// ignored, so the user's typing is never overwritten.
//
// A typed text belongs to the place the editor opened for: the editor takes
// it when it shows (from the owner set with setChoicePlaceOwner, else the
// nearest parent ChoicePlaceOwner, else the place open then), and a
// text committed once that place no longer holds is not announced (no event
// 10) and the person is told once.
//
// Dialogs use the same widget as name and search fields, with a placeholder
// and edit colours of their own (readEditorColours). Message thread only.
class TarqonReadout : public juce::Component,
                      public juce::SettableTooltipClient,
                      public juce::Label::Listener,
                      public juce::TextEditor::Listener,
                      public QVLResizableComponent,
                      public QVLEffectParam_Impl
{
public:
    // A width or height of 0 takes the background image's; a text area width
    // or height of 0 takes the readout's. A given font is copied and set to
    // the height; with a null font the default font stays as it is.
    TarqonReadout (int x, int y, int width, int height, const juce::String& componentName,
                   const juce::Image& backgroundImage, const juce::Font* font, float fontHeight,
                   juce::Colour textColour, juce::Justification justification, juce::Rectangle<int> textArea);
    ~TarqonReadout() override;

    // The edit colours and placeholder of a dialog's field: "editBackgroundColor",
    // "editTextColor", "editHighlightColor", "editHighlightedTextColor",
    // "editCaretColor" become the readout's own colours (each when present and
    // not empty); "placeholderText" with "placeholderColor" (default ff999999).
    void readEditorColours (const juce::XmlElement& element);

    //==============================================================================
    // The shown text. Ignored while the editor is open; a unit is appended (or,
    // for samples, removed) as the binding's unit text says.
    void setDisplayText (const juce::String& text);
    const juce::String& getDisplayText() const noexcept { return paramName; }

    // Opening sends no event; a click opens and sends event 1.
    void showEditor();

    // The owner that gives the place of a typed text (not owned), for a
    // readout that is not inside its owner.
    void setChoicePlaceOwner (ChoicePlaceOwner* owner) noexcept { placeOwner = owner; }
    // Closes the editor discarding a changed text (an unchanged one is still
    // committed), hides the edit label and, with hide-on-close, the readout.
    void hideEditor();
    bool isEditorOpen() const;
    // Closes an open editor whose place no longer holds (the unit moved on
    // while the text was typed): what was typed is dropped and told once, by
    // the place. True when it did.
    bool closeIfPlaceGone();
    // The open editor, or null.
    juce::TextEditor* getEditor() const;

    // Applied to the editor at once when it is open, else to the next one.
    // A length of 0 and an empty set mean no restriction.
    void setInputRestrictions (int maximumLength, const juce::String& allowedCharacters);

    // Switches numeric input on with its rules.
    void setNumericInput (bool allowDecimalPoint, bool allowSign, bool clamp, float minimum, float maximum);
    void setStripToNumberOnEdit (bool strip) noexcept { stripToNumberOnEdit = strip; }
    bool getStripToNumberOnEdit() const noexcept { return stripToNumberOnEdit; }
    void enableWheelStep() noexcept { wheelStepping = true; }
    void setEditable (bool canEdit) noexcept { editable = canEdit; }
    bool isEditable() const noexcept { return editable; }
    void setHideOnEditorClose (bool hide) noexcept { hideOnEditorClose = hide; }
    bool getHideOnEditorClose() const noexcept { return hideOnEditorClose; }

    void setPlaceholder (const juce::String& text, juce::Colour colour);
    const juce::String& getPlaceholder() const noexcept { return placeholderText; }
    juce::Colour getPlaceholderColour() const noexcept { return placeholderColour; }
    // A placeholder is set and there is nothing to show: the open editor is
    // empty, or the closed readout's text is.
    bool isShowingPlaceholder() const;

    //==============================================================================
    // The last committed text and its number: trailing blanks removed, with
    // strip-to-number only the characters "0123456789.-" (the whole text when
    // none remain); 0 when it does not read as a number.
    const juce::String& getEnteredText() const noexcept { return enteredText; }
    void setEnteredText (const juce::String& text) { enteredText = text; }
    float getEnteredValue() const;

    // The strip rule alone: with strip-to-number, the characters of the text
    // from "0123456789.-" (the whole text when none remain), else the text.
    juce::String numberPart (const juce::String& text) const;

    // The numeric check of a commit; when it passes and clamping is on, the
    // text is rewritten to the clamped value. True when numeric input is off.
    bool validateNumericText (juce::String& text) const;

    //==============================================================================
    // Appearance; each repaints when it changes something, except setCharMask.
    void setBackgroundColour (juce::Colour colour);
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }
    void setTextColours (juce::Colour normal, juce::Colour hover);
    juce::Colour getTextColour() const noexcept { return textColour; }
    juce::Colour getHoverTextColour() const noexcept { return hoverTextColour; }
    void setStroke (float width, juce::Colour colour, juce::Colour hoverColour);
    float getStrokeWidth() const noexcept { return strokeWidth; }
    juce::Colour getStrokeColour() const noexcept { return strokeColour; }
    juce::Colour getStrokeHoverColour() const noexcept { return strokeHoverColour; }
    void setUseDisabledAlpha (bool use);
    bool getUseDisabledAlpha() const noexcept { return useDisabledAlpha; }
    void setDisabledAlpha (float alpha);
    float getDisabledAlpha() const noexcept { return disabledAlpha; }
    void setUseCharMask (bool use);
    void setCharMask (bool use, int index, float alpha);
    void setMinimumHorizontalScale (float scale);
    float getMinimumHorizontalScale() const noexcept { return minimumHorizontalScale; }
    void setTextRect (juce::Rectangle<int> area);
    juce::Rectangle<int> getTextRect() const noexcept { return textArea; }
    // Also moves the edit label at once.
    void setEditorBounds (juce::Rectangle<int> area);
    juce::Rectangle<int> getEditorBounds() const noexcept { return editorArea; }
    void setOverlayImage (const juce::Image& image, juce::Rectangle<int> area);
    const juce::Image& getOverlayImage() const noexcept { return overlayImage; }
    juce::Rectangle<int> getOverlayArea() const noexcept { return overlayArea; }
    const juce::Image& getBackgroundImage() const noexcept { return backgroundImage; }
    const juce::Font& getFont() const noexcept { return font; }
    juce::Justification getJustification() const noexcept { return justification; }
    int getMaximumLength() const noexcept { return maximumLength; }
    const juce::String& getAllowedCharacters() const noexcept { return allowedCharacters; }
    bool isMouseOverReadout() const noexcept { return mouseOver; }

    //==============================================================================
    void applyScale (bool applyTransform) override;

    // Binding slots.
    void closeValueEditor() override { hideEditor(); }
    bool isValueEditorOpen() const override { return isEditorOpen(); }
    void updateAccessibilityTitle() override;
    void getEditorText (juce::String& out) const override { out = enteredText; }
    float getNumericValue() const override { return getEnteredValue(); }
    void showDeviceValue (uint16_t value, uint16_t position, const juce::String& text) override;
    void unitTextChanged() override { unitChanged(); }
    void paramNameChanged() override { repaint(); }

    // Strip-to-number follows whether the binding has a unit text.
    void unitChanged();

    //==============================================================================
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;

private:
    // Stores the value and repaints, when it differs from the member.
    template <typename Value>
    void storeAndRepaint (Value& member, Value value);

    bool isNumericEntry (const juce::String& text, bool allowSign) const;

    juce::String enteredText;
    ChoicePlaceOwner* placeOwner = nullptr;
    // The place the open (or last) editor was opened for.
    ChoicePlace typedPlace;
    juce::Font font;
    juce::Colour textColour;
    juce::Colour hoverTextColour;
    juce::Image backgroundImage;
    juce::Rectangle<int> backgroundImageArea;
    juce::Colour backgroundColour;
    juce::Image overlayImage;
    juce::Rectangle<int> overlayArea;
    float strokeWidth = 0.0f;
    juce::Colour strokeColour;
    juce::Colour strokeHoverColour;
    bool useDisabledAlpha = false;
    float disabledAlpha = 0.5f;
    int maximumLength = 0;
    juce::String allowedCharacters;
    bool useCharMask = false;
    int charMaskIndex = 0;
    float charMaskAlpha = 1.0f;
    std::unique_ptr<juce::Label> editLabel;
    juce::String textAtOpen;
    bool cancelled = false;
    const bool commitUnchanged = true;   // closing with an unchanged text still commits
    bool editable = true;
    juce::Justification justification;
    juce::String placeholderText;
    juce::Colour placeholderColour;
    juce::Rectangle<int> textArea;
    juce::Rectangle<int> editorArea;
    bool stripToNumberOnEdit = false;
    bool numericInput = false;
    bool allowDecimalPoint = true;
    bool allowSign = false;
    bool clampValue = false;
    float minimumValue = 0.0f;
    float maximumValue = 0.0f;
    bool wheelStepping = false;
    bool mouseOver = false;
    bool hideOnEditorClose = false;
    float minimumHorizontalScale = 1.0f;

    juce::TextEditor* listenedEditor = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarqonReadout)
};

//==============================================================================
// Resets the record to its defaults; with both skin and element, fills it
// from the element's attributes.
void readTarqonReadoutProperties (const SkinManager* skin, const juce::XmlElement* element, ReadoutProperties& record);

// A new readout built from the record; the caller owns it.
std::unique_ptr<TarqonReadout> createTarqonReadout (const ReadoutProperties& record);

// Gives a binding its unit by name: a name of the units table ("dB", "Hz",
// "SAMPLES" ...; case-sensitive) clears the unit text and sets that unit's
// code; any other text becomes the unit text as it is, the code unchanged.
void setUnitByName (QVLEffectParam& binding, const juce::String& text);
