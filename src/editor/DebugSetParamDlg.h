#pragma once

#include "device/engine/K3ComponentComm.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A developer's tool: sends one parameter address typed in by hand (effect
// id, parameter id, kind, value) and shows what the unit answers for a
// parameter value. Nothing in the application opens it; a developer makes
// one where needed.
//
// Its toggle "Page refresh" starts on. Turned off, it raises the settings
// store's busy count, so that the pages stop their periodic requests while
// the developer watches the unit; turned on again, or when the dialog goes,
// it gives back exactly what it raised, never more.
//
// Message thread only.
class DebugSetParamDlg : public juce::Component,
                         public juce::Button::Listener,
                         public juce::Timer,
                         public K3ComponentComm
{
public:
    static constexpr int replyPollMs = 33;

    DebugSetParamDlg();
    ~DebugSetParamDlg() override;

    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    // Value replies show in the result field; the integer-only and
    // command-25 replies take the same road.
    void parameterValueReceived (ParamValue& value) override;
    void command25Received (ParamValue& value) override;
    void parameterReceived (ParamValue& value) override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    // Sends the address the four fields hold and empties the result field.
    void sendTypedAddress();

    juce::TextEditor& getEffectField() noexcept { return *effectField; }
    juce::TextEditor& getParamField() noexcept { return *paramField; }
    juce::TextEditor& getKindField() noexcept { return *kindField; }
    juce::TextEditor& getValueField() noexcept { return *valueField; }
    juce::TextEditor& getResultField() noexcept { return *resultField; }
    juce::TextButton& getSetButton() noexcept { return *setButton; }
    juce::ToggleButton& getRefreshToggle() noexcept { return *refreshToggle; }
    // Whether the dialog holds one busy count of the settings store.
    bool isHoldingBusy() const noexcept { return holdingBusy; }

private:
    void updateBusyHold();
    std::unique_ptr<juce::Label> makeCaption (const juce::String& text);
    std::unique_ptr<juce::TextEditor> makeField (const juce::String& name);

    std::unique_ptr<juce::Label> effectCaption, paramCaption, kindCaption, valueCaption, resultCaption;
    std::unique_ptr<juce::TextEditor> effectField, paramField, kindField, valueField, resultField;
    std::unique_ptr<juce::TextButton> setButton;
    std::unique_ptr<juce::ToggleButton> refreshToggle;
    bool holdingBusy = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DebugSetParamDlg)
};
