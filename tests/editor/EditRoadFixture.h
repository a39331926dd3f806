#pragma once

// The main window connected to the simulated unit, with the block editor at
// hand and the edits the unit received read back from its log: the tests of
// the road from a control's gesture to the unit and back.

#include "EditorActionFixture.h"

#include "grid/GridUnitContent.h"
#include "model/QVLEffectParam.h"

#include <vector>

namespace apptest
{
class EditRoadFixture : public EditorActionFixture
{
protected:
    // Every envelope request the unit received, oldest first; with a
    // command only those of it.
    std::vector<SimEnvelope> received (int command = -1) { return envelopesSince (0, command); }

    // The plain MIDI control changes the unit received, oldest first.
    std::vector<juce::MidiMessage> controlChangesReceived() const
    {
        std::vector<juce::MidiMessage> out;
        for (const auto& entry : unit->getLog())
            if (entry.frame.isController())
                out.push_back (entry.frame);
        return out;
    }

    // The parameter sets (kinds 9 to 16 and 82) the unit received for one
    // parameter.
    std::vector<SimEnvelope> setsOf (uint16_t fxId, uint16_t paramId)
    {
        std::vector<SimEnvelope> out;
        for (auto& e : received())
            if (((e.command >= 9 && e.command <= 16) || e.command == 82) && e.firstArg == fxId && e.secondArg == paramId)
                out.push_back (e);
        return out;
    }

    // Pumps the message loop with the page handling its finished requests
    // on every turn (sets held back behind one on its way go out then),
    // until the condition holds.
    bool pumpEditor (const std::function<bool()>& condition, int deadlineMs = 10000)
    {
        return testsupport::pumpUntil ([&] {
            editor().processReplies();
            return condition();
        }, deadlineMs);
    }

    // The same with the program clock running, so that the page's periodic
    // reads come round.
    bool pollEditor (const std::function<bool()>& condition)
    {
        return pollUntil ([&] {
            editor().processReplies();
            return condition();
        });
    }

    // Until the unit has received n sets of the parameter.
    bool waitForSets (uint16_t fxId, uint16_t paramId, size_t n = 1)
    {
        return pumpEditor ([&] { return setsOf (fxId, paramId).size() >= n; });
    }

    // The page reads the parameters' definitions from the unit.
    bool readDefinitions (uint16_t fxId, std::initializer_list<uint16_t> paramIds)
    {
        for (auto id : paramIds)
            editor().requestParamInfo (fxId, id);
        return pumpEditor ([&] {
            for (auto id : paramIds)
                if (app->get().getEffectManager()->findParamDefinition (fxId, id) == nullptr)
                    return false;
            return true;
        });
    }

    // The unit's value of a parameter of the edit buffer, as its normalised
    // position.
    float unitPosition (uint16_t fxId, uint16_t paramId)
    {
        return onUnit ([&] (SimUnitState& s) {
            SimParamReading reading;
            s.readParameter (fxId, paramId, reading);
            return reading.normalised;
        });
    }

    float unitPlain (uint16_t fxId, uint16_t paramId)
    {
        return onUnit ([&] (SimUnitState& s) {
            SimParamReading reading;
            s.readParameter (fxId, paramId, reading);
            return reading.plain;
        });
    }

    // The unit's value of a parameter as its replies carry it.
    ParamValue fromUnit (uint16_t fxId, uint16_t paramId)
    {
        ParamValue v;
        v.effectId = fxId;
        v.paramId = paramId;
        onUnit ([&] (SimUnitState& s) {
            SimParamReading reading;
            s.readParameter (fxId, paramId, reading);
            v.value = reading.normalised;
            v.valueIndex = (int32_t) std::lround (reading.plain);
            v.displayText = reading.text;
            return 0;
        });
        return v;
    }

    // Until the page has read the unit's present value of the parameter
    // into the effect manager's cache, as the program does: from the
    // replies to its own reads, with the program clock running so that its
    // periodic reads come round.
    bool waitForUnitValueRead (uint16_t fxId, uint16_t paramId)
    {
        return pollEditor ([&] { return cachesUnitValue (fxId, paramId); });
    }

    // The same with the program clock standing: the unit's reply to a set
    // of the page brings the value.
    bool waitForSetAnswered (uint16_t fxId, uint16_t paramId)
    {
        return pumpEditor ([&] { return cachesUnitValue (fxId, paramId); });
    }

    // The block selected in the grid and so shown in the editor, which the
    // grid shows again when the unit's preset state changes.
    bool showThroughGrid (uint16_t fxId)
    {
        auto* grid = window().getContent()->getGrid();
        return pollUntil ([&] {
            if (editor().getEffectId() != fxId && grid->isInSyncWithDevice())
                grid->selectBlock (fxId, false);
            return editor().getEffectId() == fxId;
        });
    }

    // Connected with the block shown in the editor.
    void connectAndShow (uint16_t fxId, SimIdentity identity = {})
    {
        connectIdle (identity);
        show (fxId);
    }

    // Shows the block: a block of the preset's grid is selected there (the
    // grid shows its own selection again whenever the unit's preset state
    // changes, an edit's "edited" flag included), any other in the editor.
    void show (uint16_t fxId)
    {
        const bool inGrid = onUnit ([fxId] (SimUnitState& s) {
            for (const auto& cell : s.getEditBuffer().grid)
                if (cell.blockId == fxId)
                    return true;
            return false;
        });
        if (inGrid)
        {
            ASSERT_TRUE (showThroughGrid (fxId));
            // The engine knows the channel the block plays (its poll, on the
            // program's clock, read the grid's records): an edit made before
            // that is an undo step bound to no channel, which Ctrl+Z refuses
            // once the channel is known. The state that shows the block in
            // the grid can come long before the records (in a sanitized
            // build the poll reads them one block at a time after it).
            ASSERT_TRUE (pollEditor ([&] {
                int channel = -1;
                return manager()->getBlockChannel (fxId, channel);
            }));
        }
        else
            editor().selectBlock (fxId, true);
        waitIdle();
        // The page's tabs may be chosen again once the values that select
        // them arrive: wait until the page shows its controls.
        pumpEditor ([this] {
            for (auto* control : editor().getControls())
                if (auto* c = dynamic_cast<juce::Component*> (control);
                    c != nullptr && control->getParamId() != 0xFFFF && c->isVisible())
                    return true;
            return false;
        });
        waitIdle();
        unit->clearLog();
    }
};
}
