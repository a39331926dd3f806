#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// A progress window with a worker thread: whoever drives the dialog writes
// the progress (0.0 to 1.0) into its source, from any thread; the dialog's
// thread passes each new value on to the window's bar until it is asked to
// exit (the Cancel button, or the owner stopping it).
//
//     QVLProgressDialog dialog ("Importing", true);
//     dialog.launchThread();          // shows the window, modeless for the caller
//     dialog.setProgressSource (0.5); // from the worker that does the job
class QVLProgressDialog : public juce::ThreadWithProgressWindow
{
public:
    explicit QVLProgressDialog (const juce::String& title, bool hasCancelButton = true);
    ~QVLProgressDialog() override;

    void setProgressSource (double progress) noexcept { progressSource.store (progress); }
    // The value last passed on to the window.
    double getShownProgress() const noexcept { return lastValue.load(); }

    void run() override;

private:
    // The pause between two looks at the source; a stop request ends it early.
    static constexpr int pollIntervalMs = 20;

    std::atomic<double> progressSource { 0.0 };
    std::atomic<double> lastValue { 0.0 };

    JUCE_DECLARE_NON_COPYABLE (QVLProgressDialog)
};
