// The progress bar and the wait cursor of long operations. The main window
// gives the engine its progress bar (as a ProgressDisplay); the wait cursor is
// the busy flag of the application's look-and-feel (WaitCursorFlag).
// Message thread only.
#include "device/engine/Tier3DeviceManager.h"

#include "base/WaitCursorFlag.h"
#include "device/engine/ProgressDisplay.h"

void Tier3DeviceManager::setProgressBar (ProgressDisplay* bar)
{
    progressBar = bar;
}

void Tier3DeviceManager::setProgressText (const juce::String& text)
{
    if (progressBar != nullptr)
        progressBar->setStatusText (text);
}

void Tier3DeviceManager::setProgress (double progress)
{
    if (progressBar != nullptr)
        progressBar->setProgressValue (progress);
}

void Tier3DeviceManager::setProgressComplete()
{
    setProgress (1.0);
}

void Tier3DeviceManager::setProgressVisible (bool visible)
{
    if (progressBar != nullptr)
        progressBar->setVisible (visible);
}

void Tier3DeviceManager::setWaitCursor (bool on)
{
    if (auto* flag = WaitCursorFlag::findCurrent())
        flag->setBusy (on);
}
