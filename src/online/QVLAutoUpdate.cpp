#include "online/QVLAutoUpdate.h"
#include "controls/UnitPlace.h"
#include "online/ServiceAddressSetting.h"

#include "base/GlobalConfiguration.h"
#include "base/SkinValueParsers.h"
#include "platform/Folders.h"
#include "platform/UserPrompts.h"
#include "platform/WebAccess.h"
#include "skin/SkinManager.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLProgressBar.h"
#include "widgets/SkinAttributeReaders.h"
#include "platform/WorkerStop.h"
#include "platform/TickMark.h"

#include <juce_cryptography/juce_cryptography.h>

#include <mutex>

namespace
{
ServiceAddressSetting& feedAddress()
{
    static ServiceAddressSetting setting (QVLAutoUpdate::feedUrlKey);
    return setting;
}

juce::String versionText (const updatefeed::Version& v)
{
    return juce::String::formatted ("%d.%d.%.2d", v[0], v[1], v[2]);
}

juce::String megabytes (juce::int64 bytes)
{
    return juce::String ((double) bytes / (1024.0 * 1024.0), 1) + " MB";
}
}

//==============================================================================
// Downloads one release's installer into a temporary sibling of the target
// and moves it there only when the size and SHA-256 match the feed.
class QVLAutoUpdate::DownloadThread final : public juce::Thread
{
public:
    DownloadThread (const updatefeed::Release& r, const juce::File& t)
        : juce::Thread ("Editor Update Download"), release (r), target (t)
    {
    }

    ~DownloadThread() override
    {
        // The cancel ends the opening or the read in hand at once.
        workerstop::stop (*this, workerstop::defaultWaitMs, [this] { requestCancel(); });
    }

    // Any thread: the opening or a waiting read ends at once.
    void requestCancel()
    {
        cancelRequested = true;
        signalThreadShouldExit();
        fetchCancel.cancel();
        const std::lock_guard<std::mutex> l (streamLock);
        if (stream != nullptr)
            stream->cancel();
    }

    bool isCancelRequested() const noexcept { return cancelRequested.load(); }
    juce::int64 getReceived() const noexcept { return received.load(); }
    // stateFinished, stateCancelled or stateError once the thread has ended.
    int getResult() const noexcept { return result.load(); }

    void run() override { result = download(); }

private:
    int download()
    {
        auto opened = WebAccess::get().openDownload (release.url, QVLAutoUpdate::timeoutMs, release.size, &fetchCancel);
        {
            const std::lock_guard<std::mutex> l (streamLock);
            stream = opened.get();
        }
        const auto outcome = transfer (opened.get());
        {
            const std::lock_guard<std::mutex> l (streamLock);
            stream = nullptr;
        }
        return cancelRequested ? stateCancelled : outcome;
    }

    int transfer (WebAccess::DownloadStream* in)
    {
        if (cancelRequested)
            return stateCancelled;
        if (in == nullptr)
            return stateError;

        // The temporary sibling goes with this object unless it was moved
        // over the target.
        juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
        {
            auto out = temporary.getFile().createOutputStream();
            if (out == nullptr || ! out->openedOk())
                return stateError;
            juce::HeapBlock<char> buffer (bufferBytes);
            for (;;)
            {
                if (cancelRequested)
                    return stateCancelled;
                const int n = in->read (buffer.get(), bufferBytes);
                if (n == 0)
                    break;
                if (n < 0)
                    return cancelRequested ? stateCancelled : stateError;
                if (received + n > release.size || ! out->write (buffer.get(), (size_t) n))
                    return stateError;
                received += n;
            }
            out->flush();
            if (out->getStatus().failed())
                return stateError;
        }

        // Only the file the feed describes is kept.
        if (received != release.size || temporary.getFile().getSize() != release.size)
            return stateError;
        if (juce::SHA256 (temporary.getFile()).toHexString().toLowerCase() != release.sha256)
            return stateError;
        if (cancelRequested)
            return stateCancelled;
        return temporary.overwriteTargetFileWithTemporary() ? stateFinished : stateError;
    }

    static constexpr int bufferBytes = 64 * 1024;

    const updatefeed::Release release;
    const juce::File target;
    std::atomic<bool> cancelRequested { false };
    std::atomic<juce::int64> received { 0 };
    std::atomic<int> result { stateIdle };
    WebAccess::FetchCancel fetchCancel;
    std::mutex streamLock;
    WebAccess::DownloadStream* stream = nullptr;   // guarded by streamLock
};

//==============================================================================
QVLAutoUpdate::QVLAutoUpdate (SkinManager* s, int type, int major, int minor, int patch, GlobalConfiguration* config)
    : skin (s), settings (config), productType (type), installed ({ major, minor, patch })
{
    setName ("AutoUpdate");
    setSize (480, 170);
    buildFromSkin (skin);
}

QVLAutoUpdate::~QVLAutoUpdate()
{
    stopTimer();
    download.reset();
    closeDialog();
}

juce::String QVLAutoUpdate::resolveFeedUrl (const GlobalConfiguration* config)
{
    const auto setting = feedAddress().resolve (config != nullptr ? config->getSettingsFile() : juce::File());
    return setting.isNotEmpty() ? setting : juce::String (defaultFeedUrl);
}

juce::String QVLAutoUpdate::readFeedUrlSetting (const juce::File& settingsFile)
{
    return feedAddress().read (settingsFile);
}

void QVLAutoUpdate::pinFeedUrl (std::optional<juce::String> url)
{
    feedAddress().pin (std::move (url));
}

bool QVLAutoUpdate::parseUpdateFeed()
{
    return parseUpdateFeed (updatefeed::fetchFeed (resolveFeedUrl (settings), productType, timeoutMs));
}

bool QVLAutoUpdate::parseUpdateFeed (const updatefeed::Reading& r)
{
    reading = r;
    return reading.read;
}

juce::String QVLAutoUpdate::getOfferText() const
{
    return "Tarqon-Edit III " + reading.newest.versionText + " is available (installed: " + versionText (installed)
           + ").\n\nDownload and install it now?";
}

int QVLAutoUpdate::offerUpdate()
{
    if (! reading.read || ! reading.hasRelease || updatefeed::compareVersions (reading.newest.version, installed) <= 0)
        return offerNone;
    if (reading.newest.manual)
        return offerManual;
    // The program's own update: whatever the unit does, the answer holds.
    const auto bound = PromptPlace::unitIndependent();
    return UserPrompts::get().askOkCancel (UserPrompts::Icon::question, "Software Update", getOfferText(), "Install",
                                           "Not Now")
               ? offerInstall
               : offerDeclined;
}

bool QVLAutoUpdate::startDownload()
{
    const auto& release = reading.newest;
    const auto name = updatefeed::downloadNameFor (release.url);
    if (! reading.hasRelease || release.manual || name.isEmpty())
        return false;

    // The download goes to a folder: no unit is needed.
    const auto bound = PromptPlace::unitIndependent();
    const auto folder = UserPrompts::get().chooseFolder ("Choose a folder for the download",
                                                         Folders::get().getDownloadsFolder());
    if (folder == juce::File() || ! folder.isDirectory())
        return false;
    const auto target = folder.getChildFile (name);
    if (target.getParentDirectory() != folder)
        return false;

    download.reset();
    state = stateIdle;
    downloadedFile = juce::File();
    downloadTarget = target;
    download = std::make_unique<DownloadThread> (release, target);
    if (titleLabel != nullptr)
        titleLabel->setText ("Downloading Tarqon-Edit III " + release.versionText, juce::dontSendNotification);
    if (cancelButton != nullptr)
        cancelButton->setEnabled (true);
    updateStatusText();
    download->startThread();
    startTimer (progressPollMs);
    return true;
}

void QVLAutoUpdate::cancelDownload()
{
    if (download != nullptr)
        download->requestCancel();
}

bool QVLAutoUpdate::isDownloading() const
{
    return download != nullptr && state == stateIdle;
}

bool QVLAutoUpdate::isUpdaterShowing() const
{
    if (isShowing())
        return true;
    auto* dialog = findParentComponentOfClass<juce::DialogWindow>();
    return dialog != nullptr && dialog->isShowing();
}

void QVLAutoUpdate::closeDialog()
{
    auto* dialog = findParentComponentOfClass<juce::DialogWindow>();
    if (dialog == nullptr)
        return;
    // The dialog does not own the updater: it lets go of it before it goes.
    if (dialog->getContentComponent() == this)
        dialog->setContentNonOwned (nullptr, false);
    if (dialog->isCurrentlyModal (false))
        dialog->exitModalState (0);
    else
        dialog->setVisible (false);
}

double QVLAutoUpdate::getShownProgress() const noexcept
{
    return progressBar != nullptr ? progressBar->progressValue : 0.0;
}

void QVLAutoUpdate::timerCallback()
{
    const tickmark::Scope marked ("editor update download");
    if (download == nullptr)
    {
        stopTimer();
        return;
    }
    updateStatusText();
    if (download->isThreadRunning())
        return;
    finish (download->getResult());
}

void QVLAutoUpdate::updateStatusText()
{
    if (download == nullptr)
        return;
    const auto total = reading.newest.size;
    const auto got = download->getReceived();
    if (progressBar != nullptr)
    {
        const auto value = total > 0 ? juce::jlimit (0.0, 1.0, (double) got / (double) total) : 0.0;
        if (value != progressBar->progressValue)
        {
            progressBar->progressValue = value;
            progressBar->repaint();
        }
    }
    if (statusLabel != nullptr)
        statusLabel->setText (download->isCancelRequested() ? juce::String ("Cancelling...")
                                                            : megabytes (got) + " of " + megabytes (total),
                              juce::dontSendNotification);
}

void QVLAutoUpdate::finish (int newState)
{
    stopTimer();
    state = newState == stateFinished || newState == stateCancelled ? newState : stateError;
    // The thread moved the verified file here; nothing else is handed on.
    if (state == stateFinished)
        downloadedFile = downloadTarget;
    download.reset();
    closeDialog();
    sendChangeMessage();
}

void QVLAutoUpdate::buttonClicked (juce::Button* button)
{
    if (button == cancelButton.get())
    {
        cancelDownload();
        if (cancelButton != nullptr)
            cancelButton->setEnabled (false);
        updateStatusText();
    }
}

//==============================================================================
void QVLAutoUpdate::buildFromSkin (SkinManager* skinManager)
{
    const auto* root = skinManager != nullptr ? skinManager->getRootElement() : nullptr;
    const auto* section = root != nullptr ? root->getChildByName ("AutoUpdateSkin") : nullptr;
    if (section == nullptr)
        return;

    designSize = { getSkinInt (*section, "width", getWidth()), getSkinInt (*section, "height", getHeight()) };
    setSize (designSize.x, designSize.y);
    readSkinColourIfSet (*section, "backgroundColor", backgroundColour);
    readSkinColourIfSet (*section, "panelColor", panelColour);
    readSkinColourIfSet (*section, "lineColor", lineColour);

    for (const auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "labelTitle" || name == "labelStatus")
        {
            LabelProperties record;
            readLabelProperties (skinManager, widget, record);
            auto label = createQVLLabel (record);
            if (label == nullptr)
                continue;
            label->setName (name);
            label->setInterceptsMouseClicks (false, false);
            addAndMakeVisible (*label);
            designBounds.push_back ({ label.get(), label->getBounds() });
            (name == "labelTitle" ? titleLabel : statusLabel) = std::move (label);
        }
        else if (name == "progressBar")
        {
            progressBar = std::make_unique<QVLProgressBar>();
            progressBar->setName (name);
            progressBar->setBounds (parseSkinRectangleInt (widget->getStringAttribute ("bounds")));
            juce::Colour colour;
            if (readSkinColourIfSet (*widget, "foregroundColor", colour))
                progressBar->setColour (juce::ProgressBar::foregroundColourId, colour);
            if (readSkinColourIfSet (*widget, "backgroundColor", colour))
                progressBar->setColour (juce::ProgressBar::backgroundColourId, colour);
            addAndMakeVisible (*progressBar);
            designBounds.push_back ({ progressBar.get(), progressBar->getBounds() });
        }
        else if (name == "btnCancel")
        {
            PaintedButtonProperties record;
            readPaintedButtonProperties (skinManager, widget, record);
            cancelButton = createQVLPaintedButton (record);
            if (cancelButton == nullptr)
                continue;
            cancelButton->setName (name);
            cancelButton->addListener (this);
            addAndMakeVisible (*cancelButton);
            designBounds.push_back ({ cancelButton.get(), cancelButton->getBounds() });
        }
    }
}

void QVLAutoUpdate::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    if (progressBar != nullptr)
    {
        // A well behind the title, the byte count and the bar.
        const auto well = getDesignArea().reduced (10).withBottom (progressBar->getBottom() + 12).toFloat();
        g.setColour (panelColour);
        g.fillRoundedRectangle (well, 6.0f);
        g.setColour (lineColour);
        g.drawRoundedRectangle (well.reduced (0.5f), 6.0f, 1.0f);
    }
}

juce::Rectangle<int> QVLAutoUpdate::getDesignArea() const
{
    return juce::Rectangle<int> (designSize.x, designSize.y).withCentre (getLocalBounds().getCentre());
}

void QVLAutoUpdate::resized()
{
    // A dialog may give more room than the design: the design stays whole,
    // centred in it.
    const auto origin = getDesignArea().getPosition();
    for (const auto& [component, bounds] : designBounds)
        component->setBounds (bounds + origin);
}
