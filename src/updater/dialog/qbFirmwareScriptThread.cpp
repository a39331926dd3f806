#include "updater/dialog/qbFirmwareScriptThread.h"

#include "updater/catalogue/FirmwareFeed.h"

qbFirmwareScriptThread::qbFirmwareScriptThread (uint8_t modelNumber, int timeoutMs)
    : juce::Thread ("qbFirmwareScriptThread"), model (modelNumber), timeout (timeoutMs)
{
}

qbFirmwareScriptThread::~qbFirmwareScriptThread()
{
    stopThread (stopWaitMs);
}

void qbFirmwareScriptThread::run()
{
    result = parseFirmwareFeed (model, release, timeout);
}
