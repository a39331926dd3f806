#pragma once

#include "online/UpdateFeed.h"
#include "platform/WebAccess.h"

#include <juce_core/juce_core.h>

#include <atomic>

class GlobalConfiguration;

// Reads the editor's update feed on a thread of its own ("Editor Update
// Check") and decides whether a newer editor exists. The result and the
// reading are read once the thread has ended (isThreadRunning false);
// nothing else is shared with it.
class QVLAutoUpdateThread : public juce::Thread
{
public:
    enum Result { resultNone = 0, resultNewer = 1 };

    QVLAutoUpdateThread();
    // Stops the check (stopCheck).
    ~QVLAutoUpdateThread() override;

    // Message thread: takes the feed's address from the settings (as
    // QVLAutoUpdate resolves it) and starts. The unit's firmware (-1, 0 when
    // unknown) and the text travel with the check; the feed does not depend
    // on them.
    void startCheck (int productType, const GlobalConfiguration* settings, int major, int minor, int patch,
                     int firmwareMajor, int firmwareMinor, const juce::String& text);

    // After the thread ended: 1 when the feed names a newer editor, else 0
    // (also when the feed could not be read).
    int getResultCode() const noexcept { return resultCode.load(); }
    // After the thread ended.
    const updatefeed::Reading& getReading() const noexcept { return reading; }

    void run() override;

protected:
    // Tells the thread to exit, cancels its fetch (which then ends at once)
    // and waits for it.
    void stopCheck();

private:
    WebAccess::FetchCancel fetchCancel;
    juce::String feedUrl;
    int productType = 0;
    updatefeed::Version installed {};
    int firmwareMajor = -1;
    int firmwareMinor = 0;
    juce::String text;
    updatefeed::Reading reading;
    std::atomic<int> resultCode { resultNone };

    JUCE_DECLARE_NON_COPYABLE (QVLAutoUpdateThread)
};

// The device layer's check, as the main window makes it.
class K3AutoUpdateThread final : public QVLAutoUpdateThread
{
public:
    K3AutoUpdateThread() = default;
    // The thread stops here, before the base class's part is torn down: a
    // thread that is only starting still calls run() through this object.
    ~K3AutoUpdateThread() override;
};
