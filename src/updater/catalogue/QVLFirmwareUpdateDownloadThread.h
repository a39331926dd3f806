#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/WebAccess.h"

// Downloads one firmware file into memory ("Download Thread").
//
// The result: 0 while running, 1 when every expected byte was read without a
// cancel, 2 when cancelled, 3 otherwise: the stream did not open, broke off,
// delivered nothing for its read time-out, or the file is longer than
// maxFirmwareBytes. A stream that stops delivering ends the loop; it never
// spins.
//
// The thread writes progress (0 to 1; 1 at once when the length is unknown)
// and, from any thread, a cancel ends a waiting read at once. The data and
// the result are read once the thread has ended.
class QVLFirmwareUpdateDownloadThread final : public juce::Thread
{
public:
    QVLFirmwareUpdateDownloadThread (const juce::URL& url, std::atomic<double>* progress);
    ~QVLFirmwareUpdateDownloadThread() override;

    // Sets cancelRequested and cancels the stream, also while it opens. Any
    // thread.
    void requestCancel();
    bool isCancelRequested() const noexcept { return cancelRequested.load(); }

    int getResult() const noexcept { return result.load(); }
    const juce::MemoryBlock& getData() const noexcept { return data; }

    void run() override;

private:
    juce::URL url;
    juce::MemoryBlock data;
    std::atomic<double>* progress = nullptr;
    std::atomic<bool> cancelRequested { false };
    std::atomic<int> result { 0 };

    // Ends the opening of the stream, and its transfer once open.
    WebAccess::FetchCancel fetchCancel;
    std::mutex streamLock;
    WebAccess::DownloadStream* openStream = nullptr;   // guarded by streamLock

    JUCE_DECLARE_NON_COPYABLE (QVLFirmwareUpdateDownloadThread)
};
