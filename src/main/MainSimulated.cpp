// The editor with simulated units registered in the MIDI port list, for
// machines without the hardware.
#include "app/TarqonEditApplication.h"
#include "platform/MidiDevices.h"
#include "sim/SimulatedSetup.h"

namespace
{
struct SimulatedSetup
{
    SimulatedSetup()
    {
        // The registry is in place before the application object exists, so
        // that the transport it creates lists the simulated ports only; it
        // stays in place until the process ends, after the transport is gone.
        MidiDevices::setInstance (&devices);
        TarqonEditApplication::setStartupHook ([this] { registerSimulatedUnits (devices); });
        TarqonEditApplication::setShutdownHook ([this] { unregisterSimulatedUnits (devices); });
    }

    VirtualMidiDevices devices;
};

SimulatedSetup setup;
}

START_JUCE_APPLICATION (TarqonEditApplication)
