#include "sim/SimulatedSetup.h"

// No unit model exists yet: the port list stays empty until one is added.
int registerSimulatedUnits (VirtualMidiDevices&)
{
    return 0;
}

void unregisterSimulatedUnits (VirtualMidiDevices&)
{
}
