#include "model/EffectManager.h"

#include "model/EffectIdentifiers.h"
#include "model/ParamLabelSource.h"
#include "base/SharedUtilities.h"

// One channel's values of an effect instance: the values in the order they
// were first stored, and an index by parameter id, so that storing and
// looking up stay constant-time however many parameters a block has.
struct EffectManager::ChannelValues
{
    std::vector<ParamValue> values;
    std::unordered_map<uint16_t, size_t> byParamId;
};

struct EffectManager::EffectInstanceValues
{
    uint16_t effectId = 0;
    std::array<ChannelValues, numChannels> channels;
};

EffectManager::EffectManager()
{
    rebuildModifierRecords();
}

EffectManager::~EffectManager() = default;

//==============================================================================
BlockTypeDefinitions* EffectManager::findTypeLocked (int32_t blockType) const
{
    const auto it = blockTypeIndex.find (blockType);
    return it != blockTypeIndex.end() ? it->second : nullptr;
}

BlockTypeDefinitions* EffectManager::findOrCreateTypeLocked (int32_t blockType)
{
    if (auto* existing = findTypeLocked (blockType))
        return existing;

    auto* made = blockTypes.add (new BlockTypeDefinitions (blockType));
    blockTypeIndex.emplace (blockType, made);
    return made;
}

void EffectManager::swapDefinitions (DefinitionList& replacement,
                                     std::unordered_map<int32_t, BlockTypeDefinitions*>& replacementIndex)
{
    const juce::ScopedLock sl (definitionsLock);
    blockTypes.swapWith (replacement);
    blockTypeIndex.swap (replacementIndex);
}

ParamDefinition::Ptr EffectManager::findDefinitionOfType (int blockType, uint16_t paramId) const
{
    if (blockType == BlockType::none || blockType == BlockType::shunt)
        return nullptr;

    const juce::ScopedLock sl (definitionsLock);
    if (auto* type = findTypeLocked (blockType))
        return type->find (paramId);
    return nullptr;
}

ParamDefinition::Ptr EffectManager::findParamDefinition (uint16_t effectId, uint16_t paramId) const
{
    if (effectId == EffectId::none)
        return nullptr;
    return findDefinitionOfType (getBlockTypeOfEffect (effectId), paramId);
}

bool EffectManager::setDefinitionValues (const ParsedDefinition& parsed, uint16_t flags)
{
    const int blockType = getBlockTypeOfEffect (parsed.effectId);
    if (blockType == BlockType::none)
        return false;

    ParamDefinition::Ptr definition;
    {
        const juce::ScopedLock sl (definitionsLock);
        definition = findOrCreateTypeLocked (blockType)->findOrCreate (parsed.paramId);
    }
    definition->setValues (parsed.typeWord, parsed.minimum, parsed.maximum, parsed.displayScale, parsed.fifthValue,
                           flags);
    return true;
}

bool EffectManager::addParamValueString (uint16_t effectId, uint16_t paramId, const juce::String& text)
{
    const int blockType = getBlockTypeOfEffect (effectId);
    if (blockType == BlockType::none)
        return false;

    ParamDefinition::Ptr definition;
    {
        const juce::ScopedLock sl (definitionsLock);
        definition = findOrCreateTypeLocked (blockType)->findOrCreate (paramId);
    }
    definition->appendValueString (text);
    return true;
}

bool EffectManager::addCabParamValueNumber (uint16_t, uint16_t paramId, int32_t number)
{
    const int blockType = getBlockTypeOfEffect (static_cast<uint16_t> (EffectId::firstCab));
    if (blockType == BlockType::none)
        return false;

    ParamDefinition::Ptr definition;
    {
        const juce::ScopedLock sl (definitionsLock);
        definition = findOrCreateTypeLocked (blockType)->findOrCreate (paramId);
    }
    definition->appendNumber (number);
    return true;
}

bool EffectManager::getValueStringOf (uint16_t effectId, uint16_t paramId, int index, juce::String& out) const
{
    if (auto definition = findDefinitionOfType (getBlockTypeOfEffect (effectId), paramId))
        return definition->getValueString (index, out);
    return false;
}

bool EffectManager::hasDefinitions() const
{
    const juce::ScopedLock sl (definitionsLock);
    return ! blockTypes.isEmpty();
}

bool EffectManager::hasChangedDefinitions() const
{
    const juce::ScopedLock sl (definitionsLock);
    for (auto* type : blockTypes)
        if (type->hasChangedDefinitions())
            return true;
    return false;
}

void EffectManager::clearChangedFlags()
{
    const juce::ScopedLock sl (definitionsLock);
    for (auto* type : blockTypes)
        type->clearChangedFlags();
}

void EffectManager::clearBlockTypeDefinitions()
{
    DefinitionList none;
    std::unordered_map<int32_t, BlockTypeDefinitions*> noIndex;
    swapDefinitions (none, noIndex);
    // The old records go here, outside the lock.
}

juce::Array<int32_t> EffectManager::getBlockTypes() const
{
    juce::Array<int32_t> types;
    const juce::ScopedLock sl (definitionsLock);
    for (auto* type : blockTypes)
        types.add (type->getBlockType());
    return types;
}

juce::Array<ParamDefinition::Ptr> EffectManager::getDefinitionsOfType (int32_t blockType) const
{
    juce::Array<ParamDefinition::Ptr> definitions;
    const juce::ScopedLock sl (definitionsLock);
    if (auto* type = findTypeLocked (blockType))
        for (int i = 0; i < type->size(); ++i)
            definitions.add (type->getDefinition (i));
    return definitions;
}

int EffectManager::getTotalDefinitionCount() const
{
    int count = 0;
    const juce::ScopedLock sl (definitionsLock);
    for (auto* type : blockTypes)
        count += type->size();
    return count;
}

//==============================================================================
void EffectManager::setFirmwareVersion (int32_t major, int32_t minor)
{
    bool differs = false;
    {
        const juce::ScopedLock sl (definitionsLock);
        differs = major != firmwareMajor || minor != firmwareMinor;
        firmwareMajor = major;
        firmwareMinor = minor;
    }
    if (differs)
        clearBlockTypeDefinitions();
}

int32_t EffectManager::getFirmwareMajor() const
{
    const juce::ScopedLock sl (definitionsLock);
    return firmwareMajor;
}

int32_t EffectManager::getFirmwareMinor() const
{
    const juce::ScopedLock sl (definitionsLock);
    return firmwareMinor;
}

void EffectManager::setFirmwareText (const uint8_t* text)
{
    FirmwareText newText {};
    if (text != nullptr)
        std::copy (text, text + firmwareTextSize, newText.begin());

    bool differs = true;
    {
        const juce::ScopedLock sl (definitionsLock);
        if (text != nullptr)
            differs = newText != firmwareText;
        firmwareText = newText;
    }
    if (differs)
        clearBlockTypeDefinitions();
}

EffectManager::FirmwareText EffectManager::getFirmwareText() const
{
    const juce::ScopedLock sl (definitionsLock);
    return firmwareText;
}

//==============================================================================
bool EffectManager::getParamValue (uint16_t effectId, uint16_t paramId, int channel, ParamValue& out) const
{
    if (! juce::isPositiveAndBelow (channel, numChannels))
        return false;

    ParamValue found;
    {
        const juce::ScopedLock sl (valuesLock);
        const auto instance = instanceIndex.find (effectId);
        if (instance == instanceIndex.end())
            return false;

        const auto& list = instance->second->channels[static_cast<size_t> (channel)];
        const auto entry = list.byParamId.find (paramId);
        if (entry == list.byParamId.end())
            return false;
        found = list.values[entry->second];
    }

    if (found.displayText.isEmpty())
        getValueStringOf (effectId, paramId, found.valueIndex, found.displayText);

    out = std::move (found);
    return true;
}

bool EffectManager::storeParamValue (int channel, const ParamValue& value)
{
    if (value.effectId == EffectId::none || isShuntId (value.effectId))
        return false;
    if (! juce::isPositiveAndBelow (channel, numChannels))
        return false;

    const juce::ScopedLock sl (valuesLock);

    EffectInstanceValues* instance = nullptr;
    if (const auto it = instanceIndex.find (value.effectId); it != instanceIndex.end())
    {
        instance = it->second;
    }
    else
    {
        instances.push_back (std::make_unique<EffectInstanceValues>());
        instance = instances.back().get();
        instance->effectId = value.effectId;
        instanceIndex.emplace (value.effectId, instance);
    }

    auto& list = instance->channels[static_cast<size_t> (channel)];
    if (const auto entry = list.byParamId.find (value.paramId); entry != list.byParamId.end())
    {
        list.values[entry->second] = value;
    }
    else
    {
        list.byParamId.emplace (value.paramId, list.values.size());
        list.values.push_back (value);
    }
    return true;
}

bool EffectManager::hasInstanceValues (uint16_t effectId) const
{
    const juce::ScopedLock sl (valuesLock);
    return instanceIndex.find (effectId) != instanceIndex.end();
}

void EffectManager::getVariantText (uint16_t effectId, juce::String& out) const
{
    out = {};
    const int blockType = getBlockTypeOfEffect (effectId);
    if (effectId == EffectId::none || blockType == BlockType::none || blockType == BlockType::shunt)
        return;

    const int variantParam = blockType == BlockType::delay ? 1 : getVariantParamId (effectId);
    if (variantParam < 0)
        return;

    ParamValue value;
    if (getParamValue (effectId, static_cast<uint16_t> (variantParam), 0, value))
        out = value.displayText;
}

bool EffectManager::getParamLabel (uint16_t effectId, uint16_t paramId, bool preferLongName,
                                   const ParamLabelSource* labels, juce::String& out) const
{
    if (effectId == EffectId::control && paramId >= 38 && paramId <= 69)
    {
        out = juce::String::formatted ("Sequencer %d", static_cast<int> (paramId) - 37);
        return false;
    }

    if (labels == nullptr)
        return false;

    juce::String variant;
    getVariantText (effectId, variant);

    const auto major = static_cast<uint32_t> (getFirmwareMajor()) & ~0x40u;
    const auto minor = static_cast<uint32_t> (getFirmwareMinor());

    juce::String label;
    if (! labels->findParamLabel (effectId, paramId, variant, major, minor, preferLongName, label))
        return false;

    out = label.replaceCharacter ('\n', ' ');
    return true;
}

//==============================================================================
ModifierRecord* EffectManager::findModifierRecord (uint16_t modifierId)
{
    for (auto* record : modifierRecords)
        if (record->getModifierId() == modifierId)
            return record;
    return nullptr;
}

const ModifierRecord* EffectManager::findModifierRecord (uint16_t modifierId) const
{
    return const_cast<EffectManager*> (this)->findModifierRecord (modifierId);
}

void EffectManager::rebuildModifierRecords()
{
    if (modifierRecords.size() == modifierCount)
        return;

    // Records already handed out stay where they are; they are reset in place.
    while (modifierRecords.size() < modifierCount)
        modifierRecords.add (new ModifierRecord());
    modifierRecords.removeRange (modifierCount, modifierRecords.size() - modifierCount);

    for (int i = 0; i < modifierCount; ++i)
        modifierRecords.getUnchecked (i)->reset (static_cast<uint16_t> (firstModifierId + i));
}

void EffectManager::addModifierSourceName (int32_t id, const juce::String& name)
{
    const juce::ScopedLock sl (sourceNamesLock);
    modifierSourceNames.add ({ id, name });
}

bool EffectManager::findModifierSourceName (int32_t id, juce::String& out) const
{
    const juce::ScopedLock sl (sourceNamesLock);
    for (const auto& source : modifierSourceNames)
    {
        if (source.id == id)
        {
            out = source.name;
            return true;
        }
    }
    return false;
}

bool EffectManager::getModifierText (uint16_t modifierId, const ParamLabelSource* labels, juce::String& out) const
{
    if (modifierId < firstModifierId || modifierId >= firstModifierId + modifierCount)
        return false;

    const auto* record = findModifierRecord (modifierId);
    if (record == nullptr)
        return false;

    auto text = juce::String::formatted ("%0.2d", static_cast<int> (modifierId) - 2) + " : ";
    if (! record->hasSource())
    {
        text << "Not Used";
    }
    else
    {
        juce::String source, instance, label;
        findModifierSourceName (record->getSource(), source);
        const auto effectId = static_cast<uint16_t> (record->getAssignedEffectId());
        getEffectInstanceName (effectId, instance);
        getParamLabel (effectId, static_cast<uint16_t> (record->getAssignedParamId()), false, labels, label);
        text << source << " : " << instance << " (" << label << ")";
    }

    out = text;
    return true;
}

bool EffectManager::exportModifierTableCsv (const juce::File& file) const
{
    juce::MemoryOutputStream csv;
    csv << "Modifier Id, Effect Id, Parameter Id, Modifier Param, Modifier Value, Modifier String\n";

    for (auto* record : modifierRecords)
    {
        for (int i = 0; i < ModifierRecord::numEntries; ++i)
        {
            ModifierEntry entry;
            record->getEntry (i, entry);

            juce::String effectName;
            getEffectInstanceName (static_cast<uint16_t> (entry.effectId), effectName);

            juce::String line;
            line << juce::String (static_cast<int> (record->getModifierId()) - 2) << ","
                 << effectName << ","
                 << juce::String (static_cast<int> (entry.paramId)) << ","
                 << ","
                 << juce::String::toHexString (static_cast<int> (entry.value)) << ","
                 << entry.text << "\n";
            csv << line;
        }
    }

    return writeMemoryBlockToFile (file, csv.getMemoryBlock()).isEmpty();
}
