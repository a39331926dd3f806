#include "updater/dialog/qbFirmwareScriptThread.h"

#include "updater/catalogue/FirmwareFeed.h"
#include "platform/WorkerStop.h"

qbFirmwareScriptThread::qbFirmwareScriptThread (uint8_t modelNumber, int timeoutMs)
    : juce::Thread ("qbFirmwareScriptThread"), model (modelNumber), timeout (timeoutMs)
{
}

qbFirmwareScriptThread::~qbFirmwareScriptThread()
{
    // The cancel ends the fetch in hand, and the feed's later fetches fail at
    // once.
    workerstop::stop (*this, stopWaitMs, [this] { fetchCancel.cancel(); });
}

void qbFirmwareScriptThread::run()
{
    result = parseFirmwareFeed (model, release, timeout, &fetchCancel);
}
