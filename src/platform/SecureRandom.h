#pragma once

#include <juce_core/juce_core.h>
#include <cstddef>

// Random bytes from the operating system's source (getrandom), for secrets:
// sign-in state values, PKCE verifiers, keys and nonces. juce::Random is a
// predictable generator and never serves for these.
namespace SecureRandom
{
// Fills the buffer; false when the system could not give the bytes (the
// buffer's contents are then unspecified and must not be used).
bool fill (void* buffer, size_t size) noexcept;

// A block of that many random bytes; an empty block on failure.
juce::MemoryBlock bytes (size_t size);
}
