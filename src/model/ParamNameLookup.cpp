#include "model/ParamNameTables.h"

#include <array>
#include <string_view>
#include <unordered_map>

namespace
{
// Each block type's parameter names as a hash index (each name to the id of
// its first row), made once: the layout documents alone resolve tens of
// thousands of names as the program starts.
using NameIndex = std::unordered_map<std::string_view, int32_t>;

const NameIndex& nameIndexOf (int blockType)
{
    static const auto indexes = [] {
        std::array<NameIndex, 61> made;
        for (int type = 1; type <= 60; ++type)
            if (const auto* table = getParamNameTable (type))
                for (const auto* row = table; row->id != -1; ++row)
                    made[static_cast<size_t> (type)].emplace (row->name, row->id);
        return made;
    }();
    return indexes[static_cast<size_t> (blockType)];
}
}

int getParamIdByName (int blockType, const juce::String& name)
{
    // A block type outside the unit's range answers 666 rather than -1, so
    // that callers can tell an unknown type from an unknown name.
    if (blockType < 1 || blockType > 60)
        return 666;

    const auto& index = nameIndexOf (blockType);
    const auto found = index.find (std::string_view (name.toRawUTF8()));
    return found != index.end() ? found->second : -1;
}
