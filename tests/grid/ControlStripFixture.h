#pragma once

// The main window connected to the simulated unit, with the control strip
// and the amp information popup at hand: finding their widgets, reading the
// unit's preset, and counting what the unit was asked.

#include "app/ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "grid/AmpInfoPopup.h"
#include "grid/K3ControlUnitContent.h"
#include "sim/SimFrame.h"
#include "support/UnitEnvelopes.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLLedComponent.h"
#include "widgets/QVLMeter.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/TarqonReadout.h"

#include <cstring>

namespace striptest
{
class ControlStripFixture : public apptest::ConnectedUnitFixture
{
protected:
    K3ControlUnitContent& strip()
    {
        auto* s = dynamic_cast<K3ControlUnitContent*> (window().getContent()->getControlStrip());
        EXPECT_NE (s, nullptr);
        return *s;
    }

    AmpInfoPopup& popup() { return *window().getContent()->getAmpInfoPopup(); }

    juce::String labelText (const char* name)
    {
        auto* label = strip().getLabel (name);
        return label != nullptr ? label->getText() : juce::String ("<none>");
    }

    // The amp label shows a channel and a name.
    bool ampNamed (const char* name)
    {
        const auto text = labelText (name);
        return text.contains (") ") && ! text.endsWith (") ");
    }

    juce::String fieldText (const char* name)
    {
        auto* field = strip().getReadout (name);
        return field != nullptr ? field->getDisplayText() : juce::String ("<none>");
    }

    juce::Component& widget (const char* name)
    {
        auto* c = strip().findWidget (name);
        EXPECT_NE (c, nullptr) << name;
        return *c;
    }

    // The unit answers every request for the 640-byte state record with
    // this CPU load at byte 12, as a unit that measures its load reports it.
    void reportCpuLoad (float load)
    {
        cpuLoad.store (load);
        unit->addHandlers ([this] (SimHandlerTable& table) {
            table.setEnvelopeHandler (46, [this] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
                auto record = ctx.state.getPresetStateRecord();
                const float value = cpuLoad.load();
                std::memcpy (record.data() + 12, &value, sizeof (value));
                ctx.replyEnvelope (r, 0, 0, 0, 0, record);
            });
        });
    }

    // The strip's copy follows the unit's state (the polling thread and
    // the window's ticks run while the clock moves on).
    bool stripUntil (const std::function<bool()>& condition, int deadlineMs = 20000)
    {
        return pollUntil (condition, deadlineMs);
    }

    // Envelope requests of the command whose first argument is the effect.
    int countRequests (uint32_t command, uint32_t effectId)
    {
        return (int) testsupport::envelopesReceived (*unit, [command, effectId] (const SimEnvelope& e) {
                   return e.command == command && e.firstArg == effectId;
               }).size();
    }

    // Frames of the raw function whose first 14-bit word is the effect.
    int countBlockDataRequests (uint32_t effectId)
    {
        int n = 0;
        for (const auto& entry : unit->getLog())
        {
            const auto frame = SimFrame::read (entry.frame);
            if (frame.isFrame() && frame.getFunction() == 0x1F && frame.field (0, 2) == effectId)
                ++n;
        }
        return n;
    }

    // The cell of the effect in the unit's edit buffer, -1 when absent.
    int unitCellOf (uint16_t effectId)
    {
        return onUnit ([&] (SimUnitState& s) {
            const auto& grid = s.getEditBuffer().grid;
            for (int c = 0; c < (int) grid.size(); ++c)
                if (grid[(size_t) c].blockId == effectId)
                    return c;
            return -1;
        });
    }

    // At the unit's front panel: takes the block out of the preset.
    void removeOnUnit (uint16_t effectId)
    {
        const int cell = unitCellOf (effectId);
        if (cell < 0)
            return;
        onUnit ([&] (SimUnitState& s) {
            s.selectCell (cell);
            return s.deleteSelectedBlock();
        });
    }

    // At the unit's front panel: puts the block into the first empty cell
    // from the one given on; the cell it went to.
    int insertOnUnit (uint16_t effectId, int fromCell = 0)
    {
        return onUnit ([&] (SimUnitState& s) {
            const auto& grid = s.getEditBuffer().grid;
            for (int c = fromCell; c < (int) grid.size(); ++c)
                if (grid[(size_t) c].blockId == 0)
                {
                    s.selectCell (c);
                    return s.insertBlock (effectId) == 0 ? c : -1;
                }
            return -1;
        });
    }

    // The edit buffer holds Amp 1, and Amp 2 exactly when asked.
    void arrangeAmps (bool amp2)
    {
        if (unitCellOf (58) < 0)
        {
            ASSERT_GE (insertOnUnit (58), 0);
        }
        if (amp2 && unitCellOf (59) < 0)
        {
            ASSERT_GE (insertOnUnit (59), 0);
        }
        if (! amp2)
            removeOnUnit (59);
        ASSERT_GE (unitCellOf (58), 0);
        ASSERT_EQ (unitCellOf (59) >= 0, amp2);
    }

    std::atomic<float> cpuLoad { 0.0f };
};
}
