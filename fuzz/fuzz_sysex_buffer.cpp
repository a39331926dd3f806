// Splits arbitrary bytes into SysEx messages with every kind of selector and
// reads header fields of each piece.
#include "device/link/SysExBuffer.h"
#include "device/link/SysExMessage.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t selector = data[0];
    for (uint8_t s : { selector, uint8_t (255), uint8_t (254) })
    {
        SysExBuffer buffer;
        buffer.appendMessages (data + 1, size - 1, s);
        juce::MemoryBlock out;
        int guard = 0;
        while (buffer.findNextMessage (out) && ++guard < 100000)
        {
            uint8_t model = 0, function = 0;
            getModelByte (out, model);
            getFunctionByte (out, function);
            out.reset();
        }
    }
    return 0;
}
