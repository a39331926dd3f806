#pragma once

// Parameter definitions as the simulated unit describes them, put into an
// effect manager the way reading them from the unit does (the definition
// record of command 28, then the value strings of command 31): for tests
// that need the definitions of a few block types without reading all of
// them from the unit.

#include "model/EffectManager.h"
#include "sim/SimBlockCatalogue.h"

namespace testsupport
{
// False when the unit has no such block type.
inline bool loadSimDefinitionsOf (EffectManager& effects, int blockType)
{
    const auto* type = SimBlockCatalogue::get().findType (blockType);
    if (type == nullptr || type->effectIds.empty())
        return false;
    const auto effectId = type->effectIds.front();
    for (const auto& def : type->params)
    {
        const auto record = def.definitionRecord();
        effects.parseParamDefinitionReply (effectId, def.id, record.data(), (int) record.size());
        for (const auto& text : def.valueStrings())
            effects.addParamValueString (effectId, def.id, text);
    }
    return true;
}
}
