#include "model/EffectIdentifiers.h"
#include "sim/SimHandlers.h"

// Block data carry a list parameter as its value index (the position in its
// value strings), the cabinet numbers of the Cab and IR Player blocks as the
// whole numbers they are, and every other parameter as its 16-bit word;
// block data written back are read the same way. The unit keeps every value
// as a word, so an index beyond the list reads back as the list's last entry.
namespace
{
bool carriesWholeValue (const SimBlockType& type, const SimParamDef& def)
{
    if (def.kind == SimParamKind::list)
        return true;
    return def.kind == SimParamKind::integer && (type.type == BlockType::cab || type.type == BlockType::irPlayer);
}

template <typename Convert>
void convertLists (const SimBlockType& type, std::vector<uint16_t>& words, Convert&& convert)
{
    const auto count = static_cast<size_t> (std::max (0, type.paramCount));
    if (count == 0 || type.params.size() < count)
        return;
    for (size_t i = 0; i < words.size(); ++i)
    {
        const auto& def = type.params[i % count];
        if (carriesWholeValue (type, def))
            words[i] = convert (def, words[i]);
    }
}
}

void simWordsToDump (const SimBlockType& type, std::vector<uint16_t>& words)
{
    convertLists (type, words, [] (const SimParamDef& def, uint16_t word) {
        return static_cast<uint16_t> (std::lround (std::max (0.0f, def.plainFromWord (word))));
    });
}

void simWordsFromDump (const SimBlockType& type, std::vector<uint16_t>& words)
{
    convertLists (type, words, [] (const SimParamDef& def, uint16_t index) {
        return def.wordFromPlain (static_cast<float> (index));
    });
}
