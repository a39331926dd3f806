#pragma once

// The memory manager's worker thread against the simulated unit, through the
// real transport and device manager, with the program's clock in the test's
// hand: a request times out only when the test advances the clock.

#include "device/engine/WorkerFixture.h"
#include "manager/TarqonManageThread.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "model/LayoutDocuments.h"
#include "platform/EmbeddedArchives.h"
#include "sim/SimFrame.h"
#include "support/WordBytes.h"
#include "irnam/nam/NamModelRecord.h"
#include "irnam/nam/NamSysExMessages.h"

#include <memory>
#include <vector>

namespace managethreadtest
{
using testsupport::bytesOfWords;

class ManageThreadFixture : public enginetest::WorkerFixture
{
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        if (HasFatalFailure())
            return;
        unit->setMarkII (true);
        // The editor layouts, as start-up loads them.
        auto archive = EmbeddedArchives::openAppArchive();
        ASSERT_NE (archive, nullptr);
        ASSERT_GT (LayoutDocuments::loadInto (*app->get().getLayoutManager(), *archive), 0);
        timer = std::make_unique<enginetest::EngineTimer> (*manager);
        identifyUnit();
    }

    void TearDown() override
    {
        timer.reset();
        WorkerFixture::TearDown();
    }

    // Identification of the unit as it now is.
    void identifyUnit()
    {
        ASSERT_TRUE (manager->queueVersionQuery());
        ASSERT_TRUE (runUntilIdle());
        ASSERT_TRUE (manager->isFirmwareKnown());
        ASSERT_TRUE (manager->isDeviceInfoKnown());
    }

    FirmwareVersion identity() const
    {
        FirmwareVersion fw;
        manager->getFirmwareInfo (fw, false);
        return fw;
    }

    std::unique_ptr<K3TarqonManageThread> makeThread() { return std::make_unique<K3TarqonManageThread> (identity()); }

    // Starts the operation and pumps messages until the thread has ended.
    static bool runOperation (TarqonManageThread& thread, int32_t code, int deadlineMs = 60000)
    {
        if (! thread.startOperation (code))
            return false;
        return testsupport::pumpUntil ([&] { return ! thread.isThreadRunning(); }, deadlineMs);
    }

    // The frames the unit received, one entry per frame: the envelope command
    // number for an envelope request, else 1000 + the function byte.
    std::vector<uint32_t> receivedSequence() const
    {
        std::vector<uint32_t> out;
        for (const auto& entry : unit->getLog())
        {
            const auto frame = SimFrame::read (entry.frame);
            SimEnvelope envelope;
            if (frame.getFunction() == SimWire::envelopeFunction && SimEnvelope::read (frame, envelope))
                out.push_back (envelope.command);
            else
                out.push_back (1000u + frame.getFunction());
        }
        return out;
    }

    // Concatenated frames as the replies of a request (of the given frame),
    // for the link's parsers.
    static std::unique_ptr<SysExRequest> asReplies (const juce::MemoryBlock& bytes, const juce::MidiMessage& requestFrame)
    {
        auto request = std::make_unique<SysExRequest> (requestFrame);
        std::vector<juce::MidiMessage> frames;
        const auto* data = static_cast<const uint8_t*> (bytes.getData());
        size_t start = 0;
        for (size_t i = 0; i < bytes.getSize(); ++i)
            if (data[i] == 0xF7)
            {
                frames.emplace_back (data + start, (int) (i + 1 - start));
                start = i + 1;
            }
        request->setExpectedReplyCount ((int32_t) frames.size());
        for (const auto& f : frames)
            request->addReply (f);
        return request;
    }

    // The envelope requests of the command that the unit received, in order.
    std::vector<SimEnvelope> receivedEnvelopes (uint32_t command) const
    {
        return testsupport::envelopesReceived (*unit, [command] (const SimEnvelope& e) { return e.command == command; });
    }

    EffectManager& effects() { return *app->get().getEffectManager(); }

    // A NAM model packed for slot 0 of a model-16 unit, as a file holds it.
    static juce::MemoryBlock namModelDump (const NamModelRecord& model)
    {
        juce::OwnedArray<juce::MidiMessage> messages;
        packNamModelSysEx (model, 0, 0, 16, messages);
        juce::MemoryBlock dump;
        for (auto* m : messages)
            dump.append (m->getRawData(), (size_t) m->getRawDataSize());
        return dump;
    }

    // Stores the preset with both amps (58 and 59) in its grid.
    void withBothAmps (int preset)
    {
        ASSERT_TRUE (unit->changePreset (preset));
        for (const uint16_t amp : { 58, 59 })
        {
            const bool placed = unit->withState ([amp] (SimUnitState& s) { return s.findBlock (amp) != nullptr; });
            if (placed)
                continue;
            const int cell = unit->withState ([] (SimUnitState& s) {
                for (int c = 83; c >= 0; --c)
                    if (s.getEditBuffer().grid[(size_t) c].blockId == 0)
                        return c;
                return -1;
            });
            ASSERT_TRUE (unit->placeBlock (cell, amp));
        }
        ASSERT_EQ (unit->withState ([preset] (SimUnitState& s) { return s.storePreset (preset); }), 0);
    }

    std::unique_ptr<enginetest::EngineTimer> timer;
};
}
