#pragma once

#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/MenuTable.h"
#include "widgets/QVLResizableComponent.h"
#include "widgets/SkinPropertyRecords.h"

#include <memory>

class SkinManager;

// The skinned image button: a juce::DrawableButton whose state images come
// from the skin's SVG drawables and PNG images (several may be layered into
// one image), with
//  - an optional caption label whose colour follows the mouse (normal, over,
//    down);
//  - per-state image opacity;
//  - a filter of the mouse buttons it reacts to, and the binding's
//    editAllowed flag, which blocks every mouse reaction while clear;
//  - an optional menu table shown as a popup on a right click (its command
//    items invoke their commands);
//  - an optional event 2 through the binding on every accepted release,
//    before the click message reaches the listeners.
//
// Through the binding it shows a value from the unit as its down (non-zero)
// or normal state, and its value reads 1 while it is over or down.
//
// Message thread only.
class QVLDrawableButton : public juce::DrawableButton,
                          private juce::Timer,
                          public QVLResizableComponent,
                          public QVLEffectParam_Impl
{
public:
    QVLDrawableButton (const juce::String& name, juce::DrawableButton::ButtonStyle style);
    ~QVLDrawableButton() override;

    // Whether the mouse buttons of an event reach a button:
    //   edit not allowed                 none
    //   left and other buttons accepted  every button
    //   left only                        the left button
    //   other only                       the right (or middle) button
    //   neither                          none
    static bool acceptsMouseButtons (bool editAllowed, bool acceptLeft, bool acceptOther,
                                     const juce::ModifierKeys& mods) noexcept;
    bool acceptsMouseEvent (const juce::MouseEvent& e) const noexcept;

    // Always accepts the left button; the flag says whether the others count.
    void setAcceptedMouseButtons (bool ignored, bool acceptOtherButtons);

    // Clamps each opacity to 0 .. 1 and refreshes the shown image; nothing
    // when nothing changes.
    void setOpacity (bool use, float normal, float down, float over);
    bool getUseOpacity() const noexcept { return useOpacity; }

    // Creates the caption label on first use (it ignores the mouse and stays
    // in front of the images); a width or height of 0 takes the button's.
    // All three caption colours become the colour; the font (the default
    // font for null) takes the height, clamped to 0.1 .. 10000.
    void setLabel (juce::Rectangle<int> bounds, int justification, const juce::Font* font, juce::Colour colour,
                   float fontHeight);
    void setLabelColours (juce::Colour normal, juce::Colour over, juce::Colour down);
    juce::Label* getCaption() const noexcept { return caption.get(); }
    juce::Rectangle<int> getCaptionBounds() const noexcept { return captionBounds; }

    // Set directly by the owner.
    const MenuRecord* popupMenuTable = nullptr;                    // shown on a right click; not owned
    juce::ApplicationCommandManager* commandManager = nullptr;     // the menu's commands; not owned
    bool notifyOnRelease = false;                                  // event 2 on every accepted release

    //==============================================================================
    // Binding.
    int16_t getControlValue() const override { return isOver() ? 1 : 0; }
    void showDeviceValue (uint16_t value, uint16_t position, const juce::String& text) override;

    void applyScale (bool applyTransform) override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void focusGained (FocusChangeType cause) override;

protected:
    void clicked (const juce::ModifierKeys& modifiers) override;
    void buttonStateChanged() override;
    void paramNameChanged() override;

private:
    void timerCallback() override;
    void setCaptionColour (juce::Colour colour);

    bool acceptLeft = true;
    bool acceptOther = true;
    std::unique_ptr<juce::Label> caption;
    juce::Rectangle<int> captionBounds;
    float captionFontHeight = 10.0f;
    juce::Colour captionNormal { 0xff000000 };
    juce::Colour captionOver { 0xff000000 };
    juce::Colour captionDown { 0xff000000 };
    bool useOpacity = false;
    float opacityNormal = 0.0f;
    float opacityDown = 0.0f;
    float opacityOver = 0.0f;
    // After a click the button watches for a modal component (its menu) and
    // refreshes its image once that has gone, or after ten ticks.
    bool modalSeen = false;
    int tickCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLDrawableButton)
};

//==============================================================================
// A juce::DrawableButton::ButtonStyle from its skin name, compared ignoring
// case: "ImageFitted", "ImageRaw", "ImageAboveTextLabel",
// "ImageOnButtonBackground", "ImageStretched"; whenEmpty for an empty text,
// ImageRaw for any other.
int parseDrawableButtonStyle (const juce::String& text, int whenEmpty);

// Builds one drawable from a list of image names separated by "," or ";":
// ".svg" names are copies of the skin's drawables (nothing when missing),
// ".png" names the skin's images at their own size at the origin (the
// placeholder image when missing); later names are drawn over earlier ones.
// The result replaces what out held. Nothing happens without a skin or for
// an empty text.
void loadLayeredDrawable (const SkinManager* skin, const juce::String& text, std::unique_ptr<juce::Drawable>& out);

// Resets the record; with both skin and element, fills it from the element.
void readDrawableButtonProperties (const SkinManager* skin, const juce::XmlElement* element,
                                   DrawableButtonProperties& record);

// A new unnamed button of the record's style with its bounds, images (the
// normal and normal-on images also serve the disabled states), tooltip,
// accessibility label and opacities. The caller owns it.
std::unique_ptr<QVLDrawableButton> createQVLDrawableButton (const DrawableButtonProperties& record);

// Sets the component's enabled flag to the opposite of its effective state
// and back, so that its enablementChanged runs even when nothing changes.
void refreshEnabledState (juce::Component* component);

// With use alpha, the component's alpha follows the new state; then the
// enabled flag is set.
void setEnabledWithAlpha (juce::Component* component, bool enabled, bool useAlpha, float disabledAlpha,
                          float enabledAlpha);
