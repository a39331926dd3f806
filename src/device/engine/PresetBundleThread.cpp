#include "device/engine/PresetBundleThread.h"

PresetBundleThread::PresetBundleThread (const FirmwareVersion& unit, const juce::String& threadName)
    : DeviceManagerThread (unit, threadName)
{
}

// The class that provides run() stops the thread before its own part goes.
PresetBundleThread::~PresetBundleThread() = default;

bool PresetBundleThread::shouldReadParameter (int, int)
{
    return false;
}

void PresetBundleThread::readAllCabNames (bool, bool)
{
}

void PresetBundleThread::readCabNames (int)
{
}

void PresetBundleThread::setExportMode (bool exportToFile)
{
    if (! isThreadRunning())
        exportMode = exportToFile;
}

void PresetBundleThread::setBundle (const PresetBundle& source)
{
    if (! isThreadRunning())
        bundle = source;
}

void PresetBundleThread::prepareExportBundle()
{
    if (isThreadRunning())
        return;

    bundle.clear();
    bundle.deviceId = device.model;
    bundle.deviceMajor = device.major;
    bundle.deviceMinor = device.minor;
}

void PresetBundleThread::getBundle (PresetBundle& out) const
{
    if (! isThreadRunning())
        out = bundle;
}

juce::StringArray PresetBundleThread::getFailures() const
{
    const juce::ScopedLock sl (outcomeLock);
    return failures;
}

juce::StringArray PresetBundleThread::getItemsLeftOut() const
{
    const juce::ScopedLock sl (outcomeLock);
    return itemsLeftOut;
}

void PresetBundleThread::noteFailure (const juce::String& reason)
{
    const juce::ScopedLock sl (outcomeLock);
    failures.addIfNotAlreadyThere (reason);
}

void PresetBundleThread::noteLeftOut (const juce::String& item)
{
    const juce::ScopedLock sl (outcomeLock);
    itemsLeftOut.addIfNotAlreadyThere (item);
}

void PresetBundleThread::clearOutcome()
{
    const juce::ScopedLock sl (outcomeLock);
    failures.clear();
    itemsLeftOut.clear();
}
