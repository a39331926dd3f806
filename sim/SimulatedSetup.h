#pragma once

#include "platform/MidiDevices.h"

// The units that the simulated build of the editor registers in its MIDI
// port list. Returns how many were registered.
int registerSimulatedUnits (VirtualMidiDevices& devices);
// Removes them again before the registry goes away.
void unregisterSimulatedUnits (VirtualMidiDevices& devices);
