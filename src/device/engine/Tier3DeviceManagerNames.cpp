// The device manager's name caches and the values it keeps from envelope
// replies: preset and cabinet names live as value strings of definitions in
// the effect manager, parameter values in its per-channel value lists.
#include "device/engine/Tier3DeviceManager.h"

#include "model/EffectIdentifiers.h"
#include "model/EffectManager.h"
#include "model/ParamValue.h"

#include <cstring>

namespace
{
constexpr uint16_t presetNameListParam = 0xFFFF;
constexpr uint16_t firstCabNameListParam = 85;   // bank kinds 0..3: 85..88
constexpr uint16_t cabBankListParamA = 0xFFF3;
constexpr uint16_t cabBankListParamB = 0xFFF4;
constexpr uint16_t deviceNameParam = 1334;
constexpr uint16_t editorRefreshParam = 14654;
constexpr int maxReplyTextBytes = 32;
constexpr int maxReplyTextChars = 31;

// The unit's texts are 8-bit characters: each byte is one character, so no
// byte sequence can make an invalid string.
juce::String textOf8BitBytes (const uint8_t* bytes, int maxBytes, int maxChars)
{
    juce::String text;
    for (int i = 0; i < maxBytes && i < maxChars && bytes[i] != 0; ++i)
        text += juce::String::charToString ((juce::juce_wchar) bytes[i]);
    return text;
}

juce::String replyText (const CommandDescriptor& reply)
{
    const int length = juce::jlimit (0, maxReplyTextBytes, (int) reply.payloadLength);
    return textOf8BitBytes (reply.payload, length, maxReplyTextChars);
}

float valueAsFloat (uint32_t bits) noexcept
{
    float value = 0.0f;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}
}

bool Tier3DeviceManager::getBlockChannel (int blockId, int& out) const
{
    {
        const juce::ScopedLock sl (stateLock);
        if (! presetStateValid)
            return false;
    }

    if (blockId == EffectId::global || (blockId >= EffectId::firstShunt && blockId <= EffectId::lastShunt))
    {
        out = 0;
        return true;
    }

    const juce::ScopedLock sl (gridLock);
    const BlockStatus* fixed = blockId == EffectId::control          ? &controlRecord
                             : blockId == EffectId::footController   ? &footControllerRecord
                             : blockId == EffectId::performance      ? &performanceRecord
                                                                     : nullptr;
    if (fixed != nullptr)
    {
        out = fixed->getChannel();
        return true;
    }

    for (const auto& record : gridRecords)
    {
        if (record.getEffectId() == blockId)
        {
            out = record.getChannel();
            return true;
        }
    }
    return false;
}

void Tier3DeviceManager::getPresetNames (juce::StringArray& names, bool includeEdited) const
{
    names.clear();

    if (effectManager != nullptr)
    {
        if (auto list = effectManager->findParamDefinition (EffectId::global, presetNameListParam))
        {
            juce::String name;
            for (int i = 0; list->getValueString (i, name); ++i)
            {
                name = name.trimEnd();
                names.add (name.isEmpty() ? juce::String ("<EMPTY>") : name);
            }
            // (A slot not read holds unreadPresetName, which passes as is.)
        }
    }

    if (! includeEdited)
        return;

    // The unsaved name of the edited preset stands in for the unit's.
    int32_t current = 0;
    juce::String editedName;
    {
        const juce::ScopedLock sl (stateLock);
        if (! presetStateValid || ! presetState.isEdited())
            return;
        current = presetState.getPresetNumber();
        editedName = presetState.getPresetName().toText();
    }

    if (current < 0)
        return;
    // Past the end of a shorter list the slots between are not known: they
    // stand unread, so that the edited name lands in its own slot.
    while (names.size() < current)
        names.add (unreadPresetName);
    if (current < names.size())
        names.set (current, editedName);
    else
        names.add (editedName);
}

bool Tier3DeviceManager::isCompletePresetNameList (const juce::StringArray& names, int expected)
{
    return names.size() == expected && ! names.contains (unreadPresetName);
}

bool Tier3DeviceManager::getCachedPresetName (int index, juce::String& out) const
{
    if (effectManager == nullptr)
        return false;
    auto list = effectManager->findParamDefinition (EffectId::global, presetNameListParam);
    return list != nullptr && list->getValueString (index, out);
}

void Tier3DeviceManager::setCachedPresetName (int index, const juce::String& name)
{
    const juce::ScopedLock sl (nameLock);
    if (effectManager == nullptr)
        return;
    if (auto list = effectManager->findParamDefinition (EffectId::global, presetNameListParam))
        if (index >= 0 && index < list->getValueStringCount() && list->setValueString (index, name))
            list->setChanged (true);
}

ParamDefinition::Ptr Tier3DeviceManager::clearPresetNames()
{
    if (effectManager == nullptr)
        return nullptr;
    auto list = effectManager->findParamDefinition (EffectId::global, presetNameListParam);
    if (list != nullptr)
    {
        list->clearValueStrings();
        list->setChanged (true);
    }
    return list;
}

bool Tier3DeviceManager::getCachedCabName (int bankKind, int slot, juce::String& out)
{
    out.clear();
    if (! usesHighResCabTransfer() || bankKind < 0 || bankKind > 3)
        return false;

    if (effectManager != nullptr)
        if (auto list = effectManager->findParamDefinition (EffectId::firstCab, (uint16_t) (firstCabNameListParam + bankKind)))
            list->getValueString (slot, out);
    return true;
}

ParamDefinition::Ptr Tier3DeviceManager::clearCabBankNames()
{
    if (effectManager == nullptr)
        return nullptr;

    ParamDefinition::Ptr last;
    for (auto param : { cabBankListParamA, cabBankListParamB })
    {
        last = effectManager->findParamDefinition (EffectId::firstCab, param);
        if (last != nullptr)
        {
            last->clearValueStrings();
            last->clearNumbers();
            last->setChanged (true);
        }
    }
    return last;
}

void Tier3DeviceManager::getDeviceName (juce::String& out) const
{
    out = deviceName;
}

bool Tier3DeviceManager::isEditorRefreshFlagSet() const
{
    const juce::ScopedLock sl (globalFlagLock);
    return editorRefreshFlag;
}

namespace
{
// A value the unit reports goes to the block's current channel (channel 0
// when the block's channel is not known).
void storeInCurrentChannel (const Tier3DeviceManager& manager, EffectManager& effects, const ParamValue& value)
{
    int channel = 0;
    if (! manager.getBlockChannel (value.effectId, channel))
        channel = 0;
    effects.storeParamValue (channel, value);
}
}

//==============================================================================
// Each store decodes the reply into the codec's reply descriptor and acts only
// on a reply that decodes with status 0: a message that does not decode
// leaves the descriptor as the previous reply left it, and storing that again
// would put stale values under this reply's name.

void Tier3DeviceManager::storeParameterReply (const juce::MidiMessage& reply)
{
    auto& descriptor = codec.getReply();
    if (! decodeParamReply (&reply, &descriptor) || descriptor.status != 0 || effectManager == nullptr)
        return;

    ParamValue value;
    value.effectId = (uint16_t) descriptor.firstArg;
    value.paramId = (uint16_t) descriptor.secondArg;
    if (descriptor.payloadLength <= 0 || (descriptor.payload[0] & 0x80) == 0)
        value.displayText = replyText (descriptor);
    value.value = valueAsFloat (descriptor.value);

    storeInCurrentChannel (*this, *effectManager, value);
}

void Tier3DeviceManager::storeParameterIndexReply (const juce::MidiMessage& reply)
{
    auto& descriptor = codec.getReply();
    if (! decodeParamReply (&reply, &descriptor) || descriptor.status != 0 || effectManager == nullptr)
        return;

    ParamValue value;
    value.effectId = (uint16_t) descriptor.firstArg;
    value.paramId = (uint16_t) descriptor.secondArg;
    value.valueIndex = (int32_t) descriptor.value;

    storeInCurrentChannel (*this, *effectManager, value);
}

void Tier3DeviceManager::storeParameterValueReply (const juce::MidiMessage& reply)
{
    auto& descriptor = codec.getReply();
    if (! decodeParamReply (&reply, &descriptor) || descriptor.status != 0)
        return;

    ParamValue value;
    value.effectId = (uint16_t) descriptor.firstArg;
    value.paramId = (uint16_t) descriptor.secondArg;
    value.displayText = replyText (descriptor);
    value.value = valueAsFloat (descriptor.value);

    if (effectManager != nullptr)
        storeInCurrentChannel (*this, *effectManager, value);

    if (value.effectId == EffectId::global && value.paramId == deviceNameParam)
        deviceName = value.displayText;

    if (value.effectId == EffectId::global && value.paramId == editorRefreshParam)
    {
        const juce::ScopedLock sl (globalFlagLock);
        editorRefreshFlag = value.value != 0.0f;
    }
}

int Tier3DeviceManager::readInsertAvailability (const juce::MidiMessage& reply)
{
    auto& descriptor = codec.getReply();
    // A reply that does not decode counts as a failure (status 1).
    const int32_t status = decodeParamReply (&reply, &descriptor) ? (int32_t) descriptor.status : 1;
    if (status != 0)
    {
        insertStatus = status;
        insertAvailable = false;
        return status;
    }

    const auto available = (int32_t) descriptor.value;
    if (available >= 0)
    {
        insertStatus = 0;
        insertAvailable = true;
        return available;
    }

    insertAvailable = false;
    insertStatus = 2;
    return 2;
}

void Tier3DeviceManager::readInsertStatus (const juce::MidiMessage& reply)
{
    auto& descriptor = codec.getReply();
    const int32_t status = decodeParamReply (&reply, &descriptor) ? (int32_t) descriptor.status : 1;
    // Keeps the first failure since the insert was requested.
    if (insertErrorStatus == 0)
        insertErrorStatus = status;
}
