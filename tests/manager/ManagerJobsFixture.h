#pragma once

#include "manager/ManageThreadFixture.h"

#include "base/GlobalConfiguration.h"
#include "irnam/nam/NamModelRecord.h"
#include "irnam/nam/NamSysExMessages.h"
#include "library/K3BlockLibraryManager.h"
#include "model/EffectIdentifiers.h"
#include "sim/SimCabinetStore.h"

#include <memory>

namespace managerjobstest
{
constexpr uint16_t amp1 = 58, amp2 = 59;
constexpr int preset = 5;

inline juce::MemoryBlock bytesOfWords (const std::vector<uint32_t>& words)
{
    juce::MemoryBlock block (words.size() * 4);
    auto* bytes = static_cast<uint8_t*> (block.getData());
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t b = 0; b < 4; ++b)
            bytes[4 * i + b] = (uint8_t) (words[i] >> (8 * b));
    return block;
}

// The memory manager's worker with a block library folder, and what the
// tests of its jobs share: a preset with both amps, a parameter with a
// modifier, a preset's dump, a NAM model's dump.
class ManagerJobsFixture : public managethreadtest::ManageThreadFixture
{
protected:
    void SetUp() override
    {
        ManageThreadFixture::SetUp();
        if (HasFatalFailure())
            return;
        auto folder = root().getChildFile ("Blocks");
        ASSERT_TRUE (folder.createDirectory());
        settings().blocksDefsDir = folder.getFullPathName();
        app->get().getBlockLibrary()->setSettings (&settings());
        app->get().getBlockLibrary()->setDevice (16, 33, 0);
    }

    // The preset of the amp operations and the block export holds both amps.
    void withBothAmps()
    {
        ASSERT_TRUE (unit->changePreset (preset));
        for (auto amp : { amp1, amp2 })
        {
            if (unit->withState ([amp] (SimUnitState& s) { return s.findBlock (amp) != nullptr; }))
                continue;
            const int cell = unit->withState ([] (SimUnitState& s) {
                for (int c = 83; c >= 0; --c)
                    if (s.getEditBuffer().grid[(size_t) c].blockId == 0)
                        return c;
                return -1;
            });
            ASSERT_TRUE (unit->placeBlock (cell, amp));
        }
        ASSERT_EQ (unit->withState ([] (SimUnitState& s) { return s.storePreset (preset); }), 0);
    }

    // The first block of the preset's grid has a parameter with a modifier
    // attached: the unit names the modifier's data by id 2.
    uint16_t giveAModifier()
    {
        const auto withData = unit->withState ([] (SimUnitState& s) {
            for (const auto& cell : s.getStoredPreset (preset).grid)
                if (cell.blockId != 0 && cell.blockId < 1024)
                    return (uint16_t) cell.blockId;
            return (uint16_t) 0;
        });
        EXPECT_NE (withData, 0);
        EXPECT_TRUE (effects().addParamValueString (withData, 1, "x"));
        effects().findParamDefinition (withData, 1)->setValues (1, 0.0f, 1.0f, 1.0f, 0, 0);
        unit->addHandlers ([withData] (SimHandlerTable& table) {
            auto previous = *table.findEnvelope (57);
            table.setEnvelopeHandler (57, [withData, previous] (SimContext& ctx, const SimFrame& f, const SimEnvelope& r) {
                if (r.firstArg == withData && r.secondArg == 1)
                    ctx.replyEnvelope (r, r.firstArg, r.secondArg, 2u, 0);
                else
                    previous (ctx, f, r);
            });
        });
        return withData;
    }

    juce::MemoryBlock storedPresetDump()
    {
        auto reader = makeThread();
        reader->addJob (0, 20);
        EXPECT_TRUE (runOperation (*reader, TarqonManageThread::exportPresets));
        juce::MemoryBlock dump;
        EXPECT_TRUE (reader->getJobData (0, dump));
        return dump;
    }

    static juce::MemoryBlock namDump()
    {
        auto model = std::make_unique<NamModelRecord>();
        toDeviceNamName ("Walked Model", model->info.name);
        model->valid = 1;
        juce::OwnedArray<juce::MidiMessage> messages;
        packNamModelSysEx (*model, 0, 0, 16, messages);
        juce::MemoryBlock dump;
        for (auto* m : messages)
            dump.append (m->getRawData(), (size_t) m->getRawDataSize());
        return dump;
    }

};
}
