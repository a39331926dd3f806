#include "updater/dialog/QuorvelBotDialog.h"

#include "base/SharedUtilities.h"
#include "device/link/MidiProcessing.h"
#include "platform/EmbeddedArchives.h"
#include "platform/Folders.h"
#include "platform/ProgramClock.h"
#include "widgets/ExportFile.h"
#include "platform/UserPrompts.h"
#include "updater/catalogue/QVLFirmwareUpdate.h"
#include "updater/dialog/qbFirmwareScriptThread.h"
#include "updater/device/SyxFileType.h"
#include "updater/panels/UpdaterMessages.h"
#include "updater/panels/qbDownloadPopup.h"
#include "updater/panels/qbFirmwarePanel.h"
#include "updater/panels/qbMultiFirmwarePanel.h"
#include "updater/panels/qbTextPanel.h"

// The firmware flows: the catalogue check of every identification, the
// update notice's firmware panel, the download into memory and what becomes
// of it (the file to send, or the multi-file firmware panel for a ZIP
// release), saving a downloaded firmware, and the updater's release notes.

namespace quorvelbotfirmware
{
constexpr const char* productTitle = "Tarqon-Edit III";
constexpr const char* notValidText = "The selected file is not valid for the connected device.";
constexpr const char* releaseNotesEntry = "Quorvel-Bot-Release-Notes.txt";
constexpr const char* fallbackFirmwareName = "firmware.syx";

bool isFirmwareType (int type) noexcept
{
    return type == syxFirmware || type == syxAppliedAfterReboot || type == syxCabPack;
}

}

juce::String QuorvelBotDialog::defaultFirmwareFileName (const juce::String& url)
{
    // Either separator ends a folder; "." and "..", and what is left empty,
    // are refused.
    const auto cut = juce::jmax (url.lastIndexOfChar ('/'), url.lastIndexOfChar ('\\'));
    auto name = makeLegalFileName (cut >= 0 ? url.substring (cut + 1) : url).trim();
    name = name.trimCharactersAtStart (".~");
    return name.isEmpty() ? juce::String (quorvelbotfirmware::fallbackFirmwareName) : name;
}

//==============================================================================
void QuorvelBotDialog::startFirmwareCheck()
{
    if (firmwareCheckThread != nullptr)
        return;
    // The catalogue whose notice is on screen is still inside its modal
    // loop: it is replaced only once the notice has closed.
    if (catalogue != nullptr && catalogue->isNoticeShowing())
        return;

    // A download of the catalogue being replaced ends with it: its popup
    // goes too.
    if (firmwareDownloading)
    {
        firmwareDownloading = false;
        closeDownloadPopup();
    }
    catalogue.reset();
    catalogue = std::make_unique<QVLFirmwareUpdate> (skin, model.id, versionInfo.major, versionInfo.minor, firmwareVersionText,
                                                     getUserSettings());
    catalogue->addChangeListener (this);

    if (catalogue->skipCheck)
    {
        uint32_t major = 0, revision = 0;
        catalogue->getReleaseVersion (releaseVersionText, major, revision);
        releaseMajor = static_cast<int> (major);
        releaseRevision = static_cast<int> (revision);
        if (forceFirmwareNotice && releaseInfo.modelId != 0)
        {
            if (isReleaseSkipped (model.id, releaseMajor, releaseRevision))
            {
                firmwareCheckDone = true;
                firmwareCheckHold.end();
                return;
            }
            firmwareUpdateAvailable = true;
        }
        else
        {
            firmwareUpdateAvailable = false;
        }
        firmwareCheckDone = true;
        firmwareCheckHold.end();
        return;
    }

    if (cachedCatalogueValid && cachedCatalogueModel == model.id
        && ProgramClock::elapsed (cachedCatalogueTimeMs, ProgramClock::reading()) < catalogueCacheMs)
    {
        evaluateFirmwareCatalogue (true, cachedRelease);
        return;
    }

    checkedMajor = static_cast<int> (versionInfo.major);
    checkedMinor = static_cast<int> (versionInfo.minor);
    firmwareCheckThread = std::make_unique<qbFirmwareScriptThread> (model.id, qbFirmwareScriptThread::defaultTimeoutMs);
    firmwareCheckThread->startThread();
}

void QuorvelBotDialog::collectFirmwareCheck()
{
    if (firmwareCheckThread == nullptr || firmwareCheckThread->isThreadRunning())
        return;

    const auto thread = std::move (firmwareCheckThread);
    if (thread->result)
    {
        cachedCatalogueValid = true;
        cachedCatalogueModel = thread->model;
        cachedCatalogueTimeMs = ProgramClock::reading();
        cachedRelease = thread->release;
    }

    // A check started for another unit, model or firmware is dropped; the
    // next tick starts a new one.
    if (versionValid && catalogue != nullptr && thread->model == model.id
        && static_cast<int> (versionInfo.major) == checkedMajor && static_cast<int> (versionInfo.minor) == checkedMinor)
        evaluateFirmwareCatalogue (thread->result, thread->release);
    else
        firmwareCheckHold.end();
}

void QuorvelBotDialog::evaluateFirmwareCatalogue (bool fetched, const FirmwareReleaseInfo& release)
{
    if (catalogue == nullptr)
        return;

    int code = 0;
    if (fetched && ! catalogue->skipCheck)
    {
        catalogue->release = release;
        code = catalogue->compareWithInstalled (&releaseInfo);
    }

    uint32_t major = 0, revision = 0;
    catalogue->getReleaseVersion (releaseVersionText, major, revision);
    releaseMajor = static_cast<int> (major);
    releaseRevision = static_cast<int> (revision);

    if (forceFirmwareNotice && code == 0 && releaseInfo.modelId != 0)
        code = 1;

    // The check ends inside the poll tick: the end-of-life notice opens once
    // the tick has returned, for the catalogue that found it.
    if (code == 2)
        juce::MessageManager::callAsync ([found = juce::Component::SafePointer<QVLFirmwareUpdate> (catalogue.get())] {
            if (found != nullptr)
                found->showEndOfLifeNotice();
        });

    switch (code)
    {
        case 0: firmwareUpdateAvailable = false; break;
        case 1:
            if (! isReleaseSkipped (model.id, releaseMajor, releaseRevision))
                firmwareUpdateAvailable = true;
            break;
        case 3: firmwareUpdateAvailable = true; break;
        default: break;
    }

    firmwareCheckDone = true;
    firmwareCheckHold.end();
}

//==============================================================================
void QuorvelBotDialog::showFirmwarePanel()
{
    if (! firmwareUpdateAvailable || firmwareDownloading || catalogue == nullptr || skin == nullptr)
        return;

    closeSelectionPanels();
    firmwarePanel = std::make_unique<qbFirmwarePanel> (*skin);
    firmwarePanel->setRelease (versionInfo, releaseInfo);
    firmwarePanel->setListener (this);
    firmwarePanel->setBounds (qbPanel::panelX, qbPanel::panelY, qbPanel::panelWidth, qbPanel::panelHeight);
    addAndMakeVisible (firmwarePanel.get());
    firmwarePanel->toFront (false);
    if (firmwarePanel->isShowing())
        firmwarePanel->grabKeyboardFocus();
    setMainControlsVisible (false);
    repaint();
}

bool QuorvelBotDialog::acceptDownloadedFirmware (const juce::MemoryBlock& data)
{
    using namespace quorvelbotfirmware;
    if (! sendMode || device == nullptr)
        return false;

    // Downloaded bytes go to the unit only when they are one of its firmware
    // kinds; anything else is refused and not kept.
    device->setDeviceInfo (model.id, versionInfo, deviceInfo);
    juce::String message;
    if (! isFirmwareType (device->classifyFile (data, message)))
    {
        fileData.reset();
        fileType = 0;
        filePath.clear();
        fileDisplayName.clear();
        firmwareInMemory = false;
        repaint();
        showUpdaterMessage (UserMessages::Icon::info, productTitle, notValidText, {}, this);
        return false;
    }
    setFileToSend (data, {}, true);
    return firmwareInMemory && ! fileData.isEmpty();
}

qbMultiFirmwarePanel* QuorvelBotDialog::getMultiFirmwarePanelShown() const noexcept
{
    return dynamic_cast<qbMultiFirmwarePanel*> (multiFirmwarePanel);
}

void QuorvelBotDialog::firmwareDownloadFinished()
{
    using namespace quorvelbotfirmware;
    firmwareDownloading = false;
    closeDownloadPopup();
    if (catalogue == nullptr)
        return;

    switch (catalogue->getDownloadResult())
    {
        case 1:
        {
            juce::MemoryBlock bytes;
            catalogue->getDownloadedData (bytes);
            if (bytes.isEmpty())
                break;
            if (releaseInfo.firmware.isZip)
            {
                auto* panel = device != nullptr ? dynamic_cast<qbMultiFirmwarePanel*> (device->getMultiFirmwarePanel()) : nullptr;
                if (panel == nullptr)
                    break;
                closeSelectionPanels();
                panel->setDeviceInfo (versionInfo, deviceInfo);
                panel->setRelease (bytes, releaseInfo);
                panel->setProgressSource (engineTransport);
                panel->setListener (this);
                multiFirmwarePanel = panel;
                panel->setBounds (qbPanel::panelX, qbPanel::panelY, qbPanel::panelWidth, qbPanel::panelHeight);
                addAndMakeVisible (panel);
                panel->toFront (false);
                panel->updateTransferState (deviceIdentified, busy, postTransferWait);
                if (panel->isShowing())
                    panel->grabKeyboardFocus();
                setMainControlsVisible (false);
                repaint();
            }
            else
            {
                acceptDownloadedFirmware (bytes);
            }
            break;
        }
        case 2:
            showUpdaterMessage (UserMessages::Icon::info, productTitle, "Update canceled.", {}, this);
            break;
        case 3:
            showUpdaterMessage (UserMessages::Icon::warning, productTitle, "Download error.", {}, this);
            break;
        default:
            break;
    }
}

void QuorvelBotDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != nullptr && source == catalogue.get())
        firmwareDownloadFinished();
}

//==============================================================================
void QuorvelBotDialog::saveDownloadedFirmware()
{
    using namespace quorvelbotfirmware;
    if (! (ctrlKeyReader && ctrlKeyReader()) || ! firmwareInMemory)
        return;

    const auto setting = getFolder (false);
    const juce::File folder (juce::File::isAbsolutePath (setting) ? setting : Folders::get().getHomeFolder().getFullPathName());
    auto initial = folder.getChildFile (defaultFirmwareFileName (releaseInfo.firmware.url));
    if (! initial.isAChildOf (folder))
        initial = folder.getChildFile (fallbackFirmwareName);

    // The chooser runs a modal loop in which the unit may go, and the
    // dialog forgets its file with it: what is written is the firmware as
    // it is now. A save to a file needs no unit.
    const juce::MemoryBlock firmware (fileData);
    if (firmware.isEmpty())
        return;
    const auto chosen = exportfile::chooseFileToExport ("Save Firmware", initial, ".syx", productTitle);
    if (chosen == juce::File())
        return;

    const auto error = writeMemoryBlockToFile (chosen, firmware);
    if (error.isNotEmpty())
        showUpdaterMessageAsync (productTitle, error, {}, this);
    else
        setFolder (false, chosen.getParentDirectory().getFullPathName());
}

//==============================================================================
void QuorvelBotDialog::showDownloadPopup (juce::Component* content, std::function<void()> cancelCallback)
{
    closeDownloadPopup();
    auto popup = std::make_unique<qbDownloadPopup> (content);
    popup->onCancel = std::move (cancelCallback);
    downloadPopup = std::move (popup);
    addAndMakeVisible (downloadPopup.get());
    downloadPopup->setBounds (getLocalBounds());
    downloadPopup->toFront (true);
    if (downloadPopup->isShowing())
        downloadPopup->grabKeyboardFocus();
}

void QuorvelBotDialog::closeDownloadPopup()
{
    if (downloadPopup == nullptr)
        return;
    removeChildComponent (downloadPopup.get());
    downloadPopup.reset();
    repaint();
}

//==============================================================================
juce::String QuorvelBotDialog::formatVersion (int a, int b, int c)
{
    juce::String text;
    text << a << "." << b;
    if (c != 0)
        text << "." << c;
    return text;
}

juce::String QuorvelBotDialog::ownVersionText() const
{
    return updaterVersionSet ? formatVersion (versionMajor, versionMinor, versionPatch) : formatVersion (1, 15, 3);
}

void QuorvelBotDialog::showReleaseNotes()
{
    using namespace quorvelbotfirmware;
    juce::String notes;
    if (auto archive = EmbeddedArchives::openUpdaterArchive())
        EmbeddedArchives::readEntryAsText (*archive, releaseNotesEntry, notes);

    closeReleaseNotes();
    releaseNotesPanel = std::make_unique<qbTextPanel>();
    releaseNotesPanel->setTitle ("RELEASE NOTES");
    releaseNotesPanel->addLine ("Quorvel-Bot " + ownVersionText(), 0xffd2d2d2);
    releaseNotesPanel->setBodyText (notes, { 25, 94, 560, 346 });
    releaseNotesPanel->setButtons ("Close", {}, true);
    releaseNotesPanel->setListener (this);
    releaseNotesPanel->setBounds (qbPanel::panelX, qbPanel::panelY, qbPanel::panelWidth, qbPanel::panelHeight);
    showSheet (releaseNotesPanel.get(), true);
}

void QuorvelBotDialog::closeReleaseNotes()
{
    if (releaseNotesPanel == nullptr)
        return;
    releaseNotesPanel->setListener (nullptr);
    showSheet (releaseNotesPanel.get(), false);
    releaseNotesPanel.reset();
}
