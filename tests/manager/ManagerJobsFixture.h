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
constexpr int preset = 5;
using managethreadtest::bytesOfWords;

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

    // The first block of the preset's grid has a parameter with a modifier
    // attached: the unit names the modifier's data by the id given.
    uint16_t giveAModifier (uint32_t dataId = 2)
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
        unit->addHandlers ([withData, dataId] (SimHandlerTable& table) {
            auto previous = *table.findEnvelope (57);
            table.setEnvelopeHandler (57, [withData, dataId, previous] (SimContext& ctx, const SimFrame& f, const SimEnvelope& r) {
                if (r.firstArg == withData && r.secondArg == 1)
                    ctx.replyEnvelope (r, r.firstArg, r.secondArg, dataId, 0);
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
        return namModelDump (*model);
    }

};
}
