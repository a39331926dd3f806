#include "perform/SongSetListDlg.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "base/SharedUtilities.h"
#include "controls/UnitPlace.h"
#include "device/engine/Tier3DeviceManager.h"
#include "skin/K3SkinManager.h"
#include "widgets/ExportFile.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLProgressBar.h"
#include "platform/UserPrompts.h"
#include "platform/WorkerStop.h"

namespace
{
const juce::String songDialogTitle { "Tarqon-Edit III" };

// A folder setting as a folder to open a chooser in (none for a setting
// that is not an absolute path).
juce::File songFolderOfSetting (const juce::String& setting)
{
    return juce::File::isAbsolutePath (setting) ? juce::File (setting) : juce::File();
}
}

SongSetListDlg::SongSetListDlg()
    : K3ComponentComm ("the songs dialog"),
      presetInfo ((size_t) presetInfoCount)
{
    setName ("SongSetListDlg");
    if (auto* services = ServiceRegistry::getInstance())
        skin = services->getSkinManager();
    setSize (contentWidth, contentHeight);
    currentSongHold.currentValue = -1;
    currentSongHold.previousValue = -1;
    songsModel.owner = this;
    buildFromSkin();
    watchedBlocks.addObject ((int16_t) songEffectId);
}

SongSetListDlg::~SongSetListDlg()
{
    // A job still running is asked to stop and waited for: it ends within
    // the round trip in hand.
    if (jobThread != nullptr)
    {
        workerstop::stop (jobThread.get(), SongSetListThread::stopWaitMs);
        jobThread.reset();
    }
    if (deviceManager != nullptr)
        deviceManager->removeChangeListener (this);
    for (auto& row : sections)
    {
        if (row.preset != nullptr)
        {
            row.preset->closePicker();
            row.preset->removeChangeListener (this);
        }
        if (row.scene != nullptr)
            row.scene->removeChangeListener (this);
    }
    if (songPicker != nullptr)
        songPicker->closePicker();
    if (songsTable != nullptr)
    {
        songsTable->setModel (nullptr);
        songsTable->setLookAndFeel (nullptr);
    }
    setListTable.reset();
    songsTable.reset();
    songsLook.reset();
}

int SongSetListDlg::getCurrentSetList() const noexcept
{
    const int value = currentSetListHold.currentValue;
    return isSetListNumber (value) ? value : 0;
}

void SongSetListDlg::setCurrentSetList (int setList) noexcept
{
    const int value = isSetListNumber (setList) ? setList : 0;
    currentSetListHold.previousValue = currentSetListHold.currentValue;
    currentSetListHold.currentValue = value;
}

//==============================================================================
juce::File SongSetListDlg::chooseImportFile (const juce::String& title, const juce::String& pattern)
{
    const juce::String folder = settings != nullptr ? settings->getImportFolder() : juce::String();
    // The file is imported into the unit the chooser was opened for.
    const PromptPlace bound (applicationDeviceManager(), "the file chooser", PlaceWidth::connection);
    const auto chosen = UserPrompts::get().chooseFileToOpen (title, songFolderOfSetting (folder), pattern);
    if (chosen == juce::File())
        return {};

    if (settings != nullptr)
        settings->mruDirImport = chosen.getParentDirectory().getFullPathName();
    return chosen;
}

juce::File SongSetListDlg::chooseExportFile (const juce::String& title, const juce::String& baseName,
                                             const juce::String& extension)
{
    juce::String folder = settings != nullptr ? settings->getRecentFolder() : juce::String();
    if (settings == nullptr)
        GlobalConfiguration::ensureDocumentsFolderIfMissing (folder);

    juce::File proposed;
    if (const auto where = songFolderOfSetting (folder); where != juce::File())
        makeTimestampedFile (where, baseName, extension, true, proposed);

    // The name gets its extension before anyone is asked whether an existing
    // file of that name may be replaced.
    const auto chosen = exportfile::chooseFileToExport (title, proposed, extension, songDialogTitle);
    if (chosen == juce::File())
        return {};

    if (settings != nullptr)
        settings->mruDirectory = chosen.getParentDirectory().getFullPathName();
    return chosen;
}

//==============================================================================
void SongSetListDlg::importSongs()
{
    // The file's songs go to the unit that was there when the chooser
    // opened; its going meanwhile drops them, and the user is told.
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace placeBound (applicationDeviceManager(), BoundPrompt::songsImportQuestion, PlaceWidth::connection);
    const auto& place = placeBound.getPlace();
    const auto file = chooseImportFile ("Import Songs", "*" + juce::String (songsExtension));
    if (file == juce::File())
        return;

    FileDevice device;
    const auto error = readSongsFile (file, device);
    if (error.isNotEmpty())
    {
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, songDialogTitle, error);
        return;
    }

    const auto question = juce::String::formatted ("You are about to overwrite %d songs.\nDo you want to continue?",
                                                   songList.size());
    if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::info, songDialogTitle, question))
        return;
    if (! unitStayed (place))
        return;

    if (jobThread != nullptr)
        return;
    jobThread = std::make_unique<SongSetListThread> (deviceInfo);
    jobThread->startImportSongs (songList);
}

void SongSetListDlg::importSetLists()
{
    // The set list a single one replaces is the one shown when the chooser
    // opens, on the unit that was there then.
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace placeBound (applicationDeviceManager(), BoundPrompt::setListsImportQuestion, PlaceWidth::connection);
    const auto& place = placeBound.getPlace();
    const int shownSetList = getCurrentSetList();
    const auto file = chooseImportFile ("Import Setlists", "*" + juce::String (setListExtension));
    if (file == juce::File())
        return;

    FileDevice device;
    const auto error = readSetListFile (file, device);
    if (error.isNotEmpty())
    {
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, songDialogTitle, error);
        return;
    }

    // A file without set lists would have nothing to write: no question.
    if (setListList.isEmpty())
        return;

    int32_t target = -1;
    juce::String question;
    if (setListList.size() == 1)
    {
        target = shownSetList;
        question = "You are about to overwrite the current setlist.\nDo you want to continue?";
    }
    else
    {
        question = juce::String::formatted ("You are about to overwrite %d setlists.\nDo you want to continue?",
                                            setListList.size());
    }

    if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::info, songDialogTitle, question))
        return;
    // A single set list replaces the one shown when the chooser opened.
    if (target >= 0 ? ! setListStayed (place, target) : ! unitStayed (place))
        return;

    if (jobThread != nullptr)
        return;
    jobThread = std::make_unique<SongSetListThread> (deviceInfo);
    jobThread->startImportSetLists (target, setListList);
}

void SongSetListDlg::saveExportedSongs()
{
    const auto file = chooseExportFile ("Export Songs", "all-songs", songsExtension);
    if (file == juce::File())
        return;

    const auto error = writeSongsFile (file);
    if (error.isNotEmpty())
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, songDialogTitle, error);
}

void SongSetListDlg::saveExportedSetLists()
{
    const juce::String baseName = setListList.size() > 1 ? "setlist-all" : "setlist";
    const auto file = chooseExportFile ("Export Setlists", baseName, setListExtension);
    if (file == juce::File())
        return;

    const auto error = writeSetListFile (file);
    if (error.isNotEmpty())
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, songDialogTitle, error);
}
