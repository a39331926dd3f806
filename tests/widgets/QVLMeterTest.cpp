#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "widgets/QVLMeter.h"
#include "widgets/QVLMeterComponent.h"
#include "widgets/WidgetSkinFixture.h"

#include <cmath>
#include <limits>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlmetertest
{
namespace
{
using widgettest::fixtureWidget;

const juce::Colour on (0xff4fa3ff), off (0xff34363c), onPre (0xfff0a030), offPre (0xff4a4030), onClip (0xffe05050),
    offClip (0xff4a3034);

MeterProperties fixtureRecord (const juce::String& name)
{
    MeterProperties record;
    readMeterProperties (fixtureWidget ("Meters", name), record);
    return record;
}

MeterProperties readFromXml (const juce::String& attributes)
{
    MeterProperties record;
    readMeterProperties (widgettest::widgetElement (attributes).get(), record);
    return record;
}

// The colour of every pixel down the middle column (vertical) or along the
// middle row (horizontal), as runs: (colour, length) pairs.
std::vector<std::pair<juce::uint32, int>> runs (QVLMeter& meter, const juce::String& name)
{
    const auto shot = testsupport::takeSnapshot (meter, name);
    MeterProperties p;
    meter.getProperties (p);
    const auto length = p.horizontal ? meter.getWidth() : meter.getHeight();
    std::vector<std::pair<juce::uint32, int>> result;
    for (int i = 0; i < length; ++i)
    {
        const auto c = p.horizontal ? shot.pixelAt (i, meter.getHeight() / 2) : shot.pixelAt (meter.getWidth() / 2, i);
        if (result.empty() || result.back().first != c.getARGB())
            result.push_back ({ c.getARGB(), 0 });
        ++result.back().second;
    }
    return result;
}

using Runs = std::vector<std::pair<juce::uint32, int>>;
}

//==============================================================================
TEST (MeterReader, AttributesDefaultsAndPreClipColoursThatFollow)
{
    const auto empty = readFromXml ("");
    EXPECT_EQ (empty.bounds, juce::Rectangle<int>());
    EXPECT_FALSE (empty.horizontal);
    EXPECT_EQ (empty.fillColorOn.getARGB(), 0u);
    EXPECT_EQ (empty.fillColorOffClip.getARGB(), 0u);
    EXPECT_EQ (empty.clipAt, 0.0f);
    EXPECT_EQ (empty.preclipAt, 0.0f);
    EXPECT_EQ (empty.type, MeterProperties::none);

    MeterProperties record = fixtureRecord ("vertical");
    readMeterProperties (nullptr, record);
    EXPECT_EQ (record.bounds, juce::Rectangle<int>()) << "reset without an element";

    const auto follow = readFromXml ("fillColorOn=\"ff4fa3ff\" fillColorOff=\"ff34363c\" fillColorOnClip=\"ffe05050\"");
    EXPECT_EQ (follow.fillColorOnPreClip, on);
    EXPECT_EQ (follow.fillColorOffPreClip, off);
    EXPECT_EQ (follow.fillColorOnClip, onClip);
    EXPECT_EQ (follow.fillColorOffClip.getARGB(), 0u);

    const auto own = fixtureRecord ("vertical");
    EXPECT_EQ (own.bounds, juce::Rectangle<int> (10, 10, 12, 120));
    EXPECT_EQ (own.fillColorOnPreClip, onPre);
    EXPECT_EQ (own.fillColorOffPreClip, offPre);
    EXPECT_FLOAT_EQ (own.preclipAt, 0.75f);
    EXPECT_FLOAT_EQ (own.clipAt, 0.9f);

    EXPECT_EQ (readFromXml ("positionX=\"3\" width=\"9\"").bounds, juce::Rectangle<int>()) << "no size fallback";
}

TEST (MeterReader, ModeAndTypeIgnoreLetterCase)
{
    const std::pair<const char*, bool> modes[] = {
        { "mode=\"horizontal\"", true }, { "mode=\"HORIZONTAL\"", true }, { "mode=\"Horizontal\"", true },
        { "mode=\"vertical\"", false },  { "mode=\"horiz\"", false },     { "mode=\"\"", false },
        { "", false },
    };
    for (const auto& [attributes, horizontal] : modes)
        EXPECT_EQ (readFromXml (attributes).horizontal, horizontal) << attributes;

    const std::pair<const char*, int> types[] = {
        { "type=\"gain\"", 1 }, { "type=\"GAIN\"", 1 },        { "type=\"vu\"", 2 },  { "type=\"Vu\"", 2 },
        { "type=\"vu_internal\"", 3 }, { "type=\"VU_Internal\"", 3 }, { "type=\"peak\"", 0 }, { "type=\"2\"", 0 },
        { "", 0 },
    };
    for (const auto& [attributes, type] : types)
        EXPECT_EQ (readFromXml (attributes).type, type) << attributes;
}

TEST (QVLMeter, TheClipThresholdIsClampedAndThePreClipOneKept)
{
    auto record = fixtureRecord ("overTheTop");
    EXPECT_FLOAT_EQ (record.clipAt, 1.2f);
    EXPECT_FLOAT_EQ (record.preclipAt, 1.2f);
    record.fillColorOnPreClip = onPre;
    record.fillColorOffPreClip = offPre;

    const auto meter = createQVLMeter (record);
    MeterProperties stored;
    meter->getProperties (stored);
    EXPECT_EQ (stored.clipAt, 1.0f);
    EXPECT_FLOAT_EQ (stored.preclipAt, 1.2f);
    EXPECT_EQ (stored.bounds, juce::Rectangle<int> (30, 50, 200, 12));
    EXPECT_EQ (meter->getBounds(), stored.bounds);

    meter->setTopLeftPosition (0, 0);
    meter->getProperties (stored);
    EXPECT_EQ (stored.bounds, juce::Rectangle<int> (0, 0, 200, 12)) << "the current bounds";

    // No pre-clip zone and no clip zone, empty or full.
    EXPECT_EQ (runs (*meter, "meter-over-the-top-empty"), (Runs { { off.getARGB(), 200 } }));
    meter->setLevel (1.0f);
    EXPECT_EQ (runs (*meter, "meter-over-the-top-full"), (Runs { { on.getARGB(), 200 } }));
}

TEST (QVLMeter, LevelsAreKeptWithinZeroAndOne)
{
    auto meter = createQVLMeter (fixtureRecord ("vertical"));
    meter->setLevel (0.5f);
    meter->setLevel (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (meter->getLevel(), 0.0f);
    EXPECT_EQ (runs (*meter, "meter-nan"),
               (Runs { { offClip.getARGB(), 12 }, { offPre.getARGB(), 18 }, { off.getARGB(), 90 } }));

    meter->setLevel (1.5f);
    EXPECT_EQ (meter->getLevel(), 1.0f);
    EXPECT_EQ (runs (*meter, "meter-full"),
               (Runs { { onClip.getARGB(), 12 }, { onPre.getARGB(), 18 }, { on.getARGB(), 90 } }));

    meter->setLevel (-0.1f);
    EXPECT_EQ (meter->getLevel(), 0.0f);
}

TEST (QVLMeter, ZonesInBothOrientations)
{
    auto vertical = createQVLMeter (fixtureRecord ("vertical"));
    vertical->setLevel (0.5f);
    EXPECT_EQ (runs (*vertical, "meter-vertical-half"),
               (Runs { { offClip.getARGB(), 12 }, { offPre.getARGB(), 18 }, { off.getARGB(), 30 }, { on.getARGB(), 60 } }));
    vertical->setLevel (0.8f);   // the bar's top at 24, in the pre-clip zone
    EXPECT_EQ (runs (*vertical, "meter-vertical-pre-clip"),
               (Runs { { offClip.getARGB(), 12 }, { offPre.getARGB(), 12 }, { onPre.getARGB(), 6 }, { on.getARGB(), 90 } }));

    auto horizontal = createQVLMeter (fixtureRecord ("horizontal"));
    horizontal->setLevel (0.8f);
    EXPECT_EQ (runs (*horizontal, "meter-horizontal-pre-clip"),
               (Runs { { on.getARGB(), 150 }, { onPre.getARGB(), 10 }, { offPre.getARGB(), 20 }, { offClip.getARGB(), 20 } }));
    horizontal->setLevel (0.95f);
    EXPECT_EQ (runs (*horizontal, "meter-horizontal-clip"),
               (Runs { { on.getARGB(), 150 }, { onPre.getARGB(), 30 }, { onClip.getARGB(), 10 }, { offClip.getARGB(), 10 } }));

    // A clip threshold below the pre-clip one hides the pre-clip zone.
    auto record = fixtureRecord ("horizontal");
    record.clipAt = 0.5f;
    auto swapped = createQVLMeter (record);
    swapped->setLevel (1.0f);
    EXPECT_EQ (runs (*swapped, "meter-horizontal-clip-below-pre-clip"),
               (Runs { { on.getARGB(), 100 }, { onClip.getARGB(), 100 } }));
}

TEST (QVLMeter, AmplitudesOnTheScaleOfEachType)
{
    struct Case
    {
        const char* type;
        float amplitude, floor, ceiling;
        float db, level, preclipAt, clipAt;
    };
    const Case cases[] = {
        { "gain", 0.0f, -60.0f, 0.0f, -60.0f, 0.0f, 0.75f, 0.9f },
        { "gain", 0.1f, -60.0f, 0.0f, -20.0f, 40.0f / 60.0f, 0.75f, 0.9f },
        { "gain", 2.0f, -60.0f, 0.0f, 0.0f, 1.0f, 0.75f, 0.9f },
        { "vu", 1.0f, -40.0f, 20.0f, 0.0f, 40.0f / 60.0f, 0.75f, 40.0f / 60.0f },
        { "vu", 0.0f, -40.0f, 20.0f, -40.0f, 0.0f, 0.75f, 40.0f / 60.0f },
        { "vu", 10.0f, -40.0f, 20.0f, 10.0f, 50.0f / 60.0f, 0.75f, 40.0f / 60.0f },
        { "vu_internal", 1.0f, -40.0f, 20.0f, 0.0f, 40.0f / 60.0f, 40.0f / 60.0f, 52.0f / 60.0f },
        { "", 1.0f, -40.0f, 20.0f, 0.0f, 0.0f, 0.75f, 0.9f },
    };
    for (const auto& c : cases)
    {
        auto record = fixtureRecord ("vertical");
        record.type = readFromXml (juce::String ("type=\"") + c.type + "\"").type;
        auto meter = createQVLMeter (record);
        meter->setLevel (0.3f);
        EXPECT_FLOAT_EQ (meter->setLevelFromLinear (c.amplitude, c.floor, c.ceiling), c.db) << c.type << c.amplitude;
        EXPECT_NEAR (meter->getLevel(), c.level, 1.0e-6) << c.type << c.amplitude;
        MeterProperties p;
        meter->getProperties (p);
        EXPECT_NEAR (p.preclipAt, c.preclipAt, 1.0e-6) << c.type;
        EXPECT_NEAR (p.clipAt, c.clipAt, 1.0e-6) << c.type;
        EXPECT_EQ (meter->getType(), record.type);
    }
}

TEST (QVLMeter, AScaleWithoutRangeDrawsSafely)
{
    auto record = fixtureRecord ("vertical");
    record.type = MeterProperties::vu;
    auto meter = createQVLMeter (record);
    meter->setLevelFromLinear (1.0f, 0.0f, 0.0f);   // the thresholds become 0 / 0
    EXPECT_EQ (meter->getLevel(), 0.0f);
    testsupport::takeSnapshot (*meter, "meter-no-range");

    record.preclipAt = 1.0e30f;
    auto huge = createQVLMeter (record);
    huge->setLevel (1.0f);
    EXPECT_EQ (runs (*huge, "meter-huge-threshold").back().first, on.getARGB());
}

TEST (QVLMeter, TheFixtureMeters)
{
    // For a person to look at.
    juce::Component holder;
    holder.setSize (240, 140);
    std::vector<std::unique_ptr<QVLMeter>> meters;
    const std::pair<const char*, float> levels[] = { { "vertical", 0.82f }, { "horizontal", 0.95f },
                                                     { "internal", 0.0f }, { "overTheTop", 0.6f } };
    for (const auto& [name, level] : levels)
    {
        meters.push_back (createQVLMeter (fixtureRecord (name)));
        meters.back()->setLevel (level);
        holder.addAndMakeVisible (*meters.back());
    }
    meters[2]->setLevelFromLinear (2.0f, -40.0f, 20.0f);
    const auto shot = testsupport::takeSnapshot (holder, "meters", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (16, 125, on));
}

//==============================================================================
TEST (QVLMeterComponent, TheValueFillsTheBarImageWithinTheRange)
{
    juce::Image background (juce::Image::ARGB, 100, 10, true);
    background.clear (background.getBounds(), off);
    juce::Image bar (juce::Image::ARGB, 100, 10, true);
    bar.clear (bar.getBounds(), on);

    QVLMeterComponent meter;
    meter.setBounds (0, 0, 110, 20);
    meter.setImages (background, bar, 5, 5);
    meter.setAuxValues (0.0f, 200.0f);
    meter.applyValueReply (50, 0, "50");
    EXPECT_DOUBLE_EQ (meter.getFillFraction(), 0.25);
    EXPECT_EQ (meter.getControlValue(), 50);

    const std::pair<int, juce::Rectangle<int>> expected[] = {
        { QVLMeterComponent::fromLeft, { 5, 5, 25, 10 } },
        { QVLMeterComponent::fromRight, { 80, 5, 25, 10 } },
        { QVLMeterComponent::fromTop, { 5, 5, 100, 2 } },
        { QVLMeterComponent::fromBottom, { 5, 13, 100, 2 } },
    };
    for (const auto& [direction, destination] : expected)
    {
        meter.setDirection (direction);
        juce::Rectangle<int> source, target;
        meter.getBarRectangles (source, target);
        EXPECT_EQ (target, destination) << direction;
        EXPECT_EQ (source.getWidth(), destination.getWidth());
    }

    meter.setDirection (QVLMeterComponent::fromLeft);
    const auto shot = testsupport::takeSnapshot (meter, "meter-component");
    EXPECT_TRUE (shot.hasColourAt (10, 10, on));
    EXPECT_TRUE (shot.hasColourAt (40, 10, off));

    meter.setAuxValues (100.0f, 100.0f);
    EXPECT_EQ (meter.getFillFraction(), 0.0) << "an empty range";
    meter.setAuxValues (0.0f, 10.0f);
    EXPECT_EQ (meter.getFillFraction(), 1.0) << "clamped";
}
} // namespace qvlmetertest
