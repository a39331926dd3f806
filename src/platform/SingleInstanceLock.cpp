#include "platform/SingleInstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int pollIntervalMs = 250;
// A line longer than this is no message of ours; it is dropped.
constexpr int maxLineLength = 256;
}

SingleInstanceLock::SingleInstanceLock (const juce::File& lockFolder) : folder (lockFolder)
{
}

SingleInstanceLock::~SingleInstanceLock()
{
    release();
}

SingleInstanceLock::Outcome SingleInstanceLock::acquire (std::function<void (const juce::String&)> onLine)
{
    if (isHeld())
        return Outcome::acquired;

    if (! folder.createDirectory())
        return Outcome::unavailable;

    const auto lockPath = folder.getChildFile (lockFileName).getFullPathName();
    const int fd = ::open (lockPath.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Outcome::unavailable;

    if (::flock (fd, LOCK_EX | LOCK_NB) != 0)
    {
        const bool busy = errno == EWOULDBLOCK;
        ::close (fd);
        return busy ? Outcome::heldElsewhere : Outcome::unavailable;
    }
    lockFd = fd;

    // The pipe: made once, then opened for reading and writing so that the
    // open never waits for a writer and reading never sees an end.
    const auto pipePath = folder.getChildFile (pipeFileName).getFullPathName();
    struct stat info {};
    if (::lstat (pipePath.toRawUTF8(), &info) == 0 && ! S_ISFIFO (info.st_mode))
        ::unlink (pipePath.toRawUTF8());
    if (::mkfifo (pipePath.toRawUTF8(), 0600) != 0 && errno != EEXIST)
        return Outcome::acquired;

    pipeFd = ::open (pipePath.toRawUTF8(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (pipeFd >= 0)
    {
        lineCallback = std::move (onLine);
        startTimer (pollIntervalMs);
    }
    return Outcome::acquired;
}

bool SingleInstanceLock::notifyRunningInstance (const juce::String& line) const
{
    const auto pipePath = folder.getChildFile (pipeFileName).getFullPathName();
    struct stat info {};
    if (::lstat (pipePath.toRawUTF8(), &info) != 0 || ! S_ISFIFO (info.st_mode))
        return false;

    // Without a reader the open fails at once instead of waiting.
    const int fd = ::open (pipePath.toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;

    const auto text = line.replaceCharacters ("\r\n", "  ") + "\n";
    const auto* bytes = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    const bool written = ::write (fd, bytes, size) == (ssize_t) size;
    ::close (fd);
    return written;
}

void SingleInstanceLock::release()
{
    stopTimer();
    if (pipeFd >= 0)
    {
        ::close (pipeFd);
        pipeFd = -1;
    }
    if (lockFd >= 0)
    {
        ::flock (lockFd, LOCK_UN);
        ::close (lockFd);
        lockFd = -1;
    }
    pending.clear();
}

void SingleInstanceLock::timerCallback()
{
    if (pipeFd < 0)
        return;

    char buffer[512];
    for (;;)
    {
        const auto got = ::read (pipeFd, buffer, sizeof (buffer));
        if (got <= 0)
            break;
        pending += juce::String::fromUTF8 (buffer, (int) got);
    }

    for (int end = pending.indexOfChar ('\n'); end >= 0; end = pending.indexOfChar ('\n'))
    {
        const auto line = pending.substring (0, end);
        pending = pending.substring (end + 1);
        if (lineCallback)
            lineCallback (line);
    }
    if (pending.length() > maxLineLength)
        pending.clear();
}
