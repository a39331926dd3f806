#include "manager/TarqonManageThread.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/CabDumpMessages.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExMultiMsgTimer.h"
#include "device/link/SysExRequest.h"
#include "library/K3BlockLibraryManager.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "model/ItemInfoRecord.h"
#include "platform/WorkerStop.h"

#include <cstring>

namespace tarqonmanagethread
{
constexpr int transferPollMs = 1;
constexpr int replyRoundMs = 20;
}

//==============================================================================
bool usesManagerBusyParameter (const FirmwareVersion& identity) noexcept
{
    if (identity.model == 18)
        return true;
    if (identity.model != 16)
        return false;
    const auto major = identity.major & ~0x40u;
    return major > 1 || (major == 1 && identity.minor > 13);
}

//==============================================================================
TarqonManageThread::TarqonManageThread (const FirmwareVersion& unitIdentity)
    : juce::Thread ("TarqonManageThread"),
      identity (unitIdentity)
{
    if (auto* services = ServiceRegistry::getInstance())
    {
        transport = services->getMidiProcessing();
        settings = services->getConfiguration();
        deviceManager = services->getDeviceManager();
        layoutModel = services->getLayoutManager();
        effectManager = services->getEffectManager();
        blockLibrary = services->getBlockLibrary();
    }

    if (settings != nullptr)
        presetNumberOffset = settings->presetNumberOffset;

    // Frames carry the identity's model byte, never the process-wide one.
    codec.setModel (identity.model);
}

TarqonManageThread::~TarqonManageThread()
{
    workerstop::stop (*this, stopWaitMs);
}

//==============================================================================
void TarqonManageThread::addJob (int32_t id, int32_t number, const juce::MemoryBlock& data, bool writeName,
                                 const juce::String& name)
{
    if (isThreadRunning())
        return;

    auto* job = new ManageJob();
    job->id = id;
    job->number = number;
    job->data = data;
    job->writeName = writeName ? 1 : 0;
    job->name = name;
    const juce::ScopedLock sl (jobLock);
    jobs.add (job);
}

void TarqonManageThread::addJob (int32_t id, int32_t number)
{
    addJob (id, number, {}, false, {});
}

void TarqonManageThread::clearJobs()
{
    if (isThreadRunning())
        return;
    const juce::ScopedLock sl (jobLock);
    jobs.clear();
}

int TarqonManageThread::getNumJobs() const
{
    const juce::ScopedLock sl (jobLock);
    return jobs.size();
}

juce::String TarqonManageThread::getWriteName (int32_t code)
{
    switch (code)
    {
        case writePresets: return "Saving presets in Manage Presets";
        case writeCabs: return "Saving cabs in Manage Cabs";
        case writeNamModels: return "Saving NAM models in Manage NAM";
        case updateAmpChannels: return "Updating amp channels in Manage Presets";
        case softResetAmps: return "Resetting amp blocks in Manage Presets";
        default: return {};
    }
}

bool TarqonManageThread::startOperation (int32_t code)
{
    if (isThreadRunning())
        return false;
    operation = code;
    failureText.clear();
    startThread();
    return true;
}

bool TarqonManageThread::isJobDone (int32_t id) const
{
    const juce::ScopedLock sl (jobLock);
    for (auto* job : jobs)
        if (job != nullptr && job->id == id)
            return job->done;
    return false;
}

bool TarqonManageThread::getJobData (int32_t id, juce::MemoryBlock& out) const
{
    if (isThreadRunning())
        return false;
    const juce::ScopedLock sl (jobLock);
    for (auto* job : jobs)
        if (job != nullptr && job->id == id && job->done)
        {
            out = job->data;
            return true;
        }
    return false;
}

double TarqonManageThread::getProgress (juce::String& text) const
{
    if (! isThreadRunning())
        return 0.0;
    const juce::ScopedLock sl (progressLock);
    text = statusText;
    return progress;
}

juce::String TarqonManageThread::getFailureText() const
{
    return isThreadRunning() ? juce::String() : failureText;
}

bool TarqonManageThread::isPaused() const
{
    const juce::ScopedLock sl (pauseLock);
    return paused;
}

void TarqonManageThread::setPaused (bool on)
{
    {
        const juce::ScopedLock sl (pauseLock);
        paused = on;
    }
    // A pause wait looks again at once.
    if (! on)
        notify();
}

void TarqonManageThread::setProgress (double newProgress, const juce::String& text)
{
    const juce::ScopedLock sl (progressLock);
    progress = newProgress;
    statusText = text;
}

void TarqonManageThread::setJobDone (ManageJob& job, bool done)
{
    const juce::ScopedLock sl (jobLock);
    job.done = done;
}

int TarqonManageThread::getJobCountForRun() const
{
    const juce::ScopedLock sl (jobLock);
    return jobs.size();
}

ManageJob* TarqonManageThread::getJob (int index) const
{
    const juce::ScopedLock sl (jobLock);
    return jobs[index];
}

bool TarqonManageThread::waitWhilePaused()
{
    while (isPaused() && ! threadShouldExit())
        wait (pausePollMs);
    return threadShouldExit();
}

//==============================================================================
void TarqonManageThread::run()
{
    setProgress (0.0, {});
    if (transport == nullptr)
        return;

    switch (operation)
    {
        case writePresets:       runWritePresets(); break;
        case writeCabs:          runWriteCabs(); break;
        case writeNamModels:     runWriteNamModels(); break;
        case exportPresets:
        case exportCabs:
        case exportNamModels:    runExport (operation); break;
        case updateAmpChannels:  runUpdateAmpChannels(); break;
        case softResetAmps:      softResetAmpChannels(); break;
        case exportPresetBlocks: runExportPresetBlocks(); break;
        default: break;
    }
}

void TarqonManageThread::softResetAmpChannels() {}

//==============================================================================
// Requests.

int32_t TarqonManageThread::waitForReply (SysExRequest* request)
{
    if (request == nullptr)
        return 0;

    for (;;)
    {
        const auto state = request->getState();
        if (state != SysExRequest::pending)
            return state;

        request->waitForChange (tarqonmanagethread::replyRoundMs);

        if (threadShouldExit() && request->getState() == SysExRequest::pending)
        {
            if (transport == nullptr)
                return request->getState();

            // Withdrawn at once while the transport does not send it; a
            // request already on its way is flagged and purged, and the wait
            // goes on until it ends.
            if (transport->cancel (request))
                return SysExRequest::cancelled;

            if (request->isCancellable())
            {
                request->requestCancel();
                transport->requestPurge();
            }
        }
    }
}

int32_t TarqonManageThread::sendRequest (SysExRequest& request)
{
    if (transport == nullptr || ! transport->enqueue (&request))
        return SysExRequest::cancelled;
    return waitForReply (&request);
}

bool TarqonManageThread::envelopeCompleted (const juce::MidiMessage& message, int timeoutMs, juce::MidiMessage* firstReply)
{
    OwnedSysExRequest request (new SysExRequest (message));
    request->setTimeout (timeoutMs);
    request->setExpectedReplyCount (1);
    if (sendRequest (*request) != SysExRequest::complete)
        return false;
    if (firstReply != nullptr && ! request->getReply (0, *firstReply))
        return false;
    return true;
}

bool TarqonManageThread::envelopeRequest (const juce::MidiMessage& message, int timeoutMs)
{
    juce::MidiMessage reply;
    return envelopeCompleted (message, timeoutMs, &reply) && codec.readStatus (reply) == 0;
}

bool TarqonManageThread::changePreset (int32_t preset)
{
    juce::MidiMessage message;
    return codec.buildChangePreset (message, (uint32_t) preset) && envelopeRequest (message);
}

bool TarqonManageThread::storePreset (int32_t preset, int timeoutMs)
{
    juce::MidiMessage message;
    return codec.buildStorePreset (message, (uint32_t) preset) && envelopeRequest (message, timeoutMs);
}

bool TarqonManageThread::setBlockChannel (uint16_t block, int32_t channel)
{
    juce::MidiMessage message;
    return codec.buildSetBlockChannel (message, block, (uint32_t) channel) && envelopeRequest (message);
}

bool TarqonManageThread::resetBlock (uint16_t block)
{
    juce::MidiMessage message;
    return codec.buildResetBlock (message, block) && envelopeRequest (message);
}

bool TarqonManageThread::getBlockInfo (uint16_t block, BlockStatus& info)
{
    info.bytes.fill (0);
    juce::MidiMessage message, reply;
    if (! codec.buildCommand1 (message, block) || ! envelopeCompleted (message, requestTimeoutMs, &reply))
        return false;

    juce::MemoryBlock payload;
    if (codec.readCommand1Reply (reply, payload) != 0)
        return false;

    uint8_t record[itemInfoRecordSize] = {};
    upgradeItemInfoRecord (static_cast<const uint8_t*> (payload.getData()), payload.getSize(), record);
    std::memcpy (info.bytes.data(), record, info.bytes.size());
    return true;
}

bool TarqonManageThread::getParameterValue (uint16_t block, uint16_t parameter, uint32_t& value, juce::String& text)
{
    juce::MidiMessage message, reply;
    if (! codec.buildGetParameterValue (message, block, parameter)
        || ! envelopeCompleted (message, requestTimeoutMs, &reply))
        return false;

    uint32_t replyBlock = 0, replyParameter = 0;
    float replyValue = 0.0f;
    char buffer[32] = {};
    if (codec.readCommand26Reply (reply, replyBlock, replyParameter, replyValue, buffer) != 0)
        return false;

    // The value word bit for bit.
    std::memcpy (&value, &replyValue, sizeof (value));
    buffer[31] = 0;
    text = juce::String (juce::CharPointer_ASCII (buffer));
    return true;
}

bool TarqonManageThread::getParameter (uint16_t block, uint16_t parameter, int32_t& value)
{
    juce::MidiMessage message, reply;
    if (! codec.buildGetParameter (message, block, parameter)
        || ! envelopeCompleted (message, requestTimeoutMs, &reply))
        return false;

    uint32_t replyBlock = 0, replyParameter = 0, replyValue = 0;
    if (codec.readCommand27Reply (reply, replyBlock, replyParameter, replyValue) != 0)
        return false;
    value = (int32_t) replyValue;
    return true;
}

bool TarqonManageThread::queryDataId (uint16_t block, uint16_t parameter, uint32_t& value)
{
    juce::MidiMessage message, reply;
    if (! codec.buildCommand57 (message, block, parameter) || ! envelopeCompleted (message, requestTimeoutMs, &reply))
        return false;

    uint32_t replyBlock = 0, replyParameter = 0;
    return codec.readCommand57Reply (reply, replyBlock, replyParameter, value) == 0;
}

bool TarqonManageThread::sendCommand (uint32_t command, uint32_t firstArg, uint32_t secondArg, uint32_t value)
{
    juce::MidiMessage message;
    return codec.buildCommand (message, command, firstArg, secondArg, value)
        && envelopeCompleted (message, requestTimeoutMs);
}

bool TarqonManageThread::clearCabSlot (int bank, int slot)
{
    juce::MidiMessage message;
    if (! buildSlotRequest1B (message, bank & 0x7F, slot & 0x3FFF, identity.model))
        return false;

    OwnedSysExRequest request (new SysExRequest (message));
    request->setTimeout (requestTimeoutMs);
    request->setExpectedReplyCount (1);
    if (sendRequest (*request) != SysExRequest::complete)
        return false;

    juce::MidiMessage reply;
    uint8_t answered = 0, status = 0xFF;
    return request->getReply (0, reply) && readStatusReply (reply, answered, status) && status == 0;
}

bool TarqonManageThread::transferMessages (const juce::MemoryBlock& block)
{
    if (transport == nullptr)
        return false;

    auto& transfer = transport->getMultiMsgTimer();
    const auto isBusy = [&transfer] {
        const auto state = transfer.getState();
        return state == SysExMultiMsgTimer::running || state == SysExMultiMsgTimer::paused;
    };

    while (isBusy() && ! threadShouldExit())
        wait (tarqonmanagethread::transferPollMs);
    if (threadShouldExit())
        return false;

    if (! transfer.loadMessages (block.getData(), block.getSize(), identity.model) || ! transfer.startTransfer (1))
        return false;

    while (! threadShouldExit())
    {
        switch (transfer.getState())
        {
            case SysExMultiMsgTimer::done:
                return true;
            case SysExMultiMsgTimer::cancelled:
            case SysExMultiMsgTimer::failed:
            case SysExMultiMsgTimer::stopped:
            case SysExMultiMsgTimer::timedOut:
                return false;
            default:
                break;
        }
        wait (tarqonmanagethread::transferPollMs);
    }
    return false;
}

//==============================================================================
K3TarqonManageThread::K3TarqonManageThread (const FirmwareVersion& unitIdentity)
    : TarqonManageThread (unitIdentity)
{
}

K3TarqonManageThread::~K3TarqonManageThread()
{
    // Operation 8 runs this class's code: it must end before this part goes.
    workerstop::stop (*this, stopWaitMs);
}
