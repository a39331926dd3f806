#pragma once

// Performance controls in a window of their own, beside the connected main
// window: ten per-preset and ten global slots, set up as the performance
// view sets them up, whose replies the test processes on every turn of the
// message loop. The slots' parameters are read and written on the simulated
// unit.

#include "../editor/EditRoadFixture.h"

#include "model/EffectIdentifiers.h"
#include "model/QVLEffectParam.h"
#include "perform/PerformCtrl.h"
#include "sim/SimBlockCatalogue.h"
#include "skin/K3SkinManager.h"
#include "support/UnitEnvelopes.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLLabelComponent.h"

#include <cstring>
#include <vector>

namespace apptest::performtest
{
// Records what the controls tell their owner.
struct RecordingListener : PerformCtrl::PerformListener
{
    struct Assign { int slot; bool global; QVLEffectParam* control; };
    std::vector<Assign> assigned;
    std::vector<std::pair<int, int>> added, released;
    std::vector<int> changing;
    int values = 0;

    void assignParameter (int slot, bool global, QVLEffectParam* c) override { assigned.push_back ({ slot, global, c }); }
    void valueReceived (const ParamValue&) override { ++values; }
    void assignmentChanging (int effectId) override { changing.push_back (effectId); }
    void effectReleased (int e, int p) override { released.push_back ({ e, p }); }
    void effectAdded (int e, int p) override { added.push_back ({ e, p }); }
};

// The test window's content: both sets, 5 x 2 each, side by side.
struct SlotsHost : juce::Component, juce::DragAndDropContainer
{
    juce::OwnedArray<PerformCtrl> perPreset, global;
};

// What the unit holds for one slot.
struct UnitSlot
{
    int type = 0, effect = 0, param = 0;
    juce::String label1, label2;
};

class PerformCtrlFixture : public EditRoadFixture
{
protected:
    static constexpr int slotWidth = 85, slotHeight = 112, gap = 8;

    std::unique_ptr<SlotsHost> host;
    std::unique_ptr<testsupport::WidgetWindow> slotsWindow;
    RecordingListener listener;
    PerformCtrlProperties look;

    void TearDown() override
    {
        slotsWindow.reset();
        host.reset();
        EditRoadFixture::TearDown();
    }

    PerformCtrl& slot (bool isGlobal, int s) { return *(isGlobal ? host->global : host->perPreset)[s]; }

    // Connected with the amp shown in the editor and the slots built from
    // the shipped skin, shown in their window.
    void startSlots (SimIdentity identity = {})
    {
        connectAndShow (amp1, identity);
        auto* skin = app->get().getSkinManager();
        ASSERT_NE (skin, nullptr);
        const auto* element = skin->getRootElement() != nullptr ? skin->getRootElement()->getChildByName ("PerformCtrl") : nullptr;
        ASSERT_NE (element, nullptr);
        readPerformCtrlProperties (skin, *element, look);

        host = std::make_unique<SlotsHost>();
        host->setSize (2 * 5 * (slotWidth + gap) + gap, 2 * (slotHeight + gap) + gap);
        for (int set = 0; set < 2; ++set)
            for (int s = 0; s < PerformCtrl::numSlots; ++s)
            {
                auto* c = (set == 0 ? host->perPreset : host->global).add (new PerformCtrl());
                c->setSlot (s, set == 1);
                c->applyProperties (look);
                c->setListener (&listener);
                c->setClickingTogglesState (true);
                c->setRadioGroupId (PerformCtrl::radioGroup);
                c->setTriggeredOnMouseDown (true);
                c->setBounds (gap + (set * 5 + s % 5) * (slotWidth + gap), gap + (s / 5) * (slotHeight + gap), slotWidth,
                              slotHeight);
                host->addAndMakeVisible (c);
                c->resetForShow();
                c->setModel (16);
            }
        slotsWindow = std::make_unique<testsupport::WidgetWindow> (*host);
        juce::Desktop::setMousePosition ({ 1919, 1199 });
    }

    // Every control processes its finished requests until the condition holds.
    bool pumpSlots (const std::function<bool()>& condition, int deadlineMs = 10000)
    {
        return testsupport::pumpUntil ([&] {
            for (auto* set : { &host->perPreset, &host->global })
                for (auto* c : *set)
                    c->processReplies();
            return condition();
        }, deadlineMs);
    }

    static uint16_t slotEffect (bool isGlobal) { return isGlobal ? 1 : 201; }
    static int slotBase (bool isGlobal) { return isGlobal ? 7148 : 0; }

    void putParam (int effect, int param, float value)
    {
        onUnit ([&] (SimUnitState& s) {
            uint32_t bits = 0;
            std::memcpy (&bits, &value, sizeof (bits));
            SimParamReading reading;
            return s.setParameter (effect, param, 9, bits, reading);
        });
    }

    int unitValue (int effect, int param)
    {
        return onUnit ([&] (SimUnitState& s) {
            SimParamReading reading;
            s.readParameter (effect, param, reading);
            return (int) std::lround (reading.plain);
        });
    }

    // Writes a slot straight into the unit.
    void putSlot (bool isGlobal, int s, const UnitSlot& v)
    {
        const int e = slotEffect (isGlobal), b = slotBase (isGlobal);
        putParam (e, b + s, (float) v.type);
        putParam (e, b + 10 + s, (float) v.effect);
        putParam (e, b + 20 + s, (float) v.param);
        for (int i = 0; i < 16; ++i)
        {
            putParam (e, b + 30 + 16 * s + i, i < v.label1.length() ? (float) v.label1[i] : 0.0f);
            putParam (e, b + 190 + 16 * s + i, i < v.label2.length() ? (float) v.label2[i] : 0.0f);
        }
    }

    UnitSlot unitSlot (bool isGlobal, int s)
    {
        const int e = slotEffect (isGlobal), b = slotBase (isGlobal);
        UnitSlot v;
        v.type = unitValue (e, b + s);
        v.effect = unitValue (e, b + 10 + s);
        v.param = unitValue (e, b + 20 + s);
        for (auto [first, out] : { std::pair<int, juce::String*> { b + 30 + 16 * s, &v.label1 }, { b + 190 + 16 * s, &v.label2 } })
            for (int i = 0; i < 16; ++i)
            {
                const int code = unitValue (e, first + i);
                if (code == 0)
                    break;
                *out += juce::String::charToString ((juce::juce_wchar) code);
            }
        return v;
    }

    // Reads the slot from the unit and waits for all five replies (the
    // held flags alone do not tell: a rebuild clears them).
    void readSlot (bool isGlobal, int s)
    {
        auto& c = slot (isGlobal, s);
        uint32_t before[5];
        for (int i = 0; i < 5; ++i)
            before[i] = c.getRecord (i).hold.updateCount;
        c.requestAll();
        ASSERT_TRUE (pumpSlots ([&] {
            for (int i = 0; i < 5; ++i)
                if (c.getRecord (i).hold.updateCount == before[i])
                    return false;
            return true;
        }));
    }

    // The first parameter of the amp's type with a definition of the kind
    // (the bypass parameter excluded), or 0xffff.
    static uint16_t ampParamOfKind (int kind)
    {
        const auto* info = getBlockTypeInfo (BlockType::amp);
        for (int id = 0; info != nullptr && id < info->paramCount; ++id)
            if (const auto* def = SimBlockCatalogue::get().findParam (amp1, id);
                def != nullptr && def->kind == kind && id != info->bypassParam)
                return (uint16_t) id;
        return 0xffff;
    }

    static uint16_t bypassOf (int blockType)
    {
        const auto* info = getBlockTypeInfo (blockType);
        return info != nullptr ? (uint16_t) info->bypassParam : 0xffff;
    }

    // The envelope requests of a command to one effect since the log was cleared.
    std::vector<SimEnvelope> requestsTo (uint32_t command, int effect)
    {
        return testsupport::envelopesReceived (*unit, [=] (const SimEnvelope& e) {
            return e.command == command && (int) e.firstArg == effect;
        });
    }

    std::vector<SimEnvelope> setsTo (int effect)
    {
        return testsupport::envelopesReceived (*unit, [=] (const SimEnvelope& e) {
            return testsupport::isParameterSet (e) && (int) e.firstArg == effect;
        });
    }

    static float valueOf (const SimEnvelope& e)
    {
        float v = 0.0f;
        std::memcpy (&v, &e.value, sizeof (v));
        return v;
    }
};
}
