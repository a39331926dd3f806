#include "base/SingletonHolder.h"

#include <mutex>
#include <vector>

namespace
{
struct HolderRegistry
{
    std::mutex mutex;
    std::vector<SingletonHolderBase*> holders;
};

// Made on first use, so that holders defined in any translation unit can
// register during static initialisation.
HolderRegistry& getRegistry()
{
    static HolderRegistry registry;
    return registry;
}
}

SingletonHolderBase::SingletonHolderBase()
{
    auto& registry = getRegistry();
    const std::lock_guard<std::mutex> lock (registry.mutex);
    registry.holders.push_back (this);
}

SingletonHolderBase::~SingletonHolderBase()
{
    auto& registry = getRegistry();
    const std::lock_guard<std::mutex> lock (registry.mutex);
    for (auto it = registry.holders.begin(); it != registry.holders.end(); ++it)
    {
        if (*it == this)
        {
            registry.holders.erase (it);
            break;
        }
    }
}

bool SingletonHolderBase::beginNewRunForTesting()
{
    auto& registry = getRegistry();
    const std::lock_guard<std::mutex> lock (registry.mutex);
    bool allFree = true;
    for (auto* holder : registry.holders)
        allFree = holder->forgetCreation() && allFree;
    return allFree;
}
