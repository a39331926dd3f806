#pragma once

#include "device/engine/K3ComponentComm.h"
#include "device/link/IdentificationMessages.h"
#include "widgets/ChoicePlaceOwner.h"
#include "widgets/QVLResizableComponent.h"
#include "widgets/UndoManagerClient.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

class EffectPage;
class K3ControlManager;
class K3DeviceManager;
class K3EffectLayoutManager;
class PageLayout;
class QVLDrawableButton;
class QVLEffectParam;
class QVLLabelComponent;
class SkinManager;

// The Controllers block's 32-step sequencer, laid over the whole main window.
//
// The block editor does not build the Controllers block's "Sequencer" page
// itself: that page is wider than the editor, so choosing its tab opens this
// dialog, which builds the page's controls (the 32 step sliders, rate, tempo,
// stages, run, step and damping) with the control factory inside its frame,
// keeps them in step with the unit on the main window's tick and sends every
// edit through its own undo history (one undo step per mouse release). Three
// controls exist only in the editor: "Set All" writes one value into every
// step, its readout holds that value, and "Grid Highlight" shades the first
// step of each group of steps.
//
// The main content makes it once, hidden, 1280 x 932 at 0, 0. Escape and
// the close button close it, unless a control's value editor is open;
// closing removes its controls. Its look is the skin section
// "SequencerDialog" (title and close button) and the skin's page layout
// "SEQUENCER_DIALOG".
//
// Message thread only.
class SequencerDialog : public juce::Component,
                        public juce::Button::Listener,
                        public juce::ChangeListener,
                        public QVLResizableComponent,
                        public K3ComponentComm,
                        public UndoManagerClient,
                        public ChoicePlaceOwner
{
public:
    static constexpr int contentWidth = 1280;
    static constexpr int contentHeight = 932;
    static constexpr uint16_t controllersEffectId = 2;
    static constexpr uint16_t noParam = 0xFFFF;
    // The Controllers block's sequencer parameters.
    static constexpr uint16_t stagesParam = 36;
    static constexpr uint16_t firstStepParam = 38;
    static constexpr int numSteps = 32;
    // The editor-only parameters (the name table's ids of -8, -7 and -6).
    static constexpr uint16_t setAllParam = 65528;
    static constexpr uint16_t setAllValueParam = 65529;
    static constexpr uint16_t gridHighlightParam = 65530;
    // The shade of the first step of each highlighted group, and the alpha
    // of the steps beyond the stage count.
    static constexpr juce::uint32 highlightColour = 0xff393939;
    static constexpr float unusedStepAlpha = 168.0f / 255.0f;
    // Where the page's controls sit: their layout position plus this offset.
    static constexpr int controlOffsetX = 38;
    static constexpr int controlOffsetY = 257;

    SequencerDialog();
    ~SequencerDialog() override;

    // Opens the dialog for the block's page: the unit's firmware decides
    // which of the page's controls are made.
    void showDialog (uint16_t effectId, const EffectPage* page, const PageLayout* pageLayout);
    // The main window's tick: the value and modifier reads while visible,
    // then the replies.
    void refresh();
    // Closes unless a control's value editor is open; false then.
    bool closeDialog();
    // Closes without that check (the main content's close of its dialogs).
    void hideDialog();

    // The control the performance commands assign while the dialog shows:
    // the one whose context menu chose the command, else the one holding the
    // keyboard focus. Taking it forgets the menu's control.
    QVLEffectParam* takePerformTarget();

    //==========================================================================
    // What tests and the other panels look at.
    const juce::Array<QVLEffectParam*>& getControls() const noexcept { return controls; }
    QVLEffectParam* findControl (uint16_t paramId) const;
    juce::Component* findStepSlider (int step) const; // step 1..32
    QVLDrawableButton* getCloseButton() const noexcept { return closeButton.get(); }
    QVLLabelComponent* getTitleLabel() const noexcept { return titleLabel.get(); }
    juce::Rectangle<int> getFrameBounds() const noexcept { return frameRect; }
    const FirmwareVersion& getDescriptor() const noexcept { return descriptor; }
    bool hasOpenValueEditor() const;

    //==========================================================================
    // Component, listeners and the communication mixin.
    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void applyScale (bool applyTransform) override;

    void parameterValueReceived (ParamValue& value) override;
    void command57Received (uint32_t firstArg, uint32_t secondArg, uint32_t value) override;

public:
    // A step value chosen or typed goes to the sequencer's block in the
    // preset shown when the choice opened, on the unit connected then.
    ChoicePlace takeChoicePlace (const juce::Component& control) override;

private:
    void buildFromSkin();
    void buildControls (const EffectPage* page, const PageLayout* pageLayout);
    void removeControls();
    void focusFirstControl();
    void applyParameterValue (const ParamValue& value);
    void applyStages (int stages);
    void setStep (const ParamAddress& address, bool join);
    void setAllSteps();
    void storeSetAllValue (QVLEffectParam& control);
    void applyGridHighlight (int groupSize);
    void editModifier (QVLEffectParam& control);
    void showControlMenu (QVLEffectParam& control);
    int currentChannel() const;
    bool firmwareAtLeast (uint32_t major, uint32_t minor) const;

    SkinManager* skin = nullptr;
    K3ControlManager* controlManager = nullptr;
    K3DeviceManager* k3DeviceManager = nullptr;
    K3EffectLayoutManager* layoutManager = nullptr;

    const juce::Rectangle<int> frameRect { 38, 229, 1204, 475 };
    const juce::Rectangle<int> innerRect { 39, 256, 1202, 447 };

    FirmwareVersion descriptor;
    uint32_t lastValueRequest = 0;
    uint32_t lastModifierRequest = 0;
    uint16_t effectId = controllersEffectId;

    std::unique_ptr<QVLLabelComponent> titleLabel;
    std::unique_ptr<QVLDrawableButton> closeButton;
    juce::Array<QVLEffectParam*> controls;
    juce::OwnedArray<juce::Component> ownedControls; // the components of `controls`
    // The step sliders' own indicator colours, by step.
    juce::Array<juce::Colour> stepColours;
    QVLEffectParam* menuControl = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SequencerDialog)
};
