#pragma once

#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/QVLResizableComponent.h"

#include <array>

// One text line of an image toggle. With state colours on, its colour
// follows the button: pressed, else mouse over, else on, else normal.
struct ToggleTextRecord
{
    juce::Rectangle<int> rectangle;
    int justification = juce::Justification::centred;
    juce::Font font;
    juce::Colour colour { 0xff000000 };
    float fontHeight = 12.0f;
    juce::String text;
    bool stateColoursOn = false;
    juce::Colour normalColour { 0xff000000 };
    juce::Colour overColour { 0xff000000 };
    juce::Colour pressedColour { 0xff000000 };
    juce::Colour onColour { 0xff000000 };
};

// The skinned on/off switch: an off and an on picture drawn at a fixed spot
// inside the component, and up to four text lines (drawn in order) whose
// colours may follow the state. Mostly used unbound, as the check box of
// dialogs and preference pages.
//
// Events through the binding (posted, value 0):
//   1  keyboard focus gained by a click or the Tab key
//   2  the user changed the on state (click on the picture, Space, Return,
//      Up or Down)
//   3  a right click, or M without Ctrl, while the parameter is modifiable
//   9  a double click while exactly the binding's plain key combination
//      (none by default) is held
// Mouse buttons count only while the binding allows edits.
//
// Message thread only.
class QVLToggleButton : public juce::Component,
                        public juce::SettableTooltipClient,
                        public QVLEffectParam_Impl,
                        public QVLResizableComponent
{
public:
    // Empty bounds become the off picture's size at (0, 0) (nothing without
    // one). The picture sits at (pictureX, pictureY) with the size of the off
    // picture, else of the on picture, else of the bounds.
    QVLToggleButton (juce::Rectangle<int> bounds, int pictureX, int pictureY, const juce::Image& offPicture,
                     const juce::Image& onPicture);
    ~QVLToggleButton() override;

    // The first text line: a width or height of 0 takes the component's; the
    // font only when given. No repaint.
    void setLabel (juce::Rectangle<int> rectangle, int justification, const juce::Font* font, juce::Colour colour,
                   float fontHeight, const juce::String& text);
    // The four state colours of the first two lines, which then follow the
    // state; repaints.
    void setColours (juce::Colour normal, juce::Colour over, juce::Colour pressed, juce::Colour on);
    // The plain colour of the first two lines; repaints.
    void setTextColour (juce::Colour colour);
    // The colour the first line shows now.
    juce::Colour getTextColour() const;

    // Raises no event; repaints when the state changes.
    void setToggleState (bool on);
    bool getToggleState() const noexcept { return onState; }

    // Arrow keys and Return switch the button, Space does not.
    void useArrowAndReturnKeys() noexcept;

    // Which keys switch the button (all on after construction).
    bool arrowKeysToggle = true;
    bool spaceToggles = true;
    bool returnToggles = true;

    ToggleTextRecord& getTextRecord (int index) noexcept { return texts[static_cast<size_t> (index)]; }
    const ToggleTextRecord& getTextRecord (int index) const noexcept { return texts[static_cast<size_t> (index)]; }
    juce::Rectangle<int> getPictureRectangle() const noexcept { return pictureRect; }
    bool isMouseOverState() const noexcept { return mouseOverFlag; }
    bool isPressedState() const noexcept { return pressedFlag; }

    //==============================================================================
    // Binding: the value is the on state.
    int16_t getControlValue() const override { return onState ? 1 : 0; }
    float getNumericValue() const override { return onState ? 1.0f : 0.0f; }
    void showDeviceValue (uint16_t value, uint16_t position, const juce::String& text) override;
    // Whether the event lies inside the first or second text line.
    bool isMouseEventFromThis (const juce::MouseEvent& event) const override;
    void modifierEnabledChanged() override { repaint(); }
    void modifiableChanged() override { repaint(); }

    void applyScale (bool applyTransform) override;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void enablementChanged() override;

protected:
    void paramNameChanged() override;

private:
    static juce::Colour currentColour (const ToggleTextRecord& record, bool pressed, bool over, bool on);
    bool hasStateColours() const noexcept;
    void setStateFlag (bool& flag, bool value);
    void switchByUser (bool on);

    std::array<ToggleTextRecord, 4> texts;
    bool mouseOverFlag = false;
    bool pressedFlag = false;
    bool onState = false;
    juce::Rectangle<int> pictureRect;
    juce::Image offImage;
    juce::Image onImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLToggleButton)
};
