#pragma once

// The song and set-list jobs against the simulated unit, through the real
// transport and the engine's worker base: the application's managers, the
// unit's song parameters read and written beside the wire, and helpers that
// make the unit refuse chosen requests or watch them arrive.

#include "device/engine/EngineFixture.h"
#include "perform/SongSetListThread.h"
#include "sim/SimEnvelopeWrap.h"
#include "sim/SimSongParameters.h"
#include "support/UnitEnvelopes.h"

#include <functional>
#include <mutex>
#include <set>

namespace songsetlistfixture
{
inline FirmwareVersion songUnitFirmware()
{
    FirmwareVersion fw;
    fw.model = 16;
    fw.major = 33;
    fw.minor = 2;
    return fw;
}

class SongSetListFixture : public enginetest::EngineFixture
{
protected:
    // A value of the unit's song map, read beside the wire.
    static int wordOf (SimulatedUnit& target, int paramId)
    {
        return target.withState ([paramId] (SimUnitState& s) {
            uint16_t w = 0;
            SimSongParameters::read (s, paramId, w);
            return static_cast<int> (w);
        });
    }
    int word (int paramId) { return wordOf (*unit, paramId); }

    static void putOn (SimulatedUnit& target, int paramId, int value)
    {
        target.withState ([paramId, value] (SimUnitState& s) {
            uint16_t w = 0;
            SimSongParameters::set (s, paramId, 9, static_cast<float> (value), w);
        });
    }
    void put (int paramId, int value) { putOn (*unit, paramId, value); }

    void putName (int firstParamId, const juce::String& name)
    {
        unit->withState ([&] (SimUnitState& s) { SimSongParameters::putName (s, firstParamId, name); });
    }

    // The five words of a name.
    std::vector<int> nameWords (int firstParamId)
    {
        std::vector<int> out;
        for (int k = 0; k < 5; ++k)
            out.push_back (word (firstParamId + k));
        return out;
    }

    static std::vector<uint16_t> snapshotOf (SimulatedUnit& target)
    {
        return target.withState ([] (SimUnitState& s) { return SimSongParameters::snapshot (s); });
    }
    std::vector<uint16_t> snapshot() { return snapshotOf (*unit); }

    // Starts a job and waits for its end; false when it did not start or did
    // not end in time.
    static bool runJob (SongSetListThread& thread, const std::function<bool()>& start, int deadlineMs = 120000)
    {
        if (! start())
            return false;
        return testsupport::pumpUntil ([&] { return ! thread.isThreadRunning(); }, deadlineMs);
    }

    // The envelope requests on the unit's song map, in order.
    std::vector<SimEnvelope> songRequests()
    {
        return testsupport::envelopesReceived (*unit, [] (const SimEnvelope& e) {
            return SimSongParameters::handles (static_cast<int> (e.firstArg), static_cast<int> (e.secondArg));
        });
    }

    // From now on the unit answers requests of the commands on these
    // parameters with a status of 2 (refused); everything else as before.
    void refuse (std::set<uint32_t> commands, std::set<int> paramIds)
    {
        unit->addHandlers ([commands, paramIds] (SimHandlerTable& table) {
            for (const auto command : commands)
            {
                SimEnvelopeHandler previous;
                if (const auto* existing = table.findEnvelope (command))
                    previous = *existing;
                table.setEnvelopeHandler (command, [previous, paramIds] (SimContext& ctx, const SimFrame& frame,
                                                                         const SimEnvelope& r) {
                    if (r.firstArg == 1 && paramIds.count (static_cast<int> (r.secondArg)) > 0)
                        ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
                    else if (previous)
                        previous (ctx, frame, r);
                });
            }
        });
    }

    // Calls the action on the unit's thread when a request of the command
    // on the parameter arrives, before the unit answers it; replaces the
    // previous watch (stopWatching ends it).
    void onRequest (uint32_t command, int paramId, std::function<void()> action)
    {
        {
            const std::lock_guard<std::mutex> g (watchLock);
            watch = { command, paramId, std::move (action) };
        }
        if (watchInstalled)
            return;
        watchInstalled = true;
        unit->addHandlers ([this] (SimHandlerTable& table) {
            for (const uint32_t command : { 9u, 15u, 26u, 27u })
            {
                SimEnvelopeHandler previous;
                if (const auto* existing = table.findEnvelope (command))
                    previous = *existing;
                table.setEnvelopeHandler (command, [this, previous] (SimContext& ctx, const SimFrame& frame,
                                                                     const SimEnvelope& r) {
                    {
                        const std::lock_guard<std::mutex> g (watchLock);
                        if (watch.action && r.command == watch.command && r.firstArg == 1
                            && static_cast<int> (r.secondArg) == watch.paramId)
                            watch.action();
                    }
                    if (previous)
                        previous (ctx, frame, r);
                });
            }
        });
    }

    void stopWatching()
    {
        const std::lock_guard<std::mutex> g (watchLock);
        watch = {};
    }

    void TearDown() override
    {
        stopWatching();
        EngineFixture::TearDown();
    }

private:
    struct Watch
    {
        uint32_t command = 0;
        int paramId = -1;
        std::function<void()> action;
    };
    std::mutex watchLock;
    Watch watch;
    bool watchInstalled = false;
};
}
