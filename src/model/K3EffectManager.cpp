#include "model/K3EffectManager.h"

#include "model/EffectIdentifiers.h"
#include "model/ParamLabelSource.h"

#include <cstring>

TARQON_IMPLEMENT_SINGLETON (K3EffectManager)

namespace
{
int32_t readInt32 (const uint8_t* p) noexcept
{
    return static_cast<int32_t> (juce::ByteOrder::littleEndianInt (p));
}

float readFloat (const uint8_t* p) noexcept
{
    const auto bits = juce::ByteOrder::littleEndianInt (p);
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

constexpr uint16_t modifierChannelParam = 17;
constexpr float modifierChannelMaximum = 4.0f;
}

bool K3EffectManager::parseParamDefinitionReply (uint16_t effectId, uint16_t paramId, const uint8_t* payload,
                                                 int payloadSize)
{
    if (payload == nullptr || (payloadSize != shortReplySize && payloadSize != longReplySize))
        return false;

    // The long form carries four unused bytes after the maximum.
    const int shift = payloadSize == longReplySize ? 4 : 0;

    ParsedDefinition parsed;
    parsed.effectId = effectId;
    parsed.paramId = paramId;
    parsed.typeWord = readInt32 (payload + 4);
    parsed.minimum = readFloat (payload + 8);
    parsed.maximum = readFloat (payload + 12);
    parsed.displayScale = readFloat (payload + 16 + shift);
    parsed.fifthValue = readInt32 (payload + 20 + shift);
    const bool marked = readInt32 (payload + 24 + shift) != 0;
    auto flags = juce::ByteOrder::littleEndianShort (payload + 28 + shift);
    if (marked)
        flags = static_cast<uint16_t> (flags | ParamDefinition::markedFlag);

    if (getBlockTypeOfEffect (effectId) == BlockType::modifier && paramId == modifierChannelParam)
        parsed.maximum = modifierChannelMaximum;

    return setDefinitionValues (parsed, flags);
}

uint16_t K3EffectManager::foldParamId (uint16_t effectId, uint16_t paramId) noexcept
{
    struct Group
    {
        uint16_t effectId, first, last;
    };
    static constexpr Group groups[] = {
        { EffectId::footController, 0, 107 },
        { EffectId::footController, 972, 1079 },
        { EffectId::presetPk, 0, 23 },
        { EffectId::presetPk, 216, 239 },
        { EffectId::global, 6979, 6984 },
        { EffectId::global, 6986, 7009 },
        { EffectId::global, 7010, 7033 },
        { EffectId::global, 7034, 7057 },
        { EffectId::global, 7058, 7081 },
        { EffectId::global, 7082, 7105 },
        { EffectId::global, 646, 773 },
    };

    for (const auto& group : groups)
        if (effectId == group.effectId && paramId >= group.first && paramId <= group.last)
            return group.first;
    return paramId;
}

ParamDefinition::Ptr K3EffectManager::findParamDefinition (uint16_t effectId, uint16_t paramId) const
{
    return EffectManager::findParamDefinition (effectId, foldParamId (effectId, paramId));
}

bool K3EffectManager::getModifierText (uint16_t modifierId, const ParamLabelSource* labels, juce::String& out) const
{
    constexpr uint16_t sourceParam = 0, targetEffectParam = 8, targetParamParam = 9;

    juce::String source ("Not Used");
    ParamValue value;
    if (getParamValue (modifierId, sourceParam, 0, value) && value.valueIndex != 0)
    {
        source = {};
        getValueStringOf (modifierId, sourceParam, value.valueIndex, source);
    }

    uint16_t targetEffect = 0, targetParam = 0;
    if (getParamValue (modifierId, targetEffectParam, 0, value))
        targetEffect = static_cast<uint16_t> (value.valueIndex);
    if (getParamValue (modifierId, targetParamParam, 0, value))
        targetParam = static_cast<uint16_t> (value.valueIndex);

    juce::String instance, label;
    getEffectInstanceName (targetEffect, instance);
    getParamLabel (targetEffect, targetParam, false, labels, label);

    auto text = juce::String::formatted ("%0.2d", static_cast<int> (modifierId) - 2) + " : " + source;
    if (instance.isNotEmpty())
        text << " : " << instance;
    if (label.isNotEmpty())
        text << " (" << label << ")";

    out = text;
    return true;
}
