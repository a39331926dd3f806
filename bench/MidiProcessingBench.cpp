#include <benchmark/benchmark.h>
#include "../tests/support/PortPassForTests.h"

#include "device/link/IdentificationMessages.h"
#include "device/link/MidiProcessing.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExRequest.h"
#include "sim/SimulatedUnit.h"

#include <memory>
#include <thread>
#include <vector>

// JUCE's own step of the message loop: with false it sleeps until the next
// message arrives, as the application's loop does (runDispatchLoopUntil
// polls in 1 ms sleeps instead, which would measure the poll, not the
// transfer).
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// The transport on the ports of a simulated unit that answers at once.
struct Rig
{
    Rig()
    {
        transport = std::make_unique<MidiProcessing>();
        ok = transport->openPortsByName ("Tarqon III", "Tarqon III", true, PortPassForTests::pass());
    }
    ~Rig() { transport.reset(); }

    VirtualMidiDevices devices;
    ScopedMidiDevices scoped { devices };
    SimulatedUnit unit { devices };
    std::unique_ptr<MidiProcessing> transport;
    bool ok = false;
};

juce::MidiMessage firmwareRequest()
{
    juce::MidiMessage m;
    buildGetFirmwareVersion (m, 16);
    return m;
}

void waitEnded (SysExRequest& request)
{
    while (request.getState() == SysExRequest::pending)
        request.waitForChange (20);
}

// One requester, one request at a time: enqueue, wait on the request's
// event, next. Every round trip crosses four threads: requester ->
// transport -> unit -> transport -> requester.
void BM_RequestRoundTrip (benchmark::State& state)
{
    Rig rig;
    if (! rig.ok)
    {
        state.SkipWithError ("ports did not open");
        return;
    }
    SysExRequest request (firmwareRequest());
    request.setOwner (RequestOwner::job ("The benchmark"));
    for (auto _ : state)
    {
        request.reset (SysExRequest::defaultTimeoutMs);
        request.clearReplies();
        rig.transport->enqueue (&request);
        waitEnded (request);
        if (request.getState() != SysExRequest::complete)
        {
            state.SkipWithError ("request not answered");
            break;
        }
    }
    state.counters["round_trips_per_s"] = benchmark::Counter (static_cast<double> (state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK (BM_RequestRoundTrip)->UseRealTime()->MinTime (2.0);

// A batch of requests queued at once: the transport sends each as soon as
// the previous one is answered, so the requester's wake-up drops out.
void BM_RequestQueuedBatch (benchmark::State& state)
{
    Rig rig;
    if (! rig.ok)
    {
        state.SkipWithError ("ports did not open");
        return;
    }
    const auto batch = static_cast<size_t> (state.range (0));
    std::vector<std::unique_ptr<SysExRequest>> requests;
    for (size_t i = 0; i < batch; ++i)
    {
        requests.push_back (std::make_unique<SysExRequest> (firmwareRequest()));
        requests.back()->setOwner (RequestOwner::job ("The benchmark"));
    }

    for (auto _ : state)
    {
        for (auto& request : requests)
        {
            request->reset (SysExRequest::defaultTimeoutMs);
            request->clearReplies();
            rig.transport->enqueue (request.get());
        }
        waitEnded (*requests.back());
    }
    state.counters["round_trips_per_s"] = benchmark::Counter (static_cast<double> (state.iterations() * static_cast<int64_t> (batch)),
                                                              benchmark::Counter::kIsRate);
}
BENCHMARK (BM_RequestQueuedBatch)->Arg (64)->UseRealTime()->MinTime (2.0);

// Where the time goes: the unit's own work on one request, on the
// calling thread (decoding, log, handler, reply frame).
void BM_SimulatedUnitAnswer (benchmark::State& state)
{
    VirtualMidiDevices devices;
    SimulatedUnit unit (devices);
    const auto frame = firmwareRequest();
    for (auto _ : state)
    {
        auto replies = unit.respondTo (frame);
        benchmark::DoNotOptimize (replies.data());
    }
}
BENCHMARK (BM_SimulatedUnitAnswer);

// Where the time goes: handing control from one thread to another
// and back through two events, as the transport and the unit do (a round
// trip of the transport makes four such hand-overs).
void BM_ThreadHandOver (benchmark::State& state)
{
    juce::WaitableEvent ping, pong;
    std::atomic<bool> stop { false };
    std::thread partner ([&] {
        for (;;)
        {
            ping.wait (-1);
            if (stop.load())
                return;
            pong.signal();
        }
    });
    for (auto _ : state)
    {
        ping.signal();
        pong.wait (-1);
    }
    stop = true;
    ping.signal();
    partner.join();
    state.counters["hand_overs_per_s"] = benchmark::Counter (static_cast<double> (state.iterations() * 2), benchmark::Counter::kIsRate);
}
BENCHMARK (BM_ThreadHandOver)->UseRealTime();

//==============================================================================
// Transfers: each message is a request of its own, the next one posted from
// the message thread when the transport reports the previous one ended.

bool runTransfer (MidiProcessing& transport, const juce::MemoryBlock& bytes)
{
    auto& transfer = transport.getMultiMsgTimer();
    if (! transfer.loadMessages (bytes.getData(), bytes.getSize(), 16, RequestOwner::job ("The benchmark")) || ! transfer.startTransfer (1))
        return false;
    while (transfer.getState() < SysExMultiMsgTimer::cancelled)
        juce::dispatchNextMessageOnSystemQueue (false);
    return transfer.getState() == SysExMultiMsgTimer::done;
}

void appendFrame (juce::MemoryBlock& bytes, const juce::MidiMessage& frame)
{
    bytes.append (frame.getRawData(), static_cast<size_t> (frame.getRawDataSize()));
}

// A whole preset dump (18 messages, 16 of them 3082 bytes).
void BM_TransferPresetDump (benchmark::State& state)
{
    Rig rig;
    PresetImage image;
    image.bank = 0;
    image.slot = 9;
    const auto words = rig.unit.withState ([] (SimUnitState& s) { return s.getStoredPreset (3).getImage(); });
    image.words.append (words.data(), words.size() * 2);
    juce::Array<juce::MidiMessage> frames;
    buildPresetDumpFrames (image, frames, 16);
    juce::MemoryBlock bytes;
    for (const auto& frame : frames)
        appendFrame (bytes, frame);

    for (auto _ : state)
    {
        if (! runTransfer (*rig.transport, bytes))
        {
            state.SkipWithError ("transfer failed");
            break;
        }
    }
    state.counters["messages_per_s"] = benchmark::Counter (static_cast<double> (state.iterations() * frames.size()),
                                                           benchmark::Counter::kIsRate);
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (bytes.getSize()));
}
BENCHMARK (BM_TransferPresetDump)->UseRealTime()->Unit (benchmark::kMillisecond)->MinTime (2.0);

// Many small messages: the per-message cost of the transfer.
void BM_TransferSmallMessages (benchmark::State& state)
{
    Rig rig;
    juce::MemoryBlock bytes;
    const auto count = state.range (0);
    for (int64_t i = 0; i < count; ++i)
        appendFrame (bytes, firmwareRequest());

    for (auto _ : state)
    {
        if (! runTransfer (*rig.transport, bytes))
        {
            state.SkipWithError ("transfer failed");
            break;
        }
    }
    state.counters["messages_per_s"] = benchmark::Counter (static_cast<double> (state.iterations() * count),
                                                           benchmark::Counter::kIsRate);
}
BENCHMARK (BM_TransferSmallMessages)->Arg (1000)->UseRealTime()->Unit (benchmark::kMillisecond)->MinTime (2.0);
}
