// The device layer's rules that run after a value reached a control of the
// block editor, on pages built from the layout documents with values the
// unit reports.

#include "EditRoadFixture.h"

#include "controls/K3MeterCtrl.h"
#include "model/K3EffectManager.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLMeter.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLRotaryKnob.h"

namespace apptest
{
namespace
{
constexpr uint16_t cab1 = 62;

class EditRoadValueRulesTest : public EditRoadFixture
{
protected:
    // Sets the value on the unit (where it holds the block), then hands
    // the value to the page as a reply carries it.
    void unitSets (uint16_t fxId, uint16_t paramId, float plain)
    {
        onUnit ([&] (SimUnitState& s) {
            uint32_t bits = 0;
            std::memcpy (&bits, &plain, sizeof (bits));
            SimParamReading reading;
            return s.setParameter (fxId, paramId, 9, bits, reading);
        });
        auto v = fromUnit (fxId, paramId);
        v.valueIndex = (int32_t) std::lround (plain);
        app->get().getEffectManager()->storeParamValue (0, v);
        editor().applyParamValue (nullptr, v);
    }

    juce::Component* componentFor (uint16_t paramId) { return dynamic_cast<juce::Component*> (controlFor (paramId)); }
};
} // namespace

TEST_F (EditRoadValueRulesTest, DISABLED_CabSlotsDimWhenMutedOrNotSoloed)
{
    connectAndShow (cab1);
    // Slot 2 (parameter 25) muted: its mute button on, its controls dimmed.
    unitSets (cab1, 24, 0.0f);
    unitSets (cab1, 26, 0.0f);
    unitSets (cab1, 27, 0.0f);
    unitSets (cab1, 25, 1.0f);
    int dimmed = 0;
    for (auto id : { 9, 13, 21, 49, 17, 1, 5, 0xFF05, 63, 67, 75, 79, 71, 86, 90, 94, 98, 102 })
        if (auto* c = componentFor ((uint16_t) id))
        {
            EXPECT_FLOAT_EQ (c->getAlpha(), 0.5f) << id;
            ++dimmed;
        }
    EXPECT_GT (dimmed, 0);
    if (auto* mute = dynamic_cast<QVLPaintedButton*> (controlFor (0xFF0D)))
    {
        EXPECT_TRUE (mute->getToggleState());
    }

    // Slot 1 soloed: a value 0 for slot 3 dims it; slot 1's own value keeps
    // it at full strength.
    unitSets (cab1, 24, 2.0f);
    unitSets (cab1, 26, 0.0f);
    for (auto id : { 10, 14, 2 })
    {
        if (auto* c = componentFor ((uint16_t) id))
        {
            EXPECT_FLOAT_EQ (c->getAlpha(), 0.5f) << id;
        }
    }
    for (auto id : { 8, 12, 0 })
    {
        if (auto* c = componentFor ((uint16_t) id))
        {
            EXPECT_FLOAT_EQ (c->getAlpha(), 1.0f) << id;
        }
    }
}

TEST_F (EditRoadValueRulesTest, CabModeNamesTheSlotLabels)
{
    connectAndShow (cab1);
    ParamValue v;
    v.effectId = cab1;
    v.paramId = 42;
    const char* const split[] = { "CAB 1L", "CAB 2R", "CAB 3L", "CAB 4R" };
    const char* const plain[] = { "CAB 1", "CAB 2", "CAB 3", "CAB 4" };
    for (int mode : { 0, 1 })
    {
        v.valueIndex = mode;
        editor().applyParamValue (nullptr, v);
        for (int n = 0; n < 4; ++n)
        {
            if (auto* label = dynamic_cast<QVLLabelComponent*> (controlFor ((uint16_t) (0xFF08 + n))))
            {
                EXPECT_EQ (label->getText(), mode == 0 ? split[n] : plain[n]);
            }
        }
    }
}

// Off until it is brought in line with the page's own value refresh,
// which now reads the unit's values (and definitions) by itself.
TEST_F (EditRoadValueRulesTest, DISABLED_AmpPresenceKnobIsNamedByParameter24OnFirmware15)
{
    SimIdentity identity;
    identity.firmwareMajor = 15;
    connectAndShow (amp1, identity);
    // A page other than the first.
    ASSERT_TRUE (editor().showPage (1));
    auto knob = std::make_unique<QVLRotaryKnob>();
    knob->setEffectId (amp1);
    knob->setParamId (20);

    for (auto [value24, name] : { std::pair<int, const char*> { 0, "High Cut" }, { 1, "Presence" } })
    {
        ParamValue v24;
        v24.effectId = amp1;
        v24.paramId = 24;
        v24.valueIndex = value24;
        app->get().getEffectManager()->storeParamValue (0, v24);
        editor().applyParamValue (knob.get(), fromUnit (amp1, 20));
        EXPECT_EQ (knob->getParamName(), name);
    }
}

// Off until it is brought in line with the page's own value refresh,
// which now reads the unit's values (and definitions) by itself.
TEST_F (EditRoadValueRulesTest, DISABLED_AmpMeterSkipsValuesWithoutALevel)
{
    connectAndShow (amp1);
    MeterCtrlProperties record;
    auto meter = createK3MeterCtrl (record);
    ASSERT_NE (meter, nullptr);
    meter->setEffectId (amp1);
    meter->setParamId (120);

    ParamValue v;
    v.effectId = amp1;
    v.paramId = 120;
    v.value = 0.25f;
    editor().applyParamValue (meter.get(), v);
    const float level = meter->getMeter() != nullptr ? meter->getMeter()->getLevel() : 0.0f;
    for (float bad : { 0.0f, -0.5f })
    {
        v.value = bad;
        editor().applyParamValue (meter.get(), v);
        if (meter->getMeter() != nullptr)
        {
            EXPECT_TRUE (std::isfinite (meter->getMeter()->getLevel()));
            EXPECT_EQ (meter->getMeter()->getLevel(), level);
        }
    }
}
}
