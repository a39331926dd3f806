#pragma once

#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/ParamControlProperties.h"
#include "widgets/QVLResizableComponent.h"

#include <memory>

class QVLLabelComponent;
class SkinManager;
class TarqonReadout;

// Reset the record, then, with both skin and element, read "bounds" (when
// not empty) and the direct "Widget" children "readout" (the value readout)
// and "label" (the caption); other names are skipped, of two with one name
// the last wins.
void readReadoutCtrlProperties (const SkinManager* skin, const juce::XmlElement* element,
                                ReadoutCtrlProperties& record);
void readCabNumReadoutProperties (const SkinManager* skin, const juce::XmlElement* element,
                                  CabNumReadoutProperties& record);

// What the two readout controls share: a value readout (a TarqonReadout with
// its in-place editor) and a caption label, both owned, and the binding
// through which they report to their page. Events of the readout's own
// binding (1 when a click opened its editor, 10 when a text was committed)
// are passed on through the control's binding.
//
// Keys, only while the control is enabled and accepts steps:
//   Return      opens the readout's editor; the key goes on to the window
//   Left, Down  7, or 8 with Ctrl held
//   Up, Right   5, or 6 with Ctrl held
// The wheel (same condition, and the binding's wheel switch on) sends the
// binding's step event for its direction (5 to 8), reversed by the
// binding's wheel-reverse switch, and always goes on to the parent.
// Keyboard focus gained by a click or the Tab key sends 1.
//
// Message thread only.
class ReadoutControl : public juce::Component,
                       public juce::ChangeListener,
                       public QVLEffectParam_Impl,
                       public QVLResizableComponent
{
public:
    ~ReadoutControl() override;

    TarqonReadout* getReadout() const noexcept { return readout.get(); }
    QVLLabelComponent* getLabel() const noexcept { return label.get(); }

    // The readout's editor is open.
    bool isValueEditorOpen() const override;

    void applyScale (bool applyTransform) override;

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

protected:
    ReadoutControl();

    void makeReadout (const ReadoutProperties& record);
    void makeLabel (const LabelProperties& record);

    // Whether wheel and arrow keys step the value and Return opens the editor.
    virtual bool acceptsSteps() const;
    // Passes a readout event on (1 or 10); false to swallow it.
    virtual bool passReadoutEvent (int code);
    // Return opened the editor.
    virtual void editorOpenedByKey() {}

    void notify (int code, int value = 0);

    std::unique_ptr<TarqonReadout> readout;
    std::unique_ptr<QVLLabelComponent> label;

private:
    JUCE_DECLARE_NON_COPYABLE (ReadoutControl)
};

//==============================================================================
// The general readout of the editor pages ("readoutCtrl", "readoutNameLong",
// "readoutNameShortRO" ...): the value with the parameter's name as its
// caption. A click on the caption sends 1, a double click 9. A readout that
// is not editable ignores the wheel, the arrows and Return.
class K3ReadoutCtrl : public ReadoutControl
{
public:
    K3ReadoutCtrl() = default;

    // Binding.
    void closeValueEditor() override;
    void getEditorText (juce::String& out) const override;
    float getNumericValue() const override;
    void showDeviceValue (uint16_t value, uint16_t position, const juce::String& text) override;
    void paramNameChanged() override;

    void mouseDown (const juce::MouseEvent& e) override;

    friend std::unique_ptr<K3ReadoutCtrl> createK3ReadoutCtrl (const ReadoutCtrlProperties& record);

protected:
    bool acceptsSteps() const override;
};

// A new control at the record's bounds with its readout and caption; the
// caller owns it and sets its binding.
std::unique_ptr<K3ReadoutCtrl> createK3ReadoutCtrl (const ReadoutCtrlProperties& record);

//==============================================================================
// The cabinet number field of the cabinet pages ("readoutCabNumber"): a "#"
// caption and a field of up to four digits. Cabinets are shown and typed
// counting from 1, while the parameter counts from 0.
//
// A committed number N of 1 or more is passed on as event 10, and the entered
// value is N - 1. A number below 1 (0, or an empty field) names no cabinet:
// it is refused without an event and the field shows the current number
// again. A right press sends 3 while the binding's right-click modifier is on
// and the parameter is modifiable, otherwise 13. The readout is drawn through
// a cached image.
class CabNumReadout : public ReadoutControl
{
public:
    static constexpr int numberBase = 1;
    static constexpr int maximumDigits = 4;

    CabNumReadout() = default;

    // Shows the cabinet number text (counting from 1) and keeps it as the
    // current number.
    void setNumberText (const juce::String& text);

    // The committed number minus the number base: as a float, and truncated
    // to 16 bits without sign.
    float getNumericValue() const override;
    uint16_t getEnteredInt() const;

    void mouseDown (const juce::MouseEvent& e) override;

    friend std::unique_ptr<CabNumReadout> createCabNumReadout (const CabNumReadoutProperties& record);

protected:
    bool passReadoutEvent (int code) override;
    void editorOpenedByKey() override;
    void paramNameChanged() override {}

private:
    juce::String currentText;
};

std::unique_ptr<CabNumReadout> createCabNumReadout (const CabNumReadoutProperties& record);
