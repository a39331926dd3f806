#include "widgets/QVLGraphDisplay.h"

#include <cmath>

void QVLGraphDisplay::ensureTrace (int index)
{
    while (index >= 0 && static_cast<int> (traces.size()) <= index)
        traces.push_back (std::make_unique<Trace>());
}

const QVLGraphDisplay::Trace* QVLGraphDisplay::getTrace (int index) const
{
    return index >= 0 && index < getNumTraces() ? traces[static_cast<size_t> (index)].get() : nullptr;
}

int QVLGraphDisplay::markerIndexAt (int count, float fraction) noexcept
{
    return juce::jmin (static_cast<int> (static_cast<float> (count) * fraction + 0.5f), count - 1);
}

void QVLGraphDisplay::setTrace (int index, const float* values, int count, juce::Colour colour, float thickness,
                                int drawnCount)
{
    ensureTrace (index);
    if (index < 0)
        return;

    auto& trace = *traces[static_cast<size_t> (index)];
    trace.colour = colour;
    trace.drawnCount = drawnCount;
    trace.thickness = thickness;

    if (values == nullptr || count <= 0)
    {
        trace.values.clear();
        trace.values.shrink_to_fit();
        trace.valueCount = 0;
    }
    else
    {
        const bool recount = count != trace.valueCount;
        if (recount)
            trace.values.assign (static_cast<size_t> (count), 0.0f);
        for (int i = 0; i < count; ++i)
            trace.values[static_cast<size_t> (i)] = std::isfinite (values[i]) ? values[i] : 0.0f;
        trace.valueCount = count;
        // A marker placed by fraction before these values (its position can
        // arrive from the unit before the curve) takes its place on them.
        if (recount && trace.markerAtFraction)
            trace.markerIndex = markerIndexAt (count, trace.markerFraction);
    }
    repaint();
}

void QVLGraphDisplay::setTraceVisible (int index, bool visible)
{
    ensureTrace (index);
    if (index < 0)
        return;
    traces[static_cast<size_t> (index)]->visible = visible;
    repaint();
}

void QVLGraphDisplay::setMarkerEnabled (int index, bool enabled)
{
    ensureTrace (index);
    if (index < 0)
        return;
    traces[static_cast<size_t> (index)]->markerEnabled = enabled;
}

void QVLGraphDisplay::setMarkerIndex (int index, int valueIndex)
{
    ensureTrace (index);
    if (index < 0)
        return;
    auto& trace = *traces[static_cast<size_t> (index)];
    trace.markerAtFraction = false;
    if (trace.markerIndex == valueIndex)
        return;
    trace.markerIndex = valueIndex;
    repaint();
}

void QVLGraphDisplay::setMarkerPosition (int index, float fraction)
{
    ensureTrace (index);
    if (index < 0)
        return;
    auto& trace = *traces[static_cast<size_t> (index)];
    const auto clamped = std::isnan (fraction) ? 0.0f : juce::jlimit (0.0f, 1.0f, fraction);
    setMarkerIndex (index, markerIndexAt (trace.valueCount, clamped));
    trace.markerAtFraction = true;
    trace.markerFraction = clamped;
}

void QVLGraphDisplay::setCursorReadout (bool shown, float lowLimit, float highLimit, const juce::String& unitsText,
                                        const juce::Font& font, juce::Colour colour, int textOffsetX,
                                        int textOffsetY)
{
    cursorShown = shown;
    cursorLowLimit = lowLimit;
    cursorHighLimit = highLimit;
    cursorUnits = unitsText;
    cursorFont = font;
    cursorColour = colour;
    cursorTextOffsetX = textOffsetX;
    cursorTextOffsetY = textOffsetY;
}

int QVLGraphDisplay::getCursorValue() const
{
    const auto low = static_cast<double> (cursorLowLimit);
    const auto value = low * std::pow (static_cast<double> (cursorHighLimit) / low,
                                       static_cast<double> (cursorX) / static_cast<double> (getWidth()));
    // An empty width or a zero limit has no scale to show.
    if (! std::isfinite (value) || std::abs (value) > 2.0e9)
        return 0;
    return juce::roundToInt (value);
}

juce::String QVLGraphDisplay::getCursorText() const
{
    return juce::String (getCursorValue()) + " " + cursorUnits;
}

void QVLGraphDisplay::mouseMove (const juce::MouseEvent& e)
{
    if (e.x == cursorX)
        return;
    cursorX = e.x;
    repaint();
}

//==============================================================================
float QVLGraphDisplay::valueToY (float value) const noexcept
{
    const auto h = static_cast<float> (getHeight());
    const auto y = centred ? h / 2.0f - (h / 2.0f) * value : h - h * value;
    return clampToHeight ? juce::jlimit (0.0f, h, y) : y;
}

void QVLGraphDisplay::drawMarker (juce::Graphics& g, juce::Point<float> position) const
{
    const auto size = markerFilled ? 10.0f : 6.0f;
    const auto area = juce::Rectangle<float> (size, size).withCentre (position);
    g.setColour (markerColour);
    if (markerFilled)
        g.fillEllipse (area);
    else
        g.drawEllipse (area, 2.0f);
}

void QVLGraphDisplay::paint (juce::Graphics& g)
{
    if (barMode)
    {
        for (auto& trace : traces)
            paintBars (g, *trace);
    }
    else if (concatenated)
    {
        paintConcatenated (g);
    }
    else
    {
        for (auto& trace : traces)
            paintLines (g, *trace);
    }

    if (cursorShown)
        paintCursor (g);
}

void QVLGraphDisplay::paintLines (juce::Graphics& g, Trace& trace)
{
    if (! trace.visible)
        return;

    const auto count = trace.valueCount;
    const auto n = juce::jmin (trace.drawnCount < 0 ? count : trace.drawnCount, count);
    const auto step = count == 0 ? 1.0f : static_cast<float> (getWidth()) / static_cast<float> (count - 1);

    g.setColour (trace.colour);
    juce::Point<float> previous;
    auto x = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const juce::Point<float> point (x, valueToY (trace.values[static_cast<size_t> (i)]));
        if (i > 0)
            g.drawLine ({ previous, point }, trace.thickness);
        if (trace.markerEnabled && i == trace.markerIndex)
            trace.markerPosition = point;
        previous = point;
        x += step;
    }

    // A marker is drawn only at a point of the trace: before its point is
    // known it has no place.
    if (trace.markerEnabled && juce::isPositiveAndBelow (trace.markerIndex, n))
        drawMarker (g, trace.markerPosition);
}

void QVLGraphDisplay::paintBars (juce::Graphics& g, Trace& trace)
{
    if (! trace.visible)
        return;

    const auto n = trace.valueCount;
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto gap = static_cast<int> (barGap);
    const auto k = (gap != 0 && n >= gap) ? n - gap : 0;
    const auto barWidth = n > 0 ? (w - 2.0f - static_cast<float> (k)) / static_cast<float> (n) : 0.0f;
    const auto step = static_cast<float> (gap) + barWidth;

    g.setColour (trace.colour);
    auto markerX = 0.0f;
    auto x = 1.0f;
    for (int i = 0; i < n; ++i)
    {
        const auto v = trace.values[static_cast<size_t> (i)];
        const auto height = h * v;
        auto top = centred ? h / 2.0f - (h / 2.0f) * v : h - h * v;
        if (! centred && clampToHeight)
            top = juce::jlimit (0.0f, h, top);
        if (height > 0.0f)
            g.fillRect (juce::Rectangle<float> (x, top, barWidth, height));
        if (i == trace.markerIndex)
            markerX = x;
        x += step;
    }

    if (trace.markerEnabled && juce::isPositiveAndBelow (trace.markerIndex, n))
    {
        g.setColour (markerColour);
        g.drawLine (markerX, 0.0f, markerX, h, 1.0f);
    }
}

void QVLGraphDisplay::paintConcatenated (juce::Graphics& g)
{
    int total = 0;
    for (auto& trace : traces)
        if (trace->visible)
            total += trace->valueCount;
    if (total == 0)
        return;

    const auto step = static_cast<float> (getWidth()) / static_cast<float> (total - 1);

    // One colour for the whole line, set once: after a marker the segments
    // keep the marker's colour.
    g.setColour (traces.back()->colour);

    juce::Point<float> previous;
    bool first = true;
    auto x = 0.0f;
    for (auto& trace : traces)
    {
        if (! trace->visible)
            continue;

        for (int i = 0; i < trace->valueCount; ++i)
        {
            const juce::Point<float> point (x, valueToY (trace->values[static_cast<size_t> (i)]));
            if (! first)
                g.drawLine ({ previous, point }, trace->thickness);
            first = false;
            if (trace->markerEnabled && i == trace->markerIndex)
                trace->markerPosition = point;
            previous = point;
            x += step;
        }

        if (trace->markerEnabled && juce::isPositiveAndBelow (trace->markerIndex, trace->valueCount))
            drawMarker (g, trace->markerPosition);
    }
}

void QVLGraphDisplay::paintCursor (juce::Graphics& g)
{
    const auto x = static_cast<float> (cursorX);
    g.setColour (cursorColour);
    g.drawLine (x, 0.0f, x, static_cast<float> (getHeight()), 0.75f);

    g.setFont (cursorFont);
    g.drawText (getCursorText(),
                juce::Rectangle<int> (cursorTextOffsetX, cursorTextOffsetY, getWidth(),
                                      static_cast<int> (cursorFont.getHeight() + 1.0f)),
                juce::Justification (33), true);
}
