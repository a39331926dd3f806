#pragma once

#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/SkinPropertyRecords.h"

#include <array>
#include <memory>
#include <vector>

// One picture of a rectangle text button's look: an owned copy of a
// drawable, stretched into its bounds (button coordinates) at its opacity.
struct RectButtonImage
{
    std::unique_ptr<juce::Drawable> drawable;
    juce::Rectangle<float> bounds;
    float opacity = 1.0f;
};

// One visual state of a rectangle text button: painted layers, one text
// label with its shadow effect, and pictures.
struct RectButtonStateLook
{
    RectButtonStateLook();

    std::vector<RectButtonShapeProperties> shapes;
    RectButtonLabelProperties label;
    juce::DropShadowEffect shadowEffect;
    std::vector<RectButtonImage> images;
};

// The vector-drawn button of the newer dialogs. For each visual state it
// paints a list of shape layers, a list of pictures and one text label, and
// on top an optional caption; nothing comes from fixed-size bitmaps.
//
// Six looks: 0 normal, 1 hover while off, 2 mouse over, 3 down (also the on
// look), 4 hover while on, 5 pressed (used only when switched on, while the
// mouse holds a toggleable button down). Panels name states 0 normal,
// 1 over, 2 down; "hover" picks the hover variant of normal and down.
//
// A click raises the button's click event on its binding (posted, value 0)
// when one is set. Clicking never flips the toggle state by itself.
//
// Message thread only.
class RectTextButton : public juce::Button,
                       public QVLEffectParam_Impl
{
public:
    enum Look
    {
        normalLook = 0,
        normalHoverLook = 1,
        overLook = 2,
        downLook = 3,
        downHoverLook = 4,
        pressedLook = 5
    };

    explicit RectTextButton (const juce::String& name);
    ~RectTextButton() override;

    //==============================================================================
    // Caption, drawn over every state.
    void setCaptionText (const juce::String& text);
    RectButtonLabelProperties getCaption() const { return caption; }
    // A copy of the record whose font takes its font size; no repaint.
    void setCaption (const RectButtonLabelProperties& record);

    // The label of the normal, over or down look (never a hover variant).
    RectButtonLabelProperties getStateLabel (int state) const;
    void setStateLabelText (int state, const juce::String& text, bool hover);
    // Replaces the label of the normal, over or down look, the hover variant
    // chosen by the record's own mouseOver; the font takes the font size. No
    // repaint.
    void setStateLabel (int state, const RectButtonLabelProperties& record);

    // The label text of the normal look.
    juce::String getText() const { return looks[normalLook].label.text; }
    // Sets the label text of looks 0 to 4 (not the pressed look), repainting
    // for each one that changed.
    void setText (const juce::String& text);

    // Appends a copy of the drawable (nothing for null) to the look of the
    // state; other state numbers change nothing.
    void addStateImage (int state, const juce::Drawable* drawable, juce::Rectangle<float> bounds, float opacity,
                        bool hover);

    // Appends the layer to the normal (or its hover variant by the layer's
    // mouseOver), over, or down (or hover) look.
    void addShape (int state, const RectButtonShapeProperties& shape);
    // 0: the normal looks, 1: the over look, 2: the down looks.
    void clearShapes (int state);
    // The colour of the first layer of the normal, over or down look; false
    // when it has none.
    bool setFirstShapeColour (int state, juce::Colour colour);

    // The pressed look and its label (the font takes the font size).
    void setPressedState (const RectButtonStateLook& look);
    void setPressedLabel (const RectButtonLabelProperties& label);
    // Uses the pressed look from now on; repaints.
    void enablePressedState();

    // Labels keep full opacity while the button is disabled; repaints.
    void disableDimming();

    // The binding event a click raises; 0 raises none.
    void setClickEvent (int event) noexcept { clickEvent = event; }
    int getClickEvent() const noexcept { return clickEvent; }

    const RectButtonStateLook& getLook (int index) const { return looks[static_cast<size_t> (index)]; }
    bool isDimmingWhenDisabled() const noexcept { return dimWhenDisabled; }

    // Which look a part (shapes, pictures or label) draws, given which looks
    // have content of that part:
    //   not toggleable     down 3, over 2, normal 0
    //   pressed look on, down
    //                      5 with content, else 3 when on, else 0
    //   on                 normal 3; over or down: 4, else 2, else 3, by content
    //   off                normal 0; over or down: 1, else 2, else 0, by content
    static int chooseLook (bool toggleable, bool on, bool usePressedLook, juce::Button::ButtonState state,
                           const std::array<bool, 6>& hasContent) noexcept;

    void enablementChanged() override;

protected:
    void clicked() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void paramNameChanged() override {}

private:
    // The looks a state number names (none for an unknown state).
    RectButtonStateLook* lookFor (int state, bool hover);
    int chooseLookFor (const std::array<bool, 6>& hasContent) const noexcept;
    void drawLabel (juce::Graphics& g, const RectButtonLabelProperties& label, juce::DropShadowEffect& effect);

    std::array<RectButtonStateLook, 6> looks;
    bool dimWhenDisabled = true;
    bool usePressedLook = false;
    RectButtonLabelProperties caption;
    juce::DropShadowEffect captionShadow;
    int clickEvent = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RectTextButton)
};

// Paints one shape layer; a layer of colour 0 is skipped, gradient or not.
void paintRectButtonShape (juce::Graphics& g, const RectButtonShapeProperties& shape);
