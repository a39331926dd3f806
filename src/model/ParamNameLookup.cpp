#include "model/ParamNameTables.h"

int getParamIdByName (int blockType, const juce::String& name)
{
    // A block type outside the unit's range answers 666 rather than -1, so
    // that callers can tell an unknown type from an unknown name.
    if (blockType < 1 || blockType > 60)
        return 666;

    return findIdByName (getParamNameTable (blockType), name.toRawUTF8());
}
