#include "manager/TarqonManageThread.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "device/engine/K3DeviceManager.h"
#include "device/engine/UnitJobs.h"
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
    roundTrips.setTransport (transport);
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

juce::Array<int> TarqonManageThread::getFailedJobIds() const
{
    juce::Array<int> ids;
    if (isThreadRunning())
        return ids;
    const juce::ScopedLock sl (jobLock);
    for (auto* job : jobs)
        if (job != nullptr && ! job->done)
            ids.addIfNotAlreadyThere (job->id);
    return ids;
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
const UnitJob* TarqonManageThread::getUnitJobRow (int32_t code) noexcept
{
    switch (code)
    {
        case writePresets:       return &getUnitJob (UnitJobId::managerWritePresets);
        case writeCabs:          return &getUnitJob (UnitJobId::managerWriteCabs);
        case writeNamModels:     return &getUnitJob (UnitJobId::managerWriteNamModels);
        case exportPresets:      return &getUnitJob (UnitJobId::managerExportPresets);
        case exportCabs:         return &getUnitJob (UnitJobId::managerExportCabs);
        case exportNamModels:    return &getUnitJob (UnitJobId::managerExportNamModels);
        case updateAmpChannels:  return &getUnitJob (UnitJobId::managerUpdateAmpChannels);
        case softResetAmps:      return &getUnitJob (UnitJobId::managerSoftResetAmps);
        case exportPresetBlocks: return &getUnitJob (UnitJobId::managerExportPresetBlocks);
        default:                 return nullptr;
    }
}

void TarqonManageThread::run()
{
    setProgress (0.0, {});
    roundTrips.beginJob (getUnitJobRow (operation));
    jobProblems.clear();
    if (transport == nullptr)
    {
        // No unit to talk to: every job fails, and says so.
        if (const auto* row = roundTrips.getJob())
            failureText = juce::String (row->name) + " was not completed: the unit is not connected.";
        return;
    }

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

    // What the unit refused or left unanswered, in the job's own words,
    // unless the operation named what it left out itself.
    if (const auto* row = roundTrips.getJob(); row != nullptr && ! threadShouldExit() && failureText.isEmpty())
        failureText = roundTrips.failureText (row->name);
    // The jobs that failed for a reason of their own say it too.
    if (! jobProblems.isEmpty() && ! threadShouldExit())
        failureText = (failureText.isEmpty() ? juce::String() : failureText + "\n") + jobProblems.joinIntoString ("\n");
}

void TarqonManageThread::softResetAmpChannels() {}

//==============================================================================
// Requests.

// Every request goes through the round trips (UnitRoundTrip): a write counts
// only when the unit answered it with status 0, a read only when answered
// with status 0 and decoded; the others are counted for the job's message.

bool TarqonManageThread::write (const juce::MidiMessage& message, int timeoutMs)
{
    return ! threadShouldExit() && roundTrips.write (message, timeoutMs);
}

bool TarqonManageThread::changePreset (int32_t preset)
{
    juce::MidiMessage message;
    return codec.buildChangePreset (message, (uint32_t) preset) && write (message);
}

bool TarqonManageThread::storePreset (int32_t preset, int timeoutMs)
{
    juce::MidiMessage message;
    return codec.buildStorePreset (message, (uint32_t) preset) && write (message, timeoutMs);
}

bool TarqonManageThread::setBlockChannel (uint16_t block, int32_t channel)
{
    juce::MidiMessage message;
    return codec.buildSetBlockChannel (message, block, (uint32_t) channel) && write (message);
}

bool TarqonManageThread::resetBlock (uint16_t block)
{
    juce::MidiMessage message;
    return codec.buildResetBlock (message, block) && write (message);
}

bool TarqonManageThread::getBlockInfo (uint16_t block, BlockStatus& info)
{
    info.bytes.fill (0);
    juce::MidiMessage message, reply;
    if (! codec.buildCommand1 (message, block) || ! roundTrips.read (message, reply, blockLabel (block)))
        return false;

    juce::MemoryBlock payload;
    if (codec.readCommand1Reply (reply, payload) != 0)
    {
        roundTrips.markUnread (blockLabel (block));
        return false;
    }

    uint8_t record[itemInfoRecordSize] = {};
    upgradeItemInfoRecord (static_cast<const uint8_t*> (payload.getData()), payload.getSize(), record);
    std::memcpy (info.bytes.data(), record, info.bytes.size());
    return true;
}

bool TarqonManageThread::getParameterValue (uint16_t block, uint16_t parameter, uint32_t& value, juce::String& text)
{
    juce::MidiMessage message, reply;
    const auto what = parameterLabel (block, parameter);
    if (! codec.buildGetParameterValue (message, block, parameter) || ! roundTrips.read (message, reply, what))
        return false;

    uint32_t replyBlock = 0, replyParameter = 0;
    float replyValue = 0.0f;
    char buffer[32] = {};
    if (codec.readCommand26Reply (reply, replyBlock, replyParameter, replyValue, buffer) != 0)
    {
        roundTrips.markUnread (what);
        return false;
    }

    // The value word bit for bit.
    std::memcpy (&value, &replyValue, sizeof (value));
    buffer[31] = 0;
    text = juce::String (juce::CharPointer_ASCII (buffer));
    return true;
}

bool TarqonManageThread::getParameter (uint16_t block, uint16_t parameter, int32_t& value)
{
    juce::MidiMessage message, reply;
    const auto what = parameterLabel (block, parameter);
    if (! codec.buildGetParameter (message, block, parameter) || ! roundTrips.read (message, reply, what))
        return false;

    uint32_t replyBlock = 0, replyParameter = 0, replyValue = 0;
    if (codec.readCommand27Reply (reply, replyBlock, replyParameter, replyValue) != 0)
    {
        roundTrips.markUnread (what);
        return false;
    }
    value = (int32_t) replyValue;
    return true;
}

bool TarqonManageThread::queryDataId (uint16_t block, uint16_t parameter, uint32_t& value)
{
    juce::MidiMessage message, reply;
    const auto what = "the modifier of " + parameterLabel (block, parameter);
    if (! codec.buildCommand57 (message, block, parameter) || ! roundTrips.read (message, reply, what))
        return false;

    uint32_t replyBlock = 0, replyParameter = 0;
    if (codec.readCommand57Reply (reply, replyBlock, replyParameter, value) != 0)
    {
        roundTrips.markUnread (what);
        return false;
    }
    return true;
}

bool TarqonManageThread::sendCommand (uint32_t command, uint32_t firstArg, uint32_t secondArg, uint32_t value)
{
    // A command the unit refuses is no write: the reply's status counts.
    juce::MidiMessage message;
    return codec.buildCommand (message, command, firstArg, secondArg, value) && write (message);
}

bool TarqonManageThread::clearCabSlot (int bank, int slot)
{
    juce::MidiMessage message;
    return buildSlotRequest1B (message, bank & 0x7F, slot & 0x3FFF, identity.model) && ! threadShouldExit()
        && roundTrips.writeAnsweredByStatus (message);
}

bool TarqonManageThread::transferMessages (const juce::MemoryBlock& block)
{
    return ! threadShouldExit() && roundTrips.transfer (block, identity.model);
}

juce::String TarqonManageThread::blockLabel (uint16_t block)
{
    return "the block " + juce::String (block);
}

juce::String TarqonManageThread::parameterLabel (uint16_t block, uint16_t parameter)
{
    return "parameter " + juce::String (parameter) + " of the block " + juce::String (block);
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
