// Page buttons of the block editor that act on a group of parameters rather
// than set one value (Set All of the scene controllers, tap learning of the
// Ten-Tap Delay, the Scene MIDI block's test rows, the Preset PK scene
// switch modes), texts the unit keeps as one character per parameter
// (layout names, the unit's name), Pitch harmonies typed as numbers, and the
// speaker control's two coordinates. Everything is sent through the page's
// communication mixin, without undo unless said otherwise.

#include "editor/EffectEditorContent.h"

#include "controls/OrvaneControl.h"
#include "device/engine/K3DeviceManager.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectManager.h"
#include "model/QVLEffectParam.h"
#include "platform/ProgramClock.h"
#include "base/SharedUtilities.h"
#include "base/SkinValueParsers.h"

#include <cmath>

namespace
{
constexpr int32_t kindSetValue = 9;
constexpr int32_t kindReset = 15;
constexpr int32_t kindMidiSend = 16;
constexpr int32_t kindNormalised = 82;
constexpr int32_t kindNameCharacter = 0;

// Controllers block: the four "Set All" buttons, the values they spread and
// the eight scene values of each scene controller.
constexpr uint16_t setAllFirst = 65520;
constexpr uint16_t valueAllFirst = 65524;
constexpr uint16_t sceneValueFirst = 72;
constexpr int scenesPerController = 8;

// Ten-Tap Delay.
constexpr uint16_t firstTapTime = 17;
constexpr int numTapTimes = 10;
constexpr double maxTapSeconds = 10.0;

// Scene MIDI block.
constexpr uint16_t midiSendMessage = 256;
constexpr uint16_t firstTestRow = 258;
constexpr uint16_t lastTestRow = 265;

// Preset PK block: the 48 scene switch modes and the three buttons.
constexpr uint16_t firstSwitchMode = 1285;
constexpr uint16_t lastSwitchMode = 1332;
constexpr uint16_t switchModesReset = 65520;
constexpr uint16_t switchModesAllOn = 65521;
constexpr uint16_t switchModesAllOff = 65522;

// The Global block's name characters.
constexpr uint16_t deviceNameFirst = 1334;
constexpr uint8_t deviceNameRefresh = 0x1B;

// A value name that reads as a whole number ("+7", "-12", "0").
bool readWholeNumber (const juce::String& name, int& out)
{
    const auto text = name.trim();
    if (! isNumericText (text, true, false))
        return false;
    out = parseSkinInt (text.startsWithChar ('+') ? text.substring (1) : text);
    return true;
}

}

void EffectEditorContent::setSceneControllerAll (uint16_t identifier)
{
    if (identifier < setAllFirst || identifier >= setAllFirst + 4)
        return;
    const int controller = identifier - setAllFirst;

    ParamValue spread;
    if (! getCachedValue ((uint16_t) (valueAllFirst + controller), spread))
        return;

    for (int k = 0; k < scenesPerController; ++k)
        setParameter ({ effectId, (uint16_t) (sceneValueFirst + scenesPerController * controller + k), kindSetValue,
                        spread.value },
                      false, nullptr);
}

void EffectEditorContent::tapTempoLearn (bool reset)
{
    const uint32_t now = ProgramClock::reading();

    if (reset)
    {
        for (int j = 0; j < numTapTimes; ++j)
            setParameter ({ effectId, (uint16_t) (firstTapTime + j), kindSetValue, 0.0f }, false, nullptr);
        tapCount = 0;
        return;
    }

    // A series ends ten seconds after its first tap, or once eleven taps
    // have defined all ten times.
    if (tapCount > 0
        && ((double) ProgramClock::elapsed (tapTimes[0], now) * 0.001 > maxTapSeconds || tapCount >= maxTaps))
        tapCount = 0;

    tapTimes[(size_t) tapCount++] = now;

    for (int j = 0; j < tapCount - 1; ++j)
    {
        const double seconds = (double) ProgramClock::elapsed (tapTimes[(size_t) j], tapTimes[(size_t) j + 1]) * 0.001;
        setParameter ({ effectId, (uint16_t) (firstTapTime + j), kindSetValue,
                        (float) juce::jlimit (0.0, maxTapSeconds, seconds) },
                      false, nullptr);
    }
    for (int j = tapCount - 1; j < numTapTimes; ++j)
        setParameter ({ effectId, (uint16_t) (firstTapTime + j), kindSetValue, 0.0f }, false, nullptr);
}

void EffectEditorContent::testMidiRow (QVLEffectParam& control)
{
    const auto id = control.getParamId();
    if (id < firstTestRow || id > lastTestRow)
        return;
    setParameter ({ effectId, midiSendMessage, kindMidiSend, (float) (id - firstTestRow) }, false, nullptr);
}

void EffectEditorContent::setPresetPkSceneSwitchModes (uint16_t identifier)
{
    int32_t kind = kindSetValue;
    float value = 0.0f;
    switch (identifier)
    {
        case switchModesReset:  kind = kindReset; break;
        case switchModesAllOn:  value = 0.0f; break;
        case switchModesAllOff: value = 1.0f; break;
        default:                return;
    }

    for (uint16_t p = firstSwitchMode; p <= lastSwitchMode; ++p)
        setParameter ({ (uint16_t) EffectId::presetPk, p, kind, value }, false, nullptr);
}

void EffectEditorContent::writeNameParameters (QVLEffectParam& control)
{
    juce::String text;
    control.getEditorText (text);
    text = text.trim();

    const auto fxId = effectIdOf (control);
    const auto first = control.getParamId();
    for (int i = 0; i < paddedNameFieldSize; ++i)
    {
        const float code = i < text.length() ? (float) toSevenBitNameByte (text[i]) : 0.0f;
        setParameter ({ fxId, (uint16_t) (first + i), kindSetValue, code }, false, nullptr);
    }
}

void EffectEditorContent::writeDeviceName (QVLEffectParam& control)
{
    writeNameParameters (control);

    for (int i = 0; i < paddedNameFieldSize; ++i)
        setParameter ({ (uint16_t) EffectId::global, (uint16_t) (deviceNameFirst + i), kindNameCharacter, 0.0f },
                      false, nullptr);

    // Read the Global block again on the next refresh.
    if (auto* item = watchedBlocks.findItem ((int16_t) EffectId::global))
    {
        item->count = 0;
        item->lastCount = -1;
        item->hold.end();
    }

    if (deviceManager != nullptr)
        deviceManager->queueDeviceNameQuery();

    sendModeSelect (deviceNameRefresh);
}

void EffectEditorContent::setHarmonyFromNumber (QVLEffectParam& control)
{
    const auto fxId = effectIdOf (control);
    const auto paramId = control.getParamId();
    const double typed = (double) control.getNumericValue();
    if (! std::isfinite (typed))
        return;
    const int wanted = (int) juce::jlimit (-1.0e9, 1.0e9, typed);

    auto definition = effectManager != nullptr ? effectManager->findParamDefinition (fxId, paramId) : nullptr;
    if (definition == nullptr)
        return;

    const auto names = definition->getValueStrings();
    if (names.isEmpty())
        return;

    int index = -1;
    for (int i = 0; i < names.size() && index < 0; ++i)
    {
        int number = 0;
        if (readWholeNumber (names[i], number) && number == wanted)
            index = i;
    }

    if (index < 0)
    {
        int last = 0;
        index = readWholeNumber (names[names.size() - 1], last) && wanted > last ? names.size() - 1 : 0;
    }

    setParameter ({ fxId, paramId, kindSetValue, (float) index }, false, &getUndoManager());
}

void EffectEditorContent::sendOrvaneValues (QVLEffectParam& control, bool reset)
{
    auto* speaker = dynamic_cast<OrvaneControl*> (&control);
    if (speaker == nullptr)
        return;

    const auto fxId = effectIdOf (control);
    const uint16_t params[] = { control.getParamId(), (uint16_t) control.getCompanionParamId() };

    for (int slot = 0; slot < 2; ++slot)
    {
        if (params[slot] == noParam)
            continue;
        ParamAddress address;
        address.effectId = fxId;
        address.paramId = params[slot];
        address.command = reset ? kindReset : kindNormalised;
        address.value = reset ? 0.0f : speaker->getNormalisedPosition (slot);
        setParameterInSlot (address, slot);
    }
}
