#pragma once

#include "app/PreferencesCategory.h"

#include <memory>

class K3GlobalConfiguration;
class MidiProcessing;
class QVLPaintedButton;
class SkinManager;
class Tier3CommandTarget;

// The General page of the preferences: the MIDI input and output ports the
// editor talks to the unit through (with a check mark while each is open and
// a button that resets both to the default names), and four settings of the
// editor's controls: knob mode, knob ring brightness, mouse-wheel mode and
// the refresh rate of the device pages.
//
// Every change goes to the settings store at once and takes effect at once:
// a new port is reopened through "Midi Open" (1406, 1407), a control setting
// is announced to the other panels through the dialog's change code, and the
// refresh rate recomputes the page refresh intervals.
//
// Skin section "PreferencesGeneral". Message thread only.
class PrefsGeneralContent : public PreferencesCategory,
                            public juce::Button::Listener,
                            public juce::ChangeListener
{
public:
    // The port menu's item for no port, also stored as the port name.
    static constexpr const char* noPortText = "<< none >>";
    static constexpr int commandOpenInput = 1406;
    static constexpr int commandOpenOutput = 1407;

    static const ChoiceRow knobModeChoices[];
    static const ChoiceRow knobRingChoices[];
    static const ChoiceRow mouseWheelChoices[];
    static const ChoiceRow refreshRateChoices[];

    PrefsGeneralContent (const juce::String& categoryName, PreferencesDialog* owner);
    ~PrefsGeneralContent() override;

    void loadValues() override;
    void setControlsEnabled (bool enabled) override;

    // Each check mark shows exactly while its port counts as open (hidden
    // without a transport).
    void refreshPortChecks();

    // The port menus: "<< none >>" or one of the transport's ports; the
    // choice is stored and the port reopened.
    virtual void chooseInputPort();
    virtual void chooseOutputPort();

    // Both port names back to the defaults, both ports reopened, the page
    // reloaded.
    void resetPorts();

    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==========================================================================
    // The widgets (null when the skin leaves them out).
    QVLDrawableButton* getInputButton() const noexcept { return btnMidiIn.get(); }
    QVLDrawableButton* getOutputButton() const noexcept { return btnMidiOut.get(); }
    QVLDrawableButton* getInputCheck() const noexcept { return midiInCheck.get(); }
    QVLDrawableButton* getOutputCheck() const noexcept { return midiOutCheck.get(); }
    QVLPaintedButton* getResetButton() const noexcept { return btnResetPort.get(); }
    QVLDrawableButton* getKnobModeButton() const noexcept { return btnKnobControl.get(); }
    QVLDrawableButton* getKnobRingButton() const noexcept { return btnKnobRing.get(); }
    QVLDrawableButton* getMouseWheelButton() const noexcept { return btnMouseWheel.get(); }
    QVLDrawableButton* getRefreshRateButton() const noexcept { return btnParameterRefresh.get(); }

private:
    void buildFromSkin (const SkinManager* skin);
    void choosePort (bool input);
    void performCommand (int commandId);

    Tier3CommandTarget* commandTarget = nullptr;
    K3GlobalConfiguration* settings = nullptr;
    MidiProcessing* transport = nullptr;

    std::unique_ptr<QVLLabelComponent> labelPorts, labelMidiIn, labelMidiOut, labelPortsNotes;
    std::unique_ptr<QVLLabelComponent> labelControls, labelKnobControl, labelKnobNotes, labelKnobRing,
        labelKnobRingNotes, labelMouseWheel, labelParameterRefresh, labelParameterRefreshNotes;
    std::unique_ptr<QVLDrawableButton> btnMidiIn, btnMidiOut, midiInCheck, midiOutCheck;
    std::unique_ptr<QVLDrawableButton> btnKnobControl, btnKnobRing, btnMouseWheel, btnParameterRefresh;
    std::unique_ptr<QVLPaintedButton> btnResetPort;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrefsGeneralContent)
};
