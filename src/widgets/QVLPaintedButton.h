#pragma once

#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/SkinPropertyRecords.h"

#include <memory>

class SkinManager;

//==============================================================================
// Which of the button's colour sets one part of a painted button takes.
enum class PaintedButtonColourSet
{
    normal,
    over,
    down,
    pressed
};

// What decides a painted button's look in one paint.
struct PaintedButtonLookInput
{
    bool toggleable = false;
    bool on = false;                 // the shown toggle state
    bool highlighted = false;        // under the mouse
    bool down = false;               // held down
    bool useOpacity = false;
    float opacityNormal = 1.0f;
    float opacityDown = 1.0f;
    float opacityOver = 1.0f;
    bool pressedColoursOn = false;
    bool overColoursOn = false;
    bool overWhenToggledOn = true;
    bool mouseOverChangesLabelOnly = false;
};

// The colour sets of border, fill and label, and the opacity of the fill.
struct PaintedButtonLook
{
    PaintedButtonColourSet border = PaintedButtonColourSet::normal;
    PaintedButtonColourSet fill = PaintedButtonColourSet::normal;
    PaintedButtonColourSet label = PaintedButtonColourSet::normal;
    float opacity = 1.0f;

    bool operator== (const PaintedButtonLook& other) const noexcept
    {
        return border == other.border && fill == other.fill && label == other.label && opacity == other.opacity;
    }
};

// The look table of a painted button: the first rule that matches wins.
//
// Toggleable button ("on" is the shown toggle state):
//   opacity in use                          normal colours; opacity down when on, else normal
//   down, pressed colours on                pressed colours
//   on, highlighted, over colours on, over when toggled on,
//       mouse-over changes label only       down border and fill, over label
//   on, highlighted, over colours on, over when toggled on
//                                           over colours
//   on                                      down colours
//   highlighted, over colours on, mouse-over changes label only
//                                           normal border and fill, over label
//   highlighted, over colours on            over colours
//   otherwise                               normal colours
//
// Plain button:
//   opacity in use                          normal colours; opacity down when down, else over
//                                           when highlighted, else normal
//   down                                    down colours
//   highlighted, over colours on, mouse-over changes label only
//                                           normal border and fill, over label
//   highlighted, over colours on            over colours
//   otherwise                               normal colours
PaintedButtonLook choosePaintedButtonLook (const PaintedButtonLookInput& input) noexcept;

//==============================================================================
// The toolkit's drawn push button: a rounded (or square, for a negative
// radius) rectangle with a border ring, a solid or gradient fill, an optional
// icon and a fitted caption, with colours for the normal, mouse-over,
// pressed and toggled-on looks.
//
// The caption is the binding's parameter name ("<No Label>" until set).
// Clicks never change the shown state by themselves: a click reports event 2
// with the value it asks for (the opposite of the shown toggle state for a
// toggleable button) and the owner sets the state back through the binding's
// set-value operation or setToggleState.
//
// Events through the binding (posted): 1 keyboard focus gained by a click or
// the Tab key; 2 a click (Return clicks too); 3 the modifier command (M
// without Ctrl, or a right press with the right-click modifier on, while the
// parameter is modifiable); 13 any other right press. A right press reports
// only its 3 or 13: its release never counts as a click, so it sends nothing
// to the unit.
//
// Message thread only.
class QVLPaintedButton : public juce::Button,
                         public QVLEffectParam_Impl
{
public:
    QVLPaintedButton (int x, int y, int width, int height);
    ~QVLPaintedButton() override;

    // Applies a record read from the skin; does nothing unless it is loaded.
    void applyProperties (const PaintedButtonProperties& record);

    //==============================================================================
    // Look setters; each repaints when it changed something.
    void setCornerRadius (float radius);
    void setBorderThickness (float thickness);
    void setBorderColours (juce::Colour normal, juce::Colour down);
    void setLabelColours (juce::Colour normal, juce::Colour down);
    // Solid fills: both gradients off, fill colour 1 of the normal and down states.
    void setFillColours (juce::Colour normal, juce::Colour down);
    // Over gradient off; over border, fill colour 1 and label; over colours on.
    void setOverColours (juce::Colour border, juce::Colour fill, juce::Colour label);
    // Both fill colours of the state and its gradient on; always repaint.
    void setNormalGradient (juce::Colour colour1, juce::Colour colour2);
    void setDownGradient (juce::Colour colour1, juce::Colour colour2);
    void setOverGradient (juce::Colour colour1, juce::Colour colour2);
    void setUseOverColours (bool use);
    // Switches the pressed colours on; always repaints.
    void setPressedColours (juce::Colour border, juce::Colour fill, juce::Colour label);
    void setOverWhenToggledOn (bool on);
    void setMouseOverChangesLabelOnly (bool on);
    void setUseFocusRect (bool use);
    // Each opacity clamped to 0 .. 1.
    void setOpacity (bool use, float normal, float down, float over);
    // Stored only: they take effect at the next enablement change.
    void setAlphaSettings (bool use, float enabledAlpha, float disabledAlpha);

    // The label font becomes a copy of the font (the default font for null);
    // always repaints.
    void setLabelFont (const juce::Font* font, float size, int justification);
    const juce::Font& getLabelFont() const noexcept { return labelFont; }
    float getLabelFontSize() const noexcept { return labelFontSize; }
    int getLabelJustification() const noexcept { return labelJustification; }
    // Alternative label fonts 0 and 1 (the default font for null).
    void setPrimaryLabelFont (const juce::Font* font);
    void setSecondaryLabelFont (const juce::Font* font);
    // Copies alternative 0 or 1 into the label font, keeping size and
    // justification, and repaints.
    void selectLabelFont (int index);

    // The caption's rectangle; an empty one centres the caption in the inner
    // rectangle. Always repaints.
    void setLabelBounds (juce::Rectangle<int> bounds);
    juce::Rectangle<int> getLabelBounds() const noexcept { return labelBounds; }
    void setLabelLineCount (int count) noexcept { labelLineCount = count; }
    int getLabelLineCount() const noexcept { return labelLineCount; }

    // Replaces the three icons by copies of the drawables given (none for
    // null); the caller keeps its drawables. Repaints.
    void setIcons (const juce::Drawable* normal, const juce::Drawable* down, const juce::Drawable* over,
                   juce::Rectangle<float> bounds);

    float getCornerRadius() const noexcept { return cornerRadius; }
    float getBorderThickness() const noexcept { return borderThickness; }
    bool getRequestedValue() const noexcept { return requestedValue; }

    // The look this paint would choose, for the button's current state.
    PaintedButtonLook getCurrentLook (bool highlighted, bool down) const noexcept;

    //==============================================================================
    // Binding.
    void updateAccessibilityTitle() override;
    int16_t getControlValue() const override { return requestedValue ? 1 : 0; }
    float getNumericValue() const override { return requestedValue ? 1.0f : 0.0f; }
    // Shows the value as the toggle state, without notification.
    void setControlValue (int16_t value) override;
    void modifierEnabledChanged() override { repaint(); }
    void modifiableChanged() override { repaint(); }

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void enablementChanged() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;

protected:
    void clicked() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void paramNameChanged() override;

private:
    struct StateColours
    {
        juce::Colour border { 0xff00674c };
        bool gradient = false;
        juce::Colour fill1 { 0xff113a2f };
        juce::Colour fill2 { 0xff113a2f };
        juce::Colour label { 0xfff5f5f5 };
    };

    void sendModifierOrRightClick();

    float cornerRadius = 6.0f;
    float borderThickness = 2.0f;
    StateColours normalColours;
    StateColours overColours;
    StateColours downColours;
    bool useOverColours = false;
    bool pressedColoursOn = false;
    juce::Colour pressedBorder;
    juce::Colour pressedFill;
    juce::Colour pressedLabel;
    bool overWhenToggledOn = true;
    int labelJustification = juce::Justification::centred;
    float labelFontSize = 12.0f;
    int labelLineCount = 1;
    juce::Font labelFont;
    juce::Font alternativeFonts[2];
    juce::Rectangle<int> labelBounds;
    bool useOpacity = false;
    float opacityNormal = 1.0f;
    float opacityDown = 1.0f;
    float opacityOver = 1.0f;
    bool useAlpha = false;
    float alphaEnabled = 1.0f;
    float alphaDisabled = 1.0f;
    bool useFocusRect = false;
    bool mouseOverChangesLabelOnly = false;
    bool requestedValue = false;
    std::unique_ptr<juce::Drawable> iconNormal;
    std::unique_ptr<juce::Drawable> iconOver;
    std::unique_ptr<juce::Drawable> iconDown;
    juce::Rectangle<float> iconBounds;

    // A right press is the modifier command or a context click, never the
    // start of a click: its drag and release are kept from the button.
    bool rightPressActive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLPaintedButton)
};

//==============================================================================
// Resets the record; with both skin and element, fills it from the element
// and sets its loaded flag.
void readPaintedButtonProperties (const SkinManager* skin, const juce::XmlElement* element,
                                  PaintedButtonProperties& record);

// A new button at the record's bounds with the record applied and its
// accessible title refreshed; null when the record is not loaded. The
// caller owns the button.
std::unique_ptr<QVLPaintedButton> createQVLPaintedButton (const PaintedButtonProperties& record);
