#include "sim/SimGlobalScales.h"

#include "model/EffectIdentifiers.h"

namespace SimGlobalScales
{
bool isNoteParam (int paramId) noexcept
{
    return paramId >= firstNoteParam && paramId <= lastNoteParam;
}

SimParamTraits scaleChoice()
{
    SimParamTraits traits;
    traits.kind = SimParamKind::list;
    traits.minimum = 0.0f;
    traits.maximum = (float) (scaleCount - 1);
    traits.defaultValue = 0.0f;
    for (int i = 1; i <= scaleCount; ++i)
        traits.strings.add (juce::String (i));
    return traits;
}

SimParamTraits noteShift()
{
    SimParamTraits traits;
    traits.kind = SimParamKind::integer;
    traits.minimum = -24.0f;
    traits.maximum = 24.0f;
    traits.defaultValue = 0.0f;
    return traits;
}
}
