#pragma once

#include "controls/UnitPlace.h"
#include "device/engine/K3ComponentComm.h"
#include "widgets/ChoicePlaceOwner.h"
#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

class EditorControl;
class K3ControlManager;
class K3EffectLayoutManager;
class K3EffectManager;
class K3GraphCtrl;
class PageLayout;
class PickerWindow;
class QVLDrawableButton;
class QVLEffectParam;
class QVLLabelComponent;
class SkinManager;

// The modifier of one parameter: which source (an LFO, an envelope, a pedal
// ...) drives it and how.
//
// On the unit a modifier is one of 32 Modifier blocks (effect ids 3 to 34)
// that the unit assigns to a parameter when it first gets a source (command
// 58) and frees when the source is removed (command 59). The dialog asks the
// unit which block belongs to its target parameter (command 57), shows that
// block's controls, built from page 0 of the Modifier layout on the page
// layout "MODIFIER_DIALOG", polls their values and the block's curve, and
// sends the user's edits to the block. Its edits are not undoable.
//
// The main content makes it once, hidden, over the whole content (1280 x
// 932): it dims the content and draws its panel centred on it. Escape, its
// close button and a press outside the panel close it, unless a control's
// value editor is open. The state (0 never opened, 1 open, 2 closed) is
// kept under a lock for the panels that read it; every change of it is
// broadcast.
//
// Message thread only.
class ModifierDialog : public juce::Component,
                       public juce::Button::Listener,
                       public juce::ChangeBroadcaster,
                       public juce::ChangeListener,
                       public QVLResizableComponent,
                       public K3ComponentComm,
                       public ChoicePlaceOwner
{
public:
    static constexpr int contentWidth = 1280;
    static constexpr int contentHeight = 932;
    static constexpr int titleHeight = 28;
    static constexpr uint16_t noParam = 0xFFFF;
    static constexpr uint16_t modifierBlockType = 3;
    // The Modifier block's parameters the dialog treats apart.
    static constexpr uint16_t sourceParam = 0;   // MOD_CTRLID, 0 = none
    static constexpr uint16_t minParam = 1;      // MOD_MIN
    static constexpr uint16_t maxParam = 2;      // MOD_MAX
    static constexpr uint16_t channelParam = 17; // MOD_CHANNEL
    static constexpr uint16_t xMarkParam = 18;   // MOD_XMARK
    static constexpr int firstModifierBlock = 3;
    static constexpr int curveHoldMs = 3000;
    static constexpr int shortQueue = 50;

    enum State
    {
        neverOpened = 0,
        open = 1,
        closed = 2
    };

    ModifierDialog();
    ~ModifierDialog() override;

    // Opens the dialog for the parameter (effect id, parameter id) of a unit
    // of the model, with the title.
    void showModifierDialog (uint8_t deviceModel, uint16_t effectId, uint16_t paramId, const juce::String& title);
    // Closes unless a control's value editor is open; false then.
    bool close();
    // Closes without that check.
    void hide();
    // One tick of the main window: the polls while visible, then the replies
    // and the enabling rule.
    void refresh();

    int32_t getState() const;
    void setState (int32_t newState);

    //==========================================================================
    // What tests and other panels look at.
    juce::Rectangle<int> getPanelBounds() const noexcept { return panel; }
    juce::Rectangle<int> getInnerBounds() const noexcept { return inner; }
    QVLDrawableButton* getCloseButton() const noexcept { return closeButton.get(); }
    QVLLabelComponent* getTitleLabel() const noexcept { return titleLabel.get(); }
    const juce::Array<QVLEffectParam*>& getControls() const noexcept { return controls; }
    QVLEffectParam* findControl (uint16_t paramId) const;
    // The first graph that draws the curve, or null.
    K3GraphCtrl* findCurveGraph (int curveIndex) const;
    uint16_t getTargetEffectId() const noexcept { return targetEffectId; }
    uint16_t getTargetParamId() const noexcept { return targetParamId; }
    uint16_t getModifierBlockId() const noexcept { return modifierBlockId; }
    bool hasPendingFirstSet() const noexcept { return pendingSet.paramId != noParam; }
    // Whether a request the dialog sent is on its way or its reply not yet
    // delivered (processReplies, on each tick, empties the list).
    bool hasRequestsOnTheirWay() const noexcept { return ! pending.isEmpty(); }
    bool hasOpenValueEditor() const;

    //==========================================================================
    // Component, listeners and the communication mixin.
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void applyScale (bool applyTransform) override;

    void parameterValueReceived (ParamValue& value) override;
    void command25Received (ParamValue& value) override;
    void parameterReceived (ParamValue& value) override;
    void command34Received (uint32_t firstArg, uint32_t secondArg, uint32_t value) override;
    void command35DataReceived (uint32_t firstArg, uint32_t secondArg, const uint8_t* data, int wordCount) override;
    void command57Received (uint32_t firstArg, uint32_t secondArg, uint32_t value) override;
    // The source (parameter 0) attaches a modifier (58) or removes it (59);
    // every other set goes the mixin's way.
    void setParameter (const ParamAddress& address, bool coalesce, juce::UndoManager* undoManager) override;

    // The dialog edits the modifier of the preset it was opened on: a
    // choice, typed value or change made once the unit shows another preset
    // (or went away) is not sent, and the person is told once; the poll does
    // not move the dialog to the modifier of the preset shown now.
    ChoicePlace takeChoicePlace (const juce::Component& control) override;
    bool stillOnItsPreset() const;

private:
    void buildFromSkin();
    void buildFromLayout();
    void addControl (const EditorControl& entry, const PageLayout* pageLayout, PickerWindow* picker);
    void clearControls();
    void focusFirstControl();
    void applyValue (const ParamValue& value);
    void pollCurves (bool force);
    void updateControlsEnabled();
    void requestAllValues();
    void retargetControls();
    void showCurveMarker();
    void limitChannelChoice();
    PickerWindow* findSharedPicker() const;
    bool isPollDue (uint32_t& last, int interval, uint32_t now) const;

    SkinManager* skin = nullptr;
    K3EffectLayoutManager* layoutManager = nullptr;
    K3EffectManager* effects = nullptr;
    K3ControlManager* controlManager = nullptr;

    juce::Rectangle<int> panel;
    juce::Rectangle<int> inner;

    int32_t state = neverOpened;
    mutable juce::CriticalSection stateLock;

    uint32_t valuePollTime = 0;
    uint32_t curvePollTime = 0;
    uint32_t modifierPollTime = 0;
    bool curveResumePending = false;

    struct PendingSet
    {
        uint16_t effectId = 0;
        uint16_t paramId = noParam;
        int32_t command = 0;
        float value = 0.0f;
    };
    PendingSet pendingSet;

    uint16_t targetEffectId = 0;
    uint16_t targetParamId = noParam;
    uint16_t modifierBlockId = 0;
    // The preset (and unit) the dialog was opened on, and whether a change
    // made after it moved was told.
    UnitPlace openedPlace;
    bool movedTold = false;

    std::unique_ptr<QVLLabelComponent> titleLabel;
    std::unique_ptr<QVLDrawableButton> closeButton;
    juce::OwnedArray<juce::Component> ownedControls; // the components of `controls`
    juce::Array<QVLEffectParam*> controls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModifierDialog)
};
