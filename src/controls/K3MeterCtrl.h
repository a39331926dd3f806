#pragma once

#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/ParamControlProperties.h"
#include "widgets/QVLResizableComponent.h"

#include <memory>

class QVLLabelComponent;
class QVLLine;
class QVLMeter;
class SkinManager;
class TarqonReadout;

// Reset the record, then, with both skin and element, read "bounds" (when
// not empty) and the direct "Widget" children "readout" (the value text),
// "slotMeter" (the slot behind the bar), "meter" (the bar), "label" (the
// name) and "lineIndicator" (a fixed line); other names are skipped, of two
// with one name the last wins. Child rectangles count from the control.
void readMeterCtrlProperties (const SkinManager* skin, const juce::XmlElement* element,
                              MeterCtrlProperties& record);

// A level of the unit shown as a bar in a slot, with an optional value
// readout (never editable), the parameter's name, a marker line the page can
// move and the skin's indicator line. The children keep their skin
// positions; the control paints the marker and the slot beneath them.
//
// "gain", "vu" and "vu_internal" meters take linear amplitudes and show the
// dB value on the control's floor..ceiling scale; "relative" meters take a
// proportion and show the caller's text. Keyboard focus gained by a click or
// the Tab key sends 1. Message thread only.
class K3MeterCtrl : public juce::Component,
                    public juce::ChangeListener,
                    public QVLEffectParam_Impl,
                    public QVLResizableComponent
{
public:
    K3MeterCtrl();
    ~K3MeterCtrl() override;

    // A linear amplitude for dB meters (the readout shows the dB value as
    // "%.1f dB" and the text is not used), a proportion 0..1 with the text
    // for relative meters. Without a meter nothing happens.
    void setLevel (float level, const juce::String& text);
    // Shows the dB value of the amplitude whatever the meter's type ("0.0 dB"
    // without a meter).
    void setLevelInDb (float level);
    // The bar as a proportion and the readout's text, each when present.
    void setLevelAndText (float level, const juce::String& text);

    // Stores the scale and resets the meter to an amplitude of 0 on it.
    void setRange (float floorDb, float ceilingDb);
    float getFloorDb() const noexcept { return floorDb; }
    float getCeilingDb() const noexcept { return ceilingDb; }

    // Repaint only when something changed.
    void setMarker (bool show, juce::Colour colour);
    void setMarkerLevel (float level);
    bool isMarkerShown() const noexcept { return markerShown; }
    juce::Colour getMarkerColour() const noexcept { return markerColour; }
    float getMarkerLevel() const noexcept { return markerLevel; }
    // The marker's row in the control's coordinates (width: the meter's plus
    // 15 pixels each side), empty while no marker shows.
    juce::Rectangle<int> getMarkerArea() const;

    // Sets the alpha of the meter's three lit colours (the unlit ones keep
    // theirs): 0 at or below 0, 255 at or above 1, else round (alpha * 255).
    void setAlpha (float alpha);
    const MeterProperties& getMeterProperties() const noexcept { return meterProperties; }

    // Replace a child with a new one made from the record.
    void setReadout (const ReadoutProperties& record);
    void setMeter (const MeterProperties& record, const ShapeSlotProperties& slot);
    void setLabel (const LabelProperties& record);
    void setIndicatorLine (const LineProperties& record);

    TarqonReadout* getReadout() const noexcept { return readout.get(); }
    QVLMeter* getMeter() const noexcept { return meter.get(); }
    QVLLabelComponent* getLabel() const noexcept { return label.get(); }
    QVLLine* getIndicatorLine() const noexcept { return indicatorLine.get(); }

    // Binding: stores the text and shows it in the readout.
    void setValueText (const juce::String& text);
    void paramNameChanged() override;

    void applyScale (bool applyTransform) override;

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void focusGained (FocusChangeType cause) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void showDb (float db);

    float floorDb = 0.0f;
    float ceilingDb = 0.0f;
    ShapeSlotProperties slotProperties;
    MeterProperties meterProperties;
    bool markerShown = false;
    juce::Colour markerColour { 0xffff0000 };
    float markerLevel = 0.0f;

    std::unique_ptr<TarqonReadout> readout;
    std::unique_ptr<QVLMeter> meter;
    std::unique_ptr<QVLLabelComponent> label;
    std::unique_ptr<QVLLine> indicatorLine;

    JUCE_DECLARE_NON_COPYABLE (K3MeterCtrl)
};

// A new control at the record's bounds with all four children; the caller
// owns it and sets its binding. It does not take keyboard focus.
std::unique_ptr<K3MeterCtrl> createK3MeterCtrl (const MeterCtrlProperties& record);
