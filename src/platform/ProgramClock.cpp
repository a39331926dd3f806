#include "platform/ProgramClock.h"

namespace
{
SystemProgramClock systemClock;
std::atomic<ProgramClock*> installedClock { nullptr };
}

ProgramClock& ProgramClock::get() noexcept
{
    if (auto* clock = installedClock.load())
        return *clock;
    return systemClock;
}

void ProgramClock::setInstance (ProgramClock* clock) noexcept
{
    installedClock.store (clock);
}
