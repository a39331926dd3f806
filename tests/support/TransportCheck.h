#pragma once

// The transport's listener in the tests: every request given to the
// transport carries the job or gesture it belongs to, and every request that
// the unit refused or left unanswered has landed with its owner (counted by
// its job, told by its gesture's owner, or read as the owner's result) by the
// time the owner is done with it. Either fault fails the running test; the
// listener is installed for every test by the tests' main.

#include "device/link/SysExRequest.h"

#include <functional>

namespace transportcheck
{
// What a fault is reported to: the running test's failure by default.
using Reporter = std::function<void (const juce::String& fault)>;

// Installs the listener on the transport, reporting to reporter.
void install (Reporter reporter);
// The reporter in use; a test of the listener puts its own in its place for
// a while and back.
Reporter swapReporter (Reporter reporter);

// Whether a finished request was refused (a non-zero status in its answer)
// or left unanswered.
bool wasRefusedOrUnanswered (const SysExRequest& request);
}

namespace testsupport
{
// A request a test sends on its own to look at the transport or the unit:
// the test is its owner and reads its outcome itself.
inline SysExRequest* sentByTheTest (SysExRequest* request)
{
    if (request != nullptr)
    {
        request->setOwner (RequestOwner::job ("A request of the test itself"));
        request->markRefusalLanded();
    }
    return request;
}

inline RequestOwner testTransfer() { return RequestOwner::job ("A transfer of the test itself"); }
}
