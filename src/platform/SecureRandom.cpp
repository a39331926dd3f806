#include "platform/SecureRandom.h"

#include <cerrno>
#include <sys/random.h>

namespace SecureRandom
{
bool fill (void* buffer, size_t size) noexcept
{
    auto* out = static_cast<unsigned char*> (buffer);
    size_t done = 0;
    while (done < size)
    {
        const auto got = getrandom (out + done, size - done, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += (size_t) got;
    }
    return true;
}

juce::MemoryBlock bytes (size_t size)
{
    juce::MemoryBlock block (size, false);
    if (size > 0 && ! fill (block.getData(), size))
        return {};
    return block;
}
}
