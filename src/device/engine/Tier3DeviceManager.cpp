#include "device/engine/Tier3DeviceManager.h"
#include "platform/WorkerStop.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "device/engine/DeviceManagerThread.h"
#include "device/engine/PresetBundleThread.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExRequest.h"
#include "library/PresetBundle.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"

namespace
{
constexpr uint16_t namPlayer1EffectId = 206;
constexpr uint16_t namModelNamesParamId = 0;
}

Tier3DeviceManager::Tier3DeviceManager()
{
    if (auto* services = ServiceRegistry::getInstance())
    {
        transport = services->getMidiProcessing();
        settings = services->getConfiguration();
        effectManager = services->getEffectManager();
        blockLibrary = services->getBlockLibrary();
        blockLibraryAccess = services->getBlockLibraryAccess();
        translator = services->getPresetTranslator();
        deviceLockHolder = services->getDeviceLock();
    }

    if (transport != nullptr)
        transferTimer = &transport->getMultiMsgTimer();

    presetBundle = std::make_unique<PresetBundle>();
    clearGrid();
    setUpOperations();

    // The listing walks the unit through every preset: ending the connection
    // under it is asked about. Stopped, its walk ends at once, and while the
    // unit is still there its worker queues the change back to the preset
    // it started from (an edit, which no pause withdraws) before the ports
    // change hands; a unit that went away is put back on nothing.
    const auto listingName = getOperation (OperationId::listPresetSceneNames).getName();
    listingEnrolment = RunningWriteRegister::get().enrol (
        RunningWriteKind::engineOperation, listingName,
        [this, listingName] (const juce::String& endedBy) {
            stopOperation (getOperation (OperationId::listPresetSceneNames));
            if (endedBy == unitGoneEndedByText)
                return listingName + " was stopped by " + endedBy + " before it had finished.";
            return listingName + " was stopped by " + endedBy
                   + " before it had finished; the unit is put back on the preset it was on.";
        },
        [this] { return getOperation (OperationId::listPresetSceneNames).isRunning(); });
}

Tier3DeviceManager::~Tier3DeviceManager()
{
    stopThreads();

    // Requests the engine still holds: the one of the running step last, as
    // it may also be among the outstanding ones.
    for (auto* request : outstandingRequests)
        if (request != currentRequest)
            deleteRequestSafely (request);
    deleteRequestSafely (currentRequest);
    currentRequest = nullptr;
    outstandingRequests.clear();

    saveDefinitionCacheIfChanged();

    clearSupportedModels();
    libraryBlocks.clear();
    presetBundle.reset();
    runQueue.clear();

    // The operations go with the members below, then the bundle, worker and
    // polling threads (stopped above), in that order.
}

void Tier3DeviceManager::setUpOperations()
{
    const auto* table = getNamedOperations();
    for (int i = 0; i < numNamedOperations; ++i)
        configureNamedOperation (operations[static_cast<size_t> (i)], table[i]);
}

PresetStateMachine& Tier3DeviceManager::getOperation (OperationId id) noexcept
{
    return operations[static_cast<size_t> (toIndex (id))];
}

const PresetStateMachine& Tier3DeviceManager::getOperation (OperationId id) const noexcept
{
    return operations[static_cast<size_t> (toIndex (id))];
}

bool Tier3DeviceManager::operationWritesToUnit (const PresetStateMachine& operation) const noexcept
{
    const auto index = &operation - operations.data();
    return index >= 0 && index < numNamedOperations && getNamedOperations()[index].writesToUnit;
}

bool Tier3DeviceManager::operationWritesElsewhere (const PresetStateMachine& operation) const noexcept
{
    const auto index = &operation - operations.data();
    return index >= 0 && index < numNamedOperations && getNamedOperations()[index].writesElsewhere;
}

//==============================================================================
void Tier3DeviceManager::queueOperation (PresetStateMachine* operation)
{
    if (operation == nullptr)
        return;

    if (operation->getCountsAsBusy() && settings != nullptr)
        settings->changeBusyCount (false);

    operation->start();
    runQueue.add (operation);
}

void Tier3DeviceManager::removeFinishedOperation (PresetStateMachine* operation)
{
    if (operation == nullptr || ! runQueue.contains (operation))
        return;

    runQueue.removeFirstMatchingValue (operation);

    if (operation == &getOperation (OperationId::setChannel))
        finishChannelSwitches (OperationId::setChannel);
    else if (operation == &getOperation (OperationId::setChannelInAllScenes))
        finishChannelSwitches (OperationId::setChannelInAllScenes);

    if (operation->getCountsAsBusy() && settings != nullptr)
        settings->changeBusyCount (true);
}

bool Tier3DeviceManager::queueVersionQuery()
{
    auto& versionQuery = getOperation (OperationId::queryDeviceVersion);

    if (versionQuery.isRunning())
    {
        rerunVersionQuery = true;
        return true;
    }

    rerunVersionQuery = false;
    queueOperation (&versionQuery);
    resetDeviceState();
    return true;
}

bool Tier3DeviceManager::startInitialization()
{
    bool queued = false;
    auto& initialization = getOperation (OperationId::initialization);

    if (! initialization.isRunning())
    {
        queueOperation (&initialization);
        initialized = true;
        queued = true;
    }

    workerstop::stop (pollingThread.get(), pollingThreadStopWaitMs);

    // The new thread is made before the old one is deleted.
    auto fresh = createWorkerThread (firmwareVersion, "PollingThread");
    pollingThread = std::move (fresh);

    if (pollingThread != nullptr && ! pollingThread->isThreadRunning())
        pollingThread->startOperation (DeviceManagerThread::pollCurrentPreset, 0);

    return queued;
}

void Tier3DeviceManager::resetDeviceState()
{
    modelKnown = false;
    modelId = 0;
    deviceInfo = DeviceInfo {};
    deviceInfoKnown = false;
    firmwareKnown = false;
    probeIndex = 0;
    probeTries = 0;

    {
        const juce::ScopedLock sl (stateLock);
        presetStateValid = false;
    }

    initialized = false;
    deviceName.clear();
    resetNamModelList();
}

void Tier3DeviceManager::signalThreadsToStop()
{
    for (DeviceManagerThread* thread : { pollingThread.get(), workerThread.get(), static_cast<DeviceManagerThread*> (bundleThread.get()) })
        if (thread != nullptr)
            thread->signalThreadShouldExit();
}

void Tier3DeviceManager::stopThreads()
{
    signalThreadsToStop();

    workerstop::stop (pollingThread.get(), pollingThreadStopWaitMs);
    workerstop::stop (workerThread.get(), workerThreadStopWaitMs);
    workerstop::stop (bundleThread.get(), bundleThreadStopWaitMs);
}

void Tier3DeviceManager::setPollingEnabled (bool enabled)
{
    if (pollingThread != nullptr)
        pollingThread->setPollPaused (! enabled);
}

void Tier3DeviceManager::setSecondaryPollingEnabled (bool enabled)
{
    if (pollingThread != nullptr)
        pollingThread->setSecondaryPollPaused (! enabled);
}

PresetStateMachine* Tier3DeviceManager::getActiveOperation() const
{
    auto* head = runQueue.getFirst();

    if (head == nullptr || ! head->isRunning())
        return nullptr;

    if (head->getCurrentStep() != QvlStateMachine::stepBegin || head->getStepIndex() >= head->getNumSteps())
        return head;

    return nullptr;
}

bool Tier3DeviceManager::isOperationActive() const
{
    return getActiveOperation() != nullptr;
}

//==============================================================================
bool Tier3DeviceManager::isEffectAvailable (uint16_t effectId) const noexcept
{
    return effectId < numEffectIds && effectAvailable[effectId];
}

void Tier3DeviceManager::clearAvailableEffects() noexcept
{
    effectAvailable.fill (false);
}

void Tier3DeviceManager::markAvailableEffects()
{
    const auto mark = [this] (int first, int last)
    {
        for (int id = first; id <= last && id < numEffectIds; ++id)
            effectAvailable[static_cast<size_t> (id)] = true;
    };

    mark (0, 59);
    mark (62, 63);
    mark (66, 67);
    mark (70, 73);

    // As many instances of block type 14 as the type offers, from id 74 on.
    const int type14Instances = getBlockTypeMaxInstances (14);
    if (type14Instances > 0)
        mark (74, 74 + type14Instances - 1);

    mark (78, 79);
    mark (82, 83);
    mark (86, 87);
    mark (90, 91);
    mark (94, 95);
    mark (98, 99);
    mark (102, 107);
    mark (110, 111);
    mark (114, 123);
    mark (126, 131);
    mark (134, 134);
    mark (138, 139);
    mark (142, 143);
    mark (146, 150);
    mark (154, 155);
    mark (158, 159);
    mark (162, 163);
    mark (166, 166);
    mark (170, 170);
    mark (174, 174);
    mark (178, 179);
    mark (182, 183);
    mark (186, 187);
    mark (190, 192);

    if (isFirmwareAtLeast20())
        mark (202, 203);

    if (supportsNamModels())
        mark (206, 207);
}

void Tier3DeviceManager::addSupportedModel (const SupportedModel& model)
{
    supportedModels.add (new SupportedModel (model));
}

void Tier3DeviceManager::clearSupportedModels()
{
    supportedModels.clear();
}

void Tier3DeviceManager::clearGrid()
{
    const juce::ScopedLock sl (gridLock);
    gridRecords.fill (BlockStatus {});
    controlRecord = BlockStatus {};
    footControllerRecord = BlockStatus {};
    performanceRecord = BlockStatus {};
}

void Tier3DeviceManager::deleteRequestSafely (SysExRequest* request)
{
    if (request == nullptr)
        return;
    // The step or command that asked has read its outcome by now.
    request->markRefusalLanded();

    // A request reads pending for as long as the transport holds it.
    if (request->getState() != SysExRequest::pending)
    {
        delete request;
        return;
    }

    // The transport lets a request go only while its thread is stopped;
    // otherwise the request stays where it is, as the transport may still
    // use it.
    if (transport != nullptr && transport->cancel (request))
        delete request;
}

//==============================================================================
bool Tier3DeviceManager::isConnected()
{
    const juce::ScopedLock sl (connectedLock);
    return connected;
}

void Tier3DeviceManager::resetNamModelList()
{
    {
        const juce::ScopedLock sl (namLock);
        namModelList.clear();
        auditionModelInfo = makeEmptyNamModelInfo();
        auditionModelValid = false;
    }

    // The names that the NAM Player blocks offer; changed outside the lock.
    if (effectManager != nullptr)
        if (auto definition = effectManager->findParamDefinition (namPlayer1EffectId, namModelNamesParamId))
            definition->clearValueStrings();
}

void Tier3DeviceManager::saveDefinitionCacheIfChanged()
{
    if (effectManager == nullptr || settings == nullptr || ! effectManager->hasChangedDefinitions())
        return;

    // Only into a folder named by a full path: a relative setting would land
    // in whatever the working folder happens to be.
    if (! juce::File::isAbsolutePath (settings->effectDefsDir))
        return;

    effectManager->saveDefinitionCache (juce::File (settings->effectDefsDir), firmwareVersion.model,
                                        static_cast<int32_t> (firmwareVersion.major),
                                        static_cast<int32_t> (firmwareVersion.minor));
}

//==============================================================================
// The generation layer's answers: no firmware gates of its own, no cabinet
// banks, no NAM models. The device layer overrides them.

void Tier3DeviceManager::sendCommand86ForEffect (uint16_t) {}
void Tier3DeviceManager::softResetAmpChannel (uint16_t, int32_t, int32_t) {}
bool Tier3DeviceManager::supportsBlockSetCounters() { return false; }
bool Tier3DeviceManager::supportsObjectSetCounters() { return false; }
bool Tier3DeviceManager::getParamAddressSince1000 (uint16_t&, uint16_t&) { return false; }
bool Tier3DeviceManager::getParamAddressesSince0605 (uint16_t&, uint16_t&, uint16_t&, uint16_t&) { return false; }

bool Tier3DeviceManager::supportsLayoutViewLinks (juce::String& reason)
{
    reason = "Layout View Links are not supported by this firmware.";
    return false;
}

bool Tier3DeviceManager::getPkSwitchFunctionLabel (int, int, int, juce::String&) { return false; }
const PkSwitchCategory* Tier3DeviceManager::getPkSwitchCategory (int) { return nullptr; }

bool Tier3DeviceManager::supportsSceneManager (juce::String& reason)
{
    reason = "Scene Manager is not supported.";
    return false;
}

bool Tier3DeviceManager::supportsSceneSwap (juce::String& reason)
{
    reason = "Scene Swap is not supported by this firmware.";
    return false;
}

bool Tier3DeviceManager::supportsPerformanceView (juce::String& reason)
{
    reason = "Performance View is not supported by this firmware.";
    return false;
}

bool Tier3DeviceManager::hasCabKinds() { return true; }
bool Tier3DeviceManager::hasUser3CabBank() { return false; }
bool Tier3DeviceManager::supportsPlenaraIrs() { return false; }
bool Tier3DeviceManager::hasLargeLegacyCabBank() { return false; }
bool Tier3DeviceManager::supportsDeviceNameQuery() { return false; }
bool Tier3DeviceManager::supportsCabSlotClear() { return false; }

bool Tier3DeviceManager::supportsPresetBundle (juce::String& reason)
{
    reason = "Preset Bundle is not supported by this firmware.";
    return false;
}

bool Tier3DeviceManager::supportsSetlistsSongs (juce::String& reason)
{
    reason = "Setlists/Songs is not supported by this firmware.";
    return false;
}

bool Tier3DeviceManager::isFirmwareAtLeast20() { return false; }
bool Tier3DeviceManager::usesHighResCabTransfer() { return false; }
bool Tier3DeviceManager::supportsAmpChannelSoftReset (int32_t, int32_t) { return false; }
bool Tier3DeviceManager::getGlobalFlagParamAddress (uint16_t&, uint16_t&) { return false; }
bool Tier3DeviceManager::usesFirmware31ValueScaling() { return false; }
bool Tier3DeviceManager::supportsMetronome() { return false; }
bool Tier3DeviceManager::getParamIdSince1204 (uint16_t&) { return false; }

bool Tier3DeviceManager::hasUserCabNameLists() { return false; }
bool Tier3DeviceManager::getCabSlot (int, int, juce::String&, int32_t&) { return false; }
int Tier3DeviceManager::listCabBank (int, juce::StringArray&, juce::Array<int32_t>&, juce::Array<int32_t>&) { return 0; }
bool Tier3DeviceManager::getCabBankName (int, bool, juce::String&) { return false; }
bool Tier3DeviceManager::isWritableCabBank (int) { return false; }
bool Tier3DeviceManager::isRegularUserCabBank (int) { return false; }
bool Tier3DeviceManager::isScratchpadCabBank (int) { return false; }
bool Tier3DeviceManager::isPlenaraCabBank (int) { return false; }
void Tier3DeviceManager::listUserCabBanks (bool, bool, bool, juce::Array<int32_t>&) {}
void Tier3DeviceManager::setCabSlot (int, int, const juce::String&, int32_t) {}
int Tier3DeviceManager::findEmptyCabSlot (int, int) { return -1; }
int32_t Tier3DeviceManager::normalizeCabKind (int32_t) { return 255; }
bool Tier3DeviceManager::queueExportUserCab (int, int) { return false; }

bool Tier3DeviceManager::supportsNamModels() { return false; }
int Tier3DeviceManager::getNamModelSlotCount() { return 0; }
bool Tier3DeviceManager::hasNamScratchpad (int*) { return false; }

//==============================================================================
// Requests of the cabinet import.

bool Tier3DeviceManager::queueImportUserCab (int bankKind, int slot, const juce::MemoryBlock& ir)
{
    auto& operation = getOperation (OperationId::importUserCab);
    if (operation.isRunning())
        return false;

    juce::MemoryBlock built;
    if (! buildCabWrite (bankKind, slot, ir, true, built))
        return false;

    queueOperation (&operation);
    operation.data = built;
    return true;
}
