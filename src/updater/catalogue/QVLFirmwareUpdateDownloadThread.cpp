#include "updater/catalogue/QVLFirmwareUpdateDownloadThread.h"

#include "updater/catalogue/FirmwareFeed.h"
#include "platform/WorkerStop.h"

QVLFirmwareUpdateDownloadThread::QVLFirmwareUpdateDownloadThread (const juce::URL& u, std::atomic<double>* p)
    : juce::Thread ("Download Thread"), url (u), progress (p)
{
}

QVLFirmwareUpdateDownloadThread::~QVLFirmwareUpdateDownloadThread()
{
    // The cancel ends the opening or the read in hand at once.
    workerstop::stop (*this, workerstop::defaultWaitMs, [this] { requestCancel(); });
}

void QVLFirmwareUpdateDownloadThread::requestCancel()
{
    cancelRequested = true;
    fetchCancel.cancel();
    const std::lock_guard<std::mutex> l (streamLock);
    if (openStream != nullptr)
        openStream->cancel();
}

void QVLFirmwareUpdateDownloadThread::run()
{
    result = 0;
    const auto setProgress = [this] (double value) {
        if (progress != nullptr)
            progress->store (value);
    };

    std::unique_ptr<WebAccess::DownloadStream> stream;
    if (! cancelRequested)
        stream = WebAccess::get().openDownload (url.toString (true), 0, maxFirmwareBytes, &fetchCancel);
    if (stream == nullptr)
    {
        result = cancelRequested ? 2 : 3;
        return;
    }
    {
        const std::lock_guard<std::mutex> l (streamLock);
        openStream = stream.get();
    }
    // A cancel that came while the stream was opening.
    if (cancelRequested)
        stream->cancel();

    const auto total = stream->getTotalLength();
    const auto start = stream->getPosition();
    const auto expected = total >= 0 ? total - start : juce::int64 (-1);
    bool complete = false;

    if (expected < 0)
    {
        // Unknown length: read the whole stream, up to the cap.
        setProgress (1.0);
        juce::MemoryOutputStream out (data, false);
        juce::HeapBlock<char> buffer (65536);
        for (;;)
        {
            if (threadShouldExit() || cancelRequested)
                break;
            const auto n = stream->read (buffer.get(), 65536);
            if (n == 0)
            {
                complete = stream->isExhausted();
                break;
            }
            if (n < 0 || static_cast<juce::int64> (out.getDataSize()) + n > maxFirmwareBytes)
                break;
            out.write (buffer.get(), static_cast<size_t> (n));
        }
        out.flush();
    }
    else if (expected <= maxFirmwareBytes)
    {
        data.setSize (static_cast<size_t> (expected));
        juce::int64 got = 0;
        auto remaining = expected;
        while (! threadShouldExit() && remaining > 0 && ! cancelRequested)
        {
            const auto want = static_cast<int> (juce::jmin<juce::int64> (remaining, 4096));
            const auto n = stream->read (static_cast<char*> (data.getData()) + got, want);
            // Nothing more came (the end, a failure or a stall): no spinning.
            if (n <= 0)
                break;
            got += n;
            remaining = expected - (stream->getPosition() - start);
            if (remaining < 0 || got > expected)
                break;
            setProgress (static_cast<double> (got) / static_cast<double> (expected));
        }
        data.setSize (static_cast<size_t> (juce::jlimit<juce::int64> (0, expected, got)));
        complete = remaining == 0 && got == expected;
    }

    {
        const std::lock_guard<std::mutex> l (streamLock);
        openStream = nullptr;
    }
    stream.reset();

    if (cancelRequested)
        result = 2;
    else
        result = complete ? 1 : 3;
}
