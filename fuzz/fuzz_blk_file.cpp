// Feeds arbitrary bytes to the ".blk" reader. A block that reads without
// error is written again and read back: the second read must succeed, and a
// block stored as version 5 must come back with the same texts, messages,
// chunks and values.
#include "library/BlockData.h"

#include <cstring>

// juce::MemoryBlock's comparison passes null pointers to memcmp when both
// blocks are empty (a report of the sanitizer in JUCE, not a fault here).
static bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    BlockData block;
    const juce::MemoryBlock image (data, size);
    const int code = block.readFromData (image);
    if (code < 0 || code > 4)
        __builtin_trap();
    if (code != 0)
        return 0;

    juce::MemoryBlock written;
    block.writeToData (written);
    BlockData back;
    if (back.readFromData (written) != 0)
        __builtin_trap();
    if (BlockData::isOlderModel (block.deviceId))
        return 0;

    if (back.name != block.name || back.extraText != block.extraText || back.values != block.values
        || back.uuid != block.uuid || back.blockType != block.blockType
        || back.messages.size() != block.messages.size() || back.chunks.size() != block.chunks.size())
        __builtin_trap();
    for (int i = 0; i < block.messages.size(); ++i)
        if (! sameBytes (*back.messages[i], *block.messages[i]))
            __builtin_trap();
    for (int i = 0; i < block.chunks.size(); ++i)
        if (back.chunks[i]->id != block.chunks[i]->id || ! sameBytes (back.chunks[i]->data, block.chunks[i]->data))
            __builtin_trap();
    return 0;
}
