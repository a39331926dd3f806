// Feeds arbitrary input to the NAM model readers: the bytes as the text of a
// ".nam" file to the converter (a model that converts must pack and read
// back unchanged), and as a NAM SysEx dump to the dump reader, the name
// reader and the re-addressing.
#include "irnam/nam/NamModelConverter.h"
#include "irnam/nam/NamSysExMessages.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static auto* record = new NamModelRecord();
    static auto* readBack = new NamModelRecord();

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (size));
    int code = -1;
    if (convertNamModel (text, *record, &code))
    {
        juce::OwnedArray<juce::MidiMessage> messages;
        packNamModelSysEx (*record, 0, 200, 16, messages);
        juce::MemoryBlock dump;
        for (auto* m : messages)
            dump.append (m->getRawData(), static_cast<size_t> (m->getRawDataSize()));
        uint8_t bank = 0;
        int16_t slot = 0;
        if (! readNamSysEx (dump, *readBack, &bank, &slot) || slot != 200
            || std::memcmp (record, readBack, sizeof (NamModelRecord)) != 0)
            std::abort();
    }
    else if (code != 1 && code != 2)
    {
        std::abort();
    }

    const juce::MemoryBlock bytes (data, size);
    uint8_t bank = 0;
    int16_t slot = 0;
    readNamSysEx (bytes, *readBack, &bank, &slot);
    juce::String name;
    getNamSysExName (bytes, name);
    juce::MemoryBlock moved;
    if (retargetNamSysEx (bytes, 127, 0, 18, moved))
        readNamSysEx (moved, *readBack, &bank, &slot);
    return 0;
}
