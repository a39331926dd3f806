#include <gtest/gtest.h>

#include <limits>

#include "ControlRecords.h"
#include "RepaintCounter.h"
#include "controls/K3MeterCtrl.h"
#include "support/Snapshot.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLLine.h"
#include "widgets/QVLMeter.h"
#include "widgets/TarqonReadout.h"

// The meter control with the shipped skin's meter kinds: levels, texts, the
// marker line, the lit colours' alpha, and a picture of the three kinds.
namespace
{
using controltest::readShippedKind;

const juce::Colour backdrop = testsupport::darkBackground;
const juce::Colour accent { 0xff4fa3ff };
const juce::Colour clipRed { 0xffe05050 };
const juce::Colour markerGreen { 0xff50e070 };

std::unique_ptr<K3MeterCtrl> meterOfKind (const char* kind, float floorDb = -30.0f, float ceilingDb = 0.0f)
{
    auto control = createK3MeterCtrl (readShippedKind (readMeterCtrlProperties, kind));
    control->setParamName ("Level");
    control->setRange (floorDb, ceilingDb);
    return control;
}

juce::String readoutText (const K3MeterCtrl& c)
{
    return c.getReadout()->getDisplayText();
}
}

//==============================================================================
TEST (MeterCtrlReader, ReadsTheChildrenOfTheShippedKinds)
{
    const auto gain = readShippedKind (readMeterCtrlProperties, "meterGainVert");
    EXPECT_EQ (gain.bounds, juce::Rectangle<int> (0, 0, 84, 294));
    EXPECT_EQ (gain.meter.type, (int) MeterProperties::gain);
    EXPECT_EQ (gain.meter.bounds, juce::Rectangle<int> (30, 28, 24, 230));
    EXPECT_EQ (gain.slotMeter.fillColor, juce::Colour (0xff34363c));
    EXPECT_FALSE (gain.readout.editable);
    EXPECT_TRUE (gain.label.loaded);
    EXPECT_EQ (gain.lineIndicator.color, juce::Colour (0xff5a5d66));

    EXPECT_EQ (readShippedKind (readMeterCtrlProperties, "meterVuVert").meter.type, (int) MeterProperties::vu);
    const auto relative = readShippedKind (readMeterCtrlProperties, "meterRelVertNoReadout");
    EXPECT_EQ (relative.meter.type, (int) MeterProperties::none);
    EXPECT_TRUE (relative.readout.bounds.isEmpty());

    // Other children are skipped, the last of two wins, "vu_internal" is
    // type 3; without a skin the record is only reset.
    const juce::String xml = "<Widget bounds=\"1,2,3,4\"><Widget name=\"meter\" type=\"gain\" bounds=\"1,1,1,1\"/>"
                             "<Widget name=\"bar\" bounds=\"7,7,7,7\"/>"
                             "<Widget name=\"meter\" type=\"vu_internal\" bounds=\"2,2,2,2\"/></Widget>";
    const auto other = controltest::readFromXml (readMeterCtrlProperties, xml);
    EXPECT_EQ (other.meter.bounds, juce::Rectangle<int> (2, 2, 2, 2));
    EXPECT_EQ (other.meter.type, (int) MeterProperties::vuInternal);
    EXPECT_FALSE (other.label.loaded);
    EXPECT_EQ (other.lineIndicator.lineThickness, 1.0f);
    auto element = parseXmlText (xml);
    auto reset = gain;
    readMeterCtrlProperties (nullptr, element.get(), reset);
    EXPECT_TRUE (reset.bounds.isEmpty());
    EXPECT_EQ (reset.meter.type, (int) MeterProperties::none);
}

TEST (K3MeterCtrl, GainMeterShowsDecibelsOnItsScale)
{
    auto meter = meterOfKind ("meterGainVert");
    EXPECT_EQ (meter->getLabel()->getText(), "Level");
    EXPECT_FALSE (meter->getReadout()->isEditable());
    EXPECT_FALSE (meter->getWantsKeyboardFocus());

    // 20 log10 (0.5) is -6.02 dB: 24 of 30 dB, the bar at 80 %; the caller's
    // text is not used.
    meter->setLevel (0.5f, "ignored");
    EXPECT_EQ (readoutText (*meter), "-6.0 dB");
    EXPECT_NEAR (meter->getMeter()->getLevel(), 0.8f, 0.001f);

    // Silence is -60 dB, held at the floor.
    meter->setLevel (0.0f, "ignored");
    EXPECT_EQ (readoutText (*meter), "-30.0 dB");
    EXPECT_EQ (meter->getMeter()->getLevel(), 0.0f);

    // Above the ceiling: held at the top.
    meter->setLevel (4.0f, {});
    EXPECT_EQ (readoutText (*meter), "0.0 dB");
    EXPECT_EQ (meter->getMeter()->getLevel(), 1.0f);

    // VU meters work in power dB: 0.5 is -3.0 dB.
    auto vu = meterOfKind ("meterVuVert", -20.0f, 5.0f);
    vu->setLevel (0.5f, {});
    EXPECT_EQ (readoutText (*vu), "-3.0 dB");

    // setLevelInDb converts whatever the type.
    auto relative = meterOfKind ("meterRelVertNoReadout");
    relative->setLevelInDb (0.5f);
    meter->setLevelInDb (0.1f);
    EXPECT_EQ (readoutText (*meter), "-20.0 dB");
}

// A level that is no number is silence: the floor, never "nan dB", on every
// road into the meter.
TEST (K3MeterCtrl, ALevelThatIsNoNumberShowsTheFloor)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (auto* kind : { "meterGainVert", "meterVuVert" })
    {
        auto meter = meterOfKind (kind, -24.0f, 6.0f);
        meter->setLevel (0.5f, {});
        meter->setLevel (nan, {});
        EXPECT_EQ (readoutText (*meter), "-24.0 dB") << kind;
        EXPECT_EQ (meter->getMeter()->getLevel(), 0.0f) << kind;

        meter->setLevel (0.5f, {});
        meter->setLevelInDb (nan);
        EXPECT_EQ (readoutText (*meter), "-24.0 dB") << kind;
        EXPECT_EQ (meter->getMeter()->getLevel(), 0.0f) << kind;
    }
}

TEST (K3MeterCtrl, RelativeMeterShowsTheProportionAndTheText)
{
    auto meter = createK3MeterCtrl (readShippedKind (readMeterCtrlProperties, "meterGainVert"));
    auto record = meter->getMeterProperties();
    record.type = MeterProperties::none;
    meter->setMeter (record, {});

    meter->setLevel (0.25f, "25 %");
    EXPECT_EQ (meter->getMeter()->getLevel(), 0.25f);
    EXPECT_EQ (readoutText (*meter), "25 %");

    meter->setLevelAndText (0.75f, "Three quarters");
    EXPECT_EQ (meter->getMeter()->getLevel(), 0.75f);
    EXPECT_EQ (readoutText (*meter), "Three quarters");

    meter->setValueText ("From the page");
    EXPECT_EQ (readoutText (*meter), "From the page");
}

TEST (K3MeterCtrl, WithoutChildrenNothingHappens)
{
    K3MeterCtrl bare;
    bare.setLevel (0.5f, "x");
    bare.setLevelInDb (0.5f);
    bare.setLevelAndText (0.5f, "x");
    bare.setRange (-30.0f, 0.0f);
    bare.setAlpha (0.5f);
    bare.setValueText ("x");
    bare.setParamName ("Name");
    EXPECT_EQ (bare.getMeter(), nullptr);
    EXPECT_EQ (bare.getReadout(), nullptr);
}

TEST (K3MeterCtrl, MarkerRowFollowsItsLevel)
{
    auto meter = meterOfKind ("meterGainVert");
    const auto bar = meter->getMeter()->getBounds();
    ASSERT_EQ (bar.getHeight(), 230);

    // No marker while switched off or at level 0.
    meter->setMarkerLevel (0.5f);
    EXPECT_TRUE (meter->getMarkerArea().isEmpty());
    meter->setMarker (true, markerGreen);
    meter->setMarkerLevel (0.0f);
    EXPECT_TRUE (meter->getMarkerArea().isEmpty());

    // 0.001 of 230 pixels rounds to 0 rows but still draws on the bottom row,
    // 15 pixels wider than the bar on each side.
    meter->setMarkerLevel (0.001f);
    EXPECT_EQ (meter->getMarkerArea(), juce::Rectangle<int> (bar.getX() - 15, bar.getBottom() - 1, bar.getWidth() + 30, 1));
    meter->setMarkerLevel (0.5f);
    EXPECT_EQ (meter->getMarkerArea().getY(), bar.getBottom() - 115);
    meter->setMarkerLevel (std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (meter->getMarkerArea().isEmpty());
}

TEST (K3MeterCtrl, MarkerRepaintsOnlyWhenSomethingChanged)
{
    auto meter = meterOfKind ("meterGainVert");
    auto& repaints = controltest::RepaintCounter::attachTo (*meter);

    meter->setMarker (false, juce::Colour (0xffff0000));
    meter->setMarkerLevel (0.0f);
    EXPECT_EQ (repaints.count, 0);

    meter->setMarker (true, markerGreen);
    EXPECT_EQ (repaints.count, 1);
    meter->setMarker (true, markerGreen);
    EXPECT_EQ (repaints.count, 1);
    meter->setMarkerLevel (0.3f);
    meter->setMarkerLevel (0.3f);
    EXPECT_EQ (repaints.count, 2);
}

TEST (K3MeterCtrl, AlphaChangesOnlyTheLitColours)
{
    auto meter = meterOfKind ("meterGainVert");
    const auto before = meter->getMeterProperties();
    const auto readBack = readShippedKind (readMeterCtrlProperties, "meterGainVert");
    ASSERT_EQ (before.bounds, readBack.meter.bounds);

    struct Case { float alpha; uint8_t expected; };
    for (const auto& c : { Case { 0.5f, 128 }, Case { 0.75f, 191 }, Case { -1.0f, 0 }, Case { 2.0f, 255 }, Case { 0.0f, 0 } })
    {
        meter->setAlpha (c.alpha);
        const auto& after = meter->getMeterProperties();
        for (auto lit : { after.fillColorOn, after.fillColorOnPreClip, after.fillColorOnClip })
            EXPECT_EQ (lit.getAlpha(), c.expected) << c.alpha;
        EXPECT_EQ (after.fillColorOn.withAlpha ((uint8_t) 255), before.fillColorOn) << "only the alpha byte changes";
        EXPECT_EQ (after.fillColorOff, before.fillColorOff);
        EXPECT_EQ (after.fillColorOffPreClip, before.fillColorOffPreClip);
        EXPECT_EQ (after.fillColorOffClip, before.fillColorOffClip);

        // The meter itself draws with them, where it stands.
        MeterProperties shown;
        meter->getMeter()->getProperties (shown);
        EXPECT_EQ (shown.fillColorOn, after.fillColorOn);
        EXPECT_EQ (shown.bounds, before.bounds);
    }
}

//==============================================================================
TEST (MeterGallery, GainVuAndRelativeMetersWithMarker)
{
    juce::Component area;
    area.setSize (300, 310);

    auto gain = meterOfKind ("meterGainVert");
    gain->setParamName ("Gain");
    gain->setLevel (0.5f, {});
    gain->setMarker (true, markerGreen);
    gain->setMarkerLevel (0.9f);
    gain->setTopLeftPosition (10, 8);

    auto vu = meterOfKind ("meterVuVert", -20.0f, 5.0f);
    vu->setParamName ("Output");
    vu->setLevel (2.5f, {});     // +4 dB: into the clip zone above 0 dB
    vu->setTopLeftPosition (106, 8);

    auto relative = meterOfKind ("meterRelVertNoReadout");
    relative->setParamName ("Reduction");
    relative->setLevel (0.25f, "25 %");
    relative->setTopLeftPosition (202, 8);

    for (auto* m : { gain.get(), vu.get(), relative.get() })
        area.addAndMakeVisible (*m);

    const auto shot = testsupport::takeSnapshot (area, "meter-controls", backdrop);

    // The gain bar is lit just below 80 % of its height and not above it.
    const auto bar = gain->getMeter()->getBounds() + gain->getPosition();
    const auto at80 = bar.getBottom() - (int) (0.8f * (float) bar.getHeight());
    EXPECT_TRUE (shot.hasColourAt (bar.getCentreX(), at80 + 2, accent, 6));
    EXPECT_TRUE (shot.lacksColourAt (bar.getCentreX(), at80 - 3, accent, 40));

    // The marker line at 90 %, beside the bar where nothing else paints.
    const auto marker = gain->getMarkerArea() + gain->getPosition();
    EXPECT_TRUE (shot.hasColourAt (marker.getX() + 2, marker.getY(), markerGreen, 6));

    // The VU meter's top is in the clip colour, its bottom in the lit colour.
    const auto vuBar = vu->getMeter()->getBounds() + vu->getPosition();
    EXPECT_TRUE (shot.hasColourAt (vuBar.getCentreX(), vuBar.getY() + 30, clipRed, 6));
    EXPECT_TRUE (shot.hasColourAt (vuBar.getCentreX(), vuBar.getBottom() - 5, accent, 6));
    EXPECT_EQ (readoutText (*vu), "4.0 dB");

    // The relative meter fills a quarter.
    const auto relBar = relative->getMeter()->getBounds() + relative->getPosition();
    EXPECT_TRUE (shot.hasColourAt (relBar.getCentreX(), relBar.getBottom() - 50, accent, 6));
    EXPECT_TRUE (shot.lacksColourAt (relBar.getCentreX(), relBar.getBottom() - 65, accent, 40));
}
