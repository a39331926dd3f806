// Feeds arbitrary block data and firmware records to the block library's
// translation. The first five bytes pick the block's model (16, 17 or 18 by
// the first byte, or the byte itself when its top bit is set), the block's
// firmware and the unit's firmware; the rest is the block data. A
// translation that succeeds must give a model-16 block dump whose values
// fill whole channels of the effect on the unit; one that fails must leave
// the data as it was.
#include "device/link/BlockDumpMessages.h"
#include "device/link/IdentificationMessages.h"
#include "library/K3BlockLibraryManager.h"
#include "library/PresetTranslatorTier3.h"

#include <cstring>

// juce::MemoryBlock's comparison passes null pointers to memcmp when both
// blocks are empty (a report of the sanitizer in JUCE, not a fault here).
static bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static K3BlockLibraryManager library;
    if (size < 5)
        return 0;

    FirmwareVersion source;
    source.model = (data[0] & 0x80) != 0 ? static_cast<uint8_t> (data[0] & 0x7F) : static_cast<uint8_t> (16 + data[0] % 3);
    source.major = data[1];
    source.minor = data[2];
    library.setDevice (16, data[3], data[4]);

    const juce::MemoryBlock original (data + 5, size - 5);
    auto block = original;
    const int code = library.translateBlockData (source, block);
    if (code != 0)
    {
        if (code != 9 || ! sameBytes (block, original))
            __builtin_trap();
        return 0;
    }

    BlockDump dump;
    if (! parseBlockDumpFile (block, dump) || static_cast<const uint8_t*> (block.getData())[4] != 16)
        __builtin_trap();
    const auto effect = static_cast<uint16_t> (dump.id);
    const int m = getParamCountOfEffect (16, effect);
    if (m <= 0 || dump.words.size() % static_cast<size_t> (m) != 0)
        __builtin_trap();
    return 0;
}
