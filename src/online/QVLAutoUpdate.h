#pragma once

#include "online/UpdateFeed.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <optional>
#include <utility>
#include <vector>
#include <memory>

class SkinManager;
class GlobalConfiguration;
class QVLLabelComponent;
class QVLPaintedButton;
class QVLProgressBar;

// The editor's update: reads the update feed, offers a newer release, and
// downloads its installer into a folder the user chooses.
//
// The component is the download view the main window shows in its dialog
// (the skin's "AutoUpdateSkin": a title, the bytes so far, a progress bar and
// a Cancel button). The download runs on a thread of its own ("Editor
// Update Download"); the file is written to a temporary sibling and takes
// its name only when its size and SHA-256 match the feed's. When the
// download ends the component closes its dialog and broadcasts its state:
// 1 finished (getDownloadedFile), 2 cancelled, 3 failed.
//
// Message thread. parseUpdateFeed() without a reading fetches and blocks:
// the main window fetches on a worker and hands the reading over.
class QVLAutoUpdate : public juce::Component,
                      public juce::ChangeBroadcaster,
                      private juce::Button::Listener,
                      private juce::Timer
{
public:
    enum Offer { offerNone = 0, offerInstall = 1, offerDeclined = 2, offerManual = 3 };
    enum State { stateIdle = 0, stateFinished = 1, stateCancelled = 2, stateError = 3 };

    static constexpr int progressPollMs = 100;
    // The connection time-out of the feed and the download.
    static constexpr int timeoutMs = 10000;
    static constexpr const char* defaultFeedUrl = "https://quorvel.example.com/rss/editor/update.xml";
    static constexpr const char* feedUrlKey = "UPDATE_FEED_URL";

    // skin and settings may be null; both must outlive the component.
    QVLAutoUpdate (SkinManager* skin, int productType, int major, int minor, int patch, GlobalConfiguration* settings);
    ~QVLAutoUpdate() override;

    // The feed's address: the pinned one (the simulated program and tests
    // pin their stand-in's), else the settings' "UPDATE_FEED_URL", else the
    // maker's.
    static juce::String resolveFeedUrl (const GlobalConfiguration* settings);
    static void pinFeedUrl (std::optional<juce::String> url);
    // "UPDATE_FEED_URL" as the settings file holds it (empty: none).
    static juce::String readFeedUrlSetting (const juce::File& settingsFile);
    // A closed port on this computer: where tests point the feed when they
    // do not serve one.
    static constexpr const char* closedTestFeedUrl = "http://127.0.0.1:1/rss/editor/update.xml";

    // Fetches and reads the feed on the calling thread (blocks).
    bool parseUpdateFeed();
    // Takes a reading fetched on a worker; whether the feed was read.
    bool parseUpdateFeed (const updatefeed::Reading& reading);

    // Compares the newest release with this editor: 0 when nothing is newer,
    // 3 when the newer release is installed by hand; otherwise asks whether
    // to install it: 1 "Install", 2 "Not Now".
    int offerUpdate();
    // The question offerUpdate asks.
    juce::String getOfferText() const;

    // Asks for the download folder (starting in Downloads), then starts the
    // download; false when no folder was chosen or the release's file name
    // cannot be used.
    bool startDownload();
    void cancelDownload();
    bool isDownloading() const;

    int getState() const noexcept { return state; }
    juce::File getDownloadedFile() const { return downloadedFile; }
    const updatefeed::Reading& getReading() const noexcept { return reading; }
    // Whether it, or the dialog that hosts it, is on screen.
    bool isUpdaterShowing() const;
    // Closes the dialog that hosts it, if any.
    void closeDialog();

    // The download's progress, 0 to 1, as the view shows it.
    double getShownProgress() const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    class DownloadThread;

    void buildFromSkin (SkinManager* skin);
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;
    void finish (int newState);
    void updateStatusText();
    // The skin's design size, centred in the component.
    juce::Rectangle<int> getDesignArea() const;

    SkinManager* skin = nullptr;
    GlobalConfiguration* settings = nullptr;
    int productType = 0;
    updatefeed::Version installed {};
    updatefeed::Reading reading;
    int state = stateIdle;
    juce::File downloadTarget, downloadedFile;
    std::unique_ptr<DownloadThread> download;

    juce::Colour backgroundColour { 0xff1e1f23 };
    juce::Colour panelColour { 0xff2a2b30 };
    juce::Colour lineColour { 0xff4a4d55 };
    std::unique_ptr<QVLLabelComponent> titleLabel, statusLabel;
    std::unique_ptr<QVLProgressBar> progressBar;
    std::unique_ptr<QVLPaintedButton> cancelButton;
    juce::Point<int> designSize { 480, 170 };
    // Each widget with its bounds in the design.
    std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> designBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLAutoUpdate)
};

// The device layer's updater, as the main window makes it.
class K3AutoUpdate final : public QVLAutoUpdate
{
public:
    using QVLAutoUpdate::QVLAutoUpdate;
};
