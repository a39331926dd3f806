#pragma once

#include "base/HoldTimer.h"
#include "base/XmlPropertiesFile.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/PortPass.h"
#include "updater/ComponentComm.h"
#include "updater/catalogue/FirmwareReleaseInfo.h"
#include "updater/device/qbDevice.h"
#include "updater/panels/qbPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MidiProcessing;
class PresetDumpReader;
class QVLLabelComponent;
class QVLFirmwareUpdate;
class QVLProgressBar;
class RectTextButton;
class SkinManager;
class SysExRequest;
class qbFirmwarePanel;
class qbFirmwareScriptThread;
class qbLinkButton;
class qbMultiFirmwarePanel;
class qbTextPanel;
class qbUpdateNotice;

// A picture of the updater skin from a "Widget" element: its "image" (a
// ".png" image, or a drawable composite of the skin), placed at "bounds", or
// at "positionX", "positionY" with its own size when the bounds have no
// area; "accessibilityLabel" becomes its description. Null when the skin,
// the element or the picture is missing.
std::unique_ptr<juce::Drawable> createSkinImage (const SkinManager* skin, const juce::XmlElement* widget);

// The Quorvel-Bot window: sends ".syx" files (and ".nam" models) to the unit
// in Send mode and receives backups into ".syx" files in Receive mode, on
// the editor's transport and ports.
//
// A 100 ms poll tick watches the connection, identifies the unit, follows
// the transport's multi-message sender while a file goes out and drives the
// backup's requests; a 2 ms tick pumps the backup between poll ticks while a
// request is in flight. What a file is, how it is confirmed and sent, which
// requests make a backup and the closing texts belong to the device object
// of the chosen model (qbDevice). The dialog's own settings ("SEND_DIR",
// "RCV_DIR", "SKIP_FW") live in "Quorvel-Bot.settings" in a folder
// "Quorvel-Bot" beside the editor's application-data folder.
//
// While it exists the dialog is the updater host: the updater's sheets and
// panels are laid over it.
//
// Everything runs on the message thread; the transport's own thread sends
// and receives, and the dialog only polls request and sender states.
class QuorvelBotDialog : public juce::Component,
                         public juce::Button::Listener,
                         public juce::ChangeListener,
                         public juce::Timer,
                         public juce::FileDragAndDropTarget,
                         public juce::AsyncUpdater,
                         public ComponentComm,
                         public qbPanel::Listener
{
public:
    // The dialog's port choice closes and opens the transport's ports on the
    // pass it is lent (the gate's, for the updater's end), which outlives the
    // dialog; without one it leaves the ports alone.
    QuorvelBotDialog (MidiProcessing* transport, SkinManager* skin, const PortPass* portPass);
    ~QuorvelBotDialog() override;

    static constexpr int dialogWidth = 850;
    static constexpr int dialogHeight = 538;
    static constexpr int pollIntervalMs = 100;
    static constexpr int receiveTickMs = 2;
    static constexpr uint32_t retryPauseMs = 1500;
    static constexpr int maxRetries = 3;
    static constexpr uint8_t noModel = 254;
    static constexpr uint8_t defaultModel = 16;

    //==========================================================================
    // juce::Component, Button::Listener, ChangeListener, Timer, drag and drop
    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void handleAsyncUpdate() override;

    // ComponentComm
    void firmwareVersionReceived (const FirmwareVersion& version, bool ok) override;
    void deviceInfoReceived (const DeviceInfo& info, bool ok) override;
    void replyReceived (SysExRequest* request, int unused) override;

    // qbPanel::Listener
    void panelAccepted() override;
    void panelDeclined() override;
    void panelFileChosen (const juce::MemoryBlock& data) override;
    void panelCancelTransfer() override;
    void panelSendModeRequested() override;
    void panelReceiveModeRequested() override;

    //==========================================================================
    // Settings and files.
    bool saveSettings();
    // The settings, opened first when they are not; null when the file
    // cannot be opened.
    XmlPropertiesFile* getUserSettings();
    juce::String getFolder (bool send);
    void setFolder (bool send, const juce::String& path);
    void browseForFile();
    void showFileLocation();
    void openFileToSend (const juce::String& path);
    void setFileToSend (const juce::MemoryBlock& data, const juce::String& path, bool inMemory);
    juce::String makeReceivedFilePath (const juce::MemoryBlock& data, const juce::String& prefix);
    void clearFileAndTransferState();
    void setSendMode (bool send);
    void showSheet (juce::Component* component, bool show);
    bool isOverlayShown() const;

    // Where preset names of received files are read; null reads every preset
    // as unnamed. Not owned; the default reads them with the preset library.
    void setPresetDumpReader (PresetDumpReader* reader) noexcept { presetReader = reader; }

    //==========================================================================
    // The transfer engine.
    void beginTransfer();
    void cancelTransfer();
    // Whether a send or a backup of this dialog is under way.
    bool isTransferRunning() const;
    // Asked before the window closes: true when nothing runs, or when the
    // person chose to stop what runs (it is stopped then: a backup leaves its
    // partial file, a send is cancelled, and the outcome is shown).
    bool confirmClose();
    void sendStep();
    void receiveStep();
    void onReceiveTick();
    void startReceiveTick();
    void requestNextItem();
    // Writes what was received into the item's file (its "-partial" file
    // when partial). Empty when written; otherwise the file's path and the
    // error, on two lines.
    juce::String writeReceivedFile (bool partial);
    void postResultMessage (const juce::String& text);
    void applyDeviceInfo();
    bool openPorts (const juce::String& inputName, const juce::String& outputName);
    bool setInputPort (const juce::String& name);
    bool setOutputPort (const juce::String& name);
    void resetPorts (bool clearSelection);
    void closeSelectionPanels();
    void closeMultiFirmwarePanel();
    void setMainControlsVisible (bool visible);

    int indexOfModelRecord (int modelNumber) const;
    qbDevice* findDeviceForModel (int modelNumber) const;
    void addDevice (qbDevice* device);

    //==========================================================================
    // Device menu, links and about text.
    void showDeviceMenu();
    bool selectModel (int modelId);
    bool selectDefaultModel (const juce::String& inputName, const juce::String& outputName);
    juce::String makeAboutText() const;
    void setUpdaterVersion();
    void layoutFooter();
    // The four help links, on https.
    enum class HelpLink { manual, video, forum, support };
    static juce::String helpLinkUrl (HelpLink link);
    void openHelpLink (HelpLink link);

    // Whether Ctrl is held now (JUCE's current modifier keys); tests replace it.
    void setCtrlKeyReader (std::function<bool()> reader) { ctrlKeyReader = std::move (reader); }

    // The skipped firmware releases, one entry per model.
    struct SkipEntry
    {
        int model = 0, major = 0, revision = 0;
    };
    int indexOfSkipEntry (int model) const;
    bool isReleaseSkipped (int model, int major, int revision) const;
    void setSkipEntry (int model, int major, int revision);
    void removeSkipEntry (int model);
    void loadSkipList();
    // The entries of a stored skip list: "[model,major,revision];" pieces;
    // pieces without exactly three numbers, and model 0, are ignored.
    static std::vector<SkipEntry> parseSkipList (const juce::String& text);
    // The name a downloaded firmware is offered under when saved: the last
    // part of its address, made one legal file name.
    static juce::String defaultFirmwareFileName (const juce::String& url);
    void saveSkipList();
    const std::vector<SkipEntry>& getSkipList() const noexcept { return skipList; }

    //==========================================================================
    // State the editor, the status line and tests read.
    bool refreshPresetNames = false;
    bool refreshCabNames = false;
    bool refreshNamModels = false;
    bool sentFirmware = false;
    bool portsSelectable = true;

    bool isSendMode() const noexcept { return sendMode; }
    bool isBusy() const noexcept { return busy; }
    // Stops the dialog's send and backup at once (also when the editor
    // quits); the outcome text, empty when nothing ran.
    juce::String stopTransfers();
    bool isConnected() const noexcept { return connected; }
    bool isDeviceIdentified() const noexcept { return deviceIdentified; }
    bool isVersionValid() const noexcept { return versionValid; }
    bool isPostTransferWaiting() const noexcept { return postTransferWait; }
    bool isCancelPending() const noexcept { return cancelPending; }
    bool isForceFirmwareNotice() const noexcept { return forceFirmwareNotice; }
    bool hasReceiveRequest() const noexcept { return receiveRequest != nullptr; }
    bool isReceiveTickRunning() const;
    qbDevice* getDevice() const noexcept { return device; }
    const ModelDescriptor& getModel() const noexcept { return model; }
    const std::vector<ModelDescriptor>& getModels() const noexcept { return models; }
    const FirmwareVersion& getVersionInfo() const noexcept { return versionInfo; }
    const juce::String& getFirmwareVersionText() const noexcept { return firmwareVersionText; }
    const juce::MemoryBlock& getFileData() const noexcept { return fileData; }
    const juce::String& getFilePath() const noexcept { return filePath; }
    const juce::String& getFileDisplayName() const noexcept { return fileDisplayName; }
    int getFileType() const noexcept { return fileType; }
    bool isFirmwareInMemory() const noexcept { return firmwareInMemory; }
    const juce::String& getInputPortName() const noexcept { return inputPortName; }
    const juce::String& getOutputPortName() const noexcept { return outputPortName; }
    const juce::String& getReceiveDescription() const noexcept { return receiveDescription; }
    double getReceiveProgress() const noexcept { return receiveProgress; }
    int getRetryCount() const noexcept { return retryCount; }
    double getProgressValue() const noexcept { return progressValue; }
    juce::Component* getCurrentSheet() const noexcept { return currentSheet.getComponent(); }
    juce::Component* getBackupPanelShown() const noexcept { return backupPanel; }
    const juce::String& getDeviceCaption() const noexcept { return deviceCaption; }
    int getBufferDelayMs() const noexcept { return bufferDelayMs; }
    bool isBufferDelayVisible() const noexcept { return bufferDelayVisible; }
    // What the step controls show and allow, recomputed by every poll tick
    // from the engine's state (the widgets follow it).
    struct ControlStates
    {
        bool sendTabOn = true, sendTabEnabled = true;
        bool receiveTabOn = false, receiveTabEnabled = true;
        juce::String modeDescription, description2, description3;
        bool deviceEnabled = true;
        juce::String deviceCaption, inputCaption, outputCaption;
        bool inputEnabled = false, outputEnabled = false;
        bool connectedCheckShown = false, inputCheckShown = false, outputCheckShown = false;
        bool inputReady = false, outputReady = false;
        bool browseEnabled = false;
        juce::String directoryText;
        bool beginEnabled = false;
        bool progressEnabled = false;
        bool cancelEnabled = false;
        bool bufferDelayShown = false, bufferDelayEnabled = false;
        bool copyrightEnabled = true;
        bool eyesShown = false;
    };
    void updateStepControls();
    void updateStatusLine();
    const ControlStates& getControlStates() const noexcept { return controlStates; }
    const juce::String& getStatusText() const noexcept { return statusText; }
    bool isStatusShown() const noexcept { return statusShown; }
    double getStatusProgress() const noexcept { return statusProgress; }
    bool isStatusInPercent() const noexcept { return statusPercent; }
    bool areMainControlsVisible() const noexcept { return mainControlsVisible; }
    bool isDragHovering() const noexcept { return dragHover; }

    //==========================================================================
    // The widgets of the skin's "QuorvelBotDialog" section, and the painting.
    void buildFromSkin (SkinManager* skinToUse);
    void addDropdownChevron (RectTextButton& button);
    void paintDropTarget (juce::Graphics& g);
    void updateFirmwareNotice (bool hide);
    void updateConnectionLine (bool inputReady, bool outputReady);
    void setDropdownEnabled (RectTextButton* button, bool enabled);
    void updateBufferDelayLabel();
    void onUpdateNoticeClicked();
    void placeFooterButton (RectTextButton& button, int x, int textWidth);

    //==========================================================================
    // The firmware flows: the catalogue check on every identification (with
    // a 30-minute cache of the fetched release), the update notice's
    // firmware panel, the download into memory, the multi-file firmware
    // panel for a ZIP release, saving a downloaded firmware, and the
    // updater's own release notes.
    static constexpr uint32_t catalogueCacheMs = 1800000;

    void startFirmwareCheck();
    void collectFirmwareCheck();
    void evaluateFirmwareCatalogue (bool fetched, const FirmwareReleaseInfo& release);
    void showFirmwarePanel();
    void saveDownloadedFirmware();
    void firmwareDownloadFinished();
    void showDownloadPopup (juce::Component* content, std::function<void()> cancelCallback);
    void closeDownloadPopup();
    void showReleaseNotes();
    void closeReleaseNotes();
    static juce::String formatVersion (int a, int b, int c);
    juce::String ownVersionText() const;

    QVLFirmwareUpdate* getCatalogue() const noexcept { return catalogue.get(); }
    bool isFirmwareCheckRunning() const noexcept { return firmwareCheckThread != nullptr; }
    bool isFirmwareCheckDone() const noexcept { return firmwareCheckDone; }
    bool isFirmwareUpdateAvailable() const noexcept { return firmwareUpdateAvailable; }
    bool isFirmwareDownloading() const noexcept { return firmwareDownloading; }
    const FirmwareReleaseInfo& getReleaseInfo() const noexcept { return releaseInfo; }
    const juce::String& getReleaseVersionText() const noexcept { return releaseVersionText; }
    qbFirmwarePanel* getFirmwarePanel() const noexcept { return firmwarePanel.get(); }
    qbMultiFirmwarePanel* getMultiFirmwarePanelShown() const noexcept;
    qbTextPanel* getReleaseNotesPanel() const noexcept { return releaseNotesPanel.get(); }
    juce::Component* getDownloadPopup() const noexcept { return downloadPopup.get(); }
    qbUpdateNotice* getUpdateNotice() const noexcept { return updateNotice.get(); }

    // A widget by its skin name (null when the skin built none).
    juce::Component* getWidget (const juce::String& name) const;
    const juce::Drawable* getBackgroundDrawable() const noexcept { return background.get(); }
    juce::Colour getDropdownDisabledTextColour() const noexcept { return dropdownDisabledTextColour; }
    float getDropdownDisabledAlpha() const noexcept { return dropdownDisabledAlpha; }

    // Every result text shown, in order.
    const juce::StringArray& getShownResults() const noexcept { return shownResults; }

private:
    struct ReceiveTick;

    bool openSettings();
    void checkFolderSetting (const juce::String& key);
    void pollTick();
    void runIdentitySteps();
    bool testConnection() const;
    void forgetRequest (SysExRequest* request);
    bool isOwnSendRunning() const;
    // The send's outcome when the connection went before it finished.
    juce::String connectionLostText() const;
    void endSendOnLostConnection();
    void writeMemoryBlock (const juce::File& file, const juce::MemoryBlock& data);
    juce::String readReceivedName (const juce::MemoryBlock& data);
    bool needsInput() const;
    bool needsOutput() const;

    MidiProcessing* engineTransport = nullptr; // not owned
    const PortPass* portsPass = nullptr;       // lent; null: the ports are not the dialog's
    SkinManager* skin = nullptr;               // not owned
    PresetDumpReader* presetReader = nullptr;  // not owned
    std::unique_ptr<PresetDumpReader> ownPresetReader;

    // Settings.
    std::unique_ptr<XmlPropertiesFile> settings;
    juce::InterProcessLock settingsLock { "Prefs Lock" };
    bool settingsTried = false;
    std::vector<SkipEntry> skipList;

    // Selection.
    bool sendMode = true;
    qbDevice* device = nullptr; // not owned
    ModelDescriptor model;
    juce::String inputPortName, outputPortName;
    bool inputExactName = false, outputExactName = false;
    std::vector<qbDevice*> devices; // not owned
    std::vector<ModelDescriptor> models;
    juce::String deviceCaption;
    int bufferDelayMs = 0;
    bool bufferDelayVisible = false;
    std::function<bool()> ctrlKeyReader;
    bool updaterVersionSet = false;
    int versionMajor = 1, versionMinor = 15, versionPatch = 3;

    // Identity.
    bool versionValid = false;
    FirmwareVersion versionInfo {};
    bool deviceInfoValid = false;
    DeviceInfo deviceInfo {};
    juce::String firmwareVersionText;
    bool deviceIdentified = false;
    bool numberingRequestSent = false;
    bool connected = false;
    // Rises each time the poll tick finds the connection gone after it was
    // there: a send whose sheets were open meanwhile is not sent (the unit
    // that answers now, if any, is not known to be the one it was meant for).
    uint32_t connectionLosses = 0;
    bool insideTick = false;
    HoldTimer versionQueryHold;
    HoldTimer deviceInfoQueryHold;
    HoldTimer firmwareCheckHold;
    bool firmwareCheckDone = false;
    bool forceFirmwareNotice = false;

    // The firmware catalogue.
    std::unique_ptr<QVLFirmwareUpdate> catalogue;
    std::unique_ptr<qbFirmwareScriptThread> firmwareCheckThread;
    int checkedMajor = 0, checkedMinor = 0;
    bool cachedCatalogueValid = false;
    uint8_t cachedCatalogueModel = 0;
    uint32_t cachedCatalogueTimeMs = 0;
    FirmwareReleaseInfo cachedRelease;
    FirmwareReleaseInfo releaseInfo;
    juce::String releaseVersionText;
    int releaseMajor = 0, releaseRevision = 0;
    bool firmwareUpdateAvailable = false;
    bool firmwareDownloading = false;

    // Send state.
    juce::MemoryBlock fileData;
    bool firmwareInMemory = false;
    juce::String filePath;
    juce::String fileDisplayName;
    int fileType = 0;
    bool busy = false;
    // The id of the updater's own transfer on the transport's shared sender
    // (0: none).
    uint32_t ownTransferId = 0;
    bool param114ResetPending = false;
    bool postTransferWait = false;
    uint32_t postTransferStartMs = 0;
    double progressValue = 0.0;
    bool dragHover = false;

    // Receive state.
    SysExRequest* receiveRequest = nullptr; // owned
    juce::String receiveFileName;
    juce::String receiveBaseName;
    std::vector<uint8_t> receiveData; // the file being received, gathered reply by reply
    bool receiveItemDone = false;
    bool retryPending = false;
    int retryCount = 0;
    uint32_t retryStartMs = 0;
    juce::String receiveDescription;
    double receiveProgress = -1.0;
    bool cancelPending = false;

    // Messages.
    std::atomic<bool> messagePending { false };
    juce::CriticalSection messageLock;
    juce::String pendingMessage;
    juce::StringArray shownResults;

    // Overlays.
    juce::Component* backupPanel = nullptr;        // the device object's
    std::unique_ptr<qbFirmwarePanel> firmwarePanel;
    juce::Component* multiFirmwarePanel = nullptr; // the device object's
    std::unique_ptr<qbTextPanel> releaseNotesPanel;
    // Components shown through the host's sheet function; one deleted
    // without being hidden first leaves no dangling pointer.
    juce::Component::SafePointer<juce::Component> currentSheet;
    std::unique_ptr<juce::Component> downloadPopup;
    bool mainControlsVisible = true;

    std::unique_ptr<ReceiveTick> receiveTick;

    // Status line and control states.
    ControlStates controlStates;
    juce::String statusText;
    bool statusShown = false;
    double statusProgress = 0.0;
    bool statusPercent = true;
    uint32_t eyesShownMs = 0, eyesHiddenMs = 0;
    std::optional<bool> progressShowsPercent;
    void applyControlStates();
    // Keeps downloaded bytes as the file to send when they are firmware of
    // the unit; otherwise refuses them with a message and keeps nothing.
    bool acceptDownloadedFirmware (const juce::MemoryBlock& data);

    // Values read from the skin, at their defaults until it is read.
    juce::Colour dropdownDisabledTextColour { 0xff8c8c8c };
    float dropdownDisabledAlpha = 0.35f;
    juce::Rectangle<float> chevronBounds;
    std::unique_ptr<juce::Drawable> chevronNormal, chevronOver;
    struct StepDisc
    {
        juce::Colour colour;
        juce::Rectangle<float> bounds;
    };
    std::array<StepDisc, 3> discs {};
    juce::Colour connectionColour { 0xffaaaaaa }, connectionAlertColour { 0xfff47125 };
    juce::Colour progressFieldColour { 0xff0c0c0c };
    float progressFieldRadius = 3.0f;
    juce::Rectangle<float> progressField;
    juce::Rectangle<int> footerBox, separatorBox;
    juce::String footerSeparator;
    juce::Colour footerColour;
    juce::Font footerFont;
    juce::Rectangle<int> dropBounds;
    juce::Colour dropColour { 0xff7e90f9 };
    float dropRadius = 8.0f, dropFillAlpha = 0.08f, dropStroke = 2.0f, dropDash = 6.0f, dropGap = 4.0f;

    // The widgets (owned; null until built).
    std::unique_ptr<juce::Drawable> background, imgLogo, svgBot, svgBotEyes, svgTitle, svgHelpBalloon, checkConnected,
        checkInput, checkOutput;
    std::unique_ptr<qbLinkButton> btnManual, btnVideo, btnForum, btnSupport;
    std::unique_ptr<RectTextButton> btnTabSend, btnTabRecv, btnBrowse, btnShowFile, btnBegin, btnCancel, ddDevice, ddInput,
        ddOutput, btnCopyright, btnCheckUpdate;
    std::unique_ptr<QVLLabelComponent> labelModeDescription, labelStep1, labelStep2, labelStep3, labelDescription1,
        labelDescription2, labelDescription3, labelDevice, labelIn, labelOut, labelConnected, labelProgress, labelBufDelay,
        labelBufDelayValue;
    std::unique_ptr<qbUpdateNotice> updateNotice;
    std::unique_ptr<juce::TextEditor> editorDirectory;
    std::unique_ptr<QVLProgressBar> progressBar;
    std::unique_ptr<juce::Slider> sliderBufDelay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvelBotDialog)
};
