// The manager's side of the NAM model interface: the cached list of the
// unit's model slots and the scratch (audition) model, the model transfers
// through "Download", and the refill of the list after "Refresh NAM Models".
#include "device/engine/Tier3DeviceManager.h"

#include "device/engine/DeviceManagerThread.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExMultiMsgTimer.h"
#include "device/link/SysExRequest.h"
#include "irnam/nam/NamSysExMessages.h"
#include "model/EffectManager.h"

#include <cstring>

namespace
{
constexpr uint16_t namPlayer1 = 206;
constexpr uint16_t namNamesParam = 0;
constexpr int scratchBank = 127;
constexpr int scratchSlot = 0;
constexpr uint16_t globalBlock = 1;
constexpr uint16_t transferFlagParam = 114;
constexpr uint32_t setValueCommand = 9;
}

int Tier3DeviceManager::getModelId()
{
    if (firmwareKnown)
        return firmwareVersion.model;
    return modelKnown ? modelId : 0;
}

void Tier3DeviceManager::getNamModelList (juce::Array<NamModelInfo>& out)
{
    const juce::ScopedLock sl (namLock);
    out = namModelList;
}

bool Tier3DeviceManager::getNamModelInfo (int index, NamModelInfo& out)
{
    const juce::ScopedLock sl (namLock);
    if (juce::isPositiveAndBelow (index, namModelList.size()))
    {
        out = namModelList.getReference (index);
        return true;
    }
    if (index == namModelList.size() && auditionModelValid)
    {
        out = auditionModelInfo;
        return true;
    }
    return false;
}

bool Tier3DeviceManager::setNamModelInfo (int index, const NamModelInfo& info)
{
    const juce::ScopedLock sl (namLock);
    if (! juce::isPositiveAndBelow (index, namModelList.size()))
        return false;
    namModelList.set (index, info);
    return true;
}

bool Tier3DeviceManager::downloadSysEx (const juce::MemoryBlock& sysEx)
{
    return queueDownload (sysEx);
}

bool Tier3DeviceManager::refreshNamModels()
{
    return queueRefreshNamModels();
}

bool Tier3DeviceManager::isDownloading()
{
    return getOperation (OperationId::download).isRunning();
}

bool Tier3DeviceManager::lastDownloadCompleted()
{
    const auto& operation = getOperation (OperationId::download);
    return ! operation.isRunning() && operation.getResult() == QvlStateMachine::resultCompleted;
}

juce::String Tier3DeviceManager::lastDownloadFailure()
{
    if (! isConnected())
        return "no unit is connected";
    switch (lastTransferEnd)
    {
        case SysExMultiMsgTimer::failed:    return "the unit refused it";
        case SysExMultiMsgTimer::timedOut:  return "the unit did not answer";
        case SysExMultiMsgTimer::stopped:   return "the unit's port was closed";
        case SysExMultiMsgTimer::cancelled: return "the transfer was cancelled";
        default:                            return "the transfer could not be started";
    }
}

double Tier3DeviceManager::getDownloadProgress()
{
    if (transferTimer == nullptr)
        return 0.0;
    const auto progress = transferTimer->getProgress();
    if (! (progress >= 0.0))
        return 0.0;
    return juce::jmin (1.0, progress);
}

void Tier3DeviceManager::setGlobalTransferFlag (bool on)
{
    if (! firmwareKnown)
        return;

    const auto model = getModelId();
    const auto major = firmwareVersion.major & ~0x40u;
    const bool flagKnown = (model == 16 && (major > 1 || (major == 1 && firmwareVersion.minor >= 14))) || model == 18;
    if (! flagKnown)
        return;

    const float value = on ? 1.0f : 0.0f;
    auto& d = codec.getRequest();
    d.command = setValueCommand;
    d.firstArg = globalBlock;
    d.secondArg = transferFlagParam;
    std::memcpy (&d.value, &value, sizeof (d.value));
    d.payloadLength = 0;

    juce::MidiMessage message;
    // A busy mark is an edit: the mark's "off" must reach the unit even when
    // a pause or the quit comes right after it.
    if (transport != nullptr && codec.encodeParamRequest (&message, &d))
        sendCleanup (message, 3000);   // the dispatcher deletes it once answered
}

bool Tier3DeviceManager::auditionNamModelRecord (const NamModelRecord& model, int* scratchpadArgument, int)
{
    if (! hasNamScratchpad (scratchpadArgument))
        return false;

    juce::OwnedArray<juce::MidiMessage> packets;
    packNamModelSysEx (model, scratchBank, scratchSlot, getModelId(), packets);
    if (packets.isEmpty())
        return false;

    juce::MemoryBlock data;
    for (const auto* packet : packets)
        data.append (packet->getRawData(), (size_t) packet->getRawDataSize());
    return downloadSysEx (data);
}

bool Tier3DeviceManager::auditionNamFile (const juce::String& path, int* conversionError, int)
{
    if (! hasNamScratchpad (nullptr))
        return false;

    juce::MemoryBlock data;
    if (! namFileToSysEx (path, scratchBank, getModelId(), data, conversionError) || data.isEmpty())
        return false;
    return downloadSysEx (data);
}

bool Tier3DeviceManager::auditionNamSysEx (const juce::MemoryBlock& dump, int* scratchpadArgument, int)
{
    if (! hasNamScratchpad (scratchpadArgument))
        return false;

    juce::MemoryBlock data;
    if (! retargetNamSysEx (dump, scratchBank, scratchSlot, getModelId(), data) || data.isEmpty())
        return false;
    return downloadSysEx (data);
}

bool Tier3DeviceManager::setAuditionModelInfo (const NamModelInfo& info)
{
    int slots = 0;
    {
        const juce::ScopedLock sl (namLock);
        if (! auditionModelValid)
            return false;
        auditionModelInfo = info;
        slots = namModelList.size();
    }

    // The scratch model's entry in the names the NAM Player blocks offer,
    // changed outside the lock.
    if (effectManager != nullptr)
        if (auto definition = effectManager->findParamDefinition (namPlayer1, namNamesParam))
            definition->setValueString (slots, getNamModelName (info));
    return true;
}

void Tier3DeviceManager::refillNamModelList()
{
    const int slots = getNamModelSlotCount();
    if (workerThread == nullptr)
        return;

    const bool scratchpad = hasNamScratchpad (nullptr);

    const juce::ScopedLock sl (namLock);
    namModelList.clear();
    auditionModelInfo = makeEmptyNamModelInfo();
    auditionModelValid = false;

    if (! workerThread->isThreadRunning())
        workerThread->getNamModels (namModelList);

    // The entry after the unit's slots is the scratch model.
    if (scratchpad && namModelList.size() > slots)
    {
        auditionModelInfo = namModelList.getLast();
        auditionModelValid = true;
        namModelList.removeLast();
    }
}
