#include "model/EffectIdentifiers.h"
#include "model/ModelBlockTypes.h"

#include "base/SharedUtilities.h"

// The generated EffectIdTables.cpp holds the effect id, block type and map
// tables; the smaller hand-kept tables and the lookups are here.

const IdNameEntry layoutNameTable[] =
{
    { 1, "LAYOUT_MIXER0" },
    { 2, "LAYOUT_MIXER1" },
    { 3, "LAYOUT_MIXER2" },
    { 4, "LAYOUT_MIXER2_XTRA" },
    { 5, "LAYOUT_MIXER3" },
    { 6, "LAYOUT_MIXER3_XTRA" },
    { 7, "LAYOUT_GEQ" },
    { 8, "LAYOUT_GEQ_MIXER1" },
    { 9, "LAYOUT_AMP_GEQ" },
    { 10, "LAYOUT_AMP_MIXER2" },
    { 11, "LAYOUT_MBC" },
    { 12, "LAYOUT_LOOPER_MIXER1" },
    { 13, "MODIFIER_DIALOG" },
    { 14, "SEQUENCER_DIALOG" },
    { -1, "" }
};

const BlockTypeParamEntry highCutParamTable[] =
{
    { 2, 169 }, { 2, 170 }, { 2, 166 }, { 7, 20 }, { 11, 39 }, { 11, 66 }, { 11, 67 }, { 11, 68 },
    { 11, 69 }, { 12, 64 }, { 12, 2 }, { 13, 11 }, { 10, 83 }, { 14, 62 }, { 15, 61 }, { 16, 5 },
    { 17, 9 }, { 17, 19 }, { 19, 27 }, { 19, 33 }, { 23, 57 }, { 24, 13 }, { 25, 9 }, { 26, 3 },
    { 35, 7 }, { 38, 14 }, { 50, 6 }, { 55, 3 }, { 33, 27 },
    { -1, -1 }
};

const BlockTypeParamEntry spreadParamTable[] =
{
    { 12, 35 }, { 13, 8 }, { 15, 80 }, { 16, 22 }, { 17, 22 }, { 18, 16 }, { 33, 29 }, { 38, 10 },
    { -1, -1 }
};

const BlockTypeParamEntry panBalanceParamTable[] =
{
    { 11, 29 }, { 11, 12 }, { 11, 13 }, { 11, 14 }, { 11, 15 }, { 16, 12 }, { 34, 12 }, { 13, 19 },
    { 13, 34 }, { 13, 35 }, { 10, 22 }, { 26, 10 }, { 30, 2 }, { 24, 5 }, { 24, 9 }, { 24, 10 },
    { 17, 13 }, { 21, 7 }, { 25, 18 }, { 35, 10 }, { 8, 12 }, { 55, 8 }, { 55, 16 }, { 55, 17 },
    { 50, 2 }, { 28, 13 }, { 33, 19 }, { 37, 25 }, { 54, 3 }, { 14, 33 }, { 14, 43 }, { 14, 17 },
    { 14, 18 }, { 14, 19 }, { 14, 20 }, { 46, 13 }, { 47, 13 }, { 48, 13 }, { 49, 13 }, { 9, 21 },
    { 19, 13 }, { 23, 40 }, { 23, 23 }, { 23, 24 }, { 23, 25 }, { 23, 26 }, { 23, 61 }, { 15, 75 },
    { 15, 53 }, { 39, 35 }, { 39, 29 }, { 39, 30 }, { 39, 31 }, { 39, 32 }, { 12, 15 }, { 12, 59 },
    { 36, 6 }, { 18, 7 }, { 38, 42 }, { 22, 8 }, { 51, 6 }, { 31, 25 }, { 20, 7 }, { 32, 15 },
    { 40, 1 }, { 40, 4 }, { 40, 5 }, { 60, 2 },
    { -1, -1 }
};

const BlockTypeParamEntry signedParamTable[] =
{
    { 7, 4 }, { 13, 4 }, { 13, 6 }, { 13, 30 }, { 13, 31 }, { 13, 65 }, { 13, 66 }, { 24, 3 },
    { 24, 15 }, { 17, 4 }, { 14, 81 }, { 14, 82 }, { 14, 83 }, { 14, 84 }, { 14, 109 }, { 9, 10 },
    { 9, 11 }, { 9, 12 }, { 9, 13 }, { 9, 14 }, { 19, 6 }, { 23, 11 }, { 23, 12 }, { 23, 13 },
    { 23, 14 }, { 23, 15 }, { 23, 16 }, { 23, 17 }, { 23, 18 }, { 23, 2 }, { 23, 4 }, { 23, 5 },
    { 23, 6 }, { 23, 7 }, { 23, 77 }, { 23, 78 }, { 23, 79 }, { 23, 80 }, { 23, 81 }, { 23, 82 },
    { 23, 83 }, { 23, 84 }, { 23, 85 }, { 23, 86 }, { 23, 87 }, { 23, 88 }, { 23, 89 }, { 23, 90 },
    { 23, 91 }, { 23, 92 }, { 12, 30 }, { 12, 31 }, { 12, 52 }, { 12, 53 }, { 60, 14 },
    { -1, -1 }
};

const BlockTypeParamEntry tempoParamTable[] =
{
    { 2, 5 }, { 2, 11 }, { 2, 104 }, { 2, 105 }, { 2, 35 }, { 13, 9 }, { 13, 29 }, { 13, 50 },
    { 13, 51 }, { 13, 55 }, { 14, 5 }, { 14, 6 }, { 14, 7 }, { 14, 8 }, { 14, 27 }, { 14, 28 },
    { 14, 69 }, { 15, 26 }, { 15, 27 }, { 15, 28 }, { 15, 29 }, { 15, 30 }, { 15, 31 }, { 15, 32 },
    { 15, 33 }, { 15, 69 }, { 38, 4 }, { 38, 9 }, { 38, 37 }, { 38, 38 }, { 16, 3 }, { 16, 27 },
    { 17, 2 }, { 19, 4 }, { 23, 49 }, { 23, 50 }, { 23, 51 }, { 23, 52 }, { 23, 53 }, { 23, 54 },
    { 23, 105 }, { 18, 4 }, { 22, 5 }, { 12, 61 }, { 24, 35 },
    { -1, -1 }
};

//==============================================================================
int countEffectTypeRows (const EffectTypeEntry* map) noexcept
{
    int count = 0;

    if (map != nullptr)
        while (map[count].blockType != -1)
            ++count;

    return count;
}

int countBlockTypeParamRows (const BlockTypeParamEntry* list) noexcept
{
    int count = 0;

    if (list != nullptr)
        while (list[count].blockType != -1)
            ++count;

    return count;
}

namespace
{
// Ids at or above shuntThreshold are shunts (type 6); otherwise the first map
// row with the id gives the type, unless it is above largestType.
int blockTypeFromMap (const EffectTypeEntry* map, uint16_t effectId, int shuntThreshold, int largestType) noexcept
{
    if (effectId >= shuntThreshold)
        return BlockType::shunt;

    for (auto* row = map; row->blockType != -1; ++row)
    {
        if (row->effectId == effectId)
            return (row->blockType >= 0 && row->blockType <= largestType) ? row->blockType : 0;
    }

    return 0;
}

bool listHolds (const BlockTypeParamEntry* list, int blockType, int paramId) noexcept
{
    for (auto* row = list; row->blockType != -1; ++row)
        if (row->blockType == blockType && row->paramId == paramId)
            return true;

    return false;
}

enum class InfoColumn { variant, bypassMode, bypass, mix, globalMix };

int paramColumnOfEffect (uint16_t effectId, InfoColumn column) noexcept
{
    if (effectId == EffectId::none || isShuntId (effectId))
        return -1;

    auto* info = getBlockTypeInfo (getBlockTypeOfEffect (effectId));

    if (info == nullptr)
        return -1;

    switch (column)
    {
        case InfoColumn::variant:    return info->variantParam;
        case InfoColumn::bypassMode: return info->bypassModeParam;
        case InfoColumn::bypass:     return info->bypassParam;
        case InfoColumn::mix:        return info->mixParam;
        case InfoColumn::globalMix:  return info->globalMixParam;
    }

    return -1;
}

bool effectParamInList (uint16_t effectId, uint16_t paramId, const BlockTypeParamEntry* list) noexcept
{
    if (effectId == EffectId::none || isShuntId (effectId))
        return false;

    return listHolds (list, getBlockTypeOfEffect (effectId), paramId);
}
} // namespace

//==============================================================================
int getBlockTypeOfEffect (uint16_t effectId) noexcept
{
    return blockTypeFromMap (effectTypeMapModel16, effectId, EffectId::firstShunt, BlockType::last);
}

int getBlockTypeOfEffectModel17 (uint16_t effectId) noexcept
{
    return blockTypeFromMap (effectTypeMapModel17, effectId, 1024, 60);
}

int getBlockTypeOfEffectModel18 (uint16_t effectId) noexcept
{
    return blockTypeFromMap (effectTypeMapModel18, effectId, 1024, 60);
}

int getBlockTypeOfEffectModel20 (uint16_t effectId) noexcept
{
    return blockTypeFromMap (effectTypeMapModel20, effectId, 210, 62);
}

int getBlockTypeOfEffectModel21 (uint16_t effectId) noexcept
{
    return blockTypeFromMap (effectTypeMapModel21, effectId, 212, 63);
}

int getFirstEffectIdOfType (int blockType) noexcept
{
    for (auto* row = effectTypeMapModel16; row->blockType != -1; ++row)
        if (row->blockType == blockType)
            return row->effectId;

    return -1;
}

namespace
{
const EffectTypeEntry* effectTypeMapOfModel (uint8_t model) noexcept
{
    switch (model)
    {
        case DeviceModel::tarqonIII: return effectTypeMapModel16;
        case DeviceModel::nelvar: return effectTypeMapModel17;
        case DeviceModel::nelmax: return effectTypeMapModel18;
        case DeviceModel::pavrix: return effectTypeMapModel20;
        case DeviceModel::brevan: return effectTypeMapModel21;
        default: return nullptr;
    }
}
}

int getBlockTypeOfEffectOnModel (uint8_t model, uint16_t effectId) noexcept
{
    switch (model)
    {
        case DeviceModel::tarqonIII: return getBlockTypeOfEffect (effectId);
        case DeviceModel::nelvar: return getBlockTypeOfEffectModel17 (effectId);
        case DeviceModel::nelmax: return getBlockTypeOfEffectModel18 (effectId);
        case DeviceModel::pavrix: return getBlockTypeOfEffectModel20 (effectId);
        case DeviceModel::brevan: return getBlockTypeOfEffectModel21 (effectId);
        default: return 0;
    }
}

int getFirstEffectIdOfTypeOnModel (uint8_t model, int blockType) noexcept
{
    const auto* map = effectTypeMapOfModel (model);
    if (map == nullptr)
        return -1;
    for (auto* row = map; row->blockType != -1; ++row)
        if (row->blockType == blockType)
            return row->effectId;
    return -1;
}

const BlockTypeInfo* getBlockTypeInfoOnModel (uint8_t model, int blockType) noexcept
{
    const BlockTypeInfo* table = nullptr;
    switch (model)
    {
        case DeviceModel::tarqonIII: return getBlockTypeInfo (blockType);
        case DeviceModel::nelvar: table = blockTypeInfoTableModel17; break;
        case DeviceModel::nelmax: table = blockTypeInfoTableModel18; break;
        case DeviceModel::pavrix: table = blockTypeInfoTableModel20; break;
        case DeviceModel::brevan: table = blockTypeInfoTableModel21; break;
        default: return nullptr;
    }
    for (auto* row = table; row->typeId != -1; ++row)
        if (row->typeId == blockType)
            return row;
    return nullptr;
}

const BlockTypeInfo* getBlockTypeInfo (int blockType) noexcept
{
    // The rows are types 0..60 in order, so the type is the row index.
    if (blockType < 0 || blockType > BlockType::last)
        return nullptr;

    return blockTypeInfoTable + blockType;
}

int getBlockTypeChannelCount (int blockType) noexcept
{
    auto* info = getBlockTypeInfo (blockType);
    return info != nullptr ? info->channelCount : 0;
}

int getBlockTypeMaxInstances (int blockType) noexcept
{
    auto* info = getBlockTypeInfo (blockType);
    return info != nullptr ? info->maxInstances : 0;
}

int getEffectParamCount (uint16_t effectId) noexcept
{
    auto* info = getBlockTypeInfo (getBlockTypeOfEffect (effectId));
    return info != nullptr ? info->paramCount : 0;
}

bool isEffectInstanceSupported (uint16_t effectId) noexcept
{
    const int type = getBlockTypeOfEffect (effectId);
    const int maxInstances = getBlockTypeMaxInstances (type);
    const int first = getFirstEffectIdOfType (type);

    return maxInstances > 0 && first >= 0 && (int) effectId - first < maxInstances;
}

bool getEffectInstanceName (uint16_t effectId, juce::String& out)
{
    if (isShuntId (effectId))
    {
        out = "Shunt";
        return true;
    }

    auto* row = findIdNameRowById (effectIdDisplayNameTable, effectId);
    out = row != nullptr ? juce::String (row->name) : juce::String();
    return out.isNotEmpty();
}

bool getBlockTypeDisplayName (int blockType, juce::String& out)
{
    auto* info = getBlockTypeInfo (blockType);

    if (info == nullptr || info->displayName == nullptr)
        return false;

    out = info->displayName;
    return true;
}

int getVariantParamId (uint16_t effectId) noexcept   { return paramColumnOfEffect (effectId, InfoColumn::variant); }
int getBypassParamId (uint16_t effectId) noexcept    { return paramColumnOfEffect (effectId, InfoColumn::bypass); }
int getMixParamId (uint16_t effectId) noexcept       { return paramColumnOfEffect (effectId, InfoColumn::mix); }
int getGlobalMixParamId (uint16_t effectId) noexcept { return paramColumnOfEffect (effectId, InfoColumn::globalMix); }

bool isBypassParam (uint16_t effectId, uint16_t paramId) noexcept
{
    const int column = getBypassParamId (effectId);
    return column != -1 && column == (int) paramId;
}

bool isMixParam (uint16_t effectId, uint16_t paramId) noexcept
{
    const int column = getMixParamId (effectId);
    return column != -1 && column == (int) paramId;
}

bool isHighCutParam (uint16_t effectId, uint16_t paramId) noexcept
{
    return effectParamInList (effectId, paramId, highCutParamTable);
}

bool isCentredParam (uint16_t effectId, uint16_t paramId) noexcept
{
    return effectParamInList (effectId, paramId, spreadParamTable)
        || effectParamInList (effectId, paramId, panBalanceParamTable)
        || effectParamInList (effectId, paramId, signedParamTable);
}

bool isTempoParam (uint16_t effectId, uint16_t paramId) noexcept
{
    return effectParamInList (effectId, paramId, tempoParamTable);
}

void collectEffectIdsOfType (int blockType, juce::Array<uint16_t>& ids)
{
    for (auto* row = effectTypeMapModel16; row->blockType != -1; ++row)
        if (row->blockType == blockType)
            ids.add ((uint16_t) row->effectId);
}

bool isShuntId (uint16_t effectId) noexcept
{
    return effectId >= EffectId::firstShunt && effectId <= EffectId::lastShunt;
}

bool isBypassableEffect (uint16_t effectId, uint8_t model) noexcept
{
    if (model != DeviceModel::tarqonIII)
        return false;

    const int id = effectId;

    return ! (id == EffectId::none
              || id == EffectId::control
              || (id >= 126 && id <= 129)     // mixers
              || (id >= 174 && id <= 177)     // realtime analyzers
              || (id >= 182 && id <= 185)     // feedback sends
              || id == EffectId::midiBlock
              || isShuntId (effectId));
}

bool effectHasChannels (uint16_t effectId, uint8_t model) noexcept
{
    if (model != DeviceModel::tarqonIII)
        return false;

    const int id = effectId;

    return id == EffectId::control
        || (id >= 37 && id <= 133)
        || (id >= 138 && id <= 165)
        || (id >= 178 && id <= 181)
        || (id >= 191 && id <= 198)
        || (id >= 202 && id <= 209);
}

void buildSortedEffectNameList (juce::StringArray& list)
{
    buildSortedEffectNameList (effectIdDisplayNameTable, list);
}
