#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

// The response curves of an effect page (filter, envelope and LFO shapes):
// a list of traces, each an array of values its owner computes, drawn as
// polylines, as bars, or as one line made of all traces in a row; an
// optional marker per trace; an optional cursor line that follows the mouse
// and shows a value on a logarithmic scale.
//
// Values are fractions of the height: 0 the bottom and 1 the top, or, with
// centred set, 0 the middle, 1 the top and -1 the bottom.
//
// The owning control configures the public members after construction and
// sets the traces whenever the parameter values change; traces are never
// removed. Message thread only.
class QVLGraphDisplay : public juce::Component
{
public:
    struct Trace
    {
        std::vector<float> values;
        int32_t valueCount = 0;
        int32_t drawnCount = 0;                   // negative: all values
        juce::Colour colour { 0xfff5f5f5 };
        float thickness = 1.0f;
        bool visible = true;
        bool markerEnabled = false;
        int32_t markerIndex = -1;                 // a value index within the trace
        juce::Point<float> markerPosition;        // where the marker was drawn last
        // Set by setMarkerPosition: the marker stands at this fraction of the
        // values, and moves with it when the trace gets another count (or
        // its first values, when the position came before them).
        bool markerAtFraction = false;
        float markerFraction = 0.0f;
    };

    QVLGraphDisplay() = default;

    // Every trace operation first makes sure the trace exists; a negative
    // index does nothing further.
    void ensureTrace (int index);

    // Stores colour, drawn count and thickness and copies the values (NaN
    // and infinite values become 0); a null pointer or a count of 0 or less
    // releases them. Repaints.
    void setTrace (int index, const float* values, int count, juce::Colour colour, float thickness, int drawnCount);
    void setTraceVisible (int index, bool visible);
    // No repaint.
    void setMarkerEnabled (int index, bool enabled);
    // Repaints when it changes.
    void setMarkerIndex (int index, int valueIndex);
    // The value index nearest to the fraction (clamped to 0..1) of the
    // trace's values, at most the last; -1 while the trace has no values.
    // The fraction is kept: values set later place the marker again.
    void setMarkerPosition (int index, float fraction);

    void setCursorReadout (bool shown, float lowLimit, float highLimit, const juce::String& unitsText,
                           const juce::Font& font, juce::Colour colour, int textOffsetX, int textOffsetY);

    int getNumTraces() const noexcept { return static_cast<int> (traces.size()); }
    const Trace* getTrace (int index) const;

    // The cursor's value at cursor x: lowLimit x (highLimit / lowLimit) ^
    // (cursor x / width), rounded; and the text shown for it.
    int getCursorValue() const;
    juce::String getCursorText() const;

    void mouseMove (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    //==============================================================================
    juce::Colour markerColour;
    bool markerFilled = false;
    bool centred = false;
    bool barMode = false;
    uint8_t barGap = 1;
    bool clampToHeight = true;
    bool concatenated = false;

    bool cursorShown = false;
    float cursorLowLimit = 0.0f;
    float cursorHighLimit = 0.0f;
    int32_t cursorX = -1;
    juce::String cursorUnits;
    juce::Font cursorFont;
    juce::Colour cursorColour { 0xffd3d3d3 };
    int32_t cursorTextOffsetX = 0;
    int32_t cursorTextOffsetY = 0;

private:
    // The value index nearest to a fraction (0..1) of count values; -1 for none.
    static int markerIndexAt (int count, float fraction) noexcept;
    float valueToY (float value) const noexcept;
    void drawMarker (juce::Graphics& g, juce::Point<float> position) const;
    void paintLines (juce::Graphics& g, Trace& trace);
    void paintBars (juce::Graphics& g, Trace& trace);
    void paintConcatenated (juce::Graphics& g);
    void paintCursor (juce::Graphics& g);

    std::vector<std::unique_ptr<Trace>> traces;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLGraphDisplay)
};
