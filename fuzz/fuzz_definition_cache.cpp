// Reads arbitrary bytes as a definition cache file. A failed read must leave
// no definitions; an accepted one must write back to bytes that read again
// and write the same once more.
#include "model/K3EffectManager.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    K3EffectManager manager;
    const bool ok = manager.readDefinitionCache (data, size);

    if (! ok)
    {
        if (manager.hasDefinitions())
            std::abort();
        return 0;
    }

    for (auto type : manager.getBlockTypes())
        for (auto& definition : manager.getDefinitionsOfType (type))
        {
            juce::String text;
            definition->getValueString (0, text);
            manager.findParamDefinition (static_cast<uint16_t> (type), definition->getParamId());
        }

    juce::MemoryOutputStream first;
    manager.writeDefinitionCache (first);

    K3EffectManager again;
    if (! again.readDefinitionCache (first.getData(), first.getDataSize()))
        std::abort();
    juce::MemoryOutputStream second;
    again.writeDefinitionCache (second);

    K3EffectManager third;
    if (! third.readDefinitionCache (second.getData(), second.getDataSize()))
        std::abort();
    juce::MemoryOutputStream thirdOut;
    third.writeDefinitionCache (thirdOut);
    if (second.getMemoryBlock() != thirdOut.getMemoryBlock())
        std::abort();
    return 0;
}
