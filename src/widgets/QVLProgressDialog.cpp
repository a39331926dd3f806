#include "widgets/QVLProgressDialog.h"
#include "platform/WorkerStop.h"

QVLProgressDialog::QVLProgressDialog (const juce::String& title, bool hasCancelButton)
    : juce::ThreadWithProgressWindow (title, true, hasCancelButton)
{
}

QVLProgressDialog::~QVLProgressDialog()
{
    // The thread reads this object's members: it must end before they go.
    // It sleeps in slices of pollIntervalMs, looking at its exit flag.
    workerstop::stop (*this, 10000);
}

void QVLProgressDialog::run()
{
    while (! threadShouldExit())
    {
        const auto value = progressSource.load();
        if (value != lastValue.load())
        {
            lastValue.store (value);
            setProgress (value);
        }
        wait (pollIntervalMs);
    }
}
