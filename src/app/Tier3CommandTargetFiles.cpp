// The command target's file commands: importing a preset file or a template,
// choosing one preset of a bank file, exporting the current preset, the
// snapshots, the overwrite question of "Save a Copy", the SysEx file
// information, the two logs and the release notes.
#include "app/Tier3CommandTarget.h"
#include "controls/UnitPlace.h"
#include "app/AppConstants.h"

#include "base/GlobalConfiguration.h"
#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "widgets/SnapshotList.h"
#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "controls/ChoicePlaces.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/SysExMessage.h"
#include "device/link/SyxFileInfo.h"
#include "editor/K3EffectEditorContent.h"
#include "library/PresetBundle.h"
#include "library/PresetFileReaders.h"
#include "platform/EmbeddedArchives.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "widgets/PickerWindow.h"

#include <cmath>

namespace
{
using AppConstants::productTitle;
constexpr uint8_t presetDumpFunction = 0x77;
constexpr uint8_t noModel = 254;
constexpr int editBufferLocation = 127;

juce::String textOf (TextStore* texts, int key)
{
    juce::String text;
    if (texts != nullptr)
        texts->getText (key, text);
    return text;
}

// A path from a setting or a list as a file; a path that is not absolute
// names no file (juce::File would resolve it against the working folder).
juce::File fileFromPath (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

// The folder of a file as the folder settings keep it: with its trailing
// separator.
juce::String folderSettingOf (const juce::File& file)
{
    auto folder = file.getParentDirectory().getFullPathName();
    if (! folder.endsWith (juce::File::getSeparatorString()))
        folder << juce::File::getSeparatorString();
    return folder;
}

juce::String trimmedOrUnnamed (const juce::String& name)
{
    const auto trimmed = name.trim();
    return trimmed.isEmpty() ? juce::String ("[unnamed]") : trimmed;
}

void showWarning (const juce::String& text)
{
    UserPrompts::get().showMessage (UserPrompts::Icon::warning, productTitle, text);
}

// Whether a piece of a file begins with the preset-dump header of the model.
bool isPresetDump (const juce::MemoryBlock& piece, uint8_t model)
{
    const auto* d = static_cast<const uint8_t*> (piece.getData());
    return piece.getSize() >= 6 && d[0] == SysEx::start && d[1] == SysEx::makerId[0] && d[2] == SysEx::makerId[1]
        && d[3] == SysEx::makerId[2] && d[4] == model && d[5] == presetDumpFunction;
}
}

//==============================================================================
// Opening a file by its kind.

bool Tier3CommandTarget::isConvertibleModel (int connectedModel, int fileModel) noexcept
{
    // The engine converts the same models.
    return Tier3DeviceManager::acceptsDumpsOf (connectedModel, fileModel);
}

juce::String Tier3CommandTarget::getDeviceModelName (int model)
{
    // The device link's table of model names serves every caller.
    const char* name = findDeviceModelName (model);
    return name != nullptr ? juce::String (name) : juce::String();
}

bool Tier3CommandTarget::openFile (const juce::String& path, bool rememberFolder)
{
    if (deviceManager == nullptr)
        return false;

    FirmwareVersion identity;
    deviceManager->getFirmwareInfo (identity, false);
    const int connectedModel = identity.model;

    const auto file = fileFromPath (path);
    if (rememberFolder && configuration != nullptr && file != juce::File())
        configuration->mruDirImport = folderSettingOf (file);

    const auto wrongModelText = [this] (int model) {
        return textOf (textStore, TextKeys::PROMPT_FILE_IMPORT_WARN_WRONG_MODEL)
            .replace ("<QVLMODEL>", getDeviceModelName (model));
    };

    // The extension of the file name alone: a "." in a folder name does not
    // count, whichever separator the path uses.
    const auto extension = file.getFileExtension();
    juce::String message;

    if (extension.equalsIgnoreCase (".xml"))
    {
        // Parameter scripts go to the block editor page.
        auto* content = mainWindow != nullptr ? mainWindow->getContent() : nullptr;
        auto* editor = content != nullptr ? content->getEffectEditor() : nullptr;
        juce::String refusal;
        if (editor != nullptr && editor->importParameterScript (file, &refusal))
            return true;
        message = refusal.isNotEmpty() ? refusal : textOf (textStore, TextKeys::PROMPT_MANAGER_WARN_IMPORT);
    }
    else if (extension.equalsIgnoreCase (".qvlBundle"))
    {
        juce::String reason;
        if (! deviceManager->supportsPresetBundle (reason))
        {
            message = reason;
        }
        else if (presetBundleReader != nullptr)
        {
            PresetBundle bundle;
            juce::String error;
            if (! presetBundleReader->readBundleMap (bundle, file, error))
            {
                message = error;
            }
            else if (bundle.deviceId == connectedModel || isConvertibleModel (connectedModel, bundle.deviceId))
            {
                presetBundleReader->refreshItemList (bundle);
                return true;
            }
            else
            {
                message = wrongModelText (bundle.deviceId);
            }
        }
    }
    else if (openSysExFile (file, connectedModel, message))
    {
        return true;
    }

    if (message.isEmpty())
        message = textOf (textStore, TextKeys::PROMPT_FILE_IMPORT_WARN_INVALID);
    showWarning (message);
    return false;
}

bool Tier3CommandTarget::openSysExFile (const juce::File& file, int connectedModel, juce::String& message)
{
    SyxFileInfo info;
    if (file == juce::File() || ! info.loadFile (file))
    {
        message = info.wasTooLarge() ? SyxFileInfo::tooLargeText (file) : "Unable to locate file: " + file.getFullPathName();
        return false;
    }

    uint8_t fileModel = 0;
    if (! getModelByte (info.getData(), fileModel))
        fileModel = 0;
    const bool modelAccepted = fileModel == connectedModel || isConvertibleModel (connectedModel, fileModel);
    const auto wrongModelText = textOf (textStore, TextKeys::PROMPT_FILE_IMPORT_WARN_WRONG_MODEL)
                                    .replace ("<QVLMODEL>", getDeviceModelName (fileModel));

    switch (info.analyse())
    {
        case syxCab:
        case syxCabBank:
            message = textOf (textStore, TextKeys::PROMPT_FILE_IMPORT_WARN_CAB_IR);
            return false;

        case syxSystem:
            message = textOf (textStore, TextKeys::PROMPT_FILE_IMPORT_WARN_SYSTEM_BANK);
            return false;

        case syxPreset:
        case syxPresetBank:
        {
            if (! modelAccepted)
            {
                message = wrongModelText;
                return false;
            }

            clearDroppedPresets();
            droppedPresetModel = fileModel;
            juce::OwnedArray<juce::MemoryBlock> pieces;
            info.extractMessages (presetDumpFunction, fileModel, pieces);
            // Bytes ahead of the first dump form a piece of their own: only
            // the dumps count, so that a lone preset is not taken for a bank.
            for (int i = 0; i < pieces.size(); ++i)
                if (isPresetDump (*pieces.getUnchecked (i), fileModel))
                    droppedPresets.add (pieces.removeAndReturn (i--));

            if (droppedPresets.isEmpty())
            {
                clearDroppedPresets();
                return false;
            }

            if (droppedPresets.size() == 1)
            {
                importDroppedPreset (0);
                droppedPresets.clear();
                return true;
            }

            if (presetDumpReader == nullptr)
            {
                clearDroppedPresets();
                message = "Unable to import.\nPresets cannot be chosen from a bank file by this version of "
                          "Tarqon-Edit III.";
                return false;
            }

            showDroppedPresetPicker();
            return true;
        }

        case syxFirmware:
            if (mainContent == nullptr)
                return false;
            if (fileModel != connectedModel)
            {
                message = wrongModelText;
                return false;
            }
        {
            // Launching the updater with the file needs no unit.
            const auto bound = PromptPlace::unitIndependent();
            if (UserPrompts::get().askOkCancel (UserPrompts::Icon::info, productTitle,
                                                "A firmware file was detected. Quorvel-Bot will launch with this "
                                                "file pre-loaded and ready to send to your device."))
                mainContent->launchFirmwareUpdater (file.getFullPathName());
            return true;
        }

        default:
            message = textOf (textStore, TextKeys::PROMPT_MANAGER_WARN_IMPORT);
            return false;
    }
}

//==============================================================================
// A preset of a bank file.

void Tier3CommandTarget::showDroppedPresetPicker()
{
    // The window's one picker serves this target too.
    if (picker == nullptr && mainContent != nullptr)
        setPicker (mainContent->getPicker());

    const auto title = textOf (textStore, TextKeys::PROMPT_TITLE_IMPORT_PRESET);
    const int count = droppedPresets.size();
    const int digits = count > 0 ? (int) std::floor (std::log10 ((double) count)) + 1 : 1;

    juce::Array<PickerListItem> entries;
    for (int j = 0; j < count; ++j)
    {
        if (presetDumpReader == nullptr || ! presetDumpReader->loadSysEx (*droppedPresets.getUnchecked (j),
                                                                          droppedPresetModel))
            continue;
        PickerListItem entry;
        entry.id = j;
        entry.firstText = juce::String (j + 1).paddedLeft ('0', digits) + "  ";
        entry.secondText = presetDumpReader->getPresetName().trim();
        entries.add (entry);
    }

    // A bank of which no dump can be read offers nothing to choose.
    if (entries.isEmpty())
    {
        clearDroppedPresets();
        showWarning (textOf (textStore, TextKeys::PROMPT_FILE_IMPORT_WARN_INVALID));
        return;
    }

    if (picker == nullptr)
        return;

    pickerPurpose = 5;
    {
        // The dump goes to the unit that was there when the list opened.
        const auto pickedFor = connectionChoicePlace (BoundPrompt::presetPicker, deviceManager);
        UserPrompts::PlaceScope scope (pickedFor);
        picker->openPicker (this, entries, 0, 1);
    }

    // Only the list and the title: no saving, managing, sorting or jumping,
    // and no refresh of the unit's preset names, which a file's list is not.
    auto* window = dynamic_cast<PickerWindow*> (picker);
    if (window == nullptr)
        return;
    pickerOpening = window->getOpenCount();
    window->setManageShown (false);
    window->setSaveCancelShown (false);
    window->setRefreshShown (false);
    window->showSortAlphaButton (false, false);
    window->showPkBankButton (false, false);
    window->setTitle (true, title, {});
    window->setControlsVisible (false);
}

bool Tier3CommandTarget::importDroppedPreset (int index)
{
    if (deviceManager == nullptr || ! juce::isPositiveAndBelow (index, droppedPresets.size()))
        return false;

    PresetState state;
    const bool loaded = deviceManager->getCurrentPresetState (state);
    const int32_t edited = state.getEditedFlag();

    if (loaded && edited != 0 && configuration != nullptr && configuration->promptEdited)
    {
        // The edits the user agreed to discard are those of the preset shown
        // when asked: another preset (or no unit) afterwards drops the import.
        const auto asked = currentPresetIdentity();
        const UserPrompts::PlaceScope bound (presetQuestionPlace (BoundPrompt::importEditedQuestion, asked, productTitle));
        if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, productTitle,
                                              "The current preset is edited.\nDo you want to import the preset?"))
            return false;
        if (deviceManager == nullptr || ! isStillTheSamePreset (BoundPrompt::importEditedQuestion, asked, productTitle))
            return false;
    }

    return deviceManager->queuePastePreset (editBufferLocation, editBufferLocation,
                                            droppedPresets.getUnchecked (index));
}

//==============================================================================
// The preset file commands.

void Tier3CommandTarget::openChosenFile (const juce::String& title, juce::String& folderSetting,
                                         const juce::String& patterns, bool rememberFolder)
{
    // A missing folder becomes the Documents folder, and is kept.
    GlobalConfiguration::ensureDocumentsFolderIfMissing (folderSetting);
    const auto chosen = UserPrompts::get().chooseFileToOpen (title, fileFromPath (folderSetting), patterns);
    if (chosen != juce::File())
        openFile (chosen.getFullPathName(), rememberFolder);
}

void Tier3CommandTarget::importPreset()
{
    if (configuration != nullptr)
        openChosenFile (textOf (textStore, TextKeys::PROMPT_FILE_IMPORT_TITLE), configuration->mruDirImport,
                        "*.syx;*.qvlBundle", true);
}

void Tier3CommandTarget::newFromTemplate()
{
    if (configuration != nullptr)
        openChosenFile (textOf (textStore, TextKeys::PROMPT_FILE_IMPORT_TEMPLATE_TITLE), configuration->templatesDir,
                        "*.syx", false);
}

void Tier3CommandTarget::exportPresetFile (int kind)
{
    if (deviceManager == nullptr)
        return;

    if (kind == 5)
    {
        juce::String reason;
        if (! deviceManager->supportsPresetBundle (reason))
        {
            UserPrompts::get().showMessage (UserPrompts::Icon::info, productTitle, reason);
            return;
        }
    }
    // The operation reads the edit buffer (bank and slot 127, 0x7F007F) and
    // refuses while it is queued or running.
    deviceManager->queueFileOperation (kind);
}

void Tier3CommandTarget::openSnapshotEntry (int index)
{
    if (snapshotList == nullptr)
        return;

    juce::String path;
    if (snapshotList->getPath (index, path))
    {
        if (openFile (path, false))
            return;
    }
    else
    {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::info, "Load Snapshot",
                                             "Unable to locate snapshot file:\n");
    }
    // A snapshot that cannot be opened leaves the list.
    snapshotList->remove (index);
}

void Tier3CommandTarget::showSnapshotsFolder()
{
    if (configuration == nullptr)
        return;

    const auto folder = fileFromPath (configuration->snapshotsDir);
    if (folder == juce::File())
    {
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, "Show Snapshots",
                                        "Unable to open Snapshots directory: " + configuration->snapshotsDir);
        return;
    }
    if (! folder.isDirectory())
    {
        const auto result = folder.createDirectory();
        if (result.failed())
        {
            UserPrompts::get().showMessage (UserPrompts::Icon::warning, "Show Snapshots",
                                            "Unable to open Snapshots directory: " + result.getErrorMessage());
            return;
        }
    }
    // The desktop's opener, started without a shell.
    Launcher::get().openFolder (folder);
}

void Tier3CommandTarget::clearSnapshotList()
{
    if (snapshotList != nullptr)
        snapshotList->clear();
}

bool Tier3CommandTarget::confirmSavePresetTo (int slot)
{
    if (deviceManager == nullptr)
        return false;

    const int offset = configuration != nullptr ? configuration->presetNumberOffset : 0;
    juce::String slotName, currentName;
    deviceManager->getCachedPresetName (slot, slotName);
    deviceManager->getCurrentPresetName (currentName);
    const auto asked = currentPresetIdentity();

    const auto message = textOf (textStore, TextKeys::PROMPT_REPLACE_PRESET)
                             .replace ("<number>", juce::String::formatted ("%0.3d", slot + offset))
                             .replace ("<name2>", trimmedOrUnnamed (currentName))
                             .replace ("<name>", trimmedOrUnnamed (slotName));

    const UserPrompts::PlaceScope bound (presetQuestionPlace (BoundPrompt::replacePresetQuestion, asked,
                                                              textOf (textStore, TextKeys::PROMPT_REPLACE_PRESET_TITLE)));
    if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::warning,
                                          textOf (textStore, TextKeys::PROMPT_REPLACE_PRESET_TITLE), message,
                                          textOf (textStore, TextKeys::PROMPT_YES),
                                          textOf (textStore, TextKeys::PROMPT_NO)))
        return false;

    // The unit may have changed preset while the question was open: the
    // answer was about the preset it named, not about another one.
    if (deviceManager == nullptr
        || ! isStillTheSamePreset (BoundPrompt::replacePresetQuestion, asked, textOf (textStore, TextKeys::PROMPT_REPLACE_PRESET_TITLE)))
        return false;

    deviceManager->queueSavePreset (slot);
    return true;
}

juce::String Tier3CommandTarget::currentPresetIdentity() const
{
    int number = -1;
    juce::String name;
    if (deviceManager == nullptr || ! deviceManager->getCurrentPresetNumber (number)
        || ! deviceManager->getCurrentPresetName (name))
        return {};
    return juce::String (number) + ":" + name.trimEnd();
}

std::shared_ptr<PromptPlaceBinding> Tier3CommandTarget::presetQuestionPlace (BoundPrompt prompt, const juce::String& asked,
                                                                           const juce::String& title) const
{
    const auto unitAsked = UnitPlace::capture (prompt, deviceManager);
    return std::make_shared<PromptPlaceBinding> (
        [this, unitAsked, asked] {
            return unitAsked.stillConnected (deviceManager) && asked.isNotEmpty() && currentPresetIdentity() == asked;
        },
        [this, prompt, title] { isStillTheSamePreset (prompt, {}, title); });
}

bool Tier3CommandTarget::isStillTheSamePreset (BoundPrompt prompt, const juce::String& before,
                                               const juce::String& title) const
{
    if (before.isNotEmpty() && currentPresetIdentity() == before)
        return true;
    UserPrompts::get().showMessage (UserPrompts::Icon::warning, title,
                                    juce::String ("The current preset changed while ") + entryOf (prompt).shownAs
                                        + " was open. Nothing was done: please try again.");
    return false;
}

//==============================================================================
// Information, logs and release notes.

void Tier3CommandTarget::showSysExFileInformation()
{
    if (configuration == nullptr)
        return;

    GlobalConfiguration::ensureDocumentsFolderIfMissing (configuration->mruSysExInfo);
    const auto chosen = UserPrompts::get().chooseFileToOpen ("Select File", fileFromPath (configuration->mruSysExInfo),
                                                             "*.syx");
    if (chosen == juce::File())
        return;
    configuration->mruSysExInfo = folderSettingOf (chosen);

    SyxFileInfo info;
    if (! info.loadFile (chosen))
    {
        if (info.wasTooLarge())
            UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Sysex Information", SyxFileInfo::tooLargeText (chosen));
        return;
    }

    juce::String description;
    info.describe (description);
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::info, "Sysex Information",
                                         chosen.getFullPathName() + "\n\n" + description);
}

void Tier3CommandTarget::openLogFile (const juce::String& folder, const juce::String& fileName,
                                      const juce::String& missingText)
{
    const auto directory = fileFromPath (folder);
    const auto log = directory != juce::File() ? directory.getChildFile (fileName) : juce::File();
    if (log == juce::File() || ! log.existsAsFile())
    {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::none, productTitle, missingText);
        return;
    }
    // The desktop's viewer, started without a shell.
    Launcher::get().openFile (log);
}

void Tier3CommandTarget::openBlockLibraryLog()
{
    openLogFile (configuration != nullptr ? configuration->blocksDefsDir : juce::String(), "block_library.log",
                 "The Block Library log has not been created.");
}

void Tier3CommandTarget::openPresetTranslatorLog()
{
    openLogFile (configuration != nullptr ? configuration->workspaceFolder : juce::String(), "preset_translator.log",
                 "The Preset Translator log has not been created.");
}

void Tier3CommandTarget::showReleaseNotes()
{
    juce::String text;
    if (auto archive = EmbeddedArchives::openAppArchive())
        EmbeddedArchives::readEntryAsText (*archive, "Tarqon-Edit-III-Release-Notes.txt", text);
    releaseNotes.show (text);
}

void Tier3CommandTarget::closeReleaseNotes()
{
    releaseNotes.close();
}
