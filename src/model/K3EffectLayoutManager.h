#pragma once

#include "base/SingletonHolder.h"
#include "model/EffectLayoutManager.h"

// The layout model of this unit: block types from the unit's effect-id map,
// parameter ids from its parameter name tables, and the parse of one
// "EditorControl" into a K3EditorControl. One lives in the singleton
// container for the whole run.
class K3EffectLayoutManager : public EffectLayoutManager
{
public:
    K3EffectLayoutManager() = default;
    ~K3EffectLayoutManager() override = default;

    // getBlockTypeOfEffect of the identifier tables (ids from 1024 give 6,
    // unknown ids 0).
    int32_t getBlockTypeOfEffect (uint16_t effectId) const override;
    // getParamIdByName of the name tables: -1 for an unknown name, 666 for a
    // block type outside 1..60.
    int32_t getParamIdByName (int32_t blockType, const juce::String& name) const override;

    // Reads every attribute of the element into a new K3EditorControl. The
    // control is dropped (null) when its "type" names no kind, or when the
    // kind needs a parameter and "parameterName" does not resolve. An
    // "effectName" that resolves addresses that effect and resolves the
    // names after it in that effect's block type.
    EditorControl* parseEditorControl (int32_t blockType, const juce::XmlElement& element) const override;

    TARQON_DECLARE_SINGLETON (K3EffectLayoutManager)
};
