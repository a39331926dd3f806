// Feeds any bytes to the preset translator as a dump of any model (the first
// byte), then names the preset and converts it to each older model. A
// conversion that succeeds must build a dump, and that dump must load back
// to the converted image with the target's model.
#include "library/PresetTranslator.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The owner's translator is reused from load to load.
    static PresetTranslator translator;
    if (size < 1)
        return 0;

    const uint8_t model = data[0];
    translator.loadSysEx (data + 1, size - 1, model);
    const auto name = translator.getPresetName();
    if (name.length() > 32)
        __builtin_trap();

    for (const uint8_t target : { 3, 5, 6, 7, 8, 10 })
    {
        if (! translator.convertTo (target))
        {
            if (! translator.getOutput().isEmpty())
                __builtin_trap();   // a refused conversion leaves nothing to build
            continue;
        }

        const auto& output = translator.getOutput();
        juce::MemoryBlock dump;
        const bool built = translator.buildSysEx (dump);
        // An image the header can count is always built.
        if (! output.isEmpty() && output.getSize() / 2 <= 0x3FFF && ! built)
            __builtin_trap();
        if (! built)
            continue;

        PresetTranslator back;
        if (! back.loadSysEx (dump, target))
            __builtin_trap();
        const size_t wholeWords = output.getSize() & ~static_cast<size_t> (1);
        if (back.getImage().getSize() != wholeWords
            || std::memcmp (back.getImage().getData(), output.getData(), wholeWords) != 0)
            __builtin_trap();
        if (back.getLocation1() != translator.getLocation1() || back.getLocation2() != translator.getLocation2())
            __builtin_trap();
    }
    return 0;
}
