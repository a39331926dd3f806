#include "platform/ProcessFigures.h"
#include "platform/BoundedFileRead.h"

#include <ctime>
#include <unistd.h>

namespace ProcessFigures
{
// The system's records of this process are a few KB.
constexpr FileLimit systemFileLimit { 1024 * 1024, "any process record" };

double getMillisecondsSinceStart()
{
    // Field 22 of /proc/self/stat is the start time in clock ticks since
    // boot; the boot-time clock counts from the same moment.
    juce::String stat;
    readTextFileWithin (juce::File ("/proc/self/stat"), systemFileLimit, stat);
    const int close = stat.lastIndexOfChar (')');
    if (close < 0)
        return -1.0;

    const auto fields = juce::StringArray::fromTokens (stat.substring (close + 2), " ", "");
    // After the command come the state (field 3) and the rest; the start
    // time is field 22, so index 19 here.
    if (fields.size() < 20)
        return -1.0;

    const auto startTicks = std::strtoll (fields[19].toRawUTF8(), nullptr, 10);
    const auto ticksPerSecond = ::sysconf (_SC_CLK_TCK);
    timespec now {};
    if (startTicks <= 0 || ticksPerSecond <= 0 || ::clock_gettime (CLOCK_BOOTTIME, &now) != 0)
        return -1.0;

    const double nowMs = (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
    const double startMs = (double) startTicks * 1000.0 / (double) ticksPerSecond;
    return nowMs - startMs;
}

juce::int64 getResidentKiB()
{
    juce::String status;
    readTextFileWithin (juce::File ("/proc/self/status"), systemFileLimit, status);
    juce::StringArray lines;
    lines.addLines (status);
    for (const auto& line : lines)
        if (line.startsWith ("VmRSS:"))
            return std::strtoll (line.fromFirstOccurrenceOf (":", false, false).trim().toRawUTF8(), nullptr, 10);
    return -1;
}

juce::String describe (const juce::String& event)
{
    return event + " ms=" + juce::String (getMillisecondsSinceStart(), 1) + " rss_kib=" + juce::String (getResidentKiB());
}
}
