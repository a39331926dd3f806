#pragma once

// This test program, run as a helper that holds the unit's device lock (the
// device lock tests' probe: it keeps the lock until "release" appears in the
// folder): another program that holds the unit.

#include "support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace testsupport
{
class LockHoldingHelper
{
public:
    LockHoldingHelper (const juce::String& portName, const juce::File& folder) : signalFolder (folder)
    {
        const auto request = "16|" + portName + "|" + portName + "|" + folder.getFullPathName();
        ::setenv ("TARQON_DEVICE_LOCK_PROBE", request.toRawUTF8(), 1);
        const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        started = child.start (juce::StringArray { program.getFullPathName(), "--gtest_filter=DeviceLockProbe.*" });
        ::unsetenv ("TARQON_DEVICE_LOCK_PROBE");
    }

    ~LockHoldingHelper()
    {
        signalFolder.getChildFile ("release").create();
        child.waitForProcessToFinish (60000);
    }

    bool waitUntilHeld()
    {
        return started && testsupport::pumpUntil ([&] { return signalFolder.getChildFile ("held").exists(); }, 30000);
    }

private:
    juce::File signalFolder;
    juce::ChildProcess child;
    bool started = false;
};
} // namespace testsupport
