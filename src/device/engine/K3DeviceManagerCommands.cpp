// Two envelope commands that only this unit knows: command 86, which the
// block editor sends for the blocks it shows, and command 135, the soft
// reset of an amp block's current channel. Both go out as the manager's own
// requests, so that the reply dispatcher takes their replies and deletes
// them; their numbers are the same on every model.
#include "device/engine/K3DeviceManager.h"

#include "model/EffectIdentifiers.h"

namespace
{
constexpr uint32_t command86 = 86;
constexpr uint32_t softResetCommand = 135;
constexpr uint32_t olderFirmwareSecondArg = 10001;
constexpr uint32_t currentSecondArg = 16301;
constexpr int32_t commandTimeoutMs = 3000;
}

void K3DeviceManager::sendCommand86ForEffect (uint16_t effectId)
{
    if (! isIdentified())
        return;

    uint32_t command = command86;
    uint32_t secondArg = olderFirmwareSecondArg;

    if (isFirmwareAtLeast (19, 6))
    {
        if (effectId == EffectId::global)
            return;
        secondArg = currentSecondArg;
    }
    else if (isFirmwareAtLeast (11, 2))
    {
        if (effectId == EffectId::global)
            return;
    }
    else
    {
        // Firmware before 11.02 takes command number 0, for every block.
        command = 0;
    }

    juce::MidiMessage message;
    if (codec.buildCommand (message, command, effectId, secondArg, 0))
        sendRequest (message, 0, commandTimeoutMs);
}

void K3DeviceManager::softResetAmpChannel (uint16_t effectId, int32_t first, int32_t second)
{
    if (! supportsAmpChannelSoftReset (first, second))
        return;

    juce::MidiMessage message;
    // A reset is an edit: a pause or quit right after it does not withdraw it.
    if (codec.buildCommand (message, softResetCommand, effectId, currentSecondArg, 0))
        sendCleanup (message, commandTimeoutMs);   // nothing is sent without a transport
}
