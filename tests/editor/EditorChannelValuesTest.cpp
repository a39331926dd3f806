// The values of a six-channel block (the Multiplexer, channels A to F) on
// the block editor page, against the simulated unit: the effect manager keeps
// values for channels A to D only, so what the page reads on channel E or F
// must not land in another channel's list and be shown as that channel's.

#include "../app/ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "controls/K3RotaryKnob.h"
#include "editor/K3EffectEditorContent.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "sim/SimBlockCatalogue.h"
#include "support/SimDefinitions.h"

namespace apptest
{
namespace
{
constexpr uint16_t amp1 = 58;
constexpr uint16_t multiplexer1 = 191; // six channels
constexpr int channelD = 3;
constexpr int channelE = 4;
constexpr int firstChannelCommand = 2408; // "Channel A" .. "Channel F"

class EditorChannelValuesTest : public ConnectedUnitFixture
{
protected:
    K3EffectEditorContent& editor() { return *window().getContent()->getEffectEditor(); }
    K3EffectManager& effects() { return *app->get().getEffectManager(); }

    // The Multiplexer placed in the grid, the application connected, the
    // block shown in the editor through its grid cell.
    void showMultiplexer()
    {
        makeUnit();
        ASSERT_TRUE (unit->placeBlock (83, multiplexer1));
        connectIdle();
        ASSERT_TRUE (testsupport::loadSimDefinitionsOf (effects(), BlockType::multiplexer));
        ASSERT_TRUE (pollUntil ([&] {
            BlockStatus record;
            return manager()->getBlockInfo (multiplexer1, record)
                   && juce::ByteOrder::littleEndianInt (record.bytes.data() + 24) == 6;
        }, 60000));
        selectInGrid (multiplexer1);
    }

    void selectInGrid (uint16_t effectId)
    {
        juce::Array<GridCell> cells;
        manager()->getGridBlocks (cells);
        for (int index = 0; index < cells.size(); ++index)
            if (cells[index].blockId == effectId)
                window().getContent()->getGrid()->selectCell (index % 6, index / 6);
        ASSERT_TRUE (pollUntil ([&] { return editor().getEffectId() == effectId && editor().isPageDrawn(); }));
    }

    K3RotaryKnob* firstKnob()
    {
        for (auto* control : editor().getControls())
            if (auto* knob = dynamic_cast<K3RotaryKnob*> (control);
                knob != nullptr && knob->getParamId() < getEffectParamCount (multiplexer1))
                return knob;
        return nullptr;
    }

    // The block's channel switched with the channel command of the
    // program (which acts on the block selected in the grid) or at the
    // unit, and the program's block record following it.
    void switchChannel (int channel, bool atUnit = false)
    {
        if (atUnit)
            onUnit ([&] (SimUnitState& s) { return s.setChannel (multiplexer1, channel); });
        else
            target().performFromMenu (firstChannelCommand + channel);
        ASSERT_TRUE (pollUntil ([&] {
            int onUnit = -1, held = -1;
            unit->withState ([&] (SimUnitState& s) { return s.getChannel (multiplexer1, onUnit); });
            return onUnit == channel && manager()->getBlockChannel (multiplexer1, held) && held == channel;
        }));
        waitIdle();
    }

    // Until every request sent is answered and its reply taken in.
    void drain()
    {
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->getNumQueuedRequests() == 0; }, 10000));
        runTicks (3);
    }

    // The text the unit shows for the parameter in its current channel.
    juce::String unitText (int paramId)
    {
        return onUnit ([&] (SimUnitState& s) {
            SimParamReading reading;
            s.readParameter (multiplexer1, paramId, reading);
            return reading.text;
        });
    }

    void setUnitWord (int channel, int paramId, float normalised)
    {
        const auto* definition = SimBlockCatalogue::get().findParam (multiplexer1, paramId);
        ASSERT_NE (definition, nullptr);
        onUnit ([&] (SimUnitState& s) {
            if (auto* block = s.findBlock (multiplexer1))
                block->setWord (channel, paramId, definition->wordFromNormalised (normalised));
            return 0;
        });
    }
};
} // namespace

TEST_F (EditorChannelValuesTest, AValueReadOnChannelEIsNotShownAsChannelDs)
{
    showMultiplexer();
    auto* knob = firstKnob();
    ASSERT_NE (knob, nullptr);
    const auto paramId = knob->getParamId();
    setUnitWord (channelD, paramId, 0.2f);
    setUnitWord (channelE, paramId, 0.8f);

    // Channel D: the page reads and shows D's value, which the effect
    // manager keeps in D's list.
    switchChannel (channelD);
    const auto textD = unitText (paramId);
    ASSERT_TRUE (pollUntil ([&] { return firstKnob() != nullptr && firstKnob()->getValueText() == textD; }));
    ParamValue cached;
    ASSERT_TRUE (effects().getParamValue (multiplexer1, (uint16_t) paramId, channelD, cached));
    EXPECT_EQ (cached.displayText, textD);

    // Channel E: the page shows E's value as it arrives; the cache keeps
    // nothing for E and D's list still holds D's own value.
    switchChannel (channelE);
    const auto textE = unitText (paramId);
    ASSERT_NE (textE, textD);
    ASSERT_TRUE (pollUntil ([&] { return firstKnob() != nullptr && firstKnob()->getValueText() == textE; }));
    ASSERT_TRUE (effects().getParamValue (multiplexer1, (uint16_t) paramId, channelD, cached));
    EXPECT_EQ (cached.displayText, textD);
    EXPECT_FALSE (effects().getParamValue (multiplexer1, (uint16_t) paramId, channelE, cached));

    // Back on D, with the unit answering no value reads: the page built
    // anew shows what it knows of D, D's own value. (Every read of E is
    // answered and taken in first: a value is stored in the channel the
    // block is on when its reply is taken in.)
    drain();
    selectInGrid (amp1);
    drain();
    unit->setSilentCommand (26, true);
    unit->setSilentCommand (27, true);
    switchChannel (channelD, true);
    selectInGrid (multiplexer1);
    runTicks (5);
    ASSERT_NE (firstKnob(), nullptr);
    EXPECT_EQ (firstKnob()->getValueText(), textD);
}
} // namespace apptest
