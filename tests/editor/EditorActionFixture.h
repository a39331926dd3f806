#pragma once

// The block editor page of the application connected to the simulated unit,
// with what the tests of its page actions share: blocks placed in the unit's
// preset before connecting, values set on the unit, stand-alone controls
// bound to a page-only identifier, and the parameter sets and envelope
// commands the unit received since a mark in its log.

#include "../app/ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "controls/K3PaintedButton.h"
#include "controls/K3ReadoutCtrl.h"
#include "editor/K3EffectEditorContent.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "sim/SimFrame.h"
#include "widgets/TarqonReadout.h"

#include <cmath>
#include <cstring>
#include <map>

namespace apptest
{
// A number entered in a page's readout, as the readout reports a person's
// entry: its entered text, then its text-entered event (10), which the page
// hears when the message loop runs. False when the control has no readout.
inline bool enterInReadout (QVLEffectParam* control, const juce::String& text)
{
    auto* field = dynamic_cast<TarqonReadout*> (control);
    if (auto* readoutControl = dynamic_cast<ReadoutControl*> (control))
        field = readoutControl->getReadout();
    if (field == nullptr)
        return false;
    field->setEnteredText (text);
    control->notifyChange (10, false, 0);
    testsupport::pumpPending();
    return true;
}

class EditorActionFixture : public ConnectedUnitFixture
{
protected:
    static constexpr uint16_t amp1 = EffectId::firstAmp;

    // One parameter command the unit received.
    struct SentSet
    {
        uint16_t effectId = 0;
        uint16_t paramId = 0;
        uint32_t command = 0;
        float value = 0.0f;
    };

    K3EffectEditorContent& editor() { return *window().getContent()->getEffectEditor(); }

    static uint16_t firstIdOf (int blockType) { return (uint16_t) getFirstEffectIdOfType (blockType); }

    QVLEffectParam* controlFor (uint16_t paramId)
    {
        for (auto* control : editor().getControls())
            if (control->getParamId() == paramId)
                return control;
        return nullptr;
    }

    // Until the unit's record of the block (with its channels) has come
    // with the state poll.
    bool waitForRecord (int effectId)
    {
        return pollUntil ([&] {
            BlockStatus record;
            return manager()->getBlockInfo (effectId, record)
                   && juce::ByteOrder::littleEndianInt (record.bytes.data() + 24) > 0;
        });
    }

    // The block in the unit's preset (placed in a free cell unless it is
    // there already); before connecting.
    bool putInPreset (uint16_t effectId)
    {
        const auto findCell = [&] {
            return onUnit ([&] (SimUnitState& s) {
                const auto& grid = s.getEditBuffer().grid;
                for (int c = 0; c < (int) grid.size(); ++c)
                    if (grid[(size_t) c].blockId == effectId)
                        return c;
                return -1;
            });
        };
        if (findCell() >= 0)
            return true;
        unit->setFixedCpuLoad (20);
        for (int cell = 83; cell >= 0; --cell)
        {
            const bool free = onUnit ([&] (SimUnitState& s) { return s.getEditBuffer().grid[(size_t) cell].blockId == 0; });
            if (free && unit->placeBlock (cell, effectId))
                return true;
        }
        return false;
    }

    // The block shown through the grid, as a user does (the grid shows its
    // own selection again when an edit changes the unit's preset state),
    // with a window for the test's pointer and the main window holding the
    // focus.
    void showWithInput (uint16_t effectId)
    {
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
        // The X server's pointer is shared by every test process: parked in a
        // corner, windows of other tests opening under it send no crossing
        // events into this test's synthesised clicks.
        juce::Desktop::setMousePosition ({ 1919, 1199 });
        auto* grid = window().getContent()->getGrid();
        ASSERT_TRUE (pollUntil ([&] {
            if (editor().getEffectId() != effectId && grid->isInSyncWithDevice())
                grid->selectBlock (effectId, false);
            return editor().getEffectId() == effectId;
        }));
        waitIdle();
    }

    void clickOn (juce::Component& component)
    {
        input->click (component, component.getLocalBounds().toFloat().getCentre());
        testsupport::pumpPending();
    }

    // A plain value set at the unit's front panel.
    void setOnUnit (int effectId, int paramId, float plain)
    {
        onUnit ([&] (SimUnitState& s) {
            uint32_t bits = 0;
            std::memcpy (&bits, &plain, sizeof (bits));
            SimParamReading reading;
            return s.setParameter (effectId, paramId, 9, bits, reading);
        });
    }

    // The value of the parameter in the effect manager's cache for the
    // block's current channel, as the page's value replies leave it.
    bool cachedValue (uint16_t effectId, uint16_t paramId, ParamValue& out)
    {
        int channel = 0;
        if (! manager()->getBlockChannel (effectId, channel))
            channel = 0;
        return app->get().getEffectManager()->getParamValue (effectId, paramId, channel, out);
    }

    // The unit's present reading of a parameter of its edit buffer.
    SimParamReading unitReading (uint16_t effectId, uint16_t paramId)
    {
        return onUnit ([&] (SimUnitState& s) {
            SimParamReading reading;
            s.readParameter (effectId, paramId, reading);
            return reading;
        });
    }

    // The whole value the unit reports for a parameter (its value string's
    // index or its rounded plain value).
    int unitIndex (uint16_t effectId, uint16_t paramId)
    {
        return onUnit ([&] (SimUnitState& s) {
            uint32_t index = 0;
            s.readParameterIndex (effectId, paramId, index);
            return (int) index;
        });
    }

    // Whether the cache holds the unit's present value of the parameter as
    // a value reply carries it: a reply to a set or to a value read brings
    // the position and the text, a reply to a read of the whole value (the
    // page's reads of its hidden carriers) the index alone.
    bool cachesUnitValue (uint16_t effectId, uint16_t paramId)
    {
        ParamValue cached;
        if (! cachedValue (effectId, paramId, cached))
            return false;
        const auto reading = unitReading (effectId, paramId);
        if (std::abs (cached.value - reading.normalised) < 1.0e-4f && cached.displayText == reading.text)
            return true;
        return cached.valueIndex == unitIndex (effectId, paramId)
               && (cached.displayText.isEmpty() || cached.displayText == reading.text);
    }

    // The cached value beside the unit's, for failure messages.
    juce::String cacheAndUnit (uint16_t effectId, uint16_t paramId)
    {
        ParamValue cached;
        const auto reading = unitReading (effectId, paramId);
        const auto held = cachedValue (effectId, paramId, cached)
                              ? juce::String (cached.value) + " #" + juce::String (cached.valueIndex) + " '" + cached.displayText + "'"
                              : juce::String ("nothing");
        return "cache " + held + ", unit " + juce::String (reading.normalised) + " (" + juce::String (reading.plain) + ") '"
               + reading.text + "'";
    }

    // Stand-alone controls of the page's kinds, bound to the address.
    static std::unique_ptr<K3PaintedButton> makeButton (uint16_t effectId, uint16_t paramId)
    {
        auto button = std::make_unique<K3PaintedButton> (0, 0, 40, 20);
        button->setEffectId (effectId);
        button->setParamId (paramId);
        return button;
    }

    static std::unique_ptr<K3ReadoutCtrl> makeReadout (uint16_t effectId, uint16_t paramId, const juce::String& text)
    {
        auto readout = createK3ReadoutCtrl (ReadoutCtrlProperties {});
        readout->setEffectId (effectId);
        readout->setParamId (paramId);
        if (auto* field = readout->getReadout())
            field->setEnteredText (text);
        return readout;
    }

    //==============================================================================
    // What the unit received.

    size_t logMark() { return unit->getLog().size(); }

    std::vector<SimEnvelope> envelopesSince (size_t mark, int command = -1)
    {
        std::vector<SimEnvelope> out;
        const auto log = unit->getLog();
        for (size_t i = mark; i < log.size(); ++i)
        {
            const auto frame = SimFrame::read (log[i].frame);
            SimEnvelope envelope;
            if (frame.isFrame() && frame.getFunction() == 0x01 && SimEnvelope::read (frame, envelope)
                && (command < 0 || envelope.command == (uint32_t) command))
                out.push_back (envelope);
        }
        return out;
    }

    // The parameter commands (0, 9 to 16, 82) since the mark, in order.
    std::vector<SentSet> setsSince (size_t mark)
    {
        std::vector<SentSet> out;
        for (const auto& e : envelopesSince (mark))
            if ((e.command == 0 && ! (e.firstArg == 2 && e.secondArg == 32)) // not the strip's tempo refresh
                || (e.command >= 9 && e.command <= 16) || e.command == 82)
                out.push_back ({ (uint16_t) e.firstArg, (uint16_t) e.secondArg, e.command, e.valueAsFloat() });
        return out;
    }

    int countFunctionSince (size_t mark, uint8_t function)
    {
        int n = 0;
        const auto log = unit->getLog();
        for (size_t i = mark; i < log.size(); ++i)
        {
            const auto frame = SimFrame::read (log[i].frame);
            if (frame.isFrame() && frame.getFunction() == function)
                ++n;
        }
        return n;
    }

    bool waitForSets (size_t mark, size_t count)
    {
        return testsupport::pumpUntil ([&] { return setsSince (mark).size() >= count; }, 20000);
    }

    bool waitForEnvelope (size_t mark, int command)
    {
        return testsupport::pumpUntil ([&] { return ! envelopesSince (mark, command).empty(); }, 20000);
    }

    // The last value sent to each parameter of the effect since the mark.
    std::map<uint16_t, float> lastValuesSince (size_t mark, uint16_t effectId)
    {
        std::map<uint16_t, float> out;
        for (const auto& s : setsSince (mark))
            if (s.effectId == effectId)
                out[s.paramId] = s.value;
        return out;
    }

    const ScriptedUserPrompts::Shown* lastShown()
    {
        shownCopy = prompts.getShown();
        return shownCopy.empty() ? nullptr : &shownCopy.back();
    }

private:
    std::vector<ScriptedUserPrompts::Shown> shownCopy;
};
}
