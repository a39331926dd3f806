#pragma once

#include "base/HoldTimer.h"
#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/ParamControlProperties.h"
#include "widgets/QVLResizableComponent.h"

#include <array>
#include <memory>
#include <vector>

class QVLGraphDisplay;
class QVLLabelComponent;
class SkinManager;

// Reset the record, then, with both skin and element, read "bounds" (when
// not empty), the child "GraphProperties" (the display's look and the
// framed background with its dividers) and the first 20 "Label" children.
// "graphCenterYZero", "graphBar", "graphSnapToRegion" and
// "graphConcatenate" are true only for the exact text "true".
void readGraphCtrlProperties (const SkinManager* skin, const juce::XmlElement* element, GraphCtrlProperties& record);

// What the graph keeps per curve (0 to 3) for its page. Hold 0 keeps the
// page's own curve value after an edit, hold 1 its marker.
struct GraphCurveSlot
{
    static constexpr uint32_t holdLengthMs = 3000;
    enum Hold { curveHold = 0, markerHold = 1 };

    bool inUse = false;
    int drawnCount = -1;                 // oscilloscope mode: points drawn so far
    uint16_t markerXParam = 0xffff;
    uint16_t markerYParam = 0xffff;
    float curveValue = 0.0f;             // the page's value of the curve
    bool valuePending = false;           // a value asked of the unit is awaited
    std::array<HoldTimer, 3> holds { HoldTimer (holdLengthMs), HoldTimer (holdLengthMs), HoldTimer (holdLengthMs) };
};

// The computed curves of a block's editor page (filter responses, LFO
// shapes, envelopes ...) over a framed background with grid dividers and up
// to 20 fixed labels. The page computes the points; the control hands them
// to its display with each curve's colour and thickness. It keeps, per
// curve, whether it draws it, the oscilloscope sweep, the marker parameters
// and three edit holds on the program clock. Message thread only.
class K3GraphCtrl : public juce::Component,
                    public QVLEffectParam_Impl,
                    public QVLResizableComponent
{
public:
    static constexpr int numCurves = 4;

    K3GraphCtrl();
    ~K3GraphCtrl() override;

    // Copies the record and makes a new display from it.
    void applyProperties (const GraphCtrlProperties& record);
    const GraphCtrlProperties& getProperties() const noexcept { return properties; }
    // The factory sets oscilloscope mode in the control's copy.
    void setOscilloscopeMode (bool on) noexcept { oscilloscope = on; }
    bool isOscilloscopeMode() const noexcept { return oscilloscope; }

    // Display operations; nothing without a display.
    void setTrace (int index, const float* points, int count);
    void setCurveValue (int index, bool shown);
    // Places the curve's marker at the point nearest to the fraction of its
    // length; a curve without points shows no marker.
    void setMarkerPosition (int index, float position);
    void setTraceVisible (int index, bool visible);

    // Half-transparent shades right of, or left of, a fraction of the
    // background's width.
    void setShadeFrom (float position);
    void setShadeUpTo (float position);
    juce::Label* getShadeFrom() const noexcept { return shadeFrom.get(); }
    juce::Label* getShadeUpTo() const noexcept { return shadeUpTo.get(); }

    void addLabel (const LabelProperties& record);
    int getNumLabels() const noexcept { return static_cast<int> (labels.size()); }

    // Curve slots: other indices are ignored and read neutral.
    void setCurveMarkerParams (int index, uint16_t markerX, uint16_t markerY);
    uint16_t getCurveMarkerXParam (int index) const;
    void useCurve (int index);
    void useCurves (const juce::Array<int>& indices);
    bool usesCurve (int index) const;
    void linkCurves() noexcept { linked = true; }
    bool areCurvesLinked() const noexcept { return linked; }
    // All four slots while the curves are linked.
    void setCurveSweep (int index, int count);
    int getCurveSweep (int index) const;
    // Holds 0 to 2, each 3000 ms from when it is set on.
    void setCurveHold (int index, int which, bool on);
    bool isCurveHoldActive (int index, int which);

    // The slot of a curve, null for other indices.
    GraphCurveSlot* getCurveSlot (int index) noexcept { return isSlot (index) ? &slots[(size_t) index] : nullptr; }

    QVLGraphDisplay* getDisplay() const noexcept { return display.get(); }

    void paramNameChanged() override {}
    void applyScale (bool applyTransform) override;
    void paint (juce::Graphics& g) override;

private:
    static bool isSlot (int index) noexcept { return index >= 0 && index < numCurves; }
    juce::Label& makeShade (std::unique_ptr<juce::Label>& shade);

    GraphCtrlProperties properties;
    bool oscilloscope = false;
    bool linked = false;
    std::array<GraphCurveSlot, numCurves> slots;
    std::unique_ptr<QVLGraphDisplay> display;
    std::vector<std::unique_ptr<QVLLabelComponent>> labels;
    std::unique_ptr<juce::Label> shadeFrom;
    std::unique_ptr<juce::Label> shadeUpTo;

    JUCE_DECLARE_NON_COPYABLE (K3GraphCtrl)
};

// A new control at the record's bounds with its display and the labels the
// record read; the caller owns it.
std::unique_ptr<K3GraphCtrl> createK3GraphCtrl (const GraphCtrlProperties& record);
