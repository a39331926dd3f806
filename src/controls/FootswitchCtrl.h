#pragma once

#include "widgets/BoxProperties.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLResizableComponent.h"
#include "widgets/SkinPropertyRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

class ImageDepot;
class SkinManager;

//==============================================================================
// The frame both kinds of switch read from their section's own attributes.
struct FootswitchFrameProperties
{
    juce::Rectangle<int> bounds;                 // "bounds"
    int borderWidth = 0;                         // "borderWidth"
    juce::Colour borderColor;                    // "borderColor"
    int borderWidthOver = 0;                     // "borderWidthOver"
    juce::Colour borderColorOver;                // "borderColorOver"
    int borderWidthDown = 0;                     // "borderWidthDown"
    juce::Colour borderColorDown;                // "borderColorDown"
    float borderRadius = 0.0f;                   // "borderRadius"
    juce::Colour fillColor;                      // "fillColor", only when set
};

// Reads the frame's attributes of a switch's section.
void readFootswitchFrameProperties (const juce::XmlElement& element, FootswitchFrameProperties& record);

// The skin record of a foot-controller switch: the "PkFootSwitch" section.
// Its own attributes give the frame and the two LED ring places; its
// children give the LCD layout's boxes and labels ("Widget-LCD"), the
// function layout's labels ("Widget-Function") and the labels of both
// layouts ("Widget").
struct FootswitchProperties : FootswitchFrameProperties
{
    juce::Rectangle<int> boundsLedRingLcd;       // "boundsLedRingLcd"
    juce::Rectangle<int> boundsLedRingFunc;      // "boundsLedRingFunc"
    BoxProperties tapBox;                        // Widget-LCD "fieldTap"
    LabelProperties tapLabel;                    // Widget-LCD "labelTap"
    BoxProperties holdBox;                       // Widget-LCD "fieldHold"
    LabelProperties holdLabel;                   // Widget-LCD "labelHold"
    LabelProperties tapTag;                      // Widget-Function "tagTap"
    LabelProperties holdTag;                     // Widget-Function "tagHold"
    LabelProperties tapCategory;                 // Widget-Function "labelTapCategory"
    LabelProperties tapFunction;                 // Widget-Function "labelTapFunction"
    LabelProperties holdCategory;                // Widget-Function "labelHoldCategory"
    LabelProperties holdFunction;                // Widget-Function "labelHoldFunction"
    LabelProperties overrideLabel;               // Widget "labelOverride"
    LabelProperties indexLabel;                  // Widget "labelIndex"
};

// Resets the record, then, with an element, reads it. Children are matched
// by tag and "name"; unknown ones are skipped and of two with one name the
// later one wins. The colours other than "fillColor" read as 0 when absent.
void readFootswitchProperties (const SkinManager* skin, const juce::XmlElement* element,
                               FootswitchProperties& record);

// The frame both kinds of switch paint: the bounds filled as a rounded
// rectangle of the radius, then the border of the width inset by half the
// width, in the colour.
void paintFootswitchFrame (juce::Graphics& g, juce::Rectangle<float> bounds, float radius, juce::Colour fill,
                           int borderWidth, juce::Colour borderColour);

//==============================================================================
// One switch of the foot-controller layout editor: a button that draws the
// switch with its texts and LED ring, in the LCD layout (tap and hold text
// in two boxes, the ring between them) or the function layout (tap and hold
// as category and function lines, the ring at the top left). The editor
// decides texts, rings and toggle state and handles the clicks.
//
// A switch can be dragged onto another one: the drag is described as
// "DRAG_STR_PK_SWITCH" and needs an enclosing juce::DragAndDropContainer.
// While dragging, the cursor shows the drop mode of the keys held: Ctrl
// alone moves (1, the Move cursor), Shift alone copies (2, Copy), anything
// else swaps (3, Swap). At the drop, the target switch tells its drag
// listener the source, itself and the mode of the keys held then.
//
// A blinking switch that is toggled on alternates its pressed and its normal
// border in a 2-second figure, stepped by a 100 ms timer.
//
// Message thread only.
class FootswitchCtrl : public juce::Button,
                       public juce::Timer,
                       public juce::DragAndDropTarget,
                       public QVLResizableComponent
{
public:
    // The drop modes.
    enum DropMode : uint8_t
    {
        dropNone = 0,
        dropMove = 1,
        dropCopy = 2,
        dropSwap = 3
    };

    // The description of a switch's drag.
    static const char* const dragDescription;

    // The editor's side of a drop.
    class DragListener
    {
    public:
        virtual ~DragListener() = default;
        // The source switch was dropped on the target switch in the mode.
        virtual void switchDropped (FootswitchCtrl* source, FootswitchCtrl* target, int mode) = 0;
    };

    // The switch takes the drag cursors from the application's image depot.
    explicit FootswitchCtrl (const juce::String& buttonName);
    // The same with the image depot given (none: the cursor never changes).
    FootswitchCtrl (const juce::String& buttonName, ImageDepot* depot);
    ~FootswitchCtrl() override;

    // The drop mode of the modifier keys: Ctrl without Shift 1, Shift
    // without Ctrl 2, any other combination 3.
    static int dropModeFor (juce::ModifierKeys keys) noexcept;

    // Copies the record and makes the ten labels anew: override, index, tap
    // and hold label shown, the six function-layout labels hidden.
    void applyProperties (const FootswitchProperties& record);
    const FootswitchProperties& getProperties() const noexcept { return properties; }

    // When it changes: the index label moves to the new layout's ring
    // bounds, and the LCD labels or the function labels are shown.
    void setLayoutMode (bool lcd);
    bool isLcdLayout() const noexcept { return lcdLayout; }

    // Stores the index; the index label shows index + 1.
    void setSwitchIndex (int index);
    int getSwitchIndex() const noexcept { return switchIndex; }

    // The texts of the tap (tap true) or hold labels of each kind, set
    // without notification.
    void setLcdText (const juce::String& text, bool tap);
    void setCategoryText (const juce::String& text, bool tap);
    void setFunctionText (const juce::String& text, bool tap);
    void setOverrideText (const juce::String& text);

    // With a source and a name other than the current one, the ring becomes
    // a copy of the source under that name. Repaints.
    void setRingImage (const juce::String& name, const juce::Drawable* source);
    const juce::String& getRingImageName() const noexcept { return ringImageName; }
    const juce::Drawable* getRingImage() const noexcept { return ringImage.get(); }

    // When it changes: on restarts the blink figure and the 100 ms timer,
    // off stops the timer. Repaints.
    void setBlinking (bool shouldBlink);
    bool isBlinking() const noexcept { return blinking; }
    // Whether the blink figure is in its pressed part.
    bool isBlinkPhaseOn() const noexcept { return blinkPhase; }

    void setDragListener (DragListener* listener) noexcept { dragListener = listener; }
    DragListener* getDragListener() const noexcept { return dragListener; }

    // The drop mode the cursor shows, 0 when none.
    int getShownDropMode() const noexcept { return shownDropMode; }

    enum class Label
    {
        tapTag, holdTag, tapCategory, tapFunction, holdCategory, holdFunction,
        overrideText, tapLcd, holdLcd, index
    };
    // The label, or null before applyProperties.
    QVLLabelComponent* getLabel (Label which) const noexcept;

    // The ring bounds of the current layout.
    juce::Rectangle<int> getRingBounds() const noexcept;

    //==============================================================================
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void timerCallback() override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    void applyScale (bool applyTransform) override;

private:
    // Removes and deletes the old label in the slot, then makes the new one
    // from the record: clicks pass through it to the switch.
    void replaceLabel (std::unique_ptr<QVLLabelComponent>& slot, const LabelProperties& record, bool visible);
    void showLayoutLabels();
    static FootswitchCtrl* switchOf (const SourceDetails& details) noexcept;

    FootswitchProperties properties;
    int16_t switchIndex = 0;
    bool lcdLayout = true;
    bool blinking = false;
    bool blinkPhase = false;
    int blinkCounter1 = 0;
    int blinkCounter2 = 0;

    std::unique_ptr<QVLLabelComponent> tapTag, holdTag, tapCategory, tapFunction, holdCategory, holdFunction;
    std::unique_ptr<QVLLabelComponent> overrideLabel, tapLcd, holdLcd, indexLabel;

    juce::String ringImageName;
    std::unique_ptr<juce::Drawable> ringImage;

    ImageDepot* imageDepot = nullptr;
    DragListener* dragListener = nullptr;
    uint8_t shownDropMode = dropNone;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FootswitchCtrl)
};
