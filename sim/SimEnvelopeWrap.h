#pragma once

#include "sim/SimulatedUnit.h"

#include <functional>

// What handler groups that answer envelope commands for a few effect ids of
// their own share.
namespace SimEnvelopeWrap
{
// A request field as an int (values above the int range are clamped).
inline int asInt (uint32_t value) noexcept
{
    return static_cast<int> (std::min<uint32_t> (value, 0x7FFFFFFF));
}

// A display text as a reply payload: 7-bit characters, at most 32 bytes,
// ended by a zero byte when there is room.
std::vector<uint8_t> textPayload (const juce::String& text);

// Replaces the command's handler with one that answers the requests whose
// first argument (the effect id) `handles` accepts and passes every other
// request to the handler registered before (status 4, bad request, when
// there was none). Register such a group after the handlers it wraps.
void wrap (SimHandlerTable& table, uint32_t command, std::function<bool (int effectId)> handles,
           SimEnvelopeHandler own);
}
