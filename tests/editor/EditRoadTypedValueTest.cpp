// Numbers typed in the units a page shows them in, turned into what the unit
// takes: a 0..10 knob as a position, a level in dB as a linear factor on
// firmware up to 30 and as dB over the display scale from 31 on, anything
// else over its display scale.

#include "EditRoadFixture.h"

#include "model/K3EffectManager.h"
#include "model/ParamDefinition.h"

namespace apptest
{
namespace
{
constexpr uint16_t ampDrive = 1;  // 0..10, display kind 5
constexpr uint16_t ampLevel = 21; // dB, display kind 6

class EditRoadTypedValueTest : public EditRoadFixture
{
protected:
    ParamDefinition::Ptr definition (uint16_t paramId)
    {
        return app->get().getEffectManager()->findParamDefinition (amp1, paramId);
    }

    SimEnvelope typeInto (uint16_t paramId, float number)
    {
        const auto before = setsOf (amp1, paramId).size();
        editor().setParamFromDisplayValue (amp1, paramId, number);
        EXPECT_TRUE (waitForSets (amp1, paramId, before + 1));
        const auto sets = setsOf (amp1, paramId);
        return sets.empty() ? SimEnvelope {} : sets.back();
    }
};
} // namespace

TEST_F (EditRoadTypedValueTest, NumbersBecomePositionsOrPlainValuesByDisplayKind)
{
    connectAndShow (amp1);
    ASSERT_TRUE (readDefinitions (amp1, { ampDrive, ampLevel }));
    ASSERT_NE (definition (ampDrive), nullptr);
    ASSERT_EQ (definition (ampDrive)->getDisplayKind(), 5);
    ASSERT_NE (definition (ampLevel), nullptr);
    ASSERT_EQ (definition (ampLevel)->getDisplayKind(), 6);

    struct Case
    {
        uint16_t paramId;
        float typed;
        uint32_t kind;
        float sent;
    };
    const float levelScale = definition (ampLevel)->getDisplayScale();
    ASSERT_NE (levelScale, 0.0f);
    cacheFromUnit (amp1, ampDrive);
    const Case cases[] = {
        { ampDrive, 6.0f, 82, 0.6f },
        { ampDrive, 12.0f, 82, 1.0f },   // clamped to the top
        { ampDrive, -3.0f, 82, 0.0f },   // and to the bottom
        { ampLevel, -6.0f, 9, -6.0f / levelScale }, // firmware 33: dB over the scale
    };
    for (const auto& c : cases)
    {
        const auto sent = typeInto (c.paramId, c.typed);
        EXPECT_EQ (sent.command, c.kind) << c.paramId << " " << c.typed;
        EXPECT_NEAR (sent.valueAsFloat(), c.sent, 1.0e-5f) << c.paramId << " " << c.typed;
    }
    // The unit took the last ones.
    EXPECT_NEAR (unitPlain (amp1, ampLevel), -6.0f, 0.01f);
    EXPECT_NEAR (unitPosition (amp1, ampDrive), 0.0f, 1.0e-4f);

    // Every typed value is a step of the page's history.
    EXPECT_TRUE (editor().getUndoManager().canUndo());
}

TEST_F (EditRoadTypedValueTest, LevelsInDecibelsAreLinearFactorsOnFirmware30)
{
    SimIdentity identity;
    identity.firmwareMajor = 30;
    connectAndShow (amp1, identity);
    ASSERT_TRUE (readDefinitions (amp1, { ampLevel }));

    const auto sent = typeInto (ampLevel, -6.0f);
    EXPECT_EQ (sent.command, 9u);
    EXPECT_NEAR (sent.valueAsFloat(), 0.501f, 0.001f);
}

TEST_F (EditRoadTypedValueTest, AParameterWithoutDefinitionTakesTheNumberAsItIs)
{
    connectAndShow (amp1);
    // The unit defines no parameter past the block's last one.
    const auto unknown = (uint16_t) getEffectParamCount (amp1);
    ASSERT_GT (unknown, 0);
    ASSERT_EQ (definition (unknown), nullptr);
    const auto sent = typeInto (unknown, 7.5f);
    EXPECT_EQ (sent.command, 9u);
    EXPECT_FLOAT_EQ (sent.valueAsFloat(), 7.5f);

    // A number that is not one sends nothing.
    unit->clearLog();
    editor().setParamFromDisplayValue (amp1, ampDrive, std::numeric_limits<float>::quiet_NaN());
    runTicks (5);
    EXPECT_TRUE (setsOf (amp1, ampDrive).empty());
}
}
