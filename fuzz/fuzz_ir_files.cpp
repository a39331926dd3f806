// Reads arbitrary bytes as an ".ir" file image and as cabinet dumps of every
// form, and feeds whatever decodes on to the block readers and the retarget.
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/ir/IrFile.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const juce::MemoryBlock bytes (data, size);

    std::vector<double> samples;
    int n = 0;
    bool processed = false, plenara = false, empty = false;
    juce::String name;
    readIrFileData (bytes, samples, n, processed, name);
    readIrFileName (bytes, name);
    isPlenaraCab (bytes, plenara);

    juce::MemoryBlock block;
    if (decodeSysExDump (bytes, block))
    {
        readDeviceIrSamples (block, samples);
        readIrName (block, name);
        uint8_t marker = 0;
        readIrMarker (block, marker);

        FirmwareVersion device;
        device.model = size > 4 ? data[4] : 16;
        device.major = size > 6 ? data[6] : 22;
        juce::MemoryBlock out;
        const int kind = size > 7 ? data[7] & 7 : 1;
        const int slot = size > 9 ? data[8] | (data[9] << 8) : 5;
        retargetCabSysEx (bytes, kind, slot, device, nullptr, out);
    }
    readCabSysExName (bytes, name);
    isCabSysExEmpty (bytes, empty);
    decodeCabDump2 (bytes, block);
    return 0;
}
