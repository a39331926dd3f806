#pragma once

#include "base/HoldTimer.h"
#include "device/engine/K3ComponentComm.h"
#include "widgets/BoxProperties.h"
#include "widgets/ChoicePlaceOwner.h"
#include "widgets/PickerItemList.h"
#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class K3ControlManager;
class K3DeviceManager;
class K3EffectLayoutManager;
class K3EffectManager;
class K3GraphCtrl;
class PickerWindow;
class QVLDrawableButton;
class QVLEffectParam;
class QVLLabelComponent;
class QVLPaintedButton;
class QVLProgressBar;
class SkinManager;
class TarqonReadout;

// The IR capture dialog: the unit plays a test sweep, records it and turns
// it into a cabinet impulse response; the dialog drives that over SysEx
// (function 0x40 with a sub-code, 0x3F for the target slot and name), polls
// the unit's capture state, reads the results back (the raw samples, the
// unit's cab dump, the frequency and time traces for the graphs), stores
// the capture in a user cab slot of the unit and writes the ".syx" and ".ir"
// files.
//
// The main content makes it once, hidden, over the whole content (1280 x
// 932); "IR Capture..." opens it. It dims the window and draws its panel
// over all of it; its widgets come from the skin section "IrCaptureDialog"
// and its parameter controls (the Global block's capture settings) from the
// layout "IRCapture". EXIT, Escape and a press outside the panel close it,
// unless a control's value is being typed in.
//
// Capture state: the unit's (status byte of the reply to sub-code 6); 0 is
// idle. fetchPhase: 0 idle, 1 a capture was started (only the state is
// polled), 2 the results are to be fetched (the next tick asks for them).
// A state reply of 0 that is the first one since construction, or that
// follows another state, moves to 2, so a finished test or capture is read
// back, and so are the unit's last results when the dialog first opens.
//
// Message thread only: the main window's tick calls refresh while the
// dialog is visible, and the replies arrive through the mixin in that tick.
class IrCaptureDialog : public juce::Component,
                        public juce::Button::Listener,
                        public juce::ChangeListener,
                        public QVLResizableComponent,
                        public K3ComponentComm,
                        public ChoicePlaceOwner
{
public:
    // The capture's settings are parameters of the unit's Global block and
    // its name goes to the unit's capture: of no preset. A value chosen or
    // typed in the dialog acts on the unit that was there when its
    // drop-down or field opened, on the same connection.
    ChoicePlace takeChoicePlace (const juce::Component& control) override;

    static constexpr int dialogWidth = 1280;
    static constexpr int dialogHeight = 932;
    static constexpr int titleHeight = 28;
    static constexpr int contentOffsetX = 1;
    static constexpr int contentOffsetY = 27;
    static constexpr int controlOffsetY = 28;
    static constexpr uint16_t captureEffectId = 36;
    static constexpr uint16_t globalEffectId = 1;
    static constexpr int captureBlockType = 5;
    static constexpr uint16_t methodParam = 38;
    static constexpr uint16_t irTypeParam = 37;
    static constexpr uint16_t processParam = 127;
    static constexpr uint16_t deconvParam = 129;
    static constexpr uint16_t delayParam = 128;
    static constexpr int plenaraIndex = 2;
    static constexpr int statePollHoldMs = 3000;
    static constexpr int maxNameLength = 31;
    static constexpr int slotsPerBank = 1024;
    static constexpr size_t standardRawBytes = 32768;
    static constexpr size_t plenaraRawBytes = 262144;
    static constexpr int numGraphs = 3;
    static constexpr int numTraces = 4;

    IrCaptureDialog();
    ~IrCaptureDialog() override;

    //==========================================================================
    // Opening, closing and the tick.

    // Listens to the device manager, takes the model byte and the shared
    // picker, builds the widgets and controls and shows itself. Nothing is
    // sent until the first tick.
    void open (uint8_t deviceModel, PickerWindow* sharedPicker);
    // Closes the popups and the picker, hides, removes the widgets and
    // controls, stops listening to the device manager and queues "Refresh
    // Cabinet Names" (the Scratchpad) while the unit is connected. The
    // capture's state, results and save location are kept.
    void close();
    // Closes unless a control's value is being typed in; false then.
    bool closeByUser();
    // One tick of the main window: the polling round when due, the results
    // fetch, the replies and the enabling of the widgets.
    void refresh();

    //==========================================================================
    // The conversation.

    // A 0x40 request with the sub-code; null without a transport.
    SysExRequest* sendCaptureRequest (int subCode);
    // 0x3F with the save location and the name field's text.
    void sendCaptureName();
    // Test (false) or Capture (true): nothing but the name's help text when
    // the name field is blank.
    void startTestOrCapture (bool capture);
    // The 0x3F location word of the current save location.
    uint16_t getCaptureLocation() const;

    //==========================================================================
    // The view.
    virtual void buildFromSkin();
    void buildParameterControls();
    virtual void assignFocusOrder();
    void openSavePicker();
    void exportCapture();
    // Writes the ".ir" companion of the capture next to the ".syx" file;
    // the error text, empty on success.
    juce::String writeIrFile (const juce::File& syxFile, const juce::String& name) const;
    // The same, of the samples given.
    static juce::String writeIrFile (const juce::File& syxFile, const juce::String& name, const juce::MemoryBlock& samples);
    // The companion's file: the ".syx" file's name up to its last "." plus
    // ".ir", or the whole name plus ".ir" when that would be the file itself
    // or the name has no "." past its first character.
    static juce::File companionIrFile (const juce::File& syxFile);
    // The heading and body of a help button's text (empty when the button is
    // none of them).
    juce::String getHelpText (const juce::Button* button) const;

    //==========================================================================
    // What tests and the main content look at.
    int getCaptureState() const noexcept { return captureState; }
    int getPreviousCaptureState() const noexcept { return previousCaptureState; }
    int getFetchPhase() const noexcept { return fetchPhase; }
    int getStatusReplyCount() const noexcept { return statusReplyCount; }
    const juce::MemoryBlock& getIrSamples() const noexcept { return irSamples; }
    const juce::MemoryBlock& getExportSysEx() const noexcept { return exportSysEx; }
    uint16_t getSaveBank() const noexcept { return saveBank; }
    uint16_t getSaveSlot() const noexcept { return saveSlot; }
    bool isPlenaraType() const;
    juce::Rectangle<int> getPanelBounds() const noexcept { return panelRect; }
    juce::Rectangle<int> getContentBounds() const noexcept { return contentRect; }
    const juce::Array<QVLEffectParam*>& getParameterControls() const noexcept { return parameterControls; }
    QVLEffectParam* findControl (uint16_t effectId, uint16_t paramId) const;
    // A widget of the skin by its name, or null.
    juce::Component* findWidget (const juce::String& name) const;
    QVLPaintedButton* getTestButton() const noexcept { return btnTest.get(); }
    QVLPaintedButton* getCaptureButton() const noexcept { return btnCapture.get(); }
    QVLPaintedButton* getSaveButton() const noexcept { return btnSave.get(); }
    QVLPaintedButton* getExportButton() const noexcept { return btnExport.get(); }
    TarqonReadout* getNameField() const noexcept { return editName.get(); }
    QVLLabelComponent* getExitLabel() const noexcept { return labelExit.get(); }
    QVLProgressBar* getProgressBar() const noexcept { return progressBar.get(); }
    K3GraphCtrl* getGraph (int index) const noexcept;
    QVLDrawableButton* getHelpButton (const juce::String& name) const;
    juce::Component* getFocusOutlineTarget() const noexcept { return focusOutline.getComponent(); }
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
    void command34Received (uint32_t firstArg, uint32_t trace, uint32_t version) override;
    void command35DataReceived (uint32_t firstArg, uint32_t trace, const uint8_t* data, int wordCount) override;
    void cabNameReceived (const juce::String& name, uint32_t value) override;
    void rawReplyReceived (SysExRequest* request, uint8_t function) override;
    bool requestUnanswered (SysExRequest* request) override;

    // The capture reply handler, for any completed 0x40 request.
    void handleCaptureReply (const SysExRequest& request);
    // Applies a received value record (the value callbacks).
    void applyParameterValue (const ParamValue& received);
    // A control's change event with the code (2, 4 .. 10).
    void handleControlEvent (QVLEffectParam& control, int code);

private:
    struct NamedWidget
    {
        juce::String name;
        juce::Component* component = nullptr;
    };

    void clearWidgets();
    void clearParameterControls();
    void addWidget (const juce::String& name, juce::Component* component);
    void placeInContent (juce::Component& component, juce::Rectangle<int> skinBounds);
    void readButton (const juce::XmlElement& widget, std::unique_ptr<QVLPaintedButton>& button);
    void readGraph (const juce::XmlElement& widget, std::unique_ptr<K3GraphCtrl>& graph);
    void readLabel (const juce::XmlElement& widget, std::unique_ptr<QVLLabelComponent>& label);
    void readHelpButton (const juce::XmlElement& widget);
    void closePopups();
    void updateEnabling();
    void pollParametersAndTraces (uint32_t now);
    void sendResultFetch();
    void showSetupDiagram (int methodIndex);
    void showTimeGraph (bool plenara);
    void reloadProcessingChoices();
    void moveFocusOutline (juce::Component* widget);
    void handlePickerResult();
    juce::String trimmedName() const;
    PickerWindow* findSharedPicker() const;
    void showHelp (const juce::Button* button) const;

    SkinManager* skin = nullptr;
    K3EffectLayoutManager* layoutManager = nullptr;
    K3EffectManager* effects = nullptr;
    K3ControlManager* controlManager = nullptr;
    K3DeviceManager* device = nullptr;
    PickerWindow* picker = nullptr;

    juce::Rectangle<int> panelRect { 0, 0, dialogWidth, dialogHeight };
    juce::Rectangle<int> contentRect { contentOffsetX, contentOffsetY, dialogWidth - 2, dialogHeight - 28 };

    // The protocol's state; it survives closing.
    uint32_t lastRefresh = 0;
    HoldTimer statePollHold { statePollHoldMs };
    int statusReplyCount = 0;
    int previousCaptureState = 0;
    int captureState = 0;
    int fetchPhase = 0;
    // The store of "Save Cab to Tarqon" on its way (only compared, never
    // followed: the mixin owns it).
    const SysExRequest* saveRequest = nullptr;
    juce::MemoryBlock irSamples;
    juce::MemoryBlock exportSysEx;
    uint16_t saveBank = 0;
    uint16_t saveSlot = 0;
    bool listening = false;

    // The widgets, rebuilt on every open.
    std::unique_ptr<QVLLabelComponent> labelTitle, labelExit, imageMethod0, imageMethod1;
    juce::OwnedArray<QVLLabelComponent> plainLabels;
    std::unique_ptr<QVLPaintedButton> btnTest, btnCapture, btnSave, btnExport;
    std::unique_ptr<TarqonReadout> editName;
    std::unique_ptr<K3GraphCtrl> graphFreq, graphTime, graphTimePlenara;
    std::unique_ptr<QVLProgressBar> progressBar;
    juce::OwnedArray<QVLDrawableButton> helpButtons;
    BoxProperties fieldSetup, fieldCapture, fieldSave;
    struct Circle
    {
        juce::Rectangle<float> bounds;
        juce::Colour colour;
    };
    std::vector<Circle> circles;
    std::vector<NamedWidget> widgets;
    juce::String lastName;   // the name field's text across a rebuild

    // The layout's controls.
    juce::OwnedArray<juce::Component> ownedControls;
    juce::Array<QVLEffectParam*> parameterControls;

    juce::Component::SafePointer<juce::Component> focusOutline;
    PickerItemList pickerItems;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IrCaptureDialog)
};
