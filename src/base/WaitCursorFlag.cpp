#include "base/WaitCursorFlag.h"

#include <atomic>

namespace
{
std::atomic<WaitCursorFlag::Lookup> installedLookup { nullptr };
}

WaitCursorFlag* WaitCursorFlag::findCurrent()
{
    auto lookup = installedLookup.load();
    return lookup != nullptr ? lookup() : nullptr;
}

void WaitCursorFlag::setLookup (Lookup lookup) noexcept
{
    installedLookup.store (lookup);
}
