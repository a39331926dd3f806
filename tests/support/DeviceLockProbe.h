#pragma once

// The helper process of the device lock tests, which hold a lock in another
// process: the lock is taken per process, so only another process can be
// refused it.

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <unistd.h>

namespace testsupport
{
// A helper process started by the cross-process test: this same test program,
// run with a filter that selects only DeviceLockProbe and with the lock to try
// named in this environment variable ("model|input|output", or
// "model|input|output|folder" to hold the lock: it then creates "held" in the
// folder and keeps the lock until "release" appears there). It reports
// through its exit code.
constexpr const char* probeVariable = "TARQON_DEVICE_LOCK_PROBE";
constexpr int probeTookLock = 10;
constexpr int probeWasRefused = 11;

// Port names no other test run on this machine uses at the same time.
inline juce::String uniquePortName (const juce::String& base)
{
    return base + " " + juce::String ((int) ::getpid()) + " "
         + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
}

// The lock files stay behind in the system's temporary folder; the tests
// remove theirs.
inline void removeLockFile (const juce::String& name)
{
    for (auto folder : { "/var/tmp", "/tmp" })
        juce::File (folder).getChildFile (name).deleteFile();
}

// Runs the helper process against the lock and returns its exit code, or -1
// when it could not be started or did not finish.
inline bool startProbe (juce::ChildProcess& child, const juce::String& request)
{
    ::setenv (probeVariable, request.toRawUTF8(), 1);
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    const bool started = child.start (juce::StringArray { program.getFullPathName(),
                                                          "--gtest_filter=DeviceLockProbe.*" });
    ::unsetenv (probeVariable);
    return started;
}

inline int finishProbe (juce::ChildProcess& child)
{
    child.readAllProcessOutput();
    if (! child.waitForProcessToFinish (60000))
        return -1;
    return (int) child.getExitCode();
}

}
