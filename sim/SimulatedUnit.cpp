#include "sim/SimulatedUnit.h"

#include "platform/WorkerStop.h"
#include "sim/SimFirmwareImage.h"

#include "sim/SimHandlers.h"
#include "model/EffectIdentifiers.h"

namespace
{
constexpr size_t maxLogEntries = 100000;
constexpr uint32_t unsolicitedCommand = 0x3FFF;
constexpr uint8_t unsolicitedStatusFunction = 0x7E;
}

//==============================================================================
void SimContext::replyStatus (uint8_t answeredFunction, uint8_t status)
{
    reply (makeSimStatusReply (model(), answeredFunction, status));
}

void SimContext::replyEnvelope (const SimEnvelope& request, uint32_t firstArg, uint32_t secondArg, uint32_t value,
                                uint32_t status, const std::vector<uint8_t>& payload)
{
    reply (makeSimEnvelope (model(), request.command, firstArg, secondArg, value, status,
                            payload.empty() ? nullptr : payload.data(), payload.size()));
}

void SimContext::replyEnvelopeStatus (const SimEnvelope& request, uint32_t status)
{
    replyEnvelope (request, request.firstArg, request.secondArg, 0, status);
}

const SimRawHandler* SimHandlerTable::findRaw (uint8_t function) const
{
    auto it = raw.find (function);
    return it != raw.end() && it->second ? &it->second : nullptr;
}

const SimEnvelopeHandler* SimHandlerTable::findEnvelope (uint32_t command) const
{
    auto it = envelope.find (command);
    return it != envelope.end() && it->second ? &it->second : nullptr;
}

//==============================================================================
SimulatedUnit::SimulatedUnit (VirtualMidiDevices& d, Options options)
    : juce::Thread ("SimulatedUnit"), devices (d), portName (options.portName)
{
    state.identity = options.identity;
    state.setPresetMemory (options.presetSeed);
    registerAllSimHandlers (handlers);
    startThread();
    if (options.plugIn)
        plugIn();
}

SimulatedUnit::SimulatedUnit (VirtualMidiDevices& d) : SimulatedUnit (d, Options())
{
}

SimulatedUnit::~SimulatedUnit()
{
    // After removePortPair returns the host can no longer reach this object.
    unplug();
    // The thread sleeps on its own wake-up, which the stop sets; it is
    // waited for, never killed.
    workerstop::stop (*this, workerstop::defaultWaitMs, [this] { wake.set(); });
}

bool SimulatedUnit::plugIn()
{
    const juce::ScopedLock sl (pluggedLock);
    if (plugged)
        return true;
    plugged = devices.addPortPair (portName, this);
    if (plugged)
    {
        // A firmware taken before the unplug runs from this start on.
        const juce::ScopedLock st (stateLock);
        auto& fw = state.extension<SimFirmware::State>();
        if (fw.pendingMajor >= 0)
        {
            state.identity.firmwareMajor = fw.pendingMajor;
            state.identity.firmwareMinor = fw.pendingMinor;
            fw.pendingMajor = -1;
        }
    }
    return plugged;
}

void SimulatedUnit::unplug()
{
    const juce::ScopedLock sl (pluggedLock);
    if (! plugged)
        return;
    devices.removePortPair (portName);
    plugged = false;
}

bool SimulatedUnit::isPluggedIn() const
{
    const juce::ScopedLock sl (pluggedLock);
    return plugged;
}

void SimulatedUnit::addHandlers (const std::function<void (SimHandlerTable&)>& registration)
{
    const juce::ScopedLock sl (stateLock);
    if (registration)
        registration (handlers);
}

//==============================================================================
void SimulatedUnit::setSilentFunction (uint8_t function, bool silent)
{
    const juce::ScopedLock sl (faultLock);
    if (silent)
        silentFunctions.insert (function);
    else
        silentFunctions.erase (function);
}

void SimulatedUnit::setSilentCommand (uint32_t command, bool silent)
{
    const juce::ScopedLock sl (faultLock);
    if (silent)
        silentCommands.insert (command);
    else
        silentCommands.erase (command);
}

void SimulatedUnit::setReplyDelay (int milliseconds)
{
    const juce::ScopedLock sl (faultLock);
    replyDelayMs = std::max (0, milliseconds);
}

void SimulatedUnit::setForcedStatusOnNth (uint8_t function, int n, int status)
{
    const juce::ScopedLock sl (faultLock);
    if (status < 0 || n <= 0)
        forcedOnNth.erase (function);
    else
        forcedOnNth[function] = { n, 0, status & 0x7F };
}

void SimulatedUnit::setCommandFaultOnNth (uint32_t command, int n, int status)
{
    const juce::ScopedLock sl (faultLock);
    if (n <= 0)
        commandFaultOnNth.erase (command);
    else
        commandFaultOnNth[command] = { n, 0, status < 0 ? -1 : status & 0x3FFF };
}

void SimulatedUnit::setHeldReplies (uint8_t function, bool held)
{
    {
        const juce::ScopedLock sl (faultLock);
        if (held)
            heldFunctions.insert (function);
        else
            heldFunctions.erase (function);
    }
    wake.set();
}

bool SimulatedUnit::isHeld (uint8_t function) const
{
    const juce::ScopedLock sl (faultLock);
    return heldFunctions.count (function) != 0;
}

void SimulatedUnit::setRefusedNamSlot (int bank, int slot, int status)
{
    withState ([&] (SimUnitState& s) {
        s.nam.setRefusal (bank, slot, static_cast<uint8_t> (juce::jlimit (0, 0x7F, status)));
    });
}

void SimulatedUnit::setUnplugAfterNth (uint8_t function, int n)
{
    const juce::ScopedLock sl (faultLock);
    if (n <= 0)
        unplugOnNth.erase (function);
    else
        unplugOnNth[function] = { n, 0, 0 };
}

void SimulatedUnit::setForcedFunctionStatus (uint8_t function, int status)
{
    const juce::ScopedLock sl (faultLock);
    if (status < 0)
        forcedFunctionStatus.erase (function);
    else
        forcedFunctionStatus[function] = status & 0x7F;
}

void SimulatedUnit::setForcedCommandStatus (uint32_t command, int status)
{
    const juce::ScopedLock sl (faultLock);
    if (status < 0)
        forcedCommandStatus.erase (command);
    else
        forcedCommandStatus[command] = status & 0x3FFF;
}

void SimulatedUnit::setBadReplyChecksum (bool bad)
{
    const juce::ScopedLock sl (faultLock);
    badReplyChecksum = bad;
}

void SimulatedUnit::setUnsolicitedFrames (bool on)
{
    const juce::ScopedLock sl (faultLock);
    unsolicited = on;
}

void SimulatedUnit::sendUnsolicited (const juce::MidiMessage& frame)
{
    {
        const juce::ScopedLock sl (queueLock);
        outgoingExtras.push_back (frame);
    }
    wake.set();
}

void SimulatedUnit::setReplyReordering (bool on)
{
    const auto released = replyOrder.setEnabled (on);
    for (const auto& frame : released)
        sendUnsolicited (frame);
}

void SimulatedUnit::setFirmwareVersion (int major, int minor, bool beta)
{
    const juce::ScopedLock sl (stateLock);
    state.identity.firmwareMajor = juce::jlimit (0, 0x3F, major);
    state.identity.firmwareMinor = juce::jlimit (0, 0x7F, minor);
    state.identity.beta = beta;
}

void SimulatedUnit::setMarkII (bool markII)
{
    const juce::ScopedLock sl (stateLock);
    state.identity.markII = markII;
}

bool SimulatedUnit::setNumberingOffset (int offset)
{
    return withState ([&] (SimUnitState& s) {
        SimParamReading reading;
        return s.setParameter (EffectId::global, numberingOffsetParam, 9, simFloatBits (static_cast<float> (offset)), reading)
               == SimStatus::ok;
    });
}

void SimulatedUnit::setDeviceName (const juce::String& name)
{
    const juce::ScopedLock sl (stateLock);
    state.identity.deviceName = name;
}

//==============================================================================
std::vector<SimulatedUnit::LogEntry> SimulatedUnit::getLog() const
{
    const juce::ScopedLock sl (logLock);
    return std::vector<LogEntry> (log.begin(), log.end());
}

void SimulatedUnit::clearLog()
{
    const juce::ScopedLock sl (logLock);
    log.clear();
    repliesSent = 0;
}

int SimulatedUnit::countReceived (uint8_t function) const
{
    const juce::ScopedLock sl (logLock);
    int n = 0;
    for (const auto& entry : log)
    {
        const auto frame = SimFrame::read (entry.frame);
        if (frame.isFrame() && frame.getFunction() == function)
            ++n;
    }
    return n;
}

int SimulatedUnit::countEnvelopeRequests (uint32_t command) const
{
    const juce::ScopedLock sl (logLock);
    int n = 0;
    for (const auto& entry : log)
    {
        SimEnvelope envelope;
        if (SimEnvelope::read (SimFrame::read (entry.frame), envelope) && envelope.command == command)
            ++n;
    }
    return n;
}

std::vector<SimulatedUnit::ParameterSet> SimulatedUnit::getParameterSets (int effectId, int paramId) const
{
    const juce::ScopedLock sl (logLock);
    std::vector<ParameterSet> sets;
    for (size_t i = 0; i < log.size(); ++i)
    {
        const auto frame = SimFrame::read (log[i].frame);
        SimEnvelope envelope;
        if (SimEnvelope::read (frame, envelope) && simModel16Command (envelope.command, frame.getModel()) == 9
            && envelope.firstArg == static_cast<uint32_t> (effectId) && envelope.secondArg == static_cast<uint32_t> (paramId))
            sets.push_back ({ i, envelope.valueAsFloat() });
    }
    return sets;
}

int SimulatedUnit::getRepliesSent() const
{
    const juce::ScopedLock sl (logLock);
    return repliesSent;
}

void SimulatedUnit::addLog (const juce::MidiMessage& message, bool checksumOk, bool answered)
{
    const juce::ScopedLock sl (logLock);
    if (log.size() >= maxLogEntries)
        log.pop_front();
    log.push_back ({ message, checksumOk, answered, juce::Time::getMillisecondCounterHiRes() });
}

//==============================================================================
bool SimulatedUnit::changePreset (int preset)
{
    return withState ([&] (SimUnitState& s) { return s.changePreset (preset) == SimStatus::ok; });
}

bool SimulatedUnit::changeScene (int scene)
{
    return withState ([&] (SimUnitState& s) { return s.changeScene (scene) == SimStatus::ok; });
}

bool SimulatedUnit::setParameter (int effectId, int paramId, float normalised)
{
    return withState ([&] (SimUnitState& s) {
        SimParamReading reading;
        return s.setParameter (effectId, paramId, 82, simFloatBits (normalised), reading) == SimStatus::ok;
    });
}

bool SimulatedUnit::setBypass (int effectId, bool bypassed)
{
    return withState ([&] (SimUnitState& s) { return s.setBypass (effectId, bypassed ? 1 : 0) == SimStatus::ok; });
}

void SimulatedUnit::setFixedCpuLoad (int percent)
{
    withState ([&] (SimUnitState& s) { s.setFixedCpuLoad (percent); });
}

int SimulatedUnit::getCpuLoad() const
{
    const juce::ScopedLock sl (stateLock);
    return state.getCpuLoad();
}

bool SimulatedUnit::placeBlock (int cell, int effectId, uint16_t inputMask)
{
    return withState ([&] (SimUnitState& s) {
        if (! juce::isPositiveAndBelow (cell, SimGrid::cells))
            return false;
        const int previous = s.getSelectedCell();
        s.selectCell (cell);
        const bool placed = s.insertBlock (effectId) == SimStatus::ok;
        s.selectCell (previous);
        if (placed && inputMask != 0)
            s.setCellInputs (cell, inputMask);
        return placed;
    });
}

bool SimulatedUnit::setCellInputs (int cell, uint16_t inputMask)
{
    return withState ([&] (SimUnitState& s) { return s.setCellInputs (cell, inputMask) == SimStatus::ok; });
}

//==============================================================================
// Called on the host's sending thread. A frame is answered there at once when
// the unit is idle and no fault switch shapes its answer's timing: the reply
// then reaches the host without waking the unit's thread and waking the host
// again, which is most of what a round trip costs. Otherwise the frame is
// queued and the unit's thread answers it.
void SimulatedUnit::receivedFromHost (const juce::MidiMessage& message)
{
    if (answerAtOnce (message))
        return;
    {
        const juce::ScopedLock sl (queueLock);
        incoming.push_back (message);
    }
    wake.set();
}

bool SimulatedUnit::answerAtOnce (const juce::MidiMessage& message)
{
    // Busy answering on its thread: the frame waits its turn.
    std::unique_lock<std::mutex> busy (answering, std::try_to_lock);
    if (! busy.owns_lock())
        return false;
    {
        const juce::ScopedLock sl (queueLock);
        if (! incoming.empty() || ! outgoingExtras.empty() || ! answered.empty())
            return false;
    }
    {
        const juce::ScopedLock sl (faultLock);
        if (replyDelayMs > 0 || ! heldFunctions.empty() || ! unplugOnNth.empty())
            return false;
    }
    if (replyOrder.isEnabled())
        return false;

    auto result = answer (message);
    if (canSendAtOnce (result))
    {
        send (replyOrder.order (result.replies));
        return true;
    }
    // The handler made the unit busy (or a switch came on meanwhile): the
    // thread waits and sends, and frames arriving meanwhile queue behind.
    {
        const juce::ScopedLock sl (queueLock);
        answered.push_back (std::move (result));
    }
    wake.set();
    return true;
}

void SimulatedUnit::run()
{
    while (! threadShouldExit())
    {
        std::unique_lock<std::mutex> busy (answering);
        std::vector<juce::MidiMessage> frames, extras;
        std::vector<Answer> ready;
        {
            const juce::ScopedLock sl (queueLock);
            frames.swap (incoming);
            extras.swap (outgoingExtras);
            ready.swap (answered);
        }
        if (! extras.empty())
            send (std::move (extras));

        if (frames.empty() && ready.empty())
        {
            busy.unlock();
            wake.wait (-1);
            continue;
        }
        // Answers made on the sending thread came before any frame queued
        // since.
        for (auto& result : ready)
        {
            if (threadShouldExit())
                return;
            deliver (std::move (result));
        }
        for (const auto& frame : frames)
        {
            if (threadShouldExit())
                return;
            deliver (answer (frame));
        }
    }
}

SimulatedUnit::Answer SimulatedUnit::answer (const juce::MidiMessage& message)
{
    int delay = 0;
    {
        const juce::ScopedLock sl (faultLock);
        delay = replyDelayMs;
    }
    Answer result;
    result.replies = respondTo (message);
    result.delayMs = delay + extraDelayMs.exchange (0);
    result.unplug = unplugAfterReply.exchange (false);
    result.function = message.getRawDataSize() > 5 ? message.getRawData()[5] : 0;
    return result;
}

bool SimulatedUnit::canSendAtOnce (const Answer& result) const
{
    return result.delayMs <= 0 && ! result.unplug && (result.replies.empty() || ! isHeld (result.function));
}

void SimulatedUnit::deliver (Answer result)
{
    // A held function's answer waits for the hold to be lifted.
    while (! result.replies.empty() && isHeld (result.function) && ! threadShouldExit())
        wake.wait (50);
    if (result.replies.empty())
    {
        if (result.unplug)
            unplug();
        return;
    }

    // Frames arriving meanwhile wake the thread early; keep waiting to the end.
    const auto delay = result.delayMs;
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (delay);
    for (auto now = juce::Time::getMillisecondCounter(); delay > 0 && now < deadline && ! threadShouldExit();
         now = juce::Time::getMillisecondCounter())
        wake.wait (static_cast<int> (deadline - now));
    if (threadShouldExit())
        return;
    send (replyOrder.order (result.replies));
    if (result.unplug)
        unplug();
}

std::vector<juce::MidiMessage> SimulatedUnit::respondTo (const juce::MidiMessage& message)
{
    const auto frame = SimFrame::read (message);

    uint8_t model;
    {
        const juce::ScopedLock sl (stateLock);
        model = state.identity.model;
    }

    // Not a frame of the maker, a wrong checksum, or a frame for another
    // model: dropped without an answer.
    const bool forThisUnit = frame.isFrame() && frame.hasValidChecksum()
                             && (frame.getModel() == model
                                 || (frame.getModel() == SimWire::anyModel && frame.getFunction() == 0x00));
    if (! forThisUnit)
    {
        addLog (message, frame.hasValidChecksum(), false);
        return {};
    }

    const uint8_t function = frame.getFunction();
    SimEnvelope envelope;
    const bool isEnvelope = function == SimWire::envelopeFunction;
    const bool envelopeOk = isEnvelope && SimEnvelope::read (frame, envelope);
    if (isEnvelope && ! envelopeOk)
        envelope.command = frame.field (0, 2);
    const uint32_t command = isEnvelope ? simModel16Command (envelope.command, model) : 0;

    int forced = -1;
    bool silent, corrupt, strays;
    {
        const juce::ScopedLock sl (faultLock);
        silent = silentFunctions.count (function) != 0 || (isEnvelope && silentCommands.count (command) != 0);
        if (isEnvelope && forcedCommandStatus.count (command) != 0)
            forced = forcedCommandStatus[command];
        else if (forcedFunctionStatus.count (function) != 0)
            forced = forcedFunctionStatus[function];
        corrupt = badReplyChecksum;
        strays = unsolicited;
        if (auto it = forcedOnNth.find (function); it != forcedOnNth.end() && ++it->second.seen == it->second.n)
        {
            forced = it->second.status;
            forcedOnNth.erase (it);
        }
        if (auto it = commandFaultOnNth.find (command); isEnvelope && it != commandFaultOnNth.end()
                                                        && ++it->second.seen == it->second.n)
        {
            if (it->second.status < 0)
                silent = true;
            else
                forced = it->second.status;
            commandFaultOnNth.erase (it);
        }
        if (auto it = unplugOnNth.find (function); it != unplugOnNth.end() && ++it->second.seen == it->second.n)
        {
            unplugAfterReply = true;
            unplugOnNth.erase (it);
        }
    }
    if (silent)
    {
        addLog (message, true, false);
        return {};
    }

    std::vector<juce::MidiMessage> replies;
    {
        const juce::ScopedLock sl (stateLock);
        SimContext context (state);

        if (forced >= 0)
        {
            if (isEnvelope)
                context.replyEnvelopeStatus (envelope, static_cast<uint32_t> (forced));
            else
                context.replyStatus (function, static_cast<uint8_t> (forced));
        }
        else if (isEnvelope && ! envelopeOk)
        {
            context.replyEnvelopeStatus (envelope, SimStatus::badRequest);
        }
        else if (isEnvelope)
        {
            if (const auto* handler = handlers.findEnvelope (command))
                (*handler) (context, frame, envelope);
            else
                context.replyEnvelopeStatus (envelope, SimStatus::badRequest);
        }
        else if (const auto* handler = handlers.findRaw (function))
        {
            (*handler) (context, frame);
        }
        else
        {
            context.replyStatus (function, SimStatus::badRequest);
        }
        replies = std::move (context.replies);
        extraDelayMs = context.delayMs;
    }
    addLog (message, true, true);

    // New vectors rather than inserting or assigning in place: JUCE 7.0.5's
    // move assignment of MidiMessage leaks a large message it overwrites.
    std::vector<juce::MidiMessage> out;
    if (strays)
    {
        out.push_back (makeSimEnvelope (model, unsolicitedCommand, 0, 0, 0, 0));
        out.push_back (makeSimStatusReply (model, unsolicitedStatusFunction, 0));
    }
    for (const auto& reply : replies)
    {
        if (! corrupt)
        {
            out.push_back (reply);
            continue;
        }
        std::vector<uint8_t> bytes (reply.getRawData(), reply.getRawData() + reply.getRawDataSize());
        if (bytes.size() >= 2)
            bytes[bytes.size() - 2] ^= 0x01;
        out.emplace_back (bytes.data(), static_cast<int> (bytes.size()));
    }
    return out;
}

void SimulatedUnit::send (std::vector<juce::MidiMessage> frames)
{
    if (! plugged.load())
        return;
    for (const auto& frame : frames)
    {
        if (devices.sendToHost (portName, frame))
        {
            const juce::ScopedLock sl (logLock);
            ++repliesSent;
        }
    }
}
