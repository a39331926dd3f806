#include "grid/K3ControlUnitContent.h"
#include "grid/ControlUnitNumbers.h"

#include "base/GlobalConfiguration.h"
#include "base/TextStore.h"
#include "widgets/PanelHost.h"
#include "device/engine/Tier3DeviceManager.h"
#include "platform/ProgramClock.h"
#include "platform/UserPrompts.h"
#include "widgets/TarqonReadout.h"

namespace
{
constexpr int16_t objectGlobal = 1;
constexpr int16_t objectControl = 2;
using ControlUnitNumbers::objectAmp1;
using ControlUnitNumbers::objectAmp2;

constexpr float cpuWarningFraction = 0.85f;
constexpr uint16_t markIIDeviceWord = 1024;
constexpr uint8_t markIIModel = 16;
}

K3ControlUnitContent::K3ControlUnitContent (PanelHost* window) : ControlUnitContent (window)
{
    // The shell gives the strip its menu bar (MainContentComponent).
    for (auto id : { objectAmp1, objectAmp2, objectControl, objectGlobal })
        watchedBlocks.addObject (id);
}

K3ControlUnitContent::~K3ControlUnitContent()
{
    detachMenuBar();
}

//==============================================================================
bool K3ControlUnitContent::isMarkIIUnit() const noexcept
{
    return modelInfoValid && deviceInfoValid && modelInfo.model == markIIModel
           && deviceInfo.presetCount == markIIDeviceWord;
}

bool K3ControlUnitContent::isCpuWarning (float loadFraction)
{
    return loadFraction >= cpuWarningFraction;
}

void K3ControlUnitContent::updateDeviceInfo()
{
    ControlUnitContent::updateDeviceInfo();
    if (! modelInfoValid || ! deviceInfoValid)
        return;
    const bool isMarkII = isMarkIIUnit();
    if (isMarkII == markII)
        return;
    markII = isMarkII;
    rebuildNameFields();
    updatePresetNumberRange();
}

void K3ControlUnitContent::rebuildNameFields()
{
    readNameFields (markII);
    // The new fields keep masking the names when it is on.
    applyNameMasking();
    updateNames();
}

void K3ControlUnitContent::updatePresetNumber()
{
    auto* field = getReadout ("editPresetNumber");
    if (field == nullptr)
        return;
    const int offset = settings != nullptr ? settings->presetNumberOffset : 0;
    const int shown = presetCopy.getPresetNumber() + offset;
    field->setDisplayText (presetCopy.loaded ? juce::String::formatted (markII ? "%04d" : "%03d", shown)
                                             : juce::String());
}

void K3ControlUnitContent::showCpuInfo()
{
    if (textStore == nullptr)
        return;
    juce::String title, message;
    textStore->getText (TextKeys::CPU_METER_WARNING_TITLE, title);
    textStore->getText (TextKeys::CPU_METER_WARNING_DESCRIPTION, message);
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::info, title, message);
}

//==============================================================================
void K3ControlUnitContent::resetWatchedObject (int16_t objectId)
{
    // Count 0 with nothing seen and no counter request on its way.
    watchedBlocks.setCount (objectId, 0);
}

void K3ControlUnitContent::refreshFromDevice()
{
    const auto now = ProgramClock::reading();

    PresetState state;
    const bool loaded = deviceManager != nullptr && deviceManager->getCurrentPresetState (state);
    if (loaded)
    {
        const int amp1Cell = findGridCellOfBlockInState (state, (uint16_t) objectAmp1);
        const int amp2Cell = findGridCellOfBlockInState (state, (uint16_t) objectAmp2);
        const int presetNumber = state.getPresetNumber();
        const int scene = state.getScene();

        if (! presetCopy.loaded || presetCopy.getPresetNumber() != presetNumber || presetCopy.getScene() != scene
            || presetCopy.amps[0].cell != amp1Cell || presetCopy.amps[1].cell != amp2Cell)
        {
            if (amp1Cell != -1)
                deviceManager->sendCommand86ForEffect ((uint16_t) objectAmp1);
            if (amp2Cell != -1)
                deviceManager->sendCommand86ForEffect ((uint16_t) objectAmp2);

            ParamAddress tempo;
            tempo.effectId = (uint16_t) objectControl;
            tempo.paramId = 32;
            tempo.command = 0;
            tempo.value = 0.0f;
            setParameter (tempo, false, nullptr);

            for (auto id : { objectAmp1, objectAmp2, objectControl })
                resetWatchedObject (id);
        }

        // An amp that is not in the preset is not asked about at all: its
        // name is not polled and its change counter is not watched.
        for (auto [id, cell] : { std::pair<int16_t, int> { objectAmp1, amp1Cell }, { objectAmp2, amp2Cell } })
        {
            if (cell == -1)
                watchedBlocks.removeObject (id);
            else if (watchedBlocks.findItem (id) == nullptr)
                watchedBlocks.addObject (id);
        }

        presetCopy.loaded = true;
        presetCopy.amps[0].cell = amp1Cell;
        presetCopy.amps[1].cell = amp2Cell;
        presetCopy.state = state;
        for (int i = 0; i < 2; ++i)
        {
            auto& amp = presetCopy.amps[(size_t) i];
            int channel = 0;
            if (amp.cell != -1 && deviceManager->getBlockChannel (i == 0 ? objectAmp1 : objectAmp2, channel))
                amp.channel = channel;
        }
    }
    else if (presetCopy.loaded)
    {
        presetCopy.reset();
        presetCopy.state.bytes.fill (0);
    }

    followNameEdits();
    updateNames();
    updateSceneButtons();
    updateModeButtons();
    updateCpu (presetCopy.getCpuLoad());
    blinkTempoLed();
    updateAmpLabels();
    updateButtonsForEditing();

    auto* content = findMainContent();
    if (presetCopy.loaded && (content == nullptr || content->getOpenDialog() == nullptr))
        pollValues (now);

    processReplies();
}

void K3ControlUnitContent::pollValues (uint32_t now)
{
    const int interval = settings != nullptr ? settings->refreshIntervals[2] : 0;
    if (interval == 0 || (int64_t) ProgramClock::elapsed (lastPoll, now) <= interval)
        return;
    lastPoll = now;

    struct Poll
    {
        int watchedIndex;
        int16_t objectId;
        uint16_t paramId;
        bool plainValue;   // the parameter's value (27) rather than its position and text (26)
    };
    const Poll polls[] = {
        { watchedAmp1Name, objectAmp1, 0, false },
        { watchedAmp2Name, objectAmp2, 0, false },
        { watchedTempo, objectControl, 32, false },
        { watchedDisplayOffset, objectGlobal, 72, true },
        { watchedBankSize, objectGlobal, 67, true },
    };
    for (const auto& poll : polls)
    {
        if ((poll.watchedIndex == watchedAmp1Name && presetCopy.amps[0].cell == -1)
            || (poll.watchedIndex == watchedAmp2Name && presetCopy.amps[1].cell == -1))
            continue;
        auto& value = watched[(size_t) poll.watchedIndex];
        if (! needsRefresh (&watchedBlocks, poll.objectId, &value.pending))
            continue;
        value.pending.begin();
        if (poll.plainValue)
            requestParameter ((uint16_t) poll.objectId, poll.paramId);
        else
            requestParameterValue ((uint16_t) poll.objectId, poll.paramId);
    }
    watchedBlocks.markAllSeen();
    pollWatchedItems();
}
