#include "sim/SimulatedSetup.h"

#include "sim/SimulatedUnit.h"
#include "sim/SimUnitState.h"

#include <memory>
#include <vector>

namespace
{
juce::CriticalSection& unitsLock()
{
    static juce::CriticalSection lock;
    return lock;
}

std::vector<std::unique_ptr<SimulatedUnit>>& units()
{
    static std::vector<std::unique_ptr<SimulatedUnit>> list;
    return list;
}
}

int registerSimulatedUnits (VirtualMidiDevices& devices)
{
    SimulatedUnit::Options options;
    options.portName = "Tarqon III";
    auto unit = std::make_unique<SimulatedUnit> (devices, options);
    if (! unit->isPluggedIn())
        return 0;
    // A few NAM models, so that the model list and its metadata show content.
    unit->withState ([] (SimUnitState& s) { return s.nam.seedDemoModels (s.identity); });

    const juce::ScopedLock sl (unitsLock());
    units().push_back (std::move (unit));
    return 1;
}

void unregisterSimulatedUnits (VirtualMidiDevices& devices)
{
    std::vector<std::unique_ptr<SimulatedUnit>> removed;
    {
        const juce::ScopedLock sl (unitsLock());
        auto& list = units();
        for (auto it = list.begin(); it != list.end();)
        {
            if (&(*it)->getDevices() == &devices)
            {
                removed.push_back (std::move (*it));
                it = list.erase (it);
            }
            else
            {
                ++it;
            }
        }
    }
    removed.clear(); // each unit unplugs itself and stops its thread
}
