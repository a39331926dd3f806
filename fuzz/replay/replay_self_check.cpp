// A target for the replay's own tests: it fails the way a fuzz target's
// check or fault does, chosen by the input's text ("abort", "trap",
// "null-write"), and accepts every other input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
bool is (const uint8_t* data, size_t size, const char* word)
{
    return size == std::strlen (word) && std::memcmp (data, word, size) == 0;
}

int* volatile nowhere = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (is (data, size, "abort"))
        std::abort();
    if (is (data, size, "trap"))
        __builtin_trap();
    if (is (data, size, "null-write"))
        *nowhere = 1;
    return 0;
}
