#include "editor/ParameterImportScript.h"

#include "editor/GlobalScaleFiles.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectLayoutManager.h"
#include "base/XmlText.h"

namespace ParameterImportScript
{
int findEffectIdBySymbol (const juce::String& symbol)
{
    for (const auto* row = effectIdSymbolTable; row->id != -1; ++row)
        if (row->name != nullptr && symbol == row->name)
            return row->id;
    return -1;
}

bool readDocument (const juce::XmlElement* root, const EffectLayoutManager& layouts, std::vector<Entry>& entries)
{
    entries.clear();
    if (root == nullptr || root->getTagName() != rootTag)
        return false;

    for (auto* child : root->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (elementTag))
            continue;

        const int effectId = findEffectIdBySymbol (child->getStringAttribute ("effect"));
        if (effectId < firstEffectId || effectId > lastEffectId || ! isEffectInstanceSupported ((uint16_t) effectId))
            continue;

        // An id without a block type of its own names nothing to set.
        const auto blockType = layouts.getBlockTypeOfEffect ((uint16_t) effectId);
        if (blockType < 1 || blockType > BlockType::last)
            continue;

        const auto paramId = layouts.getParamIdByName (blockType, child->getStringAttribute ("param"));
        if (paramId < 0 || paramId > 0xFFFF)
            continue;

        float value = 0.0f;
        if (! GlobalScaleFiles::readScriptValue (child->getStringAttribute ("value"), value))
            continue;

        entries.push_back ({ (uint16_t) effectId, (uint16_t) paramId, value });
    }
    return true;
}

bool readFile (const juce::File& file, const EffectLayoutManager& layouts, std::vector<Entry>& entries,
               juce::String* refusal)
{
    entries.clear();
    if (file == juce::File() || ! file.existsAsFile())
        return false;
    FileRead read;
    const auto root = parseXmlFile (file, fileLimit, &read);
    if (read.wasTooLarge() && refusal != nullptr)
        *refusal = read.error;
    return readDocument (root.get(), layouts, entries);
}
}
