#include "sim/SimBlockCatalogue.h"

#include "model/BlockChoiceLists.h"
#include "model/EffectIdentifiers.h"
#include "model/ParamNameTables.h"
#include "sim/SimFootController.h"
#include "sim/SimParamRules.h"

#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace
{
// The newest firmware's block choice list names every block a preset's grid
// can hold (and the Control block).
constexpr uint32_t newestFirmwareMajor = 33;
constexpr int effectIdsIndexed = 256;

void putLe32 (std::vector<uint8_t>& out, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[offset + static_cast<size_t> (i)] = static_cast<uint8_t> (v >> (8 * i));
}

uint32_t floatBits (float f)
{
    uint32_t bits;
    std::memcpy (&bits, &f, sizeof bits);
    return bits;
}

// Two decimals below 10, one below 100, none above (juce::String takes 0
// decimal places as "as many as needed", so whole numbers are rounded here).
juce::String formatNumber (float value)
{
    const float magnitude = std::abs (value);
    if (magnitude >= 100.0f)
        return juce::String (juce::roundToInt (value));
    return juce::String (value, magnitude >= 10.0f ? 1 : 2);
}

juce::String withUnit (const juce::String& number, const char* unit)
{
    return unit == nullptr || *unit == 0 ? number : number + " " + unit;
}

// The block types of the newest choice list.
std::set<int> typesOfChoiceList()
{
    std::set<int> out;
    const auto list = getBlockChoiceList (newestFirmwareMajor, false);
    for (int i = 0; i < list.length; ++i)
        if (list.entries[i] > 0)
            out.insert (getBlockTypeOfEffect (static_cast<uint16_t> (list.entries[i])));
    return out;
}

SimBlockHome homeOf (int type, const std::set<int>& choiceTypes)
{
    switch (type)
    {
        case BlockType::global:
        case BlockType::footController:
        case BlockType::presetPk:
            return SimBlockHome::unit;
        case BlockType::controllers:
        case BlockType::performance:
            return SimBlockHome::preset;
        default:
            return choiceTypes.count (type) != 0 ? SimBlockHome::grid : SimBlockHome::none;
    }
}

int column (int32_t value) noexcept
{
    return value >= 0 ? value : -1;
}
}

//==============================================================================
juce::String SimParamDef::name() const
{
    return symbol != nullptr ? juce::String (symbol) : "PARAM_" + juce::String (id);
}

const juce::StringArray& SimParamDef::valueStrings() const noexcept
{
    static const juce::StringArray none;
    return strings != nullptr ? *strings : none;
}

//==============================================================================
bool SimParamDef::isDiscrete() const noexcept
{
    return kind == SimParamKind::list || kind == SimParamKind::integer || kind == SimParamKind::onOff;
}

float SimParamDef::plainFromNormalised (float normalised) const noexcept
{
    return minimum + juce::jlimit (0.0f, 1.0f, normalised) * (maximum - minimum);
}

float SimParamDef::normalisedFromPlain (float plain) const noexcept
{
    if (maximum <= minimum)
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, (plain - minimum) / (maximum - minimum));
}

uint16_t SimParamDef::wordFromNormalised (float normalised) const noexcept
{
    if (std::isnan (normalised))
        normalised = 0.0f;
    normalised = juce::jlimit (0.0f, 1.0f, normalised);
    if (isDiscrete())
        return wordFromPlain (plainFromNormalised (normalised));
    return static_cast<uint16_t> (std::lround (normalised * 65535.0f));
}

uint16_t SimParamDef::wordFromPlain (float plain) const noexcept
{
    if (std::isnan (plain))
        plain = minimum;
    plain = juce::jlimit (minimum, std::max (minimum, maximum), plain);
    if (isDiscrete())
        plain = std::round (plain);
    return static_cast<uint16_t> (std::lround (normalisedFromPlain (plain) * 65535.0f));
}

float SimParamDef::normalisedFromWord (uint16_t word) const noexcept
{
    return static_cast<float> (word) / 65535.0f;
}

float SimParamDef::plainFromWord (uint16_t word) const noexcept
{
    const float plain = plainFromNormalised (normalisedFromWord (word));
    return isDiscrete() ? std::round (plain) : plain;
}

float SimParamDef::stepSize() const noexcept
{
    return isDiscrete() ? 1.0f : (maximum - minimum) / 100.0f;
}

juce::String SimParamDef::displayText (uint16_t word) const
{
    const float plain = plainFromWord (word);
    switch (kind)
    {
        case SimParamKind::list:
        {
            const int index = static_cast<int> (plain);
            const auto& values = valueStrings();
            return juce::isPositiveAndBelow (index, values.size()) ? values[index] : juce::String (index);
        }
        case SimParamKind::onOff:
            return plain >= 0.5f ? "ON" : "OFF";
        case SimParamKind::integer:
            return withUnit (juce::String (static_cast<int> (plain) + textOffset), unit);
        case SimParamKind::decibel:
            return juce::String (plain, 1) + " dB";
        default:
            return withUnit (formatNumber (plain * displayScale), unit);
    }
}

std::vector<uint8_t> SimParamDef::definitionRecord() const
{
    std::vector<uint8_t> out (36, 0);
    putLe32 (out, 0, id);
    putLe32 (out, 4, static_cast<uint32_t> (kind) << 4);
    putLe32 (out, 8, floatBits (minimum));
    putLe32 (out, 12, floatBits (maximum));
    putLe32 (out, 20, floatBits (displayScale));
    putLe32 (out, 24, defaultWord());
    putLe32 (out, 28, (flags & flagHasStrings) != 0 ? 1u : 0u);
    out[32] = static_cast<uint8_t> (flags & 0xFF);
    out[33] = static_cast<uint8_t> (flags >> 8);
    return out;
}

//==============================================================================
const SimBlockCatalogue& SimBlockCatalogue::get()
{
    static const SimBlockCatalogue catalogue;
    return catalogue;
}

std::unique_ptr<const SimBlockCatalogue> SimBlockCatalogue::buildSeparate()
{
    return std::unique_ptr<const SimBlockCatalogue> (new SimBlockCatalogue());
}

const juce::StringArray* SimBlockCatalogue::internList (const juce::StringArray& strings)
{
    if (strings.isEmpty())
        return nullptr;
    for (const auto& existing : lists)
        if (existing == strings)
            return &existing;
    lists.push_back (strings);
    return &lists.back();
}

const juce::StringArray* SimBlockCatalogue::internList (const SimParamTraits& traits)
{
    if (traits.sharedStrings == nullptr)
        return internList (traits.strings);
    auto& interned = internedShared[traits.sharedStrings];
    if (interned == nullptr)
        interned = internList (*traits.sharedStrings);
    return interned;
}

SimBlockCatalogue::SimBlockCatalogue()
{
    const auto choiceTypes = typesOfChoiceList();
    typeIndexOfEffect.assign (effectIdsIndexed, -1);

    for (int typeNumber = 1; typeNumber <= BlockType::last; ++typeNumber)
    {
        const auto* info = getBlockTypeInfo (typeNumber);
        if (info == nullptr || info->paramCount <= 0 || typeNumber == BlockType::shunt)
            continue;

        SimBlockType type;
        type.type = typeNumber;
        type.displayName = info->displayName != nullptr ? info->displayName : "";
        type.maxInstances = info->maxInstances;
        type.paramCount = info->paramCount;
        type.channelCount = std::max (1, info->channelCount);
        type.variantParam = column (info->variantParam);
        type.bypassModeParam = column (info->bypassModeParam);
        type.bypassParam = column (info->bypassParam);
        type.mixParam = column (info->mixParam);
        type.globalMixParam = column (info->globalMixParam);
        type.home = homeOf (typeNumber, choiceTypes);

        juce::Array<uint16_t> ids;
        collectEffectIdsOfType (typeNumber, ids);
        for (auto id : ids)
            if (isEffectInstanceSupported (id) && id < effectIdsIndexed)
                type.effectIds.push_back (id);
        if (type.effectIds.empty())
            continue;

        // Every parameter gets the first name its type's table gives its id
        // (names of ids beyond the parameter count name nothing the unit
        // holds) and the definition the rules give it ...
        std::vector<const char*> symbols (static_cast<size_t> (type.paramCount), nullptr);
        if (const auto* names = getParamNameTable (typeNumber))
            for (const auto* row = names; row->id != -1; ++row)
                if (juce::isPositiveAndBelow (row->id, type.paramCount) && symbols[static_cast<size_t> (row->id)] == nullptr)
                    symbols[static_cast<size_t> (row->id)] = row->name;

        const bool footController = typeNumber == BlockType::footController || typeNumber == BlockType::presetPk;
        type.params.resize (static_cast<size_t> (type.paramCount));
        auto apply = [this, footController] (SimParamDef& def, const SimParamTraits& traits)
        {
            def.kind = static_cast<uint8_t> (traits.kind);
            def.minimum = traits.minimum;
            def.maximum = traits.maximum;
            def.defaultValue = traits.defaultValue;
            def.displayScale = traits.displayScale;
            def.unit = traits.unit;
            def.textOffset = traits.textOffset;
            def.strings = internList (traits);
            def.flags = 0;
            if (traits.kind == SimParamKind::list)
            {
                def.maximum = static_cast<float> (std::max (0, def.valueStrings().size() - 1));
                def.flags |= SimParamDef::flagHasStrings;
            }
            const bool continuous = traits.kind == SimParamKind::knob || traits.kind == SimParamKind::decibel
                                    || traits.kind == SimParamKind::time || traits.kind == SimParamKind::frequency;
            if (continuous && ! footController && traits.modifiable)
                def.flags |= SimParamDef::flagModifiable;
        };

        for (int i = 0; i < type.paramCount; ++i)
        {
            auto& def = type.params[static_cast<size_t> (i)];
            def.id = static_cast<uint16_t> (i);
            def.symbol = symbols[static_cast<size_t> (i)];
            auto traits = SimParamRules::describe (type, i, def.symbol);
            // The stored default, kept within the definition's range (a view
            // link is stored as 0 until set, its range starts at view 1).
            if (footController)
                traits.defaultValue = juce::jlimit (traits.minimum, traits.maximum,
                                                    (float) static_cast<int16_t> (SimFootController::defaultWord (type.effectIds.front(), i)));
            apply (def, traits);
        }

        // ... and the hand-written definitions replace them by name.
        for (const auto& named : SimParamRules::handWritten (typeNumber))
        {
            const int id = getParamIdByName (typeNumber, named.name);
            if (! juce::isPositiveAndBelow (id, type.paramCount))
            {
                unresolved.add (named.name);
                continue;
            }
            apply (type.params[static_cast<size_t> (id)], named.traits);
        }

        // What older firmware describes otherwise.
        for (const auto& older : SimParamRules::earlierFirmware())
        {
            if (older.blockType != typeNumber)
                continue;
            const int id = getParamIdByName (typeNumber, older.name);
            if (! juce::isPositiveAndBelow (id, type.paramCount))
            {
                unresolved.add (older.name);
                continue;
            }
            EarlierDef entry;
            entry.blockType = typeNumber;
            entry.beforeMajor = older.beforeMajor;
            entry.beforeMinor = older.beforeMinor;
            entry.def = type.params[static_cast<size_t> (id)];
            apply (entry.def, older.traits);
            earlier.push_back (entry);
        }

        // A block's Bypass parameter can carry a modifier (which then
        // overrides the scenes' bypass states).
        if (juce::isPositiveAndBelow (type.bypassParam, type.paramCount) && ! footController)
            type.params[static_cast<size_t> (type.bypassParam)].flags |= SimParamDef::flagModifiable;

        for (auto id : type.effectIds)
            typeIndexOfEffect[id] = static_cast<int16_t> (types.size());
        types.push_back (std::move (type));
    }
}

const SimParamDef* SimBlockCatalogue::findParam (int effectId, int paramId, int firmwareMajor,
                                                 int firmwareMinor) const noexcept
{
    const auto* def = findParam (effectId, paramId);
    if (def == nullptr)
        return nullptr;
    const auto* type = findTypeOfEffect (effectId);
    for (const auto& entry : earlier)
        if (entry.blockType == type->type && entry.def.id == paramId
            && (firmwareMajor < entry.beforeMajor || (firmwareMajor == entry.beforeMajor && firmwareMinor < entry.beforeMinor)))
            return &entry.def;
    return def;
}

const SimBlockType* SimBlockCatalogue::findType (int blockType) const noexcept
{
    for (const auto& t : types)
        if (t.type == blockType)
            return &t;
    return nullptr;
}

const SimBlockType* SimBlockCatalogue::findTypeOfEffect (int effectId) const noexcept
{
    if (! juce::isPositiveAndBelow (effectId, static_cast<int> (typeIndexOfEffect.size())))
        return nullptr;
    const int index = typeIndexOfEffect[static_cast<size_t> (effectId)];
    return index >= 0 ? &types[static_cast<size_t> (index)] : nullptr;
}

const SimParamDef* SimBlockCatalogue::findParam (int effectId, int paramId) const noexcept
{
    const auto* type = findTypeOfEffect (effectId);
    if (type == nullptr || ! juce::isPositiveAndBelow (paramId, type->paramCount))
        return nullptr;
    return &type->params[static_cast<size_t> (paramId)];
}

int SimBlockCatalogue::getDefinitionCount() const noexcept
{
    int n = 0;
    for (const auto& t : types)
        n += static_cast<int> (t.params.size());
    return n;
}
