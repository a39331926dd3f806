#include "platform/HardLink.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cerrno>

#if ! JUCE_WINDOWS
 #include <unistd.h>
#endif

namespace
{
std::atomic<filenames::HardLinkCall> hardLinkCall { nullptr };
}

filenames::HardLinkCall filenames::setHardLinkCall (HardLinkCall call)
{
    return hardLinkCall.exchange (call);
}

int filenames::makeHardLink (const char* existing, const char* newName)
{
    if (const auto call = hardLinkCall.load(); call != nullptr)
        return call (existing, newName);
   #if JUCE_WINDOWS
    juce::ignoreUnused (existing, newName);
    errno = ENOSYS;
    return -1;
   #else
    return ::link (existing, newName);
   #endif
}
