#pragma once

// Envelope commands that the editor's pages send to change a parameter.

#include <cstdint>

namespace EnvelopeKinds
{
constexpr int32_t kindSetValue = 9;
constexpr int32_t kindReset = 15;
}
