#include "base/IrCipherBaseKey.h"

#include <juce_core/juce_core.h>

namespace
{
struct BaseKeyHolder
{
    juce::CriticalSection lock;
    IrCipherKey key = builtInIrCipherKey;
};

BaseKeyHolder& baseKeyHolder()
{
    static BaseKeyHolder holder;
    return holder;
}
}

IrCipherKey getIrCipherBaseKey() noexcept
{
    auto& holder = baseKeyHolder();
    const juce::ScopedLock sl (holder.lock);
    return holder.key;
}

void setIrCipherBaseKey (const IrCipherKey& key) noexcept
{
    auto& holder = baseKeyHolder();
    const juce::ScopedLock sl (holder.lock);
    holder.key = key;
}
