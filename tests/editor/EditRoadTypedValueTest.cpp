// Numbers typed in the units a page shows them in, turned into what the unit
// takes: a 0..10 knob as a position, a level in dB as a linear factor on
// firmware up to 30 and as dB over the display scale from 31 on, anything
// else over its display scale.

#include "EditRoadFixture.h"

#include "app/MainContentComponent.h"
#include "grid/GridUnitContent.h"
#include "model/K3EffectManager.h"
#include "model/ParamDefinition.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/TarqonReadout.h"

#include <cmath>

namespace apptest::editroadtypedvaluetest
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

    // Connected to a unit of the firmware with a window for typed keys, the
    // amp shown and the definitions of its gain and level read.
    void connectTyping (int firmwareMajor)
    {
        SimIdentity identity;
        identity.firmwareMajor = firmwareMajor;
        makeUnit (identity);
        startApplication();
        ASSERT_TRUE (waitUntilAccepted());
        waitIdle();
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
        show (amp1);
        ASSERT_TRUE (readDefinitions (amp1, { ampDrive, ampLevel }));
    }

    // Types the text into the readout of the page's knob of the parameter
    // and presses Return, as a person does; the set the unit then receives.
    SimEnvelope typeIntoKnob (uint16_t paramId, const juce::String& text)
    {
        auto* knob = dynamic_cast<QVLRotaryKnob*> (controlFor (paramId));
        EXPECT_NE (knob, nullptr) << paramId;
        if (knob == nullptr || knob->getValueReadout() == nullptr)
            return {};
        const auto before = setsOf (amp1, paramId).size();
        EXPECT_TRUE (knob->openValueEditor());
        if (auto* field = knob->getValueReadout()->getEditor())
            field->selectAll();
        input->typeText (text);
        input->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (waitForSets (amp1, paramId, before + 1)) << text;
        const auto sets = setsOf (amp1, paramId);
        return sets.size() > before ? sets.back() : SimEnvelope {};
    }

    void typedNumbersReachTheUnit (int firmwareMajor)
    {
        connectTyping (firmwareMajor);
        ASSERT_FALSE (HasFatalFailure());
        ASSERT_NE (definition (ampDrive), nullptr);
        ASSERT_EQ (definition (ampDrive)->getDisplayKind(), 5);
        ASSERT_NE (definition (ampLevel), nullptr);
        ASSERT_EQ (definition (ampLevel)->getDisplayKind(), 6);
        const float levelScale = definition (ampLevel)->getDisplayScale();
        ASSERT_NE (levelScale, 0.0f);

        // A 0..10 gain goes as a position; a level in dB as a linear
        // factor up to firmware 30, over its display scale from 31 on.
        const struct { uint16_t paramId; const char* typed; uint32_t kind; float sent; } cases[] = {
            { ampDrive, "6", 82, 0.6f },
            { ampDrive, "12", 82, 1.0f },
            { ampLevel, "-6", 9, firmwareMajor <= 30 ? std::pow (10.0f, -6.0f / 20.0f) : -6.0f / levelScale },
        };
        for (const auto& c : cases)
        {
            const auto sent = typeIntoKnob (c.paramId, c.typed);
            EXPECT_EQ (sent.command, c.kind) << c.typed;
            EXPECT_NEAR (sent.valueAsFloat(), c.sent, 1.0e-4f) << c.typed;
        }
        if (firmwareMajor <= 30)
        {
            EXPECT_NEAR (setsOf (amp1, ampLevel).back().valueAsFloat(), 0.501f, 0.001f);
        }
        EXPECT_NEAR (unitPosition (amp1, ampDrive), 1.0f, 1.0e-4f);
    }
};
} // namespace

// A number typed into a knob's readout, and the next click goes to another
// block in the grid before Return: the number still reaches the unit's amp.
TEST_F (EditRoadTypedValueTest, ANumberBeingTypedWhenAnotherBlockIsClickedInTheGridReachesTheUnit)
{
    connectTyping (33);
    ASSERT_FALSE (HasFatalFailure());
    auto* grid = window().getContent()->getGrid();
    juce::Component* otherCell = nullptr;
    for (int row = 0; row < 6 && otherCell == nullptr; ++row)
        for (int column = 0; column < 14 && otherCell == nullptr; ++column)
            if (const auto id = grid->getCellEffectId (row, column); id != 0 && id != amp1 && id < 1024)
                otherCell = grid->getCell (row, column);
    ASSERT_NE (otherCell, nullptr);

    auto* knob = dynamic_cast<QVLRotaryKnob*> (controlFor (ampDrive));
    ASSERT_TRUE (knob != nullptr && knob->getValueReadout() != nullptr);
    const auto before = setsOf (amp1, ampDrive).size();
    ASSERT_TRUE (knob->openValueEditor());
    if (auto* field = knob->getValueReadout()->getEditor())
        field->selectAll();
    input->typeText ("4");
    input->click (*otherCell, { 20.0f, 30.0f });
    ASSERT_TRUE (pollEditor ([&] { return editor().getEffectId() != amp1; }));

    ASSERT_TRUE (waitForSets (amp1, ampDrive, before + 1));
    EXPECT_EQ (setsOf (amp1, ampDrive).back().command, 82u);
    EXPECT_NEAR (setsOf (amp1, ampDrive).back().valueAsFloat(), 0.4f, 1.0e-4f);
    EXPECT_TRUE (pumpEditor ([&] { return std::abs (unitPosition (amp1, ampDrive) - 0.4f) < 1.0e-3f; }));
}

TEST_F (EditRoadTypedValueTest, TypedIntoTheReadoutOnFirmware30)
{
    typedNumbersReachTheUnit (30);
}

TEST_F (EditRoadTypedValueTest, TypedIntoTheReadoutOnFirmware31)
{
    typedNumbersReachTheUnit (31);
}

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
    // The value the first typed number's undo step goes back to, as the
    // page's reads bring it.
    ASSERT_TRUE (waitForUnitValueRead (amp1, ampDrive));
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
