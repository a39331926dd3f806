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
        TarqonEditApplication::setStartupHook ([this] {
            registerSimulatedUnits (devices);
            MidiDevices::setInstance (&devices);
        });
        TarqonEditApplication::setShutdownHook ([this] {
            MidiDevices::setInstance (nullptr);
            unregisterSimulatedUnits (devices);
        });
    }

    VirtualMidiDevices devices;
};

SimulatedSetup setup;
}

START_JUCE_APPLICATION (TarqonEditApplication)
