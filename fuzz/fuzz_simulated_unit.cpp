// Feeds arbitrary frames to the simulated unit, which tests and the
// simulated build of the editor talk to. The input is cut into frames at
// every F0; when bit 0 of the first byte is set, each frame that ends in F7
// gets a correct checksum and the model byte of the unit, so that the
// handlers behind the checksum test are reached too. One unit lives for the
// whole run, so dumps written in pieces and state changes carry over from
// input to input.
#include "sim/SimulatedUnit.h"

#include <memory>
#include <vector>

namespace
{
SimulatedUnit& unit()
{
    static VirtualMidiDevices devices;
    static SimulatedUnit::Options options = [] {
        SimulatedUnit::Options o;
        o.plugIn = false;
        return o;
    }();
    static SimulatedUnit simulated (devices, options);
    return simulated;
}

void feed (std::vector<uint8_t> frame, bool fixUp)
{
    if (frame.empty())
        return;
    if (fixUp && frame.size() >= 8 && frame.back() == 0xF7)
    {
        frame[1] = 0x00;
        frame[2] = 0x7E;
        frame[3] = 0x21;
        frame[4] = 16;
        uint8_t x = 0;
        for (size_t i = 0; i + 2 < frame.size(); ++i)
            x ^= frame[i];
        frame[frame.size() - 2] = x & 0x7F;
    }
    unit().respondTo (juce::MidiMessage (frame.data(), static_cast<int> (frame.size())));
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    unit().clearLog(); // the log would otherwise grow with every input
    const bool fixUp = (data[0] & 1) != 0;
    std::vector<uint8_t> frame;
    for (size_t i = 1; i < size; ++i)
    {
        if (data[i] == 0xF0 && ! frame.empty())
        {
            feed (frame, fixUp);
            frame.clear();
        }
        frame.push_back (data[i]);
    }
    feed (frame, fixUp);
    return 0;
}
