// Feeds the tuner command-25 replies of any float bits (NaN, infinities,
// values far beyond the int range) for each of its readings (note,
// frequency, cents, string, use offsets, display mode) and for any other
// parameter, then paints it: labels, indicator, arrows and the repaint area
// must cope with every value.
//
// The tuner is made once, the way the application makes it but without a
// main window or a unit: the embedded skin and layouts.
#include "FuzzApplication.h"
#include "app/TarqonEditApplication.h"
#include "model/LayoutDocuments.h"
#include "model/K3EffectLayoutManager.h"
#include "perform/TunerContent.h"
#include "platform/EmbeddedArchives.h"
#include "skin/K3SkinManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <cstring>

namespace
{
// JUCE, the application object and the tuner live to the end of the
// process: a static's destructor would run after JUCE's own statics.
struct TunerHarness
{
    TarqonEditApplication* app = nullptr;
    TunerContent* tuner = nullptr;
    juce::Image canvas { juce::Image::ARGB, 1280, 932, true };

    TunerHarness()
    {
        app = fuzzapp::makeApplication ("fuzz-tuner-readings", false);

        tuner = new TunerContent();
        tuner->showTuner (16);
        if (tuner->getCentsLabel() == nullptr || tuner->getNoteLabel() == nullptr)
            std::abort();
    }
};

TunerHarness& tunerHarness()
{
    static auto* made = new TunerHarness();
    return *made;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tunerHarness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& h = tunerHarness();
    fuzzapp::ByteReader in { data, size };
    static const uint16_t addresses[][2] = { { 35, 1 }, { 35, 2 }, { 35, 3 }, { 35, 4 }, { 1, 8 }, { 1, 7500 } };

    while (! in.empty())
    {
        ParamValue value;
        const auto pick = in.byte();
        if (pick < 240)
        {
            value.effectId = addresses[pick % 6][0];
            value.paramId = addresses[pick % 6][1];
        }
        else
        {
            value.effectId = (uint16_t) in.word();
            value.paramId = (uint16_t) in.word();
        }
        value.value = in.real();
        value.valueIndex = (int32_t) in.word();
        h.tuner->command25Received (value);

        const auto area = h.tuner->getCentsRepaintArea();
        const auto indicator = h.tuner->getIndicatorRect();
        if (area.isEmpty() || ! std::isfinite (indicator.getX()))
            __builtin_trap();
    }

    juce::Graphics g (h.canvas);
    h.tuner->paintEntireComponent (g, true);
    return 0;
}
