#pragma once

#include "platform/WebAccess.h"
#include "updater/catalogue/FirmwareReleaseInfo.h"

#include <juce_core/juce_core.h>

// The updater's firmware catalogue check: reads the maker's feed for one
// model on a thread of its own. The dialog reads model, result and release
// only after the thread has ended. Deleting it cancels its fetches and waits
// for it (they end at once on the cancel).
class qbFirmwareScriptThread final : public juce::Thread
{
public:
    static constexpr int defaultTimeoutMs = 10000;
    static constexpr int stopWaitMs = 5000;

    qbFirmwareScriptThread (uint8_t modelNumber, int timeoutMs);
    ~qbFirmwareScriptThread() override;

    void run() override;

    const uint8_t model;
    const int timeout;
    bool result = false;
    FirmwareReleaseInfo release;

private:
    WebAccess::FetchCancel fetchCancel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qbFirmwareScriptThread)
};
