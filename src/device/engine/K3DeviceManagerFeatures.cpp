// What the connected Tarqon III offers, judged from its firmware version and
// its device information: the feature gates (five of them with a message
// for the user), the addresses of parameters that newer firmware has, the
// NAM capacities, and the identification records this layer keeps.
#include "device/engine/K3DeviceManager.h"
#include "device/engine/PkSwitchFunctionTables.h"

#include "device/link/SysExRequest.h"
#include "model/EffectIdentifiers.h"

namespace
{
constexpr uint16_t largeUnitPresetCount = 1024;
constexpr int irPlayer1EffectId = 195;
constexpr int irPlayer2EffectId = 196;
}

//==============================================================================
bool K3DeviceManager::isIdentified() const noexcept
{
    return firmwareKnown && deviceInfoKnown;
}

uint32_t K3DeviceManager::getReleaseMajor() const noexcept
{
    return firmwareVersion.major & ~IdentificationMessage::betaBit;
}

bool K3DeviceManager::isFirmwareAtLeast (uint32_t major, uint32_t minor) const noexcept
{
    const auto release = getReleaseMajor();
    return release > major || (release == major && firmwareVersion.minor >= minor);
}

bool K3DeviceManager::passesGate (uint32_t major, uint32_t minor, const char* message, juce::String& reason) const
{
    if (! isIdentified())
        return false;
    if (isFirmwareAtLeast (major, minor))
        return true;
    reason = message;
    return false;
}

//==============================================================================
bool K3DeviceManager::hasExtendedCabBank()
{
    if (! firmwareKnown)
        return false;
    if (firmwareVersion.model != DeviceModel::tarqonIII)
        return true;
    // Up to firmware 32 every unit has "User 2"; from 33 only the larger one.
    if (getReleaseMajor() <= 32)
        return true;
    return deviceInfoKnown && deviceInfo.presetCount == largeUnitPresetCount;
}

bool K3DeviceManager::deviceInfoReceived (SysExRequest* request)
{
    const bool parsed = Tier3DeviceManager::deviceInfoReceived (request);
    if (parsed && isIdentified())
        largeMemoryUnit = firmwareVersion.model == DeviceModel::tarqonIII
                          && deviceInfo.presetCount == largeUnitPresetCount;
    return parsed;
}

void K3DeviceManager::markAvailableEffects()
{
    // The IR players came with firmware 1.15; this test keeps the beta bit.
    if (firmwareKnown && (firmwareVersion.major > 1 || (firmwareVersion.major == 1 && firmwareVersion.minor > 14)))
    {
        effectAvailable[irPlayer1EffectId] = true;
        effectAvailable[irPlayer2EffectId] = true;
    }

    Tier3DeviceManager::markAvailableEffects();
}

//==============================================================================
// Gates with a message.

bool K3DeviceManager::supportsSceneSwap (juce::String& reason)
{
    return passesGate (8, 0, "Please install Tarqon III firmware 8.00 or greater for Scene Swap support.", reason);
}

bool K3DeviceManager::supportsSceneManager (juce::String& reason)
{
    return passesGate (12, 3, "Please install Tarqon III firmware 12.03 or greater for Scene Manager support.", reason);
}

bool K3DeviceManager::supportsLayoutViewLinks (juce::String& reason)
{
    return passesGate (12, 6, "Please install Tarqon III firmware 12.06 or greater for Layout Link View support.", reason);
}

bool K3DeviceManager::supportsPresetBundle (juce::String& reason)
{
    return passesGate (17, 0, "Please install Tarqon III firmware 17.00 or greater for Preset Bundle support.", reason);
}

bool K3DeviceManager::supportsSetlistsSongs (juce::String& reason)
{
    return passesGate (19, 6, "Please install Tarqon III firmware 19.06 or greater for Setlists/Songs support.", reason);
}

// Every firmware of this unit has the performance view, even before the unit
// is identified.
bool K3DeviceManager::supportsPerformanceView (juce::String&)
{
    return true;
}

//==============================================================================
// Silent gates.

bool K3DeviceManager::supportsBlockSetCounters()
{
    return isIdentified() && isFirmwareAtLeast (14, 5);
}

bool K3DeviceManager::supportsDeviceNameQuery()
{
    return supportsBlockSetCounters();
}

bool K3DeviceManager::hasUser3CabBank()
{
    return isIdentified() && largeMemoryUnit && getReleaseMajor() >= 17;
}

bool K3DeviceManager::supportsPlenaraIrs()
{
    return isIdentified() && getReleaseMajor() >= 17;
}

bool K3DeviceManager::hasLargeLegacyCabBank()
{
    return isIdentified() && isFirmwareAtLeast (17, 1);
}

bool K3DeviceManager::supportsCabSlotClear()
{
    return isIdentified() && getReleaseMajor() >= 17;
}

bool K3DeviceManager::isFirmwareAtLeast20()
{
    return isIdentified() && getReleaseMajor() >= 20;
}

bool K3DeviceManager::usesHighResCabTransfer()
{
    return isIdentified() && firmwareVersion.model == DeviceModel::tarqonIII && getReleaseMajor() >= 22;
}

bool K3DeviceManager::supportsAmpChannelSoftReset (int32_t, int32_t)
{
    return isIdentified() && isFirmwareAtLeast (28, 6);
}

bool K3DeviceManager::usesFirmware31ValueScaling()
{
    return isIdentified() && getReleaseMajor() >= 31;
}

bool K3DeviceManager::supportsMetronome()
{
    return isIdentified() && getReleaseMajor() >= 31;
}

//==============================================================================
// Parameters that newer firmware offers.

bool K3DeviceManager::getParamAddressSince1000 (uint16_t& effectId, uint16_t& paramId)
{
    effectId = 0;
    paramId = 0;
    if (! isIdentified() || getReleaseMajor() < 10)
        return false;
    effectId = EffectId::global;
    paramId = 7500;
    return true;
}

bool K3DeviceManager::getParamAddressesSince0605 (uint16_t& firstEffectId, uint16_t& firstParamId,
                                                  uint16_t& secondEffectId, uint16_t& secondParamId)
{
    if (! isIdentified() || ! isFirmwareAtLeast (6, 5))
        return false;
    firstEffectId = EffectId::global;
    firstParamId = 7499;
    secondEffectId = EffectId::footController;
    secondParamId = 2235;
    return true;
}

bool K3DeviceManager::getGlobalFlagParamAddress (uint16_t& effectId, uint16_t& paramId)
{
    if (! isIdentified() || ! isFirmwareAtLeast (28, 8))
        return false;
    effectId = EffectId::global;
    paramId = 14654;
    return true;
}

bool K3DeviceManager::getParamIdSince1204 (uint16_t& paramId)
{
    if (! isIdentified() || ! isFirmwareAtLeast (12, 4))
        return false;
    paramId = 5648;
    return true;
}

//==============================================================================
// NAM models: from firmware 33 on the Tarqon III, 256 slots on the larger
// unit and 128 on the other.

bool K3DeviceManager::supportsNamModels()
{
    return isIdentified() && firmwareVersion.model == DeviceModel::tarqonIII && getReleaseMajor() >= 33;
}

int K3DeviceManager::getNamModelSlotCount()
{
    if (! supportsNamModels())
        return 0;
    return deviceInfo.presetCount == largeUnitPresetCount ? 256 : 128;
}

bool K3DeviceManager::hasNamScratchpad (int*)
{
    return supportsNamModels();
}

//==============================================================================
// The foot-controller function tables of the connected unit's firmware group.
// Until the unit is identified there is no group: no category, no label.

const PkSwitchCategory* K3DeviceManager::getPkSwitchCategory (int category)
{
    return PkSwitchFunctionTables::getCategoryForUnit (isFirmwareKnown() && isDeviceInfoKnown(), firmwareVersion,
                                                       category);
}

bool K3DeviceManager::getPkSwitchFunctionLabel (int category, int function, int labelIndex, juce::String& out)
{
    return PkSwitchFunctionTables::getFunctionLabelForUnit (isFirmwareKnown() && isDeviceInfoKnown(), firmwareVersion,
                                                            category, function, labelIndex, out);
}
