#include "widgets/QVLMeter.h"

#include "base/SkinValueParsers.h"
#include "widgets/SkinAttributeReaders.h"

#include <cmath>

namespace
{
// A length on the meter: truncation of (product + 0.5). Thresholds from the
// skin or from a scale whose floor equals its ceiling can be huge or not a
// number; those lengths are kept within a range that converts safely (a NaN
// gives 0), which draws the same as the exact value would.
int lengthOf (float product) noexcept
{
    if (std::isnan (product))
        return 0;
    return static_cast<int> (juce::jlimit (-1.0e7f, 1.0e7f, product + 0.5f));
}

void fill (juce::Graphics& g, juce::Colour colour, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    g.setColour (colour);
    g.fillRect (x, y, w, h);
}
}

void QVLMeter::applyProperties (const MeterProperties& record)
{
    properties = record;
    properties.clipAt = juce::jlimit (0.0f, 1.0f, record.clipAt);
    setBounds (record.bounds);
}

void QVLMeter::getProperties (MeterProperties& record) const
{
    record = properties;
    record.bounds = getBounds();
}

void QVLMeter::setLevel (float newLevel)
{
    if (std::isnan (newLevel) || newLevel < 0.0f)
        newLevel = 0.0f;
    else if (newLevel > 1.0f)
        newLevel = 1.0f;

    if (newLevel == level)
        return;
    level = newLevel;
    repaint();
}

float QVLMeter::setLevelFromLinear (float amplitude, float floorDb, float ceilingDb)
{
    const auto range = ceilingDb - floorDb;
    // An amplitude that is no number reads as silence, shown at the floor.
    const auto limit = [&] (float db) { return std::isnan (db) ? floorDb : juce::jmin (juce::jmax (db, floorDb), ceilingDb); };

    float db = 0.0f;
    switch (properties.type)
    {
        case MeterProperties::gain:
            db = limit (20.0f * std::log10 (juce::jmax (amplitude, 0.001f)));
            break;

        case MeterProperties::vu:
            db = limit (10.0f * std::log10 (juce::jmax (amplitude, 0.00001f)));
            properties.clipAt = (0.0f - floorDb) / range;
            break;

        case MeterProperties::vuInternal:
            db = limit (10.0f * std::log10 (juce::jmax (amplitude, 0.00001f)));
            properties.preclipAt = (0.0f - floorDb) / range;
            properties.clipAt = (12.0f - floorDb) / range;
            break;

        default:
            setLevel (0.0f);
            return 0.0f;
    }

    setLevel ((db - floorDb) / range);
    return db;
}

void QVLMeter::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto& p = properties;

    if (! p.horizontal)
    {
        fill (g, p.fillColorOff, 0, 0, w, h);
        const auto yPre = lengthOf ((1.0f - p.preclipAt) * static_cast<float> (h));
        fill (g, p.fillColorOffPreClip, 0, 0, w, yPre);
        const auto yClip = lengthOf ((1.0f - p.clipAt) * static_cast<float> (h));
        fill (g, p.fillColorOffClip, 0, 0, w, yClip);

        const auto bar = lengthOf (static_cast<float> (h) * level);
        const auto top = h - bar;
        fill (g, p.fillColorOn, 0, top, w, bar);
        if (top < yPre)
            fill (g, p.fillColorOnPreClip, 0, top, w, yPre - top);
        if (top < yClip)
            fill (g, p.fillColorOnClip, 0, top, w, yClip - top);
    }
    else
    {
        fill (g, p.fillColorOff, 0, 0, w, h);
        const auto xPre = lengthOf (static_cast<float> (w) * p.preclipAt);
        fill (g, p.fillColorOffPreClip, xPre, 0, w - xPre, h);
        const auto xClip = lengthOf (static_cast<float> (w) * p.clipAt);
        fill (g, p.fillColorOffClip, xClip, 0, w - xClip, h);

        const auto bar = lengthOf (static_cast<float> (w) * level);
        fill (g, p.fillColorOn, 0, 0, juce::jmin (bar, w), h);
        if (bar > xPre)
            fill (g, p.fillColorOnPreClip, xPre, 0, bar - xPre, h);
        if (bar > xClip)
            fill (g, p.fillColorOnClip, xClip, 0, bar - xClip, h);
    }
}

//==============================================================================
void readMeterProperties (const juce::XmlElement* element, MeterProperties& record)
{
    record = MeterProperties();
    if (element == nullptr)
        return;

    const auto& e = *element;
    record.bounds = parseSkinRectangleInt (e.getStringAttribute ("bounds"));
    record.clipAt = getSkinFloat (e, "clipAt", 0.0f);
    record.preclipAt = getSkinFloat (e, "preclipAt", 0.0f);

    // The pre-clip colours follow the plain ones unless named after them.
    if (readSkinColourIfSet (e, "fillColorOn", record.fillColorOn))
        record.fillColorOnPreClip = record.fillColorOn;
    if (readSkinColourIfSet (e, "fillColorOff", record.fillColorOff))
        record.fillColorOffPreClip = record.fillColorOff;
    readSkinColourIfSet (e, "fillColorOnPreClip", record.fillColorOnPreClip);
    readSkinColourIfSet (e, "fillColorOffPreClip", record.fillColorOffPreClip);
    readSkinColourIfSet (e, "fillColorOnClip", record.fillColorOnClip);
    readSkinColourIfSet (e, "fillColorOffClip", record.fillColorOffClip);

    record.horizontal = e.getStringAttribute ("mode").equalsIgnoreCase ("horizontal");

    const auto type = e.getStringAttribute ("type");
    if (type.equalsIgnoreCase ("gain"))
        record.type = MeterProperties::gain;
    else if (type.equalsIgnoreCase ("vu"))
        record.type = MeterProperties::vu;
    else if (type.equalsIgnoreCase ("vu_internal"))
        record.type = MeterProperties::vuInternal;
}

std::unique_ptr<QVLMeter> createQVLMeter (const MeterProperties& record)
{
    auto meter = std::make_unique<QVLMeter>();
    meter->applyProperties (record);
    return meter;
}
