#pragma once

#include "updater/catalogue/FirmwareFeed.h"
#include "updater/catalogue/FirmwareReleaseInfo.h"
#include "updater/catalogue/QVLFirmwareUpdateDownloadThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

class SkinManager;
class XmlPropertiesFile;
class QVLLabelComponent;
class QVLMultiLineLabelComponent;
class QVLDrawableButton;

// The firmware catalogue of one connected unit: reads the maker's feed for
// the unit's model, compares the release with the installed firmware, shows
// the end-of-life notice, and downloads the firmware file into memory.
//
// Made with the updater's skin, the component is also the download view
// (the skin's "DownloadProgressDlg": a label and a progress bar) that the
// updater's download popup hosts, and it owns the end-of-life notice's
// content ("InfoDlg"). Made without a skin (the main window's firmware
// check) it has no widgets, and every widget operation is skipped.
//
// Update-check codes: 0 no newer release (or no feed, or the check is
// skipped), 1 newer and installable here, 2 not newer and end-of-life (after
// the notice), 3 newer but installed by hand. Download results are those of
// QVLFirmwareUpdateDownloadThread; the change message goes out once per
// download, when downloadResult holds its result.
//
// Message thread, except parseFirmwareFeed (any thread) and progress, which
// the download thread writes.
class QVLFirmwareUpdate : public juce::Component,
                          public juce::Button::Listener,
                          public juce::ChangeBroadcaster,
                          public juce::MultiTimer
{
public:
    using FirmwareVersion = FirmwareReleaseInfo::FirmwareVersion;

    static constexpr int downloadTimerId = 0;
    // Copies progress into the progress bar's value: the bar reads a plain
    // double on the message thread.
    static constexpr int progressTimerId = 1;
    static constexpr int downloadPollMs = 1000;
    static constexpr int progressPollMs = 100;

    // skin and settings may be null; both must outlive the component.
    QVLFirmwareUpdate (SkinManager* skin, uint8_t model, uint32_t installedMajor, uint32_t installedRevision,
                       const juce::String& installedVersionText, XmlPropertiesFile* settings);
    ~QVLFirmwareUpdate() override;

    // Builds the notice content and the download view from the skin's
    // "FirmwareUpdateSkin" section.
    void buildFromSkin();
    // FIRMWARE_UPDATE_DIR (the profile folder when empty or missing, written
    // back) and FIRMWARE_UPDATE_SKIP_CHECK.
    void loadSettings();

    // 0 when skipCheck is set or the feed has no release for the model;
    // otherwise compareWithInstalled, and for an end-of-life release (2) the
    // notice is shown. The feed is read with time-out 0.
    int checkForUpdate (FirmwareReleaseInfo* copy);
    // Compares release with the installed version; copies release into copy
    // when given. 2 for a release at its end of life that is not newer: the
    // caller shows the notice (outside any tick).
    int compareWithInstalled (FirmwareReleaseInfo* copy);
    // The end-of-life notice, modal, over the catalogue's parent; nothing
    // without a skin.
    void showEndOfLifeNotice();

    void getReleaseVersion (juce::String& text, uint32_t& major, uint32_t& revision) const;

    // Starts downloading release.firmware.url, replacing an earlier download.
    bool startDownload();
    void cancelDownload();
    // Grows the block to the downloaded size when it is smaller and copies the
    // bytes to its start; false without a download or without storage.
    bool getDownloadedData (juce::MemoryBlock& block) const;
    void setProgressText (const juce::String& text);

    bool isDownloadRunning() const;
    int getDownloadResult() const;
    // Whether the end-of-life notice is open (its modal loop is running): the
    // component must not be deleted then.
    bool isNoticeShowing() const noexcept { return noticeShowing; }
    // The end-of-life notice's content; null without a skin.
    juce::Component* getInfoDialog() const noexcept { return infoDialog.get(); }

    void timerCallback (int timerId) override;
    void buttonClicked (juce::Button* button) override;
    void mouseDown (const juce::MouseEvent& event) override;

    // Read directly by the owners.
    uint8_t modelId = 0;
    juce::String installedVersionText;
    FirmwareVersion installed;
    FirmwareReleaseInfo release;
    std::atomic<double> progress { 0.0 };
    juce::CriticalSection resultLock;
    int downloadResult = 0;
    juce::File firmwareFolder;
    bool skipCheck = false;
    int okCentreX = 0;

    std::unique_ptr<QVLLabelComponent> infoLabel, additionalInfoLinkLabel, infoButtonLabel;
    std::unique_ptr<QVLMultiLineLabelComponent> additionalInfoLabel;
    std::unique_ptr<juce::TextEditor> infoNotes;
    std::unique_ptr<juce::ToggleButton> releaseNotesToggle;
    std::unique_ptr<QVLDrawableButton> btnOkay, btnCancel;
    std::unique_ptr<QVLLabelComponent> progressDownloadLabel;
    std::unique_ptr<juce::ProgressBar> progressBar;
    std::unique_ptr<QVLDrawableButton> progressCancelButton;

private:
    static void closeDialogOf (juce::Component* content, int result);

    SkinManager* skin = nullptr;
    XmlPropertiesFile* settings = nullptr;
    std::unique_ptr<juce::Component> infoDialog;
    juce::DialogWindow::LaunchOptions launchOptions;
    // The progress bar's value, copied from progress on the message thread.
    double shownProgress = 0.0;
    bool noticeShowing = false;
    std::unique_ptr<QVLFirmwareUpdateDownloadThread> downloadThread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLFirmwareUpdate)
};
