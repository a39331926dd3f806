#pragma once

#include "sim/SimHandlers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The frames of a block dump, shared by the handlers of blocks and of
// modifiers (which the unit dumps under their own ids): request 0x1F, then a
// header 0x74 (id, word count), data messages 0x75 of up to 256 words (count,
// then three septets per word) and an end message 0x76.
namespace SimBlockDump
{
constexpr uint8_t requestFunction = 0x1F;
constexpr uint8_t headerFunction = 0x74;
constexpr uint8_t dataFunction = 0x75;
constexpr uint8_t endFunction = 0x76;
constexpr size_t wordsPerMessage = 256;

// Sends the dump of the words under the id as the unit answers a request.
inline void reply (SimContext& ctx, uint32_t id, const std::vector<uint16_t>& words)
{
    ctx.reply (SimFrameWriter (ctx.model(), headerFunction)
                   .septets (id, 2).septets (static_cast<uint32_t> (words.size()), 2).finish());
    for (size_t start = 0; start < words.size(); start += wordsPerMessage)
    {
        const size_t count = std::min (words.size() - start, wordsPerMessage);
        SimFrameWriter w (ctx.model(), dataFunction);
        w.septets (static_cast<uint32_t> (count), 2);
        for (size_t i = 0; i < count; ++i)
            w.word16 (words[start + i]);
        ctx.reply (w.finish());
    }
    ctx.reply (SimFrameWriter (ctx.model(), endFunction).finish());
}
}
