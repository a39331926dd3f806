#pragma once

#include "device/engine/K3DeviceManagerThread.h"
#include "device/link/MidiProcessing.h"
#include "model/EffectManager.h"

// The unit's worker, wired to a benchmark's own transport and effect
// manager (there is no application object in the benchmarks), for a unit
// of model 16 with firmware 33.
class BenchWorker : public K3DeviceManagerThread
{
public:
    BenchWorker (MidiProcessing& midi, EffectManager& effects) : K3DeviceManagerThread (firmware(), "BenchWorker")
    {
        transport = &midi;
        effectManager = &effects;
    }

    static FirmwareVersion firmware()
    {
        FirmwareVersion fw;
        fw.model = 16;
        fw.major = 33;
        return fw;
    }

    // Runs one job to its end on the worker thread; false when it failed.
    bool runJob (int code, int32_t argument)
    {
        startOperation (code, argument);
        while (isThreadRunning())
            juce::Thread::sleep (1);
        return ! hasFailed();
    }
};
