#pragma once

#include "base/HoldTimer.h"
#include "device/engine/K3ComponentComm.h"
#include "widgets/ChoicePlaceOwner.h"
#include "widgets/BoxProperties.h"
#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

class K3ControlManager;
class K3EffectLayoutManager;
class PickerWindow;
class QVLControlField;
class QVLDrawableButton;
class QVLEffectParam;
class QVLLabelComponent;
class QVLPaintedButton;
class SkinManager;

// The tuner: a dialog drawn over the whole main content. Opening it puts the
// unit into its tuner mode (mode select 30) and pauses the device manager's
// two periodic polls; while it is open it asks the unit for the Tuner
// block's readings (note, frequency, cents, string) and the Global block's
// use-offsets switch and display mode with command 25, one request per
// reading at a time (asked again on the tick after its reply, or when its
// 3000 ms hold runs out), and draws them: note name, string, frequency,
// cents, a cents scale with an indicator and a flat and a sharp arrow.
// "Settings" swaps the readings for a page of the Global block's tuner
// parameters, built from page 0 of the Tuner layout group. Closing sends
// mode 8 and resumes the polls.
//
// The skin section "TunerDialog" positions everything relative to the
// dialog's rectangle (268, 216, 744, 500).
//
// Message thread only.
class TunerContent : public juce::Component,
                     public juce::Button::Listener,
                     public juce::ChangeListener,
                     public QVLResizableComponent,
                     public K3ComponentComm,
                     public ChoicePlaceOwner
{
public:
    // The tuner's settings are the unit's Global parameters: a choice goes
    // to the unit connected when it opened.
    ChoicePlace takeChoicePlace (const juce::Component& control) override;

    static constexpr int contentWidth = 1280;
    static constexpr int contentHeight = 932;
    static constexpr uint32_t readingHoldMs = 3000;
    static constexpr uint16_t tunerBlock = 35;
    static constexpr uint16_t globalBlock = 1;
    static constexpr uint16_t noteParam = 1;
    static constexpr uint16_t frequencyParam = 2;
    static constexpr uint16_t centsParam = 3;
    static constexpr uint16_t stringParam = 4;
    static constexpr uint16_t useOffsetsParam = 8;
    static constexpr uint16_t noParam = 0xFFFF;
    static constexpr int tunerBlockType = 4;
    static constexpr uint16_t defaultEffectId = 3;

    // The readings, in the order their holds are kept.
    enum Reading
    {
        note = 0,
        frequencyReading,
        centsReading,
        stringReading,
        useOffsetsReading,
        displayModeReading,
        numReadings
    };

    // A triangle painted in one of two colours.
    struct Arrow
    {
        std::array<juce::Point<float>, 3> points;
        juce::Colour on;
        juce::Colour off;
    };

    TunerContent();
    ~TunerContent() override;

    // Opens the tuner for a unit of the model.
    void showTuner (uint8_t model);
    // Closes it (only when visible).
    void closeTuner();
    // Closes it unless a settings control is busy (a list or value editor
    // open).
    void closeUnlessBusy();
    // One tick of the main window while connected: the polls, then the
    // replies.
    void refresh();

    //==========================================================================
    // What tests and the main content look at.
    static juce::Rectangle<int> getDialogBounds() noexcept { return { 268, 216, 744, 500 }; }
    static juce::Rectangle<int> getInnerBounds() noexcept { return { 269, 261, 742, 454 }; }
    bool isSettingsShown() const;
    QVLControlField* getSettingsField() const noexcept { return settingsField.get(); }
    const juce::Array<QVLEffectParam*>& getSettingControls() const noexcept { return settingControls; }
    QVLEffectParam* findSettingControl (uint16_t paramId) const;
    QVLDrawableButton* getCloseButton() const noexcept { return closeButton.get(); }
    QVLPaintedButton* getSettingsButton() const noexcept { return settingsButton.get(); }
    QVLLabelComponent* getTitleLabel() const noexcept { return titleLabel.get(); }
    QVLLabelComponent* getNoteLabel() const noexcept { return noteLabel.get(); }
    QVLLabelComponent* getStringLabel() const noexcept { return stringLabel.get(); }
    QVLLabelComponent* getFrequencyLabel() const noexcept { return frequencyLabel.get(); }
    QVLLabelComponent* getCentsLabel() const noexcept { return centsLabel.get(); }
    QVLLabelComponent* getOffsetsLabel() const noexcept { return offsetsLabel.get(); }
    const BoxProperties& getTunerField() const noexcept { return tunerField; }
    const Arrow& getFlatArrow() const noexcept { return flatArrow; }
    const Arrow& getSharpArrow() const noexcept { return sharpArrow; }
    float getCentWidth() const noexcept { return centWidth; }
    float getIndicatorWidth() const noexcept { return indicatorWidth; }
    juce::Colour getCentColour() const noexcept { return centColour; }
    juce::Colour getIndicatorColour() const noexcept { return indicatorColour; }
    float getCents() const noexcept { return cents; }
    bool isDisplayModeKnown() const noexcept { return displayModeKnown; }
    int getDisplayMode() const noexcept { return displayMode; }

    // The cents as a whole number for the indicator and the arrows:
    // truncated, -50 for values that are not finite or lie beyond the int
    // range.
    static int wholeCents (float value) noexcept;
    // The indicator's position: wholeCents limited to -50 .. 50.
    static int indicatorCents (float value) noexcept;
    // Both arrows lit in tune (-2 .. 2); below, only the flat; above, only
    // the sharp.
    static bool isFlatLit (float value) noexcept { return wholeCents (value) <= 2; }
    static bool isSharpLit (float value) noexcept { return wholeCents (value) >= -2; }
    // The note name of a unit's note value for a display mode (-1: the unit
    // reports none); empty when the value or mode has no name.
    static juce::String noteName (float value, int mode);
    // The area a change of cents across a whole number repaints.
    juce::Rectangle<int> getCentsRepaintArea() const;
    // How many command-25 requests the tuner sent for the reading.
    int getReadingRequestCount (Reading reading) const noexcept { return readingRequests[(size_t) reading]; }
    // How often a cents reply repainted the cents area, and the last area.
    int getCentsRepaintCount() const noexcept { return centsRepaints; }
    juce::Rectangle<int> getLastCentsRepaintArea() const noexcept { return lastCentsRepaintArea; }
    // The indicator's rectangle in the content for the current cents.
    juce::Rectangle<float> getIndicatorRect() const;

    //==========================================================================
    // Component, listeners and the communication mixin.
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void applyScale (bool applyTransform) override;

    void command25Received (ParamValue& value) override;
    void parameterValueReceived (ParamValue& value) override;
    void parameterReceived (ParamValue& value) override;

private:
    void readSkin();
    void readMarkers (const juce::XmlElement& widget);
    void readArrow (const juce::XmlElement& widget, Arrow& arrow);
    std::unique_ptr<QVLLabelComponent> makeLabel (const juce::XmlElement& widget, bool visible);
    void buildSettingControls();
    void clearSettingControls();
    void setSettingsShown (bool shown);
    bool isAnySettingBusy() const;
    void refreshSettings (uint32_t now);
    void requestReadings();
    void updateControlFromReply (const ParamValue& value);
    void updateCentsDisplay (bool repaintArea);
    void setLabelText (QVLLabelComponent* label, const juce::String& text);
    PickerWindow* findSharedPicker() const;

    SkinManager* skin = nullptr;
    K3ControlManager* controlManager = nullptr;
    K3EffectLayoutManager* layoutManager = nullptr;

    uint8_t modeOn = 30;
    uint8_t modeOff = 8;
    std::array<HoldTimer, numReadings> holds;
    uint32_t lastValuesTime = 0;

    int noteIndex = 0;
    float frequency = 0.0f;
    int stringNumber = 0;
    float cents = 0.0f;
    bool displayModeKnown = false;
    uint16_t displayModeEffect = 0;
    uint16_t displayModeParam = 0;
    int displayMode = 0;
    int useOffsets = 0;

    std::array<int, numReadings> readingRequests {};
    int centsRepaints = 0;
    juce::Rectangle<int> lastCentsRepaintArea;

    Arrow flatArrow;
    Arrow sharpArrow;
    juce::Colour centColour;
    float centWidth = 0.0f;
    juce::Colour indicatorColour;
    float indicatorWidth = 0.0f;

    std::unique_ptr<QVLLabelComponent> titleLabel;
    std::unique_ptr<QVLDrawableButton> closeButton;
    std::unique_ptr<QVLPaintedButton> settingsButton;
    std::unique_ptr<QVLLabelComponent> noteLabel;
    std::unique_ptr<QVLLabelComponent> stringLabel;
    std::unique_ptr<QVLLabelComponent> frequencyLabel;
    std::unique_ptr<QVLLabelComponent> offsetsLabel;
    std::unique_ptr<QVLLabelComponent> centsLabel;
    BoxProperties tunerField;
    std::unique_ptr<QVLControlField> settingsField;
    juce::OwnedArray<juce::Component> ownedSettingComponents; // the components of settingControls
    juce::Array<QVLEffectParam*> settingControls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TunerContent)
};
