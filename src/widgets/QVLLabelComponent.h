#pragma once

#include "widgets/ChoicePlaceOwner.h"
#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/QVLResizableComponent.h"
#include "widgets/SkinPropertyRecords.h"

#include <memory>

class SkinManager;

// The toolkit's text label: a juce::Label that draws itself, with
//  - text and background colours that follow a normal, selected and
//    mouse-over state (selected wins over mouse-over);
//  - a background that can be a colour, a rounded field, an image or a skin
//    drawable;
//  - dimming while disabled (use-alpha, on at half opacity by default);
//  - a fixed or height-derived number of text lines;
//  - a placeholder for an empty text, drawn at its own alpha;
//  - a character mask: on a one-line label, the text after the first
//    characters is drawn with a second alpha;
//  - group lines from the text to the label's edges;
//  - an optional drop shadow;
//  - input restrictions for its in-place editor;
//  - change events through the parameter binding while notify-on-click is
//    on: 1 on a press on the enabled label, 10 after the user edited the text.
//
// A text typed into an editable label belongs to the place its editor opened
// for: the editor takes it when it shows (from the owner set with
// setChoicePlaceOwner, else the nearest parent ChoicePlaceOwner, else the
// place open then; one opened without any while a unit is connected is
// reported), and a text committed once that place no longer holds is not
// taken: the label keeps its text, no listener hears of it, and the person is
// told once. So every editable label binds what is typed into it; no owner has
// to remember it.
//
// Panels build labels from skin "Widget" elements with readLabelProperties
// and createQVLLabel. The binding carries no parameter: the label keeps its
// parameter name equal to its text, for the accessible title. Message thread
// only.
class QVLLabelComponent : public juce::Label,
                          public QVLResizableComponent,
                          public QVLEffectParam_Impl
{
public:
    enum GroupLinesStyle
    {
        groupLinesDown = 0,
        groupLinesUp = 1,
        groupLinesNone = 2
    };

    // An empty label.
    QVLLabelComponent();

    // A label with its name, text (no change notification), text colour, font
    // (height clamped to 0.1 .. 10000) and justification, at (x, y) with the
    // size given.
    QVLLabelComponent (int x, int y, int width, int height, const juce::String& componentName,
                       const juce::String& text, const juce::Font& font, float fontHeight,
                       juce::Colour textColour, juce::Justification justification);

    ~QVLLabelComponent() override;

    // Applies a record read from the skin; does nothing unless the record is
    // loaded. Fields the record leaves at their defaults still apply (a
    // record without a font colour makes the text transparent).
    void applyProperties (const LabelProperties& record);

    // Width := the text followed by three blanks in the label's font, rounded
    // up; position and height stay.
    void fitWidthToText();

    //==============================================================================
    // State colours. setStateColours switches them on.
    void setStateColours (juce::Colour normalText, juce::Colour normalBackground,
                          juce::Colour selectedText, juce::Colour selectedBackground,
                          juce::Colour mouseOverText, juce::Colour mouseOverBackground);
    // The six colours; returns whether state colours are on.
    bool getStateColours (juce::Colour& normalText, juce::Colour& normalBackground,
                          juce::Colour& selectedText, juce::Colour& selectedBackground,
                          juce::Colour& mouseOverText, juce::Colour& mouseOverBackground) const;
    // With state colours on, sets the text and background colours from the
    // selected pair, else the mouse-over pair, else the normal pair.
    void updateStateColours();

    void setSelected (bool selected);
    bool isSelected() const noexcept { return selectedFlag; }
    bool isMouseOverState() const noexcept { return mouseOverFlag; }

    // When different: the normal text colour and the label's text colour.
    void setNormalTextColour (juce::Colour colour);

    //==============================================================================
    // Each repaints when its value changes.
    void setUseAlpha (bool use);
    void setAlphaValue (float alpha);
    void setUseCharMask (bool use);
    void setMaxLineCount (int count);

    bool getUseAlpha() const noexcept { return useAlphaFlag; }
    float getAlphaValue() const noexcept { return alphaValue; }
    int getMaxLineCount() const noexcept { return maxLineCount; }

    // Stores all three, no repaint.
    void setCharMask (bool use, int index, float alpha);
    // Stores both when either differs, no repaint.
    void setEmptyText (const juce::String& text, float alpha);
    const juce::String& getEmptyText() const noexcept { return emptyText; }
    float getEmptyTextAlpha() const noexcept { return emptyTextAlpha; }

    // Stores all four and repaints.
    void setGroupLines (bool enabled, int style, juce::Colour colour, float width);

    // The rounded background field; present when the rectangle is not empty.
    void setBgField (juce::Rectangle<int> field, float radius);

    // A valid image replaces the background drawable; the placement is kept,
    // a zero width or height taken from the image.
    void setBackgroundImage (const juce::Image& image, juce::Rectangle<int> placement);
    // The background drawable becomes a copy of the argument (none for null);
    // the placement is kept, a zero width or height taken from the drawable.
    void setBackgroundDrawable (const juce::Drawable* drawable, juce::Rectangle<int> placement);
    const juce::Drawable* getBackgroundDrawable() const noexcept { return backgroundDrawable.get(); }
    juce::Rectangle<int> getBackgroundPlacement() const noexcept { return backgroundPlacement; }

    // A length of 0 switches the restriction off; any other length switches
    // it on with the allowed characters. Takes effect on the next editor.
    void setInputRestrictions (int maximumLength, const juce::String& allowedCharacters);
    bool hasInputRestriction() const noexcept { return inputRestricted; }

    // Switches notify-on-click on, delivering the events synchronously or
    // posted. Nothing switches it off.
    void enableChangeNotification (bool synchronous);
    bool isNotifyingOnClick() const noexcept { return notifyOnClick; }

    // The shadow effect installed while a skin record asks for a drop shadow.
    const juce::DropShadowEffect& getShadowEffect() const noexcept { return shadowEffect; }

    // The owner that gives the place of a typed text (not owned), for a label
    // whose place does not come from its parents.
    void setChoicePlaceOwner (ChoicePlaceOwner* owner) noexcept { placeOwner = owner; }
    // Closes an open editor whose place no longer holds (the unit moved on
    // while the text was typed): what was typed is dropped and told once.
    // True when it did.
    bool closeIfPlaceGone();

    //==============================================================================
    void applyScale (bool applyTransform) override;

    void paint (juce::Graphics& g) override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    void enablementChanged() override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

protected:
    juce::TextEditor* createEditorComponent() override;
    void textWasEdited() override;
    void textWasChanged() override;
    void editorShown (juce::TextEditor* editor) override;
    void editorAboutToBeHidden (juce::TextEditor* editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    void paramNameChanged() override {}

private:
    // Whether the text in the editor may become the label's: yes when it is
    // unchanged or its place holds; otherwise the editor's text goes back to
    // the label's and the person is told once. Checks the place once.
    bool placeTakesTyped (juce::TextEditor& editor);

    // The mouse-over state follows "over or button down" while the label is
    // enabled, visible and not blocked by a modal component.
    void updateMouseOver (bool over, bool buttonDown);
    void refreshMouseOver();
    void drawGroupLines (juce::Graphics& g);
    void setFontClamped (const juce::Font& font);
    // Stores the value and repaints, when it differs from the member.
    template <typename Value>
    void storeAndRepaint (Value& member, Value value);

    int maxLineCount = -1;

    bool inputRestricted = false;
    int maxTextLength = 0;
    juce::String allowedCharacters;

    juce::DropShadowEffect shadowEffect;

    bool mouseOverFlag = false;
    bool selectedFlag = false;
    bool useAlphaFlag = true;
    float alphaValue = 0.5f;

    bool charMaskOn = false;
    int charMaskIndex = 0;
    float charMaskAlpha = 1.0f;

    juce::Colour normalTextColour;
    juce::Colour normalBackgroundColour;
    bool stateColoursOn = false;
    juce::Colour selectedTextColour;
    juce::Colour selectedBackgroundColour;
    juce::Colour mouseOverTextColour;
    juce::Colour mouseOverBackgroundColour;

    bool groupLinesOn = false;
    int groupLinesStyle = groupLinesNone;
    juce::Colour groupLinesColour;
    float groupLinesWidth = 0.0f;

    std::unique_ptr<juce::Drawable> backgroundDrawable;
    juce::Rectangle<int> backgroundPlacement;

    bool bgFieldPresent = false;
    juce::Rectangle<int> bgFieldRect;
    float bgFieldRadius = 0.0f;

    float emptyTextAlpha = 1.0f;
    juce::String emptyText;

    bool notifyOnClick = false;
    bool notifySynchronously = false;

    void recordAsChoice();
    ChoicePlaceOwner* placeOwner = nullptr;
    // The place the open editor was opened for (null once checked).
    ChoicePlace typedPlace;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLLabelComponent)
};

//==============================================================================
// Resets the record to its defaults; with both skin and element, fills it
// from the element's attributes and sets its loaded flag.
void readLabelProperties (const SkinManager* skin, const juce::XmlElement* element, LabelProperties& record);

// A new label with the record applied; the caller owns it.
std::unique_ptr<QVLLabelComponent> createQVLLabel (const LabelProperties& record);
