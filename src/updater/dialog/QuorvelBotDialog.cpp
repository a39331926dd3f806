#include "updater/dialog/QuorvelBotDialog.h"
#include "controls/UnitPlace.h"
#include "base/SharedUtilities.h"

#include "device/link/MidiProcessing.h"
#include "device/link/SysExMultiMsgTimer.h"
#include "device/link/SysExRequest.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/nam/NamModelConverter.h"
#include "irnam/nam/NamSysExMessages.h"
#include "library/PresetDumpNameReader.h"
#include "platform/Folders.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "updater/catalogue/QVLFirmwareUpdate.h"
#include "updater/dialog/qbFirmwareScriptThread.h"
#include "updater/panels/qbFirmwarePanel.h"
#include "updater/panels/qbTextPanel.h"
#include "updater/panels/UpdaterHost.h"
#include "updater/look/qbLinkButton.h"
#include "updater/look/qbUpdateNotice.h"
#include "updater/panels/UpdaterMessages.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLProgressBar.h"
#include "widgets/RectTextButton.h"

// Construction, the dialog's settings and folders, the file to send and the
// names of received files, and the sheets laid over the dialog.

namespace quorvelbotdialogfiles
{
constexpr const char* sendDirKey = "SEND_DIR";
constexpr const char* receiveDirKey = "RCV_DIR";
constexpr const char* skipKey = "SKIP_FW";
constexpr const char* hideLegacyKey = "HIDE_LEGACY";
constexpr const char* productTitle = "Tarqon-Edit III";
// No file the updater sends (a firmware image the largest) comes near this
// size, the limit of every SysEx file the program reads.
constexpr juce::int64 maxSysExFileBytes = 128 * 1024 * 1024;
constexpr FileLimit sysExFileLimit { maxSysExFileBytes, "any SysEx file of the unit" };

// The dialog's own settings file: "Quorvel-Bot.settings" in the folder
// "Quorvel-Bot" beside the editor's application-data folder (both inside
// the maker's folder).
juce::File settingsFile()
{
    const auto appData = Folders::get().getAppDataFolder();
    if (appData == juce::File())
        return {};
    return appData.getSiblingFile ("Quorvel-Bot").getChildFile ("Quorvel-Bot.settings");
}

// A value names something that exists.
bool isUsableFolderValue (const juce::String& value)
{
    if (value.isEmpty() || ! juce::File::isAbsolutePath (value))
        return false;
    const juce::File f (value);
    return f.getFullPathName().isNotEmpty() && f.exists();
}

// One legal file name component out of text from the unit: the characters a
// file name may not hold removed, and "." and ".." (and what is left empty)
// refused.
juce::String legalComponent (const juce::String& text)
{
    auto name = makeLegalFileName (text).trim();
    while (name.startsWithChar ('.'))
        name = name.substring (1);
    return name;
}
}

QuorvelBotDialog::QuorvelBotDialog (MidiProcessing* transportToUse, SkinManager* skinToUse, const PortPass* portPass)
    : engineTransport (transportToUse), portsPass (portPass), skin (skinToUse)
{
    // The dialog's requests go to the transport it was given.
    ComponentComm::transport = transportToUse;
    ownPresetReader = std::make_unique<PresetDumpNameReader>();
    presetReader = ownPresetReader.get();
    ctrlKeyReader = [] { return juce::ModifierKeys::getCurrentModifiersRealtime().isCtrlDown(); };

    versionQueryHold = HoldTimer (3000);
    deviceInfoQueryHold = HoldTimer (3000);
    firmwareCheckHold = HoldTimer (10000);

    // Settings and folders.
    if (openSettings())
    {
        checkFolderSetting (quorvelbotdialogfiles::sendDirKey);
        checkFolderSetting (quorvelbotdialogfiles::receiveDirKey);
    }
    loadSkipList();

    // The widgets come from the skin's "QuorvelBotDialog" section; without
    // one the dialog has none.
    buildFromSkin (skin);

    registerUpdaterHost (this, skin, [this] (juce::Component* component, bool show) { showSheet (component, show); });
    setOpaque (true);
    setSize (dialogWidth, dialogHeight);
    startTimer (pollIntervalMs);

    // Inside the editor the updater never looks for a newer version of
    // itself.
    if (btnCheckUpdate != nullptr)
    {
        btnCheckUpdate->setVisible (false);
        btnCheckUpdate->setEnabled (false);
    }
}

QuorvelBotDialog::~QuorvelBotDialog()
{
    stopTimer();
    cancelPendingUpdate();
    closeDownloadPopup();
    closeReleaseNotes();
    if (catalogue != nullptr)
        catalogue->removeChangeListener (this);
    firmwareCheckThread.reset();
    unregisterUpdaterHost (this);
    closeSelectionPanels();
    closeMultiFirmwarePanel();
    if (auto* sheet = currentSheet.getComponent())
        removeChildComponent (sheet);
    currentSheet = nullptr;
    // Closed with a transfer running (the editor closing): a send does not
    // go on unobserved, and what a backup received is kept.
    stopTransfers();
    saveSettings();
    {
        const juce::InterProcessLock::ScopedLockType lock (settingsLock);
        settings.reset();
    }
    receiveTick.reset();
    forgetRequest (receiveRequest);
    receiveRequest = nullptr;
}

//==============================================================================
bool QuorvelBotDialog::openSettings()
{
    if (settings != nullptr)
        return true;
    if (settingsTried)
        return false;
    settingsTried = true;

    const auto file = quorvelbotdialogfiles::settingsFile();
    if (file == juce::File() || ! file.getParentDirectory().createDirectory().wasOk())
        return false;

    juce::PropertiesFile::Options options;
    options.applicationName = "Quorvel-Bot";
    options.filenameSuffix = ".settings";
    options.folderName = "Quorvel Audio/Quorvel-Bot";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = &settingsLock;

    const juce::InterProcessLock::ScopedLockType lock (settingsLock);
    settings = std::make_unique<XmlPropertiesFile> (file, options);
    return true;
}

XmlPropertiesFile* QuorvelBotDialog::getUserSettings()
{
    openSettings();
    return settings.get();
}

void QuorvelBotDialog::checkFolderSetting (const juce::String& key)
{
    auto* s = getUserSettings();
    if (s == nullptr || quorvelbotdialogfiles::isUsableFolderValue (s->getValue (key)))
        return;
    const auto home = Folders::get().getHomeFolder();
    s->setValue (key, home == juce::File() ? juce::String() : home.getFullPathName());
}

bool QuorvelBotDialog::saveSettings()
{
    saveSkipList();
    auto* s = settings.get();
    if (s == nullptr)
        return true;
    s->removeValue (quorvelbotdialogfiles::hideLegacyKey);
    const juce::InterProcessLock::ScopedLockType lock (settingsLock);
    return ! s->needsToBeSaved() || s->save();
}

juce::String QuorvelBotDialog::getFolder (bool send)
{
    auto* s = getUserSettings();
    return s == nullptr ? juce::String() : s->getValue (send ? quorvelbotdialogfiles::sendDirKey : quorvelbotdialogfiles::receiveDirKey);
}

void QuorvelBotDialog::setFolder (bool send, const juce::String& path)
{
    if (auto* s = getUserSettings())
        s->setValue (send ? quorvelbotdialogfiles::sendDirKey : quorvelbotdialogfiles::receiveDirKey, path);
}

//==============================================================================
int QuorvelBotDialog::indexOfSkipEntry (int modelNumber) const
{
    for (size_t i = 0; i < skipList.size(); ++i)
        if (skipList[i].model == modelNumber)
            return static_cast<int> (i);
    return -1;
}

bool QuorvelBotDialog::isReleaseSkipped (int modelNumber, int major, int revision) const
{
    const auto i = indexOfSkipEntry (modelNumber);
    if (i < 0)
        return false;
    const auto& e = skipList[(size_t) i];
    return e.major > major || (e.major == major && e.revision >= revision);
}

void QuorvelBotDialog::setSkipEntry (int modelNumber, int major, int revision)
{
    const auto i = indexOfSkipEntry (modelNumber);
    if (i >= 0)
        skipList[(size_t) i] = { modelNumber, major, revision };
    else
        skipList.push_back ({ modelNumber, major, revision });
}

void QuorvelBotDialog::removeSkipEntry (int modelNumber)
{
    const auto i = indexOfSkipEntry (modelNumber);
    if (i >= 0)
        skipList.erase (skipList.begin() + i);
}

void QuorvelBotDialog::loadSkipList()
{
    skipList.clear();
    auto* s = getUserSettings();
    if (s == nullptr)
        return;
    skipList = parseSkipList (s->getValue (quorvelbotdialogfiles::skipKey));
}

std::vector<QuorvelBotDialog::SkipEntry> QuorvelBotDialog::parseSkipList (const juce::String& text)
{
    std::vector<SkipEntry> list;
    const auto pieces = juce::StringArray::fromTokens (text, ";", "");
    for (auto piece : pieces)
    {
        piece = piece.removeCharacters ("[]");
        const auto parts = juce::StringArray::fromTokens (piece, ",", "");
        if (parts.size() != 3)
            continue;
        const SkipEntry e { parts[0].getIntValue(), parts[1].getIntValue(), parts[2].getIntValue() };
        if (e.model != 0)
            list.push_back (e);
    }
    return list;
}

void QuorvelBotDialog::saveSkipList()
{
    auto* s = settings.get();
    if (s == nullptr)
        return;
    juce::String text;
    for (const auto& e : skipList)
        text << "[" << e.model << "," << e.major << "," << e.revision << "];";
    if (text != s->getValue (quorvelbotdialogfiles::skipKey))
        s->setValue (quorvelbotdialogfiles::skipKey, text);
}

//==============================================================================
void QuorvelBotDialog::browseForFile()
{
    const auto start = getFolder (sendMode);
    auto value = start;
    if (sendMode)
    {
        // A file is chosen: the updater checks the unit it began with itself.
        const auto bound = PromptPlace::unitIndependent();
        const auto chosen = UserPrompts::get().chooseFileToOpen ("Select a file", juce::File (start), "*.syx");
        if (chosen != juce::File())
        {
            value = chosen.getParentDirectory().getFullPathName();
            openFileToSend (chosen.getFullPathName());
        }
    }
    else
    {
        // A folder is chosen: no unit is needed.
        const auto bound = PromptPlace::unitIndependent();
        const auto chosen = UserPrompts::get().chooseFolder ("Choose save location", juce::File (start));
        if (chosen != juce::File() && chosen.isDirectory())
            value = chosen.getFullPathName();
    }
    setFolder (sendMode, value);
}

void QuorvelBotDialog::showFileLocation()
{
    if (sendMode && firmwareInMemory)
    {
        showUpdaterMessage (UserMessages::Icon::info, quorvelbotdialogfiles::productTitle,
                            "The downloaded firmware file is contained in Quorvel-Bot memory. It is not written to disk.",
                            {}, this);
        return;
    }
    if (sendMode)
    {
        const auto path = filePath.isNotEmpty() ? filePath : getFolder (true);
        if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).exists())
            Launcher::get().revealFile (juce::File (path));
        return;
    }
    const auto folder = getFolder (false);
    if (folder.isNotEmpty() && juce::File::isAbsolutePath (folder) && juce::File (folder).isDirectory())
        Launcher::get().openFolder (juce::File (folder));
}

void QuorvelBotDialog::openFileToSend (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;
    const juce::File file (path);
    if (! file.existsAsFile())
        return;

    // A file far larger than any the unit takes is refused before anything
    // of it is read (a multi-GB file would hold the window while it loads).
    const bool namModel = file.hasFileExtension (".nam");
    juce::MemoryBlock block;
    const auto read = readFileWithin (file, namModel ? NamConversion::fileLimit : quorvelbotdialogfiles::sysExFileLimit,
                                      block);
    if (read.wasTooLarge())
    {
        showUpdaterMessage (UserMessages::Icon::info, quorvelbotdialogfiles::productTitle, read.error, {}, this);
        fileData.reset();
        fileType = 0;
        filePath.clear();
        fileDisplayName.clear();
        return;
    }
    if (! read.ok())
        return;

    if (file.hasFileExtension (".nam"))
    {
        block.reset();
        int status = 0;
        namFileToSysEx (path, 0, versionInfo.model, block, &status);
        if (status == 2)
        {
            showUpdaterMessage (UserMessages::Icon::info, quorvelbotdialogfiles::productTitle, notNamA2Message (path), {},
                                this);
            fileData.reset();
            fileType = 0;
            filePath.clear();
            fileDisplayName.clear();
            return;
        }
    }
    setFileToSend (block, path, false);
}

void QuorvelBotDialog::setFileToSend (const juce::MemoryBlock& data, const juce::String& path, bool inMemory)
{
    if (! sendMode || device == nullptr)
        return;

    device->setDeviceInfo (model.id, versionInfo, deviceInfo);
    juce::String message;
    const auto type = device->classifyFile (data, message);

    const auto clearFile = [this] (int newType) {
        fileData.reset();
        fileType = newType;
        filePath.clear();
        fileDisplayName.clear();
        firmwareInMemory = false;
    };

    if (type == syxUnrecognised)
    {
        clearFile (0);
        showUpdaterMessage (UserMessages::Icon::info, quorvelbotdialogfiles::productTitle,
                            "The selected file is not valid for the connected device.", {}, this);
        return;
    }
    if (type == syxRefused || type == syxOtherModel)
    {
        clearFile (type);
        showUpdaterMessage (UserMessages::Icon::info, quorvelbotdialogfiles::productTitle, message, {}, this);
        return;
    }

    fileData = data;
    firmwareInMemory = inMemory;
    fileType = type;
    if (inMemory)
    {
        fileDisplayName = model.name + " firmware " + releaseVersionText;
        filePath.clear();
    }
    else
    {
        filePath = path;
        const auto cut = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
        fileDisplayName = cut >= 0 ? path.substring (cut + 1) : path;
    }
    progressValue = 0.0;
    repaint();
}

//==============================================================================
juce::String QuorvelBotDialog::readReceivedName (const juce::MemoryBlock& data)
{
    const auto* d = static_cast<const uint8_t*> (data.getData());
    if (data.getSize() <= 5 || d[0] != 0xF0 || d[1] != 0x00 || d[2] != 0x7E || d[3] != 0x21)
        return {};

    juce::String name;
    const uint8_t function = d[5];
    if (function == 0x54)
    {
        if (getNamSysExName (data, name))
            name = name.trim();
        else
            name = "empty";
    }
    else if (function == 0x5A || function == 0x7A)
    {
        juce::MemoryBlock block;
        if (decodeSysExDump (data, block))
        {
            const bool emptySlot = block.getSize() >= 2 && static_cast<const uint8_t*> (block.getData())[0] == 0xFF
                                   && static_cast<const uint8_t*> (block.getData())[1] == 0xFF;
            juce::String irName;
            if (! emptySlot && readIrName (block, irName))
            {
                // Bytes with the top bit set become blanks.
                for (auto c : irName)
                    name += (c >= 0x80 ? juce::juce_wchar (' ') : c);
            }
        }
    }
    else if (function == 0x77)
    {
        if (presetReader != nullptr && presetReader->loadSysEx (data, d[4]))
            name = presetReader->getPresetName().trim();
    }
    return name;
}

juce::String QuorvelBotDialog::makeReceivedFilePath (const juce::MemoryBlock& data, const juce::String& prefix)
{
    using namespace quorvelbotdialogfiles;
    const juce::File folder (juce::File::isAbsolutePath (getFolder (false)) ? getFolder (false)
                                                                            : Folders::get().getHomeFolder().getFullPathName());

    auto name = legalComponent (readReceivedName (data));
    if (name.isEmpty())
        name = "Unnamed";
    // The prefix comes from the device object; the whole base is one legal
    // component all the same, so that the file lands in the folder.
    auto base = legalComponent (prefix + name);
    if (base.isEmpty())
        base = "Unnamed";

    auto result = folder.getNonexistentChildFile (base, ".syx", true);
    if (! result.isAChildOf (folder))
        result = folder.getNonexistentChildFile ("Unnamed", ".syx", true);
    return result.getFullPathName();
}

//==============================================================================
void QuorvelBotDialog::clearFileAndTransferState()
{
    versionValid = false;
    versionInfo = {};
    deviceInfoValid = false;
    deviceInfo = {};
    firmwareVersionText.clear();
    deviceIdentified = false;
    numberingRequestSent = false;
    versionQueryHold.end();
    deviceInfoQueryHold.end();
    firmwareCheckHold.end();
    firmwareCheckDone = false;
    postTransferWait = false;
    param114ResetPending = false;

    fileData.reset();
    filePath.clear();
    fileDisplayName.clear();
    fileType = 0;
    firmwareInMemory = false;
    forceFirmwareNotice = false;
    firmwareUpdateAvailable = false;
    releaseInfo = FirmwareReleaseInfo();

    // Only the updater's own transfer is reset: another owner reads its own.
    bool sending = false;
    if (engineTransport != nullptr && ownTransferId != 0)
    {
        auto& sender = engineTransport->getMultiMsgTimer();
        sender.resetStateOf (ownTransferId);
        sending = sender.getStateOf (ownTransferId) == SysExMultiMsgTimer::running;
        if (! sending)
            ownTransferId = 0;
    }
    // A send that is no longer running is over; a backup's request in flight
    // is retried once the unit answers again.
    if (! sending && receiveRequest == nullptr)
        busy = false;
}

void QuorvelBotDialog::setSendMode (bool send)
{
    if (! send && sendMode && device != nullptr && ! device->usesInputPort())
        resetPorts (true);
    if (send && ! sendMode)
    {
        closeSelectionPanels();
        closeMultiFirmwarePanel();
    }
    sendMode = send;
    repaint();
}

void QuorvelBotDialog::showSheet (juce::Component* component, bool show)
{
    if (component == nullptr)
        return;
    if (show)
    {
        currentSheet = component;
        component->setVisible (true);
        addAndMakeVisible (component);
        component->toFront (false);
        setMainControlsVisible (false);
        if (component->isShowing())
            component->grabKeyboardFocus();
    }
    else
    {
        removeChildComponent (component);
        if (currentSheet == component)
            currentSheet = nullptr;
        if (! isOverlayShown())
            setMainControlsVisible (true);
    }
    repaint();
}

bool QuorvelBotDialog::isOverlayShown() const
{
    return backupPanel != nullptr || firmwarePanel != nullptr || multiFirmwarePanel != nullptr || currentSheet != nullptr;
}

bool QuorvelBotDialog::isInterestedInFileDrag (const juce::StringArray& files)
{
    return files.size() == 1 && engineTransport != nullptr && engineTransport->isOutputOpen() && ! busy
           && ! postTransferWait && backupPanel == nullptr && firmwarePanel == nullptr && multiFirmwarePanel == nullptr;
}

void QuorvelBotDialog::fileDragEnter (const juce::StringArray&, int, int)
{
    dragHover = true;
    repaint();
}

void QuorvelBotDialog::fileDragMove (const juce::StringArray&, int, int)
{
}

void QuorvelBotDialog::fileDragExit (const juce::StringArray&)
{
    dragHover = false;
    repaint();
}

void QuorvelBotDialog::filesDropped (const juce::StringArray& files, int, int)
{
    const auto path = files.isEmpty() ? juce::String() : files[0];
    const bool absolute = path.isNotEmpty() && juce::File::isAbsolutePath (path);
    if (sendMode)
    {
        if (absolute && juce::File (path).existsAsFile())
        {
            openFileToSend (path);
            setFolder (true, path);
        }
    }
    else if (absolute && juce::File (path).isDirectory())
    {
        setFolder (false, path);
    }
    dragHover = false;
    repaint();
}
