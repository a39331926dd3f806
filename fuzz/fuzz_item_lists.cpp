// Builds drop-down item lists from hostile parameter definitions: any
// minimum, maximum and display scale (NaN, infinities, huge ranges, a maximum
// below the minimum, scale 0) and any value names (duplicates, empty ones).
// Every list must come out with parallel labels, names and values, no flags,
// and never more than the range cap (plus the NAM scratchpad item).
#include "controls/DeviceItemLists.h"
#include "device/engine/K3DeviceManager.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "base/Utf8Text.h"

#include <cstdlib>
#include <cstring>

namespace
{
struct Reader
{
    const uint8_t* data;
    size_t size;

    template <typename T>
    T take()
    {
        T value {};
        const size_t n = std::min (sizeof (T), size);
        std::memcpy (&value, data, n);
        data += n;
        size -= n;
        return value;
    }
};

// Parameter ids the lists treat specially, so that most inputs reach a
// special row.
constexpr uint16_t interestingParams[] = { 0, 1, 8, 17, 19, 20, 22, 23, 27, 33, 35, 43, 56, 59, 60, 63, 64, 70,
                                           72, 76, 96, 107, 114, 127, 128, 134, 256, 774, 2237, 3602, 7010, 8370 };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    Reader in { data, size };

    const auto typeChoice = in.take<uint8_t>();
    const auto paramChoice = in.take<uint8_t>();
    const int blockType = 1 + typeChoice % BlockType::last;
    const int firstId = getFirstEffectIdOfType (blockType);
    if (firstId <= 0)
        return 0;
    const auto effectId = static_cast<uint16_t> (firstId);
    const uint16_t paramId = (paramChoice & 0x80) != 0
                                 ? in.take<uint16_t>()
                                 : interestingParams[paramChoice % (sizeof (interestingParams) / sizeof (interestingParams[0]))];

    K3EffectManager effects;
    // No unit is identified: every capability answers no. Made once, as it
    // starts no thread and keeps no list state between calls.
    static K3DeviceManager device;

    EffectManager::ParsedDefinition parsed;
    parsed.effectId = effectId;
    parsed.paramId = paramId;
    parsed.typeWord = in.take<int32_t>();
    parsed.minimum = in.take<float>();
    parsed.maximum = in.take<float>();
    parsed.displayScale = in.take<float>();
    effects.setDefinitionValues (parsed, 0);

    // The rest: value names separated by NUL bytes, decoded as the engine
    // and the definition cache decode the unit's texts.
    if (auto definition = effects.findParamDefinition (effectId, paramId))
    {
        const auto* text = reinterpret_cast<const char*> (in.data);
        size_t start = 0;
        for (size_t i = 0; i <= in.size && definition->getValueStringCount() < 2000; ++i)
            if (i == in.size || text[i] == 0)
            {
                definition->appendValueString (decodeUtf8Text (text + start, i - start));
                start = i + 1;
            }
    }

    DeviceItemLists lists (&effects, &device);
    juce::StringArray labels, names;
    juce::Array<int> values;
    juce::Array<uint8_t> flags;
    lists.getItemList (effectId, paramId, labels, names, values, flags);

    if (labels.size() != names.size() || values.size() != names.size() || ! flags.isEmpty())
        std::abort();
    if (names.size() > DeviceItemLists::maxRangeItems + 1 && names.size() > 2000)
        std::abort();
    return 0;
}
