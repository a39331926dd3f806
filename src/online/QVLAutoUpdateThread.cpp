#include "online/QVLAutoUpdateThread.h"

#include "online/QVLAutoUpdate.h"
#include "platform/WorkerStop.h"

QVLAutoUpdateThread::QVLAutoUpdateThread() : juce::Thread ("Editor Update Check") {}

QVLAutoUpdateThread::~QVLAutoUpdateThread()
{
    stopCheck();
}

K3AutoUpdateThread::~K3AutoUpdateThread()
{
    stopCheck();
}

void QVLAutoUpdateThread::stopCheck()
{
    workerstop::stop (*this, workerstop::defaultWaitMs, [this] { fetchCancel.cancel(); });
}

void QVLAutoUpdateThread::startCheck (int type, const GlobalConfiguration* settings, int major, int minor, int patch,
                                      int unitMajor, int unitMinor, const juce::String& note)
{
    if (isThreadRunning())
        return;
    feedUrl = QVLAutoUpdate::resolveFeedUrl (settings);
    productType = type;
    installed = { major, minor, patch };
    firmwareMajor = unitMajor;
    firmwareMinor = unitMinor;
    text = note;
    resultCode = resultNone;
    startThread();
}

void QVLAutoUpdateThread::run()
{
    reading = updatefeed::fetchFeed (feedUrl, productType, QVLAutoUpdate::timeoutMs, &fetchCancel);
    const bool newer = reading.read && reading.hasRelease
                       && updatefeed::compareVersions (reading.newest.version, installed) > 0;
    resultCode = newer ? resultNewer : resultNone;
}
