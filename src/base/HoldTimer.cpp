#include "base/HoldTimer.h"

#include "platform/ProgramClock.h"

void HoldTimer::begin() noexcept
{
    active = true;
    start = ProgramClock::reading();
}

bool HoldTimer::isActive() noexcept
{
    const bool wasActive = active;
    const uint32_t now = ProgramClock::reading();
    if (wasActive && static_cast<uint32_t> (now - start) > length)
    {
        active = false;
        return false;
    }
    return wasActive;
}
