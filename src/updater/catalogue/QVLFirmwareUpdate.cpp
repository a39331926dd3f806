#include "updater/catalogue/QVLFirmwareUpdate.h"

#include "base/SkinValueParsers.h"
#include "base/XmlPropertiesFile.h"
#include "device/link/IdentificationMessages.h"
#include "platform/Folders.h"
#include "platform/Launcher.h"
#include "skin/SkinManager.h"
#include "updater/look/UpdaterFaces.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLMultiLineLabelComponent.h"
#include "widgets/SkinButtonFactories.h"
#include "platform/TickMark.h"

namespace firmwareupdate
{
constexpr uint32_t betaBit = 0x40;

bool hasBetaBit (uint8_t model)
{
    return model == 16 || model == 17 || model == 18 || model == 20;
}

// The version text formatDeviceVersion gives for a model, major and
// revision.
juce::String versionText (uint16_t model, uint32_t major, uint32_t revision)
{
    FirmwareVersion version;
    version.model = static_cast<uint8_t> (model);
    version.major = major;
    version.minor = revision;
    version.version = static_cast<float> (
        parseSkinDouble (juce::String::formatted ("%d.%02d", static_cast<int> (major), static_cast<int> (revision))));
    juce::String modelText, text;
    formatDeviceVersion (version, modelText, text, nullptr);
    return text;
}

std::unique_ptr<QVLLabelComponent> makeLabel (const SkinManager* skin, const juce::XmlElement* widget)
{
    LabelProperties record;
    readLabelProperties (skin, widget, record);
    record.font = withUpdaterSkinFace (skin, record.font);
    auto label = createQVLLabel (record);
    if (label != nullptr)
    {
        label->setEditable (false);
        label->setMinimumHorizontalScale (1.0f);
    }
    return label;
}

// A button of the notice, with its caption from the widget's "labelText".
std::unique_ptr<QVLDrawableButton> makeNoticeButton (const SkinManager* skin, const juce::XmlElement* widget,
                                                     juce::Button::Listener* listener)
{
    const auto name = widget->getStringAttribute ("name");
    auto button = createDrawableButtonFromSkin (skin, widget, name, listener, false);
    if (button != nullptr && widget->hasAttribute ("labelText"))
        button->setParamName (widget->getStringAttribute ("labelText"));
    return button;
}

// The scheme and "://" taken off an address.
juce::String withoutScheme (const juce::String& url)
{
    return url.contains ("://") ? url.fromFirstOccurrenceOf ("://", false, false) : url;
}
}

QVLFirmwareUpdate::QVLFirmwareUpdate (SkinManager* skinToUse, uint8_t model, uint32_t installedMajor, uint32_t installedRevision,
                                      const juce::String& versionText, XmlPropertiesFile* settingsFile)
    : modelId (model), installedVersionText (versionText), skin (skinToUse), settings (settingsFile)
{
    installed.major = installedMajor;
    installed.revision = installedRevision;
    if (firmwareupdate::hasBetaBit (model) && (installedMajor & firmwareupdate::betaBit) != 0)
    {
        installed.major = installedMajor & ~firmwareupdate::betaBit;
        installed.beta = true;
    }
    buildFromSkin();
    loadSettings();
}

QVLFirmwareUpdate::~QVLFirmwareUpdate()
{
    stopTimer (downloadTimerId);
    stopTimer (progressTimerId);
    if (btnOkay != nullptr)
        btnOkay->removeListener (this);
    if (btnCancel != nullptr)
        btnCancel->removeListener (this);
    if (progressCancelButton != nullptr)
        progressCancelButton->removeListener (this);
    if (releaseNotesToggle != nullptr)
        releaseNotesToggle->removeListener (this);
    if (additionalInfoLinkLabel != nullptr)
        additionalInfoLinkLabel->removeMouseListener (this);

    infoLabel.reset();
    additionalInfoLabel.reset();
    additionalInfoLinkLabel.reset();
    infoNotes.reset();
    infoButtonLabel.reset();
    btnOkay.reset();
    releaseNotesToggle.reset();
    btnCancel.reset();
    progressDownloadLabel.reset();
    progressBar.reset();
    progressCancelButton.reset();

    // Cancels the download and waits for the thread, which ends at once.
    downloadThread.reset();
    infoDialog.reset();
}

void QVLFirmwareUpdate::buildFromSkin()
{
    using namespace firmwareupdate;

    auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    auto* section = root != nullptr ? root->getChildByName ("FirmwareUpdateSkin") : nullptr;
    if (section == nullptr)
        return;

    if (auto* info = section->getChildByName ("InfoDlg"))
    {
        infoDialog = std::make_unique<juce::Component> ("Update Info");
        infoDialog->setSize (getSkinInt (*info, "width"), getSkinInt (*info, "height"));

        for (auto* widget : info->getChildWithTagNameIterator ("Widget"))
        {
            const auto name = widget->getStringAttribute ("name");
            juce::Component* made = nullptr;
            if (name == "infoLabel")
            {
                infoLabel = makeLabel (skin, widget);
                made = infoLabel.get();
            }
            else if (name == "additionalInfoLabel")
            {
                const auto r = parseSkinRectangleInt (widget->getStringAttribute ("bounds"));
                additionalInfoLabel = std::make_unique<QVLMultiLineLabelComponent> (
                    skin, r.getX(), r.getY(), r.getWidth(), r.getHeight(), "Component Text Label",
                    "To view release note history and special firmware attachments\ndownload firmware from",
                    juce::Colour (0xffd3d3d3), juce::Colour (0xff000000), widget->getStringAttribute ("font"));
                made = additionalInfoLabel.get();
            }
            else if (name == "additionalInfoLinkLabel")
            {
                additionalInfoLinkLabel = makeLabel (skin, widget);
                if (additionalInfoLinkLabel != nullptr)
                {
                    additionalInfoLinkLabel->setText (withoutScheme (FirmwareSite::supportUrl()), juce::dontSendNotification);
                    additionalInfoLinkLabel->setColour (juce::Label::textColourId, juce::Colour (0xff0000ff));
                    additionalInfoLinkLabel->setNormalTextColour (juce::Colour (0xff0000ff));
                    additionalInfoLinkLabel->setMouseCursor (juce::MouseCursor::PointingHandCursor);
                    additionalInfoLinkLabel->addMouseListener (this, false);
                }
                made = additionalInfoLinkLabel.get();
            }
            else if (name == "infoNotes")
            {
                infoNotes = std::make_unique<juce::TextEditor>();
                infoNotes->setBounds (parseSkinRectangleInt (widget->getStringAttribute ("bounds")));
                infoNotes->setMultiLine (true, true);
                infoNotes->setReadOnly (true);
                infoNotes->setScrollbarsShown (true);
                infoNotes->setBorder (juce::BorderSize<int> (0));
                infoNotes->setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff000000));
                // Black on white in the light grey notice.
                infoNotes->setColour (juce::TextEditor::backgroundColourId, juce::Colours::white);
                infoNotes->setColour (juce::TextEditor::textColourId, juce::Colours::black);
                // The notice is a window of its own on the editor's look: its
                // notes take the updater's regular typeface here.
                infoNotes->setFont (withUpdaterSkinFace (skin, infoNotes->getFont()));
                made = infoNotes.get();
            }
            else if (name == "infoButtonLabel")
            {
                infoButtonLabel = makeLabel (skin, widget);
                made = infoButtonLabel.get();
            }
            else if (name == "btnOkay")
            {
                btnOkay = makeNoticeButton (skin, widget, this);
                okCentreX = getSkinInt (*widget, "centerPositionX");
                if (btnOkay != nullptr)
                {
                    btnOkay->setEnabled (false);
                    btnOkay->setAlpha (0.3f);
                }
                made = btnOkay.get();
            }
            else if (name == "releaseNotesToggle")
            {
                releaseNotesToggle = std::make_unique<juce::ToggleButton> (widget->getStringAttribute ("text"));
                releaseNotesToggle->setBounds (parseSkinRectangleInt (widget->getStringAttribute ("toggleRect")));
                releaseNotesToggle->addListener (this);
                made = releaseNotesToggle.get();
            }
            else if (name == "btnCancel")
            {
                btnCancel = makeNoticeButton (skin, widget, this);
                made = btnCancel.get();
            }
            if (made != nullptr)
                infoDialog->addAndMakeVisible (made);
        }
    }

    if (auto* view = section->getChildByName ("DownloadProgressDlg"))
    {
        setSize (getSkinInt (*view, "width"), getSkinInt (*view, "height"));
        for (auto* widget : view->getChildWithTagNameIterator ("Widget"))
        {
            const auto name = widget->getStringAttribute ("name");
            juce::Component* made = nullptr;
            if (name == "progressDownloadLabel")
            {
                progressDownloadLabel = makeLabel (skin, widget);
                if (progressDownloadLabel != nullptr)
                    progressDownloadLabel->setText ("Downloading update...", juce::dontSendNotification);
                made = progressDownloadLabel.get();
            }
            else if (name == "progressBar")
            {
                progressBar = std::make_unique<juce::ProgressBar> (shownProgress);
                progressBar->setColour (juce::ProgressBar::foregroundColourId,
                                        juce::Colour (parseSkinColour (widget->getStringAttribute ("foregroundColor"))));
                progressBar->setColour (juce::ProgressBar::backgroundColourId,
                                        juce::Colour (parseSkinColour (widget->getStringAttribute ("backgroundColor"))));
                progressBar->setBounds (parseSkinRectangleInt (widget->getStringAttribute ("bounds")));
                made = progressBar.get();
            }
            else if (name == "progressCancelButton")
            {
                progressCancelButton = makeNoticeButton (skin, widget, this);
                made = progressCancelButton.get();
            }
            if (made != nullptr)
                addAndMakeVisible (made);
        }
    }
}

void QVLFirmwareUpdate::loadSettings()
{
    juce::String folder;
    if (settings != nullptr)
        folder = settings->getValue ("FIRMWARE_UPDATE_DIR", {});

    if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder) || ! juce::File (folder).exists())
    {
        firmwareFolder = Folders::get().getHomeFolder();
        if (settings != nullptr)
            settings->setValue ("FIRMWARE_UPDATE_DIR", firmwareFolder.getFullPathName());
    }
    else
    {
        firmwareFolder = juce::File (folder);
    }

    skipCheck = settings != nullptr && settings->getBoolValue ("FIRMWARE_UPDATE_SKIP_CHECK", false);
}

int QVLFirmwareUpdate::checkForUpdate (FirmwareReleaseInfo* copy)
{
    if (skipCheck)
        return 0;
    if (! parseFirmwareFeed (modelId, release, 0))
        return 0;
    const int code = compareWithInstalled (copy);
    if (code == 2)
        showEndOfLifeNotice();
    return code;
}

int QVLFirmwareUpdate::compareWithInstalled (FirmwareReleaseInfo* copy)
{
    const auto& offered = release.version;
    const bool newer = offered.major > installed.major
                    || (offered.major == installed.major && offered.revision > installed.revision)
                    || (offered.major == installed.major && offered.revision == installed.revision && installed.beta);

    int code = 0;
    if (newer)
    {
        code = release.compatibility ? 1 : 3;
    }
    else if (release.eol)
    {
        code = 2;
    }

    if (copy != nullptr)
        *copy = release;
    return code;
}

void QVLFirmwareUpdate::showEndOfLifeNotice()
{
    // Without a skin there is nothing to show; the caller has the code.
    if (infoDialog == nullptr)
        return;

    const auto version = firmwareupdate::versionText (release.modelId, release.version.major, release.version.revision);

    if (progressCancelButton != nullptr)
    {
        progressCancelButton->setAlpha (1.0f);
        progressCancelButton->setEnabled (true);
    }
    if (infoNotes != nullptr)
        infoNotes->setText (release.releaseNotes, false);
    if (infoLabel != nullptr)
        infoLabel->setText (version + " is the final firmware version. No future updates are planned.", juce::dontSendNotification);
    if (infoButtonLabel != nullptr)
        infoButtonLabel->setText ({}, juce::dontSendNotification);

    if (btnOkay != nullptr)
    {
        btnOkay->setTopLeftPosition (okCentreX, btnOkay->getY());
        if (releaseNotesToggle == nullptr)
        {
            btnOkay->setAlpha (1.0f);
            btnOkay->setEnabled (true);
        }
    }
    if (btnCancel != nullptr)
        btnCancel->setVisible (false);

    launchOptions.dialogTitle = "Firmware Update";
    launchOptions.dialogBackgroundColour = juce::Colour (0xffd3d3d3);
    launchOptions.content.setNonOwned (infoDialog.get());
    launchOptions.componentToCentreAround = getParentComponent();
    launchOptions.escapeKeyTriggersCloseButton = true;
    launchOptions.useNativeTitleBar = true;
    launchOptions.resizable = false;
    const juce::ScopedValueSetter<bool> showing (noticeShowing, true);
    // Waits on the person: never inside a tick.
    tickmark::checkPrompt ("end-of-life notice");
    launchOptions.runModal();
}

void QVLFirmwareUpdate::closeDialogOf (juce::Component* content, int result)
{
    if (content == nullptr)
        return;
    if (auto* window = content->findParentComponentOfClass<juce::DialogWindow>())
        if (window->getContentComponent() == content)
            window->exitModalState (result);
}

void QVLFirmwareUpdate::getReleaseVersion (juce::String& text, uint32_t& major, uint32_t& revision) const
{
    major = release.version.major;
    revision = release.version.revision;
    text = firmwareupdate::versionText (release.modelId, major, revision);
}

bool QVLFirmwareUpdate::startDownload()
{
    auto thread = std::make_unique<QVLFirmwareUpdateDownloadThread> (juce::URL (release.firmware.url), &progress);
    stopTimer (downloadTimerId);
    stopTimer (progressTimerId);
    // The earlier download (cancelled when still running) and its data go.
    downloadThread = std::move (thread);
    progress = 0.0;
    shownProgress = 0.0;
    {
        const juce::ScopedLock sl (resultLock);
        downloadResult = 0;
    }
    if (! downloadThread->startThread())
    {
        downloadThread.reset();
        return false;
    }
    startTimer (downloadTimerId, downloadPollMs);
    startTimer (progressTimerId, progressPollMs);
    return true;
}

void QVLFirmwareUpdate::cancelDownload()
{
    if (downloadThread != nullptr)
        downloadThread->requestCancel();
}

bool QVLFirmwareUpdate::isDownloadRunning() const
{
    return downloadThread != nullptr && downloadThread->isThreadRunning();
}

int QVLFirmwareUpdate::getDownloadResult() const
{
    const juce::ScopedLock sl (resultLock);
    return downloadResult;
}

bool QVLFirmwareUpdate::getDownloadedData (juce::MemoryBlock& block) const
{
    // The data belongs to the thread until it has ended.
    if (downloadThread == nullptr || downloadThread->isThreadRunning())
        return false;
    const auto& data = downloadThread->getData();
    if (block.getSize() < data.getSize())
        block.setSize (data.getSize());
    if (data.getSize() > 0)
        block.copyFrom (data.getData(), 0, data.getSize());
    return block.getData() != nullptr && data.getData() != nullptr;
}

void QVLFirmwareUpdate::setProgressText (const juce::String& text)
{
    if (progressDownloadLabel != nullptr)
        progressDownloadLabel->setText (text, juce::dontSendNotification);
}

void QVLFirmwareUpdate::timerCallback (int timerId)
{
    const tickmark::Scope marked ("firmware catalogue");
    if (timerId == progressTimerId)
    {
        shownProgress = progress.load();
        return;
    }
    if (timerId != downloadTimerId)
        return;

    // The download view's window was closed: the download is cancelled.
    if (! isShowing() && downloadThread != nullptr)
        downloadThread->requestCancel();

    if (downloadThread == nullptr)
    {
        stopTimer (downloadTimerId);
        stopTimer (progressTimerId);
        return;
    }

    if (downloadThread->isThreadRunning())
    {
        shownProgress = progress.load();
        if (progress.load() == 1.0)
        {
            setProgressText ("Processing...");
            if (progressCancelButton != nullptr)
            {
                progressCancelButton->setAlpha (0.3f);
                progressCancelButton->setEnabled (false);
            }
        }
        return;
    }

    stopTimer (downloadTimerId);
    stopTimer (progressTimerId);
    shownProgress = progress.load();
    closeDialogOf (this, 0);
    {
        const juce::ScopedLock sl (resultLock);
        downloadResult = downloadThread->getResult();
    }
    sendChangeMessage();
}

void QVLFirmwareUpdate::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;
    if (button == progressCancelButton.get())
    {
        cancelDownload();
    }
    else if (button == btnOkay.get())
    {
        closeDialogOf (infoDialog.get(), 1);
    }
    else if (button == btnCancel.get())
    {
        closeDialogOf (infoDialog.get(), 0);
    }
    else if (button == releaseNotesToggle.get() && btnOkay != nullptr)
    {
        const bool ticked = releaseNotesToggle->getToggleState();
        btnOkay->setAlpha (ticked ? 1.0f : 0.3f);
        btnOkay->setEnabled (ticked);
    }
}

void QVLFirmwareUpdate::mouseDown (const juce::MouseEvent& event)
{
    if (additionalInfoLinkLabel != nullptr && event.eventComponent == additionalInfoLinkLabel.get())
        Launcher::get().openUrl (FirmwareSite::supportUrl());
}
