// Reads arbitrary bytes as a colour-assignment file. Whatever is accepted must
// write back to bytes that read again into the same index.
#include "base/NameIdIndex.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    NameIdIndex index;
    const bool ok = index.readFrom (juce::MemoryBlock (data, size));

    for (int i = 0; i < index.size(); ++i)
    {
        auto* list = index.getList (i);
        for (int e = 0; e < list->size(); ++e)
            for (auto& name : list->getEntry (e)->names)
                index.findIdByName (list->getKind(), name);
    }

    if (ok)
    {
        juce::MemoryBlock written;
        index.writeTo (written);
        NameIdIndex again;
        if (! again.readFrom (written))
            std::abort();
        juce::MemoryBlock rewritten;
        again.writeTo (rewritten);
        if (rewritten != written)
            std::abort();
    }
    return 0;
}
