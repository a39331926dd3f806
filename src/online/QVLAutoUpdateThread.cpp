#include "online/QVLAutoUpdateThread.h"

#include "online/QVLAutoUpdate.h"

QVLAutoUpdateThread::QVLAutoUpdateThread() : juce::Thread ("Editor Update Check") {}

QVLAutoUpdateThread::~QVLAutoUpdateThread()
{
    stopThread (-1);
}

K3AutoUpdateThread::~K3AutoUpdateThread()
{
    stopThread (-1);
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
    reading = updatefeed::fetchFeed (feedUrl, productType, QVLAutoUpdate::timeoutMs);
    const bool newer = reading.read && reading.hasRelease
                       && updatefeed::compareVersions (reading.newest.version, installed) > 0;
    resultCode = newer ? resultNewer : resultNone;
}
