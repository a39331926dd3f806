#pragma once

#include <utility>

#include "controls/UnitPlace.h"
#include "device/engine/K3ComponentComm.h"
#include "editor/EditHold.h"
#include "widgets/ChoicePlaceOwner.h"
#include "widgets/QVLResizableComponent.h"
#include "widgets/SkinPropertyRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>

class K3ControlManager;
class K3DeviceManager;
class K3EffectLayoutManager;
class K3ImageDepot;
class ObjectSetCnt;
class PickerWindow;
class QVLEffectParam;
class QVLLabelComponent;
class SkinManager;

// One watched unit parameter of a performance control: its address and the
// hold that guards its read, which also keeps the last reply (integer value,
// reply count, previous value and display text).
struct PerformParam
{
    uint16_t effectId = 0;
    uint16_t paramId = 0;
    EditHold hold;

    PerformParam() { hold.length = 3000; }
};

// Where a device-bound control sits inside its performance control.
struct ControlPlacement
{
    int32_t x = 0;
    int32_t y = 0;
};

// The skin record of a performance control ("PerformCtrl" element).
struct PerformCtrlProperties
{
    juce::Rectangle<int> bounds;
    int32_t borderWidth = 0;
    juce::Colour borderColor;
    int32_t borderWidthOver = 0;
    juce::Colour borderColorOver;
    int32_t borderWidthDown = 0;
    juce::Colour borderColorDown;
    float borderRadius = 0.0f;
    juce::Colour fillColor;
    LabelProperties label1;
    LabelProperties label2;
    ControlPlacement knob;
    ControlPlacement toggle;
    ControlPlacement dropdown;
};

// Fills the record from the element; other Widget names are ignored.
void readPerformCtrlProperties (const SkinManager* skin, const juce::XmlElement& element, PerformCtrlProperties& out);

// One slot of the performance view. The unit keeps ten per-preset slots
// (parameters of the Performance block, effect 201) and ten global slots
// (parameters of the Global block, effect 1); each names one parameter of
// one block, the kind of control to show for it and two labels of up to 16
// characters, one character per parameter.
//
// The control reads its slot's five records (control type, effect id,
// parameter id, first character of each label), builds the matching
// device-bound control through the control factory, keeps it up to date,
// sends the user's changes, lets the user edit the labels (double-click),
// and takes part in drag and drop: a parameter dragged from the block editor
// ("EFFECT_TO_PERFORM") is handed to the listener to assign, and a slot
// dragged onto another ("PERFORM_TO_PERFORM", started on a label) moves
// (Ctrl held) or swaps the two assignments.
//
// Clicking toggles it within radio group 7, so one control of the view is the
// selected one. Message thread only; replies arrive through processReplies,
// which the owner calls on every tick.
class PerformCtrl : public juce::Button,
                    public juce::ChangeListener,
                    public juce::Label::Listener,
                    public juce::DragAndDropTarget,
                    public QVLResizableComponent,
                    public K3ComponentComm,
                    public ChoicePlaceOwner
{
public:
    static constexpr int numSlots = 10;
    static constexpr int radioGroup = 7;
    static constexpr uint16_t noParam = 0xffff;
    static constexpr int maxLabelLength = 16;
    static constexpr uint16_t performEffectId = 201;
    static constexpr uint16_t globalEffectId = 1;
    static constexpr int globalFirstParam = 7148;

    // Control types of a slot.
    enum ControlType
    {
        typeNone = 0,
        typeKnob = 1,
        typeDropDown = 2,
        typeToggle = 7
    };

    // Drag modes.
    enum DragMode
    {
        dragNone = 0,
        dragMove = 1,
        dragSwap = 2
    };

    // The owner (the performance view) hears of the control's events.
    class PerformListener
    {
    public:
        virtual ~PerformListener() = default;
        // A parameter control of the block editor was dropped on this slot.
        virtual void assignParameter (int slot, bool isGlobal, QVLEffectParam* control) = 0;
        // The device-bound control just showed a value reply.
        virtual void valueReceived (const ParamValue& value) = 0;
        // This control is about to send a new assignment; its current
        // assigned effect id (0: no device-bound control).
        virtual void assignmentChanging (int effectId) = 0;
        // The device-bound control for that parameter was removed.
        virtual void effectReleased (int effectId, int paramId) = 0;
        // A device-bound control for that parameter was built.
        virtual void effectAdded (int effectId, int paramId) = 0;
    };

    PerformCtrl();
    ~PerformCtrl() override;

    //==========================================================================
    // Set-up.

    // The slot (0..9) and set; the five records get the slot's addresses.
    void setSlot (int slot, bool isGlobal);
    int getSlot() const noexcept { return performSlot; }
    bool isGlobalSet() const noexcept { return isGlobal != 0; }
    void setListener (PerformListener* l) noexcept { listener = l; }
    void clearListener() noexcept { listener = nullptr; }
    void setModel (uint8_t model) noexcept { codec.setModel (model); }
    // Where the shared picker the drop-downs open their long lists in is
    // found, asked each time a control is made (the picker may be made only
    // when first asked for).
    void setPickerSource (std::function<PickerWindow*()> source) { pickerSource = std::move (source); }
    // Copies the record, recreates both label editors and repaints.
    void applyProperties (const PerformCtrlProperties& record);
    const PerformCtrlProperties& getProperties() const noexcept { return properties; }
    // The records back to "nothing read yet" (the label records keep theirs)
    // and the slot cleared without sending: what the view does when shown.
    void resetForShow();

    //==========================================================================
    // Reads.

    // Clears the five holds and asks for all five records (27 for the
    // first three, 26 for the labels).
    void requestAll();
    // Reads the assigned parameter's value when the counters say so (or
    // always without counters).
    void refreshValue (ObjectSetCnt* counters);
    // Asks whether a modifier drives the assigned parameter (command 57),
    // unless such a question is on its way.
    void refreshModifierState();

    //==========================================================================
    // Assignments.

    int getAssignedEffectId() const noexcept;
    bool copyAssignment (PerformControlSetting& out) const;
    // Whether type, block, parameter and both labels were read and no read
    // of theirs went unanswered (copyAssignment gives nothing otherwise).
    bool isAssignmentRead() const noexcept;
    // Whether the unit refused a write of this slot since the last call
    // (the panel tells the user once for all its slots).
    bool takeRefusedWrite() noexcept { return std::exchange (writeRefused, false); }
    // "Global performance control 3" or "Per-preset performance control 3".
    juce::String describe() const;
    // That the slot could not be read, then the outcome.
    juce::String unreadText (const juce::String& outcome) const;
    void pasteAssignment (const PerformControlSetting& setting);
    void resetLabels();
    void clearControl (bool send);
    void setPerformanceControl (const PerformControlSetting& setting) override;
    // This slot's assignment as it stands (slot, set, type, ids, labels).
    PerformControlSetting currentAssignment() const;

    //==========================================================================
    // State, for the view and tests.
    QVLEffectParam* getControl() const noexcept { return control; }
    juce::Component* getControlComponent() const noexcept;
    QVLLabelComponent* getLabel1() const noexcept { return label1Editor.get(); }
    QVLLabelComponent* getLabel2() const noexcept { return label2Editor.get(); }
    const PerformParam& getRecord (int index) const noexcept;
    int getDragMode() const noexcept { return dragMode; }
    bool isDraggingSlot() const noexcept { return isDragging; }
    void setDragMode (int mode);
    void updateDragMode (const juce::ModifierKeys& modifiers);
    // Writes a label (1 or 2) as the editor does: sixteen character sets.
    void writeLabel (int which, const juce::String& text);
    // The cursor a drag mode shows (null without an image depot).
    juce::MouseCursor* getDragCursor (int mode) const;

    //==========================================================================
    // Sending the user's changes (the device-bound control's events).
    void sendValue (QVLEffectParam& binding);
    void sendTypedValue (QVLEffectParam& binding, float value);

    //==========================================================================
    // Button.
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    void paintButton (juce::Graphics& g, bool over, bool down) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void labelTextChanged (juce::Label* label) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override {}

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    void applyScale (bool applyTransform) override;

    // A value chosen or typed in the slot's control goes to the block's
    // channel in the preset shown when the choice opened, on the unit
    // connected then.
    ChoicePlace takeChoicePlace (const juce::Component& control) override;

    //==========================================================================
    // Replies.
    void handleReply (SysExRequest* request) override;
    void parameterValueReceived (ParamValue& value) override;
    void parameterReceived (ParamValue& value) override;
    void command57Received (uint32_t firstArg, uint32_t secondArg, uint32_t value) override;

    static const juce::String effectDragDescription;
    static const juce::String performDragDescription;

private:
    void rebuildControl();
    void applyValueToControl (const ParamValue& value);
    void updateLabelText (int which, const juce::String& text);
    std::unique_ptr<QVLLabelComponent> createLabelEditor (const LabelProperties& record, const juce::String& name);
    void sendControlEvent (QVLEffectParam& binding);
    void sendStep (QVLEffectParam& binding, int32_t kind);
    PerformParam* recordFor (uint16_t effectId, uint16_t paramId) noexcept;

    PerformParam controlTypeParam, effectIdParam, paramIdParam, label1Param, label2Param;
    bool writeRefused = false;
    bool setRefused (uint16_t effectId, uint16_t paramId, uint32_t status) override;

    K3DeviceManager* device = nullptr;
    K3ControlManager* controlFactory = nullptr;
    K3ImageDepot* imageDepot = nullptr;
    K3EffectLayoutManager* layoutModel = nullptr;

    PerformListener* listener = nullptr;
    PerformCtrlProperties properties;
    uint16_t performSlot = 0;
    uint8_t isGlobal = 0;
    QVLEffectParam* control = nullptr; // owned, through its component
    std::unique_ptr<juce::Component> controlComponent;
    int32_t dragMode = dragNone;
    bool isDragging = false;
    std::unique_ptr<QVLLabelComponent> label1Editor;
    std::unique_ptr<QVLLabelComponent> label2Editor;

    std::function<PickerWindow*()> pickerSource;
    juce::Component* pressedComponent = nullptr;
    // The reply being delivered answers a read (26 or 27) rather than a set.
    bool deliveringRead = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformCtrl)
};
