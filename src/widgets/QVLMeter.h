#pragma once

#include "widgets/MeterProperties.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The toolkit's level meter: a bar that fills from one end in proportion to
// a level between 0 and 1, over three zones (normal, pre-clip, clip), each
// with an unlit and a lit colour. Vertical meters grow upwards, horizontal
// ones to the right.
//
// Owners feed it a level (setLevel) or a linear amplitude (setLevelFromLinear),
// which it turns into decibels on its own scale: "gain" meters in amplitude
// dB, "vu" meters in power dB with the clip zone from 0 dB, "vu_internal"
// meters with the pre-clip zone from 0 dB and the clip zone from +12 dB.
// Message thread only.
class QVLMeter : public juce::Component
{
public:
    QVLMeter() = default;

    // Copies the settings (the clip threshold clamped to 0..1, the pre-clip
    // threshold as it is) and takes the record's bounds.
    void applyProperties (const MeterProperties& record);
    // The settings, with the component's current bounds.
    void getProperties (MeterProperties& record) const;

    // NaN and negative values give 0, values above 1 give 1; repaints when
    // the level changes.
    void setLevel (float level);
    float getLevel() const noexcept { return level; }

    // Shows the amplitude on the floor..ceiling dB scale of the meter's type
    // and returns the dB value shown (limited to the scale). "vu" and
    // "vu_internal" meters move their thresholds to the 0 dB (and +12 dB)
    // positions on every call. An amplitude that is no number shows the
    // floor. A meter of no type shows 0 and returns 0.
    float setLevelFromLinear (float amplitude, float floorDb, float ceilingDb);

    int32_t getType() const noexcept { return properties.type; }

    void paint (juce::Graphics& g) override;
    void resized() override {}

private:
    MeterProperties properties;
    float level = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLMeter)
};

// Resets the record and fills it from the element's attributes ("bounds",
// "clipAt", "preclipAt", the six colours, "mode", "type"); nothing more
// without an element.
void readMeterProperties (const juce::XmlElement* element, MeterProperties& record);

// A new meter with the record applied; the caller owns it.
std::unique_ptr<QVLMeter> createQVLMeter (const MeterProperties& record);
